#pragma once
// A fresh engine with the UI and the ads stand-in, a known ad configuration, the device online, and
// helpers to run time, click by path and read the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto::ads_test {

// Half a second per request, every request filled, a 3 s rewarded video.
inline ads::AdsConfig testConfig() {
    ads::AdsConfig c;
    c.topBannerId = "ca-app-pub-3940256099942544/9214589741";
    c.interstitialId = "ca-app-pub-3940256099942544/1033173712";
    c.rewardedId = "ca-app-pub-3940256099942544/5224354917";
    c.mediumRectangleId = "ca-app-pub-3940256099942544/6300978111";
    c.loadDelaySeconds = 0.5;
    c.fillRate = 1;
    c.rewardedSeconds = 3;
    c.rewardType = "coins";
    c.rewardAmount = 10;
    c.adapters = {{"com.example.FirstAdapter", false}, {"com.google.android.gms.ads.MobileAds", true}};
    return c;
}

// Writes down what the app hears about going to the background, with the time scale at that moment.
class PauseRecorder : public Component {
  public:
    std::vector<std::string> events;  // "pause 1", "resume 0.5": the report and Time::timeScale
    float timeScaleOnPause = -1;      // set Time's scale to this on a pause report (a game pause menu)
    void OnApplicationPause(bool paused) override {
        if (paused && timeScaleOnPause >= 0)
            Time::setTimeScale(timeScaleOnPause);
        char scale[32];
        std::snprintf(scale, sizeof scale, "%g", Time::timeScale());
        events.push_back(std::string(paused ? "pause " : "resume ") + scale);
    }
};

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        registerUiTypes();
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        ads::setConfig(testConfig());
    }
    void TearDown() override {
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error && !m_errorsExpected)
                ADD_FAILURE() << "unexpected error line: " << l.message;
    }
    void expectErrors() { m_errorsExpected = true; }

    // Whole frames of the engine's step (1/60 s) until `seconds` have passed.
    void run(double seconds) { engine.runFrames(int(std::lround(seconds * 60))); }

    static int count(const std::string& message, LogLevel level) {
        const auto& lines = Log::lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const LogLine& l) { return l.level == level && l.message == message; }));
    }
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const LogLine& l : Log::lines())
            out.push_back(l.message);
        return out;
    }

    // A mouse click at the centre of a UI element (found by path, as the runner's scripts do) and the
    // frame that handles it. False when there is no such element on screen.
    bool click(const std::string& path) {
        GameObject* go = engine.find(path);
        if (!go)
            return false;
        std::optional<Vector2> at = engine.automation().screenCenter(*go);
        if (!at)
            return false;
        clickAt(*at);
        return true;
    }
    void clickAt(Vector2 p) {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.id = 0;
        e.position = p;
        e.down = true;
        inputSystem().push(e);
        e.down = false;
        inputSystem().push(e);
        engine.frame();
    }

    static ads::AdsSystem& system() { return ads::adsSystem(); }

    Engine engine{[] {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        return cfg;
    }()};
    test::InstalledSystems systems{engine};

  private:
    bool m_errorsExpected = false;
};

}  // namespace oto::ads_test
