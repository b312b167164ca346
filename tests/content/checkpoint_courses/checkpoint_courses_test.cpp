// The checkpoint runs as shipped (tools/scenes/checkpoint_courses.py): every template carries its
// course, limit, reward, pace and start, and is listed in the town the parity rule opens; its gates
// stand on the route's road lanes in driving order, clear of the town's solids; and a scripted
// driver, pressing the keys a player presses, drives the shipped scene through every gate within
// the limit (runs 1, 10 and 40; all of them, and the seconds for the generator's MEASURED table,
// with OTOPARK_CP_MEASURE=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/controls/keyboard_controls.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/mode_table.h"
#include "game/missions/checkpoint.h"
#include "game/modes/checkpoint_menu.h"
#include "game/services/services_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;
const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr int kRuns = 40;
constexpr double kFrame = 1.0 / 60.0;

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

std::string logText() {
    std::string out;
    for (const LogLine& l : Log::lines())
        out += l.message + "\n";
    return out;
}

std::string coursePath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "prefabs/levels/checkpoint/course_%02d.json", n);
    return buf;
}

// The scene the parity rule opens for run n (index n - 1): odd indices "Free_0", even "Free_1".
std::string sceneOf(int n) {
    return (n - 1) % 2 == 1 ? "Free_0" : "Free_1";
}

struct P {
    double x, z;
};

// An upright box collider seen from above (world positions: the towns' solids sit one level of
// rotation deep at most).
struct Box {
    P c;
    double hx, hz, heading;
    bool contains(P p, double grow) const {
        const double a = heading * M_PI / 180, dx = p.x - c.x, dz = p.z - c.z;
        const double lx = dx * std::cos(a) - dz * std::sin(a), lz = dx * std::sin(a) + dz * std::cos(a);
        return std::fabs(lx) <= hx + grow && std::fabs(lz) <= hz + grow;
    }
};

void collectSolids(const Json& o, P at, double turn, std::vector<Box>& out) {
    P pos = at;
    double heading = turn;
    if (o.contains("transform")) {
        const Json& t = o["transform"];
        if (t.contains("position")) {
            const double a = turn * M_PI / 180, x = t["position"][0], z = t["position"][2];
            pos = {at.x + x * std::cos(a) + z * std::sin(a), at.z - x * std::sin(a) + z * std::cos(a)};
        }
        if (t.contains("rotation"))
            heading = turn + t["rotation"][1].get<double>();
    }
    for (const Json& c : o.value("components", Json::array()))
        if (c["type"] == "BoxCollider" && !c.value("isTrigger", false)) {
            const Json& size = c["size"];
            Box b{pos, size[0].get<double>() / 2, size[2].get<double>() / 2, heading};
            if (c.contains("center")) {
                const double a = heading * M_PI / 180, x = c["center"][0], z = c["center"][2];
                b.c = {pos.x + x * std::cos(a) + z * std::sin(a), pos.z - x * std::sin(a) + z * std::cos(a)};
            }
            if (b.hx < 150 && b.hz < 150)  // not the ground
                out.push_back(b);
        }
    for (const Json& child : o.value("children", Json::array()))
        collectSolids(child, pos, heading, out);
}

const std::vector<Box>& solidsOf(const std::string& scene) {
    static std::vector<Box> towns[2];
    static bool read[2] = {false, false};
    const int v = scene == "Free_0" ? 0 : 1;
    if (!read[v]) {
        Json s = readJson(kAssets + (v == 0 ? "/scenes/free_0.json" : "/scenes/free_1.json"));
        for (const Json& o : s.value("objects", Json::array()))
            if (!o.contains("prefab"))  // the player's car
                collectSolids(o, {0, 0}, 0, towns[v]);
        read[v] = true;
    }
    return towns[v];
}

struct Course {
    int number = 0;
    Json file, note;
    std::vector<std::vector<double>> drive;  // x, z, heading, speed every metre
};

const Course& course(int n) {
    static std::vector<Course> all = [] {
        std::vector<Course> out(kRuns);
        for (int i = 0; i < kRuns; ++i) {
            Json t = readJson(kAssets + "/" + coursePath(i + 1));
            if (t.is_discarded() || !t.contains("_course"))
                continue;
            Course& c = out[size_t(i)];
            c.number = i + 1;
            c.file = t;
            c.note = t["_course"];
            for (const Json& p : c.note["drive"])
                c.drive.push_back(p.get<std::vector<double>>());
        }
        return out;
    }();
    return all[size_t(n - 1)];
}

const Json* component(const Json& o, const std::string& type) {
    if (!o.contains("components"))
        return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type)
            return &c;
    return nullptr;
}

TEST(CheckpointCourses, EveryRunCarriesItsCourseLimitRewardAndStartInItsTown) {
    Json towns[2] = {readJson(kAssets + "/scenes/free_0.json"), readJson(kAssets + "/scenes/free_1.json")};
    int previousGates = 0, rising = 0;
    for (int n = 1; n <= kRuns; ++n) {
        SCOPED_TRACE("run " + std::to_string(n));
        const Course& c = course(n);
        ASSERT_EQ(c.number, n) << coursePath(n) << " is missing or has no _course note";
        const Json* cp = component(c.file, "Checkpoint");
        const Json* money = component(c.file, "LevelMoney");
        ASSERT_NE(cp, nullptr);
        ASSERT_NE(money, nullptr);
        const int gates = int(c.note["gates"].size());
        EXPECT_EQ(int((*cp)["pt"].size()), gates);
        EXPECT_EQ((*cp)["levelTime"], c.note["limit"]);
        EXPECT_GT((*cp)["levelTime"].get<int>(), 0);
        EXPECT_EQ((*money)["levelMoney"], c.note["reward"]);
        EXPECT_EQ(c.note["scene"], sceneOf(n));
        EXPECT_NE(component(c.file, "CheckpointPace"), nullptr);
        EXPECT_GE(gates, 4);
        rising += gates >= previousGates;
        previousGates = gates;
        // Listed at its index in its own town only.
        for (int v = 0; v < 2; ++v) {
            const std::string name = v == 0 ? "Free_0" : "Free_1";
            const Json* setup = nullptr;
            for (const Json& o : towns[v]["objects"])
                if (o.value("name", "") == "Setup")
                    setup = component(o, "level_secimi");
            ASSERT_NE(setup, nullptr) << name;
            const Json& slot = (*setup)["lvl_checkpoint"][size_t(n - 1)];
            if (name == sceneOf(n)) {
                EXPECT_EQ(slot.value("prefab", ""), coursePath(n)) << name;
            } else {
                EXPECT_TRUE(slot.is_null()) << name;
            }
        }
        // A time pickup has its four spots.
        for (const Json& k : c.file["children"])
            if (const Json* add = component(k, "AddTime")) {
                EXPECT_EQ((*add)["pos"].size(), 4u);
            }
        EXPECT_EQ(c.note["pickups"].size() == 4, c.note["pickups"].size() > 0);
    }
    EXPECT_GE(rising, 30) << "the runs grow longer as they go";
    EXPECT_EQ(int(course(kRuns).note["gates"].size()) > int(course(1).note["gates"].size()), true);
}

// The gates stand on the careful route, one after another along it; the route is continuous, starts
// at the start pose and keeps a car's half-width clear of every solid of the town.
TEST(CheckpointCourses, EveryGateStandsOnTheRouteInDrivingOrderClearOfTheTownsSolids) {
    for (int n = 1; n <= kRuns; ++n) {
        SCOPED_TRACE("run " + std::to_string(n));
        const Course& c = course(n);
        ASSERT_EQ(c.number, n);
        const auto& d = c.drive;
        ASSERT_GT(d.size(), 10u);
        EXPECT_LT(std::hypot(d[0][0] - c.note["start"][0].get<double>(),
                             d[0][1] - c.note["start"][1].get<double>()),
                  0.5);
        for (size_t i = 1; i < d.size(); ++i)
            ASSERT_LT(std::hypot(d[i][0] - d[i - 1][0], d[i][1] - d[i - 1][1]), 1.5)
                << "the route jumps at " << i;
        size_t at = 0;
        for (const Json& g : c.note["gates"]) {
            const P gp{g["x"].get<double>(), g["z"].get<double>()};
            size_t found = d.size();
            for (size_t i = at; i < d.size(); ++i)
                if (std::hypot(d[i][0] - gp.x, d[i][1] - gp.z) < 0.8) {
                    found = i;
                    break;
                }
            ASSERT_LT(found, d.size())
                << "gate at (" << gp.x << ", " << gp.z << ") is not on the route after the one before";
            // The gate faces the way the route drives through it.
            const double turn = std::fmod(std::fabs(g["h"].get<double>() - d[found][2]) + 360.0, 360.0);
            EXPECT_LT(std::min(turn, 360.0 - turn), 20.0);
            at = found + 1;
        }
        const std::vector<Box>& solids = solidsOf(sceneOf(n));
        ASSERT_GT(solids.size(), 50u) << "the town's solids were read";
        for (const auto& p : d)
            for (const Box& b : solids)
                ASSERT_FALSE(b.contains({p[0], p[1]}, 0.9))
                    << "the route at (" << p[0] << ", " << p[1] << ") runs into a solid at (" << b.c.x << ", "
                    << b.c.z << ")";
    }
}

// ---- the scripted driver -----------------------------------------------------------------------------

// The shipped town of run n, the run chosen as its selection button does, driven through the keys.
class RunSession {
  public:
    explicit RunSession(int n) {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerInLevelTypes();
        registerServicesTypes();
        Log::setStderr(false);
        Log::clear();
        Modes::enterSelection(Modes::checkpoint);
        Level_Cp::selectedLeveL_cp = n - 1;
        loaded = engine->loadSceneNow(sceneOf(n));
        manager = engine->findObjectOfType<checkpoint_menu>();
        keys = engine->findObjectOfType<KeyboardControls>();
        GameObject* car = engine->find("Car_0 (1)");
        controller = car ? car->GetComponent<VehicleController>() : nullptr;
        body = car ? car->GetComponent<Rigidbody>() : nullptr;
        for (int i = 0; loaded && i < 3; ++i)
            frame();
    }
    ~RunSession() {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    void key(KeyCode k, bool down) {
        bool& held = m_held[int(k) & 0xff];
        if (held == down)
            return;
        held = down;
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = down;
        inputSystem().push(e);
    }
    void frame() {
        engine->frame(kFrame);
        time += kFrame;
    }
    bool ended() const { return manager && !manager->updateCheck; }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    checkpoint_menu* manager = nullptr;
    KeyboardControls* keys = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    double time = 0;

  private:
    bool m_held[256] = {};
};

struct Drive {
    bool finished = false, timedOut = false;
    double seconds = 0;  // from the first frame to the last gate
    int limit = 0;
    int passed = 0, total = 0;
    int stored = 0;
    std::string collected;
};

// Follows the run's careful route: steers for a point ahead on it (pure pursuit) with A and D, and
// holds the route's speeds with W and S.
Drive driveRun(int n) {
    const Course& c = course(n);
    RunSession s(n);
    Drive d;
    if (!s.loaded || !s.manager || !s.body || !s.keys || c.drive.empty()) {
        ADD_FAILURE() << "run " << n << ": the town did not load whole (loaded " << s.loaded << ", manager "
                      << (s.manager != nullptr) << ", car " << (s.body != nullptr) << ", keys "
                      << (s.keys != nullptr) << ")\n"
                      << logText();
        return d;
    }
    d.limit = Checkpoint::time;
    const auto& r = c.drive;
    const double wheelbase = 2.55, maxSteer = s.controller ? s.controller->maxSteerAngle : 35.0;
    size_t near = 0;
    while (!s.ended() && s.time < d.limit + 60.0) {
        const Vector3 pos = s.body->position();
        const Vector3 facing = s.body->gameObject()->transform()->forward();
        const double heading = std::atan2(facing.x, facing.z);
        const double v = s.controller ? s.controller->speed() : 0;
        double best = 1e9;
        for (size_t i = near; i < std::min(r.size(), near + 30); ++i)
            if (double dd = std::hypot(r[i][0] - pos.x, r[i][1] - pos.z); dd < best)
                best = dd, near = i;
        const double lookahead = std::clamp(4.0 + 0.5 * v, 5.0, 14.0);
        size_t aim = near;
        while (aim + 1 < r.size() && std::hypot(r[aim][0] - pos.x, r[aim][1] - pos.z) < lookahead)
            ++aim;
        const double dx = r[aim][0] - pos.x, dz = r[aim][1] - pos.z;
        const double lx = dx * std::cos(heading) - dz * std::sin(heading);
        const double lz = dx * std::sin(heading) + dz * std::cos(heading);
        const double alpha = std::atan2(lx, lz);
        const double steerDeg = std::atan(2 * wheelbase * std::sin(alpha) / lookahead) * 180 / M_PI;
        const double wanted = std::clamp(-steerDeg / maxSteer * 500.0, -500.0, 500.0);
        const double wheel = s.keys->keyAngle;
        s.key(KeyCode::A, wanted > wheel + 12);
        s.key(KeyCode::D, wanted < wheel - 12);
        double target = 1e9;
        for (size_t i = near; i < std::min(r.size(), near + 4); ++i)
            target = std::min(target, r[i][3]);
        if (near + 1 >= r.size())
            target = 4.0;  // past the last gate's run-out: keep rolling through
        target = std::max(target, 4.0);
        if (std::getenv("OTOPARK_CP_TRACE") && int(s.time * 60) % 30 == 0)
            std::printf("t %.2f pos %.2f %.2f v %.1f near %zu/%zu passed %d\n", s.time, pos.x, pos.z, v, near,
                        r.size(), Checkpoint::cp_point);
        s.key(KeyCode::W, v < target - 0.3);
        s.key(KeyCode::S, v > target + 1.2);
        s.frame();
    }
    for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D})
        s.key(k, false);
    d.seconds = s.time;
    d.passed = Checkpoint::cp_point;
    d.total = Checkpoint::cp_total;
    d.finished = s.ended() && s.manager->finished && s.manager->finished->activeSelf();
    d.timedOut = s.ended() && s.manager->timeUp && s.manager->timeUp->activeSelf();
    d.stored = Prefs::GetInt("cp_" + std::to_string(n - 1), 0);
    if (Text* t = s.manager->collected.get())
        d.collected = t->text;
    return d;
}

// Every run, driven as a careful player drives it, passes all its gates in order before the clock
// runs out; the finish panel counts them, and the result is stored. With OTOPARK_CP_MEASURE set it
// prints the seconds of every run for the generator's MEASURED table:
//   OTOPARK_CP_MEASURE=1 tests/content/checkpoint_courses/checkpoint_courses_test --gtest_filter=*Scripted*
TEST(CheckpointCourses, AScriptedDriverFinishesEveryRunWithinItsLimit) {
    std::string table;
    for (int n = 1; n <= kRuns; ++n) {
        SCOPED_TRACE("run " + std::to_string(n));
        const Drive d = driveRun(n);
        EXPECT_TRUE(d.finished) << d.passed << " of " << d.total << " gates after " << d.seconds << " s of "
                                << d.limit;
        EXPECT_FALSE(d.timedOut);
        EXPECT_LT(d.seconds, d.limit);
        EXPECT_EQ(d.passed, int(course(n).note["gates"].size()));
        EXPECT_EQ(d.stored, 1);
        EXPECT_NE(d.collected.find(std::to_string(d.total)), std::string::npos) << d.collected;
        // The table's MEASURED seconds are this driver's: the limits stand on them.
        if (course(n).note["measured"].is_number()) {
            EXPECT_NEAR(d.seconds, course(n).note["measured"].get<double>(), 3.0)
                << "the drive changed: measure again and write the table";
        }
        if (n == 1 || n % 10 == 0)
            std::printf("run %d: %d gates in %.1f s of %d\n", n, d.passed, d.seconds, d.limit);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.1f", table.empty() ? "" : ", ",
                      d.passed == d.total ? d.seconds : -1.0);
        table += buf;
    }
    if (std::getenv("OTOPARK_CP_MEASURE"))
        std::printf("MEASURED = [%s]\n", table.c_str());
}

}  // namespace
}  // namespace oto
