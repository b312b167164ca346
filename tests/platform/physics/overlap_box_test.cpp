// Box overlaps: what a turned box touches, with the edges exact (the level checks measure the free
// space around a parked car with it), masks and triggers.
#include <algorithm>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

// A 1 m cube "A" centred at (0, 1, 5), a trigger "T" at (0, 1, 3) and a cube "B" on layer 9 at
// (0, 1, 10); the ground below (top at y = 0).
class OverlapBoxTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ground();
        triggerBox("T", {0, 1, 3}, {1, 1, 1});
        staticBox("A", {0, 1, 5}, {1, 1, 1});
        staticBox("B", {0, 1, 10}, {1, 1, 1})->layer = 9;
        steps(1);
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject()->name);
        return out;
    }
};

struct BoxCase {
    const char* name;
    Vector3 center;
    Vector3 halfExtents;
    float yaw;  // degrees about Y
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expect;
};

class OverlapBoxCases : public OverlapBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(OverlapBoxCases, ListsWhatTheBoxTouches) {
    const BoxCase& c = GetParam();
    EXPECT_EQ(
        names(Physics::OverlapBox(c.center, c.halfExtents, Quat::Euler(0, c.yaw, 0), c.mask, c.triggers)),
        c.expect)
        << c.name;
}

const QueryTriggerInteraction kAll = QueryTriggerInteraction::UseGlobal;
const QueryTriggerInteraction kSolid = QueryTriggerInteraction::Ignore;

INSTANTIATE_TEST_SUITE_P(
    Table, OverlapBoxCases,
    ::testing::Values(
        // A long box along z over both cubes and the trigger; lifted 1 cm off the ground.
        BoxCase{"a long box finds all three in creation order",
                {0, 1, 6.5f},
                {0.2f, 0.49f, 4},
                0,
                -1,
                kAll,
                {"T", "A", "B"}},
        BoxCase{"solid only skips the trigger", {0, 1, 6.5f}, {0.2f, 0.49f, 4}, 0, -1, kSolid, {"A", "B"}},
        BoxCase{"the mask leaves out layer 9", {0, 1, 6.5f}, {0.2f, 0.49f, 4}, 0, ~(1 << 9), kSolid, {"A"}},
        // Beside A: faces 5 mm apart do not touch, 5 mm of overlap does.
        BoxCase{"5 mm short of A's side", {1.005f, 1, 5}, {0.5f, 0.3f, 0.3f}, 0, -1, kAll, {}},
        BoxCase{"5 mm into A's side", {0.995f, 1, 5}, {0.5f, 0.3f, 0.3f}, 0, -1, kAll, {"A"}},
        // Turned by 45 degrees a 0.5 x 0.5 box reaches 0.354 m from its centre along x.
        BoxCase{"turned, just clear of A", {0.87f, 1, 5}, {0.25f, 0.25f, 0.25f}, 45, -1, kAll, {}},
        BoxCase{"turned, its corner in A", {0.83f, 1, 5}, {0.25f, 0.25f, 0.25f}, 45, -1, kAll, {"A"}},
        BoxCase{"inside A counts", {0, 1, 5}, {0.1f, 0.1f, 0.1f}, 0, -1, kAll, {"A"}},
        BoxCase{
            "resting on the ground touches it", {20, 0.4f, 0}, {0.5f, 0.41f, 0.5f}, 0, -1, kAll, {"Ground"}},
        BoxCase{
            "1 cm above the ground touches nothing", {20, 0.51f, 0}, {0.5f, 0.5f, 0.5f}, 0, -1, kAll, {}}));

TEST_F(OverlapBoxTest, BadBoxesFindNothing) {
    const Quaternion q = Quat::identity();
    EXPECT_TRUE(Physics::OverlapBox({0, 1, 5}, {0, 1, 1}, q).empty()) << "a flat box";
    EXPECT_TRUE(Physics::OverlapBox({0, 1, 5}, {-1, 1, 1}, q).empty()) << "a negative size";
    EXPECT_TRUE(Physics::OverlapBox({0, Mathf::Infinity, 5}, {1, 1, 1}, q).empty()) << "no place";
}

}  // namespace
}  // namespace oto::test
