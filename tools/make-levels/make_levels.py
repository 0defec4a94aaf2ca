#!/usr/bin/env python3
"""Writes the road layouts content/levels/LevelRoad13.json ... LevelRoad40.json.

Each level is a list of beats, written by hand below with the reason the level exists; a beat is
one row of the road (a gate choice, a saw gauntlet, a wall that frees a weapon, a line of enemy
figures, an enemy squad ...). tuning.json holds the numbers the balance runs tuned for every
level: `threat` scales the hit points of figures and walls (and the speed of moving saws), and
`bossZ` is how far up its arena an even level's boss waits (farther: more time to shoot it before
its first blow). For the hand-written levels 1-12 only `bossZ` applies (see tune.py). Run it from anywhere: python3 tools/make-levels/make_levels.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "..", "content", "levels")
SPACING = 24.0  # road length of one beat
FIRST_Z = 25.0
COINS_PER_LANE = 3

OPS = {"+": 0, "-": 1, "X": 2, "/": 3}


class Layout:
    def __init__(self, level, threat):
        self.level = level
        self.threat = threat
        self.items = []
        self.count = {}

    def name(self, prefix):
        self.count[prefix] = self.count.get(prefix, 0) + 1
        return f"{prefix}{self.count[prefix]}"

    def hp(self, base):
        return max(1, int(round(base * self.threat)))

    def add(self, template, name, x, z, components=None, rotate=False):
        item = {"template": template, "name": name,
                "transform": {"position": [round(x, 2), 0, round(z, 2)]}}
        if rotate:
            item["transform"]["rotation"] = [0, 180, 0]
        if components:
            item["overrides"] = {".": {"components": components}}
        self.items.append(item)

    # --- beats -----------------------------------------------------------------------------
    def gates(self, z, left, right):
        """A gate pair: (op, num) on the left and on the right; only one can be taken."""
        ln, rn = self.name("G") + "L", None
        rn = ln[:-1] + "R"
        self.add("Track/Door", ln, -1.6, z,
                 {"DoorTool": {"customType": OPS[left[0]], "customNum": left[1], "nearObj": rn}})
        self.add("Track/Door", rn, 1.6, z,
                 {"DoorTool": {"customType": OPS[right[0]], "customNum": right[1], "nearObj": ln}})

    def gate_wall(self, z, gate, wall_hp, weapon, wall_left=True):
        """A gate beside a wall that holds a weapon: shoot the wall down for the weapon, or take
        the gate; whichever is taken hides the other."""
        g, w = self.name("G") + "S", self.name("W")
        gx, wx = (1.6, -1.6) if wall_left else (-1.6, 1.6)
        self.add("Track/Door", g, gx, z,
                 {"DoorTool": {"customType": OPS[gate[0]], "customNum": gate[1], "nearObj": w}})
        self.add("Track/ObsWall", w, wx, z,
                 {"ObsTool": {"InitHp": self.hp(wall_hp), "curObsRandom": weapon, "nearObj": g}})

    def saws(self, z, xs):
        for x in xs:
            self.add("Track/Gear", self.name("S"), x, z, {"GearTool": {"isMove": False, "isRo": True}})

    def sweep(self, z, speed, lo=-2.4, hi=2.4, x=0.0):
        self.add("Track/Gear", self.name("S"), x, z,
                 {"GearTool": {"isMove": True, "isRo": True,
                               "speed": round(speed * min(1.6, max(0.8, self.threat)), 2),
                               "leftBound": lo, "rightBound": hi}})

    def figures(self, z, xs, hp, rows=1):
        for r in range(rows):
            for x in xs:
                self.add("Track/EnemyFigure", self.name("F"), x, z + 3.0 * r,
                         {"EnemyTool": {"InitHp": self.hp(hp)}}, rotate=True)

    def enemies(self, z, kind, xs, rows=1):
        template = "Enemy/Melee" if kind == "melee" else "Enemy/Ranged"
        for r in range(rows):
            for x in xs:
                self.add(template, self.name("M" if kind == "melee" else "R"), x, z + 3.0 * r,
                         rotate=True)

    def que(self, z, x=0.0):
        self.add("Track/QuePickup", self.name("Q"), x, z)

    def coins(self, z, x, n=4):
        for i in range(n):
            self.add("Track/Coin", self.name("C"), x, z + 1.5 * i)

    def calm(self, z):
        self.add("Track/StopAnim", self.name("Calm"), 0, z)


def slabs(length):
    out, z, i = [], 0.0, 0
    while z < length:
        i += 1
        colour = "#5C6370" if i % 2 else "#646B78"
        out.append({"name": f"Slab{i}", "tag": "Road",
                    "transform": {"position": [0, -0.05, z + 25]},
                    "components": [{"type": "MeshRenderer", "shape": "Box",
                                    "size": [6.4, 0.1, 50], "color": colour}]})
        z += 50
    for side, x in (("L", -3.3), ("R", 3.3)):
        out.append({"name": f"Rail{side}", "transform": {"position": [x, 0.2, length / 2]},
                    "components": [{"type": "MeshRenderer", "shape": "Box",
                                    "size": [0.2, 0.4, length], "color": "#E8C547"}]})
    return out


def build(level, beats, threat, boss_z):
    layout = Layout(level, threat)
    z = FIRST_Z
    for beat in beats:
        beat(layout, z)
        # Gold between the rows, across the road: a wide squad sweeps it up, a thin one has to
        # choose its lane.
        for x in (-1.6, 0.0, 1.6):
            layout.coins(z + 10.0, x, COINS_PER_LANE)
        z += SPACING
    end = round((z + 10) / 25) * 25
    arena = {"template": "Track/BossArena", "name": "BossGroup",
             "transform": {"position": [0, 0, end]}}
    if boss_z:
        arena["overrides"] = {"BossMid": {"transform": {"position": [0, 0, boss_z]}}}
    finale = {"template": "Track/ObsFinale", "name": "ObsGroup",
              "transform": {"position": [0, 0, end]},
              "children": [{"name": "FinaleRoad", "tag": "Road",
                            "transform": {"position": [0, -0.05, 72.5]},
                            "components": [{"type": "MeshRenderer", "shape": "Box",
                                            "size": [6.4, 0.1, 145], "color": "#4E5560"}]}]}
    return {"name": f"LevelRoad{level}",
            "children": [{"name": "Road", "children": slabs(end)}] + layout.items + [arena, finale]}


def write(path, layout):
    # One object a line, as the hand-written layouts are kept.
    lines = ['{', f'  "name": "{layout["name"]}",', '  "children": [']
    children = layout["children"]
    for i, child in enumerate(children):
        sep = "," if i + 1 < len(children) else ""
        lines.append("    " + json.dumps(child, ensure_ascii=False, separators=(", ", ": ")) + sep)
    lines += ["  ]", "}", ""]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


# --- the levels ---------------------------------------------------------------------------------
# Shorthands for beats: each returns a function of (layout, z).
def G(l, r): return lambda L, z: L.gates(z, l, r)
def GW(gate, hp, wp, left=True): return lambda L, z: L.gate_wall(z, gate, hp, wp, left)
def SAW(*xs): return lambda L, z: L.saws(z, xs)
def SWEEP(speed, lo=-2.4, hi=2.4, x=0.0): return lambda L, z: L.sweep(z, speed, lo, hi, x)
def FIG(xs, hp, rows=1): return lambda L, z: L.figures(z, xs, hp, rows)
def MEL(xs, rows=1): return lambda L, z: L.enemies(z, "melee", xs, rows)
def RNG(xs, rows=1): return lambda L, z: L.enemies(z, "ranged", xs, rows)
def QUE(x=0.0): return lambda L, z: L.que(z, x)
def COIN(x, n=4): return lambda L, z: L.coins(z, x, n)
def BOTH(*beats): return lambda L, z: [b(L, z) for b in beats]
def CALM(): return lambda L, z: L.calm(z)

WALL3 = (-2.2, 0.0, 2.2)   # a row across the whole road
SIDES = (-2.4, 2.4)
LEFT, RIGHT = (-2.2, -1.0), (1.0, 2.2)

DESIGNS = {
    13: ("Second act opens: a whole row of figures to shoot through, after a generous start",
         [G(("+", 6), ("X", 2)), FIG(WALL3, 6), BOTH(COIN(-1.6), COIN(1.6)), G(("+", 5), ("-", 3)),
          SAW(-2.4, 2.4), G(("X", 2), ("+", 4)), FIG(WALL3, 8), QUE(), G(("+", 3), ("/", 2))]),
    14: ("A wall guards a weapon: shoot it down or take the plain gate",
         [G(("+", 5), ("X", 2)), GW(("+", 4), 12, 5), FIG(SIDES, 8), G(("X", 2), ("-", 4)),
          SWEEP(2.5), RNG((0.0,), 2), G(("+", 6), ("/", 2)), FIG(WALL3, 8), COIN(0.0, 6)]),
    15: ("Sweeping saws under a row of figures: dodge and shoot at once",
         [G(("+", 6), ("+", 3)), BOTH(SWEEP(3.0), COIN(-1.6)), FIG(WALL3, 7), G(("X", 2), ("/", 2)),
          BOTH(SWEEP(3.0, -2.6, 0.0, -1.3), SWEEP(3.0, 0.0, 2.6, 1.3)), QUE(-1.6),
          G(("+", 4), ("-", 5)), FIG(WALL3, 9), G(("+", 5), ("X", 2))]),
    16: ("Melee rush: runners come at the squad between two gate choices",
         [G(("X", 2), ("+", 5)), MEL(WALL3), G(("+", 6), ("-", 2)), MEL(SIDES, 2), SAW(0.0),
          G(("X", 2), ("/", 2)), FIG(WALL3, 9), RNG(SIDES), G(("+", 4), ("+", 2))]),
    17: ("The divide trap: a tempting X beside a ÷, twice, with saws between",
         [G(("+", 5), ("X", 2)), G(("X", 3), ("/", 3)), SAW(-2.4, 0.0), FIG(WALL3, 9),
          G(("/", 2), ("X", 2)), SWEEP(3.2), GW(("+", 5), 14, 3, False), FIG(WALL3, 10),
          QUE(1.6)]),
    18: ("Archers behind figures: the squad must thin the line before the archers shoot",
         [G(("+", 6), ("X", 2)), FIG(WALL3, 8), RNG(WALL3), G(("X", 2), ("-", 5)),
          BOTH(SAW(-2.4, 2.4), COIN(0.0)), RNG((-1.6, 1.6), 2), G(("+", 5), ("/", 2)),
          FIG(WALL3, 10), QUE()]),
    19: ("Double rows of figures: a thick wall that needs a big squad",
         [G(("+", 7), ("X", 2)), FIG(WALL3, 7, 2), G(("X", 2), ("+", 4)), SWEEP(3.0),
          GW(("-", 3), 14, 2), FIG(WALL3, 9, 2), G(("+", 6), ("/", 2)), COIN(-1.6, 6), SAW(0.0)]),
    20: ("A skill run: two ? pickups among moving saws before a tough boss",
         [G(("X", 2), ("+", 6)), BOTH(QUE(-1.6), SWEEP(2.8, 0.0, 2.6, 1.3)), FIG(WALL3, 10),
          G(("+", 5), ("-", 4)), BOTH(QUE(1.6), SWEEP(2.8, -2.6, 0.0, -1.3)), MEL(WALL3),
          G(("X", 2), ("/", 3)), FIG(WALL3, 11)]),
    21: ("Narrow lanes: saws fence the middle, the gates sit at the edges",
         [G(("+", 6), ("X", 2)), SAW(0.0), SAW(-0.6, 0.6), FIG(WALL3, 10), G(("X", 2), ("-", 6)),
          BOTH(SAW(0.0), COIN(-2.2), COIN(2.2)), FIG(WALL3, 11), G(("+", 6), ("/", 2)),
          SWEEP(3.4)]),
    22: ("Shield wall: a wall with a weapon on each side of the road",
         [G(("+", 6), ("X", 2)), GW(("+", 5), 16, 4), FIG(WALL3, 10), GW(("X", 2), 18, 6, False),
          RNG(WALL3), G(("+", 4), ("/", 2)), MEL(SIDES, 2), FIG(WALL3, 12)]),
    23: ("Gauntlet of sweeps: three moving saws in a row",
         [G(("+", 7), ("X", 2)), SWEEP(3.2), SWEEP(3.6, -2.6, 0.0, -1.3), SWEEP(3.6, 0.0, 2.6, 1.3),
          FIG(WALL3, 11), G(("X", 2), ("-", 5)), QUE(), FIG(WALL3, 12), G(("+", 5), ("/", 2))]),
    24: ("Mixed squads: runners and archers together, twice",
         [G(("X", 2), ("+", 7)), BOTH(MEL(SIDES), RNG((0.0,))), FIG(WALL3, 11),
          G(("+", 6), ("-", 4)), BOTH(MEL(WALL3), RNG(SIDES)), SAW(-2.4, 2.4),
          G(("X", 2), ("/", 2)), FIG(WALL3, 12), COIN(0.0, 6)]),
    25: ("The long wall: three rows of figures, one lane at a time",
         [G(("+", 8), ("X", 2)), FIG(WALL3, 8, 3), G(("X", 2), ("+", 3)), SWEEP(3.4),
          FIG(WALL3, 11, 2), G(("+", 6), ("/", 3)), QUE(-1.6), SAW(0.0), FIG(WALL3, 12)]),
    26: ("Sniper alley: ranged enemies in every lane behind saws",
         [G(("+", 7), ("X", 2)), BOTH(SAW(-2.4, 2.4), RNG((0.0,), 2)), FIG(WALL3, 12),
          G(("X", 2), ("-", 6)), RNG(WALL3, 2), G(("+", 6), ("/", 2)), SWEEP(3.6),
          FIG(WALL3, 13)]),
    27: ("Weapon detour: the strongest weapon behind the toughest wall",
         [G(("+", 7), ("X", 2)), GW(("+", 3), 24, 6), FIG(WALL3, 12), SWEEP(3.6),
          G(("X", 2), ("/", 2)), GW(("-", 4), 20, 5, False), FIG(WALL3, 13), QUE(1.6),
          G(("+", 6), ("-", 3))]),
    28: ("Eight sections: a longer road with a rest in the middle",
         [G(("+", 7), ("X", 2)), FIG(WALL3, 12), SWEEP(3.6), G(("X", 2), ("-", 5)), CALM(),
          BOTH(COIN(-1.6, 6), COIN(1.6, 6)), MEL(WALL3, 2), G(("+", 6), ("/", 2)),
          FIG(WALL3, 14)]),
    29: ("Reversed choice: the good gate stands behind a saw",
         [G(("+", 8), ("X", 2)), BOTH(SAW(-1.6), G(("X", 2), ("+", 2))), FIG(WALL3, 13),
          BOTH(SAW(1.6), G(("-", 3), ("X", 2))), SWEEP(3.8), FIG(WALL3, 14),
          G(("+", 6), ("/", 2)), QUE()]),
    30: ("Act three: every enemy kind in one road",
         [G(("X", 2), ("+", 8)), BOTH(MEL(SIDES), RNG((0.0,))), FIG(WALL3, 13),
          GW(("+", 5), 22, 4), SWEEP(3.8), G(("X", 2), ("-", 6)), FIG(WALL3, 14, 2),
          RNG(WALL3), G(("+", 6), ("/", 3))]),
    31: ("Thick walls of figures between quick sweeps",
         [G(("+", 8), ("X", 2)), FIG(WALL3, 11, 2), SWEEP(4.0), G(("X", 2), ("/", 2)),
          FIG(WALL3, 13, 2), SWEEP(4.0, -2.6, 0.0, -1.3), G(("+", 6), ("-", 5)), FIG(WALL3, 14),
          COIN(0.0, 6)]),
    32: ("Boss with a guard: archers line the arena's approach",
         [G(("X", 2), ("+", 8)), FIG(WALL3, 13), G(("+", 6), ("-", 4)), RNG(WALL3, 2),
          SAW(-2.4, 2.4), G(("X", 2), ("/", 2)), FIG(WALL3, 15), QUE(-1.6),
          RNG(SIDES, 2)]),
    33: ("Two ÷ gates in a row: keep the squad out of the middle",
         [G(("+", 8), ("X", 2)), G(("/", 2), ("+", 3)), FIG(WALL3, 14), G(("+", 3), ("/", 3)),
          SWEEP(4.0), FIG(WALL3, 15), G(("X", 2), ("-", 6)), SAW(-2.4, 2.4), FIG(WALL3, 15), SWEEP(3.0, -1.0, 1.0)]),
    34: ("Runners through saws: melee waves that push into the blades",
         [G(("+", 8), ("X", 2)), MEL(WALL3, 2), SAW(0.0), FIG(WALL3, 14), G(("X", 2), ("-", 6)),
          BOTH(MEL(SIDES, 2), SWEEP(4.0)), G(("+", 6), ("/", 2)), FIG(WALL3, 16), QUE()]),
    35: ("The maze: saws at alternating edges, then two lines of snipers before a double wall",
         [G(("+", 8), ("X", 2)), SAW(-2.4, -1.2), SAW(1.2, 2.4), SAW(-2.4, -1.2), FIG(WALL3, 15),
          RNG((0.0,), 2),
          G(("X", 2), ("/", 2)), QUE(), RNG(WALL3), FIG(WALL3, 16, 2), G(("+", 6), ("-", 5)),
          BOTH(SWEEP(2.4, -1.0, 1.0), RNG(SIDES))]),
    36: ("Double weapon walls and an armoured boss",
         [G(("X", 2), ("+", 8)), GW(("+", 6), 26, 6), FIG(WALL3, 15), GW(("X", 2), 26, 5, False),
          SWEEP(4.2), G(("+", 5), ("/", 2)), FIG(WALL3, 16, 2), RNG(SIDES)]),
    37: ("Triple figure rows and sniper cover",
         [G(("+", 9), ("X", 2)), FIG(WALL3, 12, 3), RNG((0.0,), 2), G(("X", 2), ("-", 6)),
          SWEEP(4.2), FIG(WALL3, 16, 2), G(("+", 6), ("/", 3)), SAW(-2.4, 2.4), FIG(WALL3, 17), SWEEP(2.0, -1.0, 1.0)]),
    38: ("Everything at once: runners, archers, sweeps and walls",
         [G(("X", 2), ("+", 9)), BOTH(MEL(SIDES), RNG((0.0,))), FIG(WALL3, 16), SWEEP(4.4),
          G(("+", 6), ("-", 6)), BOTH(RNG(WALL3), SAW(-2.4, 2.4)), FIG(WALL3, 17),
          G(("X", 2), ("/", 2)), QUE()]),
    39: ("The last finale road: the thickest walls of the campaign",
         [G(("+", 9), ("X", 2)), FIG(WALL3, 14, 2), SWEEP(4.4), G(("X", 2), ("/", 2)),
          FIG(WALL3, 16, 2), SWEEP(4.4), G(("+", 6), ("-", 6)), FIG(WALL3, 18, 2), SWEEP(3.0, -1.0, 1.0)]),
    40: ("Final boss: a long road of every trap, then the strongest boss",
         [G(("X", 2), ("+", 9)), FIG(WALL3, 16), GW(("+", 6), 28, 6), SWEEP(4.4),
          BOTH(MEL(SIDES, 2), RNG((0.0,))), G(("+", 6), ("/", 2)), FIG(WALL3, 18),
          SAW(-2.4, 2.4), G(("X", 2), ("-", 6))]),
}


def set_boss_z(level, boss_z):
    """A hand-written layout's boss: its one BossGroup line gets the tuned BossMid."""
    path = os.path.join(LEVELS, f"LevelRoad{level}.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if '"name": "BossGroup"' in line:
            indent = line[:len(line) - len(line.lstrip())]
            sep = "," if line.rstrip().endswith(",") else ""
            arena = json.loads(line.strip().rstrip(","))
            arena["overrides"] = {"BossMid": {"transform": {"position": [0, 0, boss_z]}}}
            lines[i] = indent + json.dumps(arena, ensure_ascii=False) + sep
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    with open(os.path.join(HERE, "tuning.json"), encoding="utf-8") as f:
        tuning = json.load(f)
    for level in range(2, min(DESIGNS), 2):
        if "bossZ" in tuning.get(str(level), {}):
            set_boss_z(level, tuning[str(level)]["bossZ"])
    for level, (purpose, beats) in sorted(DESIGNS.items()):
        knobs = tuning.get(str(level), {})
        layout = build(level, beats, knobs.get("threat", 1.0),
                       knobs.get("bossZ") if level % 2 == 0 else None)
        write(os.path.join(LEVELS, f"LevelRoad{level}.json"), layout)
        print(f"LevelRoad{level}: {purpose}")


if __name__ == "__main__":
    main()
