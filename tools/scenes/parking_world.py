#!/usr/bin/env python3
"""The parking area of the "Parking" scene and its 40 level templates.

One walled car park of 80 x 60 m sits in a small town block: asphalt, painted bay rows along the
walls, kerbed planting strips with trees and lamp posts, an entrance with a barrier, a street,
pavements and low-poly buildings around. The middle of the park (56 x 41 m) is kept clear; every level
template builds its own bay, parked cars and cones there.

The LEVELS table below is the one place where difficulty is tuned. Each row says which manoeuvre the
level asks for (drive forward into a bay, back into a bay, parallel park between cars), how the car
gets there (straight, offset, a 90-degree turn, driving past and backing in, through a cone lane or a
slalom), the free space the car has at the spot, what stands around it, the time limit and the
reward, and where the level sits in the park. The route a careful driver takes is part of the level:
the start pose is worked out from it, and the obstacles of cone lanes and slaloms are laid out along
it. The generator checks every route with the car's footprint before it writes anything, and the
tests under tests/content/parking_levels check the written files again with the game's physics.

API used by tools/scenes/make_scenes.py:
  world_objects()            the static park as scene objects under one root "World"
  level_prefab_paths()       "prefabs/levels/parking/level_01.json" ... "level_40.json"
  write_level_prefabs(dir)   writes the templates, the props, their meshes and materials
  LEVELS                     the table
Run it directly to write everything into assets/ and print the table.

Conventions: metres and degrees; +X right, +Y up, +Z forward (left-handed); a heading of h degrees
faces (sin h, 0, cos h), so 0 faces +Z and 90 faces +X. Meshes are Wavefront OBJ with vertex colours
and flat faces, written by the small builder below.
"""
import json
import math
import os

# --------------------------------------------------------------------------------------------------
# The player's car as the levels are planned for it: about 4.1 x 1.8 m, the origin on the ground
# midway between the axles, facing +Z. The body sits a little forward of the origin on the shipped car
# (its front 2.125 m ahead, its back 1.975 m behind), so the plan uses a 4.25 m box centred on the
# origin, which holds that car and the 4.2 m test car alike.
CAR_LENGTH = 4.25
CAR_WIDTH = 1.8
WHEELBASE = 2.55  # m; the rear axle (which the car turns about) is half of it behind the origin
START_HEIGHT = 0.08  # m above the ground: the car drops onto its wheels at the start
# The finish test of the parking manager: the car's origin within +-DEGREE of the spot on x and z.
DEGREE = 0.8

# How close the planned route lets the car's body come to anything solid (m). The spot and the
# start pose keep SPOT_MARGIN; the tests check the same margins with the game's physics.
ROUTE_MARGIN = 0.1
SPOT_MARGIN = 0.25

# A careful driver, for the time limits: forward at the Parking scene's speed cap (its car is held
# to 2.5 m/s forwards, 2.0 m/s backwards: PARK_SPEED_* in make_scenes.py), backwards slower than
# the cap, a pause at every change of direction and to settle on the spot. A scripted driver doing
# that through the keys in the game parks within about 1.5 s of this time (it accelerates, slows
# down for the stops and starts half a second in). Every level's limit is at least TIME_MARGIN
# beyond the careful time: the THREE_STAR_LEFT seconds that three stars need, and 4 s more for a
# player's start and a correction or two, so a clean drive at the cap earns three stars.
CAREFUL_FORWARD = 2.5  # m/s
CAREFUL_REVERSE = 1.5  # m/s
CAREFUL_PAUSE = 2.0  # s at each change of gear and at the end
THREE_STAR_LEFT = 20.0  # s: the parking manager gives three stars for more than this left
TIME_MARGIN = THREE_STAR_LEFT + 4.0  # s beyond the careful time, at least, in every level's limit

# The car park (inside of the walls) and the clear middle the levels may use.
LOT_X = 40.0  # half size, m
LOT_Z = 30.0
ZONE_X = 28.0  # levels keep every object and every route pose inside |x| <= ZONE_X, |z| <= ZONE_Z
ZONE_Z = 20.5
WALL_HEIGHT = 1.0
WALL_THICK = 0.3
KERB_HEIGHT = 0.15

# Real markings: bays 2.5 x 5.0 m, parallel bays 2.3 x 6.0 m, lines 12 cm, a few mm above the ground.
BAY_W = 2.5
BAY_D = 5.0
PAR_W = 2.3
LINE_W = 0.12
PAINT_Y = 0.006  # white lines
SPOT_FILL_Y = 0.004  # the target bay's coloured surface
SPOT_LINE_Y = 0.009  # its outline, arrow and the tolerance square

# Palette (bright low-poly; the player's car stays the most saturated thing on screen).
ACCENT = "#00B4D8"  # the target spot
GLOW = "#FFFFFF"  # the spot's markings' own colour: the marking_glow material tints them ACCENT
PALETTE = {
    "asphalt": "#646B78",
    "asphalt_street": "#4F5561",
    "pavement": "#CEC9BF",
    "kerb": "#E4E0D8",
    "grass": "#86BC5A",
    "grass_dark": "#6FA84B",
    "paint": "#F4F4EF",
    "paint_yellow": "#F2C230",
    "wall": "#D6D0C4",
    "wall_cap": "#B8B1A4",
    "wall_stripe": "#E85D4A",
    "trunk": "#7A5A3C",
    "leaf_a": "#58A85A",
    "leaf_b": "#74BD5C",
    "leaf_c": "#3F9150",
    "pole": "#5C6470",
    "lamp_head": "#E9E9E6",
    "lamp_glow": "#FFF3C4",
    "cone": "#FF7A1A",
    "cone_band": "#F7F7F2",
    "cone_base": "#3A3D44",
    "tyre": "#26282D",
    "glass": "#2E4256",
    "trim": "#3B3F46",
    "head_light": "#FFF6D8",
    "tail_light": "#D23A3A",
    "bollard": "#F2C230",
    "bollard_band": "#2F3238",
    "barrier_red": "#D94A3D",
    "barrier_white": "#F5F5F0",
    "booth": "#EFE6D2",
    "window": "#3D5B7A",
    "window_frame": "#E9E4DA",
    "roof": "#9A948A",
    "spot_fill": "#1F6F85",
    "spot_line": ACCENT,
}
BUILDING_COLOURS = ["#EFE3C8", "#E08C70", "#92C6E6", "#A3DCC6", "#EACB90", "#BDAEDB", "#F1B8A4",
                    "#D9E3EC"]
# Parked cars wear calm colours so the player's car stands out.
CAR_PAINTS = {
    "silver": "#D5DAE0",
    "grey": "#8C97A4",
    "navy": "#45607D",
    "red": "#B85A52",
    "beige": "#CDBB94",
    "teal": "#5E918B",
}

MESH_DIR = "meshes/props"
LEVEL_MESH_DIR = "meshes/props/parking_levels"
MAT_DIR = "materials/world"
PROP_DIR = "prefabs/props"
LEVEL_DIR = "prefabs/levels/parking"
WORLD_PREFAB = LEVEL_DIR + "/world.json"


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def colour(name_or_hex):
    return rgb(PALETTE.get(name_or_hex, name_or_hex))


def fmt(v):
    """A number as short JSON/OBJ text: millimetres are plenty for a car park."""
    r = round(float(v), 4)
    if r == 0:
        r = 0.0
    return ("%.4f" % r).rstrip("0").rstrip(".") if r != int(r) else str(int(r))


def num(v):
    r = round(float(v), 4)
    return int(r) if r == int(r) else r


# --------------------------------------------------------------------------------------------------
# Plane geometry: poses are (x, z, heading).
def fwd(h):
    a = math.radians(h)
    return math.sin(a), math.cos(a)


def rotate(x, z, h):
    """A local (x, z) of something facing heading h, in the frame it sits in."""
    a = math.radians(h)
    c, s = math.cos(a), math.sin(a)
    return x * c + z * s, -x * s + z * c


class Frame:
    """Places a level's local plan in the park: rotate by `yaw` (multiples of 90 keep the bays on the
    world axes, as the finish test's square is), then move to (ox, oz)."""

    def __init__(self, ox, oz, yaw):
        self.ox, self.oz, self.yaw = ox, oz, yaw

    def point(self, x, z):
        rx, rz = rotate(x, z, self.yaw)
        return self.ox + rx, self.oz + rz

    def pose(self, p):
        x, z = self.point(p[0], p[1])
        return x, z, (p[2] + self.yaw) % 360


def rect_corners(cx, cz, h, length, width):
    """Corners of a rectangle `length` along heading h and `width` across it."""
    fx, fz = fwd(h)
    rx, rz = fz, -fx
    hl, hw = length / 2, width / 2
    return [(cx + fx * a + rx * b, cz + fz * a + rz * b) for a, b in
            ((hl, hw), (hl, -hw), (-hl, -hw), (-hl, hw))]


def rects_overlap(a, b):
    """Separating-axis test of two convex quads given by corners."""
    for poly in (a, b):
        for i in range(4):
            x0, z0 = poly[i]
            x1, z1 = poly[(i + 1) % 4]
            nx, nz = z1 - z0, x0 - x1
            pa = [nx * x + nz * z for x, z in a]
            pb = [nx * x + nz * z for x, z in b]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


# --------------------------------------------------------------------------------------------------
# A small mesh builder: faces with one colour each and a submesh (material slot) name, written as OBJ
# with vertex colours and no normals, so the game gives every face its own flat normal.
class Mesh:
    def __init__(self):
        self.faces = []  # (corners [(x, y, z)], (r, g, b), slot)

    def face(self, corners, col, slot="main", outward=None):
        """One convex face. `outward` is a point the face must face away from (the solid's centre) or
        a direction given as ('dir', x, y, z); the winding is fixed to match."""
        if outward is not None:
            n = normal(corners)
            if outward[0] == "dir":
                d = outward[1:]
            else:
                c = centroid(corners)
                d = (c[0] - outward[0], c[1] - outward[1], c[2] - outward[2])
            if n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0:
                corners = list(reversed(corners))
        self.faces.append((list(corners), colour(col) if isinstance(col, str) else col, slot))

    def extend(self, other, x=0.0, y=0.0, z=0.0, h=0.0, slot_map=None):
        for corners, col, slot in other.faces:
            moved = []
            for px, py, pz in corners:
                rx, rz = rotate(px, pz, h)
                moved.append((rx + x, py + y, rz + z))
            self.faces.append((moved, col, (slot_map or {}).get(slot, slot)))

    def write_obj(self, path, slots):
        """Writes the faces of the given slots, in that order (submesh i = slot i)."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        out = ["# Generated by tools/scenes/parking_world.py; edit the generator, not this file."]
        verts = {}
        body = []
        for slot in slots:
            body.append("usemtl " + slot)
            for corners, col, s in self.faces:
                if s != slot:
                    continue
                idx = []
                for p in corners:
                    key = (fmt(p[0]), fmt(p[1]), fmt(p[2]), fmt(col[0]), fmt(col[1]), fmt(col[2]))
                    if key not in verts:
                        verts[key] = len(verts) + 1
                        out.append("v " + " ".join(key))
                    idx.append(str(verts[key]))
                body.append("f " + " ".join(idx))
        unknown = {s for _, _, s in self.faces} - set(slots)
        if unknown:
            raise ValueError("%s: faces in slots %s are not written" % (path, sorted(unknown)))
        write_text(path, "\n".join(out + body) + "\n")

    # --- solids -----------------------------------------------------------------------------------
    def box(self, cx, cy, cz, sx, sy, sz, col, slot="main", h=0.0, top=None, skip_bottom=True):
        """Box of size (sx, sy, sz) centred at (cx, cy, cz), turned by heading h about its centre."""
        hx, hy, hz = sx / 2, sy / 2, sz / 2

        def p(a, b, c):
            rx, rz = rotate(a, c, h)
            return cx + rx, cy + b, cz + rz

        centre = (cx, cy, cz)
        faces = {
            "top": [p(-hx, hy, -hz), p(-hx, hy, hz), p(hx, hy, hz), p(hx, hy, -hz)],
            "bottom": [p(-hx, -hy, -hz), p(hx, -hy, -hz), p(hx, -hy, hz), p(-hx, -hy, hz)],
            "px": [p(hx, -hy, -hz), p(hx, hy, -hz), p(hx, hy, hz), p(hx, -hy, hz)],
            "nx": [p(-hx, -hy, -hz), p(-hx, -hy, hz), p(-hx, hy, hz), p(-hx, hy, -hz)],
            "pz": [p(-hx, -hy, hz), p(hx, -hy, hz), p(hx, hy, hz), p(-hx, hy, hz)],
            "nz": [p(-hx, -hy, -hz), p(-hx, hy, -hz), p(hx, hy, -hz), p(hx, -hy, -hz)],
        }
        for name, corners in faces.items():
            if name == "bottom" and skip_bottom:
                continue
            self.face(corners, top if (name == "top" and top) else col, slot, outward=centre)

    def frustum(self, cx, cz, y0, y1, r0, r1, segments, col, slot="main", top=None, phase=0.0):
        """Upright cylinder (r0 == r1) or frustum with flat caps; r1 = 0 makes a cone."""
        ring0 = [(cx + r0 * math.cos(2 * math.pi * (i + phase) / segments),
                  cz + r0 * math.sin(2 * math.pi * (i + phase) / segments)) for i in range(segments)]
        ring1 = [(cx + r1 * math.cos(2 * math.pi * (i + phase) / segments),
                  cz + r1 * math.sin(2 * math.pi * (i + phase) / segments)) for i in range(segments)]
        centre = (cx, (y0 + y1) / 2, cz)
        for i in range(segments):
            j = (i + 1) % segments
            if r1 > 0:
                quad = [(ring0[i][0], y0, ring0[i][1]), (ring0[j][0], y0, ring0[j][1]),
                        (ring1[j][0], y1, ring1[j][1]), (ring1[i][0], y1, ring1[i][1])]
            else:
                quad = [(ring0[i][0], y0, ring0[i][1]), (ring0[j][0], y0, ring0[j][1]), (cx, y1, cz)]
            self.face(quad, col, slot, outward=centre)
        if r1 > 0:
            self.face([(x, y1, z) for x, z in ring1], top or col, slot, outward=centre)

    def wheel(self, cx, cy, cz, radius, width, col, slot="main", segments=10, hub=None):
        """A tyre turning about X: a polygonal disc extruded across the car."""
        pts = [(cz + radius * math.cos(2 * math.pi * (i + 0.5) / segments),
                cy + radius * math.sin(2 * math.pi * (i + 0.5) / segments)) for i in range(segments)]
        x0, x1 = cx - width / 2, cx + width / 2
        centre = (cx, cy, cz)
        self.face([(x1, y, z) for z, y in pts], col, slot, outward=centre)
        self.face([(x0, y, z) for z, y in pts], col, slot, outward=centre)
        for i in range(segments):
            (za, ya), (zb, yb) = pts[i], pts[(i + 1) % segments]
            self.face([(x0, ya, za), (x0, yb, zb), (x1, yb, zb), (x1, ya, za)], col, slot, outward=centre)
        if hub:
            side = 1 if cx > 0 else -1
            hx = cx + side * (width / 2 + 0.005)
            hp = [(cz + radius * 0.55 * math.cos(2 * math.pi * i / 6),
                   cy + radius * 0.55 * math.sin(2 * math.pi * i / 6)) for i in range(6)]
            self.face([(hx, y, z) for z, y in hp], hub, slot, outward=("dir", side, 0, 0))

    def blob(self, cx, cy, cz, rx, ry, rz, col, slot="main", segments=7, rings=4, jitter=0.0, seed=0):
        """A low-poly ellipsoid (tree crowns): quads between latitude rings, triangles at the poles."""
        pts = []
        for r in range(1, rings):
            phi = math.pi * r / rings
            ring = []
            for s in range(segments):
                th = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                k = 1.0 + jitter * math.sin(seed * 12.9898 + r * 78.233 + s * 37.719)
                ring.append((cx + rx * k * math.sin(phi) * math.cos(th), cy + ry * math.cos(phi),
                             cz + rz * k * math.sin(phi) * math.sin(th)))
            pts.append(ring)
        top, bottom = (cx, cy + ry, cz), (cx, cy - ry, cz)
        centre = (cx, cy, cz)
        shade = [tuple(min(1.0, c * f) for c in colour(col)) for f in (1.0, 0.93, 1.06)]
        for s in range(segments):
            t = (s + 1) % segments
            self.face([top, pts[0][s], pts[0][t]], shade[s % 3], slot, outward=centre)
            self.face([bottom, pts[-1][t], pts[-1][s]], shade[(s + 1) % 3], slot, outward=centre)
            for r in range(len(pts) - 1):
                a, b = pts[r], pts[r + 1]
                # Rings are staggered, so split each band into two triangles.
                self.face([a[s], b[s], a[t]], shade[(s + r) % 3], slot, outward=centre)
                self.face([a[t], b[s], b[t]], shade[(s + r + 1) % 3], slot, outward=centre)

    def flat_rect(self, cx, cz, h, length, width, y, col, slot="main"):
        """A flat marking: `length` along heading h, `width` across, facing up at height y."""
        self.face([(x, y, z) for x, z in rect_corners(cx, cz, h, length, width)], col, slot,
                  outward=("dir", 0, 1, 0))

    def flat_poly(self, points, y, col, slot="main"):
        self.face([(x, y, z) for x, z in points], col, slot, outward=("dir", 0, 1, 0))


def write_text(path, text):
    """Writes through a temporary file and a rename, so a game or test reading the assets meanwhile
    sees the old file or the new one, never half of one."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = "%s.tmp%d" % (path, os.getpid())
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


def normal(corners):
    (ax, ay, az), (bx, by, bz), (cx, cy, cz) = corners[0], corners[1], corners[2]
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    return uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx


def centroid(corners):
    n = len(corners)
    return (sum(p[0] for p in corners) / n, sum(p[1] for p in corners) / n, sum(p[2] for p in corners) / n)


# --------------------------------------------------------------------------------------------------
# Props. Each is a mesh in its own frame (origin on the ground, facing +Z) with a box collider; the
# footprint (length along its facing, width across) is what the route checks steer around.
class Prop:
    def __init__(self, name, mesh, slots, collider_size, collider_y, tag="engel", materials=None, mass=0.0):
        self.name = name
        self.mass = mass  # kg: a light prop knocked over by the car has a body of its own; 0 stays put
        self.mesh = mesh
        self.slots = slots
        self.collider_size = collider_size  # (x, y, z) metres
        self.collider_y = collider_y  # centre height of the collider, m
        self.tag = tag
        self.materials = materials or [MAT_DIR + "/lowpoly.json"] * len(slots)

    @property
    def footprint(self):
        return self.collider_size[2], self.collider_size[0]


def parked_car_mesh():
    """A calm family car, 4.26 m with bumpers: body and roof in the "paint" slot (white, so the
    material's colour paints it), glass, tyres, lights and bumpers in "trim"."""
    m = Mesh()
    body = [(-2.1, 0.30), (2.1, 0.30), (2.1, 0.62), (1.95, 0.80), (1.0, 0.90), (-1.85, 0.93), (-2.1, 0.80)]
    centre = (0.0, 0.6, 0.0)
    hw = 0.9
    m.face([(hw, y, z) for z, y in body], (1, 1, 1), "paint", outward=centre)
    m.face([(-hw, y, z) for z, y in body], (1, 1, 1), "paint", outward=centre)
    for i in range(len(body)):
        (za, ya), (zb, yb) = body[i], body[(i + 1) % len(body)]
        if ya == yb == 0.30:
            continue  # the underside is never seen
        m.face([(-hw, ya, za), (-hw, yb, zb), (hw, yb, zb), (hw, ya, za)], (1, 1, 1), "paint", outward=centre)
    # The cabin: glass all round, the roof in paint.
    cabin = [(-1.6, 0.92), (0.9, 0.90), (0.3, 1.40), (-1.3, 1.42)]
    cw = 0.76
    cc = (0.0, 1.15, -0.4)
    m.face([(cw, y, z) for z, y in cabin], PALETTE["glass"], "trim", outward=cc)
    m.face([(-cw, y, z) for z, y in cabin], PALETTE["glass"], "trim", outward=cc)
    for i in range(len(cabin)):
        (za, ya), (zb, yb) = cabin[i], cabin[(i + 1) % len(cabin)]
        if i == 0:
            continue  # sits on the body
        roof = i == 2
        m.face([(-cw, ya, za), (-cw, yb, zb), (cw, yb, zb), (cw, ya, za)], (1, 1, 1) if roof else
               PALETTE["glass"], "paint" if roof else "trim", outward=cc)
    # Pillars between the side windows, in paint.
    for side in (-1, 1):
        m.box(side * (cw + 0.006), 1.16, -0.35, 0.012, 0.48, 0.12, (1, 1, 1), "paint")
    # Wheels, bumpers, lights.
    for x in (-0.8, 0.8):
        for z in (-1.32, 1.32):
            m.wheel(x, 0.33, z, 0.33, 0.24, PALETTE["tyre"], "trim", hub="#C9CED6")
    m.box(0, 0.38, 2.13, 1.84, 0.14, 0.08, PALETTE["trim"], "trim")
    m.box(0, 0.38, -2.13, 1.84, 0.14, 0.08, PALETTE["trim"], "trim")
    for x in (-0.62, 0.62):
        m.box(x, 0.68, 2.105, 0.38, 0.12, 0.02, PALETTE["head_light"], "trim")
        m.box(x, 0.76, -2.105, 0.36, 0.10, 0.02, PALETTE["tail_light"], "trim")
    return m


def cone_mesh():
    """A traffic cone, 0.7 m: dark square foot, orange body with two white bands."""
    m = Mesh()
    m.box(0, 0.015, 0, 0.40, 0.03, 0.40, PALETTE["cone_base"])
    bands = [(0.03, 0.28, "cone"), (0.28, 0.38, "cone_band"), (0.38, 0.50, "cone"), (0.50, 0.58, "cone_band"),
             (0.58, 0.70, "cone")]
    r = lambda y: 0.165 + (0.03 - 0.165) * (y - 0.03) / (0.70 - 0.03)
    for y0, y1, col in bands:
        m.frustum(0, 0, y0, y1, r(y0), r(y1) if y1 < 0.70 else 0.03, 10, col)
    return m


def lamp_post_mesh():
    """A 6 m car-park lamp: concrete foot, grey pole, an arm over the bays and a glowing head."""
    m = Mesh()
    m.box(0, 0.2, 0, 0.45, 0.4, 0.45, PALETTE["wall"], top=PALETTE["wall_cap"])
    m.frustum(0, 0, 0.4, 6.1, 0.09, 0.065, 8, PALETTE["pole"])
    m.box(0, 6.05, 0.55, 0.08, 0.08, 1.1, PALETTE["pole"])
    m.box(0, 6.0, 1.15, 0.34, 0.14, 0.62, PALETTE["lamp_head"])
    m.box(0, 5.925, 1.15, 0.26, 0.012, 0.5, PALETTE["lamp_glow"])
    return m


def bollard_mesh():
    m = Mesh()
    m.frustum(0, 0, 0.0, 0.72, 0.11, 0.11, 8, PALETTE["bollard"], phase=0.5)
    m.frustum(0, 0, 0.72, 0.82, 0.11, 0.11, 8, PALETTE["bollard_band"], phase=0.5)
    m.frustum(0, 0, 0.82, 0.95, 0.11, 0.07, 8, PALETTE["bollard"], phase=0.5)
    return m


def barrier_mesh():
    """A 2 m concrete road barrier lying across its facing, red and white halves."""
    m = Mesh()
    prof = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.1), (0.12, 0.8), (-0.12, 0.8), (-0.3, 0.1)]
    for x0, x1, col in ((-1.0, 0.0, PALETTE["barrier_red"]), (0.0, 1.0, PALETTE["barrier_white"])):
        centre = ((x0 + x1) / 2, 0.35, 0)
        m.face([(x1, y, z) for z, y in prof], col, outward=centre)
        m.face([(x0, y, z) for z, y in prof], col, outward=centre)
        for i in range(len(prof)):
            (za, ya), (zb, yb) = prof[i], prof[(i + 1) % len(prof)]
            if ya == yb == 0.0:
                continue
            m.face([(x0, ya, za), (x0, yb, zb), (x1, yb, zb), (x1, ya, za)], col, outward=centre)
    return m


def tree_mesh(seed=0, scale=1.0):
    m = Mesh()
    m.frustum(0, 0, 0, 1.9 * scale, 0.17 * scale, 0.12 * scale, 6, PALETTE["trunk"])
    leaves = [PALETTE["leaf_a"], PALETTE["leaf_b"], PALETTE["leaf_c"]]
    m.blob(0, 2.9 * scale, 0, 1.55 * scale, 1.35 * scale, 1.55 * scale, leaves[seed % 3], segments=7, rings=4,
           jitter=0.12, seed=seed)
    m.blob(0.45 * scale, 3.75 * scale, -0.2 * scale, 0.95 * scale, 0.85 * scale, 0.95 * scale,
           leaves[(seed + 1) % 3], segments=6, rings=3, jitter=0.1, seed=seed + 7)
    return m


PROPS = {
    "parked_car": Prop("parked_car", parked_car_mesh(), ["paint", "trim"], (1.84, 1.42, 4.26), 0.75),
    # Cones are light and topple when the car touches them (the touch still ends the try).
    "cone": Prop("cone", cone_mesh(), ["main"], (0.40, 0.70, 0.40), 0.35, mass=3.0),
    "lamp_post": Prop("lamp_post", lamp_post_mesh(), ["main"], (0.45, 6.1, 0.45), 3.05),
    "bollard": Prop("bollard", bollard_mesh(), ["main"], (0.24, 0.95, 0.24), 0.475),
    "barrier": Prop("barrier", barrier_mesh(), ["main"], (2.0, 0.8, 0.6), 0.4),
    "tree": Prop("tree", tree_mesh(), ["main"], (0.5, 2.0, 0.5), 1.0),
}


def prop_prefab_path(kind, paint=None):
    return "%s/%s.json" % (PROP_DIR, kind if paint is None else "%s_%s" % (kind, paint))


def prop_prefab(kind, paint=None):
    p = PROPS[kind]
    materials = list(p.materials)
    if paint is not None:
        materials[0] = "%s/car_paint_%s.json" % (MAT_DIR, paint)
    return {
        "name": p.name if paint is None else "%s_%s" % (p.name, paint),
        "tag": p.tag,
        "_about": "Generated by tools/scenes/parking_world.py.",
        "components": [
            {"type": "MeshFilter", "mesh": "%s/%s.obj" % (MESH_DIR, p.name)},
            {"type": "MeshRenderer", "materials": materials},
            {"type": "BoxCollider", "size": [num(v) for v in p.collider_size],
             "center": [0, num(p.collider_y), 0]},
        ] + ([{"type": "Rigidbody", "mass": p.mass}] if p.mass else []),
    }


def materials():
    out = {
        "lowpoly": {"shader": "lit", "flatShading": True, "properties": {"_Color": "#FFFFFF"}},
        # Markings of the target spot stay bright in shade and at dusk. They are drawn white and take
        # the spot's colour from this material, so the game can light the bay up green while the car
        # is inside it (ParkingBay) by recolouring the level's own copy.
        "marking_glow": {"shader": "unlit", "properties": {"_Color": ACCENT}},
    }
    for name, hexc in CAR_PAINTS.items():
        out["car_paint_" + name] = {"shader": "lit", "flatShading": True,
                                    "properties": {"_Color": hexc, "_Glossiness": 0.35}}
    return out


# --------------------------------------------------------------------------------------------------
# The park. Everything static is batched into a handful of meshes (one per kind of thing) and every
# solid thing becomes a box collider on the object of its kind, so the whole park is a dozen objects.
class WorldBuilder:
    def __init__(self):
        self.meshes = {}  # object name -> Mesh
        self.colliders = {}  # object name -> [(centre (x, y, z), size (x, y, z), heading)]
        self.rects = []  # footprints of everything a car can hit: (corners, what)

    def mesh(self, name):
        return self.meshes.setdefault(name, Mesh())

    def solid(self, group, x, y, z, sx, sy, sz, what, h=0.0):
        """A box collider (centre, size, turned by h about Y; only 0/90/180/270)."""
        if h % 90:
            raise ValueError("world colliders stay on the axes: %s at %s" % (what, h))
        if h % 180:
            sx, sz = sz, sx
        self.colliders.setdefault(group, []).append(((x, y, z), (sx, sy, sz)))
        self.rects.append((rect_corners(x, z, 0, sz, sx), what))

    def place(self, kind, group, x, z, h, paint=None):
        """A prop baked into the group's mesh, with its collider."""
        p = PROPS[kind]
        recolour = None
        if paint:
            recolour = rgb(CAR_PAINTS[paint])
        m = self.mesh(group)
        for corners, col, slot in p.mesh.faces:
            moved = []
            for px, py, pz in corners:
                rx, rz = rotate(px, pz, h)
                moved.append((rx + x, py, rz + z))
            m.faces.append((moved, recolour if (slot == "paint" and recolour) else col, "main"))
        sx, sy, sz = p.collider_size
        self.solid(group, x, p.collider_y, z, sx, sy, sz, kind, h)


def world_layout():
    """Builds the park once; world_objects() and the writers share it."""
    w = WorldBuilder()
    build_ground(w)
    build_walls_and_gate(w)
    build_bay_rows(w)
    build_islands(w)
    build_town(w)
    return w


def build_ground(w):
    g = w.mesh("Ground")
    # Grass under everything, the town's streets and pavements, the park's asphalt on top at y = 0
    # (the ground collider's top).
    g.flat_rect(0, 0, 0, 320, 320, -0.03, PALETTE["grass"])
    street_in, street_out = LOT_X + WALL_THICK + 4.0, LOT_X + WALL_THICK + 13.0
    zin, zout = LOT_Z + WALL_THICK + 4.0, LOT_Z + WALL_THICK + 13.0
    # The street ring (four strips that meet at the corners).
    g.flat_rect(0, (zin + zout) / 2, 0, (zout - zin), 2 * street_out, -0.015, PALETTE["asphalt_street"])
    g.flat_rect(0, -(zin + zout) / 2, 0, (zout - zin), 2 * street_out, -0.015, PALETTE["asphalt_street"])
    g.flat_rect((street_in + street_out) / 2, 0, 0, 2 * zin, street_out - street_in, -0.015,
                PALETTE["asphalt_street"])
    g.flat_rect(-(street_in + street_out) / 2, 0, 0, 2 * zin, street_out - street_in, -0.015,
                PALETTE["asphalt_street"])
    # Pavement between the wall and the street, raised like a kerb; the entrance drive cuts through.
    ox, oz = LOT_X + WALL_THICK, LOT_Z + WALL_THICK
    pav = PALETTE["pavement"]
    g.box(0, 0.045, oz + 2.0, 2 * (ox + 4.0), 0.15, 4.0, pav)  # north
    g.box((ox + 2.0), 0.045, 0, 4.0, 0.15, 2 * oz, pav)  # east
    g.box(-(ox + 2.0), 0.045, 0, 4.0, 0.15, 2 * oz, pav)  # west
    gate = 4.0
    g.box(-(ox + 4.0 + gate) / 2, 0.045, -(oz + 2.0), ox + 4.0 - gate, 0.15, 4.0, pav)  # south, west of gate
    g.box((ox + 4.0 + gate) / 2, 0.045, -(oz + 2.0), ox + 4.0 - gate, 0.15, 4.0, pav)
    g.flat_rect(0, -(oz + 2.0), 0, 4.0, 2 * gate, 0.0, PALETTE["asphalt"])  # the drive
    # Pavement round the outer blocks.
    for s in (-1, 1):
        g.box(0, 0.045, s * (zout + 1.5), 2 * (street_out + 3.0), 0.15, 3.0, pav)
        g.box(s * (street_out + 1.5), 0.045, 0, 3.0, 0.15, 2 * zout, pav)
    # The park.
    g.flat_rect(0, 0, 0, 2 * oz, 2 * ox, 0.0, PALETTE["asphalt"])
    # One ground collider for the whole map: its top is the driving surface.
    w.colliders["Ground"] = [((0, -0.5, 0), (320, 1, 320))]


def build_walls_and_gate(w):
    """A 1 m wall round the park with a red-and-white band; the entrance in the south wall is closed
    by a barrier arm (the level is played inside)."""
    m = w.mesh("Walls")
    t, hgt = WALL_THICK, WALL_HEIGHT
    gate = 4.0
    runs = [
        (0, LOT_Z + t / 2, 2 * (LOT_X + t), t),  # north: centre x, z, length along x, depth
        (-(LOT_X + t + gate) / 2, -(LOT_Z + t / 2), LOT_X + t - gate, t),
        ((LOT_X + t + gate) / 2, -(LOT_Z + t / 2), LOT_X + t - gate, t),
    ]
    for cx, cz, lx, lz in runs:
        m.box(cx, hgt / 2, cz, lx, hgt, lz, PALETTE["wall"], top=PALETTE["wall_cap"])
        m.box(cx, 0.62, cz, lx + 0.02, 0.12, lz + 0.02, PALETTE["wall_stripe"])
        w.solid("Walls", cx, hgt / 2, cz, lx, hgt, lz, "wall")
    for s in (-1, 1):
        cx = s * (LOT_X + t / 2)
        m.box(cx, hgt / 2, 0, t, hgt, 2 * LOT_Z, PALETTE["wall"], top=PALETTE["wall_cap"])
        m.box(cx, 0.62, 0, t + 0.02, 0.12, 2 * LOT_Z, PALETTE["wall_stripe"])
        w.solid("Walls", cx, hgt / 2, 0, t, hgt, 2 * LOT_Z, "wall")
    # Gate: two pillars, a booth outside, the striped arm across the opening.
    g = w.mesh("Gate")
    zc = -(LOT_Z + t / 2)
    for s in (-1, 1):
        g.box(s * (gate + 0.25), 0.7, zc, 0.5, 1.4, 0.5, PALETTE["wall"], top=PALETTE["wall_cap"])
    g.box(-(gate + 3.0), 1.3, zc - 2.0, 2.2, 2.6, 2.0, PALETTE["booth"], top=PALETTE["roof"])
    g.box(-(gate + 3.0), 2.65, zc - 2.0, 2.6, 0.12, 2.4, PALETTE["barrier_red"])
    g.box(-(gate + 3.0), 1.5, zc - 0.99, 1.6, 0.8, 0.02, PALETTE["window"])
    g.box(-(gate + 3.0) + 0.9, 0.55, zc - 0.55, 0.35, 1.1, 0.35, PALETTE["pole"])  # arm's post
    for i in range(8):
        x0 = -gate + i * (2 * gate / 8)
        g.box(x0 + gate / 8, 1.0, zc, 2 * gate / 8, 0.12, 0.1,
              PALETTE["barrier_red"] if i % 2 == 0 else PALETTE["barrier_white"])
    w.solid("Gate", 0, 0.7, zc, 2 * gate, 1.4, t, "gate")
    # A parking sign by the entrance: blue board, white P.
    sx, sz = gate + 1.2, zc - 0.6
    g.box(sx, 1.4, sz, 0.1, 2.8, 0.1, PALETTE["pole"])
    g.box(sx, 2.9, sz, 1.0, 1.0, 0.06, "#1F5FAF")
    for bx, by, bw, bh in ((-0.18, 0, 0.14, 0.7), (0.02, 0.25, 0.36, 0.12), (0.02, 0.03, 0.36, 0.12),
                           (0.2, 0.14, 0.12, 0.34)):
        g.box(sx + bx, 2.9 + by, sz - 0.04, bw, bh, 0.02, PALETTE["paint"])


def build_bay_rows(w):
    """Bay rows along the north and south walls, some taken by parked cars; a lamp post between
    every fourth pair of bays; one-way arrows round the aisle."""
    paint = w.mesh("Paint")
    inner = LOT_Z - 0.3  # the bays end 30 cm short of the wall
    paints = list(CAR_PAINTS)
    taken = {1: [1, 2, 5, 8, 9, 13, 16, 18, 19, 22], -1: [0, 3, 6, 7, 15, 17, 20, 23]}
    for side in (1, -1):
        zb = side * (inner - BAY_D / 2)  # bay centre
        for k in range(25):
            x = -30.0 + k * BAY_W
            if side < 0 and abs(x) < 5.2:
                continue  # keep the entrance lane clear
            paint.flat_rect(x, zb, 0, BAY_D, LINE_W, PAINT_Y, PALETTE["paint"])
        for k in range(24):
            xc = -28.75 + k * BAY_W
            if side < 0 and abs(xc) < 5.5:
                continue
            if k in taken[side]:
                head = 0 if side > 0 else 180
                if (k * 7) % 3 == 0:
                    head = (head + 180) % 360  # some backed in
                w.place("parked_car", "ParkedCars", xc, zb, head, paint=paints[(k * 5 + (side > 0)) % 6])
        for x in (-25.0, -15.0, -5.0, 5.0, 15.0, 25.0):
            if side < 0 and abs(x) < 6:
                continue
            w.place("lamp_post", "Posts", x, side * (LOT_Z - 0.3), 180 if side > 0 else 0)
    # Arrows: one way round the aisle, anticlockwise seen from above.
    for (x, z, h) in ((31.0, 0.0, 0), (-31.0, 0.0, 180), (0.0, 22.3, 270), (12.0, -22.3, 90),
                      (-12.0, -22.3, 90), (-14.0, 22.3, 270), (14.0, 22.3, 270)):
        arrow(paint, x, z, h, 2.6, PALETTE["paint"], PAINT_Y)


def letter_r(m, x, z, h, size, col, y, slot="main"):
    """A painted capital R, `size` m tall, upright for a driver coming along heading h."""
    fx, fz = fwd(h)
    rx, rz = fz, -fx
    w = size * 0.14  # stroke

    def at(u, v):  # u to the letter's right, v up the letter (along h)
        return x + rx * u + fx * v, z + rz * u + fz * v

    px, pz = at(-size * 0.22, 0)
    m.flat_rect(px, pz, h, size, w, y, col, slot)  # the stem
    for v in (size / 2 - w / 2, 0.0):  # the bowl's top and middle bars
        bx, bz = at(0.0, v)
        m.flat_rect(bx, bz, h + 90, size * 0.44, w, y, col, slot)
    bx, bz = at(size * 0.22, size * 0.25)
    m.flat_rect(bx, bz, h, size / 2, w, y, col, slot)  # the bowl's right side
    leg = math.degrees(math.atan2(size * 0.44, size / 2))
    lx, lz = at(0.0, -size * 0.25)
    m.flat_rect(lx, lz, h - leg, math.hypot(size * 0.44, size / 2), w, y, col, slot)  # the leg


def arrow(m, x, z, h, length, col, y, slot="main"):
    """A painted arrow pointing along heading h: a stem and a head."""
    fx, fz = fwd(h)
    stem = length * 0.6
    m.flat_rect(x - fx * (length * 0.2), z - fz * (length * 0.2), h, stem, length * 0.14, y, col, slot)
    tip = (x + fx * length / 2, z + fz * length / 2)
    base = (x + fx * (length * 0.1), z + fz * (length * 0.1))
    rx, rz = fz, -fx
    hw = length * 0.22
    m.flat_poly([tip, (base[0] + rx * hw, base[1] + rz * hw), (base[0] - rx * hw, base[1] - rz * hw)], y, col,
                slot)


def build_islands(w):
    """Kerbed planting strips along the east and west walls and in the corners, with trees, lamp
    posts and bollards at their ends."""
    kerb = w.mesh("Kerbs")
    islands = []
    for s in (-1, 1):
        islands.append((s * 36.75, 0.0, 5.9, 40.0))  # centre x, z, size x, z
        for t in (-1, 1):
            islands.append((s * 35.5, t * 27.2, 8.4, 4.6))
    for cx, cz, sx, sz in islands:
        kerb.box(cx, KERB_HEIGHT / 2, cz, sx, KERB_HEIGHT, sz, PALETTE["kerb"], top=PALETTE["kerb"])
        kerb.flat_rect(cx, cz, 0, sz - 0.5, sx - 0.5, KERB_HEIGHT + 0.002, PALETTE["grass_dark"])
        w.solid("Kerbs", cx, KERB_HEIGHT / 2, cz, sx, KERB_HEIGHT, sz, "kerb")
    for s in (-1, 1):
        for z in (-16.0, -8.0, 0.0, 8.0, 16.0):
            w.place("tree", "Trees", s * 37.0, z, 0)
        for z in (-12.0, 4.0, 12.0, -4.0):
            w.place("lamp_post", "Posts", s * 34.1, z, 90 if s < 0 else 270)
        for z in (-19.6, 19.6):
            w.place("bollard", "Posts", s * 34.1, z, 0)
        for t in (-1, 1):
            w.place("tree", "Trees", s * 36.0, t * 27.2, 0)
    # The trees' crowns vary: re-seed the ones placed above for a less uniform row.
    trees = w.meshes["Trees"]
    trees.faces = []
    spots = [(s * 37.0, z) for s in (-1, 1) for z in (-16.0, -8.0, 0.0, 8.0, 16.0)]
    spots += [(s * 36.0, t * 27.2) for s in (-1, 1) for t in (-1, 1)]
    for i, (x, z) in enumerate(spots):
        trees.extend(tree_mesh(seed=i, scale=0.9 + 0.08 * (i % 4)), x, 0.0 + KERB_HEIGHT, z, h=i * 37)


def build_town(w):
    """Low buildings round the block, trees on the pavements and street markings."""
    paint = w.mesh("Paint")
    b = w.mesh("Buildings")
    ox, oz = LOT_X + WALL_THICK, LOT_Z + WALL_THICK
    street_in, street_out = 4.0, 13.0
    # Street centre dashes.
    for s in (-1, 1):
        zc = s * (oz + (street_in + street_out) / 2)
        x = -(ox + street_out) + 1.5
        while x < ox + street_out - 1.5:
            paint.flat_rect(x, zc, 90, 2.0, 0.14, -0.015 + PAINT_Y, PALETTE["paint"])
            x += 4.5
        xc = s * (ox + (street_in + street_out) / 2)
        z = -(oz + street_in) + 1.5
        while z < oz + street_in - 1.5:
            paint.flat_rect(xc, z, 0, 2.0, 0.14, -0.015 + PAINT_Y, PALETTE["paint"])
            z += 4.5
    # A zebra crossing in front of the entrance.
    for i in range(7):
        paint.flat_rect(-3.0 + i * 1.0, -(oz + street_in + 4.5), 0, 7.0, 0.5, -0.015 + PAINT_Y,
                        PALETTE["paint"])
    # Pavement trees outside the wall.
    trees = w.mesh("Trees")
    k = 0
    for s in (-1, 1):
        for x in range(-36, 37, 9):
            if s < 0 and abs(x) < 7:
                continue
            trees.extend(tree_mesh(seed=20 + k, scale=0.85 + 0.1 * (k % 3)), x + 0.5, 0.12, s * (oz + 2.3),
                         h=k * 53)
            k += 1
        for z in range(-24, 25, 12):
            trees.extend(tree_mesh(seed=20 + k, scale=0.85 + 0.1 * (k % 3)), s * (ox + 2.3), 0.12, z,
                         h=k * 41)
            k += 1
    # Buildings on the far side of the street, facing the park.
    far = street_out + 3.0
    blocks = []
    for s in (-1, 1):
        x = -(ox + far) + 1.0
        i = 0
        while x < ox + far - 8:
            wdt = 9.0 + (i * 7) % 6
            blocks.append((x + wdt / 2, s * (oz + far + 7.0), wdt, 12.0, 0 if s < 0 else 180,
                           i + (s > 0) * 11))
            x += wdt + 1.2
            i += 1
    for s in (-1, 1):
        z = -(oz + far) + 12.0
        i = 0
        while z < oz + far - 12:
            dep = 10.0 + (i * 5) % 7
            blocks.append((s * (ox + far + 7.0), z + dep / 2, dep, 12.0, 270 if s > 0 else 90,
                           30 + i + (s > 0) * 9))
            z += dep + 1.5
            i += 1
    for cx, cz, width, depth, face, seed in blocks:
        building(b, w, cx, cz, width, depth, face, seed)


def building(m, w, cx, cz, width, depth, face, seed):
    """A flat-roofed block: `width` along its front, which faces heading `face`; 1-4 floors with a
    band of windows per floor on the front and the sides, a parapet and a rooftop box."""
    floors = 1 + (seed * 7) % 4
    fh = 3.2
    height = floors * fh + 0.6
    col = BUILDING_COLOURS[seed % len(BUILDING_COLOURS)]
    roof = tuple(c * 0.82 for c in rgb(col))
    sx, sz = (width, depth) if face % 180 == 0 else (depth, width)
    m.box(cx, height / 2, cz, sx, height, sz, col, top=roof)
    m.box(cx, height + 0.25, cz, sx, 0.5, sz, tuple(c * 0.9 for c in rgb(col)), top=roof)
    m.box(cx + sx * 0.15, height + 0.9, cz - sz * 0.1, 2.2, 1.4, 1.8, "#C8CCD2")
    w.solid("Buildings", cx, height / 2, cz, sx, height, sz, "building")
    fx, fz = fwd(face)
    rx, rz = fz, -fx
    front = (cx + fx * (depth / 2 + 0.02), cz + fz * (depth / 2 + 0.02))
    for f in range(floors):
        y = f * fh + 1.7
        nwin = max(2, int(width // 2.6))
        for i in range(nwin):
            off = (i + 0.5) / nwin * width - width / 2
            px, pz = front[0] + rx * off, front[1] + rz * off
            if f == 0 and i == nwin // 2:
                m.box(px, 1.15, pz, *rot_size(1.3, 2.3, 0.04, face), PALETTE["window_frame"])  # door
                m.box(px + fx * 0.01, 1.1, pz + fz * 0.01, *rot_size(1.0, 2.1, 0.04, face), "#6E5A48")
                continue
            m.box(px, y, pz, *rot_size(1.5, 1.5, 0.04, face), PALETTE["window_frame"])
            m.box(px + fx * 0.01, y, pz + fz * 0.01, *rot_size(1.2, 1.2, 0.04, face), PALETTE["window"])
    if seed % 3 == 0:
        # A shop awning over the ground floor.
        m.box(front[0] + fx * 0.6, 3.0, front[1] + fz * 0.6, *rot_size(width * 0.8, 0.12, 1.2, face),
              ["#E85D4A", "#2EC4B6", "#FCA311"][seed % 3 if seed % 3 else (seed // 3) % 3])


def rot_size(along, up, across, face):
    """A box size given along a facade facing `face`, as (x, y, z)."""
    return (along, up, across) if face % 180 == 0 else (across, up, along)


# --------------------------------------------------------------------------------------------------
# Routes. A route is what a careful driver does: straight runs and arcs, forward ("D") or backwards
# ("R"). The car turns about its rear axle, so arcs are followed by the rear-axle point and the car's
# origin (midway between the axles) swings outside it, as a real car's nose does.
STEP = 0.3  # m between checked poses


class Route:
    def __init__(self, h=0.0):
        self.rear = (0.0, 0.0)
        self.h = h
        self.segments = []  # [{"gear": "D"|"R", "poses": [(x, z, h)], "tags": [tag]}]
        self.tag = None
        self.marks = []  # (name, pose)

    def pose(self):
        fx, fz = fwd(self.h)
        return (self.rear[0] + fx * WHEELBASE / 2, self.rear[1] + fz * WHEELBASE / 2, self.h)

    def _segment(self, gear):
        if not self.segments or self.segments[-1]["gear"] != gear:
            self.segments.append({"gear": gear, "poses": [self.pose()], "tags": [self.tag]})
        return self.segments[-1]

    def straight(self, dist, gear="D"):
        return self.arc(math.inf, dist, gear)

    def arc(self, radius, amount, gear="D"):
        """`amount`: metres for a straight run (radius inf), else the change of heading in degrees
        (positive turns clockwise seen from above, towards +X from +Z)."""
        seg = self._segment(gear)
        sign = 1.0 if gear == "D" else -1.0
        if math.isinf(radius):
            length, dh = abs(amount), 0.0
        else:
            length, dh = radius * math.radians(abs(amount)), amount
        n = max(1, int(math.ceil(length / STEP)))
        for _ in range(n):
            hm = self.h + dh / n / 2
            fx, fz = fwd(hm)
            self.rear = (self.rear[0] + sign * fx * length / n, self.rear[1] + sign * fz * length / n)
            self.h += dh / n
            seg["poses"].append(self.pose())
            seg["tags"].append(self.tag)
        return self

    def mark(self, name):
        self.marks.append((name, self.pose()))
        return self

    def lane(self, tag):
        """Poses driven from here on carry `tag` (cone lanes are laid along them); None ends it."""
        self.tag = tag
        return self

    def placed(self, spot):
        """The route moved so that it ends exactly on `spot` (x, z, h)."""
        ex, ez, eh = self.segments[-1]["poses"][-1]
        turn = spot[2] - eh

        def tf(p):
            rx, rz = rotate(p[0] - ex, p[1] - ez, turn)
            return (spot[0] + rx, spot[1] + rz, (p[2] + turn) % 360)

        segs = [{"gear": s["gear"], "poses": [tf(p) for p in s["poses"]], "tags": s["tags"]} for s in
                self.segments]
        return segs, [(n, tf(p)) for n, p in self.marks]


def seg_length(seg):
    ps = seg["poses"]
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(ps, ps[1:]))


def careful_time(segments):
    """Seconds a careful driver needs: the runs at walking pace, a pause per change of gear and one
    to settle on the spot."""
    t = 0.0
    for s in segments:
        t += seg_length(s) / (CAREFUL_FORWARD if s["gear"] == "D" else CAREFUL_REVERSE) + CAREFUL_PAUSE
    return t


# --------------------------------------------------------------------------------------------------
# The table. One row per level, in order. Fields:
#   kind       "forward" (drive into a bay), "reverse" (back into a bay), "parallel"
#   approach   how the car reaches the spot: "straight", "offset", "turn" (90 degrees from the
#              aisle), "pass" (drive past, then back in), "lane" (a lane of cones first), "slalom"
#   run        metres driven before the manoeuvre proper (the start's distance)
#   side       +1 / -1: which way the approach comes from or turns
#   free       free space at the spot, metres: beside the car for bays (each side), before and
#              behind it for parallel bays (each end)
#   left, right  (bays) what stands beside the spot: "car", "cones", "barrier" or "open"
#   back       (bays) behind the spot: "cones", "barrier", "kerb" or "open"
#   row        (bays) other parked cars in the spot's row (bay offsets); "full" fills it
#   opposite   (bays) width of the aisle to a facing row of parked cars, or None
#   cars       (parallel) parked cars before and after the gap, each side
#   radius     turning radius the route uses at the rear axle, m (the car manages 3.7 m)
#   lateral    (offset) sideways shift of the approach; (parallel) the lane's offset from the spot
#   cones      (slalom) number of cones; (lane) the lane's length in m
#   bend       (lane) a bend in the cone lane, degrees
#   show       a showcase level's set piece: "garage", "street", "row", "finale"
#   at         preferred position of the level's middle in the park, (x, z); yaw: the level's turn
# Time limits fall from 90 s to about 45 s and rewards rise from 400 to 3,000 (see time_limits,
# reward); a level's limit is set once its route is known (_placed_levels).
def L(kind, approach, free, **kw):
    row = dict(kind=kind, approach=approach, free=free, run=10.0, side=1, left="car", right="car",
               back="cones", row=(), opposite=None, cars=1, radius=5.0, lateral=0.0, cones=0, bend=0.0,
               show=None, at=(0.0, 0.0), yaw=0)
    for k, v in kw.items():
        if k not in row:
            raise KeyError("unknown level field " + k)
        row[k] = v
    return row


LEVELS = [
    # 1-8: forward into a bay, from wide open to between two cars after a turn.
    L("forward", "straight", 2.65, run=12, left="cones", right="cones", yaw=0),
    L("forward", "straight", 2.65, run=14, left="cones", right="open", row=(-2,), yaw=90),
    L("forward", "offset", 1.6, run=8, lateral=2.5, left="cones", right="cones", row=(3,), yaw=180),
    L("forward", "offset", 1.2, run=8, lateral=-3.0, left="cones", right="cones", row=(-3, 2), yaw=270),
    L("forward", "offset", 0.8, run=6, lateral=3.5, row=(-3, 3), yaw=0, at=(6, 0)),
    L("forward", "turn", 0.8, run=6, side=1, row=(-2,), radius=5.5, yaw=90),
    L("forward", "turn", 0.7, run=6, side=-1, row=(2, 3), radius=5.5, yaw=180),
    L("forward", "turn", 0.7, run=6, side=1, row=(-3, 2), opposite=8.0, radius=5.0, yaw=270),
    # 9-16: backing into a bay.
    L("reverse", "straight", 2.65, run=10, left="cones", right="cones", yaw=0),
    L("reverse", "straight", 0.9, run=10, left="barrier", right="barrier", back="barrier", show="garage",
      yaw=90),
    L("reverse", "turn", 0.8, run=3, side=1, left="car", right="cones", row=(2,), radius=5.5, yaw=180),
    L("reverse", "turn", 0.7, run=3, side=-1, row=(-3, 3), radius=5.5, yaw=270),
    L("reverse", "pass", 0.7, run=9, side=1, row=(-2, 3), radius=5.5, yaw=0),
    L("reverse", "pass", 0.7, run=9, side=-1, row=(2, -3), opposite=7.5, radius=5.5, yaw=90),
    L("reverse", "pass", 0.65, run=9, side=1, row=(-2, 2), opposite=7.0, radius=5.0, yaw=180),
    L("reverse", "pass", 0.6, run=9, side=-1, row="full", opposite=7.0, radius=5.0, yaw=270),
    # 17-26: parallel parking between parked cars, the gap closing.
    L("parallel", "pass", 2.9, run=6, lateral=2.5, yaw=0),
    L("parallel", "pass", 2.6, run=6, lateral=2.5, yaw=90),
    L("parallel", "pass", 2.3, run=6, lateral=2.4, yaw=180),
    L("parallel", "pass", 1.9, run=6, lateral=2.4, cars=2, show="street", yaw=270),
    L("parallel", "pass", 1.9, run=6, lateral=2.4, yaw=0),
    L("parallel", "pass", 1.7, run=6, lateral=2.4, cars=2, yaw=90),
    L("parallel", "pass", 1.55, run=6, lateral=2.4, radius=4.8, yaw=180),
    L("parallel", "pass", 1.45, run=6, lateral=2.3, radius=4.8, cars=2, yaw=270),
    L("parallel", "pass", 1.35, run=6, lateral=2.3, radius=4.6, yaw=0),
    L("parallel", "pass", 1.25, run=6, lateral=2.3, radius=4.6, cars=2, yaw=90),
    # 27-34: tighter gaps.
    L("reverse", "pass", 0.55, run=9, side=1, row=(-2, 2, 3), opposite=7.0, radius=5.0, yaw=180),
    L("parallel", "pass", 1.15, run=6, lateral=2.3, radius=4.4, cars=2, yaw=270),
    L("reverse", "pass", 0.5, run=9, side=-1, row="full", opposite=6.5, radius=4.8, yaw=0),
    L("reverse", "pass", 0.45, run=9, side=1, row="full", opposite=6.5, radius=4.6, show="row", yaw=90),
    L("parallel", "pass", 1.05, run=6, lateral=2.25, radius=4.3, cars=2, yaw=180),
    L("reverse", "pass", 0.45, run=9, side=-1, row=(-2, 2), back="barrier", opposite=6.5, radius=4.6,
      yaw=270),
    L("parallel", "pass", 1.0, run=6, lateral=2.2, radius=4.0, cars=2, yaw=0),
    L("reverse", "pass", 0.4, run=9, side=1, row="full", back="barrier", opposite=6.5, radius=4.6, yaw=90),
    # 35-40: cone lanes and slaloms before the bay.
    L("forward", "lane", 0.6, cones=14, row=(-2, 3), radius=5.5, yaw=180),
    L("forward", "lane", 0.55, cones=10, bend=60, side=1, row=(-3, 2), radius=6.0, yaw=270),
    L("forward", "slalom", 0.55, cones=3, row=(-2, 2), radius=6.0, yaw=0),
    L("reverse", "slalom", 0.5, cones=3, side=1, row=(-2, 3), opposite=7.0, radius=5.0, yaw=90),
    L("parallel", "lane", 1.15, cones=10, run=17, lateral=2.3, radius=4.4, cars=1, yaw=180),
    L("reverse", "slalom", 0.45, cones=2, side=-1, row="full", back="barrier", radius=4.8, show="finale",
      yaw=270),
]


def paced_limit(n):
    """The pacing of the limits for level n (1-based): 90 s at the first level down to 40 s at the
    last."""
    return int(round(90 - 50 * (n - 1) / (len(LEVELS) - 1)))


def time_limits(careful):
    """Whole seconds for every level, from the careful times of their routes (in level order): the
    pacing, raised where it would leave a careful driver less than TIME_MARGIN beyond the route, and
    then never rising from one level to the next."""
    limits = [max(paced_limit(n), int(math.ceil(c + TIME_MARGIN))) for n, c in enumerate(careful, 1)]
    for i in range(len(limits) - 2, -1, -1):
        limits[i] = max(limits[i], limits[i + 1])
    return limits


def reward(n):
    """Money for level n: 400 at the first, rising quickly at first and then more slowly to 3,000 at
    the last, in steps of 50. The first handful of levels pays for a first purchase (7,000-10,000);
    the dearest items (98,000) take most of the mode."""
    x = (n - 1) / (len(LEVELS) - 1)
    return int(round((400 + 2600 * math.sqrt(x)) / 50.0)) * 50


for _i, _row in enumerate(LEVELS):
    _row["n"] = _i + 1
    _row["reward"] = reward(_i + 1)


# --------------------------------------------------------------------------------------------------
# Level plans, in the level's own frame: the spot at (0, 0); bays open towards -Z (the aisle), so a
# car driven in forwards faces 0 and one backed in faces 180; a parallel bay faces 90 with the kerb
# on the car's right (-Z) and the lane on its left (+Z).
CAR_HALF_W = PROPS["parked_car"].collider_size[0] / 2  # a parked car's half width, m
CAR_HALF_L = PROPS["parked_car"].collider_size[2] / 2
BACK_GAP = 0.8  # m between the car's end and cones or barriers behind a bay
PARALLEL_KERB_GAP = 0.45  # m between the car's side and the kerb face in a parallel bay
PAVEMENT = 3.0  # m of pavement behind the kerb of a street


class Plan:
    def __init__(self, row):
        self.row = row
        self.obstacles = []  # {"kind", "x", "z", "h", ["paint"]}
        self.kerbs = []  # (cx, cz, length along x, depth along z) in the level frame
        self.lines = []  # white paint: (cx, cz, h, length, width)
        self.dashes = []
        self.spot = None  # (x, z, h)
        self.spot_size = None  # (length along the spot's heading, width)
        self.segments = []
        self.marks = []

    def add(self, kind, x, z, h=0.0, paint=None, y=0.0):
        """A prop standing at (x, z) facing h; y > 0 stands it on a pavement."""
        self.obstacles.append({"kind": kind, "x": x, "z": z, "h": h % 360, "paint": paint, "y": y})


def paint_for(n, i):
    names = list(CAR_PAINTS)
    return names[(n * 3 + i * 5) % len(names)]


def bay_plan(row):
    n = row["n"]
    p = Plan(row)
    spot_h = 0 if row["kind"] == "forward" else 180
    p.spot = (0.0, 0.0, spot_h)
    p.spot_size = (BAY_D, BAY_W)
    free = row["free"]
    back_z = CAR_LENGTH / 2 + BACK_GAP  # where cones or a wall behind the bay begin
    # What stands beside the spot, each side at exactly `free` from the car's side.
    for side, what in ((-1, row["left"]), (1, row["right"])):
        if what == "car" and free > 0.85:
            raise ValueError("level %d: a parked car %.2f m beside the spot would stand across the next "
                             "bay's lines; use cones or barriers for that much room" % (n, free))
        if what == "car":
            p.add("parked_car", side * (CAR_WIDTH / 2 + free + CAR_HALF_W), 0.0, 180 * ((n + side) % 2),
                  paint_for(n, side))
        elif what == "cones":
            for z in (-2.3, 2.3):
                p.add("cone", side * (CAR_WIDTH / 2 + free + 0.2), z)
        elif what == "barrier":
            # A wall of blocks from the bay's mouth to just short of the wall behind it.
            for i in range(3):
                p.add("barrier", side * (CAR_WIDTH / 2 + free + 0.3), back_z - 1.02 - 2.0 * i, 90)
    if row["back"] == "cones":
        for x in (-0.9, 0.9):
            p.add("cone", x, back_z + 0.2)
    elif row["back"] == "barrier":
        # Wide enough to close the corners of side walls.
        span = 2 * (CAR_WIDTH / 2 + free + 0.6)
        count = int(math.ceil(span / 2.0))
        for i in range(count):
            p.add("barrier", (i - (count - 1) / 2) * 2.0, back_z + 0.3, 0)
    # The rest of the row.
    if row["row"] == "full":
        others = [k for k in range(-4, 5) if abs(k) > 1]
    else:
        others = list(row["row"])
    for i, k in enumerate(others):
        p.add("parked_car", k * BAY_W, 0.0, 180 * ((n + i) % 2), paint_for(n, i + 3))
    kmin = min([-3] + [k - 1 for k in others])
    kmax = max([3] + [k + 1 for k in others])
    if row["row"] == "full":
        kmin, kmax = -5, 5
    x0, x1 = (kmin - 0.5) * BAY_W, (kmax + 0.5) * BAY_W
    for k in range(kmin, kmax + 2):
        p.lines.append(((k - 0.5) * BAY_W, 0.0, 0, BAY_D, LINE_W))
    p.lines.append(((x0 + x1) / 2, BAY_D / 2, 90, x1 - x0, LINE_W))
    # Lamp posts at the ends of the row, their heads over the end bays.
    for x, h in ((x0 - 0.8, 90), (x1 + 0.8, 270)):
        p.add("lamp_post", x, 1.2, h)
    # A facing row across the aisle.
    if row["opposite"]:
        zc = -(BAY_D + row["opposite"])
        for k in range(kmin, kmax + 2):
            p.lines.append(((k - 0.5) * BAY_W, zc, 0, BAY_D, LINE_W))
        p.lines.append(((x0 + x1) / 2, zc - BAY_D / 2, 90, x1 - x0, LINE_W))
        taken = [k for k in range(kmin, kmax + 1) if row["row"] == "full" or (k * 7 + n) % 3 != 0]
        for i, k in enumerate(taken):
            p.add("parked_car", k * BAY_W, zc, 180 * ((n + i + 1) % 2), paint_for(n, i + 11))
    # Set pieces.
    if row["show"] in ("row", "finale"):
        for x in (x0 - 0.6, x1 + 0.6):
            p.add("bollard", x, -BAY_D / 2 + 0.3)
    p.segments, p.marks = bay_route(row).placed(p.spot)
    cones_from_route(p)
    return p


def bay_route(row):
    R, side, run = row["radius"], row["side"], row["run"]
    fwd_in = row["kind"] == "forward"
    a = row["approach"]
    if a == "straight":
        r = Route(0 if fwd_in else 180)
        return r.straight(run + BAY_D / 2, "D" if fwd_in else "R")
    if a == "offset":
        beta = math.degrees(math.acos(1 - abs(row["lateral"]) / (2 * R)))
        s = 1 if row["lateral"] > 0 else -1
        return Route(0).straight(run).arc(R, s * beta).arc(R, -s * beta).straight(4.0)
    if a in ("lane", "slalom") and fwd_in:
        r = Route(side * row["bend"] if a == "lane" else 0)
        lead_in(r, row)
        return r.straight(4.5)
    final = row.get("_final", 3.0)
    if a == "turn" and fwd_in:
        return Route(90 if side > 0 else 270).straight(run).arc(R, -90 * side).straight(final)
    # Backing in from the aisle: the car faces along the aisle with the bay behind its turn.
    r = Route(90 if side > 0 else 270)
    if a == "pass":
        r.straight(run)
    elif a == "slalom":
        lead_in(r, row)
        r.straight(3.0)
    elif a == "turn":
        r.straight(run, "R")
    return r.straight(0.6, "R").arc(R, 90 * side, "R").straight(final, "R")


SLALOM_CLEAR = 0.55  # m between the car's side and a slalom cone where it passes it
LANE_CLEAR = 0.7  # m between the car's side and the cones of a lane
LANE_SPACING = 2.2  # m between cones along a lane


def lead_in(r, row):
    """The cone part of a level: a lane (straight, or with a bend) or a slalom round `cones` cones."""
    R = row["radius"]
    if row["approach"] == "lane":
        r.lane(("lane", LANE_CLEAR))
        if row["bend"]:
            r.straight(3.0).arc(R, -row["side"] * row["bend"]).straight(3.0)
        else:
            r.straight(row["cones"])
        r.lane(None)
        return
    amp = CAR_WIDTH / 2 + SLALOM_CLEAR + 0.2  # the car's centre passes this far from each cone
    beta = math.degrees(math.acos(1 - amp / (2 * R)))
    r.straight(1.0)
    turn = beta
    r.arc(R, turn)
    for i in range(row["cones"]):
        s = -1 if i % 2 == 0 else 1
        r.arc(R, s * beta).mark("cone%+d" % (-s)).arc(R, s * beta)
        turn += 2 * s * beta
    r.arc(R, -turn)
    r.mark("amp%.4f" % amp)


def cones_from_route(p):
    """Cones of slaloms (on the line the car weaves about) and of lanes (both sides of the path)."""
    amp = None
    for name, _ in p.marks:
        if name.startswith("amp"):
            amp = float(name[3:])
    for name, (x, z, h) in p.marks:
        if name.startswith("cone"):
            s = 1 if name[4] == "+" else -1  # which side of the line the car is on
            fx, fz = fwd(h)
            rx, rz = fz, -fx
            p.add("cone", x - s * amp * rx, z - s * amp * rz)
    all_poses = [q for seg in p.segments for q in seg["poses"]]
    for seg in p.segments:
        travelled = 0.0
        last = None
        next_at = 0.0
        for pose, tag in zip(seg["poses"], seg["tags"]):
            if last is not None:
                travelled += math.hypot(pose[0] - last[0], pose[1] - last[1])
            last = pose
            if not tag or tag[0] != "lane" or travelled + 1e-6 < next_at:
                continue
            next_at = travelled + LANE_SPACING
            fx, fz = fwd(pose[2])
            rx, rz = fz, -fx
            for s in (-1, 1):
                # Beside the car, moved out until the whole route passes it with the lane's clearance
                # (on a bend the rear of the car cuts inside and the nose swings out).
                off = CAR_WIDTH / 2 + tag[1] + 0.2
                while True:
                    x, z = pose[0] + s * off * rx, pose[1] + s * off * rz
                    cone = rect_corners(x, z, 0, 0.4, 0.4)
                    if not any(rects_overlap(car_rect(q, tag[1]), cone) for q in all_poses
                               if abs(q[0] - x) < 6 and abs(q[1] - z) < 6):
                        break
                    off += 0.05
                # Where parked cars line the lane they are its wall.
                grown = rect_corners(x, z, 0, 0.6, 0.6)
                if any(rects_overlap(grown, obstacle_rect(o)) for o in p.obstacles):
                    continue
                p.add("cone", x, z)


def parallel_plan(row):
    n = row["n"]
    p = Plan(row)
    p.spot = (0.0, 0.0, 90.0)
    p.spot_size = (6.0, PAR_W)
    free = row["free"]
    first = CAR_LENGTH / 2 + free + CAR_HALF_L
    xs = []
    for i in range(row["cars"]):
        for s in (-1, 1):
            x = s * (first + i * (2 * CAR_HALF_L + 1.4))
            xs.append(x)
            p.add("parked_car", x, 0.0, 90, paint_for(n, i * 2 + (s > 0)))
    r = Route(90.0)
    if row["approach"] == "lane":
        lead_in(r, row)
    r.straight(row["run"])
    R, lat = row["radius"], row["lateral"]
    alpha = math.degrees(math.acos(1 - lat / (2 * R)))
    r.straight(0.4, "R").arc(R, -alpha, "R").arc(R, alpha, "R")
    if row.get("_tail"):
        r.straight(row["_tail"], "D")
    p.segments, p.marks = r.placed(p.spot)
    cones_from_route(p)
    # The street: a kerb and pavement along the whole stretch the level uses.
    route_x = [q[0] for seg in p.segments for q in seg["poses"]]
    kx0 = min(route_x + xs) - CAR_HALF_L - 2.0
    kx1 = max(route_x + xs) + CAR_HALF_L + 2.0
    kerb_z = -(CAR_WIDTH / 2 + PARALLEL_KERB_GAP)
    p.kerbs.append(((kx0 + kx1) / 2, kerb_z - PAVEMENT / 2, kx1 - kx0, PAVEMENT))
    # The lane's edge line and a dashed centre line.
    edge = PAR_W / 2
    p.lines.append(((kx0 + kx1) / 2, edge, 90, kx1 - kx0, LINE_W))
    x = kx0 + 1.0
    while x < kx1 - 3.0:
        p.dashes.append((x + 1.0, edge + 3.6, 90, 2.0, LINE_W))
        x += 4.5
    # Street furniture on the pavement.
    x = kx0 + 3.0
    while x < kx1 - 2.0:
        p.add("lamp_post", x, kerb_z - PAVEMENT + 0.5, 0, y=KERB_HEIGHT)
        x += 9.0
    if row["show"] == "street":
        x = kx0 + 2.0
        while x < kx1 - 1.0:
            if abs(x) > 4:
                p.add("bollard", x, kerb_z - 0.45, y=KERB_HEIGHT)
            x += 3.0
        for x in (kx0 + 7.5, kx1 - 4.5, -13.5, 12.5):
            p.add("tree", x, kerb_z - PAVEMENT + 1.4, y=KERB_HEIGHT)
    return p


# Details the table leaves to the generator: how long the final straight into a bay is, and whether
# a parallel park ends a little short and pulls forward. The first that fits the car wins.
FINAL_STRAIGHTS = (3.0, 2.5, 2.0, 3.5, 4.0)
PARALLEL_TAILS = (0.0, 0.3, 0.6, 0.75, 0.85, 0.9, 1.2)


def plan_level(row):
    variants = [dict(row, _tail=t) for t in PARALLEL_TAILS] if row["kind"] == "parallel" else \
        [dict(row, _final=f) for f in FINAL_STRAIGHTS]
    first = None
    for v in variants:
        plan = parallel_plan(v) if v["kind"] == "parallel" else bay_plan(v)
        problems = [x for x in level_problems(Placed(plan, Frame(0, 0, 0)), [], local=True)]
        if not problems:
            return plan
        first = first or problems
    raise ValueError("level %d: the car cannot make it: %s" % (row["n"], "; ".join(first[:4])))


# --------------------------------------------------------------------------------------------------
# Checks of a plan placed in the park.
def obstacle_rect(o):
    if o["kind"] == "kerb":
        return o["rect"]
    length, width = PROPS[o["kind"]].footprint
    return rect_corners(o["x"], o["z"], o["h"], length, width)


def shrunk(corners, d):
    cx = sum(x for x, _ in corners) / 4
    cz = sum(z for _, z in corners) / 4
    out = []
    for x, z in corners:
        dx, dz = x - cx, z - cz
        r = math.hypot(dx, dz)
        out.append((x - dx / r * d, z - dz / r * d))
    return out


def car_rect(pose, margin):
    return rect_corners(pose[0], pose[1], pose[2], CAR_LENGTH + 2 * margin, CAR_WIDTH + 2 * margin)


class Placed:
    """A plan moved into the park by a Frame: everything in world coordinates."""

    def __init__(self, plan, frame):
        self.plan, self.frame = plan, frame
        self.spot = frame.pose(plan.spot)
        self.obstacles = []
        for o in plan.obstacles:
            x, z = frame.point(o["x"], o["z"])
            self.obstacles.append(dict(o, x=x, z=z, h=(o["h"] + frame.yaw) % 360))
        self.kerbs = []
        for cx, cz, lx, lz in plan.kerbs:
            x, z = frame.point(cx, cz)
            sx, sz = (lx, lz) if frame.yaw % 180 == 0 else (lz, lx)
            self.kerbs.append((x, z, sx, sz))
            self.obstacles.append({"kind": "kerb", "x": x, "z": z, "h": 0,
                                   "rect": rect_corners(x, z, 0, sz, sx)})
        self.segments = [{"gear": s["gear"], "poses": [frame.pose(q) for q in s["poses"]]}
                         for s in plan.segments]
        self.start = self.segments[0]["poses"][0]

    def poses(self):
        for s in self.segments:
            for q in s["poses"]:
                yield q


def level_problems(placed, world_rects, quick=False, local=False):
    """What is wrong with a placed level, as readable lines (empty when all is well). `quick` checks
    only where it sits; `local` only the route against the level's own obstacles."""
    out = []
    rects = [(obstacle_rect(o), "%s at (%.2f, %.2f)" % (o["kind"], o["x"], o["z"])) for o in placed.obstacles]
    all_rects = rects + ([] if quick else world_rects)
    for corners, what in ([] if local else rects):
        for x, z in corners:
            if abs(x) > ZONE_X or abs(z) > ZONE_Z:
                out.append("%s at (%.1f, %.1f) is outside the levels' part of the park" % (what, x, z))
                break
    poses = list(placed.poses())
    for q in ([] if local else poses[:: 3 if quick else 1]):
        for x, z in car_rect(q, 0):
            if abs(x) > ZONE_X or abs(z) > ZONE_Z:
                out.append("the route leaves the levels' part of the park at (%.1f, %.1f)" % (q[0], q[1]))
                break
        if out:
            return out
    origin = car_rect((0.0, 0.0, 0.0), 0.5)
    for corners, what in ([] if local else rects):
        if rects_overlap(origin, corners):
            out.append("%s stands where the car waits before the level starts (the origin)" % what)
    if local:
        # Props stand clear of each other (things on a pavement stand on top of the kerb's box).
        obs = [o for o in placed.obstacles]
        for i, a in enumerate(obs):
            for b in obs[i + 1:]:
                if "kerb" in (a["kind"], b["kind"]) and (a.get("y", 0) > 0 or b.get("y", 0) > 0):
                    continue
                if rects_overlap(shrunk(obstacle_rect(a), 0.01), shrunk(obstacle_rect(b), 0.01)):
                    out.append("%s at (%.2f, %.2f) and %s at (%.2f, %.2f) overlap" % (
                        a["kind"], a["x"], a["z"], b["kind"], b["x"], b["z"]))
    if quick:
        return out
    for i, q in enumerate(poses):
        end = i == 0 or i == len(poses) - 1
        mine = car_rect(q, SPOT_MARGIN if end else ROUTE_MARGIN)
        for corners, what in all_rects:
            if rects_overlap(mine, corners):
                where = "start" if i == 0 else "spot" if i == len(poses) - 1 else "route pose %d" % i
                out.append("the car at its %s (%.2f, %.2f, %.0f) touches a %s" % (where, q[0], q[1], q[2],
                                                                                    what))
                break
        if len(out) > 3:
            break
    return out


def place_level(row, world_rects):
    """Finds where the level goes: its turn is the table's `yaw`; its middle as near the table's `at`
    as the park allows (inside the clear middle, nothing where the car waits at the origin)."""
    plan = plan_level(row)
    base = Frame(0.0, 0.0, row["yaw"])
    pts = []
    for o in Placed(plan, base).obstacles:
        pts += obstacle_rect(o)
    for q in Placed(plan, base).poses():
        pts += car_rect(q, 0)
    cx = (min(x for x, _ in pts) + max(x for x, _ in pts)) / 2
    cz = (min(z for _, z in pts) + max(z for _, z in pts)) / 2
    want = row["at"]
    candidates = sorted(((dx, dz) for dx in range(-24, 25) for dz in range(-18, 19)),
                        key=lambda d: (math.hypot(d[0] - want[0], d[1] - want[1]), d))
    for dx, dz in candidates:
        frame = Frame(dx - cx, dz - cz, row["yaw"])
        placed = Placed(plan, frame)
        if level_problems(placed, world_rects, quick=True):
            continue
        problems = level_problems(placed, world_rects)
        if problems:
            raise ValueError("level %d: %s" % (row["n"], "; ".join(problems[:4])))
        return placed
    centred = Placed(plan, Frame(-cx, -cz, row["yaw"]))
    raise ValueError("level %d does not fit in the park: %s" % (
        row["n"], "; ".join(level_problems(centred, world_rects, True)[:3])))


# --------------------------------------------------------------------------------------------------
# Output: scene objects, templates, meshes, materials.
ENGEL_GROUPS = ("Walls", "Gate", "ParkedCars", "Posts", "Trees", "Buildings")
WORLD_GROUPS = ("Ground", "Paint", "Kerbs", "Walls", "Gate", "ParkedCars", "Posts", "Trees", "Buildings")
NO_SHADOW = ("Ground", "Paint")
_cache = {}


def _world():
    if "world" not in _cache:
        _cache["world"] = world_layout()
    return _cache["world"]


def _placed_levels():
    if "levels" not in _cache:
        w = _world()
        placed = [place_level(row, w.rects) for row in LEVELS]
        # The plans carry copies of the rows: the limit goes into both, the table and what the
        # templates are written from.
        for row, p, limit in zip(LEVELS, placed, time_limits([careful_time(p.segments) for p in placed])):
            row["time"] = p.plan.row["time"] = limit
        _cache["levels"] = placed
    return _cache["levels"]


def box_collider(centre, size):
    return {"type": "BoxCollider", "center": [num(v) for v in centre], "size": [num(v) for v in size]}


def world_objects():
    """The park as scene objects: one root "World" whose children are the ground (with the one
    ground collider), the paint, the kerbed islands, walls, the gate, parked cars, posts, trees and
    buildings, each one batched mesh with its box colliders; the solid things that end a level when
    the car touches them are tagged "engel"."""
    w = _world()
    children = []
    for group in WORLD_GROUPS:
        obj = {"name": group}
        if group in ENGEL_GROUPS:
            obj["tag"] = "engel"
        comps = [{"type": "MeshFilter", "mesh": "%s/world_%s.obj" % (MESH_DIR, group.lower())},
                 {"type": "MeshRenderer", "materials": [MAT_DIR + "/lowpoly.json"]}]
        if group in NO_SHADOW:
            comps[1]["castShadows"] = False
        comps += [box_collider(c, s) for c, s in w.colliders.get(group, [])]
        obj["components"] = comps
        children.append(obj)
    return [{"name": "World", "_about": "The parking area, generated by tools/scenes/parking_world.py.",
             "children": children}]


def level_prefab_paths():
    return ["%s/level_%02d.json" % (LEVEL_DIR, i + 1) for i in range(len(LEVELS))]


def reverse_mark(placed):
    """Where a reverse level's "reverse in" arrow lies: in the aisle, 1.5 m before the bay's mouth."""
    sx, sz, sh = placed.spot
    fx, fz = fwd(sh)
    length = placed.plan.spot_size[0]
    return sx + fx * (length / 2 + 1.5), sz + fz * (length / 2 + 1.5)


REVERSE_SIGN_MESH = LEVEL_MESH_DIR + "/reverse_sign.obj"
REVERSE_SIGN_SIZE = 0.9  # m: the painted R's height


def reverse_sign_mesh():
    """The painted R of the reverse levels, centred on its object and upright for a reader facing +Z;
    the game turns it (GroundSign) to face whoever looks at it."""
    m = Mesh()
    letter_r(m, 0.0, 0.0, 0.0, REVERSE_SIGN_SIZE, GLOW, SPOT_LINE_Y, "glow")
    return m


def reverse_sign(placed):
    """The R beside the "reverse in" arrow, as a child of the level's markings: it lies flat on the
    ground and GroundSign turns it half round when the camera looks at it from the other side (the
    chase camera looking back as the car reverses, against the view from above with the car's nose
    up the screen)."""
    sx, sz, sh = placed.spot
    fx, fz = fwd(sh)
    rx, rz = fz, -fx
    mx, mz = reverse_mark(placed)
    return {"name": "ReverseSign",
            "transform": {"position": [num(mx + rx * 1.25), 0, num(mz + rz * 1.25)], "rotation": [0, num(sh % 360), 0]},
            "components": [{"type": "MeshFilter", "mesh": REVERSE_SIGN_MESH},
                           {"type": "MeshRenderer", "materials": [MAT_DIR + "/marking_glow.json"], "castShadows": False},
                           {"type": "GroundSign"}]}


def level_mesh(placed):
    """The level's markings: white bay lines, the spot's coloured bay, its outline, the arrow showing
    which way the car should face and the square the finish test accepts; the kerb of a street."""
    plan, fr = placed.plan, placed.frame
    m = Mesh()
    for cx, cz, h, length, width in plan.lines + plan.dashes:
        x, z = fr.point(cx, cz)
        m.flat_rect(x, z, h + fr.yaw, length, width, PAINT_Y, PALETTE["paint"], "lines")
    for x, z, sx, sz in placed.kerbs:
        m.box(x, KERB_HEIGHT / 2, z, sx, KERB_HEIGHT, sz, PALETTE["kerb"], "lines", top=PALETTE["pavement"])
        # The kerb stone along the road side of the pavement.
        face = rotate(0, -1, fr.yaw)  # from the road towards the pavement is -Z in the level frame
        kx, kz = x - face[0] * (sz if fr.yaw % 180 == 0 else sx) / 2, z - face[1] * (sz if fr.yaw % 180 == 0
                                                                                      else sx) / 2
        kx, kz = kx + face[0] * 0.15, kz + face[1] * 0.15
        along = fr.yaw + 90
        m.flat_rect(kx, kz, along, sx if fr.yaw % 180 == 0 else sz, 0.3, KERB_HEIGHT + 0.003,
                    PALETTE["kerb"], "lines")
    sx, sz, sh = placed.spot
    length, width = plan.spot_size
    m.flat_rect(sx, sz, sh, length, width, SPOT_FILL_Y, PALETTE["spot_fill"], "lines")
    # The spot's outline.
    fx, fz = fwd(sh)
    rx, rz = fz, -fx
    t = 0.15
    for s in (-1, 1):
        m.flat_rect(sx + fx * s * (length - t) / 2, sz + fz * s * (length - t) / 2, sh + 90, width, t,
                    SPOT_LINE_Y, GLOW, "glow")
        m.flat_rect(sx + rx * s * (width - t) / 2, sz + rz * s * (width - t) / 2, sh, length, t, SPOT_LINE_Y,
                    GLOW, "glow")
    # The tolerance square (on the world axes, as the finish test measures) and its centre.
    d, t2 = DEGREE, 0.06
    for s in (-1, 1):
        m.flat_rect(sx + s * (d - t2 / 2), sz, 0, 2 * d, t2, SPOT_LINE_Y, GLOW, "glow")
        m.flat_rect(sx, sz + s * (d - t2 / 2), 90, 2 * d, t2, SPOT_LINE_Y, GLOW, "glow")
    m.flat_rect(sx, sz, 0, 0.36, 0.06, SPOT_LINE_Y, GLOW, "glow")
    m.flat_rect(sx, sz, 90, 0.36, 0.06, SPOT_LINE_Y, GLOW, "glow")
    # The arrow in the front half of the bay shows the way the car should face when parked.
    ax, az = sx + fx * (length / 2 - 1.15), sz + fz * (length / 2 - 1.15)
    arrow(m, ax, az, sh, 1.3, GLOW, SPOT_LINE_Y, "glow")
    if plan.row["kind"] == "reverse":
        # "Reverse in": in the aisle before the bay's mouth, an arrow pointing into the bay; the R
        # beside it is an object of its own (reverse_sign), turned to read upright in every view.
        mx, mz = reverse_mark(placed)
        arrow(m, mx, mz, (sh + 180) % 360, 1.6, GLOW, SPOT_LINE_Y, "glow")
    if plan.row["show"] == "finale":
        # A chequered start line across the car's way at the start.
        x0, z0, h0 = placed.start
        fx0, fz0 = fwd(h0)
        rx0, rz0 = fz0, -fx0
        bx, bz = x0 + fx0 * (CAR_LENGTH / 2 + 0.6), z0 + fz0 * (CAR_LENGTH / 2 + 0.6)
        for i in range(-5, 5):
            for j in range(2):
                if (i + j) % 2:
                    continue
                cx = bx + rx0 * (i + 0.5) * 0.4 + fx0 * (j + 0.5) * 0.4
                cz = bz + rz0 * (i + 0.5) * 0.4 + fz0 * (j + 0.5) * 0.4
                m.flat_rect(cx, cz, h0, 0.4, 0.4, PAINT_Y, PALETTE["paint"], "lines")
    return m


def level_template(placed):
    row = placed.plan.row
    n = row["n"]
    spot = placed.spot
    start = placed.start
    rot = round(start[2])
    if abs(start[2] - rot) > 1e-6:
        raise ValueError("level %d: the start heading %.3f is not a whole degree" % (n, start[2]))
    counts = {}
    children = [
        {"name": "finish", "transform": {"position": [num(spot[0]), 0, num(spot[1])]}},
        {"name": "start", "components": [{"type": "CarPosition",
                                          "carPos": [num(start[0]), START_HEIGHT, num(start[1])],
                                          "rot": rot % 360}]},
        # The time limit rides on a pin buried under the start, where the car never goes.
        {"name": "pin", "transform": {"position": [num(start[0]), -5, num(start[1])]},
         "components": [{"type": "DestroyPin", "timer": row["time"]},
                        {"type": "SphereCollider", "radius": 0.5, "isTrigger": True}]},
        {"name": "reward", "components": [{"type": "LevelMoney", "levelMoney": row["reward"]}]},
        # What the objective line at the start says: drive in, back in or park between the cars.
        {"name": "info", "components": [{"type": "ParkingLevelInfo", "kind": row["kind"]}]},
        {"name": "Markings", "components": [
            {"type": "MeshFilter", "mesh": "%s/level_%02d.obj" % (LEVEL_MESH_DIR, n)},
            {"type": "MeshRenderer", "materials": [MAT_DIR + "/lowpoly.json", MAT_DIR + "/marking_glow.json"],
             "castShadows": False}]},
    ]
    if row["kind"] == "reverse":
        children[-1]["children"] = [reverse_sign(placed)]
    if placed.kerbs:
        children.append({"name": "Kerb", "components": [
            box_collider((x, KERB_HEIGHT / 2, z), (sx, KERB_HEIGHT, sz)) for x, z, sx, sz in placed.kerbs]})
    names = {"parked_car": "ParkedCar", "cone": "Cone", "barrier": "Barrier", "bollard": "Bollard",
             "lamp_post": "LampPost", "tree": "Tree"}
    for o in placed.obstacles:
        if o["kind"] == "kerb":
            continue
        counts[o["kind"]] = counts.get(o["kind"], 0) + 1
        children.append({"prefab": prop_prefab_path(o["kind"], o.get("paint")),
                         "name": "%s_%d" % (names[o["kind"]], counts[o["kind"]]),
                         "transform": {"position": [num(o["x"]), num(o.get("y", 0)), num(o["z"])],
                                       "rotation": [0, num(o["h"]), 0]}})
    note = {
        "number": n, "kind": row["kind"], "approach": row["approach"], "show": row["show"],
        "free": row["free"], "free_axis": "ends" if row["kind"] == "parallel" else "sides",
        "spot": [num(v) for v in spot], "start": [num(start[0]), num(start[1]), rot % 360],
        "timer": row["time"], "reward": row["reward"],
        "careful_seconds": round(careful_time(placed.segments), 2),
        "car": {"length": CAR_LENGTH, "width": CAR_WIDTH},
        "route": [{"gear": s["gear"], "poses": [[round(q[0], 3), round(q[1], 3), round(q[2] % 360, 2)]
                                               for q in s["poses"]]} for s in placed.segments],
    }
    return {"name": "park_level_%02d" % n,
            "_about": "Parking level %d, generated by tools/scenes/parking_world.py from its LEVELS row." % n,
            "_level": note, "children": children}


def write_json(path, obj):
    write_text(path, json.dumps(obj, indent=1) + "\n")


def write_level_prefabs(assets_dir):
    """Writes everything the park and its levels need under `assets_dir`: materials, prop meshes and
    prefabs, the park's meshes (and the park itself as a prefab, for tests), the 40 templates and
    their marking meshes."""
    for name, mat in materials().items():
        write_json(os.path.join(assets_dir, MAT_DIR, name + ".json"), mat)
    for kind, prop in PROPS.items():
        prop.mesh.write_obj(os.path.join(assets_dir, MESH_DIR, kind + ".obj"), prop.slots)
        if kind == "parked_car":
            for paint in CAR_PAINTS:
                write_json(os.path.join(assets_dir, prop_prefab_path(kind, paint)), prop_prefab(kind, paint))
        else:
            write_json(os.path.join(assets_dir, prop_prefab_path(kind)), prop_prefab(kind))
    w = _world()
    for group in WORLD_GROUPS:
        w.mesh(group).write_obj(os.path.join(assets_dir, MESH_DIR, "world_%s.obj" % group.lower()), ["main"])
    write_json(os.path.join(assets_dir, WORLD_PREFAB), world_objects()[0])
    reverse_sign_mesh().write_obj(os.path.join(assets_dir, REVERSE_SIGN_MESH), ["glow"])
    for placed, path in zip(_placed_levels(), level_prefab_paths()):
        n = placed.plan.row["n"]
        level_mesh(placed).write_obj(os.path.join(assets_dir, LEVEL_MESH_DIR, "level_%02d.obj" % n),
                                     ["lines", "glow"])
        write_json(os.path.join(assets_dir, path), level_template(placed))


def table_text():
    head = "%3s %-8s %-8s %5s %-40s %4s %5s %6s %s" % ("n", "kind", "approach", "free", "around", "time",
                                                         "needs", "reward", "start (x, z, heading)")
    lines = [head]
    for row, placed in zip(LEVELS, _placed_levels()):
        if row["kind"] == "parallel":
            lane = ", cones" if row["approach"] == "lane" else ""
            around = "%d+%d cars%s" % (row["cars"], row["cars"], lane)
        else:
            around = "%s/%s, back %s%s" % (row["left"], row["right"], row["back"],
                                           ", facing row" if row["opposite"] else "")
        if row["show"]:
            around += " [%s]" % row["show"]
        s = placed.start
        lines.append("%3d %-8s %-8s %5.2f %-40s %4d %5.1f %6d (%.1f, %.1f, %d)" % (
            row["n"], row["kind"], row["approach"], row["free"], around, row["time"],
            careful_time(placed.segments), row["reward"], s[0], s[1], round(s[2]) % 360))
    return "\n".join(lines)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.normpath(os.path.join(here, "..", "..", "assets"))
    write_level_prefabs(assets)
    print(table_text())
