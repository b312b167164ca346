// Ray casts, sphere casts and overlaps: nearest hit, masks, triggers, layer 2 and misses.
#include <algorithm>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

// Along the +Z line at y = 1: a trigger at z 3, box A at z 5 (layer 0), box B at z 10 (layer 9),
// box C at z 15 on layer 2; the ground below.
class CastTest : public PhysicsTest {
  protected:
    // The base setup runs first, before any object is made, and the single step comes last, once
    // every layer is set. The boxes are 1 m wide, so their near faces lie at z = 2.5, 4.5, 9.5 and
    // 14.5; the expected distances below follow from these.
    void SetUp() override {
        PhysicsTest::SetUp();
        ground();
        triggerBox("T", {0, 1, 3}, {1, 1, 1});
        staticBox("A", {0, 1, 5}, {1, 1, 1});
        staticBox("B", {0, 1, 10}, {1, 1, 1})->layer = 9;
        staticBox("C", {0, 1, 15}, {1, 1, 1})->layer = Physics::IgnoreRaycastLayer;
        steps(1);
    }
};

// One ray and its expected result. The direction need not have unit length, and expectDistance is
// in metres along the ray; it is not looked at when expectHit is null.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expectHit;  // nullptr: no hit
    float expectDistance;
};

class RayCases : public CastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, HitWhatTheRulesSay) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expectHit) {
        // An unexpected hit is named in the failure message. The collider is tested first because
        // it may be null after a miss.
        EXPECT_FALSE(got) << "hit " << (hit.collider ? hit.collider->gameObject()->name : "?");
        return;
    }
    // The checks below follow hit.collider, so a miss has to end the test here.
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->name, c.expectHit);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
    // The hit point must lie on the ray at the expected distance, measured along the unit
    // direction. For direction (0, 0, 7) and distance 4.5 that is (0, 1, 4.5); a distance counted
    // in lengths of the given vector would be about 0.64 instead.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + Vec3::Normalize(c.direction) * c.expectDistance)), 0,
                1e-3f);
}

const QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobal;
const QueryTriggerInteraction kNoTriggers = QueryTriggerInteraction::Ignore;
const float kInf = Mathf::Infinity;

INSTANTIATE_TEST_SUITE_P(
    Table, RayCases,
    ::testing::Values(
        RayCase{"nearest is the trigger",
                {0, 1, 0},
                {0, 0, 1},
                kInf,
                Physics::DefaultRaycastLayers,
                kGlobal,
                "T",
                2.5f},
        RayCase{"triggers ignored",
                {0, 1, 0},
                {0, 0, 1},
                kInf,
                Physics::DefaultRaycastLayers,
                kNoTriggers,
                "A",
                4.5f},
        RayCase{"unnormalised direction",
                {0, 1, 0},
                {0, 0, 7},
                kInf,
                Physics::DefaultRaycastLayers,
                kNoTriggers,
                "A",
                4.5f},
        RayCase{"mask of layer 9 only", {0, 1, 0}, {0, 0, 1}, kInf, 1 << 9, kGlobal, "B", 9.5f},
        RayCase{
            "too short", {0, 1, 0}, {0, 0, 1}, 3.0f, Physics::DefaultRaycastLayers, kNoTriggers, nullptr, 0},
        RayCase{"layer 2 skipped by default",
                {0, 1, 12},
                {0, 0, 1},
                kInf,
                Physics::DefaultRaycastLayers,
                kGlobal,
                nullptr,
                0},
        RayCase{
            "layer 2 hit when asked", {0, 1, 12}, {0, 0, 1}, kInf, Physics::AllLayers, kGlobal, "C", 2.5f},
        RayCase{"nothing up there", {0, 1, 0}, {0, 1, 0}, kInf, Physics::AllLayers, kGlobal, nullptr, 0},
        RayCase{
            "down to the ground", {0, 1, 0}, {0, -1, 0}, kInf, Physics::AllLayers, kGlobal, "Ground", 1.0f},
        RayCase{"from inside A, A is not hit",
                {0, 1, 5},
                {0, 0, 1},
                kInf,
                Physics::DefaultRaycastLayers,
                kGlobal,
                "B",
                4.5f},
        RayCase{"zero direction", {0, 1, 0}, {0, 0, 0}, kInf, Physics::AllLayers, kGlobal, nullptr, 0}),
    [](const ::testing::TestParamInfo<RayCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
        // commas become underscores. Two case names must not differ only in such characters, or
        // they would end up the same.
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST_F(CastTest, HitNormalFacesTheRay) {
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers, kNoTriggers));
    // The ray travels along +Z and meets the near face, whose outward normal points back along -Z.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // A static box has no rigidbody, so the hit's transform is the collider's own. With a body it
    // is the body's transform, as the two-collider test below checks.
    EXPECT_EQ(hit.transform(), hit.collider->transform());
}

// With the global setting off, a ray that leaves the trigger argument out passes through T and
// reaches A. An explicit Collide in the call overrides the setting, and T is hit again.
TEST_F(CastTest, GlobalTriggerSettingDecidesForUseGlobal) {
    Physics::setQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "A");
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "T");
}

// No step runs between a layer change and the next cast, so a query must take account of the new
// layer at once. Setting the layer back to 0 makes A hittable again.
TEST_F(CastTest, ChangingALayerAtRunTimeChangesWhatCastsHit) {
    GameObject* a = GameObject::Find("A");
    RaycastHit hit;
    a->layer = Physics::IgnoreRaycastLayer;
    ASSERT_TRUE(
        Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers, kNoTriggers));
    EXPECT_EQ(hit.collider->gameObject()->name, "B");
    a->layer = 0;
    ASSERT_TRUE(
        Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers, kNoTriggers));
    EXPECT_EQ(hit.collider->gameObject()->name, "A");
}

TEST_F(CastTest, ABodysCollidersOnLayer2AreSkippedOneByOne) {
    // A body with two colliders; only the front one is moved to layer 2, as a car does with its own.
    GameObject* carObj = object("Car", {5, 1, 0});
    // Without gravity the step below leaves the body at y = 1, in line with the rays.
    carObj->AddComponent<Rigidbody>()->setUseGravity(false);
    GameObject* front = GameObject::Create("Front");
    front->transform()->SetParent(carObj->transform(), false);
    // The two child boxes leave a gap between them: the front one spans z from 0.5 to 1.5, the
    // back one from -1.5 to -0.5.
    front->transform()->setLocalPosition({0, 0, 1});
    front->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    GameObject* back = GameObject::Create("Back");
    back->transform()->SetParent(carObj->transform(), false);
    back->transform()->setLocalPosition({0, 0, -1});
    back->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 1, 5}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), front);
    // The collider is on a child, yet the hit reports the rigidbody on the parent, and the
    // transform of that body and not of the child.
    EXPECT_EQ(hit.rigidbody(), carObj->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), carObj->transform());
    front->layer = Physics::IgnoreRaycastLayer;
    ASSERT_TRUE(Physics::Raycast({5, 1, 5}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), back);
    // From z = 5 to the back box's near face at -0.5 is 5.5 m. The ray has passed through the
    // front box, which belongs to the same body, so layers are judged per collider and not per
    // body.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    back->layer = Physics::IgnoreRaycastLayer;
    // Eight metres reach z = -3, well beyond the back box, so only its layer can explain the miss.
    EXPECT_FALSE(Physics::Raycast({5, 1, 5}, {0, 0, -1}, 8.0f));
}

// AllLayers is needed for C, which is on layer 2 and left out by default. The trigger T is listed
// as well, since the call does not exclude triggers.
TEST_F(CastTest, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, kInf, Physics::AllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
        names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"T", "A", "B", "C"}));
    // Neighbours must be strictly further apart along the ray, here 2.5, 4.5, 9.5 and 14.5.
    // Starting at 1 keeps i - 1 in range, also for an empty list.
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(CastTest, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.4f, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers,
                                    kNoTriggers));
    EXPECT_EQ(hit.collider->gameObject()->name, "A");
    // The distance is how far the sphere's centre travels, so it stops one radius short of the
    // face, at 4.1. The hit point lies on the box itself, at z = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f - 0.4f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    // A sphere passing beside the boxes hits nothing; one overlapping A at the start skips it.
    EXPECT_FALSE(Physics::SphereCast({3, 1, 0}, 0.4f, {0, 0, 1}, hit, 20, Physics::AllLayers));
    // The sphere starts at A's centre, so A is passed over and B is the first hit.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 5}, 0.4f, {0, 0, 1}, hit, kInf, Physics::DefaultRaycastLayers,
                                    kNoTriggers));
    EXPECT_EQ(hit.collider->gameObject()->name, "B");
}

// Diagonal sweeps past the edge of a lone box, just grazing it or just missing it: what a sphere
// touches does not depend on how far from the box its path's bounds reach.
TEST_F(PhysicsTest, DiagonalSphereSweepsGrazeOrMissABoxByItsRadius) {
    // The plain fixture is used here, without the row of boxes and the ground, so the post is the
    // only thing the sweep can meet.
    staticBox("Post", {0, 0, 0}, {1, 1, 1});  // faces at ±0.5
    struct Case {
        float side;  // distance of the path from the box's +x face, m
        bool hits;
    };
    // The sphere's radius is 0.4, so a path 0.39 m beside the face touches the box and one at 0.41
    // m misses it. The other two values cover a path in the plane of the face and one far outside.
    for (const Case& c : {Case{0.39f, true}, Case{0.41f, false}, Case{0.0f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "path " << c.side << " m beside the box");
        const float x = 0.5f + c.side;
        // The path keeps x fixed and crosses y and z diagonally, so its bounding box is 12 m by 12
        // m in those axes and much larger than the strip that the sphere really sweeps.
        const Vector3 from(x, -6, -6), to(x, 6, 6);
        RaycastHit hit;
        // The direction is not normalised; its length is passed separately as the range, about 17
        // m, so the sweep ends at the far point.
        EXPECT_EQ(Physics::SphereCast(from, 0.4f, to - from, hit, glm::length(to - from)), c.hits);
        // Among the cases only the path at 0.39 m gets this far. Its centre runs at x = 0.89, so
        // the nearest part of the box is at x = 0.5.
        if (c.hits && c.side > 0) {
            EXPECT_NEAR(hit.point.x, 0.5f, 0.02f) << "it touches the box's edge on that side";
        }
    }
}

TEST_F(CastTest, OverlapSphereFindsWhatTouchesIt) {
    // Keeps the order in which the query returned the colliders, so the comparisons below check
    // the order as well as the content.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject()->name);
        return out;
    };
    // The sphere reaches from z = 3.2 to 4.8, which overlaps the end of T at 3.5 and the start of
    // A at 4.5. Its lowest point is at y = 0.2, clear of the ground.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 4}, 0.8f)), (std::vector<std::string>{"T", "A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 4}, 0.8f, Physics::AllLayers, kNoTriggers)),
              (std::vector<std::string>{"A"}));
    // This sphere lies wholly within A and touches none of its faces.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 5}, 0.1f)), (std::vector<std::string>{"A"}))
        << "inside counts";
    // It covers z from 7 to 8, in the gap between A, which ends at 5.5, and B, which starts at
    // 9.5.
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 7.5f}, 0.5f).empty());
    // The mask holds every layer except 9, which is B's, and nothing else is within reach.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 10}, 0.5f, ~(1 << 9))), (std::vector<std::string>{}));
}

TEST_F(PhysicsTest, RayHitsATriangleMeshRamp) {
    // A ramp rising 1 m over 4 m along +Z, 4 m wide: two triangles.
    auto mesh =
        std::make_shared<CollisionMesh>(std::vector<Vector3>{{-2, 0, 0}, {2, 0, 0}, {2, 1, 4}, {-2, 1, 4}},
                                        std::vector<int>{0, 3, 2, 0, 2, 1});
    GameObject* ramp = object("Ramp", {0, 0, 10});
    ramp->AddComponent<MeshCollider>()->setSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 12}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), ramp);
    // The ray comes down at z = 12, 2 m along a ramp that starts at z = 10 and rises 1 m over 4 m,
    // so it lands at a height of 0.5.
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    Vector3 slopeNormal = Vec3::Normalize({0, 4, -1});
    // Both vectors have unit length, so a dot product of 1 means the same direction and not just
    // the same line. The corner order decides the side: for the first triangle the edges' cross
    // product is (0, 16, -4), which points up.
    EXPECT_NEAR(glm::dot(hit.normal, slopeNormal), 1.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    // Scaled twice as high, the same spot is twice as high.
    ramp->transform()->setLocalScale({1, 2, 1});
    // The step runs after the new scale is set and before the next ray, so the ray is cast against
    // the stretched mesh.
    steps(1);
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 12}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace oto::test

namespace oto::test {
namespace {

TEST_F(PhysicsTest, CapsulesAndSpheresAreHitOnTheirSurfaceAndNotFromInside) {
    GameObject* post = object("Post", {0, 2, 10});
    auto* capsule = post->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    // The height includes both round ends. With a radius of 0.5 the straight part therefore runs
    // from y = 0.5 to 3.5.
    capsule->setHeight(4);  // along Y: from y = 0 to y = 4
    GameObject* ball = object("Ball", {0, 2.5f, 20});
    ball->AddComponent<SphereCollider>()->setRadius(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), post);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 3.9f, 0}, {0, 0, 1}, hit)) << "the rounded top";
    // At y = 3.9 the ray is 0.4 above the centre of the top cap, where the cap's half width is
    // √(0.25 - 0.16) = 0.3. It enters near z = 9.7, later than on the straight side.
    EXPECT_GT(hit.distance, 9.5f);
    ASSERT_TRUE(Physics::Raycast({0, 3, 10}, {0, 0, 1}, hit)) << "from inside the post";
    EXPECT_EQ(hit.collider->gameObject(), ball);
    // Half a radius above the ball's centre: in at z = 20 − √0.75, the normal half up, mostly back.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.75f), 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - Vector3(0, 0.5f, -std::sqrt(0.75f))), 0, 1e-3f);
    // The ray starts at the ball's centre and nothing stands beyond it, so a hit could only come
    // from the ball's inner surface.
    EXPECT_FALSE(Physics::Raycast({0, 2.5f, 20}, {0, 0, 1}, 30.0f)) << "from inside the ball";
}

}  // namespace
}  // namespace oto::test
