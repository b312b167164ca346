// A town's worth of static colliders: thousands of plain boxes that never move. Each must still be
// seen by name, tag and layer in casts, contacts and triggers, and follow being switched off, moved
// and switched back on, exactly as a lone one does.
#include <algorithm>
#include <string>

#include "physics_test_support.h"
#include "platform/core/transform.h"
#include "platform/physics/bounds_query.h"

namespace oto::test {
namespace {

// A 60 by 60 grid of 1 m blocks 4 m apart (3,600 statics) on the ground, x and z from 4 to 240;
// every tenth block is tagged "Wall", the block at row 7, column 7 sits on layer 9.
class StaticTown : public PhysicsTest {
  protected:
    // Blocks in a row, and rows in the grid. The gap is measured from centre to centre, which
    // leaves 3 m clear between the faces of neighbours.
    static constexpr int kSide = 60;
    static constexpr float kGap = 4;

    void SetUp() override {
        PhysicsTest::SetUp();
        ground(0, {600, 1, 600});
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                GameObject* b = staticBox(blockName(r, c), spot(r, c), {1, 1, 1});
                // The row length is a multiple of ten, so the tagged blocks line up in whole
                // columns: 0, 10, 20 and so on to 50. Block 42,0 is number 2520 and tagged; block
                // 31,17 is number 1877 and not.
                if ((r * kSide + c) % 10 == 0)
                    b->tag = "Wall";
            }
        // Set after the collider was made, so the casts below also check that a later change of
        // layer is noticed.
        GameObject::Find(blockName(7, 7))->layer = 9;
        steps(1);
    }
    static std::string blockName(int r, int c) {
        return "Block " + std::to_string(r) + "," + std::to_string(c);
    }
    // Columns run along X and rows along Z, the reverse of the argument order: spot(7, 8) is (36,
    // 0.5, 32). A height of 0.5 stands a 1 m block on y = 0.
    static Vector3 spot(int r, int c) { return {kGap * float(c + 1), 0.5f, kGap * float(r + 1)}; }
};

struct TownRay {
    const char* name;
    int row, col;  // the ray starts 2 m before this block along +X, at its height
    int mask;
    const char* expect;  // the block hit, nullptr: none
    const char* tag;
    // From the ray's start to the near face: 2 m to the centre less half a block is 1.5.
    float distance;
};

// SetUp runs for each row of the table, so each ray meets a newly built town.
class TownRays : public StaticTown, public ::testing::WithParamInterface<TownRay> {};

TEST_P(TownRays, HitTheBlockInFrontByNameAndTag) {
    const TownRay& c = GetParam();
    // Half-way between two columns, so the ray starts outside both blocks and cannot be answered
    // by the one behind it.
    Vector3 from = spot(c.row, c.col) - Vector3(2, 0, 0);
    RaycastHit hit;
    bool got = Physics::Raycast(from, {1, 0, 0}, hit, 100, c.mask);
    if (!c.expect) {
        // The streamed text is evaluated only when the check fails, which means something was hit
        // and the collider is there to read.
        EXPECT_FALSE(got) << "hit " << hit.collider->gameObject()->name;
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->name, c.expect);
    EXPECT_EQ(hit.collider->gameObject()->tag, c.tag);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

// The two rows for block 7,7 use opposite masks from the same start at x = 30. With layer 9 left
// out the ray passes through to block 7,8, centred at x = 36, whose face at 35.5 is 5.5 m away.
INSTANTIATE_TEST_SUITE_P(
    Table, TownRays,
    ::testing::Values(
        TownRay{"first block of the town", 0, 0, Physics::DefaultRaycastLayers, "Block 0,0", "Wall", 1.5f},
        TownRay{"a block deep inside", 31, 17, Physics::DefaultRaycastLayers, "Block 31,17", "Untagged",
                1.5f},
        TownRay{"a tagged one deep inside", 42, 0, Physics::DefaultRaycastLayers, "Block 42,0", "Wall", 1.5f},
        TownRay{"the last corner", 59, 59, Physics::DefaultRaycastLayers, "Block 59,59", "Untagged", 1.5f},
        TownRay{"the layer-9 block in the mask", 7, 7, 1 << 9, "Block 7,7", "Untagged", 1.5f},
        TownRay{"the layer-9 block left out: the next one", 7, 7, ~(1 << 9), "Block 7,8", "Untagged", 5.5f},
        TownRay{"a mask of no layer the town has", 3, 3, 1 << 12, nullptr, "", 0}));

TEST_F(StaticTown, SphereCastsAndOverlapsNameTheBlocksTheyMeet) {
    RaycastHit hit;
    // The centre travels 3 m less half a block less the radius: 3 - 0.5 - 0.4 = 2.1. Starting any
    // farther back would soon touch the row behind, whose face is 0.1 m from the sphere here.
    ASSERT_TRUE(Physics::SphereCast(spot(20, 30) + Vector3(0, 0.1f, -3), 0.4f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "Block 20,30");
    EXPECT_NEAR(hit.distance, 2.1f, 1e-2f);

    // The centre lies between columns 10 and 11, 1.5 m from either face and so within 2.2. The
    // nearest blocks of the next rows are about 3.8 m off. The ground is in reach as well, hence
    // the filter below.
    std::vector<Collider*> near = Physics::OverlapSphere(
        spot(10, 10) + Vector3(2, 0, 0), 2.2f, ~Physics::IgnoreRaycastMask, QueryTriggerInteraction::Ignore);
    std::vector<std::string> names;
    for (Collider* c : near)
        if (c->gameObject()->name != "Ground")
            names.push_back(c->gameObject()->name);
    // Sorted so that the check does not depend on the order in which the query returns its hits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Block 10,10", "Block 10,11"}));
}

TEST_F(StaticTown, ABodyHittingABlockIsToldWhichAndTheBlockIsToldByWhom) {
    GameObject* target = GameObject::Find(blockName(50, 20));  // (50·60 + 20) % 10 == 0: tagged
    auto* blockLog = target->AddComponent<ContactLog>();
    Rigidbody* ball = bodySphere("Ball", spot(50, 20) + Vector3(-2.5f, 0, 0), 0.4f, 1);
    ball->setUseGravity(false);  // clear of the ground: the block is all it meets
    ball->setVelocity({5, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    // The gap is 2.5 - 0.4 - 0.5 = 1.6 m, which takes 0.32 s at 5 m/s, or 16 of these 40 steps.
    steps(40);
    int enters = 0;
    // The log keeps events and otherTags side by side, so one index reads the name and the tag of
    // the same contact.
    for (size_t i = 0; i < ballLog->events.size(); ++i)
        if (ballLog->events[i] == "CollisionEnter:" + blockName(50, 20)) {
            ++enters;
            EXPECT_EQ(ballLog->otherTags[i], "Wall");
        }
    EXPECT_EQ(enters, 1);
    ASSERT_EQ(blockLog->count("CollisionEnter"), 1);
    EXPECT_EQ(blockLog->last("CollisionEnter")->rigidbody, ball);
    // Half a block plus the ball's radius is 0.9, the distance between centres at which they
    // touch.
    EXPECT_LT(ball->position().x, spot(50, 20).x - 0.9f) << "stopped by the block";
    EXPECT_EQ(std::count(ballLog->events.begin(), ballLog->events.end(), "CollisionEnter:Block 50,21"), 0);
}

TEST_F(StaticTown, ATriggerAmongTheBlocksSeesABodyPassThrough) {
    BoxCollider* zone = triggerBox("Zone", spot(5, 5) + Vector3(2, 0, 0), {1, 3, 3});
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = bodySphere("Ball", spot(5, 5) + Vector3(2, 0.5f, -5), 0.3f, 1);
    ball->setUseGravity(false);
    ball->setVelocity({0, 0, 5});
    // The zone spans 1.5 m either side of its centre along Z. The ball comes in after about 32
    // steps and is out after about 68, so 120 cover both. The whole list is compared, so a touch
    // on a block or an event from the ground would fail too.
    steps(120);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
}

TEST_F(StaticTown, BlocksSwitchedOffMovedAndBackAreSeenWhereTheyAre) {
    GameObject* block = GameObject::Find(blockName(30, 30));
    const Vector3 from = spot(30, 30) - Vector3(2, 0, 0);
    RaycastHit hit;
    // A crate resting on the block falls when it goes.
    Rigidbody* crate = bodyBox("Crate", spot(30, 30) + Vector3(0, 0.75f, 0), {0.5f, 0.5f, 0.5f}, 2);
    steps(120);
    // Block top at 1 plus half the crate, 0.25. The fall below proves nothing unless the crate was
    // really resting there.
    ASSERT_NEAR(crate->position().y, 1.25f, 0.02f);

    // The ray follows with no step between, so switching off must reach the queries at once; the
    // same goes for switching on below.
    block->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(from, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Block 30,31") << "the ray goes on to the next block";
    steps(60);
    EXPECT_LT(crate->position().y, 0.5f) << "the crate fell to the ground";

    // The fallen crate lies where the block comes back, but the block's face is nearer to the
    // ray's start, so the block is still the first hit.
    block->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(from, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Block 30,30");

    block->transform()->setPosition(spot(30, 30) + Vector3(0, 0, 2));  // half-way to the next row
    // The cast comes after a step here, which gives the world the chance to take over the new
    // position.
    steps(1);
    ASSERT_TRUE(Physics::Raycast(from, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Block 30,31") << "nothing left where it stood";
    ASSERT_TRUE(Physics::Raycast(from + Vector3(0, 0, 2), {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Block 30,30");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    Destroy(block);
    steps(1);
    // The lane between two rows holds no other block, so once this one is gone the ray has nothing
    // to meet.
    EXPECT_FALSE(Physics::Raycast(from + Vector3(0, 0, 2), {1, 0, 0}, hit, 100));
}

TEST_F(StaticTown, ABoundsLookFindsWhatACastThroughTheBoxCouldHit) {
    BoxCollider* zone = triggerBox("Zone", spot(2, 2) + Vector3(2, 0, 0), {0.5f, 0.5f, 0.5f});
    Rigidbody* crate = bodyBox("Crate", spot(4, 4) + Vector3(2, 0, 0), {0.5f, 0.5f, 0.5f}, 1);
    // Keeps the crate hanging at the point where the cases look for it.
    crate->setUseGravity(false);
    crate->gameObject()->layer = Physics::IgnoreRaycastLayer;
    steps(1);
    // Half-sizes: the box is 0.4 m wide and, around y = 0.5, reaches down to 0.3. That keeps the
    // ground out of the cases that expect nothing.
    const Vector3 q(0.2f, 0.2f, 0.2f);  // a small box around a point
    struct Case {
        const char* name;
        Vector3 at;
        int mask;
        QueryTriggerInteraction triggers;
        bool expect;
    } cases[] = {
        {"a block", spot(9, 9), Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true},
        {"the gap between blocks", spot(9, 9) + Vector3(2, 0, 2), Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, false},
        {"the layer-9 block left out", spot(7, 7), ~(1 << 9), QueryTriggerInteraction::Ignore, false},
        {"a trigger, triggers ignored", zone->transform()->position(), ~0, QueryTriggerInteraction::Ignore,
         false},
        {"a trigger, triggers hit", zone->transform()->position(), ~0, QueryTriggerInteraction::Collide,
         true},
        {"a body on layer 2 left out", crate->position(), Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, false},
        {"a body on layer 2 in the mask", crate->position(), ~0, QueryTriggerInteraction::Ignore, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnyBoundsInBox(c.at - q, c.at + q, c.mask, c.triggers), c.expect) << c.name;
}

TEST_F(StaticTown, DebugDrawingShowsTheBlocks) {
    class Count : public PhysicsDebugDraw {
      public:
        int lines = 0;
        void drawLine(const Vector3&, const Vector3&, const Color&) override { ++lines; }
        void drawContact(const Vector3&, const Vector3&, float, const Color&) override {}
    } draw;
    world->debugDraw(draw);
    // Twelve edges for each of 3,600 blocks is 43,200 lines. It is a lower bound, so lines drawn
    // for other colliders do no harm.
    EXPECT_GE(draw.lines, kSide * kSide * 12) << "every block's edges";
}

}  // namespace
}  // namespace oto::test
