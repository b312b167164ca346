#pragma once
// A car for the vehicle-audio tests: a VehicleController switched off (so the wheel data, inputs and
// contact state are whatever the test writes) with four wheels, rear-wheel drive, and the VehicleAudio
// next to it. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/vehicle_audio_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/sdk/driver_animation.h"
#include "tests/support/engine_fixture.h"

namespace oto::vehicle_audio_test {

using Json = nlohmann::json;

constexpr float kRadToDeg = 57.29578f;

// Wheel spin (rad/s) that makes the audio's wheel speed `rpm`.
inline float spinForWheelRpm(float rpm) {
    return rpm * 6.0f / kRadToDeg;
}

inline std::shared_ptr<AudioClip> silentClip(const std::string& name, float seconds) {
    const int n = int(seconds * 44100);
    return AudioClip::Create(name, n, 1, 44100, std::vector<float>(size_t(n), 0.0f));
}

class VehicleAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        engine = test::makeEngine(std::move(cfg));
        registerVehicleAudioTypes();
    }
    void TearDown() override { test::endEngine(engine); }

    // Builds the car; call before the first frame. `sceneName` is the scene the car starts in.
    void makeCar(const std::string& sceneName = "Free_0") {
        engine->activeScene().name = sceneName;
        carObject = GameObject::Create("Car");
        carObject->SetActive(false);
        vehicle = carObject->AddComponent<VehicleController>();
        vehicle->setEnabled(false);
        audio = carObject->AddComponent<VehicleAudio>();
        vehicle->wheelData.resize(4);
        for (int i = 0; i < 4; ++i) {
            vehicle->wheelData[size_t(i)].wheel.drive = i >= 2;
            vehicle->wheelData[size_t(i)].grounded = true;
        }
        carObject->SetActive(true);
    }

    // A looping source on its own child object of the car.
    AudioSource* addSource(const std::string& name, std::shared_ptr<AudioClip> clip) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(carObject->transform(), false);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->clip = std::move(clip);
        return s;
    }

    void setDrivenSpin(float radPerSecond) {
        for (WheelData& wd : vehicle->wheelData)
            if (wd.wheel.drive)
                wd.angularVelocity = radPerSecond;
    }
    void setSlip(float combinedSlip) {
        for (WheelData& wd : vehicle->wheelData)
            wd.combinedTireSlip = combinedSlip;
    }

    // Objects named "One shot audio" under the car.
    int oneShots() const {
        int n = 0;
        for (Transform* c : carObject->transform()->children())
            if (c->gameObject()->name == "One shot audio")
                ++n;
        return n;
    }

    void frames(int n) { engine->runFrames(n); }

    std::unique_ptr<Engine> engine;
    GameObject* carObject = nullptr;
    VehicleController* vehicle = nullptr;
    VehicleAudio* audio = nullptr;
};

}  // namespace oto::vehicle_audio_test
