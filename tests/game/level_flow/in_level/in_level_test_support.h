#pragma once
// A level scene for the in-level menu tests: the fixture's build list (menu at 0, the selection
// scenes at 1..4, "Free_0", "Free_1", "Parking"; each scene holds one object "marker_<name>"), the
// ad manager, the in-car panel and the UI manager with its pause, controls and loading panels.
#include <gtest/gtest.h>

#include <string>

#include "game/controls/button_ic.h"
#include "game/level_flow/in_level/game_ui_management.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/in_level/loading_manager.h"
#include "game/level_flow/level_buttons.h"
#include "game/services/admanager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/support/engine_fixture.h"

namespace oto::test {

struct LevelScene {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/in_level";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Admanager* ads = nullptr;
    button_ic* panel = nullptr;
    GameUImanagement* ui = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* controls = nullptr;
    GameObject* loadingPanel = nullptr;

    struct Options {
        std::string scene = "Free_1";
        bool withAds = true;
        bool withPanel = true;
        bool start = true;  // run the first frame (every Start)
    };

    LevelScene() : LevelScene(Options{}) {}
    explicit LevelScene(const Options& o) {
        registerInLevelTypes();
        Log::clear();
        EXPECT_TRUE(engine.loadSceneNow(o.scene));
        if (o.withAds)
            ads = GameObject::Create("Admanager")->AddComponent<Admanager>();
        GameObject* canvas = GameObject::Create("Canvas");
        if (o.withPanel) {
            panel = canvas->AddComponent<button_ic>();
            // The panel registers itself when it is created; said again here so these tests do not
            // depend on the panel's own start-up.
            button_ic::instance = panel;
        }
        controls = child(canvas, "Control", true);
        pausePanel = child(canvas, "Pause", false);
        loadingPanel = child(canvas, "Loading", false);
        loadingPanel->AddComponent<loadingmanager>();
        ui = GameObject::Create("UIManager")->AddComponent<GameUImanagement>();
        ui->pauseObje = pausePanel;
        ui->control = controls;
        ui->loading = loadingPanel;
        if (o.start)
            engine.frame();
    }
    static GameObject* child(GameObject* parent, const char* name, bool active) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->SetActive(active);
        return go;
    }
    bool paused() const { return Time::timeScale() == 0 && AudioListener::pause; }
    bool running() const { return Time::timeScale() == 1 && !AudioListener::pause; }
    const std::string& sceneName() { return engine.activeScene().name; }
    // Index of the first log line containing `text`, or -1.
    static int logIndex(const std::string& text) {
        const auto& lines = Log::lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].message.find(text) != std::string::npos)
                return int(i);
        return -1;
    }
};

}  // namespace oto::test
