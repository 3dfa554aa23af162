"""Level templates as the game reads them (assets/README.md), built from a short
description: where the hero and the goal are, the objects of the level and the
hint strokes."""

LAYER_MASK = ["Wall", "Trap"]


def hint(index, stroke):
    """A hint step; a third value in the stroke is when it is drawn while the hero flies."""
    name = f"Hint_{index}"
    (x0, y0), (x1, y1) = stroke[:2]
    step = {"type": "Hint", "lineRenderer": {"ref": name}, "handTutorial": {"ref": f"{name}/Hand"}}
    if len(stroke) > 2 and stroke[2] > 0:
        step["drawAfter"] = stroke[2]
    return {
        "name": name,
        "active": False,
        "components": [
            {"type": "LineRenderer", "positions": [[x0, y0], [x1, y1]], "startWidth": 0.14,
             "endWidth": 0.14, "startColor": "#ffffffb0", "endColor": "#ffffffb0",
             "numCapVertices": 6},
            step,
        ],
        "children": [{
            "name": "Hand",
            "active": False,
            "components": [
                {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Hand", "unscaledTime": True},
                {"type": "Hand", "anim": {"ref": f"{name}/Hand"}, "_start": "press", "_move": "drag",
                 "_end": "release"},
            ],
        }],
    }


def _line_drawer():
    def renderer(name, width, order, color=None):
        c = {"type": "LineRenderer", "startWidth": width, "endWidth": width, "numCapVertices": 6,
             "sortingOrder": order}
        if color:
            c["startColor"] = c["endColor"] = color
        return {"name": name, "components": [c]}

    return {
        "name": "LineDrawer",
        "components": [{"type": "LineDrawer", "lineRenderer": {"ref": "LineDrawer/Preview"},
                        "lineBouder": {"ref": "LineDrawer/Border"}}],
        "children": [renderer("Border", 0.26, 10, "#3a2f6b"), renderer("Preview", 0.16, 11)],
    }


def _goal(x, y):
    return {
        "name": "Goal",
        "layer": "Target",
        "position": [x, y],
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
            {"type": "Target", "showHidePose": {"ref": "Goal"}, "delayAction": 0.5},
            {"type": "ShowHide", "objShows": [{"ref": "Goal/WinPose"}],
             "objHides": [{"ref": "Goal/Star"}], "poseSound": "Sounds/Game/Celebrate"},
        ],
        "children": [
            {"name": "Star", "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Level/Goal", "sortingOrder": 3}]},
            {"name": "WinPose", "active": False, "scale": [1.6, 1.6], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Level/WinStar", "sortingOrder": 4}]},
        ],
    }


def level(number, spec):
    """spec: hero, goal (points), nodes (child objects), traps and marks (names),
    hints (strokes, each ((x0, y0), (x1, y1)))."""
    fields = {
        "type": "Level",
        "inputManager": {"ref": ""},
        "levelSound": {"ref": ""},
        "charactor": {"ref": "Charactor"},
        "mainCharAnims": [{"ref": "Charactor/Head/Avatar"}],
        "lineDrawer": {"ref": "LineDrawer"},
        "lineTemplate": "Line/Line",
        "cantDrawOverLayerMask": LAYER_MASK,
        "winPos": {"ref": "Goal"},
        "targetWin": {"ref": "Goal"},
        "hints": [{"ref": f"Hint_{i}"} for i in range(len(spec["hints"]))],
    }
    if spec.get("traps"):
        fields["traps"] = [{"ref": name} for name in spec["traps"]]
    if spec.get("marks"):
        fields["arrowManagerTemplate"] = "Objects/ArrowManager"
        fields["targets"] = [{"ref": name} for name in spec["marks"]]
    hx, hy = spec["hero"]
    children = [_line_drawer(),
                {"template": "Characters/Ragdoll", "name": "Charactor", "position": [hx, hy]},
                _goal(*spec["goal"])]
    children += spec["nodes"]
    children += [hint(i, s) for i, s in enumerate(spec["hints"])]
    return {
        "name": f"Level_{number}",
        "components": [
            fields,
            {"type": "InputManager"},
            {"type": "AudioSource", "playOnCreate": False},
            {"type": "LevelSound", "winSound": "Sounds/Level/Win",
             "loseSoundDefault": "Sounds/Level/LoseDefault"},
        ],
        "children": children,
    }


def backdrop(rng):
    """Faint clouds far behind the play: no collider, so they change nothing in play."""
    clouds, spots = [], []
    while len(clouds) < 3:
        x, y = round(rng.uniform(-4.2, 4.2), 2), round(rng.uniform(-3.0, 7.6), 2)
        if all(abs(x - a) > 2.8 or abs(y - b) > 2.2 for a, b in spots):
            spots.append((x, y))
            size = round(rng.uniform(1.3, 2.1), 2)
            clouds.append({"name": f"Cloud{len(clouds)}", "position": [x, y], "scale": [size, size],
                           "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Hazards/Cloud",
                                           "color": [1, 1, 1, 0.4], "sortingOrder": -5}]})
    return {"name": "Backdrop", "children": clouds}


# Objects a layout places. Each returns one child node.

def block(name, x, y, w, h, rotation=0):
    return {"name": name, "layer": "Wall", "position": [x, y], "rotation": rotation,
            "scale": [w, h], "components": [
                {"type": "BoxCollider2D"},
                {"type": "SpriteRenderer", "sprite": "Sprites/Level/Block", "sortingOrder": 2}]}


def placed(template, name, x, y, rotation=0, scale=None, components=None):
    node = {"template": template, "name": name, "position": [x, y]}
    if rotation:
        node["rotation"] = rotation
    if scale:
        node["scale"] = scale
    if components:
        node["components"] = components
    return node


def slow_zone(name, x, y):
    return placed("Objects/SlowZone", name, x, y)


def way_mark(name, x, y):
    return placed("Objects/WayMark", name, x, y)


def ready_line(name, a, b):
    return {"name": name, "components": [
        {"type": "CreateLineOnStart", "pointA": list(a), "pointB": list(b),
         "lineTemplate": "Line/ReadyLine"}]}


def coin_gate(name, coins, gate):
    """Coins that open a gate (a block given as x, y, w, h, rotation) when all are taken."""
    gate_name = f"{name}Gate"
    members = [placed("Objects/Collectable", f"Coin{i}", x, y) for i, (x, y) in enumerate(coins)]
    node = {"name": name, "components": [
        {"type": "CollectableItems",
         "collectableItems": [{"ref": f"{name}/Coin{i}"} for i in range(len(coins))],
         "showHide": {"ref": name}},
        {"type": "ShowHide", "objHides": [{"ref": gate_name}]}],
        "children": members}
    return [node, block(gate_name, *gate)]
