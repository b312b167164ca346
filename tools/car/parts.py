"""Everything on the car besides the shell: lamps, grille and seams laid onto the body, mirrors,
plates, wheels, brakes, the interior, wipers and the neon glow. Sizes in metres, car frame."""
import math

from objkit import (Frame, Mesh, RayTarget, add, box, clamp, cross, cylinder_x, lathe, length, lerp, lerp3,
                    mul, normalize, quat_axis, quat_mul, sub, tapered_box)

# ---- decals: shapes laid onto the shell by ray casts -----------------------------------------------


def bilerp(c, u, v):
    """Bilinear point of four corners c0 (u0 v0), c1 (u1 v0), c2 (u1 v1), c3 (u0 v1)."""
    a = lerp3(c[0], c[1], u)
    b = lerp3(c[3], c[2], u)
    return lerp3(a, b, v)


def decal(mesh, material, target, corners, dirs, nu=6, nv=3, offset=0.004, color=None, mirror=False,
          u_range=(0.0, 1.0)):
    """A patch laid onto the target surface: `corners` are four points on or near the surface (in
    order round the patch), `dirs` the directions the patch is projected along at each corner (into
    the surface). The patch follows the surface `offset` metres out. With `mirror`, a copy is laid on
    the other side of the car too. `u_range` lays only that part of the patch, so two materials can
    share one outline without a gap (a headlamp and the indicator at its end)."""
    for side in ((1, -1) if mirror else (1,)):
        cs = [(p[0] * side, p[1], p[2]) for p in corners]
        ds = [(d[0] * side, d[1], d[2]) for d in dirs]
        pts = {}
        for i in range(nu + 1):
            for j in range(nv + 1):
                u, v = lerp(u_range[0], u_range[1], i / nu), j / nv
                aim = bilerp(cs, u, v)
                d = normalize(bilerp(ds, u, v))
                hit = target.cast(sub(aim, mul(d, 0.4)), d, 0.9)
                if hit is None:
                    continue
                pts[(i, j)] = add(hit[1], mul(hit[2], offset))
                pts[(i, j, "n")] = hit[2]
        for i in range(nu):
            for j in range(nv):
                keys = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
                if all(k in pts for k in keys):
                    n = normalize(add(pts[(i, j, "n")], pts[(i + 1, j + 1, "n")]))
                    mesh.quad(material, *[pts[k] for k in keys], color=color, outward=n)


FRONT = (0, 0, -1)  # project onto the nose from in front
REAR = (0, 0, 1)  # onto the tail from behind
RIGHT_SIDE = (-1, 0, 0)  # onto the right flank from outside
FRONT_CORNER = normalize((-1, 0, -1))
REAR_CORNER = normalize((-1, 0, 1))


def lamp_decals(shell):
    """Lenses, grille and seams on the body. Returns (details, glows): details is the always-visible
    dressing, glows maps a light name to the mesh of its lit-up overlay."""
    target = RayTarget(shell, ("paint", "trim"))
    d = Mesh()
    glows = {name: Mesh() for name in ("Brake", "Reverse", "Head", "SignalLeft", "SignalRight")}

    # Headlamps: wide and low, wrapping round the nose corners, with the indicator at the outer end.
    head = [(0.30, 0.625, 2.2), (0.78, 0.645, 1.99), (0.80, 0.715, 1.97), (0.36, 0.725, 2.2)]
    head_dirs = [FRONT, FRONT_CORNER, FRONT_CORNER, FRONT]
    split = 0.80
    decal(d, "lamp_head", target, head, head_dirs, nu=8, nv=3, mirror=True, u_range=(0.0, split))
    decal(glows["Head"], "glow_head", target, head, head_dirs, nu=8, nv=3, offset=0.007, mirror=True,
          u_range=(0.0, split))
    decal(d, "lamp_amber", target, head, head_dirs, nu=2, nv=3, mirror=True, u_range=(split, 1.0))
    for name, sx in (("SignalRight", 1), ("SignalLeft", -1)):
        decal(glows[name], "glow_signal", target, [(p[0] * sx, p[1], p[2]) for p in head],
              [(q[0] * sx, q[1], q[2]) for q in head_dirs], nu=2, nv=3, offset=0.007, u_range=(split, 1.0))
    # Upper grille between the lamps and the big lower intake in the bumper.
    decal(d, "trim", target, [(-0.28, 0.60, 2.2), (0.28, 0.60, 2.2), (0.33, 0.70, 2.2), (-0.33, 0.70, 2.2)],
          [FRONT] * 4, nu=6, nv=2)
    decal(d, "trim", target, [(-0.50, 0.31, 2.2), (0.50, 0.31, 2.2), (0.44, 0.44, 2.2), (-0.44, 0.44, 2.2)],
          [FRONT] * 4, nu=6, nv=2)
    # Fog-lamp bezels in the bumper corners.
    fog = [(0.55, 0.34, 2.2), (0.64, 0.34, 2.1), (0.645, 0.40, 2.1), (0.55, 0.40, 2.2)]
    decal(d, "lamp_head", target, fog, [FRONT] * 4, nu=2, nv=1, offset=0.005, mirror=True)

    # Tail lamps: tall, on the rear corners, wrapping onto the flanks; the indicator is the top band
    # and the reversing lamp a block at the inner bottom.
    tail = [(0.50, 0.68, -2.1), (0.82, 0.67, -1.95), (0.845, 0.955, -1.88), (0.56, 0.955, -2.1)]
    tail_dirs = [REAR, REAR_CORNER, REAR_CORNER, REAR]
    decal(d, "lamp_tail", target, tail, tail_dirs, nu=6, nv=5, mirror=True)
    decal(glows["Brake"], "glow_brake", target, tail, tail_dirs, nu=6, nv=5, offset=0.007, mirror=True)
    rev = [(0.53, 0.705, -2.1), (0.66, 0.705, -2.1), (0.665, 0.77, -2.1), (0.535, 0.77, -2.1)]
    decal(d, "lamp_head", target, rev, [REAR] * 4, nu=2, nv=1, offset=0.0055, mirror=True)
    decal(glows["Reverse"], "glow_reverse", target, rev, [REAR] * 4, nu=2, nv=1, offset=0.009, mirror=True)
    ind_rear = [(0.565, 0.885, -2.1), (0.835, 0.885, -1.93), (0.843, 0.93, -1.90), (0.565, 0.93, -2.1)]
    ind_rear_dirs = [REAR, REAR_CORNER, REAR_CORNER, REAR]
    decal(d, "lamp_amber", target, ind_rear, ind_rear_dirs, nu=4, nv=1, offset=0.0055, mirror=True)
    # Rear bumper's black diffuser and a garnish strip across the tailgate.
    diffuser = [(-0.66, 0.33, -2.1), (0.66, 0.33, -2.1), (0.70, 0.43, -2.1), (-0.70, 0.43, -2.1)]
    decal(d, "trim", target, diffuser, [REAR] * 4, nu=8, nv=1)
    garnish = [(-0.50, 0.905, -2.1), (0.50, 0.905, -2.1), (0.52, 0.94, -2.1), (-0.52, 0.94, -2.1)]
    decal(d, "trim", target, garnish, [REAR] * 4, nu=8, nv=1, offset=0.003)

    # Bumper shut lines, round the nose and the tail onto the flanks.
    for y, z_in, z_side, inward, x_in in ((0.578, 2.2, 1.84, FRONT, 0.62), (0.505, -2.2, -1.80, REAR, 0.66)):
        h = 0.0045
        decal(d, "seam", target, [(-x_in, y - h, z_in), (x_in, y - h, z_in), (x_in, y + h, z_in),
                                  (-x_in, y + h, z_in)], [inward] * 4, nu=8, nv=1, offset=0.002)
        decal(d, "seam", target, [(x_in, y - h, z_in), (0.95, y - h, z_side), (0.95, y + h, z_side),
                                  (x_in, y + h, z_in)], [inward, RIGHT_SIDE, RIGHT_SIDE, inward], nu=8, nv=1,
              offset=0.002, mirror=True)

    # Side: door seams, a rubbing strip and handles, the same on both flanks.
    for z in (0.875, -0.62, -1.30):
        top = 0.935 if z > -1.0 else 0.975
        decal(d, "seam", target, [(0.95, 0.30, z + 0.004), (0.95, 0.30, z - 0.004), (0.95, top, z - 0.004),
                                  (0.95, top, z + 0.004)], [RIGHT_SIDE] * 4, nu=1, nv=6, offset=0.002,
              mirror=True)
    for z0, z1, y in ((-0.36, -0.50, 0.865), (-1.05, -1.19, 0.89)):
        decal(d, "trim", target, [(0.95, y - 0.018, z0), (0.95, y - 0.018, z1), (0.95, y + 0.018, z1),
                                  (0.95, y + 0.018, z0)], [RIGHT_SIDE] * 4, nu=2, nv=1, offset=0.006,
              mirror=True)
    for side_dir, side in ((RIGHT_SIDE, "SignalRight"), ((1, 0, 0), "SignalLeft")):
        sx = 1 if side == "SignalRight" else -1
        rep = [(0.95 * sx, 0.705, 0.845), (0.95 * sx, 0.705, 0.79), (0.95 * sx, 0.73, 0.79),
               (0.95 * sx, 0.73, 0.845)]
        decal(d, "lamp_amber", target, rep, [side_dir] * 4, nu=1, nv=1, offset=0.005)
        decal(glows[side], "glow_signal", target, rep, [side_dir] * 4, nu=1, nv=1, offset=0.008)
    # The rear indicator glows of each side.
    for name, sx in (("SignalRight", 1), ("SignalLeft", -1)):
        decal(glows[name], "glow_signal", target, [(p[0] * sx, p[1], p[2]) for p in ind_rear],
              [(q[0] * sx, q[1], q[2]) for q in ind_rear_dirs], nu=4, nv=1, offset=0.009)
    # High-mounted brake lamp over the hatch glass.
    chmsl = [(-0.16, 1.34, -1.60), (0.16, 1.34, -1.60), (0.16, 1.36, -1.50), (-0.16, 1.36, -1.50)]
    decal(d, "lamp_tail", target, chmsl, [(0, -1, 0.35)] * 4, nu=3, nv=1, offset=0.004)
    decal(glows["Brake"], "glow_brake", target, chmsl, [(0, -1, 0.35)] * 4, nu=3, nv=1, offset=0.007)
    return d, glows


def surface_z(shell, x, y, from_front):
    """Where a ray along the car's length meets the shell at (x, y)."""
    target = RayTarget(shell, ("paint", "trim"))
    d = (0, 0, -1) if from_front else (0, 0, 1)
    o = (x, y, 3.0 if from_front else -3.0)
    hit = target.cast(o, d, 4.0)
    return hit[1][2] if hit else None


# ---- plates ----------------------------------------------------------------------------------------

PLATE_SIZE = (0.52, 0.115)


def plate_mesh():
    """The plate's backing in its own frame: the text sits in the local XY plane at z = 0 and is
    read from -Z, so the plate lies just behind it (+Z, towards the car)."""
    m = Mesh()
    w, h = PLATE_SIZE
    # The text is centred on the object; the plate sits a little to the left (as read) so the blue
    # band at its left end stays clear of the letters.
    shift = -0.018
    box(m, "plate", (shift, 0, 0.006), (w, h, 0.008))
    box(m, "plate_band", (shift - w / 2 + 0.022, 0, 0.0015), (0.036, h - 0.012, 0.001))
    return m


# ---- side mirrors ----------------------------------------------------------------------------------


def mirrors():
    """Door mirrors at the front corner of each front window: a body-coloured housing on a black
    foot, the glass facing back."""
    m = Mesh()
    for sx in (1, -1):
        box(m, "trim", (0.845 * sx, 0.975, 0.715), (0.06, 0.06, 0.09))
        tapered_box(m, "paint", (0.93 * sx, 0.925, 0.705), (0.13, 0.07), (0.14, 0.095), 0.115,
                    top_offset=(0.004 * sx, 0.008))
        box(m, "mirror", (0.933 * sx, 0.983, 0.667), (0.115, 0.09, 0.004))
    m.order(["paint", "trim", "mirror"])
    return m


# ---- wheels ----------------------------------------------------------------------------------------

WHEEL_RADIUS = 0.31
TYRE_WIDTH = 0.195
RIM_RADIUS = 0.198


def tyre():
    """Tyre turning about X, centred; a rounded tread and bulging sidewalls."""
    m = Mesh()
    w = TYRE_WIDTH / 2
    r = WHEEL_RADIUS
    prof = [(-w * 0.86, RIM_RADIUS - 0.004), (-w * 1.0, 0.235), (-w * 0.99, 0.268), (-w * 0.90, 0.293),
            (-w * 0.70, r - 0.002), (-w * 0.25, r), (w * 0.25, r), (w * 0.70, r - 0.002),
            (w * 0.90, 0.293), (w * 0.99, 0.268), (w * 1.0, 0.235), (w * 0.86, RIM_RADIUS - 0.004)]
    lathe(m, "tyre", prof, 28, smooth=True)
    # Tread grooves: two dark rings sunk a little into the tread.
    return m


def rim(spokes=5):
    """Stock five-spoke rim; its face is at +X (the outside of a right-hand wheel)."""
    m = Mesh()
    silver = (0.80, 0.82, 0.85)
    dark = (0.30, 0.31, 0.33)
    w = 0.085
    # Barrel (seen through the spokes) and the outer lip.
    lathe(m, "rim", [(w * 0.9, RIM_RADIUS - 0.002), (-w, RIM_RADIUS - 0.002), (-w, RIM_RADIUS - 0.02),
                     (w * 0.9, RIM_RADIUS - 0.02)], 28, smooth=False, color=dark)
    lathe(m, "rim", [(w * 0.80, RIM_RADIUS - 0.026), (w * 0.80, RIM_RADIUS + 0.002),
                     (w * 1.0, RIM_RADIUS + 0.002), (w * 1.02, RIM_RADIUS - 0.012),
                     (w * 0.95, RIM_RADIUS - 0.030)], 28, smooth=False, color=silver)
    # Hub.
    lathe(m, "rim", [(0.02, 0.0), (0.02, 0.062), (0.078, 0.062), (0.092, 0.048), (0.096, 0.0)], 14,
          smooth=False, color=silver)
    cylinder_x(m, "rim", 0.03, 0.006, 10, Frame((0.098, 0, 0)), color=(0.12, 0.12, 0.13))
    # Five spokes, wide at the hub, narrow at the lip, their faces dished in towards the middle.
    for i in range(spokes):
        a = 2 * math.pi * i / spokes + math.pi / 2

        def P(ax, r, half):
            # A point `half` metres to the side of the spoke's centre line at radius r.
            c, s = math.cos(a), math.sin(a)
            return (ax, r * c - half * s, r * s + half * c)

        r0, r1 = 0.055, RIM_RADIUS - 0.022
        h0, h1 = 0.026, 0.014
        f0, f1 = 0.090, 0.072  # face (outer) axial position at hub and lip
        b0, b1 = 0.060, 0.050  # back
        fa, fb = P(f0, r0, -h0), P(f0, r0, h0)
        fc, fd = P(f1, r1, h1), P(f1, r1, -h1)
        ba, bb = P(b0, r0, -h0 * 0.8), P(b0, r0, h0 * 0.8)
        bc, bd = P(b1, r1, h1 * 0.8), P(b1, r1, -h1 * 0.8)
        mid = lerp3(P((f0 + b0) / 2, r0, 0), P((f1 + b1) / 2, r1, 0), 0.5)
        for quad in ((fa, fb, fc, fd), (ba, bb, bc, bd), (fa, fd, bd, ba), (fb, fc, bc, bb)):
            cen = mul(add(add(quad[0], quad[1]), add(quad[2], quad[3])), 0.25)
            m.quad("rim", *quad, color=silver, outward=sub(cen, mid))
    # Wheel nuts round the hub.
    for i in range(4):
        a = 2 * math.pi * i / 4 + math.pi / 4
        cylinder_x(m, "rim", 0.009, 0.012, 6, Frame((0.096, 0.042 * math.cos(a), 0.042 * math.sin(a))),
                   color=(0.55, 0.56, 0.58))
    return m


def brake(side):
    """Disc and caliper of a wheel; the caliper sits at the top rear of the disc, inboard of the
    spokes. `side` +1 right, -1 left (the disc's face towards the outside)."""
    m = Mesh()
    disc = (0.50, 0.51, 0.53)
    cal = (0.62, 0.12, 0.10)
    cylinder_x(m, "brake", 0.150, 0.022, 20, Frame((0.012 * side, 0, 0)), color=disc)
    cylinder_x(m, "brake", 0.062, 0.05, 12, Frame((0.02 * side, 0, 0)), color=(0.32, 0.33, 0.35))
    # Caliper: a curved block astride the disc's edge, from 105 to 160 degrees round from the
    # wheel's forward axis (over the top and towards the back).
    a0, a1 = math.radians(105), math.radians(160)
    ri, ro = 0.112, 0.168
    xs = (-0.012 * side, 0.045 * side)

    def P(x, r, t):
        return (x, r * math.sin(t), r * math.cos(t))

    steps = 4
    for i in range(steps):
        t0 = lerp(a0, a1, i / steps)
        t1 = lerp(a0, a1, (i + 1) / steps)
        # Corner k = x index * 4 + radius index * 2 + angle index.
        pts = [P(x, r, t) for x in xs for r in (ri, ro) for t in (t0, t1)]
        cen = P(0.016 * side, (ri + ro) / 2, (t0 + t1) / 2)
        faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6)]
        if i == 0:
            faces.append((0, 2, 6, 4))
        if i == steps - 1:
            faces.append((1, 5, 7, 3))
        for f in faces:
            q = [pts[k] for k in f]
            qc = mul(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
            m.quad("brake", *q, color=cal, outward=sub(qc, cen))
    return m


# ---- interior --------------------------------------------------------------------------------------

# Driver's seat reference point (hip), eyes and steering wheel: the figure and the interior camera
# are placed from these.
HIP = (-0.37, 0.47, -0.36)
EYES = (-0.37, 1.16, -0.42)
WHEEL_CENTRE = (-0.37, 0.87, 0.08)
WHEEL_TILT = 26.0  # degrees the wheel leans back from upright
GEAR_KNOB = (0.0, 0.62, 0.22)


def wheel_frame():
    """The steering wheel's frame: its rim in the local XZ plane, its axis (local +Y) leaning back
    towards the driver."""
    return Frame(WHEEL_CENTRE, quat_axis((1, 0, 0), WHEEL_TILT - 90))


def seat(m, x, front=True):
    fabric = (0.26, 0.27, 0.30)
    accent = (0.45, 0.46, 0.50)
    w = 0.50 if front else 1.30
    if front:
        z0, z1 = -0.56, -0.06
        # Cushion, bolstered edges.
        tapered_box(m, "interior", (x, 0.30, (z0 + z1) / 2), (w - 0.04, z1 - z0), (w, z1 - z0 + 0.02), 0.16,
                    color=fabric)
        tapered_box(m, "interior", (x, 0.46, (z0 + z1) / 2 + 0.01), (w - 0.16, z1 - z0 - 0.06),
                    (w - 0.18, z1 - z0 - 0.08), 0.012, color=accent)
        # Backrest leaning back 18 degrees.
        q = quat_axis((1, 0, 0), -18)
        tapered_box(m, "interior", (x, 0.44, -0.62), (w, 0.13), (w - 0.06, 0.11), 0.64, rotation=q,
                    color=fabric)
        tapered_box(m, "interior", (x, 0.50, -0.55), (w - 0.18, 0.02), (w - 0.22, 0.02), 0.50, rotation=q,
                    color=accent)
        # Headrest.
        box(m, "interior", (x, 1.19, -0.86), (0.26, 0.17, 0.09), rotation=quat_axis((1, 0, 0), -12),
            color=fabric)
    else:
        z0, z1 = -1.46, -0.98
        tapered_box(m, "interior", (x, 0.30, (z0 + z1) / 2), (w, z1 - z0), (w + 0.02, z1 - z0 + 0.02), 0.20,
                    color=fabric)
        q = quat_axis((1, 0, 0), -16)
        tapered_box(m, "interior", (x, 0.48, -1.50), (w, 0.12), (w - 0.04, 0.10), 0.52, rotation=q,
                    color=fabric)
        for hx in (-0.42, 0.42):
            box(m, "interior", (x + hx, 1.06, -1.68), (0.24, 0.14, 0.08), rotation=quat_axis((1, 0, 0), -14),
                color=fabric)


def steering_wheel(m):
    """Rim, three spokes and the column, leaning back towards the driver."""
    rimc = (0.09, 0.09, 0.10)
    fr = wheel_frame()
    seg = 16
    R, r = 0.18, 0.016
    for i in range(seg):
        t0 = 2 * math.pi * i / seg
        t1 = 2 * math.pi * (i + 1) / seg
        for j in range(4):
            p0 = j * math.pi / 2
            p1 = (j + 1) * math.pi / 2

            def P(t, p):
                rr = R + r * math.cos(p)
                return fr.apply((rr * math.cos(t), r * math.sin(p), rr * math.sin(t)))

            quad = [P(t0, p0), P(t1, p0), P(t1, p1), P(t0, p1)]
            tc = (t0 + t1) / 2
            ring_c = fr.apply((R * math.cos(tc), 0, R * math.sin(tc)))
            cen = mul(add(add(quad[0], quad[1]), add(quad[2], quad[3])), 0.25)
            m.quad("interior", *quad, color=rimc, outward=sub(cen, ring_c))
    # Hub and spokes.
    box(m, "interior", fr.apply((0, -0.01, 0)), (0.11, 0.05, 0.09), rotation=fr.rotation,
        color=(0.12, 0.12, 0.13))
    for ang in (0, 180, 270):
        t = math.radians(ang)
        c = fr.apply((0.1 * math.cos(t), -0.005, 0.1 * math.sin(t)))
        rot = quat_mul(fr.rotation, quat_axis((0, 1, 0), -ang))
        box(m, "interior", c, (0.16, 0.018, 0.035), rotation=rot, color=rimc)
    # Column into the dashboard.
    col_end = (WHEEL_CENTRE[0], 0.80, 0.50)
    mid = lerp3(WHEEL_CENTRE, col_end, 0.5)
    d = sub(col_end, WHEEL_CENTRE)
    pitch = math.degrees(math.atan2(d[1], d[2]))
    box(m, "interior", mid, (0.07, 0.07, length(d)), rotation=quat_axis((1, 0, 0), -pitch),
        color=(0.10, 0.10, 0.11))


def interior():
    m = Mesh()
    carpet = (0.18, 0.18, 0.20)
    dash = (0.30, 0.31, 0.34)
    dash_top = (0.14, 0.14, 0.16)
    # Floor and the bulkhead behind the dashboard.
    box(m, "interior", (0, 0.255, -0.42), (1.60, 0.02, 2.50), color=carpet)
    box(m, "interior", (0, 0.52, 0.86), (1.62, 0.56, 0.03), color=dash)
    # Dashboard: a wedge under the windscreen, a hump over the instruments, a screen in the middle.
    tapered_box(m, "interior", (0, 0.60, 0.67), (1.64, 0.36), (1.60, 0.42), 0.34, top_offset=(0, 0.02),
                color=dash)
    box(m, "interior", (0, 0.955, 0.68), (1.58, 0.03, 0.36), color=dash_top)
    tapered_box(m, "interior", (HIP[0], 0.93, 0.52), (0.34, 0.16), (0.30, 0.10), 0.07, color=dash_top)
    box(m, "interior", (HIP[0], 0.93, 0.455), (0.26, 0.07, 0.01), color=(0.05, 0.06, 0.08))
    box(m, "interior", (0, 0.85, 0.48), (0.22, 0.13, 0.02), rotation=quat_axis((1, 0, 0), -12),
        color=(0.04, 0.05, 0.07))
    # Air vents.
    for vx in (-0.70, -0.08, 0.08, 0.70):
        box(m, "interior", (vx, 0.88, 0.485), (0.10, 0.05, 0.01), color=(0.06, 0.06, 0.07))
    # Centre console and gear lever.
    tapered_box(m, "interior", (0, 0.265, 0.05), (0.24, 0.90), (0.20, 0.86), 0.24, color=dash)
    tapered_box(m, "interior", (0, 0.265, 0.50), (0.26, 0.18), (0.24, 0.14), 0.45, color=dash)
    box(m, "interior", (0, 0.56, 0.22), (0.02, 0.10, 0.02), color=(0.08, 0.08, 0.08))
    box(m, "interior", GEAR_KNOB, (0.045, 0.05, 0.05), color=(0.10, 0.10, 0.11))
    steering_wheel(m)
    seat(m, HIP[0])
    seat(m, -HIP[0])
    seat(m, 0, front=False)
    # Parcel shelf over the boot.
    box(m, "interior", (0, 0.985, -1.63), (1.40, 0.02, 0.34), color=carpet)
    # Rear-view mirror under the roof.
    box(m, "interior", (0, 1.36, 0.16), (0.02, 0.06, 0.02), color=dash_top)
    box(m, "interior", (0, 1.31, 0.16), (0.24, 0.07, 0.025), color=dash_top)
    box(m, "interior", (0, 1.31, 0.1465), (0.22, 0.055, 0.002), color=(0.62, 0.70, 0.78))
    return m


def hazard_button():
    """The lit hazard switch on the dashboard (shown while the hazards flash)."""
    m = Mesh()
    c = (0.0, 0.905, 0.468)
    q = quat_axis((1, 0, 0), -12)
    fr = Frame(c, q)
    pts = [fr.apply(p) for p in ((0.0, 0.022, -0.002), (0.019, -0.011, -0.002), (-0.019, -0.011, -0.002))]
    m.face("glow_hazard", pts, outward=fr.direction((0, 0, -1)))
    return m


# ---- wipers ----------------------------------------------------------------------------------------


def wiper_blade(local_dir, length_m, thickness=0.012):
    """A wiper in its pivot's local frame: an arm and a blade lying along `local_dir` in the local XY
    plane (the sweep turns about local Z), a finger's width out from the glass (+Z)."""
    m = Mesh()
    d = normalize((local_dir[0], local_dir[1], 0.0))
    side = (-d[1], d[0], 0.0)
    up = (0, 0, 1)
    # Pivot cap.
    box(m, "trim", (0, 0, 0.022), (0.035, 0.035, 0.024))
    # Arm: pivot out to the blade's middle, rising slightly off the glass.
    arm_len = length_m * 0.55

    def strip(a0, a1, off0, off1, width, z0, z1, mat):
        p = [add(mul(d, a0), add(mul(side, off0 - width / 2), mul(up, z0))),
             add(mul(d, a1), add(mul(side, off1 - width / 2), mul(up, z1))),
             add(mul(d, a1), add(mul(side, off1 + width / 2), mul(up, z1))),
             add(mul(d, a0), add(mul(side, off0 + width / 2), mul(up, z0)))]
        top = [add(q, mul(up, thickness)) for q in p]
        cen = mul(add(add(p[0], p[2]), add(top[0], top[2])), 0.25)
        m.quad(mat, *top, outward=up)
        m.quad(mat, *p, outward=mul(up, -1))
        for i in range(4):
            j = (i + 1) % 4
            q = [p[i], p[j], top[j], top[i]]
            qc = mul(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
            m.quad(mat, *q, outward=sub(qc, cen))

    strip(0.0, arm_len, 0.0, 0.012, 0.018, 0.03, 0.032, "trim")
    # Blade: the full length, resting on the glass.
    strip(length_m * 0.03, length_m, 0.02, 0.02, 0.014, 0.014, 0.014, "trim")
    return m


# ---- neon ------------------------------------------------------------------------------------------


def neon():
    """Glow on the ground under the car: bright under the sills, fading out past the body."""
    m = Mesh()
    xs = [-1.25, -0.95, -0.70, 0.0, 0.70, 0.95, 1.25]
    zs = [-2.40, -2.05, -1.80, 0.0, 1.95, 2.20, 2.55]

    def glow(x, z):
        ex = clamp((abs(x) - 0.70) / 0.55, 0, 1)
        ez = clamp((abs(z - 0.075) - 1.88) / 0.50, 0, 1)
        e = max(ex, ez)
        g = (1 - e) ** 2
        return (g, g, g)

    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            corners = [(xs[i], 0.025, zs[j]), (xs[i + 1], 0.025, zs[j]), (xs[i + 1], 0.025, zs[j + 1]),
                       (xs[i], 0.025, zs[j + 1])]
            m.face("neon", corners, color=[glow(p[0], p[2]) for p in corners], outward=(0, 1, 0))
    return m


# ---- small helpers for the prefab -------------------------------------------------------------------


def look_rotation(forward, up=(0, 1, 0)):
    """Quaternion turning +Z to `forward` with +Y as near `up` as it can."""
    f = normalize(forward)
    r = normalize(cross(up, f))
    u = cross(f, r)
    # Rotation matrix columns r, u, f -> quaternion.
    m00, m01, m02 = r[0], u[0], f[0]
    m10, m11, m12 = r[1], u[1], f[1]
    m20, m21, m22 = r[2], u[2], f[2]
    tr = m00 + m11 + m22
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        return (0.25 * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s)
    if m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        return ((m21 - m12) / s, 0.25 * s, (m01 + m10) / s, (m02 + m20) / s)
    if m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        return ((m02 - m20) / s, (m01 + m10) / s, 0.25 * s, (m12 + m21) / s)
    s = math.sqrt(1.0 + m22 - m00 - m11) * 2
    return ((m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25 * s)


def quat_to_euler(q):
    """Euler degrees (x, y, z) in the game's order (applied Z, X, Y) for a quaternion."""
    w, x, y, z = q
    # Rotation matrix elements needed for the ZXY decomposition.
    m12 = 2 * (y * z - w * x)
    sx = clamp(-m12, -1.0, 1.0)
    ex = math.asin(sx)
    if abs(sx) < 0.99999:
        m02 = 2 * (x * z + w * y)
        m22 = 1 - 2 * (x * x + y * y)
        m10 = 2 * (x * y + w * z)
        m11 = 1 - 2 * (x * x + z * z)
        ey = math.atan2(m02, m22)
        ez = math.atan2(m10, m11)
    else:
        # Looking straight up or down: only the sum of y and z is defined; put it all in z.
        m01 = 2 * (x * y - w * z)
        m00 = 1 - 2 * (y * y + z * z)
        ey = 0.0
        ez = math.atan2(-m01, m00)
    return (math.degrees(ex), math.degrees(ey), math.degrees(ez))
