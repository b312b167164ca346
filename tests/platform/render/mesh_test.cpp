// Meshes: the OBJ subset the tools write, bounds, copies and the checks that keep a broken mesh from
// reaching the GPU.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_gen.h"
#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Tests meshes from text or generator to use in a scene. OBJ text is parsed into submeshes with
// normals and colours, or refused with the line at fault, and the same files are then loaded
// through the resource cache. After that come the bounds arithmetic, the messages of validate(),
// and the rule that direct vertex edits must be announced with markModified(). The last test shows
// that a MeshFilter copies its shared mesh before handing it out for editing.
TEST(ObjMesh, ReadsSubmeshesInOrderOfFirstUseAndFansPolygons) {
    std::string error;
    // The fifth vertex carries a colour after its position. Negative corners count back from the
    // latest vertex: with five positions, -5 is the first, so the last face uses vertices 1, 2 and
    // 3.
    auto m = Mesh::parseObj(R"(# two quads and a triangle
v 0 0 0
v 0 1 0
v 1 1 0
v 1 0 0
v 0 0 1 1 0 0
vt 0 0
vt 0 1
vt 1 1
vt 1 0
vn 0 0 -1
usemtl paint
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl glass
f 1 5 2
usemtl paint
f -5/1 -4/2 -3/3
)",
                            "test.obj", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->subMeshCount(), 2);
    // Returning to "paint" adds to submesh 0 instead of opening a third one: 6 indices from the
    // quad and 3 from the triangle.
    EXPECT_EQ(m->GetTriangles(0).size(), size_t(9));  // the quad fanned into two, then one more
    EXPECT_EQ(m->GetTriangles(1).size(), size_t(3));
    // A submesh number out of range yields an empty list, not an error.
    EXPECT_TRUE(m->GetTriangles(7).empty());
    EXPECT_EQ(m->validate(), "");
    // Given normals are kept; faces without them get their own, from the winding.
    EXPECT_EQ(m->normals[0], Vector3(0, 0, -1));
    Vector3 n = m->normals[m->GetTriangles(1)[0]];
    EXPECT_NEAR(n.x, -1.0f, 1e-5);  // (0,0,0) (0,0,1) (0,1,0) run clockwise seen from -x
    // The one coloured vertex makes the mesh coloured; the rest are white.
    ASSERT_EQ(m->colors.size(), m->vertices.size());
    // Corner 1 of the glass face is the file's vertex 5. It is looked up through the index because
    // mesh vertices need not follow the file's numbering: vertex 1 appears with two different
    // normals here.
    EXPECT_EQ(m->colors[m->GetTriangles(1)[1]], Color(1, 0, 0, 1));
    EXPECT_EQ(m->colors[0], Color::white());
    EXPECT_EQ(m->bounds().size(), Vector3(1, 1, 1));
}

TEST(ObjMesh, FacesBeforeTheFirstMaterialKeepSubmeshZero) {
    std::string error;
    auto m = Mesh::parseObj("v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\nusemtl a\nf 1 2 3\n", "x.obj", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->subMeshCount(), 2);
    // With no coloured vertex in the file the list stays empty and is not filled with white.
    EXPECT_TRUE(m->colors.empty());
}

// OBJ text that must be refused, and a part of the error expected for it.
struct BadObj {
    const char* text;
    const char* message;
};

class BadObjFile : public ::testing::TestWithParam<BadObj> {};

TEST_P(BadObjFile, IsRefusedNamingTheLine) {
    std::string error;
    EXPECT_FALSE(Mesh::parseObj(GetParam().text, "bad.obj", error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Lines are counted from 1. In "f 1 2 3" with a single vertex, corner 1 is valid, so the error
// names corner 2, the first that is out of range. In "1/9" the position exists but the texture
// coordinate does not.
INSTANTIATE_TEST_SUITE_P(
    Files, BadObjFile,
    ::testing::Values(BadObj{"v 0 0\n", "line 1: a position needs three numbers"},
                      BadObj{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three"},
                      BadObj{"v 0 0 0\nf 1 2 3\n", "line 2: bad face corner \"2\""},
                      BadObj{"v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1/9 2 3\n", "bad face corner \"1/9\""},
                      BadObj{"v 0 0 0 1 0\n", "a vertex colour needs three numbers"},
                      BadObj{"# nothing\n", "no faces"}));

TEST(ObjMesh, LoadsFromAssetsThroughResources) {
    EngineConfig cfg;
    cfg.assetsDir = std::string(OTOPARK_FIXTURES_DIR) + "/render";
    Engine engine(std::move(cfg));
    // Declared after the engine it refers to, so it is destroyed first, while the engine still
    // exists.
    test::InstalledSystems systems{engine};
    Resources::clearCache();
    std::shared_ptr<Mesh> sign = Resources::Load<Mesh>("meshes/sign.obj");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->subMeshCount(), 2);
    EXPECT_NEAR(sign->bounds().max().y, 2.5f, 1e-6);
    // The plate faces -Z, towards a driver coming along +Z.
    EXPECT_NEAR(sign->normals[0].z, -1.0f, 1e-6);
    EXPECT_EQ(Resources::Load<Mesh>("meshes/sign.obj"), sign);  // cached
    std::string error;
    // A plain asset path given to meshFromSource ends at the same cached mesh as Resources::Load.
    EXPECT_EQ(meshFromSource("meshes/sign.obj", error), sign);
    EXPECT_FALSE(meshFromSource("meshes/missing.obj", error));
    EXPECT_NE(error.find("meshes/missing.obj"), std::string::npos);
}

TEST(Bounds, TurnedBoxGrowsToHoldItsCorners) {
    Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    // The scale applies before the turn, so the box is 2 long in its own x when it is rotated.
    Bounds turned = unit.transformed(TRS({10, 0, 0}, Quat::Euler(0, 45, 0), {2, 1, 1}));
    EXPECT_NEAR(turned.center.x, 10, 1e-5);
    // A 2 × 1 footprint turned 45°: half-extent (2 + 1) / 2 × cos 45° on both ground axes.
    EXPECT_NEAR(turned.extents.x, 1.5f * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(turned.extents.z, 1.5f * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(turned.extents.y, 0.5f, 1e-5);
    Bounds b = Bounds::fromMinMax({0, 0, 0}, {1, 1, 1});
    // Growing moves only the sides the point lies beyond: x reaches 3 and y drops to -1, while z
    // stays at 0 to 1.
    b.Encapsulate(Vector3(3, -1, 0));
    EXPECT_EQ(b.min(), Vector3(0, -1, 0));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Contains({2, 0, 0.5f}));
    EXPECT_FALSE(b.Contains({2, 0, 1.5f}));
}

TEST(Mesh, ValidateNamesWhatIsWrong) {
    auto m = meshgen::box();
    EXPECT_EQ(m->validate(), "");
    Mesh bad = *m;
    bad.normals.pop_back();
    // The box has four vertices for each of its six sides, 24 in all, so removing one normal
    // leaves 23.
    EXPECT_EQ(bad.validate(), "normals: 23 for 24 vertices");
    // Starts again from the intact box, so the missing normal does not hide the next fault.
    bad = *m;
    bad.submeshes[0].push_back(99);
    EXPECT_NE(bad.validate().find("not a multiple of 3"), std::string::npos);
    // Two more bring the index count back to a multiple of 3, so validation gets as far as the
    // range of the indices.
    bad.submeshes[0].push_back(99);
    bad.submeshes[0].push_back(99);
    EXPECT_NE(bad.validate().find("index 99 past the 24 vertices"), std::string::npos);
}

TEST(Mesh, EditsRaiseTheVersionAndMoveTheBounds) {
    auto m = meshgen::plane(2, 2);
    uint64_t v = m->version();
    for (Vector3& p : m->vertices)
        p.y += 1;
    // The vertices are edited in place through a public field, so this call is what raises the
    // version and lets bounds() follow the new positions.
    m->markModified();
    EXPECT_GT(m->version(), v);
    EXPECT_NEAR(m->bounds().center.y, 1.0f, 1e-6);
    // Without stored normals, the new ones have to come from the triangles themselves.
    m->normals.clear();
    m->RecalculateNormals();
    for (const Vector3& n : m->normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6);
}

TEST(MeshFilter, OwnCopyOnFirstUseLeavesTheSharedMeshAlone) {
    EngineConfig cfg;
    Engine engine(std::move(cfg));
    test::InstalledSystems systems{engine};
    registerRenderTypes();
    std::string error;
    std::shared_ptr<Mesh> shared = meshFromSource("gen:box?size=2,2,2", error);
    ASSERT_TRUE(shared);
    // Equal strings share one mesh, so an edit made in place would show on every object using it.
    EXPECT_EQ(meshFromSource("gen:box?size=2,2,2", error), shared);  // one per distinct string
    MeshFilter* a = GameObject::Create("A")->AddComponent<MeshFilter>();
    MeshFilter* b = GameObject::Create("B")->AddComponent<MeshFilter>();
    a->sharedMesh = b->sharedMesh = shared;
    Mesh* own = a->mesh();
    ASSERT_NE(own, shared.get());
    // The copy is made once; later calls return it with its edits.
    EXPECT_EQ(a->mesh(), own);
    own->vertices[0] = Vector3(100, 0, 0);
    own->markModified();
    EXPECT_EQ(b->sharedMesh, shared);
    // The shared box is 2 wide about the origin, so its right side stays at 1 despite the vertex
    // moved to 100 in the copy.
    EXPECT_NEAR(shared->bounds().max().x, 1.0f, 1e-6);
    EXPECT_TRUE(own->source.empty());  // no longer what "gen:box" makes
}

}  // namespace
}  // namespace oto
