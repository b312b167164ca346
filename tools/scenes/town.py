#!/usr/bin/env python3
"""The town of the career lessons: "Free_0" and "Free_1", two districts of one low-poly town.

Each district is a grid of roads round blocks of buildings. Every road is two-way with one 3.5 m lane
each way, a dashed centre line and a 2.3 m parking strip along each kerb (painted kerb bays in it,
some taken by parked cars), then a 3.5 m pavement with lamp posts, trees, benches and bins. Where
three or four roads meet there is a junction with traffic lights (a signal on a pole at the kerb and
one on an arm over the lane), a painted stop line and a zebra crossing on every approach; the corners
of the outer ring are plain bends; one node of each district is a single-lane roundabout with give-way
lines. A few blocks are car parks with painted bays. Traffic drives on the right.

    import town
    t = town.build_town(0)            # 0 = "Free_0", 1 = "Free_1" (a different district)
    objects = t.static_objects()      # the world: put them at the scene's root, as they are
    objects.append(t.traffic_object())  # ONE object "Traffic" (inactive; career play activates it)
    t.write_assets(assets_dir)        # meshes, materials and the traffic cars' prefabs

The scene's `level_secimi.spawner` names "Traffic". The static objects and "Traffic" refer to each
other by path ("Town/Signals/...", "Town/RedLightZones/..."), so both go in the same scene file with
the root names unchanged.

Layout API, for placing lessons (metres and degrees; +X right/east, +Z forward/north, a heading h
faces (sin h, 0, cos h), so 0 faces +Z and 90 faces +X):
  t.lanes                      {lane id: Lane}; road lanes are "B2>C2" (from node B2 towards C2),
                               turns through a junction "B2:A2>C2" (at B2, coming from A2, going
                               to C2), roundabout pieces "C2:ring3", "C2:in:B2", "C2:out:D2"
  t.pose(lane, s)              (x, z, heading) at s metres along the lane's centre line
  t.length(lane)               metres
  t.lane_box(lane)             (cx, cz, sx, sz): the axis box covering a road lane (a wrong-way zone
                               is the box of the lane opposite the player's: t.opposite(lane))
  t.opposite(lane)             "C2>B2" for "B2>C2"
  t.junctions                  {name: Junction}: kind "lights", "roundabout" or "bend", centre,
                               approaches {"N"/"E"/"S"/"W": the road lane arriving from there}
  t.route(start_lane, turns)   Route: turns is one word per junction or roundabout met on the way
                               ("left", "right", "straight"; at a roundabout "right" = first exit,
                               "straight" = second, "left" = third); bends are taken as they come.
                               route.steps: [(lane, s_from, s_to)], route.turns: [Turn(junction,
                               turn, lane, s)] where (lane, s) is the stop or give-way line before
                               the junction (a direction trigger goes a little before it),
                               route.pose(d) the pose d metres along the whole route, route.length
  t.kerb_spots                 [Spot(id, x, z, heading, lane, taken)]: parallel bays in the parking
                               strips, 6.0 x 2.3 m, heading = the traffic's along the kerb
  t.lot_bays                   [Spot(id, x, z, heading, lot, taken)]: 2.5 x 5.0 m bays in the car
                               parks, heading = facing into the bay (nose in)
  t.lots                       {name: (cx, cz, sx, sz, entrance (x, z, heading))}
  t.pavement_boxes             [(cx, cz, sx, sz)]: the raised pavements and blocks (fail zones)
  t.red_light_zones            {(junction, approach): (cx, cy, cz, sx, sy, sz)}: the trigger box just
                               past each stop line, across the whole approach half of the road
  t.stop_lines                 {(junction, approach): (lane, s)}
  t.static_objects(zone_component="t_light_red")   the zones' trigger component (None: bare triggers)

Lights. The town's lights run whether or not its traffic does (a checkpoint run and the free map have
none, and a light standing at green both ways looks broken): one TrafficLight per junction under
"Town/Lights", where each approach has its own green, then amber, then a short all-red, one approach
after another, so no two approaches are ever green together; each light starts at its own offset. A
light switches its approaches' red-light zones (objects with the "t_light_red" trigger component)
active only while that approach is red, and lights its lamps.

Traffic. "Traffic" carries the lane network (TrafficNetwork, which reads the lights) and the spawner
(TrafficSpawner). The spawner places the cars when it starts; a lesson sets its traffic with a component
on the level template's root:
  {"type": "TrafficDensity", "cars": 12, "seed": 3, "lanes": ["B2>C2", "C2>C1"]}
  cars   how many traffic cars (0 for none; default 30 without a TrafficDensity)
  seed   where they start and which way they turn (the same seed gives the same traffic)
  lanes  road lanes they start on (empty: any road lane; they drive the whole town from there)
Cars never start within 25 m of the player's car, nor of the start pose of the lesson's CarPosition.

Run it directly to print both districts' junctions and lane counts.
"""
import math
import os

import parking_world as pw
from parking_world import Mesh, PALETTE, fwd, num

LANE_W = 3.5  # m, one lane
STRIP_W = 2.3  # m, the parking strip along each kerb
HALF = LANE_W + STRIP_W  # m, kerb to road centre
LANE_OFF = LANE_W / 2  # m, lane centre from road centre
PAVE_W = 3.5  # m of pavement behind the kerb
KERB_H = 0.15  # m
PAINT_Y = 0.006  # markings above the road
SLAB_Y = KERB_H  # top of pavements and blocks (drawn raised; the driving ground is flat at 0)
# Surfaces drawn over the slab stand this far above it, so they stay clean seen from far away.
COURT_UP = 0.02
LOT_Y, LOT_PAINT_Y = 0.003, 0.01  # a car park is at the road's level
ZEBRA_FROM, ZEBRA_TO = HALF + 0.8, HALF + 3.8  # m from a junction's centre
STOP_AT = HALF + 4.6  # m from a junction's centre: the stop line (lane ends there)
BEND_AT = HALF + 0.5  # m from a bend's centre: where its lanes end
RING_R = 13.0  # m, the roundabout lane's centre line
ISLAND_R = 10.2  # m, the central island's kerb
RING_OUT = 16.2  # m, the ring's outer edge
YIELD_AT = 24.0  # m from a roundabout's centre: the give-way line
RB_ZEBRA = (25.0, 28.0)
RB_ATTACH = 27.0  # degrees round the ring between an arm's axis and its entry (or exit) point
RB_CLEAR = 27.0  # the slab corners round a roundabout are cut back to this (u + v >= RB_CLEAR * sqrt 2)

ROAD_SPEED = 11.0  # m/s (40 km/h) on straight road; bends are slowed by the cars themselves
TURN_SPEED = 8.0  # m/s cap through junctions
RING_SPEED = 7.0  # m/s cap on the roundabout
KERB_BAY_L, KERB_BAY_W = 6.0, STRIP_W
LOT_BAY_W, LOT_BAY_D = 2.5, 5.0
CAR_CLEAR = 10.0  # m kept free of kerb bays beyond each zebra / lane end

# Light timing, seconds: each approach in turn has GREEN, AMBER, then ALL_RED before the next.
GREEN, AMBER, ALL_RED = 9.0, 3.0, 2.0

MESH_DIR = "meshes/town"
MAT_DIR = "materials/town"
CAR_DIR = "prefabs/traffic"
LOWPOLY = pw.MAT_DIR + "/lowpoly.json"
TRAFFIC_PAINTS = ("silver", "grey", "navy", "red", "beige", "teal")
LAMP_COLOURS = {"red": "#FF3B30", "amber": "#FFB020", "green": "#3BE27A"}
LENS_DARK = "#2A2E33"
TOWN_PALETTE = {
    "road": "#555B66",
    "ring": "#5B616C",
    "lot": "#646B78",
    "slab": "#CFCAC0",
    "court": "#9CC46C",
    "island": "#7DB653",
    "signal": "#2F3338",
    "pole": "#5C6470",
    "bench": "#9B6B43",
    "bin": "#3E7D4F",
    "yellow": "#F2C230",
}
BUILDING_SEEDS = 11  # offsets the building colours of district 1 from district 0

# The districts. Nodes sit on a grid (columns A, B, ... from west, rows 1, 2, ... from south); every
# pair of neighbours is joined by a road. The node at ROUNDABOUT is a roundabout, the corners of the
# grid are bends and every other node is a junction with lights. LOTS names the blocks (by their
# south-west node) that are car parks; the other blocks are built up.
DISTRICTS = [
    {"name": "Free_0", "xs": [-105.0, -35.0, 35.0, 105.0], "zs": [-60.0, 0.0, 60.0], "roundabout": "C2",
     "lots": ["A2"], "light_offsets": 3.0},
    {"name": "Free_1", "xs": [-70.0, 0.0, 70.0], "zs": [-95.0, -30.0, 30.0, 95.0], "roundabout": "B3",
     "lots": ["A1"], "light_offsets": 5.0},
]

DIRS = {"N": (0.0, 1.0), "E": (1.0, 0.0), "S": (0.0, -1.0), "W": (-1.0, 0.0)}
OPPOSITE = {"N": "S", "S": "N", "E": "W", "W": "E"}


def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz)) % 360


def right_of(dx, dz):
    """The unit vector to the right of a direction (drive on the right)."""
    return dz, -dx


def bezier(p0, p1, p2, p3, n):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return out


def curve(p0, h0, p3, h3):
    """A smooth lane from p0 (heading h0) to p3 (heading h3): a cubic with handles a little over half
    the chord, close to a circular arc for a quarter turn."""
    chord = math.hypot(p3[0] - p0[0], p3[1] - p0[1])
    turn = abs(((h3 - h0 + 180) % 360) - 180)
    if turn < 1:
        return [p0, p3]
    k = chord * (0.39 if turn <= 95 else 0.45)
    d0, d3 = fwd(h0), fwd(h3)
    n = max(4, int(chord / 1.0))
    return bezier(p0, (p0[0] + d0[0] * k, p0[1] + d0[1] * k), (p3[0] - d3[0] * k, p3[1] - d3[1] * k), p3, n)


def polyline_length(pts):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]))


class Lane:
    """A centre line cars follow, in driving order. kind: road, turn, bend, entry, ring, exit."""

    def __init__(self, name, points, kind, speed, node=None):
        self.name, self.points, self.kind, self.speed, self.node = name, points, kind, speed, node
        self.next = []  # lane ids, in a fixed order
        self.light = None  # (junction, approach) when the lane ends at a stop line with lights
        self.yield_to = None  # roundabout name when it ends at a give-way line
        self.ring_at = None  # ring coordinate (m round the ring) of the start of a ring lane
        self.merge_at = None  # ring coordinate where the entry that follows this lane joins the ring
        self.length = polyline_length(points)

    def pose(self, s):
        s = max(0.0, min(self.length, s))
        pts = self.points
        for a, b in zip(pts, pts[1:]):
            seg = math.hypot(b[0] - a[0], b[1] - a[1])
            if s <= seg or b is pts[-1]:
                t = 0 if seg == 0 else min(1.0, s / seg)
                return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, heading_of(b[0] - a[0], b[1] - a[1])
            s -= seg
        return pts[-1][0], pts[-1][1], 0.0


class Junction:
    def __init__(self, name, kind, x, z):
        self.name, self.kind, self.x, self.z = name, kind, x, z
        self.arms = {}  # direction -> neighbour node name
        self.approaches = {}  # direction the traffic comes from -> road lane id ending here


class Spot:
    def __init__(self, id, x, z, heading, where, taken):
        self.id, self.x, self.z, self.heading, self.taken = id, x, z, heading, taken
        self.lane = where  # the lane beside a kerb bay, or the car park's name for a lot bay
        self.lot = where

    def __repr__(self):
        return "Spot(%s, %.1f, %.1f, %d%s)" % (self.id, self.x, self.z, self.heading, ", taken" if self.taken else "")


class Turn:
    def __init__(self, junction, turn, lane, s):
        self.junction, self.turn, self.lane, self.s = junction, turn, lane, s

    def __repr__(self):
        return "Turn(%s, %s, %s, %.1f)" % (self.junction, self.turn, self.lane, self.s)


class Route:
    def __init__(self, town, steps, turns):
        self.town, self.steps, self.turns = town, steps, turns
        self.length = sum(b - a for _, a, b in steps)

    def pose(self, d):
        for lane, a, b in self.steps:
            if d <= b - a:
                return self.town.pose(lane, a + d)
            d -= b - a
        lane, _, b = self.steps[-1]
        return self.town.pose(lane, b)


# An opening in a district's outer row of buildings, where a road of the open map leaves the ring road:
# as wide as a road, with a little room each side (no buildings, lamp posts or parked cars in it).
GATE_HALF = HALF + 2.0  # m from the gate's axis


class Town:
    def __init__(self, variant, gates=(), prefix=None, mesh_dir=MESH_DIR):
        """`gates`: openings in the outer row, (side, at): side "N", "E", "S" or "W", `at` the x (north,
        south) or z (east, west) of the opening's axis in the district's frame. `prefix` and `mesh_dir`
        put its meshes apart from the career towns' (needed with gates)."""
        if variant not in (0, 1):
            raise ValueError("build_town: variant must be 0 (Free_0) or 1 (Free_1), not %r" % (variant,))
        self.variant = variant
        self.d = DISTRICTS[variant]
        self.name = self.d["name"]
        self.prefix = prefix or self.name.lower()
        self.mesh_dir = mesh_dir
        self.gates = tuple(gates)
        for side, _ in self.gates:
            if side not in DIRS:
                raise ValueError("Town: a gate's side is N, E, S or W, not %r" % (side,))
        self.junctions = {}
        self.lanes = {}
        self.roads = []  # (a, b): node names, a west/south of b
        self.kerb_spots = []
        self.lot_bays = []
        self.lots = {}
        self.pavement_boxes = []
        self.red_light_zones = {}
        self.stop_lines = {}
        self.roundabouts = {}  # name -> (cx, cz, circumference)
        self.w = pw.WorldBuilder()
        self._layout()
        self._lanes()
        self.check_lanes()
        self._build_world()

    # ---- layout ------------------------------------------------------------------------------------
    def _layout(self):
        xs, zs = self.d["xs"], self.d["zs"]
        for i, x in enumerate(xs):
            for j, z in enumerate(zs):
                name = "%s%d" % ("ABCDEFG"[i], j + 1)
                corner = i in (0, len(xs) - 1) and j in (0, len(zs) - 1)
                kind = "roundabout" if name == self.d["roundabout"] else ("bend" if corner else "lights")
                self.junctions[name] = Junction(name, kind, x, z)
        for i in range(len(xs)):
            for j in range(len(zs)):
                a = "%s%d" % ("ABCDEFG"[i], j + 1)
                if i + 1 < len(xs):
                    b = "%s%d" % ("ABCDEFG"[i + 1], j + 1)
                    self.roads.append((a, b))
                    self.junctions[a].arms["E"] = b
                    self.junctions[b].arms["W"] = a
                if j + 1 < len(zs):
                    b = "%s%d" % ("ABCDEFG"[i], j + 2)
                    self.roads.append((a, b))
                    self.junctions[a].arms["N"] = b
                    self.junctions[b].arms["S"] = a

    def mouth(self, node):
        """How far from a node's centre its lanes end."""
        k = self.junctions[node].kind
        return {"lights": STOP_AT, "bend": BEND_AT, "roundabout": YIELD_AT}[k]

    def _road_lane(self, a, b):
        ja, jb = self.junctions[a], self.junctions[b]
        dx, dz = jb.x - ja.x, jb.z - ja.z
        ln = math.hypot(dx, dz)
        dx, dz = dx / ln, dz / ln
        rx, rz = right_of(dx, dz)
        ea, eb = self.mouth(a), self.mouth(b)
        p0 = (ja.x + dx * ea + rx * LANE_OFF, ja.z + dz * ea + rz * LANE_OFF)
        p1 = (jb.x - dx * eb + rx * LANE_OFF, jb.z - dz * eb + rz * LANE_OFF)
        lane = Lane("%s>%s" % (a, b), [p0, p1], "road", ROAD_SPEED)
        self.lanes[lane.name] = lane
        # Arriving at b from the direction of a.
        came = [d for d, n in jb.arms.items() if n == a][0]
        jb.approaches[came] = lane.name

    def _lanes(self):
        for a, b in self.roads:
            self._road_lane(a, b)
            self._road_lane(b, a)
        for j in self.junctions.values():
            if j.kind == "roundabout":
                self._roundabout(j)
            else:
                self._junction(j)

    def _junction(self, j):
        for came, lane_in in sorted(j.approaches.items()):
            li = self.lanes[lane_in]
            x0, z0, h0 = li.pose(li.length)
            for go, nb in sorted(j.arms.items()):
                if go == came:
                    continue  # no U-turns
                lo = self.lanes["%s>%s" % (j.name, nb)]
                x1, z1, h1 = lo.pose(0)
                name = "%s:%s>%s" % (j.name, lane_in.split(">")[0], nb)
                kind = "bend" if j.kind == "bend" else "turn"
                lane = Lane(name, curve((x0, z0), h0, (x1, z1), h1), kind, TURN_SPEED, j.name)
                lane.next = [lo.name]
                self.lanes[name] = lane
                li.next.append(name)
            if j.kind == "lights":
                li.light = (j.name, came)
                self.stop_lines[(j.name, came)] = (lane_in, li.length)
                self._zone(j, came)

    def _zone(self, j, came):
        """The red-light zone: from the stop line 3 m into the junction mouth, across the approach
        half of the road (lane and parking strip), 2.5 m tall."""
        ddx, ddz = DIRS[came]  # from the centre towards where the traffic comes from
        hx, hz = -ddx, -ddz  # the traffic's direction
        rx, rz = right_of(hx, hz)
        along = STOP_AT - 1.5
        cx = j.x + ddx * along + rx * HALF / 2
        cz = j.z + ddz * along + rz * HALF / 2
        sx, sz = (3.0, HALF) if ddx else (HALF, 3.0)
        self.red_light_zones[(j.name, came)] = (cx, 1.25, cz, sx, 2.5, sz)

    def _roundabout(self, j):
        circ = 2 * math.pi * RING_R
        self.roundabouts[j.name] = (j.x, j.z, circ)
        points = []  # (angle degrees, kind, direction)
        for d in j.arms:
            phi = math.degrees(math.atan2(DIRS[d][1], DIRS[d][0]))
            points.append(((phi + RB_ATTACH) % 360, "in", d))
            points.append(((phi - RB_ATTACH) % 360, "out", d))
        points.sort()

        def ring_pt(theta):
            t = math.radians(theta)
            return (j.x + RING_R * math.cos(t), j.z + RING_R * math.sin(t))

        def ring_heading(theta):
            t = math.radians(theta)
            return heading_of(-math.sin(t), math.cos(t))

        ring_names = []
        for k, (theta, _, _) in enumerate(points):
            nxt = points[(k + 1) % len(points)][0]
            span = (nxt - theta) % 360
            n = max(3, int(span / 6))
            pts = [ring_pt(theta + span * i / n) for i in range(n + 1)]
            lane = Lane("%s:ring%d" % (j.name, k), pts, "ring", RING_SPEED, j.name)
            lane.ring_at = math.radians(theta) * RING_R
            self.lanes[lane.name] = lane
            ring_names.append(lane.name)
        for k, (theta, kind, d) in enumerate(points):
            here = ring_names[k]
            before = ring_names[k - 1]
            self.lanes[before].next.append(here)
            nb = j.arms[d]
            if kind == "in":
                li = self.lanes[j.approaches[d]]
                x0, z0, h0 = li.pose(li.length)
                lane = Lane("%s:in:%s" % (j.name, nb), curve((x0, z0), h0, ring_pt(theta), ring_heading(theta)),
                            "entry", RING_SPEED, j.name)
                lane.next = [here]
                self.lanes[lane.name] = lane
                li.next = [lane.name]
                li.yield_to = j.name
                li.merge_at = math.radians(theta) * RING_R
                self.stop_lines[(j.name, d)] = (li.name, li.length)
            else:
                lo = self.lanes["%s>%s" % (j.name, nb)]
                x1, z1, h1 = lo.pose(0)
                lane = Lane("%s:out:%s" % (j.name, nb), curve(ring_pt(theta), ring_heading(theta), (x1, z1), h1),
                            "exit", RING_SPEED, j.name)
                lane.next = [lo.name]
                self.lanes[lane.name] = lane
                self.lanes[before].next.append(lane.name)  # after the ring's own continuation

    def on_road(self, x, z):
        """Whether a ground point is on the carriageway (kerb to kerb, junctions, the ring)."""
        for j in self.junctions.values():
            if j.kind == "roundabout":
                r = math.hypot(x - j.x, z - j.z)
                if r < ISLAND_R:
                    return False
                if r <= RING_OUT:
                    return True
        for a, b in self.roads:
            (x0, z0), (x1, z1) = self.node(a), self.node(b)
            if z0 == z1 and x0 - HALF <= x <= x1 + HALF and abs(z - z0) <= HALF:
                return True
            if x0 == x1 and z0 - HALF <= z <= z1 + HALF and abs(x - x0) <= HALF:
                return True
        return False

    def check_lanes(self):
        """Every lane, with a traffic car's footprint (4.3 x 1.85 m) every half metre along it, stays on
        the carriageway; and every lane leads somewhere."""
        for name, lane in self.lanes.items():
            if not lane.next:
                raise ValueError("%s: lane %s leads nowhere" % (self.name, name))
            s = 0.0
            while s <= lane.length:
                x, z, h = lane.pose(s)
                for cx, cz in pw.rect_corners(x, z, h, 4.3, 1.85):
                    if not self.on_road(cx, cz):
                        raise ValueError("%s: a car on lane %s at %.1f m reaches off the road at (%.2f, %.2f)"
                                         % (self.name, name, s, cx, cz))
                s += 0.5

    # ---- the API -----------------------------------------------------------------------------------
    def pose(self, lane, s):
        return self.lanes[lane].pose(s)

    def length(self, lane):
        return self.lanes[lane].length

    def opposite(self, lane):
        a, b = lane.split(">")
        return "%s>%s" % (b, a)

    def lane_box(self, lane):
        ln = self.lanes[lane]
        (x0, z0), (x1, z1) = ln.points[0], ln.points[-1]
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        if abs(x1 - x0) > abs(z1 - z0):
            return cx, cz, abs(x1 - x0), LANE_W
        return cx, cz, LANE_W, abs(z1 - z0)

    def route(self, start_lane, turns):
        """The lanes from the start of start_lane through the given turns, ending at the end of the
        road lane after the last turn."""
        turns = list(turns)
        steps, out = [], []
        lane = self.lanes[start_lane]
        while True:
            steps.append((lane.name, 0.0, lane.length))
            if lane.kind != "road":
                lane = self.lanes[lane.next[0]]
                continue
            end = lane.name.split(">")[1]
            j = self.junctions[end]
            if j.kind == "bend":
                lane = self.lanes[lane.next[0]]
                continue
            if not turns:
                return Route(self, steps, out)
            word = turns.pop(0)
            out.append(Turn(j.name, word, lane.name, lane.length))
            came = [d for d, n in j.arms.items() if n == lane.name.split(">")[0]][0]
            h_in = heading_of(-DIRS[came][0], -DIRS[came][1])
            want = {"straight": 0, "right": 90, "left": 270}.get(word)
            if want is None:
                raise ValueError("route: unknown turn %r (left, right or straight)" % word)
            target = None
            for go, nb in j.arms.items():
                if go != came and round((heading_of(*DIRS[go]) - h_in) % 360) == want:
                    target = nb
            if target is None:
                raise ValueError("route: no %s turn at %s coming from %s" % (word, j.name, came))
            if j.kind == "lights":
                lane = self.lanes["%s:%s>%s" % (j.name, lane.name.split(">")[0], target)]
                continue
            # Round the ring to the exit towards target.
            lane = self.lanes[lane.next[0]]  # the entry
            steps.append((lane.name, 0.0, lane.length))
            lane = self.lanes[lane.next[0]]
            exit_name = "%s:out:%s" % (j.name, target)
            while exit_name not in lane.next:
                steps.append((lane.name, 0.0, lane.length))
                lane = self.lanes[lane.next[0]]
            steps.append((lane.name, 0.0, lane.length))
            lane = self.lanes[exit_name]

    # ---- the world ---------------------------------------------------------------------------------
    def _build_world(self):
        self._ground_and_roads()
        self._markings()
        self._blocks()
        self._signals()
        self._kerb_bays()

    def node(self, name):
        j = self.junctions[name]
        return j.x, j.z

    def _ground_and_roads(self):
        g = self.w.mesh("Ground")
        xs, zs = self.d["xs"], self.d["zs"]
        cx, cz = (xs[0] + xs[-1]) / 2, (zs[0] + zs[-1]) / 2
        g.flat_rect(cx, cz, 0, 520, 520, -0.03, PALETTE["grass"])
        for a, b in self.roads:
            (x0, z0), (x1, z1) = self.node(a), self.node(b)
            if z0 == z1:
                g.flat_rect((x0 + x1) / 2, z0, 90, x1 - x0, 2 * HALF, 0.0, TOWN_PALETTE["road"])
            else:
                g.flat_rect(x0, (z0 + z1) / 2, 0, z1 - z0, 2 * HALF, 0.0, TOWN_PALETTE["road"])
        for j in self.junctions.values():
            if j.kind == "roundabout":
                self._ring_surface(g, j)
        self.w.colliders["Ground"] = [((cx, -0.5, cz), (520, 1, 520))]

    def _ring_surface(self, g, j):
        n = 48
        for i in range(n):
            a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
            quad = [(j.x + r * math.cos(a), j.z + r * math.sin(a)) for r, a in
                    ((ISLAND_R, a0), (RING_OUT, a0), (RING_OUT, a1), (ISLAND_R, a1))]
            g.flat_poly(quad, 0.001, TOWN_PALETTE["ring"])
        # The island: a raised kerb ring and grass, a few trees and a flower bed.
        k = self.w.mesh("Island")
        k.frustum(j.x, j.z, 0.0, KERB_H, ISLAND_R, ISLAND_R, 36, PALETTE["kerb"], top=TOWN_PALETTE["island"])
        k.frustum(j.x, j.z, KERB_H, KERB_H + 0.25, 3.2, 3.0, 16, PALETTE["kerb"], top="#D96C8A")
        for i in range(5):
            a = 2 * math.pi * i / 5 + 0.4
            self.w.mesh("Trees").extend(pw.tree_mesh(seed=40 + i, scale=0.8 + 0.06 * i),
                                        j.x + 6.5 * math.cos(a), KERB_H, j.z + 6.5 * math.sin(a), h=i * 61)
        self.w.colliders.setdefault("Island", []).append(((j.x, 0.6, j.z), (8.0, 1.2, 8.0)))

    def _markings(self):
        p = self.w.mesh("Paint")
        white, yellow = PALETTE["paint"], TOWN_PALETTE["yellow"]
        for a, b in self.roads:
            ja, jb = self.junctions[a], self.junctions[b]
            horizontal = ja.z == jb.z
            ea, eb = self.mouth(a), self.mouth(b)
            if horizontal:
                s0, s1, fixed = ja.x + ea, jb.x - eb, ja.z
            else:
                s0, s1, fixed = ja.z + ea, jb.z - eb, ja.x

            def rect(along, across, length, width, col):
                if horizontal:
                    p.flat_rect(along, fixed + across, 90, length, width, PAINT_Y, col)
                else:
                    p.flat_rect(fixed + across, along, 0, length, width, PAINT_Y, col)

            # Centre dashes, and a solid centre line over the last 12 m before each junction.
            s = s0 + 12.0
            while s + 3.0 < s1 - 12.0:
                rect(s + 1.5, 0.0, 3.0, 0.14, white)
                s += 7.0
            rect(s0 + 6.0, 0.0, 12.0, 0.14, white)
            rect(s1 - 6.0, 0.0, 12.0, 0.14, white)
            # Edge lines between the lanes and the parking strips.
            for side in (-1, 1):
                rect((s0 + s1) / 2, side * LANE_W, s1 - s0, 0.12, white)
        for j in self.junctions.values():
            for came in j.arms:
                ddx, ddz = DIRS[came]
                hx, hz = -ddx, -ddz
                rx, rz = right_of(hx, hz)
                if j.kind == "bend":
                    continue
                if j.kind == "lights":
                    z0, z1, stop = ZEBRA_FROM, ZEBRA_TO, STOP_AT
                else:
                    z0, z1, stop = RB_ZEBRA[0], RB_ZEBRA[1], YIELD_AT
                # Zebra stripes across the whole road.
                mid = (z0 + z1) / 2
                n = 11
                for i in range(n):
                    off = -HALF + 0.5 + i * (2 * HALF - 1.0) / (n - 1)
                    x = j.x + ddx * mid + (-ddz) * off
                    z = j.z + ddz * mid + ddx * off
                    p.flat_rect(x, z, heading_of(ddx, ddz), z1 - z0, 0.55, PAINT_Y, white)
                # The stop line (solid) or the give-way line (dashes) across the approach lane.
                sx = j.x + ddx * (stop + 0.2) + rx * LANE_OFF
                sz = j.z + ddz * (stop + 0.2) + rz * LANE_OFF
                if j.kind == "lights":
                    p.flat_rect(sx, sz, heading_of(ddx, ddz), 0.4, LANE_W, PAINT_Y + 0.001, white)
                else:
                    for i in range(5):
                        off = -LANE_W / 2 + 0.35 + i * (LANE_W - 0.7) / 4
                        p.flat_rect(sx + rx * off, sz + rz * off, heading_of(ddx, ddz), 0.3, 0.45,
                                    PAINT_Y + 0.001, white)
                    # A painted give-way triangle before the line.
                    tx, tz = sx + ddx * 4.0, sz + ddz * 4.0
                    tip = (tx - ddx * 1.2, tz - ddz * 1.2)
                    p.flat_poly([tip, (tx + ddx * 1.2 + rx * 0.8, tz + ddz * 1.2 + rz * 0.8),
                                 (tx + ddx * 1.2 - rx * 0.8, tz + ddz * 1.2 - rz * 0.8)], PAINT_Y, white)
                # Yellow zig-zag keep-clear on the parking strip near the junction (no bays there).
                for side in (1, -1):
                    along0 = (z1 if j.kind != "bend" else BEND_AT) + 0.5
                    for i in range(4):
                        a0 = along0 + i * 2.0
                        off = side * (LANE_W + STRIP_W / 2) + (0.5 if i % 2 else -0.5) * side
                        x = j.x + ddx * (a0 + 1.0) + (-ddz) * off
                        z = j.z + ddz * (a0 + 1.0) + ddx * off
                        p.flat_rect(x, z, heading_of(ddx, ddz) + (25 if i % 2 else -25) * side, 2.2, 0.12,
                                    PAINT_Y, yellow)
            if j.kind == "roundabout":
                # The ring's edge lines.
                n = 48
                for r in (ISLAND_R + 0.35, RING_OUT - 0.35):
                    for i in range(n):
                        if i % 2:
                            continue
                        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
                        xa, za = j.x + r * math.cos(a0), j.z + r * math.sin(a0)
                        xb, zb = j.x + r * math.cos(a1), j.z + r * math.sin(a1)
                        p.flat_rect((xa + xb) / 2, (za + zb) / 2, heading_of(xb - xa, zb - za),
                                    math.hypot(xb - xa, zb - za), 0.14, PAINT_Y, white)

    def _blocks(self):
        xs, zs = self.d["xs"], self.d["zs"]
        lots = set(self.d["lots"])
        rb = [j for j in self.junctions.values() if j.kind == "roundabout"]
        seed = self.variant * BUILDING_SEEDS
        # Inner blocks.
        for i in range(len(xs) - 1):
            for j in range(len(zs) - 1):
                x0, x1 = xs[i] + HALF, xs[i + 1] - HALF
                z0, z1 = zs[j] + HALF, zs[j + 1] - HALF
                name = "%s%d" % ("ABCDEFG"[i], j + 1)
                cut = []
                for r in rb:
                    for cxn, czn in ((x0 - HALF, z0 - HALF), (x1 + HALF, z0 - HALF), (x0 - HALF, z1 + HALF),
                                     (x1 + HALF, z1 + HALF)):
                        if abs(cxn - r.x) < 1e-6 and abs(czn - r.z) < 1e-6:
                            cut.append((r.x, r.z))
                if name in lots:
                    self._lot_slab(x0, x1, z0, z1)
                else:
                    self._slab(x0, x1, z0, z1, cut)
                if name in lots:
                    if cut:
                        raise ValueError("%s: block %s is a car park but touches the roundabout" % (self.name, name))
                    self._lot(name, x0, x1, z0, z1, cut)
                else:
                    seed = self._built_block(x0, x1, z0, z1, cut, seed)
                self._pavement_furniture(x0, x1, z0, z1, cut)
        # The outer ring: a pavement and a row of buildings facing the ring road.
        ox0, ox1, oz0, oz1 = xs[0] - HALF, xs[-1] + HALF, zs[0] - HALF, zs[-1] + HALF
        bands = [(ox0 - PAVE_W - 14, ox1 + PAVE_W + 14, oz1, oz1 + PAVE_W + 14, 180),  # north, facing south
                 (ox0 - PAVE_W - 14, ox1 + PAVE_W + 14, oz0 - PAVE_W - 14, oz0, 0),
                 (ox1, ox1 + PAVE_W + 14, oz0, oz1, 270),
                 (ox0 - PAVE_W - 14, ox0, oz0, oz1, 90)]
        for bx0, bx1, bz0, bz1, face in bands:
            for px0, px1, pz0, pz1 in self._gated(bx0, bx1, bz0, bz1, face):
                self._slab(px0, px1, pz0, pz1, [], pavement_only=True)
                seed = self._row(px0, px1, pz0, pz1, face, seed)
        self._outer_furniture(ox0, ox1, oz0, oz1)

    def _gated(self, x0, x1, z0, z1, face):
        """The pieces of an outer band left beside the gates on its side."""
        side = {180: "N", 0: "S", 270: "E", 90: "W"}[face]
        along_x = face in (0, 180)
        lo, hi = (x0, x1) if along_x else (z0, z1)
        pieces = []
        for at in sorted(a for s, a in self.gates if s == side):
            if at - GATE_HALF > lo:
                pieces.append((lo, at - GATE_HALF))
            lo = max(lo, at + GATE_HALF)
        if hi > lo:
            pieces.append((lo, hi))
        return [(a, b, z0, z1) if along_x else (x0, x1, a, b) for a, b in pieces]

    def near_gate(self, x, z, margin=0.0):
        """Whether a ground point lies in a gate's opening (its axis +- GATE_HALF + margin), from the
        ring road's middle outwards."""
        xs, zs = self.d["xs"], self.d["zs"]
        for side, at in self.gates:
            reach = GATE_HALF + margin
            if side == "N" and z >= zs[-1] and abs(x - at) < reach:
                return True
            if side == "S" and z <= zs[0] and abs(x - at) < reach:
                return True
            if side == "E" and x >= xs[-1] and abs(z - at) < reach:
                return True
            if side == "W" and x <= xs[0] and abs(z - at) < reach:
                return True
        return False

    def _slab(self, x0, x1, z0, z1, cut, pavement_only=False):
        """A raised block: pavement all over (buildings and courts sit on it), corners cut back round a
        roundabout."""
        m = self.w.mesh("Blocks")
        poly = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        for (rx, rz) in cut:
            sx = 1 if x0 >= rx else -1
            sz = 1 if z0 >= rz else -1
            poly = clip(poly, lambda x, z: sx * (x - rx) + sz * (z - rz) - RB_CLEAR * math.sqrt(2))
        self.pavement_boxes.append(((x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0))
        top = [(x, SLAB_Y, z) for x, z in poly]
        m.face(top, TOWN_PALETTE["slab"], outward=("dir", 0, 1, 0))
        for i in range(len(poly)):
            (ax, az), (bx, bz) = poly[i], poly[(i + 1) % len(poly)]
            cxm, czm = sum(p[0] for p in poly) / len(poly), sum(p[1] for p in poly) / len(poly)
            m.face([(ax, 0, az), (bx, 0, bz), (bx, SLAB_Y, bz), (ax, SLAB_Y, az)], PALETTE["kerb"],
                   outward=(cxm, SLAB_Y / 2, czm))
        if not pavement_only:
            # The court inside the pavement band.
            ix0, ix1, iz0, iz1 = x0 + PAVE_W, x1 - PAVE_W, z0 + PAVE_W, z1 - PAVE_W
            court = [(ix0, iz0), (ix1, iz0), (ix1, iz1), (ix0, iz1)]
            for (rx, rz) in cut:
                sx = 1 if x0 >= rx else -1
                sz = 1 if z0 >= rz else -1
                court = clip(court, lambda x, z: sx * (x - rx) + sz * (z - rz) - RB_CLEAR * math.sqrt(2) - PAVE_W * 1.4)
            m.flat_poly(court, SLAB_Y + COURT_UP, TOWN_PALETTE["court"])

    def _lot_slab(self, x0, x1, z0, z1):
        """A car park's block: only the pavement band round it is raised; the park itself is at the
        road's level (where the cars drive), with a 7 m drive through the south band."""
        m = self.w.mesh("Blocks")
        ex = (x0 + x1) / 2
        bands = [(x0, x1, z1 - PAVE_W, z1), (x0, x0 + PAVE_W, z0 + PAVE_W, z1 - PAVE_W),
                 (x1 - PAVE_W, x1, z0 + PAVE_W, z1 - PAVE_W), (x0, ex - 3.5, z0, z0 + PAVE_W),
                 (ex + 3.5, x1, z0, z0 + PAVE_W)]
        for bx0, bx1, bz0, bz1 in bands:
            m.box((bx0 + bx1) / 2, SLAB_Y / 2, (bz0 + bz1) / 2, bx1 - bx0, SLAB_Y, bz1 - bz0, PALETTE["kerb"],
                  top=TOWN_PALETTE["slab"])
            self.pavement_boxes.append(((bx0 + bx1) / 2, (bz0 + bz1) / 2, bx1 - bx0, bz1 - bz0))

    def _clear_of_cut(self, cut, x, z, r):
        for (rx, rz) in cut:
            u, v = abs(x - rx), abs(z - rz)
            if u + v < RB_CLEAR * math.sqrt(2) + r * 1.5:
                return False
        return True

    def _built_block(self, x0, x1, z0, z1, cut, seed):
        ix0, ix1, iz0, iz1 = x0 + PAVE_W, x1 - PAVE_W, z0 + PAVE_W, z1 - PAVE_W
        depth = 11.0
        # South and north rows take the whole width; east and west rows fill between them.
        seed = self._row(ix0, ix1, iz0, iz0 + depth, 180, seed, cut, along_x=True, front_at=iz0)
        seed = self._row(ix0, ix1, iz1 - depth, iz1, 0, seed, cut, along_x=True, front_at=iz1)
        seed = self._row(ix0, ix0 + depth, iz0 + depth + 1, iz1 - depth - 1, 270, seed, cut, along_x=False,
                         front_at=ix0)
        seed = self._row(ix1 - depth, ix1, iz0 + depth + 1, iz1 - depth - 1, 90, seed, cut, along_x=False,
                         front_at=ix1)
        # Trees in the court.
        t = self.w.mesh("Trees")
        cxm, czm = (ix0 + ix1) / 2, (iz0 + iz1) / 2
        for k, (dx, dz) in enumerate(((-6, -3), (5, 2), (-2, 4), (7, -4))):
            if self._clear_of_cut(cut, cxm + dx, czm + dz, 3):
                t.extend(pw.tree_mesh(seed=seed + k, scale=1.0), cxm + dx, SLAB_Y, czm + dz, h=k * 47)
        return seed + 4

    def _row(self, x0, x1, z0, z1, face, seed, cut=(), along_x=None, front_at=None):
        """Buildings side by side filling a strip, fronts facing `face` (towards the road)."""
        if along_x is None:
            along_x = face in (0, 180)
        if along_x:
            length, depth_avail = x1 - x0, z1 - z0
        else:
            length, depth_avail = z1 - z0, x1 - x0
        depth = min(11.0, depth_avail) if front_at is not None else 11.0
        pos = 0.5
        i = 0
        b = self.w.mesh("Buildings")
        while pos + 7.0 <= length - 0.5:
            width = 8.0 + (seed * 7 + i * 3) % 6
            width = min(width, length - 0.5 - pos)
            centre = pos + width / 2
            if along_x:
                cx = x0 + centre
                if front_at is None:  # an outer row: fronts at the strip's road side
                    cz = (z1 - PAVE_W - depth / 2) if face == 0 else (z0 + PAVE_W + depth / 2)
                else:
                    cz = (z0 + z1) / 2
            else:
                cz = z0 + centre
                if front_at is None:
                    cx = (x1 - PAVE_W - depth / 2) if face == 90 else (x0 + PAVE_W + depth / 2)
                else:
                    cx = (x0 + x1) / 2
            if self._clear_of_cut(list(cut), cx, cz, max(width, depth) / 2):
                pw.building(b, self.w, cx, cz, width, depth, self._face_towards_road(face), seed + i)
            pos += width + 1.0
            i += 1
        return seed + i

    @staticmethod
    def _face_towards_road(face):
        # building() takes the heading its front faces; rows above name the side the road is on.
        return {180: 180, 0: 0, 270: 270, 90: 90}[face]

    def _lot(self, name, x0, x1, z0, z1, cut):
        """A car park on the block: asphalt inside the pavement band, two double rows of bays facing
        the aisles, a dropped kerb to the road on the south side."""
        m = self.w.mesh("Lots")
        ix0, ix1, iz0, iz1 = x0 + PAVE_W, x1 - PAVE_W, z0 + PAVE_W, z1 - PAVE_W
        m.flat_rect((ix0 + ix1) / 2, (iz0 + iz1) / 2, 0, iz1 - iz0, ix1 - ix0, LOT_Y, TOWN_PALETTE["lot"])
        white = PALETTE["paint"]
        # The entrance: a drive across the south pavement, centred on the lot.
        ex = (ix0 + ix1) / 2
        m.flat_rect(ex, z0 + PAVE_W / 2, 0, PAVE_W, 7.0, LOT_Y, TOWN_PALETTE["lot"])
        entrance = (ex, z0 - STRIP_W / 2, 0.0)
        self.lots[name] = ((ix0 + ix1) / 2, (iz0 + iz1) / 2, ix1 - ix0, iz1 - iz0, entrance)
        # Rows: against the north edge (facing north), a back-to-back pair in the middle, and one
        # against the south edge west and east of the drive.
        rows = [(iz1 - LOT_BAY_D / 2, 0), (iz0 + LOT_BAY_D / 2 + 0.0, 180)]
        midz = (iz0 + iz1) / 2
        rows += [(midz + LOT_BAY_D / 2, 0), (midz - LOT_BAY_D / 2, 180)]
        nbays = int((ix1 - ix0 - 4.0) // LOT_BAY_W)
        start = (ix0 + ix1) / 2 - nbays * LOT_BAY_W / 2
        k = 0
        for r, (bz, head) in enumerate(rows):
            for b in range(nbays + 1):
                x = start + b * LOT_BAY_W
                y = LOT_PAINT_Y
                m.flat_rect(x, bz, 0, LOT_BAY_D, 0.12, y, white)
            for b in range(nbays):
                x = start + (b + 0.5) * LOT_BAY_W
                if r == 1 and abs(x - ex) < 5.0:
                    continue  # the drive
                taken = (b * 7 + r * 3 + self.variant) % 5 < 2
                sid = "%s:%d" % (name, k)
                self.lot_bays.append(Spot(sid, x, bz, head, name, taken))
                if taken:
                    self.w.place("parked_car", "ParkedCars", x, bz, head,
                                 paint=list(pw.CAR_PAINTS)[(b + r) % len(pw.CAR_PAINTS)])
                k += 1
        # Trees at the lot's corners.
        t = self.w.mesh("Trees")
        for k2, (tx, tz) in enumerate(((ix0 + 1.5, midz), (ix1 - 1.5, midz))):
            t.extend(pw.tree_mesh(seed=60 + k2), tx, 0.0, tz, h=k2 * 30)
            self.w.solid("Trees", tx, 1.0, tz, 0.5, 2.0, 0.5, "tree")

    def _pavement_furniture(self, x0, x1, z0, z1, cut):
        """Lamp posts at the kerb every 24 m or so, a tree between each pair, a bench and a bin at
        every other gap. Each side is walked along its length; `inward` points into the block."""
        sides = [((x0, z0), (1, 0), (0, 1), x1 - x0), ((x0, z1), (1, 0), (0, -1), x1 - x0),
                 ((x0, z0), (0, 1), (1, 0), z1 - z0), ((x1, z0), (0, 1), (-1, 0), z1 - z0)]
        for (ax, az), (ux, uz), (ix, iz), length in sides:
            face = heading_of(-ix, -iz)  # lamps and benches face the road
            n = max(1, int((length - 20) // 24))
            for k in range(n + 1):
                s = 10.0 + k * (length - 20) / n
                lx, lz = ax + ux * s + ix * 0.6, az + uz * s + iz * 0.6
                if self._clear_of_cut(cut, lx, lz, 2):
                    self.w.place("lamp_post", "Posts", lx, lz, face)
                if k == n:
                    continue
                tx, tz = ax + ux * (s + 12.0) + ix * 2.3, az + uz * (s + 12.0) + iz * 2.3
                if self._clear_of_cut(cut, tx, tz, 2):
                    self.w.mesh("Trees").extend(pw.tree_mesh(seed=int(abs(tx) * 7 + abs(tz) * 3) % 50, scale=0.85),
                                                tx, SLAB_Y, tz, h=int(abs(tx) + abs(tz)) % 360)
                    self.w.solid("Trees", tx, 1.0, tz, 0.5, 2.0, 0.5, "tree")
                if k % 2 == 0:
                    bx, bz = ax + ux * (s + 5.0) + ix * 2.6, az + uz * (s + 5.0) + iz * 2.6
                    if self._clear_of_cut(cut, bx, bz, 2):
                        self._bench(bx, bz, face)

    def _bench(self, x, z, face):
        m = self.w.mesh("Furniture")
        along_x = face in (0, 180)
        sx, sz = (1.8, 0.5) if along_x else (0.5, 1.8)
        m.box(x, 0.45 + SLAB_Y, z, sx, 0.08, sz, TOWN_PALETTE["bench"])
        bdx, bdz = fwd(face)
        m.box(x - bdx * 0.22, 0.75 + SLAB_Y, z - bdz * 0.22, sx if along_x else 0.08, 0.45,
              0.08 if along_x else sz, TOWN_PALETTE["bench"])
        for o in (-0.75, 0.75):
            lx, lz = (x + o, z) if along_x else (x, z + o)
            m.box(lx, 0.22 + SLAB_Y, lz, 0.08, 0.45, 0.45 if along_x else 0.08, TOWN_PALETTE["pole"])
        self.w.solid("Furniture", x, 0.5, z, sx, 1.0, sz, "bench")
        ox, oz = (x + 1.4, z) if along_x else (x, z + 1.4)
        m.frustum(ox, oz, SLAB_Y, SLAB_Y + 0.9, 0.25, 0.27, 8, TOWN_PALETTE["bin"])
        self.w.solid("Furniture", ox, 0.5, oz, 0.5, 1.0, 0.5, "bin")

    def _outer_furniture(self, ox0, ox1, oz0, oz1):
        for x in range(int(ox0) + 14, int(ox1) - 10, 26):
            for z, face in ((oz1 + 0.6, 180), (oz0 - 0.6, 0)):
                if self._far_from_nodes(x, z) and not self.near_gate(x, z):
                    self.w.place("lamp_post", "Posts", float(x), z, face)
        for z in range(int(oz0) + 14, int(oz1) - 10, 26):
            for x, face in ((ox1 + 0.6, 270), (ox0 - 0.6, 90)):
                if self._far_from_nodes(x, z) and not self.near_gate(x, z):
                    self.w.place("lamp_post", "Posts", x, float(z), face)

    def _far_from_nodes(self, x, z):
        return all(math.hypot(x - j.x, z - j.z) > STOP_AT + 4 for j in self.junctions.values())

    def _signals(self):
        """For every approach of a junction with lights: a pole at the kerb by the stop line with a
        signal head facing the traffic and an arm over the lane with a second head. The heads' lenses
        are dark in the "Signals" mesh; the lit lenses are separate objects per approach and colour
        (Town/Signals/<junction>/<approach>/Red|Amber|Green) that the light switches."""
        self.signal_lamps = {}
        housing = self.w.mesh("Signals")
        for j in self.junctions.values():
            if j.kind != "lights":
                continue
            for came in sorted(j.approaches):
                ddx, ddz = DIRS[came]
                hx, hz = -ddx, -ddz
                rx, rz = right_of(hx, hz)
                face = heading_of(ddx, ddz)  # the heads look at the arriving traffic
                base = (j.x + ddx * (STOP_AT - 0.3) + rx * (HALF + 0.5), j.z + ddz * (STOP_AT - 0.3) + rz * (HALF + 0.5))
                housing.frustum(base[0], base[1], 0.0, 5.9, 0.1, 0.08, 8, TOWN_PALETTE["pole"])
                arm_len = HALF + 0.5 - LANE_OFF
                mid = (base[0] - rx * arm_len / 2, base[1] - rz * arm_len / 2)
                housing.box(mid[0], 5.8, mid[1], *(_sized(arm_len, 0.12, 0.12, rx, rz)), TOWN_PALETTE["pole"])
                self.w.solid("Signals", base[0], 1.5, base[1], 0.3, 3.0, 0.3, "signal pole")
                heads = [(base[0] + ddx * 0.0, 2.3, base[1]), (base[0] - rx * arm_len, 5.1, base[1] - rz * arm_len)]
                lamps = {c: Mesh() for c in LAMP_COLOURS}
                for hxp, hy, hzp in heads:
                    housing.box(hxp, hy + 0.55, hzp, 0.4, 1.3, 0.4, TOWN_PALETTE["signal"], h=face)
                    for k, c in enumerate(("red", "amber", "green")):
                        y = hy + 0.95 - k * 0.4
                        lx, lz = hxp + ddx * 0.205, hzp + ddz * 0.205
                        housing.face(_disc(lx, y, lz, ddx, ddz, 0.14, 8), LENS_DARK, outward=("dir", ddx, 0, ddz))
                        lx2, lz2 = hxp + ddx * 0.215, hzp + ddz * 0.215
                        lamps[c].face(_disc(lx2, y, lz2, ddx, ddz, 0.15, 8), (1, 1, 1), outward=("dir", ddx, 0, ddz))
                        # A visor over each lens.
                        housing.box(hxp + ddx * 0.3, y + 0.17, hzp + ddz * 0.3, *(_sized(0.34, 0.03, 0.2, ddz, -ddx)),
                                    TOWN_PALETTE["signal"])
                self.signal_lamps[(j.name, came)] = lamps

    def _kerb_bays(self):
        """Parallel bays in the parking strips, 6 m each, from CAR_CLEAR past the zebra or bend to the
        same before the next; every third or so taken by a parked car."""
        p = self.w.mesh("Paint")
        k = 0
        for lane_id, lane in sorted(self.lanes.items()):
            if lane.kind != "road":
                continue
            (x0, z0), (x1, z1) = lane.points[0], lane.points[-1]
            length = lane.length
            dx, dz = (x1 - x0) / length, (z1 - z0) / length
            rx, rz = right_of(dx, dz)
            h = heading_of(dx, dz)
            a, b = lane.name.split(">")
            s0 = CAR_CLEAR + (RB_ZEBRA[1] - YIELD_AT if self.junctions[a].kind == "roundabout" else 0)
            s1 = length - CAR_CLEAR - (RB_ZEBRA[1] - YIELD_AT if self.junctions[b].kind == "roundabout" else 0)
            n = int((s1 - s0) // KERB_BAY_L)
            off = LANE_W / 2 + STRIP_W / 2  # from the lane centre to the bay centre
            for i in range(n + 1):
                s = s0 + i * KERB_BAY_L
                # A short tick across the strip at each end of a bay.
                tx, tz = x0 + dx * s + rx * (off - STRIP_W / 2 + 0.3), z0 + dz * s + rz * (off - STRIP_W / 2 + 0.3)
                p.flat_rect(tx, tz, h + 90, 0.6, 0.12, PAINT_Y, PALETTE["paint"])
            for i in range(n):
                s = s0 + (i + 0.5) * KERB_BAY_L
                cx, cz = x0 + dx * s + rx * off, z0 + dz * s + rz * off
                taken = (i * 5 + k * 3 + self.variant) % 7 < 2 and not self.near_gate(cx, cz, KERB_BAY_L / 2)
                sid = "%s:%d" % (lane_id, i)
                self.kerb_spots.append(Spot(sid, cx, cz, h, lane_id, taken))
                if taken:
                    self.w.place("parked_car", "ParkedCars", cx, cz, round(h) % 360,
                                 paint=list(pw.CAR_PAINTS)[(i + k) % len(pw.CAR_PAINTS)])
            k += 1

    # ---- scene objects ------------------------------------------------------------------------------
    GROUPS = ("Ground", "Paint", "Blocks", "Lots", "Island", "Buildings", "ParkedCars", "Posts", "Trees",
              "Furniture", "Signals")
    ENGEL = ("Buildings", "ParkedCars", "Posts", "Trees", "Furniture", "Signals", "Island")
    NO_SHADOW = ("Ground", "Paint", "Lots")

    def mesh_path(self, group):
        return "%s/%s_%s.obj" % (self.mesh_dir, self.prefix, group.lower())

    def static_objects(self, zone_component="t_light_red"):
        """The town as scene objects under one root "Town": one batched mesh per kind of thing with
        plain box colliders, the lit lenses of the signals and the red-light zones (inactive until
        their light turns red; each a trigger box with the `zone_component`, None for bare triggers)."""
        children = []
        for group in self.GROUPS:
            obj = {"name": group}
            if group in self.ENGEL:
                obj["tag"] = "engel"
            comps = [{"type": "MeshFilter", "mesh": self.mesh_path(group)},
                     {"type": "MeshRenderer", "materials": [LOWPOLY]}]
            if group in self.NO_SHADOW:
                comps[1]["castShadows"] = False
            comps += [pw.box_collider(c, s) for c, s in self.w.colliders.get(group, [])]
            obj["components"] = comps
            children.append(obj)
        signals = []
        for j in sorted({k[0] for k in self.signal_lamps}):
            arms = []
            for came in sorted(c for (jn, c) in self.signal_lamps if jn == j):
                lamps = []
                for c in LAMP_COLOURS:
                    lamps.append({"name": c.capitalize(), "active": c == "green", "components": [
                        {"type": "MeshFilter", "mesh": self.lamp_mesh_path(j, came, c)},
                        {"type": "MeshRenderer", "materials": ["%s/signal_%s.json" % (MAT_DIR, c)],
                         "castShadows": False}]})
                arms.append({"name": came, "children": lamps})
            signals.append({"name": j, "children": arms})
        zones = []
        for j in sorted({k[0] for k in self.red_light_zones}):
            arms = []
            for came in sorted(c for (jn, c) in self.red_light_zones if jn == j):
                cx, cy, cz, sx, sy, sz = self.red_light_zones[(j, came)]
                comps = [{"type": "BoxCollider", "isTrigger": True, "size": [num(sx), num(sy), num(sz)]}]
                if zone_component:
                    comps.append({"type": zone_component})
                arms.append({"name": came, "active": False, "transform": {"position": [num(cx), num(cy), num(cz)]},
                             "components": comps})
            zones.append({"name": j, "children": arms})
        children.append({"name": "SignalLamps", "children": signals})
        children.append({"name": "RedLightZones", "children": zones})
        children.append(self.lights_object())
        return [{"name": "Town", "_about": "%s, generated by tools/scenes/town.py." % self.name, "children": children}]

    def lights_object(self):
        """The "Lights" object: one TrafficLight per junction with lights, switching its approaches'
        lamps and red-light zones (paths from the scene's root object "Town")."""
        order = self.lane_order()
        index = {n: i for i, n in enumerate(order)}
        lights = []
        for k, jn in enumerate(sorted(j.name for j in self.junctions.values() if j.kind == "lights")):
            j = self.junctions[jn]
            approaches = []
            for came in sorted(j.approaches):
                base = "Town/SignalLamps/%s/%s/" % (jn, came)
                approaches.append({"lane": index[j.approaches[came]], "red": base + "Red", "amber": base + "Amber",
                                   "green": base + "Green", "zone": "Town/RedLightZones/%s/%s" % (jn, came)})
            lights.append({"name": jn, "components": [{
                "type": "TrafficLight", "approaches": approaches, "greenSeconds": GREEN, "amberSeconds": AMBER,
                "allRedSeconds": ALL_RED, "offsetSeconds": num((k * self.d["light_offsets"]) % 40)}]})
        return {"name": "Lights", "children": lights}

    def lamp_mesh_path(self, junction, came, colour):
        return "%s/%s_lamps/%s_%s_%s.obj" % (self.mesh_dir, self.prefix, junction.lower(), came.lower(), colour)

    def lane_order(self):
        return sorted(self.lanes)

    def traffic_object(self, active=False, cars=30, seed=1):
        """The one "Traffic" object: the lane network (its lights are the town's, "Town/Lights") and the
        spawner. Inactive as written; level_secimi switches it on for career play."""
        order = self.lane_order()
        index = {n: i for i, n in enumerate(order)}
        light_names = sorted(j.name for j in self.junctions.values() if j.kind == "lights")
        light_index = {n: i for i, n in enumerate(light_names)}
        rb_names = sorted(self.roundabouts)
        rb_index = {n: i for i, n in enumerate(rb_names)}
        lanes = []
        for n in order:
            ln = self.lanes[n]
            rec = {"name": n, "kind": ln.kind.capitalize(), "points": [[num(x), num(z)] for x, z in ln.points],
                   "next": [index[m] for m in ln.next], "speed": num(ln.speed)}
            if ln.light:
                j, came = ln.light
                rec["light"] = light_index[j]
                rec["approach"] = sorted(self.junctions[j].approaches).index(came)
            if ln.yield_to:
                rec["roundabout"] = rb_index[ln.yield_to]
                rec["mergeAt"] = num(ln.merge_at % self.roundabouts[ln.yield_to][2])
            if ln.kind == "ring":
                rec["roundabout"] = rb_index[ln.node]
                rec["ringAt"] = num(ln.ring_at % self.roundabouts[ln.node][2])
            lanes.append(rec)
        roundabouts = [{"centre": [num(self.roundabouts[n][0]), num(self.roundabouts[n][1])],
                        "length": num(self.roundabouts[n][2])} for n in rb_names]
        return {"name": "Traffic", "active": active, "components": [
            {"type": "TrafficNetwork", "lanes": lanes, "roundabouts": roundabouts,
             "lights": ["Town/Lights/" + n for n in light_names]},
            {"type": "TrafficSpawner", "network": "Traffic", "cars": cars, "seed": seed,
             "carTemplates": [{"prefab": "%s/car_%s.json" % (CAR_DIR, p)} for p in TRAFFIC_PAINTS]}]}

    # ---- files ---------------------------------------------------------------------------------------
    def write_assets(self, assets_dir):
        """The district's meshes, the signal materials and the traffic cars (shared by both districts)."""
        for group in self.GROUPS:
            self.w.mesh(group).write_obj(os.path.join(assets_dir, self.mesh_path(group)), ["main"])
        for (j, came), lamps in self.signal_lamps.items():
            for c, m in lamps.items():
                m.write_obj(os.path.join(assets_dir, self.lamp_mesh_path(j, came, c)), ["main"])
        write_shared_assets(assets_dir)


def _sized(length, up, across, ux, uz):
    """A box size (x, y, z) for a box `length` long along the axis (ux, uz) (which lies on X or Z)."""
    return (length, up, across) if abs(ux) > abs(uz) else (across, up, length)


def _disc(x, y, z, nx, nz, r, n):
    """A vertical disc facing (nx, 0, nz)."""
    rx, rz = nz, -nx
    return [(x + rx * r * math.cos(2 * math.pi * i / n), y + r * math.sin(2 * math.pi * i / n),
             z + rz * r * math.cos(2 * math.pi * i / n)) for i in range(n)]


def clip(poly, f):
    """The part of a convex polygon where f(x, z) >= 0 (one Sutherland-Hodgman pass)."""
    out = []
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        fa, fb = f(*a), f(*b)
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def order_ccw(points):
    """Corners of a convex polygon in order round its centre (dropping repeats)."""
    uniq = []
    for p in points:
        if all(abs(p[0] - q[0]) > 1e-6 or abs(p[1] - q[1]) > 1e-6 for q in uniq):
            uniq.append(p)
    cx = sum(p[0] for p in uniq) / len(uniq)
    cz = sum(p[1] for p in uniq) / len(uniq)
    return sorted(uniq, key=lambda p: math.atan2(p[1] - cz, p[0] - cx))


def traffic_car_prefab(paint):
    """A traffic car: the parked car's body on a kinematic body tagged "TrafficCar" that its
    TrafficCar component moves along the lanes."""
    p = pw.PROPS["parked_car"]
    return {
        "name": "TrafficCar_" + paint, "tag": "TrafficCar",
        "_about": "Generated by tools/scenes/town.py.",
        "components": [
            {"type": "MeshFilter", "mesh": "%s/parked_car.obj" % pw.MESH_DIR},
            {"type": "MeshRenderer", "materials": ["%s/car_paint_%s.json" % (pw.MAT_DIR, paint), LOWPOLY]},
            {"type": "Rigidbody", "mass": 1300, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": [num(v) for v in p.collider_size], "center": [0, num(p.collider_y), 0]},
            {"type": "TrafficCar"},
        ],
    }


def write_shared_assets(assets_dir):
    for c, hexc in LAMP_COLOURS.items():
        pw.write_json(os.path.join(assets_dir, MAT_DIR, "signal_%s.json" % c),
                      {"shader": "unlit", "properties": {"_Color": hexc}})
    for paint in TRAFFIC_PAINTS:
        pw.write_json(os.path.join(assets_dir, CAR_DIR, "car_%s.json" % paint), traffic_car_prefab(paint))


_towns = {}


def build_town(variant):
    """The district for variant 0 ("Free_0") or 1 ("Free_1"); built once per run."""
    if variant not in _towns:
        _towns[variant] = Town(variant)
    return _towns[variant]


if __name__ == "__main__":
    for v in (0, 1):
        t = build_town(v)
        print("%s: %d lanes, %d junctions with lights, %d kerb bays (%d free), %d lot bays (%d free)" % (
            t.name, len(t.lanes), sum(j.kind == "lights" for j in t.junctions.values()), len(t.kerb_spots),
            sum(not s.taken for s in t.kerb_spots), len(t.lot_bays), sum(not s.taken for s in t.lot_bays)))
        for j in sorted(t.junctions.values(), key=lambda j: j.name):
            print("  %s %-10s (%6.1f, %6.1f) approaches %s" % (j.name, j.kind, j.x, j.z, sorted(j.approaches)))
