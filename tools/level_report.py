#!/usr/bin/env python3
"""Writes docs/levels.md (the solver's table of every level) and
docs/difficulty.svg (the difficulty curve) from docs/levels.json, which
tools/generate_levels.py fills, and names any two levels that share a layout.
--measure FIRST-LAST first runs the solver on levels that the generator did not
write (the starter levels, and 190 to 200 from tools/finale_levels.py) and records them.

Usage: tools/level_report.py [--build DIR] [--measure 1-15]
"""
import argparse
import json
import math
import pathlib
import subprocess
import sys

import generate_levels as gl
import layouts

ROOT = pathlib.Path(__file__).resolve().parent.parent
RECORD = ROOT / "docs" / "levels.json"
TABLE = ROOT / "docs" / "levels.md"
CURVE = ROOT / "docs" / "difficulty.svg"


def hardness(row):
    """One number for the curve: how many sampled strokes it takes to find a win, in powers of ten."""
    return -math.log10(max(row["density"], 1e-4))


def measure(tool, first, last, record):
    for n in range(first, last + 1):
        out = subprocess.run([str(tool), "solve", str(n), "--samples", "400", "--json"],
                             capture_output=True, text=True)
        report = json.loads(out.stdout.strip().splitlines()[-1])
        hints = subprocess.run([str(tool), "check", str(n)], capture_output=True, text=True)
        nudged = hints.stdout.split("nudged ")[-1].split(" win")[0].replace(" of ", "/")
        chapter, mechanic = ("Starter levels", "one new object a level") if n < gl.CHAPTERS[0][0] \
            else gl.chapter_of(n)[2:4]
        level = json.loads((ROOT / "assets" / "Levels" / f"Level_{n}.json").read_text())
        hint_steps = next(c for c in level["components"] if c["type"] == "Level")["hints"]
        record[str(n)] = {"level": n, "chapter": chapter, "mechanic": mechanic,
                          "difficulty": None, "density": round(report["density"], 4),
                          "strokes": report["strokes"], "hintStrokes": len(hint_steps),
                          "tolerance": nudged}


def write_table(rows):
    lines = ["# Levels", "",
             "Measured by the solver (`build/ferrowick-levels solve N`): the density is the share",
             "of sampled strokes that do what their step needs (win; reach the next slow zone; or,",
             "where none comes, leave the hero flying for a second or more, so that a stroke",
             "drawn in flight can still catch it),",
             "multiplied over the steps; strokes is the smallest stroke set found; nudged is how",
             "many of 10 replays of the level's hint strokes, with every end moved by up to 0.1",
             "units, still win (`ferrowick-levels check N`). Levels 16 to 189 are written by",
             "`tools/generate_levels.py`; re-run it after a change to the physics, then",
             "`tools/level_report.py`; levels 190 to 200 are made by hand",
             "(`tools/finale_levels.py`) and the generator leaves them alone. The generator aims each chapter at a median density below the",
             "one before it, and each level at a density that falls through its chapter around",
             "that median; a chapter's first level, which teaches its object, and a breather",
             "every fifth level sit well above it. The curve's dark line is the running median",
             "over nine levels. A slow-motion level whose only found wins pass through its slow",
             "zone needs two strokes. No two levels share a layout: the report names any two",
             "with the hero, the star and every object in about the same places. Every level has",
             "a spiked floor on a ledge just over the bottom buttons, so that a miss ends it,",
             "and the solver draws only where a finger reaches past the buttons (y -5.3 to 7.6).",
             "",
             "![difficulty](difficulty.svg)", "", "## Chapters", "",
             "| levels | chapter | mechanic | median density | aimed at |",
             "|---|---|---|---|---|"]
    chapters = []
    for row in rows:
        if not chapters or chapters[-1][0] != row["chapter"]:
            chapters.append((row["chapter"], row["mechanic"], []))
        chapters[-1][2].append(row)
    for name, mechanic, members in chapters:
        densities = sorted(r["density"] for r in members)
        targets = sorted(r["target"] for r in members if r.get("target"))
        aimed = f"{targets[len(targets) // 2]:.3f}" if targets else "-"
        lines.append(f"| {members[0]['level']}-{members[-1]['level']} | {name} | {mechanic} | "
                     f"{densities[len(densities) // 2]:.3f} | {aimed} |")
    lines += ["", "## Every level", "",
              "| level | chapter | density | strokes | hint strokes | nudged wins |",
              "|---|---|---|---|---|---|"]
    for row in rows:
        lines.append(f"| {row['level']} | {row['chapter']} | {row['density']:.4f} | "
                     f"{row['strokes']} | {row.get('hintStrokes', 1)} | {row['tolerance']} |")
    TABLE.write_text("\n".join(lines) + "\n")


def write_curve(rows):
    width, height, left, bottom, top = 900, 360, 50, 40, 20
    plot_w, plot_h = width - left - 20, height - bottom - top
    top_value = max(3.0, max(hardness(r) for r in rows))

    def x(level):
        return left + (level - 1) / 199 * plot_w

    def y(value):
        return top + plot_h - value / top_value * plot_h

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'font-family="sans-serif" font-size="11">',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>']
    shade = False
    chapter_start = None
    for i, row in enumerate(rows):
        if chapter_start is None or row["chapter"] != rows[i - 1]["chapter"]:
            chapter_start = row["level"]
            end = max(r["level"] for r in rows if r["chapter"] == row["chapter"])
            if shade:
                parts.append(f'<rect x="{x(chapter_start - 0.5):.1f}" y="{top}" '
                             f'width="{x(end + 0.5) - x(chapter_start - 0.5):.1f}" height="{plot_h}" '
                             f'fill="#eef4fb"/>')
            parts.append(f'<text x="{x(chapter_start):.1f}" y="{top + 12}" fill="#667">'
                         f'{row["chapter"]}</text>')
            shade = not shade
    for value in range(0, int(top_value) + 1):
        parts.append(f'<line x1="{left}" x2="{left + plot_w}" y1="{y(value):.1f}" y2="{y(value):.1f}" '
                     f'stroke="#ccd"/>')
        parts.append(f'<text x="{left - 8}" y="{y(value) + 4:.1f}" text-anchor="end">'
                     f'1e-{value}</text>')
    points = " ".join(f"{x(r['level']):.1f},{y(hardness(r)):.1f}" for r in rows)
    parts.append(f'<polyline points="{points}" fill="none" stroke="#e0673a" stroke-width="1"/>')
    trend = []
    for i, r in enumerate(rows):
        near = sorted(hardness(o) for o in rows[max(0, i - 4):i + 5])
        trend.append(f"{x(r['level']):.1f},{y(near[len(near) // 2]):.1f}")
    parts.append(f'<polyline points="{" ".join(trend)}" fill="none" stroke="#3a2f6b" '
                 f'stroke-width="2.5"/>')
    for r in rows:
        colour = "#3a2f6b" if r.get("hintStrokes", 1) > 1 else "#e0673a"
        parts.append(f'<circle cx="{x(r["level"]):.1f}" cy="{y(hardness(r)):.1f}" r="2.2" '
                     f'fill="{colour}"/>')
    for level in (1, 50, 100, 150, 200):
        parts.append(f'<text x="{x(level):.1f}" y="{height - 22}" text-anchor="middle">{level}</text>')
    parts.append(f'<text x="{left + plot_w / 2:.0f}" y="{height - 6}" text-anchor="middle">'
                 f'level (dark dots: the hint draws two strokes)</text>')
    parts.append(f'<text x="12" y="{top + plot_h / 2:.0f}" transform="rotate(-90 12 {top + plot_h / 2:.0f})" '
                 f'text-anchor="middle">solution density (lower is harder)</text>')
    parts.append("</svg>")
    CURVE.write_text("\n".join(parts) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--measure")
    args = parser.parse_args()
    record = json.loads(RECORD.read_text()) if RECORD.exists() else {}
    if args.measure:
        first, _, last = args.measure.partition("-")
        measure(pathlib.Path(args.build) / "ferrowick-levels", int(first), int(last or first), record)
        RECORD.write_text(json.dumps(record, indent=1, sort_keys=True) + "\n")
    rows = sorted(record.values(), key=lambda r: r["level"])
    write_table(rows)
    write_curve(rows)
    alike = alike_layouts()
    for a, b in alike:
        print(f"Levels {a} and {b} share a layout")
    return 1 if alike else 0


def alike_layouts():
    found = [layouts.read_layout(ROOT / "assets" / "Levels" / f"Level_{n}.json")
             for n in range(1, 201)]
    return [(a + 1, b + 1) for a in range(len(found)) for b in range(a + 1, len(found))
            if layouts.alike(found[a], found[b])]


if __name__ == "__main__":
    sys.exit(main())
