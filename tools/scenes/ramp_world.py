#!/usr/bin/env python3
"""The "Ramp" scene's world and its 40 level templates.

Every ramp level is a course of concrete decks standing in water (or over a quarry's drop), laid out
straight ahead of the car along +Z: a run-up, ramps and kickers that throw the car over gaps onto
the next deck, narrow bridges to cross without steering off, and at the end a funnel of rails that
leads into a short channel with the target pad ("finish") under a chequered gate. The pad is the
cyan square the ramp manager tests (its centre within 0.1 m on x and on z); the rails of the channel
hold the car's centre inside that band, so a car that drives down the middle of the channel always
touches it. White chevrons on the decks show the way from the start to the pad.

Falling off is the only way to fail: under every course lies one trigger volume tagged "fail" that
reaches far beyond the decks on every side, so whatever the car falls from, it falls into it.
Knocking a cone or scraping a rail does not end a ramp level.

The LEVELS table below is where difficulty is tuned, one row per level: the run-up, the jumps
(the ramp's final angle, how high its lip stands above the deck, where the landing deck stands), the
bridges (width and length), what lies below, cones on the decks, and the reward. The gaps are not
written in the table: they follow from the jumps. The car's top speed on this scene is TOP_SPEED; a
gap is sized so that a car reaching the ramp's foot anywhere between LOW_FOOT and TOP_FOOT lands
with its rear wheels on the landing deck, and the landing deck is long enough for the fastest flight. The
generator stores each level's lips and decks with its template ("_level"), and the tests under
tests/content/ramp_levels check the flights, the decks and the fail volume with the game's physics.

API used by tools/scenes/make_scenes.py:
  ramp_scene(assets_dir, car_exists, parking)   the "Ramp" scene, made from the Parking scene's car,
                                               camera and HUD; writes the level templates
  level_prefab_paths()                         "prefabs/levels/ramp/level_01.json" ... "level_40.json"
  LEVELS                                       the table
Run it directly to write the templates into assets/ and print the table.

Conventions as in parking_world.py: metres and degrees; +X right, +Y up, +Z forward (left-handed).
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from parking_world import GLOW, MAT_DIR, Mesh, arrow, num, write_text  # noqa: E402
from ui_common import WHITE, alpha, label, node, picture, rect, sliced, stretch  # noqa: E402

LEVEL_DIR = "prefabs/levels/ramp"
LEVEL_MESH_DIR = "meshes/props/ramp_levels"
WORLD_MESH = "meshes/props/ramp_world.obj"
CONE_PREFAB = "prefabs/props/cone.json"
NOTE = "Written by tools/scenes/make_scenes.py; edit the generator, not this file."

# --------------------------------------------------------------------------------------------------
# The car and its flight.
G = 9.81
# m/s: the car's top speed on the ramp courses (54 km/h). Held gas takes the car to about 10.5 m/s
# over a 40 m run-up and keeps it there between the jumps.
TOP_SPEED = 15.0
# m/s: the speeds at the foot of a ramp that every jump is made for: from a player who lifted off a
# little on the way to a little more than held gas reaches there (10.5 to 11 m/s).
LOW_FOOT = 9.5
TOP_FOOT = 11.5
CAR_BACK = 2.0  # m from the car's origin (midway between the axles) to its rear bumper
CAR_FRONT = 2.15  # m from the origin to the front bumper
START_HEIGHT = 0.08  # m above the deck: the car drops onto its wheels at the start
DEGREE = 0.1  # m: the ramp manager's tolerance on each axis around the pad
# The car body's collider is 1.78 m wide; the channel leaves 0.09 m each side, so the car's centre
# stays inside the pad's band as long as it is in the channel.
CHANNEL_W = 1.96
RAIL_H = 0.6  # m: the rails reach the body (its bottom is 0.22 m up)
RAIL_T = 0.25  # m: a rail's thickness
# m between the rails where the funnel opens: as wide as the deck before it, so no car on that deck
# meets a rail's blunt end.
FUNNEL_MOUTH = 7.0
FUNNEL_L = 16.0  # m: long enough that a car glancing a rail is turned gently into the channel
CHANNEL_L = 7.0  # m: the channel, with the pad in its middle
RUN_OFF = 14.0  # m of deck beyond the channel, so a finished car rolls out and stops
DECK_W = 7.0  # m: the start deck and the landing decks
FINISH_W = 7.8  # m: the last deck, which carries the funnel's rails outside the width of the others
RAMP_W = 4.6  # m: narrower than the decks, so lining up for the jump matters
DECK_T = 0.6  # m: thickness of a deck slab
AFTER_LANDING = 16.0  # m of deck beyond the longest flight before what comes next
LANDING_MARGIN = 0.6  # m between the gap's far edge and the rear bumper of the shortest flight
SEAM = 0.04  # m by which the course's slabs overlap
MIN_GAP = 2.0  # m: less would not read as a jump

# What lies below: water just under the decks, or a quarry floor far below. The fail volume's top
# is above either, so the car is in it before it reaches the water or the floor.
WATER_Y = -3.5
QUARRY_Y = -15.0
FAIL_TOP = -2.5
FAIL_BOTTOM = -17.0
FAIL_SIDE = 80.0  # m on each side of the course
FAIL_ENDS = 60.0  # m before the start deck and beyond the end

COL = {
    "deck": "#C9C4BA",
    "deck_side": "#9A958C",
    "edge_yellow": "#F2C230",
    "edge_dark": "#2F3238",
    "ramp": "#E8603C",
    "ramp_stripe": "#F5F5F0",
    "ramp_side": "#B5462A",
    "kicker": "#D93A5A",
    "bridge": "#A8794E",
    "bridge_side": "#7C5536",
    "pillar": "#8D8A84",
    "rail_red": "#D94A3D",
    "rail_white": "#F5F5F0",
    "water": "#2F86B8",
    "water_deep": "#236A96",
    "quarry": "#8C7A66",
    "quarry_dark": "#6E5F50",
    "rock": "#9E8B74",
    "hill": "#6FA84B",
    "hill_dark": "#5C9140",
    "sand": "#E3D3A4",
    "pad": "#1F6F85",
    "chevron": "#F4F4EF",
    "gate": "#2F3238",
    "check_dark": "#26282D",
    "check_light": "#F5F5F0",
}
ARROW_Y = 0.008  # m above a deck: the chevrons
PAD_Y = 0.006  # the pad's fill
PAD_LINE_Y = 0.010  # its outline, rings and tolerance square


# --------------------------------------------------------------------------------------------------
# The level table. J: a jump (final ramp angle in degrees, lip height above the deck it starts from,
# the landing deck's top relative to that deck); B: a narrow bridge (width, length) at deck height.
def J(angle, rise, land=0.0):
    return {"kind": "jump", "angle": angle, "rise": rise, "land": land}


def B(width, length):
    return {"kind": "bridge", "width": width, "length": length}


def R(n, runway, course, below="water", cones=0, reward=0, show=None):
    return {"n": n, "runway": runway, "course": course, "below": below, "cones": cones, "reward": reward,
            "show": show}


# Rewards rise from 300 to 2,600 in steps of about 60 (reward(n) below); a showcase pays a bonus.
LEVELS = [
    R(1, 40, [J(10, 1.0)], show="first"),
    R(2, 40, [J(11, 1.2)]),
    R(3, 40, [J(12, 1.3, -0.5)]),
    R(4, 40, [B(4.0, 14), J(11, 1.2)]),
    R(5, 40, [J(13, 1.5, -1.0)]),
    R(6, 42, [J(12, 1.3), B(3.6, 16)]),
    R(7, 40, [J(11, 1.2), J(11, 1.2)]),
    R(8, 40, [J(14, 1.6, 0.5)]),
    R(9, 40, [B(3.4, 18), J(13, 1.4, -0.5)], cones=4),
    R(10, 42, [J(16, 1.8, -2.0), J(12, 1.3)], below="quarry", show="quarry"),
    R(11, 40, [J(15, 1.7, -0.5)]),
    R(12, 40, [J(12, 1.4, 0.5), B(3.4, 16)]),
    R(13, 40, [B(3.2, 16), J(14, 1.6, -1.0)], cones=4),
    R(14, 40, [J(16, 1.8, -1.5), J(12, 1.2, 0.4)]),
    R(15, 40, [J(14, 1.6), B(3.2, 18)], below="quarry"),
    R(16, 40, [J(18, 2.0, -2.0)]),
    R(17, 40, [B(3.0, 16), J(15, 1.7), B(3.2, 12)]),
    R(18, 40, [J(14, 1.7, 0.6), J(13, 1.4, -1.0)], cones=6),
    R(19, 40, [J(17, 1.9, -1.0), B(3.0, 18)]),
    R(20, 42, [J(14, 1.6, -0.5), J(16, 1.8, -1.5), J(12, 1.3)], below="quarry", show="triple"),
    R(21, 40, [J(18, 2.1, -1.5)], cones=6),
    R(22, 40, [B(2.9, 18), J(16, 1.8, -0.5)]),
    R(23, 40, [J(15, 1.8, 0.8), B(3.0, 16)]),
    R(24, 40, [J(17, 2.0, -2.0), J(15, 1.7, 0.5)]),
    R(25, 40, [B(2.8, 16), J(16, 1.8), B(2.9, 14)], below="quarry"),
    R(26, 40, [J(19, 2.2, -2.5), B(3.0, 16)], cones=6),
    R(27, 40, [J(15, 1.7, 0.8), J(15, 1.7, -0.8)]),
    R(28, 40, [B(2.8, 20), J(18, 2.0, -1.5)]),
    R(29, 40, [J(16, 1.8, -1.0), B(2.8, 16), J(13, 1.4)], cones=6),
    R(30, 42, [J(20, 2.3, -3.0), J(15, 1.7, -0.5), B(2.8, 18)], below="quarry", show="quarry_run"),
    R(31, 40, [J(18, 2.1, 0.5), J(16, 1.8, -1.5)]),
    R(32, 40, [B(2.7, 18), J(19, 2.2, -2.0), B(2.8, 14)]),
    R(33, 40, [J(17, 2.0, 1.2), B(2.7, 18)], cones=8),
    R(34, 40, [J(16, 1.8, -1.0), J(16, 1.8, -1.0), J(14, 1.6)]),
    R(35, 40, [B(2.7, 16), J(20, 2.3, -2.5), B(2.7, 16)], below="quarry"),
    R(36, 40, [J(19, 2.2, 1.0), J(15, 1.7, -1.5), B(2.7, 16)], cones=8),
    R(37, 40, [B(2.6, 20), J(18, 2.1, -1.0), J(16, 1.8, -1.0)]),
    R(38, 40, [J(20, 2.4, -2.5), B(2.6, 18), J(17, 2.0, 0.5)], below="quarry", cones=8),
    R(39, 40, [J(18, 2.1, 1.0), J(18, 2.1, -1.0), B(2.6, 18)]),
    R(40, 44, [J(20, 2.4, -3.0), B(2.6, 16), J(17, 1.9, 0.5), J(15, 1.7, -1.0)], below="quarry",
      cones=8, show="finale"),
]


def reward(n, show):
    """300 for level 1 up to about 2,600 for level 40, and a 500 bonus on a showcase level."""
    base = int(round((300 + (n - 1) * 59) / 50.0)) * 50
    return base + (500 if show and show != "first" else 0)


for _row in LEVELS:
    _row["reward"] = reward(_row["n"], _row["show"])


# --------------------------------------------------------------------------------------------------
# Flight of the car's origin from a lip at height y0, leaving at `angle` degrees with speed v, down to
# a deck at height y1: the distance it covers along +Z.
def flight(v, angle, y0, y1):
    a = math.radians(angle)
    vz, vy = v * math.cos(a), v * math.sin(a)
    t = (vy + math.sqrt(vy * vy + 2 * G * (y0 - y1))) / G
    return vz * t


# The share of the climb's height the car pays for in speed; the engine's push on the ramp pays the rest.
RAMP_LOSS = 0.7


def lip_speed(foot, rise):
    """The speed left at the lip of a ramp `rise` high for a car that reached its foot at `foot`
    and coasted up."""
    return math.sqrt(foot * foot - 2 * G * rise * RAMP_LOSS)


# Ramp profile: three pieces rising at a third, two thirds and all of the final angle, so no kink is
# sharp enough for the car's nose to touch the ramp before its wheels do.
RAMP_PIECES = (1 / 3.0, 2 / 3.0, 1.0)


def ramp_profile(angle, rise):
    """[(length along Z, rise)] of the pieces of a ramp whose lip stands `rise` above its foot."""
    tans = [math.tan(math.radians(angle * f)) for f in RAMP_PIECES]
    # Equal run per piece: run * sum(tans) = rise.
    run = rise / sum(tans)
    return [(run, run * t) for t in tans]


# --------------------------------------------------------------------------------------------------
# A level laid out: its solid slabs (for the mesh and the colliders), lips, decks, the pad.
class Slab:
    """A box slab whose top runs from (z0, y0) to (z1, y1), `width` wide around x = 0."""

    def __init__(self, what, z0, y0, z1, y1, width, colour, side, thick=DECK_T, x=0.0):
        self.what, self.z0, self.y0, self.z1, self.y1 = what, z0, y0, z1, y1
        self.width, self.colour, self.side, self.thick, self.x = width, colour, side, thick, x
        self.lip = False  # the last piece of a ramp: its far end is the lip

    @property
    def angle(self):
        return math.degrees(math.atan2(self.y1 - self.y0, self.z1 - self.z0))

    def corners(self):
        a = math.radians(self.angle)
        ny, nz = math.cos(a), -math.sin(a)  # the top's normal
        top = [(self.z0, self.y0), (self.z1, self.y1)]
        bottom = [(z - nz * self.thick, y - ny * self.thick) for z, y in top]
        return top, bottom

    def collider(self, back=SEAM, ahead=SEAM):
        """(position, Euler rotation, size) of the slab's box collider. It reaches `back` metres
        behind the slab's start and `ahead` beyond its end (never beyond a lip), along its top, so
        the pieces of the course overlap and no wheel's ray finds a crack between them."""
        a = math.radians(self.angle)
        ny, nz = math.cos(a), -math.sin(a)
        g0, g1 = back, (0.0 if self.lip else ahead)
        ca, sa = math.cos(a), math.sin(a)
        z0, y0 = self.z0 - g0 * ca, self.y0 - g0 * sa
        z1, y1 = self.z1 + g1 * ca, self.y1 + g1 * sa
        mz, my = (z0 + z1) / 2, (y0 + y1) / 2
        length = math.hypot(z1 - z0, y1 - y0)
        return ((self.x, my - ny * self.thick / 2, mz - nz * self.thick / 2), (-self.angle, 0, 0),
                (self.width, self.thick, length))


class Layout:
    def __init__(self, row):
        self.row = row
        self.slabs = []
        self.lips = []  # what the tests fly from
        self.decks = []  # flat surfaces the car may stand on: (z0, z1, y, width)
        self.rails = []  # (x0, z0, x1, z1): the funnel's and channel's rails, along their inner faces
        self.chevrons = []  # (x, z, y)
        self.cones = []  # (x, z, y)
        self.pad = None
        self.start = None
        self.end = 0.0

    def deck(self, what, z0, z1, y, width=DECK_W, colour=None, side=None):
        self.slabs.append(Slab(what, z0, y, z1, y, width, colour or COL["deck"], side or COL["deck_side"]))
        self.decks.append({"what": what, "z0": z0, "z1": z1, "y": y, "width": width})
        z = z0 + 4.0
        while z < z1 - 3.0:
            self.chevrons.append((0.0, z, y))
            z += 6.0


def lay_out(row):
    L = Layout(row)
    # The course is lifted so its lowest deck stands at 0: every deck is then above the water and
    # above the fail volume's top.
    heights, h = [0.0], 0.0
    for part in row["course"]:
        h += part.get("land", 0.0)
        heights.append(h)
    y = -min(heights)
    L.start = (0.0, y + START_HEIGHT, 0.0)
    z = row["runway"]
    L.deck("start", -8.0, z, y)
    for i, part in enumerate(row["course"]):
        if part["kind"] == "bridge":
            zb = z + part["length"]
            L.deck("bridge", z, zb, y, part["width"], COL["bridge"], COL["bridge_side"])
            # A short deck after the bridge, so the next ramp has a foot of full width.
            z = zb
            L.deck("deck", z, z + 6.0, y)
            z += 6.0
            continue
        # A jump: the ramp's pieces, the gap and the landing deck.
        colour = COL["kicker"] if part["angle"] >= 16 else COL["ramp"]
        zr, yr = z, y
        for run, rise in ramp_profile(part["angle"], part["rise"]):
            L.slabs.append(Slab("ramp", zr, yr, zr + run, yr + rise, RAMP_W, colour, COL["ramp_side"]))
            zr, yr = zr + run, yr + rise
        L.slabs[-1].lip = True
        land_y = y + part["land"]
        # Climbing the ramp costs speed; the fastest flight is counted as if it cost none.
        low, top = lip_speed(LOW_FOOT, part["rise"]), TOP_FOOT
        short = flight(low, part["angle"], yr, land_y)
        far = flight(top, part["angle"], yr, land_y)
        gap_end = zr + short - CAR_BACK - LANDING_MARGIN
        if gap_end - zr < MIN_GAP:
            raise ValueError("level %d, jump %d: the gap would be %.1f m; raise the lip" %
                             (row["n"], i + 1, gap_end - zr))
        deck_end = zr + far + CAR_FRONT + AFTER_LANDING
        L.lips.append({"z": round(zr, 4), "y": round(yr, 4), "angle": part["angle"], "land_y": land_y,
                       "gap": [round(zr, 4), round(gap_end, 4)], "deck": [round(gap_end, 4), round(deck_end, 4)],
                       "short": round(zr + short, 3), "far": round(zr + far, 3),
                       "speeds": [round(low, 3), round(top, 3)]})
        L.deck("landing", gap_end, deck_end, land_y)
        z, y = deck_end, land_y
    # The finish: the funnel and the channel with the pad under its gate, then the run-off.
    z_funnel = z
    z_channel = z_funnel + FUNNEL_L
    z_pad = z_channel + CHANNEL_L / 2
    z_end = z_channel + CHANNEL_L + RUN_OFF
    L.deck("finish", z, z_end, y, FINISH_W)
    half_mouth, half_ch = FUNNEL_MOUTH / 2, CHANNEL_W / 2
    for s in (-1, 1):
        L.rails.append((s * half_mouth, z_funnel, s * half_ch, z_channel))
        L.rails.append((s * half_ch, z_channel, s * half_ch, z_channel + CHANNEL_L))
    L.pad = (0.0, z_pad, y)
    L.chevrons = [c for c in L.chevrons if not (z_funnel - 1.0 < c[1] < z_channel + CHANNEL_L + 1.0)]
    for k in range(4):  # chevrons down the funnel, pointing at the pad
        L.chevrons.append((0.0, z_funnel + 2.0 + k * 3.6, y))
    # Cones stand in pairs at the sides of the landing decks: a reminder to keep to the middle, and
    # harmless to knock over.
    landing = [d for d in L.decks if d["what"] == "landing"] or [L.decks[0]]
    for k in range(row["cones"]):
        d = landing[k % len(landing)]
        zc = d["z1"] - 6.0 - 2.5 * (k // len(landing) // 2)
        xc = (DECK_W / 2 - 0.7) * (1 if k % 2 else -1)
        L.cones.append((xc, zc, d["y"]))
    L.end = z_end
    return L


# --------------------------------------------------------------------------------------------------
# The level's mesh.
def slab_mesh(m, s):
    (t0, t1), (b0, b1) = s.corners()
    hw = s.width / 2
    x0, x1 = s.x - hw, s.x + hw
    top = [(x0, t0[1], t0[0]), (x0, t1[1], t1[0]), (x1, t1[1], t1[0]), (x1, t0[1], t0[0])]
    centre = (s.x, (t0[1] + t1[1] + b0[1] + b1[1]) / 4, (t0[0] + t1[0]) / 2)
    m.face(top, s.colour, outward=centre)
    m.face([(x0, b0[1], b0[0]), (x1, b0[1], b0[0]), (x1, b1[1], b1[0]), (x0, b1[1], b1[0])], s.side,
           outward=centre)
    for x in (x0, x1):
        m.face([(x, t0[1], t0[0]), (x, t1[1], t1[0]), (x, b1[1], b1[0]), (x, b0[1], b0[0])], s.side,
               outward=centre)
    for (tz, ty), (bz, by) in ((t0, b0), (t1, b1)):
        m.face([(x0, ty, tz), (x1, ty, tz), (x1, by, bz), (x0, by, bz)], s.side, outward=centre)
    if s.what == "ramp":
        # White stripes across the ramp's face: it reads as a ramp from the run-up.
        a = math.radians(s.angle)
        length = math.hypot(t1[0] - t0[0], t1[1] - t0[1])
        k = 0.0
        while k + 0.35 < length:
            za, ya = t0[0] + math.cos(a) * k, t0[1] + math.sin(a) * k
            zb, yb = za + math.cos(a) * 0.35, ya + math.sin(a) * 0.35
            m.face([(x0 + 0.2, ya + 0.01, za), (x0 + 0.2, yb + 0.01, zb), (x1 - 0.2, yb + 0.01, zb),
                    (x1 - 0.2, ya + 0.01, za)], COL["ramp_stripe"], outward=("dir", 0, 1, 0))
            k += 1.1
    elif s.y0 == s.y1:
        # Yellow and dark edge blocks along both sides of a deck: where the deck stops.
        k, i = s.z0, 0
        while k < s.z1 - 0.01:
            k1 = min(k + 1.0, s.z1)
            for side in (-1, 1):
                xe = s.x + side * (hw - 0.15)
                m.flat_rect(xe, (k + k1) / 2, 0, k1 - k, 0.3, s.y0 + 0.004,
                            COL["edge_yellow"] if i % 2 == 0 else COL["edge_dark"])
            k, i = k1, i + 1


def pillar_mesh(m, s, bottom):
    """Square pillars under a flat slab, down into the water or the quarry."""
    if s.y0 != s.y1 and s.what != "ramp":
        return
    zs = [s.z0 + 1.0, s.z1 - 1.0] if s.z1 - s.z0 > 3 else [(s.z0 + s.z1) / 2]
    span = s.z1 - s.z0
    if span > 14:
        zs += [s.z0 + span * k / (int(span // 10) + 1) for k in range(1, int(span // 10) + 1)]
    y_top = min(s.y0, s.y1) - s.thick
    for z in zs:
        for side in (-1, 1):
            m.box(s.x + side * (s.width / 2 - 0.6), (y_top + bottom) / 2, z, 0.7, y_top - bottom, 0.7,
                  COL["pillar"])


def rail_mesh(m, x0, z0, x1, z1, y):
    """A rail along its inner face from (x0, z0) to (x1, z1), in red and white blocks."""
    length = math.hypot(x1 - x0, z1 - z0)
    h = math.degrees(math.atan2(x1 - x0, z1 - z0))
    out = 1 if x0 + x1 > 0 else -1  # the rail's body lies outside its inner face
    fx, fz = math.sin(math.radians(h)), math.cos(math.radians(h))
    nx, nz = fz * out, -fx * out
    if nx * out < 0:
        nx, nz = -nx, -nz
    blocks = max(1, int(round(length / 1.0)))
    for i in range(blocks):
        c = (i + 0.5) / blocks
        cx = x0 + (x1 - x0) * c + nx * RAIL_T / 2
        cz = z0 + (z1 - z0) * c + nz * RAIL_T / 2
        m.box(cx, y + RAIL_H / 2, cz, RAIL_T, RAIL_H, length / blocks, COL["rail_red"] if i % 2 else
              COL["rail_white"], h=h)


def rail_collider(x0, z0, x1, z1, y):
    length = math.hypot(x1 - x0, z1 - z0)
    h = math.degrees(math.atan2(x1 - x0, z1 - z0))
    out = 1 if x0 + x1 > 0 else -1
    fx, fz = math.sin(math.radians(h)), math.cos(math.radians(h))
    nx, nz = fz, -fx
    if nx * out < 0:
        nx, nz = -nx, -nz
    cx = (x0 + x1) / 2 + nx * RAIL_T / 2
    cz = (z0 + z1) / 2 + nz * RAIL_T / 2
    # Exactly as long as the face: the funnel's rail and the channel's meet at the inner corner, and
    # neither box's end stands in the way of a car sliding along the funnel into the channel.
    return (cx, y + RAIL_H / 2, cz), h, (RAIL_T, RAIL_H, length)


def pad_mesh(m, x, z, y):
    """The pad: a cyan square in the channel, rings closing in on its centre, and the small square
    the manager accepts, with a cross through it."""
    m.flat_rect(x, z, 0, 3.0, CHANNEL_W, y + PAD_Y, COL["pad"])
    for size, t in ((2.6, 0.12), (1.6, 0.1), (0.8, 0.08)):
        for s in (-1, 1):
            m.flat_rect(x, z + s * (size - t) / 2, 90, min(size, CHANNEL_W - 0.1), t, y + PAD_LINE_Y, GLOW, "glow")
            if size < CHANNEL_W:
                m.flat_rect(x + s * (size - t) / 2, z, 0, size, t, y + PAD_LINE_Y, GLOW, "glow")
    d, t = DEGREE, 0.03
    for s in (-1, 1):
        m.flat_rect(x + s * (d - t / 2), z, 0, 2 * d, t, y + PAD_LINE_Y + 0.002, GLOW, "glow")
        m.flat_rect(x, z + s * (d - t / 2), 90, 2 * d, t, y + PAD_LINE_Y + 0.002, GLOW, "glow")
    # A line down the channel's middle that runs through the pad's centre.
    m.flat_rect(x, z - 2.9, 0, 2.6, 0.08, y + PAD_Y, COL["chevron"])


def gate_mesh(m, z, y):
    """A chequered gate over the channel at the pad: two posts and a banner across."""
    half = CHANNEL_W / 2 + RAIL_T + 0.25
    for s in (-1, 1):
        m.box(s * half, y + 1.6, z, 0.3, 3.2, 0.3, COL["gate"])
    m.box(0, y + 3.0, z, 2 * half + 0.3, 0.7, 0.2, COL["gate"])
    cells = 10
    w = 2 * half / cells
    for i in range(cells):
        for j in range(2):
            col = COL["check_dark"] if (i + j) % 2 else COL["check_light"]
            cx = -half + (i + 0.5) * w
            cy = y + 2.82 + j * 0.32
            m.face([(cx - w / 2, cy - 0.16, z - 0.11), (cx + w / 2, cy - 0.16, z - 0.11),
                    (cx + w / 2, cy + 0.16, z - 0.11), (cx - w / 2, cy + 0.16, z - 0.11)], col,
                   outward=("dir", 0, 0, -1))
    # Cyan tops on the posts, lit like the pad, so the gate is seen from the far end of the course.
    for s in (-1, 1):
        m.box(s * half, y + 3.45, z, 0.4, 0.2, 0.4, GLOW, "glow")


def below_mesh(m, L):
    zc = L.end / 2
    if L.row["below"] == "water":
        m.flat_rect(0, zc, 0, 1000, 1000, WATER_Y, COL["water"])
        # Darker bands on the water.
        for k in range(-8, 9):
            m.flat_rect(k * 16.0, zc, 0, L.end + 2 * FAIL_ENDS, 1.2, WATER_Y + 0.01, COL["water_deep"])
        return
    # A quarry: a pit with a stepped wall on each side, its floor far below the decks, and grass
    # round it at the decks' height.
    z0, z1 = -FAIL_ENDS, L.end + FAIL_ENDS
    half = 46.0
    m.flat_rect(0, (z0 + z1) / 2, 0, z1 - z0, 2 * half, QUARRY_Y, COL["quarry"])
    for k in range(-2, 3):
        m.flat_rect(k * 17.0 + 4, (z0 + z1) / 2, 0, z1 - z0, 2.0, QUARRY_Y + 0.01, COL["quarry_dark"])
    for s in (-1, 1):
        for step in range(3):
            top = QUARRY_Y + 5.0 * (step + 1)
            m.box(s * (half - 15 + step * 6), (QUARRY_Y + top) / 2, (z0 + z1) / 2, 6.0, top - QUARRY_Y, z1 - z0,
                  COL["rock"], top=COL["quarry"])
        m.box(0, (QUARRY_Y - 0.05) / 2, z0 if s < 0 else z1, 2 * half, -0.05 - QUARRY_Y, 4.0, COL["rock"],
              top=COL["quarry"])
        m.flat_rect(s * (half + 250), zc, 0, 1000, 500, -0.05, COL["hill"])
        m.flat_rect(0, zc + s * (500 + (z1 - z0) / 2), 0, 1000, 2 * half, -0.05, COL["hill"])


def level_mesh(L):
    m = Mesh()
    bottom = WATER_Y - 0.5 if L.row["below"] == "water" else QUARRY_Y
    for s in L.slabs:
        slab_mesh(m, s)
        pillar_mesh(m, s, bottom)
    for r in L.rails:
        rail_mesh(m, *r, L.pad[2])
    for x, z, y in L.chevrons:
        arrow(m, x, z, 0, 2.2, COL["chevron"], y + ARROW_Y)
    pad_mesh(m, *L.pad[:2], L.pad[2])
    gate_mesh(m, L.pad[1], L.pad[2])
    below_mesh(m, L)
    return m


# --------------------------------------------------------------------------------------------------
# Output.
def level_prefab_paths():
    return ["%s/level_%02d.json" % (LEVEL_DIR, i + 1) for i in range(len(LEVELS))]


def box(centre, size):
    return {"type": "BoxCollider", "center": [num(v) for v in centre], "size": [num(v) for v in size]}


def level_template(L):
    row = L.row
    n = row["n"]
    slabs = []
    for i, s in enumerate(L.slabs):
        pos, rot, size = s.collider()
        slabs.append({"name": "%s_%d" % (s.what.capitalize(), i + 1),
                      "transform": {"position": [num(v) for v in pos], "rotation": [num(v) for v in rot]},
                      "components": [box((0, 0, 0), size)]})
    rails = []
    for i, r in enumerate(L.rails):
        pos, h, size = rail_collider(*r, L.pad[2])
        rails.append({"name": "Rail_%d" % (i + 1),
                      "transform": {"position": [num(v) for v in pos], "rotation": [0, num(h), 0]},
                      "components": [box((0, 0, 0), size)]})
    z_mid = (L.end - 8.0) / 2
    fail_len = L.end + 8.0 + 2 * FAIL_ENDS
    children = [
        {"name": "finish", "transform": {"position": [num(L.pad[0]), num(L.pad[2]), num(L.pad[1])]}},
        {"name": "start", "components": [{"type": "CarPosition", "carPos": [num(v) for v in L.start], "rot": 0}]},
        {"name": "reward", "components": [{"type": "LevelMoney", "levelMoney": row["reward"]}]},
        {"name": "Course", "components": [
            {"type": "MeshFilter", "mesh": "%s/level_%02d.obj" % (LEVEL_MESH_DIR, n)},
            {"type": "MeshRenderer", "materials": [MAT_DIR + "/lowpoly.json", MAT_DIR + "/marking_glow.json"]}],
         "children": slabs + rails},
        # Whatever the car falls from, it falls into this.
        {"name": "Fall", "tag": "fail", "transform": {"position": [0, num((FAIL_TOP + FAIL_BOTTOM) / 2),
                                                                   num(z_mid)]},
         "components": [dict(box((0, 0, 0), (2 * FAIL_SIDE, FAIL_TOP - FAIL_BOTTOM, fail_len)),
                             isTrigger=True)]},
        # A floor under the fail volume, so a fallen car comes to rest in view.
        {"name": "Floor", "transform": {"position": [0, num(FAIL_BOTTOM - 1.0), num(z_mid)]},
         "components": [box((0, 0, 0), (2 * FAIL_SIDE + 40, 1.0, fail_len + 40))]},
    ]
    for i, (x, z, y) in enumerate(L.cones):
        children.append({"prefab": CONE_PREFAB, "name": "Cone_%d" % (i + 1),
                         "transform": {"position": [num(x), num(y), num(z)]}})
    note = {
        "number": n, "below": row["below"], "show": row["show"], "reward": row["reward"],
        "top_speed": TOP_SPEED,
        "start": [num(v) for v in L.start], "pad": [num(L.pad[0]), num(L.pad[2]), num(L.pad[1])],
        "lips": L.lips,
        "decks": [{k: (num(v) if isinstance(v, float) else v) for k, v in d.items()} for d in L.decks],
        "end": num(L.end), "fail_top": FAIL_TOP,
        "fail": {"x": [-FAIL_SIDE, FAIL_SIDE], "z": [num(z_mid - fail_len / 2), num(z_mid + fail_len / 2)]},
        "channel": {"width": CHANNEL_W, "z": [num(L.pad[1] - CHANNEL_L / 2), num(L.pad[1] + CHANNEL_L / 2)]},
    }
    return {"name": "ramp_level_%02d" % n,
            "_about": "Ramp level %d, generated by tools/scenes/ramp_world.py from its LEVELS row." % n,
            "_level": note, "children": children}


_cache = {}


def layouts():
    if "levels" not in _cache:
        _cache["levels"] = [lay_out(row) for row in LEVELS]
    return _cache["levels"]


def write_json(path, obj):
    write_text(path, json.dumps(obj, indent=1) + "\n")


def world_mesh():
    """Low green hills and sand far round the courses, so the horizon is not empty."""
    m = Mesh()
    for k in range(18):
        a = 2 * math.pi * k / 18
        r = 260 + 30 * math.sin(k * 2.3)
        cx, cz = r * math.sin(a), 150 + r * math.cos(a)
        height = 18 + 10 * math.sin(k * 1.7 + 0.5) ** 2
        m.frustum(cx, cz, WATER_Y - 1, WATER_Y + height, 55, 12, 7, COL["hill"] if k % 2 else COL["hill_dark"],
                  phase=k * 0.37)
        m.frustum(cx, cz, WATER_Y - 1.5, WATER_Y + 0.6, 70, 60, 9, COL["sand"], phase=k * 0.21)
    return m


def write_level_prefabs(assets_dir):
    world_mesh().write_obj(os.path.join(assets_dir, WORLD_MESH), ["main"])
    for L, path in zip(layouts(), level_prefab_paths()):
        n = L.row["n"]
        level_mesh(L).write_obj(os.path.join(assets_dir, LEVEL_MESH_DIR, "level_%02d.obj" % n), ["main", "glow"])
        write_json(os.path.join(assets_dir, path), level_template(L))


# --------------------------------------------------------------------------------------------------
# The "Ramp" scene: the Parking scene's car, camera, in-level menus and driving screen, with this
# world, the ramp set-up and the ramp manager; the parking-only parts (the clock, the stars, the
# parking sensor, the bay's cues) are left out.
MANAGER = "Ramps_Menu"
HUD_DROPPED = {"timeBarBg", "timeBar", "TimeLeft", "Sensor", "Objective", "StarsOff", "Star1", "Star2", "Star3",
               "Crashed", "TimeUp"}


# The parking texts the ramp screens say in their own words.
RAMP_TEXTS = {
    "finish.title": "ramp.finish_title",
    "fail.title": "ramp.fail_title",
    "fail.hint": "ramp.fail_hint",
    "loading.tip_level": "ramp.tip_level",
    "loading.tip_select": "ramp.tip_select",
}


def ramp_texts(node):
    """`node` (a scene or a part of one) with the ramp's texts in place of the parking ones."""
    if isinstance(node, dict):
        if node.get("type") == "UILocalization" and node.get("Key") in RAMP_TEXTS:
            node["Key"] = RAMP_TEXTS[node["Key"]]
        for v in node.values():
            ramp_texts(v)
    elif isinstance(node, list):
        for v in node:
            ramp_texts(v)
    return node


def _retarget(node):
    """Drops the parking-only HUD parts and points the panels' buttons at the ramp manager."""
    if isinstance(node, dict):
        if node.get("component") == "GameManager" and node.get("target") == "GameManager":
            node["target"], node["component"] = MANAGER, MANAGER
        if "children" in node:
            node["children"] = [c for c in node["children"] if c.get("name") not in HUD_DROPPED]
        for v in node.values():
            _retarget(v)
    elif isinstance(node, list):
        for v in node:
            _retarget(v)


def _objective_line():
    """The level's goal along the top, where the parking clock sits: jump onto the cyan pad."""
    return node("Objective", rect((0, -24), (900, 64), anchor="top"), None, [
        node("Back", stretch(), [sliced("rounded_white", (900, 64), alpha("#101010", 0.6), raycast=False)]),
        label("Line", "ramp.objective", stretch(12), 36, WHITE, bold=True),
    ])


def _panels(canvas):
    """The finish panel shows the mode's badge where the parking stars stand; the failure panel's
    hint moves up into the place of the parking's failure reasons."""
    for panel in canvas["children"]:
        if panel.get("name") == "Levelfinish":
            panel["children"].append(picture("Badge", "icon_ramp", rect((0, 190), (150, 150))))
        elif panel.get("name") == "Gameover":
            for c in panel["children"]:
                if c.get("name") == "Hint":
                    c["transform"] = rect((0, 120), (900, 60))


def ramp_scene(assets_dir, car_exists, parking):
    """The "Ramp" scene, made from the Parking scene `parking` (make_scenes.parking_scene's result)."""
    write_level_prefabs(assets_dir)
    scene = copy.deepcopy(parking)
    scene["name"] = "Ramp"
    scene["_note"] = NOTE
    scene["settings"] = dict(scene["settings"], skyHorizonColor="#D6ECF5", fogColor="#D6ECF5",
                             fogStartDistance=120, fogEndDistance=520, shadowDistance=90)
    keep = []
    for o in scene["objects"]:
        name = o.get("name")
        if name in ("World", "Cues"):
            continue
        if name == "Setup":
            o = {"name": "Setup", "components": [{"type": "level_secim_ramp",
                                                  "lvl_ramp": [{"prefab": p} for p in level_prefab_paths()]}]}
        elif name == "GameManager":
            gm = o["components"][0]
            o = {"name": MANAGER, "components": [dict(
                {"type": MANAGER}, **{k: gm[k] for k in ("car", "Gameover", "Levelfinish", "Control", "giveMoney",
                                                         "bonus", "win", "cam_Mirror", "image_Mirror")})]}
        elif name == "Car_0 (1)":
            comps = []
            for c in o["components"]:
                if c["type"] == "VehicleController":
                    c = {"type": "VehicleController", "maxSpeedForward": TOP_SPEED, "maxSpeedReverse": 6.0}
                elif c["type"] == "ParkingSensor":
                    c = {"type": "ParkingSensor", "enabled": False}
                comps.append(c)
            o = dict(o, components=comps)
        elif name == "CameraRig":
            # The view from above follows the car over the course; the pad is far ahead, no bay.
            o = copy.deepcopy(o)
            for k in ("topDownFrame", "topDownFreeMin", "topDownFreeMax", "topDownMaxHeight"):
                o["components"][0].pop(k, None)
        elif name == "Canvas":
            _retarget(o)
            ramp_texts(o)
            o["children"].insert(1, _objective_line())
            _panels(o)
        keep.append(o)
    world = {"name": "World", "_about": "The ramp courses' surroundings, generated by tools/scenes/ramp_world.py.",
             "components": [{"type": "MeshFilter", "mesh": WORLD_MESH},
                            {"type": "MeshRenderer", "materials": [MAT_DIR + "/lowpoly.json"], "castShadows": False}]}
    # The end's sounds and the coins counting up on the finish panel, and the mirror stepping aside
    # under the panels, as on the Parking scene.
    cues = {"name": "Cues", "components": [
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "spatialBlend": 0},
        {"type": "LevelEndCues", "manager": MANAGER, "source": "Cues", "success": "sounds/park_success.wav",
         "failure": "sounds/park_fail.wav", "coin": "sounds/coin.wav"},
        {"type": "MirrorUnderPanels", "mirror": ["Canvas/Mirror", "Canvas/MirrorFrame", "Car_0 (1)/Mirror/MirrorCam"],
         "panels": ["Canvas/Levelfinish", "Canvas/Gameover", "Canvas/Pause"], "view": "Canvas/Control/DragArea"}]}
    scene["objects"] = [world] + keep + [cues]
    return scene


def table_text():
    lines = ["%3s %-7s %-44s %6s %6s %s" % ("n", "below", "course", "length", "reward", "gaps (m)")]
    for L in layouts():
        row = L.row
        parts = []
        for p in row["course"]:
            if p["kind"] == "jump":
                parts.append("J%g/%g%+g" % (p["angle"], p["rise"], p["land"]) if p["land"] else
                             "J%g/%g" % (p["angle"], p["rise"]))
            else:
                parts.append("B%gx%g" % (p["width"], p["length"]))
        gaps = " ".join("%.1f" % (lip["gap"][1] - lip["gap"][0]) for lip in L.lips)
        lines.append("%3d %-7s %-44s %6.0f %6d %s" % (row["n"], row["below"], " ".join(parts), L.end,
                                                      row["reward"], gaps))
    return "\n".join(lines)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_level_prefabs(os.path.normpath(os.path.join(here, "..", "..", "assets")))
    print(table_text())
