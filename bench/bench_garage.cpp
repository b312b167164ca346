// The garage on the shipped menu scene: how long the garage takes to show after the Garage button,
// how long the level car takes to put on a full set of choices, and how much memory the game needs
// with every item of the garage on screen once.
//
// Needs a display and OpenGL 3.3 for the windowed figures (run-benchmarks wraps it in xvfb-run when
// there is none). The software GPU's thread count is pinned (LP_NUM_THREADS=4).
//
// Figures:
//   figure garage_open_ms <v> ms          Garage button pressed to the end of the first frame drawn
//                                         after it (the garage panel and its controls switched on,
//                                         laid out and drawn with the car), 1280x720, median of 9
//   figure menu_frame_ms <v> ms           a plain frame of the menu just before the press, for scale:
//                                         most of either figure is drawing the frame (with Mesa's
//                                         software GPU, on the same machine)
//   figure garage_open_cpu_ms <v> ms      our own CPU time in that press and frame: the shading the
//                                         software GPU does on our thread inside glDraw* left out
//   figure garage_rims_open_ms <v> ms     the same for the rims panel, the fullest (21 item buttons
//                                         with prices and locks) and its turntable turn
//   figure garage_frame_ms <v> ms         a plain frame of the garage panel before that press
//   figure garage_rims_open_cpu_ms <v> ms our own CPU time in the rims panel's press and frame
//   figure apply_customisation_ms <v> ms  the level car's Modifiye applying every stored choice
//                                         (plate, suspension, camber, parts, rims, paint, neon,
//                                         tint, wrap), CPU time per application, median of 9 runs
//   figure garage_rss_mb <v> MB           peak resident memory of a process showing the garage in a
//                                         window with every item of every category on the car at
//                                         once, every wrap in turn and every category panel opened
// Every timed figure also comes as <name>_per_ref (bench_support.h).
// Targets: garage_open_ms <= 50, apply_customisation_ms <= 5, garage_rss_mb <= 350.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/runner.h"
#include "bench_support.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage/modifiye.h"
#include "game/level_flow/level_buttons.h"
#include "game/menu/menu.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"

namespace {

using oto::bench::medianOf;
using oto::bench::threadCpuSeconds;
using oto::bench::wallSeconds;

constexpr int kRuns = 9;

std::string tempDir() {
    char tmpl[] = "/tmp/otopark-bench-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

struct Game {
    std::unique_ptr<oto::Window> window;
    std::unique_ptr<oto::Engine> engine;
    std::string dataDir;  // a scratch folder of its own, removed when the game ends

    ~Game() {
        engine.reset();
        window.reset();
        if (!dataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
    }

    // `step`: seconds of game time per frame (the slides and the turntable only need time to pass).
    bool open(bool windowed, const char* scene, float step = 1.0f / 60.0f) {
        if (windowed) {
            oto::WindowOptions options;
            options.vsync = false;
            std::string error;
            window = oto::Window::open("Otopark garage benchmark", 1280, 720, options, &error);
            if (!window) {
                std::fprintf(stderr, "bench_garage: %s (run it under xvfb-run)\n", error.c_str());
                return false;
            }
        }
        oto::Registry::get().resetStatics();
        oto::EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        dataDir = tempDir();
        cfg.dataDir = dataDir;
        cfg.frameStep = step;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::EngineSystemsOptions systems;
        systems.window = window.get();
        oto::installEngineSystems(*engine, systems);
        oto::registerAllTypes();
        if (window)
            engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
        if (std::string(scene) == "Parking")
            oto::Level_Park::selectedLeveL_park = 0;  // level 1
        if (!engine->loadSceneNow(scene)) {
            std::fprintf(stderr, "bench_garage: the %s scene did not load\n", scene);
            return false;
        }
        engine->frame();
        return true;
    }
    oto::Menu* menu() const { return oto::Menu::instance.get(); }
};

// A full set of choices: a bought, non-stock item in every category, and the free adjustments.
// `variant` 0 or 1 gives two different sets, so every application changes the whole car.
void storeFullSet(int variant) {
    using C = oto::GarageCategory;
    const std::pair<C, int> picks[] = {{C::Rims, 12},   {C::BodyColour, 19}, {C::WindowTint, 7},
                                       {C::Exhaust, 9}, {C::Spoiler, 13},    {C::Decal, 21},
                                       {C::Detail, 7},  {C::DetailOn, 3},    {C::Cover, 6},
                                       {C::Neon, 5},    {C::Driver, 4}};
    for (auto [category, index] : picks)
        oto::Prefs::SetInt(oto::GarageCatalogue::info(category).selectionKey, index - variant);
    oto::Prefs::SetInt(oto::PrefKeys::egzozSound, 9 - variant);
    oto::Prefs::SetFloat(oto::PrefKeys::sus_on, 0.1f + 0.02f * float(variant));
    oto::Prefs::SetFloat(oto::PrefKeys::sus_arka, 0.2f);
    oto::Prefs::SetFloat(oto::PrefKeys::camber_on, 3);
    oto::Prefs::SetFloat(oto::PrefKeys::camber_arka, 2);
    oto::Prefs::SetString(oto::PrefKeys::plaka, variant ? "06 ABC 06" : "34 OTO 34");
}

// Press to the end of the first frame after it, for the garage (or a category panel from it), and
// beside it a plain frame of the same screen just before the press (what any frame costs here).
bool openTimes(const char* open, const char* back, bool fromGarage, std::vector<double>& plainMs,
               std::vector<double>& ownCpuMs, oto::bench::Timed& timed) {
    Game g;
    if (!g.open(true, "Menu", 0.1f))
        return false;
    auto invoke = [&](const char* method) { return oto::Registry::get().invoke(*g.menu(), method, nullptr); };
    if (fromGarage) {
        invoke("Garage");
        g.engine->runSeconds(1.2);
    }
    timed = oto::bench::timeRuns(kRuns, [&] {
        const double p0 = wallSeconds();
        g.engine->frame();
        plainMs.push_back((wallSeconds() - p0) * 1e3);
        const double t0 = wallSeconds();
        const double c0 = threadCpuSeconds();
        invoke(open);
        g.engine->frame();
        const double s = wallSeconds() - t0;
        // Our own CPU time: the vertex shading the software GPU does inside glDraw* calls on this
        // thread left out (RenderStats in renderer.h).
        const oto::Renderer* renderer = g.engine->system<oto::Renderer>();
        ownCpuMs.push_back((threadCpuSeconds() - c0) * 1e3 -
                           (renderer ? renderer->stats().drawCallCpuMilliseconds : 0.0));
        invoke(back);
        g.engine->runSeconds(fromGarage ? 3.2 : 1.2);
        return s;
    });
    return true;
}

double applyCustomisation(oto::bench::Timed& timed) {
    Game g;
    if (!g.open(false, "Parking"))
        return -1;
    oto::GameObject* car = g.engine->find("Car_0 (1)");
    oto::Modifiye* m = car ? car->GetComponent<oto::Modifiye>() : nullptr;
    if (!m) {
        std::fprintf(stderr, "bench_garage: no Modifiye on the level car\n");
        return -1;
    }
    // Each application meets a stock car (every part hidden again, untimed) and the other set of
    // choices than the one before, as a level start after a visit to the garage does.
    auto hideParts = [&] {
        for (auto* parts : {&m->spoyler, &m->decal, &m->detail, &m->detailon, &m->egzoz})
            for (const auto& o : *parts)
                if (oto::GameObject* go = o.get())
                    go->SetActive(false);
    };
    constexpr int kApplications = 40;
    int variant = 0;
    timed = oto::bench::timeRuns(kRuns, [&] {
        double cpu = 0;
        for (int i = 0; i < kApplications; ++i) {
            storeFullSet(variant);
            variant = 1 - variant;
            hideParts();
            const double c0 = threadCpuSeconds();
            m->Start();
            cpu += threadCpuSeconds() - c0;
        }
        return cpu / kApplications;
    });
    return timed.seconds;
}

// A fresh process of its own: the menu in a window, the garage open, every item of every category
// shown on the car at once (every rim set, part, glow and driver figure drawn, so each mesh is on
// the GPU), each wrap on the paint for a frame and each category panel open for a frame. Its peak
// resident memory is the figure.
double garageRssMb() {
    pid_t pid = fork();
    if (pid == 0) {
        Game g;
        if (!g.open(true, "Menu", 0.25f))
            _exit(1);
        oto::Menu* menu = g.menu();
        auto invoke = [&](const char* method, const nlohmann::json& arg = nullptr) {
            return oto::Registry::get().invoke(*menu, method, arg);
        };
        invoke("Garage");
        g.engine->runSeconds(1.2);
        for (const oto::FourJants& set : menu->allJants)
            menu->ShowJantOnly(set.jant);
        for (auto* parts : {&menu->spoyler, &menu->decal, &menu->detail, &menu->detailon, &menu->egzoz,
                            &menu->neonMesh, &menu->driver})
            for (const auto& o : *parts)
                if (oto::GameObject* go = o.get())
                    go->SetActive(true);
        g.engine->frame();
        for (int i = 1; i < oto::GarageCatalogue::itemCount(oto::GarageCategory::Cover); ++i) {
            oto::Prefs::SetInt(oto::GarageCatalogue::boughtKey(oto::GarageCategory::Cover, i), 1);
            invoke("coverClick", i);
            g.engine->frame();
        }
        const std::pair<const char*, const char*> panels[] = {{"Renk", "Renk_back"},
                                                              {"Jant", "Jant_back"},
                                                              {"Neon", "Neon_back"},
                                                              {"Spoyler", "Spoyler_back"},
                                                              {"Decal", "Decal_back"},
                                                              {"Detail", "Detail_back"},
                                                              {"DetailOn", "Detail_onback"},
                                                              {"Cover", "Cover_back"},
                                                              {"Egzoz", "Egzoz_back"},
                                                              {"Cam", "Cam_back"},
                                                              {"Suspansiyon", "Suspansiyon_back"},
                                                              {"Camber", "Camber_back"},
                                                              {"Plaka", "Plaka_back"},
                                                              {"Driver", "Driver_back"}};
        for (auto [open, back] : panels) {
            invoke(open);
            g.engine->runSeconds(1.0);
            invoke(back);
            g.engine->runSeconds(1.0);
        }
        std::error_code ec;
        std::filesystem::remove_all(g.dataDir, ec);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
    setenv("LP_NUM_THREADS", "4", 1);
    oto::Log::setStderr(false);
    int status = 0;
    // First, while this process has loaded nothing (the child starts from a clean copy of it).
    const double rssMb = garageRssMb();
    struct Open {
        const char* figure;
        const char* plainFigure;
        const char* cpuFigure;
        const char* open;
        const char* back;
    };
    const Open opens[] = {
        {"garage_open_ms", "menu_frame_ms", "garage_open_cpu_ms", "Garage", "Garage_back"},
        {"garage_rims_open_ms", "garage_frame_ms", "garage_rims_open_cpu_ms", "Jant", "Jant_back"},
    };
    for (const Open& o : opens) {
        std::vector<double> plain, ownCpu;
        oto::bench::Timed t;
        if (openTimes(o.open, o.back, &o != &opens[0], plain, ownCpu, t)) {
            oto::bench::printDuration(o.figure, t, 1e3, "ms");
            std::printf("figure %s %.3f ms\n", o.plainFigure, medianOf(plain));
            std::printf("figure %s %.3f ms\n", o.cpuFigure, medianOf(ownCpu));
        } else {
            status = 1;
        }
    }
    {
        oto::bench::Timed t;
        if (applyCustomisation(t) >= 0)
            oto::bench::printDuration("apply_customisation_ms", t, 1e3, "ms");
        else
            status = 1;
    }
    if (rssMb > 0)
        std::printf("figure garage_rss_mb %.0f MB\n", rssMb);
    else
        status = 1;
    return status;
}
