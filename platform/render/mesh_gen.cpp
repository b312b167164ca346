/*
 * Turns a few sizes, or a "gen:" string that holds them, into triangle meshes. Generators hand
 * corners to Builder, which settles the winding from an outward hint, drops faces without area and
 * gives each face its own vertices; finish() then names the mesh and marks it modified. tyre and
 * the barrel of rim are profiles spun by lathe, rim adds its hub and spokes through append, and
 * extrude gets its caps from triangulate. fromString reads values through Params, which remembers
 * the first error and the keys asked for, so the check for unknown keys has to follow the
 * generator's reads.
 */
#include "platform/render/mesh_gen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace oto::meshgen {
namespace {

constexpr float kTau = 6.28318530718f;

// Appends faces to one submesh, choosing each face's corner order from a hint of where "outside"
// is, so no generator has to get clockwise-from-outside right by hand.
struct Builder {
    // Held by reference, so the mesh has to outlive the Builder.
    Mesh& mesh;
    // Submesh that index() writes to. The generators here leave it at 0, so the faces they build
    // share one submesh.
    size_t sub = 0;

    // The three arrays grow in step, so one index addresses position, normal and uv alike. Corners
    // are never merged, which lets neighbouring flat faces keep different normals at the same
    // point.
    uint32_t vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        return uint32_t(mesh.vertices.size() - 1);
    }
    void index(uint32_t a, uint32_t b, uint32_t c) {
        // Submeshes appear on first use, so a mesh whose faces were all dropped has none.
        if (mesh.submeshes.size() <= sub)
            mesh.submeshes.resize(sub + 1);
        auto& s = mesh.submeshes[sub];
        s.push_back(a);
        s.push_back(b);
        s.push_back(c);
    }

    // Flat polygon (3 or 4 corners in loop order, convex, planar); `out` points away from the solid.
    void face(std::initializer_list<Vector3> ps, std::initializer_list<Vector2> ts, const Vector3& out) {
        std::vector<Vector3> p(ps);
        std::vector<Vector2> t(ts);
        // A quad crosses its diagonals, which still gives a usable normal when two neighbouring
        // corners coincide, as in a lathe profile that touches the axis. Either product is twice
        // the face's area long, so the length test below is an area test, made before any vertex
        // is stored.
        Vector3 n =
            p.size() == 4 ? glm::cross(p[2] - p[0], p[3] - p[1]) : glm::cross(p[1] - p[0], p[2] - p[0]);
        float len = glm::length(n);
        if (len < 1e-12f)
            return;  // degenerate: nothing to see
        n /= len;
        if (glm::dot(n, out) < 0) {
            // Reversing from the second corner on flips the winding but keeps p[0] as the fan's
            // first corner: 0,1,2,3 becomes 0,3,2,1. The uvs turn along with the corners, so the
            // texture stays on the same points.
            std::reverse(p.begin() + 1, p.end());
            std::reverse(t.begin() + 1, t.end());
            n = -n;
        }
        uint32_t base = vertex(p[0], n, t[0]);
        for (size_t i = 1; i < p.size(); ++i)
            vertex(p[i], n, t[i]);
        // A fan from the first corner, hence the need for a convex polygon: a quad gives (0,1,2)
        // and (0,2,3).
        for (uint32_t i = 1; i + 1 < p.size(); ++i)
            index(base, base + i, base + i + 1);
    }

    // Smooth polygon: each corner has its own normal; the order still follows the hint.
    void smoothFace(std::initializer_list<Vector3> ps, std::initializer_list<Vector3> ns,
                    std::initializer_list<Vector2> ts) {
        std::vector<Vector3> p(ps), nn(ns);
        std::vector<Vector2> t(ts);
        // The sum of the corner normals is the outward hint, so they should point roughly to one
        // side of the face. If they cancel out, the given order stays.
        Vector3 out(0);
        for (const Vector3& v : nn)
            out += v;
        Vector3 n =
            p.size() == 4 ? glm::cross(p[2] - p[0], p[3] - p[1]) : glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::length(n) < 1e-12f)
            return;
        if (glm::dot(n, out) < 0) {
            std::reverse(p.begin() + 1, p.end());
            std::reverse(nn.begin() + 1, nn.end());
            std::reverse(t.begin() + 1, t.end());
        }
        uint32_t base = vertex(p[0], nn[0], t[0]);
        for (size_t i = 1; i < p.size(); ++i)
            vertex(p[i], nn[i], t[i]);
        for (uint32_t i = 1; i + 1 < p.size(); ++i)
            index(base, base + i, base + i + 1);
    }
};

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const std::string& name) {
    m->name = name;
    m->markModified();
    return m;
}

// Shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one, 0 for an
// empty one. For (0,0), (1,0), (1,1) the terms are 0, 1 and 0, so the area is 0.5.
float signedArea(const std::vector<Vector2>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const Vector2& p = poly[i];
        const Vector2& q = poly[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

float cross2(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Needs a, b, c counter-clockwise. Points on an edge or a corner count as inside, so triangulate
// refuses an ear that another vertex merely touches.
bool insideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

}  // namespace

std::shared_ptr<Mesh> box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    // abs() lets negative sizes through. With one size 0, as in 4,0,2, the four side faces have no
    // area and are dropped, leaving two opposite faces in the same plane.
    Vector3 h = glm::abs(size) * 0.5f;
    // Six faces, each with uv 0..1 across it.
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for axis 1 (Y), u is Z and v is X.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vector3 out(0);
            out[axis] = s;
            auto corner = [&](float cu, float cv) {
                Vector3 p(0);
                p[axis] = s * h[axis];
                p[u] = cu * h[u];
                p[v] = cv * h[v];
                return p;
            };
            b.face({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)},
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, out);
        }
    }
    return finish(m, "box");
}

std::shared_ptr<Mesh> plane(float width, float depth, int cellsX, int cellsZ) {
    // At least one cell keeps the divisions below away from zero. Cells share no vertices, so 256
    // by 256 of them already means 262144 vertices.
    cellsX = std::clamp(cellsX, 1, 256);
    cellsZ = std::clamp(cellsZ, 1, 256);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            // The uvs span the whole plane, not each cell: with 4 cells over a width of 20, ix = 1
            // covers u 0.25 to 0.5 and x -5 to 0.
            float u0 = float(ix) / cellsX, u1 = float(ix + 1) / cellsX;
            float v0 = float(iz) / cellsZ, v1 = float(iz + 1) / cellsZ;
            auto p = [&](float u, float v) { return Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth); };
            b.face({p(u0, v0), p(u1, v0), p(u1, v1), p(u0, v1)}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}},
                   {0, 1, 0});
        }
    }
    return finish(m, "plane");
}

std::shared_ptr<Mesh> cylinder(float radius, float radiusTop, float height, int segments, bool caps,
                               bool smooth) {
    segments = std::clamp(segments, 3, 256);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Side normal tilts up as the top narrows (a cone's normal).
    float slope = (radius - radiusTop) / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        Vector3 p00 = d0 * radius + Vector3(0, y0, 0), p10 = d1 * radius + Vector3(0, y0, 0);
        Vector3 p01 = d0 * radiusTop + Vector3(0, y1, 0), p11 = d1 * radiusTop + Vector3(0, y1, 0);
        // The last segment ends at u = 1 instead of wrapping back to 0, which works because
        // segments share no vertices.
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        if (smooth) {
            Vector3 n0 = glm::normalize(d0 + Vector3(0, slope, 0)),
                    n1 = glm::normalize(d1 + Vector3(0, slope, 0));
            // With a top radius of 1e-6 or less, p01 and p11 fall together and a triangle replaces
            // the quad. The tip has no single normal, so it gets the mean of the two below it.
            if (radiusTop > 1e-6f)
                b.smoothFace({p00, p10, p11, p01}, {n0, n1, n1, n0}, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
            else
                b.smoothFace({p00, p10, p01}, {n0, n1, glm::normalize(n0 + n1)}, {{u0, 0}, {u1, 0}, {u0, 1}});
        } else {
            // Only the side it points to matters; face() computes the real flat normal from the
            // corners.
            Vector3 out = (d0 + d1) * 0.5f + Vector3(0, slope, 0);
            if (radiusTop > 1e-6f)
                b.face({p00, p10, p11, p01}, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}}, out);
            else
                b.face({p00, p10, p01}, {{u0, 0}, {u1, 0}, {u0, 1}}, out);
        }
        // A cap grows by one triangle per segment, mapped into a circle of radius 0.5 in uv: angle
        // 0 lands on (1, 0.5). A cone gets the bottom cap only.
        if (caps) {
            Vector2 c(0.5f, 0.5f);
            Vector2 t0 = c + 0.5f * Vector2(d0.x, d0.z), t1 = c + 0.5f * Vector2(d1.x, d1.z);
            b.face({Vector3(0, y0, 0), p00, p10}, {c, t0, t1}, {0, -1, 0});
            if (radiusTop > 1e-6f)
                b.face({Vector3(0, y1, 0), p01, p11}, {c, t0, t1}, {0, 1, 0});
        }
    }
    return finish(m, radiusTop > 1e-6f ? "cylinder" : "cone");
}

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings, bool smooth) {
    segments = std::clamp(segments, 3, 256);
    // Two rings are the minimum because the top and bottom rows must be different rows, each
    // closing at its own pole.
    rings = std::clamp(rings, 2, 128);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    // Unit direction for segment i and ring j. It serves as the smooth normal as it is, and as the
    // position once multiplied by radius.
    auto dir = [&](int i, int j) {
        float lon = kTau * i / segments, lat = 3.14159265f * j / rings;  // lat 0 = top pole
        return Vector3(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            Vector3 d00 = dir(i, j), d10 = dir(i + 1, j), d01 = dir(i, j + 1), d11 = dir(i + 1, j + 1);
            Vector2 t00(float(i) / segments, 1 - float(j) / rings), t10(float(i + 1) / segments, t00.y);
            Vector2 t01(t00.x, 1 - float(j + 1) / rings), t11(t10.x, t01.y);
            // At a pole two corners of the quad meet, d00 and d10 at the top, d01 and d11 at the
            // bottom, so these rows are made of triangles. 16 segments and 8 rings give 2 * 16 + 6
            // * 16 * 2 = 224 triangles.
            bool top = j == 0, bottom = j == rings - 1;
            if (smooth) {
                if (top)
                    b.smoothFace({d00 * radius, d01 * radius, d11 * radius}, {d00, d01, d11},
                                 {t00, t01, t11});
                else if (bottom)
                    b.smoothFace({d00 * radius, d10 * radius, d01 * radius}, {d00, d10, d01},
                                 {t00, t10, t01});
                else
                    b.smoothFace({d00 * radius, d10 * radius, d11 * radius, d01 * radius},
                                 {d00, d10, d11, d01}, {t00, t10, t11, t01});
            } else {
                Vector3 out = d00 + d10 + d01 + d11;
                if (top)
                    b.face({d00 * radius, d01 * radius, d11 * radius}, {t00, t01, t11}, out);
                else if (bottom)
                    b.face({d00 * radius, d10 * radius, d01 * radius}, {t00, t10, t01}, out);
                else
                    b.face({d00 * radius, d10 * radius, d11 * radius, d01 * radius}, {t00, t10, t11, t01},
                           out);
            }
        }
    }
    return finish(m, "sphere");
}

std::shared_ptr<Mesh> wedge(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    Vector3 h = glm::abs(size) * 0.5f;
    Vector3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z);  // back edge, on the ground
    Vector3 fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);    // front bottom
    Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // front top
    b.face({bl, br, fr, fl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, -1, 0});
    b.face({fl, fr, tr, tl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1});
    // The hint is the slope's exact perpendicular. For size 3,0.8,5 it is (0, 2.5, -0.4), and the
    // slope runs along (0, 0.8, 5): 0.8 * 2.5 - 5 * 0.4 = 0.
    b.face({bl, br, tr, tl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, h.z, -h.y});
    b.face({bl, fl, tl}, {{0, 0}, {1, 0}, {1, 1}}, {-1, 0, 0});
    b.face({br, fr, tr}, {{0, 0}, {1, 0}, {1, 1}}, {1, 0, 0});
    return finish(m, "wedge");
}

std::shared_ptr<Mesh> lathe(const std::vector<Vector2>& profileIn, int segments, bool smooth) {
    segments = std::clamp(segments, 3, 256);
    auto m = std::make_shared<Mesh>();
    // Fewer than three points enclose nothing, so the caller gets a named mesh without vertices,
    // not a null pointer.
    if (profileIn.size() < 3)
        return finish(m, "lathe");
    std::vector<Vector2> profile = profileIn;
    // The edge normals below are right for one winding only, so a clockwise profile is turned
    // round here and callers may pass either.
    if (signedArea(profile) < 0)
        std::reverse(profile.begin(), profile.end());
    Builder b{*m};
    size_t n = profile.size();
    for (size_t k = 0; k < n; ++k) {
        Vector2 p0 = profile[k], p1 = profile[(k + 1) % n];
        Vector2 e = p1 - p0;
        // A repeated point gives an edge with no direction; normalising it would produce NaN
        // normals.
        if (glm::length(e) < 1e-7f)
            continue;
        // Counter-clockwise profile in (axial, radius): the outward side of an edge is to its right.
        Vector2 n2 = glm::normalize(Vector2(e.y, -e.x));
        for (int i = 0; i < segments; ++i) {
            float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
            Vector3 r0(0, std::cos(a0), std::sin(a0)), r1(0, std::cos(a1), std::sin(a1));
            // With one end of an edge on the axis, the quad shrinks to a triangle. With both ends
            // there it has no area, and Builder drops it.
            auto at = [](const Vector2& p, const Vector3& r) { return Vector3(p.x, 0, 0) + r * p.y; };
            auto normal = [&](const Vector3& r) { return glm::normalize(Vector3(n2.x, 0, 0) + r * n2.y); };
            float u0 = float(i) / segments, u1 = float(i + 1) / segments;
            // v advances by edge number, not by length: in a profile of six points each edge takes
            // a sixth of the texture, however short it is.
            float v0 = float(k) / n, v1 = float(k + 1) / n;
            if (smooth)
                b.smoothFace({at(p0, r0), at(p0, r1), at(p1, r1), at(p1, r0)},
                             {normal(r0), normal(r1), normal(r1), normal(r0)},
                             {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
            else
                b.face({at(p0, r0), at(p0, r1), at(p1, r1), at(p1, r0)},
                       {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, normal(glm::normalize(r0 + r1)));
        }
    }
    return finish(m, "lathe");
}

std::shared_ptr<Mesh> tyre(float radius, float width, float innerRadius, float bevel, int segments,
                           bool smooth) {
    float w = width * 0.5f;
    innerRadius = std::clamp(innerRadius, 0.0f, radius * 0.98f);
    // The bevel may use up half the tread width or half the wall height, whichever is less, so the
    // profile can't fold over itself. Radius 0.34, width 0.22 and inner 0.22 allow up to min(0.11,
    // 0.06) = 0.06.
    bevel = std::clamp(bevel, 0.0f, std::min(w, (radius - innerRadius) * 0.5f));
    std::vector<Vector2> profile = {{-w, innerRadius},   {w, innerRadius},     {w, radius - bevel},
                                    {w - bevel, radius}, {-w + bevel, radius}, {-w, radius - bevel}};
    // Without a bevel the chamfer edges would be slivers or vanish, so a plain rectangle is spun,
    // and v is split in four instead of six.
    if (bevel < 1e-5f)
        profile = {{-w, innerRadius}, {w, innerRadius}, {w, radius}, {-w, radius}};
    // Smooth around the axis only: each profile edge keeps its own normal, so the side walls stay flat.
    auto m = lathe(profile, segments, smooth);
    return finish(m, "tyre");
}

std::shared_ptr<Mesh> rim(float radius, float width, int spokes, int segments) {
    spokes = std::clamp(spokes, 0, 16);
    float w = width * 0.5f, lip = std::max(radius * 0.12f, 0.005f);
    // Barrel: a thin ring whose outside meets the tyre's inner radius.
    auto m = lathe({{-w, radius - lip}, {w, radius - lip}, {w, radius}, {-w, radius}}, segments, false);
    float hubR = radius * 0.28f;
    // The hub has half as many sides as the barrel, but at least 8.
    auto hub = cylinder(hubR, hubR, width * 0.6f, std::max(8, segments / 2), true, false);
    // The hub's axis is Y; the wheel turns about X.
    Matrix4x4 toX = glm::mat4_cast(Quat::AngleAxis(90, {0, 0, 1}));
    // The hub is 1.2 w long and moves by 0.4 w, so it reaches from -0.2 w to w, and its outer cap
    // is level with the barrel's edge.
    append(*m, *hub, glm::translate(Matrix4x4(1), Vector3(w * 0.4f, 0, 0)) * toX);
    // A spoke starts inside the hub, at 0.8 of its radius, and ends at the barrel's inner face, so
    // no gap shows. For radius 0.22 it runs from about 0.049 to 0.194.
    float spokeLen = radius - lip - hubR * 0.8f;
    auto spoke = box({width * 0.25f, spokeLen, std::max(radius * 0.16f, 0.01f)});
    for (int i = 0; i < spokes; ++i) {
        float angle = 360.0f * i / spokes;
        // The spoke is first moved out along Y and then turned about X; the other order would
        // shift the turned spokes all the same way. Five spokes stand 72 degrees apart.
        Matrix4x4 mm = glm::mat4_cast(Quat::AngleAxis(angle, {1, 0, 0})) *
                       glm::translate(Matrix4x4(1), Vector3(w * 0.4f, hubR * 0.8f + spokeLen * 0.5f, 0));
        append(*m, *spoke, mm);
    }
    // lathe has already named this mesh, so finish() runs again to call it "rim".
    return finish(m, "rim");
}

std::vector<uint32_t> triangulate(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> out;
    size_t n = polygon.size();
    if (n < 3 || std::abs(signedArea(polygon)) < 1e-10f)
        return out;
    // idx is the ring of corners still to be cut, as positions in the caller's polygon. Only this
    // ring is reversed for a clockwise outline, so the returned indices still fit the caller's
    // order.
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = uint32_t(i);
    if (signedArea(polygon) < 0)
        std::reverse(idx.begin(), idx.end());
    size_t guard = 0;
    // Each pass takes one index out of the ring, with or without a triangle, so n points need n -
    // 3 passes.
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            const Vector2 &pa = polygon[a], &pb = polygon[b], &pc = polygon[c];
            if (cross2(pb - pa, pc - pb) <= 0)
                continue;  // reflex or flat corner: not an ear
            bool empty = true;
            // Another corner inside the triangle means the cut would cross the outline. Corners
            // are told apart by index, so a second point at the same place as a, b or c also
            // blocks the ear.
            for (uint32_t k : idx) {
                if (k == a || k == b || k == c)
                    continue;
                if (insideTriangle(polygon[k], pa, pb, pc)) {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            // The unit square (0,0), (1,0), (1,1), (0,1) first gives the ear 3,0,1 and is left
            // with 1,2,3. The search restarts after a cut, since the neighbours have changed.
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners left (collinear points): drop one and go on.
            idx.erase(idx.begin());
        }
    }
    // The last three go out untested. If they lie on one line, extrude's call to face() drops the
    // triangle.
    if (idx.size() == 3)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

std::shared_ptr<Mesh> extrude(const std::vector<Vector2>& outline, float depth, Axis axis) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris = triangulate(outline);
    // No triangles means no area. The mesh comes back without vertices, and fromString takes that
    // as its sign to report an error.
    if (tris.empty())
        return finish(m, "extrude");
    Builder b{*m};
    float h = std::abs(depth) * 0.5f;
    // Places an outline point at distance t along the axis. The mappings differ in handedness, so
    // the winding of the result depends on the axis, and the faces below rely on their outward
    // hints.
    auto to3 = [axis](const Vector2& p, float t) {
        switch (axis) {
            case Axis::X:
                return Vector3(t, p.y, p.x);
            case Axis::Y:
                return Vector3(p.x, t, p.y);
            default:
                return Vector3(p.x, p.y, t);
        }
    };
    Vector3 along = to3({0, 0}, 1);
    Vector2 lo = outline[0], hi = outline[0];
    for (const Vector2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The floor keeps tex() from dividing by zero.
    Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
    auto tex = [&](const Vector2& p) { return (p - lo) / span; };
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 &a = outline[tris[i]], &c1 = outline[tris[i + 1]], &c2 = outline[tris[i + 2]];
        // The same triangle serves both ends; face() turns one of them round. At depth 0 the two
        // caps share a plane and the walls below are dropped.
        b.face({to3(a, h), to3(c1, h), to3(c2, h)}, {tex(a), tex(c1), tex(c2)}, along);
        b.face({to3(a, -h), to3(c1, -h), to3(c2, -h)}, {tex(a), tex(c1), tex(c2)}, -along);
    }
    bool ccw = signedArea(outline) > 0;
    float perimeter = 0, run = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        perimeter += glm::length(outline[(i + 1) % outline.size()] - outline[i]);
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p0 = outline[i], p1 = outline[(i + 1) % outline.size()];
        Vector2 e = p1 - p0;
        float len = glm::length(e);
        if (len < 1e-7f)
            continue;
        // The right-hand side of an edge is outside for a counter-clockwise outline, the left-hand
        // side for a clockwise one. It is a hint only, so its length doesn't matter.
        Vector2 n2 = ccw ? Vector2(e.y, -e.x) : Vector2(-e.y, e.x);
        Vector3 out = to3(n2, 0);
        // u follows the distance along the outline, so the texture isn't stretched on long walls.
        // With edges of 4, 1.08, 3 and 1.17 the first wall takes 0 to about 0.43.
        float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        b.face({to3(p0, -h), to3(p1, -h), to3(p1, h), to3(p0, h)}, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}}, out);
    }
    return finish(m, "extrude");
}

// src has to be a different mesh from dst, because the loops read src while dst grows, and mm has
// to be invertible for the normals.
void append(Mesh& dst, const Mesh& src, const Matrix4x4& mm) {
    uint32_t base = uint32_t(dst.vertices.size());
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling,
    // where mm itself would tilt them.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(mm)));
    bool dstHadColors = !dst.colors.empty() || base == 0;
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        dst.vertices.push_back(Vector3(mm * Vector4(src.vertices[i], 1)));
        dst.normals.push_back(i < src.normals.size() ? glm::normalize(nm * src.normals[i])
                                                     : Vector3(0, 1, 0));
        dst.uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2(0));
    }
    if (!src.colors.empty() || !dst.colors.empty()) {
        // Colours have to line up with vertices. If 24 coloured vertices join 8 plain ones, the 8
        // are filled in as white first; if neither mesh has colours, dst stays without.
        if (dst.colors.empty() && !dstHadColors)
            dst.colors.assign(base, Color::white());
        dst.colors.resize(base);
        for (size_t i = 0; i < src.vertices.size(); ++i)
            dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color::white());
    }
    // A mirrored transform turns faces inside out; swap two corners to keep them facing out.
    bool mirrored = glm::determinant(glm::mat3(mm)) < 0;
    if (dst.submeshes.size() < src.submeshes.size())
        dst.submeshes.resize(src.submeshes.size());
    for (size_t s = 0; s < src.submeshes.size(); ++s) {
        const auto& from = src.submeshes[s];
        for (size_t i = 0; i + 2 < from.size(); i += 3) {
            // src counts its vertices from 0, so its indices move up by the number dst held
            // before.
            uint32_t a = from[i] + base, b = from[i + 1] + base, c = from[i + 2] + base;
            if (mirrored)
                std::swap(b, c);
            dst.submeshes[s].insert(dst.submeshes[s].end(), {a, b, c});
        }
    }
    dst.markModified();
}

// --- "gen:" strings

namespace {

struct Params {
    std::map<std::string, std::string> values;
    std::string error;
    // Keys some generator has asked for, present or not; checkAllUsed compares the given ones with
    // these.
    std::vector<std::string> used;

    bool has(const std::string& k) const { return values.count(k) != 0; }
    // Returns exactly `count` values as long as the fallback has that many, so callers can index
    // the result even after a failure. The failure itself waits in `error`.
    std::vector<float> numbers(const std::string& key, std::vector<float> fallback, size_t count) {
        used.push_back(key);
        auto it = values.find(key);
        if (it == values.end())
            return fallback;
        std::vector<float> out;
        std::stringstream ss(it->second);
        std::string item;
        while (std::getline(ss, item, ',')) {
            char* end = nullptr;
            float v = std::strtof(item.c_str(), &end);
            // strtof stops at the first character it can't use, so "1.5m" leaves end on the "m"
            // and is refused. An empty item, as in "1,,2", is refused too.
            if (item.empty() || *end != '\0' || !std::isfinite(v)) {
                fail(key + "=" + it->second + " is not a list of numbers");
                return fallback;
            }
            out.push_back(v);
        }
        if (out.size() != count) {
            fail(key + " needs " + std::to_string(count) + " number" + (count > 1 ? "s" : ""));
            return fallback;
        }
        return out;
    }
    float number(const std::string& key, float fallback) { return numbers(key, {fallback}, 1)[0]; }
    int integer(const std::string& key, int fallback) {
        return int(std::lround(number(key, float(fallback))));
    }
    bool flag(const std::string& key, bool fallback) { return number(key, fallback ? 1.0f : 0.0f) != 0; }
    // The first message wins, so later failures that follow from it don't hide the cause.
    void fail(const std::string& what) {
        if (error.empty())
            error = what;
    }
    void checkAllUsed() {
        for (const auto& [k, v] : values)
            if (std::find(used.begin(), used.end(), k) == used.end())
                fail("unknown parameter \"" + k + "\"");
    }
};

Vector3 vec3(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

std::shared_ptr<Mesh> fromString(const std::string& source, std::string& error) {
    const std::string prefix = "gen:";
    if (source.rfind(prefix, 0) != 0) {
        error = "\"" + source + "\" is not a gen: mesh";
        return nullptr;
    }
    std::string rest = source.substr(prefix.size());
    std::string kind = rest.substr(0, rest.find('?'));
    Params p;
    if (rest.find('?') != std::string::npos) {
        std::stringstream ss(rest.substr(rest.find('?') + 1));
        std::string pair;
        while (std::getline(ss, pair, '&')) {
            // Splits at the first '='. An empty value passes here and is left to the reader of
            // that key; if a key is repeated, the last value counts.
            size_t eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "mesh \"" + source + "\": \"" + pair + "\" is not key=value";
                return nullptr;
            }
            p.values[pair.substr(0, eq)] = pair.substr(eq + 1);
        }
    }
    std::shared_ptr<Mesh> mesh;
    if (kind == "box") {
        mesh = box(vec3(p.numbers("size", {1, 1, 1}, 3)));
    } else if (kind == "plane") {
        auto size = p.numbers("size", {10, 10}, 2);
        auto cells = p.numbers("cells", {1, 1}, 2);
        mesh = plane(size[0], size[1], int(cells[0]), int(cells[1]));
    } else if (kind == "cylinder" || kind == "cone") {
        // The radius is read first because a cylinder without radiusTop takes it for the top as
        // well.
        float r = p.number("radius", 0.5f);
        float top = p.number("radiusTop", kind == "cone" ? 0.0f : r);
        mesh = cylinder(r, top, p.number("height", 1), p.integer("segments", 16), p.flag("caps", true),
                        p.flag("smooth", false));
    } else if (kind == "sphere") {
        mesh = sphere(p.number("radius", 0.5f), p.integer("segments", 16), p.integer("rings", 8),
                      p.flag("smooth", false));
    } else if (kind == "wedge" || kind == "ramp") {
        mesh = wedge(vec3(p.numbers("size", {1, 1, 1}, 3)));
    } else if (kind == "tyre" || kind == "wheel") {
        mesh = tyre(p.number("radius", 0.34f), p.number("width", 0.22f), p.number("inner", 0.22f),
                    p.number("bevel", 0.04f), p.integer("segments", 24), p.flag("smooth", true));
    } else if (kind == "rim") {
        mesh = rim(p.number("radius", 0.22f), p.number("width", 0.18f), p.integer("spokes", 5),
                   p.integer("segments", 24));
    } else if (kind == "extrude") {
        p.used.push_back("points");
        std::vector<Vector2> pts;
        std::stringstream ss(p.values["points"]);
        std::string pt;
        while (std::getline(ss, pt, ';')) {
            float x = 0, y = 0;
            char comma = 0, extra = 0;
            std::stringstream ps(pt);
            // The last read has to fail: anything but blanks after y, as in "1,2,3", makes the
            // point invalid.
            if (!(ps >> x >> comma >> y) || comma != ',' || (ps >> extra)) {
                p.fail("points: \"" + pt + "\" is not u,v");
                break;
            }
            pts.emplace_back(x, y);
        }
        if (pts.size() < 3)
            p.fail("points needs at least three u,v points separated by ';'");
        p.used.push_back("axis");
        std::string ax = p.has("axis") ? p.values["axis"] : "x";
        Axis axis = ax == "y" ? Axis::Y : ax == "z" ? Axis::Z : Axis::X;
        if (ax != "x" && ax != "y" && ax != "z")
            p.fail("axis must be x, y or z");
        float depth = p.number("depth", 1);
        // Built only from good input, unlike the other kinds, which build from fallbacks and are
        // discarded below if there was an error.
        if (p.error.empty()) {
            mesh = extrude(pts, depth, axis);
            if (mesh->vertices.empty())
                p.fail("the outline has no area");
        }
    } else {
        error = "mesh \"" + source + "\": unknown generator \"" + kind +
                "\" (box, plane, cylinder, cone, sphere, wedge, ramp, tyre, wheel, rim, extrude)";
        return nullptr;
    }
    p.checkAllUsed();
    if (!p.error.empty()) {
        error = "mesh \"" + source + "\": " + p.error;
        return nullptr;
    }
    mesh->source = source;
    return mesh;
}

}  // namespace oto::meshgen
