#pragma once
// A fresh engine with the UI, physics and the control types, the control statics back at their
// program-start values, and helpers for fingers, keys and the car the controls drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/controls/button_ic.h"
#include "game/controls/controls_types.h"
#include "game/controls/gear_box.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/steer.h"
#include "game/controls/tilt.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto::controls_test {

using Json = nlohmann::json;

class ControlsTest : public ::testing::Test {
  protected:
    // frameStep: 0.02 s makes every frame exactly one physics step.
    explicit ControlsTest(double frameStep = 1.0 / 60.0) {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.frameStep = frameStep;
        engine = test::makeEngine(std::move(cfg));
    }
    void SetUp() override {
        Log::clear();
        registerControlsTypes();
        registerUiTypes();
    }
    void TearDown() override { test::endEngine(engine); }

    // A car body without wheels: its controller switches itself off (with a warning), so nothing but
    // the bridge touches its inputs and the speed a test sets stays put.
    VehicleController* makeCar(const std::string& name = "Car") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Rigidbody>()->setUseGravity(false);
        return go->AddComponent<VehicleController>();
    }

    void touch(int finger, TouchPhase phase, Vector2 position) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.id = finger;
        e.phase = phase;
        e.position = position;
        inputSystem().push(e);
    }
    void mouse(bool down, Vector2 position) {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.id = 0;
        e.down = down;
        e.position = position;
        inputSystem().push(e);
    }
    void mouseMove(Vector2 position) {
        InputEvent e;
        e.kind = InputEvent::Kind::MouseMove;
        e.position = position;
        inputSystem().push(e);
    }
    void key(KeyCode k, bool down) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = down;
        inputSystem().push(e);
    }
    void accel(Vector3 a) {
        InputEvent e;
        e.kind = InputEvent::Kind::Accel;
        e.acceleration = a;
        inputSystem().push(e);
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace oto::controls_test
