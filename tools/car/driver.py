"""The driver figures: one seated low-poly person, dressed eleven ways (one per value of the garage's
"driver" choice, 0 the stock driver).

The figure is modelled in the car's frame round the driver's seat (parts.HIP, parts.EYES and the
steering wheel), then moved into the figure's own frame: the level's set-up seats a figure with its
origin at FIGURE_ORIGIN in the car, so everything is written relative to that point.
"""
import math

from objkit import Mesh, add, box, cross, length, lerp3, mul, normalize, quat_axis, sub
from parts import EYES, GEAR_KNOB, HIP, wheel_frame

# Where the set-up puts the figure's origin, in the car's frame (fixed by the seating code).
FIGURE_ORIGIN = (-0.175, 0.375, -1.08)

# One row per figure: skin, hair, shirt, trousers, shoes; the name is for people.
FIGURES = [
    ("stock", "#deb08c", "#4c331f", "#2b3d6b", "#333847", "#1a1a1c"),
    ("red jacket", "#c79470", "#1a1412", "#b82424", "#29292e", "#d9d9d9"),
    ("office", "#edc7a8", "#8c6133", "#ebedf2", "#262b38", "#1f140f"),
    ("teal hoodie", "#946647", "#0f0d0d", "#0d8c85", "#4c4c52", "#f2f2f2"),
    ("racer", "#deb08c", "#d9b259", "#faa312", "#1f1f21", "#1f1f21"),
    ("grey suit", "#cc9e7a", "#737378", "#6b707a", "#5c616b", "#141414"),
    ("green polo", "#734c33", "#0d0a0a", "#2e8542", "#d1bd94", "#664224"),
    ("purple", "#edc7a8", "#9e331f", "#7a2e9e", "#1a1a1f", "#e6e6eb"),
    ("sky", "#b28561", "#261a0f", "#619eeb", "#e6e6e0", "#404047"),
    ("black tee", "#deb08c", "#ebdb9e", "#141417", "#384c7a", "#e63329"),
    ("champion", "#9e704f", "#14120f", "#f2cc26", "#f2f2f2", "#f2cc26"),
]

SKIN, HAIR, SHIRT, TROUSERS, SHOES = "skin", "hair", "shirt", "trousers", "shoes"
PARTS = (SKIN, HAIR, SHIRT, TROUSERS, SHOES)


def limb(m, material, a, b, wa, wb, up_hint=(0, 1, 0)):
    """A tapered square-section limb from point a (width wa) to point b (width wb)."""
    d = normalize(sub(b, a))
    side = normalize(cross(up_hint, d))
    if length(side) < 1e-6:
        side = normalize(cross((0, 0, 1), d))
    up = cross(d, side)
    corners = []
    for p, w in ((a, wa / 2), (b, wb / 2)):
        corners.append([add(p, add(mul(side, sx * w), mul(up, sy * w))) for sx, sy in
                        ((-1, -1), (1, -1), (1, 1), (-1, 1))])
    ca, cb = corners
    mid = lerp3(a, b, 0.5)
    for i in range(4):
        j = (i + 1) % 4
        q = [ca[i], ca[j], cb[j], cb[i]]
        cen = mul(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
        m.quad(material, *q, outward=sub(cen, mid))
    m.face(material, ca, outward=mul(d, -1))
    m.face(material, cb, outward=d)


def ball(m, material, centre, radius, seg=8, rings=6, scale=(1, 1, 1), keep=None):
    """Low-poly sphere; `keep(point)` can drop faces (a cap of hair)."""
    def P(i, j):
        t = 2 * math.pi * i / seg
        p = math.pi * j / rings
        return (centre[0] + radius * scale[0] * math.sin(p) * math.cos(t),
                centre[1] + radius * scale[1] * math.cos(p),
                centre[2] + radius * scale[2] * math.sin(p) * math.sin(t))

    for i in range(seg):
        for j in range(rings):
            q = [P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)]
            cen = mul(add(add(q[0], q[1]), add(q[2], q[3])), 0.25)
            if keep is not None and not keep(cen):
                continue
            m.quad(material, *q, outward=sub(cen, centre))


def wheel_point(clock_deg, radius=0.175):
    """A point on the steering-wheel rim, clock_deg degrees from 12 o'clock, clockwise as the
    driver sees it."""
    fr = wheel_frame()
    t = math.radians(90 - clock_deg)
    return fr.apply((radius * math.cos(t), 0.02, radius * math.sin(t)))


def figure():
    """Returns (body, hand, hand_point): the figure's meshes in the car's frame and where the
    right hand holds the wheel (the moving hand is modelled round that point)."""
    m = Mesh()
    hx = HIP[0]
    # Pelvis and thighs, knees up under the dashboard, shins down to the pedals.
    box(m, TROUSERS, add(HIP, (0, 0.04, -0.05)), (0.34, 0.17, 0.28))
    for sx in (-1, 1):
        hip = add(HIP, (0.09 * sx, 0.03, 0.0))
        knee = (hx + 0.11 * sx, 0.60, 0.10)
        ankle = (hx + 0.12 * sx, 0.37, 0.42)
        limb(m, TROUSERS, hip, knee, 0.16, 0.12)
        limb(m, TROUSERS, knee, ankle, 0.11, 0.085)
        box(m, SHOES, add(ankle, (0, -0.03, 0.06)), (0.10, 0.08, 0.24),
            rotation=quat_axis((1, 0, 0), -25))
    # Torso leaning back with the seat, shoulders, neck and head.
    waist = add(HIP, (0, 0.12, -0.08))
    chest = add(HIP, (0, 0.52, -0.22))
    limb(m, SHIRT, waist, chest, 0.32, 0.36, up_hint=(0, 0, 1))
    box(m, SHIRT, add(chest, (0, 0.0, 0.0)), (0.42, 0.10, 0.20), rotation=quat_axis((1, 0, 0), -18))
    head_c = add(EYES, (0, 0.02, -0.07))
    limb(m, SKIN, add(chest, (0, 0.03, 0.0)), add(head_c, (0, -0.10, -0.01)), 0.10, 0.09)
    ball(m, SKIN, head_c, 0.105, seg=10, rings=7, scale=(0.92, 1.08, 1.0))
    # Hair over the top and back of the head.
    ball(m, HAIR, add(head_c, (0, 0.012, -0.012)), 0.112, seg=10, rings=7, scale=(0.95, 1.06, 1.0),
         keep=lambda p: p[1] > head_c[1] + 0.045 or (p[2] < head_c[2] - 0.05 and p[1] > head_c[1] - 0.05))
    # Nose and ears for a readable face from the chase camera.
    box(m, SKIN, add(head_c, (0, -0.005, 0.105)), (0.025, 0.04, 0.03))
    for sx in (-1, 1):
        box(m, SKIN, add(head_c, (0.098 * sx, 0.0, 0.0)), (0.02, 0.045, 0.03))
    # Arms: upper arms down from the shoulders, forearms to the wheel at ten to two.
    hand_l = wheel_point(-60)
    hand_r = wheel_point(60)
    for sx, hand in ((-1, hand_l), (1, hand_r)):
        shoulder = add(chest, (0.21 * sx, 0.02, 0.0))
        elbow = add(lerp3(shoulder, hand, 0.5), (0.06 * sx, -0.14, -0.02))
        limb(m, SHIRT, shoulder, elbow, 0.095, 0.08)
        if sx < 0:
            limb(m, SHIRT, elbow, hand, 0.075, 0.065)
            box(m, SKIN, hand, (0.06, 0.07, 0.07))
    # The right forearm and hand move on their own (gear shifts), modelled round the hand.
    hand_mesh = Mesh()
    shoulder_r = add(chest, (0.21, 0.02, 0.0))
    elbow_r = add(lerp3(shoulder_r, hand_r, 0.5), (0.06, -0.14, -0.02))
    limb(hand_mesh, SHIRT, sub(elbow_r, hand_r), (0, 0, 0), 0.075, 0.065)
    box(hand_mesh, SKIN, (0, 0, 0), (0.06, 0.07, 0.07))
    return m, hand_mesh, hand_r


def to_figure_frame(p):
    return sub(p, FIGURE_ORIGIN)


def gear_lever_point():
    """The gear knob in the figure's frame (where the shifting hand reaches)."""
    return to_figure_frame(GEAR_KNOB)
