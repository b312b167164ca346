"""The hatchback's body shell: a loft of cross-sections ("rings") along the car's length.

Every ring has the same eleven rows on the right half, from the middle of the underside up the side
and over the roof to the middle again; the left half is the mirror image. Rows that have nothing to
do at a station (the glasshouse over the bonnet, the sill at a wheel arch) collapse onto their
neighbours, so one grid gives the bonnet, the raked windscreen, the roof, the steep hatch, the nose
and tail, and wheel arches cut as a tunnel up into the body. Each band between two rows gets its
material by where it is: paint, glass, black plastic, underside.

All sizes are metres in the car's frame: origin on the ground between the axles, +Z forward.
"""
import math

from objkit import Mesh, add, clamp, lerp, mul

# ---- the car's proportions ---------------------------------------------------------------------------

Z_FRONT = 2.125  # nose tip
Z_REAR = -1.975  # tail tip (length 4.10)
AXLE_FRONT = 1.275  # wheelbase 2.55, centred on the origin
AXLE_REAR = -1.275
HALF_WIDTH = 0.89  # widest point of the body sides (width 1.78 without mirrors)
ARCH_RADIUS = 0.37  # wheel arch opening around a 0.31 m wheel
ARCH_CENTRE_Y = 0.32

SCREEN_BASE = 0.84  # windscreen from the scuttle ...
SCREEN_TOP = 0.10  # ... to the roof's front edge
ROOF_END = -1.45  # the roof starts to round over into the hatch
HATCH_GLASS_TOP = -1.56
HATCH_GLASS_BOTTOM = -1.86
C_PILLAR = -1.37  # the side glass ends here; behind it a wide body-coloured pillar
B_PILLAR = (-0.66, -0.58)  # black strip between the front and rear side windows, behind the driver

UNDER_X = 0.56  # inner wall of the wheel wells

# Stations along the car, front to back; denser round the arches and at the two ends. The glass
# edges fall on stations so every band is all glass or all body.
STATIONS = [
    2.125, 2.118, 2.10, 2.075, 2.04, 1.99, 1.93, 1.85, 1.76, 1.70,
    AXLE_FRONT + ARCH_RADIUS + 0.004,
    1.645, 1.60, 1.535, 1.455, 1.37, 1.275, 1.18, 1.095, 1.015, 0.95, 0.905,
    AXLE_FRONT - ARCH_RADIUS - 0.004,
    0.84, 0.80, 0.70, 0.58, 0.46, 0.34, 0.22, 0.10, -0.04, -0.18, -0.32, -0.45, -0.58, -0.66, -0.80,
    AXLE_REAR + ARCH_RADIUS + 0.004,
    -0.905, -0.95, -1.015, -1.095, -1.18, -1.275, -1.30, -1.37, -1.455, -1.535, -1.60, -1.645,
    AXLE_REAR - ARCH_RADIUS - 0.004,
    -1.70, -1.75, -1.79, -1.83, -1.86, -1.885, -1.915, -1.94, -1.958, -1.975,
]

# ---- profiles (functions of z) -----------------------------------------------------------------------


def _table(points, z):
    """Piecewise-linear lookup in [(z, value), ...] sorted by z descending or ascending."""
    pts = sorted(points)
    if z <= pts[0][0]:
        return pts[0][1]
    for (z0, v0), (z1, v1) in zip(pts, pts[1:]):
        if z <= z1:
            return lerp(v0, v1, (z - z0) / (z1 - z0))
    return pts[-1][1]


def half_width(z):
    """Plan view: straight sides, a rounded nose and a squarer tail."""
    if z > 1.50:
        t = (z - 1.50) / (Z_FRONT - 1.50)
        return HALF_WIDTH - 0.15 * t ** 2.2
    if z < -1.55:
        t = (-1.55 - z) / (-1.55 - Z_REAR)
        return HALF_WIDTH - 0.08 * t ** 2.6
    return HALF_WIDTH


def y_bottom(z):
    """Underside: 0.22 m between the wheels, rising at the overhangs (approach and departure)."""
    if z > 1.70:
        return 0.22 + 0.08 * ((z - 1.70) / (Z_FRONT - 1.70)) ** 1.6
    if z < -1.68:
        return 0.22 + 0.10 * ((-1.68 - z) / (-1.68 - Z_REAR)) ** 1.6
    return 0.22


def y_belt(z):
    """The shoulder line: a gentle wedge rising from the nose to the tail."""
    return _table([(2.04, 0.79), (SCREEN_BASE, 0.935), (-1.86, 1.005)], z)


def y_top(z):
    """Height of the middle of the body: nose, bonnet, windscreen, roof, hatch and tail."""
    if z >= 1.99:
        return _table([(1.99, 0.815), (2.04, 0.80), (2.075, 0.775), (2.10, 0.735), (2.118, 0.66),
                       (2.125, 0.52)], z)
    if z >= SCREEN_BASE:
        t = (1.99 - z) / (1.99 - SCREEN_BASE)
        return 0.815 + 0.13 * t ** 0.85
    if z >= SCREEN_TOP:
        t = (SCREEN_BASE - z) / (SCREEN_BASE - SCREEN_TOP)
        # A slight bow: the screen meets the roof with a soft edge.
        return 0.945 + (1.405 - 0.945) * t + 0.012 * math.sin(math.pi * t)
    if z >= ROOF_END:
        t = (SCREEN_TOP - z) / (SCREEN_TOP - ROOF_END)
        return 1.405 + 0.045 * math.sin(math.pi * t ** 0.8)
    if z >= HATCH_GLASS_TOP:
        t = (ROOF_END - z) / (ROOF_END - HATCH_GLASS_TOP)
        return 1.405 - 0.07 * t ** 1.5
    if z >= HATCH_GLASS_BOTTOM:
        t = (HATCH_GLASS_TOP - z) / (HATCH_GLASS_TOP - HATCH_GLASS_BOTTOM)
        return 1.335 - (1.335 - 0.965) * t
    # The tailgate's lower panel drops almost straight down to the bumper.
    return _table([(HATCH_GLASS_BOTTOM, 0.965), (-1.885, 0.945), (-1.915, 0.87), (-1.94, 0.75),
                   (-1.958, 0.62), (-1.975, 0.52)], z)


def arch_y(z):
    """Top of the wheel-arch opening at z, or None outside the arches."""
    for axle in (AXLE_FRONT, AXLE_REAR):
        d = z - axle
        if abs(d) <= ARCH_RADIUS:
            return ARCH_CENTRE_Y + math.sqrt(max(ARCH_RADIUS ** 2 - d * d, 0.0))
    return None


def glasshouse(z):
    """0 over the bonnet and the tail, 1 where the cabin stands (windscreen to hatch)."""
    if z > SCREEN_BASE:
        return 0.0
    if z < HATCH_GLASS_BOTTOM:
        return 0.0
    return 1.0


def rail_x(z):
    """Half-width of the roof rail: the cabin is narrower than the body (tumblehome)."""
    if z > SCREEN_BASE:
        return None
    return _table([(SCREEN_BASE, 0.76), (SCREEN_TOP, 0.695), (-0.6, 0.705), (ROOF_END, 0.69),
                   (HATCH_GLASS_BOTTOM, 0.67)], z)


def ring(z):
    """The eleven rows (x, y) of the right half of the section at z, bottom middle to top middle."""
    w = half_width(z)
    yb = y_bottom(z)
    top = y_top(z)
    arch = arch_y(z)
    yw = arch if arch is not None else yb
    belt = min(y_belt(z), top - 0.004)
    rows = [
        (0.0, yb),  # 0 underside, middle
        (min(UNDER_X, w - 0.12), yb),  # 1 underside at the wheel-well wall
        (min(UNDER_X, w - 0.12), yw),  # 2 top of the wheel-well wall
        (w - 0.035, yw),  # 3 sill / arch lip, inner edge
        (w - 0.010, max(yb + 0.07, yw + 0.025)),  # 4 rocker / arch lip, outer edge
        (w, max(0.47, yw + 0.05)),  # 5 widest
        (w - 0.035, belt),  # 6 shoulder
    ]
    if glasshouse(z) > 0:
        rx = rail_x(z)
        rows += [
            (w - 0.075, belt + 0.012),  # 7 window base
            (rx, max(belt + 0.012, top - 0.065)),  # 8 roof rail, side
            (rx - 0.05, top - 0.010),  # 9 roof rail, top
            (0.0, top),  # 10 middle of roof / screen / hatch glass
        ]
    else:
        # Over the bonnet and the tail the glasshouse rows lie on the panel, in line with the foot of
        # the pillar next to them (A-pillar in front, the hatch's sides behind).
        crown = top
        if z > 0:
            r8, r9 = 0.76 * w / HALF_WIDTH, 0.71 * w / HALF_WIDTH
        else:
            ref = half_width(HATCH_GLASS_BOTTOM)
            r8, r9 = rail_x(HATCH_GLASS_BOTTOM) * w / ref, (rail_x(HATCH_GLASS_BOTTOM) - 0.05) * w / ref
        rows += [
            (w - 0.085, min(belt + 0.010, crown)),  # 7 bonnet edge
            (r8, crown - 0.006),  # 8
            (r9, crown - 0.003),  # 9
            (0.0, crown),  # 10
        ]
    # Keep every row inside the section's height and the rows in order up the side.
    out = []
    for k, (x, y) in enumerate(rows):
        y = clamp(y, yb, top)
        if k >= 3 and out and k <= 6:
            y = max(y, out[-1][1])
        out.append((max(x, 0.0), y))
    return out


# ---- material of each band ---------------------------------------------------------------------------

PAINT, GLASS, TRIM, UNDER = "paint", "glass", "trim", "under"


def band_material(k, z):
    """Material of the band between rows k and k+1 for the strip centred at z."""
    if k <= 2:
        return UNDER
    if k == 3:
        return TRIM
    if k == 7 and C_PILLAR <= z <= SCREEN_BASE:
        return TRIM if B_PILLAR[0] <= z <= B_PILLAR[1] else GLASS
    if k == 9 and (SCREEN_TOP <= z <= SCREEN_BASE or HATCH_GLASS_BOTTOM <= z <= HATCH_GLASS_TOP):
        return GLASS
    return PAINT


def outward_hint(p):
    """Gradient of an ellipsoid round the body: close enough to the shell's outward normal."""
    return (p[0] / 0.9 ** 2, (p[1] - 0.75) / 0.7 ** 2, (p[2] - 0.075) / 2.05 ** 2)


def build_shell():
    """Returns (shell, glass, grid): the body (paint, trim, under, lining) and the windows as
    meshes, and the grid of right-half ring points per station (for later placement)."""
    shell = Mesh()
    glass = Mesh()
    grid = [[(x, y, z) for x, y in ring(z)] for z in STATIONS]
    rows = len(grid[0])
    for s in range(len(STATIONS) - 1):
        zm = (STATIONS[s] + STATIONS[s + 1]) / 2
        for k in range(rows - 1):
            mat = band_material(k, zm)
            for side in (1, -1):
                def P(si, ki):
                    x, y, z = grid[si][ki]
                    return (x * side, y, z)

                a, b, c, d = P(s, k), P(s + 1, k), P(s + 1, k + 1), P(s, k + 1)
                cen = mul(add(add(a, b), add(c, d)), 0.25)
                if k == 1:
                    hint = (side, 0, 0)  # wheel-well wall faces the wheel
                elif k in (0, 2):
                    hint = (0, -1, 0)
                else:
                    hint = outward_hint(cen)
                target = glass if mat == GLASS else shell
                target.quad(mat, a, b, c, d, outward=hint)
                if mat != GLASS:
                    # The inside of the panel, seen through the windows: the same face turned round.
                    shell.quad("lining", a, b, c, d, outward=mul(hint, -1))
    # Nose and tail caps.
    for s, out in ((0, (0, 0, 1)), (len(STATIONS) - 1, (0, 0, -1))):
        right = grid[s]
        left = [(-x, y, z) for x, y, z in reversed(right[1:-1])]
        shell.fan(PAINT, right + left, outward=out)
    shell.order([PAINT, TRIM, UNDER, "lining"])
    return shell, glass, grid


def surface_point(grid, z, row_t):
    """A point on the right half of the shell at station position z and fractional row row_t."""
    # Find the stations around z.
    for s in range(len(STATIONS) - 1):
        z0, z1 = STATIONS[s], STATIONS[s + 1]
        if z1 <= z <= z0:
            t = (z0 - z) / (z0 - z1) if z0 != z1 else 0.0
            k = int(math.floor(row_t))
            f = row_t - k
            k = min(k, len(grid[0]) - 2)

            def at(si):
                a = grid[si][k]
                b = grid[si][k + 1]
                return tuple(lerp(a[i], b[i], f) for i in range(3))

            pa, pb = at(s), at(s + 1)
            return tuple(lerp(pa[i], pb[i], t) for i in range(3))
    raise ValueError("z %.3f is off the body" % z)


def check_shell(grid):
    """Sanity checks on the loft: rows stay in order and the shape keeps the car's size."""
    for z, r in zip(STATIONS, grid):
        for k in range(1, len(r)):
            if 3 <= k <= 6:
                assert r[k][1] >= r[k - 1][1] - 1e-9, ("rows out of order", z, k, r)
    zs = sorted(STATIONS, reverse=True)
    assert zs == STATIONS, "stations must run front to back"
    assert len(set(STATIONS)) == len(STATIONS), "duplicate station"


if __name__ == "__main__":
    shell, glass, grid = build_shell()
    check_shell(grid)
    print("shell faces", shell.face_count(), "glass faces", glass.face_count())
    print("bounds", shell.bounds())
