"""The 40 checkpoint runs, laid out on the town's two districts (tools/scenes/town.py) by the parity
rule: "Free_0" plays the odd indices (runs 2, 4, ... 40), "Free_1" the even ones (runs 1, 3, ... 39).

A run is a route through the town's lanes and a gate on one street after another along it: the
marker (a tall amber gate with a glowing band across the lane, tag "cp") waits on the first gate,
and each time the car drives through it the marker moves on to the next. The run is won when every
gate has been passed before the time bar runs out. Some runs carry a time pickup, a green pillar
that fills the bar again and hops between four spots along the route.

The COURSES table below is the one place where a run is tuned: how many gates, whether it carries a
pickup, how tight its clock is (the margin over the measured drive) and the reward. Every tenth run
is a showcase: a longer tour of the district with a pickup on the way, its title in the opening line.

The route is found in the town: a start lane and one word per junction ("left", "right", "straight")
drawn from a generator seeded by the run's number, so the runs spread over the town; a route never
drives the same lane twice, and each of its streets carries one gate, near the middle of the street
and clear of the cars parked at the kerb (the first one in sight straight ahead of the start). The start pose is 6 m along the first
lane, facing along it.

Time limits are MEASURED: tests/content/checkpoint_courses drives every run with a scripted driver
that presses the desktop keys a player presses, following the route at the speeds stored with the
template ("_course": 13 m/s on the straights, slower through the corners, braking at 3 m/s^2), and
prints the seconds it took:
    OTOPARK_CP_MEASURE=1 build/tests/content/checkpoint_courses/checkpoint_courses_test \\
        --gtest_filter=*Scripted*
Those seconds go into MEASURED below; a run's limit is the measured time times its margin plus
LIMIT_SLACK seconds, rounded up to whole seconds. The margins fall from 1.6 (a newcomer learns the
town, the controls and the gates) to 1.25 (a player who knows the way).

  course_list(scene)      the scene's lvl_checkpoint list (a prefab where the parity rule opens it)
  write_courses(assets)   the 40 templates, the marker, the pickup and their meshes and materials
"""
import math
import os
import random

import career_lessons as cl
import parking_world as pw

COURSE_DIR = "prefabs/levels/checkpoint"
MESH_DIR = "meshes/props/checkpoint"
MAT_DIR = "materials/checkpoint"
MARKER = COURSE_DIR + "/marker.json"
PICKUP_MESH = MESH_DIR + "/time_pickup.obj"
GATE_MESH = MESH_DIR + "/gate.obj"
GATE_MAT = MAT_DIR + "/gate_glow.json"
PICKUP_MAT = MAT_DIR + "/pickup_glow.json"
GATE_COLOUR = "#FFB81C"  # amber: nothing else in the town glows this colour
PICKUP_COLOUR = "#34E07A"

START_S = 6.0  # m along the first lane
START_HEIGHT = 0.08
GATE_HALF_WIDTH = 2.5  # m from the lane's centre to each post
GATE_POST_HEIGHT = 4.6  # m
GATE_TRIGGER = (2 * GATE_HALF_WIDTH, 4.0, 2.0)  # m: across, up, along the lane
PICKUP_TRIGGER = (3.0, 3.0, 3.0)
FIRST_GATE_AHEAD = 30.0  # m from the start to the first gate, at least
PARKED_CLEAR = 4.5  # m along the lane between a gate and the middle of a parked car's bay
PACE = 14.0  # m/s: the car's top speed in a run (the lessons' town pace is 8.4)
ROUTE_SPEED = 13.0  # m/s the driver holds on a straight
LATERAL = 3.2  # m/s^2 the driver allows through a corner
BRAKING = 3.0  # m/s^2 the driver brakes at before a corner
SLOWEST = 4.5  # m/s
LIMIT_SLACK = 6.0  # s added to every limit: the first seconds of a newcomer finding the gas


# ---- the table ----------------------------------------------------------------------------------
# gates:   how many gates the run has
# pickup:  whether a time pickup stands on the route
# margin:  the limit over the measured drive (a factor)
# reward:  money paid on the finish
# show:    a showcase run's title key, or None
def C(n, gates, margin, reward, pickup=False, show=None):
    return {"n": n, "gates": gates, "margin": margin, "reward": reward, "pickup": pickup, "show": show}


COURSES = [
    # 1-10: short runs, a generous clock.
    C(1, 4, 1.60, 300), C(2, 4, 1.58, 320), C(3, 5, 1.56, 340), C(4, 5, 1.54, 360),
    C(5, 5, 1.52, 380, pickup=True), C(6, 6, 1.50, 400), C(7, 6, 1.48, 420), C(8, 6, 1.47, 440, pickup=True),
    C(9, 7, 1.46, 460), C(10, 9, 1.50, 900, pickup=True, show="cp.show_tour"),
    # 11-20: longer, a little tighter.
    C(11, 7, 1.44, 520), C(12, 7, 1.43, 540), C(13, 8, 1.42, 560, pickup=True), C(14, 8, 1.41, 580),
    C(15, 8, 1.40, 600), C(16, 9, 1.39, 620, pickup=True), C(17, 9, 1.38, 640), C(18, 9, 1.37, 660),
    C(19, 10, 1.36, 680, pickup=True), C(20, 12, 1.40, 1300, pickup=True, show="cp.show_rush"),
    # 21-30: the clock starts to matter.
    C(21, 10, 1.35, 740), C(22, 10, 1.34, 760, pickup=True), C(23, 11, 1.33, 780), C(24, 11, 1.32, 800),
    C(25, 11, 1.31, 820, pickup=True), C(26, 12, 1.30, 840), C(27, 12, 1.30, 860), C(28, 12, 1.29, 880, pickup=True),
    C(29, 13, 1.29, 900), C(30, 14, 1.32, 1800, pickup=True, show="cp.show_long"),
    # 31-40: long runs through the whole district.
    C(31, 12, 1.28, 960), C(32, 13, 1.28, 980, pickup=True), C(33, 13, 1.27, 1000), C(34, 13, 1.27, 1020),
    C(35, 14, 1.26, 1040, pickup=True), C(36, 14, 1.26, 1060), C(37, 14, 1.25, 1080), C(38, 14, 1.25, 1100, pickup=True),
    C(39, 14, 1.25, 1120), C(40, 16, 1.30, 2600, pickup=True, show="cp.show_final"),
]

# Seconds the scripted driver took on each run (index n - 1), from the test above; None: not yet
# measured, the limit is then estimated from the route's length.
MEASURED = [23.5, 26.5, 37.6, 32.6, 42.7, 48.9, 40.2, 37.0, 49.7, 70.5,
            50.4, 55.4, 55.7, 63.4, 57.4, 58.4, 65.7, 69.8, 69.5, 94.1,
            76.9, 72.9, 87.6, 82.3, 83.1, 89.2, 93.9, 90.4, 106.0, 98.8,
            97.2, 106.3, 99.3, 90.4, 97.8, 105.4, 104.5, 110.7, 108.2, 115.1]


def scene_of(n):
    return cl.scene_of(n)


def variant_of(n):
    return cl.variant_of(n)


def course_path(n):
    return "%s/course_%02d.json" % (COURSE_DIR, n)


def root_name(n):
    return "checkpoint_%02d" % n


# ---- routes -------------------------------------------------------------------------------------
def road_lanes(t):
    return sorted(name for name, lane in t.lanes.items() if lane.kind == "road")


def plan_route(t, n, gates):
    """A start lane and turn words whose route drives `gates` different road lanes, never the same
    lane twice. Seeded by the run's number."""
    rng = random.Random(7919 * n + 17)
    lanes = road_lanes(t)
    for _ in range(4000):
        start = rng.choice(lanes)
        words = []
        ok = True
        while True:
            try:
                r = t.route(start, words)
            except ValueError:
                ok = False
                break
            roads = [ln for ln, _, _ in r.steps if t.lanes[ln].kind == "road"]
            if len(set(roads)) != len(roads):
                ok = False
                break
            if len(roads) >= gates:
                break
            words.append(rng.choice(cl.WORDS))
        if not ok:
            continue
        spots = gate_spots(t, r, gates)
        if spots is None:
            continue
        return start, words, r, spots
    raise ValueError("checkpoint run %d: no route with %d gates in %s" % (n, gates, t.name))


def gate_spots(t, r, gates):
    """(lane, s) of each gate: one on each road lane of the route, near the middle, clear of parked
    cars; the first far enough ahead of the start to be seen whole from the car."""
    roads = [(ln, a, b) for ln, a, b in r.steps if t.lanes[ln].kind == "road"][:gates]
    if len(roads) < gates:
        return None
    out = []
    for i, (ln, _, _) in enumerate(roads):
        low = START_S + FIRST_GATE_AHEAD if i == 0 else 8.0
        length = t.length(ln)
        taken = []
        for sp in t.kerb_spots:
            if sp.lane == ln and sp.taken:
                taken.append(along(t, ln, sp.x, sp.z))
        lo, hi = max(low, 0.3 * length), min(length - 8.0, 0.8 * length)
        best = None
        for k in range(0, 41):
            s = lo + (hi - lo) * k / 40.0
            if all(abs(s - q) >= PARKED_CLEAR for q in taken):
                if best is None or abs(s - length / 2) < abs(best - length / 2):
                    best = s
        if best is None or hi < lo:
            return None
        out.append((ln, round(best, 2)))
    return out


def along(t, ln, x, z):
    """How far along road lane `ln` the point (x, z) lies (projected on its straight centre line)."""
    (x0, z0), (x1, z1) = t.lanes[ln].points[0], t.lanes[ln].points[-1]
    ux, uz = x1 - x0, z1 - z0
    length = math.hypot(ux, uz)
    return ((x - x0) * ux + (z - z0) * uz) / length


def route_distance(t, r, lane, s):
    """Metres along the route from its start to (lane, s)."""
    d = 0.0
    for ln, a, b in r.steps:
        if ln == lane:
            return d + (s - a)
        d += b - a
    raise ValueError("lane %s is not on the route" % lane)


def drive_samples(t, r, d_from, d_to):
    """The careful driver's route: [x, z, heading, speed] every metre from d_from to d_to; the speed
    is held down through the corners (from the heading's turn over the next metres) and falls
    towards each corner at the braking rate."""
    pts = []
    d = d_from
    while d <= d_to + 1e-6:
        x, z, h = r.pose(d)
        pts.append([x, z, h])
        d += 1.0
    speeds = []
    for i in range(len(pts)):
        j = min(len(pts) - 1, i + 3)
        k = max(0, i - 3)
        turn = abs((pts[j][2] - pts[k][2] + 180) % 360 - 180)
        span = max(1.0, float(j - k))
        curvature = math.radians(turn) / span
        v = ROUTE_SPEED if curvature < 1e-4 else min(ROUTE_SPEED, math.sqrt(LATERAL / curvature))
        speeds.append(max(SLOWEST, v))
    for i in range(len(speeds) - 2, -1, -1):
        speeds[i] = min(speeds[i], math.sqrt(speeds[i + 1] ** 2 + 2 * BRAKING * 1.0))
    return [[round(p[0], 2), round(p[1], 2), round(p[2], 1), round(v, 2)] for p, v in zip(pts, speeds)]


# ---- the plan of one run ------------------------------------------------------------------------
def plan(row):
    n = row["n"]
    t = cl.town(variant_of(n))
    start_lane, words, r, spots = plan_route(t, n, row["gates"])
    gates = []
    for ln, s in spots:
        x, z, h = t.pose(ln, s)
        gates.append({"lane": ln, "s": s, "x": round(x, 2), "z": round(z, 2), "h": round(h, 1),
                      "d": round(route_distance(t, r, ln, s), 2)})
    sx, sz, sh = r.pose(START_S)
    end_d = gates[-1]["d"] + 8.0
    drive = drive_samples(t, r, START_S, end_d)
    pickups = []
    if row["pickup"]:
        # Four spots on the route's streets between the gates, spread along it, a little before a
        # street's gate so the driver sees them coming.
        for q in (0.2, 0.4, 0.6, 0.8):
            i = min(len(gates) - 1, max(1, int(round(q * len(gates)))))
            g = gates[i]
            s = max(4.0, g["s"] - 9.0)
            x, z, h = t.pose(g["lane"], s)
            pickups.append([round(x, 2), round(z, 2)])
    check_on_road(t, n, gates, pickups)
    measured = MEASURED[n - 1]
    if measured is None:
        # Not measured yet: the route at the town's average pace.
        measured = (end_d - START_S) / 9.0
    limit = int(math.ceil(measured * row["margin"] + LIMIT_SLACK))
    return {"row": row, "scene": scene_of(n), "start_lane": start_lane, "turns": words,
            "start": [round(sx, 2), round(sz, 2), round(sh, 1)], "gates": gates, "pickups": pickups,
            "drive": drive, "length": round(end_d - START_S, 1), "measured": MEASURED[n - 1], "limit": limit}


def check_on_road(t, n, gates, pickups):
    """Every gate with a car's footprint through it, and every pickup spot, on the carriageway."""
    for g in gates:
        for cx, cz in pw.rect_corners(g["x"], g["z"], g["h"], cl.CAR_LENGTH, cl.CAR_WIDTH):
            if not t.on_road(cx, cz):
                raise ValueError("checkpoint run %d: a car through the gate at (%.1f, %.1f) leaves the road"
                                 % (n, g["x"], g["z"]))
    for x, z in pickups:
        if not t.on_road(x, z):
            raise ValueError("checkpoint run %d: the pickup spot (%.1f, %.1f) is off the road" % (n, x, z))


def plans():
    return [plan(row) for row in COURSES]


# ---- templates ----------------------------------------------------------------------------------
def course_template(p):
    n = p["row"]["n"]
    root = root_name(n)
    points = [{"name": "P%d" % (i + 1), "transform": {"position": [g["x"], 0.0, g["z"]], "rotation": [0, g["h"], 0]}}
              for i, g in enumerate(p["gates"])]
    sx, sz, sh = p["start"]
    kids = [
        {"name": "Start", "transform": {"position": [sx, START_HEIGHT, sz], "rotation": [0, sh, 0]}},
        {"name": "Points", "children": points},
    ]
    if p["pickups"]:
        spots = [{"name": "S%d" % (i + 1), "transform": {"position": [x, 0.0, z]}}
                 for i, (x, z) in enumerate(p["pickups"])]
        kids.append({"name": "TimeSpots", "children": spots})
        kids.append(pickup_object(["%s/TimeSpots/S%d" % (root, i + 1) for i in range(len(spots))]))
    note = {k: p[k] for k in ("scene", "start_lane", "turns", "start", "gates", "pickups", "length", "measured",
                              "limit")}
    note.update(number=n, reward=p["row"]["reward"], margin=p["row"]["margin"], show=p["row"]["show"],
                pace=PACE, drive=p["drive"])
    return {
        "name": root,
        "_about": "Checkpoint run %d, written by tools/scenes/checkpoint_courses.py (its COURSES table)." % n,
        "_course": note,
        "components": [
            {"type": "Checkpoint", "pt": ["%s/Points/%s" % (root, pt["name"]) for pt in points],
             "levelTime": p["limit"], "carPos": root + "/Start"},
            {"type": "LevelMoney", "levelMoney": p["row"]["reward"]},
            {"type": "CheckpointPace", "maxSpeedForward": PACE},
        ] + ([{"type": "CheckpointShowcase", "title": p["row"]["show"]}] if p["row"]["show"] else []),
        "children": kids,
    }


def pickup_object(spot_paths):
    w, hgt, d = PICKUP_TRIGGER
    return {"name": "TimePickup", "components": [
        {"type": "AddTime", "pos": spot_paths},
        {"type": "BoxCollider", "isTrigger": True, "size": [w, hgt, d], "center": [0, hgt / 2, 0]},
        {"type": "MeshFilter", "mesh": PICKUP_MESH},
        {"type": "MeshRenderer", "materials": [PICKUP_MAT], "castShadows": False}]}


def marker_prefab():
    w, hgt, d = GATE_TRIGGER
    return {"name": "cp_icon", "tag": "cp",
            "_about": "The checkpoint marker, written by tools/scenes/checkpoint_courses.py: the course moves it "
                      "from gate to gate.",
            "components": [
                {"type": "point"},
                {"type": "BoxCollider", "isTrigger": True, "size": [w, hgt, d], "center": [0, hgt / 2, 0]},
                {"type": "MeshFilter", "mesh": GATE_MESH},
                {"type": "MeshRenderer", "materials": [GATE_MAT], "castShadows": False}]}


def gate_mesh():
    """Two tall posts either side of the lane, an arch over them and a band across the road, all in
    one glowing colour: "drive through here" from the far end of a street. +Z is the way through."""
    m = pw.Mesh()
    hw, top = GATE_HALF_WIDTH, GATE_POST_HEIGHT
    for x in (-hw, hw):
        m.box(x, top / 2, 0, 0.32, top, 0.32, pw.GLOW, "glow")
        m.box(x, 0.15, 0, 0.7, 0.3, 0.7, pw.GLOW, "glow")  # a foot
    # The arch: a half ring of boxes from one post's top to the other's.
    segments = 12
    for i in range(segments):
        a0 = math.pi * i / segments
        a1 = math.pi * (i + 1) / segments
        x0, y0 = hw * math.cos(a0), top + 1.2 * math.sin(a0)
        x1, y1 = hw * math.cos(a1), top + 1.2 * math.sin(a1)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        seg_len = math.hypot(x1 - x0, y1 - y0) + 0.06
        tilt = math.atan2(y1 - y0, x1 - x0)
        # A box along the segment, its cross-section 0.32 x 0.32 (tilted in the x-y plane).
        ux, uy = math.cos(tilt), math.sin(tilt)
        nx, ny = -uy, ux
        hl, ht, hd = seg_len / 2, 0.16, 0.16
        corners = {}
        for sa in (-1, 1):
            for sb in (-1, 1):
                for sc in (-1, 1):
                    corners[(sa, sb, sc)] = (cx + ux * hl * sa + nx * ht * sb, cy + uy * hl * sa + ny * ht * sb, hd * sc)
        c = corners
        centre = (cx, cy, 0.0)
        for quad in (
                [c[(-1, 1, -1)], c[(1, 1, -1)], c[(1, 1, 1)], c[(-1, 1, 1)]],
                [c[(-1, -1, -1)], c[(-1, -1, 1)], c[(1, -1, 1)], c[(1, -1, -1)]],
                [c[(-1, -1, 1)], c[(-1, 1, 1)], c[(1, 1, 1)], c[(1, -1, 1)]],
                [c[(-1, -1, -1)], c[(1, -1, -1)], c[(1, 1, -1)], c[(-1, 1, -1)]]):
            m.face(quad, pw.GLOW, "glow", outward=centre)
    # The band across the lane, just above the tarmac, and two chevrons pointing through.
    m.box(0, 0.02, 0, 2 * hw, 0.02, 0.5, pw.GLOW, "glow")
    for dz in (-3.2, -5.4):
        for side in (-1, 1):
            m.box(side * 0.55, 0.02, dz, 1.3, 0.02, 0.28, pw.GLOW, "glow", h=side * 45)
    return m


def pickup_mesh():
    """A green pillar with a clock's hands on a disc at its top."""
    m = pw.Mesh()
    m.frustum(0, 0, 0.0, 2.4, 0.35, 0.35, 10, pw.GLOW, "glow")
    m.frustum(0, 0, 2.4, 2.55, 1.0, 1.0, 16, pw.GLOW, "glow")
    m.box(0, 0.02, 0, 2.6, 0.02, 2.6, pw.GLOW, "glow", h=45)
    return m


def materials():
    return {GATE_MAT: {"shader": "unlit", "properties": {"_Color": GATE_COLOUR}},
            PICKUP_MAT: {"shader": "unlit", "properties": {"_Color": PICKUP_COLOUR}}}


def write_courses(assets_dir):
    for rel, mat in materials().items():
        pw.write_json(os.path.join(assets_dir, rel), mat)
    gate_mesh().write_obj(os.path.join(assets_dir, GATE_MESH), ["glow"])
    pickup_mesh().write_obj(os.path.join(assets_dir, PICKUP_MESH), ["glow"])
    pw.write_json(os.path.join(assets_dir, MARKER), marker_prefab())
    for p in plans():
        pw.write_json(os.path.join(assets_dir, course_path(p["row"]["n"])), course_template(p))


def select_scene(scene):
    """The checkpoint selection: the shared level grid, its title box widened for the mode's longer
    name."""
    for obj in scene["objects"]:
        for k in obj.get("children", []):
            if k.get("name") == "Title":
                k["transform"]["anchoredPosition"] = [100, k["transform"]["anchoredPosition"][1]]
                k["transform"]["sizeDelta"] = [500, k["transform"]["sizeDelta"][1]]
    return scene


def course_list(scene):
    """The scene's checkpoint list: run n at index n - 1 where the parity rule opens `scene`, None
    elsewhere."""
    return [{"prefab": course_path(n)} if scene_of(n) == scene else None for n in range(1, 41)]


if __name__ == "__main__":
    for p in plans():
        r = p["row"]
        print("%2d %-7s gates %2d %-6s %-28s %6.0f m limit %3d s reward %4d%s%s" % (
            r["n"], p["scene"], r["gates"], p["start_lane"], ",".join(p["turns"]), p["length"], p["limit"],
            r["reward"], " pickup" if r["pickup"] else "", " showcase" if r["show"] else ""))
