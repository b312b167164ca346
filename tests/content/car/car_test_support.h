/*
 * Gives car tests a shared life cycle. SetUp makes the engine and registers the component types,
 * loadCar builds a scene from JSON and fills root, vc and rb, and child and speedKmh read through
 * those pointers. A test therefore calls loadCar before using them, and may step frames in between
 * checks. The pointers are borrowed from the engine, so they must not be used after TearDown until
 * loadCar has run again.
 */
#pragma once
// The shipped player car (assets/prefabs/cars/car_0.json, made by tools/car/make_car.py) on a flat
// ground in a headless engine, driven through the same control flags the on-screen pedals write.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/controls/controls_types.h"
#include "game/controls/gear_box.h"
#include "game/controls/gearbox_types.h"
#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/garage/modifiye.h"
#include "game/level_flow/level_buttons.h"
#include "game/missions/mission_types.h"
#include "game/vehicle/vehicle_audio_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render.h"
#include "platform/sdk/sdk_types.h"
#include "tests/support/engine_fixture.h"

namespace oto::car_test {

using Json = nlohmann::json;

constexpr float kStep = 0.02f;  // one physics step per frame
// Metres per second to kilometres per hour: 10 m/s is 36 km/h.
constexpr float kKmh = 3.6f;
inline const char* kCarName = "Car_0 (1)";

class CarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.frameStep = kStep;
        engine = test::makeEngine(std::move(cfg));
        // Scene JSON names its components by type, so the types have to be registered before
        // loadCar runs.
        registerCoreTypes();
        registerPhysicsTypes();
        registerRenderTypes();
        registerAudioTypes();
        registerSdkTypes();
        registerLevelFlowTypes();
        registerVehicleTypes();
        registerVehicleAudioTypes();
        registerControlsTypes();
        registerGearboxTypes();
        registerMissionTypes();
        registerGarageTypes();
    }
    void TearDown() override { test::endEngine(engine); }

    // A flat static ground and the car as the Parking scene places it (at the origin, its wheels on
    // the ground). Fails the test on a content error.
    void loadCar(const Json& carOverrides = Json::object(), const Json& extraObjects = Json::array()) {
        Json car = {{"prefab", "prefabs/cars/car_0.json"}, {"name", kCarName}};
        // An override replaces the whole value under its top-level key; nothing is merged inside
        // it. Overriding "name" would make the search for kCarName below fail.
        for (auto it = carOverrides.begin(); it != carOverrides.end(); ++it)
            car[it.key()] = it.value();
        // The box is 1 high and centred at y = -0.5, so its upper face lies at y = 0.
        Json ground = {{"name", "Ground"},
                       {"transform", {{"position", {0, -0.5, 0}}}},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"size", {3000, 1, 3000}}}})}};
        Json objects = Json::array({ground, car});
        for (const Json& o : extraObjects)
            objects.push_back(o);
        ASSERT_TRUE(engine->loadSceneFromJson({{"name", "CarTest"}, {"objects", objects}}, "car_test.json"))
            << (Log::lines().empty() ? std::string() : Log::lines().back().message);
        root = engine->find(kCarName);
        ASSERT_NE(root, nullptr);
        vc = root->GetComponent<VehicleController>();
        rb = root->GetComponent<Rigidbody>();
        ASSERT_NE(vc, nullptr);
        ASSERT_NE(rb, nullptr);
    }

    // `path` starts below the root, as in "Body/Shell"; null when nothing is there.
    GameObject* child(const std::string& path) const {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(kStep);
    }
    // Rounds to whole frames, so 0.5 s is 25 frames even if the float division lands just under
    // 25. Less than half a step, such as 0.009 s, runs none.
    void seconds(float s) { steps(int(std::lround(s / kStep))); }

    float speedKmh() const { return vc->speed() * kKmh; }
    // Drops the height, leaving the part of a vector that lies along the ground.
    Vector3 flat(const Vector3& v) const { return {v.x, 0, v.z}; }

    std::unique_ptr<Engine> engine;
    GameObject* root = nullptr;
    VehicleController* vc = nullptr;
    Rigidbody* rb = nullptr;
};

}  // namespace oto::car_test
