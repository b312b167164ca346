"""Thumbnails of the garage's items for their buttons, drawn from the same tables as the items
(garage_items.py): each rim face-on in its colour with its spokes, each exhaust as the tips under a
rear bumper, each spoiler on the tail of the car seen from the side. 96 x 96 RGBA PNGs, transparent
round the drawing, written to assets/textures/garage/ by make_car.py. Same bytes every run."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "ui_art"))

import garage_items as items  # noqa: E402
from raster import Canvas, circle, cut, encode_png, polygon, rbox, rotate, segment, union  # noqa: E402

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
        cv.fill(circle(cx, cy, 34), tuple(v * 0.35 for v in c), soft=1.0)  # the barrel, deep in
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


THUMBS = {"rim": (rim, 21), "exhaust": (exhaust, 21), "spoiler": (spoiler, 21)}


def write_all(out_path):
    """Writes every thumbnail; out_path(rel) gives the file to write for an assets/ path."""
    for kind, (draw, count) in THUMBS.items():
        for i in range(1 if kind == "spoiler" else 0, count):
            with open(out_path("textures/garage/%s_%d.png" % (kind, i)), "wb") as f:
                f.write(draw(i))
