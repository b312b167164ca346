#pragma once
// A fresh engine with physics, the reference car (tests/fixtures/vehicle/reference_car.json) and the
// grounds it is driven on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/support/engine_fixture.h"

namespace oto::vehicle_test {

using Json = nlohmann::json;

constexpr float kStep = 0.02f;

// A static plane y = 0 of `size` metres square (tilted about X by `slopeDegrees`: the car's +Z then
// climbs), centred at the origin. A triangle mesh, as the game's roads are.
inline Json groundObject(float slopeDegrees = 0.0f, float size = 4000.0f) {
    const float h = size / 2;
    return {{"name", "Ground"},
            {"transform", {{"position", {0, 0, 0}}, {"rotation", {-slopeDegrees, 0, 0}}}},
            {"children",
             Json::array({{{"name", "Slab"},
                           {"components",
                            Json::array({{{"type", "MeshCollider"},
                                          {"sharedMesh",
                                           {{"vertices", {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}},
                                            {"triangles", {0, 2, 1, 0, 3, 2}}}}}})}}})}};
}

// The reference car as a prefab instance; `overrides` are VehicleController fields.
inline Json carObject(const Vector3& position, float yawDegrees = 0.0f,
                      const Json& overrides = Json::object(), const std::string& name = "Car") {
    Json controller = overrides;
    controller["type"] = "VehicleController";
    return {
        {"prefab", "vehicle/reference_car.json"},
        {"name", name},
        {"transform", {{"position", {position.x, position.y, position.z}}, {"rotation", {0, yawDegrees, 0}}}},
        {"components", Json::array({controller})}};
}

class VehicleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.frameStep = kStep;  // one physics step per frame: the step count is the frame count
        engine = test::makeEngine(std::move(cfg));
        registerVehicleTypes();
    }
    void TearDown() override { test::endEngine(engine); }

    // Loads a scene of `objects`; fails the test on a content error.
    void loadScene(const Json& objects) {
        ASSERT_TRUE(
            engine->loadSceneFromJson({{"name", "VehicleTest"}, {"objects", objects}}, "vehicle_test.json"))
            << (Log::lines().empty() ? std::string() : Log::lines().back().message);
    }

    // The ground and one reference car standing a little above it.
    VehicleController* loadCarOnGround(const Json& overrides = Json::object(), float slopeDegrees = 0.0f,
                                       float yawDegrees = 0.0f) {
        loadScene(Json::array({groundObject(slopeDegrees), carObject({0, 0.05f, 0}, yawDegrees, overrides)}));
        return car();
    }

    VehicleController* car(const std::string& name = "Car") {
        GameObject* go = engine->find(name);
        return go ? go->GetComponent<VehicleController>() : nullptr;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(kStep);
    }
    void seconds(float s) { steps(int(std::lround(s / kStep))); }

    // Runs until the car is nearly still (at most `maxSeconds`).
    void settle(VehicleController* vc, float maxSeconds = 5.0f) {
        int n = 0;
        seconds(0.5f);
        while (n++ < int(maxSeconds / kStep)) {
            steps(1);
            if (Vec3::Magnitude(vc->cachedRigidbody()->velocity()) < 0.02f &&
                Vec3::Magnitude(vc->cachedRigidbody()->angularVelocity()) < 0.02f)
                break;
        }
    }

    std::unique_ptr<Engine> engine;
};

inline bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace oto::vehicle_test
