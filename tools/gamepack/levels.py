#!/usr/bin/env python3
"""Draws the worlds' levels of the game's pack from the table below.

For each level it writes what makes the level a level of the road: its
ground (from a profile of column heights, when the table gives one), the
world's exit door at its end, its scene behaviours' values (level number,
the scene after a win, the badge text) and the level timer when it has
none. Everything else in the scene file (other actors, regions, other
behaviours) is kept, so the tool can run again after the levels'
mechanisms were placed.

    python3 tools/gamepack/levels.py          # rewrite the level files
    python3 tools/gamepack/levels.py --check  # exit 1 when a file differs

A profile holds one character per 16 px column: a digit is the height of
the ground in tiles from the scene's bottom (0 a gap), "." keeps the
column's ground as drawn. A level without a profile keeps its ground.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scaffold import dump  # noqa: E402  the pack's one layout of JSON

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "content", "game", "scenes")

TILE = 16
DOOR_W, DOOR_H = 16, 32
DOOR_AID = 90
SCENE_FUNCTIONS, MUSIC, TIMER = 650, 265, 620
# Every level times a run: counting up, the time carried from level to
# level in "Time Counter", the HUD in the timer font. It switches itself
# off outside a time trial.
LEVEL_TIMER = {"id": TIMER, "values": {"Time Up?": True, "Save Options": "Single Time", "Save Game Attribute": "Time Counter",
                                       "Load?": True, "Replace Options": "Always Replace", "Font to Use": 1123}}
# A level's gravity: with the player's jump force (35) a tap lifts it about
# four tiles, a held jump about five; at 20 a tap flew 300 px.
LEVEL_GRAVITY = 100

# Each world's door type and its level select.
WORLDS = {
    "grass": {"door": 494, "select": 23},
    "water": {"door": 652, "select": 30},
    "fire": {"door": 782, "select": 46},
    "golden": {"door": 920, "select": 62},
    "sand": {"door": 1200, "select": 96},
}

# (file, level number, next scene, profile or None)
LEVELS = {
    "grass": [
        ("intro-level", 0, 4, None),
        ("level-01", 1, 16, "3333333333333333333333333333333333333333"),
        ("level-02", 2, 5, "3333333300333333333300033333333333333333"),
        ("level-03", 3, 6, None),
        ("level-04", 4, 8, "3333333344444444443333333333003333333333"),
        ("level-05", 5, 9, "3333333003333333330003333333330033333333"),
        ("level-06", 6, 10, "3333333333444444444433333333333333333339"),
        ("level-07", 7, 11, "3333333003333333334444444400333333333333"),
        ("level-08", 8, 18, "3333334444444443333333330003333333333333"),
        ("level-09", 9, 7, "3333333003333333330004444444443333333333"),
        ("level-10", 10, 25, "3333334444444444003333333300033333333333"),
        ("secret", 6, 10, "3333333333300033333333330003333333333333"),
    ],
    "water": [
        ("level-01", 11, 31, "3333333333333300333333333333333333333333"),
        ("level-02", 12, 32, "3333333333444444444333333333000333333333"),
        ("level-03", 13, 39, None),
        ("level-04", 14, 34, "3333333300333333333344444444443333333333"),
        ("level-05", 15, 38, "3333333344444444433333333300033333333333"),
        ("level-06", 16, 36, "3333333003333333330033333333333333333333"),
        ("level-07", 17, 37, "3333333333000333333333444444444333333333"),
        ("level-08", 18, 33, None),
        ("level-09", 19, 40, None),
        ("level-10", 20, 42, "3333334444444444333333333000333333333333"),
        ("secret", 18, 33, None),
    ],
    "fire": [
        ("level-01", 21, 47, None),
        ("level-02", 22, 48, None),
        ("level-03", 23, 49, None),
        ("level-04", 24, 50, None),
        ("level-05", 25, 51, "3333333333000333333333444444444333333339"),
        ("level-06", 26, 52, None),
        ("level-07", 27, 53, None),
        ("level-08", 28, 54, "3333333003333333334444444444333333333333"),
        ("level-09", 29, 56, "3333330033333333330003333333333333333333"),
        ("level-10", 30, 57, "3333344444444443333333333000333333333333"),
        ("secret", 25, 51, None),
    ],
    "golden": [
        ("level-01", 31, 60, None),
        ("level-02", 32, 61, None),
        ("level-03", 33, 65, None),
        ("level-04", 34, 71, None),
        ("level-05", 35, 67, None),
        ("level-06", 36, 68, None),
        ("level-07", 37, 70, None),
        ("level-08", 38, 69, None),
        ("level-09", 39, 64, None),
        ("level-10", 40, 73, None),
        ("secret", 36, 68, None),
    ],
    "sand": [
        ("intro-level", 0, 98, None),
        ("level-01", 1, 97, None),
        ("level-02", 2, 93, None),
        ("level-03", 3, 92, None),
        ("level-04", 4, 94, None),
        ("level-05", 5, 91, None),
        ("level-06", 6, 99, None),
        ("level-07", 7, 101, None),
        ("level-08", 8, 100, None),
        ("level-09", 9, 103, None),
        ("level-10", 10, 107, None),
    ],
}


def ground_layer(scene):
    for layer in scene.get("layers", []):
        if "tiles" in layer:
            return layer
    return None


def grid_of(layer, rows_total, columns):
    """The layer's cells as a full grid, top row first."""
    tiles = layer["tiles"]
    top = tiles.get("y", 0)
    grid = [[" "] * columns for _ in range(rows_total)]
    for r, row in enumerate(tiles["rows"]):
        for c, ch in enumerate(row[:columns]):
            if 0 <= top + r < rows_total:
                grid[top + r][c] = ch
    return grid


def draw_ground(scene, profile, name):
    layer = ground_layer(scene)
    if layer is None:
        raise SystemExit(f"{name}: no tile layer to draw the ground in")
    columns = scene["width"] // TILE
    rows_total = scene["height"] // TILE
    if len(profile) != columns:
        raise SystemExit(f"{name}: profile has {len(profile)} columns, the scene {columns}")
    legend = layer["tiles"]["legend"]
    surface = "=" if "=" in legend else next(iter(legend))
    body = "#" if "#" in legend else surface
    grid = grid_of(layer, rows_total, columns)
    heights = []
    for c, ch in enumerate(profile):
        if ch == ".":
            filled = [r for r in range(rows_total) if grid[r][c] != " "]
            heights.append(rows_total - filled[0] if filled else 0)
            continue
        h = int(ch)
        heights.append(h)
        for r in range(rows_total):
            depth = r - (rows_total - h)
            grid[r][c] = " " if depth < 0 else (surface if depth == 0 else body)
    top = min((rows_total - h for h in heights if h > 0), default=rows_total - 1)
    layer["tiles"]["rows"] = ["".join(row).rstrip() or " " for row in grid[top:]]
    layer["tiles"]["y"] = top
    # An outline follows the ground where the level has one.
    if "wireframes" in scene:
        scene["wireframes"] = outlines(heights, scene["height"])
    return heights


def outlines(heights, scene_height):
    """One open outline per stretch of ground, over its top and down its ends."""
    out = []
    c = 0
    while c < len(heights):
        if heights[c] == 0:
            c += 1
            continue
        start = c
        while c < len(heights) and heights[c] > 0:
            c += 1
        x0 = start * TILE
        base = scene_height
        top_of = lambda h: scene_height - h * TILE
        points = [[0, base - top_of(heights[start])]]
        y = top_of(heights[start])
        points = [[0, base], [0, y]]
        for k in range(start + 1, c):
            ny = top_of(heights[k])
            if ny != y:
                x = (k - start) * TILE
                points.append([x, y])
                points.append([x, ny])
                y = ny
        width = (c - start) * TILE
        points.append([width, y])
        points.append([width, base])
        # Relative to the outline's top-left.
        least = min(p[1] for p in points)
        out.append({"x": x0, "y": least, "points": [[px, py - least] for px, py in points]})
    return out


def place_door(scene, world, heights):
    door = WORLDS[world]["door"]
    columns = scene["width"] // TILE
    if heights is None:
        heights = [3] * columns
        layer = ground_layer(scene)
        if layer is not None:
            grid = grid_of(layer, scene["height"] // TILE, columns)
            for c in range(columns):
                filled = [r for r in range(len(grid)) if grid[r][c] != " "]
                heights[c] = len(grid) - filled[0] if filled else 0
    column = columns - 3
    while column > 0 and heights[column] == 0:
        column -= 1
    ground_y = scene["height"] - heights[column] * TILE
    actors = [a for a in scene.get("actors", []) if a.get("aid") != DOOR_AID and a.get("type") != door]
    actors.append({"aid": DOOR_AID, "type": door, "x": column * TILE, "y": ground_y - DOOR_H, "layer": 0})
    scene["actors"] = actors


def set_behaviours(scene, number, next_scene, last):
    behaviours = scene.setdefault("behaviors", [])
    functions = next((b for b in behaviours if b.get("id") == SCENE_FUNCTIONS), None)
    if functions is None:
        functions = {"id": SCENE_FUNCTIONS}
        behaviours.insert(0, functions)
    values = functions.setdefault("values", {})
    values["Level Number"] = number
    values["Next Level"] = next_scene
    # A world's last level hands a time trial over to the world's end.
    if last:
        values["Boss Next"] = True
    # The scene functions take the level's number from its text, and a win
    # records that number: 11 to 20 in the second world, and so on.
    if number > 0:
        values["Level Number Text"] = str(number)
    if not any(b.get("id") == MUSIC for b in behaviours):
        behaviours.insert(1, {"id": MUSIC})
    if not any(b.get("id") == TIMER for b in behaviours):
        behaviours.append(json.loads(json.dumps(LEVEL_TIMER)))


def drawn(world, name, number, next_scene, profile):
    path = os.path.join(SCENES, world, name + ".json")
    with open(path) as f:
        scene = json.load(f)
    scene["gravityY"] = LEVEL_GRAVITY
    heights = draw_ground(scene, profile, path) if profile else None
    place_door(scene, world, heights)
    set_behaviours(scene, number, next_scene, name == "level-10")
    return path, dump(scene) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for world, levels in LEVELS.items():
        for name, number, next_scene, profile in levels:
            path, text = drawn(world, name, number, next_scene, profile)
            with open(path) as f:
                if f.read() == text:
                    continue
            if check:
                stale.append(os.path.relpath(path, ROOT))
            else:
                with open(path, "w") as f:
                    f.write(text)
    if stale:
        print("levels differ from tools/gamepack/levels.py's table:\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
