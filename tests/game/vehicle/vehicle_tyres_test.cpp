// One wheel of the reference car put in a chosen state and run through the tyre model: combined input,
// brake selection, assists, spin-up and lock, the unloaded tyre, airborne wheels, surfaces and sleep.
#include <cmath>

#include "game/vehicle/ground_material_manager.h"
#include "tests/game/vehicle/vehicle_test_support.h"

namespace oto::vehicle_test {
namespace {

// Puts one wheel of the reference car into a hand-written state, calls a single stage of the tyre
// model on it and reads back force, slip and spin. prepare fills the wheel data and inputs sets
// the pedals. No engine step may come between them and the call, because a step would replace the
// chosen state with the simulated one. The expected numbers rest on the car's settings, among them
// 2000 N of drive and 3000 N of brake per wheel. The clamping and surface tests run whole engine
// steps instead.
constexpr int FL = 0;  // front left: steers, drives, brakes; no handbrake
constexpr int RL = 2;  // rear left: drives, brakes, handbrake

class TyreTest : public VehicleFixture {
  protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        vc = loadCarOnGround();
        ASSERT_NE(vc, nullptr);
        steps(1);
        ASSERT_EQ(vc->wheelData.size(), 4u);
        // Spin is stored in radians per second, while the tests think in metres per second at the
        // tread. The radius converts between the two, in prepare and in the checks.
        radius = vc->wheelData[0].collider->radius;
    }

    // A grounded wheel rolling at `forward` m/s (sliding at `sideways`), spinning as `spinSpeed`
    // (m/s at the tread), carrying `load` newtons.
    WheelData& prepare(int index, float sideways, float forward, float spinSpeed, float load,
                       Vector2 rigForce = {0, 0}, bool grounded = true) {
        WheelData& wd = vc->wheelData[size_t(index)];
        wd.grounded = grounded;
        // The first component is the sideways speed and the second the forward speed; the forces
        // and slips below use the same order. tireSlip is not reset here, so it carries over from
        // an earlier call unless the test clears it.
        wd.localVelocity = {sideways, forward};
        wd.angularVelocity = spinSpeed / radius;
        wd.downforce = load;
        wd.localRigForce = rigForce;
        // An empty surface reference selects the default grip and drag, so whatever the wheel
        // stood on during SetUp cannot influence the result.
        wd.groundMaterial = {};
        vc->m_speed = forward;
        return wd;
    }

    // Values set here reach ComputeTireForces unclamped, since clamping belongs to the engine
    // step. Tests that call the model directly have to stay within the valid ranges.
    void inputs(float throttle, float brake, float handbrake) {
        vc->throttleInput = throttle;
        vc->brakeInput = brake;
        vc->handbrakeInput = handbrake;
    }

    VehicleController* vc = nullptr;
    float radius = 0;
};

TEST_F(TyreTest, CombinedInputDecidesBetweenBrakingAndDriving) {
    struct Case {
        int wheel;
        float throttle, brake, handbrake;
        bool braking;
        float finalInput;
        const char* why;
    };
    // Rolling resistance acts like 0.05 of brake that fades as the pedal goes down. Half throttle
    // leaves 0.5 - 0.05 × 0.5 = 0.475. A throttle of 0.02 gives 0.02 - 0.05 × 0.98 = -0.029, so
    // the wheel brakes with 0.029. A handbrake of 0.8 beats the brake of 0.4 and gives 0.8 + 0.05
    // × 0.2 = 0.81.
    const Case cases[] = {
        {FL, 0, 0, 0, true, 0.05f, "no input: rolling resistance brakes lightly"},
        {FL, 1, 0, 0, false, 1, "full throttle"},
        {FL, -1, 0, 0, false, -1, "full reverse drive"},
        {FL, 0.5f, 0, 0, false, 0.475f, "half throttle pays the rolling resistance"},
        {FL, 0.02f, 0, 0, true, 0.029f, "a touch of throttle does not beat the rolling resistance"},
        {FL, 0, 1, 0, true, 1, "full brake"},
        {FL, 1, 1, 0, false, 0.05f, "throttle and brake together"},
        {FL, 0, 0, 1, true, 0.05f, "the handbrake does not reach a front wheel"},
        {RL, 0, 0, 1, true, 1, "the handbrake holds a rear wheel"},
        {RL, 0, 0.4f, 0.8f, true, 0.81f, "the stronger of brake and handbrake"},
    };
    for (const Case& c : cases) {
        WheelData& wd = prepare(c.wheel, 0, 5, 5, 3000);
        inputs(c.throttle, c.brake, c.handbrake);
        vc->ComputeTireForces(wd);
        EXPECT_EQ(wd.isBraking, c.braking) << c.why;
        EXPECT_NEAR(wd.finalInput, c.finalInput, 1e-4f) << c.why;
    }
    vc->wheelData[FL].wheel.drive = false;
    WheelData& undriven = prepare(FL, 0, 5, 5, 3000);
    inputs(1, 0, 0);
    vc->ComputeTireForces(undriven);
    EXPECT_TRUE(undriven.isBraking) << "an undriven wheel ignores the throttle";
}

TEST_F(TyreTest, BrakeLimitsComeFromTheBrakeInCharge) {
    // A locked-up demand (no grip to pass it on): the spin drops by the brake's slip limit.
    struct Case {
        int wheel;
        float brake, handbrake;
        BrakeMode brakeMode;
        bool assist;
        float treadSpeed;  // angularVelocity × radius after the step
        const char* why;
    };
    // The tread starts at the road speed of 20 m/s and loses the slip limit: 20 - 10 = 10 for the
    // handbrake, 20 - 2 = 18 for the brake, 20 × 0.5 = 10 in ratio mode and 20 - 0.1 = 19.9 with
    // anti-lock.
    const Case cases[] = {
        {RL, 0.5f, 0.5f, BrakeMode::Slip, false, 10, "equal inputs: the handbrake's slip (10 m/s)"},
        {RL, 0.6f, 0.5f, BrakeMode::Slip, false, 18, "brake stronger: the brake's slip (2 m/s)"},
        {FL, 1.0f, 0.0f, BrakeMode::Slip, false, 18, "brake only"},
        {FL, 1.0f, 0.0f, BrakeMode::Ratio, false, 10, "ratio mode: half the road speed"},
        {FL, 1.0f, 0.0f, BrakeMode::Slip, true, 19.9f, "anti-lock keeps the slip at 0.1 m/s"},
        {RL, 0.0f, 1.0f, BrakeMode::Slip, true, 10, "anti-lock leaves the handbrake alone"},
    };
    for (const Case& c : cases) {
        vc->brakeMode = c.brakeMode;
        vc->brakeAssist = c.assist;
        WheelData& wd = prepare(c.wheel, 0, 20, 20, 3000, {0, -1e5f});
        // Slip left over from the previous case would feed into this one, and prepare does not
        // clear it.
        wd.tireSlip = {0, 0};
        inputs(0, c.brake, c.handbrake);
        vc->ComputeTireForces(wd);
        EXPECT_TRUE(wd.isBraking) << c.why;
        EXPECT_NEAR(wd.angularVelocity * radius, c.treadSpeed, 1e-3f) << c.why;
    }
}

TEST_F(TyreTest, DriveSpinsUpWhenTheTyreCannotPassTheForce) {
    struct Case {
        float load, roadSpeed;
        bool tcs;
        float tyreForce, treadSpeed;
        const char* why;
    };
    // The wheel is driven with 2000 N. A load of 3000 N passes all of it on, so the wheel rolls. A
    // load of 1000 N passes only half, and the rest spins the wheel up to the 4 m/s limit. When
    // rolling backwards at 3 m/s the limit becomes 4 + 3 = 7, and -3 + 7 again gives 4 m/s at the
    // tread.
    const Case cases[] = {
        {3000, 0, false, 2000, 0, "enough grip: the wheel rolls"},
        {1000, 0, false, 1000, 4, "half the grip: full spin (maxDriveSlip)"},
        {1000, 0, true, 1000, 0.1f, "traction control holds the spin at 0.1 m/s"},
        {1000, -3, false, 1000, 4, "throttle against the motion: the spin limit grows by the speed"},
    };
    for (const Case& c : cases) {
        vc->tractionControl = c.tcs;
        WheelData& wd = prepare(FL, 0, c.roadSpeed, c.roadSpeed, c.load);
        inputs(1, 0, 0);
        vc->ComputeTireForces(wd);
        EXPECT_FALSE(wd.isBraking) << c.why;
        EXPECT_NEAR(wd.tireForce.y, c.tyreForce, 0.5f) << c.why;
        EXPECT_NEAR(wd.angularVelocity * radius, c.treadSpeed, 1e-3f) << c.why;
        EXPECT_GE(std::fabs(wd.tireSlip.y), 0.1f - 1e-6f)
            << "a driving tyre slips at least 0.1 m/s: " << c.why;
    }
}

TEST_F(TyreTest, FrictionEllipseBoundsTheTyreForceByTheLoad) {
    vc->brakeInput = 1;
    // Crosses gentle to strong sliding with a rolling, a slowed and a nearly locked wheel. The
    // demanded forces lie far above the grip, so the limit has to act on the combined force and
    // not on each axis alone.
    for (float sideways : {0.5f, 2.0f, 8.0f}) {
        for (float spin : {20.0f, 17.0f, 5.0f}) {
            WheelData& wd = prepare(FL, sideways, 20, spin, 3000, {-1e5f * sideways, -1e5f});
            vc->ComputeTireForces(wd);
            EXPECT_LE(glm::length(wd.tireForce), 3000.0f * 1.0001f) << sideways << " " << spin;
            EXPECT_LT(wd.tireForce.x, 0.0f) << "the side force opposes the slide";
        }
    }
    // Rolling resistance brakes from the second step: the first only builds the slip.
    inputs(0, 0, 0);
    WheelData& wd = prepare(FL, 0, 5, 5, 3000, {0, -500});
    vc->ComputeTireForces(wd);
    EXPECT_EQ(wd.tireForce.y, 0.0f);
    // Sets the same demand again, so the second call differs from the first only in the slip that
    // the first one built up. The result is 0.05 × 3000 = 150 N, well below the 500 N demanded.
    wd.localRigForce = {0, -500};
    vc->ComputeTireForces(wd);
    EXPECT_NEAR(wd.tireForce.y, -150.0f, 1e-2f) << "0.05 of the 3000 N brake";
}

TEST_F(TyreTest, UnloadedTyreGivesNoForceAndStaysFinite) {
    // Suspension force 0 (a wheel just touching): the force limit is 0 and the minimum-slip
    // quotient would divide by it.
    struct Case {
        float throttle, brake, sideways, forward, spin;
    };
    // Covers coasting, braking, driving forwards and in reverse, each with sliding, and standstill
    // with and without a pedal. At standstill the speeds are zero as well as the load, so further
    // quotients could become 0 / 0.
    const Case cases[] = {{0, 0, 3, 5, 5}, {0, 1, 3, 5, 5},   {1, 0, 3, 5, 0}, {1, 0, 0, 0, 0},
                          {0, 1, 0, 0, 0}, {-1, 0, -2, 4, 4}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        WheelData& wd = prepare(FL, c.sideways, c.forward, c.spin, 0, {-300, -200});
        inputs(c.throttle, c.brake, 0);
        vc->ComputeTireForces(wd);
        // An exact comparison also catches NaN, because NaN is not equal to 0.
        EXPECT_EQ(wd.tireForce, Vector2(0, 0));
        EXPECT_EQ(wd.dragForce, Vector2(0, 0));
        EXPECT_TRUE(finite(wd.tireSlip));
        EXPECT_TRUE(std::isfinite(wd.angularVelocity));
    }
}

TEST_F(TyreTest, AirborneWheelHasNoTyreForceButTheMotorSpinsIt) {
    WheelData& wd = prepare(FL, 0, 0, 0, 0, {0, 0}, false);
    // Stale values from an earlier contact. Without them the zeros expected below could simply be
    // the initial state.
    wd.tireSlip = {1, 1};
    wd.tireForce = {5, 5};
    wd.dragForce = {5, 5};
    inputs(1, 0, 0);
    vc->ComputeTireForces(wd);
    EXPECT_EQ(wd.tireSlip, Vector2(0, 0));
    EXPECT_EQ(wd.tireForce, Vector2(0, 0));
    EXPECT_EQ(wd.dragForce, Vector2(0, 0));
    EXPECT_NEAR(wd.angularVelocity * radius, 4.0f, 1e-4f) << "all 2000 N unused: full spin";
}

TEST_F(TyreTest, SurfaceGripAndDragScaleTheTyre) {
    auto* mgrObject = GameObject::Create("Surfaces");
    auto* mgr = mgrObject->AddComponent<GroundMaterialManager>();
    GroundMaterial sand;
    sand.physicMaterial = std::make_shared<PhysicMaterial>("sand");
    sand.grip = 0.5f;
    sand.drag = 2.0f;
    mgr->groundMaterials.push_back(sand);

    WheelData& wd = prepare(FL, 0, 10, 10, 2000);
    // The lookup goes by the material object, so it has to be given the same shared pointer that
    // was stored in the table.
    wd.groundMaterial = mgr->FindGroundMaterial(sand.physicMaterial);
    ASSERT_TRUE(wd.groundMaterial);
    inputs(1, 0, 0);
    vc->ComputeTireForces(wd);
    EXPECT_NEAR(wd.tireForce.y, 1000.0f, 0.5f) << "half grip: 1000 N of the 2000 N load";
    // drag = v × (-0.001 × 2 × 1000 × |v|) = (0, -200)
    EXPECT_NEAR(wd.dragForce.y, -200.0f, 1e-2f);
    EXPECT_EQ(wd.dragForce.x, 0.0f);

    // Keeps a second copy of the reference beyond the life of its table. It must turn into an
    // empty reference after the destruction instead of pointing at freed memory.
    const GroundMaterialRef kept = wd.groundMaterial;
    Destroy(mgrObject);
    steps(1);
    EXPECT_FALSE(kept) << "a surface of a destroyed table reads as none";
}

TEST_F(TyreTest, WheelSleepNeedsASlowHeldWheelAndNoRecentImpact) {
    struct Case {
        float speed, sinceImpact;
        bool braking;
        float finalInput;
        bool usesHandbrake;
        float handbrake;
        bool sleeps;
        const char* why;
    };
    const Case cases[] = {
        {0.1f, 5, true, 0.05f, true, 0, true, "rolling resistance holds a slow wheel"},
        {0.3f, 5, true, 0.05f, true, 0, false, "too fast"},
        {0.1f, 0.1f, true, 0.05f, true, 0, false, "just hit something"},
        {0.1f, 5, false, 0.2f, true, 0, false, "driving"},
        {0.1f, 5, true, 0.005f, true, 0, false, "barely braking"},
        {0.1f, 5, false, 0.2f, true, 0.2f, true, "the handbrake holds it"},
        {0.1f, 5, false, 0.2f, false, 0.2f, false, "a handbrake that reaches no wheel"},
    };
    // The cases place the last impact up to 5 s in the past. Running for 6 s first keeps that
    // moment after the start of the clock.
    seconds(6);
    for (const Case& c : cases) {
        WheelData& wd = vc->wheelData[FL];
        wd.localVelocity = {0, c.speed};
        wd.isBraking = c.braking;
        wd.finalInput = c.finalInput;
        // This flag is normally worked out in the set-up. Writing it by hand shows in the last
        // case that handbrake input counts only if some wheel has a handbrake.
        vc->m_usesHandbrake = c.usesHandbrake;
        vc->handbrakeInput = c.handbrake;
        vc->m_lastStrongImpactTime = Time::time() - c.sinceImpact;
        vc->UpdateWheelSleep(wd);
        // A motor torque of exactly 0 lets the wheel come to rest, while the tiny value keeps it
        // awake without noticeable drive.
        EXPECT_EQ(wd.collider->motorTorque, c.sleeps ? 0.0f : 0.00001f) << c.why;
    }
}

TEST_F(TyreTest, InputsAreClampedEveryStepExceptSteering) {
    // Each value lies outside its range: throttle is cut to -1..1, both brakes to 0..1. The second
    // round goes past the opposite ends.
    inputs(3, -1, 2);
    vc->steerInput = 5;
    steps(1);
    EXPECT_EQ(vc->throttleInput, 1.0f);
    EXPECT_EQ(vc->brakeInput, 0.0f);
    EXPECT_EQ(vc->handbrakeInput, 1.0f);
    // The steering input field keeps its raw value. The limit is applied to the resulting angle
    // instead, which stops at maxSteerAngle.
    EXPECT_EQ(vc->steerInput, 5.0f);
    EXPECT_EQ(vc->steerAngle(), vc->maxSteerAngle);
    inputs(-3, 4, -2);
    steps(1);
    EXPECT_EQ(vc->throttleInput, -1.0f);
    EXPECT_EQ(vc->brakeInput, 1.0f);
    EXPECT_EQ(vc->handbrakeInput, 0.0f);
}

// Ground materials under real wheels: matched by the material object, looked up once per change.
class SurfaceTest : public VehicleFixture {};

TEST_F(SurfaceTest, WheelsFindTheirSurfaceByMaterialIdentity) {
    loadScene(Json::array({groundObject(), carObject({0, 0.05f, 0})}));
    steps(1);
    // No table in the scene: every wheel on the defaults.
    VehicleController* vc = car();
    for (const WheelData& wd : vc->wheelData)
        EXPECT_FALSE(wd.groundMaterial);

    auto asphalt = std::make_shared<PhysicMaterial>("asphalt");
    auto lookalike = std::make_shared<PhysicMaterial>("asphalt");  // same values, another surface
    auto* mgr = GameObject::Create("Surfaces")->AddComponent<GroundMaterialManager>();
    GroundMaterial a, none;
    a.physicMaterial = asphalt;
    a.grip = 0.9f;
    none.physicMaterial = nullptr;  // matches ground without a material
    none.grip = 0.7f;
    none.surfaceType = SurfaceType::Soft;
    // The order matters below: the asphalt entry has index 0, and the entry for ground without a
    // material comes second.
    mgr->groundMaterials = {a, none};
    vc->setEnabled(false);
    vc->setEnabled(true);  // the set-up finds the table
    steps(2);
    for (const WheelData& wd : vc->wheelData) {
        ASSERT_TRUE(wd.groundMaterial) << "the first lookup runs even for a ground without material";
        EXPECT_EQ(wd.groundMaterial->grip, 0.7f);
        EXPECT_EQ(wd.lastPhysicMaterial, nullptr);
    }

    Collider* slab = engine->find("Ground/Slab")->GetComponent<Collider>();
    slab->setSharedMaterial(asphalt);
    steps(1);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.groundMaterial->grip, 0.9f);

    // The cache keys on the material: editing the table while the material stays is not seen...
    mgr->groundMaterials[0].physicMaterial = lookalike;
    steps(1);
    // The index still points at the entry found earlier, although that entry now names another
    // material. It shows that no new search took place.
    EXPECT_EQ(vc->wheelData[0].groundMaterial.index, 0);
    // ...until the material under the wheel changes.
    slab->setSharedMaterial(lookalike);
    steps(1);
    EXPECT_EQ(vc->wheelData[0].groundMaterial->grip, 0.9f);
    // The table has an entry for ground without a material, but that is no fallback. A material
    // that is not listed must give an empty reference.
    slab->setSharedMaterial(std::make_shared<PhysicMaterial>("ice"));
    steps(1);
    EXPECT_FALSE(vc->wheelData[0].groundMaterial) << "no entry for this material";

    // Airborne wheels keep their last surface.
    slab->setSharedMaterial(asphalt);
    mgr->groundMaterials[0].physicMaterial = asphalt;
    steps(1);
    vc->cachedRigidbody()->setPosition({0, 5, 0});
    steps(2);
    for (const WheelData& wd : vc->wheelData) {
        EXPECT_FALSE(wd.grounded);
        EXPECT_TRUE(wd.groundMaterial);
    }
}

}  // namespace
}  // namespace oto::vehicle_test
