"""The level selections of the modes with levels (parking at build index 2, and the others at their own
positions): forty numbered buttons in an 8 x 5 grid. Each button "N" carries the mode's level-button
component (Level_Park for parking: its press starts level N), a lock picture with Locks on every level
but the first (it opens once level N-1 has a result under the mode's key family) and, for modes that
award stars, a row of three LevelStar pictures along its bottom edge (the stars won in level N).

A mode's selection is one `SelectMode` row; `select_scene(mode)` writes its scene."""
from collections import namedtuple

from ui_common import (NAVY, WHITE, alpha, button, call, canvas, check_touch, image, label,
                       loading_panel, node, picture, rect, scene_opener, stretch)

COLUMNS, ROWS = 8, 5
LEVELS = COLUMNS * ROWS
BUTTON = 146  # reference px, square
PITCH_X, PITCH_Y = 204, 152
STAR = 36
# The banner ad the menu put up stays along the top (150 px); the header sits below it.
BANNER = 150
GRID_TOP = 300  # reference px from the top of the screen to the top of the grid

# scene: the scene's name; button: the level-button component; lock_prefix: the result key family the
# locks read; icon, title: the header's picture and text key; stars: whether the buttons show stars; tip:
# the loading panel's line.
SelectMode = namedtuple("SelectMode", "scene button lock_prefix icon title stars tip",
                        defaults=("loading.tip_select",))
PARKING = SelectMode("ParkingSelect", "Level_Park", "p_", "icon_parking", "mode.parking", True)
CAREER = SelectMode("CareerSelect", "Level_Career", "career_", "icon_career", "mode.career", False,
                    "career.tip_select")
RAMP = SelectMode("RampSelect", "Level_Ramps", "ramps_", "icon_ramp", "mode.ramp", False)
LAP = SelectMode("LapSelect", "Level_Lap", "lap_", "icon_lap", "mode.lap", False)
CHECKPOINT = SelectMode("CheckpointSelect", "Level_Cp", "cp_", "icon_checkpoint", "mode.checkpoint", False,
                        "cp.tip_select")


def star_textures(k):
    """LevelStar k of the row (1..3) shows starTex[stars]: lit once the level has k stars or more."""
    return ["textures/ui/%s.png" % ("star_on" if s >= k else "star_off") for s in range(4)]


def level_button(mode, n, pos):
    name = str(n)
    path = "Canvas/Levels/" + name
    check_touch(name, rect(pos, (BUTTON, BUTTON)))
    kids = [label("Number", name, rect((0, 14), (BUTTON, 80)), 56, WHITE, bold=True, literal=True)]
    if n > 1:
        # The lock hides the number under a blank tile of its own until the level before is done.
        kids.append(node("Lock", rect((0, 0), (BUTTON, BUTTON)),
                         [image("level_button", "#8A94AB", raycast=False), {"type": "Locks", "str": mode.lock_prefix}],
                         [picture("Icon", "lock", rect((0, 14), (80, 80)))]))
    for k in (1, 2, 3) if mode.stars else ():
        kids.append(node("Star%d" % k, rect(((k - 2) * (STAR + 4), 18), (STAR, STAR), anchor="bottom"),
                         [{"type": "Image", "sprite": star_textures(k)[0], "raycastTarget": False,
                           "preserveAspect": True},
                          {"type": "LevelStar", "starTex": star_textures(k)}]))
    return node(name, rect(pos, (BUTTON, BUTTON)),
                [image("level_button"),
                 {"type": mode.button, "loading": "Canvas/Loading"},
                 {"type": "Button", "onClickCalls": [call(path, mode.button, "Bas")],
                  "colors": {"disabledColor": "#FFFFFFFF"}}],
                kids)


def background():
    """Navy asphalt with a row of parking-bay lines along the bottom and the top."""
    kids = []
    for i in range(-12, 13):
        kids.append(node("BayTop%d" % (i + 12), rect((i * 170, -0), (10, 70), anchor="top"),
                         [image("white", alpha(WHITE, 0.10), raycast=False)]))
        kids.append(node("BayBottom%d" % (i + 12), rect((i * 170, 0), (10, 60), anchor="bottom"),
                         [image("white", alpha(WHITE, 0.10), raycast=False)]))
    return node("Background", stretch(), [image("white", NAVY, raycast=False)], kids)


def select_scene(mode=PARKING):
    buttons = []
    for n in range(1, LEVELS + 1):
        col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
        x = (col - (COLUMNS - 1) / 2) * PITCH_X
        y = ((ROWS - 1) / 2 - row) * PITCH_Y
        buttons.append(level_button(mode, n, (x, y)))
    back_components, back_clicks = scene_opener("Canvas/Back")  # back to the main menu
    header = [
        button("Back", rect((40, -BANNER - 10), (130, 130), anchor="top_left"), "btn_back", clicks=back_clicks,
               components=back_components),
        picture("ModeIcon", mode.icon, rect((-200, -BANNER - 20), (110, 110), anchor="top")),
        label("Title", mode.title, rect((60, -BANNER - 20), (420, 110), anchor="top"), 68, WHITE, bold=True),
    ]
    grid = rect((0, 540 - GRID_TOP - ROWS * PITCH_Y / 2), (COLUMNS * PITCH_X, ROWS * PITCH_Y))
    ui = canvas([background()] + header +
                [node("Levels", grid, None, buttons),
                 loading_panel("Loading", [{"type": "loadingmanager"}],
                               tip=mode.tip)])
    return {
        "name": mode.scene,
        "_note": "Written by tools/scenes/make_scenes.py; edit the generator, not this file.",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera",
             "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": NAVY}]},
            ui,
        ],
    }
