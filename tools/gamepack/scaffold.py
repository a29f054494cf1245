#!/usr/bin/env python3
"""Writes the first draft of the game's content pack under content/game/.

The pack's files are the source a level designer edits; this script only
drafts them: every scene, actor type, sound, font and game attribute the
game's scripts name, under its id, with placeholder pictures and tones. It
writes a file only when it is missing (--overwrite writes them all again),
so a drafted level that someone has drawn stays as drawn. The output is
deterministic: the same tables give the same bytes.

    python3 tools/gamepack/scaffold.py [--overwrite] [--out content/game]
"""

import argparse
import colorsys
import json
import os
import sys

SCREEN_W, SCREEN_H = 320, 180
TILE = 16

# ---------------------------------------------------------------- groups

GROUPS = [
    # 0 Players and 1 Tiles are built in.
    {"id": 4, "name": "Platforms"},
    {"id": 5, "name": "Hazards"},
    {"id": 6, "name": "Effects"},
    {"id": 7, "name": "Pushable Blocks"},
    {"id": 8, "name": "Pickups"},
    {"id": 9, "name": "Beam Receivers"},
    {"id": 10, "name": "Menu and HUD"},
    {"id": 11, "name": "Story"},
]
# Who meets whom; Effects (6) meets nothing.
COLLISIONS = [[0, 1], [0, 4], [0, 5], [0, 7], [0, 8], [0, 9], [0, 10], [0, -2],
              [3, 1], [3, 4], [5, 1], [7, 1], [7, 4], [7, 7], [9, 5], [11, 1]]

# ---------------------------------------------------------------- actor types

# Family -> (file, group, figure, size, animations, base hue).
FAMILIES = {
    "player": ("actors/player.json", 0, "person", (16, 24), ["1", "2", "3", "4"], 0.60),
    "hazards": ("actors/hazards.json", 5, "spikes", (16, 16), ["1", "2", "3"], 0.00),
    "mechanisms": ("actors/platforms-and-mechanisms.json", 4, "box", (32, 16), ["1", "2", "3"], 0.08),
    "pickups": ("actors/pickups.json", 8, "ball", (16, 16), ["1", "2", "3"], 0.14),
    "menus": ("actors/menus-and-hud.json", 10, "box", (48, 16), ["1", "2", "3"], 0.75),
    "story": ("actors/story.json", 11, "box", (160, 48), ["1", "2", "3"], 0.45),
    "effects": ("actors/effects.json", 6, "ball", (8, 8), ["0", "1", "2"], 0.85),
}

PLAYER_ANIMS = ["Idle R", "Idle L", "Run R", "Run L", "Jump R", "Jump L", "Fall R", "Fall L",
                "Down R", "Down L", "Push R", "Push L", "Pound R", "Pound L", "Sand R", "Sand L", "Win"]
POSE_ANIMS = ["Idle R", "Idle L", "Run R", "Run L", "Jump R", "Jump L", "Fall R", "Fall L", "Down L",
              "Idle R2", "Idle L2", "Blink L", "Shock R", "Shock L", "Talk", "Front", "Wave", "Win"]
BUTTON_ANIMS = ["1", "2", "3", "4", "Normal Animation", "Hover Animation", "Pressed Animation"]

# id, name, family, then optional: size (w, h), animations, group, behaviour
# names of its event script (True: "scripts.ActorEvents_<id>").
A = []


def actor(id, name, family, size=None, anims=None, group=None, events=True, figure=None, label=None):
    A.append({"id": id, "name": name, "family": family, "size": size, "anims": anims, "group": group,
              "events": events, "figure": figure, "label": label})


# The player, its pose double and what is left when it dies.
actor(473, "Player", "player", anims=PLAYER_ANIMS)
actor(603, "Player Pose", "player", anims=POSE_ANIMS, group=11)
actor(511, "Death Body", "player", (16, 16), ["1", "2", "3", "4"], group=3)
actor(1222, "Sand Death Body", "player", (16, 16), ["1", "2", "3", "4"], group=3)
actor(517, "Death Marker", "player", (16, 16), events=False, group=6)
actor(658, "Drowned Body", "player", (16, 16), group=3)
actor(784, "Lava Body", "player", (16, 16), group=3)
actor(817, "Burnt Body", "player", (16, 16), group=3)
actor(907, "Shocked Body", "player", (16, 16), group=3)

# Hazards.
for i, n in enumerate([532, 534, 541, 563, 626, 644, 673, 679, 755, 759]):
    actor(n, "Trap %d" % (i + 1), "hazards")
actor(766, "Trap Piece", "hazards", events=False)
actor(505, "Sand Trap", "hazards", (32, 16))
actor(1206, "Sand Shot", "hazards", (8, 8), ["L", "R", "3"])
actor(1212, "Quicksand", "hazards", (32, 16))
actor(1236, "Cactus", "hazards")
actor(1238, "Thorn Bush", "hazards")
actor(1293, "Sand Wave", "hazards", (64, 32))
actor(745, "Back Spikes", "hazards")
actor(841, "Lava Surface", "hazards", (64, 16))
actor(539, "Moving Trap", "hazards", (32, 16))
for i, n in enumerate([691, 695, 697, 699, 701]):
    actor(n, "Laser Shot %d" % (i + 1), "hazards", (8, 4), ["1", "2", "Right", "Up"], figure="box")
actor(910, "Laser Beam", "hazards", (32, 4), figure="box")
actor(912, "Laser Beam Short", "hazards", (16, 4), figure="box")
for i, n in enumerate([966, 968, 970, 972]):
    actor(n, "Reflector %d" % (i + 1), "hazards", (16, 16), figure="box", group=9)
actor(977, "Laser Cannon Shot", "hazards", (8, 4), ["Right", "Up", "1", "2"], figure="box")
for i, n in enumerate([833, 835, 837, 839, 843, 946, 948, 950, 952, 979, 983, 985, 987]):
    actor(n, "Emitter %d" % (i + 1), "hazards", (16, 16), figure="box")
actor(683, "Dropper", "hazards", (16, 16), figure="box")
actor(685, "Dropper Drop", "hazards", (8, 8), figure="ball")
actor(687, "Dropper Splash", "effects", events=False)
actor(861, "Shooter", "hazards", (16, 16), ["1", "2"], figure="box")
actor(863, "Walker", "hazards", (16, 16), ["R", "L", "1", "2"], figure="box")
actor(1204, "Shooter Right", "hazards", (16, 16), ["1", "2"], figure="box")
actor(1208, "Shooter Left", "hazards", (16, 16), ["1", "2"], figure="box")
actor(1198, "Rideable Rock", "hazards", (32, 32), ["1", "2", "L", "R"], figure="ball")
actor(1234, "Rolling Rock", "hazards", (24, 24), ["1", "2", "L", "R"], figure="ball")
actor(1247, "Sinking Rock", "hazards", (32, 32), ["1", "2", "L", "R"], figure="ball")

# Platforms and mechanisms.
actor(507, "Pushable Block", "mechanisms", (16, 16), group=7)
actor(509, "Pressure Plate", "mechanisms", (32, 8))
actor(820, "Falling Piece", "mechanisms", (16, 16), group=7)
actor(822, "Falling Piece Big", "mechanisms", (32, 16), group=7)
actor(853, "Heavy Block", "mechanisms", (16, 16), group=7)
actor(523, "Plate Gate", "mechanisms", (16, 48))
actor(526, "Linked Gate", "mechanisms", (16, 48))
actor(528, "Twin Switch", "mechanisms", (16, 16))
actor(537, "Golden Platform", "mechanisms", (48, 16))
actor(845, "Switch", "mechanisms", (16, 16))
actor(960, "Moving Platform", "mechanisms", (48, 16))
actor(743, "One Way Platform", "mechanisms", (48, 8), events=False)
actor(725, "Water Surface", "mechanisms", (64, 16), group=5)
actor(751, "Spinning Wheel", "mechanisms", (48, 48), figure="ball")
actor(1240, "Sinking Platform", "mechanisms", (48, 16))
actor(1245, "Sink Trigger", "mechanisms", (16, 8))
actor(997, "Level Exit", "mechanisms", (32, 48), [str(k) for k in range(1, 10)], group=8)
actor(958, "Level Exit Door", "mechanisms", (32, 48), events=False, group=8)
for n in [727, 729, 731, 733]:
    actor(n, "Water Shift %d" % n, "mechanisms", (32, 16), events=False)
for n in [787, 789, 859, 876, 878]:
    actor(n, "Fire Shift %d" % n, "mechanisms", (32, 16), events=False)
actor(964, "Spawner", "mechanisms", (16, 16), events=False, group=6)
actor(545, "Breakable Block", "mechanisms", (16, 16))
actor(549, "Debris", "effects", (8, 8))
actor(543, "Crate", "mechanisms", (16, 16))
actor(995, "Marker", "mechanisms", (16, 16))

# Pickups and treasures.
for n in [632, 764, 880, 1057]:
    actor(n, "World Treasure %d" % n, "pickups", (24, 24))
for n in [652, 782, 920]:
    actor(n, "Treasure Star %d" % n, "pickups", (16, 16))
actor(646, "Grass Secret Treasure", "pickups", (24, 24), ["1", "2"])
actor(665, "Water Secret Treasure", "pickups", (24, 24), ["1", "2"])
actor(667, "Fire Secret Treasure", "pickups", (24, 24), ["1", "2"])
actor(669, "Golden Secret Treasure", "pickups", (24, 24), ["1", "2"])
for n in [492, 494, 1081, 1200, 1291]:
    actor(n, "Sparkling Pickup %d" % n, "pickups", (16, 16))
actor(639, "Progress Counter 1", "pickups", (8, 8), group=6)
actor(641, "Progress Counter 2", "pickups", (8, 8), group=6)

# Menus and the HUD.
for n, label in [(486, "<"), (488, ">"), (490, "^"), (612, "Esc"), (1083, "<"), (1085, ">"), (1087, "^")]:
    actor(n, "Control %d" % n, "menus", (32, 32), events=(n != 1085), label=label)
for n, label in [(559, "Play"), (561, "Back"), (1228, "Go"), (1230, "Sand"), (1321, "Times"),
                 (1326, "Link"), (1330, "Link"), (1332, "Link")]:
    actor(n, "Button %s %d" % (label, n), "menus", (64, 16), BUTTON_ANIMS, label=label)
for n in [553, 555, 557, 565, 567, 569, 571, 573, 1312, 1334, 1346]:
    actor(n, "Menu Entry %d" % n, "menus", (48, 16))
actor(616, "Pause Panel", "menus", (160, 96), label="Paused")
actor(618, "Pause Quit", "menus", (32, 16), label="Quit")
actor(620, "Pause Resume", "menus", (32, 16), label="Go")
actor(622, "Pause Restart", "menus", (32, 16), label="Again")
for n in [1093, 1095]:
    actor(n, "Mute Toggle %d" % n, "menus", (24, 24), ["1", "2", "3", "4"])
for n in [1148, 1150, 1162, 1184, 1186, 1188]:
    actor(n, "Option Button %d" % n, "menus", (64, 16), ["1", "2", "3", "4"])
for n in [1154, 1164, 1166, 1170, 1172, 1174, 1176, 1178, 1180]:
    actor(n, "Title Entry %d" % n, "menus", (64, 16))
actor(1182, "Menu Cursor", "menus", (16, 16), ["1", "2"], label=">")
for n in [1124, 1126, 1128, 1134, 1136]:
    actor(n, "HUD Panel %d" % n, "menus", (48, 16))
actor(1089, "Menu Button More", "menus", (64, 16), BUTTON_ANIMS, label="More")
actor(1091, "Control Placement", "menus", (32, 32))
actor(1109, "Results Panel", "menus", (160, 64), label="Results")
actor(598, "Skip Button", "menus", (32, 16), label="Skip")
actor(600, "Continue Prompt", "menus", (64, 16), label="Next")
actor(663, "Screen Bars", "menus", (320, 20))
actor(614, "Banner", "menus", (320, 32))
actor(1012, "Treasure Banner", "menus", (320, 32))
actor(1020, "Fade Overlay", "effects", (320, 180), ["1"], figure="box")
actor(515, "Title Card", "story", (320, 180), ["1"], events=False)

# Story scenes.
for n in [605, 628, 757, 882, 884, 888, 1024, 1032, 1034, 1036, 1053, 1055, 1062, 1064, 1282, 1295, 1299]:
    actor(n, "Story Panel %d" % n, "story")
for n in [774, 815, 892, 894, 896, 901, 1301, 1303, 1305]:
    actor(n, "Cutscene Piece %d" % n, "story", (32, 32), events=(n == 901))
for n in [886, 890, 1022, 1280, 1297, 1310, 761]:
    actor(n, "Story Prop %d" % n, "story", (32, 32), events=False)
actor(1308, "Story Object", "story", (32, 32), ["1", "2", "3", "4"], events=False)
for n in [1028, 1030, 1039, 1044, 1046, 1048]:
    actor(n, "Falling Debris %d" % n, "story", (16, 16), group=6)

# Effects.
actor(497, "Sparkle", "effects", (4, 4), ["0", "1"], events=False)
actor(476, "Drifting Particle", "effects", (4, 4), ["1", "2"])
actor(828, "Ambient Decoration", "effects", (8, 8))
actor(1318, "Confetti Piece", "effects", (4, 4), ["1", "2", "3"])
actor(1130, "Confetti", "effects", (8, 8))
for n in [899, 1008, 1314]:
    actor(n, "Overlay %d" % n, "effects", (320, 180), ["1"], figure="box")

# ---------------------------------------------------------------- scenes

WORLDS = [
    # name, folder, ground colour, sky gradient, level ids 1..10, secret, treasure, world end (the hub
    # or the story scene before the treasure), select
    ("Grass", "grass", "#4caf50", ["#9fd8ff", "#e8f6ff"], [4, 16, 5, 6, 8, 9, 10, 11, 18, 7], 28, 26, 25, 23),
    ("Water", "water", "#3a7bd5", ["#7fb8e8", "#d8ecff"], [29, 31, 32, 39, 34, 38, 36, 37, 33, 40], 41, 43, 42, 30),
    ("Fire", "fire", "#c0502a", ["#40201c", "#a0503c"], [45, 47, 48, 49, 50, 51, 52, 53, 54, 56], 55, 58, 57, 46),
    ("Golden", "golden", "#d4af37", ["#fff2c0", "#fffaf0"], [63, 60, 61, 65, 71, 67, 68, 70, 69, 64], 72, None, 73, 62),
    ("Sand", "sand", "#d8b070", ["#ffd8a0", "#fff0d8"], [98, 97, 93, 92, 94, 91, 99, 101, 100, 103], None, 108, 107, 96),
]

# id, file, name, size, regions {id: name}, actors [(type, x, y, aid?)], event script
S = []


def scene(id, path, name, size=(SCREEN_W, SCREEN_H), regions=None, actors=None, kind="menu", world=None, events=True,
          top_layer_id=None):
    S.append({"id": id, "path": path, "name": name, "size": size, "regions": regions or {}, "actors": actors or [],
              "kind": kind, "world": world, "events": events, "top": top_layer_id})


# Levels are two screens wide and a screen tall (192: twelve rows of
# tiles) with the ground's top at y 144; actors are placed by their
# top-left corner, so the 24-pixel player starts at y 120.
LEVEL = (640, 192)
EXIT_OF = {9: 28, 37: 41, 50: 55, 67: 72}
for wi, (world, folder, ground, sky, levels, secret, treasure, end, select) in enumerate(WORLDS):
    for k, sid in enumerate(levels):
        regions = {0: "Exit"}
        if sid == 37:
            regions = {0: "Platform Drop", 1: "Exit"}
        if sid == 67:
            regions = {0: "Exit", 1: "Kill 1", 2: "Kill 2", 3: "Kill 3"}
        actors = [(473, 32, 120)]
        if sid == 37:
            actors.append((743, 320, 112, 65))
        scene(sid, "scenes/%s/level-%02d.json" % (folder, k + 1), "%s %d" % (world, k + 1), LEVEL, regions, actors,
              "level", wi)
    if secret:
        scene(secret, "scenes/%s/secret.json" % folder, "%s Secret" % world, LEVEL, {0: "Exit"}, [(473, 32, 120)],
              "level", wi)
    if treasure:
        regions = {0: "Treasure"}
        size = LEVEL
        if treasure == 108:
            regions = {0: "Treasure", 1: "Stop Rocks", 2: "Rocks 2", 3: "Catch Rideable", 4: "Rocks 4"}
            size = (1280, 192)
        scene(treasure, "scenes/%s/treasure.json" % folder, "%s Treasure" % world, size, regions, [(473, 32, 120)],
              "level", wi)
    if end == 73:
        scene(73, "scenes/golden/challenge-hub.json", "Challenge Hub", (1024, 192),
              {0: "Left Exit", 1: "Door Opening", 2: "Right Exit"}, [(473, 64, 120), (997, 944, 96)], "level", wi)
    else:
        # The story scene before the world's treasure.
        scene(end, "scenes/story/%s-story.json" % folder, "%s Story" % world, actors=[(603, 32, 120)], kind="story")
    scene(select, "scenes/front-end/level-select-%s.json" % folder, "%s Level Select" % world)

scene(1, "scenes/grass/intro-level.json", "Grass Intro Level", LEVEL, {0: "Exit"}, [(473, 32, 120)], "level", 0)
scene(74, "scenes/sand/intro-level.json", "Sand Intro Level", LEVEL, {0: "Exit"}, [(473, 32, 120)], "level", 4)

for sid, slug, name in [(0, "blank", "Blank"), (12, "start-up-1", "Start-up 1"), (13, "start-up-2", "Start-up 2"),
                        (14, "start-up-3", "Start-up 3"), (2, "title", "Title"), (20, "world-select", "World Select"),
                        (95, "world-select-2", "World Select 2"), (22, "title-page-3", "Title Page 3"),
                        (80, "more", "More"), (88, "options", "Options"), (111, "menu-plain", "Menu"),
                        (112, "erase-progress", "Erase Progress")]:
    scene(sid, "scenes/front-end/%s.json" % slug, name)

for sid, slug, name in [(21, "grass-intro", "Grass Intro"), (106, "title-card", "Title Card"),
                        (27, "run-after-grass", "Run After Grass"), (44, "run-after-water", "Run After Water"),
                        (59, "run-after-fire", "Run After Fire"), (109, "run-after-sand", "Run After Sand"),
                        (110, "arrival", "Arrival"), (105, "sand-intro", "Sand Intro")]:
    scene(sid, "scenes/story/%s.json" % slug, name, actors=[(603, 32, 120)] if sid not in (106,) else [(515, 0, 0)],
          kind="story")

for sid, slug, name in [(81, "grass", "Grass Time Trial"), (82, "water", "Water Time Trial"),
                        (83, "fire", "Fire Time Trial"), (84, "golden", "Golden Time Trial"),
                        (85, "world-tour", "World Tour Time Trial"), (86, "world-tour-end", "World Tour End"),
                        (104, "sand", "Sand Time Trial")]:
    actors = [(1109, 80, 104)] if sid in (81, 85) else []
    scene(sid, "scenes/time-trials/%s.json" % slug, name, actors=actors, kind="trial", top_layer_id=0)

scene(75, "scenes/boss-and-ending/before-the-boss.json", "Before the Boss", actors=[(603, 32, 120)], kind="story")
scene(76, "scenes/boss-and-ending/boss.json", "Final Boss", LEVEL, {0: "Win"}, [(473, 32, 120), (997, 560, 96, 2)],
      "level", 3)
scene(77, "scenes/boss-and-ending/ending-rain.json", "Ending Rain", actors=[(603, 32, 120)], kind="story")
scene(78, "scenes/boss-and-ending/ending-dialogue.json", "Ending Dialogue", actors=[(603, 32, 120)], kind="story")
scene(79, "scenes/boss-and-ending/ending-run.json", "Ending Run", (1280, 180), {0: "End"}, [(603, 32, 120, 2)],
      kind="story")
scene(87, "scenes/boss-and-ending/ending-last.json", "Ending Last", actors=[(603, 32, 120)], kind="story")
scene(24, "scenes/boss-and-ending/to-title.json", "Back to Title", kind="story")

# ---------------------------------------------------------------- sounds

# id, name, music?  Effects are short blips of their own pitch; music loops.
EFFECTS = [(261, "Wind"), (300, "Sand Trap"), (496, "Burst"), (513, "Death"), (514, "Land"), (525, "Plate"),
           (530, "Switch"), (531, "Level Won"), (547, "Choose"), (548, "Rumble"), (608, "Back"), (634, "Story Sting"),
           (635, "Shock"), (637, "Quake"), (638, "Exit Jingle"), (643, "Win Pose"), (649, "Grass Secret Jingle"),
           (660, "Surprise"), (753, "Splash"), (754, "Wheel"), (763, "Jolt"), (769, "Water Secret Jingle"),
           (786, "Shot"), (875, "Fire Secret Jingle"), (898, "Whoosh"), (989, "Laser"), (991, "Golden Secret Jingle"),
           (992, "Hub Door"), (1050, "Ending Sting"), (1066, "Ending Run Sting"), (1121, "Tick"), (1144, "Save Sting"),
           (1145, "Last Sting"), (1168, "Cursor"), (1224, "Sand Death"), (1225, "Drown"), (1244, "Sinking"),
           (1307, "Arrival Sting"), (1320, "Confetti")]
MUSIC = [(536, "Grass Music"), (597, "Title Music"), (607, "Intro Music"), (636, "Story Music"),
         (648, "Grass Secret Music"), (655, "Water Music"), (768, "Water Secret Music"), (771, "Fire Music"),
         (874, "Fire Secret Music"), (904, "Golden Music"), (990, "Golden Secret Music"), (1014, "Ending Music"),
         (1015, "Ending Music 2"), (1038, "Boss Music"), (1061, "Dialogue Music"), (1191, "Sand Music")]

FONTS = [(1122, "Story Font", 1, "#ffffff"), (1123, "Timer Font", 1, "#ffe080")]

ATTRIBUTES = [("Levels Completed List", []), ("Achievements List", []), ("Death Counter", 0),
              ("Time Trial Mode", 0), ("Time Counter", 0), ("Ad Counter", 0), ("iPhoneX X Adjustment", 0),
              ("iPhoneX Y Adjustment", 0), ("Steamworks On", False), ("Fullscreen", False), ("Mute Music", False),
              ("Mute Sounds", False), ("Hide Controls", False)]
for w in ["Grass", "Water", "Fire", "Golden", "World Tour", "Sand"]:
    ATTRIBUTES += [("Best Time " + w, 0), ("Least Deaths " + w, 0)]

KEYS = {
    "Left": ["LEFT", "A"], "Right": ["RIGHT", "D"], "Up": ["UP", "W"], "Down": ["DOWN", "S"],
    "Space": ["SPACE"], "Enter": ["ENTER"], "Esc": ["ESCAPE", "P"], "Restart": ["R"], "Fullscreen": ["F"],
    "Mute": ["M"], "Mute2": ["N"], "0": ["NUMBER_0"], "Run": ["SHIFT", "X"],
    "Left Analog": ["LEFT", "A"], "Right Analog": ["RIGHT", "D"], "Up Analog": ["UP", "W"], "Down Analog": ["DOWN", "S"],
}

# ---------------------------------------------------------------- writing


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dump(value, indent=0, width=170):
    """JSON with small values on one line and large ones broken up."""
    text = compact(value)
    if len(text) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return text
    # A record of small fields stays on one line, however long: one actor
    # type or animation per line.
    if isinstance(value, dict) and all(len(compact(v)) <= 90 for v in value.values()):
        return text
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2, width) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2, width)
                             for k, v in value.items()) + "\n" + " " * indent + "}"


def colour(hue, k, sat=0.55, val=0.85):
    # Neighbouring types of a family step around the colour wheel a little.
    h = (hue + 0.07 * (k % 7) - 0.035 * (k // 7 % 3)) % 1.0
    r, g, b = colorsys.hsv_to_rgb(h, sat, val - 0.12 * (k // 21 % 2))
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def sprite_id(actor_id):
    return 100000 + actor_id


def actor_records(a, k):
    file, group, figure, size, anims, hue = FAMILIES[a["family"]]
    w, h = a["size"] or size
    anims = a["anims"] or anims
    figure = a["figure"] or figure
    group = group if a["group"] is None else a["group"]
    body = colour(hue, k)
    animations = []
    for i, name in enumerate(anims):
        pic = {"figure": figure, "color": body}
        if figure == "person":
            words = name.split()
            pic["pose"] = ("walk" if words[0] in ("Run", "Push") else
                           "jump" if words[0] in ("Jump", "Fall", "Pound", "Win", "Shock") else "stand")
            pic["facing"] = "left" if (len(words) > 1 and words[1].startswith("L")) else "right"
        else:
            # The state shows in the picture: the animation's name over the
            # type's own label, and the accent darkens with the state.
            text = a["label"] or str(a["id"])
            pic["label"] = text if len(anims) == 1 else text + "\n" + name
        frames = 4 if figure == "person" and pic["pose"] == "walk" else 2
        anim = {"id": i, "name": name, "frameWidth": w, "frameHeight": h,
                "durations": [120] * frames, "picture": pic}
        if group == 6:
            anim["shapes"] = [{"id": 0, "box": [0, 0, w, h], "sensor": True}]
        elif figure == "person":
            anim["shapes"] = [{"id": 0, "box": [3, 2, w - 6, h - 2]}]
        animations.append(anim)
    spr = {"id": sprite_id(a["id"]), "name": a["name"], "animations": animations}
    body_type = 2 if a["family"] == "player" and a["id"] == 473 else 1 if a["family"] in ("mechanisms",) else 0
    if a["family"] == "player" and a["id"] != 473:
        body_type = 2
    typ = {"id": a["id"], "name": a["name"], "sprite": spr["id"], "groupID": group, "physicsMode": 0,
           "bodyType": body_type, "fixedRotation": True}
    if body_type != 2 or a["id"] != 473:
        typ["ignoreGravity"] = body_type != 2
    if a["family"] == "menus" or a["family"] == "story":
        typ["pausable"] = a["id"] in (486, 488, 490, 1083, 1085, 1087)
    if a["events"]:
        typ["eventSnippetID"] = ACTOR_EVENTS_BASE + a["id"]
    return typ, spr


SCENE_EVENTS_BASE = 10000
ACTOR_EVENTS_BASE = 20000

WORLD_TILES = {  # world index -> tile ids: ground top, ground, block
    0: (0, 1, 2), 1: (3, 4, 5), 2: (6, 7, 8), 3: (9, 10, 11), 4: (12, 13, 14),
}


def tileset():
    tiles = []
    for wi, (world, folder, ground, sky, *_rest) in enumerate(WORLDS):
        top, fill, block = WORLD_TILES[wi]
        tiles.append({"id": top, "collision": 0, "picture": {"color": "#8a5a34" if wi < 3 else ground, "top": ground}})
        tiles.append({"id": fill, "collision": 0, "picture": {"color": ["#6a4a2a", "#5a4a3a", "#4a2a22", "#a88a2a", "#b89060"][wi]}})
        tiles.append({"id": block, "collision": 0, "picture": {"color": colour(0.6, wi, 0.2, 0.6)}})
    tiles.append({"id": 15, "collision": 0, "picture": {"color": "#404858"}})
    return {"id": 90, "name": "Worlds", "tileWidth": TILE, "tileHeight": TILE, "across": 8, "tiles": tiles}


def backgrounds():
    out = []
    for wi, (world, folder, ground, sky, *_rest) in enumerate(WORLDS):
        out.append({"id": 91 + wi, "name": world + " Sky", "width": SCREEN_W, "height": SCREEN_H, "repeats": True,
                    "xParallaxFactor": 0.3, "yParallaxFactor": 0.1, "picture": {"gradient": sky, "hills": ground}})
    out.append({"id": 96, "name": "Menu Backdrop", "width": SCREEN_W, "height": SCREEN_H,
                "picture": {"gradient": ["#202840", "#405070"]}})
    return out


def level_rows(cols, rows, wi, exit_region):
    top, fill, _block = WORLD_TILES[wi]
    ground = rows - 3
    lines = []
    for r in range(rows):
        if r < ground:
            lines.append("." * cols)
        elif r == ground:
            lines.append("=" * cols)
        else:
            lines.append("#" * cols)
    return {"legend": {"=": [90, top], "#": [90, fill]}, "rows": lines[ground:], "y": ground}


def scene_record(s):
    w, h = s["size"]
    rec = {"id": s["id"], "name": s["name"], "width": w, "height": h, "tileWidth": TILE, "tileHeight": TILE}
    if s["kind"] == "level":
        rec["gravityY"] = 20
    layers = []
    if s["kind"] == "level":
        wi = s["world"]
        rec["background"] = {"color": WORLDS[wi][3][0]}
        layers.append({"id": 2, "name": "Sky", "image": 91 + wi, "order": 2})
        layers.append({"id": 1, "name": "Back", "order": 1})
        layers.append({"id": 0, "name": "Front", "order": 0,
                       "tiles": level_rows(w // TILE, h // TILE, wi, 0)})
        front = 0
    else:
        rec["background"] = {"color": "#101820" if s["kind"] != "trial" else "#182030"}
        layers.append({"id": 2, "name": "Backdrop", "image": 96, "order": 2})
        layers.append({"id": 1, "name": "Back", "order": 1})
        layers.append({"id": 0, "name": "Front", "order": 0})
        front = 0
    rec["layers"] = layers
    actors = []
    for i, a in enumerate(s["actors"]):
        t, x, y = a[0], a[1], a[2]
        rec_a = {"aid": a[3] if len(a) > 3 else i + 10, "type": t, "x": x, "y": y, "layer": front}
        actors.append(rec_a)
    if actors:
        rec["actors"] = actors
    regions = []
    for rid, name in sorted(s["regions"].items()):
        if name == "Exit" or name.endswith("Exit") or name in ("Win", "End", "Treasure"):
            x = w - 48 if not name.startswith("Left") else 0
            regions.append({"id": rid, "name": name, "x": x, "y": 0, "box": [48, h]})
        else:
            regions.append({"id": rid, "name": name, "x": 160 + 96 * rid, "y": h - 96, "box": [48, 48]})
    if regions:
        rec["regions"] = regions
    if s["events"]:
        rec["eventSnippetID"] = SCENE_EVENTS_BASE + s["id"]
    return rec


def write(root, rel, value, overwrite, written):
    path = os.path.join(root, rel)
    written.append(rel)
    if os.path.exists(path) and not overwrite:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dump(value) + "\n")


def tone_record(i, id, name, music):
    # Pitches walk a pentatonic ladder so neighbouring ids sound apart; each
    # round of the ladder takes another wave, so no two sounds are alike.
    ladder = [262, 294, 330, 392, 440, 523, 587, 659, 784, 880, 1047, 1175]
    f = ladder[i % len(ladder)]
    if music:
        wave = ["triangle", "sine", "square"][i // len(ladder) % 3]
        return {"id": id, "name": name, "stream": True, "loop": True,
                "tone": {"wave": wave, "frequency": f / 2, "seconds": 2.0 + 0.25 * (i % 5)}}
    wave = ["square", "triangle", "sine", "sawtooth"][i // len(ladder) % 4]
    return {"id": id, "name": name,
            "tone": {"wave": wave, "frequency": f, "endFrequency": f * (1.5 if i % 2 else 0.5),
                     "seconds": round(0.08 + 0.04 * (i % 6), 2)}}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "game"))
    ap.add_argument("--overwrite", action="store_true")
    args = ap.parse_args()
    root = os.path.normpath(args.out)
    ids = [a["id"] for a in A]
    if len(ids) != len(set(ids)):
        sys.exit("an actor type id is given twice")
    sids = [s["id"] for s in S]
    if len(sids) != len(set(sids)):
        sys.exit("a scene id is given twice")
    written = []

    by_family = {}
    behaviors = []
    for k, a in enumerate(A):
        typ, spr = actor_records(a, sum(1 for b in A[:k] if b["family"] == a["family"]))
        fam = by_family.setdefault(FAMILIES[a["family"]][0], {"actorTypes": [], "sprites": []})
        fam["actorTypes"].append(typ)
        fam["sprites"].append(spr)
        if a["events"]:
            behaviors.append({"id": ACTOR_EVENTS_BASE + a["id"], "name": "ActorEvents_%d" % a["id"],
                              "classname": "scripts.ActorEvents_%d" % a["id"], "type": "actor"})
    for file, recs in sorted(by_family.items()):
        write(root, file, recs, args.overwrite, written)

    for s in S:
        if s["events"]:
            behaviors.append({"id": SCENE_EVENTS_BASE + s["id"], "name": "SceneEvents_%d" % s["id"],
                              "classname": "scripts.SceneEvents_%d" % s["id"], "type": "scene"})
        write(root, s["path"], scene_record(s), args.overwrite, written)

    behaviors.sort(key=lambda b: b["id"])
    write(root, "behaviours/event-scripts.json", {"behaviors": behaviors}, args.overwrite, written)
    write(root, "groups.json", {"groups": GROUPS, "collisions": COLLISIONS}, args.overwrite, written)
    write(root, "attributes.json", {"attributes": dict(ATTRIBUTES)}, args.overwrite, written)
    write(root, "tiles-and-backgrounds.json", {"tilesets": [tileset()], "backgrounds": backgrounds()},
          args.overwrite, written)
    write(root, "sounds/effects.json", {"sounds": [tone_record(i, id, n, False) for i, (id, n) in enumerate(EFFECTS)]},
          args.overwrite, written)
    write(root, "sounds/music.json", {"sounds": [tone_record(i, id, n, True) for i, (id, n) in enumerate(MUSIC)]},
          args.overwrite, written)
    write(root, "fonts.json", {"fonts": [{"id": i, "name": n, "size": sz, "color": c} for i, n, sz, c in FONTS]},
          args.overwrite, written)
    main_file = {
        "scales": ["1x", "2x"],
        "config": {
            "landscape": True, "scaleMode": "SCALE_TO_FIT_LETTERBOX", "stageWidth": SCREEN_W, "stageHeight": SCREEN_H,
            "initSceneID": 12, "physicsMode": "SIMPLE_PHYSICS", "gameScale": 1.0, "antialias": False,
            "pixelsnap": True, "startInFullScreen": False, "disposeImages": False, "releaseMode": False,
            "showConsole": False, "debugDraw": False, "keys": KEYS,
        },
        "preloadPaths": ["assets/data/game.tdx", "assets/data/scenes.tdx", "assets/data/resources.tdx",
                         "assets/data/behaviors.tdx"],
        "include": ["groups.json", "attributes.json", "fonts.json", "sounds/", "tiles-and-backgrounds.json",
                    "actors/", "behaviours/"],
        "scenes": ["scenes/"],
    }
    write(root, "game.json", main_file, args.overwrite, written)


if __name__ == "__main__":
    main()
