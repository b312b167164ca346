// Generated meshes: the right size, closed solids facing out (a positive enclosed volume means every
// face is wound clockwise seen from outside), normals that agree with the winding, and clear errors
// for bad source strings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh_gen.h"

namespace oto {
namespace {

// Tests the mesh generators by measuring what they make instead of comparing vertex lists. Source
// strings go through meshgen::fromString, and each resulting solid is checked for size, enclosed
// volume and normals with the helpers below, which walk the index triples of every submesh. Round
// shapes are compared with the volume of their many-sided outline, so the tolerances can stay
// tight. Further tests call single generators, append and triangulate directly, and the last table
// holds strings that must be refused with a useful message.
constexpr float kPi = 3.14159265f;

// Volume enclosed by the triangles (divergence theorem); positive when they face outwards.
float signedVolume(const Mesh& m) {
    // Summed in double because the terms may be large and of opposite sign, cancelling down to a
    // small total.
    double v = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 &a = m.vertices[s[i]], &b = m.vertices[s[i + 1]], &c = m.vertices[s[i + 2]];
            // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b ×
            // c) / 6. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives
            // -1/6. On a closed mesh the parts outside the solid cancel, so its place relative to
            // the origin does not matter.
            v += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    return float(v);
}

// Fraction of triangles whose corner normals lean the way their winding faces.
float agreeingNormals(const Mesh& m) {
    size_t agree = 0, total = 0;
    for (const auto& s : m.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            // Left unnormalised: its length is twice the triangle's area, and below only its sign
            // against the normals counts.
            Vector3 face =
                glm::cross(m.vertices[s[i + 1]] - m.vertices[s[i]], m.vertices[s[i + 2]] - m.vertices[s[i]]);
            // A triangle without area has no facing, so it is left out of both counts.
            if (glm::length(face) < 1e-9f)
                continue;
            ++total;
            bool ok = true;
            for (int k = 0; k < 3; ++k)
                ok = ok && glm::dot(face, m.normals[s[i + size_t(k)]]) > 0;
            agree += ok;
        }
    // With nothing to count the result is 0, so an empty mesh fails the callers' 0.99 limit.
    return total ? float(agree) / float(total) : 0.0f;
}

// Area of a regular polygon with n corners on a circle of radius r, as n triangles of ½ r²
// sin(2π/n). For n = 4 and r = 1 that is 2, well short of the circle's π.
float polygonArea(int n, float r) {
    return 0.5f * float(n) * r * r * std::sin(2 * kPi / float(n));
}

// A source string with the measurements its mesh must have; size is the full extent along x, y and
// z.
struct SolidCase {
    const char* source;
    Vector3 size;
    float volume;     // expected enclosed volume, m³
    float tolerance;  // relative
};

class GeneratedSolid : public ::testing::TestWithParam<SolidCase> {};

TEST_P(GeneratedSolid, HasItsSizeEnclosesItsVolumeAndFacesOut) {
    const SolidCase& c = GetParam();
    std::string error;
    std::shared_ptr<Mesh> m = meshgen::fromString(c.source, error);
    // Stops the test here, since the checks below dereference the mesh.
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->validate(), "");
    EXPECT_EQ(m->source, c.source);
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.source;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.source;
    EXPECT_NEAR(size.z, c.size.z, 1e-3) << c.source;
    // The tolerance is scaled by the volume: a box of 6 m³ at 1e-4 may be off by 0.0006.
    EXPECT_NEAR(signedVolume(*m), c.volume, std::abs(c.volume) * c.tolerance) << c.source;
    EXPECT_GT(agreeingNormals(*m), 0.99f) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedSolid,
    ::testing::Values(
        SolidCase{"gen:box?size=1,2,3", {1, 2, 3}, 6.0f, 1e-4f},
        SolidCase{
            "gen:cylinder?radius=0.5&height=2&segments=64", {1, 2, 1}, polygonArea(64, 0.5f) * 2, 1e-3f},
        SolidCase{"gen:cylinder?radius=0.5&height=2&segments=16&smooth=1",
                  {1, 2, 1},
                  polygonArea(16, 0.5f) * 2,
                  1e-3f},
        SolidCase{
            "gen:cone?radius=0.5&height=0.9&segments=64", {1, 0.9f, 1}, polygonArea(64, 0.5f) * 0.3f, 1e-3f},
        SolidCase{"gen:sphere?radius=1&segments=48&rings=24", {2, 2, 2}, 4.0f / 3.0f * kPi, 0.02f},
        SolidCase{"gen:wedge?size=2,1,4", {2, 1, 4}, 4.0f, 1e-4f},
        SolidCase{"gen:ramp?size=3,0.8,5", {3, 0.8f, 5}, 6.0f, 1e-4f},
        SolidCase{"gen:tyre?radius=0.34&width=0.22&inner=0.22&bevel=0&segments=64",
                  {0.22f, 0.68f, 0.68f},
                  (polygonArea(64, 0.34f) - polygonArea(64, 0.22f)) * 0.22f,
                  1e-3f},
        // An L-shaped kerb section: area 3 m², 2 m long.
        SolidCase{"gen:extrude?points=0,0;2,0;2,1;1,1;1,2;0,2&depth=2&axis=z", {2, 2, 2}, 6.0f, 1e-4f},
        // The same outline as a car's side profile (u = z, v = y), extruded across x.
        SolidCase{"gen:extrude?points=0,0;2,0;2,1;1,1;1,2;0,2&depth=1.8&axis=x", {1.8f, 2, 2}, 5.4f, 1e-4f},
        // Clockwise outline: the generator turns it round.
        SolidCase{"gen:extrude?points=0,0;0,1;1,1;1,0&depth=1&axis=y", {1, 1, 1}, 1.0f, 1e-4f}));

TEST(MeshGen, TyreTurnsAboutXAndItsChamferKeepsItInsideItsRadius) {
    auto t = meshgen::tyre(0.34f, 0.22f, 0.22f, 0.04f, 32, true);
    EXPECT_NEAR(t->bounds().size().x, 0.22f, 1e-4);
    for (const Vector3& v : t->vertices) {
        // The wheel axis is x, so the distance from it uses y and z only.
        float r = std::sqrt(v.y * v.y + v.z * v.z);
        EXPECT_LE(r, 0.34f + 1e-4f);
        EXPECT_GE(r, 0.22f - 1e-4f);
    }
    // Only the sign is checked, because the ring formula used in the table holds for a tyre
    // without a chamfer.
    EXPECT_GT(signedVolume(*t), 0);
}

TEST(MeshGen, RimFitsInsideTheTyreItBelongsTo) {
    auto r = meshgen::rim(0.22f, 0.18f, 5, 24);
    EXPECT_EQ(r->validate(), "");
    // Extents are half sizes, so they compare with the radius, while the width below is compared
    // with a full size.
    EXPECT_LE(r->bounds().extents.y, 0.22f + 1e-3f);
    EXPECT_LE(r->bounds().extents.z, 0.22f + 1e-3f);
    EXPECT_LE(r->bounds().size().x, 0.18f + 1e-3f);
    // Five spokes plus barrel and hub: more triangles than a bare barrel.
    auto bare = meshgen::rim(0.22f, 0.18f, 0, 24);
    EXPECT_GT(r->triangleCount(), bare->triangleCount());
}

TEST(MeshGen, PlaneFacesUpAndSplitsIntoCells) {
    auto p = meshgen::plane(4, 6, 2, 3);
    // 2 × 3 cells of two triangles each make 12.
    EXPECT_EQ(p->triangleCount(), size_t(2 * 3 * 2));
    for (const Vector3& n : p->normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6);
    EXPECT_NEAR(p->bounds().size().x, 4, 1e-5);
    EXPECT_NEAR(p->bounds().size().z, 6, 1e-5);
    // Clockwise seen from above: the winding's normal points up too.
    EXPECT_GT(agreeingNormals(*p), 0.99f);
}

TEST(MeshGen, AppendMovesMeshesAndKeepsMirroredCopiesFacingOut) {
    Mesh m;
    auto box = meshgen::box({1, 1, 1});
    meshgen::append(m, *box, glm::translate(Matrix4x4(1), Vector3(5, 0, 0)));
    // Scaling by -1 on one axis reverses the winding, so append has to turn the triangles back
    // round.
    meshgen::append(m, *box, glm::scale(Matrix4x4(1), Vector3(-1, 1, 1)));  // a mirrored copy
    EXPECT_NEAR(m.bounds().max().x, 5.5f, 1e-5);
    EXPECT_NEAR(m.bounds().min().x, -0.5f, 1e-5);
    // Two unit boxes that do not touch add up to 2. If the mirrored one stayed inside out it would
    // count as -1 and the sum would be 0.
    EXPECT_NEAR(signedVolume(m), 2.0f, 1e-4);
    EXPECT_GT(agreeingNormals(m), 0.99f);
}

TEST(MeshGen, TriangulatesConcaveOutlinesIntoTheirArea) {
    // An arrow for a ground marking: concave at the shaft's shoulders.
    std::vector<Vector2> arrow = {{-0.2f, 0}, {0.2f, 0},  {0.2f, 1}, {0.5f, 1},
                                  {0, 1.6f},  {-0.5f, 1}, {-0.2f, 1}};
    std::vector<uint32_t> tris = meshgen::triangulate(arrow);
    // A simple outline of n corners splits into n - 2 triangles: seven corners give five
    // triangles, or 15 indices.
    ASSERT_EQ(tris.size(), (arrow.size() - 2) * 3);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vector2 a = arrow[tris[i]], b = arrow[tris[i + 1]], c = arrow[tris[i + 2]];
        // Twice the signed area of the triangle, positive when its corners run counter-clockwise.
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0) << "triangle " << i / 3 << " is not counter-clockwise";
        area += cross * 0.5f;
    }
    // The shaft is 0.4 × 1 and the head ½ × 1 × 0.6, together 0.7.
    EXPECT_NEAR(area, 0.4f * 1.0f + 0.5f * 1.0f * 0.6f, 1e-5);
    // Corners on one line enclose nothing, and the answer is an empty list.
    EXPECT_TRUE(meshgen::triangulate({{0, 0}, {1, 0}, {2, 0}}).empty());
}

struct BadSource {
    const char* source;
    const char* message;  // part of the error
};

class BadMeshSource : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadMeshSource, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(meshgen::fromString(GetParam().source, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // The whole source string must appear in the message as well as the reason.
    EXPECT_NE(error.find(GetParam().source), std::string::npos) << "the error names the string: " << error;
}

// Some neighbouring cases fail at different stages: "1,2" is numeric but too short for a size,
// while "a,b,c" is not numeric at all. Two points are too few for an outline, while three points
// on a line pass that count and fail for lack of area.
INSTANTIATE_TEST_SUITE_P(Strings, BadMeshSource,
                         ::testing::Values(BadSource{"gen:teapot", "unknown generator \"teapot\""},
                                           BadSource{"gen:box?size=1,2", "size needs 3 numbers"},
                                           BadSource{"gen:box?size=a,b,c", "not a list of numbers"},
                                           BadSource{"gen:box?colour=red", "unknown parameter \"colour\""},
                                           BadSource{"gen:cylinder?segments", "is not key=value"},
                                           BadSource{"gen:extrude?points=0,0;1,0&depth=1", "at least three"},
                                           BadSource{"gen:extrude?points=0,0;1,0;2,0", "no area"},
                                           BadSource{"gen:extrude?points=0,0;1,0;1,1&axis=w",
                                                     "axis must be x, y or z"},
                                           BadSource{"gen:extrude?points=0,0;1;1,1", "is not u,v"}));

}  // namespace
}  // namespace oto
