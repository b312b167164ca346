#!/usr/bin/env python3
"""Checks of the committed UI sprites (assets/textures/ui) and sounds (assets/sounds).

The sprites: every one the screens use exists at its size as an 8-bit RGBA PNG, nothing is cut off
at the picture's edge, the panels, cards, buttons and bars the screens stretch can be 9-sliced with
their borders, the tintable ones are white where the tint goes, the steering wheel is round and
centred (it turns about its middle), and the generator gives exactly the committed bytes.
The sounds: 44.1 kHz mono, every loop joins without a click, one-shots start and end in silence, the
horn is its two notes, the indicator ticks on the lamp's beat, the music is a calm, even loop, and
the generator gives exactly the committed bytes (SoundGeneratorTest, a test entry of its own).

Stdlib only: python3 tests/content/art/test_art.py
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
UI = os.path.join(ROOT, "assets", "textures", "ui")
SOUNDS = os.path.join(ROOT, "assets", "sounds")

ICON = (256, 256)
SPRITES = {
    "pedal_gas": (256, 384), "pedal_brake": (256, 384), "handbrake": ICON, "gear_d": ICON, "gear_r": ICON,
    "wheel": (512, 512), "arrow_left": ICON, "arrow_right": ICON, "btn_pause": ICON, "btn_camera": ICON,
    "btn_top_view": ICON,
    "btn_horn": ICON, "btn_signal_left": ICON, "btn_signal_right": ICON, "btn_hazard": ICON,
    "btn_wiper": ICON, "btn_back": ICON, "btn_play": ICON, "btn_settings": ICON, "btn_rate": ICON,
    "btn_quit": ICON, "btn_next": ICON, "btn_restart": ICON, "btn_menu": ICON, "btn_round": ICON,
    "panel": ICON, "star_on": ICON, "star_off": ICON, "lock": ICON, "level_button": ICON,
    "icon_parking": ICON, "icon_career": ICON, "icon_checkpoint": ICON, "icon_lap": ICON, "icon_ramp": ICON,
    "icon_free": ICON, "icon_drift": ICON, "icon_night": ICON, "icon_stunt": ICON, "icon_race": ICON,
    "coin": ICON, "tick": ICON, "select_box": ICON, "time_bar_bg": (512, 64), "time_bar_fill": (664, 64),
    "logo": (512, 512), "slider_bg": (512, 64), "slider_fill": (512, 64), "slider_handle": ICON,
    "toggle_bg": (256, 128), "dim": (4, 4), "white": (4, 4),
    "panel_white": ICON, "rounded_white": (128, 128), "button_white": (128, 128), "toggle_on": (256, 128),
}
# The sprites the screens draw as Sliced images, with the border they use (left, bottom, right, top,
# sprite px; tools/scenes/ui_common.py names the same ones).
SLICED = {
    "panel": (48, 48, 48, 48), "panel_white": (48, 48, 48, 48),
    "rounded_white": (32, 32, 32, 32), "button_white": (32, 32, 32, 32),
    "level_button": (72, 72, 72, 72), "select_box": (64, 64, 64, 64),
    "time_bar_bg": (32, 0, 32, 0), "slider_bg": (32, 0, 32, 0), "slider_fill": (32, 0, 32, 0),
}
# The sprites the scenes tint: white where the colour goes (an Image multiplies its colour in).
TINTABLE = ["panel_white", "rounded_white", "button_white"]
LOOPS = ["engine_loop", "turbo_loop", "transmission_loop", "skid_loop", "offroad_loop", "scrape_hard_loop",
         "scrape_soft_loop", "wind_loop", "indicator_tick", "music_loop"]
LOOPS += ["exhaust_%02d" % k for k in range(1, 21)]  # the garage's exhausts, each its own engine note
SHOTS = ["turbo_blowoff", "scratch", "wheel_bump", "impact_hard", "impact_soft", "horn", "ui_click", "park_success",
         "park_fail", "bay_tick", "sensor_beep", "coin"]


def decode_png(path):
    """(width, height, rows of RGBA bytes); raises on anything but a valid 8-bit RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        (crc,) = struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + n
    if header is None:
        raise ValueError("no IHDR")
    w, h, depth, ctype, _, _, interlace = header
    if (depth, ctype, interlace) != (8, 6, 0):
        raise ValueError("not 8-bit RGBA non-interlaced (depth %d, colour type %d)" % (depth, ctype))
    raw = zlib.decompress(idat)
    stride = w * 4
    if len(raw) != h * (stride + 1):
        raise ValueError("image data of the wrong length")
    rows, prev = [], bytes(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - 4] if i >= 4 else 0) + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b, c = prev[i], prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise ValueError("unknown filter %d" % f)
        rows.append(bytes(line))
        prev = rows[-1]
    return w, h, rows


_png_cache = {}


def sprite(name):
    if name not in _png_cache:
        _png_cache[name] = decode_png(os.path.join(UI, name + ".png"))
    return _png_cache[name]


def alpha(rows, x, y):
    return rows[y][x * 4 + 3]


def load_wav(name):
    with wave.open(os.path.join(SOUNDS, name + ".wav")) as w:
        frames = w.readframes(w.getnframes())
        fmt = (w.getframerate(), w.getnchannels(), w.getsampwidth())
        n = w.getnframes()
    return fmt, [v / 32767.0 for v in struct.unpack("<%dh" % n, frames)]


def level_at(x, hz, rate=44100):
    """Amplitude of one frequency in x (Goertzel), relative to a full-scale sine."""
    w = 2 * math.pi * hz / rate
    c = 2 * math.cos(w)
    s1 = s2 = 0.0
    for v in x:
        s1, s2 = v + c * s1 - s2, s1
    return math.sqrt(max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) * 2 / len(x)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


class SpriteTest(unittest.TestCase):
    def test_every_sprite_is_an_rgba_png_of_its_size(self):
        for name, size in SPRITES.items():
            with self.subTest(name):
                w, h, rows = sprite(name)
                self.assertEqual((w, h), size)
                drawn = any(alpha(rows, x, y) > 100 for y in range(h) for x in range(w))
                self.assertTrue(drawn, "nothing drawn")

    def test_nothing_is_cut_off_at_the_edge(self):
        # A shape or shadow running into the picture's edge would end in a hard line on screen.
        for name in SPRITES:
            if name in ("dim", "white"):
                continue
            with self.subTest(name):
                w, h, rows = sprite(name)
                edge = [alpha(rows, x, y) for x in range(w) for y in (0, h - 1)]
                edge += [alpha(rows, x, y) for y in range(h) for x in (0, w - 1)]
                self.assertLessEqual(max(edge), 12)

    def test_plain_fills(self):
        for name, want_alpha, want_rgb in (("white", 255, (255, 255, 255)), ("dim", 153, (0, 0, 0))):
            with self.subTest(name):
                w, h, rows = sprite(name)
                for y in range(h):
                    for x in range(w):
                        self.assertEqual(tuple(rows[y][x * 4:x * 4 + 4]), want_rgb + (want_alpha,))

    def test_stretched_sprites_slice_along_their_borders(self):
        # Only the middle of a Sliced image stretches, so every curve of the outline (corners and the
        # corners of the shadow) must lie in the borders: between them, each border column has the same
        # coverage on every row and each border row the same on every column. Colour may run smoothly
        # (a gradient stretches well); the outline may not.
        for name, (left, bottom, right, top) in SLICED.items():
            with self.subTest(name):
                w, h, rows = sprite(name)
                a = lambda x, y: alpha(rows, x, y)  # noqa: E731
                # PNG rows run top-down: the top border is rows 0..top-1.
                if left or right:
                    for x in range(left, w - right):
                        column = [a(x, y) for y in range(h)]
                        self.assertEqual(column, [a(left, y) for y in range(h)], "column %d" % x)
                if top or bottom:
                    for y in range(top, h - bottom):
                        line = [a(x, y) for x in range(w)]
                        self.assertEqual(line, [a(x, top) for x in range(w)], "row %d" % y)
                if name != "select_box":  # a frame round the chosen button, open in the middle
                    self.assertGreater(a(w // 2, h // 2), 200, "the middle is solid")
                if top or bottom:
                    self.assertEqual(a(0, 0), 0, "the corners are rounded off")

    def test_tintable_sprites_are_white_where_the_colour_goes(self):
        for name in TINTABLE:
            with self.subTest(name):
                w, h, rows = sprite(name)
                r, g, b, a = rows[h // 2][w // 2 * 4:w // 2 * 4 + 4]
                self.assertEqual(a, 255)
                self.assertGreaterEqual(min(r, g, b), 235, "the face takes the tint as it is")
                self.assertLessEqual(max(r, g, b) - min(r, g, b), 2, "grey, so the tint keeps its hue")
        # The button's lip along its bottom edge is the tint's darker shade (72 % of it).
        w, h, rows = sprite("button_white")
        r, g, b, a = rows[h - 16][w // 2 * 4:w // 2 * 4 + 4]
        self.assertEqual(a, 255)
        self.assertAlmostEqual(r / 255, 0.72, delta=0.02)
        self.assertEqual(len({r, g, b}), 1)

    def test_the_wheel_is_round_and_centred(self):
        # It turns about the middle of the picture: its outline must be a circle round that point (the
        # spokes may sit as they like inside it).
        w, h, rows = sprite("wheel")
        radii = []
        for k in range(24):
            ang = 2 * math.pi * k / 24
            rr = w / 2 - 1
            while rr > 0:
                x, y = int(w / 2 + rr * math.cos(ang)), int(h / 2 + rr * math.sin(ang))
                if alpha(rows, x, y) >= 250:
                    break
                rr -= 0.5
            radii.append(rr)
        self.assertLess(max(radii) - min(radii), 2.0, radii)
        self.assertGreater(min(radii), 0.4 * w, "fills most of its picture")
        # The spokes leave holes the scene shows through.
        self.assertLess(alpha(rows, w // 2, int(h * 0.22)), 40)

    def test_icons_read_over_any_scene(self):
        # White glyph on a translucent dark base: the middle has bright pixels, the base is dark.
        for name in [n for n in SPRITES if n.startswith("btn_") and n != "btn_round"]:
            with self.subTest(name):
                w, h, rows = sprite(name)
                bright = dark = 0
                for y in range(40, 210):
                    for x in range(40, 216):
                        r, g, b, a = rows[y][x * 4:x * 4 + 4]
                        if a > 200 and min(r, g, b) > 230:
                            bright += 1
                        elif a > 150 and max(r, g, b) < 90:
                            dark += 1
                self.assertGreater(bright, 1500, "a white glyph")
                self.assertGreater(dark, 8000, "on a dark base")

    def test_the_generator_makes_the_committed_bytes(self):
        tool = os.path.join(ROOT, "tools", "ui_art", "make_ui_art.py")
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, tool, tmp], check=True, stdout=subprocess.DEVNULL)
            made = sorted(f[:-4] for f in os.listdir(tmp))
            self.assertEqual(made, sorted(SPRITES))
            for name in made:
                with self.subTest(name):
                    with open(os.path.join(tmp, name + ".png"), "rb") as a, \
                            open(os.path.join(UI, name + ".png"), "rb") as b:
                        same = a.read() == b.read()
                    self.assertTrue(same, "assets out of date: run tools/ui_art/make_ui_art.py")


class SoundTest(unittest.TestCase):
    def test_format(self):
        for name in LOOPS + SHOTS:
            with self.subTest(name):
                fmt, _ = load_wav(name)
                self.assertEqual(fmt, (44100, 1, 2))

    def test_every_loop_joins_without_a_click(self):
        # At the loop point the wave must carry on as it does either side of it: the step from the
        # last sample to the first is no bigger than the steps around it.
        for name in LOOPS:
            with self.subTest(name):
                _, x = load_wav(name)
                near = x[-257:] + x[:257]
                local = max(abs(near[i] - near[i - 1]) for i in range(1, len(near)) if i != 257)
                self.assertLessEqual(abs(x[0] - x[-1]), 1.5 * local + 1e-3)
                self.assertGreater(max(abs(v) for v in x), 0.3, "not silence")

    def test_one_shots_start_and_end_in_silence(self):
        for name in SHOTS:
            with self.subTest(name):
                _, x = load_wav(name)
                self.assertLess(abs(x[0]), 0.01)
                self.assertLess(abs(x[-1]), 0.01)
                self.assertGreater(max(abs(v) for v in x), 0.5)
                self.assertLess(len(x) / 44100, 1.5)

    def test_the_horn_sounds_its_two_notes(self):
        _, x = load_wav("horn")
        self.assertAlmostEqual(len(x) / 44100, 0.6, delta=0.1)
        low, high = level_at(x, 409), level_at(x, 512.5)
        self.assertGreater(low, 0.15)
        self.assertGreater(high, 0.15)
        for off in (300, 460, 700):  # far less between the notes and their overtones
            self.assertLess(level_at(x, off), 0.1 * min(low, high), off)
        # Held at full strength, not a blip: the middle is as loud as the whole.
        self.assertGreater(rms(x[len(x) // 3:2 * len(x) // 3]), 0.9 * rms(x))

    def test_the_indicator_ticks_on_the_lamps_beat(self):
        # The indicator's blink is 0.4 s on, 0.4 s off and the clip loops with it: a tick as the lamp
        # comes on at 0, a softer tock as it goes out at 0.4 s, quiet in between.
        _, x = load_wav("indicator_tick")
        self.assertEqual(len(x), 35280)  # 0.8 s
        ms = lambda a, b: x[int(a * 44.1):int(b * 44.1)]  # noqa: E731
        tick, tock = rms(ms(0, 20)), rms(ms(400, 420))
        self.assertGreater(tick, 0.03)
        self.assertGreater(tock, 0.2 * tick)
        self.assertLess(tock, tick)
        self.assertLess(rms(ms(60, 390)), 0.02 * tick)
        self.assertLess(rms(ms(460, 800)), 0.02 * tick)

    def test_ui_click_is_short(self):
        _, x = load_wav("ui_click")
        self.assertLess(len(x) / 44100, 0.15)

    def test_the_music_is_a_calm_even_loop(self):
        _, x = load_wav("music_loop")
        seconds = len(x) / 44100
        self.assertGreaterEqual(seconds, 16)
        self.assertLessEqual(seconds, 24)
        self.assertLess(os.path.getsize(os.path.join(SOUNDS, "music_loop.wav")), 4 * 1024 * 1024)
        self.assertLess(max(abs(v) for v in x), 0.95, "headroom, no clipping")
        # No gaps and no sudden swells: every half second is within a factor of three of the rest.
        seg = 22050
        levels = [rms(x[i:i + seg]) for i in range(0, len(x) - seg + 1, seg)]
        self.assertGreater(min(levels), 0.02)
        self.assertLess(max(levels), 3 * min(levels))
        # Calm: most of the energy sits below 2 kHz (rough check through sample-to-sample change).
        change = rms([x[i] - x[i - 1] for i in range(1, len(x))])
        self.assertLess(change, 0.25 * rms(x))



class SoundGeneratorTest(unittest.TestCase):
    def test_the_generator_keeps_the_committed_sounds(self):
        # The music is most of the generator's time and has its own random numbers: it is made in a
        # process of its own, beside the rest.
        tool = os.path.join(ROOT, "tools", "sounds", "make_sounds.py")
        with tempfile.TemporaryDirectory() as tmp:
            runs = [subprocess.Popen([sys.executable, tool, tmp] + part, stdout=subprocess.DEVNULL)
                    for part in (["music_loop"], ["-music_loop"])]
            for run in runs:
                self.assertEqual(run.wait(), 0, "tools/sounds/make_sounds.py failed")
            self.assertEqual(sorted(f[:-4] for f in os.listdir(tmp)), sorted(LOOPS + SHOTS))
            for name in LOOPS + SHOTS:
                with self.subTest(name):
                    with open(os.path.join(tmp, name + ".wav"), "rb") as a, \
                            open(os.path.join(SOUNDS, name + ".wav"), "rb") as b:
                        same = a.read() == b.read()
                    self.assertTrue(same, "assets out of date: run tools/sounds/make_sounds.py")


class GarageThumbnailTest(unittest.TestCase):
    """The garage's item thumbnails (assets/textures/garage, drawn by tools/car/garage_thumbs.py):
    every item of a category has its own picture, unlike every other item's, and the menu's garage
    buttons show exactly these pictures."""

    GARAGE = os.path.join(ROOT, "assets", "textures", "garage")
    # Category: the items with a picture (the stock "none" of some categories has its number).
    ITEMS = {"rim": range(0, 21), "exhaust": range(0, 21), "spoiler": range(1, 21), "decal": range(1, 22),
             "detail": range(1, 21), "detailon": range(1, 21), "driver": range(0, 11)}

    def test_every_item_has_a_picture_unlike_the_others(self):
        for kind, indices in self.ITEMS.items():
            pictures = {}
            for i in indices:
                with self.subTest(kind=kind, item=i):
                    w, h, rows = decode_png(os.path.join(self.GARAGE, "%s_%d.png" % (kind, i)))
                    self.assertEqual((w, h), (96, 96))
                    pictures[i] = rows
            for a in pictures:
                for b in pictures:
                    if a >= b:
                        continue
                    with self.subTest(kind=kind, pair=(a, b)):
                        # Pixels where some channel moves by more than a fifth: a part's outline at least.
                        changed = sum(1 for ra, rb in zip(pictures[a], pictures[b]) for k in range(0, len(ra), 4)
                                      if max(abs(ra[k + c] - rb[k + c]) for c in range(4)) > 50)
                        self.assertGreater(changed, 40, "%s %d and %d look the same" % (kind, a, b))

    def test_the_garage_buttons_show_every_picture(self):
        with open(os.path.join(ROOT, "assets", "scenes", "menu.json")) as f:
            scene = f.read()
        shown = set(re.findall(r'"textures/garage/([a-z]+_[0-9]+)\.png"', scene))
        drawn = {name[:-4] for name in os.listdir(self.GARAGE) if name.endswith(".png")}
        self.assertEqual(shown, drawn)
        self.assertEqual(drawn, {"%s_%d" % (k, i) for k, r in self.ITEMS.items() for i in r})


if __name__ == "__main__":
    unittest.main()
