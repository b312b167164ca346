"""The garage's items on the player's car, from one parameter table per category.

Every item is a mesh (or, for wraps, a texture) written under assets/ and an object in the car
prefab, hidden until chosen; index 0 of each category is the stock item (the stock rim and exhaust,
nothing for the others). The garage car and the level car are the same prefab, so both show the
same items. Sizes in metres, in the car's frame (+Z forward, +Y up, +X right).

  rims        20 designs + stock: spoke count, spoke width, dish, colour, chrome or matte
  exhausts    20 + stock: single, twin, quad, centre and side pipes, round, oval and square tips
  spoilers    20: lips, duck tails, wings and GT wings in paint, black or carbon
  decals      21: stripes, side flashes, numbers, flames, checks, zigzags in bold colours
  details     20: splitters, skirts, fog lamps, bull bars, mud flaps, mirror caps, vents
  detail-ons  20: bonnet scoops, roof racks, light bars, roof boxes, antennas, visors
  neons       20 glows for the garage car, one colour each (the level car tints its one glow)
  wraps       20 textures on the body paint: carbon, camouflage, stripes, flames, checks ...
"""
import math
import os
import sys

from objkit import Frame, Mesh, RayTarget, box, cylinder_x, lathe, quat_euler, tapered_box

import parts

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui_art"))


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ---- rims ------------------------------------------------------------------------------------------
# (spokes, spoke half-width at the hub in m, dish depth in m, colour, finish). Finish "chrome" is the
# glossy rim material, "matte" the flat one. Index 0 is the stock rim of make_car.py (parts.rim(5)).
RIMS = [
    None,
    (5, 0.030, 0.000, "#d9dde2", "chrome"),  # 1 wide five-spoke, bright
    (6, 0.020, 0.010, "#c0c4ca", "chrome"),  # 2 six-spoke
    (7, 0.016, 0.015, "#2b2d31", "matte"),  # 3 black seven-spoke
    (8, 0.012, 0.020, "#d4af37", "chrome"),  # 4 gold eight-spoke
    (10, 0.010, 0.025, "#9aa0a8", "matte"),  # 5 gunmetal mesh
    (3, 0.040, 0.000, "#e6392f", "matte"),  # 6 red tri-spoke
    (4, 0.036, 0.012, "#f4f4f4", "matte"),  # 7 white four-spoke
    (12, 0.008, 0.030, "#c8ccd2", "chrome"),  # 8 deep-dish twelve-spoke
    (5, 0.018, 0.035, "#1c1d20", "chrome"),  # 9 black chrome deep five
    (6, 0.034, 0.005, "#2f6fd6", "matte"),  # 10 blue six
    (9, 0.013, 0.018, "#b08d57", "matte"),  # 11 bronze nine
    (14, 0.007, 0.022, "#e8eaee", "chrome"),  # 12 fine fourteen-spoke
    (5, 0.024, 0.028, "#f2c500", "matte"),  # 13 yellow five
    (8, 0.022, 0.000, "#3a3d42", "matte"),  # 14 dark eight flat face
    (16, 0.006, 0.034, "#d0d4da", "chrome"),  # 15 wire-look sixteen
    (4, 0.022, 0.030, "#29b36b", "matte"),  # 16 green four deep
    (6, 0.012, 0.040, "#c9ced4", "chrome"),  # 17 six split deep-dish
    (10, 0.018, 0.010, "#ff7a1a", "matte"),  # 18 orange ten
    (7, 0.030, 0.020, "#8c1c9e", "chrome"),  # 19 purple seven
    (20, 0.005, 0.026, "#f0d68a", "chrome"),  # 20 champagne twenty-spoke
]


def rim_design(spokes, half_width, dish, colour, finish):
    """A rim like the stock one with its own spokes, dish (the spoke faces sunk into the barrel) and
    colour; its face is at +X."""
    m = Mesh()
    mat = "rim" if finish == "chrome" else "rim_matte"
    c = rgb(colour)
    dark = tuple(v * 0.35 for v in c)
    rr = parts.RIM_RADIUS
    w = 0.085
    lathe(m, mat, [(w * 0.9, rr - 0.002), (-w, rr - 0.002), (-w, rr - 0.02), (w * 0.9, rr - 0.02)], 28,
          smooth=False, color=dark)
    lip = 0.004 + dish * 0.4
    lathe(m, mat, [(w * 0.80, rr - 0.026 - lip), (w * 0.80, rr + 0.002), (w * 1.0, rr + 0.002),
                   (w * 1.02, rr - 0.012), (w * 0.95, rr - 0.030 - lip)], 28, smooth=False, color=c)
    hub_x = 0.096 - dish
    lathe(m, mat, [(0.02, 0.0), (0.02, 0.062), (hub_x - 0.018, 0.062), (hub_x - 0.004, 0.048), (hub_x, 0.0)],
          14, smooth=False, color=c)
    cylinder_x(m, mat, 0.03, 0.006, 10, Frame((hub_x + 0.002, 0, 0)), color=dark)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes + math.pi / 2

        def P(ax, r, half):
            cs, sn = math.cos(a), math.sin(a)
            return (ax, r * cs - half * sn, r * sn + half * cs)

        r0, r1 = 0.055, rr - 0.022 - lip
        h0, h1 = half_width, max(half_width * 0.55, 0.004)
        f0, f1 = hub_x - 0.006, 0.074
        b0, b1 = f0 - 0.03, 0.050
        quads = [(P(f0, r0, -h0), P(f0, r0, h0), P(f1, r1, h1), P(f1, r1, -h1)),
                 (P(b0, r0, -h0), P(b0, r0, h0), P(b1, r1, h1), P(b1, r1, -h1))]
        fa, fb, fc, fd = quads[0]
        ba, bb, bc, bd = quads[1]
        quads += [(fa, fd, bd, ba), (fb, fc, bc, bb)]
        mid = P((f0 + b0 + f1 + b1) / 4, (r0 + r1) / 2, 0)
        for q in quads:
            cen = tuple(sum(p[k] for p in q) / 4 for k in range(3))
            m.quad(mat, *q, color=c, outward=tuple(cen[k] - mid[k] for k in range(3)))
    return m


# ---- exhausts ------------------------------------------------------------------------------------
# (layout, tip radius or half-size in m, shape, colour, length out of the bumper in m).
# Layouts: "left" one pipe at the left corner, "twin" two at the left, "both" one each side,
# "quad" two each side, "centre" one or two in the middle, "side" pipes out of the right sill.
EXHAUSTS = [
    ("left", 0.030, "round", "#8d9299", 0.06),  # 0 stock: a plain pipe under the left corner
    ("left", 0.058, "round", "#e1e4e8", 0.14),  # 1 chrome can
    ("twin", 0.046, "round", "#e1e4e8", 0.13),  # 2 twin chrome
    ("both", 0.052, "round", "#d4d7dc", 0.12),  # 3 one each side
    ("left", 0.078, "round", "#2a2b2e", 0.16),  # 4 big black can
    ("centre", 0.065, "round", "#e1e4e8", 0.12),  # 5 centre pipe
    ("left", 0.072, "oval", "#e1e4e8", 0.13),  # 6 oval tip
    ("both", 0.065, "oval", "#2a2b2e", 0.12),  # 7 black ovals both sides
    ("twin", 0.058, "square", "#c9ccd1", 0.11),  # 8 twin square
    ("quad", 0.046, "round", "#e1e4e8", 0.12),  # 9 quad chrome
    ("quad", 0.052, "round", "#5a6fd8", 0.14),  # 10 quad titanium blue
    ("centre", 0.058, "twin", "#e1e4e8", 0.13),  # 11 centre twin
    ("side", 0.052, "round", "#e1e4e8", 0.20),  # 12 side pipes
    ("side", 0.065, "round", "#2a2b2e", 0.22),  # 13 black side pipes
    ("both", 0.085, "round", "#e1e4e8", 0.16),  # 14 big cans both sides
    ("quad", 0.058, "square", "#2a2b2e", 0.11),  # 15 quad black squares
    ("left", 0.098, "round", "#d8b25a", 0.18),  # 16 bronze cannon
    ("centre", 0.078, "square", "#c9ccd1", 0.12),  # 17 centre square
    ("both", 0.058, "square", "#5a6fd8", 0.13),  # 18 blue squares both sides
    ("quad", 0.065, "oval", "#e1e4e8", 0.13),  # 19 quad ovals
    ("side", 0.078, "oval", "#d8b25a", 0.24),  # 20 bronze side ovals
]


def _tip(m, mat, centre, radius, shape, colour, length, axis):
    """One tailpipe tip: a tube along `axis` ("z" out of the rear, "x" out of the side) with a dark
    bore at its open end."""
    c = rgb(colour)
    bore = (0.05, 0.05, 0.06)
    x, y, z = centre
    if shape in ("round", "oval", "twin"):
        sy = 0.7 if shape == "oval" else 1.0
        sx = 1.35 if shape == "oval" else 1.0
        offs = [(-radius * 1.15, 0), (radius * 1.15, 0)] if shape == "twin" else [(0, 0)]
        for ox, _ in offs:
            seg = 16
            pts_out, pts_in = [], []
            for i in range(seg):
                a = 2 * math.pi * i / seg
                u, v = math.cos(a) * radius * sx, math.sin(a) * radius * sy
                pts_out.append((u, v))
                pts_in.append((u * 0.72, v * 0.72))
            for i in range(seg):
                j = (i + 1) % seg
                (u0, v0), (u1, v1) = pts_out[i], pts_out[j]
                if axis == "z":
                    q = [(x + ox + u0, y + v0, z), (x + ox + u1, y + v1, z), (x + ox + u1, y + v1, z - length),
                         (x + ox + u0, y + v0, z - length)]
                    out = ((u0 + u1) / 2, (v0 + v1) / 2, 0)
                else:
                    q = [(x, y + v0, z + ox + u0), (x, y + v1, z + ox + u1), (x + length, y + v1, z + ox + u1),
                         (x + length, y + v0, z + ox + u0)]
                    out = (0, (v0 + v1) / 2, (u0 + u1) / 2)
                m.quad(mat, *q, color=c, outward=out)
            # The open end: a ring of metal round a dark bore.
            if axis == "z":
                end = [(x + ox + u, y + v, z - length) for u, v in pts_in]
                m.face(mat, end, color=bore, outward=(0, 0, -1))
                for i in range(seg):
                    j = (i + 1) % seg
                    q = [(x + ox + pts_out[i][0], y + pts_out[i][1], z - length),
                         (x + ox + pts_out[j][0], y + pts_out[j][1], z - length),
                         (x + ox + pts_in[j][0], y + pts_in[j][1], z - length),
                         (x + ox + pts_in[i][0], y + pts_in[i][1], z - length)]
                    m.quad(mat, *q, color=c, outward=(0, 0, -1))
            else:
                end = [(x + length, y + v, z + ox + u) for u, v in pts_in]
                m.face(mat, end, color=bore, outward=(1, 0, 0))
    else:  # square
        if axis == "z":
            box(m, mat, (x, y, z - length / 2), (radius * 2.4, radius * 1.6, length), color=c)
            box(m, mat, (x, y, z - length - 0.001), (radius * 1.9, radius * 1.1, 0.002), color=bore)
        else:
            box(m, mat, (x + length / 2, y, z), (length, radius * 1.6, radius * 2.4), color=c)
            box(m, mat, (x + length + 0.001, y, z), (0.002, radius * 1.1, radius * 1.9), color=bore)


def exhaust_mesh(layout, radius, shape, colour, length):
    m = Mesh()
    z = -1.93
    y = 0.25
    spots = {"left": [(-0.55, "z")], "twin": [(-0.62, "z"), (-0.46, "z")], "both": [(-0.55, "z"), (0.55, "z")],
             "quad": [(-0.64, "z"), (-0.50, "z"), (0.50, "z"), (0.64, "z")], "centre": [(0.0, "z")],
             "side": [(0.0, "x")]}[layout]
    for x, axis in spots:
        if axis == "z":
            _tip(m, "exhaust", (x, y, z + 0.02), radius, shape, colour, length, "z")
        else:
            # Side pipes: out of the right sill behind the front wheel, pointing outwards.
            for dz in (0.35, 0.55):
                _tip(m, "exhaust", (0.86, 0.24, dz), radius, "round" if shape == "twin" else shape, colour,
                     length, "x")
    return m


# ---- spoilers ------------------------------------------------------------------------------------
# (kind, height of the blade above the tailgate top in m, span in m, chord in m, angle in degrees,
# finish). Finish "paint" uses the body paint (it follows the car's colour), "black" and "carbon"
# their own materials; a coloured finish is a hex colour.
SPOILERS = [
    None,
    ("lip", 0.00, 1.10, 0.10, 8, "paint"),
    ("lip", 0.00, 1.20, 0.14, 14, "black"),
    ("duck", 0.00, 1.25, 0.18, 20, "paint"),
    ("duck", 0.00, 1.30, 0.22, 26, "carbon"),
    ("wing", 0.10, 1.20, 0.16, 6, "black"),
    ("wing", 0.12, 1.30, 0.18, 10, "paint"),
    ("wing", 0.14, 1.35, 0.20, 12, "carbon"),
    ("wing", 0.10, 1.40, 0.22, 8, "#e8e8e8"),
    ("wing", 0.16, 1.25, 0.16, 14, "#e6392f"),
    ("wing", 0.12, 1.45, 0.20, 4, "#1f48a8"),
    ("gt", 0.22, 1.50, 0.24, 10, "black"),
    ("gt", 0.25, 1.55, 0.26, 12, "carbon"),
    ("gt", 0.28, 1.60, 0.26, 14, "paint"),
    ("gt", 0.30, 1.62, 0.28, 8, "#f2c500"),
    ("gt", 0.24, 1.58, 0.30, 16, "#e8e8e8"),
    ("swan", 0.28, 1.55, 0.24, 10, "black"),
    ("swan", 0.32, 1.60, 0.26, 12, "carbon"),
    ("twin", 0.20, 1.45, 0.18, 8, "black"),
    ("twin", 0.24, 1.55, 0.20, 10, "paint"),
    ("gt", 0.36, 1.70, 0.30, 12, "#29b36b"),
]

ROOF_TAIL_Z = -1.50  # where the roof ends over the hatch
ROOF_TAIL_Y = 1.38


def _blade(m, mat, colour, centre, span, chord, angle, thick=0.022):
    box(m, mat, centre, (span, thick, chord), rotation=quat_euler(-angle, 0, 0), color=colour)


def spoiler_mesh(kind, height, span, chord, angle, finish):
    m = Mesh()
    mat = {"paint": "paint", "black": "trim", "carbon": "carbon"}.get(finish, "part")
    colour = None if finish in ("paint", "black", "carbon") else rgb(finish)
    z0, y0 = ROOF_TAIL_Z, ROOF_TAIL_Y
    if kind == "lip":
        _blade(m, mat, colour, (0, y0 + 0.01, z0 - 0.02), span, chord, angle, 0.03)
    elif kind == "duck":
        tapered_box(m, mat, (0, y0 - 0.02, z0 + 0.02), (span, chord), (span * 0.96, chord * 0.6), 0.07,
                    rotation=quat_euler(-angle, 0, 0), color=colour)
    else:
        blade_y = y0 + height
        blade_z = z0 - 0.05
        _blade(m, mat, colour, (0, blade_y, blade_z), span, chord, angle)
        xs = {"twin": [-0.25, 0.25], "swan": [-0.35, 0.35]}.get(kind, [-span * 0.36, span * 0.36])
        for x in xs:
            if kind == "swan":
                # Swan necks hang the blade from above: posts reach up behind it.
                box(m, "trim", (x, blade_y + 0.01 - height / 2, blade_z + 0.06), (0.02, height + 0.04, 0.05))
            else:
                box(m, "trim" if mat != "paint" else mat, (x, y0 + height / 2, blade_z + 0.02),
                    (0.025, height + 0.02, 0.07), color=colour if mat == "paint" else None)
        if kind in ("gt", "swan", "twin"):
            for sx in (-1, 1):  # end plates
                box(m, mat, (sx * span / 2, blade_y + 0.03, blade_z), (0.012, 0.12, chord * 1.15), color=colour)
    return m


# ---- decals --------------------------------------------------------------------------------------
# (kind, colour, second colour). Laid on both flanks (and bonnet and roof for the stripes) by casting
# onto the shell, like the lamps.
DECALS = [
    None,
    ("stripes", "#ffffff", None),  # 1 twin racing stripes, white
    ("stripes", "#14161c", None),  # 2 black
    ("stripes", "#2f6fd6", None),  # 3 blue
    ("side", "#ffffff", None),  # 4 side stripe
    ("side", "#f2c500", None),  # 5 yellow side stripe
    ("number", "#ffffff", "#14161c"),  # 6 race roundel
    ("number", "#f2c500", "#14161c"),  # 7 yellow roundel
    ("flames", "#ff7a1a", "#f2c500"),  # 8 flames
    ("flames", "#2f6fd6", "#00b4d8"),  # 9 blue flames
    ("checks", "#ffffff", "#14161c"),  # 10 chequered band
    ("zigzag", "#00e0c0", None),  # 11 teal zigzag
    ("zigzag", "#ff1493", None),  # 12 pink zigzag
    ("sill", "#ffffff", None),  # 13 sill script band
    ("sill", "#e6392f", None),  # 14 red sill band
    ("hockey", "#14161c", None),  # 15 hockey stick
    ("hockey", "#ffffff", None),  # 16 white hockey stick
    ("stripes", "#e6392f", None),  # 17 red stripes
    ("checks", "#f2c500", "#14161c"),  # 18 yellow checks
    ("fade", "#8c1c9e", "#2f6fd6"),  # 19 fade bars
    ("fade", "#ff7a1a", "#e6392f"),  # 20 sunset bars
    ("number", "#e6392f", "#ffffff"),  # 21 red roundel
]


def _side_patch(m, target, mat, colour, z0, z1, y0, y1, nu=8, nv=2):
    """A patch on both flanks between z0..z1 (front to back) and heights y0..y1."""
    corners = [(1.0, y0, z0), (1.0, y0, z1), (1.0, y1, z1), (1.0, y1, z0)]
    dirs = [parts.RIGHT_SIDE] * 4
    parts.decal(m, mat, target, corners, dirs, nu=nu, nv=nv, offset=0.005, color=colour, mirror=True)


def _top_patch(m, target, mat, colour, x0, x1, z0, z1, step=0.1):
    """A stripe over the top from z0 (front) back to z1, laid in short pieces that each start just
    above the body's profile (so the casts reach the bonnet, the screen-less roof and the tail)."""
    import body
    n = max(1, int(round(abs(z0 - z1) / step)))
    for k in range(n):
        za, zb = z0 + (z1 - z0) * k / n, z0 + (z1 - z0) * (k + 1) / n
        ya, yb = body.y_top(za) + 0.15, body.y_top(zb) + 0.15
        corners = [(x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb)]
        parts.decal(m, mat, target, corners, [(0, -1, 0)] * 4, nu=2, nv=1, offset=0.006, color=colour)


def decal_mesh(shell, kind, colour, second):
    m = Mesh()
    target = RayTarget(shell, ("paint",))
    c = rgb(colour)
    c2 = rgb(second) if second else c
    if kind == "stripes":
        for x in (-0.22, 0.10):
            _top_patch(m, target, "decal", c, x, x + 0.12, 2.05, -1.9)
    elif kind == "side":
        _side_patch(m, target, "decal", c, 1.9, -1.85, 0.60, 0.67, nu=16, nv=1)
    elif kind == "sill":
        _side_patch(m, target, "decal", c, 0.80, -0.80, 0.36, 0.46, nu=10, nv=1)
    elif kind == "number":
        # A round plate on each front door with a bar in the second colour across it.
        for k in range(12):
            a0, a1 = 2 * math.pi * k / 12, 2 * math.pi * (k + 1) / 12
            zc, yc, r = 0.05, 0.55, 0.17
            corners = [(1.0, yc, zc), (1.0, yc, zc), (1.0, yc + r * math.sin(a1), zc + r * math.cos(a1)),
                       (1.0, yc + r * math.sin(a0), zc + r * math.cos(a0))]
            parts.decal(m, "decal", target, corners, [parts.RIGHT_SIDE] * 4, nu=1, nv=1, offset=0.005, color=c,
                        mirror=True)
        _side_patch(m, target, "decal", c2, 0.14, -0.04, 0.44, 0.66, nu=1, nv=3)
    elif kind == "flames":
        # Tongues licking back from the front wheel arch, alternating colours.
        for k in range(6):
            z0 = 1.85 - 0.04 * k
            y0 = 0.42 + 0.06 * k
            z1 = z0 - 0.55 - 0.25 * (k % 3)
            corners = [(1.0, y0, z0), (1.0, y0 + 0.01, z1), (1.0, y0 + 0.03, z1), (1.0, y0 + 0.06, z0)]
            parts.decal(m, "decal", target, corners, [parts.RIGHT_SIDE] * 4, nu=6, nv=1, offset=0.005,
                        color=c if k % 2 == 0 else c2, mirror=True)
    elif kind == "checks":
        for i in range(12):
            for j in range(2):
                col = c if (i + j) % 2 == 0 else c2
                z0 = 0.90 - i * 0.15
                _side_patch(m, target, "decal", col, z0, z0 - 0.15, 0.52 + j * 0.08, 0.60 + j * 0.08, nu=1, nv=1)
    elif kind == "zigzag":
        for i in range(8):
            z0 = 1.5 - i * 0.4
            up = i % 2 == 0
            corners = [(1.0, 0.45 if up else 0.65, z0), (1.0, 0.65 if up else 0.45, z0 - 0.4),
                       (1.0, 0.72 if up else 0.52, z0 - 0.4), (1.0, 0.52 if up else 0.72, z0)]
            parts.decal(m, "decal", target, corners, [parts.RIGHT_SIDE] * 4, nu=3, nv=1, offset=0.005, color=c,
                        mirror=True)
    elif kind == "hockey":
        _side_patch(m, target, "decal", c, -0.70, -1.75, 0.72, 0.80, nu=6, nv=1)
        _side_patch(m, target, "decal", c, -0.70, -0.82, 0.36, 0.80, nu=1, nv=4)
    elif kind == "fade":
        for i in range(7):
            t = i / 6
            col = tuple(c[k] * (1 - t) + c2[k] * t for k in range(3))
            z0 = 1.2 - i * 0.28
            _side_patch(m, target, "decal", col, z0, z0 - 0.16, 0.35, 0.70 - i * 0.04, nu=1, nv=2)
    return m


# ---- details (front, sides, rear) ----------------------------------------------------------------
# (kind, colour). Kinds place their parts round the lower body; every detail is visible from the side
# the garage turns to (the right flank).
DETAILS = [
    None,
    ("diffuser", "#14161c"),
    ("skirts", "#14161c"),
    ("rearfogs", "#e6392f"),
    ("mudflaps", "#14161c"),
    ("mirrorcaps", "#e6392f"),
    ("quartervents", "#14161c"),
    ("rearbar", "#c9ccd1"),
    ("towhook", "#e6392f"),
    ("skirts", "#e6392f"),
    ("bumperlip", "#e6392f"),
    ("diffuser", "#c9ccd1"),
    ("hatchstrut", "#14161c"),
    ("mirrorcaps", "#2f6fd6"),
    ("rearfogs", "#f2c500"),
    ("rearbar", "#14161c"),
    ("mudflaps", "#e6392f"),
    ("quartervents", "#c9ccd1"),
    ("skirts", "#2f6fd6"),
    ("bumperlip", "#f2c500"),
    ("hatchstrut", "#e6392f"),
]


def detail_mesh(kind, colour):
    """Parts round the back and the flanks, the side the garage turns to for details."""
    m = Mesh()
    c = rgb(colour)
    zb = -1.975  # the tail
    if kind == "diffuser":
        box(m, "part", (0, 0.23, zb - 0.02), (1.50, 0.06, 0.16), color=c)
        for k in range(6):
            box(m, "part", (-0.55 + k * 0.22, 0.30, zb - 0.03), (0.025, 0.12, 0.16), color=c)
    elif kind == "skirts":
        for sx in (-1, 1):
            box(m, "part", (sx * 0.90, 0.22, 0.0), (0.07, 0.10, 1.75), color=c)
            box(m, "part", (sx * 0.91, 0.30, -0.85), (0.06, 0.16, 0.10), color=c)
    elif kind == "rearfogs":
        for sx in (-1, 1):
            box(m, "lamp", (sx * 0.50, 0.36, zb - 0.02), (0.22, 0.07, 0.04), color=c)
        box(m, "part", (0, 0.36, zb - 0.01), (1.3, 0.03, 0.03), color=(0.08, 0.08, 0.09))
    elif kind == "mudflaps":
        for sx in (-1, 1):
            for z in (parts_axle(True) - 0.42, parts_axle(False) - 0.42):
                box(m, "part", (sx * 0.80, 0.17, z), (0.22, 0.26, 0.02), color=c)
    elif kind == "mirrorcaps":
        for sx in (-1, 1):
            box(m, "part", (sx * 0.99, 0.98, 0.70), (0.20, 0.12, 0.05), color=c)
            box(m, "part", (sx * 0.99, 0.98, 0.75), (0.18, 0.11, 0.08), color=c)
    elif kind == "quartervents":
        for sx in (-1, 1):
            for k in range(4):
                box(m, "part", (sx * 0.885, 0.80 - k * 0.05, -1.62), (0.03, 0.03, 0.36), color=c)
    elif kind == "rearbar":
        for sx in (-1, 1):
            box(m, "part", (sx * 0.55, 0.40, zb - 0.08), (0.06, 0.36, 0.06), color=c)
        box(m, "part", (0, 0.56, zb - 0.08), (1.16, 0.06, 0.06), color=c)
        box(m, "part", (0, 0.30, zb - 0.08), (1.30, 0.06, 0.06), color=c)
    elif kind == "towhook":
        box(m, "part", (-0.45, 0.30, zb - 0.06), (0.16, 0.06, 0.14), color=c)
        box(m, "part", (-0.45, 0.30, zb - 0.13), (0.10, 0.10, 0.02), color=c)
        box(m, "part", (0.45, 0.30, 2.16), (0.14, 0.05, 0.10), color=c)
    elif kind == "bumperlip":
        box(m, "part", (0, 0.20, zb - 0.03), (1.70, 0.04, 0.14), color=c)
        for sx in (-1, 1):
            box(m, "part", (sx * 0.86, 0.26, zb + 0.08), (0.06, 0.12, 0.30), color=c)
    elif kind == "hatchstrut":
        # A brace across the hatch glass, seen through and over it from behind.
        box(m, "part", (0, 1.05, -1.80), (1.20, 0.05, 0.05), color=c)
        for sx in (-1, 1):
            box(m, "part", (sx * 0.60, 0.95, -1.80), (0.05, 0.25, 0.05), color=c)
    return m


def parts_axle(front):
    import body
    return body.AXLE_FRONT if front else body.AXLE_REAR


# ---- detail-ons (the top: bonnet and roof) -------------------------------------------------------
DETAILONS = [
    None,
    ("scoop", "paint"),
    ("rack", "#14161c"),
    ("lightbar", "#14161c"),
    ("roofbox", "#14161c"),
    ("antenna", "#14161c"),
    ("visor", "#14161c"),
    ("scoop", "#14161c"),
    ("rack", "#c9ccd1"),
    ("lightbar", "#c9ccd1"),
    ("roofbox", "#e8e8e8"),
    ("bonnetvents", "#14161c"),
    ("roofscoop", "paint"),
    ("bikerack", "#e6392f"),
    ("skibox", "#2f6fd6"),
    ("beacon", "#ff7a1a"),
    ("taxi", "#f2c500"),
    ("roofwing", "#14161c"),
    ("bonnetvents", "#e6392f"),
    ("lightpods", "#14161c"),
    ("scoop", "#e6392f"),
]


def detailon_mesh(kind, finish):
    m = Mesh()
    mat = "paint" if finish == "paint" else "part"
    c = None if finish == "paint" else rgb(finish)
    roof_y = 1.44
    if kind == "scoop":
        tapered_box(m, mat, (0, 0.90, 1.35), (0.55, 0.50), (0.45, 0.36), 0.08, top_offset=(0, -0.05), color=c)
        box(m, "part", (0, 0.94, 1.58), (0.40, 0.05, 0.02), color=(0.04, 0.04, 0.05))
    elif kind == "rack":
        for sx in (-1, 1):
            box(m, mat, (sx * 0.55, roof_y + 0.03, -0.65), (0.04, 0.04, 1.30), color=c)
        for z in (-0.15, -0.65, -1.15):
            box(m, mat, (0, roof_y + 0.07, z), (1.16, 0.03, 0.04), color=c)
    elif kind == "lightbar":
        box(m, mat, (0, roof_y + 0.08, 0.02), (1.10, 0.10, 0.10), color=c)
        for k in range(6):
            box(m, "lamp", (-0.45 + k * 0.18, roof_y + 0.08, 0.075), (0.14, 0.07, 0.01), color=(1, 0.98, 0.85))
        for sx in (-1, 1):
            box(m, mat, (sx * 0.5, roof_y + 0.02, -0.02), (0.04, 0.06, 0.06), color=c)
    elif kind in ("roofbox", "skibox"):
        length = 1.4 if kind == "roofbox" else 1.7
        h = 0.32 if kind == "roofbox" else 0.22
        tapered_box(m, mat, (0, roof_y + 0.04, -0.65), (0.80, length), (0.72, length - 0.2), h, color=c)
    elif kind == "antenna":
        box(m, mat, (0, roof_y + 0.03, -1.25), (0.06, 0.06, 0.14), color=c)
        box(m, mat, (0, roof_y + 0.35, -1.28), (0.012, 0.65, 0.012), rotation=quat_euler(-15, 0, 0), color=c)
        box(m, "part", (0.3, roof_y + 0.04, -1.0), (0.08, 0.05, 0.16), rotation=quat_euler(0, 0, 0),
            color=(0.8, 0.1, 0.1))
    elif kind == "visor":
        box(m, mat, (0, roof_y - 0.01, 0.18), (1.10, 0.02, 0.25), rotation=quat_euler(-10, 0, 0), color=c)
    elif kind == "bonnetvents":
        for sx in (-1, 1):
            for k in range(4):
                box(m, mat, (sx * 0.30, 0.90 + k * 0.004, 1.2 + k * 0.09), (0.30, 0.03, 0.025), color=c)
    elif kind == "roofscoop":
        tapered_box(m, mat, (0, roof_y, -0.1), (0.40, 0.60), (0.30, 0.30), 0.14, top_offset=(0, -0.12), color=c)
        box(m, "part", (0, roof_y + 0.08, 0.17), (0.26, 0.08, 0.02), color=(0.04, 0.04, 0.05))
    elif kind == "bikerack":
        for sx in (-1, 1):
            box(m, "part", (sx * 0.55, roof_y + 0.03, -0.65), (0.04, 0.04, 1.30))
        box(m, mat, (0.2, roof_y + 0.12, -0.65), (0.03, 0.03, 1.20), color=c)
        for z in (-0.15, -1.15):
            cylinder_x(m, "part", 0.30, 0.03, 18, Frame((0.2, roof_y + 0.38, z)), color=(0.1, 0.1, 0.1))
        box(m, mat, (0.2, roof_y + 0.40, -0.65), (0.03, 0.03, 0.9), color=c)
    elif kind == "beacon":
        box(m, "part", (0, roof_y + 0.03, -0.3), (0.20, 0.06, 0.20))
        box(m, "lamp", (0, roof_y + 0.13, -0.3), (0.16, 0.16, 0.16), color=c)
    elif kind == "taxi":
        tapered_box(m, "lamp", (0, roof_y + 0.01, -0.35), (0.62, 0.22), (0.55, 0.14), 0.16, color=c)
    elif kind == "roofwing":
        box(m, mat, (0, roof_y + 0.10, -1.35), (1.05, 0.02, 0.18), rotation=quat_euler(-8, 0, 0), color=c)
        for sx in (-1, 1):
            box(m, mat, (sx * 0.4, roof_y + 0.05, -1.32), (0.02, 0.10, 0.08), color=c)
    elif kind == "lightpods":
        for x in (-0.45, -0.15, 0.15, 0.45):
            box(m, mat, (x, roof_y + 0.10, 0.02), (0.16, 0.16, 0.08), color=c)
            cylinder_x(m, "lamp", 0.06, 0.01, 14, Frame((x, roof_y + 0.10, 0.065), quat_euler(0, 90, 0)),
                       color=(1, 0.98, 0.85))
        box(m, mat, (0, roof_y + 0.02, 0.0), (1.1, 0.04, 0.06), color=c)
    return m


# ---- neons (the garage car: one glow per colour) -------------------------------------------------
# The garage shows glow i in colour i of the body colour table (row 1 is white, row 0 none), brighter
# than the level car's tint so it reads under the showroom lights.
def neon_colour(i, body_rows):
    r, g, b, _ = body_rows[i]
    if i == 1:
        r, g, b = 255, 255, 255
    return "#%02x%02x%02x%02x" % (r, g, b, 200)


# ---- wraps (cover textures) ----------------------------------------------------------------------
# Light patterns: the shader multiplies the wrap by the body colour, so the paint still shows through
# and a wrap on a red car is a red wrap.
WRAP_SIZE = 64
WRAPS = [
    None, "carbon", "camo", "stripes", "flames", "checks", "dots", "hex", "zebra", "waves", "digital",
    "diagonal", "grid", "scales", "tiger", "pinstripe", "bricks", "stars", "circuit", "marble", "hearts",
]


def _wrap_pixel(kind, x, y, n):
    """Brightness 0..1 of a wrap at pixel (x, y) of an n x n tile."""
    u, v = x / n, y / n
    if kind == "carbon":
        cell = ((x // 4) + (y // 4)) % 2
        return 0.25 + 0.25 * cell + 0.1 * ((x + y) % 4 == 0)
    if kind == "camo":
        s = math.sin(u * 13.0) + math.sin(v * 11.0 + u * 5) + math.sin((u + v) * 7.0)
        return 0.35 if s > 0.8 else (0.65 if s > -0.6 else 1.0)
    if kind == "stripes":
        return 1.0 if (y // 8) % 2 == 0 else 0.35
    if kind == "flames":
        t = v + 0.15 * math.sin(u * math.pi * 6)
        return 1.0 if (t * 4) % 1.0 < 0.5 else 0.4
    if kind == "checks":
        return 1.0 if ((x // 16) + (y // 16)) % 2 == 0 else 0.2
    if kind == "dots":
        dx, dy = (x % 16) - 8, (y % 16) - 8
        return 0.3 if dx * dx + dy * dy < 20 else 1.0
    if kind == "hex":
        a = math.cos(u * math.pi * 8) + math.cos((u * 0.5 + v * 0.866) * math.pi * 8) + \
            math.cos((u * 0.5 - v * 0.866) * math.pi * 8)
        return 0.3 if a > 1.5 else 1.0
    if kind == "zebra":
        return 0.15 if math.sin(u * 20 + 2 * math.sin(v * 9)) > 0.2 else 1.0
    if kind == "waves":
        return 0.4 if math.sin(v * 25 + 3 * math.sin(u * 6.283)) > 0.3 else 1.0
    if kind == "digital":
        h = ((x // 8) * 73 + (y // 8) * 151) % 7
        return [1.0, 0.6, 0.3, 1.0, 0.6, 1.0, 0.3][h]
    if kind == "diagonal":
        return 1.0 if ((x + y) // 8) % 2 == 0 else 0.3
    if kind == "grid":
        return 0.25 if x % 16 < 2 or y % 16 < 2 else 1.0
    if kind == "scales":
        dx, dy = (x % 16) - 8, (y % 16)
        return 0.35 if dx * dx + dy * dy < 64 and dy > 4 else 1.0
    if kind == "tiger":
        return 0.15 if math.sin(u * 30 + 4 * math.sin(v * 12)) > 0.6 else 1.0
    if kind == "pinstripe":
        return 0.2 if x % 12 < 2 else 1.0
    if kind == "bricks":
        row = y // 8
        off = 8 if row % 2 else 0
        return 0.3 if y % 8 == 0 or (x + off) % 16 == 0 else 1.0
    if kind == "stars":
        cx, cy = (x % 32) - 16, (y % 32) - 16
        a = math.atan2(cy, cx)
        r = math.hypot(cx, cy)
        return 0.3 if r < 6 + 4 * math.cos(5 * a) else 1.0
    if kind == "circuit":
        return 0.3 if (x % 16 == 3 and (y // 16) % 2 == 0) or (y % 16 == 9 and (x // 16) % 2 == 1) else 1.0
    if kind == "marble":
        return 0.55 + 0.45 * math.sin(u * 10 + 5 * math.sin(v * 7 + math.sin(u * 13)))
    if kind == "hearts":
        cx, cy = ((x % 16) - 8) / 6.0, ((y % 16) - 8) / 6.0
        f = (cx * cx + cy * cy - 1) ** 3 - cx * cx * cy ** 3
        return 0.3 if f < 0 else 1.0
    raise ValueError(kind)


def wrap_png(kind):
    from raster import encode_png
    n = WRAP_SIZE
    rgba = bytearray()
    for y in range(n):
        for x in range(n):
            b = max(0.0, min(1.0, _wrap_pixel(kind, x, y, n)))
            g = int(round(40 + 215 * b))
            rgba += bytes((g, g, g, 255))
    return encode_png(n, n, bytes(rgba))


# The wrap's texture coordinates on the body paint: the flanks take (z, y), the top (z, x), nose and
# tail (x, y), one texture tile per metre and a half.
WRAP_TILE = 1.5


def paint_uv(p, n):
    ax, ay, az = abs(n[0]), abs(n[1]), abs(n[2])
    if ax >= ay and ax >= az:
        return (p[2] / WRAP_TILE, p[1] / WRAP_TILE)
    if ay >= az:
        return (p[2] / WRAP_TILE, p[0] / WRAP_TILE)
    return (p[0] / WRAP_TILE, p[1] / WRAP_TILE)


# ---- checks --------------------------------------------------------------------------------------
def counts():
    return {"rims": len(RIMS), "exhausts": len(EXHAUSTS), "spoilers": len(SPOILERS), "decals": len(DECALS),
            "details": len(DETAILS), "detailons": len(DETAILONS), "wraps": len(WRAPS)}


assert counts() == {"rims": 21, "exhausts": 21, "spoilers": 21, "decals": 22, "details": 21, "detailons": 21,
                    "wraps": 21}, counts()
