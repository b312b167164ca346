// A career town with its traffic running. By default the busy traffic scene of the first district
// (scenes/town_traffic_0.json: 36 traffic cars, the player's car parked at a kerb); any scene and
// career level can be given instead, as the game opens them:
//   bench_career [--scene NAME] [--level N]      e.g. --scene Free_1 --level 40
// With --level the career flag and level are set as the selection screen's button sets them, so the
// scene builds that lesson and switches its traffic on. The player's car stands still throughout.
//
// Needs a display and OpenGL 3.3 for the windowed figure (run it under xvfb-run when there is none).
// Figures (see bench/README.md):
//   career_sim_speed             headless, simulated seconds per CPU second (median of 5 runs of 60 s)
//   traffic_car_step_us          CPU of one traffic car per physics step: the same 60 s headless with
//                                and without the traffic, the difference per car and step (median of 5)
//   career_frame_cpu_median_ms   our CPU per windowed frame at 1280x720, the software GPU's shading
//                                left out (median of the frames of 5 runs)
// Every timed figure also comes as <name>_per_ref (bench_support.h). The runs fail (exit 1) when the
// scene has fewer than 30 traffic cars or the traffic did not move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "bench/bench_support.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/mode_table.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_density.h"
#include "game/traffic/traffic_spawner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace {

using oto::bench::medianOf;
using oto::bench::threadCpuSeconds;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSeconds = 60.0;
constexpr int kFrames = int(kSeconds * 60 + 0.5);
constexpr int kRuns = 5;
constexpr int kMinCars = 30;
constexpr int kWindowWarmFrames = 30, kWindowFrames = 120;

std::string gScene = "scenes/town_traffic_0.json";
int gLevel = 0;  // 1-based career level, 0 for none

std::string tempDir() {
    char tmpl[] = "/tmp/otopark-bench-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

struct Town {
    std::unique_ptr<oto::Engine> engine;
    std::unique_ptr<oto::Window> window;
    oto::Renderer* renderer = nullptr;
    oto::TrafficSpawner* spawner = nullptr;
    std::string dataDir;

    // Opens the scene; with `traffic` false the spawner places no cars.
    bool open(bool windowed, bool traffic) {
        if (windowed) {
            oto::WindowOptions options;
            options.vsync = false;
            std::string error;
            window = oto::Window::open("Otopark career benchmark", 1280, 720, options, &error);
            if (!window) {
                std::fprintf(stderr, "bench_career: %s (run it under xvfb-run)\n", error.c_str());
                return false;
            }
        }
        oto::EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        dataDir = tempDir();
        cfg.dataDir = dataDir;
        cfg.frameStep = kFrame;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        oto::registerAllTypes();
        oto::inputSystem();
        oto::registerUiTypes();
        oto::PhysicsWorld::install(*engine);
        oto::Registry::get().resetStatics();
        if (window) {
            engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
            renderer = engine->addSystem(std::make_unique<oto::Renderer>(*window));
        }
        if (gLevel > 0) {
            for (const oto::ModeRow* row : oto::Modes::all)
                if (row->modeFlag)
                    *row->modeFlag = row == &oto::Modes::career;
            oto::Level_Career::selectedLeveL_career = gLevel - 1;
        }
        if (!engine->loadSceneNow(gScene)) {
            std::fprintf(stderr, "bench_career: the scene %s did not load\n", gScene.c_str());
            return false;
        }
        spawner = engine->findObjectOfType<oto::TrafficSpawner>();
        if (!spawner) {
            std::fprintf(stderr, "bench_career: %s has no active traffic\n", gScene.c_str());
            return false;
        }
        if (!traffic) {
            spawner->cars = 0;
            if (auto* d = engine->findObjectOfType<oto::TrafficDensity>())
                d->cars = 0;
        }
        engine->frame(kFrame);
        if (traffic && int(spawner->spawned.size()) < kMinCars) {
            std::fprintf(stderr, "bench_career: %s has %zu traffic cars, fewer than %d\n", gScene.c_str(),
                         spawner->spawned.size(), kMinCars);
            return false;
        }
        return true;
    }
    float driven() const {
        float sum = 0;
        for (const oto::Ref<oto::TrafficCar>& c : spawner->spawned)
            if (c.get())
                sum += c->speed;
        return sum;
    }
    ~Town() {
        engine.reset();
        oto::Resources::clearCache();
        window.reset();
        if (dataDir.rfind("/tmp/otopark-bench-", 0) == 0) {  // never the fallback "/tmp" itself
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);  // the run's scratch save
        }
    }
};

// CPU seconds of kFrames headless frames, or a negative number when something went wrong.
double headlessRun(bool traffic, int* cars) {
    Town town;
    if (!town.open(false, traffic))
        return -1;
    double moving = 0;
    const double t0 = threadCpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        town.engine->frame(kFrame);
        if (i % 60 == 0)
            moving += town.driven();
    }
    const double cpu = threadCpuSeconds() - t0;
    *cars = int(town.spawner->spawned.size());
    if (traffic && moving <= 0) {
        std::fprintf(stderr, "bench_career: the traffic did not move\n");
        return -1;
    }
    return cpu;
}

void BM_CareerHeadlessFrame(benchmark::State& state) {
    Town town;
    if (!town.open(false, true)) {
        state.SkipWithError("no town");
        return;
    }
    for (auto _ : state)
        town.engine->frame(kFrame);
}
BENCHMARK(BM_CareerHeadlessFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "4", 1);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--scene")
            gScene = argv[i + 1];
        else if (std::string(argv[i]) == "--level")
            gLevel = std::atoi(argv[i + 1]);
    }
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--scene" || a == "--level") && i + 1 < argc)
            ++i;
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    oto::Log::setStderr(false);
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    int status = 0;
    std::printf("  (scene %s%s)\n", gScene.c_str(),
                gLevel ? (", career level " + std::to_string(gLevel)).c_str() : "");

    // Headless with traffic, and the same without it: the difference is the traffic's cost.
    bool ok = true;
    int cars = 0, none = 0;
    std::vector<double> withCars, without, ratios;
    oto::bench::Timed t = oto::bench::timeRuns(kRuns, [&] {
        const double a = headlessRun(true, &cars);
        const double b = headlessRun(false, &none);
        ok = ok && a > 0 && b > 0;
        withCars.push_back(a);
        without.push_back(b);
        return a;
    });
    if (ok && cars >= kMinCars) {
        std::printf("  (%d traffic cars)\n", cars);
        oto::bench::printSpeed("career_sim_speed", t, kSeconds);
        std::vector<double> perCar;
        for (size_t i = 0; i < withCars.size(); ++i)
            perCar.push_back((withCars[i] - without[i]) / (double(cars) * kSeconds / 0.02) * 1e6);
        std::printf("figure traffic_car_step_us %.3f us\n", medianOf(perCar));
    } else {
        status = 1;
    }

    std::vector<double> cpuMs;
    ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
        Town town;
        if (!town.open(true, true)) {
            ok = false;
            break;
        }
        int i = 0;
        for (; i < kWindowWarmFrames; ++i)
            town.engine->frame(kFrame);
        for (; i < kWindowWarmFrames + kWindowFrames; ++i) {
            const double c0 = threadCpuSeconds();
            town.engine->frame(kFrame);
            cpuMs.push_back((threadCpuSeconds() - c0) * 1e3 - town.renderer->stats().drawCallCpuMilliseconds);
        }
    }
    if (ok)
        std::printf("figure career_frame_cpu_median_ms %.2f ms\n", medianOf(cpuMs));
    else
        status = 1;
    benchmark::Shutdown();
    return status;
}
