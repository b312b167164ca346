// The car's set-up on enable, its axle frame and centre of mass, the springs, the visible wheels,
// hiding the car from its own ray tests, the authoring helpers and the registry.
#include <cmath>
#include <string>

#include "game/vehicle/ground_material_manager.h"
#include "platform/core/scene_loader.h"
#include "platform/render/mesh_filter.h"
#include "tests/game/vehicle/vehicle_test_support.h"

namespace oto::vehicle_test {
namespace {

// Runs the controller inside a small physics scene and compares what enabling it computes, and
// what the following steps do with it, against numbers worked out by hand. A car comes either from
// carShell, which stays inactive until its wheels are attached, or from the reference car loaded
// as JSON. The tests then write the controller's fields directly, advance the engine with steps or
// seconds, and read back wheelData, the body and the log. State captured on enable, such as layers
// and caliper links, does not follow later edits here, so tests that change it switch the
// component off and on again.
class SetupTest : public VehicleFixture {
  protected:
    // An inactive car object with a body; activate it once its parts are in place.
    GameObject* carShell(const std::string& name = "Shell") {
        GameObject* go = GameObject::Create(name);
        // The set-up runs on enable, so the object must be inactive before the controller is
        // added. With an active object the set-up could meet a wheel list that is still empty and
        // disable the component.
        go->SetActive(false);
        go->AddComponent<Rigidbody>()->setMass(1000);
        go->AddComponent<BoxCollider>()->setSize({1.8f, 1.0f, 4.0f});
        return go;
    }
    WheelCollider* wheelAt(GameObject* car, const std::string& name, const Vector3& local) {
        GameObject* w = GameObject::Create(name);
        // With false the wheel takes its pose relative to the car instead of keeping its world
        // pose, so the local position set next is the wheel's place in the car's own frame.
        w->transform()->SetParent(car->transform(), false);
        w->transform()->setLocalPosition(local);
        return w->AddComponent<WheelCollider>();
    }
    Transform* child(Transform* parent, const std::string& name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        return g->transform();
    }
};

TEST_F(SetupTest, EmptyWheelListWarnsAndDisables) {
    loadScene(Json::array({groundObject()}));
    GameObject* go = carShell();
    auto* vc = go->AddComponent<VehicleController>();
    go->SetActive(true);
    EXPECT_TRUE(
        Log::contains("The wheels property is empty. You must configure wheels and WheelColliders first. "
                      "Component is disabled.",
                      LogLevel::Warning));
    EXPECT_FALSE(vc->enabled());
    steps(3);  // nothing runs: no crash, no outputs
    EXPECT_TRUE(vc->wheelData.empty());
}

TEST_F(SetupTest, WheelWithoutColliderIsAnErrorThatDisables) {
    loadScene(Json::array({groundObject()}));
    GameObject* go = carShell("Car_0 (1)");
    auto* vc = go->AddComponent<VehicleController>();
    // A valid wheel comes first and an empty one second, so the test shows that one bad entry is
    // enough to disable the whole car, even when an earlier wheel is usable.
    Wheel good;
    good.wheelCollider = wheelAt(go, "W0", {0, 0.3f, 1});
    vc->wheels = {good, Wheel{}};
    go->SetActive(true);
    EXPECT_TRUE(Log::contains("A WheelCollider is missing in the list of wheels for this vehicle: Car_0 (1)",
                              LogLevel::Error));
    EXPECT_FALSE(vc->enabled());
    steps(2);
}

TEST_F(SetupTest, CarWithoutBodyIsAnErrorThatDisables) {
    loadScene(Json::array({groundObject()}));
    // Built by hand instead of through carShell, because carShell adds a Rigidbody and this test
    // needs a car that has none.
    GameObject* go = GameObject::Create("Bodyless");
    go->SetActive(false);
    auto* vc = go->AddComponent<VehicleController>();
    Wheel w;
    w.wheelCollider = wheelAt(go, "W0", {0, 0.3f, 1});
    vc->wheels = {w};
    go->SetActive(true);
    EXPECT_TRUE(Log::contains("needs a Rigidbody", LogLevel::Error));
    EXPECT_FALSE(vc->enabled());
    steps(2);
}

TEST_F(SetupTest, CaliperInsideTheWheelMeshWarnsButCarriesOn) {
    loadScene(Json::array({groundObject()}));
    GameObject* go = carShell("Car");
    auto* vc = go->AddComponent<VehicleController>();
    // Two opposite hierarchies in one car. W0 has its caliper under the wheel mesh, which would
    // make the caliper turn with the spin, so it draws the warning. W1 has the mesh under the
    // caliper, which is supported and is what isWheelChildOfCaliper records.
    Transform* mesh = child(go->transform(), "WheelMesh");
    Transform* caliper = child(mesh, "Caliper");
    Transform* caliper2 = child(go->transform(), "Caliper2");
    Transform* mesh2 = child(caliper2, "WheelMesh2");
    Wheel a, b;
    a.wheelCollider = wheelAt(go, "W0", {0, 0.3f, 1});
    a.wheelTransform = mesh;
    a.caliperTransform = caliper;
    b.wheelCollider = wheelAt(go, "W1", {0, 0.3f, -1});
    b.wheelTransform = mesh2;
    b.caliperTransform = caliper2;
    vc->wheels = {a, b};
    go->SetActive(true);
    EXPECT_TRUE(
        Log::contains("Car (VehicleController): caliper (Caliper) should not be child of wheel (WheelMesh).\n"
                      "Visual issues will surely appear. Either make wheel child of caliper, or put both at "
                      "the same level (siblings).",
                      LogLevel::Warning));
    // The bad hierarchy is only a visual matter, so unlike a missing collider or body it must
    // leave the component enabled and both wheels set up.
    EXPECT_TRUE(vc->enabled());
    ASSERT_EQ(vc->wheelData.size(), 2u);
    EXPECT_FALSE(vc->wheelData[0].isWheelChildOfCaliper);
    EXPECT_TRUE(vc->wheelData[1].isWheelChildOfCaliper);
}

TEST_F(SetupTest, ReferenceCarIsConfiguredOnEnable) {
    VehicleController* vc = loadCarOnGround();
    ASSERT_TRUE(vc->enabled());
    Rigidbody* rb = vc->cachedRigidbody();
    ASSERT_EQ(rb, vc->GetComponent<Rigidbody>());
    EXPECT_EQ(vc->cachedTransform(), vc->transform());
    EXPECT_EQ(rb->maxAngularVelocity(), 14.0f);
    EXPECT_EQ(rb->maxDepenetrationVelocity(), 8.0f);

    const VehicleFrame& f = vc->m_vehicleFrame;
    // The frame is measured in the car's own coordinates: the axles lie at z = 1.3 and z = -1.3,
    // the wheel colliders at height 0.55. The widths are distances from the centre line, not the
    // full track, so wheels at x = ±0.78 give 0.78.
    EXPECT_NEAR(f.frontPosition, 1.3f, 1e-5f);
    EXPECT_NEAR(f.rearPosition, -1.3f, 1e-5f);
    EXPECT_NEAR(f.baseHeight, 0.55f, 1e-5f);
    EXPECT_NEAR(f.frontWidth, 0.78f, 1e-5f);
    EXPECT_NEAR(f.rearWidth, 0.78f, 1e-5f);
    EXPECT_NEAR(f.middlePoint, 0.0f, 1e-5f);
    EXPECT_LT(glm::length(rb->centerOfMass() - Vector3(0, 0.55f, 0)), 1e-5f)
        << "between the axles, at wheel height";
    EXPECT_TRUE(vc->m_usesHandbrake);
    EXPECT_EQ(vc->m_colliders.size(), 5u) << "the body box and the four wheels";

    ASSERT_EQ(vc->wheelData.size(), 4u);
    // The wheels are listed front pair first, then the rear pair. The ratio is 1 on the front axle
    // and 0 on the rear one.
    const float expectedRatio[4] = {1, 1, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        const WheelData& wd = vc->wheelData[i];
        WheelCollider* wc = wd.collider.get();
        ASSERT_EQ(wc, vc->wheels[i].wheelCollider.get());
        EXPECT_EQ(wd.transform.get(), wc->transform());
        EXPECT_EQ(wd.positionRatio, expectedRatio[i]);
        // Zero stiffness switches off the wheel collider's built-in friction. Any other value
        // would add a second tyre force on top of the one the controller computes itself.
        EXPECT_EQ(wc->forwardFriction.stiffness, 0.0f);
        EXPECT_EQ(wc->sidewaysFriction.stiffness, 0.0f);
        // This tiny torque is the mark of a wheel kept awake. UpdateWheelSleep replaces it with 0
        // when the wheel may rest, so the set-up has to start from the awake value.
        EXPECT_EQ(wc->motorTorque, 0.00001f);
        // With one substep on both sides of the threshold, the wheel simulation takes a single
        // substep whatever the car's speed.
        EXPECT_EQ(wc->substepSpeedThreshold(), 1000.0f);
        EXPECT_EQ(wc->substepsBelowThreshold(), 1);
        EXPECT_EQ(wc->substepsAboveThreshold(), 1);
        ASSERT_TRUE(wd.lastPhysicMaterial) << "a placeholder, so the first lookup runs";
        EXPECT_EQ(wd.lastPhysicMaterial, vc->m_lastImpactedMaterial);
        EXPECT_FALSE(wd.isWheelChildOfCaliper);
    }
}

TEST_F(SetupTest, SpringsCarryTheirLoadAndForceDistanceFollowsThem) {
    VehicleController* vc = loadCarOnGround();
    steps(2);
    WheelCollider* wc = vc->wheelData[0].collider.get();
    // About 300 kg × 9.81 = 2943 N. At 35000 N/m that presses the spring in by 0.084 m, which is
    // 0.28 of the 0.3 m travel and so the expected target position.
    const float load = wc->sprungMass() * 9.81f;
    ASSERT_NEAR(wc->sprungMass(), 300.0f, 1.0f) << "the centre of mass is in the middle of the four wheels";
    EXPECT_NEAR(wc->suspensionSpring.targetPosition, load / 35000.0f / 0.3f, 1e-4f);
    EXPECT_EQ(wc->suspensionSpring.spring, 35000.0f) << "a stiff enough spring keeps its rate";
    EXPECT_EQ(wc->suspensionSpring.damper, 4500.0f);
    // radius + (centre of mass height - wheel height) + the travel left below the rest point
    EXPECT_NEAR(vc->GetWheelForceDistance(*wc),
                0.33f + 0.0f + 0.3f * (1 - wc->suspensionSpring.targetPosition), 1e-4f);

    struct Case {
        float spring, travel, expectedSpring, expectedTarget;
        const char* why;
    };
    // With the load of about 2943 N, the softest rate that can carry the car within 0.3 m is 2943
    // / 0.3 = 9810 N/m, and the spring is then fully compressed, target 1. At 100000 N/m the
    // target is 2943 / 100000 / 0.3 = 0.098. Zero travel must skip the division, so the rate stays
    // and the target is 1.
    const Case cases[] = {
        {1000, 0.3f, load / 0.3f, 1.0f, "too soft: raised to load/travel, rest point bottomed out"},
        {0, 0.3f, load / 0.3f, 1.0f, "no spring at all"},
        {100000, 0.3f, 100000, load / 100000 / 0.3f, "stiff: unchanged, rests near the top"},
        {35000, 0.0f, 35000, 1.0f, "no travel: nothing to stiffen, fully compressed"},
    };
    for (const Case& c : cases) {
        // The cases share one wheel collider, and the call writes its result back into it, so
        // spring and travel are set afresh each time. The damper is left as it was, which lets the
        // last check show that the call does not touch it.
        wc->suspensionSpring.spring = c.spring;
        wc->suspensionDistance = c.travel;
        VehicleController::UpdateWheelCollider(*wc);
        EXPECT_NEAR(wc->suspensionSpring.spring, c.expectedSpring, 0.5f) << c.why;
        EXPECT_NEAR(wc->suspensionSpring.targetPosition, c.expectedTarget, 1e-4f) << c.why;
        EXPECT_EQ(wc->suspensionSpring.damper, 4500.0f) << c.why;
    }
    wc->suspensionDistance = 0.3f;
    // An enabled collider with this rate would be raised to about 9810 N/m, as in the first case
    // above. Finding 1000 afterwards therefore proves that the call did nothing.
    wc->suspensionSpring.spring = 1000;
    wc->setEnabled(false);
    VehicleController::UpdateWheelCollider(*wc);
    EXPECT_EQ(wc->suspensionSpring.spring, 1000.0f) << "a disabled wheel collider is left alone";
}

TEST_F(SetupTest, CentreOfMassPlacement) {
    struct Case {
        CenterOfMassMode mode;
        float position, height;
        bool marker;
        Vector3 expected;
        const char* why;
    };
    // In parametric mode the position runs from the rear axle (0) to the front axle (1) and the
    // height is added to the wheel height. For 0.75 and 0.1: z = -1.3 + 0.75 × 2.6 = 0.65 and y =
    // 0.55 + 0.1 = 0.65. A position of 2 counts as 1, so z = 1.3, while the height offset of -0.2
    // still applies in full.
    const Case cases[] = {
        {CenterOfMassMode::Parametric, 0.5f, 0, false, {0, 0.55f, 0}, "mid-wheelbase at wheel height"},
        {CenterOfMassMode::Parametric, 0.75f, 0.1f, false, {0, 0.65f, 0.65f}, "towards the front, higher"},
        {CenterOfMassMode::Parametric,
         2.0f,
         -0.2f,
         false,
         {0, 0.35f, 1.3f},
         "position clamped to the front axle"},
        {CenterOfMassMode::Transform, 0, 0, true, {0.1f, 0.4f, -0.5f}, "at the marker"},
        {CenterOfMassMode::Transform,
         0,
         0,
         false,
         {0, 0.95f, 0},
         "no marker: the body's own (the box centre)"},
    };
    for (const Case& c : cases) {
        Json overrides = {{"centerOfMassMode", enumJson(c.mode)},
                          {"centerOfMassPosition", c.position},
                          {"centerOfMassHeightOffset", c.height}};
        Json carJson = carObject({0, 0.05f, 0}, 0, overrides);
        // The marker has to be part of the scene data, so that it exists and its path can be
        // resolved when the car is set up during loading.
        if (c.marker) {
            carJson["children"] =
                Json::array({{{"name", "CoM"}, {"transform", {{"position", {0.1, 0.4, -0.5}}}}}});
            // Entry 0 is the controller, the only component carObject puts in the list. The marker
            // is referred to by its path in the scene.
            carJson["components"][0]["centerOfMassTransform"] = "Car/CoM";
        }
        loadScene(Json::array({groundObject(), carJson}));
        VehicleController* vc = car();
        EXPECT_LT(glm::length(vc->cachedRigidbody()->centerOfMass() - c.expected), 1e-4f) << c.why;
        // The controller also updates the centre of mass while it runs, so the check is repeated
        // after two steps: the running update must arrive at the same point as the set-up.
        steps(2);
        EXPECT_LT(glm::length(vc->cachedRigidbody()->centerOfMass() - c.expected), 1e-4f) << c.why;
        // The body may work out its own centre only in marker mode without a marker. In the other
        // cases the controller has set an explicit one, which turns the automatic value off.
        EXPECT_EQ(vc->cachedRigidbody()->automaticCenterOfMass(),
                  !c.marker && c.mode == CenterOfMassMode::Transform)
            << c.why;
    }
}

TEST_F(SetupTest, RuntimeChangesFollowUnlessDisallowed) {
    for (bool disallow : {false, true}) {
        VehicleController* vc = loadCarOnGround({{"disallowRuntimeChanges", disallow}});
        steps(1);
        // Moves the centre from the middle of the wheelbase, z = 0, to the front axle, z = 1.3.
        // With runtime changes disallowed, the value from the set-up has to stay.
        vc->centerOfMassPosition = 1.0f;
        steps(1);
        EXPECT_NEAR(vc->cachedRigidbody()->centerOfMass().z, disallow ? 0.0f : 1.3f, 1e-4f);
    }
}

TEST_F(SetupTest, WheelsInOneLineAreAllFrontWheels) {
    loadScene(Json::array({groundObject()}));
    GameObject* go = carShell();
    auto* vc = go->AddComponent<VehicleController>();
    // The three wheels share z = 0.7, so there is no second axle. The width is the mean distance
    // from the centre line: (0.8 + 0.8 + 0) / 3 = 0.533.
    for (float x : {-0.8f, 0.8f, 0.0f}) {
        Wheel w;
        w.wheelCollider = wheelAt(go, "W", {x, 0.3f, 0.7f});
        vc->wheels.push_back(w);
    }
    go->SetActive(true);
    ASSERT_TRUE(vc->enabled());
    const VehicleFrame& f = vc->m_vehicleFrame;
    EXPECT_NEAR(f.frontPosition, 0.7f, 1e-6f);
    // Compared exactly, because without a rear axle the rear values must equal the front ones
    // rather than come from an average over no wheels, which would be 0 / 0.
    EXPECT_EQ(f.rearPosition, f.frontPosition);
    EXPECT_EQ(f.rearWidth, f.frontWidth);
    EXPECT_NEAR(f.frontWidth, 1.6f / 3, 1e-6f);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.positionRatio, 1.0f);
    steps(5);  // a car whose axles coincide still runs
    EXPECT_TRUE(finite(vc->cachedRigidbody()->position()));
}

TEST_F(SetupTest, ReEnablingRebuildsTheWheelData) {
    VehicleController* vc = loadCarOnGround({{"throttleInput", 1}});
    seconds(1);
    // Makes sure the wheel really spins before the toggle. Otherwise the zero expected afterwards
    // would also be found if the wheel data had not been rebuilt.
    ASSERT_GT(std::fabs(vc->wheelData[0].angularVelocity), 1.0f);
    vc->setEnabled(false);
    vc->setEnabled(true);
    EXPECT_EQ(vc->wheelData[0].angularVelocity, 0.0f) << "spin is lost";
    // After a second on the ground the wheel had already looked up its surface. Going back to the
    // placeholder makes the next contact look like a change of material, so the surface is
    // searched for again.
    EXPECT_EQ(vc->wheelData[0].lastPhysicMaterial, vc->m_placeholderMaterial);
}

// ---- visible wheels --------------------------------------------------------------------------------------

TEST_F(SetupTest, AccurateWheelsSitOnTheRayAndHangWhenItMisses) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    for (const WheelData& wd : vc->wheelData) {
        Transform* mesh = wd.wheel.wheelTransform.get();
        // The mesh is drawn 5 percent of the radius into the ground: 0.95 × 0.33 = 0.3135 m for
        // the centre. The same 0.0165 m appears again in the hanging distance below.
        EXPECT_NEAR(mesh->position().y, 0.95f * 0.33f, 2e-3f) << "centre 0.95 radius above the ground";
        EXPECT_NEAR(wd.rayHit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(mesh->position().x, wd.transform->position().x, 1e-4f);
    }
    // At 20 m the wheel rays end far above the ground. The mesh must then drop by the full 0.3 m
    // of travel plus the 0.0165 m sink, 0.3165 m below its collider.
    vc->cachedRigidbody()->setPosition({0, 20, 0});
    steps(2);
    for (const WheelData& wd : vc->wheelData) {
        EXPECT_FALSE(wd.grounded);
        const float hang = wd.transform->position().y - wd.wheel.wheelTransform->position().y;
        EXPECT_NEAR(hang, 0.3f + 0.05f * 0.33f, 1e-4f) << "full travel";
    }
}

TEST_F(SetupTest, FastWheelsFollowTheSuspension) {
    VehicleController* vc = loadCarOnGround({{"wheelPositionMode", "Fast"}});
    settle(vc);
    steps(1);
    for (const WheelData& wd : vc->wheelData) {
        // Compression 0 puts the mesh 0.3165 m below the collider, compression 1 only 0.0165 m.
        // This is the same geometry as in accurate mode, but taken from the suspension instead of
        // a ray.
        const float depth = 0.3f * (1 - wd.suspensionCompression) + 0.33f * 0.05f;
        EXPECT_NEAR(wd.wheel.wheelTransform->position().y, wd.transform->position().y - depth, 1e-4f);
        EXPECT_EQ(wd.rayHit.point, wd.hit.point) << "the contact is copied, no ray is cast";
        // Together with the next check this keeps the spring away from both ends of its travel, so
        // the position above is tested on a partly compressed spring and not on a limit value.
        EXPECT_GT(wd.suspensionCompression, 0.1f);
        EXPECT_LT(wd.suspensionCompression, 0.9f);
    }
}

TEST_F(SetupTest, UpdateRatesMoveTheWheelsWhereTheySay) {
    struct Case {
        UpdateRate rate;
        PositionMode mode;
        bool meshesMove;
    };
    for (const Case& c : {Case{UpdateRate::OnUpdate, PositionMode::Accurate, true},
                          Case{UpdateRate::OnFixedUpdate, PositionMode::Fast, true},
                          Case{UpdateRate::OnFixedUpdate, PositionMode::Accurate, true},
                          Case{UpdateRate::Disabled, PositionMode::Accurate, false}}) {
        VehicleController* vc = loadCarOnGround({{"spinUpdateRate", enumJson(c.rate)},
                                                 {"wheelPositionMode", enumJson(c.mode)},
                                                 {"steerInput", 1}});
        // Read before the first step and in local coordinates, so the fall of the whole car onto
        // the ground does not count as movement of the mesh. Only its travel relative to its
        // parent does.
        const Vector3 before = vc->wheelData[0].wheel.wheelTransform->localPosition();
        steps(3);
        EXPECT_NEAR(vc->wheelData[0].collider->steerAngle, 35.0f, 1e-3f) << "steering runs in every mode";
        // Full steering input gives 35 degrees on the front wheel, while the rear wheel, index 2,
        // must stay at 0. Both hold even with the visual update disabled, because the physics
        // needs the angle.
        EXPECT_EQ(vc->wheelData[0].steerAngle, 35.0f);
        EXPECT_EQ(vc->wheelData[2].steerAngle, 0.0f);
        const Vector3 after = vc->wheelData[0].wheel.wheelTransform->localPosition();
        // The comparison yields a bool: more than 1 mm of local movement counts as moved, and that
        // must match what the case expects in both directions.
        EXPECT_EQ(glm::length(after - before) > 1e-3f, c.meshesMove) << int(c.rate) << " " << int(c.mode);
    }
}

TEST_F(SetupTest, CalipersSteerAndWheelsSpin) {
    loadScene(Json::array({groundObject(), carObject({0, 0.05f, 0}, 0, {{"steerInput", 1}})}));
    VehicleController* vc = car();
    // Front left: caliper beside the mesh. Front right: the mesh hangs under its caliper.
    Transform* carT = vc->transform();
    Transform* cal = GameObject::Create("CaliperFL")->transform();
    cal->SetParent(carT, false);
    Transform* calFR = GameObject::Create("CaliperFR")->transform();
    calFR->SetParent(carT, false);
    Transform* meshFR = vc->wheels[1].wheelTransform.get();
    meshFR->SetParent(calFR, false);
    meshFR->setLocalPosition(Vec3::zero());
    vc->wheels[0].caliperTransform = cal;
    vc->wheels[1].caliperTransform = calFR;
    // Which hierarchy a wheel has is decided in the set-up. These calipers were assigned after
    // loading, so the component has to be enabled again before isWheelChildOfCaliper can be right.
    vc->setEnabled(false);
    vc->setEnabled(true);
    ASSERT_TRUE(vc->wheelData[1].isWheelChildOfCaliper);
    steps(5);

    const WheelData& fl = vc->wheelData[0];
    EXPECT_LT(glm::length(cal->position() - fl.wheel.wheelTransform->position()), 1e-4f) << "same centre";
    // The caliper takes the collider's rotation and the 35 degrees of steering but none of the
    // spin, although the wheel may have turned during the five steps.
    EXPECT_LT(Quat::Angle(cal->rotation(), fl.transform->rotation() * Quat::Euler(0, 35, 0)), 0.01f);
    // Here the caliper above the mesh already carries steering and suspension travel. The mesh may
    // add only its spin about X, with angularPosition converted from radians to degrees, and must
    // stay at its local origin. Applying either one twice would show up here.
    const WheelData& fr = vc->wheelData[1];
    EXPECT_LT(Quat::Angle(meshFR->localRotation(),
                          Quat::AngleAxis(fr.angularPosition * Mathf::Rad2Deg, Vec3::right())),
              0.01f)
        << "under its caliper the mesh only spins";
    EXPECT_LT(glm::length(meshFR->localPosition()), 1e-6f);

    // However long a wheel spins, its angle stays within one turn, with the sign of the spin.
    WheelData& wd = vc->wheelData[0];
    // UpdateTransform is called directly, without engine frames. At a 0.02 s step, -57.3 rad/s
    // adds about -1.15 rad per call, so an angle that was not wrapped would pass a full turn on
    // the sixth call.
    wd.angularPosition = 0;
    for (int i = 0; i < 1000; ++i) {
        wd.angularVelocity = -57.3f;
        vc->UpdateTransform(wd);
        ASSERT_GT(wd.angularPosition, -2 * Mathf::PI);
        ASSERT_LE(wd.angularPosition, 0.0f);
    }
    // Starts from the negative angle the first loop left behind, so the value may stay below zero
    // for a few calls before it turns positive. That is why the lower bound here is a negative
    // turn and not 0.
    for (int i = 0; i < 1000; ++i) {
        wd.angularVelocity = 91.0f;
        vc->UpdateTransform(wd);
        ASSERT_LT(wd.angularPosition, 2 * Mathf::PI);
        ASSERT_GT(wd.angularPosition, -2 * Mathf::PI);
    }
}

TEST_F(SetupTest, SteerAngleIsCorrectedForATiltedWheelCollider) {
    VehicleController* vc = loadCarOnGround({{"steerInput", 1}});
    // Front left collider cambered by 20 degrees about the car's forward axis.
    WheelData& wd = vc->wheelData[0];
    // Only this mount is tilted. Wheel 1 keeps its straight mount and serves as the reference that
    // must receive exactly -35 degrees further down.
    wd.transform->setLocalRotation(Quat::Euler(0, 0, 20));
    steps(1);
    EXPECT_EQ(wd.steerAngle, 35.0f) << "the wheel keeps the uncorrected angle";
    // Forward turned 35 degrees about an axis tilted 20 degrees, seen from above:
    // atan(cos 20 · tan 35) = 33.35 degrees, to the right.
    const float expected =
        std::atan(std::cos(20 * Mathf::Deg2Rad) * std::tan(35 * Mathf::Deg2Rad)) * Mathf::Rad2Deg;
    EXPECT_NEAR(wd.collider->steerAngle, expected, 0.05f);
    vc->steerInput = -1;
    steps(1);
    EXPECT_NEAR(wd.collider->steerAngle, -expected, 0.05f);
    // Only the collider's mount in the car counts, not where the car faces or how it leans: a
    // straight-mounted wheel gets its angle to the bit.
    vc->cachedRigidbody()->setRotation(Quat::Euler(4, 30, 3));
    steps(1);
    EXPECT_NEAR(wd.collider->steerAngle, -expected, 0.05f);
    EXPECT_EQ(vc->wheelData[1].collider->steerAngle, -35.0f);
    // The correction is worked out anew in each step, so the flag takes effect at the next one and
    // the tilted collider gets the plain angle.
    vc->disableSteerAngleCorrection = true;
    steps(1);
    EXPECT_EQ(wd.collider->steerAngle, -35.0f);
}

// ---- the car hidden from its own rays --------------------------------------------------------------------

TEST_F(SetupTest, RayHelpersIgnoreTheCarAndRestoreItsLayers) {
    VehicleController* vc = loadCarOnGround();
    settle(vc);
    GameObject* body = engine->find("Car/Body");
    // A layer other than the default 0, so that a restore which simply writes 0 instead of the
    // recorded value would be noticed at the end.
    body->layer = 5;
    vc->setEnabled(false);
    vc->setEnabled(true);  // the set-up records the layers

    const Vector3 above{0, 10, 0}, below{0, -5, 0};
    RaycastHit plain;
    // The ray starts 10 m up and is 15 m long, so it could reach the ground. Stopping above 1 m
    // proves that the car is in the way and that the helpers below really have something to
    // ignore.
    ASSERT_TRUE(Physics::Raycast(above, Vec3::down(), plain, 15));
    EXPECT_GT(plain.point.y, 1.0f) << "an ordinary ray stops on the roof";

    EXPECT_NEAR(vc->RaycastOthers(above, below, Physics::AllLayers).y, 0.0f, 1e-3f)
        << "through the car to the ground";
    EXPECT_EQ(vc->RaycastOthers(above, {0, 3, 0}, Physics::AllLayers), Vector3(0, 3, 0))
        << "nothing in reach";
    // Start and end are the same point, so there is no direction to normalise. The result must be
    // that point and not NaN.
    EXPECT_EQ(vc->RaycastOthers(above, above, Physics::AllLayers), above);
    // A sphere of radius 0.5 starting at height 10 touches the ground when its centre is at 0.5,
    // hence 9.5 m of travel. A miss returns the full distance of 50, as the next two checks show.
    EXPECT_NEAR(vc->SphereRaycastOthers(above, Vec3::down(), 0.5f, 50, Physics::AllLayers), 9.5f, 1e-2f);
    EXPECT_EQ(vc->SphereRaycastOthers(above, Vec3::up(), 0.5f, 50, Physics::AllLayers), 50.0f);
    EXPECT_EQ(vc->SphereRaycastOthers(above, Vec3::down(), 0.5f, 50, 1 << 6), 50.0f) << "masked out";

    // The helpers move the car's objects to another layer for the length of a query. If one were
    // not put back, later physics queries would treat the car differently.
    EXPECT_EQ(body->layer, 5);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_EQ(wd.transform->gameObject()->layer, 0);
    EXPECT_EQ(vc->gameObject()->layer, 0);
}

TEST_F(SetupTest, InterpolatedCarHidesItselfOnlyDuringTheFrameWork) {
    VehicleController* vc = loadCarOnGround();
    vc->cachedRigidbody()->setInterpolation(RigidbodyInterpolation::Interpolate);
    engine->find("Car/Body")->layer = 9;
    vc->setEnabled(false);
    vc->setEnabled(true);
    for (int i = 0; i < 30; ++i) {
        // These frames are shorter than the 0.02 s physics step, so some of them run without one.
        // The layer must be back after both kinds of frame.
        engine->frame(1.0 / 60.0);
        ASSERT_EQ(engine->find("Car/Body")->layer, 9);
    }
    settle(vc);
    for (const WheelData& wd : vc->wheelData)
        EXPECT_NEAR(wd.wheel.wheelTransform->position().y, 0.95f * 0.33f, 3e-3f) << "still on the ground ray";
}

// ---- authoring helpers -----------------------------------------------------------------------------------

TEST_F(SetupTest, MarkerCentreOfMassBecomesParametric) {
    Json carJson = carObject({0, 0.05f, 0}, 0, {{"centerOfMassMode", "Transform"}});
    carJson["children"] = Json::array({{{"name", "CoM"}, {"transform", {{"position", {0, 0.7, 0.65}}}}}});
    carJson["components"][0]["centerOfMassTransform"] = "Car/CoM";
    loadScene(Json::array({groundObject(), carJson}));
    VehicleController* vc = car();
    // The inverse of the parametric placement: (0.65 + 1.3) / 2.6 = 0.75 along the wheelbase and
    // 0.7 - 0.55 = 0.15 above the wheels.
    vc->FromTransformToParametricCoM();
    EXPECT_EQ(vc->centerOfMassMode, CenterOfMassMode::Parametric);
    EXPECT_NEAR(vc->centerOfMassPosition, 0.75f, 1e-5f);
    EXPECT_NEAR(vc->centerOfMassHeightOffset, 0.15f, 1e-5f);
    steps(1);
    EXPECT_LT(glm::length(vc->cachedRigidbody()->centerOfMass() - Vector3(0, 0.7f, 0.65f)), 1e-4f)
        << "the same point, now between the axles";

    // The marker is now far ahead of the car: (5 + 1.3) / 2.6 = 2.42, cut to 1. The mode is
    // already parametric at this point, so the conversion has to read the marker regardless of the
    // mode.
    vc->centerOfMassTransform->setLocalPosition({0, 0.7f, 5});
    vc->FromTransformToParametricCoM();
    EXPECT_EQ(vc->centerOfMassPosition, 1.0f) << "clamped to the front axle";
}

TEST_F(SetupTest, WheelCollidersFitTheirMeshes) {
    VehicleController* vc = loadCarOnGround();
    auto disc = std::make_shared<Mesh>();
    // Two opposite corners are enough, since only the bounds matter. The disc is 0.6 m in both
    // height and length. The oval is 0.6 m high but 0.8 m long, so its two radii, 0.3 and 0.4,
    // disagree and cause the warning.
    disc->vertices = {{-0.1f, -0.3f, -0.3f}, {0.1f, 0.3f, 0.3f}};
    disc->RecalculateBounds();
    auto oval = std::make_shared<Mesh>();
    oval->vertices = {{-0.1f, -0.3f, -0.4f}, {0.1f, 0.3f, 0.4f}};
    oval->RecalculateBounds();

    Transform* fl = vc->wheels[0].wheelTransform.get();
    fl->setPosition({-0.8f, 0.4f, 1.2f});
    // The mesh sits on a scaled child and not on the wheel transform itself, so the fit has to
    // search the children and include their scale: 0.3 × 1.2 = 0.36.
    Transform* rim = GameObject::Create("Rim")->transform();
    rim->SetParent(fl, false);
    rim->setLocalScale({1, 1.2f, 1.2f});
    rim->gameObject()->AddComponent<MeshFilter>()->sharedMesh = disc;
    vc->wheels[1].wheelTransform->gameObject()->AddComponent<MeshFilter>()->sharedMesh = oval;

    vc->AdjustWheelColliders();
    WheelCollider* wc = vc->wheels[0].wheelCollider.get();
    EXPECT_NEAR(wc->radius, 0.36f, 1e-5f) << "half the scaled height";
    EXPECT_LT(glm::length(wc->transform()->position() - Vector3(-0.8f, 0.4f + 0.15f, 1.2f)), 1e-4f)
        << "half the travel above the mesh";
    EXPECT_TRUE(
        Log::contains("FR: The Wheel mesh might not be a correct wheel. The calculated radius is different "
                      "along forward and vertical axis.",
                      LogLevel::Warning));
    EXPECT_NEAR(vc->wheels[1].wheelCollider->radius, 0.3f, 1e-5f);
    EXPECT_TRUE(Log::contains(
        "RL: Couldn't calculate radius. There are no meshes in the Wheel transform or its children",
        LogLevel::Warning));
    // This wheel has no mesh to measure. After the warning it must keep its old radius instead of
    // getting 0.
    EXPECT_EQ(vc->wheels[2].wheelCollider->radius, 0.33f);

    VehicleController::AdjustColliderToWheelMesh(wc, nullptr);
    EXPECT_TRUE(Log::contains("FL: A Wheel transform is required", LogLevel::Error));
}

// ---- registry --------------------------------------------------------------------------------------------

TEST_F(SetupTest, ACloneDrivesOnItsOwnWheels) {
    VehicleController* vc = loadCarOnGround();
    // The original runs first, so its wheel data is live when it is copied. The clone must still
    // end up with wheels, colliders and a body of its own, or its throttle would push the
    // original.
    steps(5);
    GameObject* clone = Instantiate(vc->gameObject(), Vector3(10, 0.05f, 0), Quat::identity());
    ASSERT_NE(clone, nullptr);
    auto* cvc = clone->GetComponent<VehicleController>();
    ASSERT_NE(cvc, nullptr);
    ASSERT_TRUE(cvc->enabled());
    ASSERT_EQ(cvc->wheelData.size(), 4u);
    for (const WheelData& wd : cvc->wheelData)
        EXPECT_TRUE(wd.transform->IsChildOf(clone->transform()));
    EXPECT_EQ(cvc->cachedRigidbody(), clone->GetComponent<Rigidbody>());
    // Only the clone gets throttle. The original standing still shows that the two controllers
    // share no input or wheel state.
    cvc->throttleInput = 1;
    seconds(2);
    EXPECT_GT(cvc->speed(), 3.0f);
    EXPECT_LT(std::fabs(vc->speed()), 0.1f);
}

TEST_F(SetupTest, DumpShowsSettingsAndRunTimeState) {
    VehicleController* vc = loadCarOnGround();
    steps(3);
    const Json dump = SceneLoader::dumpComponents(*vc->gameObject());
    const std::string text = dump.dump();
    // The quotes make the search match a whole key, not part of a longer name. The keys must be
    // spelled exactly as the dump writes them, and the list mixes settings, run-time m_ fields,
    // per-wheel values and an event.
    for (const char* field : {"maxSpeedForward", "impactThreeshold", "wheelData", "m_speed", "m_vehicleFrame",
                              "m_lastStrongImpactTime", "tireSlip", "combinedTireSlip", "onImpact"})
        EXPECT_NE(text.find(std::string("\"") + field + "\""), std::string::npos) << field;
}

}  // namespace
}  // namespace oto::vehicle_test
