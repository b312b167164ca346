"""The open-map scenes, played straight from the main menu with no levels, goal or clock:

  "FreeMap"  free drive: two districts of the career town (tools/scenes/town.py, opened by gates in
             their outer rows) joined by open roads, a long straight of 800 m, a car park with painted
             bays and a jump field with two ramps. Free_menu puts the car on one of four spawn points.
  "Night"    the free map after dark: a dark sky, the street lamps lit (a point light and a glowing
             head each), the car's headlights switched on at start (FreeNightLights); Free_menu.
  "Drift"    a large tarmac drift pad with painted circles and lines and cone courses; Drift_Menu
             switches the car's traction control off, the HUD's TCS button switches it back, and the
             car's drift score shows over the road.
  "Stunt"    a stunt park of ramps, kickers, a half-pipe, a banked wall and platforms, built from the
             ramp courses' pieces (tools/scenes/ramp_world.py: ramp profiles, slabs and their
             colliders); Stunt_Menu.

Each is the Parking scene's car, camera, in-car panel, mirror and pause panel with this world, its
manager, an opening line saying what to do there and a pause panel that leaves or starts again.

  scenes(assets_dir, car_exists, parking) -> {"scenes/free_map.json": ..., "scenes/night.json": ...,
                                              "scenes/drift.json": ..., "scenes/stunt.json": ...}
`parking` is make_scenes.parking_scene's result. The spawn points of the free map are listed in
SPAWNS (the same as Free_menu's); every one stands on a lane facing along it.

Conventions as in parking_world.py: metres and degrees; +X east, +Y up, +Z north (left-handed); a
heading h faces (sin h, 0, cos h).
"""
import copy
import math
import os

import parking_world as pw
import ramp_world as rw
import town
import ui_common as uc
from parking_world import Mesh, num

CAR = "Car_0 (1)"
NOTE = "Written by tools/scenes/make_scenes.py (open_maps.py); edit the generator, not this file."
MESH_DIR = "meshes/open_maps"
LOWPOLY = pw.MAT_DIR + "/lowpoly.json"
CONE_PREFAB = "prefabs/props/cone.json"

ROAD = town.TOWN_PALETTE["road"]
PAINT = pw.PALETTE["paint"]
YELLOW = town.TOWN_PALETTE["yellow"]
GRASS = pw.PALETTE["grass"]
HALF = town.HALF  # m, road centre to kerb: the open roads are as wide as the town's
PAINT_Y = town.PAINT_Y

# ---- the free map -----------------------------------------------------------------------------------
# The two districts, where their centres (the district's own origin) stand on the map, and the gates
# in their outer rows (side, position along the side in the district's own frame).
DISTRICTS = [
    # West: the career's first district, its east ring road at x = -86.75 (spawn point 0 on it).
    {"variant": 0, "prefix": "district_0", "at": (-191.75, 160.0), "gates": [("E", -38.0), ("N", -35.0)]},
    # Centre: the second district, its middle north-south road at x = 63.25 (spawn point 1 on it).
    {"variant": 1, "prefix": "district_1", "at": (63.25, 52.5), "gates": [("W", 69.5), ("N", 0.0)]},
]
STRAIGHT_Z = 288.25  # the long straight, east-west
EAST_X = 438.25  # the north-south road through the east of the map
# The open roads: (x0, z0, x1, z1) of each centre line, east-west or north-south.
ROADS = [
    (-80.95, 122.0, -12.55, 122.0),          # west district's east gate to the centre district's west gate
    (-226.75, 225.8, -226.75, STRAIGHT_Z),   # west district's north gate to the straight
    (63.25, 153.3, 63.25, STRAIGHT_Z),       # centre district's north gate to the straight
    (-300.0, STRAIGHT_Z, 560.0, STRAIGHT_Z),  # the long straight
    (EAST_X, 130.0, EAST_X, 425.0),          # the east road: the jump field in the south, the car park north
]
# Round turning places at the open roads' dead ends.
TURNING = [(-300.0, STRAIGHT_Z), (560.0, STRAIGHT_Z), (EAST_X, 130.0)]
TURNING_R = 16.0
# Spawn points as Free_menu has them: (x, z, heading the car faces there). The car faces north (0) in
# the scene; only the last spawn point turns it, to -90 (west).
SPAWNS = [(-85.0, 190.0, 0.0), (65.0, 115.0, 0.0), (440.0, 280.0, 0.0), (295.0, 290.0, -90.0)]
# The car park north of the east road's end: its apron and rows of bays.
LOT = (EAST_X, 452.0, 90.0, 56.0)  # centre x, z, size x, z
# The jump field west of the east road: a tarmac apron with two jumps running north.
JUMP_FIELD = (380.0, 200.0, 60.0, 120.0)
JUMPS = [(370.0, 160.0, 0.0, 10.0, 1.0), (392.0, 205.0, 0.0, 8.0, 0.7)]  # x, z, heading, angle, lip height
MAP_SIZE = 1700.0  # m each way of grass under everything
MAP_CENTRE = (130.0, 200.0)


def recording_places(build):
    """`build()`'s result and every prop it placed through a WorldBuilder: [(kind, x, z, heading)]
    (the street lamps' heads are lit at night)."""
    placed = []
    orig = pw.WorldBuilder.place

    def place(self, kind, group, x, z, h, paint=None):
        placed.append((kind, x, z, h))
        return orig(self, kind, group, x, z, h, paint)

    pw.WorldBuilder.place = place
    try:
        return build(), placed
    finally:
        pw.WorldBuilder.place = orig


def districts():
    out = []
    for d in DISTRICTS:
        t, placed = recording_places(lambda: town.Town(d["variant"], gates=d["gates"], prefix=d["prefix"],
                                                                  mesh_dir=MESH_DIR + "/free_map"))
        t.placed = placed
        out.append((d, t))
    return out


def on_open_road(x, z):
    for x0, z0, x1, z1 in ROADS:
        if z0 == z1 and min(x0, x1) - 0.01 <= x <= max(x0, x1) + 0.01 and abs(z - z0) <= HALF:
            return True
        if x0 == x1 and min(z0, z1) - 0.01 <= z <= max(z0, z1) + 0.01 and abs(x - x0) <= HALF:
            return True
    if any(math.hypot(x - cx, z - cz) <= TURNING_R for cx, cz in TURNING):
        return True
    return any(abs(x - cx) <= sx / 2 and abs(z - cz) <= sz / 2 for cx, cz, sx, sz in (LOT, JUMP_FIELD))


def on_road(x, z, towns=None):
    """Whether a ground point is on a carriageway of the free map (a town's or an open road)."""
    if on_open_road(x, z):
        return True
    for d, t in towns or districts():
        ox, oz = d["at"]
        if t.on_road(x - ox, z - oz):
            return True
    return False


def crossings(x0, z0, x1, z1):
    """Where the other open roads cross or join the road from (x0, z0) to (x1, z1): intervals of its
    own coordinate along it, sorted."""
    horizontal = z0 == z1
    out = []
    for a0, b0, a1, b1 in ROADS:
        if (b0 == b1) == horizontal:
            continue
        if horizontal:
            c, lo, hi = a0, min(b0, b1), max(b0, b1)
            if lo - HALF <= z0 <= hi + HALF and min(x0, x1) - HALF <= c <= max(x0, x1) + HALF:
                out.append((c - HALF, c + HALF))
        else:
            c, lo, hi = b0, min(a0, a1), max(a0, a1)
            if lo - HALF <= x0 <= hi + HALF and min(z0, z1) - HALF <= c <= max(z0, z1) + HALF:
                out.append((c - HALF, c + HALF))
    return sorted(out)


def road_mesh():
    """The open roads: tarmac, a dashed centre line and edge lines; the turning places."""
    m = Mesh()
    for x0, z0, x1, z1 in ROADS:
        horizontal = z0 == z1
        length = abs(x1 - x0) if horizontal else abs(z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        h = 90 if horizontal else 0
        m.flat_rect(cx, cz, h, length, 2 * HALF, 0.0, ROAD)
        start = min(x0, x1) if horizontal else min(z0, z1)
        gaps = crossings(x0, z0, x1, z1)
        s = 6.0
        while s + 3.0 < length - 6.0:
            a = start + s + 1.5
            if not any(g0 - 2.0 < a < g1 + 2.0 for g0, g1 in gaps):
                x, z = (a, cz) if horizontal else (cx, a)
                m.flat_rect(x, z, h, 3.0, 0.14, PAINT_Y, PAINT)
            s += 7.0
        # The edge lines, broken where another open road crosses or joins.
        pieces, at = [], start
        for g0, g1 in gaps:
            if g0 > at:
                pieces.append((at, g0))
            at = max(at, g1)
        if start + length > at:
            pieces.append((at, start + length))
        for side in (-1, 1):
            off = side * (HALF - 0.5)
            for a0, a1 in pieces:
                mid = (a0 + a1) / 2
                x, z = (mid, cz + off) if horizontal else (cx + off, mid)
                m.flat_rect(x, z, h, a1 - a0, 0.12, PAINT_Y, PAINT)
    for cx, cz in TURNING:
        n = 40
        for i in range(n):
            a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
            m.flat_poly([(cx, cz), (cx + TURNING_R * math.cos(a1), cz + TURNING_R * math.sin(a1)),
                         (cx + TURNING_R * math.cos(a0), cz + TURNING_R * math.sin(a0))], 0.001, ROAD)
    # The car park's apron and its bays (2.5 x 5.0 m, nose in), in rows either side of two aisles.
    lx, lz, sx, sz = LOT
    m.flat_rect(lx, lz, 0, sz, sx, 0.002, pw.PALETTE["asphalt"])
    for x, row_z, h in lot_bays():
        for edge in (x - 1.25, x + 1.25):
            m.flat_rect(edge, row_z, 0, 5.0, 0.12, PAINT_Y, PAINT)
    # The jump field's apron, with a yellow run-up line to each jump.
    jx, jz, jsx, jsz = JUMP_FIELD
    m.flat_rect(jx, jz, 0, jsz, jsx, 0.002, pw.PALETTE["asphalt"])
    for x, z, h, angle, rise in JUMPS:
        for k in range(6):
            m.flat_rect(x, z - 8.0 - 4.0 * k, 0, 2.0, 0.3, PAINT_Y, YELLOW)
    return m


# The car park's rows: (z of the bays' centres, heading a car parked nose-in faces). Aisles run
# east-west between the rows; the east road comes in from the south through a gap in the rows that
# goes on as a north-south aisle.
LOT_ROWS = [(LOT[1] + 25.0, 0), (LOT[1] + 9.0, 180), (LOT[1] - 7.0, 0), (LOT[1] - 23.0, 180)]
LOT_GAP = 7.5  # m either side of the east road's axis without bays


def lot_bays():
    """(x, z, heading) of every bay of the car park."""
    lx, lz, sx, sz = LOT
    out = []
    for row_z, h in LOT_ROWS:
        x = lx - sx / 2 + 4.0 + 1.25
        while x + 1.25 <= lx + sx / 2 - 4.0:
            if abs(x - EAST_X) > LOT_GAP:
                out.append((x, row_z, h))
            x += 2.5
    return out


def lot_cars():
    """Parked cars in about a third of the car park's bays."""
    w = pw.WorldBuilder()
    paints = list(pw.CAR_PAINTS)
    for i, (x, z, h) in enumerate(lot_bays()):
        if (i * 7) % 10 < 3:
            w.place("parked_car", "Cars", x, z, h, paint=paints[i % len(paints)])
    return w


def roadside():
    """Lamp posts along the open roads and trees in the fields, clear of every road."""
    w = pw.WorldBuilder()
    towns = districts()
    for x0, z0, x1, z1 in ROADS:
        horizontal = z0 == z1
        length = abs(x1 - x0) if horizontal else abs(z1 - z0)
        s = 20.0
        while s < length - 10.0:
            for side in (-1, 1):
                if horizontal:
                    x, z = min(x0, x1) + s, z0 + side * (HALF + 1.2)
                else:
                    x, z = x0 + side * (HALF + 1.2), min(z0, z1) + s
                if not on_road(x, z, towns) and clear_of_districts(x, z, 4.0) and clear_of_aprons(x, z, 3.0):
                    w.place("lamp_post", "Posts", x, z, (90 if side < 0 else 270) if not horizontal else
                            (0 if side < 0 else 180))
            s += 40.0
    # Trees: a loose scatter on a grid, each pushed about by a fixed pattern, kept off the roads.
    k = 0
    for gx in range(-420, 700, 40):
        for gz in range(-200, 620, 40):
            k += 1
            x = gx + ((k * 37) % 23) - 11
            z = gz + ((k * 53) % 19) - 9
            if (k * 13) % 3 == 0:
                continue
            if not clear_of_districts(x, z, 8.0) or not clear_of_roads(x, z, 9.0) or not clear_of_aprons(x, z, 8.0):
                continue
            simple_tree(w, x, z, k)
    return w


def simple_tree(w, x, z, k):
    """A low-poly tree of a few faces (a trunk and two cones of leaves), with its trunk's collider."""
    m = w.mesh("Trees")
    s = 0.9 + (k % 5) * 0.12
    leaf = (pw.PALETTE["leaf_a"], pw.PALETTE["leaf_b"], pw.PALETTE["leaf_c"])[k % 3]
    m.frustum(x, z, 0.0, 1.6 * s, 0.22 * s, 0.18 * s, 5, pw.PALETTE["trunk"])
    m.frustum(x, z, 1.4 * s, 4.2 * s, 1.9 * s, 0.0, 7, leaf, phase=(k % 7) / 7.0)
    m.frustum(x, z, 3.0 * s, 5.6 * s, 1.3 * s, 0.0, 7, leaf, phase=(k % 5) / 5.0)
    w.solid("Trees", x, 1.0, z, 0.5, 2.0, 0.5, "tree")


def pad_edge_lines(m, size, colour):
    """A painted line 3 m in from each edge of a square pad `size` m across, centred on the origin."""
    for side in (-1, 1):
        m.flat_rect(side * (size / 2 - 3.0), 0, 0, size - 6.0, 0.3, PAINT_Y, colour)
        m.flat_rect(0, side * (size / 2 - 3.0), 90, size - 6.0, 0.3, PAINT_Y, colour)


def tyre_walls(w, size):
    """Tyre walls 1.5 m outside each edge of that pad, leaving its corners open."""
    for side in (-1, 1):
        k = -size / 2 + 6.0
        while k < size / 2 - 5.0:
            w.place("barrier", "Walls", k + 1.0, side * (size / 2 + 1.5), 0)
            w.place("barrier", "Walls", side * (size / 2 + 1.5), k + 1.0, 90)
            k += 2.2


def field_trees(w, pad):
    """Trees round a square pad `pad` metres wide, thinning out towards the horizon."""
    k = 0
    for gx in range(-360, 380, 40):
        for gz in range(-360, 380, 40):
            k += 1
            if abs(gx) < pad / 2 + 20 and abs(gz) < pad / 2 + 20 or (k * 13) % 3 == 0:
                continue
            simple_tree(w, gx + (k * 7) % 11, gz + (k * 5) % 13, k)


def district_box(d, t, margin=0.0):
    xs, zs = t.d["xs"], t.d["zs"]
    ox, oz = d["at"]
    reach = HALF + town.PAVE_W + 14 + margin
    return (xs[0] + ox - reach, xs[-1] + ox + reach, zs[0] + oz - reach, zs[-1] + oz + reach)


def clear_of_districts(x, z, margin):
    for d, t in districts_cached():
        x0, x1, z0, z1 = district_box(d, t, margin)
        if x0 <= x <= x1 and z0 <= z <= z1:
            return False
    return True


def clear_of_roads(x, z, margin):
    for x0, z0, x1, z1 in ROADS:
        if z0 == z1 and min(x0, x1) - margin <= x <= max(x0, x1) + margin and abs(z - z0) <= HALF + margin:
            return False
        if x0 == x1 and min(z0, z1) - margin <= z <= max(z0, z1) + margin and abs(x - x0) <= HALF + margin:
            return False
    return all(math.hypot(x - cx, z - cz) > TURNING_R + margin for cx, cz in TURNING)


def clear_of_aprons(x, z, margin):
    for cx, cz, sx, sz in (LOT, JUMP_FIELD):
        if abs(x - cx) <= sx / 2 + margin and abs(z - cz) <= sz / 2 + margin:
            return False
    return True


_districts = []


def districts_cached():
    if not _districts:
        _districts.extend(districts())
    return _districts


# ---- ramps, decks and banks out of the ramp courses' pieces ----------------------------------------
RAMP_STEPS = 8


def ramp_profile(angle, rise, steps):
    """[(run, rise)] of a ramp's pieces rising at 1/steps, 2/steps ... all of the final angle, with
    equal runs (ramp_world.ramp_profile's rule, for any number of pieces)."""
    tans = [math.tan(math.radians(angle * (i + 1) / steps)) for i in range(steps)]
    run = rise / sum(tans)
    return [(run, run * t) for t in tans]


class Piece:
    """One object of ramps and decks: slabs along its own +Z (ramp_world.Slab), its mesh and its box
    colliders, placed on the map at (x, z) turned by `heading`."""

    def __init__(self, name, x, z, heading=0.0, y=0.0):
        self.name, self.x, self.z, self.heading, self.y = name, x, z, heading, y
        self.slabs = []

    def slab(self, what, z0, y0, z1, y1, width, colour=None, x=0.0, thick=None):
        # Standing on the ground: thick enough that the underside stays below it at the high end.
        t = thick if thick is not None else max(y0, y1) + 0.4
        s = rw.Slab(what, z0, y0, z1, y1, width, colour or rw.COL["deck"], rw.COL["deck_side"], thick=t, x=x)
        self.slabs.append(s)
        return s

    def ramp(self, z0, y0, angle, rise, width, x=0.0, steps=RAMP_STEPS):
        """A ramp up from (z0, y0) whose lip stands `rise` higher, leaving at `angle`; returns the lip's
        z. It bends up in `steps` equal runs, each a little steeper than the last (the ramp courses'
        three-piece profile, in finer steps: a car arriving at open-road speed rides each kink without
        its body touching)."""
        z, y = z0, y0
        for i, (run, up) in enumerate(ramp_profile(angle, rise, steps)):
            s = self.slab("ramp", z, y, z + run, y + up, width, rw.COL["ramp"], x=x)
            s.lip = i == steps - 1
            z, y = z + run, y + up
        return z

    def ramp_down(self, z0, y0, angle, drop, width, x=0.0, steps=RAMP_STEPS):
        """The same profile going down from (z0, y0): the far side of a platform, a landing."""
        z, y = z0, y0
        for run, up in reversed(ramp_profile(angle, drop, steps)):
            self.slab("ramp", z, y, z + run, y - up, width, rw.COL["ramp"], x=x)
            z, y = z + run, y - up
        return z

    def curve(self, z0, radius, degrees, width, x=0.0, steps=9, facing=1):
        """A quarter-pipe's face: slabs on a circle rising from the ground at z0 to `degrees`,
        towards +Z (facing = 1) or -Z (-1)."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(degrees * i / steps)
            pts.append((z0 + facing * radius * math.sin(a), radius * (1 - math.cos(a))))
        for (za, ya), (zb, yb) in zip(pts, pts[1:]):
            if facing > 0:
                self.slab("bank", za, ya, zb, yb, width, rw.COL["deck"], x=x, thick=0.5)
            else:
                self.slab("bank", zb, yb, za, ya, width, rw.COL["deck"], x=x, thick=0.5)
        return pts[-1]

    def mesh(self):
        m = Mesh()
        for s in self.slabs:
            rw.slab_mesh(m, s)
        return m

    def reaches_back(self):
        """How far back along its own top each slab's box may reach, hidden under the pieces before
        it. Where a slab is steeper than the one it follows (a ramp bending up, a landing slope
        flattening out, a quarter-pipe), everything before it stands above its top carried back, so
        its box reaches back under them and its end lies buried: a car body pressed onto the ramp
        slides across the kink on the tops alone. Where it is gentler (over a lip, onto a landing
        slope) its top carried back would stand proud of the one before, so the box starts where its
        top does. A box never reaches beyond its end (its end faces forward: it can only push a car
        on); a ramp from the ground also reaches under the ground."""
        def slope(s):
            return (s.y1 - s.y0) / (s.z1 - s.z0)

        def before(s):
            for o in self.slabs:
                if o is not s and abs(o.z1 - s.z0) < 1e-6 and abs(o.y1 - s.y0) < 1e-6:
                    return o
            return None

        out = []
        for s in self.slabs:
            reach, cur = 0.0, s
            while True:
                prev = before(cur)
                if prev is None:
                    # A piece standing on the ground: reach a metre under it.
                    if abs(cur.y0) < 1e-6 and slope(cur) > 1e-6:
                        reach += 1.0
                    break
                if slope(cur) <= slope(prev) + 1e-9:
                    break
                reach += math.hypot(prev.z1 - prev.z0, prev.y1 - prev.y0)
                cur = prev
            out.append(reach)
        return out

    def obj(self, mesh_path):
        kids = []
        for i, (s, reach) in enumerate(zip(self.slabs, self.reaches_back())):
            pos, rot, size = s.collider(back=reach, ahead=0.0)
            kids.append({"name": "%s_%d" % (s.what.capitalize(), i + 1),
                         "transform": {"position": [num(v) for v in pos], "rotation": [num(v) for v in rot]},
                         "components": [rw.box((0, 0, 0), size)]})
        return {"name": self.name,
                "transform": {"position": [num(self.x), num(self.y), num(self.z)],
                              "rotation": [0, num(self.heading), 0]},
                "components": [{"type": "MeshFilter", "mesh": mesh_path},
                               {"type": "MeshRenderer", "materials": [LOWPOLY]}],
                "children": kids}


def jump(name, x, z, heading, angle, rise, width=5.0, table=6.0):
    """A table-top: a ramp up, a flat top `table` metres long and a gentler ramp down. A car taken over
    slowly rolls across; a fast one leaves the lip and lands on the far slope or beyond it."""
    p = Piece(name, x, z, heading)
    lip = p.ramp(0.0, 0.0, angle, rise, width)
    p.slab("deck", lip, rise, lip + table, rise, width)
    p.ramp_down(lip + table, rise, angle * 0.6, rise, width)
    return p


def write_pieces(assets_dir, folder, pieces):
    objs = []
    for p in pieces:
        path = "%s/%s/%s.obj" % (MESH_DIR, folder, p.name.lower())
        p.mesh().write_obj(os.path.join(assets_dir, path), ["main"])
        objs.append(p.obj(path))
    return objs


def ground(size, centre, colour=GRASS, y=-0.03):
    m = Mesh()
    m.flat_rect(centre[0], centre[1], 0, size, size, y, colour)
    return m, {"type": "BoxCollider", "center": [num(centre[0]), -0.5, num(centre[1])],
               "size": [num(size), 1, num(size)]}


def batched(name, mesh_path, builder_or_mesh, assets_dir, tag=None, shadows=True):
    """One object drawing a mesh of the map, with the box colliders a WorldBuilder gathered."""
    comps = [{"type": "MeshFilter", "mesh": mesh_path}, {"type": "MeshRenderer", "materials": [LOWPOLY]}]
    if not shadows:
        comps[1]["castShadows"] = False
    if isinstance(builder_or_mesh, pw.WorldBuilder):
        meshes = builder_or_mesh.meshes
        m = Mesh()
        for part in meshes.values():
            m.faces.extend(part.faces)
        for cols in builder_or_mesh.colliders.values():
            comps += [pw.box_collider(c, s) for c, s in cols]
    else:
        m = builder_or_mesh
    m.write_obj(os.path.join(assets_dir, mesh_path), ["main"])
    o = {"name": name, "components": comps}
    if tag:
        o["tag"] = tag
    return o


def free_world(assets_dir):
    objs = []
    for d, t in districts_cached():
        t.write_assets(assets_dir)
        root = t.static_objects(zone_component=None)[0]
        # No traffic on the free map, so no red-light zones either; the lights still cycle, as a
        # town's lights do, switching only their lamps (under this district's object).
        root["children"] = [c for c in root["children"] if c["name"] != "RedLightZones"]
        for light in [c for c in root["children"] if c["name"] == "Lights"][0]["children"]:
            for a in light["components"][0]["approaches"]:
                a.pop("zone")
                for colour in ("red", "amber", "green"):
                    a[colour] = "District_%d/%s" % (d["variant"], a[colour])
        ox, oz = d["at"]
        objs.append({"name": "District_%d" % d["variant"], "transform": {"position": [num(ox), 0, num(oz)]},
                     "children": [root]})
    gm, gc = ground(MAP_SIZE, MAP_CENTRE)
    gm.faces.extend(road_mesh().faces)
    g = batched("Ground", MESH_DIR + "/free_map/ground.obj", gm, assets_dir, shadows=False)
    g["components"].append(gc)
    objs.append(g)
    objs.append(batched("Roadside", MESH_DIR + "/free_map/roadside.obj", roadside(), assets_dir, tag="engel"))
    objs.append(batched("LotCars", MESH_DIR + "/free_map/lot_cars.obj", lot_cars(), assets_dir, tag="engel"))
    objs += write_pieces(assets_dir, "free_map", [jump("Jump_%d" % (i + 1), *j) for i, j in enumerate(JUMPS)])
    return objs


# ---- the drift pad ----------------------------------------------------------------------------------
PAD = 220.0  # m each way of tarmac
PAD_TARMAC = "#4A505A"
DRIFT_START = (0.0, -45.0, 0.0)  # the car's start: x, z, heading
# Cone courses: circles to hold a slide round (centre x, z and the middle of the painted band's radius)
# and a slalom up the middle.
DRIFT_CIRCLES = [(-50.0, 30.0, 18.0), (50.0, 30.0, 18.0)]  # a figure of eight round two cones rings
SLALOM = (0.0, -15.0, 8)  # x, the first cone's z, how many (one every 14 m northwards)


def drift_world(assets_dir):
    m = Mesh()
    gm, gc = ground(900.0, (0.0, 0.0))
    m.faces.extend(gm.faces)
    m.flat_rect(0, 0, 0, PAD, PAD, 0.0, PAD_TARMAC)
    # Painted rings round the circles and their inner dots, a start box, the slalom's lane lines and
    # a border line all round the pad.
    for cx, cz, r in DRIFT_CIRCLES:
        for rr, col in ((r + 6.0, PAINT), (r - 6.0, YELLOW)):
            n = 64
            for i in range(n):
                a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
                xa, za = cx + rr * math.cos(a0), cz + rr * math.sin(a0)
                xb, zb = cx + rr * math.cos(a1), cz + rr * math.sin(a1)
                m.flat_rect((xa + xb) / 2, (za + zb) / 2, math.degrees(math.atan2(xb - xa, zb - za)),
                            math.hypot(xb - xa, zb - za) + 0.05, 0.3, PAINT_Y, col)
    pad_edge_lines(m, PAD, PAINT)
    sx, sz, n = SLALOM
    for side in (-1, 1):
        m.flat_rect(sx + side * 7.0, sz + 7.0 * (n - 1), 0, 14.0 * (n - 1) + 10.0, 0.2, PAINT_Y, YELLOW)
    x, z, h = DRIFT_START
    m.flat_rect(x, z + 3.0, 90, 6.0, 0.4, PAINT_Y + 0.001, PAINT)  # the start line
    objs = []
    g = batched("Ground", MESH_DIR + "/drift/pad.obj", m, assets_dir, shadows=False)
    g["components"].append(gc)
    objs.append(g)
    # Tyre walls round the pad's edge, with gaps at the corners' lamp towers.
    w = pw.WorldBuilder()
    tyre_walls(w, PAD)
    for cx in (-1, 1):
        for cz in (-1, 1):
            w.place("lamp_post", "Walls", cx * (PAD / 2 + 4.0), cz * (PAD / 2 + 4.0), 0)
    field_trees(w, PAD)
    objs.append(batched("Walls", MESH_DIR + "/drift/walls.obj", w, assets_dir, tag="engel"))
    # The cones: rings round the circles' centres and the slalom's gates.
    cones = []
    for ci, (cx, cz, r) in enumerate(DRIFT_CIRCLES):
        for i in range(10):
            a = 2 * math.pi * i / 10
            cones.append((cx + (r - 7.5) * math.cos(a), cz + (r - 7.5) * math.sin(a)))
        cones.append((cx, cz))
    for i in range(n):
        cones.append((sx, sz + 14.0 * i))
    objs.append({"name": "Cones", "children": [
        {"prefab": CONE_PREFAB, "name": "Cone_%d" % (i + 1), "transform": {"position": [num(x), 0, num(z)]}}
        for i, (x, z) in enumerate(cones)]})
    return objs


# ---- the stunt park ---------------------------------------------------------------------------------
STUNT_PAD = 240.0
STUNT_START = (0.0, -95.0, 0.0)


def stunt_pieces():
    ps = []
    # Jumps of three sizes side by side, running north from the start.
    ps.append(jump("Jump_Small", -40.0, -60.0, 0, 8.0, 0.8))
    ps.append(jump("Jump_Medium", 0.0, -50.0, 0, 10.0, 1.2, width=5.5))
    ps.append(jump("Jump_Big", 40.0, -60.0, 0, 12.0, 1.6, width=6.0))
    # Kickers: short and steep, alone on the open tarmac.
    for i, (x, z, h) in enumerate(((-80.0, -20.0, 90), (80.0, -20.0, 270), (-20.0, 40.0, 45))):
        p = Piece("Kicker_%d" % (i + 1), x, z, h)
        p.ramp(0.0, 0.0, 16.0, 0.6, 4.0)
        ps.append(p)
    # A platform 2 m up: a ramp on, a deck across, a ramp off.
    p = Piece("Platform", 0.0, 10.0, 0)
    z = p.ramp(0.0, 0.0, 14.0, 2.0, 6.0)
    p.slab("deck", z, 2.0, z + 18.0, 2.0, 8.0)
    p.ramp_down(z + 18.0, 2.0, 14.0, 2.0, 6.0)
    ps.append(p)
    # A half-pipe along X: two quarter-pipes facing each other over a flat bottom.
    hp = Piece("HalfPipe", 75.0, 45.0, 90)
    hp.slab("deck", -5.0, 0.0, 5.0, 0.0, 40.0, thick=0.4)
    hp.curve(5.0, 7.0, 70.0, 40.0)
    hp.curve(-5.0, 7.0, 70.0, 40.0, facing=-1)
    ps.append(hp)
    # A banked wall to ride along: a long quarter-pipe at the park's west side.
    bw = Piece("BankedWall", -85.0, 45.0, 270)
    bw.curve(0.0, 10.0, 55.0, 60.0)
    ps.append(bw)
    return ps


def stunt_world(assets_dir):
    m = Mesh()
    gm, gc = ground(900.0, (0.0, 0.0))
    m.faces.extend(gm.faces)
    m.flat_rect(0, 0, 0, STUNT_PAD, STUNT_PAD, 0.0, "#737A84")
    pad_edge_lines(m, STUNT_PAD, YELLOW)
    for p in stunt_pieces():
        if p.name.startswith("Jump"):
            for k in range(5):
                m.flat_rect(p.x, p.z - 6.0 - 5.0 * k, 0, 2.5, 0.35, PAINT_Y, PAINT)
    objs = []
    g = batched("Ground", MESH_DIR + "/stunt/park.obj", m, assets_dir, shadows=False)
    g["components"].append(gc)
    objs.append(g)
    w = pw.WorldBuilder()
    tyre_walls(w, STUNT_PAD)
    field_trees(w, STUNT_PAD)
    objs.append(batched("Walls", MESH_DIR + "/stunt/walls.obj", w, assets_dir, tag="engel"))
    objs += write_pieces(assets_dir, "stunt", stunt_pieces())
    return objs


# ---- the free map at night -------------------------------------------------------------------------
LAMP_GLOW_MAT = "materials/open_maps/lamp_glow.json"
LAMP_GLOW = "#FFE3A0"
NIGHT_SETTINGS = {
    "skyTopColor": "#060B18", "skyHorizonColor": "#1C2742", "skyGroundColor": "#0A0D14",
    "fog": True, "fogColor": "#141B2E", "fogStartDistance": 40, "fogEndDistance": 260,
    # A pale moon low in the west, and the faint blue of a night sky for the ambient.
    "sunDirection": [0.6, -0.45, 0.2], "sunColor": "#9FB4E0", "sunIntensity": 0.22,
    "ambientSkyColor": "#222C48", "ambientEquatorColor": "#1A2034", "ambientGroundColor": "#0E1018",
    "shadows": True, "shadowDistance": 50, "shadowStrength": 0.4,
}
LAMP_RANGE = 16.0  # m a street lamp lights
LAMP_INTENSITY = 1.1


def lamp_heads():
    """Where every street lamp's head hangs on the free map: (x, y, z)."""
    heads = []
    for d, t in districts_cached():
        ox, oz = d["at"]
        heads += [(x + ox, z + oz, h) for kind, x, z, h in t.placed if kind == "lamp_post"]
    _, placed = recording_places(roadside)
    heads += [(x, z, h) for kind, x, z, h in placed if kind == "lamp_post"]
    out = []
    for x, z, h in heads:
        dx, dz = pw.rotate(0.0, 1.15, h)
        out.append((x + dx, 5.9, z + dz))
    return out


def night_objects(assets_dir):
    """The lamps' glowing heads (one unlit mesh) and a light under each."""
    m = Mesh()
    heads = lamp_heads()
    for x, y, z in heads:
        m.box(x, y - 0.02, z, 0.4, 0.05, 0.55, LAMP_GLOW)
    path = MESH_DIR + "/free_map/lamp_glow.obj"
    m.write_obj(os.path.join(assets_dir, path), ["main"])
    pw.write_json(os.path.join(assets_dir, LAMP_GLOW_MAT), {"shader": "unlit", "properties": {"_Color": "#FFFFFF"}})
    lights = [{"name": "Lamp_%d" % (i + 1), "transform": {"position": [num(x), num(y - 0.3), num(z)]},
               "components": [{"type": "Light", "lightType": "Point", "color": LAMP_GLOW,
                               "intensity": LAMP_INTENSITY, "range": LAMP_RANGE}]}
              for i, (x, y, z) in enumerate(heads)]
    return [{"name": "StreetLamps", "components": [
        {"type": "MeshFilter", "mesh": path},
        {"type": "MeshRenderer", "materials": [LAMP_GLOW_MAT], "castShadows": False}], "children": lights}]


def night_scene(free, assets_dir):
    """The free map at night: the same map, spawn points and manager, a dark sky, the street lamps lit
    and the car's headlights on."""
    scene = copy.deepcopy(free)
    scene["name"] = "Night"
    scene["settings"] = dict(scene["settings"], **NIGHT_SETTINGS)
    scene["objects"] = night_objects(assets_dir) + scene["objects"]
    for o in scene["objects"]:
        if o.get("name") == "Cues":
            o["components"].append({"type": "FreeNightLights", "show": [CAR + "/Lights/Head"]})
        if o.get("name") == "Sun":
            o["components"][0]["intensity"] = NIGHT_SETTINGS["sunIntensity"]
            o["components"][0]["color"] = NIGHT_SETTINGS["sunColor"]
        if o.get("name") == "Canvas":
            for c in o["children"]:
                if c.get("name") == "Opening":
                    for k in c["children"]:
                        for comp in k.get("components", []):
                            if comp.get("type") == "UILocalization":
                                comp["Key"] = "night.opening"
    return scene


# ---- the scenes ---------------------------------------------------------------------------------------
# What the open maps leave out of the Parking scene's driving screen: the clock, the stars, the
# parking sensor, the objective strip and the finish and failure panels (nothing finishes or fails).
HUD_DROPPED = {"timeBarBg", "timeBar", "TimeLeft", "TimeLeftBack", "Sensor", "Objective", "Levelfinish",
               "Gameover"}


def _drop(node):
    if isinstance(node, dict):
        if "children" in node:
            node["children"] = [c for c in node["children"] if c.get("name") not in HUD_DROPPED]
        for v in node.values():
            _drop(v)
    elif isinstance(node, list):
        for v in node:
            _drop(v)


def opening_line(key):
    """What to do here, along the top where the parking clock sits; FreeModeLine fades it out."""
    size = (1040, 110)
    return uc.node("Opening", uc.rect((0, -250), size, anchor="top"), None, [
        uc.node("Back", uc.stretch(), [uc.sliced("rounded_white", size, uc.alpha("#101010", 0.6), raycast=False)]),
        uc.label("Line", key, uc.stretch(12), 34, uc.WHITE, bold=True),
    ])


def pause_extras(pause, manager, level_select):
    """The pause panel's ways out call the mode's manager; drift and stunt add the lesson list."""
    for c in pause["children"]:
        if c.get("name") == "Restart":
            c["transform"] = uc.rect((-130 if not level_select else -260, -230), (160, 160))
        if c.get("name") == "Menu":
            c["transform"] = uc.rect((130 if not level_select else 0, -230), (160, 160))
    if level_select:
        import ui_hud
        pause["children"].insert(len(pause["children"]) - 1, ui_hud.levels_button(
            "LevelSelect", (260, -230), [uc.call(manager, manager, "LevelSelect")]))


def tcs_buttons(manager):
    """The traction-control indicator and its switch: "TCS off" (red) while the assist is off, "TCS on"
    (green) while it is on; a tap switches the car's assist (the in-car panel) and the picture."""
    pos = uc.rect((24, -304), (264, 124), anchor="top_left")
    off = uc.button("TCSoff", pos, "rounded_white", uc.RED, caption="drift.tcs_off", caption_size=34,
                    clicks=[uc.call("Canvas", "button_ic", "TCSon"), uc.call(manager, manager, "ShowTCS", True)])
    on = uc.button("TCSon", pos, "rounded_white", uc.GREEN, caption="drift.tcs_on", caption_size=34,
                   clicks=[uc.call("Canvas", "button_ic", "TCSoff"), uc.call(manager, manager, "ShowTCS", False)],
                   active=False)
    return [off, on]


# The drift score's magnification: the car's VehicleAudio pops the label in at 18 px and swells it to
# 38 px, in the label's own units; drawn DRIFT_SCALE times that, the score comes up at 45 reference
# px and holds at 95, big enough to read at a glance on a phone while the car slides.
DRIFT_SCALE = 2.5


def drift_label():
    """The drift score over the road just under the mirror (the car's VehicleAudio writes and sizes
    it). Its box, in the label's units, fits "PUAN: 99999" at the full size."""
    label = uc.label("DriftPoints", "", uc.rect((0, -250), (480, 64), anchor="top"), 38, uc.ORANGE, bold=True,
                     active=False, literal=True)
    label["transform"]["scale"] = [DRIFT_SCALE, DRIFT_SCALE, 1]
    return label


def open_scene(parking, name, manager, world, start, speed, line_key, level_select=False, extra_hud=(),
               car_components=(), manager_fields=None, sky=None, far=450, car_tuning=None):
    scene = copy.deepcopy(parking)
    scene["name"] = name
    scene["_note"] = NOTE
    s = dict(scene["settings"], skyHorizonColor="#D6ECF5", fogColor="#D6ECF5", fogStartDistance=150,
             fogEndDistance=far, shadowDistance=90)
    s.update(sky or {})
    scene["settings"] = s
    keep = []
    for o in scene["objects"]:
        n = o.get("name")
        if n in ("World", "Cues", "Setup"):
            continue
        if n == "GameManager":
            gm = o["components"][0]
            fields = {k: gm[k] for k in ("Control", "cam_Mirror", "image_Mirror")}
            fields.update(manager_fields or {})
            o = {"name": manager, "components": [dict({"type": manager}, **fields)]}
        elif n == CAR:
            comps = []
            for c in o["components"]:
                if c["type"] == "VehicleController":
                    c = dict({"type": "VehicleController", "maxSpeedForward": speed, "maxSpeedReverse": 6.0},
                             **(car_tuning or {}))
                elif c["type"] == "ParkingSensor":
                    c = {"type": "ParkingSensor", "enabled": False}
                comps.append(c)
            comps += list(car_components)
            x, z, h = start
            o = dict(o, components=comps, transform={"position": [num(x), 0.05, num(z)], "rotation": [0, num(h), 0]})
        elif n == "CameraRig":
            o = copy.deepcopy(o)
            for k in ("topDownFrame", "topDownFreeMin", "topDownFreeMax", "topDownMaxHeight"):
                o["components"][0].pop(k, None)
            o["children"][0]["components"][0]["farClipPlane"] = far + 50
        elif n == "Canvas":
            _drop(o)
            for c in o["children"]:
                if c.get("name") == "Pause":
                    pause_extras(c, manager, level_select)
            o["children"][1:1] = [opening_line(line_key)] + list(extra_hud)
        keep.append(o)
    cues = {"name": "Cues", "components": [
        {"type": "FreeModeLine", "label": "Canvas/Opening/Line", "group": "Canvas/Opening"},
        {"type": "MirrorUnderPanels", "mirror": ["Canvas/Mirror", "Canvas/MirrorFrame", CAR + "/Mirror/MirrorCam"],
         "panels": ["Canvas/Pause"], "view": "Canvas/Control/DragArea"}]}
    scene["objects"] = list(world) + keep + [cues]
    return scene


FREE_SPEED = 25.0  # m/s (90 km/h) on the open map
DRIFT_SPEED = 22.0  # m/s: room on the pad to get the tail out and hold it
# The pad's tarmac is polished: the tyres grip this share of what they grip on a road, so the tail
# comes round at town speeds with the traction control off, and a slide can be held round a ring.
DRIFT_GRIP = 0.7
# m/s (90 km/h), as on the open map: the car takes the park's jumps, kickers and platform cleanly at
# any speed it reaches on the pad.
STUNT_SPEED = FREE_SPEED


def scenes(assets_dir, car_exists, parking):
    x, z, h = SPAWNS[0]
    free = open_scene(parking, "FreeMap", "Free_menu", free_world(assets_dir), (x, z, h), FREE_SPEED,
                      "free.opening", manager_fields={"car": CAR}, far=600)
    drift = open_scene(parking, "Drift", "Drift_Menu", drift_world(assets_dir), DRIFT_START, DRIFT_SPEED,
                       "drift.opening", level_select=True,
                       extra_hud=tcs_buttons("Drift_Menu") + [drift_label()],
                       car_components=[{"type": "VehicleAudio", "DriftText": "Canvas/DriftPoints"}],
                       manager_fields={"TCSon": "Canvas/TCSon", "TCSoff": "Canvas/TCSoff"},
                       car_tuning={"defaultGroundGrip": DRIFT_GRIP})
    stunt = open_scene(parking, "Stunt", "Stunt_Menu", stunt_world(assets_dir), STUNT_START, STUNT_SPEED,
                       "stunt.opening", level_select=True)
    if not car_exists:
        for sc in (free, drift, stunt):
            sc["objects"] = [o for o in sc["objects"] if o.get("name") != CAR]
    night = night_scene(free, assets_dir)
    return {"scenes/free_map.json": free, "scenes/night.json": night, "scenes/drift.json": drift,
            "scenes/stunt.json": stunt}
