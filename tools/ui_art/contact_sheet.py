#!/usr/bin/env python3
"""Lays the UI sprites out on one PNG to look them over, composited on a background that is light
at the top and dark at the bottom (a sky over tarmac), so translucent bases and shadows show as they
will over a 3D scene.

python3 tools/ui_art/contact_sheet.py [sprite folder] [out.png] [cell px] [name ...]
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import encode_png  # noqa: E402


def read_png(path):
    """Decodes an 8-bit RGBA, non-interlaced PNG (what make_ui_art writes) into (w, h, rows)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, ctype, interlace) != (8, 6, 0):
                raise ValueError(path + ": only 8-bit RGBA non-interlaced PNGs are read here")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "textures", "ui")
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/ui_contact_sheet.png"
    cell = int(sys.argv[3]) if len(sys.argv) > 3 else 128
    names = sys.argv[4:] or sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".png"))
    cols = min(8, len(names))
    rows_n = (len(names) + cols - 1) // cols
    W, H = cols * cell, rows_n * cell
    sheet = bytearray(W * H * 3)
    for y in range(H):
        t = y / max(1, H - 1)
        sky = (int(150 + 60 * (1 - t)), int(185 + 40 * (1 - t)), 225)
        ground = (70, 74, 80)
        for x in range(W):
            col = sky if (y % cell) < cell // 2 else ground
            if ((x // 8) + (y // 8)) % 2:
                col = tuple(max(0, v - 12) for v in col)
            sheet[(y * W + x) * 3:(y * W + x) * 3 + 3] = bytes(col)
    for k, name in enumerate(names):
        w, h, rows = read_png(os.path.join(folder, name + ".png"))
        k_scale = min(cell / w, cell / h)
        dw, dh = max(1, int(w * k_scale)), max(1, int(h * k_scale))
        ox, oy = (k % cols) * cell + (cell - dw) // 2, (k // cols) * cell + (cell - dh) // 2
        for y in range(dh):
            for x in range(dw):
                # Box-filter the source down to the cell (premultiplied, as the GPU's mipmaps would).
                sx0, sx1 = int(x / k_scale), max(int(x / k_scale) + 1, int((x + 1) / k_scale))
                sy0, sy1 = int(y / k_scale), max(int(y / k_scale) + 1, int((y + 1) / k_scale))
                acc = [0.0, 0.0, 0.0, 0.0]
                cnt = 0
                for sy in range(sy0, min(h, sy1)):
                    row = rows[sy]
                    for sx in range(sx0, min(w, sx1)):
                        a = row[sx * 4 + 3] / 255.0
                        acc[0] += row[sx * 4] * a
                        acc[1] += row[sx * 4 + 1] * a
                        acc[2] += row[sx * 4 + 2] * a
                        acc[3] += a
                        cnt += 1
                a = acc[3] / cnt
                i = ((oy + y) * W + ox + x) * 3
                for ch in range(3):
                    sheet[i + ch] = min(255, int(acc[ch] / cnt + sheet[i + ch] * (1 - a)))
    rgba = bytearray()
    for i in range(W * H):
        rgba += sheet[i * 3:i * 3 + 3] + b"\xff"
    with open(out, "wb") as f:
        f.write(encode_png(W, H, bytes(rgba)))
    print(out, W, "x", H)


if __name__ == "__main__":
    main()
