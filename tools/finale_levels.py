#!/usr/bin/env python3
"""Writes levels 190 to 200, the end of the grand tour: levels laid out by hand
that need two strokes. Walls gather the hero's paths (cups, funnels, chutes) so
that it stands or falls at the same place before its second stroke, whatever the
first one did to the pixel; a hint step either waits for a slow zone or, with an
"after", is drawn that many seconds of game time after the line before it.

The hint strokes below are the ones the solver found for each layout
(`ferrowick-levels solve N --strokes 2 --hint-strokes 2`) and `ferrowick-levels
check N` confirms. Usage: tools/finale_levels.py [FIRST[-LAST]]
(FERROWICK_LEVELS_DIR=DIR writes them there instead of assets/Levels.)
"""
import json
import os
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import level_json as lj  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = pathlib.Path(os.environ.get("FERROWICK_LEVELS_DIR", ROOT / "assets" / "Levels"))
PIT_Y = -5.0  # the spiked floor, just over the bottom buttons


def slab(name, a, b, thickness=0.3):
    """A wall block from point a to point b."""
    (x0, y0), (x1, y1) = a, b
    length = math.hypot(x1 - x0, y1 - y0)
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    return lj.block(name, round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), round(length, 3),
                    thickness, round(angle, 2))


def spiked_floor():
    """Spikes edge to edge of the narrowest screen on a ledge over the bottom buttons."""
    nodes = [lj.placed("Hazards/Spikes", f"Spikes{i}", x, PIT_Y, scale=[0.975, 1])
             for i, x in enumerate((-3.05, 0.0, 3.05))]
    return nodes + [lj.block("Floor", 0, round(PIT_Y - 0.45, 2), 14, 0.5)], \
        [f"Spikes{i}" for i in range(3)]


def hint(index, stroke):
    node = lj.hint(index, stroke[:2])
    if len(stroke) > 2 and stroke[2] > 0:
        next(c for c in node["components"] if c["type"] == "Hint")["drawAfter"] = stroke[2]
    return node


# Each layout: hero, goal, nodes, traps (names of hazards), hints ([from, to] or
# [from, to, after]).

def level_190():
    """Out of the cup, down the funnel to a freeze in its mouth, then a hop into the goal's cup."""
    nodes = [
        lj.block("CupFloor", -2.35, 0.5, 6.5, 0.4),
        slab("FunnelL", (-0.2, 2.8), (1.4, 0.8)),
        slab("FunnelR", (5.6, 3.6), (3.8, 0.8)),
        lj.slow_zone("SlowZone", 2.6, -0.5),
        slab("GoalFloor", (-2.4, -2.9), (0.5, -3.5)),
        lj.block("GoalWall", 0.6, -2.95, 0.3, 1.4),
        lj.placed("Hazards/Saw", "Saw", -3.6, -1.6),
    ]
    traps = ["Saw"]
    return {"hero": (-3.4, 5.8), "goal": (-0.2, -2.9), "nodes": nodes, "traps": traps,
            "hints": [[[-4.8, 2.4], [-2.2, 1.2]], [[1.85, -1.65], [3.75, -0.55]]]}


def level_191():
    """The mirror of the last, with no slow zone: the second line is drawn while the hero
    drops out of the funnel, and fire waits for a throw too far."""
    nodes = [
        lj.block("Ledge", 2.35, 0.5, 6.5, 0.4),
        slab("FunnelR", (0.2, 2.8), (-1.2, 0.8)),
        slab("FunnelL", (-5.6, 3.4), (-4.4, 0.8)),
        slab("GoalFloor", (2.4, -2.9), (-0.5, -3.5)),
        lj.block("GoalWall", -0.6, -2.95, 0.3, 1.4),
        lj.placed("Hazards/Fire", "Fire", 4.3, -2.2),
    ]
    return {"hero": (3.4, 5.8), "goal": (0.2, -2.9), "nodes": nodes, "traps": ["Fire"],
            "hints": [[[4.8, 2.4], [2.2, 1.2]], [[-4.3, -0.55], [-1.7, -2.05], 2.3]]}


def level_192():
    """A pool brakes the throw and a funnel under its surface lets the hero sink to one spot:
    a freeze under the funnel, then a hop back over the wall of the star's cup."""
    nodes = [
        lj.placed("Objects/ScreenWalls", "ScreenWalls", 0, 0),
        lj.block("Ledge", -2.8, 1.5, 5.6, 0.4),
        lj.block("Divider", 0.0, 2.55, 0.3, 2.1),
        lj.placed("Hazards/Water", "Water", 2.8, 2.3, scale=[5.6, 2.6]),
        slab("FunnelL", (-0.1, 3.6), (1.7, 1.0)),
        slab("FunnelR", (5.6, 3.6), (3.9, 1.0)),
        lj.slow_zone("SlowZone", 2.8, -0.3),
        slab("GoalFloor", (-2.9, -2.5), (0.2, -3.2)),
        lj.block("GoalWall", 0.35, -2.7, 0.3, 1.4),
        lj.placed("Hazards/Bomb", "Bomb", 4.2, -2.6),
    ]
    return {"hero": (-3.6, 6.0), "goal": (-0.4, -2.65), "nodes": nodes, "traps": ["Bomb"],
            "hints": [[[-4.8, 3.4], [-2.2, 2.2]], [[1.45, -1.89], [4.35, -1.11]]]}


def level_193():
    """The pool on the other side, its switch in the funnel's mouth: sinking past it turns off
    the fence over the star, which a throw straight from the start would meet."""
    nodes = [
        lj.placed("Objects/ScreenWalls", "ScreenWalls", 0, 0),
        lj.block("Ledge", 2.8, 1.2, 5.6, 0.4),
        lj.block("Divider", 0.0, 2.3, 0.3, 2.2),
        lj.placed("Hazards/Water", "Water", -2.8, 2.1, scale=[5.6, 2.6]),
        slab("FunnelR", (0.1, 3.4), (-1.7, 0.8)),
        slab("FunnelL", (-5.6, 3.4), (-3.9, 0.8)),
        lj.placed("Hazards/Switch", "Switch", -2.8, 1.5, components=[
            {"type": "FeatureSwich", "trap": {"ref": "Fence"}}]),
        lj.slow_zone("SlowZone", -2.8, -0.3),
        slab("GoalFloor", (2.6, -2.5), (-0.5, -3.2)),
        lj.block("GoalWall", -0.65, -2.7, 0.3, 1.4),
        lj.placed("Hazards/ElectricFence", "Fence", 1.1, -1.3),
        lj.placed("Hazards/Saw", "Saw", -4.4, -3.0),
    ]
    return {"hero": (3.6, 5.8), "goal": (0.1, -2.65), "nodes": nodes, "traps": ["Fence", "Saw"],
            "hints": [[[4.7, 3.2], [2.1, 2.0]], [[-4.65, -1.21], [-1.75, -1.99]]]}


def level_194():
    """Coins hang in the funnel: falling through it takes them and lifts the gate off the star's
    cup; a freeze at its mouth, then the hop in."""
    nodes = [
        lj.block("Ledge", 2.35, 0.6, 6.5, 0.4),
        slab("FunnelR", (0.2, 2.9), (-1.5, 0.9)),
        slab("FunnelL", (-5.6, 3.5), (-4.0, 0.9)),
        lj.slow_zone("SlowZone", -2.75, -0.35),
        slab("GoalFloor", (2.6, -2.6), (-0.4, -3.3)),
        lj.block("GoalWall", -0.55, -2.8, 0.3, 1.4),
        lj.placed("Hazards/Saw", "Saw", -4.35, -3.8),
        lj.placed("Hazards/Fire", "Fire", 4.4, -1.7),
    ]
    nodes += lj.coin_gate("Coins", [(-2.75, 1.3)], (1.0, -1.55, 3.5, 0.3, 0))
    return {"hero": (3.4, 5.9), "goal": (0.3, -2.75), "nodes": nodes, "traps": ["Saw", "Fire"],
            "hints": [[[4.8, 2.5], [2.2, 1.3]], [[-3.9, -0.55], [-1.3, -2.05]]]}


def level_195():
    """A breather: any line lets go of the hero, which freezes at once over a wide pool; the
    pool lets it sink to the funnel's mouth, and one hop takes it into the star's cup."""
    nodes = [
        lj.placed("Objects/ScreenWalls", "ScreenWalls", 0, 0),
        lj.placed("Hazards/Water", "Water", 0.0, 1.7, scale=[5.6, 1.4]),
        slab("FunnelL", (-5.6, 4.4), (-1.2, 0.8)),
        slab("FunnelR", (5.6, 4.4), (1.2, 0.8)),
        lj.slow_zone("SlowZone", 0.0, 3.9),
        slab("GoalFloor", (-1.2, -2.3), (-5.6, -3.1)),
        lj.block("GoalWall", -1.1, -2.2, 0.3, 0.6),
        lj.way_mark("Mark0", 0.0, 3.9),
    ]
    return {"hero": (0.0, 6.2), "goal": (-4.75, -2.4), "nodes": nodes, "traps": [],
            "marks": ["Mark0"], "hints": [[[2.2, 5.8], [3.8, 5.8]], [[-0.48, -2.58], [1.08, -1.02]]]}


def level_196():
    """Up and over into a chute down the left side, a freeze where it ends, then a throw into
    the cup beside it; a saw patrols under the ledge for a throw that falls short."""
    nodes = [
        lj.block("Ledge", 1.5, 0.8, 8.2, 0.4),
        slab("FunnelR", (-0.5, 2.9), (-2.45, 1.6)),
        lj.block("ChuteR", -2.6, 0.35, 0.3, 2.6),
        lj.block("ChuteL", -4.75, 1.6, 0.4, 5.0),
        lj.slow_zone("SlowZone", -3.6, -1.6),
        lj.block("GoalWall", -2.1, -3.55, 0.3, 1.0),
        slab("GoalFloor", (-2.05, -4.0), (1.3, -3.3)),
        lj.placed("Hazards/MovingSaw", "MovingSaw", 2.9, -1.2, components=[
            {"type": "TrapMoving", "pos1": [-1.5, 0, 0], "pos2": [1.5, 0, 0], "moveSpeed": 1.6}]),
    ]
    return {"hero": (2.8, 6.0), "goal": (-1.4, -3.5), "nodes": nodes, "traps": ["MovingSaw"],
            "hints": [[[1.3, 1.65], [3.9, 3.15]], [[-4.5, -2.05], [-1.9, -3.55]]]}


LAYOUTS = {190: level_190, 191: level_191, 192: level_192, 193: level_193, 194: level_194,
           195: level_195, 196: level_196}


def write(n):
    spec = LAYOUTS[n]()
    floor, spikes = spiked_floor()
    spec = dict(spec, nodes=spec["nodes"] + floor, traps=spec["traps"] + spikes)
    strokes = spec["hints"]
    template = lj.level(n, dict(spec, hints=[s[:2] for s in strokes]))
    children = [c for c in template["children"] if not c.get("name", "").startswith("Hint_")]
    children += [hint(i, s) for i, s in enumerate(strokes)]
    template["children"] = children[:1] + [lj.backdrop(random.Random(n))] + children[1:]
    (LEVELS / f"Level_{n}.json").write_text(json.dumps(template, indent=2) + "\n")


def main():
    arg = sys.argv[1] if len(sys.argv) > 1 else f"{min(LAYOUTS)}-{max(LAYOUTS)}"
    first, _, last = arg.partition("-")
    for n in range(int(first), int(last or first) + 1):
        if n in LAYOUTS:
            write(n)
            print(f"level {n} written")


if __name__ == "__main__":
    main()
