/*
 * Builds the triangles an image covers inside a unit square from (0, 0) to (1, 1). Straight fills
 * are one shortened quad, and radial fills are a fan swept from a corner, an edge midpoint or the
 * centre. Sliced images have their own method, which also gives texture coordinates; fillTriangles
 * returns the plain full quad for them. The codecs at the end store the two enums by name.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/enum_codec.h"

namespace oto {
namespace {

constexpr std::array<const char*, 3> kTypeNames = {"Simple", "Filled", "Sliced"};
constexpr std::array<const char*, 5> kFillNames = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                                   "Radial360"};

// The two triangles share the diagonal from (x0, y0) to (x1, y1) and run counter-clockwise while
// x0 < x1 and y0 < y1.
void addQuad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where a ray from p (inside or on the edge of the unit square) at `degrees` leaves the square.
Vector2 exitPoint(const Vector2& p, float degrees) {
    const float a = degrees * Mathf::Deg2Rad;
    const Vector2 d(std::cos(a), std::sin(a));
    float t = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 2; ++i) {
        // Each axis gives the distance to the side the ray heads for, and the smaller one wins.
        // The threshold matters at right angles: the float cosine of 90 degrees is a tiny negative
        // number, and from x = 0 it would give t = 0 and collapse the exit onto p.
        if (d[i] > 1e-6f)
            t = std::min(t, (1.0f - p[i]) / d[i]);
        if (d[i] < -1e-6f)
            t = std::min(t, -p[i] / d[i]);
    }
    return std::isfinite(t) ? p + d * t : p;
}

// The part of the unit square swept from p, starting at `startDegrees` (counter-clockwise from +x)
// through `sweepDegrees` (negative: clockwise), as a fan of triangles. The region seen from a point
// of a convex square is star-shaped, so the fan through the exit points and the corners in between
// covers it exactly.
void addSector(std::vector<Vector2>& out, const Vector2& p, float startDegrees, float sweepDegrees) {
    const float span = std::fabs(sweepDegrees);
    if (span <= 0)
        return;
    const float dir = sweepDegrees < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vector2>> corners;
    for (const Vector2 c : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        // A corner that is p itself has no direction; the quarter fill pivots on one.
        if (glm::distance(c, p) < 1e-6f)
            continue;
        float ang = std::atan2(c.y - p.y, c.x - p.x) * Mathf::Rad2Deg;
        // The angle from the start, measured in the sweep's direction and wrapped to 0 to 360:
        // start 90, clockwise, corner at 45 gives 45.
        float off = std::fmod((ang - startDegrees) * dir, 360.0f);
        if (off < 0)
            off += 360.0f;
        // Corners at either end of the sweep are left out because the exit points already supply
        // them.
        if (off > 1e-4f && off < span - 1e-4f)
            corners.push_back({off, c});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> rim;
    rim.push_back(exitPoint(p, startDegrees));
    for (const auto& c : corners)
        rim.push_back(c.second);
    rim.push_back(exitPoint(p, startDegrees + sweepDegrees));
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        // Counter-clockwise triangles whichever way the fill sweeps.
        if (dir > 0)
            out.insert(out.end(), {p, rim[i], rim[i + 1]});
        else
            out.insert(out.end(), {p, rim[i + 1], rim[i]});
    }
}

}  // namespace

void Image::setFillAmount(float amount) {
    // NaN and both infinities count as 0, so even positive infinity empties the image.
    m_fillAmount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
}

std::vector<Vector2> Image::fillTriangles() const {
    std::vector<Vector2> out;
    if (type != Type::Filled) {
        addQuad(out, 0, 0, 1, 1);
        return out;
    }
    const float a = m_fillAmount;
    if (a <= 0)
        return out;
    // An origin outside 0 to 3 becomes 0, which keeps the table lookups below in bounds. Straight
    // fills start from the far side only for 1; 2 and 3 act like 0.
    const int origin = fillOrigin >= 0 && fillOrigin <= 3 ? fillOrigin : 0;
    const float turn = fillClockwise ? -1.0f : 1.0f;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (origin == 1)
                addQuad(out, 1 - a, 0, 1, 1);
            else
                addQuad(out, 0, 0, a, 1);
            break;
        case FillMethod::Vertical:
            if (origin == 1)
                addQuad(out, 0, 1 - a, 1, 1);
            else
                addQuad(out, 0, 0, 1, a);
            break;
        case FillMethod::Radial90: {
            // Corner and the direction into the square along its diagonal.
            static const Vector2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float kInward[] = {45, -45, 225, 135};
            const float half = 45;
            // Starting half the full angle back from the inward direction centres a full fill on
            // it. Origin 0, clockwise, amount 0.5 starts at 45 + 45 = 90 and sweeps -45, covering
            // the triangle (0, 0), (0, 1), (1, 1).
            addSector(out, kCorner[origin], kInward[origin] - turn * half, turn * 90 * a);
            break;
        }
        case FillMethod::Radial180: {
            static const Vector2 kEdge[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float kInward[] = {90, 0, 270, 180};
            const float half = 90;
            // Origin 0, clockwise, amount 0.5 starts at 90 + 90 = 180 and sweeps -90, which covers
            // the left half.
            addSector(out, kEdge[origin], kInward[origin] - turn * half, turn * 180 * a);
            break;
        }
        case FillMethod::Radial360: {
            static const float kStart[] = {270, 0, 90, 180};
            // The table holds the start angle itself, so nothing is taken off for half a sweep.
            addSector(out, {0.5f, 0.5f}, kStart[origin], turn * 360 * a);
            break;
        }
    }
    return out;
}

std::vector<Image::SlicedVertex> Image::slicedTriangles(const Vector2& rectSize,
                                                        const Vector2& spriteSize) const {
    std::vector<SlicedVertex> out;
    if (rectSize.x <= 0 || rectSize.y <= 0 || spriteSize.x <= 0 || spriteSize.y <= 0)
        return out;
    // Edges per axis: sprite pixels, and the same lengths on the rectangle (shrunk to fit).
    auto cuts = [](float left, float right, float rect, float sprite, float pos[4], float uv[4]) {
        // Negative borders become 0, and the right one gets at most what the left one leaves of
        // the sprite.
        left = std::clamp(left, 0.0f, sprite);
        right = std::clamp(right, 0.0f, sprite - left);
        // Borders of 30 and 30 on a rectangle 40 wide shrink by 40 / 60 to 20 each, leaving no
        // middle. The texture cuts keep the full 30, so the border art is squeezed and not
        // cropped.
        float fit = left + right > rect ? rect / (left + right) : 1.0f;
        pos[0] = 0, pos[1] = left * fit / rect, pos[2] = 1 - right * fit / rect, pos[3] = 1;
        uv[0] = 0, uv[1] = left / sprite, uv[2] = 1 - right / sprite, uv[3] = 1;
    };
    float px[4], ux[4], py[4], uy[4];
    cuts(border.x, border.z, rectSize.x, spriteSize.x, px, ux);
    cuts(border.y, border.w, rectSize.y, spriteSize.y, py, uy);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Skips strips without size, such as those of a zero border or a middle squeezed out
            // by the fit.
            if (px[i + 1] <= px[i] || py[j + 1] <= py[j])
                continue;
            SlicedVertex a{{px[i], py[j]}, {ux[i], uy[j]}}, b{{px[i + 1], py[j]}, {ux[i + 1], uy[j]}},
                c{{px[i + 1], py[j + 1]}, {ux[i + 1], uy[j + 1]}}, d{{px[i], py[j + 1]}, {ux[i], uy[j + 1]}};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return out;
}

float trianglesArea(const std::vector<Vector2>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        // The absolute value makes winding irrelevant, but overlapping triangles are counted
        // twice.
        area += 0.5f * std::fabs(u.x * v.y - u.y * v.x);
    }
    return area;
}

void FieldCodec<Image::Type>::read(const Json& j, Image::Type& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kTypeNames, "image type");
}
Json FieldCodec<Image::Type>::write(Image::Type v, SaveContext&) {
    return writeNamedEnum(v, kTypeNames);
}
void FieldCodec<Image::FillMethod>::read(const Json& j, Image::FillMethod& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kFillNames, "fill method");
}
Json FieldCodec<Image::FillMethod>::write(Image::FillMethod v, SaveContext&) {
    return writeNamedEnum(v, kFillNames);
}

}  // namespace oto
