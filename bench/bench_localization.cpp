// Switching the language with the level scene fully dressed: the shipped "Parking" scene with level 1
// and every panel (finish, failure with both reasons, pause, loading, the tilt hint) shown once, so every
// text of the level is live and follows the switch. A switch reads and parses the new table and refreshes
// every text.
//   figure language_switch_ms <v> ms        one English <-> Turkish switch, median of 101, with the
//                                           preferences in memory
//   figure language_switch_saved_ms <v> ms  the same with the preferences on disk, as the game keeps
//                                           them (the switch stores the language: one durable write)
//   figure language_switch_texts <n> count  live texts refreshed by each switch
// Target: <= 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace {

using oto::Engine;
using oto::LocalizationService;

struct Level {
    std::unique_ptr<Engine> engine;
    LocalizationService* service = nullptr;

    explicit Level(const std::string& dataDir = "") {
        oto::EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = dataDir;
        cfg.screenWidth = 1920;
        cfg.screenHeight = 1080;
        engine = std::make_unique<Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        oto::registerAllTypes();
        oto::registerUiTypes();
        oto::PhysicsWorld::install(*engine);
        oto::Log::setStderr(false);
        oto::Level_Park::selectedLeveL_park = 0;
        engine->loadSceneNow("Parking");
        engine->runFrames(3);
        // Both failure reasons and the tilt hint too: each shows on its own panel state.
        for (const char* part : {"Canvas/Gameover/Crashed", "Canvas/Gameover/TimeUp"})
            if (oto::GameObject* go = engine->find(part, true))
                go->SetActive(true);
        for (const char* panel : {"Canvas/Levelfinish", "Canvas/Gameover", "Canvas/Pause", "Canvas/Loading",
                                  "Canvas/Control/Tilt"})
            if (oto::GameObject* go = engine->find(panel, true)) {
                const bool was = go->activeSelf();
                go->SetActive(true);
                engine->frame();
                go->SetActive(was);
            }
        engine->frame();
        service = LocalizationService::Instance();
    }
    ~Level() { oto::Log::setStderr(true); }
};

void BM_LanguageSwitch(benchmark::State& state) {
    Level level;
    bool turkish = false;
    for (auto _ : state) {
        turkish = !turkish;
        level.service->setLocalization(turkish ? "Turkish" : "English");
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMicrosecond);

double medianSwitchMs(Level& level) {
    std::vector<double> ms;
    for (int i = 0; i < 101; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        level.service->setLocalization(i % 2 == 0 ? "Turkish" : "English");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + long(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

void printFigures() {
    {
        Level level;
        std::printf("figure language_switch_ms %.3f ms\n", medianSwitchMs(level));
        std::printf("figure language_switch_texts %zu count\n", level.service->OnChangeLocalization.size());
    }
    char pattern[] = "/tmp/otopark-bench-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) {
        {
            Level level(dir);
            std::printf("figure language_switch_saved_ms %.3f ms\n", medianSwitchMs(level));
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFigures();
    return 0;
}
