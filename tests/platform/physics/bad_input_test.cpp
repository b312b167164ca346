// Non-finite values are refused with one error line and the body keeps its state; broken sizes and
// content are errors that name the object or the file.
#include <cmath>
#include <cstring>
#include <functional>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

const float kNaN = std::nanf("");
const float kInf = Mathf::Infinity;

// One way of handing a body a bad value. The name becomes the tail of the generated test name, so
// it must be unique in the table and hold only letters, digits or underscores.
struct BadCall {
    const char* name;
    std::function<void(Rigidbody&)> call;
};

class NonFiniteInput : public PhysicsTest, public ::testing::WithParamInterface<BadCall> {};

// Compares the raw bytes, with no tolerance: a difference in the last bit fails, and +0 and -0
// count as different. Two runs of the same simulation from the same state should agree this
// closely.
bool sameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_P(NonFiniteInput, IsRefusedWithOneErrorAndTheBodyKeepsItsState) {
    // Two identical bodies in the same place on layers that ignore each other; only one gets the bad
    // call. After the steps both must match to the bit.
    Physics::IgnoreLayerCollision(8, 9);
    // Name, place and the numbers after it must stay the same for both bodies apart from the name,
    // because the twin serves as the expected result.
    Rigidbody* hit = bodySphere("Hit", {0, 10, 0}, 0.5f, 2);
    Rigidbody* twin = bodySphere("Twin", {0, 10, 0}, 0.5f, 2);
    // These must be the two layers passed to IgnoreLayerCollision above. The spheres overlap
    // completely, so contact between them would push them apart and spoil the comparison.
    hit->gameObject()->layer = 8;
    twin->gameObject()->layer = 9;
    for (Rigidbody* rb : {hit, twin}) {
        // Moving and spinning before the bad call means that a body reset to rest, rather than
        // left alone, also fails the comparison.
        rb->setVelocity({1, 2, 3});
        rb->setAngularVelocity({0.5f, 0, 0});
    }
    steps(3);
    // Drops whatever setup and the first steps logged, so the count below covers only the bad call
    // and the steps after it.
    Log::clear();
    GetParam().call(*hit);
    // Stepping again before checking gives a stored bad value time to spread into velocity or
    // position. It also lets an error that is raised only while stepping be counted, and a
    // repeated one show up as more than one line.
    steps(3);
    EXPECT_EQ(errorLines(), 1);
    EXPECT_TRUE(Log::contains("\"Hit\"", LogLevel::Error)) << "the line names the object";
    EXPECT_TRUE(sameBits(hit->velocity(), twin->velocity()));
    EXPECT_TRUE(sameBits(hit->angularVelocity(), twin->angularVelocity()));
    EXPECT_TRUE(sameBits(hit->position(), twin->position()));
    // The transform is checked apart from the body because one case writes to it directly. After
    // the steps it must be back on the twin's path.
    EXPECT_TRUE(sameBits(hit->transform()->position(), twin->transform()->position()));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NonFiniteInput,
    ::testing::Values(BadCall{"AddForceNaN",
                              [](Rigidbody& rb) {
                                  rb.AddForce({kNaN, 0, 0});
                              }},
                      BadCall{"AddForceInfinite",
                              [](Rigidbody& rb) {
                                  rb.AddForce({0, kInf, 0}, ForceMode::Impulse);
                              }},
                      BadCall{"AddForceAtNaNPosition",
                              [](Rigidbody& rb) {
                                  // The force itself is finite and only the point it acts at is
                                  // NaN, so checking the force alone would not be enough.
                                  rb.AddForceAtPosition({1, 0, 0}, {0, kNaN, 0});
                              }},
                      BadCall{"AddTorqueNaN",
                              [](Rigidbody& rb) {
                                  rb.AddTorque({0, 0, kNaN});
                              }},
                      BadCall{"AddRelativeForceInfinite",
                              [](Rigidbody& rb) {
                                  rb.AddRelativeForce({-kInf, 0, 0});
                              }},
                      BadCall{"SetVelocityNaN",
                              [](Rigidbody& rb) {
                                  rb.setVelocity({kNaN, kNaN, kNaN});
                              }},
                      BadCall{"SetAngularVelocityInfinite",
                              [](Rigidbody& rb) {
                                  rb.setAngularVelocity({kInf, 0, 0});
                              }},
                      BadCall{"SetPositionInfinite",
                              [](Rigidbody& rb) {
                                  rb.setPosition({0, kInf, 0});
                              }},
                      BadCall{"MovePositionNaN",
                              [](Rigidbody& rb) {
                                  rb.MovePosition({kNaN, 0, 0});
                              }},
                      BadCall{"MoveRotationNaN",
                              [](Rigidbody& rb) { rb.MoveRotation(Quaternion(kNaN, 0, 0, 0)); }},
                      BadCall{"CentreOfMassNaN",
                              [](Rigidbody& rb) {
                                  rb.setCenterOfMass({kNaN, 0, 0});
                              }},
                      BadCall{"TransformMovedToNaN",
                              [](Rigidbody& rb) {
                                  // This case goes through the transform and not through a
                                  // Rigidbody method, so the checks in the body's own setters do
                                  // not see it.
                                  rb.transform()->setPosition({kNaN, 0, 0});
                              }}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

// Two wheels get one bad value each and keep it for 50 steps. Two error lines in total show that
// each value is reported once; a report on every step would give 100.
TEST_F(PhysicsTest, NonFiniteWheelInputIsReportedOnceAndReadAsZero) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    c.wheels[0]->motorTorque = kNaN;
    c.wheels[1]->steerAngle = kInf;
    steps(50);
    EXPECT_EQ(errorLines(), 2);
    EXPECT_TRUE(Vec3::IsFinite(c.body->position()));
    EXPECT_TRUE(c.wheels[1]->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(c.wheels[1]->GetGroundHit(hit));
    // The wheel with the infinite steering angle still points straight along +Z, which is what an
    // angle of zero gives. A NaN direction would fail here too, since EXPECT_NEAR does not accept
    // NaN.
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderOfNoSizeMadeInCodeIsAnErrorNamingTheObjectAndIsLeftOut) {
    GameObject* parent = object("Level", {0, 0, 0});
    GameObject* wall = GameObject::Create("Wall");
    // Passing false keeps the local pose, so the wall sits at its parent's origin. Being a child
    // also makes the expected name a path, \"Level/Wall\", and not just \"Wall\".
    wall->transform()->SetParent(parent->transform(), false);
    wall->AddComponent<BoxCollider>()->setSize({0, 2, 2});
    GameObject* ball = object("Ball", {5, 0, 0});
    ball->AddComponent<SphereCollider>()->setRadius(-1);
    steps(1);
    EXPECT_TRUE(Log::contains("\"Level/Wall\"", LogLevel::Error));
    EXPECT_TRUE(Log::contains("\"Ball\"", LogLevel::Error));
    // The ray runs along the x axis from -5 to 15, through the wall's place at 0 and the ball's at
    // 5. A miss therefore shows that both colliders were left out.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20.0f));
    // With a valid size the wall spans x from -0.5 to 0.5. No step runs before the next ray, so
    // the corrected collider has to be back in time for the query itself.
    wall->GetComponent<BoxCollider>()->setSize({1, 2, 2});
    EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20.0f)) << "fixed, it is back";
}

// One scene that must not load. The component text is pasted into a larger JSON document, so it
// has to be a complete object.
struct BadScene {
    const char* name;
    const char* component;  // the component JSON on an object named "Broken" under "Level"
    const char* mentions;   // text the error line must hold
};

class BadSceneContent : public PhysicsTest, public ::testing::WithParamInterface<BadScene> {};

// The scene is built in memory around the component under test. The path given to the loader is
// the file name that the error is expected to quote.
TEST_P(BadSceneContent, FailsTheLoadNamingTheFileAndTheObject) {
    Json scene = Json::parse(std::string(R"({"name": "t", "objects": [{"name": "Level", "children": [
        {"name": "Broken", "components": [)") +
                             GetParam().component + "]}]}]}");
    EXPECT_FALSE(engine->loadSceneFromJson(scene, "scenes/broken_physics.json"));
    EXPECT_TRUE(Log::contains("broken_physics.json", LogLevel::Error));
    // This search is separate from the one above, so the file name and the detail may stand in the
    // same error line or in different ones.
    EXPECT_TRUE(Log::contains(GetParam().mentions, LogLevel::Error));
}

// The expected texts vary on purpose: some cases look for the object's path, others for the faulty
// field, the bad index or the missing asset. In the mesh case three vertices allow indices 0 to 2,
// so 7 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneContent,
    ::testing::Values(
        BadScene{"BoxOfZeroSize", R"({"type": "BoxCollider", "size": [0, 1, 1]})", "\"Level/Broken\""},
        BadScene{"BoxOfNegativeSize", R"({"type": "BoxCollider", "size": [1, -1, 1]})", "size"},
        BadScene{"SphereOfZeroRadius", R"({"type": "SphereCollider", "radius": 0})", "\"Level/Broken\""},
        BadScene{"CapsuleOfNegativeHeight", R"({"type": "CapsuleCollider", "height": -2})", "height"},
        BadScene{"MeshWithABadIndex",
                 R"({"type": "MeshCollider", "sharedMesh": {"vertices": [[0,0,0],[1,0,0],[0,0,1]],
                                   "triangles": [0, 1, 7]}})",
                 "outside the 3 vertices"},
        BadScene{"MissingMaterialAsset", R"({"type": "BoxCollider", "sharedMaterial": "physics/none.json"})",
                 "physics/none.json"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oto::test
