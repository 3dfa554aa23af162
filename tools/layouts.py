"""Whether two levels share a layout: the hero and the star in about the same places, and the
same kinds of object each about where its partner is. The spiked floor, the backdrop and the
hints are left out, as every level has them."""
import json
import math

NEAR = 0.5
COMMON = ("LineDrawer", "Backdrop", "Floor", "Goal", "Charactor")


def layout_of(template):
    hero = goal = None
    things = []
    for child in template["children"]:
        name = child.get("name", "")
        if name == "Charactor":
            hero = child.get("position")
        elif name == "Goal":
            goal = child.get("position")
        elif name in COMMON or name.startswith(("Hint_", "Pit", "Spikes")):
            continue
        elif "position" in child:
            things.append((child.get("template", name.rstrip("0123456789")), child["position"]))
    return hero, goal, sorted(things)


def read_layout(path):
    return layout_of(json.loads(path.read_text()))


def _near(a, b, reach=NEAR):
    return a is not None and b is not None and math.hypot(a[0] - b[0], a[1] - b[1]) < reach


def alike(a, b):
    (hero_a, goal_a, things_a), (hero_b, goal_b, things_b) = a, b
    if not (_near(hero_a, hero_b) and _near(goal_a, goal_b)) or len(things_a) != len(things_b):
        return False
    left = list(things_b)
    for kind, at in things_a:
        partner = next((t for t in left if t[0] == kind and _near(t[1], at, 2 * NEAR)), None)
        if partner is None:
            return False
        left.remove(partner)
    return True
