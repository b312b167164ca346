#!/usr/bin/env python3
"""The "Race" scene: the player against three computer drivers, three laps of the lap circuit
(tools/scenes/lap_world.py builds it; at 12 m wide it takes four cars abreast of each other in
pairs) from a standing start on a grid just behind the line.

What the scene holds:
  - the circuit as lap_world builds it, its "no short cuts" band included (a car of the player that
    touches it is put back on the track by the manager);
  - the racing line (RaceLine): the circuit's centre line pulled taut inside the track, so it runs
    out wide before a bend, clips the inside and runs out again; the computer drivers steer along
    it and every car's place is measured along it;
  - the heading check of the lap levels (LapWrongWay) along the whole circuit, switched off: the
    race manager asks it and warns instead of failing the race;
  - the player's car (the Parking scene's, with a RaceProgress) on the back row of the grid, and
    three rivals in front of it: the player's own car model (same VehicleController tuning) in
    their own paint, with a RaceDriver in place of the controls, no driver figure or mirror, and of
    the car's sounds only an engine note placed in the world (RaceEngineNote).
    Their body is tagged "RaceCar": the player's crash check knows only obstacles and traffic cars,
    so touching a rival is racing, not a crash;
  - the HUD: place and lap along the top, the 3-2-1 countdown, warnings, a word about the next
    bend, and the result panel (place, the whole finishing order, prize, menu, race again); once
    it is up the pause button and the dashboard go with the controls. The pause panel is the open maps'.

RIVALS is the one place where the field is tuned: a row per rival with its paint and pace. The paces
spread the field: the first rival is beatable by a newcomer, the second by a careful player, the
third only by a clean race. Prizes by place are PRIZES.

  scenes(assets_dir, car_exists, parking) -> {"scenes/race.json": ...}   (make_scenes.py calls it)

Conventions as in parking_world.py: metres and degrees; +X right, +Y up, +Z forward; a heading h
faces (sin h, 0, cos h).
"""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lap_world as lw  # noqa: E402
import open_maps  # noqa: E402
import ui_common as uc  # noqa: E402
from parking_world import fwd, num, write_text  # noqa: E402

CAR = "Car_0 (1)"
CAR_PREFAB = "prefabs/cars/car_0.json"
RIVAL_DIR = "prefabs/race"
PAINT_DIR = "materials/race"
MANAGER = "Manager_Race"
NOTE = "Written by tools/scenes/make_scenes.py (race_world.py); edit the generator, not this file."

LAPS = 3
# Money by place, first to fourth: the winner earns about two lap levels' worth.
PRIZES = [2500, 1500, 900, 400]
# The player's car tops at 32 m/s on the circuit, as on the lap levels.
PLAYER_SPEED = 32.0

# The racing line: a point every LINE_STEP metres, at most LINE_ROOM metres off the centre line
# (the car's half width and a margin inside the 6 m half width).
LINE_STEP = 2.0
LINE_ROOM = 3.6
LINE_PASSES = 400

# The grid: two columns LANE metres either side of the centre, rows ROW metres apart, the right
# column a half row ahead; the first row's front car FRONT metres behind the line.
LANE = 2.6
ROW = 8.0
FRONT = 8.0


def R(name, driver, paint, top, grip, brake, note):
    """A rival: its name on the car, the text key of its driver's name on the result panel, its paint,
    and its pace: the speed it keeps to on the straights (m/s), the sideways grip it dares in a bend
    (m/s^2) and how hard it plans to brake (m/s^2)."""
    return {"name": name, "driver": driver, "paint": paint, "topSpeed": top, "cornerGrip": grip,
            "brakeDecel": brake, "note": note}


# Grid order: the quickest on pole, the slowest just ahead of the player on the back row.
RIVALS = [
    R("Rival_1", "race.blue", "#2F6FD6", 26.0, 5.0, 4.5, "needs a clean race to beat"),
    R("Rival_2", "race.green", "#2EC47A", 20.5, 3.3, 3.5, "a careful player beats it"),
    R("Rival_3", "race.yellow", "#F2C230", 16.0, 2.0, 2.5, "a newcomer beats it"),
]


# ---- the racing line ---------------------------------------------------------------------------------
def racing_line():
    """[(x, z)] round the circuit from the line, in the way the race runs (clockwise), every
    LINE_STEP metres: the centre line pulled taut within LINE_ROOM of it."""
    total = lw.lap_length()
    n = int(round(total / LINE_STEP))
    centre, normal = [], []
    for i in range(n):
        x, z, h = lw.at(lw.LINE_S + i * total / n)
        fx, fz = fwd(h)
        centre.append((x, z))
        normal.append((fz, -fx))  # to the right
    off = [0.0] * n
    for _ in range(LINE_PASSES):
        for i in range(n):
            a, b = (i - 1) % n, (i + 1) % n
            mx = (centre[a][0] + normal[a][0] * off[a] + centre[b][0] + normal[b][0] * off[b]) / 2
            mz = (centre[a][1] + normal[a][1] * off[a] + centre[b][1] + normal[b][1] * off[b]) / 2
            d = (mx - centre[i][0]) * normal[i][0] + (mz - centre[i][1]) * normal[i][1]
            off[i] = max(-LINE_ROOM, min(LINE_ROOM, d))
    return [(round(centre[i][0] + normal[i][0] * off[i], 3), round(centre[i][1] + normal[i][1] * off[i], 3))
            for i in range(n)]


def grid_slot(k):
    """Pose (x, z, heading) of grid slot k (0 is pole): behind the line on the main straight."""
    row, right = k // 2, k % 2 == 0
    back = FRONT + row * ROW + (0 if right else ROW / 2)
    x, z, h = lw.at(lw.LINE_S - back)
    x, z = lw.offset(x, z, h, LANE if right else -LANE)
    return x, z, h


# ---- the rivals' car ----------------------------------------------------------------------------------
# What the rival keeps of the player's car: the body and its physics, wheels and lamps. The controls'
# bridge, the crash and fail checks, the driver figure, the sound, the gearbox, the parking sensor
# and the garage dressing are the player's alone.
RIVAL_DROPS_COMPONENTS = {"VehicleStandardInput", "CollisionDetect", "mission_failed", "DriverInstantiate",
                          "VehicleAudio", "GearBox", "ParkingSensor", "Modifiye"}
RIVAL_DROPS_CHILDREN = {"Mirror", "Audio", "Anchors"}
# Garage items on the body: off on a rival (its own paint is its livery).
BODY_DROPS = {"Spoilers", "Decals", "Details", "DetailOns", "Neon", "PlateFront", "PlateRear"}


# A rival is heard by its engine alone (RaceEngineNote): one looping source placed in the world, fading
# out over the length of the main straight, quieter than the player's own engine; a rival's note is a
# touch higher or lower than the others' so three cars together are three voices.
ENGINE_NOTE = {"clip": "sounds/engine_loop.wav", "minDistance": 6.0, "maxDistance": 120.0, "dopplerLevel": 0.6}
ENGINE_PITCH = {"Rival_1": 1.05, "Rival_2": 1.0, "Rival_3": 0.94}


def paint_path(rival):
    return "%s/%s.json" % (PAINT_DIR, rival["name"].lower())


def rival_prefab(car, rival):
    root = "RaceCar_%s" % rival["name"]
    text = json.dumps(car).replace('"%s/' % CAR, '"%s/' % root)
    obj = json.loads(text)
    obj["name"] = root
    obj.pop("_about", None)
    obj["_about"] = "A rival of the race, %s; generated by tools/scenes/race_world.py from the player's car." % (
        rival["note"])
    obj["components"] = [c for c in obj["components"] if c["type"] not in RIVAL_DROPS_COMPONENTS]
    obj["components"] += [{"type": "RaceProgress", "nameKey": rival["driver"], "colour": rival["paint"]},
                          {"type": "RaceDriver"}]
    obj["children"] = [c for c in obj["children"] if c["name"] not in RIVAL_DROPS_CHILDREN]
    obj["children"].append({"name": "EngineNote", "components": [
        {"type": "AudioSource", "clip": ENGINE_NOTE["clip"], "loop": True, "playOnAwake": False, "volume": 0.0,
         "pitch": 0.3, "spatialBlend": 1.0, "dopplerLevel": ENGINE_NOTE["dopplerLevel"],
         "minDistance": ENGINE_NOTE["minDistance"], "maxDistance": ENGINE_NOTE["maxDistance"],
         "rolloffMode": "Linear"}]})
    obj["components"].append({"type": "RaceEngineNote", "source": root + "/EngineNote", "topSpeed": PLAYER_SPEED,
                              "pitchScale": ENGINE_PITCH.get(rival["name"], 1.0)})
    for child in obj["children"]:
        if child["name"] == "Body":
            child["tag"] = "RaceCar"
            child["children"] = [k for k in child["children"] if k["name"] not in BODY_DROPS]
            for k in child["children"]:
                for comp in k.get("components", []):
                    if comp["type"] == "MeshRenderer" and isinstance(comp.get("materials"), list):
                        comp["materials"] = [paint_path(rival) if m == "materials/cars/mat.json" else m
                                             for m in comp["materials"]]
    # Every path left must still name an object of the prefab.
    names = set()

    def walk(o, prefix):
        p = prefix + "/" + o["name"] if prefix else o["name"]
        names.add(p)
        for c in o.get("children", []):
            walk(c, p)
    walk(obj, "")
    for ref in set(s for s in _strings(obj) if s.startswith(root + "/")):
        if ref not in names:
            raise ValueError("rival %s: %s is no longer in the car" % (rival["name"], ref))
    return obj


def _strings(o):
    if isinstance(o, dict):
        for v in o.values():
            yield from _strings(v)
    elif isinstance(o, list):
        for v in o:
            yield from _strings(v)
    elif isinstance(o, str):
        yield o


# The rivals' paint: the lit shader and gloss of the player's body paint (tools/car/make_car.py's
# materials/cars/mat.json), in the rival's colour. A material of their own: the garage recolours the
# player's at run time, and materials are shared by identity.
PAINT_GLOSS = 0.55


def write_rivals(assets_dir):
    with open(os.path.join(assets_dir, CAR_PREFAB), encoding="utf-8") as f:
        car = json.load(f)
    for rival in RIVALS:
        paint = {"shader": "lit", "properties": {"_Color": rival["paint"], "_Glossiness": PAINT_GLOSS}}
        write_text(os.path.join(assets_dir, paint_path(rival)), json.dumps(paint, indent=1) + "\n")
        write_text(os.path.join(assets_dir, RIVAL_DIR, rival["name"].lower() + ".json"),
                   json.dumps(rival_prefab(car, rival), indent=1) + "\n")


# ---- the scene's objects --------------------------------------------------------------------------------
def race_objects(car_exists):
    line = racing_line()
    objs = [{"name": "RacingLine", "components": [
        {"type": "RaceLine", "halfWidth": lw.HALF_WIDTH, "points": [[x, 0, z] for x, z in line]}]}]
    # The heading check along the whole circuit, every 6 m, in the way the race runs.
    total = lw.lap_length()
    route = []
    for i in range(int(total // 6)):
        x, z, h = lw.at(lw.LINE_S + i * 6.0)
        route.append([num(x), num(z), num(h % 360)])
    objs.append({"name": "Way", "components": [{"type": "LapWrongWay", "enabled": False, "route": route}]})
    if car_exists:
        for k, rival in enumerate(RIVALS):
            x, z, h = grid_slot(k)
            objs.append({"prefab": "%s/%s.json" % (RIVAL_DIR, rival["name"].lower()), "name": rival["name"],
                         "transform": {"position": [num(x), 0.05, num(z)], "rotation": [0, num(h % 360), 0]},
                         "components": [{"type": "RaceDriver", "topSpeed": rival["topSpeed"],
                                         "cornerGrip": rival["cornerGrip"], "brakeDecel": rival["brakeDecel"]}]})
    return objs


# ---- the HUD ------------------------------------------------------------------------------------------
BAR = (680, 76)  # reference px: the place and lap strip along the top, where the clock is elsewhere


def hud():
    dark = uc.alpha("#101010", 0.6)
    strip = uc.node("RaceStrip", uc.rect((0, -20), BAR, anchor="top"), None, [
        uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", BAR, dark, raycast=False)]),
        uc.label("Position", "", uc.rect((20, 0), (300, 70), anchor="left"), 52, uc.ORANGE, "MiddleLeft",
                 bold=True, literal=True),
        uc.label("Lap", "", uc.rect((-20, 0), (340, 70), anchor="right"), 44, uc.WHITE, "MiddleRight", bold=True,
                 literal=True),
    ])
    # Over the car, below the opening line.
    countdown = uc.node("Countdown", uc.rect((0, 40), (900, 300)), None, [
        uc.label("Count", "", uc.stretch(), 220, uc.ORANGE, bold=True, literal=True)])
    warning = uc.node("Warning", uc.rect((0, 200), (1000, 110)), None, [
        uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", (1000, 110), uc.alpha(uc.RED, 0.85), raycast=False)]),
        uc.label("Line", "", uc.stretch(12), 46, uc.WHITE, bold=True, literal=True)], active=False)
    guide = uc.node("Guide", uc.rect((0, -250), (560, 72), anchor="top"), None, [
        uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", (560, 72), dark, raycast=False)]),
        uc.label("Line", "", uc.stretch(8), 34, uc.WHITE, bold=True, literal=True)], active=False)
    return [strip, guide, countdown, warning]


# The finishing order on the result panel: a line per car, ORDER_ROW reference px apart.
ORDER_TOP = 182
ORDER_ROW = 66
ORDER_SIZE = (900, 60)
PLAYER_SWATCH = uc.ORANGE  # the player's own line (its paint is the garage's choice)


def order_row(k):
    """Line k (0 is first place) of the finishing order; the manager fills it in."""
    path = "Canvas/RaceResult/Order/Row_%d/" % (k + 1)
    w, h = ORDER_SIZE
    return uc.node("Row_%d" % (k + 1), uc.rect((0, -k * ORDER_ROW), ORDER_SIZE), [
        {"type": "RaceResultRow", "placeLabel": path + "Place", "nameLabel": path + "Name", "timeLabel": path + "Time",
         "swatch": path + "Swatch", "back": path + "Back"}], [
        uc.node("Back", uc.stretch(), [uc.image("white", uc.alpha(uc.WHITE, 0.08), raycast=False)]),
        uc.label("Place", "", uc.rect((-w / 2 + 50, 0), (80, h)), 38, uc.WHITE, bold=True, literal=True),
        uc.node("Swatch", uc.rect((-w / 2 + 130, 0), (40, 40)), [uc.image("white", raycast=False)]),
        uc.label("Name", "", uc.rect((-w / 2 + 170 + 190, 0), (380, h)), 38, uc.WHITE, "MiddleLeft", literal=True),
        uc.label("Time", "", uc.rect((w / 2 - 20 - 170, 0), (340, h)), 38, uc.WHITE, "MiddleRight", literal=True),
    ])


def result_panel():
    call = lambda m: [uc.call(MANAGER, MANAGER, m)]  # noqa: E731
    import ui_hud
    return uc.node("RaceResult", uc.stretch(), None, [
        uc.dim_layer(),
        uc.card("Card", (1200, 900), (0, -10)),
        uc.label("Title", "race.result_title", uc.rect((0, 360), (900, 80)), 60, uc.WHITE, bold=True),
        uc.label("Place", "", uc.rect((0, 280), (1000, 90)), 70, uc.ORANGE, bold=True, literal=True),
        uc.node("Order", uc.rect((0, ORDER_TOP), ORDER_SIZE), None,
                [order_row(k) for k in range(len(RIVALS) + 1)]),
        uc.label("RewardTitle", "race.prize", uc.rect((-240, -92), (300, 60)), 34, uc.GREY, "MiddleRight"),
        uc.picture("Coin", "coin", uc.rect((-40, -92), (68, 68))),
        uc.label("Money", "0", uc.rect((120, -92), (220, 72)), 52, uc.ORANGE, "MiddleLeft", bold=True, literal=True),
        ui_hud.round_button("Menu", (-220, -270), "btn_menu", call("Menu"), "level.menu"),
        uc.pill("Restart", uc.rect((110, -270), (400, 160)), "race.again", call("Restart"), uc.GREEN, uc.WHITE,
                icon="btn_restart", caption_size=44),
    ], active=False)


def manager_fields():
    c = "Canvas/"
    return {"car": CAR, "laps": LAPS, "prizes": PRIZES,
            "positionLabel": c + "RaceStrip/Position", "lapLabel": c + "RaceStrip/Lap",
            "countdownLabel": c + "Countdown/Count", "countdownGroup": c + "Countdown",
            "warningLabel": c + "Warning/Line", "warningGroup": c + "Warning",
            "guideLabel": c + "Guide/Line", "guideGroup": c + "Guide",
            "resultPanel": c + "RaceResult", "placeLabel": c + "RaceResult/Place",
            "giveMoney": c + "RaceResult/Money",
            "orderRows": [c + "RaceResult/Order/Row_%d" % (k + 1) for k in range(len(RIVALS) + 1)],
            "resultHides": [c + "Dashboard", c + "PauseButton"],
            "wrongWay": "Way", "source": "RaceCues", "countClip": "sounds/sensor_beep.wav",
            "goClip": "sounds/bay_tick.wav"}


def race_scene(assets_dir, car_exists, parking):
    if car_exists:
        write_rivals(assets_dir)
    x, z, h = grid_slot(len(RIVALS))
    scene = open_maps.open_scene(parking, "Race", MANAGER, lw.world_objects() + race_objects(car_exists),
                                 (x, z, h % 360), PLAYER_SPEED, "race.opening",
                                 extra_hud=hud() + [result_panel()],
                                 car_components=[{"type": "RaceProgress", "nameKey": "race.you",
                                                  "colour": PLAYER_SWATCH}],
                                 manager_fields=manager_fields(),
                                 far=650)
    scene["_note"] = NOTE
    # The mirror makes way for the result panel as it does for the pause panel.
    for obj in scene["objects"]:
        if obj.get("name") == "Cues":
            for comp in obj["components"]:
                if comp["type"] == "MirrorUnderPanels":
                    comp["panels"] = comp["panels"] + ["Canvas/RaceResult"]
    # The prize counts up on the result panel with the level's finish sounds.
    scene["objects"].append({"name": "RaceCues", "components": [
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "spatialBlend": 0},
        {"type": "LevelEndCues", "manager": MANAGER, "source": "RaceCues", "success": "sounds/park_success.wav",
         "failure": "sounds/park_fail.wav", "coin": "sounds/coin.wav"}]})
    if not car_exists:
        scene["objects"] = [o for o in scene["objects"] if o.get("name") != CAR]
    return scene


def scenes(assets_dir, car_exists, parking):
    # The circuit's meshes are the lap scene's (lap_world writes them).
    return {"scenes/race.json": race_scene(assets_dir, car_exists, parking)}


if __name__ == "__main__":
    line = racing_line()
    total = sum(math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]) for i in range(len(line)))
    print("racing line %d points, %.1f m (centre line %.1f m)" % (len(line), total, lw.lap_length()))
    for k in range(len(RIVALS) + 1):
        print("grid slot %d: %s" % (k, grid_slot(k)))
