#!/usr/bin/env python3
"""Writes placeholder level templates for every level number that has no real
level yet, so that any level can be loaded while the content is being made.
A placeholder's root holds a child named "Placeholder"; real levels never do.

Usage: tools/placeholder_levels.py [assets/Levels]
"""
import json
import pathlib
import sys

TOTAL_LEVELS = 200

folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "assets/Levels")
folder.mkdir(parents=True, exist_ok=True)
written = 0
for n in range(1, TOTAL_LEVELS + 1):
    path = folder / f"Level_{n}.json"
    if path.exists() and "Placeholder" not in path.read_text():
        continue  # a real level
    level = {
        "name": f"Level_{n}",
        "components": [{"type": "Level"}],
        "children": [{"name": "Placeholder"}],
    }
    path.write_text(json.dumps(level, indent=2) + "\n")
    written += 1
print(f"{written} placeholder levels in {folder}")
