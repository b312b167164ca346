"""A small anti-aliased vector rasterizer for the UI sprites (stdlib only).

Shapes are signed distance functions (negative inside, distances in pixels). A pixel's coverage comes
from the distance at its centre, so an edge is smooth over one pixel without supersampling. The
picture is walked in 8 x 8 blocks first: a block whose centre lies farther from the edge than its
half diagonal is wholly in or out and is filled at once, and only blocks on an edge are evaluated
pixel by pixel. That needs distances that never overstate the distance to the edge; every shape and
combination below keeps to that (unions, intersections and cuts of exact distances are bounds).

The canvas keeps premultiplied RGBA floats. `encode_png` turns it into an RGBA PNG whose fully
transparent pixels carry a chosen "bleed" colour, so that the mipmaps and the linear filtering of the
game's straight-alpha UI pass do not pull a dark fringe into light edges.
"""
import math
import struct
import zlib

BLOCK = 8
HALF_DIAG = BLOCK * math.sqrt(2.0) / 2.0


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def lerp_rgb(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---- shapes ----------------------------------------------------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rbox(cx, cy, hw, hh, r=0.0):
    """Box centred on (cx, cy) with half sizes hw, hh and corner radius r."""
    ihw, ihh = hw - r, hh - r

    def d(x, y):
        qx = abs(x - cx) - ihw
        qy = abs(y - cy) - ihh
        if qx > 0.0 and qy > 0.0:
            return math.hypot(qx, qy) - r
        return max(qx, qy) - r

    return d


def segment(ax, ay, bx, by, r):
    """Capsule: the segment a-b thickened to radius r (round ends)."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-12

    def d(x, y):
        px, py = x - ax, y - ay
        t = (px * dx + py * dy) / ll
        t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
        return math.hypot(px - dx * t, py - dy * t) - r

    return d


def polyline(points, r):
    return union(*[segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)])


def polygon(points):
    """Exact distance to a simple polygon (points in order, either winding)."""
    pts = [(float(px), float(py)) for px, py in points]
    n = len(pts)
    edges = []
    for i in range(n):
        ax, ay = pts[i - 1]
        bx, by = pts[i]
        ex, ey = bx - ax, by - ay
        edges.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-12))

    def d(x, y):
        best = 1e30
        inside = False
        for ax, ay, ex, ey, ll in edges:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) / ll
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            qx, qy = wx - ex * t, wy - ey * t
            dd = qx * qx + qy * qy
            if dd < best:
                best = dd
            by0 = ay
            by1 = ay + ey
            if (by0 > y) != (by1 > y):
                xc = ax + (y - by0) * ex / ey
                if x < xc:
                    inside = not inside
        s = math.sqrt(best)
        return -s if inside else s

    return d


def arc(cx, cy, radius, a0, a1, r):
    """Round-capped stroke of radius r along the circle's arc from angle a0 to a1 (degrees, y down, so
    90 is straight down and the arc runs clockwise on screen from a0 to a1)."""
    a0r, a1r = math.radians(a0), math.radians(a1)
    span = (a1r - a0r) % (2 * math.pi) if a1 - a0 < 360 else 2 * math.pi
    e0 = (cx + radius * math.cos(a0r), cy + radius * math.sin(a0r))
    e1 = (cx + radius * math.cos(a0r + span), cy + radius * math.sin(a0r + span))

    def d(x, y):
        px, py = x - cx, y - cy
        ang = (math.atan2(py, px) - a0r) % (2 * math.pi)
        if ang <= span:
            return abs(math.hypot(px, py) - radius) - r
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - r

    return d


def arc_point(cx, cy, radius, a):
    ar = math.radians(a)
    return (cx + radius * math.cos(ar), cy + radius * math.sin(ar))


def star_points(cx, cy, outer, inner, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def union(*fs):
    if len(fs) == 1:
        return fs[0]

    def d(x, y):
        return min(f(x, y) for f in fs)

    return d


def inter(*fs):
    def d(x, y):
        return max(f(x, y) for f in fs)

    return d


def cut(f, *gs):
    """f with every g removed."""
    def d(x, y):
        v = f(x, y)
        for g in gs:
            w = -g(x, y)
            if w > v:
                v = w
        return v

    return d


def grow(f, r):
    """Outward offset by r pixels (negative shrinks); rounds convex corners."""
    return lambda x, y: f(x, y) - r


def stroke(f, r):
    """A band of half width r centred on f's edge (an outline)."""
    return lambda x, y: abs(f(x, y)) - r


def rotate(f, deg, cx, cy):
    """f turned by deg degrees (clockwise on screen) about (cx, cy)."""
    a = math.radians(-deg)
    c, s = math.cos(a), math.sin(a)

    def d(x, y):
        px, py = x - cx, y - cy
        return f(cx + c * px - s * py, cy + s * px + c * py)

    return d


def move(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def scale(f, k, cx, cy):
    """Uniform scale by k about (cx, cy)."""
    return lambda x, y: f(cx + (x - cx) / k, cy + (y - cy) / k) * k


# ---- paints ----------------------------------------------------------------------------------------


class Linear:
    """Colour running from c0 at point p0 to c1 at p1, constant across that direction."""

    def __init__(self, p0, c0, p1, c1):
        self.p0, self.c0, self.c1 = p0, c0, c1
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        ll = dx * dx + dy * dy or 1e-12
        self.k = (dx / ll, dy / ll)

    def row(self, y, x0, x1):
        kx, ky = self.k
        base = (y + 0.5 - self.p0[1]) * ky - self.p0[0] * kx
        ts = [min(1.0, max(0.0, base + (x + 0.5) * kx)) for x in range(x0, x1)]
        return [[self.c0[i] + (self.c1[i] - self.c0[i]) * t for t in ts] for i in range(3)]


class Radial:
    """Colour c0 at the centre to c1 at radius r and beyond."""

    def __init__(self, cx, cy, r, c0, c1):
        self.cx, self.cy, self.r, self.c0, self.c1 = cx, cy, r, c0, c1

    def row(self, y, x0, x1):
        dy = y + 0.5 - self.cy
        ts = [min(1.0, math.hypot(x + 0.5 - self.cx, dy) / self.r) for x in range(x0, x1)]
        return [[self.c0[i] + (self.c1[i] - self.c0[i]) * t for t in ts] for i in range(3)]


# ---- canvas ----------------------------------------------------------------------------------------


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def coverage(self, f, soft):
        """Coverage of shape f per pixel (a flat list) and the touched box; `soft` (pixels) blurs the
        edge over +-soft with a smoothstep (shadows, glows), else the edge is one pixel wide."""
        w, h = self.w, self.h
        cov = [0.0] * (w * h)
        reach = max(0.5, soft)
        x_lo, y_lo, x_hi, y_hi = w, h, 0, 0
        if soft > 0.5:
            inv = 1.0 / (2.0 * soft)

            def edge(v):
                t = (soft - v) * inv
                if t <= 0.0:
                    return 0.0
                if t >= 1.0:
                    return 1.0
                return t * t * (3.0 - 2.0 * t)
        else:

            def edge(v):
                t = 0.5 - v
                return 0.0 if t <= 0.0 else 1.0 if t >= 1.0 else t

        ones = [1.0] * BLOCK
        for by in range(0, h, BLOCK):
            bh = min(BLOCK, h - by)
            for bx in range(0, w, BLOCK):
                bw = min(BLOCK, w - bx)
                dc = f(bx + bw * 0.5, by + bh * 0.5)
                if dc - HALF_DIAG >= reach:
                    continue
                x_lo, y_lo = min(x_lo, bx), min(y_lo, by)
                x_hi, y_hi = max(x_hi, bx + bw), max(y_hi, by + bh)
                if dc + HALF_DIAG <= -reach:
                    for y in range(by, by + bh):
                        cov[y * w + bx:y * w + bx + bw] = ones[:bw]
                    continue
                for y in range(by, by + bh):
                    yc = y + 0.5
                    row = y * w
                    for x in range(bx, bx + bw):
                        cov[row + x] = edge(f(x + 0.5, yc))
        return cov, (x_lo, y_lo, x_hi, y_hi)

    def fill(self, f, color, alpha=1.0, soft=0.0, mode="over"):
        """Paints shape f with `color` (an (r, g, b) in 0..1 or a paint with .row) at opacity alpha.
        mode "over" composites on top; "erase" removes what is under the shape (by alpha)."""
        cov, (x0, y0, x1, y1) = self.coverage(f, soft)
        if x1 <= x0:
            return
        w = self.w
        R, G, B, A = self.r, self.g, self.b, self.a
        flat = isinstance(color, tuple)
        for y in range(y0, y1):
            i0, i1 = y * w + x0, y * w + x1
            cs = cov[i0:i1]
            if not any(cs):
                continue
            if mode == "erase":
                k = [1.0 - alpha * c for c in cs]
                for ch in (R, G, B, A):
                    ch[i0:i1] = [v * kk for v, kk in zip(ch[i0:i1], k)]
                continue
            sa = [alpha * c for c in cs]
            if flat:
                cr, cg, cb = color
                R[i0:i1] = [cr * s + v * (1.0 - s) for s, v in zip(sa, R[i0:i1])]
                G[i0:i1] = [cg * s + v * (1.0 - s) for s, v in zip(sa, G[i0:i1])]
                B[i0:i1] = [cb * s + v * (1.0 - s) for s, v in zip(sa, B[i0:i1])]
            else:
                pr, pg, pb = color.row(y, x0, x1)
                R[i0:i1] = [c * s + v * (1.0 - s) for c, s, v in zip(pr, sa, R[i0:i1])]
                G[i0:i1] = [c * s + v * (1.0 - s) for c, s, v in zip(pg, sa, G[i0:i1])]
                B[i0:i1] = [c * s + v * (1.0 - s) for c, s, v in zip(pb, sa, B[i0:i1])]
            A[i0:i1] = [s + v * (1.0 - s) for s, v in zip(sa, A[i0:i1])]

    def shadow(self, f, dx=0.0, dy=5.0, soft=8.0, alpha=0.35, color=(0.02, 0.04, 0.10)):
        self.fill(move(f, dx, dy), color, alpha, soft)

    def rgba_bytes(self, bleed):
        """Straight-alpha RGBA rows, 8 bits each; pixels with no alpha take the bleed colour."""
        br, bg, bb = (int(round(c * 255)) for c in bleed)
        out = bytearray(self.w * self.h * 4)
        i = 0
        for r, g, b, a in zip(self.r, self.g, self.b, self.a):
            a8 = int(round(min(1.0, a) * 255))
            if a8 == 0:
                out[i:i + 4] = bytes((br, bg, bb, 0))
            else:
                inv = 1.0 / a
                out[i] = min(255, int(round(r * inv * 255)))
                out[i + 1] = min(255, int(round(g * inv * 255)))
                out[i + 2] = min(255, int(round(b * inv * 255)))
                out[i + 3] = a8
            i += 4
        return bytes(out)


def encode_png(w, h, rgba):
    """RGBA8 PNG; each row takes whichever of the None/Sub/Up filters leaves the smallest sum."""
    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        sub = bytes(row[:4]) + bytes((row[i] - row[i - 4]) & 255 for i in range(4, stride))
        up = bytes((a - b) & 255 for a, b in zip(row, prev))
        best = min(((0, row), (1, sub), (2, up)), key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(best[0])
        raw += best[1]
        prev = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))
