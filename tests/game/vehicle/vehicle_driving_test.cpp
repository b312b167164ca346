// The reference car driven on a plane and a slope: braking distance, top speed, cornering grip,
// standing on a hill, resets, moving platforms, and a long random drive that must stay finite.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "tests/game/vehicle/vehicle_test_support.h"

namespace oto::vehicle_test {
namespace {

// Drives a simulated car through its public inputs and compares the motion that results with
// limits taken from simple physics. A test loads a scene, usually lets the car settle, writes
// inputs such as throttleInput or brakeInput, advances the fixed steps, and then reads the rigid
// body, the controller's speed and the wheelData entries. Inputs stay in force until they are
// written again, so a test that changes manoeuvre has to clear the old ones. Some tests plant
// controller fields and call FixedUpdate directly to look at one calculation without a physics
// step. The random drives share one helper, which steps the engine itself and returns a log for
// the caller to judge.
class DrivingTest : public VehicleFixture {};

TEST_F(DrivingTest, FullBrakeFrom20MetresPerSecondStopsNearTheFrictionLimit) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    Rigidbody* rb = vc->cachedRigidbody();
    rb->setVelocity(vc->transform()->forward() * 20.0f);
    // One step runs with the new velocity before the start point is taken, so the measured
    // distance begins with the car already moving and the brake still off.
    steps(1);
    const Vector3 start = rb->position();
    vc->brakeInput = 1;
    int n = 0;
    // The step cap, 20 s at 0.02 s a step, ends the loop for a car that keeps rolling; the upper
    // distance bound then reports it.
    while (vc->speed() > 0.05f && n++ < 1000)
        steps(1);
    const float distance = glm::length(rb->position() - start);
    // v² / 2μg = 20.4 m
    EXPECT_GE(distance, 20.0f);
    // From 20 m/s the two bounds stand for mean decelerations of 400 / 40 = 10 m/s² and 400 / 52 =
    // 7.7 m/s², so both too much and too little grip fail.
    EXPECT_LE(distance, 26.0f);
    EXPECT_LT(std::fabs(rb->position().x), 0.5f) << "straight";
}

TEST_F(DrivingTest, FullThrottleNeverPassesTopSpeed) {
    VehicleController* vc = loadCarOnGround();
    vc->throttleInput = 1;
    float top = 0;
    for (int i = 0; i < int(60 / kStep); ++i) {
        vc->throttleInput = 1;
        steps(1);
        top = std::max(top, glm::length(vc->cachedRigidbody()->velocity()));
        // ASSERT stops at the first step that is too fast, so the message gives the time it began
        // and not a long run of repeats.
        ASSERT_LE(vc->speed(), vc->maxSpeedForward * 1.01f) << "at " << i * kStep << " s";
    }
    // The lower bound is needed because a car that hardly moves would also stay under its top
    // speed.
    EXPECT_GT(top, vc->maxSpeedForward * 0.97f) << "and gets close to it";
}

TEST_F(DrivingTest, ReverseTopSpeedHoldsToo) {
    VehicleController* vc = loadCarOnGround();
    float lowest = 0;
    for (int i = 0; i < int(30 / kStep); ++i) {
        vc->throttleInput = -1;
        steps(1);
        // Speed is negative in reverse, so the minimum is the fastest backward speed. With a limit
        // of 10 the result has to lie between -10.1 and -9.5.
        lowest = std::min(lowest, vc->speed());
    }
    EXPECT_GE(lowest, -vc->maxSpeedReverse * 1.01f);
    EXPECT_LT(lowest, -vc->maxSpeedReverse * 0.95f);
}

TEST_F(DrivingTest, SteadyCircleAtFullLockStaysWithinTheGrip) {
    VehicleController* vc = loadCarOnGround();
    Rigidbody* rb = vc->cachedRigidbody();
    // Both throttles run on the same car without a reload, so the second run starts from the
    // circle left by the first. The maxima are new for each run.
    for (float throttle : {0.3f, 1.0f}) {
        float maxLateral = 0, yawSign = 0;
        Vector3 lastVelocity = rb->velocity();
        for (int i = 0; i < int(30 / kStep); ++i) {
            vc->steerInput = 1;
            vc->throttleInput = throttle;
            steps(1);
            // Samples fall on steps 4, 9, 14 and so on. Each one spans exactly five steps, the
            // first included, which matches the divisor below.
            if (i % 5 != 4)
                continue;  // acceleration over 0.1 s
            const Vector3 v = rb->velocity();
            const Vector3 a = (v - lastVelocity) / (5 * kStep);
            // This must come before the skip of the first 10 s. Otherwise the first counted sample
            // would divide a velocity change of 10 s by 0.1 s and give a huge false acceleration.
            lastVelocity = v;
            if (i * kStep < 10)
                continue;  // into the circle first
            // The absolute value drops the direction of the turn, so the yaw rate kept below has
            // to prove that the car turned right.
            const float lateral = std::fabs(Vec3::Dot(a, vc->transform()->right()));
            maxLateral = std::max(maxLateral, lateral);
            yawSign = rb->angularVelocity().y;
        }
        // The window is about 2.9 to 10.8 m/s²: more would mean grip beyond the tyres' limit, less
        // would mean the car hardly corners.
        EXPECT_LE(maxLateral, 1.1f * 9.81f) << "throttle " << throttle;
        EXPECT_GT(maxLateral, 0.3f * 9.81f) << "it does corner, throttle " << throttle;
        EXPECT_GT(yawSign, 0) << "steering right turns right";
        EXPECT_GT(vc->transform()->up().y, 0.9f) << "on its wheels";
    }
}

TEST_F(DrivingTest, NoInputHoldsTheCarOnAThreePercentSlope) {
    // A grade of 3 percent is a rise of 0.03 per metre, and atan(0.03) is about 1.72 degrees.
    const float slope = std::atan(0.03f) * Mathf::Rad2Deg;
    for (float yaw : {0.0f, 180.0f, 90.0f}) {
        VehicleController* vc = loadCarOnGround(Json::object(), slope, yaw);
        Rigidbody* rb = vc->cachedRigidbody();
        settle(vc);
        // Extra time after settling keeps the last movement of the suspension out of the drift
        // measured from here.
        seconds(2);
        const Vector3 start = rb->position();
        float farthest = 0;
        for (int i = 0; i < int(10 / kStep); ++i) {
            steps(1);
            // The largest distance over the whole time is kept, so a car that creeps away and
            // comes back is caught too. Rolling freely at 9.81 · 0.03 = 0.29 m/s² it would cover
            // nearly 15 m in these 10 s.
            farthest = std::max(farthest, glm::length(rb->position() - start));
        }
        EXPECT_LT(farthest, 0.1f) << "facing " << yaw;
        for (const WheelData& wd : vc->wheelData) {
            EXPECT_TRUE(wd.grounded);
            EXPECT_TRUE(wd.isBraking) << "rolling resistance brakes";
        }
    }
}

TEST_F(DrivingTest, ParkedOnTheFlatTheWheelsLetTheBodyRest) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    seconds(1);
    // The comparison is exact because even a tiny motor torque counts as driving, as the second
    // half of the test shows.
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.collider->motorTorque, 0.0f);
    const Vector3 start = vc->cachedRigidbody()->position();
    seconds(5);
    EXPECT_LT(glm::length(vc->cachedRigidbody()->position() - start), 0.01f);
    // One write is enough: the throttle holds through the single step checked next and through the
    // second of driving after it.
    vc->throttleInput = 0.5f;
    steps(1);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.collider->motorTorque, 0.00001f) << "driving keeps it awake";
    // The collider torque is far too small to move the car, so the speed gained here shows that
    // the drive force comes from the controller's own tyres.
    seconds(1);
    EXPECT_GT(vc->speed(), 0.5f);
}

TEST_F(DrivingTest, ResetPutsACarOnItsRoofBackOnItsWheels) {
    // The start height leaves room under the car, which is turned onto its roof before the first
    // step.
    loadScene(Json::array({groundObject(), carObject({3, 1.8f, -2}, 0)}));
    VehicleController* vc = car();
    // Transform and body both get the rotation, so they agree before physics first runs.
    vc->transform()->setRotation(Quat::Euler(0, 30, 180));
    Rigidbody* rb = vc->cachedRigidbody();
    rb->setRotation(Quat::Euler(0, 30, 180));
    settle(vc, 8);
    ASSERT_LT(vc->transform()->up().y, -0.9f) << "lying on its roof";
    const Vector3 before = rb->position();
    const float yaw = vc->transform()->eulerAngles().y;

    vc->ResetVehicle();
    steps(1);
    // The reset lifts the car by 1.6 m. The step that follows adds a fall of about 9.81 · 0.02² =
    // 0.004 m, which the tolerance covers.
    EXPECT_NEAR(rb->position().y, before.y + 1.6f, 0.01f);
    EXPECT_NEAR(rb->position().x, before.x, 0.01f);
    EXPECT_NEAR(rb->position().z, before.z, 0.01f);
    EXPECT_GT(vc->transform()->up().y, 0.9999f) << "pitch and roll cleared";
    // DeltaAngle compares across the wrap: 359.9 and 0.1 degrees differ by 0.2, not by 359.8.
    EXPECT_NEAR(Mathf::DeltaAngle(vc->transform()->eulerAngles().y, yaw), 0.0f, 0.5f) << "heading kept";
    // One step of gravity gives 9.81 · 0.02 = 0.2 m/s, so the bound leaves little room for speed
    // kept from before the reset.
    EXPECT_LT(glm::length(rb->velocity()), 0.25f) << "at rest (one step of falling)";
    EXPECT_LT(glm::length(rb->angularVelocity()), 0.01f);

    settle(vc);
    EXPECT_GT(vc->transform()->up().y, 0.99f);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_TRUE(wd.grounded);
}

TEST_F(DrivingTest, ResetCarWorksOnceASecond) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    ASSERT_TRUE(vc->resetLimiter) << "armed when the car starts";
    Rigidbody* rb = vc->cachedRigidbody();
    // Asks for a reset and judges it after a single step, by a rise of more than 1 m. The wait
    // comes after that verdict and just moves the clock on, so each call lasts one step plus the
    // wait.
    auto resetsSeen = [&](float wait) {
        const float y = rb->position().y;
        vc->ResetCar();
        steps(1);
        const bool jumped = rb->position().y > y + 1.0f;
        seconds(wait);
        return jumped;
    };
    EXPECT_TRUE(resetsSeen(0.5f));
    EXPECT_FALSE(vc->resetLimiter);
    EXPECT_FALSE(resetsSeen(0.2f)) << "0.52 s later: ignored";
    // The clock now stands at 0.52 + 0.22 + 0.4 = 1.14 s after the first reset but at 0.62 s after
    // the ignored one. An ignored request therefore must not restart the second.
    seconds(0.4f);
    EXPECT_TRUE(vc->resetLimiter) << "re-armed after one second";
    EXPECT_TRUE(resetsSeen(0));
}

// Moves its kinematic body at a constant velocity (a ferry, a lift).
class PlatformMover : public Component {
  public:
    // Metres per second in world axes; the default moves the platform along +z.
    Vector3 velocity{0, 0, 3};
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        // The target is one step's travel ahead of the present position: 3 m/s · 0.02 s = 0.06 m.
        rb->MovePosition(rb->position() + velocity * Time::fixedDeltaTime());
    }
};

TEST_F(DrivingTest, SpeedIsMeasuredAgainstThePlatformUnderMostWheels) {
    Json platform = {
        {"name", "Platform"},
        {"transform", {{"position", {0, 0.5, 0}}}},
        {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 5000}, {"isKinematic", true}},
                                    {{"type", "BoxCollider"}, {"size", {20, 1, 20}}}})}};
    // The platform is 1 m thick and centred at 0.5 m, so its top is at 1 m and the car starts 5 cm
    // above it.
    loadScene(Json::array({groundObject(), platform, carObject({0, 1.05f, 0})}));
    VehicleController* vc = car();
    Rigidbody* platformBody = engine->find("Platform")->GetComponent<Rigidbody>();
    steps(3);
    EXPECT_EQ(vc->m_referenceBody.get(), platformBody) << "from the step after the wheels reported it";
    // The mover joins after the reference check, so the platform is still at rest while the wheels
    // find it.
    engine->find("Platform")->AddComponent<PlatformMover>();
    vc->brakeInput = 1;  // held on the ferry: rolling resistance alone would take 6 s to catch up
    seconds(3);
    // World velocity and measured speed are checked as a pair: the car moves at 3 m/s with the
    // platform, and 3 - 3 = 0 is what speed() reports.
    EXPECT_NEAR(vc->cachedRigidbody()->velocity().z, 3.0f, 0.1f) << "the tyres carry the car along";
    EXPECT_NEAR(vc->speed(), 0.0f, 0.05f) << "but it does not move on the platform";

    // The switch needs more than half of the wheels, and happens one step later.
    struct Case {
        int reported;
        bool switches;
    };
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        // The reference is cleared for each case, since one left from earlier would make the
        // two-wheel case look like a switch.
        vc->m_referenceBody = nullptr;
        vc->m_referenceCandidate = platformBody;
        vc->m_referenceCandidateCount = c.reported;
        // Called directly so that the planted count is what the controller decides on. Two of four
        // wheels are not more than half, three are.
        vc->FixedUpdate();
        EXPECT_EQ(vc->m_referenceBody.get() == platformBody, c.switches) << c.reported << " wheels";
    }
}

TEST_F(DrivingTest, SpeedAngleIsNegativeWhenTheCarMovesToItsLeft) {
    struct Case {
        Vector3 velocity;
        float speed, angle;
    };
    const Case cases[] = {{{0, 0, 5}, 5, 0},     {{-5, 0, 5}, 7.071f, -45}, {{5, 0, 5}, 7.071f, 45},
                          {{0, 0, -5}, -5, 180}, {{-5, 0, 0}, 0, -90},      {{0, 0, 0}, 0, 0}};
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    for (const Case& c : cases) {
        vc->cachedRigidbody()->setVelocity(c.velocity);
        vc->cachedRigidbody()->setAngularVelocity({0, 0, 0});
        // No physics step comes between setting the velocity and this call, so gravity and tyre
        // forces can't alter the values under test.
        vc->FixedUpdate();
        // The expected speed is the part of the velocity along the car's nose, so pure sideways
        // motion gives 0 and driving backwards gives a negative value.
        EXPECT_NEAR(vc->speed(), Vec3::Dot(c.velocity, vc->transform()->forward()), 1e-3f);
        // The angle is compared without wrapping, so straight backwards has to read 180; -180
        // would fail.
        EXPECT_NEAR(vc->speedAngle(), c.angle, 0.5f) << c.velocity.x << " " << c.velocity.z;
    }
}

TEST_F(DrivingTest, AerodynamicsDragAlwaysAndPressDownOnlyOnTheGround) {
    // Coasting on the ground: drag slows the car by aeroDrag·v² and downforce loads the tyres.
    float speedAfter[2];
    // The two runs differ in aeroDrag alone. Subtracting their end speeds cancels whatever else
    // slows a coasting car.
    for (int i = 0; i < 2; ++i) {
        VehicleController* vc =
            loadCarOnGround({{"aeroDrag", i == 0 ? 0.0f : 3.0f}, {"aeroDownforce", 2.0f}});
        settle(vc);
        Rigidbody* rb = vc->cachedRigidbody();
        rb->setVelocity({0, 0, 20});
        seconds(0.5f);
        float load = 0;
        for (const WheelData& wd : vc->wheelData)
            load += wd.downforce;
        const float v = rb->velocity().z;
        // At 20 m/s the downforce is 2 · 400 = 800 N on a weight of 11772 N. The tolerance is well
        // below that, so missing downforce would show.
        EXPECT_NEAR(load, 1200 * 9.81f + 2.0f * v * v, 300.0f) << "weight plus downforce";
        seconds(0.5f);
        speedAfter[i] = rb->velocity().z;
    }
    // 3·v² ≈ 1100 N on 1200 kg for a second: about 0.9 m/s slower.
    EXPECT_NEAR(speedAfter[0] - speedAfter[1], 0.9f, 0.25f);

    // In the air only the drag acts.
    VehicleController* vc = loadCarOnGround({{"aeroDownforce", 5.0f}});
    Rigidbody* rb = vc->cachedRigidbody();
    rb->setPosition({0, 50, 0});
    rb->setVelocity({0, 0, 20});
    // The first step after the jump to 50 m is left out of the measurement, so wheel contact known
    // from the ground can't count.
    steps(1);
    const float vy0 = rb->velocity().y;
    steps(10);
    // Ten steps of free fall change the speed by -1.96 m/s. Downforce of 5 · 400 = 2000 N would
    // add about -0.33 m/s, far outside the tolerance.
    EXPECT_NEAR(rb->velocity().y - vy0, -9.81f * 10 * kStep, 0.01f) << "free fall: no downforce in the air";
}

TEST_F(DrivingTest, ExtendedTyreDataWhenAsked) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    EXPECT_EQ(vc->m_referenceDownforce, 1.0f);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.downforceRatio, 0.0f) << "left alone when off";
    vc->computeExtendedTireData = true;
    steps(1);
    // The reference is a quarter of the weight, 11772 / 4 = 2943 N, so a ratio of 1 means an even
    // share.
    EXPECT_NEAR(vc->m_referenceDownforce, 1200 * 9.81f / 4, 1.0f);
    float ratios = 0;
    for (const WheelData& wd : vc->wheelData) {
        ratios += wd.downforceRatio;
        EXPECT_NEAR(wd.downforceRatio, 1.0f, 0.1f) << "each wheel carries its share at rest";
        // Exact equality holds if the stored slip was computed from the velocity and slip stored
        // in the same step.
        EXPECT_EQ(wd.combinedTireSlip, VehicleController::ComputeCombinedSlip(wd.localVelocity, wd.tireSlip));
    }
    EXPECT_NEAR(ratios, 4.0f, 0.05f);
    vc->handbrakeInput = 1;
    vc->cachedRigidbody()->setVelocity({0, 0, 10});
    steps(5);
    EXPECT_GT(vc->wheelData[2].combinedTireSlip, 3.0f) << "a locked rear wheel slides";
}

// ---- long random drive -----------------------------------------------------------------------------------

bool wheelFinite(const WheelData& wd) {
    // The list is kept by hand, so a new float in WheelData is checked once it is added here. The
    // wheel must have its collider and its wheelTransform, as both are read without a null test.
    const float scalars[] = {wd.forceDistance,
                             wd.steerAngle,
                             wd.suspensionCompression,
                             wd.downforce,
                             wd.finalInput,
                             wd.angularVelocity,
                             wd.angularPosition,
                             wd.positionRatio,
                             wd.combinedTireSlip,
                             wd.downforceRatio,
                             wd.hit.force,
                             wd.rayHit.distance,
                             wd.collider->steerAngle,
                             wd.collider->motorTorque,
                             wd.collider->rpm(),
                             wd.collider->sprungMass(),
                             wd.collider->suspensionSpring.spring,
                             wd.collider->suspensionSpring.targetPosition};
    for (float s : scalars)
        if (!std::isfinite(s))
            return false;
    return finite(wd.origin) && finite(wd.hit.point) && finite(wd.hit.normal) && finite(wd.hit.forwardDir) &&
           finite(wd.hit.sidewaysDir) && finite(wd.velocity) && finite(wd.localVelocity) &&
           finite(wd.localRigForce) && finite(wd.tireSlip) && finite(wd.tireForce) && finite(wd.dragForce) &&
           finite(wd.rayHit.point) && finite(wd.wheel.wheelTransform->position());
}

// Height of the lowest corner of the reference car's body box above the plane.
float lowestBodyPoint(const Transform& car) {
    float lowest = 1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sides of the box. For i = 5 the corner is (0.9, 0.25,
        // 2.1); heights run from 0.25 to 1.65 m above the car's origin.
        const Vector3 corner{i & 1 ? 0.9f : -0.9f, 0.95f + (i & 2 ? 0.7f : -0.7f), i & 4 ? 2.1f : -2.1f};
        lowest = std::min(lowest, car.TransformPoint(corner).y);
    }
    return lowest;
}

// The result of one random drive. The height and the resets serve the long test, the hash and the
// final position the comparison of two runs.
struct DriveLog {
    int resets = 0;
    float highest = 0;
    double hash = 0;
    Vector3 finalPosition{0, 0, 0};
};

// Random inputs held for 0.5 s each. A car left on its roof or side for 3 s is reset, as a player
// would; the 3 s after a reset are its jump.
DriveLog randomDrive(VehicleFixture& f, Engine& engine, VehicleController* vc, float simSeconds,
                     uint32_t seed, bool checkEveryStep) {
    DriveLog log;
    // The engine's number sequence is fixed by the standard, but the distribution's is not, so a
    // seed repeats its drive with the same standard library and may differ with another.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Rigidbody* rb = vc->cachedRigidbody();
    const int stepsPerInput = int(0.5f / kStep);
    const int total = int(simSeconds / kStep);
    // The large start value means no reset lately, so height counts from the first step. It leaves
    // room to count up: 30 minutes add 90000 steps.
    int upsideDownSteps = 0, sinceReset = 1 << 30;
    for (int i = 0; i < total; ++i) {
        // New inputs come every 25 steps. The order and number of draws are part of the drive: an
        // extra draw shifts every later input for the same seed.
        if (i % stepsPerInput == 0) {
            vc->steerInput = unit(rng);
            vc->throttleInput = unit(rng);
            // Negative draws become 0, so the brake is off about half of the time. The handbrake
            // needs a draw above 0.6, about one in five.
            vc->brakeInput = std::max(0.0f, unit(rng));
            vc->handbrakeInput = unit(rng) > 0.6f ? 1.0f : 0.0f;
            vc->tractionControl = unit(rng) > 0;
            vc->brakeAssist = unit(rng) > 0;
            vc->steeringLimit = vc->steeringAssist = unit(rng) > 0;
        }
        engine.frame(kStep);
        ++sinceReset;
        const Vector3 p = rb->position();
        if (checkEveryStep) {
            EXPECT_TRUE(finite(p) && finite(rb->velocity()) && finite(rb->angularVelocity()) &&
                        Quat::IsFinite(rb->rotation()))
                << "body at step " << i;
            EXPECT_TRUE(std::isfinite(vc->speed()) && std::isfinite(vc->speedAngle()) &&
                        std::isfinite(vc->steerAngle()))
                << "outputs at step " << i;
            for (const WheelData& wd : vc->wheelData)
                EXPECT_TRUE(wheelFinite(wd)) << "wheel at step " << i;
            // Leaves at the first failure, because a value that is not finite tends to spread and
            // would fill the log. The checks are EXPECT because ASSERT can't be used in a function
            // that returns a value.
            if (::testing::Test::HasFailure())
                return log;
        }
        if (sinceReset > int(3 / kStep))
            log.highest = std::max(log.highest, lowestBodyPoint(*vc->transform()));
        EXPECT_GT(p.y, -0.5f) << "fell through the plane at step " << i;
        // An up.y below 0.3 is a tilt of more than about 72 degrees. One step above it sets the
        // count back to 0, so a car that is still rolling over is left alone.
        upsideDownSteps = vc->transform()->up().y < 0.3f ? upsideDownSteps + 1 : 0;
        if (upsideDownSteps > int(3 / kStep)) {
            vc->ResetVehicle();
            ++log.resets;
            upsideDownSteps = 0;
            sinceReset = 0;
        }
        // The plane is endless for the car: bring it back towards the middle now and then.
        if (std::fabs(p.x) > 1500 || std::fabs(p.z) > 1500)
            rb->setPosition({0, p.y, 0});
        // Each step scales the old sum slightly before adding, so the order of the states counts
        // as well as their values. A NaN would make the later comparison fail, since it equals
        // nothing.
        log.hash = log.hash * 1.000001 + p.x * 3 + p.y * 5 + p.z * 7 + vc->wheelData[0].angularVelocity;
    }
    (void)f;
    log.finalPosition = rb->position();
    return log;
}

TEST_F(DrivingTest, ThirtyMinutesOfRandomInputStayFiniteAndOnThePlane) {
    VehicleController* vc = loadCarOnGround({{"computeExtendedTireData", true}, {"processContacts", true}});
    const DriveLog log = randomDrive(*this, *engine, vc, 30 * 60, 20240611u, true);
    // The height is that of the lowest corner of the body, so a car that merely tips over doesn't
    // count as leaving the plane.
    EXPECT_LT(log.highest, 2.0f) << "the body never left the plane by more than 2 m except after a reset";
    RecordProperty("resets", log.resets);
}

TEST_F(DrivingTest, TheSameInputsGiveTheSameDrive) {
    DriveLog runs[2];
    for (DriveLog& run : runs) {
        // Each run gets a new engine. Tearing down first keeps the calls paired with the SetUp
        // before the test and the TearDown after it.
        TearDown();
        SetUp();
        VehicleController* vc = loadCarOnGround();
        run = randomDrive(*this, *engine, vc, 40, 7u, false);
    }
    // Compares the bits, so even the smallest rounding difference between the runs fails.
    EXPECT_EQ(std::memcmp(&runs[0].finalPosition, &runs[1].finalPosition, sizeof(Vector3)), 0);
    EXPECT_EQ(runs[0].hash, runs[1].hash);
}

// A traffic car (the cheap wheels: the colliders' own tyres) still drives like a car: it pulls
// away, turns the way it is steered, stays under its top speed and brakes to a stand.
TEST_F(DrivingTest, TrafficWheelsDriveSteerAndBrake) {
    VehicleController* vc = loadCarOnGround({{"trafficWheels", true}});
    Rigidbody* rb = vc->cachedRigidbody();
    settle(vc);
    for (WheelData& wd : vc->wheelData)
        EXPECT_GT(wd.collider->forwardFriction.stiffness, 0.0f) << "the collider's own tyre is on";
    float top = 0;
    for (int i = 0; i < int(8 / kStep); ++i) {
        vc->throttleInput = 1;
        steps(1);
        top = std::max(top, vc->speed());
        ASSERT_LE(vc->speed(), vc->maxSpeedForward * 1.01f);
    }
    EXPECT_GT(top, 8.0f) << "pulls away";
    EXPECT_LT(std::fabs(rb->position().x), 0.5f) << "straight";
    float yawRate = 0;
    for (int i = 0; i < int(2 / kStep); ++i) {
        vc->throttleInput = 0.3f;
        vc->steerInput = 1;
        steps(1);
        yawRate = rb->angularVelocity().y;
    }
    EXPECT_GT(yawRate, 0.1f) << "steering right turns right";
    // Throttle and steering have to be cleared, or they would go on working against the brake.
    vc->throttleInput = 0;
    vc->steerInput = 0;
    vc->brakeInput = 1;
    seconds(6);
    EXPECT_LT(std::fabs(vc->speed()), 0.2f) << "brakes to a stand";
    // Keeps stepping at a stand, where wheel speeds are near zero, and looks for values that are
    // not finite.
    for (int i = 0; i < 20; ++i) {
        steps(1);
        for (const WheelData& wd : vc->wheelData)
            ASSERT_TRUE(std::isfinite(wd.angularVelocity));
    }
    // Back to the full model at run time: the controller's tyres again, the colliders' off.
    vc->setTrafficMode(false);
    // No step runs between the switch and this check, so setTrafficMode has to change the
    // colliders' friction itself.
    for (WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.collider->sidewaysFriction.stiffness, 0.0f);
}

}  // namespace
}  // namespace oto::vehicle_test
