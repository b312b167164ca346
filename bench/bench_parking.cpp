// The parking level as players get it: the shipped "Parking" scene with level 1, the car driven
// through the on-screen panel (pedals, drive/reverse, the steering arrows) by a fixed pattern for
// 60 s of game time: forward with an S-bend, brake, reverse with the mirrored bend, brake, again.
// Every run is checked at its end: the car covered at least kMinDistance metres, hit nothing and did
// not finish or fail the level, so the figures are of driving, not of a game-over panel.
//
// Needs a display and OpenGL 3.3 for the windowed figures (run-benchmarks wraps it in xvfb-run when
// there is none). The software GPU's thread count is pinned (LP_NUM_THREADS=4) so window figures
// from machines with different core counts compare. Figures (see bench/README.md):
//   parking_sim_speed         headless, simulated seconds per CPU second (median of 7 runs of 60 s)
//   parking_sim_speed_lean    the same with the lean headless mode (nothing drawn or heard)
//   parking_frame_ir          instructions per headless level frame, counted by callgrind over
//                             600 frames of the same drive (exact: the machine's load cannot move it)
//   parking_frame_ir_lean     the same, lean
//   window_frame_ms           wall time of one windowed frame at 1280x720 (median of 7 runs of 60 frames)
//   window_frame_ms_scale75   the same with the 3D scene drawn at 0.75 of the window's resolution
//   parking_frame_cpu_median_ms  our CPU per windowed frame, the software GPU's shading left out
//   window_frame_ir           instructions per windowed frame, the software GPU's shading included
//                             (callgrind over 10 frames, the GPU shading on the game's thread)
//   parking_rss_mb            peak resident memory of the game binary itself playing the level
//   menu_first_frame_ms       the game binary started on the menu until its first frame (median of 5)
// Every timed figure also comes as <name>_per_ref (bench_support.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "bench/bench_support.h"
#include "game/controls/button_ic.h"
#include "game/level_flow/level_buttons.h"
#include "game/missions/collision_detect.h"
#include "game/missions/finish_collision.h"
#include "game/missions/mission_failed.h"
#include "game/modes/game_manager.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace {

using oto::bench::medianOf;
using oto::bench::threadCpuSeconds;
using oto::bench::wallSeconds;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kDriveSeconds = 60.0;
constexpr int kDriveFrames = int(kDriveSeconds * 60 + 0.5);
constexpr double kMinDistance = 40.0;  // metres the drive must cover in 60 s
constexpr int kRuns = 7;
constexpr int kIrWarmFrames = 120, kIrFrames = 600;
constexpr int kWindowWarmFrames = 30, kWindowFrames = 60, kWindowIrFrames = 10;

// The driver: presses and releases the panel's pedals, drive/reverse and steering arrows as a thumb
// would, looking at the car as a driver does. Forward 5 m down the lane weaving gently about its
// middle, brake to a stop, reverse back to the start holding the heading, brake, again. So the car
// drives the whole run and never reaches the spot 12 m ahead or the cones beside the lane.
struct Driver {
    enum class State { Wait, Forward, BrakeForward, Reverse, BrakeReverse } state = State::Wait;
    oto::Vector3 start{0, 0, 0};
    float startHeading = 0;  // radians, 0 facing +Z, positive to the right
    bool steeringLeft = false, steeringRight = false;

    static float headingOf(const oto::Quaternion& q) {
        const oto::Vector3 f = q * oto::Vector3(0, 0, 1);
        return std::atan2(f.x, f.z);
    }
    void steer(oto::button_ic& panel, float command) {
        const bool left = command<-0.1f, right = command> 0.1f;
        if (steeringLeft && !left)
            panel.Sol_Cek();
        if (steeringRight && !right)
            panel.Sag_Cek();
        if (left && !steeringLeft)
            panel.Sol();
        if (right && !steeringRight)
            panel.Sag();
        steeringLeft = left;
        steeringRight = right;
    }
    // Walking pace: the gas pedal is let go above `limit` m/s and pressed again below it.
    bool gas = false;
    void pace(oto::button_ic& panel, float speed, float limit) {
        if (gas && speed > limit) {
            panel.Gaz_Cek();
            gas = false;
        } else if (!gas && speed < limit - 0.5f) {
            panel.Gaz();
            gas = true;
        }
    }
    void frame(double t, oto::Rigidbody& car) {
        oto::button_ic* panel = oto::button_ic::instance.get();
        if (!panel)
            return;
        const oto::Vector3 p = car.position();
        if (state == State::Wait) {
            if (t < 0.5)  // the level puts the car on its start at the end of its first frame
                return;
            start = p;
            startHeading = headingOf(car.rotation());
            state = State::Forward;
            return;
        }
        const oto::Vector3 forward0{std::sin(startHeading), 0, std::cos(startHeading)};
        const oto::Vector3 right0{std::cos(startHeading), 0, -std::sin(startHeading)};
        const float along = glm::dot(p - start, forward0), lateral = glm::dot(p - start, right0);
        float heading = headingOf(car.rotation()) - startHeading;
        heading = std::remainder(heading, 2.0f * oto::Mathf::PI);
        const float speed = glm::dot(car.velocity(), car.rotation() * oto::Vector3(0, 0, 1));
        switch (state) {
            case State::Forward: {
                // Weave: aim 0.4 m either side of the middle, turning every 2 s.
                const float target = 0.4f * float(std::sin(t * oto::Mathf::PI));
                const float wanted = std::clamp(-0.3f * (lateral - target), -0.15f, 0.15f);
                steer(*panel, (wanted - heading) * 1.5f);
                pace(*panel, speed, 3.0f);
                if (along >= 5.0f) {
                    panel->Gaz_Cek();
                    gas = false;
                    panel->Fren();
                    state = State::BrakeForward;
                }
                break;
            }
            case State::BrakeForward:
                steer(*panel, 0);
                if (std::fabs(speed) < 0.2f) {
                    panel->Fren_Cek();
                    panel->Vites_D();  // the D button puts the car in reverse
                    state = State::Reverse;
                }
                break;
            case State::Reverse:
                steer(*panel, -(std::clamp(0.3f * lateral, -0.15f, 0.15f) - heading) * 1.5f);
                pace(*panel, -speed, 2.0f);
                if (along <= 0.0f) {
                    panel->Gaz_Cek();
                    gas = false;
                    panel->Fren();
                    state = State::BrakeReverse;
                }
                break;
            case State::BrakeReverse:
                steer(*panel, 0);
                if (std::fabs(speed) < 0.2f) {
                    panel->Fren_Cek();
                    panel->Vites_R();  // back to drive
                    state = State::Forward;
                }
                break;
            case State::Wait:
                break;
        }
    }
};

// A fresh data folder for one run of the game; every folder made is removed when the benchmark exits.
std::string tempDir() {
    static std::vector<std::string> made;
    static const bool cleanup = [] {
        std::atexit([] {
            for (const std::string& dir : made) {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        });
        return true;
    }();
    (void)cleanup;
    char tmpl[] = "/tmp/otopark-bench-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d)
        return "/tmp";
    made.emplace_back(d);
    return d;
}

struct Level {
    std::unique_ptr<oto::Engine> engine;
    std::unique_ptr<oto::Window> window;
    oto::Renderer* renderer = nullptr;
    oto::Rigidbody* car = nullptr;
    double distance = 0;
    oto::Vector3 last{0, 0, 0};
    Driver driver;

    // renderScale: the renderer's (0: the game's own choice for the window, 1 at 1280x720).
    bool open(bool windowed, bool lean, float renderScale = 0) {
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
        cfg.dataDir = tempDir();
        cfg.frameStep = kFrame;
        cfg.lean = lean && !windowed;
        engine = std::make_unique<oto::Engine>(std::move(cfg));
        oto::installEngineSystems(*engine);
        oto::registerAllTypes();
        oto::inputSystem();
        oto::registerUiTypes();
        oto::PhysicsWorld::install(*engine);
        oto::Registry::get().resetStatics();  // every run starts the game afresh
        if (window) {
            engine->setScreenSize(window->drawableWidth(), window->drawableHeight());
            renderer = engine->addSystem(std::make_unique<oto::Renderer>(*window));
            renderer->setRenderScale(renderScale);
        }
        oto::Prefs::SetInt(oto::PrefKeys::control, 2);  // the steering arrows
        oto::Level_Park::selectedLeveL_park = 0;
        if (!engine->loadSceneNow("Parking")) {
            std::fprintf(stderr, "bench_parking: the Parking scene did not load\n");
            return false;
        }
        oto::GameObject* carObject = engine->find("Car_0 (1)");
        car = carObject ? carObject->GetComponent<oto::Rigidbody>() : nullptr;
        if (!car) {
            std::fprintf(stderr, "bench_parking: no car \"Car_0 (1)\" in the level\n");
            return false;
        }
        last = car->position();
        return true;
    }
    void frame(int i) {
        driver.frame(i * kFrame, *car);
        engine->frame(kFrame);
        const oto::Vector3 p = car->position();
        distance += double(glm::length(p - last));
        last = p;
        // Looked up once: a lookup in every frame would be counted as the game's work.
        static const bool trace = std::getenv("BENCH_TRACE") != nullptr;
        if (trace && i % 30 == 0)
            std::fprintf(
                stderr, "t %.1f pos %.7f %.7f %.7f yaw %.5f over %d\n", i * kFrame, p.x, p.y, p.z,
                car->rotation() == car->rotation() ? oto::Quat::EulerAngles(car->rotation()).y : 0.0f,
                int(oto::CollisionDetect::gameOver));
    }
    // The drive really drove: far enough, and the level neither ended nor failed.
    bool checkDrive(const char* what) const {
        const bool crashed = oto::CollisionDetect::gameOver || oto::mission_failed::m_failed;
        const bool ended = oto::GameManager::EndGameState || oto::Finish_Collision::Finish;
        if (crashed || ended || distance < kMinDistance) {
            std::fprintf(
                stderr, "bench_parking: the %s drive did not drive: %.1f m covered (at least %.0f), %s%s\n",
                what, distance, kMinDistance, crashed ? "crashed " : "", ended ? "the level ended" : "");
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

// One headless run of the whole drive: the CPU seconds of its frames, or a negative number when the
// drive went wrong.
double headlessRun(bool lean, double* distance = nullptr) {
    Level level;
    if (!level.open(false, lean))
        return -1;
    const double t0 = threadCpuSeconds();
    for (int i = 0; i < kDriveFrames; ++i)
        level.frame(i);
    const double cpu = threadCpuSeconds() - t0;
    if (distance)
        *distance = level.distance;
    return level.checkDrive(lean ? "lean" : "headless") ? cpu : -1;
}

// Under callgrind (see frameIr): the level loads and warms up uninstrumented, then kIrFrames frames
// of the drive are counted.
int irProbe(bool lean) {
    Level level;
    if (!level.open(false, lean))
        return 1;
    int i = 0;
    for (; i < kIrWarmFrames; ++i)
        level.frame(i);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (; i < kIrWarmFrames + kIrFrames; ++i)
        level.frame(i);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("frames");
    return 0;
}

// Under callgrind (see frameIr): the level opens in a window and warms up uninstrumented, then
// kWindowIrFrames windowed frames are counted, the software GPU's shading among them (it shades on
// the calling thread here, so its work is counted exactly once, whatever the machine's cores).
int windowIrProbe(float renderScale) {
    Level level;
    if (!level.open(true, false, renderScale))
        return 1;
    int i = 0;
    for (; i < kWindowWarmFrames; ++i)
        level.frame(i);
    level.renderer->finish();
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (; i < kWindowWarmFrames + kWindowIrFrames; ++i)
        level.frame(i);
    level.renderer->finish();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("frames");
    return 0;
}

std::string selfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Instructions per frame of the drive, by callgrind, run on this program with `probe` (one of the
// --*-ir-probe options) counting `frames` frames; negative when valgrind is missing.
double probeIr(const char* probe, int frames) {
    const std::string dir = tempDir();
    const std::string out = dir + "/callgrind.out";
    const std::string cmd =
        "valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no "
        "--callgrind-out-file=" +
        out + " " + selfPath() + " " + probe + " > " + dir + "/valgrind.log 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "bench_parking: callgrind did not run (%s/valgrind.log)\n", dir.c_str());
        return -1;
    }
    // The dump at the end of the counted frames is the file with the highest part number; its
    // "summary:" line is the total over the counted frames.
    double best = -1;
    for (int part = 1; part <= 4; ++part) {
        std::ifstream in(out + "." + std::to_string(part));
        if (!in)
            continue;
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
                best = std::max(best, std::strtod(line.c_str() + line.find(':') + 1, nullptr));
    }
    std::ifstream whole(out);
    std::string line;
    while (whole && std::getline(whole, line))
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            best = std::max(best, std::strtod(line.c_str() + line.find(':') + 1, nullptr));
    return best > 0 ? best / frames : -1;
}

double frameIr(bool lean) {
    return probeIr(lean ? "--frame-ir-probe-lean" : "--frame-ir-probe", kIrFrames);
}

// Runs the game binary itself into level 1 from its selection screen (a window, 6 s) and returns its peak
// resident memory in MB.
double gameRssMb() {
    const std::string dir = tempDir();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(OTOPARK_GAME_BINARY, OTOPARK_GAME_BINARY, "--scene", "ParkingSelect", "--input",
              OTOPARK_FIXTURES_DIR "/app/open_level_1.jsonl", "--seconds", "6", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

// Starts the game on the menu and times the process start to its first-frame log line.
double menuFirstFrameMs(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const double start = wallSeconds();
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
            ms = (wallSeconds() - start) * 1e3;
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
    if (!level.open(false, state.range(0) != 0)) {
        state.SkipWithError("no Parking scene");
        return;
    }
    int i = 0;
    for (auto _ : state)
        level.frame(i++ % kDriveFrames);
}
BENCHMARK(BM_ParkingHeadlessFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("lean")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

bool hasArg(int argc, char** argv, const char* a) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == a)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The software GPU starts as many shading threads as the machine has cores unless told; pinned,
    // window figures from different machines and loads compare.
    setenv("LP_NUM_THREADS", "4", 1);
    if (hasArg(argc, argv, "--frame-ir-probe") || hasArg(argc, argv, "--frame-ir-probe-lean")) {
        oto::Log::setStderr(false);
        return irProbe(hasArg(argc, argv, "--frame-ir-probe-lean"));
    }
    if (hasArg(argc, argv, "--window-ir-probe")) {
        setenv("LP_NUM_THREADS", "0", 1);
        oto::Log::setStderr(false);
        return windowIrProbe(hasArg(argc, argv, "--scale75") ? 0.75f : 0.0f);
    }
    // --window-only: just the timed windowed figures, for quick loops on the drawing.
    const bool windowOnly = hasArg(argc, argv, "--window-only");
    if (!windowOnly) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    oto::Log::setStderr(false);
    int status = 0;

    for (bool lean : {false, true}) {
        if (windowOnly)
            break;
        bool ok = true;
        double distance = 0;
        oto::bench::Timed t = oto::bench::timeRuns(kRuns, [&] {
            double cpu = headlessRun(lean, &distance);
            ok = ok && cpu > 0;
            return cpu;
        });
        if (!ok) {
            status = 1;
            continue;
        }
        std::printf("  (the drive covered %.0f m in %.0f s)\n", distance, kDriveSeconds);
        oto::bench::printSpeed(lean ? "parking_sim_speed_lean" : "parking_sim_speed", t, kDriveSeconds);
    }
    for (bool lean : {false, true})
        if (double ir = windowOnly ? 0 : frameIr(lean); ir > 0)
            std::printf("figure %s %.0f instructions\n", lean ? "parking_frame_ir_lean" : "parking_frame_ir",
                        ir);

    {  // windowed: wall time per frame, and our own CPU share of it
        std::vector<double> cpuMs;
        bool ok = true;
        auto windowRun = [&](float renderScale, std::vector<double>* cpu) {
            Level level;
            if (!level.open(true, false, renderScale)) {
                ok = false;
                return 0.0;
            }
            int i = 0;
            for (; i < kWindowWarmFrames; ++i)
                level.frame(i);
            const double t0 = wallSeconds();
            for (; i < kWindowWarmFrames + kWindowFrames; ++i) {
                const double c0 = threadCpuSeconds();
                level.frame(i);
                if (cpu)
                    cpu->push_back((threadCpuSeconds() - c0) * 1e3 -
                                   level.renderer->stats().drawCallCpuMilliseconds);
            }
            return (wallSeconds() - t0) / kWindowFrames;
        };
        oto::bench::Timed t = oto::bench::timeRuns(kRuns, [&] { return windowRun(0, &cpuMs); });
        // The same with the 3D scene drawn at 3/4 of the window's resolution each way (the UI at full).
        oto::bench::Timed t75 = oto::bench::timeRuns(kRuns, [&] { return windowRun(0.75f, nullptr); });
        if (ok) {
            oto::bench::printDuration("window_frame_ms", t, 1e3, "ms");
            oto::bench::printDuration("window_frame_ms_scale75", t75, 1e3, "ms");
            std::printf("figure parking_frame_cpu_median_ms %.2f ms\n", medianOf(cpuMs));
            if (double ir = windowOnly ? 0 : probeIr("--window-ir-probe", kWindowIrFrames); ir > 0)
                std::printf("figure window_frame_ir %.0f instructions\n", ir);
        } else {
            status = 1;
        }
    }
    if (windowOnly)
        return status;
    if (double mb = gameRssMb(); mb > 0)
        std::printf("figure parking_rss_mb %.0f MB\n", mb);
    std::vector<double> starts;
    std::string dataDir = tempDir();
    for (int i = 0; i < 5; ++i)
        if (double ms = menuFirstFrameMs(dataDir); ms >= 0)
            starts.push_back(ms);
    if (!starts.empty())
        std::printf("figure menu_first_frame_ms %.0f ms\n", medianOf(starts));
    benchmark::Shutdown();
    return status;
}
