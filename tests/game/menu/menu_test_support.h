#pragma once
// A fresh engine on the menu's own fixture assets (a small menu scene at build index 0, placeholder
// scenes for every mode, a links file), every static back at its program-start value (the shared
// engine fixture), and helpers to start the menu and to read where its panels stand.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/menu/menu.h"
#include "game/menu/menu_types.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto::menu_test {

using Json = nlohmann::json;

inline Json menuSceneJson() {
    std::ifstream in(MENU_FIXTURES_DIR "/scenes/menu.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

class MenuTest : public test::EngineTest {
  protected:
    explicit MenuTest(std::string assetsDir = MENU_FIXTURES_DIR) : EngineTest(std::move(assetsDir)) {}
    // restart(): a new engine with an empty store, for the next row of a table.

    // Loads the menu scene (build index 0) and runs its first frame, so the start sequence has run.
    void startMenu() {
        ASSERT_TRUE(engine->loadSceneNow(0));
        engine->frame();
        ASSERT_NE(menu(), nullptr);
    }
    // The same with a scene changed by the test first.
    void startMenu(const Json& scene) {
        ASSERT_TRUE(engine->loadSceneFromJson(scene, "menu.json"));
        engine->frame();
        ASSERT_NE(menu(), nullptr);
    }

    Menu* menu() const { return Menu::instance.get(); }
    GameObject* object(const std::string& path) const { return engine->find(path, true); }
    Vector2 localXY(const std::string& path) const {
        const Vector3 p = object(path)->transform()->localPosition();
        return {p.x, p.y};
    }
    bool active(const std::string& path) const { return object(path)->activeSelf(); }
    // Presses a handler through the registry, as the scene's buttons do.
    void press(const std::string& method, const Json& arg = nullptr) {
        ASSERT_TRUE(Registry::get().invoke(*menu(), method, arg)) << method;
    }
    double now() const { return engine->timeState().time; }
    // Frames until `seconds` of game time have passed.
    void runFor(double seconds) { engine->runSeconds(seconds); }

  private:
    void prepareEngine() override {
        registerMenuTypes();
        registerUiTypes();
        // The machine's own locale must not decide the tests' language.
        Application::setSystemLanguageOverride(std::string("English"));
    }
};

// Where the slide anchors of the fixture scene stand.
inline const Vector2 kForwardExit{-1920, 0};
inline const Vector2 kCentre{0, 0};
inline const Vector2 kBackwardExit{1920, 40};

inline bool near2(Vector2 a, Vector2 b, float tolerance = 0.5f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

}  // namespace oto::menu_test
