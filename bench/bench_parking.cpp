// The parking level as players get it: the shipped "Parking" scene with level 1, the car driven by a
// fixed pattern of pedal, wheel and gear presses through the on-screen panel for 60 s of game time.
//
// Needs a display and OpenGL 3.3 for the windowed figures (run-benchmarks wraps it in xvfb-run when
// there is none). Figures:
//   figure parking_frame_cpu_median_ms <v> ms  median CPU time of the main thread for one whole frame
//                                         (simulation, UI, rendering built and submitted), over 60 s
//                                         of driving at 60 frames per second. As in bench_render, the
//                                         vertex shading a software GPU does inside glDraw* calls on our
//                                         thread is the GPU's work and is left out.
//   figure parking_frame_cpu_p99_ms <v> ms     the 99th percentile of the same frames
//   figure parking_sim_speed <v> ratio         the same 60 s driven headless: simulated seconds per
//                                         CPU second
//   figure menu_first_frame_ms <v> ms          the game binary started on the menu: from the start of the
//                                         process to its "first frame shown" log line (median of 5)
//   figure parking_rss_mb <v> MB               resident memory in the level, after the windowed run
// Targets: median <= 4 ms, sim speed >= 500, first menu frame <= 1000 ms, memory <= 300 MB.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/controls/button_ic.h"
#include "game/level_flow/level_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kDriveSeconds = 60.0;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One step of the driving pattern at game time t: a 12 s loop of forward, a turn each way, braking
// and a short reverse, pressed and released through the panel as a thumb would.
void drive(double t) {
    oto::button_ic* panel = oto::button_ic::instance.get();
    if (!panel)
        return;
    double phase = std::fmod(t, 12.0);
    auto at = [&](double s) { return phase >= s && phase < s + kFrame; };
    if (at(0.5))
        panel->Gaz();
    if (at(2.0))
        panel->Sol();
    if (at(3.5))
        panel->Sol_Cek();
    if (at(4.0))
        panel->Sag();
    if (at(5.5))
        panel->Sag_Cek();
    if (at(6.0)) {
        panel->Gaz_Cek();
        panel->Fren();
    }
    if (at(7.5)) {
        panel->Fren_Cek();
        panel->Vites_R();
        panel->Gaz();
    }
    if (at(9.5)) {
        panel->Gaz_Cek();
        panel->Fren();
    }
    if (at(11.0)) {
        panel->Fren_Cek();
        panel->Vites_D();
    }
}

struct Level {
    std::unique_ptr<oto::Engine> engine;
    std::unique_ptr<oto::Window> window;
    oto::Renderer* renderer = nullptr;

    bool open(bool windowed, const std::string& dataDir) {
        if (windowed) {
            oto::WindowOptions options;
            options.vsync = false;  // measure our work, not the display's refresh
            std::string error;
            window = oto::Window::open("Otopark parking benchmark", 1280, 720, options, &error);
            if (!window) {
                std::fprintf(stderr, "bench_parking: %s (run it under xvfb-run)\n", error.c_str());
                return false;
            }
        }
        oto::EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = dataDir;
        cfg.frameStep = kFrame;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        oto::registerAllTypes();
        oto::inputSystem();
        oto::registerUiTypes();
        oto::PhysicsWorld::install(*engine);
        if (window) {
            engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
            renderer = engine->addSystem(std::make_unique<oto::Renderer>(*window));
        }
        oto::Level_Park::selectedLeveL_park = 0;
        if (!engine->loadSceneNow("Parking")) {
            std::fprintf(stderr, "bench_parking: the Parking scene did not load\n");
            return false;
        }
        return true;
    }
    ~Level() {
        engine.reset();
        oto::Resources::clearCache();
        window.reset();
    }
};

std::string tempDir() {
    char tmpl[] = "/tmp/otopark-bench-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Starts the game on the menu and times the process start to its first-frame log line.
double menuFirstFrameMs(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        execl(OTOPARK_GAME_BINARY, OTOPARK_GAME_BINARY, "--frames", "2", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    double ms = -1;
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        seen.append(buf, size_t(n));
        if (ms < 0 && seen.find("first frame shown") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ms < 0)
        std::fprintf(stderr, "bench_parking: the game showed no first frame:\n%s\n", seen.c_str());
    return ms;
}

// Google Benchmark's table: one headless frame of the level while driving.
void BM_ParkingHeadlessFrame(benchmark::State& state) {
    Level level;
    if (!level.open(false, tempDir())) {
        state.SkipWithError("no Parking scene");
        return;
    }
    double t = 0;
    for (auto _ : state) {
        drive(t);
        level.engine->frame(kFrame);
        t += kFrame;
    }
}
BENCHMARK(BM_ParkingHeadlessFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    oto::Log::setStderr(false);
    const int frames = int(kDriveSeconds / kFrame);

    {  // headless: simulated seconds per CPU second
        Level level;
        if (level.open(false, tempDir())) {
            double cpu0 = threadCpuMs();
            for (int i = 0; i < frames; ++i) {
                drive(i * kFrame);
                level.engine->frame(kFrame);
            }
            double cpuS = (threadCpuMs() - cpu0) / 1e3;
            std::printf("figure parking_sim_speed %.0f ratio\n", kDriveSeconds / std::max(cpuS, 1e-9));
        }
    }
    {  // windowed: frame CPU time and memory
        Level level;
        if (level.open(true, tempDir())) {
            std::vector<double> ms;
            ms.reserve(size_t(frames));
            for (int i = 0; i < frames; ++i) {
                drive(i * kFrame);
                double cpu0 = threadCpuMs();
                level.engine->frame(kFrame);
                double gpu = level.renderer->stats().drawCallCpuMilliseconds;
                ms.push_back(threadCpuMs() - cpu0 - gpu);
            }
            std::printf("figure parking_frame_cpu_median_ms %.2f ms\n", percentile(ms, 0.5));
            std::printf("figure parking_frame_cpu_p99_ms %.2f ms\n", percentile(ms, 0.99));
            std::printf("figure parking_rss_mb %.0f MB\n", double(rssKb()) / 1024.0);
        }
    }
    std::vector<double> starts;
    std::string dataDir = tempDir();
    for (int i = 0; i < 5; ++i)
        if (double ms = menuFirstFrameMs(dataDir); ms >= 0)
            starts.push_back(ms);
    if (!starts.empty())
        std::printf("figure menu_first_frame_ms %.0f ms\n", percentile(starts, 0.5));
    benchmark::Shutdown();
    return 0;
}
