#pragma once
// The shipped Parking scene played in-process through the desktop keys, as a player at a keyboard
// plays it: a level of the 40 is loaded the way the selection scene loads it, keys go down and up
// through the input system, and the panel, the input bridge and the car do the rest.
//
// Shared by the parking-feel tests and bench/bench_parking_feel.cpp (the W-hold window figure).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/controls/button_ic.h"
#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/missions/collision_detect.h"
#include "game/modes/game_manager.h"
#include "game/services/services_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto::parking_drive {

constexpr double kFrame = 1.0 / 60.0;

// One level of the Parking scene, fresh for every try.
class Session {
  public:
    explicit Session(int level, const std::string& assets = OTOPARK_ASSETS_DIR, int screenWidth = 1920,
                     int screenHeight = 1080) {
        EngineConfig cfg;
        cfg.assetsDir = assets;
        cfg.screenWidth = screenWidth;
        cfg.screenHeight = screenHeight;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerInLevelTypes();
        registerServicesTypes();
        Log::setStderr(false);
        Log::clear();
        Level_Park::selectedLeveL_park = level - 1;
        loaded = engine->loadSceneNow("Parking");
        manager = engine->findObjectOfType<GameManager>();
        GameObject* car = engine->find("Car_0 (1)");
        controller = car ? car->GetComponent<VehicleController>() : nullptr;
        body = car ? car->GetComponent<Rigidbody>() : nullptr;
    }
    ~Session() {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void key(KeyCode k, bool down) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = down;
        inputSystem().push(e);
    }
    void frame() {
        if (m_player)
            m_player->deliverUntil(time);
        engine->frame(kFrame);
        time += kFrame;
    }
    // Plays script lines (the runner's --input format) from now on, their times counted from now.
    void script(const std::string& lines) {
        std::string error;
        auto events = parseInputScript(lines, error);
        if (!events)
            return;
        for (ScriptEvent& e : *events)
            e.t += time;
        m_player = std::make_unique<ScriptPlayer>(std::move(*events));
    }
    // Puts the car at (x, z) facing `heading`, as the runner's "set" does, at the next frame.
    void placeCar(float x, float z, float heading) {
        nlohmann::json set = {{"t", 0},
                              {"type", "set"},
                              {"path", "Car_0 (1)"},
                              {"position", {x, 0.03, z}},
                              {"rotation", {0, heading, 0}}};
        script(set.dump() + "\n");
    }
    void seconds(double s) {
        for (double end = time + s - 1e-9; time < end;)
            frame();
    }
    bool ended() const { return manager && !manager->boolCheck; }
    bool finished() const { return ended() && !CollisionDetect::gameOver && manager->timer2 > 0; }
    bool crashed() const { return CollisionDetect::gameOver; }
    float speed() const { return controller ? controller->speed() : 0.0f; }
    Vector3 position() const { return body ? body->position() : Vector3(0); }
    float heading() const { return body ? Quat::EulerAngles(body->rotation()).y : 0.0f; }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    GameManager* manager = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    double time = 0;

  private:
    std::unique_ptr<ScriptPlayer> m_player;
};

// A plain W-then-S try: W held for `hold` seconds from half a second into the level, then S held
// until the car stands still and the level has had time to answer.
struct Try {
    bool finished = false, crashed = false;
    float endZ = 0;  // where the car came to rest, along the level's approach
};

inline Try holdThenBrake(int level, double hold) {
    Session s(level);
    Try t;
    if (!s.loaded)
        return t;
    s.seconds(0.5);
    s.key(KeyCode::W, true);
    s.seconds(hold);
    s.key(KeyCode::W, false);
    s.key(KeyCode::S, true);
    double waited = 0;
    while (!s.ended() && waited < 8.0) {
        s.frame();
        waited += kFrame;
    }
    s.key(KeyCode::S, false);
    s.frame();
    t.finished = s.finished();
    t.crashed = s.crashed();
    t.endZ = s.position().z;
    return t;
}

// The sweep of W-hold times from `from` to `to` in steps of `step`, each with its outcome.
struct SweepRow {
    double hold;
    Try result;
};

inline std::vector<SweepRow> sweep(int level, double from, double to, double step) {
    std::vector<SweepRow> rows;
    for (int i = 0; from + i * step <= to + 1e-9; ++i) {
        const double h = from + i * step;
        rows.push_back({h, holdThenBrake(level, h)});
    }
    return rows;
}

// Width of the widest run of consecutive hold times that park, seconds (a run of n parking holds
// counts n steps: each stands for the step around it).
inline double widestWindow(const std::vector<SweepRow>& rows, double step) {
    int best = 0, run = 0;
    for (const SweepRow& r : rows) {
        run = r.result.finished ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best * step;
}

// ---- a careful driver ---------------------------------------------------------------------------
// Drives a level's stored route (the level generator's note: segments of poses, each in D or R) at
// a careful pace through the keys: W and S for gas and brake, R to swap drive and reverse while the
// car stands, A and D held and let go to hold the wheel near the angle a pure-pursuit follower asks
// for. It sees only what a player sees: where the car is and how fast it goes.
struct RouteSegment {
    bool forward = true;
    std::vector<Vector2> axle;  // the rear axle's way, (x, z)
};

constexpr float kHalfWheelbase = 1.275f;  // the car's origin lies midway between the axles
constexpr float kWheelbase = 2.0f * kHalfWheelbase;
constexpr float kMaxSteer = 35.0f;  // degrees at full lock

inline Vector2 headingDir(float headingDeg) {
    const float h = headingDeg * Mathf::Deg2Rad;
    return {std::sin(h), std::cos(h)};
}

inline std::vector<RouteSegment> readRoute(int level, const std::string& assets = OTOPARK_ASSETS_DIR) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "/prefabs/levels/parking/level_%02d.json", level);
    std::ifstream in(assets + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    std::vector<RouteSegment> route;
    if (j.is_discarded() || !j.contains("_level"))
        return route;
    for (const auto& seg : j["_level"]["route"]) {
        RouteSegment r;
        r.forward = seg["gear"] == "D";
        for (const auto& p : seg["poses"]) {
            const Vector2 d = headingDir(p[2].get<float>());
            r.axle.push_back(Vector2(p[0].get<float>(), p[1].get<float>()) - d * kHalfWheelbase);
        }
        route.push_back(std::move(r));
    }
    return route;
}

struct DriveResult {
    bool finished = false, crashed = false;
    int stars = 0;
    float worstOffset = 0;  // m: the rear axle's largest distance from the route
    double seconds = 0;     // level time used
};

// How fast the driver goes between the route's ends, m/s: a walking pace by default; 0 is as fast as
// the car is let go (its controller's speed cap). It slows down towards every stop whatever the pace.
struct Pace {
    float forward = 1.5f, reverse = 1.1f;
};

class CarefulDriver {
  public:
    explicit CarefulDriver(Session& s, Pace pace = {}) : m_s(s), m_pace(pace) {}

    // Holds or lets go of a key, sending only the changes.
    void hold(KeyCode k, bool down) {
        bool& held = m_held[int(k)];
        if (held != down)
            m_s.key(k, down);
        held = down;
    }
    void releaseAll() {
        for (auto& [k, held] : m_held)
            if (held)
                m_s.key(KeyCode(k), false);
        m_held.clear();
    }

    // Steers the keys' wheel towards `target` degrees (positive: left) by holding and letting go.
    void steerTowards(float target) {
        const float angle = steer::wheelAngle;
        const float tol = 25.0f;
        bool left = false, right = false;
        if (target - angle > tol)
            left = !(angle < 0.0f && target <= 0.0f);  // letting go winds a right turn back
        else if (target - angle < -tol)
            right = !(angle > 0.0f && target >= 0.0f);
        else if (std::fabs(target) > 400.0f)
            left = target > 0, right = target < 0;  // near full lock: keep it there
        hold(KeyCode::A, left);
        hold(KeyCode::D, right);
    }

    bool inReverse() const {
        const button_ic* panel = button_ic::instance.get();
        return panel && panel->vitesDurumu;
    }

    // Stands still: brake until the car stops, then let go of everything but the brake.
    bool stop() {
        hold(KeyCode::W, false);
        hold(KeyCode::S, true);
        steerTowards(0.0f);
        return std::fabs(m_s.speed()) < 0.03f;
    }

    DriveResult drive(const std::vector<RouteSegment>& route, double limit = 80.0) {
        DriveResult r;
        m_s.seconds(0.5);
        const double start = m_s.time;
        for (const RouteSegment& seg : route) {
            // Stopped, in the right gear.
            while (!m_s.ended() && !stop() && m_s.time - start < limit)
                m_s.frame();
            if (inReverse() == seg.forward) {
                m_s.key(KeyCode::R, true);
                m_s.frame();
                m_s.key(KeyCode::R, false);
            }
            hold(KeyCode::S, false);
            followSegment(seg, r, start, limit);
        }
        while (!m_s.ended() && m_s.time - start < limit) {
            stop();
            m_s.frame();
        }
        releaseAll();
        m_s.frame();
        r.finished = m_s.finished();
        r.crashed = m_s.crashed();
        r.seconds = m_s.time - start;
        return r;
    }

  private:
    void followSegment(const RouteSegment& seg, DriveResult& r, double start, double limit) {
        const std::vector<Vector2>& pts = seg.axle;
        float cruise = seg.forward ? m_pace.forward : m_pace.reverse;
        if (cruise <= 0.0f && m_s.controller)
            cruise = seg.forward ? m_s.controller->maxSpeedForward : m_s.controller->maxSpeedReverse;
        const float lookahead = seg.forward ? 2.2f : 1.8f;
        const Vector2 endDir = glm::normalize(pts.back() - pts[pts.size() - 2]);
        size_t near = 0;
        while (!m_s.ended() && m_s.time - start < limit) {
            const Vector3 p = m_s.position();
            const Vector2 fwd = headingDir(m_s.heading());
            const Vector2 axle = Vector2(p.x, p.z) - fwd * kHalfWheelbase;
            // The nearest route point from here on (the way only goes on).
            for (size_t i = near; i < std::min(pts.size(), near + 20); ++i)
                if (glm::distance(pts[i], axle) < glm::distance(pts[near], axle))
                    near = i;
            r.worstOffset = std::max(r.worstOffset, glm::distance(pts[near], axle));
            // Left to go: along the way's end direction to its last point.
            const float left = glm::dot(pts.back() - axle, endDir) * (seg.forward ? 1.0f : 1.0f);
            if (left < 0.12f)
                return;  // there: the next segment (or the end) stops the car
            // The point to steer for: `lookahead` ahead on the way, beyond its end along its last
            // direction.
            Vector2 target = pts.back() + endDir * (lookahead - glm::distance(pts.back(), axle));
            for (size_t i = near; i < pts.size(); ++i)
                if (glm::distance(pts[i], axle) >= lookahead) {
                    target = pts[i];
                    break;
                }
            const Vector2 right(fwd.y, -fwd.x);
            const Vector2 d = target - axle;
            const float x = glm::dot(d, right);
            const float dd = std::max(glm::dot(d, d), 0.25f);
            const float steerDeg = std::atan(2.0f * kWheelbase * x / dd) * Mathf::Rad2Deg;
            steerTowards(-std::clamp(steerDeg / kMaxSteer, -1.0f, 1.0f) * 500.0f);
            // Pace: careful, slower towards the end.
            const float want = std::min(cruise, 0.25f + 1.1f * std::sqrt(std::max(left, 0.0f)));
            const float v = std::fabs(m_s.speed());
            hold(KeyCode::W, v < want - 0.15f);
            hold(KeyCode::S, v > want + 0.35f);
            m_s.frame();
        }
    }

    Session& m_s;
    Pace m_pace;
    std::map<int, bool> m_held;
};

inline DriveResult carefulDrive(int level, Pace pace = {}) {
    Session s(level);
    if (!s.loaded)
        return {};
    CarefulDriver driver(s, pace);
    DriveResult r = driver.drive(readRoute(level));
    r.stars = 0;
    if (r.finished) {
        char key[16];
        std::snprintf(key, sizeof key, "p_%d", level - 1);
        r.stars = Prefs::GetInt(key, 0);
    }
    return r;
}

}  // namespace oto::parking_drive
