// Wheel colliders: sprung masses, the suspension at rest, contact directions, own-collider
// exclusion, spin and the built-in tyre model.
#include <cmath>

#include "physics_test_support.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

using WheelTest = PhysicsTest;

float sum(const std::vector<WheelCollider*>& ws, float (*f)(const WheelCollider&)) {
    float s = 0;
    for (const WheelCollider* w : ws)
        s += f(*w);
    return s;
}

TEST_F(WheelTest, CarAtRestCarriesItsWeightOnItsSprungMasses) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    steps(150);
    EXPECT_NEAR(sum(c.wheels, [](const WheelCollider& w) { return w.sprungMass(); }), 1200.0f, 1e-2f);
    for (WheelCollider* w : c.wheels) {
        EXPECT_NEAR(w->sprungMass(), 300.0f, 1e-2f);
        ASSERT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, w->sprungMass() * 9.81f * 0.02f);
        EXPECT_EQ(hit.collider.get(), GameObject::Find("Ground")->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        // At rest the wheel sits at its target position: half of the 0.2 m travel.
        EXPECT_NEAR(w->suspensionCompression(), 0.1f, 0.003f);
    }
    EXPECT_NEAR(c.body->position().y, 0.35f + 0.1f, 0.003f);
    EXPECT_LT(glm::length(c.body->velocity()), 0.01f);
}

TEST_F(WheelTest, SprungMassesBalanceAboutAnOffCentreCentreOfMass) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    c.body->setCenterOfMass({0, 0.5f, 0.5f});  // 0.8 m behind the front axle, 1.8 m ahead of the rear
    float front = 1200 * 1.8f / 2.6f / 2, rear = 1200 * 0.8f / 2.6f / 2;
    EXPECT_NEAR(c.wheels[0]->sprungMass(), front, 0.05f);
    EXPECT_NEAR(c.wheels[1]->sprungMass(), front, 0.05f);
    EXPECT_NEAR(c.wheels[2]->sprungMass(), rear, 0.05f);
    EXPECT_NEAR(c.wheels[3]->sprungMass(), rear, 0.05f);
    steps(150);
    WheelHit f, r;
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(f));
    ASSERT_TRUE(c.wheels[2]->GetGroundHit(r));
    EXPECT_NEAR(f.force, front * 9.81f, front * 9.81f * 0.02f);
    EXPECT_NEAR(r.force, rear * 9.81f, rear * 9.81f * 0.02f);
    EXPECT_NEAR(c.wheels[0]->suspensionCompression(), c.wheels[2]->suspensionCompression(), 0.003f)
        << "balanced: the car sits level";
    EXPECT_NEAR(c.body->transform()->eulerAngles().x, 0.0f, 0.2f);
}

TEST_F(WheelTest, SprungMassesOfAsymmetricWheelsAddUpAndBalance) {
    ground();
    Car c = car({0, 0.6f, 0}, 900, 1.5f, -1.0f, 0.7f);
    c.wheels[1]->transform()->setLocalPosition({0.9f, 0, 1.4f});  // one wheel out of line
    Vector3 com = c.body->centerOfMass();
    float total = 0, mx = 0, mz = 0;
    for (WheelCollider* w : c.wheels) {
        Vector3 p = w->transform()->localPosition() - com;
        total += w->sprungMass();
        mx += w->sprungMass() * p.x;
        mz += w->sprungMass() * p.z;
        EXPECT_GT(w->sprungMass(), 0);
    }
    EXPECT_NEAR(total, 900.0f, 1e-2f);
    EXPECT_NEAR(mx, 0.0f, 0.05f);
    EXPECT_NEAR(mz, 0.0f, 0.05f);
}

struct SpringCase {
    float spring;          // N/m
    float targetPosition;  // 0..1
    float extraLoad;       // N pressed down on the body on top of its weight
    float expected;        // compression at rest, m (worked out by hand)
};

class SpringSettle : public PhysicsTest, public ::testing::WithParamInterface<SpringCase> {};

// Presses the body down with a constant force every physics step.
class Press : public Component {
  public:
    float newtons = 0;
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({0, -newtons, 0}); }
};

TEST_P(SpringSettle, BodyRestsAtTheWorkedOutCompression) {
    const SpringCase& p = GetParam();
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    for (WheelCollider* w : c.wheels)
        w->suspensionSpring = JointSpring{p.spring, 6000, p.targetPosition};
    c.body->gameObject()->AddComponent<Press>()->newtons = p.extraLoad;
    steps(200);
    for (WheelCollider* w : c.wheels)
        EXPECT_NEAR(w->suspensionCompression(), p.expected, 0.02f * 0.2f);
}

// F = sprung weight + k·(compression − target·travel): at rest each wheel's extra load L/4 gives
// compression = target·travel + L/(4k). The last row is the car controller's own set-up: the
// target position is chosen as (sprung weight / k) / travel, so the spring alone holds the weight.
INSTANTIATE_TEST_SUITE_P(Table, SpringSettle,
                         ::testing::Values(SpringCase{35000, 0.5f, 0, 0.1f},
                                           SpringCase{20000, 0.3f, 4000, 0.06f + 4000 / 4.0f / 20000},
                                           SpringCase{50000, 0.0f, 8000, 8000 / 4.0f / 50000},
                                           SpringCase{30000, 300 * 9.81f / 30000 / 0.2f, 0,
                                                      300 * 9.81f / 30000}));

struct SteerCase {
    float carYaw;      // degrees
    float steerAngle;  // degrees, positive to the right
};

class SteerDirections : public PhysicsTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerDirections, ForwardAndSidewaysTurnWithTheSteerAngle) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    c.body->transform()->setRotation(Quat::Euler(0, GetParam().carYaw, 0));
    for (WheelCollider* w : c.wheels)
        w->steerAngle = GetParam().steerAngle;
    steps(30);
    float heading = (GetParam().carYaw + GetParam().steerAngle) * Mathf::Deg2Rad;
    Vector3 forward(std::sin(heading), 0, std::cos(heading));
    Vector3 right(std::cos(heading), 0, -std::sin(heading));
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(glm::length(hit.forwardDir - forward), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.sidewaysDir - right), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, SteerDirections,
                         ::testing::Values(SteerCase{0, 0}, SteerCase{0, 30}, SteerCase{0, -45},
                                           SteerCase{90, 0}, SteerCase{90, 20}, SteerCase{-30, -10}));

TEST_F(WheelTest, SuspensionRayIgnoresTheCarsOwnColliders) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    // A skid plate just under the front-left wheel centre, part of the car.
    GameObject* plate = GameObject::Create("SkidPlate");
    plate->transform()->SetParent(c.body->transform(), false);
    plate->transform()->setLocalPosition({-0.8f, -0.2f, 1.3f});
    plate->AddComponent<BoxCollider>()->setSize({0.3f, 0.05f, 0.3f});
    steps(150);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(c.wheels[0]->suspensionCompression(), c.wheels[3]->suspensionCompression(), 0.01f);
}

TEST_F(WheelTest, AirborneWheelIsNotGroundedAndSpinsUpOnItsTorque) {
    Car c = car({0, 50, 0}, 1200);
    WheelCollider* w = c.wheels[2];
    w->wheelDampingRate = 0;
    w->motorTorque = 10;
    steps(10);
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    hit.force = -1;
    EXPECT_FALSE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.force, -1) << "left alone";
    float inertia = 0.5f * w->mass * w->radius * w->radius;
    float omega = 10 / inertia * 0.2f;
    EXPECT_NEAR(w->rpm(), omega * 60 / (2 * Mathf::PI), 0.01f);
    w->motorTorque = 0;
    w->brakeTorque = 1000;
    steps(1);
    EXPECT_EQ(w->rpm(), 0) << "the brake stops a free wheel and does not turn it back";
}

TEST_F(WheelTest, TyreFrictionOffLetsTheCarSlideAndOnGripsAndDrives) {
    ground();
    Car slick = car({0, 0.6f, 0}, 1200);
    Car grippy = car({10, 0.6f, 0}, 1200);
    for (WheelCollider* w : grippy.wheels)
        w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = 1;
    // A low centre of mass, as a car's controller sets it: full side grip would roll a car whose
    // centre of mass sits as high as the middle of its shell.
    grippy.body->setCenterOfMass({0, 0.1f, 0});
    steps(50);
    slick.body->setVelocity({3, 0, 0});
    grippy.body->setVelocity({3, 0, 0});
    steps(50);
    EXPECT_GT(slick.body->velocity().x, 2.9f) << "no tyre force at stiffness 0";
    EXPECT_LT(std::fabs(grippy.body->velocity().x), 0.3f) << "the tyres stop the side slide";

    for (int i : {2, 3})
        grippy.wheels[size_t(i)]->motorTorque = 400;
    steps(50);
    EXPECT_GT(grippy.body->velocity().z, 1.0f) << "drives forward";
    float groundSpeed = glm::dot(grippy.body->velocity(), Vector3(0, 0, 1));
    float rolling = groundSpeed / grippy.wheels[0]->radius * 60 / (2 * Mathf::PI);
    EXPECT_NEAR(grippy.wheels[0]->rpm(), rolling, rolling * 0.05f)
        << "a free front wheel rolls with the ground";

    for (WheelCollider* w : grippy.wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 3000;
    }
    steps(150);
    EXPECT_LT(glm::length(grippy.body->velocity()), 0.05f) << "braked to a stop";
}

TEST_F(WheelTest, DriveTorqueKeepsTheCarAwakeAndZeroLetsItSleep) {
    ground();
    Car awake = car({0, 0.6f, 0}, 1200);
    Car parked = car({10, 0.6f, 0}, 1200);
    for (WheelCollider* w : awake.wheels)
        w->motorTorque = 0.00001f;
    steps(200);
    EXPECT_FALSE(awake.body->IsSleeping());
    EXPECT_TRUE(parked.body->IsSleeping());
    EXPECT_TRUE(parked.wheels[0]->isGrounded()) << "a sleeping car keeps its contacts";
}

TEST_F(WheelTest, WorldPoseSitsOnTheGroundAndFollowsTheSteer) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    c.wheels[0]->steerAngle = 25;
    steps(150);
    Vector3 pos;
    Quaternion rot;
    c.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, c.wheels[0]->radius, 0.003f);
    EXPECT_NEAR(Quat::EulerAngles(rot).y, 25.0f, 0.5f);
}

TEST_F(WheelTest, SubsteppingSettingsAreKept) {
    Car c = car({0, 5, 0}, 1200);
    c.wheels[0]->ConfigureVehicleSubsteps(1000, 1, 1);
    EXPECT_FLOAT_EQ(c.wheels[0]->substepSpeedThreshold(), 1000);
    EXPECT_EQ(c.wheels[0]->substepsBelowThreshold(), 1);
    EXPECT_EQ(c.wheels[0]->substepsAboveThreshold(), 1);
}

TEST_F(WheelTest, FrictionCurveRisesToItsPeakThenFallsToTheAsymptote) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 0.5f);
}

// The suspension ray of the last step is what a ray cast from the wheel now finds, and it stops
// standing for "now" as soon as something in the world moves or the car sleeps.
TEST_F(WheelTest, TheLastStepsSuspensionRayIsTheGroundUnderTheWheelUntilSomethingMoves) {
    ground();
    Car c = car({0, 0.6f, 0}, 1200);
    WheelCollider* w = c.wheels[0];
    RaycastHit shared;
    bool current = true;
    EXPECT_FALSE(w->GetSuspensionRay(shared, current));
    EXPECT_FALSE(current) << "no step yet";
    steps(100);  // down onto its springs
    c.body->setVelocity({0, 0, 4});
    for (int i = 0; i < 20; ++i) {
        steps(1);
        ASSERT_TRUE(w->GetSuspensionRay(shared, current)) << "step " << i;
        ASSERT_TRUE(current);
        const Vector3 origin = w->transform()->TransformPoint(w->center);
        const float length = w->suspensionDistance + w->radius;
        RaycastHit cast;
        ASSERT_TRUE(Physics::Raycast(origin, -w->transform()->up(), cast, length));
        EXPECT_NEAR(shared.distance, cast.distance, 1e-4f);
        EXPECT_NEAR(glm::length(shared.point - cast.point), 0.0f, 1e-4f);
        EXPECT_EQ(shared.collider.get(), cast.collider.get());
    }
    // A box put under the wheel between steps: the old ray no longer stands.
    staticBox("Kerb", w->transform()->TransformPoint(w->center) - Vector3(0, 0.3f, 0), {0.5f, 0.1f, 0.5f});
    w->GetSuspensionRay(shared, current);
    EXPECT_FALSE(current) << "a collider was added";
    steps(1);
    w->GetSuspensionRay(shared, current);
    EXPECT_TRUE(current);
    c.body->transform()->setPosition(c.body->position() + Vector3(0, 0, 5));
    w->GetSuspensionRay(shared, current);
    EXPECT_FALSE(current) << "moved by hand";
}

// A step that starts from the shared ray moves the car exactly as one that casts its own: the same
// drive twice, once with every other step's shared ray thrown away by a (null) change to the world.
TEST_F(WheelTest, ReusingTheSuspensionRayChangesNothingInTheMotion) {
    auto drive = [&](bool disturb) {
        engine->loadSceneFromJson({{"name", "Empty"}, {"objects", Json::array()}}, "empty.json");
        ground();
        Car c = car({0, 0.6f, 0}, 1200);
        for (int i = 0; i < 200; ++i) {
            for (WheelCollider* w : c.wheels) {
                w->motorTorque = i < 100 ? 300.0f : 0.0f;
                w->steerAngle = 10;
                w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = 1;
            }
            if (disturb && i % 2)
                Physics::IgnoreLayerCollision(30, 31, i % 4 == 1);  // layers nothing is on
            steps(1);
        }
        return std::pair(c.body->position(), c.body->rotation());
    };
    const auto a = drive(false), b = drive(true);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_GT(glm::length(a.first), 2.0f) << "it drove";
}

}  // namespace
}  // namespace oto::test
