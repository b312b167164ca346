// Bodies against physics worked out by hand: free fall, sliding friction, drag, forces, spin,
// centre of mass, kinematic moves, sleep, teleports and interpolation.
#include <cmath>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

using RigidbodyTest = PhysicsTest;

// One second of fall is 0.5 * 9.81 = 4.905 m, with 1 % or 0.049 m allowed. Moving by the velocity
// at the end of each step would give 5.003 m and fail.
TEST_F(RigidbodyTest, FreeFallCoversHalfGTSquaredInOneSecond) {
    Rigidbody* rb = bodySphere("Ball", {0, 100, 0}, 0.5f, 1);
    steps(50);  // 1 s
    float fallen = 100 - rb->position().y;
    EXPECT_NEAR(fallen, 4.905f, 4.905f * 0.01f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 9.81f * 0.01f);
    // Without interpolation the transform shows the physics position itself after a step.
    EXPECT_FLOAT_EQ(rb->transform()->position().y, rb->position().y);
}

TEST_F(RigidbodyTest, BodyWithoutGravityKeepsItsVelocity) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    rb->setUseGravity(false);
    rb->setVelocity({3, 0, 0});
    steps(50);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
}

struct SlideCase {
    float groundFriction;
    PhysicMaterialCombine groundMode;
    float boxFriction;
    PhysicMaterialCombine boxMode;
    // The friction that the two materials and their combine modes should produce together.
    float expectedMu;
};

class SlidingFriction : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlidingFriction, BoxDeceleratesAtMuG) {
    const SlideCase& c = GetParam();
    auto groundMat = std::make_shared<PhysicMaterial>("ground");
    groundMat->friction = c.groundFriction;
    groundMat->frictionCombine = c.groundMode;
    auto boxMat = std::make_shared<PhysicMaterial>("box");
    boxMat->friction = c.boxFriction;
    boxMat->frictionCombine = c.boxMode;
    ground()->GetComponent<BoxCollider>()->setSharedMaterial(groundMat);
    Rigidbody* box = bodyBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 10);
    box->GetComponent<BoxCollider>()->setSharedMaterial(boxMat);
    steps(10);  // settle
    box->setVelocity({5, 0, 0});
    // This step is left out of the measurement, so v0 is taken when the box is already sliding.
    steps(1);  // the first step of sliding
    float v0 = box->velocity().x;
    steps(15);  // 0.3 s
    float v1 = box->velocity().x;
    // A box that had stopped within the 0.3 s would make the computed deceleration too small. With
    // the highest friction, 0.9, it loses about 2.8 m/s in the 16 steps and still moves at about
    // 2.2.
    ASSERT_GT(v1, 0.1f) << "still sliding";
    float deceleration = (v0 - v1) / 0.3f;
    EXPECT_NEAR(deceleration, c.expectedMu * 9.81f, c.expectedMu * 9.81f * 0.05f);
}

// In the last two rows a plain average would give 0.65 both times, so the expected 0.3 (the
// minimum) and 0.4 (0.8 * 0.5) show which rule was used. The row with Multiply on the ground and
// Average on the box has the winning mode on the other side.
INSTANTIATE_TEST_SUITE_P(
    Materials, SlidingFriction,
    ::testing::Values(
        SlideCase{0.2f, PhysicMaterialCombine::Average, 0.2f, PhysicMaterialCombine::Average, 0.2f},
        SlideCase{0.5f, PhysicMaterialCombine::Average, 0.5f, PhysicMaterialCombine::Average, 0.5f},
        SlideCase{0.9f, PhysicMaterialCombine::Average, 0.9f, PhysicMaterialCombine::Average, 0.9f},
        // The stronger combine rule wins: Minimum over Average.
        SlideCase{1.0f, PhysicMaterialCombine::Average, 0.3f, PhysicMaterialCombine::Minimum, 0.3f},
        SlideCase{0.8f, PhysicMaterialCombine::Multiply, 0.5f, PhysicMaterialCombine::Average, 0.4f}));

TEST_F(RigidbodyTest, DragSlowsByOneMinusDragTimesStepEachStep) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    rb->setUseGravity(false);
    rb->setDrag(1.0f);
    rb->setVelocity({10, 0, 0});
    steps(50);
    // With drag 1 and a step of 0.02 s the factor is 0.98, and 0.98 to the 50th leaves 3.64 m/s.
    // Exact exponential decay would leave 3.68, outside the margin of 0.02.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.02f);
}

struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for 10 units along x on a 2 kg body, one step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 2);
    rb->setUseGravity(false);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-4f);
}

// With 2 kg and a 0.02 s step the four modes give 0.1, 0.2, 5 and 10 m/s. All differ, so mixing up
// two modes cannot go unnoticed.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidbodyTest, ForceOffTheCentreOfMassSpinsTheBody) {
    // Sphere: I = 0.4·m·r² = 0.2 kg·m². Torque r × F = (1,0,0) × (0,0,10) = (0,−10,0).
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 2);
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    // The point lies 1 m from the centre, outside the sphere of radius 0.5: the force acts at the
    // given point whether or not the body reaches there.
    rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass() + Vector3(1, 0, 0));
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 0.1f, 1e-4f);
    // Torque over inertia times the step: -10 / 0.2 * 0.02 = -1 rad/s. Angular drag is off so that
    // nothing is taken from it.
    EXPECT_NEAR(rb->angularVelocity().y, -10.0f / 0.2f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, PointVelocityAddsSpinAboutTheCentreOfMass) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 2);
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 2});
    rb->setAngularVelocity({0, 1, 0});
    Vector3 v = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(1, 0, 0));
    // ω × r = (0,1,0) × (1,0,0) = (0,0,−1)
    EXPECT_NEAR(v.x, 0, 1e-5f);
    // The linear 2 m/s and the -1 m/s from the spin add up to 1. No step is run, so the answer
    // comes from the velocities just set.
    EXPECT_NEAR(v.z, 1, 1e-5f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsColliderVolumesUntilSet) {
    GameObject* go = object("Barbell", {0, 10, 0});
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(4);
    GameObject* small = GameObject::Create("Small");
    small->transform()->SetParent(go->transform(), false);
    small->AddComponent<BoxCollider>()->setSize({1, 1, 1});  // 1 m³ at x = 0
    GameObject* big = GameObject::Create("Big");
    big->transform()->SetParent(go->transform(), false);
    big->transform()->setLocalPosition({4, 0, 0});
    big->AddComponent<BoxCollider>()->setSize({3, 1, 1});  // 3 m³ at x = 4
    EXPECT_TRUE(rb->automaticCenterOfMass());
    // Weighted by volume: (1 * 0 + 3 * 4) / 4 = 3. It is right before any step has run, so adding
    // or moving the child colliders is enough to update it.
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 3.0f, 1e-5f);

    rb->setCenterOfMass({1, 0, 0});
    EXPECT_FALSE(rb->automaticCenterOfMass());
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-6f) << "the pivot does not move with the centre of mass";
    // Spinning about the new centre leaves it in place.
    rb->setAngularVelocity({0, 2, 0});
    // Half a second at 2 rad/s turns the body by up to 1 rad. The pivot, 1 m from the chosen
    // centre, swings round it while the centre stays put.
    steps(25);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().z, 0.0f, 1e-3f);

    rb->ResetCenterOfMass();
    // centerOfMass() is in the body's own space, so the turn made above does not change the
    // expected 3.
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f, 1e-4f);
}

// The mass of 12 cancels the divisor, leaving 4 + 9 = 13, 1 + 9 = 10 and 1 + 4 = 5. Each axis uses
// the two sides across it, and three different sides reveal a swapped axis.
TEST_F(RigidbodyTest, InertiaOfABoxIsMassTimesSidesSquaredOverTwelve) {
    Rigidbody* rb = bodyBox("Box", {0, 5, 0}, {1, 2, 3}, 12);
    Vector3 i = rb->inertiaTensor();
    EXPECT_NEAR(i.x, 12 * (4 + 9) / 12.0f, 0.02f);
    EXPECT_NEAR(i.y, 12 * (1 + 9) / 12.0f, 0.02f);
    EXPECT_NEAR(i.z, 12 * (1 + 4) / 12.0f, 0.02f);
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedByMaxAngularVelocity) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    rb->setUseGravity(false);
    rb->setMaxAngularVelocity(14);
    rb->setAngularVelocity({0, 100, 0});
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 14.0f, 1e-3f);
    // The sphere's inertia is 0.4 * 1 * 0.25 = 0.1, so this impulse alone would add 10000 rad/s.
    // The limit must therefore hold in the step as well as in the setter.
    rb->AddTorque({0, 1000, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 14.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionCarriesAndPushes) {
    ground();
    Rigidbody* platform = bodyBox("Platform", {0, 0.25f, 0}, {4, 0.5f, 4}, 100);
    platform->setIsKinematic(true);
    Rigidbody* box = bodyBox("Crate", {0, 1.0f, 0}, {1, 1, 1}, 5);
    steps(20);  // the crate settles on the platform
    for (int i = 0; i < 50; ++i) {
        // MovePosition sets a target for the next step, so it is called again before each one.
        // 0.02 m per 0.02 s is 1 m/s, and 50 steps make 1 m.
        platform->MovePosition(platform->position() + Vector3(0.02f, 0, 0));  // 1 m/s
        steps(1);
    }
    EXPECT_NEAR(platform->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(platform->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(platform->transform()->position().x, 1.0f, 1e-4f);
    // The crate starts at rest and slides until friction has brought it up to speed, so it ends a
    // little behind the platform; the margin of 0.1 m allows for that lag.
    EXPECT_NEAR(box->position().x, 1.0f, 0.1f) << "friction carries the crate along";
    EXPECT_NEAR(box->position().y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
    ground();
    Rigidbody* box = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    steps(150);  // 3 s
    EXPECT_TRUE(box->IsSleeping());
    // No step runs from here on, so each change between asleep and awake has to happen in the call
    // itself.
    box->AddForce({0, 0, 0});
    EXPECT_TRUE(box->IsSleeping()) << "a zero force does not wake";
    box->AddForce({100, 0, 0});
    EXPECT_FALSE(box->IsSleeping());
    box->Sleep();
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_EQ(box->velocity(), Vector3(0));
    box->WakeUp();
    EXPECT_FALSE(box->IsSleeping());
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    steps(10);
    Vector3 v = rb->velocity();
    rb->transform()->setPosition({5, 20, 0});
    steps(1);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-5f);
    // Kept velocity, plus a step of exact free fall.
    EXPECT_NEAR(rb->position().y, 20.0f + v.y * 0.02f - 0.5f * 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, PhysicsMovesOfADynamicBodyHappenAtTheNextStep) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    rb->setUseGravity(false);
    // On a dynamic body both moves wait for the next step, which then applies them in full.
    rb->MovePosition({0, 11.6f, 0});
    rb->MoveRotation(Quat::Euler(0, 90, 0));
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-6f) << "not before the step";
    steps(1);
    EXPECT_NEAR(rb->position().y, 11.6f, 1e-5f);
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(RigidbodyTest, InterpolatedBodyShowsPosesBetweenStepsWithoutChangingThePhysics) {
    Rigidbody* a = bodySphere("Smooth", {0, 10, 0}, 0.5f, 1);
    Rigidbody* b = bodySphere("Plain", {0, 10, 5}, 0.5f, 1);
    for (Rigidbody* rb : {a, b}) {
        rb->setUseGravity(false);
        rb->setVelocity({3, 0, 0});
    }
    a->setInterpolation(RigidbodyInterpolation::Interpolate);
    bool sawInBetween = false;
    for (int i = 0; i < 60; ++i) {
        // A frame of 1/60 s is shorter than the 0.02 s step, so some frames run no step and most
        // end between two steps. That is when the shown pose has to differ from the physics pose.
        engine->frame(1.0 / 60.0);
        float shown = a->transform()->position().x;
        float physics = a->position().x;
        EXPECT_LE(shown, physics + 1e-5f);
        // The shown pose may trail the physics by one step at most, 3 * 0.02 = 0.06 m, and must
        // not run ahead of it.
        EXPECT_GE(shown, physics - 3.0f * 0.02f - 1e-5f);
        sawInBetween = sawInBetween || std::fabs(shown - physics) > 1e-3f;
    }
    EXPECT_TRUE(sawInBetween);
    EXPECT_FLOAT_EQ(a->position().x, b->position().x) << "the physics of both bodies is the same";
}

TEST_F(RigidbodyTest, DisabledBodyKeepsItsVelocityAndItsCollidersBecomeStatic) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 1);
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    steps(5);
    rb->setEnabled(false);
    steps(5);
    // The 0.1 m come from the five steps before the body was disabled, at 1 m/s.
    EXPECT_NEAR(rb->transform()->position().x, 0.1f, 1e-4f) << "a disabled body does not move";
    RaycastHit hit;
    // The ray still hits the sphere where it stopped: the collider stays in the world but no
    // longer belongs to a body.
    EXPECT_TRUE(Physics::Raycast({0.1f, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
    rb->setEnabled(true);
    steps(5);
    // Five more steps add another 0.1 m without the velocity being set again, so it was kept while
    // the body was disabled.
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, SettingsOutOfRangeAreRefusedWithAnError) {
    Rigidbody* rb = bodySphere("Ball", {0, 10, 0}, 0.5f, 3);
    rb->setMass(-1);
    rb->setDrag(std::nanf(""));
    rb->setMaxAngularVelocity(0);
    // One error line per refused value: a negative mass, a drag that is not a number and a zero
    // limit. The old settings stay, here the mass of 3 and the defaults of 0 and 7.
    EXPECT_EQ(errorLines(), 3);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->drag(), 0);
    EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 7);
}

}  // namespace
}  // namespace oto::test
