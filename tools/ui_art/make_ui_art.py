#!/usr/bin/env python3
"""Draws the game's UI sprites into assets/textures/ui as RGBA PNGs.

Clean flat mobile-game style on the game's palette: buttons are white glyphs on a translucent dark
navy base (round, or a rounded square for modes and gears) with a soft drop shadow, so they read over
any 3D scene; the pedals, the steering wheel, stars, coins and the padlock are drawn as objects.
Panels, cards and the coloured buttons are white or navy rounded shapes that the scenes stretch as
9-sliced images (only the middle stretches, so the corners stay crisp at any size) and tint to their
colour. Sprites carry no words: the game writes text with its fonts. The only letters are D and R
on the gear buttons and P on the parking sign and the logo, drawn as round-capped strokes.

Run from anywhere: python3 tools/ui_art/make_ui_art.py [output folder]
The output is the same bytes on every run (no randomness, a fixed order of operations). Sprites are
drawn in parallel worker processes; each one is independent of the others.
"""
import math
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Canvas, Linear, Radial, arc, arc_point, circle, cut, encode_png, grow,  # noqa: E402
                    hex_rgb, inter, move, polygon, polyline, rbox, rotate, segment, star_points, stroke,
                    union)

NAVY = hex_rgb("#14213D")
ORANGE = hex_rgb("#FCA311")
GREY = hex_rgb("#E5E5E5")
WHITE = hex_rgb("#FFFFFF")
GREEN = hex_rgb("#2EC4B6")
RED = hex_rgb("#E63946")
CYAN = hex_rgb("#00B4D8")
# Shades of the palette for gradients and bevels.
NAVY_TOP = hex_rgb("#22365F")
NAVY_BOTTOM = hex_rgb("#0E182E")
ORANGE_LIGHT = hex_rgb("#FFC24F")
ORANGE_DARK = hex_rgb("#E08A00")
GOLD_LIGHT = hex_rgb("#FFE07A")
GOLD = hex_rgb("#FFC21A")
GOLD_DARK = hex_rgb("#D98E00")
GOLD_RIM = hex_rgb("#B87400")
SHADOW = (0.02, 0.04, 0.10)

# Every icon-sized sprite is drawn on a 256 x 256 grid with its base centred a little above the
# middle, leaving room below for the drop shadow.
S = 256
CX, CY = 128.0, 124.0
BASE_R = 112.0


# ---- shared pieces ---------------------------------------------------------------------------------


def base_paint(cy=CY, r=BASE_R):
    return Linear((0, cy - r), NAVY_TOP, (0, cy + r), NAVY_BOTTOM)


def round_base(cv, ring=WHITE, ring_alpha=0.22, alpha=0.78):
    shape = circle(CX, CY, BASE_R)
    cv.shadow(shape, dy=5, soft=8, alpha=0.35)
    cv.fill(shape, base_paint(), alpha)
    cv.fill(stroke(circle(CX, CY, BASE_R - 5), 2.5), ring, ring_alpha)


def square_base(cv, ring=WHITE, ring_alpha=0.22, alpha=0.80):
    shape = rbox(CX, CY, BASE_R, BASE_R, 44)
    cv.shadow(shape, dy=5, soft=8, alpha=0.35)
    cv.fill(shape, base_paint(), alpha)
    cv.fill(stroke(rbox(CX, CY, BASE_R - 5, BASE_R - 5, 39), 2.5), ring, ring_alpha)


def glyph(cv, f, color=WHITE, alpha=1.0, lift=3.0):
    """A glyph with a faint shadow under it so white stays crisp over the translucent base."""
    cv.shadow(f, dy=lift, soft=3.5, alpha=0.30)
    cv.fill(f, color, alpha)


def arrowhead(tip_base, direction, size):
    """Triangle whose base centre is tip_base, pointing along direction (unit vector)."""
    (px, py), (dx, dy) = tip_base, direction
    nx, ny = -dy, dx
    tip = (px + dx * size, py + dy * size)
    a = (px - dx * size * 0.15 + nx * size * 0.85, py - dy * size * 0.15 + ny * size * 0.85)
    b = (px - dx * size * 0.15 - nx * size * 0.85, py - dy * size * 0.15 - ny * size * 0.85)
    return grow(polygon([tip, a, b]), 2.5)


def arc_arrow(cx, cy, radius, a0, a1, r, head):
    """Stroke along an arc (clockwise from a0 to a1) with an arrowhead at the a1 end."""
    end = arc_point(cx, cy, radius, a1)
    t = math.radians(a1)
    direction = (-math.sin(t), math.cos(t))
    return union(arc(cx, cy, radius, a0, a1, r), arrowhead(end, direction, head))


def car_side(cx, cy, s):
    """A stylised hatchback seen from the side, nose to the right, centred on (cx, cy), s = half
    length. Returns (body, wheels, hull): the body has the wheel arches and windows cut out, the hull
    is the whole outline without them."""
    lower = rbox(cx, cy, s, 0.23 * s, 0.13 * s)
    cabin = grow(polygon([(cx - 0.62 * s, cy - 0.12 * s), (cx - 0.42 * s, cy - 0.56 * s),
                          (cx + 0.22 * s, cy - 0.56 * s), (cx + 0.58 * s, cy - 0.12 * s)]), 0.07 * s)
    windows = union(
        grow(polygon([(cx - 0.5 * s, cy - 0.17 * s), (cx - 0.37 * s, cy - 0.46 * s),
                      (cx - 0.1 * s, cy - 0.46 * s), (cx - 0.1 * s, cy - 0.17 * s)]), 0.015 * s),
        grow(polygon([(cx + 0.02 * s, cy - 0.17 * s), (cx + 0.02 * s, cy - 0.46 * s),
                      (cx + 0.2 * s, cy - 0.46 * s), (cx + 0.44 * s, cy - 0.17 * s)]), 0.015 * s))
    wx, wy, wr = 0.56 * s, cy + 0.24 * s, 0.2 * s
    arches = union(circle(cx - wx, wy, wr * 1.32), circle(cx + wx, wy, wr * 1.32))
    body = cut(union(lower, cabin), arches, windows)
    wheels = union(circle(cx - wx, wy, wr), circle(cx + wx, wy, wr))
    return body, wheels, union(lower, cabin, wheels)


def car_top(cx, cy, s):
    """A car seen from above, nose up, s = half length. Returns (body, glass)."""
    body = rbox(cx, cy, 0.5 * s, s, 0.3 * s)
    glass = union(rbox(cx, cy - 0.25 * s, 0.38 * s, 0.16 * s, 0.08 * s),
                  rbox(cx, cy + 0.55 * s, 0.36 * s, 0.11 * s, 0.06 * s))
    return body, glass


def letter_p(x, top, bottom, width, r):
    """Upper-case P as strokes: the stem at x from top to bottom, the bowl `width` wide."""
    bowl_h = (bottom - top) * 0.56
    rad = bowl_h / 2.0
    bx = x + width - rad
    return union(segment(x, top, x, bottom, r), segment(x, top, bx, top, r),
                 arc(bx, top + rad, rad, -90, 90, r), segment(x, top + bowl_h, bx, top + bowl_h, r))


# ---- round buttons ---------------------------------------------------------------------------------


def btn_round(cv):
    round_base(cv)


def btn_pause(cv):
    round_base(cv)
    glyph(cv, union(rbox(CX - 24, CY, 14, 44, 6), rbox(CX + 24, CY, 14, 44, 6)))


def btn_play(cv):
    round_base(cv, ring=ORANGE, ring_alpha=1.0)
    glyph(cv, grow(polygon([(CX - 22, CY - 44), (CX - 22, CY + 44), (CX + 50, CY)]), 9))


def btn_next(cv):
    round_base(cv, ring=ORANGE, ring_alpha=1.0)
    tri = grow(polygon([(CX - 40, CY - 40), (CX - 40, CY + 40), (CX + 22, CY)]), 7)
    glyph(cv, union(tri, rbox(CX + 42, CY, 10, 46, 5)))


def btn_back(cv):
    round_base(cv)
    r = 12
    glyph(cv, union(segment(CX - 44, CY, CX + 46, CY, r), segment(CX - 44, CY, CX - 8, CY - 38, r),
                    segment(CX - 44, CY, CX - 8, CY + 38, r)))


def btn_restart(cv):
    round_base(cv)
    glyph(cv, arc_arrow(CX, CY + 4, 46, -30, 250, 10, 26))


def btn_settings(cv):
    round_base(cv)
    teeth = [rotate(rbox(CX, CY - 56, 13, 14, 4), k * 45.0, CX, CY) for k in range(8)]
    gear = cut(union(circle(CX, CY, 44), *teeth), circle(CX, CY, 17))
    glyph(cv, gear)


def btn_rate(cv):
    round_base(cv)
    glyph(cv, grow(polygon(star_points(CX, CY + 4, 60, 26)), 6))


def btn_quit(cv):
    round_base(cv)
    glyph(cv, union(arc(CX, CY + 6, 46, -55, 235, 10), segment(CX, CY - 56, CX, CY - 4, 10)))


def btn_menu(cv):
    # Back to the main menu: a house.
    round_base(cv)
    roof = grow(polygon([(CX, CY - 60), (CX + 64, CY - 2), (CX - 64, CY - 2)]), 5)
    body = rbox(CX, CY + 22, 44, 34, 7)
    door = rbox(CX, CY + 42, 13, 26, 5)
    glyph(cv, cut(union(roof, body), door))


def btn_camera(cv):
    round_base(cv)
    body = union(rbox(CX, CY + 10, 64, 42, 14), rbox(CX - 24, CY - 34, 24, 12, 5))
    lens = union(circle(CX, CY + 10, 20))
    glyph(cv, union(cut(body, circle(CX, CY + 10, 31), circle(CX + 44, CY - 16, 6)), lens))


def btn_top_view(cv):
    # The parking view from above: a car seen from the top under an arrow looking down on it.
    round_base(cv)
    body, glass = car_top(CX, CY + 26, 52)
    arrow = union(segment(CX, CY - 84, CX, CY - 52, 9), arrowhead((CX, CY - 52), (0.0, 1.0), 18))
    glyph(cv, union(cut(body, glass), arrow))


def btn_horn(cv):
    round_base(cv)
    x0, x1 = CX - 64, CX + 12
    # A trumpet horn: mouthpiece, tube and a bell that flares out, with two sound waves.
    steps = 14
    top = [(x0 + 18 + (x1 - x0 - 18) * i / steps, CY - 8 - 36 * (i / steps) ** 2.4) for i in range(steps + 1)]
    bell = grow(polygon(top + [(x, 2 * CY - y) for x, y in reversed(top)]), 3)
    mouth = union(rbox(x0 + 4, CY, 8, 15, 4), segment(x0 + 4, CY, x0 + 24, CY, 8))
    rim = rbox(x1, CY, 4, 46, 4)
    waves = union(arc(x1 + 8, CY, 34, -40, 40, 6.5), arc(x1 + 8, CY, 56, -36, 36, 6.5))
    glyph(cv, union(mouth, bell, rim, waves))


def turn_arrow(pointing_left):
    k = -1.0 if pointing_left else 1.0
    pts = [(CX + k * 62, CY), (CX + k * 6, CY - 50), (CX + k * 6, CY - 20), (CX - k * 52, CY - 20),
           (CX - k * 52, CY + 20), (CX + k * 6, CY + 20), (CX + k * 6, CY + 50)]
    if pointing_left:
        pts = pts[::-1]
    return grow(polygon(pts), 5)


def btn_signal_left(cv):
    round_base(cv)
    glyph(cv, turn_arrow(True))


def btn_signal_right(cv):
    round_base(cv)
    glyph(cv, turn_arrow(False))


def btn_hazard(cv):
    round_base(cv)
    h = 112.0
    top = CY - 0.56 * h
    outer = polygon([(CX, top), (CX + h / math.sqrt(3), top + h), (CX - h / math.sqrt(3), top + h)])
    gy = top + h * 2.0 / 3.0
    hi = h * 0.46
    itop = gy - hi * 2.0 / 3.0
    inner = polygon([(CX, itop), (CX + hi / math.sqrt(3), itop + hi), (CX - hi / math.sqrt(3), itop + hi)])
    glyph(cv, stroke(outer, 10), RED)
    glyph(cv, stroke(inner, 6.5))


def drop(cx, cy, r):
    """A water drop, round at the bottom and pointed at the top."""
    return union(circle(cx, cy, r), grow(polygon([(cx, cy - 2.3 * r), (cx + 0.8 * r, cy - 0.5 * r),
                                                     (cx - 0.8 * r, cy - 0.5 * r)]), 0.6))


def btn_wiper(cv):
    round_base(cv)
    # The windscreen (curved top, straight bottom), the blade sweeping from its pivot, and rain.
    bottom, top = CY + 44, CY - 26
    trapezoid = polygon([(CX - 62, bottom), (CX + 62, bottom), (CX + 82, top - 30), (CX - 82, top - 30)])
    screen = inter(trapezoid, circle(CX, top + 240, 240))
    pivot = (CX + 2, bottom - 10)
    blade = union(segment(pivot[0], pivot[1], CX - 40, top + 6, 6), circle(pivot[0], pivot[1], 9))
    rain = union(drop(CX - 30, CY - 56, 7), drop(CX + 2, CY - 66, 7), drop(CX + 34, CY - 56, 7))
    glyph(cv, union(stroke(screen, 6), blade, rain))


def arrow_left(cv):
    round_base(cv)
    glyph(cv, grow(polygon([(CX + 30, CY - 52), (CX + 30, CY + 52), (CX - 48, CY)]), 10))


def arrow_right(cv):
    round_base(cv)
    glyph(cv, grow(polygon([(CX - 30, CY - 52), (CX + 48, CY), (CX - 30, CY + 52)]), 10))


# ---- driving controls ------------------------------------------------------------------------------


def gear_letter(cv, letter):
    square_base(cv)
    r = 11.0
    x0, top, bottom = CX - 32, CY - 50, CY + 50
    if letter == "D":
        rad = 50.0
        bx = CX + 36 - rad
        f = union(segment(x0, top, x0, bottom, r), segment(x0, top, bx, top, r),
                  segment(x0, bottom, bx, bottom, r), arc(bx, CY, rad, -90, 90, r))
    else:
        rad = 27.0
        bx = CX + 34 - rad
        mid = top + 2 * rad
        f = union(segment(x0, top, x0, bottom, r), segment(x0, top, bx, top, r),
                  arc(bx, top + rad, rad, -90, 90, r), segment(x0, mid, bx, mid, r),
                  segment(bx - 4, mid, CX + 38, bottom, r))
    glyph(cv, f)


def gear_d(cv):
    gear_letter(cv, "D")


def gear_r(cv):
    gear_letter(cv, "R")


def handbrake(cv):
    square_base(cv)
    # The lever from its pivot (bottom left) up to the grip, with the release button at the tip.
    pivot = (CX - 50, CY + 44)
    tip = (CX + 52, CY - 42)
    ang = math.atan2(tip[1] - pivot[1], tip[0] - pivot[0])
    ux, uy = math.cos(ang), math.sin(ang)
    grip_from = (pivot[0] + ux * 58, pivot[1] + uy * 58)
    lever = union(segment(*pivot, *tip, 11), segment(*grip_from, tip[0] - ux * 6, tip[1] - uy * 6, 19))
    rib_at = [(grip_from[0] + ux * (14 + 16 * k), grip_from[1] + uy * (14 + 16 * k)) for k in range(4)]
    ribs = union(*[segment(px - uy * 19, py + ux * 19, px + uy * 19, py - ux * 19, 2.5) for px, py in rib_at])
    base = rbox(CX - 30, CY + 62, 58, 10, 6)
    glyph(cv, union(lever, circle(*pivot, 20), base))
    cv.fill(ribs, NAVY, 0.55)
    cv.fill(circle(*pivot, 8), NAVY)
    cv.fill(circle(tip[0], tip[1], 8), RED)


def pedal(cv, wide):
    """Gas (tall, narrow, hinged at the floor) or brake (wide, hung from its arm)."""
    cx = 128.0
    metal = Linear((0, 0), hex_rgb("#9AA3B0"), (0, 384), hex_rgb("#5F6877"))
    pad_paint = Linear((0, 30), hex_rgb("#4B5466"), (0, 360), hex_rgb("#2A303C"))
    rib_color = hex_rgb("#1A1E27")
    if wide:
        arm = rbox(cx, 84, 20, 72, 14)
        cv.shadow(arm, dy=6, soft=9, alpha=0.35)
        cv.fill(arm, metal)
        cv.fill(rbox(cx - 8, 86, 4, 62, 4), WHITE, 0.18)
        cv.fill(circle(cx, 32, 9), hex_rgb("#4B5466"))
        cv.fill(stroke(circle(cx, 32, 9), 1.2), WHITE, 0.3)
        pad = rbox(cx, 246, 114, 104, 32)
        ribs = [rbox(cx, 182 + 26 * k, 88, 7, 7) for k in range(6)]
    else:
        hinge = rbox(cx, 356, 52, 12, 6)
        cv.shadow(hinge, dy=4, soft=6, alpha=0.35)
        cv.fill(hinge, metal)
        pad = rbox(cx, 186, 74, 160, 28)
        ribs = [rbox(cx, 66 + 30 * k, 50, 7, 7) for k in range(9)]
    cv.shadow(pad, dy=7, soft=9, alpha=0.42)
    cv.fill(pad, pad_paint)
    cv.fill(stroke(grow(pad, -4), 4), metal)
    cv.fill(stroke(grow(pad, -1), 1.2), WHITE, 0.25)
    for rib in ribs:
        cv.fill(rib, rib_color)
    # A light lip on the lower edge of every rib reads as a raised rubber strip.
    for rib in ribs:
        cv.fill(cut(move(rib, 0, 3), rib), WHITE, 0.16)


def pedal_gas(cv):
    pedal(cv, wide=False)


def pedal_brake(cv):
    pedal(cv, wide=True)


def wheel(cv):
    """A three-spoke steering wheel seen from the driver, round and centred so it can turn about its
    middle; the orange mark on the rim shows where straight ahead is."""
    c = 256.0
    outer, inner = 238.0, 190.0
    mid, half = (outer + inner) / 2, (outer - inner) / 2
    rim = stroke(circle(c, c, mid), half)
    cv.fill(grow(rim, 2), SHADOW, 0.45, soft=10)
    # Spokes: two dropping a little to the sides and one straight down, metal, behind the rim.
    side_l = grow(polygon([(c - 60, c - 26), (c - 200, c - 10), (c - 200, c + 58), (c - 60, c + 40)]), 8)
    side_r = grow(polygon([(c + 60, c - 26), (c + 60, c + 40), (c + 200, c + 58), (c + 200, c - 10)]), 8)
    down = grow(polygon([(c - 34, c + 50), (c + 34, c + 50), (c + 24, c + 206), (c - 24, c + 206)]), 8)
    spokes = union(side_l, side_r, down)
    cv.fill(grow(spokes, 2), SHADOW, 0.35, soft=5)
    cv.fill(spokes, Linear((0, c - 40), hex_rgb("#A7B0BD"), (0, c + 200), hex_rgb("#5E6776")))
    cv.fill(stroke(spokes, 1.2), SHADOW, 0.45)
    cv.fill(stroke(grow(spokes, -2.5), 1.2), WHITE, 0.22)
    # Rim: dark leather with a bevel on both edges and finger grips on the inside.
    cv.fill(rim, Radial(c, c, outer, hex_rgb("#20252E"), hex_rgb("#2B313C")))
    cv.fill(stroke(circle(c, c, outer - 3), 2.2), WHITE, 0.16)
    cv.fill(stroke(circle(c, c, inner + 3), 2.2), SHADOW, 0.5)
    cv.fill(stroke(circle(c, c, mid + 6), 1.6), WHITE, 0.07)
    # Straight-ahead mark: an orange band across the rim at twelve o'clock.
    mark = inter(grow(rim, -1.5), rbox(c, c - mid, 14, half + 4))
    cv.fill(mark, ORANGE)
    # Hub: navy pad with an orange ring and the car-and-P mark's circle.
    hub = circle(c, c, 72)
    cv.fill(grow(hub, 4), SHADOW, 0.5, soft=6)
    cv.fill(hub, Radial(c, c - 30, 100, NAVY_TOP, NAVY_BOTTOM))
    cv.fill(stroke(circle(c, c, 64), 4), ORANGE)
    cv.fill(stroke(circle(c, c, 71), 1.5), WHITE, 0.2)
    cv.fill(circle(c, c, 22), hex_rgb("#2C4170"))
    cv.fill(stroke(circle(c, c, 22), 2), WHITE, 0.35)


# ---- menus and panels ------------------------------------------------------------------------------


# ---- tintable shapes -------------------------------------------------------------------------------
# White (and light grey) sprites that the scenes tint: an Image multiplies its colour into the sprite,
# so white takes the colour exactly and the 72 % grey lip becomes the colour's darker shade. They are
# drawn to be 9-sliced: every curve (corners, and the corners of the shadow under them) stays inside
# the border named here, so the rows and columns between the borders are all alike and stretch cleanly.
ROUNDED_BORDER = 32  # rounded_white and button_white, sprite px on every side
PANEL_BORDER = 48  # panel and panel_white
LIP_GREY = (0.72, 0.72, 0.72)


def panel_shape():
    # The corners (radius 30 at a 10 px margin) and the corners of the shadow under them stay inside
    # the 48 px border.
    return rbox(128, 127, 118, 117, 30)


def panel(cv):
    shape = panel_shape()
    cv.shadow(shape, dy=4, soft=6, alpha=0.40)
    cv.fill(shape, NAVY, 0.94)
    cv.fill(stroke(rbox(128, 127, 114, 113, 26), 1.5), WHITE, 0.18)


def panel_white(cv):
    # The panel's outline in white, for panels in another colour (the money bar, the lever's track).
    shape = panel_shape()
    cv.shadow(shape, dy=4, soft=6, alpha=0.40)
    cv.fill(shape, WHITE)


def rounded_white(cv):
    # A flat rounded card, corner radius 24 at a 6 px margin, with a faint shadow under it.
    shape = rbox(64, 63, 58, 57, 24)
    cv.shadow(shape, dy=2, soft=3, alpha=0.30)
    cv.fill(shape, WHITE)


def button_white(cv):
    # A pressable slab: the white face on a lip of 10 px that the tint turns into the colour's shade,
    # and a soft shadow under both. The face is a touch darker towards its bottom, so the slab reads
    # as lit from above.
    face = rbox(64, 58, 58, 52, 24)
    # The lip is the face and its copy 10 px lower as one shape, so its sides run straight from the
    # face's top corners down to its own bottom ones.
    slab = union(face, move(face, 0, 10))
    cv.shadow(slab, dy=2, soft=3, alpha=0.35)
    cv.fill(slab, LIP_GREY)
    cv.fill(face, Linear((0, 6), WHITE, (0, 106), hex_rgb("#ECECEC")))


def level_button(cv):
    lip = rbox(CX, CY + 10, 106, 104, 36)
    face = rbox(CX, CY, 106, 104, 36)
    cv.shadow(lip, dy=4, soft=7, alpha=0.40)
    cv.fill(lip, hex_rgb("#0A1226"))
    cv.fill(face, Linear((0, CY - 104), hex_rgb("#2E4577"), (0, CY + 104), hex_rgb("#1A2A4D")))
    cv.fill(inter(grow(face, -6), lambda x, y: y - (CY - 10)), WHITE, 0.05)
    cv.fill(stroke(rbox(CX, CY, 103, 101, 33), 2), WHITE, 0.20)


def select_box(cv):
    frame = rbox(128, 128, 110, 110, 40)
    cv.fill(stroke(frame, 8), ORANGE, 0.55, soft=10)
    cv.fill(stroke(frame, 6), ORANGE)
    cv.fill(stroke(grow(frame, -3), 1.2), ORANGE_LIGHT, 0.8)


def star_shape(cx, cy, r):
    return grow(polygon(star_points(cx, cy, r, r * 0.43)), r * 0.08)


def star_on(cv):
    s = star_shape(128, 132, 102)
    cv.shadow(s, dy=5, soft=8, alpha=0.35)
    cv.fill(s, GOLD_RIM)
    inner = grow(s, -8)
    cv.fill(inner, Linear((0, 40), GOLD_LIGHT, (0, 220), GOLD_DARK))
    cv.fill(inter(grow(s, -20), lambda x, y: y - 110), GOLD_LIGHT, 0.35)
    cv.fill(stroke(grow(s, -9), 1.2), WHITE, 0.35)


def star_off(cv):
    s = star_shape(128, 132, 102)
    cv.shadow(s, dy=4, soft=6, alpha=0.25)
    cv.fill(s, NAVY, 0.62)
    cv.fill(stroke(grow(s, -4), 4), GREY, 0.55)


def lock(cv):
    shackle = union(arc(128, 98, 44, 180, 360, 13), segment(84, 98, 84, 126, 13),
                    segment(172, 98, 172, 126, 13))
    body = rbox(128, 162, 70, 54, 18)
    cv.shadow(union(shackle, body), dy=5, soft=7, alpha=0.40)
    cv.fill(shackle, Linear((0, 40), hex_rgb("#D4D9E0"), (0, 130), hex_rgb("#8D95A3")))
    cv.fill(stroke(grow(shackle, -2), 1.2), WHITE, 0.35)
    cv.fill(body, Linear((0, 108), ORANGE_LIGHT, (0, 216), ORANGE_DARK))
    cv.fill(stroke(grow(body, -3), 1.5), WHITE, 0.35)
    hole = union(circle(128, 154, 14), grow(polygon([(121, 156), (135, 156), (139, 188), (117, 188)]), 2))
    cv.fill(hole, NAVY)


def coin(cv):
    c = circle(128, 126, 110)
    cv.shadow(c, dy=5, soft=7, alpha=0.35)
    cv.fill(c, GOLD_RIM)
    cv.fill(circle(128, 126, 102), Linear((0, 24), GOLD_LIGHT, (0, 228), GOLD_DARK))
    cv.fill(stroke(circle(128, 126, 84), 5), GOLD_RIM, 0.8)
    cv.fill(stroke(circle(128, 126, 78), 1.5), GOLD_LIGHT, 0.9)
    s = star_shape(128, 130, 54)
    cv.fill(move(s, 0, 4), GOLD_RIM, 0.85)
    cv.fill(s, Linear((0, 70), GOLD_LIGHT, (0, 190), GOLD))
    cv.fill(stroke(circle(128, 126, 102), 1.5), WHITE, 0.45)


def tick(cv):
    c = circle(128, 124, 104)
    cv.shadow(c, dy=5, soft=8, alpha=0.35)
    cv.fill(c, GREEN)
    cv.fill(stroke(circle(128, 124, 99), 2), WHITE, 0.25)
    glyph(cv, polyline([(78, 126), (112, 160), (178, 92)], 15), lift=2.5)


def toggle_track(cv, paint, alpha):
    pill = rbox(128, 62, 118, 52, 52)
    cv.shadow(pill, dy=3, soft=6, alpha=0.35)
    cv.fill(pill, paint, alpha)
    cv.fill(stroke(grow(pill, -2), 1.8), WHITE, 0.25)


def toggle_knob(cv, cx, paint):
    knob = circle(cx, 62, 40)
    cv.shadow(knob, dy=3, soft=5, alpha=0.40)
    cv.fill(knob, paint)
    cv.fill(stroke(circle(cx, 62, 38.5), 1.5), WHITE, 0.6)
    return knob


def toggle_bg(cv):
    # A switch that is off: the dark track with a grey knob at its left end.
    toggle_track(cv, NAVY, 0.85)
    toggle_knob(cv, 62, Linear((0, 22), hex_rgb("#B9C0CC"), (0, 102), hex_rgb("#7F8899")))


def toggle_on(cv):
    # The same switch on: a green track with the white knob at its right end, a tick on it.
    toggle_track(cv, Linear((0, 10), hex_rgb("#3DD6C8"), (0, 114), hex_rgb("#1FA89B")), 1.0)
    toggle_knob(cv, 194, Linear((0, 22), WHITE, (0, 102), hex_rgb("#D3D7DE")))
    cv.fill(polyline([(176, 64), (189, 77), (212, 50)], 6.5), GREEN)


def slider_handle(cv):
    c = circle(128, 124, 96)
    cv.shadow(c, dy=6, soft=9, alpha=0.40)
    cv.fill(c, Linear((0, 28), WHITE, (0, 220), hex_rgb("#D3D7DE")))
    cv.fill(circle(128, 124, 38), ORANGE)
    cv.fill(stroke(circle(128, 124, 94), 2), WHITE, 0.8)


def pill_track(cv, hh, paint, alpha, border, shadow=True):
    pill = rbox(256, 32, 250, hh, hh)
    if shadow:
        cv.shadow(pill, dy=2, soft=4, alpha=0.35)
    cv.fill(pill, paint, alpha)
    if border:
        cv.fill(stroke(grow(pill, -1.5), 1.5), WHITE, 0.25)


def time_bar_bg(cv):
    pill_track(cv, 26, NAVY, 0.80, True)


def time_bar_fill(cv):
    # Drawn at the size the HUD shows it (a Filled image cannot be sliced): 8 px inside the 680 px
    # track, its round ends concentric with the track's.
    pill = rbox(332, 32, 328, 20, 20)
    cv.fill(pill, Linear((0, 12), ORANGE_LIGHT, (0, 52), ORANGE_DARK))
    cv.fill(inter(rbox(332, 22, 316, 5, 5), pill), WHITE, 0.30)


def slider_bg(cv):
    pill_track(cv, 13, NAVY, 0.80, True)


def slider_fill(cv):
    pill = rbox(256, 32, 250, 13, 13)
    cv.fill(pill, Linear((0, 19), ORANGE_LIGHT, (0, 45), ORANGE_DARK))
    cv.fill(inter(rbox(256, 26, 240, 3, 3), pill), WHITE, 0.30)


def logo(cv):
    # The game's mark: a white P with an orange car parked in front of it, on a navy rounded square.
    c = 256.0
    base = rbox(c, c - 8, 228, 228, 104)
    paint = Linear((0, 20), hex_rgb("#263D6B"), (0, 476), NAVY_BOTTOM)
    cv.shadow(base, dy=8, soft=12, alpha=0.40)
    cv.fill(base, paint)
    cv.fill(stroke(rbox(c, c - 8, 212, 212, 90), 6), ORANGE)
    # The parking bay lines the car stands in.
    bay = union(segment(110, 420, 402, 420, 7), segment(110, 360, 110, 420, 7),
                segment(402, 360, 402, 420, 7))
    cv.fill(bay, CYAN)
    cv.fill(letter_p(188, 96, 330, 150, 32), WHITE)
    body, wheels, hull = car_side(262, 360, 124)
    cv.fill(grow(hull, 12), paint)
    cv.fill(body, Linear((0, 280), ORANGE_LIGHT, (0, 400), ORANGE_DARK))
    cv.fill(wheels, hex_rgb("#0E1629"))
    for wx in (262 - 0.56 * 124, 262 + 0.56 * 124):
        cv.fill(circle(wx, 360 + 0.24 * 124, 11), GREY)


# ---- mode icons ------------------------------------------------------------------------------------


def icon_parking(cv):
    square_base(cv)
    sign = rbox(CX, CY, 76, 76, 20)
    cv.shadow(sign, dy=3, soft=4, alpha=0.35)
    cv.fill(sign, Linear((0, CY - 76), hex_rgb("#22C3E6"), (0, CY + 76), hex_rgb("#0091B5")))
    cv.fill(stroke(rbox(CX, CY, 66, 66, 13), 3.5), WHITE)
    cv.fill(letter_p(CX - 24, CY - 40, CY + 42, 54, 11.5), WHITE)


def icon_career(cv):
    square_base(cv)
    r0 = 60.0
    wheel_glyph = union(stroke(circle(CX, CY, r0), 11), circle(CX, CY, 19),
                        grow(polygon([(CX - r0, CY - 4), (CX, CY - 8), (CX + r0, CY - 4), (CX + r0, CY + 10),
                                      (CX, CY + 14), (CX - r0, CY + 10)]), 3),
                        segment(CX, CY, CX, CY + r0, 9))
    glyph(cv, wheel_glyph)
    cv.fill(inter(stroke(circle(CX, CY, r0), 11), rbox(CX, CY - r0, 7, 14)), ORANGE)


def wavy_flag(x0, x1, top, height, amp, cols=0, rows=0):
    """Outline of a flag waving in one full sine; with cols/rows, the cells of a chequer on it."""
    def y_at(x, v):
        u = (x - x0) / (x1 - x0)
        return top + v * height + amp * math.sin(u * 2 * math.pi) * (0.4 + 0.6 * u)

    steps = 16
    xs = [x0 + (x1 - x0) * i / steps for i in range(steps + 1)]
    outline = polygon([(x, y_at(x, 0)) for x in xs] + [(x, y_at(x, 1)) for x in reversed(xs)])
    cells = []
    for i in range(cols):
        for j in range(rows):
            if (i + j) % 2:
                continue
            xa, xb = x0 + (x1 - x0) * i / cols, x0 + (x1 - x0) * (i + 1) / cols
            va, vb = j / rows, (j + 1) / rows
            mid = (xa + xb) / 2
            cells.append(polygon([(xa, y_at(xa, va)), (mid, y_at(mid, va)), (xb, y_at(xb, va)),
                                  (xb, y_at(xb, vb)), (mid, y_at(mid, vb)), (xa, y_at(xa, vb))]))
    return outline, cells


def flag_pole(cv, x):
    glyph(cv, union(segment(x, CY - 58, x, CY + 74, 7), circle(x, CY - 64, 10)))


def icon_checkpoint(cv):
    square_base(cv)
    flag_pole(cv, CX - 46)
    outline, _ = wavy_flag(CX - 40, CX + 62, CY - 58, 76, 9)
    glyph(cv, grow(outline, 2), ORANGE)


def icon_race(cv):
    square_base(cv)
    flag_pole(cv, CX - 46)
    outline, cells = wavy_flag(CX - 40, CX + 62, CY - 58, 76, 9, cols=5, rows=4)
    glyph(cv, grow(outline, 2))
    for cell in cells:
        cv.fill(grow(cell, 0.3), hex_rgb("#17203A"))


def icon_lap(cv):
    square_base(cv)
    glyph(cv, union(arc_arrow(CX, CY, 54, 200, 325, 10, 24), arc_arrow(CX, CY, 54, 20, 145, 10, 24)))


def icon_ramp(cv):
    square_base(cv)
    ramp = grow(polygon([(CX - 82, CY + 62), (CX + 36, CY + 62), (CX + 36, CY + 14)]), 4)
    glyph(cv, ramp)
    body, wheels, _ = car_side(CX + 36, CY - 34, 40)
    car = rotate(union(body, wheels), -16, CX + 36, CY - 34)
    glyph(cv, car, ORANGE)
    for k in range(3):
        y = CY - 50 + 16 * k
        glyph(cv, segment(CX - 58 + 8 * k, y + 14, CX - 24 + 8 * k, y + 4, 4), WHITE, 0.75)


def icon_free(cv):
    square_base(cv)
    hy = CY - 14
    sun = inter(circle(CX, hy - 6, 30), lambda x, y: y - (hy - 14))
    glyph(cv, sun, ORANGE)
    edges = union(segment(CX - 70, CY + 70, CX - 14, hy, 6), segment(CX + 70, CY + 70, CX + 14, hy, 6),
                  segment(CX - 82, hy, CX - 34, hy, 4), segment(CX + 34, hy, CX + 82, hy, 4))
    glyph(cv, edges)
    dashes = []
    for y0, y1 in ((hy + 8, hy + 20), (hy + 30, hy + 46), (hy + 58, hy + 82)):
        w0, w1 = 1.5 + (y0 - hy) * 0.07, 1.5 + (y1 - hy) * 0.07
        dashes.append(polygon([(CX - w0, y0), (CX + w0, y0), (CX + w1, y1), (CX - w1, y1)]))
    glyph(cv, grow(union(*dashes), 1.5), ORANGE)


def icon_drift(cv):
    square_base(cv)
    # Two tyre marks curving round a bend and the car at their end, sliding with its nose turned in.
    ox, oy, a_end = CX + 26, CY + 72, 262.0

    def point(rr, a):
        ar = math.radians(a)
        return (ox + rr * math.cos(ar), oy + rr * math.sin(ar) * 1.1)

    def track(rr):
        return polyline([point(rr, 180 + (a_end - 180) * i / 14) for i in range(15)], 5)

    glyph(cv, union(track(76), track(104)), WHITE, 0.75, lift=2)
    ex, ey = point(90, a_end)
    nose = math.radians(30.0)
    s_car = 34.0
    cx, cy = ex + math.cos(nose) * 0.55 * s_car, ey + math.sin(nose) * 0.55 * s_car
    body, glass = car_top(cx, cy, s_car)
    turn = 90.0 + math.degrees(nose)
    glyph(cv, rotate(body, turn, cx, cy), ORANGE)
    cv.fill(rotate(glass, turn, cx, cy), hex_rgb("#17203A"), 0.85)


def icon_night(cv):
    square_base(cv)
    moon = cut(circle(CX - 8, CY + 6, 60), circle(CX + 22, CY - 16, 52))
    glyph(cv, moon, hex_rgb("#FFF1C4"))
    for sx, sy, sr in ((CX + 44, CY - 54, 15), (CX + 64, CY + 2, 10), (CX + 28, CY - 16, 7)):
        glyph(cv, grow(polygon(star_points(sx, sy, sr, sr * 0.3, n=4)), 1.5), WHITE, lift=2)


def icon_stunt(cv):
    square_base(cv)
    rc, r0 = (CX, CY - 12), 56.0
    base_y = rc[1] + r0
    track = union(stroke(circle(rc[0], rc[1], r0), 8), segment(CX - 88, base_y, CX + 88, base_y, 8))
    glyph(cv, track)
    # The car running round the inside of the loop, wheels on the track.
    s_car, theta = 33.0, -150.0
    px, py = arc_point(rc[0], rc[1], r0 - 8 - 0.45 * s_car, theta)
    body, wheels, _ = car_side(px, py, s_car)
    glyph(cv, rotate(union(body, wheels), theta - 90.0, px, py), ORANGE, lift=1.5)


# ---- plain fills -----------------------------------------------------------------------------------


def dim(cv):
    cv.fill(lambda x, y: -100.0, (0.0, 0.0, 0.0), 0.6)


def white(cv):
    cv.fill(lambda x, y: -100.0, WHITE)


# name -> (draw, width, height, bleed colour for fully transparent pixels)
SPRITES = {
    "pedal_gas": (pedal_gas, 256, 384, SHADOW),
    "pedal_brake": (pedal_brake, 256, 384, SHADOW),
    "handbrake": (handbrake, S, S, NAVY),
    "gear_d": (gear_d, S, S, NAVY),
    "gear_r": (gear_r, S, S, NAVY),
    "wheel": (wheel, 512, 512, SHADOW),
    "arrow_left": (arrow_left, S, S, NAVY),
    "arrow_right": (arrow_right, S, S, NAVY),
    "btn_pause": (btn_pause, S, S, NAVY),
    "btn_camera": (btn_camera, S, S, NAVY),
    "btn_top_view": (btn_top_view, S, S, NAVY),
    "btn_horn": (btn_horn, S, S, NAVY),
    "btn_signal_left": (btn_signal_left, S, S, NAVY),
    "btn_signal_right": (btn_signal_right, S, S, NAVY),
    "btn_hazard": (btn_hazard, S, S, NAVY),
    "btn_wiper": (btn_wiper, S, S, NAVY),
    "btn_back": (btn_back, S, S, NAVY),
    "btn_play": (btn_play, S, S, NAVY),
    "btn_settings": (btn_settings, S, S, NAVY),
    "btn_rate": (btn_rate, S, S, NAVY),
    "btn_quit": (btn_quit, S, S, NAVY),
    "btn_next": (btn_next, S, S, NAVY),
    "btn_restart": (btn_restart, S, S, NAVY),
    "btn_menu": (btn_menu, S, S, NAVY),
    "btn_round": (btn_round, S, S, NAVY),
    "panel": (panel, S, S, NAVY),
    "panel_white": (panel_white, S, S, WHITE),
    "rounded_white": (rounded_white, 128, 128, WHITE),
    "button_white": (button_white, 128, 128, WHITE),
    "star_on": (star_on, S, S, GOLD_RIM),
    "star_off": (star_off, S, S, NAVY),
    "lock": (lock, S, S, SHADOW),
    "level_button": (level_button, S, S, NAVY),
    "icon_parking": (icon_parking, S, S, NAVY),
    "icon_career": (icon_career, S, S, NAVY),
    "icon_checkpoint": (icon_checkpoint, S, S, NAVY),
    "icon_lap": (icon_lap, S, S, NAVY),
    "icon_ramp": (icon_ramp, S, S, NAVY),
    "icon_free": (icon_free, S, S, NAVY),
    "icon_drift": (icon_drift, S, S, NAVY),
    "icon_night": (icon_night, S, S, NAVY),
    "icon_stunt": (icon_stunt, S, S, NAVY),
    "icon_race": (icon_race, S, S, NAVY),
    "coin": (coin, S, S, GOLD_RIM),
    "tick": (tick, S, S, GREEN),
    "select_box": (select_box, S, S, ORANGE),
    "time_bar_bg": (time_bar_bg, 512, 64, NAVY),
    "time_bar_fill": (time_bar_fill, 664, 64, ORANGE),
    "logo": (logo, 512, 512, NAVY),
    "slider_bg": (slider_bg, 512, 64, NAVY),
    "slider_fill": (slider_fill, 512, 64, ORANGE),
    "slider_handle": (slider_handle, S, S, WHITE),
    "toggle_bg": (toggle_bg, 256, 128, NAVY),
    "toggle_on": (toggle_on, 256, 128, GREEN),
    "dim": (dim, 4, 4, (0.0, 0.0, 0.0)),
    "white": (white, 4, 4, WHITE),
}


def render(name):
    draw, w, h, bleed = SPRITES[name]
    cv = Canvas(w, h)
    draw(cv)
    return name, encode_png(w, h, cv.rgba_bytes(bleed))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "textures", "ui")
    only = sys.argv[2:]
    os.makedirs(folder, exist_ok=True)
    names = [n for n in SPRITES if not only or n in only]
    start = time.monotonic()
    # The biggest sprites first, so the pool is not left waiting on them at the end.
    names.sort(key=lambda n: -SPRITES[n][1] * SPRITES[n][2])
    with multiprocessing.Pool(min(len(names), os.cpu_count() or 1)) as pool:
        for name, png in pool.imap_unordered(render, names):
            path = os.path.join(folder, name + ".png")
            with open(path, "wb") as f:
                f.write(png)
    print("%d sprites in %s (%.1f s)" % (len(names), os.path.relpath(folder), time.monotonic() - start))


if __name__ == "__main__":
    main()
