// The circuit and its lap levels as shipped (tools/scenes/lap_world.py): no short cut across the
// infield or round the outside is open, driving back from the start to the line fails, each template
// carries its line, pin, reward and start, and a careful scripted driver, pressing the same keys a
// player presses, finishes the sample levels within their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/controls/keyboard_controls.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/missions/collision_detect.h"
#include "game/missions/finish_collision.h"
#include "game/missions/mission_failed.h"
#include "game/modes/lap_wrong_way.h"
#include "game/modes/manager_lap.h"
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
constexpr int kLevels = 40;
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

std::string levelPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "/prefabs/levels/lap/level_%02d.json", n);
    return kAssets + buf;
}

struct P {
    double x, z;
};

// An upright box collider seen from above: its centre, half sizes and heading.
struct Box {
    P c;
    double hx, hz, heading;
    std::string tag, name;
    bool trigger;
    bool contains(P p, double grow = 0) const {
        const double a = heading * M_PI / 180, dx = p.x - c.x, dz = p.z - c.z;
        // The box's local x is its right, local z its facing (sin h, cos h).
        const double lx = dx * std::cos(a) - dz * std::sin(a), lz = dx * std::sin(a) + dz * std::cos(a);
        return std::fabs(lx) <= hx + grow && std::fabs(lz) <= hz + grow;
    }
};

// Every box collider of an object tree (positions are world ones: the circuit and the templates sit at
// the origin and nest only one level of rotation deep).
void collectBoxes(const Json& o, std::vector<Box>& out) {
    P pos{0, 0};
    double heading = 0;
    if (o.contains("transform")) {
        const Json& t = o["transform"];
        if (t.contains("position"))
            pos = {t["position"][0].get<double>(), t["position"][2].get<double>()};
        if (t.contains("rotation"))
            heading = t["rotation"][1].get<double>();
    }
    for (const Json& c : o.value("components", Json::array()))
        if (c["type"] == "BoxCollider") {
            const Json& size = c["size"];
            out.push_back({pos, size[0].get<double>() / 2, size[2].get<double>() / 2, heading,
                           o.value("tag", ""), o.value("name", ""), c.value("isTrigger", false)});
        }
    for (const Json& child : o.value("children", Json::array()))
        collectBoxes(child, out);
}

struct Level {
    int number = 0;
    Json note;
    std::vector<Box> boxes;  // the template's own
    std::vector<std::vector<double>> route;
};

struct Circuit {
    std::vector<P> centre;
    double halfWidth = 0, drivable = 0;
    std::vector<Box> boxes;
    double distanceToCentre(P p) const {
        double best = 1e9;
        for (size_t i = 0; i < centre.size(); ++i) {
            const P a = centre[i], b = centre[(i + 1) % centre.size()];
            const double ux = b.x - a.x, uz = b.z - a.z, len2 = ux * ux + uz * uz;
            double t = len2 > 0 ? ((p.x - a.x) * ux + (p.z - a.z) * uz) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - ux * t, p.z - a.z - uz * t));
        }
        return best;
    }
};

const Circuit& circuit() {
    static Circuit c = [] {
        Circuit out;
        Json w = readJson(kAssets + "/prefabs/levels/lap/world.json");
        if (w.is_discarded())
            return out;
        for (const Json& p : w["_circuit"]["centre"])
            out.centre.push_back({p[0].get<double>(), p[1].get<double>()});
        out.halfWidth = w["_circuit"]["half_width"];
        out.drivable = w["_circuit"]["drivable"];
        collectBoxes(w, out.boxes);
        return out;
    }();
    return c;
}

const Level& level(int n) {
    static std::vector<Level> all = [] {
        std::vector<Level> out(kLevels);
        for (int i = 0; i < kLevels; ++i) {
            Json t = readJson(levelPath(i + 1));
            if (t.is_discarded() || !t.contains("_level"))
                continue;
            out[size_t(i)].number = i + 1;
            out[size_t(i)].note = t["_level"];
            collectBoxes(t, out[size_t(i)].boxes);
            for (const Json& p : t["_level"]["route"])
                out[size_t(i)].route.push_back(p.get<std::vector<double>>());
        }
        return out;
    }();
    return all[size_t(n - 1)];
}

// What stops a car at p: a fail zone, or something solid it cannot drive through (the barrier, a tyre
// wall, a gantry pillar). The finish line and the pin are neither.
bool stopsTheCar(const std::vector<Box>& boxes, P p) {
    for (const Box& b : boxes) {
        const bool fail = b.trigger && b.tag == "fail";
        const bool solid = !b.trigger && b.hz < 300;  // not the ground
        if ((fail || solid) && b.contains(p))
            return true;
    }
    return false;
}

TEST(LapLevels, EveryTemplateCarriesItsLineZonePinRewardAndStart) {
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        ASSERT_EQ(l.number, n) << levelPath(n) << " is missing or has no _level note";
        Json t = readJson(levelPath(n));
        int lines = 0, wrongWays = 0, pins = 0, rewards = 0, starts = 0;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            for (const Json& c : o.value("components", Json::array())) {
                lines += c["type"] == "Finish_Collision";
                pins +=
                    c["type"] == "DestroyPin" && c["timer"].get<double>() == l.note["timer"].get<double>();
                rewards += c["type"] == "LevelMoney" && c["levelMoney"] == l.note["reward"];
                starts += c["type"] == "CarPosition";
            }
            wrongWays += o.value("name", "") == "WrongWay" && o.value("tag", "") == "fail";
            for (const Json& k : o.value("children", Json::array()))
                walk(k);
        };
        walk(t);
        EXPECT_EQ(lines, 1) << "level " << n;
        EXPECT_EQ(wrongWays, 1) << "level " << n;
        EXPECT_EQ(pins, 1) << "level " << n << ": one pin with the table's limit";
        EXPECT_EQ(rewards, 1) << "level " << n;
        EXPECT_EQ(starts, 1) << "level " << n;
        // The route starts at the start pose and ends past the line.
        ASSERT_FALSE(l.route.empty());
        const Box* line = nullptr;
        for (const Box& b : l.boxes)
            if (b.name == "FinishLine")
                line = &b;
        ASSERT_NE(line, nullptr);
        bool crosses = false;
        for (const auto& p : l.route)
            crosses = crosses || line->contains({p[0], p[1]});
        EXPECT_TRUE(crosses) << "level " << n << ": the route reaches the line";
        EXPECT_FALSE(line->contains({l.route.front()[0], l.route.front()[1]}, 2.5)) << "level " << n;
    }
}

// A short cut is a straight line between two points of the level's route that is much shorter than
// the route between them and leaves the circuit (track and run-off). Each one must run into a fail
// zone or something solid before it gets anywhere; and driving back from the start along the circuit
// meets the wrong-way zone before the line.
TEST(LapLevels, EveryShortCutAndTheWayBackEndInAFailZone) {
    const Circuit& c = circuit();
    ASSERT_FALSE(c.centre.empty()) << "prefabs/levels/lap/world.json has no _circuit note";
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        ASSERT_EQ(l.number, n);
        std::vector<Box> boxes = c.boxes;
        boxes.insert(boxes.end(), l.boxes.begin(), l.boxes.end());
        const auto& r = l.route;
        int shortCuts = 0;
        for (size_t i = 0; i < r.size(); i += 7)
            for (size_t j = i + 14; j < r.size(); j += 7) {
                const P a{r[i][0], r[i][1]}, b{r[j][0], r[j][1]};
                const double chord = std::hypot(b.x - a.x, b.z - a.z);
                const double along = 2.0 * double(j - i);
                if (chord > 0.7 * along)
                    continue;
                bool leaves = false, stopped = false;
                for (double t = 0; t <= chord && !stopped; t += 0.5) {
                    const P p{a.x + (b.x - a.x) * t / chord, a.z + (b.z - a.z) * t / chord};
                    leaves = leaves || c.distanceToCentre(p) > c.drivable;
                    stopped = stopsTheCar(boxes, p);
                }
                if (!leaves)
                    continue;
                ++shortCuts;
                EXPECT_TRUE(stopped) << "level " << n << ": the short cut from (" << a.x << ", " << a.z
                                     << ") to (" << b.x << ", " << b.z << ") is open";
            }
        // A whole lap goes round the infield: there are short cuts to try.
        if (l.note["start"] == "grid") {
            EXPECT_GT(shortCuts, 0) << "level " << n << ": the check found no short cut to try";
        }
        // The way back: from the start, against the route's heading, along the circuit's centre.
        const Box* line = nullptr;
        for (const Box& b : l.boxes)
            if (b.name == "FinishLine")
                line = &b;
        ASSERT_NE(line, nullptr);
        const double h = r[0][2] * M_PI / 180;
        P p{r[0][0], r[0][1]};
        size_t k = 0;
        double best = 1e9;
        for (size_t i = 0; i < c.centre.size(); ++i)
            if (double d = std::hypot(c.centre[i].x - p.x, c.centre[i].z - p.z); d < best)
                best = d, k = i;
        // Which way along the centre line is "back": against the car's facing.
        const P next = c.centre[(k + 1) % c.centre.size()];
        const int step = (next.x - p.x) * std::sin(h) + (next.z - p.z) * std::cos(h) > 0 ? -1 : 1;
        bool failed = false, reachedLine = false;
        for (size_t walked = 0; walked < c.centre.size() && !failed && !reachedLine; ++walked) {
            k = (k + c.centre.size() + size_t(step + int(c.centre.size()))) % c.centre.size();
            for (double lat : {-c.halfWidth + 1, 0.0, c.halfWidth - 1}) {
                const P q = c.centre[k];
                const P q2 = c.centre[(k + 1) % c.centre.size()];
                const double ux = q2.x - q.x, uz = q2.z - q.z, len = std::hypot(ux, uz);
                const P side{q.x + uz / len * lat, q.z - ux / len * lat};
                failed = failed || stopsTheCar(boxes, side);
                reachedLine = reachedLine || (!failed && line->contains(side));
            }
        }
        EXPECT_TRUE(failed) << "level " << n << ": driving back from the start meets no fail zone";
        EXPECT_FALSE(reachedLine) << "level " << n << ": driving back from the start reaches the line";
    }
}

// ---- the scripted driver -----------------------------------------------------------------------------

// The shipped Lap scene, one level, driven through the desktop keys.
class LapSession {
  public:
    explicit LapSession(int level) {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerInLevelTypes();
        registerServicesTypes();
        Log::setStderr(false);
        Log::clear();
        Level_Lap::selectedLeveL_lap = level - 1;
        loaded = engine->loadSceneNow("Lap");
        manager = engine->findObjectOfType<Manager_Lap>();
        keys = engine->findObjectOfType<KeyboardControls>();
        GameObject* car = engine->find("Car_0 (1)");
        controller = car ? car->GetComponent<VehicleController>() : nullptr;
        body = car ? car->GetComponent<Rigidbody>() : nullptr;
        // The managers start in the first frame and the car takes its start pose at its end; its body
        // follows at the next physics step.
        for (int i = 0; loaded && i < 3; ++i)
            frame();
    }
    ~LapSession() {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    LapSession(const LapSession&) = delete;
    LapSession& operator=(const LapSession&) = delete;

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
    bool ended() const { return manager && !manager->boolCheck; }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    Manager_Lap* manager = nullptr;
    KeyboardControls* keys = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    double time = 0;

  private:
    bool m_held[256] = {};
};

struct Drive {
    bool finished = false, crashed = false, wrongWay = false;
    double seconds = 0;      // from the first frame to the end of the level
    double timeLimit = 0;    // the manager's
    double secondsLeft = 0;  // on the bar when the level ended
    int stored = 0;          // the level's result key afterwards
    std::string failedAt;    // where the car entered a fail zone, if it did
    std::string spareText;   // what the finish panel says was to spare
};

// Follows the level's careful route: steers for a point ahead on it (pure pursuit) with A and D, and
// holds its speeds with W and S.
Drive driveLevel(int n, double care = 1.0) {
    const Level& l = level(n);
    LapSession s(n);
    Drive d;
    if (!s.loaded || !s.manager || !s.body || !s.keys || l.route.empty()) {
        ADD_FAILURE() << "level " << n << ": the Lap scene did not load whole (loaded " << s.loaded
                      << ", manager " << (s.manager != nullptr) << ", car " << (s.body != nullptr)
                      << ", keys " << (s.keys != nullptr) << ")\n"
                      << logText();
        return d;
    }
    const auto& r = l.route;
    const double wheelbase = 2.55, maxSteer = s.controller ? s.controller->maxSteerAngle : 35.0;
    size_t near = 0;  // the route point the car is at; it only moves on
    while (!s.ended() && s.time < 200) {
        const Vector3 pos = s.body->position();
        // The heading from the car's facing: Euler angles of a car turned round may read as a roll.
        const Vector3 facing = s.body->gameObject()->transform()->forward();
        const double heading = std::atan2(facing.x, facing.z);
        const double v = s.controller ? s.controller->speed() : 0;
        // The nearest route point, searched a little way ahead of the last one.
        double best = 1e9;
        for (size_t i = near; i < std::min(r.size(), near + 30); ++i)
            if (double dd = std::hypot(r[i][0] - pos.x, r[i][1] - pos.z); dd < best)
                best = dd, near = i;
        const double lookahead = std::clamp(5.0 + 0.5 * v, 6.0, 18.0);
        size_t aim = near;
        while (aim + 1 < r.size() && std::hypot(r[aim][0] - pos.x, r[aim][1] - pos.z) < lookahead)
            ++aim;
        const double dx = r[aim][0] - pos.x, dz = r[aim][1] - pos.z;
        // The aim point in the car's frame: x to its right, z ahead.
        const double lx = dx * std::cos(heading) - dz * std::sin(heading);
        const double lz = dx * std::sin(heading) + dz * std::cos(heading);
        const double alpha = std::atan2(lx, lz);
        const double steerDeg = std::atan(2 * wheelbase * std::sin(alpha) / lookahead) * 180 / M_PI;
        // The keys' wheel: positive is left; full lock is 500 degrees of wheel for maxSteer of tyre.
        const double wanted = std::clamp(-steerDeg / maxSteer * 500.0, -500.0, 500.0);
        const double wheel = s.keys->keyAngle;
        s.key(KeyCode::A, wanted > wheel + 12);
        s.key(KeyCode::D, wanted < wheel - 12);
        // Speed: the route's, a few metres ahead, scaled by how careful the driver is.
        double target = 1e9;
        for (size_t i = near; i < std::min(r.size(), near + 4); ++i)
            target = std::min(target, r[i][3] * care);
        target = std::max(target, 4.0);
        if (std::getenv("OTOPARK_LAP_TRACE") && int(s.time * 60) % 15 == 0)
            std::printf(
                "t %.2f pos %.2f %.2f head %.1f v %.1f near %zu aim %zu lx %.2f lz %.2f wanted %.0f wheel "
                "%.0f\n",
                s.time, pos.x, pos.z, heading * 180 / M_PI, v, near, aim, lx, lz, wanted, wheel);
        s.key(KeyCode::W, v < target - 0.3);
        s.key(KeyCode::S, v > target + 1.2);
        s.frame();
        if (mission_failed::m_failed && d.failedAt.empty()) {
            const Vector3 at = s.body->position();
            d.failedAt = "(" + std::to_string(at.x) + ", " + std::to_string(at.z) + ") after " +
                         std::to_string(s.time) + " s";
        }
    }
    for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D})
        s.key(k, false);
    d.seconds = s.time;
    d.timeLimit = s.manager->timer;
    d.secondsLeft = s.manager->SecondsLeft();
    d.crashed = CollisionDetect::gameOver;
    d.wrongWay = mission_failed::m_failed;
    d.finished = s.ended() && s.manager->Levelfinish && s.manager->Levelfinish->activeSelf();
    d.stored = Prefs::GetInt("lap_" + std::to_string(n - 1), 0);
    for (int i = 0; i < 5; ++i)
        s.frame();  // the panel's cues answer the end
    if (GameObject* spare = s.engine->find("Canvas/Levelfinish/Spare", true))
        if (const Text* t = spare->GetComponent<Text>())
            d.spareText = t->text;
    return d;
}

TEST(LapLevels, ACarefulDriverFinishesLevels1And20And40InTime) {
    for (int n : {1, 20, 40}) {
        const Drive d = driveLevel(n);
        EXPECT_TRUE(d.finished) << "level " << n << ": crashed " << d.crashed << ", wrong way " << d.wrongWay
                                << ", after " << d.seconds << " s of " << d.timeLimit;
        EXPECT_GT(d.secondsLeft, 0.1 * d.timeLimit) << "level " << n << ": a careful lap leaves time in hand";
        EXPECT_EQ(d.stored, d.finished ? 1 : 0) << "level " << n;
        const std::string spare = std::to_string(int(std::ceil(d.secondsLeft - 1e-4)));
        EXPECT_NE(d.spareText.find(spare + " s"), std::string::npos)
            << "level " << n << ": the finish panel says \"" << d.spareText << "\", " << spare
            << " s were left";
        std::printf("level %d: finished in %.1f s of %.0f (%.1f s left)\n", n, d.seconds, d.timeLimit,
                    d.secondsLeft);
    }
}

// Turned round in the middle of the course, far from the zone behind the start: driving back along
// the route fails the lap as "wrong way" within a couple of seconds; on the same stretch the right way
// round, or backing up either way round, it does not. On a whole lap each way and on a sprint.
TEST(LapLevels, TurningRoundInTheMiddleOfTheCourseFailsTheLapAsWrongWay) {
    const struct {
        int level;
        const char* what;
        double turn;  // degrees from the route's heading
        bool reverse;
        bool fails;
    } cases[] = {{10, "turned round", 180, false, true},
                 {10, "the right way", 0, false, false},
                 {20, "turned round", 180, false, true},
                 {20, "the right way", 0, false, false},
                 {20, "backing up", 0, true, false},
                 {20, "turned round, backing up the right way", 180, true, false},
                 {6, "turned round", 180, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.what);
        const Level& l = level(c.level);
        LapSession s(c.level);
        ASSERT_TRUE(s.loaded && s.manager && s.body);
        ASSERT_NE(s.engine->findObjectOfType<LapWrongWay>(), nullptr) << "the level watches the way";
        // A straight stretch past the middle of the route: 30 m on which the heading turns little.
        const auto& r = l.route;
        size_t at = r.size() / 2;
        auto turnOver = [&](size_t i) {
            const double d = std::fmod(std::fabs(r[i + 15][2] - r[i][2]), 360.0);
            return std::min(d, 360.0 - d);
        };
        while (at + 16 < r.size() && turnOver(at) > 4.0)
            ++at;
        ASSERT_LT(at + 16, r.size()) << "the route has a straight stretch";
        // Set down in the middle of it (facing against the route, for the way back: the stretch
        // behind is straight for the car too).
        const size_t put = c.turn > 90 ? at + 15 : at;
        const float heading = float(r[put][2] + c.turn);
        s.body->setPosition(Vector3(float(r[put][0]), 0.6f, float(r[put][1])));
        s.body->setRotation(Quat::Euler(0.0f, heading, 0.0f));
        s.body->setVelocity(Vector3(0));
        s.frame();
        if (c.reverse) {
            s.key(KeyCode::R, true);
            s.frame();
            s.key(KeyCode::R, false);
        }
        s.key(KeyCode::W, true);
        for (double t = 0; t < 3.0 && !s.ended(); t += kFrame)
            s.frame();
        s.key(KeyCode::W, false);
        EXPECT_FALSE(CollisionDetect::gameOver) << "nothing was hit";
        EXPECT_EQ(mission_failed::m_failed, c.fails);
        EXPECT_EQ(s.ended(), c.fails);
        if (c.fails) {
            ASSERT_NE(s.manager->reasonWrongWay.get(), nullptr);
            EXPECT_TRUE(s.manager->reasonWrongWay->activeSelf()) << "the panel says wrong way";
            EXPECT_FALSE(s.manager->reasonTime->activeSelf());
        }
    }
}

// Prints the careful driver's time on every level, for the generator's MEASURED table:
//   OTOPARK_LAP_MEASURE=1 tests/content/lap_levels/lap_levels_test --gtest_filter=*Measure*
// (OTOPARK_LAP_CARE=0.8 drives at 80 % of the route's speeds, a slower player). Without the variable
// it drives level 10 only (the first whole lap) and checks it finishes.
TEST(LapLevels, MeasureTheCarefulDriver) {
    const bool all = std::getenv("OTOPARK_LAP_MEASURE") != nullptr;
    const char* careText = std::getenv("OTOPARK_LAP_CARE");
    const double care = careText ? std::atof(careText) : 1.0;
    std::string table;
    for (int n = all ? 1 : 10; n <= (all ? kLevels : 10); ++n) {
        const Drive d = driveLevel(n, care);
        EXPECT_TRUE(d.finished) << "level " << n << ": crashed " << d.crashed << ", wrong way " << d.wrongWay
                                << " " << d.failedAt;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.1f", table.empty() ? "" : ", ", d.finished ? d.seconds : -1.0);
        table += buf;
    }
    std::printf("MEASURED = [%s]\n", table.c_str());
}

}  // namespace
}  // namespace oto
