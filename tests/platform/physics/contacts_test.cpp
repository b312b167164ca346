// Trigger and collision events: when they come, who gets them and what they carry.
#include <cmath>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

using TriggerTest = PhysicsTest;
using CollisionTest = PhysicsTest;

// The gate spans y = 4 to 6, so the ball of radius 0.25 touches it from y = 6.25 down to 3.75,
// about 0.87 s to 1.13 s into its fall. Two seconds of steps cover the whole crossing, and
// comparing complete lists also catches a repeated or reversed event.
TEST_F(TriggerTest, OneEnterAndOneExitPerCrossingOnBothSides) {
    BoxCollider* gate = triggerBox("Gate", {0, 5, 0}, {2, 2, 2});
    gate->gameObject()->tag = "finish";
    gate->gameObject()->layer = 9;
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = bodySphere("Ball", {0, 10, 0}, 0.25f, 1);
    ball->gameObject()->tag = "Player";
    ball->gameObject()->layer = 8;
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    steps(100);  // falls through the gate and on

    ASSERT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(gateLog->otherTags[0], "Player");
    EXPECT_EQ(gateLog->otherLayers[0], 8);
    ASSERT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    EXPECT_EQ(ballLog->otherTags[0], "finish");
    EXPECT_EQ(ballLog->otherLayers[0], 9);
    // 100 steps are 2 s, so the ball should be at 10 - 19.62 = -9.62. The 1 cm margin checks the
    // integration as well: moving by the velocity at the end of each step would put the ball 9.81
    // * 2 * 0.02 / 2 = 0.196 m lower.
    EXPECT_NEAR(ball->position().y, 10 - 0.5f * 9.81f * 4, 0.01f)
        << "a trigger does not slow what passes through";
}

// The car has the body but no collider of its own; the bumper has the collider. The bumper reaches
// from z = 0.75 to 1.25 and the zone from 2.5 to 3.5, so they touch between 1.25 m and 2.75 m of
// travel, well within the 5 m that 50 steps cover.
TEST_F(TriggerTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    BoxCollider* zone = triggerBox("Zone", {0, 0, 3}, {4, 4, 1});
    GameObject* carObj = object("Car", {0, 0, 0});
    Rigidbody* rb = carObj->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto* carLog = carObj->AddComponent<ContactLog>();
    GameObject* bumper = GameObject::Create("Bumper");
    bumper->transform()->SetParent(carObj->transform(), false);
    bumper->transform()->setLocalPosition({0, 0, 1});
    bumper->AddComponent<BoxCollider>()->setSize({1, 0.5f, 0.5f});
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    rb->setVelocity({0, 0, 5});
    steps(50);
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(bumperLog->events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Bumper", "TriggerExit:Bumper"}));
}

TEST_F(TriggerTest, TriggerMovedAwayFromARestingBodyGivesTheExit) {
    ground();
    Rigidbody* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    BoxCollider* zone = triggerBox("Zone", {0, 1, 0}, {3, 3, 3});
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    steps(150);
    // The crate has to be asleep before the zone moves, so that the exit comes from the trigger's
    // move alone, without any motion of the body.
    ASSERT_TRUE(crate->IsSleeping());
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Crate"}));
    zone->transform()->setPosition({20, 1, 0});
    steps(2);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Crate", "TriggerExit:Crate"}));
    zone->transform()->setPosition({0, 1, 0});
    steps(2);
    EXPECT_EQ(zoneLog->count("TriggerEnter"), 2) << "and coming back is an entry again";
}

TEST_F(TriggerTest, DisablingOrDestroyingASideEndsTheContactWithoutAnExit) {
    BoxCollider* zone = triggerBox("Zone", {0, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* a = bodySphere("A", {0, 0, 0}, 0.5f, 1);
    Rigidbody* b = bodySphere("B", {1, 0, 0}, 0.5f, 1);
    for (Rigidbody* rb : {a, b})
        rb->setUseGravity(false);
    auto* aLog = a->gameObject()->AddComponent<ContactLog>();
    steps(2);
    ASSERT_EQ(zoneLog->count("TriggerEnter"), 2);

    // One contact ends by disabling a collider, the other by destroying the whole object. Neither
    // may give an exit to the side that remains.
    a->GetComponent<SphereCollider>()->setEnabled(false);
    Destroy(b->gameObject());
    steps(3);
    EXPECT_EQ(zoneLog->count("TriggerExit"), 0);
    EXPECT_EQ(aLog->count("TriggerExit"), 0);

    a->GetComponent<SphereCollider>()->setEnabled(true);
    steps(1);
    // The count goes from 1 to 2 with no exit in between, so a listener cannot rely on enters and
    // exits pairing up.
    EXPECT_EQ(aLog->count("TriggerEnter"), 2) << "enabled again inside: a new entry";
}

TEST_F(TriggerTest, IgnoredLayerPairsGetNoEvents) {
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    BoxCollider* zone = triggerBox("Zone", {0, 5, 0}, {2, 2, 2});
    zone->gameObject()->layer = 9;
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = bodySphere("Ball", {0, 10, 0}, 0.25f, 1);
    ball->gameObject()->layer = 8;
    GameObject* floor = staticBox("Floor", {0, -5, 0}, {10, 1, 10});
    floor->layer = 9;
    steps(100);
    EXPECT_TRUE(zoneLog->events.empty());
    // The floor's top is at -4.5 and would hold the ball at -4.25, while 2 s of free fall take it
    // to -9.62. The limit of -6 lies between the two.
    EXPECT_LT(ball->position().y, -6.0f) << "falls through the floor on an ignored layer";
}

// The ball touches the wall's face at x = -0.5 when its centre is at -1, after 2 m or 0.4 s, which
// is 20 of the 40 steps.
TEST_F(CollisionTest, EnterReportsTheRelativeVelocityAndTheContactOfA5MetrePerSecondHit) {
    GameObject* wall = staticBox("Wall", {0, 0, 0}, {1, 4, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    Rigidbody* ball = bodySphere("Ball", {-3, 0, 0}, 0.5f, 1);
    ball->setUseGravity(false);
    ball->setVelocity({5, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    steps(40);

    ASSERT_EQ(ballLog->count("CollisionEnter"), 1);
    // This refers to a copy inside the log's vector, which may move when another collision is
    // recorded, so no step may run while it is in use.
    const Collision& hit = *ballLog->last("CollisionEnter");
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(glm::length(hit.relativeVelocity), 5.0f, 0.05f);
    // The relative velocity is the other side's minus the listener's own: 0 - 5 = -5 for the ball,
    // and 5 - 0 = 5 for the wall further down.
    EXPECT_NEAR(hit.relativeVelocity.x, -5.0f, 0.05f) << "the wall as seen from the ball comes at it";
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.x, -1.0f, 1e-3f) << "from the wall towards the ball";
    EXPECT_NEAR(hit.GetContact(0).point.x, -0.5f, 0.05f);
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_LT(hit.impulse.x, 0.0f) << "the wall pushes the ball back";

    ASSERT_EQ(wallLog->count("CollisionEnter"), 1);
    const Collision& seen = *wallLog->last("CollisionEnter");
    EXPECT_EQ(seen.rigidbody, ball);
    EXPECT_NEAR(seen.relativeVelocity.x, 5.0f, 0.05f);
    // The normal turns round with the listener: it points from the other side towards the object
    // that gets the event.
    EXPECT_NEAR(seen.GetContact(0).normal.x, 1.0f, 1e-3f);
    EXPECT_LT(ball->velocity().x, 0.5f) << "the ball did not go through";
}

TEST_F(CollisionTest, StayEveryStepWhileTouchingThenOneExit) {
    ground();
    Rigidbody* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    steps(5);
    EXPECT_EQ(log->count("CollisionEnter"), 1);
    // Taken after the enter has come, so the next 150 steps must add exactly one stay each,
    // including those the crate spends asleep.
    int before = log->count("CollisionStay");
    steps(150);  // asleep by the end, and still touching
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(log->count("CollisionStay"), before + 150);
    const Collision& stay = *log->last("CollisionStay");
    ASSERT_GE(stay.contactCount(), 1);
    EXPECT_NEAR(stay.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(log->count("CollisionExit"), 0);

    // This puts the crate's underside 4.5 m above the ground. Two steps of falling cover less than
    // a centimetre, so no second contact can begin before the checks.
    crate->transform()->setPosition({0, 5, 0});
    steps(2);
    EXPECT_EQ(log->count("CollisionExit"), 1);
    // An exit carries no contact points, so a listener has to look at contactCount() before it
    // asks for GetContact(0).
    EXPECT_EQ(log->last("CollisionExit")->contactCount(), 0);
}

// The contacts of a resting crate are what its last solve left, however long it sleeps, and they
// follow when something wakes it: a heavier load on top, the ground under it lowered.
TEST_F(CollisionTest, ASleepingCratesContactsFollowWhatWakesIt) {
    GameObject* floor = ground();
    Rigidbody* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    // Searches from the end and by name, because the load placed later is a second source of
    // stays. One index serves both lists only while this log gets no trigger events, which have no
    // entry in collisions. The result points into the log, so it is fetched again after more
    // steps.
    auto onGround = [&]() -> const Collision* {  // the last stay on the ground
        for (size_t i = log->events.size(); i-- > 0;)
            if (log->events[i] == "CollisionStay:Ground")
                return &log->collisions[i];
        return nullptr;
    };
    steps(150);
    ASSERT_TRUE(crate->IsSleeping());
    ASSERT_NE(onGround(), nullptr);
    const float alone = onGround()->impulse.y;
    EXPECT_NEAR(alone, 5 * 9.81f * 0.02f, 0.05f) << "its own weight for one step";
    const size_t before = log->events.size();
    steps(20);
    // One stay per step and nothing else: sleep neither ends the contact nor begins it anew.
    EXPECT_EQ(log->events.size(), before + 20);
    EXPECT_FLOAT_EQ(onGround()->impulse.y, alone);

    // The load's underside starts at y = 1.1, 0.1 m above the crate, so it lands on a crate that
    // is already asleep.
    Rigidbody* load = bodyBox("Load", {0, 1.6f, 0}, {1, 1, 1}, 20);
    steps(200);
    ASSERT_TRUE(crate->IsSleeping());
    ASSERT_TRUE(load->IsSleeping());
    EXPECT_NEAR(onGround()->impulse.y, 25 * 9.81f * 0.02f, 0.2f) << "it carries the load as well";

    // Neither the crate nor the load is touched here, so the moving ground has to wake them. Its
    // top goes from 0 to -0.5, which lets the crate's centre settle at 0.
    floor->transform()->setPosition(floor->transform()->position() - Vector3(0, 0.5f, 0));
    steps(100);
    EXPECT_NEAR(crate->position().y, 0.0f, 0.02f);
    const Collision* stay = onGround();
    ASSERT_NE(stay, nullptr);
    ASSERT_GE(stay->contactCount(), 1);
    EXPECT_NEAR(stay->GetContact(0).point.y, -0.5f, 0.02f) << "the contacts are where the ground is now";
}

// The lift's underside is at 0.25 - 0.25 = 0, level with the ground's top, so the empty log is not
// due to a gap between them.
TEST_F(CollisionTest, KinematicAndStaticThingsDoNotReportTouchingEachOther) {
    ground();
    Rigidbody* lift = bodyBox("Lift", {0, 0.25f, 0}, {2, 0.5f, 2}, 50);
    lift->setIsKinematic(true);
    auto* log = lift->gameObject()->AddComponent<ContactLog>();
    steps(10);
    EXPECT_TRUE(log->events.empty());
}

// Turns off the other side's collider as soon as it is hit.
class Disabler : public Component {
  public:
    void OnCollisionEnter(const Collision& c) override { c.collider->setEnabled(false); }
};

// The ball meets the wall after 1 m, 10 of the 30 steps. The wall's listener then disables the
// ball's collider in the middle of delivery, and the ball's own enter for that same hit must be
// dropped.
TEST_F(CollisionTest, AColliderDisabledInACallbackGetsNoFurtherEvents) {
    GameObject* wall = staticBox("Wall", {0, 0, 0}, {1, 4, 4});  // made first: its side is called first
    wall->AddComponent<Disabler>();
    Rigidbody* ball = bodySphere("Ball", {-2, 0, 0}, 0.5f, 1);
    ball->setUseGravity(false);
    ball->setVelocity({5, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    steps(30);
    EXPECT_TRUE(ballLog->events.empty()) << "no enter, and no exit later";
    ball->setVelocity({5, 0, 0});  // the hit itself stopped it
    // 30 steps at 5 m/s are 3 m, enough to get from the near side of the wall, around x = -1, past
    // its far face at 0.5.
    steps(30);
    EXPECT_TRUE(ballLog->events.empty());
    EXPECT_GT(ball->position().x, 1.0f) << "with its collider off the ball flies on through the wall";
}

// Listeners that each handle one kind of event: the contact delivery passes a component by for the
// hooks its type leaves alone, and must not lose the ones it does handle.
struct OnlyEnter : Component {
    int n = 0;
    void OnCollisionEnter(const Collision&) override { ++n; }
};
struct OnlyStay : Component {
    int n = 0;
    void OnCollisionStay(const Collision&) override { ++n; }
};
struct OnlyExit : Component {
    int n = 0;
    void OnCollisionExit(const Collision&) override { ++n; }
};
struct OnlyTriggerEnter : Component {
    int n = 0;
    void OnTriggerEnter(Collider&) override { ++n; }
};
struct OnlyTriggerExit : Component {
    int n = 0;
    void OnTriggerExit(Collider&) override { ++n; }
};

TEST_F(CollisionTest, AComponentHandlingOneKindOfEventGetsEveryOneOfThatKind) {
    ground();
    triggerBox("Zone", {0, 0.5f, 0}, {3, 3, 3});
    Rigidbody* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    GameObject* go = crate->gameObject();
    auto* enter = go->AddComponent<OnlyEnter>();
    auto* stay = go->AddComponent<OnlyStay>();
    auto* exit = go->AddComponent<OnlyExit>();
    auto* triggerEnter = go->AddComponent<OnlyTriggerEnter>();
    auto* triggerExit = go->AddComponent<OnlyTriggerExit>();
    auto* log = go->AddComponent<ContactLog>();  // after the others: it sees the same events
    steps(40);
    crate->transform()->setPosition({0, 8, 0});
    steps(2);
    // The checks come before the moves, so round 0 looks at the visit made above and round 1 at
    // the one made in round 0. The visit made in round 1 is covered by the totals after the loop.
    for (int round = 0; round < 2; ++round) {  // the second time round, after every hook has run
        EXPECT_EQ(enter->n, log->count("CollisionEnter")) << round;
        EXPECT_EQ(stay->n, log->count("CollisionStay")) << round;
        EXPECT_EQ(exit->n, log->count("CollisionExit")) << round;
        EXPECT_EQ(triggerEnter->n, log->count("TriggerEnter")) << round;
        EXPECT_EQ(triggerExit->n, log->count("TriggerExit")) << round;
        crate->transform()->setPosition({0, 0.5f, 0});
        steps(40);
        crate->transform()->setPosition({0, 8, 0});
        steps(2);
    }
    // One visit before the loop and one in each of its two rounds make 3.
    EXPECT_EQ(enter->n, 3);
    EXPECT_EQ(exit->n, 3);
    EXPECT_EQ(triggerEnter->n, 3);
    EXPECT_EQ(triggerExit->n, 3);
    // Each visit lasts 40 steps. Asking for 35 stays per visit, 105 in all, leaves room for steps
    // without one around the landing.
    EXPECT_GE(stay->n, 3 * 35);
}

}  // namespace
}  // namespace oto::test
