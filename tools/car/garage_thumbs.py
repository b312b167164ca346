"""Thumbnails of the garage's items for their buttons, drawn from the same tables as the items
(garage_items.py, driver.py): each rim face-on in its colour with its spokes, each exhaust as the
tips under a rear bumper, each spoiler on the tail of the car seen from the side, each decal on the
car's flank (stripes over the top seen from above), each detail on the side or the back of the car
where it sits, each detail-on on the roof or bonnet seen from the side, each driver as a head and
shoulders in the figure's colours. 96 x 96 RGBA PNGs, transparent round the drawing, written to
assets/textures/garage/ by make_car.py. Same bytes every run."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui_art"))

import driver  # noqa: E402
import garage_items as items  # noqa: E402
from raster import Canvas, circle, cut, encode_png, grow, polygon, polyline, rbox, rotate, segment, union  # noqa: E402

SIZE = 96
BODY = items.rgb("#ff0000")  # the stock paint, for the car's tail behind a spoiler or exhaust
DARK = (0.10, 0.11, 0.13)
TYRE = (0.13, 0.13, 0.15)


def _png(draw):
    cv = Canvas(SIZE, SIZE)
    draw(cv)
    return encode_png(SIZE, SIZE, cv.rgba_bytes((0.23, 0.31, 0.49)))  # see-through edges take the button colour


def rim(i):
    spokes, half, dish, colour, finish = items.RIMS[i] if i else (5, 0.026, 0.0, "#cdd1d6", "chrome")
    c = items.rgb(colour)
    cx = cy = SIZE / 2

    def draw(cv):
        cv.fill(circle(cx, cy, 46), TYRE, soft=1.0)
        # The barrel, deep in: a shade of the rim's colour, or a lit grey behind a dark rim so its
        # spokes still show.
        barrel = tuple(v * 0.35 for v in c) if sum(c) > 0.6 else (0.42, 0.44, 0.47)
        cv.fill(circle(cx, cy, 34), barrel, soft=1.0)
        cv.fill(cut(circle(cx, cy, 34), circle(cx, cy, 30 - dish * 120)), c, soft=1.0)  # the lip
        w = max(1.6, half * 190)
        arms = [segment(cx, cy, cx + 31 * math.cos(a), cy + 31 * math.sin(a), w)
                for a in (2 * math.pi * k / spokes - math.pi / 2 for k in range(spokes))]
        cv.fill(union(*arms), c, soft=1.0)
        cv.fill(circle(cx, cy, 9), c, soft=1.0)
        cv.fill(circle(cx, cy, 3.5), DARK, soft=1.0)
        if finish == "chrome":  # a highlight across the top left
            cv.fill(cut(circle(cx, cy, 33), circle(cx + 5, cy + 5, 33)), (1, 1, 1), alpha=0.45, soft=1.5)

    return _png(draw)


def exhaust(i):
    layout, radius, shape, colour, _length = items.EXHAUSTS[i]
    c = items.rgb(colour)

    def draw(cv):
        # The bottom of the car from behind: paint above, the black bumper strip, the tips under it.
        cv.fill(rbox(48, 30, 44, 20, 6), BODY, soft=1.0)
        cv.fill(rbox(48, 52, 44, 6, 3), DARK, soft=1.0)
        r = radius * 260
        xs = {"left": [-0.55], "twin": [-0.62, -0.46], "both": [-0.55, 0.55], "quad": [-0.64, -0.50, 0.50, 0.64],
              "centre": [0.0], "side": [-0.8, 0.8]}[layout]
        for x in xs:
            px = 48 + x * 52
            offsets = (-r * 1.15, r * 1.15) if shape == "twin" else (0.0,)
            for o in offsets:
                if shape == "square":
                    tip, bore = rbox(px + o, 66, r * 1.2, r * 0.8, 1.5), rbox(px + o, 66, r * 0.8, r * 0.45, 1)
                elif shape == "oval":
                    tip, bore = rbox(px + o, 66, r * 1.35, r * 0.7, r * 0.7), rbox(px + o, 66, r, r * 0.45,
                                                                                      r * 0.45)
                else:
                    tip, bore = circle(px + o, 66, r), circle(px + o, 66, r * 0.62)
                cv.fill(tip, c, soft=1.0)
                cv.fill(bore, DARK, soft=1.0)

    return _png(draw)


def spoiler(i):
    kind, height, span, chord, angle, finish = items.SPOILERS[i]
    c = {"paint": BODY, "black": DARK, "carbon": (0.2, 0.21, 0.23)}.get(finish) or items.rgb(finish)

    def draw(cv):
        # The car's roof and hatch from the left, the tail to the right.
        cv.fill(polygon([(4, 52), (60, 46), (80, 52), (90, 84), (4, 84)]), BODY, soft=1.0)
        cv.fill(polygon([(22, 56), (58, 51), (70, 56), (74, 66), (22, 66)]), (0.35, 0.42, 0.52), soft=1.0)
        x0, y0 = 70, 49  # where the roof ends over the hatch
        h = height * 120
        blade_len = max(14, chord * 130)
        blade = rotate(rbox(x0 + 4, y0 - h, blade_len / 2, 3.5, 1.5), angle, x0 + 4, y0 - h)
        if kind == "duck":
            cv.fill(polygon([(x0 - 12, y0 + 1), (x0 + blade_len * 0.6, y0 - 8 * chord * 5), (x0 + 6, y0 + 4)]), c,
                    soft=1.0)
        else:
            if h > 1:
                cv.fill(segment(x0 + 2, y0, x0 + 2, y0 - h + 2, 1.8), DARK, soft=1.0)
            cv.fill(blade, c, soft=1.0)
            if kind in ("gt", "swan", "twin"):
                cv.fill(rbox(x0 + 4, y0 - h - 1, 3, 6, 1), c, soft=1.0)

    return _png(draw)


# ---- the car as the decals, details and detail-ons sit on it -------------------------------------
GLASS = (0.35, 0.42, 0.52)
CHROME = items.rgb("#c9ccd1")


def _side_car(cv):
    """The stock car from its right flank, nose to the left: body 8..88 wide, sill at y 70, roof at
    y 32, wheels at x 26 and 70."""
    cv.fill(polygon([(8, 58), (12, 50), (30, 47), (40, 33), (72, 32), (86, 44), (88, 58), (86, 70), (10, 70)]),
            BODY, soft=1.0)
    cv.fill(polygon([(35, 47), (43, 36), (56, 36), (56, 47)]), GLASS, soft=1.0)
    cv.fill(polygon([(59, 47), (59, 36), (70, 36), (79, 47)]), GLASS, soft=1.0)
    for x in (26, 70):
        cv.fill(circle(x, 72, 10), TYRE, soft=1.0)
        cv.fill(circle(x, 72, 5), CHROME, soft=1.0)


def _rear_car(cv):
    """The stock car from behind: the hatch glass, the body, the bumper strip at y 62, the tyres."""
    for x in (16, 80):
        cv.fill(rbox(x, 74, 7, 9, 2), TYRE, soft=1.0)
    cv.fill(rbox(48, 50, 40, 20, 7), BODY, soft=1.0)
    cv.fill(rbox(48, 26, 30, 10, 5), BODY, soft=1.0)
    cv.fill(rbox(48, 28, 25, 7, 3), GLASS, soft=1.0)
    for x in (18, 78):
        cv.fill(rbox(x, 44, 7, 4, 1.5), (0.75, 0.08, 0.08), soft=1.0)  # tail lamps
    cv.fill(rbox(48, 63, 40, 4, 2), DARK, soft=1.0)


def _part(cv, shape, colour, soft=1.0):
    """A bought part in its colour; a near-black one gets a grey rim so it reads on the dark bumper
    and tyres."""
    if sum(colour) < 0.6:
        cv.fill(grow(shape, 0.9), (0.58, 0.61, 0.66), soft=soft)
    cv.fill(shape, colour, soft=soft)


def decal(i):
    kind, colour, second = items.DECALS[i]
    c = items.rgb(colour)
    c2 = items.rgb(second) if second else c

    def draw(cv):
        if kind == "stripes":
            # Over the bonnet, roof and tail: the car from above, nose up.
            cv.fill(rbox(48, 48, 24, 42, 10), BODY, soft=1.0)
            cv.fill(rbox(48, 34, 19, 5, 2), GLASS, soft=1.0)
            cv.fill(rbox(48, 70, 17, 4, 2), GLASS, soft=1.0)
            for x in (42, 54):
                cv.fill(rbox(x, 48, 3.5, 41, 1), c, soft=1.0)
            return
        _side_car(cv)
        if kind == "side":
            cv.fill(rbox(48, 52, 38, 1.6, 1), c, soft=1.0)
        elif kind == "sill":
            cv.fill(rbox(48, 66, 12, 2.5, 1), c, soft=1.0)
        elif kind == "number":
            cv.fill(circle(46, 57, 9), c, soft=1.0)
            cv.fill(rbox(46, 57, 3, 7, 1), c2, soft=1.0)
        elif kind == "flames":
            for k in range(6):
                y = 62 - 2.2 * k
                tip = 52 + 8 * (k % 3)
                cv.fill(polygon([(12, y + 1.5), (tip, y), (12, y - 1.5)]), c if k % 2 == 0 else c2, soft=1.0)
        elif kind == "checks":
            for col in range(12):
                for row in range(2):
                    if (col + row) % 2 == 0:
                        cv.fill(rbox(17 + col * 5.5, 55 + row * 5, 2.75, 2.5), c, soft=0.5)
                    else:
                        cv.fill(rbox(17 + col * 5.5, 55 + row * 5, 2.75, 2.5), c2, soft=0.5)
        elif kind == "zigzag":
            pts = [(14 + k * 9, 62 if k % 2 == 0 else 52) for k in range(9)]
            cv.fill(polyline(pts, 1.8), c, soft=1.0)
        elif kind == "hockey":
            cv.fill(rbox(70, 50, 14, 1.8, 1), c, soft=1.0)
            cv.fill(rbox(57, 58, 1.8, 9.5, 1), c, soft=1.0)
        elif kind == "fade":
            for k in range(7):
                t = k / 6
                col = tuple(c[j] * (1 - t) + c2[j] * t for j in range(3))
                top = 50 + k * 1.6
                cv.fill(rbox(30 + k * 7, (top + 68) / 2, 2.5, (68 - top) / 2), col, soft=0.5)

    return _png(draw)


def detail(i):
    kind, colour = items.DETAILS[i]
    c = items.rgb(colour)
    side = kind in ("skirts", "mudflaps", "mirrorcaps", "quartervents")

    def draw(cv):
        if side:
            _side_car(cv)
            if kind == "skirts":
                _part(cv, rbox(48, 71, 12, 3, 1), c, 1.0)
            elif kind == "mudflaps":
                for x in (39, 83):
                    _part(cv, rbox(x, 76, 2, 6, 0.5), c, 1.0)
            elif kind == "mirrorcaps":
                _part(cv, rbox(38, 46, 4.5, 3, 1.5), c, 1.0)
            elif kind == "quartervents":
                for k in range(4):
                    _part(cv, rbox(71, 38.5 + k * 2.6, 6, 0.8), c, 0.5)
            return
        _rear_car(cv)
        if kind == "diffuser":
            _part(cv, rbox(48, 69, 30, 3, 1), c, 1.0)
            for k in range(6):
                _part(cv, rbox(26 + k * 8.8, 67, 1, 4), c, 0.5)
        elif kind == "rearfogs":
            for x in (30, 66):
                _part(cv, rbox(x, 63, 6, 2.2, 1), c, 1.0)
        elif kind == "rearbar":
            for x in (26, 70):
                _part(cv, rbox(x, 60, 2, 12, 1), c, 1.0)
            for y in (52, 68):
                _part(cv, rbox(48, y, 26, 1.8, 1), c, 1.0)
        elif kind == "towhook":
            _part(cv, rbox(30, 69, 3, 3, 1), c, 1.0)
            _part(cv, cut(circle(30, 74, 4), circle(30, 74, 2)), c, 1.0)
        elif kind == "bumperlip":
            _part(cv, rbox(48, 69, 36, 1.8, 1), c, 1.0)
            for x in (12, 84):
                _part(cv, rbox(x, 66, 1.8, 4, 1), c, 1.0)
        elif kind == "hatchstrut":
            _part(cv, rbox(48, 25, 22, 1.6, 1), c, 1.0)
            for x in (28, 68):
                _part(cv, rbox(x, 29, 1.6, 5, 1), c, 1.0)

    return _png(draw)


def detailon(i):
    kind, finish = items.DETAILONS[i]
    c = BODY if finish == "paint" else items.rgb(finish)
    lamp = (1.0, 0.98, 0.85)

    def draw(cv):
        _side_car(cv)
        if kind == "scoop":
            _part(cv, polygon([(16, 50), (20, 45), (30, 45), (32, 48)]), c, 1.0)
            cv.fill(rbox(19.5, 47, 1, 2), DARK, soft=0.5)
        elif kind == "rack":
            _part(cv, rbox(58, 27, 16, 1.4, 0.5), c, 1.0)
            for x in (45, 58, 71):
                _part(cv, rbox(x, 30, 1.2, 2.5), c, 0.5)
        elif kind == "lightbar":
            _part(cv, rbox(48, 28, 10, 3, 1), c, 1.0)
            for k in range(4):
                cv.fill(rbox(41.5 + k * 4.3, 28, 1.6, 2), lamp, soft=0.5)
        elif kind in ("roofbox", "skibox"):
            half, h = (14, 6) if kind == "roofbox" else (18, 4)
            _part(cv, rbox(58, 31 - h, half, h, h * 0.8), c, 1.0)
        elif kind == "antenna":
            _part(cv, segment(72, 32, 80, 10, 0.8), c, 0.8)
            _part(cv, rbox(72, 31, 2.5, 1.5, 0.8), c, 0.8)
        elif kind == "visor":
            _part(cv, polygon([(36, 34), (44, 31), (47, 33), (38, 37)]), c, 1.0)
        elif kind == "bonnetvents":
            for k in range(4):
                _part(cv, rbox(17 + k * 4.5, 48.5, 1.5, 1.2), c, 0.5)
        elif kind == "roofscoop":
            _part(cv, polygon([(46, 32), (52, 27), (62, 27), (64, 32)]), c, 1.0)
            cv.fill(rbox(51.5, 29.5, 1, 2), DARK, soft=0.5)
        elif kind == "bikerack":
            cv.fill(rbox(58, 29, 16, 1.2, 0.5), TYRE, soft=0.8)
            for x in (48, 68):
                cv.fill(cut(circle(x, 18, 8), circle(x, 18, 6.5)), TYRE, soft=0.8)
            _part(cv, polyline([(48, 18), (56, 10), (68, 18), (58, 18), (48, 18)], 1.2), c, 0.8)
        elif kind == "beacon":
            cv.fill(rbox(54, 30.5, 4, 1.5, 0.5), DARK, soft=0.8)
            _part(cv, rbox(54, 25, 3.5, 4.5, 3), c, 1.0)
        elif kind == "taxi":
            _part(cv, polygon([(46, 32), (49, 24), (63, 24), (66, 32)]), c, 1.0)
        elif kind == "roofwing":
            _part(cv, rotate(rbox(76, 27, 8, 1.6, 0.8), -8, 76, 27), c, 1.0)
            _part(cv, rbox(74, 30, 1, 2.5), c, 0.5)
        elif kind == "lightpods":
            _part(cv, rbox(48, 30.5, 11, 1.2, 0.5), c, 0.8)
            for x in (40, 48, 56):
                _part(cv, circle(x, 26, 3.6), c, 1.0)
                cv.fill(circle(x - 0.8, 26, 2.2), lamp, soft=0.8)

    return _png(draw)


def driver_figure(i):
    _name, skin, hair, shirt, _trousers, _shoes = [v if k == 0 else items.rgb(v)
                                                   for k, v in enumerate(driver.FIGURES[i])]

    def draw(cv):
        # Head and shoulders, face on: the shirt's shoulders, the neck, the face and the hair on top.
        cv.fill(rbox(48, 82, 34, 18, 14), shirt, soft=1.0)
        cv.fill(rbox(48, 60, 7, 8, 2), tuple(v * 0.85 for v in skin), soft=1.0)
        cv.fill(rbox(48, 42, 16, 19, 13), skin, soft=1.0)
        cv.fill(cut(rbox(48, 34, 17.5, 13, 12), rbox(48, 46, 17, 11, 4)), hair, soft=1.0)
        for x in (41, 55):
            cv.fill(circle(x, 45, 2), DARK, soft=0.8)
        cv.fill(rbox(48, 53, 4, 1, 1), tuple(v * 0.6 for v in skin), soft=0.8)

    return _png(draw)


THUMBS = {"rim": (rim, 21), "exhaust": (exhaust, 21), "spoiler": (spoiler, 21), "decal": (decal, 22),
          "detail": (detail, 21), "detailon": (detailon, 21), "driver": (driver_figure, 11)}
# The categories whose stock item (index 0) is "nothing": no thumbnail for it.
NO_STOCK = ("spoiler", "decal", "detail", "detailon")


def write_all(out_path):
    """Writes every thumbnail; out_path(rel) gives the file to write for an assets/ path."""
    for kind, (draw, count) in THUMBS.items():
        for i in range(1 if kind in NO_STOCK else 0, count):
            with open(out_path("textures/garage/%s_%d.png" % (kind, i)), "wb") as f:
                f.write(draw(i))
