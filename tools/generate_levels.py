#!/usr/bin/env python3
"""Writes levels 16 to 189 from the chapter plan below; 190 to 200 are made by hand.

Each level is laid out from its chapter's recipe and a seed; the solver
(ferrowick-levels) then searches the strokes a player could draw. A layout is
kept when it can be won, its best stroke set is forgiving (8 of 10 replays with
the ends nudged by up to 0.1 still win) and it needs the strokes its chapter
teaches; among the kept tries the one nearest the wanted difficulty wins. The
solver's strokes become the hint steps, so a re-run after a physics change
re-tunes every level. What was measured goes to docs/levels.json.

Usage: tools/generate_levels.py [--build DIR] [--levels 16-35,40] [--tries N]
                                [--keep-good | --retarget FACTOR] [--record FILE]
"""
import argparse
import json
import math
import pathlib
import random
import signal
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import layouts  # noqa: E402
import level_json as lj  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ROOT / "assets" / "Levels"
RECORD = ROOT / "docs" / "levels.json"

# Where objects may stand: inside the narrowest supported screen (x -5 to 5),
# clear of the button bars at the top and bottom.
X_MIN, X_MAX, Y_MIN, Y_MAX = -4.4, 4.4, -6.6, 6.6
PIT_Y = -5.0  # the spiked floor, just over the bottom buttons


class Layout:
    def __init__(self, rng):
        self.rng = rng
        self.nodes, self.traps, self.marks = [], [], []
        self.taken = []  # (x, y, radius) kept clear for later objects
        self.hero = self.goal = None
        self.pit = False

    def free(self, x, y, r):
        return all(math.hypot(x - a, y - b) >= r + c for a, b, c in self.taken)

    def take(self, x, y, r):
        self.taken.append((x, y, r))

    def spot(self, xs, ys, r, tries=60):
        """A free point in the ranges, or None."""
        for _ in range(tries):
            x = round(self.rng.uniform(*xs), 2)
            y = round(self.rng.uniform(*ys), 2)
            if X_MIN <= x <= X_MAX and PIT_Y + 0.6 + r <= y <= Y_MAX and self.free(x, y, r):
                return x, y
        return None

    def place_hero(self, xs=(-3.6, 3.6), ys=(3.2, 6.0)):
        self.hero = self.spot(xs, ys, 0)
        # The ragdoll hangs about 1.2 under and 1.3 over its root.
        self.take(self.hero[0], self.hero[1] - 0.2, 1.4)
        return self.hero

    def place_goal(self, xs, ys, min_distance=2.6):
        for _ in range(80):
            p = self.spot(xs, ys, 0.7)
            if p and math.hypot(p[0] - self.hero[0], p[1] - self.hero[1]) >= min_distance:
                self.goal = p
                self.take(p[0], p[1], 0.8)
                return p
        return None

    def add(self, node, trap=False, r=None, at=None):
        self.nodes.append(node)
        if trap:
            self.traps.append(node["name"])
        if r and at:
            self.take(at[0], at[1], r)

    def hazard(self, template, name, at, r, **kw):
        self.add(lj.placed(template, name, at[0], at[1], **kw), trap=True, r=r, at=at)

    def between(self, t, lift=0.0):
        hx, hy = self.hero
        gx, gy = self.goal
        return hx + (gx - hx) * t, hy + (gy - hy) * t + lift

    def clear_of_hero(self, a, b, r):
        """Whether a hazard sweeping from a to b keeps r away from the hero's start."""
        (ax, ay), (bx, by), (hx, hy) = a, b, self.hero
        hy -= 0.2  # the middle of the hanging ragdoll
        dx, dy = bx - ax, by - ay
        t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((hx - ax) * dx + (hy - ay) * dy) /
                                                   (dx * dx + dy * dy)))
        return math.hypot(ax + dx * t - hx, ay + dy * t - hy) >= r

    def floor_spikes(self):
        """A spiked floor across the bottom, on its own ledge, so that a missed stroke ends at once."""
        if self.pit:
            return
        self.pit = True
        # Three rows reach from edge to edge of the narrowest screen (x -4.95 to 4.95).
        for i, x in enumerate((-3.05, 0.0, 3.05)):
            self.hazard("Hazards/Spikes", f"Spikes{i}", (x, PIT_Y), 0.0, scale=[0.975, 1])
        self.add(lj.block("Floor", 0, round(PIT_Y - 0.45, 2), 14, 0.5))


# Chapter recipes: each lays one level out for a difficulty d from 0 (easy) to 1.

def bounce(lay, d):
    lay.place_hero()
    far = 2.8 + 3.0 * d
    sign = lay.rng.choice([-1, 1])
    gx = lay.hero[0] + sign * far
    if not X_MIN <= gx <= X_MAX:
        gx = lay.hero[0] - sign * far
    lay.place_goal((gx - 0.6, gx + 0.6), (lay.hero[1] - 4.5 + 3.5 * d, lay.hero[1] - 2.5 + 3.5 * d))
    if lay.goal and lay.rng.random() < 0.6 + 0.4 * d:
        lay.floor_spikes()


def over_wall(lay, d):
    lay.place_hero(xs=(-3.6, -1.2) if lay.rng.random() < 0.5 else (1.2, 3.6))
    s = -1 if lay.hero[0] > 0 else 1
    lay.place_goal((2.2, 4.2) if s > 0 else (-4.2, -2.2),
                   (lay.hero[1] - 4.0 + 2.5 * d, lay.hero[1] - 1.5 + 2.5 * d))
    if not lay.goal:
        return
    wx = round((lay.hero[0] + lay.goal[0]) / 2 + lay.rng.uniform(-0.4, 0.4), 2)
    top = min(lay.hero[1] - 0.5, lay.goal[1] + 0.8 + 2.0 * d)
    height = round(2.0 + 2.5 * d, 2)
    wy = round(top - height / 2, 2)
    if lay.free(wx, wy, 0.3):
        lay.add(lj.block(f"Wall{len(lay.nodes)}", wx, wy, 0.5, height))
        lay.take(wx, wy, 0.3)
    if d > 0.7:
        # A lid over the goal: it is reached from the side, not from above.
        lay.add(lj.block("Lid", lay.goal[0], round(lay.goal[1] + 1.1, 2), 1.8, 0.35))
    lay.floor_spikes()


def slow_zones(lay, d, zones=1):
    lay.place_hero()
    hx, hy = lay.hero
    zx, zy = round(hx + lay.rng.uniform(-0.3, 0.3), 2), round(hy - 2.6 - lay.rng.uniform(0, 1.5), 2)
    lay.add(lj.slow_zone("SlowZone", zx, zy))
    lay.take(zx, zy, 1.1)
    if d < 0.3:
        lay.add(lj.way_mark("Mark0", zx, zy))
        lay.marks.append("Mark0")
    if zones == 2:
        z2 = lay.spot((-3.5, 3.5), (zy - 3.5, zy - 1.5), 1.1)
        if z2:
            lay.add(lj.slow_zone("SlowZone2", *z2))
            lay.take(z2[0], z2[1], 1.1)
    # High on the far side: one bounce from the first line does not reach it.
    gx = -3.6 if hx > 0 else 3.6
    lay.place_goal((gx - 0.6, gx + 0.6), (hy - 1.0 + 1.0 * d, min(6.4, hy + 0.5 + 1.0 * d)))
    if lay.goal and d > 0.4:
        p = lay.between(0.5, 1.2)
        lay.hazard("Hazards/Saw", "Saw", (round(p[0], 2), round(p[1], 2)), 0.6)
    if lay.goal:
        lay.floor_spikes()


def coins(lay, d):
    lay.place_hero()
    s = lay.rng.choice([-1, 1])
    gx = 3.6 * s if abs(lay.hero[0] - 3.6 * s) > 2.5 else -3.6 * s
    lay.place_goal((gx - 0.3, gx + 0.3), (lay.hero[1] - 4.5, lay.hero[1] - 1.0))
    if not lay.goal:
        return
    gx, gy = lay.goal
    inward = -1 if gx > 0 else 1
    # A gate on the side the hero comes from; the goal sits against the screen edge.
    gate = (round(gx + inward * 0.85, 2), gy, 0.3, 1.9, 0)
    count = 1 if d < 0.35 else (2 if d < 0.75 else 3)
    points = []
    for _ in range(count):
        p = lay.spot((min(lay.hero[0], gx) + 0.3, max(lay.hero[0], gx) - 0.3),
                     (gy - 0.5, lay.hero[1] + 1.0), 0.6)
        if p:
            points.append(p)
            lay.take(p[0], p[1], 0.6)
    if not points:
        lay.goal = None
        return
    for node in lj.coin_gate("Coins", points, gate):
        lay.add(node)
    # A lid and a shelf close the star's pocket out to past the widest screen's edge, so that
    # the only way in is through the gate.
    edge = 5.7 * (-inward)
    width = round(abs(edge - gate[0]) + 0.3, 2)
    middle = round((edge + gate[0]) / 2, 2)
    for side, sign in (("Lid", 1), ("Shelf", -1)):
        lay.add(lj.block(f"Gate{side}", middle, round(gy + sign * 1.1, 2), width, 0.3))
    lay.floor_spikes()


def fire_and_fences(lay, d):
    bounce(lay, 0.3 + 0.5 * d)
    if not lay.goal:
        return
    kinds = ["Hazards/Fire", "Hazards/Bomb", "Hazards/ElectricFence"]
    for i in range(1 + int(d * 2.2)):
        kind = lay.rng.choice(kinds)
        p = lay.between(lay.rng.uniform(0.3, 0.75), lay.rng.uniform(-1.5, 2.5))
        fence = kind.endswith("Fence")
        r = 2.0 if fence else 0.6
        if fence and abs(p[0]) > 2.9:
            continue
        p = (round(p[0], 2), round(p[1], 2))
        if lay.free(p[0], p[1], r * 0.5) and Y_MIN < p[1] < Y_MAX and \
                lay.clear_of_hero(p, p, 2.6 if not fence else 3.0):
            rot = round(lay.rng.uniform(-30, 30)) if fence else 0
            lay.hazard(kind, f"Hazard{i}", p, r, rotation=rot)
    if lay.rng.random() < 0.4:
        # A ready-made line far under the hero: it stops the fall and throws back up.
        hx, hy = lay.hero
        x = round(max(-3.2, min(3.2, hx)), 2)
        y = round(hy - 6.5 + lay.rng.uniform(-0.5, 0.5), 2)
        if y > Y_MIN:
            lay.add(lj.ready_line("ReadyLine", (round(x - 1.2, 2), y), (round(x + 1.2, 2), y)))


def movers(lay, d):
    bounce(lay, 0.35 + 0.4 * d)
    if not lay.goal:
        return
    pick = lay.rng.random()
    span = round(1.0 + 1.0 * d, 2)
    # On the way to the goal, lower when higher would sweep past the hero's face.
    for t, lift in ((t, lift) for t in (0.5, 0.6, 0.7, 0.8) for lift in (1.0, 0.0, -1.0, -2.0)):
        mx, my = lay.between(t, lift + lay.rng.uniform(0, 1.0))
        mx, my = round(mx, 2), round(my, 2)
        if pick < 0.45:
            mx = round(max(X_MIN + span, min(X_MAX - span, mx)), 2)
            reach = [((mx - span, my), (mx + span, my))]
        else:
            px, py = round(max(-2.0, min(2.0, mx)), 2), round(min(6.2, my + 2.6), 2)
            # The ball swings 2.6 under the pivot, 40 degrees each way.
            low = (px, py - 2.6)
            reach = [((px - 1.7, py - 2.0), low), (low, (px + 1.7, py - 2.0))]
        # Nor may it start on the star: it sweeps past it instead.
        if all(lay.clear_of_hero(a, b, 3.0) for a, b in reach) and \
                math.hypot(mx - lay.goal[0], my - lay.goal[1]) >= 1.3:
            break
    else:
        lay.goal = None
        return
    if pick < 0.45:
        lay.hazard("Hazards/MovingSaw", "MovingSaw", (mx, my), 0.8, components=[
            {"type": "TrapMoving", "pos1": [-span, 0, 0], "pos2": [span, 0, 0],
             "moveSpeed": round(1.2 + 1.5 * d, 2)}])
    else:
        lay.hazard("Hazards/Pendulum", "Pendulum", (px, py), 0.8, components=[
            {"type": "Pendulum", "moveTime": round(2.8 - 0.8 * d, 2), "leftAngle": -40,
             "rightAngle": 40}])
    lay.floor_spikes()


def switches(lay, d):
    bounce(lay, 0.3 + 0.4 * d)
    if not lay.goal:
        return
    gx, gy = lay.goal
    pick = lay.rng.random()
    if pick < 0.5:
        fx = round(max(-2.9, min(2.9, gx)), 2)
        lay.hazard("Hazards/ElectricFence", "Fence", (fx, round(gy + 0.9, 2)), 0.5)
        sw = lay.spot((min(lay.hero[0], gx), max(lay.hero[0], gx)), (gy + 1.0, lay.hero[1]), 0.7)
        if sw:
            lay.add(lj.placed("Hazards/Switch", "Switch", sw[0], sw[1], components=[
                {"type": "FeatureSwich", "trap": {"ref": "Fence"}}]), r=0.6, at=sw)
    elif pick < 0.75:
        gl = lay.spot((-4.0, 4.0), (gy - 1.5, lay.hero[1] - 1.0), 1.5)
        if gl:
            rot = 0 if gl[0] < 0 else 180
            lay.hazard("Hazards/BoxingGlove", "Glove", gl, 1.2, rotation=rot)
    else:
        cx = -4.3 if lay.hero[0] > 0 else 4.3
        cy = round(lay.hero[1] - lay.rng.uniform(2.0, 4.0), 2)
        rot = 0 if cx < 0 else 180
        lay.add(lj.placed("Hazards/Cannon", "Cannon", cx, cy, rotation=rot), r=0.5, at=(cx, cy))
    lay.floor_spikes()


def walls_and_water(lay, d):
    if lay.rng.random() < 0.5:
        lay.add(lj.placed("Objects/ScreenWalls", "ScreenWalls", 0, 0))
        lay.place_hero()
        gx = 4.0 if lay.hero[0] > 0 else -4.0
        lay.place_goal((gx - 0.3, gx + 0.3), (lay.hero[1] - 3.5 + 2.5 * d, lay.hero[1] + 0.5))
        if lay.goal:
            # A post between them: the way round is off the side wall.
            px, py = lay.between(0.5)
            lay.add(lj.block("Post", round(px, 2), round(py + 0.5, 2), 0.4, round(2.0 + 2 * d, 2)))
            lay.take(px, py, 0.4)
    else:
        bounce(lay, 0.3 + 0.5 * d)
        if not lay.goal:
            return
        wx, wy = lay.between(0.5, -1.5)
        wx, wy = round(max(-3.5, min(3.5, wx)), 2), round(max(-5.5, wy), 2)
        if lay.free(wx, wy, 0.8) and wy > PIT_Y + 1.6:
            # A pool stands in a basin, not in the air; its floor is spiked, so that a hero
            # that sinks through it loses rather than resting there.
            lay.add(lj.placed("Hazards/Water", "Water", wx, wy, scale=[2.2, 1.6]), r=1.0, at=(wx, wy))
            lay.hazard("Hazards/Spikes", "BasinSpikes", (wx, round(wy - 0.75, 2)), 0.0,
                       scale=[0.6, 0.8])
            lay.add(lj.block("Basin", wx, round(wy - 1.05, 2), 2.6, 0.3))
            for side in (-1, 1):
                lay.add(lj.block(f"BasinSide{side + 1}", round(wx + side * 1.2, 2), round(wy - 0.3, 2),
                                 0.2, 1.0))
        if d > 0.4:
            cx, cy = lay.between(0.4, 2.0)
            cx, cy = round(max(-2.8, min(2.8, cx)), 2), round(cy, 2)
            if lay.free(cx, cy, 0.9) and cy < Y_MAX:
                lay.add(lj.placed("Objects/MovingCloud", "Cloud", cx, cy), r=0.9, at=(cx, cy))
    if lay.goal:
        lay.floor_spikes()


def grand_tour(lay, d):
    recipe = lay.rng.choice([fire_and_fences, movers, switches, coins, walls_and_water])
    recipe(lay, 0.4 + 0.6 * d)
    if lay.goal and lay.rng.random() < 0.5:
        extra = lay.rng.choice(["Hazards/Saw", "Hazards/Bomb"])
        p = lay.spot((-4.0, 4.0), (-4.0, 6.0), 0.7)
        if p and lay.clear_of_hero(p, p, 3.0):
            lay.hazard(extra, "Extra", p, 0.6)


# (first, last, name, mechanic, recipe, strokes the chapter teaches, median density aimed at)
# The medians fall from chapter to chapter (the starter levels measure about 0.145), so that
# each chapter is a little harder than the one before it.
CHAPTERS = [
    (16, 35, "First bounces", "lines aimed at the star", bounce, 1, 0.11),
    (36, 55, "Over the wall", "walls and lids in the way", over_wall, 1, 0.09),
    (56, 75, "Slow motion", "slow zones and a second line", slow_zones, 2, 0.078),
    (76, 95, "Coins and gates", "collect every coin to open the gate", coins, 1, 0.068),
    (96, 115, "Fire and fences", "fire, bombs, electric fences, ready-made lines", fire_and_fences,
     1, 0.059),
    (116, 135, "Things that move", "moving saws and pendulums", movers, 1, 0.051),
    (136, 155, "Switches and surprises", "switches, boxing gloves, cannons", switches, 1, 0.044),
    (156, 175, "Walls and water", "screen walls, water, clouds", walls_and_water, 1, 0.038),
    (176, 200, "Grand tour", "everything together", grand_tour, 1, 0.032),
]

# Laid out by hand with strokes of their own: a run over them must not overwrite them.
HAND_MADE = range(190, 201)


def chapter_of(n):
    for chapter in CHAPTERS:
        if chapter[0] <= n <= chapter[1]:
            return chapter
    raise ValueError(n)


def wanted_density(n):
    """The share of sampled strokes that should win: it falls through the chapter around the
    chapter's median. The first level teaches the chapter's object and every fifth level is a
    breather, so those sit well above it."""
    first, last = chapter_of(n)[:2]
    median = chapter_of(n)[6]
    if n == first:
        return median * 2.2
    if (n - first) % 5 == 4 and n != last:
        return median * 1.8
    # From 1.5 times the median to 0.6 times; the breathers above lift the median a little.
    t = (n - first) / (last - first)
    return median * math.exp(math.log(2.5) * (0.44 - t))


def first_guess(target):
    """How busy a layout to try first: 0 for a density of 0.15, 1 for 0.015."""
    return round(max(0.0, min(1.0, math.log(0.15 / target) / math.log(10))), 3)


def in_band(density, target, factor):
    return target / factor <= density <= target * factor


# The seeds of earlier runs' layouts (attempts 0 to 17) are left behind, so that a level laid
# out again gets a layout it never had.
FIRST_ATTEMPT = 20


def lay_out(n, attempt, d):
    rng = random.Random(n * 7919 + attempt * 104729)
    recipe = chapter_of(n)[4]
    lay = Layout(rng)
    if recipe is slow_zones:
        slow_zones(lay, d, zones=2 if d > 0.85 else 1)
    else:
        recipe(lay, d)
    if not lay.goal:
        return None
    return {"hero": lay.hero, "goal": lay.goal, "nodes": lay.nodes, "traps": lay.traps,
            "marks": lay.marks}


def with_backdrop(n, template):
    """The level's faint clouds, the same on every run for that level."""
    children = [c for c in template["children"] if c.get("name") != "Backdrop"]
    template["children"] = children[:1] + [lj.backdrop(random.Random(n))] + children[1:]
    return template


def write(n, spec, hints):
    path = LEVELS / f"Level_{n}.json"
    template = with_backdrop(n, lj.level(n, dict(spec, hints=hints)))
    path.write_text(json.dumps(template, indent=2) + "\n")


def write_hints(n, hints):
    """Replaces the hint steps of the level as it is, leaving its layout alone."""
    path = LEVELS / f"Level_{n}.json"
    template = json.loads(path.read_text())
    template["children"] = [c for c in template["children"]
                            if not c.get("name", "").startswith("Hint_")]
    template["children"] += [lj.hint(i, s) for i, s in enumerate(hints)]
    level = next(c for c in template["components"] if c["type"] == "Level")
    level["hints"] = [{"ref": f"Hint_{i}"} for i in range(len(hints))]
    path.write_text(json.dumps(with_backdrop(n, template), indent=2) + "\n")


def alike_level(n, others=range(1, 201)):
    """Another level that shares level n's layout, or None."""
    mine = layouts.read_layout(LEVELS / f"Level_{n}.json")
    for other in others:
        path = LEVELS / f"Level_{other}.json"
        try:
            if other != n and path.exists() and layouts.alike(mine, layouts.read_layout(path)):
                return other
        except json.JSONDecodeError:
            continue  # being written by another run; it was checked against this one there
    return None


def solve(tool, n, samples, strokes, hint_strokes):
    out = subprocess.run([str(tool), "solve", str(n), "--samples", str(samples), "--strokes",
                          str(strokes), "--hint-strokes", str(hint_strokes), "--json"],
                         capture_output=True, text=True)
    try:
        return json.loads(out.stdout.strip().splitlines()[-1])
    except (IndexError, json.JSONDecodeError):
        print(f"level {n}: solver failed: {out.stderr.strip()}", file=sys.stderr)
        return None


def hints_hold(tool, n):
    """The level's own hints win, and 8 of 10 nudged replays too."""
    return subprocess.run([str(tool), "check", str(n)], capture_output=True).returncode == 0


def strokes_of(report):
    """The solver's strokes for the hints, with the moment of any drawn while the hero flies."""
    return [[[round(x, 2) for x in s[0]], [round(x, 2) for x in s[1]]] + s[2:3]
            for s in report["solution"]]


def row_of(n, d, report, attempt):
    chapter = chapter_of(n)
    return {"level": n, "chapter": chapter[2], "mechanic": chapter[3], "difficulty": d,
            "density": round(report["density"], 4), "strokes": report["strokes"],
            "hintStrokes": len(report["solution"]),
            "tolerance": f"{report['toleranceWins']}/{report['toleranceTrials']}",
            "target": round(wanted_density(n), 4), "attempt": attempt}


def measure(tool, n, samples):
    """The record of a level kept as it is: the solver's measures, the hints' own tolerance."""
    report = solve(tool, n, samples, max(2, chapter_of(n)[5] + 1), 1)
    if not report:
        return None
    out = subprocess.run([str(tool), "check", str(n)], capture_output=True, text=True).stdout
    row = row_of(n, None, report, "kept")
    row["tolerance"] = out.split("nudged ")[-1].split(" win")[0].replace(" of ", "/")
    return row


def rehint(tool, n, samples):
    """New hint steps for the layout as it is, when the solver finds a forgiving set."""
    chapter = chapter_of(n)
    report = solve(tool, n, samples, max(2, chapter[5] + 1), chapter[5])
    if not report or not report["winnable"] or not report["exactWins"]:
        return None
    if report["toleranceWins"] * 10 < report["toleranceTrials"] * 8:
        return None
    write_hints(n, strokes_of(report))
    return row_of(n, None, report, "rehinted")


def generate(tool, n, tries, samples, busy=None):
    """Tries layouts, made busier while the solver finds them too easy and calmer while it
    finds them too hard, and keeps the forgiving one nearest the level's wanted density.
    When none is forgiving, the calmest layouts get a second round. When nothing is found
    the level stays as it was."""
    path = LEVELS / f"Level_{n}.json"
    before = path.read_text() if path.exists() else None
    # Laying a level out again means a new layout, not the one it had.
    old = layouts.layout_of(json.loads(before)) if before else None
    try:
        if busy is not None:
            row = generate_at(tool, n, tries, samples, busy, FIRST_ATTEMPT, old, step=0.0)
        else:
            row = generate_at(tool, n, tries, samples, first_guess(wanted_density(n)),
                              FIRST_ATTEMPT, old)
        row = row or \
            generate_at(tool, n, tries, samples, 0.0, FIRST_ATTEMPT + tries, old, step=0.0)
        if row:
            return row
    except BaseException:
        # A stopped or broken run must not leave a half-tried layout behind.
        if before is not None:
            path.write_text(before)
        raise
    if before is not None:
        path.write_text(before)
    return None


def generate_at(tool, n, tries, samples, d, first_attempt, old, step=0.25):
    chapter = chapter_of(n)
    target = wanted_density(n)
    best = None
    for attempt in range(first_attempt, first_attempt + tries):
        spec = lay_out(n, attempt, d)
        if not spec:
            continue
        # Any stroke will do while the solver searches: it draws its own.
        write(n, spec, [[[-1, 0], [1, 0]]])
        mine = layouts.read_layout(LEVELS / f"Level_{n}.json")
        if alike_level(n) or (old and layouts.alike(old, mine)):
            continue
        report = solve(tool, n, samples, max(2, chapter[5] + 1), chapter[5])
        if not report or not report["winnable"] or not report["exactWins"]:
            d = max(0.0, d - step / 2)
            continue
        if report["toleranceWins"] * 10 < report["toleranceTrials"] * 8:
            continue
        miss = abs(math.log(max(report["density"], 1e-4) / target))
        if len(report["solution"]) < chapter[5]:
            miss += 3  # the hint would not show the chapter's mechanic: kept when nothing better comes
        if best is None or miss < best[0]:
            best = (miss, attempt, d, spec, report)
        if miss < 0.3:
            break
        # Density falls as a layout gets busier: move towards the target, in smaller steps
        # once it has been passed.
        busier = report["density"] > target
        d = round(max(0.0, min(1.0, d + (step if busier else -step))), 3)
        step *= 0.7
    if best is None:
        return None
    miss, attempt, d, spec, report = best
    write(n, spec, strokes_of(report))
    return row_of(n, d, report, attempt)


def levels_of(text):
    """"16-35,40" -> [16, ..., 35, 40]."""
    levels = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        levels += range(int(first), int(last or first) + 1)
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--levels", default="16-189")
    parser.add_argument("--tries", type=int, default=6)
    parser.add_argument("--samples", type=int, default=500)
    parser.add_argument("--record", default=str(RECORD), help="where the measures go")
    parser.add_argument("--keep-good", action="store_true",
                        help="keep a level whose hints still win and forgive, re-hint the rest on "
                             "their layout, and lay out anew only what that cannot mend")
    parser.add_argument("--retarget", type=float, metavar="FACTOR",
                        help="keep a level whose hints hold and whose recorded density is within "
                             "FACTOR of its wanted density; lay the rest out anew")
    parser.add_argument("--busy", type=float, metavar="D",
                        help="lay out at busyness D (0 to 1) instead of steering towards the "
                             "wanted density, for a chapter whose layouts come out too easy")
    args = parser.parse_args()
    # Stopped by its id, a run still puts back the level it was trying layouts on.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    tool = pathlib.Path(args.build) / "ferrowick-levels"
    path = pathlib.Path(args.record)
    record = json.loads(path.read_text()) if path.exists() else {}
    measured = json.loads(RECORD.read_text()) if RECORD.exists() else {}
    failed = []
    for n in levels_of(args.levels):
        if n in HAND_MADE:
            print(f"level {n}: made by hand, left as it is", flush=True)
            continue
        old = measured.get(str(n))
        if args.retarget and old and in_band(old["density"], wanted_density(n), args.retarget) \
                and not alike_level(n, range(1, n)) and hints_hold(tool, n):
            row = dict(old, target=round(wanted_density(n), 4))
        elif args.keep_good and hints_hold(tool, n):
            row = measure(tool, n, args.samples)
        else:
            row = (args.keep_good and rehint(tool, n, args.samples)) or \
                generate(tool, n, args.tries, args.samples, args.busy)
        if row is None:
            failed.append(n)
            print(f"level {n}: no forgiving layout found", flush=True)
            continue
        record[str(n)] = row
        path.parent.mkdir(exist_ok=True)
        path.write_text(json.dumps(record, indent=1, sort_keys=True) + "\n")
        print(f"level {n}: {row['chapter']}, density {row['density']}, strokes {row['strokes']}, "
              f"tolerance {row['tolerance']}", flush=True)
    if failed:
        print("no level written for: " + " ".join(map(str, failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
