"""The two town scenes "Free_0" and "Free_1", where career lessons (and, later, checkpoint runs) are
played, and the 40 lesson templates (career_lessons.py).

Each scene holds: the town (streets, pavements, blocks of buildings, the roundabout), the traffic
object that the level set-up switches on for career play, the player's car, the camera, the HUD with
the guidance arrows, the mirror, the finish and failure panels (with the red-light, wrong-way and
crash reasons), the pause and loading panels, the career manager (Career_menu) on
"gameManager_career", the checkpoint manager's object "gameManager_cp" (inactive: its manager comes
with the checkpoint mode), and level_secimi with both level lists.

The town is tools/scenes/town.py's (its meshes and traffic cars are written by town_scene.py).

  scenes(assets_dir, car_exists, shared)  -> {"scenes/free_0.json": ..., "scenes/free_1.json": ...}
`shared` is make_scenes itself, for the HUD's wiring that every driving scene shares.
"""
import copy
import json
import os

import career_lessons as cl
import checkpoint_courses as cc
import parking_world as pw
import ui_common as uc
import ui_hud

CAR = "Car_0 (1)"
CAREER = "gameManager_career"
TOWN_MESH_DIR = "meshes/props/career_town"  # the finish beacon
CHECKPOINT = "gameManager_cp"
FINISH_AREA = "resources/finish_area (2).json"  # FinishSpawner's template, by its resource name
BEACON_MESH = TOWN_MESH_DIR + "/finish_beacon.obj"
NOTE = "Written by tools/scenes/make_scenes.py (free_scenes.py); edit the generator, not this file."

TOWN_SPEED_FORWARD = 8.4  # m/s
TOWN_SPEED_REVERSE = 3.0  # m/s


# ---- the town ----------------------------------------------------------------------------------
def town_objects(variant):
    """The district's streets, blocks, lights and red-light zones, and its "Traffic" (inactive: the
    level set-up switches it on for career play; the lesson's TrafficDensity sets how busy)."""
    t = cl.town(variant)
    return t.static_objects() + [t.traffic_object()]


def beacon_mesh():
    """The finish area over a lesson's spot: four glowing posts at the corners of a car's footprint
    and a frame on top 3.2 m up, seen over parked cars and from the far end of a street. In the
    frame of "finish" (its +Z the way the car faces on the spot)."""
    m = pw.Mesh()
    hl, hw = 2.6, 1.05
    for x in (-hw, hw):
        for z in (-hl, hl):
            m.box(x, 1.6, z, 0.08, 3.2, 0.08, pw.GLOW, "glow")
    for s in (-1, 1):
        m.box(0, 3.25, s * hl, 2 * hw, 0.08, 0.08, pw.GLOW, "glow")
        m.box(s * hw, 3.25, 0, 0.08, 0.08, 2 * hl, pw.GLOW, "glow")
    return m


def finish_area():
    return {"name": "finish_area (2)",
            "_about": "The beacon over a career lesson's spot, written by tools/scenes/free_scenes.py.",
            "components": [{"type": "MeshFilter", "mesh": BEACON_MESH},
                           {"type": "MeshRenderer", "materials": [pw.MAT_DIR + "/marking_glow.json"],
                            "castShadows": False}]}


# ---- the HUD of a lesson ------------------------------------------------------------------------
def cm(method):
    return [uc.call(CAREER, "Career_menu", method)]


def career_finish_panel():
    p = ui_hud.finish_panel()
    kids = []
    for k in p["children"]:
        if k["name"].startswith("Star"):
            continue  # no stars in a lesson
        kids.append(k)
    p["children"] = kids
    retarget(p, "GameManager", "Career_menu", CAREER)
    set_key(p, "Title", "career.finish_title")
    return p


def career_failure_panel():
    p = ui_hud.failure_panel()
    kids = []
    for k in p["children"]:
        if k["name"] in ("Crashed", "TimeUp"):
            continue
        kids.append(k)
    pos = uc.rect((0, 140), (900, 80))
    kids[3:3] = [
        uc.label("RedLight", "career.fail_red_light", pos, 52, uc.RED, bold=True, active=False),
        uc.label("WrongWay", "career.fail_wrong_way", pos, 52, uc.ORANGE, bold=True, active=False),
        uc.label("Crashed", "career.fail_crashed", pos, 52, uc.RED, bold=True, active=False),
    ]
    p["children"] = kids
    retarget(p, "GameManager", "Career_menu", CAREER)
    set_key(p, "Title", "career.fail_title")
    set_key(p, "Hint", "career.fail_hint")
    return p


def retarget(node, old_type, new_type, target):
    """Points every button call of `node` at the career manager."""
    if isinstance(node, dict):
        if node.get("component") == old_type:
            node["component"] = new_type
            node["target"] = target
        for v in node.values():
            retarget(v, old_type, new_type, target)
    elif isinstance(node, list):
        for v in node:
            retarget(v, old_type, new_type, target)


def set_key(panel, child, key):
    for k in panel["children"]:
        if k["name"] == child:
            for c in k.get("components", []):
                if c.get("type") == "UILocalization":
                    c["Key"] = key


def guidance():
    """OkManager's four pictures under the mirror (only one is up at a time: the next turn), the
    distance to the spot at the right of the mirror, and the lesson's goal line."""
    at = uc.rect((0, -450), (160, 160), anchor="top")
    up = uc.rect((0, -450), (160, 160), anchor="top", rotation=90)
    sign = uc.node("Sign", uc.rect((0, -450), (140, 140), anchor="top"),
                   [uc.image("rounded_white", "#1F5FBF", raycast=False)],
                   [uc.label("P", "P", uc.stretch(), 110, uc.WHITE, bold=True, literal=True)], active=False)
    return uc.node("Guidance", uc.stretch(), [
        {"type": "OkManager", "sag": "Canvas/Guidance/Right", "sol": "Canvas/Guidance/Left",
         "ileri": "Canvas/Guidance/Ahead", "yon_sign": "Canvas/Guidance/Sign"}], [
        uc.picture("Right", "btn_signal_right", at, color=uc.ORANGE, active=False),
        uc.picture("Left", "btn_signal_left", at, color=uc.ORANGE, active=False),
        uc.picture("Ahead", "btn_signal_right", up, color=uc.ORANGE, active=False),
        sign,
        uc.node("DistanceBack", uc.rect((390, -120), (200, 76), anchor="top"),
                [uc.sliced("rounded_white", (200, 76), uc.alpha("#101010", 0.6), raycast=False)]),
        uc.label("Distance", "", uc.rect((390, -120), (200, 76), anchor="top"), 40, uc.WHITE, bold=True,
                 literal=True),
        # The compass needle towards the spot (CareerGuide turns it).
        uc.node("Compass", uc.rect((560, -120), (120, 120), anchor="top"),
                [uc.image("btn_round", "#101010", raycast=False)], [
            uc.picture("Needle", "btn_signal_right", uc.rect((0, 0), (110, 110)), color=uc.CYAN)]),
    ])


def career_hud(shared):
    canvas = ui_hud.hud_canvas(shared.panel_fields(), shared.keyboard_components(), shared.drag_components())
    kids = []
    for k in canvas["children"]:
        name = k.get("name")
        if name == "timeBarBg":
            # A lesson has no clock (Career_menu hides the bar); a checkpoint run shows the bar's
            # track and its count with its own group, drawn under the bar.
            kids.append(checkpoint_hud(k))
            continue
        if name == "Levelfinish":
            k = career_finish_panel()
        elif name == "Gameover":
            k = career_failure_panel()
        elif name in ("TimeLeft", "TimeLeftBack"):
            # A run's seconds left at the bar's right end, clear of the metres to the gate below, wide
            # enough for "154 sn".
            k["transform"]["anchoredPosition"] = [460, -50]
            k["transform"]["sizeDelta"] = [190, 64]
        elif name == "Loading":
            k = uc.loading_panel("Loading", [{"type": "loadingmanager"}], tip="career.tip_level")
            # A run's own tip beside the lessons' one; checkpoint_menu swaps them when a run starts.
            column = [c for c in k["children"] if c.get("name") == "Column"][0]
            tip = copy.deepcopy([c for c in column["children"] if c.get("name") == "Tip"][0])
            tip["name"], tip["active"] = "TipRun", False
            for c in tip["components"]:
                if c.get("type") == "UILocalization":
                    c["Key"] = "cp.tip_level"
            column["children"].append(tip)
            kids += checkpoint_panels()
        kids.append(k)
        if name == "Objective":
            # A lesson's goal line is longer than a parking level's: a wider strip. CareerGuide puts
            # it up when a lesson starts.
            k = uc.node("Objective", uc.rect((0, -290), (1060, 130), anchor="top"), None, [
                uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", (1060, 130), uc.alpha("#101010", 0.6),
                                                         raycast=False)]),
                uc.label("Line", "", uc.stretch(14), 38, uc.WHITE, bold=True, literal=True)], active=False)
            kids[-1] = k
            kids.append(guidance())
    canvas["children"] = kids
    return canvas


# ---- the checkpoint runs -------------------------------------------------------------------------
CP_FINISH = "Canvas/CpFinish"
CP_TIME_UP = "Canvas/CpTimeUp"


def checkpoint_hud(bar_track):
    """What only a run shows (checkpoint_menu puts it up): the time bar's track, under the bar, and
    the gates passed of all at the left of the mirror, in the gates' amber."""
    return uc.node("CpHud", uc.stretch(), None, [
        bar_track,
        uc.node("CountBack", uc.rect((-390, -120), (200, 76), anchor="top"),
                [uc.sliced("rounded_white", (200, 76), uc.alpha("#101010", 0.6), raycast=False)]),
        uc.label("Count", "", uc.rect((-390, -120), (200, 76), anchor="top"), 44, cc.GATE_COLOUR, bold=True,
                 literal=True),
        # The run's opening line along the bottom, as a parking level's, leaving the street ahead
        # (and the first gate on it) in full view.
        uc.node("Objective", uc.rect((0, 30), ui_hud.OBJECTIVE, anchor="bottom", pivot=(0.5, 0)), None, [
            uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", ui_hud.OBJECTIVE, uc.alpha("#101010", 0.6),
                                                     raycast=False)]),
            uc.label("Line", "", uc.stretch(12), 32, uc.WHITE, bold=True, literal=True)], active=False),
    ], active=False)


def cpm(method):
    return [uc.call(CHECKPOINT, "checkpoint_menu", method)]


def checkpoint_panels():
    """The run's finish panel (the points collected, the reward, the seconds to spare) and its
    time-up panel, their buttons on the checkpoint manager."""
    fin = json.loads(json.dumps(ui_hud.finish_panel()).replace('"Canvas/Levelfinish', '"' + CP_FINISH))
    fin["name"] = "CpFinish"
    kids = [k for k in fin["children"] if not k["name"].startswith("Star")]
    at = [k["name"] for k in kids].index("Title") + 1
    kids[at:at] = [
        uc.label("Collected", "", uc.rect((0, 220), (900, 80)), 56, cc.GATE_COLOUR, bold=True, literal=True),
        uc.label("Spare", "", uc.rect((0, 150), (900, 60)), 40, uc.WHITE, bold=True, literal=True),
    ]
    fin["children"] = kids
    retarget(fin, "GameManager", "checkpoint_menu", CHECKPOINT)
    set_key(fin, "Title", "cp.finish_title")
    up = json.loads(json.dumps(ui_hud.failure_panel()))
    up["name"] = "CpTimeUp"
    kids = []
    for k in up["children"]:
        if k["name"] == "Crashed":
            continue  # knocks do not end a run: only the clock does
        if k["name"] == "TimeUp":
            k["active"] = True
        kids.append(k)
    up["children"] = kids
    retarget(up, "GameManager", "checkpoint_menu", CHECKPOINT)
    set_key(up, "Title", "cp.fail_title")
    set_key(up, "Hint", "cp.fail_hint")
    return [fin, up]


def checkpoint_manager():
    """ "gameManager_cp": inactive in the file, the set-up puts it up for a run. Its children are the
    run's guide (count, compass, metres to the gate, opening line) and its end cues."""
    return {"name": CHECKPOINT, "active": False, "components": [{
        "type": "checkpoint_menu", "timeUp": CP_TIME_UP, "finished": CP_FINISH, "time": "Canvas/timeBar",
        "collected": CP_FINISH + "/Collected", "win": CP_FINISH + "/Win", "bonus": CP_FINISH + "/Bonus",
        "giveMoney": CP_FINISH + "/Money", "cam_Mirror": CAR + "/Mirror/MirrorCam", "image_Mirror": "Canvas/Mirror",
        "hud": "Canvas/CpHud", "lessonTip": "Canvas/Loading/Column/Tip", "runTip": "Canvas/Loading/Column/TipRun"}],
        "children": [
            {"name": "Guide", "components": [
                {"type": "CheckpointGuide", "car": CAR, "countLabel": "Canvas/CpHud/Count",
                 "distanceLabel": "Canvas/Guidance/Distance", "pointer": "Canvas/Guidance/Compass/Needle",
                 "openingLabel": "Canvas/CpHud/Objective/Line", "openingGroup": "Canvas/CpHud/Objective"}]},
            {"name": "Cues", "components": [
                {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "spatialBlend": 0},
                {"type": "TimeLeftLabel", "manager": CHECKPOINT, "label": "Canvas/TimeLeft",
                 "backing": "Canvas/TimeLeftBack"},
                {"type": "LevelEndCues", "manager": CHECKPOINT, "spareLabel": CP_FINISH + "/Spare",
                 "source": CHECKPOINT + "/Cues", "success": "sounds/park_success.wav",
                 "failure": "sounds/park_fail.wav", "coin": "sounds/coin.wav"}]}]}


# ---- the scene ----------------------------------------------------------------------------------
def free_scene(name, car_exists, shared):
    variant = 0 if name == "Free_0" else 1
    slots = ui_hud.gear_slot_paths()
    car = {"prefab": shared.CAR_PREFAB, "name": CAR,
           "components": [{"type": "GearBox", "gearTransforms": slots, "gearTransformsLeft": slots,
                           "gearImage": "Canvas/Control/GearLever/Track/Knob"},
                          # A driving school's town pace: 30 km/h forwards, 11 km/h backwards.
                          {"type": "VehicleController", "maxSpeedForward": TOWN_SPEED_FORWARD,
                           "maxSpeedReverse": TOWN_SPEED_REVERSE},
                          # No parking sensor in town traffic: it would beep at every car in the lane.
                          {"type": "ParkingSensor", "enabled": False}]}
    rig = {"name": "CameraRig", "components": [
        {"type": "CameraController", "playerCar": CAR, "playerCarTransform": CAR,
         "attachTarget": CAR + "/Anchors/Interior", "lookBackWhenReversing": True}],
        "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400},
            {"type": "AudioListener"}]}]}
    manager = {"name": CAREER, "active": False, "components": [{
        "type": "Career_menu", "car": CAR, "Gameover": "Canvas/Gameover", "Levelfinish": "Canvas/Levelfinish",
        "Control": "Canvas/Control", "timeObject": "Canvas/timeBar",
        "reasonRedLight": "Canvas/Gameover/RedLight", "reasonWrongWay": "Canvas/Gameover/WrongWay",
        "reasonCrashed": "Canvas/Gameover/Crashed",
        "win": "Canvas/Levelfinish/Win", "bonus": "Canvas/Levelfinish/Bonus",
        "giveMoney": "Canvas/Levelfinish/Money",
        "cam_Mirror": CAR + "/Mirror/MirrorCam", "image_Mirror": "Canvas/Mirror"}],
        # The lesson's guide runs with its manager only (a checkpoint run has its own).
        "children": [{"name": "Guide", "components": [
            {"type": "CareerGuide", "car": CAR, "goalLabel": "Canvas/Objective/Line",
             "goalGroup": "Canvas/Objective", "distanceLabel": "Canvas/Guidance/Distance",
             "pointer": "Canvas/Guidance/Compass/Needle"},
            # The beacon over the spot, once the lesson is built.
            {"type": "FinishSpawner"}]}]}
    cp_manager = checkpoint_manager()
    guide = {"name": "Guide", "components": [
        {"type": "MirrorUnderPanels", "mirror": ["Canvas/Mirror", "Canvas/MirrorFrame", CAR + "/Mirror/MirrorCam"],
         "panels": ["Canvas/Levelfinish", "Canvas/Gameover", "Canvas/Pause", CP_FINISH, CP_TIME_UP],
         "view": "Canvas/Control/DragArea"}]}
    ui_manager = {"name": "UIManager", "components": [
        {"type": "GameUImanagement", "pauseObje": "Canvas/Pause", "control": "Canvas/Control",
         "loading": "Canvas/Loading"},
        {"type": "Manager_Audio", "Audios": "UIManager/Music", "audioMusicSlider": "Canvas/Pause/MusicSlider"}],
        "children": [{"name": "Music", "components": [
            {"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": True, "playOnAwake": True,
             "volume": 0, "spatialBlend": 0}]}]}
    sun = {"name": "Sun", "transform": {"rotation": [50, -40, 0]},
           "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF3DD", "intensity": 1.0,
                           "shadows": True}]}
    setup = {"name": "Setup", "components": [{
        "type": "level_secimi", "lvl_career": cl.lesson_list(name),
        "lvl_checkpoint": cc.course_list(name),
        "cp_icon": {"prefab": cc.MARKER}, "spawner": "Traffic", "gameManager_cp": "gameManager_cp",
        "gameManager_career": CAREER, "cam": "CameraRig/Main Camera"}]}
    objects = town_objects(variant) + [sun]
    if car_exists:
        objects.append(car)
    objects += [rig, manager, cp_manager, setup, guide, ui_manager,
                {"name": "Admanager", "components": [{"type": "Admanager"}]}, career_hud(shared)]
    return {
        "name": name,
        "_note": NOTE,
        "settings": {"skyTopColor": "#3D7CC9", "skyHorizonColor": "#CFE3F2", "skyGroundColor": "#8C9094",
                     "fog": True, "fogColor": "#CFE3F2", "fogStartDistance": 120, "fogEndDistance": 480,
                     "sunDirection": [-0.45, -0.8, 0.4], "shadows": True, "shadowDistance": 70,
                     "shadowStrength": 0.55},
        "objects": objects,
    }


def scenes(assets_dir, car_exists, shared):
    cc.write_courses(assets_dir)
    beacon_mesh().write_obj(os.path.join(assets_dir, BEACON_MESH), ["glow"])
    pw.write_json(os.path.join(assets_dir, FINISH_AREA), finish_area())
    cl.write_lessons(assets_dir)
    return {"scenes/free_0.json": free_scene("Free_0", car_exists, shared),
            "scenes/free_1.json": free_scene("Free_1", car_exists, shared)}
