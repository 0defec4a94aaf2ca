#!/usr/bin/env python3
"""Tunes tuning.json towards the campaign's difficulty curve with the balance tool, a few rounds.

  python3 tools/make-levels/tune.py ROUNDS [--threads N] [--seeds N] [--program PATH]

--program plays a copy of the game (and of the balance tool beside it), so that the tree can be
built again while the rounds run; the layouts are read from this tree's content either way.
Each round plays the campaign (fresh save), compares each level's win rate with the
target (100 % up to level 5, then falling evenly to 65 % at level 40), moves the level's knob a
step (odd levels: `threat`; even levels: `bossZ`, then `threat` once the boss is as far as it goes)
and writes the layouts again. The knobs of the round whose rates broke the fewest curve rules
are kept at the end (a level's result moves the gold, and so the upgrades, of every level after
it, so that rounds do not always improve on each other).
"""
import argparse
import csv
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = "/tmp/squadrun-tune"


def target(level):
    if level <= 5:
        return 100.0
    rate = 97.0 - (level - 6) * 32.0 / 34.0
    return min(rate, 68.0) if level >= 30 else rate


# A level's result also changes the gold, and so the upgrades, of every level after it: a round
# moves only the first few levels that miss, from the front.
MOVES_PER_ROUND = 5


def play(args):
    tool = os.path.join(os.path.dirname(args.program), "squadrun-balance")
    subprocess.run([tool, "--mode", "campaign", "--seeds", str(args.seeds), "--threads",
                    str(args.threads), "--program", args.program, "--content-dir",
                    os.path.join(ROOT, "content"), "--out", OUT], check=False,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(OUT, "campaign.csv")) as f:
        return {int(r["level"]): float(r["win_rate"]) for r in csv.DictReader(f)}


def broken_rules(rates):
    """How many of the curve's rules the rates break, as the balance tool counts them."""
    broken = 0
    for level, rate in rates.items():
        if level <= 5 and rate < 95:
            broken += 1
        if 30 <= level <= 40 and not 50 <= rate <= 80:
            broken += 1
        for other in (level - 1, level + 1):
            if other in rates and rates[other] - rate > 15:
                broken += 1
    return broken


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", type=int, nargs="?", default=1)
    parser.add_argument("--threads", type=int, default=6)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "squadrun"))
    args = parser.parse_args()
    path = os.path.join(HERE, "tuning.json")
    best = None  # (rules broken, knobs)
    for _ in range(args.rounds):
        rates = play(args)
        with open(path) as f:
            tuning = json.load(f)
        broken = broken_rules(rates)
        if best is None or broken < best[0]:
            best = (broken, json.loads(json.dumps(tuning)))
        missing = [(level, (rate - target(level)) / 100.0) for level, rate in sorted(rates.items())]
        missing = [(level, miss) for level, miss in missing if abs(miss) >= 0.1]
        # The first few misses, and every level far off the curve.
        moves = missing[:MOVES_PER_ROUND] + [m for m in missing[MOVES_PER_ROUND:] if abs(m[1]) >= 0.3]
        for level, miss in moves:  # miss > 0: too easy
            knobs = tuning.setdefault(str(level), {})
            if level % 2 == 0:
                boss = knobs.get("bossZ", 12.0)
                boss = min(30.0, max(8.0, boss - 4.0 * miss))
                knobs["bossZ"] = round(boss, 1)
                if level > 12 and (boss >= 30.0 or boss <= 8.0):
                    knobs["threat"] = round(knobs.get("threat", 1.0) * (1.0 + 0.25 * miss), 2)
            elif level > 12:
                knobs["threat"] = round(max(0.3, knobs.get("threat", 1.0) * (1.0 + 0.25 * miss)), 2)
        with open(path, "w") as f:
            json.dump(tuning, f, indent=1, sort_keys=True)
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True,
                       stdout=subprocess.DEVNULL)
        print(f"{broken} broken: " + " ".join(f"{l}:{int(r)}" for l, r in sorted(rates.items())),
              flush=True)
    if best is not None:
        with open(path, "w") as f:
            json.dump(best[1], f, indent=1, sort_keys=True)
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True,
                       stdout=subprocess.DEVNULL)
        print(f"kept the knobs of a round with {best[0]} broken rules", flush=True)


if __name__ == "__main__":
    main()
