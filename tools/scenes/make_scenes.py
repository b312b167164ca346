#!/usr/bin/env python3
"""Writes the game's scenes and its build list:

  assets/scenes/menu.json            "Menu", build index 0: showroom, main panel and the menu panels
  assets/scenes/parking_select.json  "ParkingSelect", build index 2: the 40 parking levels
  assets/scenes/parking.json         "Parking": the parking area, the car, the camera and the HUD
  assets/scenes/coming_soon.json     "ComingSoon": stands in for every mode that is not built yet
  assets/build.json                  the build list (index = position)
  assets/prefabs/levels/parking/*    the 40 parking level templates (written by parking_world.py)

Run it after changing any tools/scenes/*.py file; its output is committed. The output depends only on
these programs and on which car prefab is present, so two runs write the same bytes.

  python3 tools/scenes/make_scenes.py [--assets DIR]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ui_common as uc  # noqa: E402
import ui_hud  # noqa: E402
import ui_menu  # noqa: E402
import ui_select  # noqa: E402
import checkpoint_courses  # noqa: E402
import free_scenes  # noqa: E402

try:
    import parking_world  # noqa: E402
except ImportError:  # the parking area is written by its own program; the scenes build without it
    parking_world = None
import ramp_world  # noqa: E402
import lap_world  # noqa: E402
import open_maps  # noqa: E402
import race_world  # noqa: E402

CAR_PREFAB = "prefabs/cars/car_0.json"
# The car park's speed limits, m/s, on the Parking scene's car (the car itself is tuned for the road:
# tools/car/make_car.py). Held gas creeps at 9 km/h forwards and 7 km/h backwards: a lifted foot and
# a dab of brake stop it where the player meant. The manual gearbox's gears set their own limits.
PARK_SPEED_FORWARD = 2.5
PARK_SPEED_REVERSE = 2.0
# The parking view from above, straight down through the main camera's 60 degrees: from 24 m it
# shows 27.7 m of ground top to bottom; centred 7 m ahead of the car that is ~21 m ahead and ~7 m
# behind, so a level's bay and its cones (level 1 starts 14.5 m short of the bay, the cones 1.8 m
# beyond it) are in the picture from the start, clear of the time bar along the top.
TOP_VIEW_HEIGHT = 24.0  # m
TOP_VIEW_AHEAD = 7.0  # m
# On a level whose bay lies farther off (or behind the car, on the reverse levels) the view rises and
# centres on the car and the bay together, so the bay is in the picture from the start: inside the
# part of the picture the HUD leaves free at 16:9 and wider, as fractions from the bottom left (above
# the objective strip, below the time bar and its seconds, between the wheel's quarter of the width
# and the pedals).
TOP_VIEW_FRAME = "finish"
TOP_VIEW_FREE_MIN = [0.28, 0.15]
TOP_VIEW_FREE_MAX = [0.66, 0.84]
TOP_VIEW_MAX_HEIGHT = 70.0  # m
CAR = "Car_0 (1)"
NOTE = "Written by tools/scenes/make_scenes.py; edit the generator, not this file."

# The build list. Index = position; the selection scenes of modes that are not built yet, the spare
# positions 5-14 and the named level scenes of those modes all open the "Coming soon" screen.
COMING_SOON = "scenes/coming_soon.json"
BUILD = [
    ("Menu", "scenes/menu.json"),                     # 0
    ("CheckpointSelect", "scenes/checkpoint_select.json"),  # 1
    ("ParkingSelect", "scenes/parking_select.json"),  # 2
    ("CareerSelect", "scenes/career_select.json"),    # 3
    ("RampSelect", "scenes/ramp_select.json"),        # 4
] + [("Spare%d" % i, COMING_SOON) for i in range(5, 15)] + [
    ("LapSelect", "scenes/lap_select.json"),          # 15
    ("Parking", "scenes/parking.json"),               # 16
    ("Lap", "scenes/lap.json"),
    ("FreeMap", "scenes/free_map.json"),
    ("Night", "scenes/night.json"),
    ("Drift", "scenes/drift.json"),
    ("Stunt", "scenes/stunt.json"),
    ("Race", "scenes/race.json"),
    ("Free_0", "scenes/free_0.json"),
    ("Free_1", "scenes/free_1.json"),
    ("Ramp", "scenes/ramp.json"),
]


# ---- the "Coming soon" placeholder -----------------------------------------------------------------
def coming_soon_scene():
    back_components, back_clicks = uc.scene_opener("Canvas/Back")
    ui = uc.canvas([
        uc.node("Background", uc.stretch(), [uc.image("white", uc.NAVY, raycast=False)]),
        uc.card("Card", (1100, 720)),
        uc.picture("Logo", "logo", uc.rect((0, 230), (460, 170))),
        uc.label("Title", "soon.title", uc.rect((0, 80), (900, 110)), 80, uc.WHITE, bold=True),
        uc.label("Text", "soon.text", uc.rect((0, -45), (960, 110)),
                 36, uc.GREY),
        uc.pill("Back", uc.rect((0, -225), (560, 150)), "soon.back", back_clicks, icon="btn_back",
                components=back_components + [{"type": "BackKey"}]),
    ])
    return {"name": "ComingSoon", "_note": NOTE, "objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": uc.NAVY}]},
        ui,
    ]}


# ---- every scene -----------------------------------------------------------------------------------
def ui_clicks():
    """Every button of the scene clicks (UiClicks wires them all)."""
    return {"name": "UiClicks", "components": [
        {"type": "AudioSource", "playOnAwake": False, "volume": 1.0, "spatialBlend": 0},
        {"type": "UiClicks", "source": "UiClicks", "click": "sounds/ui_click.wav"}]}


# ---- the "Parking" scene ---------------------------------------------------------------------------
GM_PATH = "GameManager"  # the manager, by its object
def panel_fields():
    """Every reference of the in-car panel: HUD objects by their canvas paths, lamps, wipers and the
    horn on the car."""
    c = "Canvas/Control/"
    d = "Canvas/Dashboard/"
    return {
        "HornClip": "sounds/horn.wav",
        "Horn": CAR + "/Audio/Horn",
        "gearManuel": c + "GearLever",
        "vites_d": c + "D",
        "vites_r": c + "R",
        "steer_left": c + "SteerLeft",
        "steer_right": c + "SteerRight",
        "ok": c + "Arrows",
        "tilt": c + "Tilt",
        "control": "Canvas/Control",
        "sideControls": ui_hud.side_control_paths(),
        "pauseObje": "Canvas/Pause",
        "wiperL": CAR + "/Wipers/WiperL",
        "wiperR": CAR + "/Wipers/WiperR",
        "rightSignal": CAR + "/Lights/SignalRight",
        "leftSignal": CAR + "/Lights/SignalLeft",
        "signalRightImg": d + "SignalRight/Lit",
        "signalLeftImg": d + "SignalLeft/Lit",
        "signalAllImg": d + "Hazard/Lit",
        "signalAllInterior": CAR + "/Lights/HazardInterior",
        "signalSource": d + "Tick",
        "stop": CAR + "/Lights/Brake",
    }


def keyboard_components():
    return [{"type": "KeyboardControls"}]


def drag_components():
    # MobileDrag takes the drag and end-of-drag events of its own object.
    return [{"type": "MobileDrag"}]


def world_part(assets_dir):
    """The parking area's objects and the level templates' prefab paths."""
    if parking_world is None or not all(hasattr(parking_world, f) for f in (
            "world_objects", "level_prefab_paths", "write_level_prefabs")):
        print("make_scenes: tools/scenes/parking_world.py is missing; the Parking scene gets no world",
              file=sys.stderr)
        return [], []
    parking_world.write_level_prefabs(assets_dir)
    return parking_world.world_objects(), parking_world.level_prefab_paths()


def parking_scene(assets_dir, car_exists):
    world, levels = world_part(assets_dir)
    slots = ui_hud.gear_slot_paths()
    car = {"prefab": CAR_PREFAB, "name": CAR,
           # The lever's knob and slots live on the HUD; both layouts use the same slots.
           "components": [{"type": "GearBox", "gearTransforms": slots, "gearTransformsLeft": slots,
                           "gearImage": "Canvas/Control/GearLever/Track/Knob"},
                          {"type": "VehicleController", "maxSpeedForward": PARK_SPEED_FORWARD,
                           "maxSpeedReverse": PARK_SPEED_REVERSE},
                          {"type": "ParkingSensor", "bar": "Canvas/Control/Sensor/Fill",
                           "barGroup": "Canvas/Control/Sensor", "onlyWhile": "Canvas/Control"}]}
    rig = {"name": "CameraRig", "components": [
        {"type": "CameraController", "playerCar": CAR, "playerCarTransform": CAR,
         "attachTarget": CAR + "/Anchors/Interior", "lookBackWhenReversing": True,
         "topDownHeight": TOP_VIEW_HEIGHT, "topDownAhead": TOP_VIEW_AHEAD, "topDownFrame": TOP_VIEW_FRAME,
         "topDownFreeMin": TOP_VIEW_FREE_MIN, "topDownFreeMax": TOP_VIEW_FREE_MAX,
         "topDownMaxHeight": TOP_VIEW_MAX_HEIGHT}],
        "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400},
            {"type": "AudioListener"}]}]}
    manager = {"name": "GameManager", "components": [{
        "type": "GameManager", "car": CAR, "Gameover": "Canvas/Gameover", "Levelfinish": "Canvas/Levelfinish",
        "Control": "Canvas/Control",
        "stars": ["Canvas/Levelfinish/Star1", "Canvas/Levelfinish/Star2", "Canvas/Levelfinish/Star3"],
        "time": "Canvas/timeBar", "giveMoney": "Canvas/Levelfinish/Money",
        "bonus": "Canvas/Levelfinish/Bonus", "win": "Canvas/Levelfinish/Win",
        "reasonCrashed": "Canvas/Gameover/Crashed", "reasonTime": "Canvas/Gameover/TimeUp",
        "cam_Mirror": CAR + "/Mirror/MirrorCam", "image_Mirror": "Canvas/Mirror"}]}
    ui_manager = {"name": "UIManager", "components": [
        {"type": "GameUImanagement", "pauseObje": "Canvas/Pause", "control": "Canvas/Control",
         "loading": "Canvas/Loading"},
        {"type": "Manager_Audio", "Audios": "UIManager/Music", "audioMusicSlider": "Canvas/Pause/MusicSlider"}],
        "children": [{"name": "Music", "components": [
            {"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": True, "playOnAwake": True,
             "volume": 0, "spatialBlend": 0}]}]}
    # What the level tells the player besides the panels: the bay lighting up, the objective line,
    # the seconds left, the end's sounds and the counting coins.
    cues = {"name": "Cues", "components": [
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "spatialBlend": 0},
        {"type": "ParkingBay", "manager": GM_PATH, "tickSource": "Cues", "tick": "sounds/bay_tick.wav"},
        {"type": "ParkingObjective", "label": "Canvas/Objective/Line", "group": "Canvas/Objective"},
        {"type": "TimeLeftLabel", "manager": GM_PATH, "label": "Canvas/TimeLeft", "backing": "Canvas/TimeLeftBack"},
        {"type": "LevelEndCues", "manager": GM_PATH, "source": "Cues", "success": "sounds/park_success.wav",
         "failure": "sounds/park_fail.wav", "coin": "sounds/coin.wav"},
        # No empty mirror frame over the finish, failure or pause panel.
        {"type": "MirrorUnderPanels", "mirror": ["Canvas/Mirror", "Canvas/MirrorFrame", CAR + "/Mirror/MirrorCam"],
         "panels": ["Canvas/Levelfinish", "Canvas/Gameover", "Canvas/Pause"], "view": "Canvas/Control/DragArea"}]}
    sun = {"name": "Sun", "transform": {"rotation": [48, -35, 0]},
           "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF3DD", "intensity": 1.0,
                           "shadows": True}]}
    setup = {"name": "Setup", "components": [{"type": "level_secim_park",
                                              "lvl_park": [{"prefab": p} for p in levels]}]}
    objects = list(world) + [sun, setup]
    if car_exists:
        objects.append(car)
    objects += [rig, manager, cues, ui_manager, {"name": "Admanager", "components": [{"type": "Admanager"}]},
                ui_hud.hud_canvas(panel_fields(), keyboard_components(), drag_components())]
    return {
        "name": "Parking",
        "_note": NOTE,
        "settings": {"skyTopColor": "#3D7CC9", "skyHorizonColor": "#CFE3F2", "skyGroundColor": "#8C9094",
                     "fog": True, "fogColor": "#CFE3F2", "fogStartDistance": 90, "fogEndDistance": 420,
                     "sunDirection": [-0.45, -0.8, 0.4], "shadows": True, "shadowDistance": 70,
                     "shadowStrength": 0.55},
        "objects": objects,
    }


# ---- output ----------------------------------------------------------------------------------------
def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    args = ap.parse_args()
    assets = args.assets
    car_exists = os.path.exists(os.path.join(assets, CAR_PREFAB))
    if not car_exists:
        print("make_scenes: %s is missing; the scenes are written without the car" % CAR_PREFAB, file=sys.stderr)

    scenes = {
        "scenes/menu.json": ui_menu.menu_scene(car_exists),
        "scenes/parking_select.json": ui_select.select_scene(ui_select.PARKING),
        "scenes/career_select.json": ui_select.select_scene(ui_select.CAREER),
        "scenes/parking.json": parking_scene(assets, car_exists),
        "scenes/ramp_select.json": ramp_world.ramp_texts(ui_select.select_scene(ui_select.RAMP)),
        "scenes/ramp.json": ramp_world.ramp_scene(assets, car_exists, parking_scene(assets, car_exists)),
        "scenes/lap_select.json": lap_world.select_scene(ui_select.select_scene(ui_select.LAP)),
        "scenes/lap.json": lap_world.lap_scene(parking_scene(assets, car_exists), assets),
        "scenes/checkpoint_select.json": checkpoint_courses.select_scene(ui_select.select_scene(ui_select.CHECKPOINT)),
        COMING_SOON: coming_soon_scene(),
    }
    scenes.update(free_scenes.scenes(assets, car_exists, sys.modules[__name__]))  # the towns and lessons
    scenes.update(open_maps.scenes(assets, car_exists, parking_scene(assets, car_exists)))  # free, night, drift, stunt
    scenes.update(race_world.scenes(assets, car_exists, parking_scene(assets, car_exists)))  # the race
    for rel, data in scenes.items():
        data["objects"].append(ui_clicks())
        # Analytics start-up runs in every scene: the app-open event and the SDK's dependency check.
        data["objects"].append({"name": "firebase", "components": [{"type": "firebaseInit"}]})
        write_json(os.path.join(assets, rel), data)
    write_json(os.path.join(assets, "build.json"),
               {"_note": NOTE, "scenes": [{"name": n, "path": p} for n, p in BUILD]})


if __name__ == "__main__":
    main()
