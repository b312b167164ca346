// The world as an engine system: installing it, counts, the debug-drawing hook, the layer matrix.
#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

using WorldTest = PhysicsTest;

// Counts the calls and ignores positions and colours, so the drawing test can set lower bounds
// without depending on where or in what order things are drawn.
class CountingDraw : public PhysicsDebugDraw {
  public:
    int lines = 0, contacts = 0;
    void drawLine(const Vector3&, const Vector3&, const Color&) override { ++lines; }
    void drawContact(const Vector3&, const Vector3&, float, const Color&) override { ++contacts; }
};

TEST_F(WorldTest, InstallingTwiceGivesTheSameWorld) {
    EXPECT_EQ(&PhysicsWorld::install(*engine), world);
    EXPECT_EQ(&PhysicsWorld::current(), world);
    EXPECT_EQ(PhysicsWorld::find(), world);
}

TEST_F(WorldTest, CountsFollowRegistration) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    EXPECT_EQ(world->bodyCount(), 1);
    EXPECT_EQ(world->colliderCount(), 6);  // ground, shell, four wheels
    c.body->gameObject()->SetActive(false);
    EXPECT_EQ(world->bodyCount(), 0);
    // Deactivating the car takes out its shell and four wheels with the body: 6 - 5 leaves the
    // ground.
    EXPECT_EQ(world->colliderCount(), 1);
    c.body->gameObject()->SetActive(true);
    steps(100);
    EXPECT_EQ(world->stepCount(), 100);
    EXPECT_TRUE(c.wheels[0]->isGrounded());
}

TEST_F(WorldTest, DebugDrawingShowsCollidersWheelRaysAndContacts) {
    ground();
    car({0, 0.6f, 0}, 1200);
    bodyBox("Crate", {5, 0.5f, 0}, {1, 1, 1}, 5);
    steps(20);
    CountingDraw draw;
    world->debugDraw(draw);
    // A box has 12 edges, so ground, car shell and crate give 36 lines and the wheel rays make it
    // 40. It is a lower bound: extra lines are allowed.
    EXPECT_GE(draw.lines, 3 * 12 + 4) << "three boxes' edges and the four wheel rays";
    EXPECT_GE(draw.contacts, 4 + 1) << "wheel contacts and the crate on the ground";
}

TEST_F(WorldTest, LayersOutsideTheMatrixAreRefused) {
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_EQ(errorLines(), 1);
    // 40 wraps to 8 in a 32-bit shift (40 - 32), so a call that was not refused could have set the
    // pair 3 and 8 instead.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 8));
    Physics::IgnoreLayerCollision(3, 8);
    // Asked with the layers swapped: the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 3));
    Physics::IgnoreLayerCollision(3, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 8));
}

TEST_F(WorldTest, ALayerChangedAtRunTimeChangesWhatCollides) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* floor = staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    crate->gameObject()->layer = 8;
    steps(20);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f) << "layer 8 and layer 0 collide";
    floor->layer = 9;
    // The crate has been lying still and may be asleep, so the test wakes it and does not count on
    // the layer change to do that.
    crate->WakeUp();
    steps(20);
    EXPECT_LT(crate->position().y, 0.0f) << "layers 8 and 9 do not: it falls through";
}

TEST_F(WorldTest, ATriangleMeshUnderABodyIsLeftOutWithAnError) {
    GameObject* go = object("Cart", {0, 5, 0});
    go->AddComponent<Rigidbody>();
    auto mesh = std::make_shared<CollisionMesh>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                std::vector<int>{0, 1, 2});
    go->AddComponent<MeshCollider>()->setSharedMesh(mesh);
    EXPECT_TRUE(Log::contains("\"Cart\"", LogLevel::Error));
    // The ray runs from y = 10 down to y = -10 and would cross the triangle at y = 5, as 0.2 + 0.2
    // is less than 1. A miss therefore means the mesh never became a collider.
    EXPECT_FALSE(Physics::Raycast({0.2f, 10, 0.2f}, {0, -1, 0}, 20.0f));
}

TEST_F(WorldTest, MovingAStaticColliderWakesWhatRestsOnIt) {
    GameObject* shelf = staticBox("Shelf", {0, 1, 0}, {2, 0.2f, 2});
    // The shelf's top is at 1 + 0.1 = 1.1, so a crate 1 high rests with its centre at 1.6.
    Rigidbody* crate = bodyBox("Crate", {0, 1.6f, 0}, {1, 1, 1}, 5);
    steps(150);
    // An assertion, because a crate still awake would fall without being woken and the rest would
    // prove nothing.
    ASSERT_TRUE(crate->IsSleeping());
    shelf->transform()->setPosition({0, -10, 0});
    steps(30);
    EXPECT_LT(crate->position().y, 0.5f) << "woken, it falls";
}

}  // namespace
}  // namespace oto::test
