#!/usr/bin/env python3
"""Writes the shop's cosmetics from one table: the shop pictures in assets/Item/,
the line styles in assets/Line/Styles/, and the hat, skin and preview
attachments of the avatar, unlock-button and item-preview skeletons.

Run it from the repository root after changing the table; it rewrites only
what it owns and prints the name lists the scene templates carry."""

import json
import math
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"

# Line styles, item 0 first: (name, kind, colours). kind: plain, gradient,
# stripes, dots, dashes or glow.
LINES = [
    ("Classic", "plain", ["#3a2f6b"]),
    ("Cherry", "plain", ["#ff4d6d"]),
    ("Lagoon", "plain", ["#1c9bef"]),
    ("Sunset", "gradient", ["#ff5f6d", "#ffa751", "#ffe259"]),
    ("Rainbow", "gradient", ["#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93"]),
    ("Candy", "stripes", ["#ff4f8b", "#ffffff"]),
    ("Mint", "dots", ["#0f9f78", "#b8f5df"]),
    ("Bee", "dashes", ["#f5a300"]),
    ("Neon", "glow", ["#00e5ff", "#ffffff"]),
]

# Hats 1 onward in the avatar's hat bone (0 is no hat): (colour, outline points).
def arc(cx, cy, rx, ry, start, end, steps):
    return [[round(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)), 3),
             round(cy + ry * math.sin(math.radians(start + (end - start) * i / steps)), 3)]
            for i in range(steps + 1)]

HATS = [
    None,  # hat-1 .. hat-6 are drawn in the avatar file already; kept as they are
    None, None, None, None, None,
    ("#3d5afe", [[-0.56, -0.04], [0.56, -0.04], [0.5, 0.05], [0.24, 0.07], [0.12, 0.46],
                 [0.3, 0.8], [-0.04, 0.58], [-0.24, 0.07], [-0.5, 0.05]]),
    ("#8e9cae", [[-0.42, -0.06], [0.42, -0.06], [0.42, 0.06], [0.55, 0.12], [0.66, 0.26],
                 [0.72, 0.52], [0.6, 0.36], [0.5, 0.28], [0.38, 0.24]]
     + arc(0, 0.06, 0.42, 0.4, 25, 155, 10)[1:-1]
     + [[-0.38, 0.24], [-0.5, 0.28], [-0.6, 0.36], [-0.72, 0.52], [-0.66, 0.26],
        [-0.55, 0.12], [-0.42, 0.06]]),
    ("#ff8fb1", [[-0.36, -0.05], [0.36, -0.05], [0.36, 0.07]]
     + arc(0.17, 0.43, 0.1, 0.36, -70, 250, 16)
     + arc(-0.17, 0.43, 0.1, 0.36, -70, 250, 16) + [[-0.36, 0.07]]),
    ("#37474f", [[-0.3, -0.04], [0.3, -0.04], [0.3, 0.17], [0.62, 0.26], [0.62, 0.02],
                 [0.68, 0.02], [0.68, 0.28], [0.0, 0.42], [-0.64, 0.27], [-0.3, 0.17]]),
]

# Skins, item 0 first: (head and body colour, hair colour, hair strokes). Skins 1 to 6
# of the avatar keep their drawings; only their colours are read here.
SKINS = [
    ("#ffd54f", None, None), ("#ffb38a", None, None), ("#7ee0b5", None, None),
    ("#7ec8f2", None, None), ("#c9a7f5", None, None), ("#ff8fa3", None, None),
    ("#b4e061", "#6f9a23", [[[-0.12, 0.47], [-0.04, 0.62]], [[0.04, 0.49], [0.1, 0.63]]]),
    ("#b8c4d6", "#6d7f99", [[[0.0, 0.48], [0.0, 0.66]]]),
]


def pretty(value, indent=0, width=100):
    """JSON as the asset files keep it: a value on one line when it fits."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + pretty(v, indent + 2, width).lstrip()
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + pretty(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(pretty(data) + "\n")


def hex_alpha(color, alpha):
    return color + format(int(alpha * 255), "02x")


# ---- line styles -------------------------------------------------------------

def material_of(name, kind, colors):
    if kind == "plain":
        return {"color": colors[0]}
    if kind in ("stripes", "dots", "dashes"):
        return {"pattern": kind, "colors": colors, "tileLength": 0.35}
    # gradient and glow: a picture stretched along the line (u along, v across)
    return {"sprite": "Line/Styles/" + name, "textureMode": "stretch"}


def texture_of(kind, colors):
    if kind == "gradient":
        return {"size": [256, 16], "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
                "shapes": [{"type": "roundRect", "rect": [0, 1, 256, 14], "radius": 0,
                            "fill": {"linear": [0, 0, 256, 0], "colors": colors}}]}
    glow, core = colors
    return {"size": [64, 32], "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
            "shapes": [{"type": "roundRect", "rect": [0, 0, 64, 32], "radius": 0,
                        "fill": hex_alpha(glow, 0.45)},
                       {"type": "roundRect", "rect": [0, 5, 64, 22], "radius": 0,
                        "fill": hex_alpha(glow, 0.8)},
                       {"type": "roundRect", "rect": [0, 11, 64, 10], "radius": 0, "fill": glow},
                       {"type": "roundRect", "rect": [0, 13, 64, 6], "radius": 0, "fill": core}]}


def wave(steps, x0=28, x1=172, mid=100, amp=34):
    return [[x0 + (x1 - x0) * i / steps, mid - amp * math.sin(2 * math.pi * i / steps)]
            for i in range(steps + 1)]


def line_icon(kind, colors):
    shapes = []
    pts = wave(32)
    if kind == "plain":
        shapes.append({"type": "stroke", "points": pts, "width": 24, "fill": colors[0]})
    elif kind == "gradient":
        n = len(pts) - 1
        for i in range(n):
            t = i / (n - 1) * (len(colors) - 1)
            j = min(int(t), len(colors) - 2)
            shapes.append({"type": "stroke", "points": [pts[i], pts[i + 1]], "width": 24,
                           "fill": mix(colors[j], colors[j + 1], t - j)})
    elif kind == "stripes":
        shapes.append({"type": "stroke", "points": pts, "width": 26, "fill": "#c2185b"})
        shapes.append({"type": "stroke", "points": pts, "width": 20, "fill": colors[1]})
        for i in range(0, len(pts) - 1, 3):
            shapes.append({"type": "stroke", "points": pts[i:i + 2], "width": 20, "fill": colors[0]})
    elif kind == "dots":
        shapes.append({"type": "stroke", "points": pts, "width": 24, "fill": colors[1]})
        for i in range(0, len(pts), 4):
            shapes.append({"type": "circle", "center": pts[i], "radius": 10, "fill": colors[0]})
    elif kind == "dashes":
        for i in range(0, len(pts) - 1, 4):
            shapes.append({"type": "stroke", "points": pts[i:i + 2], "width": 20, "fill": colors[0]})
    else:
        glow, core = colors
        shapes.append({"type": "stroke", "points": pts, "width": 40, "fill": hex_alpha(glow, 0.3)})
        shapes.append({"type": "stroke", "points": pts, "width": 24, "fill": hex_alpha(glow, 0.7)})
        shapes.append({"type": "stroke", "points": pts, "width": 9, "fill": core})
    return {"size": [200, 200], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(format(round(x + (y - x) * t), "02x") for x, y in zip(ca, cb))


def line_preview(kind, colors):
    """The line style on a preview skeleton: one attachment, one colour."""
    pts = [[round(-0.55 + 1.1 * i / 16, 3), round(0.18 * math.sin(2 * math.pi * i / 16), 3)]
           for i in range(17)]
    color = colors[len(colors) // 2] if kind == "gradient" else colors[0]
    if kind in ("dots", "dashes"):
        step = 2 if kind == "dots" else 3
        paths = [pts[i:i + (1 if kind == "dots" else 2) + 1] for i in range(0, 16, step)]
        width = 0.2 if kind == "dots" else 0.16
        if kind == "dots":
            paths = [[p[0], [p[0][0] + 0.001, p[0][1]]] for p in paths]
        return {"type": "line", "paths": paths, "width": width, "color": color}
    return {"type": "line", "paths": [pts], "width": 0.22 if kind == "glow" else 0.16,
            "color": color}


# ---- hats and skins ----------------------------------------------------------

def avatar_hats(avatar):
    hats = avatar["skins"][0]["attachments"]["hat"]
    for k, hat in enumerate(HATS, start=1):
        if hat:
            color, points = hat
            hats["hat-%d" % k] = {"type": "polygon", "points": points, "color": color}
    return hats


def to_icon(points, s=110, cx=100, cy=140, lift=0.4):
    return [[round(cx + x * s, 1), round(cy - (y + lift) * s, 1)] for x, y in points]


def head_icon(color, hair=None, hair_color=None, cy=140, r=55):
    shapes = [{"type": "circle", "center": [100, cy], "radius": r + 4, "fill": "#3b2f4a"},
              {"type": "circle", "center": [100, cy], "radius": r, "fill": color},
              {"type": "circle", "center": [100 - r * 0.34, cy - r * 0.08], "radius": r * 0.1,
               "fill": "#3b2f4a"},
              {"type": "circle", "center": [100 + r * 0.34, cy - r * 0.08], "radius": r * 0.1,
               "fill": "#3b2f4a"},
              {"type": "stroke", "points": [[100 - r * 0.24, cy + r * 0.28], [100, cy + r * 0.4],
                                            [100 + r * 0.24, cy + r * 0.28]],
               "width": r * 0.09, "fill": "#3b2f4a"}]
    for path in hair or []:
        shapes.append({"type": "stroke", "points": [[100 + x * 2 * r, cy - y * 2 * r] for x, y in path],
                       "width": r * 0.12, "fill": hair_color})
    return shapes


def hat_icon(hat_attachment):
    shapes = head_icon("#ffe9a8", cy=150, r=48)
    if hat_attachment:
        pts = [[x * 0.96, y * 0.96] for x, y in hat_attachment["points"]]
        shapes.append({"type": "polygon", "points": to_icon(pts, s=100, cy=150, lift=0.4),
                       "fill": hat_attachment["color"], "outline": "#3b2f4a", "outlineWidth": 4})
    else:  # no hat: a small crossed circle says "none"
        shapes += [{"type": "circle", "center": [100, 42], "radius": 26, "fill": "#ffffff",
                    "outline": "#b7aec4", "outlineWidth": 6},
                   {"type": "stroke", "points": [[82, 60], [118, 24]], "width": 6, "fill": "#b7aec4"}]
    return {"size": [200, 200], "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "shapes": shapes}


def skin_hair(avatar, k):
    skin = avatar["skins"][k + 1]["attachments"]
    return skin["hair"]["hair"]["paths"], skin["hair"]["hair"]["color"]


def avatar_skins(avatar):
    skins = avatar["skins"]
    template = skins[1]["attachments"]
    for k, (color, hair_color, hair) in enumerate(SKINS):
        name = "skin-%d" % (k + 1)
        if hair is None:
            continue
        entry = {"name": name, "attachments": {
            "head": {"head": dict(template["head"]["head"], color=color)},
            "hair": {"hair": {"type": "line", "paths": hair, "width": 0.06, "color": hair_color}}}}
        for i, skin in enumerate(skins):
            if skin["name"] == name:
                skins[i] = entry
                break
        else:
            skins.append(entry)


def preview_attachments(hats):
    line = {"line-%d" % k: line_preview(kind, colors)
            for k, (_, kind, colors) in enumerate(LINES) if k > 0}
    hat = {}
    for name, a in hats.items():
        hat[name] = {"type": "polygon", "color": a["color"],
                     "points": [[round(x * 1.3, 3), round(y * 1.3 - 0.25, 3)] for x, y in a["points"]]}
    skin = {"skin-%d" % k: {"type": "circle", "x": 0, "y": 0, "radius": 0.55, "radiusY": 0.52,
                            "color": color}
            for k, (color, _, _) in enumerate(SKINS) if k > 0}
    return line, hat, skin


def main():
    styles = ASSETS / "Line" / "Styles"
    for k, (name, kind, colors) in enumerate(LINES):
        write_json(styles / (name + ".material.json"), material_of(name, kind, colors))
        if kind in ("gradient", "glow"):
            write_json(styles / (name + ".sprite.json"), texture_of(kind, colors))
        write_json(ASSETS / "Item" / "Line" / ("%d.sprite.json" % k), line_icon(kind, colors))

    avatar_path = ASSETS / "Skeletons" / "Avatar.skel.json"
    avatar = json.loads(avatar_path.read_text())
    hats = avatar_hats(avatar)
    avatar_skins(avatar)
    write_json(avatar_path, avatar)
    hat_names = sorted(hats, key=lambda n: int(n.split("-")[1]))
    write_json(ASSETS / "Item" / "Hat" / "0.sprite.json", hat_icon(None))
    for k, name in enumerate(hat_names, start=1):
        write_json(ASSETS / "Item" / "Hat" / ("%d.sprite.json" % k), hat_icon(hats[name]))
    for k, (color, hair_color, hair) in enumerate(SKINS):
        if hair is None:
            hair, hair_color = skin_hair(avatar, k)
        icon = {"size": [200, 200], "pixelsPerUnit": 100, "pivot": [0.5, 0.5],
                "shapes": head_icon(color, hair, hair_color, cy=112, r=72)}
        write_json(ASSETS / "Item" / "Skin" / ("%d.sprite.json" % k), icon)

    line, hat, skin = preview_attachments(hats)
    for file, line_slot in (("UnlockButton", "line"), ("ItemPreview", "item")):
        path = ASSETS / "Skeletons" / (file + ".skel.json")
        data = json.loads(path.read_text())
        attachments = data["skins"][0]["attachments"]
        attachments[line_slot] = line
        attachments["hat"] = hat
        attachments["skin"] = skin
        write_json(path, data)

    print("lineMaterials", json.dumps(["Line/Styles/" + n for n, _, _ in LINES]))
    print("lines", json.dumps(sorted(line, key=lambda n: int(n.split("-")[1]))))
    print("hats", json.dumps(hat_names))
    print("skins", json.dumps(sorted(skin, key=lambda n: int(n.split("-")[1]))))
    print("skinColors", json.dumps([c for c, _, _ in SKINS]))


if __name__ == "__main__":
    main()
