"""The 40 career lessons, laid out on the town's two districts (tools/scenes/town.py): "Free_0" plays
the odd indices (lessons 2, 4, ... 40), "Free_1" the even ones (lessons 1, 3, ... 39).

The LESSONS table below is the one place where a lesson is tuned: the task it sets (turn at a
junction, stop at a red light, follow a route of arrows, the roundabout, overtake a parked car, back
into a bay between cars, park at the kerb between two cars), how many junctions the route crosses,
how much traffic drives round the town, how tight the spot is and the reward. Every tenth lesson is
a showcase that strings the tasks of the ten before it together.

The route itself is found in the town: the first road lane and the words for each junction ("left",
"right", "straight") that give a route of the row's length through the kind of junction the task
needs, ending on a road lane with a free kerb bay, tried in an order that differs per lesson, so
the lessons spread over the town. From the route follow:
- the start pose, 6 m along the first lane, facing along it;
- the spot ("finish"): a free kerb bay of the last street;
- a direction trigger on the lane before every junction and roundabout of the route (yon_sag,
  yon_sol, yon_ileri) and a sign trigger (yon_sign, a "P") on the last street before the spot;
- "fail" volumes on the oncoming lane of every street of the route (open beside a parked car that
  is to be overtaken) and on its raised pavements either side;
- the lesson's own parked cars (tag "engel"): the car to overtake, the cars either side of the bay;
- TrafficDensity (the town's traffic for the lesson), LevelMoney and CarPosition.
The red-light zones are the town's: one per approach of every junction with lights, switched on by
its light only while red.

The careful route from the start to the spot is stored with the template ("_lesson") and checked
here (fail volumes, the town's solids, the lesson's cars) and by tests/content/career_lessons with
the game's physics.
"""
import itertools
import math
import os

import parking_world as pw
import town as townlib

CAR_LENGTH, CAR_WIDTH = pw.CAR_LENGTH, pw.CAR_WIDTH
START_S = 6.0  # m along the first lane
START_HEIGHT = 0.08
DEGREE = 0.8  # m: the manager's finish tolerance
FAIL_HEIGHT = 2.0
FAIL_FROM_CENTRE = 0.35  # m: the oncoming-lane volume starts this far across the centre line
PAVEMENT_INSET = 0.35  # m: the pavement volumes start this far behind the kerb line
TRIGGER_BEFORE = (26.0, 3.0)  # m before a stop or give-way line where its arrow shows
SPOT_MIN_S = 16.0  # m along the last lane: room to pull in behind the spot
OVERTAKE_BEFORE = 20.0  # m: the car to overtake stands this far before the spot, in the lane
BAY_OFFSET = townlib.LANE_W / 2 + townlib.STRIP_W / 2  # m from the lane's centre to a kerb bay's
ROUTE_STEP = 1.0  # m between the route's poses

LESSON_DIR = "prefabs/levels/career"
MESH_DIR = "meshes/props/career_lessons"
MAT_DIR = pw.MAT_DIR


def scene_of(n):
    """The scene of lesson n by the parity rule of its index n - 1."""
    return "Free_0" if (n - 1) % 2 == 1 else "Free_1"


def variant_of(n):
    return 0 if scene_of(n) == "Free_0" else 1


# ---- the table ----------------------------------------------------------------------------------
# kind:       turn | redlight | route | roundabout | overtake | reverse | parallel
# junctions:  how many junctions or roundabouts the route crosses
# traffic:    cars driving round the town during the lesson
# gap:        parallel and reverse: m of free kerb before and behind the car on the spot
# reward:     money paid on the finish
# show:       a showcase's title key, or None
def R(n, kind, junctions, traffic, reward, gap=None, show=None):
    return {"n": n, "kind": kind, "junctions": junctions, "traffic": traffic, "gap": gap, "reward": reward,
            "show": show}


# Routes grow from one junction to five, traffic from 4 cars to 32, the bays tighten from 2.2 m free
# before and behind the car to 0.7 m. Rewards rise from 300 to 2,800 (about 45,000 for the career).
LESSONS = [
    # 1-10: one junction at a time, quiet streets.
    R(1, "turn", 1, 4, 300),
    R(2, "turn", 1, 4, 320),
    R(3, "redlight", 1, 5, 350),
    R(4, "route", 2, 5, 380),
    R(5, "overtake", 1, 6, 400),
    R(6, "parallel", 1, 6, 420, gap=2.2),
    R(7, "reverse", 1, 6, 450, gap=2.0),
    R(8, "roundabout", 2, 7, 480),
    R(9, "redlight", 2, 7, 500),
    R(10, "route", 3, 8, 900, show="career.show_town"),
    # 11-20: two junctions, more cars.
    R(11, "turn", 2, 9, 560),
    R(12, "roundabout", 2, 9, 580),
    R(13, "route", 2, 10, 600),
    R(14, "overtake", 2, 10, 620),
    R(15, "parallel", 2, 11, 650, gap=1.8),
    R(16, "reverse", 2, 11, 680, gap=1.6),
    R(17, "redlight", 2, 12, 700),
    R(18, "roundabout", 2, 12, 730),
    R(19, "route", 3, 13, 760),
    R(20, "parallel", 3, 14, 1400, gap=1.5, show="career.show_rush"),
    # 21-30: three junctions, busy streets.
    R(21, "redlight", 3, 15, 820),
    R(22, "overtake", 3, 16, 850),
    R(23, "reverse", 3, 16, 880, gap=1.3),
    R(24, "roundabout", 3, 17, 910),
    R(25, "route", 3, 18, 940),
    R(26, "parallel", 3, 18, 970, gap=1.2),
    R(27, "turn", 3, 19, 1000),
    R(28, "route", 4, 20, 1030),
    R(29, "redlight", 3, 20, 1060),
    R(30, "reverse", 4, 22, 2000, gap=1.0, show="career.show_evening"),
    # 31-40: long lessons through the whole district.
    R(31, "route", 4, 23, 1150),
    R(32, "roundabout", 4, 24, 1180),
    R(33, "overtake", 4, 24, 1210),
    R(34, "parallel", 4, 25, 1240, gap=1.0),
    R(35, "redlight", 4, 26, 1270),
    R(36, "reverse", 4, 27, 1300, gap=0.9),
    R(37, "route", 5, 28, 1330),
    R(38, "roundabout", 5, 29, 1360),
    R(39, "route", 5, 30, 1400),
    R(40, "parallel", 5, 32, 2800, gap=0.7, show="career.show_final"),
]

GOAL_KEYS = {
    "turn": "career.goal_turn", "redlight": "career.goal_redlight", "route": "career.goal_route",
    "roundabout": "career.goal_roundabout", "overtake": "career.goal_overtake",
    "reverse": "career.goal_reverse", "parallel": "career.goal_parallel",
}
WORDS = ("left", "right", "straight")

_TOWNS = {}


def town(variant):
    if variant not in _TOWNS:
        _TOWNS[variant] = townlib.build_town(variant)
    return _TOWNS[variant]


# ---- geometry -----------------------------------------------------------------------------------
def fwd(h):
    return pw.fwd(h)


def right_of(h):
    fx, fz = fwd(h)
    return fz, -fx


def box(x, z, h, length, width):
    """A footprint on the ground: centre, heading, length along h, width across."""
    return {"x": x, "z": z, "h": h % 360, "length": length, "width": width}


def box_rect(b):
    return pw.rect_corners(b["x"], b["z"], b["h"], b["length"], b["width"])


def car_rect(x, z, h, margin=0.0):
    return pw.rect_corners(x, z, h, CAR_LENGTH + 2 * margin, CAR_WIDTH + 2 * margin)


def with_headings(poses, keep_last=0):
    """Each pose faces the next one, so the car's footprint turns with the curves; the last
    `keep_last` poses (a manoeuvre's) keep their own headings."""
    out = []
    for i, (x, z, h) in enumerate(poses):
        if i >= len(poses) - keep_last:
            out.append((x, z, h))
            continue
        j = min(i + 1, len(poses) - 1)
        k = j - 1 if j == i else i
        dx, dz = poses[j][0] - poses[k][0], poses[j][1] - poses[k][1]
        if abs(dx) + abs(dz) > 1e-6:
            h = math.degrees(math.atan2(dx, dz)) % 360
        out.append((x, z, h))
    return out


# ---- choosing a route ---------------------------------------------------------------------------
def kinds_met(t, route):
    """The (junction kind, word) of each junction or roundabout the route crosses."""
    return [(t.junctions[turn.junction].kind, turn.turn) for turn in route.turns]


def fits(row, t, route):
    met = kinds_met(t, route)
    if len(met) != row["junctions"]:
        return False
    kind = row["kind"]
    if kind == "turn":
        return met[-1][0] == "lights" and met[-1][1] != "straight"
    if kind == "redlight":
        return any(k == "lights" and w == "straight" for k, w in met)
    if kind == "roundabout":
        return any(k == "roundabout" for k, _ in met)
    if kind == "route":
        return len({w for _, w in met}) >= min(2, len(met))
    return True


def free_spots(t, lane, row):
    """The free kerb bays of `lane` far enough along it; for bays between cars, those with a bay on
    either side (taken or not: the lesson parks its own cars in free ones)."""
    ln = t.lanes[lane]
    spots = [s for s in t.kerb_spots if s.lane == lane]
    out = []
    for i, s in enumerate(spots):
        if s.taken:
            continue
        along = along_lane(ln, s.x, s.z)
        if along < SPOT_MIN_S or along > ln.length - 8:
            continue
        if row["kind"] in ("parallel", "reverse") and not (0 < i < len(spots) - 1):
            continue
        if row["kind"] == "overtake" and along < OVERTAKE_BEFORE + 12:
            continue
        out.append((i, s, along))
    return out


def along_lane(ln, x, z):
    (x0, z0), (x1, z1) = ln.points[0], ln.points[-1]
    dx, dz = (x1 - x0) / ln.length, (z1 - z0) / ln.length
    return (x - x0) * dx + (z - z0) * dz


def candidates(row, t):
    """Every (route, last lane, spot) that fits the row, in an order of its own."""
    roads = sorted(n for n, ln in t.lanes.items() if ln.kind == "road")
    shift = (row["n"] * 7) % len(roads)
    roads = roads[shift:] + roads[:shift]
    k = row["junctions"]
    words = list(itertools.product(WORDS, repeat=k))
    wshift = (row["n"] * 5) % len(words)
    words = words[wshift:] + words[:wshift]
    for lane in roads:
        for w in words:
            try:
                route = t.route(lane, w)
            except (ValueError, KeyError, IndexError):
                continue
            if not fits(row, t, route):
                continue
            last = route.steps[-1][0]
            if t.lanes[last].kind != "road":
                continue
            spots = free_spots(t, last, row)
            if not spots:
                continue
            yield route, last, spots[len(spots) // 2]


def plan_lesson(row):
    variant = variant_of(row["n"])
    t = town(variant)
    tried = 0
    for route, last, (index, spot, along) in candidates(row, t):
        tried += 1
        plan = build_plan(row, t, route, last, index, spot, along)
        if not lesson_problems(plan, t):
            return plan
        if tried > 400:
            break
    raise SystemExit("career_lessons: lesson %d (%s, %d junctions): no route in %s fits"
                     % (row["n"], row["kind"], row["junctions"], scene_of(row["n"])))


def build_plan(row, t, route, last, index, spot, along):
    kind = row["kind"]
    variant = t.variant
    plan = {"row": row, "variant": variant, "fails": [], "triggers": [], "parked": [],
            "spot": (spot.x, spot.z, spot.heading), "start_lane": route.steps[0][0],
            "turns": [turn.turn for turn in route.turns], "last": last}
    # The distance along the whole route to the last lane's start.
    to_last = sum(b - a for _, a, b in route.steps[:-1])
    ln = t.lanes[last]
    h = spot.heading
    # Poses along the route from the start to where the car leaves the lane for the spot.
    if kind in ("parallel", "reverse"):
        leave = to_last + along
    else:
        leave = to_last + along - 9.0
    poses = []
    d = START_S
    while d < leave:
        poses.append(route.pose(d))
        d += ROUTE_STEP
    poses.append(route.pose(leave))
    if kind == "overtake":
        poses = overtake(poses, t, last, along - OVERTAKE_BEFORE)
    keep = 0
    bx, bz, _ = poses[-1]
    if kind in ("parallel", "reverse"):
        # The manoeuvre: the car's footprint slides from beside (or just past) the bay straight into
        # it; what it sweeps must be free of fail volumes and the cars either side, which the real
        # manoeuvre (backing in on full lock) keeps inside.
        steps = 12
        for i in range(1, steps + 1):
            u = i / steps
            poses.append((bx + (spot.x - bx) * u, bz + (spot.z - bz) * u, h))
        keep = steps + 1
    else:
        rx, rz = right_of(h)
        fx, fz = fwd(h)
        across = (spot.x - bx) * rx + (spot.z - bz) * rz
        ahead = (spot.x - bx) * fx + (spot.z - bz) * fz
        for i in range(1, 10):
            u = i / 9
            sm = (1 - math.cos(math.pi * u)) / 2
            poses.append((bx + fx * ahead * u + rx * across * sm, bz + fz * ahead * u + rz * across * sm, h))
    plan["route"] = with_headings(poses, keep)
    # Fail volumes: the oncoming lane of every street of the route, the town's pavements and blocks.
    for lane, _, _ in route.steps:
        if t.lanes[lane].kind != "road":
            continue
        opp = t.opposite(lane)
        gaps = []
        if kind == "overtake" and lane == last:
            at = along - OVERTAKE_BEFORE
            gaps.append((at - 12, at + 12))
        plan["fails"] += oncoming_boxes(t, lane, opp, gaps)
        plan["fails"] += pavement_boxes(t, lane)
    # Direction triggers before every junction and roundabout, the sign before the spot.
    for turn in route.turns:
        comp = {"right": "yon_sag", "left": "yon_sol", "straight": "yon_ileri"}[turn.turn]
        s0, s1 = max(0.0, turn.s - TRIGGER_BEFORE[0]), max(0.0, turn.s - TRIGGER_BEFORE[1])
        x, z, th = t.pose(turn.lane, (s0 + s1) / 2)
        plan["triggers"].append((comp, box(x, z, th, s1 - s0, townlib.LANE_W - 0.3)))
    s0 = max(2.0, along - 24.0)
    x, z, th = t.pose(last, s0 + 6.0)
    plan["triggers"].append(("yon_sign", box(x, z, th, 12.0, townlib.LANE_W - 0.3)))
    # The lesson's own cars.
    spots = [s for s in t.kerb_spots if s.lane == last]
    if kind in ("parallel", "reverse"):
        gap = row["gap"]
        parked_len = pw.PROPS["parked_car"].footprint[0]
        for side in (-1, 1):
            nb = spots[index + side]
            if nb.taken:
                continue  # the town's own parked car stands there already
            # Moved towards the spot so the free kerb either side of the car is `gap`.
            centre = townlib.KERB_BAY_L
            want = CAR_LENGTH / 2 + gap + parked_len / 2
            shift = max(0.0, centre - want)
            fx, fz = fwd(h)
            plan["parked"].append({"x": nb.x - side * fx * shift, "z": nb.z - side * fz * shift, "h": h})
    elif kind == "overtake":
        x, z, th = t.pose(last, along - OVERTAKE_BEFORE)
        plan["parked"].append({"x": x, "z": z, "h": th})
    plan["lights"] = [turn.junction for turn in route.turns if t.junctions[turn.junction].kind == "lights"]
    return plan


def oncoming_boxes(t, lane, opp, gaps):
    """The oncoming lane's box, drawn back FAIL_FROM_CENTRE from the centre line, cut at `gaps`
    (m along `lane`)."""
    ln = t.lanes[lane]
    (x0, z0), (x1, z1) = ln.points[0], ln.points[-1]
    h = math.degrees(math.atan2(x1 - x0, z1 - z0)) % 360
    fx, fz = fwd(h)
    rx, rz = right_of(h)
    width = townlib.LANE_W - FAIL_FROM_CENTRE
    offset = -(townlib.LANE_W / 2 + FAIL_FROM_CENTRE + width / 2)  # from this lane's centre line
    spans, s = [], 0.0
    for g0, g1 in sorted(gaps):
        if g0 > s:
            spans.append((s, min(g0, ln.length)))
        s = max(s, g1)
    if s < ln.length:
        spans.append((s, ln.length))
    out = []
    for a, b in spans:
        if b - a < 1.0:
            continue
        mid = (a + b) / 2
        cx, cz = x0 + fx * mid + rx * offset, z0 + fz * mid + rz * offset
        out.append(("oncoming", box(cx, cz, h, b - a, width)))
    return out


def pavement_boxes(t, lane):
    """The raised pavements either side of the street of `lane`, from behind the kerb to the blocks,
    between the street's two junction mouths (round a roundabout the blocks are cut back, so the
    volumes stop where the lanes do)."""
    ln = t.lanes[lane]
    (x0, z0), (x1, z1) = ln.points[0], ln.points[-1]
    h = math.degrees(math.atan2(x1 - x0, z1 - z0)) % 360
    fx, fz = fwd(h)
    rx, rz = right_of(h)
    width = townlib.PAVE_W - PAVEMENT_INSET
    near = townlib.LANE_W / 2 + townlib.STRIP_W + PAVEMENT_INSET  # the kerb side of this lane
    far = townlib.LANE_W / 2 + townlib.LANE_W + townlib.STRIP_W + PAVEMENT_INSET  # beyond the oncoming lane
    out = []
    for offset in (near + width / 2, -(far + width / 2)):
        mid = ln.length / 2
        cx, cz = x0 + fx * mid + rx * offset, z0 + fz * mid + rz * offset
        out.append(("pavement", box(cx, cz, h, ln.length, width)))
    return out


def overtake(poses, t, last, at):
    """The route swings into the oncoming lane past the car parked in the lane at `at` m."""
    ln = t.lanes[last]
    (x0, z0), (x1, z1) = ln.points[0], ln.points[-1]
    h = math.degrees(math.atan2(x1 - x0, z1 - z0)) % 360
    fx, fz = fwd(h)
    rx, rz = right_of(h)
    out = []
    for x, z, ph in poses:
        d = (x - x0) * fx + (z - z0) * fz
        across = (x - x0) * rx + (z - z0) * rz
        if abs(across) < 0.05 and -1 <= d <= ln.length + 1:
            u = abs(d - at)
            shift = townlib.LANE_W if u < 5 else townlib.LANE_W * (10 - u) / 5 if u < 10 else 0.0
            x, z = x - rx * shift, z - rz * shift
        out.append((x, z, ph))
    return out


# ---- checks -------------------------------------------------------------------------------------
def lesson_problems(plan, t):
    """What is wrong with a lesson: the route crossing a fail volume, a parked car or the town's
    solids; the spot or the start not free."""
    problems = []
    fails = [box_rect(b) for _, b in plan["fails"]]
    parked = [pw.rect_corners(p["x"], p["z"], p["h"], *pw.PROPS["parked_car"].footprint) for p in plan["parked"]]
    solids = parked + [r for r, _ in t.w.rects]
    for i, (x, z, h) in enumerate(plan["route"]):
        r = car_rect(x, z, h)
        if any(pw.rects_overlap(r, f) for f in fails):
            problems.append("route pose %d (%.1f, %.1f) enters a fail volume" % (i, x, z))
            break
        if any(pw.rects_overlap(r, s) for s in solids):
            problems.append("route pose %d (%.1f, %.1f) hits a solid" % (i, x, z))
            break
    sx, sz, sh = plan["spot"]
    if any(pw.rects_overlap(car_rect(sx, sz, sh, 0.2), s) for s in solids):
        problems.append("the spot is not free")
    x, z, h = plan["route"][0]
    if any(pw.rects_overlap(car_rect(x, z, h, 0.25), s) for s in solids):
        problems.append("the start is not free")
    return problems


# ---- writing --------------------------------------------------------------------------------------
def lesson_path(n):
    return "%s/lesson_%02d.json" % (LESSON_DIR, n)


def num(v):
    return pw.num(v)


def trigger_object(name, comp, b, tag=None):
    o = {"name": name, "transform": {"position": [num(b["x"]), 1.0, num(b["z"])], "rotation": [0, num(b["h"]), 0]},
         "components": [{"type": "BoxCollider", "isTrigger": True,
                         "size": [num(b["width"]), FAIL_HEIGHT, num(b["length"])]}]}
    if comp:
        o["components"].append({"type": comp})
    if tag:
        o["tag"] = tag
    return o


def lesson_mesh(plan):
    """The spot's coloured surface and outline, its tolerance square, a painted R before a bay to
    back into, and the route's painted arrows inside each direction trigger. (The beacon over the
    spot is the finish area the scene's FinishSpawner puts under "finish".)"""
    m = pw.Mesh()
    sx, sz, sh = plan["spot"]
    row = plan["row"]
    length, width = townlib.KERB_BAY_L, townlib.STRIP_W
    y = pw.SPOT_FILL_Y + 0.004
    m.flat_rect(sx, sz, sh, length - 0.2, width - 0.1, y, pw.PALETTE["spot_fill"], "lines")
    fx, fz = fwd(sh)
    rx, rz = right_of(sh)
    t = 0.15
    ly = pw.SPOT_LINE_Y + 0.004
    for s in (-1, 1):
        m.flat_rect(sx + fx * s * (length - 0.2 - t) / 2, sz + fz * s * (length - 0.2 - t) / 2, sh + 90,
                    width - 0.1, t, ly, pw.GLOW, "glow")
        m.flat_rect(sx + rx * s * (width - 0.1 - t) / 2, sz + rz * s * (width - 0.1 - t) / 2, sh, length - 0.2, t,
                    ly, pw.GLOW, "glow")
    d, t2 = DEGREE, 0.06
    for s in (-1, 1):
        m.flat_rect(sx + s * (d - t2 / 2), sz, 0, 2 * d, t2, ly, pw.GLOW, "glow")
        m.flat_rect(sx, sz + s * (d - t2 / 2), 90, 2 * d, t2, ly, pw.GLOW, "glow")
    if row["kind"] == "reverse":
        # "Back in": an R on the lane beside the bay, upright for a car passing it.
        bx, bz = sx - rx * BAY_OFFSET, sz - rz * BAY_OFFSET
        pw.letter_r(m, bx, bz, sh, 1.2, pw.GLOW, ly, "glow")
    for comp, b in plan["triggers"]:
        if comp == "yon_sign":
            continue
        turn = {"yon_sag": 90, "yon_sol": -90}.get(comp, 0)
        pw.arrow(m, b["x"], b["z"], b["h"], 3.0, pw.PALETTE["paint"], pw.PAINT_Y + 0.004, "lines")
        if turn:
            bfx, bfz = fwd(b["h"])
            pw.arrow(m, b["x"] + bfx * 2.4, b["z"] + bfz * 2.4, (b["h"] + turn) % 360, 1.6, pw.PALETTE["paint"],
                     pw.PAINT_Y + 0.004, "lines")
    return m


def lesson_template(plan):
    row = plan["row"]
    n = row["n"]
    sx, sz, sh = plan["spot"]
    x0, z0, h0 = plan["route"][0]
    rot = round(h0) % 360
    if abs(((h0 - rot + 180) % 360) - 180) > 1e-6:
        raise SystemExit("career_lessons: lesson %d: the start heading %.3f is not a whole degree" % (n, h0))
    children = [
        {"name": "finish", "transform": {"position": [num(sx), 0, num(sz)], "rotation": [0, num(sh % 360), 0]}},
        {"name": "start", "components": [{"type": "CarPosition", "carPos": [num(x0), START_HEIGHT, num(z0)],
                                          "rot": rot}]},
        {"name": "reward", "components": [{"type": "LevelMoney", "levelMoney": row["reward"]}]},
        # The town's red-light zones are switched on by their lights, so none of them may start with
        # the lesson, and a red light run in the lesson before would end this one at once. This zone
        # of the lesson's own, deep under the start where no car goes, starts with the lesson and
        # clears the flag, as every zone's start does.
        {"name": "RedLightStart", "transform": {"position": [num(x0), -50, num(z0)]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]}, {"type": "t_light_red"}]},
        {"name": "info", "components": [{"type": "CareerLesson", "goal": GOAL_KEYS[row["kind"]],
                                         "showcase": row["show"] or ""}]},
        {"name": "Markings", "components": [
            {"type": "MeshFilter", "mesh": "%s/lesson_%02d.obj" % (MESH_DIR, n)},
            {"type": "MeshRenderer", "materials": [MAT_DIR + "/lowpoly.json", MAT_DIR + "/marking_glow.json"],
             "castShadows": False}]},
    ]
    for i, (comp, b) in enumerate(plan["triggers"]):
        children.append(trigger_object("%s_%d" % (comp, i + 1), comp, b))
    for i, (which, b) in enumerate(plan["fails"]):
        children.append(trigger_object("fail_%s_%d" % (which, i + 1), None, b, tag="fail"))
    for i, p in enumerate(plan["parked"]):
        children.append({"prefab": pw.prop_prefab_path("parked_car", ["silver", "red", "navy", "teal"][(n + i) % 4]),
                         "name": "ParkedCar_%d" % (i + 1),
                         "transform": {"position": [num(p["x"]), 0, num(p["z"])],
                                       "rotation": [0, num(p["h"] % 360), 0]}})
    route = plan["route"]
    note = {
        "number": n, "scene": scene_of(n), "kind": row["kind"], "show": row["show"],
        "start_lane": plan["start_lane"], "turns": plan["turns"], "last_lane": plan["last"],
        "junctions": row["junctions"], "lights": plan["lights"], "traffic": row["traffic"], "gap": row["gap"],
        "reward": row["reward"], "spot": [num(sx), num(sz), num(sh % 360)], "start": [num(x0), num(z0), rot],
        "car": {"length": CAR_LENGTH, "width": CAR_WIDTH},
        "route": [[round(x, 3), round(z, 3), round(h % 360, 2)] for x, z, h in route[:-1:2]] +
                 [[round(route[-1][0], 3), round(route[-1][1], 3), round(route[-1][2] % 360, 2)]],
    }
    return {"name": "career_lesson_%02d" % n,
            "_about": "Career lesson %d, generated by tools/scenes/career_lessons.py from its LESSONS row." % n,
            "_lesson": note,
            "components": [{"type": "TrafficDensity", "cars": row["traffic"], "seed": n}],
            "children": children}


def plans():
    return [plan_lesson(row) for row in LESSONS]


def write_lessons(assets_dir):
    for p in plans():
        n = p["row"]["n"]
        lesson_mesh(p).write_obj(os.path.join(assets_dir, MESH_DIR, "lesson_%02d.obj" % n), ["lines", "glow"])
        pw.write_json(os.path.join(assets_dir, lesson_path(n)), lesson_template(p))


def lesson_list(scene):
    """The scene's career list: lesson n at index n - 1 where the parity rule opens `scene`, None
    elsewhere."""
    return [{"prefab": lesson_path(n)} if scene_of(n) == scene else None for n in range(1, 41)]


if __name__ == "__main__":
    for p in plans():
        r = p["row"]
        print("%2d %-7s %-10s %-9s %-28s traffic %2d reward %4d %s" % (
            r["n"], scene_of(r["n"]), r["kind"], p["start_lane"], ",".join(p["turns"]), r["traffic"], r["reward"],
            r["show"] or ""))
