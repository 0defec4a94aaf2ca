#!/usr/bin/env python3
"""Tunes tuning.json towards the campaign's difficulty curve with the balance tool, a few rounds.

  python3 tools/make-levels/tune.py ROUNDS [THREADS]

Each round plays the campaign (10 seeds, fresh save), compares each level's win rate with the
target (100 % up to level 5, then falling evenly to 65 % at level 40), moves the level's knob a
step (odd levels: `threat`; even levels: `bossZ`, then `threat` once the boss is as far as it goes)
and writes the layouts again.
"""
import csv
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = "/tmp/squadrun-tune"


def target(level):
    return 100.0 if level <= 5 else 97.0 - (level - 6) * 32.0 / 34.0


def play(threads):
    subprocess.run([os.path.join(ROOT, "build", "squadrun-balance"), "--mode", "campaign",
                    "--seeds", "10", "--threads", str(threads), "--out", OUT], check=False)
    with open(os.path.join(OUT, "campaign.csv")) as f:
        return {int(r["level"]): float(r["win_rate"]) for r in csv.DictReader(f)}


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    threads = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    path = os.path.join(HERE, "tuning.json")
    for _ in range(rounds):
        rates = play(threads)
        with open(path) as f:
            tuning = json.load(f)
        for level, rate in rates.items():
            knobs = tuning.setdefault(str(level), {})
            miss = (rate - target(level)) / 100.0  # > 0: too easy
            if abs(miss) < 0.08:
                continue
            if level % 2 == 0:
                boss = knobs.get("bossZ", 12.0)
                boss = min(30.0, max(8.0, boss - 8.0 * miss))
                knobs["bossZ"] = round(boss, 1)
                if level > 12 and (boss >= 30.0 or boss <= 8.0):
                    knobs["threat"] = round(knobs.get("threat", 1.0) * (1.0 + 0.4 * miss), 2)
            elif level > 12:
                knobs["threat"] = round(max(0.3, knobs.get("threat", 1.0) * (1.0 + 0.6 * miss)), 2)
        with open(path, "w") as f:
            json.dump(tuning, f, indent=1, sort_keys=True)
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True,
                       stdout=subprocess.DEVNULL)
        print(" ".join(f"{l}:{int(r)}" for l, r in sorted(rates.items())), flush=True)


if __name__ == "__main__":
    main()
