"""Small geometry kit for the car generator: vectors, quaternions in the game's conventions, a mesh
builder that writes the engine's OBJ subset, and ray casts against a built mesh (used to lay lamps,
grilles and seams onto the curved body like decals).

Conventions are the game's: left-handed, +X right, +Y up, +Z forward; Euler angles in degrees applied
Z, then X, then Y. A face is front-facing when its corners run clockwise seen from outside, which is
the same as the numeric cross product (b - a) x (c - a) pointing outwards; the builder orients every
face against an outward hint, so callers never have to think about winding.
"""
import math
from collections import OrderedDict

# ---- vectors (plain tuples) ------------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return (0.0, 0.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp3(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t))


def clamp(x, lo, hi):
    return lo if x < lo else hi if x > hi else x


def smoothstep(t):
    t = clamp(t, 0.0, 1.0)
    return t * t * (3 - 2 * t)


def polygon_normal(pts):
    """Newell's normal: the sum of the corner cross products; for a triangle (b-a) x (c-a)."""
    nx = ny = nz = 0.0
    n = len(pts)
    for i in range(n):
        x0, y0, z0 = pts[i]
        x1, y1, z1 = pts[(i + 1) % n]
        nx += (y0 - y1) * (z0 + z1)
        ny += (z0 - z1) * (x0 + x1)
        nz += (x0 - x1) * (y0 + y1)
    # Newell's sum is (a x b) summed with the sign of a right-handed formula; the engine's winding
    # rule uses the same numbers, so no flip is needed here.
    return (nx, ny, nz)


def centroid(pts):
    n = float(len(pts))
    return (sum(p[0] for p in pts) / n, sum(p[1] for p in pts) / n, sum(p[2] for p in pts) / n)


# ---- quaternions (w, x, y, z), the game's Euler order ----------------------------------------------


def quat_axis(axis, degrees):
    a = math.radians(degrees) * 0.5
    x, y, z = normalize(axis)
    s = math.sin(a)
    return (math.cos(a), x * s, y * s, z * s)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def quat_euler(x, y, z):
    """Euler degrees applied Z, then X, then Y (q = qy * qx * qz)."""
    return quat_mul(quat_axis((0, 1, 0), y), quat_mul(quat_axis((1, 0, 0), x), quat_axis((0, 0, 1), z)))


def quat_rotate(q, v):
    w, x, y, z = q
    u = (x, y, z)
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def quat_inverse(q):
    return (q[0], -q[1], -q[2], -q[3])


IDENTITY = (1.0, 0.0, 0.0, 0.0)


class Frame:
    """A placement: rotate, then move. apply() maps local points into the parent."""

    def __init__(self, position=(0, 0, 0), rotation=IDENTITY, scale=(1, 1, 1)):
        self.position = tuple(position)
        self.rotation = rotation
        self.scale = tuple(scale)

    def apply(self, p):
        s = (p[0] * self.scale[0], p[1] * self.scale[1], p[2] * self.scale[2])
        return add(quat_rotate(self.rotation, s), self.position)

    def direction(self, d):
        return quat_rotate(self.rotation, d)


# ---- meshes ----------------------------------------------------------------------------------------


class Mesh:
    """Faces grouped by material (each group becomes a submesh, in order of first use). A face is a
    convex polygon with an optional colour (0..1 RGB, multiplied with the material's colour)."""

    def __init__(self):
        self.groups = OrderedDict()

    def order(self, names):
        """Puts the named groups first, in that order (the renderer's material list follows it)."""
        groups = OrderedDict((n, self.groups[n]) for n in names if n in self.groups)
        for n, faces in self.groups.items():
            groups.setdefault(n, faces)
        self.groups = groups

    def face(self, material, pts, color=None, outward=None, normal=None):
        """A convex polygon. `color` is one RGB for the face or a list of one RGB per corner."""
        pts = [tuple(float(c) for c in p) for p in pts]
        per_corner = color is not None and isinstance(color[0], (tuple, list))
        cols = list(color) if per_corner else [color] * len(pts)
        # Drop repeated corners (collapsed rows of a loft give triangles and slivers).
        clean, ccols = [], []
        for p, c in zip(pts, cols):
            if not clean or length(sub(p, clean[-1])) > 1e-6:
                clean.append(p)
                ccols.append(c)
        while len(clean) > 1 and length(sub(clean[0], clean[-1])) <= 1e-6:
            clean.pop()
            ccols.pop()
        if len(clean) < 3:
            return
        n = polygon_normal(clean)
        if length(n) < 1e-9:
            return
        if outward is not None and dot(n, outward) < 0:
            clean.reverse()
            ccols.reverse()
            n = mul(n, -1)
        self.groups.setdefault(material, []).append((clean, ccols, normalize(normal or n)))

    def quad(self, material, a, b, c, d, color=None, outward=None):
        """A four-cornered face; split into two flat triangles when it is not planar."""
        n = polygon_normal([a, b, c, d])
        if length(n) > 1e-12:
            nn = normalize(n)
            off = max(abs(dot(sub(p, a), nn)) for p in (b, c, d))
            span = max(length(sub(c, a)), length(sub(d, b)), 1e-6)
            if off / span > 0.01:
                # Split along the diagonal whose two triangles bend least against each other.
                def bend(p, q, r, s):
                    n1 = normalize(polygon_normal([p, q, r]))
                    n2 = normalize(polygon_normal([p, r, s]))
                    return dot(n1, n2)

                if bend(a, b, c, d) >= bend(b, c, d, a):
                    self.face(material, [a, b, c], color, outward)
                    self.face(material, [a, c, d], color, outward)
                else:
                    self.face(material, [b, c, d], color, outward)
                    self.face(material, [b, d, a], color, outward)
                return
        self.face(material, [a, b, c, d], color, outward)

    def fan(self, material, pts, color=None, outward=None):
        """A star-shaped polygon, fanned from its centroid (caps of lofts)."""
        c = centroid(pts)
        for i in range(len(pts)):
            self.face(material, [c, pts[i], pts[(i + 1) % len(pts)]], color, outward)

    def extend(self, other, frame=None, material_map=None, color=None):
        for mat, faces in other.groups.items():
            m = (material_map or {}).get(mat, mat)
            for pts, col, n in faces:
                if frame is not None:
                    pts = [frame.apply(p) for p in pts]
                    n = frame.direction(n)
                cols = [color] * len(pts) if color is not None else col
                self.groups.setdefault(m, []).append((pts, cols, n))

    def triangles(self, materials=None):
        for mat, faces in self.groups.items():
            if materials is not None and mat not in materials:
                continue
            for pts, _, _ in faces:
                for i in range(1, len(pts) - 1):
                    yield (pts[0], pts[i], pts[i + 1])

    def bounds(self):
        lo = [1e9] * 3
        hi = [-1e9] * 3
        for faces in self.groups.values():
            for pts, _, _ in faces:
                for p in pts:
                    for k in range(3):
                        lo[k] = min(lo[k], p[k])
                        hi[k] = max(hi[k], p[k])
        return tuple(lo), tuple(hi)

    def face_count(self):
        return sum(len(f) for f in self.groups.values())

    def write_obj(self, path, header):
        any_color = any(c is not None for faces in self.groups.values() for _, cols, _ in faces for c in cols)
        vindex, vlines = {}, []
        nindex, nlines = {}, []
        body = []

        def vert(p, col):
            c = col if col is not None else (1.0, 1.0, 1.0)
            key = (round(p[0], 4), round(p[1], 4), round(p[2], 4)) + (
                (round(c[0], 3), round(c[1], 3), round(c[2], 3)) if any_color else ())
            if key not in vindex:
                vindex[key] = len(vlines) + 1
                if any_color:
                    vlines.append("v %.4f %.4f %.4f %.3f %.3f %.3f" % key)
                else:
                    vlines.append("v %.4f %.4f %.4f" % key)
            return vindex[key]

        def norm(n):
            key = (round(n[0], 3), round(n[1], 3), round(n[2], 3))
            if key not in nindex:
                nindex[key] = len(nlines) + 1
                nlines.append("vn %.3f %.3f %.3f" % key)
            return nindex[key]

        tindex, tlines = {}, []

        def tex(uv):
            key = (round(uv[0], 4), round(uv[1], 4))
            if key not in tindex:
                tindex[key] = len(tlines) + 1
                tlines.append("vt %.4f %.4f" % key)
            return tindex[key]

        uv_maps = getattr(self, "uv_maps", {})
        for mat, faces in self.groups.items():
            if not faces:
                continue
            body.append("usemtl " + mat)
            uv_of = uv_maps.get(mat)
            for pts, cols, n in faces:
                ni = norm(n)
                if uv_of:
                    body.append("f " + " ".join("%d/%d/%d" % (vert(p, c), tex(uv_of(p, n)), ni)
                                                for p, c in zip(pts, cols)))
                else:
                    body.append("f " + " ".join("%d//%d" % (vert(p, c), ni) for p, c in zip(pts, cols)))
        with open(path, "w") as f:
            for line in header.strip().splitlines():
                f.write("# " + line + "\n")
            f.write("\n".join(vlines) + "\n")
            if tlines:
                f.write("\n".join(tlines) + "\n")
            f.write("\n".join(nlines) + "\n")
            f.write("\n".join(body) + "\n")


# ---- primitives ------------------------------------------------------------------------------------


def box(mesh, material, center, size, rotation=IDENTITY, color=None):
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    fr = Frame(center, rotation)
    c = [fr.apply((sx * hx, sy * hy, sz * hz)) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    # index = (sx>0)*4 + (sy>0)*2 + (sz>0)
    faces = [((0, 1, 3, 2), (-1, 0, 0)), ((4, 6, 7, 5), (1, 0, 0)), ((0, 4, 5, 1), (0, -1, 0)),
             ((2, 3, 7, 6), (0, 1, 0)), ((0, 2, 6, 4), (0, 0, -1)), ((1, 5, 7, 3), (0, 0, 1))]
    for idx, out in faces:
        mesh.face(material, [c[i] for i in idx], color, outward=fr.direction(out))


def tapered_box(mesh, material, center, size_bottom, size_top, height, rotation=IDENTITY, color=None,
                top_offset=(0, 0)):
    """A box whose top face has its own size (x, z) and can be shifted (x, z): seat cushions, heads."""
    fr = Frame(center, rotation)
    bx, bz = size_bottom[0] / 2, size_bottom[1] / 2
    tx, tz = size_top[0] / 2, size_top[1] / 2
    ox, oz = top_offset
    bottom = [(-bx, 0, -bz), (bx, 0, -bz), (bx, 0, bz), (-bx, 0, bz)]
    top = [(-tx + ox, height, -tz + oz), (tx + ox, height, -tz + oz), (tx + ox, height, tz + oz),
           (-tx + ox, height, tz + oz)]
    b = [fr.apply(p) for p in bottom]
    t = [fr.apply(p) for p in top]
    mid = fr.apply((ox * 0.5, height * 0.5, oz * 0.5))
    mesh.face(material, b, color, outward=fr.direction((0, -1, 0)))
    mesh.face(material, t, color, outward=fr.direction((0, 1, 0)))
    for i in range(4):
        j = (i + 1) % 4
        quad = [b[i], b[j], t[j], t[i]]
        mesh.face(material, quad, color, outward=sub(centroid(quad), mid))


def lathe(mesh, material, profile, segments, frame=None, color=None, smooth=True, closed=True,
          start_deg=0.0):
    """Surface of revolution about the local X axis. `profile` is a list of (axial, radius) points
    in order round the section; each profile edge gets flat normals across it and, with `smooth`,
    normals that follow the revolution around it (a tyre's round tread)."""
    fr = frame or Frame()
    n = len(profile)
    edges = n if closed else n - 1
    # Outward of a profile edge: away from the section's centre.
    ca = sum(p[0] for p in profile) / n
    cr = sum(p[1] for p in profile) / n
    for k in range(edges):
        a0, r0 = profile[k]
        a1, r1 = profile[(k + 1) % n]
        for i in range(segments):
            t0 = math.radians(start_deg) + 2 * math.pi * i / segments
            t1 = math.radians(start_deg) + 2 * math.pi * (i + 1) / segments

            def at(a, r, t):
                return fr.apply((a, r * math.cos(t), r * math.sin(t)))

            pts = [at(a0, r0, t0), at(a0, r0, t1), at(a1, r1, t1), at(a1, r1, t0)]
            tm = (t0 + t1) / 2
            em = ((a0 + a1) / 2, (r0 + r1) / 2)
            out_local = (em[0] - ca, (em[1] - cr) * math.cos(tm), (em[1] - cr) * math.sin(tm))
            # Radial part of the outward direction follows the edge's own normal in the section.
            ex, er = a1 - a0, r1 - r0
            nx, nr = er, -ex  # one of the two normals of the edge in (axial, radius)
            if nx * (em[0] - ca) + nr * (em[1] - cr) < 0:
                nx, nr = -nx, -nr
            edge_out = (nx, nr * math.cos(tm), nr * math.sin(tm))
            out = fr.direction(edge_out if length(edge_out) > 1e-9 else out_local)
            mesh.face(material, pts, color, outward=out, normal=out if smooth else None)


def cylinder_x(mesh, material, radius, width, segments, frame=None, color=None, caps=True):
    """A disc/cylinder on the local X axis centred at the origin."""
    fr = frame or Frame()
    w = width / 2
    ring = [(math.cos(2 * math.pi * i / segments), math.sin(2 * math.pi * i / segments))
            for i in range(segments)]
    for i in range(segments):
        c0, s0 = ring[i]
        c1, s1 = ring[(i + 1) % segments]
        pts = [fr.apply((-w, radius * c0, radius * s0)), fr.apply((-w, radius * c1, radius * s1)),
               fr.apply((w, radius * c1, radius * s1)), fr.apply((w, radius * c0, radius * s0))]
        mesh.face(material, pts, color, outward=fr.direction((0, (c0 + c1) / 2, (s0 + s1) / 2)))
    if caps:
        for sx in (-1, 1):
            pts = [fr.apply((sx * w, radius * c, radius * s)) for c, s in ring]
            mesh.face(material, pts, color, outward=fr.direction((sx, 0, 0)))


# ---- ray casts -------------------------------------------------------------------------------------


class RayTarget:
    """Triangles of a mesh ready for ray casts (Moller-Trumbore), with a coarse box per triangle."""

    def __init__(self, mesh, materials=None):
        self.tris = []
        for a, b, c in mesh.triangles(materials):
            lo = tuple(min(a[k], b[k], c[k]) for k in range(3))
            hi = tuple(max(a[k], b[k], c[k]) for k in range(3))
            self.tris.append((a, b, c, lo, hi))

    def cast(self, origin, direction, max_dist=10.0):
        """Nearest hit (distance, point, normal facing the ray) or None."""
        d = normalize(direction)
        best = None
        end = add(origin, mul(d, max_dist))
        rlo = tuple(min(origin[k], end[k]) for k in range(3))
        rhi = tuple(max(origin[k], end[k]) for k in range(3))
        for a, b, c, lo, hi in self.tris:
            if any(hi[k] < rlo[k] - 1e-6 or lo[k] > rhi[k] + 1e-6 for k in range(3)):
                continue
            e1 = sub(b, a)
            e2 = sub(c, a)
            p = cross(d, e2)
            det = dot(e1, p)
            if abs(det) < 1e-12:
                continue
            inv = 1.0 / det
            s = sub(origin, a)
            u = dot(s, p) * inv
            if u < -1e-7 or u > 1 + 1e-7:
                continue
            q = cross(s, e1)
            v = dot(d, q) * inv
            if v < -1e-7 or u + v > 1 + 1e-7:
                continue
            t = dot(e2, q) * inv
            if t <= 1e-7 or t > max_dist:
                continue
            if best is None or t < best[0]:
                n = normalize(cross(e1, e2))
                if dot(n, d) > 0:
                    n = mul(n, -1)
                best = (t, add(origin, mul(d, t)), n)
        return best
