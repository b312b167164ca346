// Seeded random driving on every parking level, as long as asked: `make soak` runs 30 simulated
// minutes on each level under AddressSanitizer and UndefinedBehaviorSanitizer; `make test` runs one
// minute on each in the normal build.
//
//   otopark_soak [--minutes M] [--seed S] [--levels FIRST-LAST] [--max-growth-mb N]
//
// Each level is played from its start: the keys a player would press (gas, brake, steering, the
// handbrake, drive/reverse) held for random spells, the level started again two seconds after it
// ends (a crash, a finish, time up) and at the latest after 30 to 90 simulated seconds. Every tenth frame
// every rigid body must have a finite position, rotation and velocity. The program's resident memory is taken
// after the first level and at the end; with --max-growth-mb the run fails when it grew by more (a leak of
// the level cycle). It prints
//   figure soak_minutes <simulated minutes> min
//   figure soak_faults <n> faults     (bodies found not finite and levels that did not load; the
//                                      game's own error lines are shown, once each, not counted)
//   figure soak_rss_growth_mb <MB> MB
// and exits 1 on any fault. A crash, a leak or undefined behaviour stops it through the sanitizers.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "app/runner.h"
#include "game/level_flow/level_buttons.h"
#include "game/missions/collision_detect.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/ui.h"

namespace oto {
namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const char* const kCar = "Car_0 (1)";

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Soak {
    double minutes = 1;
    uint64_t seed = 1;
    int first = 1, last = 40;
    double maxGrowthMb = -1;
};

bool parse(int argc, char** argv, Soak& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string v = argv[++i];
        if (a == "--minutes")
            s.minutes = std::atof(v.c_str());
        else if (a == "--seed")
            s.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--max-growth-mb")
            s.maxGrowthMb = std::atof(v.c_str());
        else if (a == "--levels" && std::sscanf(v.c_str(), "%d-%d", &s.first, &s.last) == 2)
            continue;
        else
            return false;
    }
    return s.minutes > 0 && s.first >= 1 && s.last >= s.first;
}

void key(KeyCode k, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    e.down = down;
    inputSystem().push(e);
}

}  // namespace
}  // namespace oto

int main(int argc, char** argv) {
    using namespace oto;
    Soak soak;
    if (!parse(argc, argv, soak)) {
        std::fprintf(
            stderr,
            "usage: otopark_soak [--minutes M] [--seed S] [--levels FIRST-LAST] [--max-growth-mb N]\n");
        return 2;
    }
    std::string dataDir = "/tmp/otopark-soak-XXXXXX";
    if (!mkdtemp(dataDir.data()))
        return 2;
    Log::setStderr(false);
    long faults = 0;
    std::set<std::string> errorsSeen;
    double travelled = 0, totalTravelled = 0;
    double simulated = 0, rssAfterFirst = 0, rssEnd = 0;
    {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = dataDir;
        cfg.seed = soak.seed;
        Engine engine(std::move(cfg));
        installEngineSystems(engine);
        registerAllTypes();
        // Offline: no full-screen ad stops the game to wait for a tap that no one gives.
        Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);

        std::mt19937_64 rng(soak.seed);
        const double dt = 1.0 / 60.0;
        const KeyCode driving[] = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::Space};
        for (int level = soak.first; level <= soak.last; ++level) {
            const long frames = long(soak.minutes * 60.0 / dt);
            long frame = 0;
            while (frame < frames) {
                Level_Park::selectedLeveL_park = level - 1;
                Log::clear();
                if (!engine.loadSceneNow("Parking")) {
                    ++faults;
                    std::printf("fault: level %d did not load: %s\n", level,
                                Log::lines().empty() ? "?" : Log::lines().back().message.c_str());
                    break;
                }
                const long until = std::min(frames, frame + long((30 + double(rng() % 60)) / dt));
                bool held[5] = {};
                long ended = -1;
                bool havePosition = false;
                Vector3 lastPosition;
                long next = frame;
                for (; frame < until; ++frame) {
                    if (frame >= next) {
                        // A new spell: each driving key up or down at random, the gas more often down.
                        for (int k = 0; k < 5; ++k) {
                            const bool down = rng() % 100 < (k == 0 ? 60u : 25u);
                            if (down != held[k])
                                key(driving[k], down);
                            held[k] = down;
                        }
                        if (rng() % 20 == 0) {
                            key(KeyCode::R, true);  // drive / reverse
                            key(KeyCode::R, false);
                        }
                        next = frame + 10 + long(rng() % 170);
                    }
                    engine.frame(dt);
                    // Crashed, finished or stopped (the game holds its time): the next try starts
                    // after a moment, as a player taps Restart.
                    if (CollisionDetect::gameOver || engine.timeState().timeScale == 0) {
                        if (ended < 0)
                            ended = frame;
                        else if (frame - ended > long(2.0 / dt))
                            break;
                    }
                    if (frame % 10 != 0)
                        continue;
                    if (GameObject* car = engine.find(kCar)) {
                        const Vector3 p = car->transform()->position();
                        if (havePosition)
                            travelled += Vec3::Distance(p, lastPosition);
                        lastPosition = p;
                        havePosition = true;
                    }
                    for (Rigidbody* body : engine.findObjectsOfType<Rigidbody>(true)) {
                        if (finite(body->position()) && finite(body->velocity()) &&
                            finite(body->angularVelocity()) && std::isfinite(body->rotation().x) &&
                            std::isfinite(body->rotation().w))
                            continue;
                        ++faults;
                        std::printf("fault: level %d, frame %ld: %s is not finite\n", level, frame,
                                    body->gameObject()->path().c_str());
                    }
                }
                // The game's own error lines (an ad not ready, say) are part of playing; each kind is
                // shown once for a person to judge.
                for (const LogLine& l : Log::lines())
                    if (l.level == LogLevel::Error && errorsSeen.insert(l.message).second &&
                        errorsSeen.size() <= 20)
                        std::printf("logged (level %d): %s\n", level, l.message.c_str());
                for (int k = 0; k < 5; ++k)
                    if (held[k])
                        key(driving[k], false);
            }
            simulated += double(frame) * dt / 60.0;
            if (level == soak.first)
                rssAfterFirst = residentMb();
            std::printf("level %d: %.1f simulated minutes, the car drove %.0f m\n", level,
                        double(frame) * dt / 60.0, travelled);
            totalTravelled += travelled;
            travelled = 0;
            std::fflush(stdout);
        }
        rssEnd = residentMb();
        Level_Park::selectedLeveL_park = -1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    const double growth = rssEnd - rssAfterFirst;
    std::printf("figure soak_minutes %.1f min\n", simulated);
    std::printf("figure soak_faults %ld faults\n", faults);
    std::printf("figure soak_rss_growth_mb %.1f MB\n", growth);
    std::printf("figure soak_distance_km %.1f km\n", totalTravelled / 1000.0);
    if (totalTravelled < 10.0 * (soak.last - soak.first + 1)) {
        std::printf("fault: the car hardly moved (%.0f m in all): the driving never reached it\n",
                    totalTravelled);
        return 1;
    }
    if (soak.maxGrowthMb >= 0 && growth > soak.maxGrowthMb) {
        std::printf("fault: memory grew by %.1f MB over the run (at most %.1f)\n", growth, soak.maxGrowthMb);
        return 1;
    }
    return faults == 0 ? 0 : 1;
}
