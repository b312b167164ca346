#!/usr/bin/env python3
"""Writes the player's car, "Car_0 (1)": a low-poly five-door city hatchback of 4.10 x 1.78 x 1.45 m.

Output (all under assets/, committed):
  meshes/cars/*.obj           body shell, windows, lamps and trim, wheels, brakes, interior, wipers,
                              lit-up lamp overlays, neon glow, driver figure
  materials/cars/*.json       body paint "mat", window glass "mat3", neon "neon" and the rest
  prefabs/cars/car_0.json     the car: physics, controller tuning, audio, lights, cameras, wipers
  prefabs/drivers/driver_N.json, prefabs/drivers/drivers.json   the eleven driver figures
  meshes/cars/items/*.obj, textures/covers/*.png   every garage item on the car (garage_items.py)
  textures/garage/*.png       thumbnails of the rims, exhausts, spoilers, decals, details, detail-ons and
                              drivers for their buttons (garage_thumbs.py)

The car's tuning (mass, springs, tyres, engine and brakes) is the TUNING table below; the shape is in
body.py, the fittings in parts.py, the driver in driver.py. Run from anywhere:
    python3 tools/car/make_car.py [--assets DIR]
(DIR instead of assets/, for comparing a fresh run with the committed files).
The output is the same every run (no randomness).
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import body  # noqa: E402
import driver  # noqa: E402
import garage_items as items  # noqa: E402
import garage_thumbs  # noqa: E402
import parts  # noqa: E402
from objkit import (Frame, Mesh, add, cross, cylinder_x, dot, mul, normalize, quat_axis,  # noqa: E402
                    quat_euler, quat_mul, quat_rotate, sub)

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
ROOT = "Car_0 (1)"

# ---- tuning ----------------------------------------------------------------------------------------
# A front-wheel-drive city car: light, brisk off the line, 100 km/h flat out, strong brakes with a
# little front bias, soft-ish springs at the same ride frequency front and rear (so it sits level),
# and a centre of mass low enough that full lock never lifts a wheel. Measured on the flat by
# tests/content/car: about 98 km/h flat out, 0-50 km/h in 5.2 s, 50-0 km/h in 12 m, a 4.1 m
# radius at full lock at 10 km/h, under 3 degrees of roll thrown into full lock at 90 km/h; a lifted
# foot stops it from 9 km/h in 2.1 m.
TUNING = {
    "mass": 1100.0,  # kg
    "wheel_radius": parts.WHEEL_RADIUS,  # m
    "track": 1.52,  # m between the wheel centres across the car
    "suspension_travel": 0.15,  # m; the garage's suspension sliders start from this value too
    "ride_frequency": 1.75,  # Hz, the same front and rear: the car settles level
    "damping_ratio": 0.42,  # of critical
    "weight_front": 0.60,  # share of the weight on the front axle
    "com_height_offset": 0.10,  # m above the wheel centres' mean height (about 0.48 m off the ground)
    "controller": {
        "maxSpeedForward": 32.0,  # m/s; the drag and the engine braking of the rear wheels top it out under 100 km/h
        "maxSpeedReverse": 8.0,  # m/s, 29 km/h: quick enough to back into a bay, not to race
        "tireFriction": 1.0,  # road tyres: about 1 g of grip
        # 0..1 of the brakes while no pedal is held: the engine braking. A lifted foot brings the car
        # from parking pace (9 km/h) to a stop in about 2 m; it costs nothing flat out or braking.
        # (The manual gearbox puts 0.02 back after a shift down.)
        "rollingResistance": 0.15,
        "antiRoll": 0.35,  # 0..1 of the way from the contact towards the centre of mass
        "maxSteerAngle": 35.0,  # degrees: a turning radius of about 4 m
        "aeroDrag": 0.22,  # N per (m/s)^2
        "aeroDownforce": 0.3,  # N per (m/s)^2
        "driveBalance": 1.0,  # front-wheel drive
        "brakeBalance": 0.58,  # slightly more on the front
        "tireFrictionBalance": 0.5,
        "aeroBalance": 0.5,
        "handlingBias": 0.5,
        "maxDriveForce": 2150.0,  # N per driven wheel
        "forceCurveShape": 0.66,  # holds the pull a little longer towards the top speed
        "maxDriveSlip": 3.0,  # m/s of wheel spin at full excess drive force
        "driveForceToMaxSlip": 1500.0,  # N
        "maxBrakeForce": 3300.0,  # N per wheel
        "brakeForceToMaxSlip": 1000.0,  # N
        "brakeMode": "Slip",
        "maxBrakeSlip": 1.5,  # m/s a locked wheel is held to
        "handbrakeMode": "Slip",
        "maxHandbrakeSlip": 10.0,  # m/s: the handbrake locks the rear wheels
        "steeringAssist": True,
        "steeringAssistRatio": 0.5,
        "steeringLimit": False,
        "steeringLimitRatio": 0.5,
        "sleepVelocity": 0.2,
        "spinUpdateRate": "OnUpdate",
        "wheelPositionMode": "Accurate",
    },
}

GRAVITY = 9.81


# ---- files -----------------------------------------------------------------------------------------


def out_path(rel):
    p = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def write_json(rel, obj):
    with open(out_path(rel), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def write_mesh(rel, mesh, about):
    mesh.write_obj(out_path(rel), about + "\nWritten by tools/car/make_car.py; do not edit by hand.")
    return rel


def material(rel, shader, props, **extra):
    m = {"shader": shader, "properties": props}
    m.update(extra)
    write_json("materials/cars/" + rel + ".json", m)
    return "materials/cars/" + rel + ".json"


MATERIALS = {}


def make_materials():
    M = MATERIALS
    # The body paint: red, the most saturated thing on screen, with a clear-coat highlight (the
    # garage's stock colour, row 0 of the paint table).
    M["paint"] = material("mat", "lit", {"_Color": "#ff0000", "_Glossiness": 0.55})
    # Window glass: dark tint, see-through. One-sided: from the driver's seat the road is not tinted.
    M["glass"] = material("mat3", "transparent", {"_Color": "#1d2a3694", "_Glossiness": 0.9})
    # Under-glow: additive tint. Garage choice 0 turns it off; this default shows a cyan glow.
    M["neon"] = material("neon", "unlit_tint", {"_TintColor": "#00b4d880"})
    M["trim"] = material("trim", "lit", {"_Color": "#1b1c1f", "_Glossiness": 0.15})
    M["seam"] = material("seam", "lit", {"_Color": "#3a0c0a"})
    M["under"] = material("under", "lit", {"_Color": "#232427"})
    M["lining"] = material("lining", "lit", {"_Color": "#6a6e76"})
    M["interior"] = material("interior", "lit", {"_Color": "#ffffff", "_Glossiness": 0.05})
    M["lamp_head"] = material("lamp_head", "lit", {"_Color": "#d8e2ec", "_Glossiness": 0.9})
    M["lamp_tail"] = material("lamp_tail", "lit", {"_Color": "#a8121a", "_Glossiness": 0.85})
    M["lamp_amber"] = material("lamp_amber", "lit", {"_Color": "#e08a1e", "_Glossiness": 0.85})
    M["glow_brake"] = material("glow_brake", "unlit", {"_Color": "#ff2a22"})
    M["glow_signal"] = material("glow_signal", "unlit", {"_Color": "#ffae1a"})
    M["glow_head"] = material("glow_head", "unlit", {"_Color": "#fbfdff"})
    M["glow_reverse"] = material("glow_reverse", "unlit", {"_Color": "#f4f7ff"})
    M["glow_hazard"] = material("glow_hazard", "unlit", {"_Color": "#ff3b2a"})
    M["mirror"] = material("mirror", "lit", {"_Color": "#9fb3c4", "_Glossiness": 1.0})
    M["plate"] = material("plate", "lit", {"_Color": "#f4f4f0", "_Glossiness": 0.3})
    M["plate_band"] = material("plate_band", "lit", {"_Color": "#1f48a8"})
    M["tyre"] = material("tyre", "lit", {"_Color": "#202124", "_Glossiness": 0.05})
    M["rim"] = material("rim", "lit", {"_Color": "#ffffff", "_Glossiness": 0.7})
    # The garage's parts: matte rims, carbon weave, plain moulded parts (their colour in the
    # vertex colours), glowing lamps, exhaust metal and decal film.
    M["rim_matte"] = material("rim_matte", "lit", {"_Color": "#ffffff", "_Glossiness": 0.1})
    M["carbon"] = material("carbon", "lit", {"_Color": "#2a2c30", "_Glossiness": 0.8})
    M["part"] = material("part", "lit", {"_Color": "#ffffff", "_Glossiness": 0.35})
    M["lamp"] = material("lamp", "unlit", {"_Color": "#ffffff"})
    M["exhaust"] = material("exhaust", "lit", {"_Color": "#ffffff", "_Glossiness": 0.85})
    M["decal"] = material("decal", "lit", {"_Color": "#ffffff", "_Glossiness": 0.5})
    M["brake"] = material("brake", "lit", {"_Color": "#ffffff", "_Glossiness": 0.3})
    M["driver"] = "materials/cars/driver.json"
    material("driver", "lit", {"_Color": "#ffffff"})


def renderer(mesh_rel, mesh, cast=True, shadows_only=False):
    """MeshFilter and MeshRenderer for a written mesh, materials in its submesh order. `cast` False:
    it throws no sun shadow (parts inside the car or too small to see in one); `shadows_only`: not
    drawn, only its shadow (a cheap stand-in for a detailed part)."""
    mats = [MATERIALS[name] for name in mesh.groups.keys()]
    r = {"type": "MeshRenderer", "materials": mats if len(mats) > 1 else mats[0]}
    if not cast:
        r["castShadows"] = False
    if shadows_only:
        r["shadowsOnly"] = True
    return [{"type": "MeshFilter", "mesh": mesh_rel}, r]


def tyre_shadow():
    """The wheel's sun-shadow stand-in: a closed 16-sided cylinder the size of the tyre, turning about
    X (a few dozen triangles where the tyre and rim have hundreds)."""
    m = Mesh()
    cylinder_x(m, "tyre", parts.WHEEL_RADIUS, parts.TYRE_WIDTH, 16)
    return m


def obj(name, position=(0, 0, 0), rotation=None, components=None, children=None, active=None, tag=None,
        scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if any(abs(c) > 1e-9 for c in position):
        t["position"] = [round(c, 5) for c in position]
    if rotation is not None and any(abs(c) > 1e-9 for c in rotation):
        t["rotation"] = [round(c, 4) for c in rotation]
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def path(*names):
    return "/".join((ROOT,) + names)


# ---- suspension from the tuning ---------------------------------------------------------------------


def suspension():
    """Spring and damper per axle for the tuning's ride frequency, and the height of the wheel
    colliders so the wheels rest at the ground with the car level."""
    m = TUNING["mass"]
    wf = TUNING["weight_front"]
    travel = TUNING["suspension_travel"]
    f = TUNING["ride_frequency"]
    zeta = TUNING["damping_ratio"]
    out = {}
    for axle, share in (("front", wf), ("rear", 1 - wf)):
        corner = m * share / 2  # kg on each wheel
        k = corner * (2 * math.pi * f) ** 2
        c = 2 * zeta * math.sqrt(k * corner)
        # The controller sets the spring's rest point from the load: w / k of the travel.
        target = (corner * GRAVITY / k) / travel
        out[axle] = {"spring": round(k), "damper": round(c), "target": target}
    # Same frequency front and rear: the same rest point, so one collider height fits both axles.
    target = out["front"]["target"]
    y = TUNING["wheel_radius"] + travel * (1 - target)
    return out, y


# ---- wipers -----------------------------------------------------------------------------------------

WIPER_REST = {"WiperL": (-32.0, -10.0, 0.0), "WiperR": (-44.0, -10.0, 0.0)}
WIPER_PIVOT_X = {"WiperL": -0.60, "WiperR": -0.05}
WIPER_LENGTH = {"WiperL": 0.55, "WiperR": 0.48}


def mat3_from_columns(c0, c1, c2):
    return [[c0[0], c1[0], c2[0]], [c0[1], c1[1], c2[1]], [c0[2], c1[2], c2[2]]]


def quat_from_matrix(m):
    tr = m[0][0] + m[1][1] + m[2][2]
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        return (0.25 * s, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s)
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2
        return ((m[2][1] - m[1][2]) / s, 0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s)
    if m[1][1] > m[2][2]:
        s = math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2
        return ((m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s)
    s = math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2
    return ((m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s)


def wipers():
    """The "Wipers" parent's rotation and each blade's pivot and mesh.

    A blade sweeps about its pivot's local z axis, so its sweep stays on the glass only if that axis
    is the windscreen's normal. The blades' rest rotations are fixed and their z axes are 12 degrees
    apart, so the parent is turned to put WiperL's axis exactly on the normal and WiperR's axis
    tilted so its blade lies on the glass at rest and lifts off it (never sinks in) as it sweeps."""
    base = (0.0, body.y_top(body.SCREEN_BASE), body.SCREEN_BASE)
    top = (0.0, body.y_top(body.SCREEN_TOP), body.SCREEN_TOP)
    up_glass = normalize(sub(top, base))
    n = cross((1, 0, 0), up_glass)  # out of the glass, up and forward
    axes = {k: quat_rotate(quat_euler(*v), (0, 0, 1)) for k, v in WIPER_REST.items()}
    a = axes["WiperL"]
    b = axes["WiperR"]
    e2 = normalize(sub(b, mul(a, dot(a, b))))
    e3 = cross(a, e2)
    f1, f2 = n, mul(up_glass, -1)
    f3 = cross(f1, f2)
    E = mat3_from_columns(a, e2, e3)
    F = mat3_from_columns(f1, f2, f3)
    P = [[sum(F[i][k] * E[j][k] for k in range(3)) for j in range(3)] for i in range(3)]
    qp = quat_from_matrix(P)
    parent_euler = parts.quat_to_euler(qp)
    qp_inv = (qp[0], -qp[1], -qp[2], -qp[3])
    result = {}
    for name, rest in WIPER_REST.items():
        pivot_car = add(add(base, mul(up_glass, 0.045)), mul(n, 0.006))
        pivot_car = (WIPER_PIVOT_X[name], pivot_car[1], pivot_car[2])
        local_pos = quat_rotate(qp_inv, pivot_car)
        w = quat_mul(qp, quat_euler(*rest))
        w_inv = (w[0], -w[1], -w[2], -w[3])
        d_local = quat_rotate(w_inv, (1, 0, 0))
        assert abs(d_local[2]) < 1e-3, (name, d_local)
        mesh = parts.wiper_blade(d_local, WIPER_LENGTH[name])
        # Check the sweep: blade tip height above the glass at rest and at 80 degrees.
        for sweep in (0.0, 40.0, 80.0):
            q = quat_mul(w, quat_axis((0, 0, 1), sweep))
            blade = mul(normalize((d_local[0], d_local[1], 0)), WIPER_LENGTH[name])
            tip = add(pivot_car, quat_rotate(q, blade))
            h = dot(sub(tip, base), n)
            up = dot(sub(tip, pivot_car), up_glass)
            assert h > -0.004, (name, sweep, h)
            if sweep == 80.0:
                assert up > 0.3, (name, "sweeps up the glass", up)
            result.setdefault("heights", {})[(name, sweep)] = round(h, 3)
        result[name] = (local_pos, rest, mesh)
    result["parent"] = parent_euler
    return result


# ---- the car -----------------------------------------------------------------------------------------


def audio_source(name, clip, loop=True, volume=0.0, pitch=1.0, spatial=0.0):
    comp = {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": False, "volume": volume,
            "pitch": pitch, "spatialBlend": spatial, "dopplerLevel": 0.0}
    return obj(name, components=[comp])


def build():
    make_materials()
    shell, glass, grid = body.build_shell()
    body.check_shell(grid)
    # The wraps (cover textures) need texture coordinates on the paint.
    shell.uv_maps = {"paint": items.paint_uv}
    details, glows = parts.lamp_decals(shell)

    meshes = {}

    def mesh(name, m, about, **shadow):
        rel = write_mesh("meshes/cars/%s.obj" % name, m, about)
        meshes[name] = (rel, m)
        return renderer(rel, m, **shadow)

    # The sun's shadow pass draws every caster again, so only what can throw a shadow anyone sees
    # casts: the shell does (its trim and lamps lie on it, inside its shadow), the interior, plates,
    # mirrors, wipers, brakes and driver do not (they sit inside the shell's shadow or are too small),
    # and each wheel casts from a plain cylinder instead of its tyre and rim.
    shell_r = mesh("body", shell, "Car_0 body shell: paint, black trim, underside, inside of the panels.")
    glass_r = mesh("glass", glass, "Car_0 windows.")
    details_r = mesh("details", details, "Car_0 lamps, grilles, seams and handles laid onto the body.",
                     cast=False)
    mirrors_r = mesh("mirrors", parts.mirrors(), "Car_0 door mirrors.", cast=False)
    interior_r = mesh("interior", parts.interior(), "Car_0 interior: seats, dashboard, wheel, console.",
                      cast=False)
    plate_r = mesh("plate", parts.plate_mesh(), "Licence plate backing; the text is a TextMesh in front.",
                   cast=False)
    neon_r = mesh("neon", parts.neon(), "Under-glow on the ground; vertex colours fade it out.")
    tyre_r = mesh("tyre", parts.tyre(), "Tyre, turning about X.", cast=False)
    tyre_shadow_r = mesh("tyre_shadow", tyre_shadow(),
                         "The wheel's shadow caster: a plain cylinder round the tyre (never drawn).",
                         shadows_only=True)
    rim_r = mesh("rim_0", parts.rim(5), "Stock five-spoke rim, face towards +X.", cast=False)
    brake_r = {s: mesh("brake_" + s, parts.brake(1 if s == "r" else -1), "Brake disc and caliper.", cast=False)
               for s in ("l", "r")}
    glow_r = {k: mesh("glow_" + k.lower(), v, "Lit-up lamps: " + k) for k, v in glows.items()}
    hazard_r = mesh("glow_hazard", parts.hazard_button(), "Lit hazard switch on the dashboard.")

    rim_sets = [None] + [mesh("items/rim_%d" % i, items.rim_design(*items.RIMS[i]), "Garage rim %d." % i,
                              cast=False)
                         for i in range(1, 21)]
    item_groups = garage_item_objects(mesh, shell)

    susp, collider_y = suspension()
    half_track = TUNING["track"] / 2
    r = TUNING["wheel_radius"]

    # Wheels: collider, visible wheel (spins) and caliper (steers only), for FL, FR, RL, RR.
    wheel_defs = [("FL", -1, body.AXLE_FRONT, "front"), ("FR", 1, body.AXLE_FRONT, "front"),
                  ("RL", -1, body.AXLE_REAR, "rear"), ("RR", 1, body.AXLE_REAR, "rear")]
    colliders, visuals, wheels_cfg = [], [], []
    for name, sx, z, axle in wheel_defs:
        s = susp[axle]
        colliders.append(obj(name, (sx * half_track, collider_y, z), components=[{
            "type": "WheelCollider", "radius": r, "suspensionDistance": TUNING["suspension_travel"],
            "suspensionSpring": {"spring": s["spring"], "damper": s["damper"],
                                 "targetPosition": round(s["target"], 3)},
            "mass": 18.0, "forceAppPointDistance": 0.0}]))
        rim_rot = (0, 0 if sx > 0 else 180, 0)
        visuals.append(obj(name, (sx * half_track, r, z), children=[
            obj("Tyre", components=tyre_r),
            obj("TyreShadow", components=tyre_shadow_r),
            obj("Rim_0", rotation=rim_rot, components=rim_r),
        ] + [obj("Rim_%d" % i, rotation=rim_rot, components=rim_sets[i], active=False) for i in range(1, 21)]))
        visuals.append(obj(name + "_Caliper", (sx * half_track, r, z),
                           components=brake_r["r" if sx > 0 else "l"]))
        front = axle == "front"
        wheels_cfg.append({"wheelCollider": path("WheelColliders", name),
                           "wheelTransform": path("Wheels", name),
                           "caliperTransform": path("Wheels", name + "_Caliper"),
                           "steer": front, "drive": front, "brake": True, "handbrake": not front})

    ctrl = {"type": "VehicleController", "wheels": wheels_cfg, "centerOfMassMode": "Parametric",
            "centerOfMassPosition": TUNING["weight_front"],
            "centerOfMassHeightOffset": TUNING["com_height_offset"]}
    ctrl.update(TUNING["controller"])

    # Body colliders: the lower body and the narrower cabin on top (the footprint is the lower box).
    lower_top = 0.95
    length_m = body.Z_FRONT - body.Z_REAR
    lower = {"type": "BoxCollider",
             "center": [0, round((0.22 + lower_top) / 2, 3), round((body.Z_FRONT + body.Z_REAR) / 2, 4)],
             "size": [round(2 * body.HALF_WIDTH, 3), round(lower_top - 0.22, 3), round(length_m, 3)]}
    cabin = {"type": "BoxCollider", "center": [0, round((lower_top + 1.43) / 2, 3), -0.50],
             "size": [1.40, round(1.43 - lower_top, 3), 2.60]}

    # Plates: front on the bumper, rear on the tailgate under the garnish.
    zf = parts.surface_z(shell, 0.0, 0.40, True)
    zr_lo = parts.surface_z(shell, 0.0, 0.545, False)
    zr_hi = parts.surface_z(shell, 0.0, 0.655, False)
    rear_tilt = math.degrees(math.atan2(zr_hi - zr_lo, 0.11))  # leans forward with the tailgate
    plate_text = {"type": "TextMesh", "text": "MELU GAMES", "fontSize": 96, "characterSize": 0.068,
                  "color": "#14161c"}
    plate_front = obj("PlateFront", (0, 0.40, zf + 0.016), rotation=(0, 180, 0),
                      components=plate_r + [dict(plate_text)])
    plate_rear = obj("PlateRear", (0, 0.60, (zr_lo + zr_hi) / 2 - 0.016), rotation=(-rear_tilt, 0, 0),
                     components=plate_r + [dict(plate_text)])

    w = wipers()
    wiper_objs = []
    for name in ("WiperL", "WiperR"):
        pos, rest, m = w[name]
        r = mesh("wiper_" + name[-1].lower(), m, "Wiper " + name + " in its pivot's frame.", cast=False)
        wiper_objs.append(obj(name, pos, rotation=rest, components=r))

    # Driver's eyes for the interior camera; the mirror camera looks back from above the hatch, nearly
    # level (1.5 degrees down) with a narrow 20 degree vertical view, so the picture is the road and the
    # cars behind rather than the tarmac just behind the bumper. Its picture is 4:1, the shape of the
    # HUD's mirror (480 x 120 reference px), drawn at the size it has on a 1080p screen: every pixel
    # of it is a lit pixel the GPU shades once more each frame.
    anchors = obj("Anchors", children=[obj("Interior", parts.EYES)])
    mirror = obj("Mirror", children=[obj("MirrorCam", (0, 1.47, -1.46), rotation=(1.5, 180, 0), components=[{
        "type": "Camera", "fieldOfView": 20, "nearClipPlane": 0.2, "farClipPlane": 300,
        "clearFlags": "Skybox", "depth": -1, "targetTexture": "rt:mirror?size=480,120"}])])

    # Head lamps' beams: spot lights for the night, off by default with their glow.
    beams = [obj("Beam" + s, (sx * 0.55, 0.68, 2.05), rotation=(8, 0, 0), components=[{
        "type": "Light", "lightType": "Spot", "color": "#fff4e0", "intensity": 1.2, "range": 25, "spotAngle": 55}])
        for s, sx in (("L", -1), ("R", 1))]
    lights = obj("Lights", children=[
        obj("SignalLeft", active=False, components=glow_r["SignalLeft"]),
        obj("SignalRight", active=False, components=glow_r["SignalRight"]),
        obj("HazardInterior", active=False, components=hazard_r),
        obj("Brake", active=False, components=glow_r["Brake"]),
        obj("Reverse", active=False, components=glow_r["Reverse"]),
        obj("Head", active=False, components=glow_r["Head"], children=beams),
    ])

    audio = obj("Audio", children=[
        audio_source("Engine", "sounds/engine_loop.wav", volume=0.4, pitch=0.25),
        audio_source("Turbo", "sounds/turbo_loop.wav"),
        audio_source("Transmission", "sounds/transmission_loop.wav"),
        audio_source("Skid", "sounds/skid_loop.wav"),
        audio_source("Offroad", "sounds/offroad_loop.wav"),
        audio_source("DragHard", "sounds/scrape_hard_loop.wav"),
        audio_source("DragSoft", "sounds/scrape_soft_loop.wav"),
        audio_source("Wind", "sounds/wind_loop.wav"),
        audio_source("Horn", "sounds/horn.wav", loop=False, volume=0.9),
        audio_source("Sensor", "sounds/sensor_beep.wav", loop=False, volume=0.7),
    ])
    vaudio = {
        "type": "VehicleAudio",
        "engine": {"audioSource": path("Audio", "Engine"), "idleRpm": 800, "idlePitch": 0.3,
                   "idleVolume": 0.35, "maxRpm": 6400, "maxPitch": 1.45, "maxVolume": 0.6,
                   "gears": 5, "gearDownRpm": 2700, "gearUpRpm": 5200},
        "engineExtras": {"turboAudioSource": path("Audio", "Turbo"), "turboMaxVolume": 0.25,
                         "turboDumpClip": "sounds/turbo_blowoff.wav", "turboDumpVolume": 0.3,
                         "transmissionAudioSource": path("Audio", "Transmission")},
        "wheels": {"skidAudioSource": path("Audio", "Skid"), "offroadAudioSource": path("Audio", "Offroad"),
                   "bumpAudioClip": "sounds/wheel_bump.wav"},
        "impacts": {"hardImpactAudioClip": "sounds/impact_hard.wav",
                    "softImpactAudioClip": "sounds/impact_soft.wav"},
        "drags": {"hardDragAudioSource": path("Audio", "DragHard"),
                  "softDragAudioSource": path("Audio", "DragSoft"), "scratchAudioClip": "sounds/scratch.wav"},
        "wind": {"windAudioSource": path("Audio", "Wind")},
    }

    gearbox = {"type": "GearBox", "enabled": False, "differentialRatio": 4.1,
               "gearRatios": [3.3, 0.0, 3.45, 1.95, 1.3, 0.98, 0.78], "rearLight": path("Lights", "Reverse")}

    # The parking sensor's rays leave from the bumper faces (the body box: 4.10 m long, its middle
    # 0.075 m ahead of the origin) at bumper height; the HUD's distance bar is wired by the scene.
    sensor = {"type": "ParkingSensor", "frontBumper": 2.1, "rearBumper": -1.95, "halfWidth": 0.85,
              "height": 0.45, "range": 1.8, "beepSource": path("Audio", "Sensor"), "beep": "sounds/sensor_beep.wav"}
    reverse_lights = {"type": "ReverseLights", "lights": path("Lights", "Reverse")}
    # The player's garage choices on this car in every level (the menu's garage car is this prefab
    # too, its Modifiye switched off there). Rim set 0 is the stock rim on each wheel.
    modifiye = {"type": "Modifiye", "plaka": path("Body", "PlateFront"), "plaka2": path("Body", "PlateRear"),
                "wc": [path("WheelColliders", n) for n in ("FL", "FR", "RL", "RR")],
                "mat": "materials/cars/mat.json", "mat3": "materials/cars/mat3.json",
                "neon": "materials/cars/neon.json", "neonMesh": path("Body", "Neon"),
                "cover": [None] + ["textures/covers/cover_%d.png" % i for i in range(1, 21)]}
    for i in range(21):
        modifiye["j_%d" % i] = [path("Wheels", n, "Rim_%d" % i) for n in ("FL", "FR", "RL", "RR")]
    for field, group, prefix, count in ITEM_GROUPS:
        modifiye[field] = [path("Body", group, "%s_%d" % (prefix, i)) for i in range(count)]

    root = {
        "_about": ("The player's car, a red five-door city hatchback (4.10 x 1.78 x 1.45 m, wheelbase "
                   "2.55 m, front-wheel drive, 1100 kg). Written by tools/car/make_car.py; edit the "
                   "generator, not this file."),
        "name": ROOT,
        "components": [
            {"type": "Rigidbody", "mass": TUNING["mass"], "drag": 0, "angularDrag": 0.05, "interpolation": "Interpolate"},
            ctrl,
            {"type": "VehicleStandardInput"},
            {"type": "CollisionDetect"},
            {"type": "mission_failed"},
            {"type": "DriverInstantiate", "drivers": "prefabs/drivers/drivers.json", "driverIndex": 0},
            vaudio,
            gearbox,
            sensor,
            reverse_lights,
            modifiye,
        ],
        "children": [
            obj("Body", tag="Player", components=[lower, cabin], children=[
                obj("Shell", components=shell_r),
                obj("Glass", components=glass_r),
                obj("Details", components=details_r),
                obj("Mirrors", components=mirrors_r),
                obj("Interior", components=interior_r),
                plate_front, plate_rear,
                obj("Neon", active=False, components=neon_r),
            ] + item_groups),
            obj("WheelColliders", children=colliders),
            obj("Wheels", children=visuals),
            anchors,
            mirror,
            lights,
            obj("Wipers", rotation=w["parent"], children=wiper_objs),
            audio,
        ],
    }
    write_json("prefabs/cars/car_0.json", root)
    build_drivers()
    return w


# ---- garage items -----------------------------------------------------------------------------------

# (Modifiye / Menu field, group object under Body, item object prefix, item count). Item 0 is the
# stock item: the plain exhaust, or an empty object for the categories the stock car has none of.
# Every item object starts hidden; the garage and Modifiye show the chosen one.
ITEM_GROUPS = [
    ("spoyler", "Spoilers", "Spoyler", 21),
    ("decal", "Decals", "Decal", 22),
    ("detail", "Details", "Detail", 21),
    ("detailon", "DetailOns", "Detailon", 21),
    ("egzoz", "Exhausts", "Egzoz", 21),
]
# The body colour table's hues (the garage's neon glows take them, brighter).
BODY_ROWS = [(255, 255, 255, 255), (50, 50, 50, 255), (255, 0, 0, 255), (0, 200, 0, 255), (0, 120, 200, 255),
             (255, 240, 0, 255), (0, 160, 140, 255), (255, 69, 0, 255), (255, 20, 147, 255), (209, 95, 208, 255),
             (139, 69, 19, 255), (130, 30, 170, 255), (111, 128, 69, 255), (28, 15, 69, 255), (0, 100, 0, 255),
             (255, 192, 133, 255), (255, 192, 0, 255), (139, 0, 0, 255), (139, 105, 20, 255), (100, 149, 237, 237),
             (47, 79, 79, 255)]


def garage_item_objects(mesh, shell):
    """The garage's items under the body, each group one object per index (only the stock one shown),
    the garage's twenty neon glows and the wrap textures."""
    builders = {
        "Spoyler": lambda i: items.spoiler_mesh(*items.SPOILERS[i]),
        "Decal": lambda i: items.decal_mesh(shell, *items.DECALS[i]),
        "Detail": lambda i: items.detail_mesh(*items.DETAILS[i]),
        "Detailon": lambda i: items.detailon_mesh(*items.DETAILONS[i]),
        "Egzoz": lambda i: items.exhaust_mesh(*items.EXHAUSTS[i]),
    }
    groups = []
    for _, group, prefix, count in ITEM_GROUPS:
        kids = []
        for i in range(count):
            if i == 0 and prefix != "Egzoz":
                kids.append(obj("%s_0" % prefix))
                continue
            m = builders[prefix](i)
            comps = mesh("items/%s_%d" % (prefix.lower(), i), m, "Garage item: %s %d." % (group, i))
            # Hidden until chosen, the stock exhaust too: the level car's Modifiye shows the chosen
            # index and leaves the rest as they are.
            kids.append(obj("%s_%d" % (prefix, i), components=comps, active=False))
        groups.append(obj(group, children=kids))
    neon_rel = "meshes/cars/neon.obj"
    glows = [obj("Neon_0")]
    for i in range(1, 21):
        glows.append(obj("Neon_%d" % i, active=False, components=[
            {"type": "MeshFilter", "mesh": neon_rel},
            {"type": "MeshRenderer", "materials": {"shader": "unlit_tint",
                                                    "properties": {"_TintColor": items.neon_colour(i, BODY_ROWS)}}}]))
    groups.append(obj("Neons", children=glows))
    for i in range(1, 21):
        with open(out_path("textures/covers/cover_%d.png" % i), "wb") as f:
            f.write(items.wrap_png(items.WRAPS[i]))
    garage_thumbs.write_all(out_path)
    return groups


# ---- driver figures ---------------------------------------------------------------------------------


def build_drivers():
    fig, hand, hand_point = driver.figure()
    to_fig = Frame(position=mul(driver.FIGURE_ORIGIN, -1))
    fig_local = Mesh()
    fig_local.extend(fig, frame=to_fig)
    # Keep the submesh order fixed so the material lists below line up.
    ordered = Mesh()
    for part in driver.PARTS:
        if part in fig_local.groups:
            ordered.groups[part] = fig_local.groups[part]
    hand_ordered = Mesh()
    for part in driver.PARTS:
        if part in hand.groups:
            hand_ordered.groups[part] = hand.groups[part]
    rel_body = write_mesh("meshes/cars/driver.obj", ordered, "Seated driver, in the figure's frame.")
    rel_hand = write_mesh("meshes/cars/driver_hand.obj", hand_ordered,
                          "The driver's right forearm and hand, round the hand.")
    hand_local = driver.to_figure_frame(hand_point)
    lever = driver.gear_lever_point()
    listing = []
    for i, (label, skin, hair, shirt, trousers, shoes) in enumerate(driver.FIGURES):
        colours = {driver.SKIN: skin, driver.HAIR: hair, driver.SHIRT: shirt, driver.TROUSERS: trousers,
                   driver.SHOES: shoes}

        def mats(m):
            return [{"shader": "lit", "properties": {"_Color": colours[g], "_Glossiness": 0.05}}
                    for g in m.groups.keys()]

        name = "driver_%d" % i
        fig_obj = {
            "_about": "Driver figure %d (%s). Its origin is where the car's seating puts it; written by "
                      "tools/car/make_car.py." % (i, label),
            "name": name,
            "tag": "driver%d" % i,
            "components": [{"type": "DriverAnimation", "hand": name + "/RightHand",
                            "gearLever": name + "/GearLever", "shiftTime": 0.45, "reach": 0.9}],
            "children": [
                # Seated inside the shell, the figure is in its shadow: it casts none of its own.
                obj("Figure", components=[{"type": "MeshFilter", "mesh": rel_body},
                                          {"type": "MeshRenderer", "materials": mats(ordered),
                                           "castShadows": False}]),
                obj("RightHand", hand_local, components=[
                    {"type": "MeshFilter", "mesh": rel_hand},
                    {"type": "MeshRenderer", "materials": mats(hand_ordered), "castShadows": False}]),
                obj("GearLever", lever),
            ],
        }
        write_json("prefabs/drivers/%s.json" % name, fig_obj)
        listing.append("prefabs/drivers/%s.json" % name)
    write_json("prefabs/drivers/drivers.json", {"drivers": listing})
    # The garage car shows the figures as objects of its own, one per index, so the seating there
    # takes this list: an empty seat whatever the choice.
    write_json("prefabs/drivers/empty_seat.json", {
        "_about": "Nobody: the garage car's seating takes it (the garage shows its own figures).",
        "name": "EmptySeat"})
    write_json("prefabs/drivers/garage_seats.json", {"drivers": ["prefabs/drivers/empty_seat.json"] * len(listing)})


if __name__ == "__main__":
    import argparse

    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", default=ASSETS)
    ASSETS = os.path.abspath(ap.parse_args().assets)
    w = build()
    print("car written; wiper tip heights over the glass:", w["heights"])
