// The ramp courses and their 40 level templates, as tools/scenes/ramp_world.py writes them.
//
// Each level is built the way the game builds it (level_secim_ramp creating the template of the
// selected index) and measured with the game's physics: the flight of the car's origin from every
// lip, at the slowest and the fastest speed the course is made for, comes down on the landing deck
// with the whole car on it; walking the middle line from the start to the pad finds deck under
// every step, or a gap that a lip flies over; every point round the course that has no deck under
// it falls into a volume tagged "fail"; and the channel's rails keep the car's centre within the
// manager's tolerance of the pad. Then the shipped Ramp scene is played through the keys on every
// level (held gas, taps of A and D to keep to the middle line), and must finish on the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/level_flow/car_position.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/mission_failed.h"
#include "game/modes/level_end_cues.h"
#include "game/modes/ramps_menu.h"
#include "game/services/services_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr int kLevels = 40;
constexpr float kG = 9.81f;

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

std::string levelPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "prefabs/levels/ramp/level_%02d.json", n);
    return buf;
}

// A ramp's lip and what its flight is made for: the slowest and the fastest speed off it, the
// landing deck's height and its extent along the course.
struct Lip {
    float z = 0, y = 0, angle = 0, landY = 0, gapEnd = 0, deckEnd = 0, slowest = 0, fastest = 0;
};

// The generator's description of a level, stored with the template as a note ("_level").
struct LevelNote {
    int number = 0, reward = 0;
    std::string below, show;
    float end = 0, failTop = 0;
    Vector3 start{0}, pad{0};
    std::vector<Lip> lips;
};

Vector3 vec(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

LevelNote readNote(int n) {
    Json t = readJson(kAssets + "/" + levelPath(n));
    LevelNote note;
    if (t.is_discarded() || !t.contains("_level"))
        return note;
    const Json& j = t["_level"];
    note.number = j["number"];
    note.reward = j["reward"];
    note.below = j["below"];
    note.show = j["show"].is_null() ? "" : j["show"].get<std::string>();
    note.end = j["end"];
    note.failTop = j["fail_top"];
    note.start = vec(j["start"]);
    note.pad = vec(j["pad"]);
    for (const Json& l : j["lips"])
        note.lips.push_back({l["z"], l["y"], l["angle"], l["land_y"], l["deck"][0], l["deck"][1],
                             l["speeds"][0], l["speeds"][1]});
    return note;
}

// The player's car body in its own frame (metres), from the shipped car.
struct CarBox {
    float halfWidth = 0, front = 0, back = 0, bottom = 0;
};

CarBox carBox() {
    Json car = readJson(kAssets + "/prefabs/cars/car_0.json");
    CarBox box{0, -1e9f, -1e9f, 1e9f};
    for (const Json& child : car["children"]) {
        if (child["name"] != "Body")
            continue;
        for (const Json& c : child["components"]) {
            if (c["type"] != "BoxCollider")
                continue;
            Json centre = c.value("center", Json::array({0, 0, 0}));
            float hx = c["size"][0].get<float>() / 2, hy = c["size"][1].get<float>() / 2;
            float hz = c["size"][2].get<float>() / 2;
            box.halfWidth = std::max(box.halfWidth, std::fabs(centre[0].get<float>()) + hx);
            box.front = std::max(box.front, centre[2].get<float>() + hz);
            box.back = std::max(box.back, hz - centre[2].get<float>());
            box.bottom = std::min(box.bottom, centre[1].get<float>() - hy);
        }
    }
    return box;
}

std::string errorLines() {
    std::string s;
    for (const LogLine& l : Log::lines())
        if (l.level == LogLevel::Error)
            s += l.message + "\n";
    return s;
}

// One level built as the game builds it, without the car.
class RampWithLevel {
  public:
    explicit RampWithLevel(int number) {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        Log::setStderr(false);
        Log::clear();
        Json levels = Json::array();
        for (int n = 1; n <= kLevels; ++n)
            levels.push_back({{"prefab", levelPath(n)}});
        Json scene = {
            {"name", "RampCheck"},
            {"objects",
             {{{"name", "Setup"}, {"components", {{{"type", "level_secim_ramp"}, {"lvl_ramp", levels}}}}}}}};
        Level_Ramps::selectedLeveL_ramps = number - 1;
        loaded = engine->loadSceneFromJson(scene, "ramp_check.json");
        engine->frame();
        for (GameObject* root : engine->activeScene().rootObjects())
            if (root->name.rfind("ramp_level_", 0) == 0)
                level = root;
    }
    ~RampWithLevel() {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    RampWithLevel(const RampWithLevel&) = delete;
    RampWithLevel& operator=(const RampWithLevel&) = delete;

    // The course's solid surface straight under (x, z), or nullptr where there is none.
    const Collider* surfaceUnder(float x, float z, RaycastHit& hit) const {
        if (!Physics::Raycast({x, 40, z}, {0, -1, 0}, hit, 80, Physics::AllLayers,
                              QueryTriggerInteraction::Ignore))
            return nullptr;
        return onCourse(hit.collider.get()) ? hit.collider.get() : nullptr;
    }
    static bool onCourse(const Collider* c) {
        const Transform* parent = c ? c->gameObject()->transform()->parent() : nullptr;
        return parent && parent->gameObject()->name == "Course";
    }
    bool inFailVolume(Vector3 p) const {
        for (Collider* c :
             Physics::OverlapSphere(p, 0.05f, Physics::AllLayers, QueryTriggerInteraction::Collide))
            if (c->isTrigger() && c->CompareTag("fail"))
                return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    GameObject* level = nullptr;
};

const std::vector<LevelNote>& notes() {
    static const std::vector<LevelNote> all = [] {
        std::vector<LevelNote> v;
        for (int n = 1; n <= kLevels; ++n)
            v.push_back(readNote(n));
        return v;
    }();
    return all;
}

class RampLevel : public ::testing::TestWithParam<int> {
  protected:
    const LevelNote& note() const { return notes()[size_t(GetParam() - 1)]; }
};

TEST_P(RampLevel, LoadsAsTheGameBuildsItWithItsPadStartRewardAndFailVolume) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam()) << levelPath(GetParam()) << " is missing or has no level note";
    RampWithLevel ramp(GetParam());
    ASSERT_TRUE(ramp.loaded);
    ASSERT_NE(ramp.level, nullptr);
    EXPECT_EQ(errorLines(), "");
    GameObject* pad = GameObject::Find("finish");
    ASSERT_NE(pad, nullptr);
    Vector3 p = pad->transform()->position();
    EXPECT_NEAR(p.x, n.pad.x, 1e-3);
    EXPECT_NEAR(p.z, n.pad.z, 1e-3);
    auto* start = ramp.level->GetComponentInChildren<CarPosition>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->rot, 0) << "every course runs straight ahead along +Z";
    auto* money = ramp.level->GetComponentInChildren<LevelMoney>();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->levelMoney, n.reward);
    RaycastHit hit;
    EXPECT_NE(ramp.surfaceUnder(n.start.x, n.start.z, hit), nullptr) << "the car starts on a deck";
    EXPECT_NEAR(hit.point.y, n.start.y - 0.08f, 0.01f);
    EXPECT_NE(ramp.surfaceUnder(p.x, p.z, hit), nullptr) << "the pad lies on a deck";
    EXPECT_NEAR(hit.point.y, p.y, 0.01f) << "the pad is painted on its deck";
}

// The origin of a car leaving the lip at speed v along the ramp's final angle, flown with the
// physics' gravity until it comes down on something: the first solid thing under its path.
struct Landing {
    const Collider* on = nullptr;
    Vector3 at{0};
};

Landing fly(float v, const Lip& lip) {
    const float a = lip.angle * Mathf::Deg2Rad;
    Vector3 p(0, lip.y + 0.02f, lip.z + 0.02f);
    Vector3 vel(0, v * std::sin(a), v * std::cos(a));
    const float dt = 0.005f;
    for (int i = 0; i < 2000; ++i) {
        Vector3 next = p + vel * dt;
        vel.y -= kG * dt;
        RaycastHit hit;
        Vector3 d = next - p;
        float len = Vec3::Magnitude(d);
        if (Physics::Raycast(p, d / len, hit, len, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            return {hit.collider.get(), hit.point};
        p = next;
    }
    return {};
}

TEST_P(RampLevel, FromEveryLipTheCarLandsWhollyOnTheNextDeck) {
    const LevelNote& n = note();
    ASSERT_FALSE(n.lips.empty()) << "every ramp level has a jump";
    RampWithLevel ramp(GetParam());
    ASSERT_NE(ramp.level, nullptr);
    const CarBox car = carBox();
    for (size_t i = 0; i < n.lips.size(); ++i) {
        const Lip& lip = n.lips[i];
        for (float v : {lip.slowest, lip.fastest}) {
            Landing l = fly(v, lip);
            ASSERT_NE(l.on, nullptr) << "jump " << i + 1 << " at " << v << " m/s comes down nowhere";
            EXPECT_TRUE(RampWithLevel::onCourse(l.on) && l.on->gameObject()->name.rfind("Landing", 0) == 0)
                << "jump " << i + 1 << " at " << v << " m/s comes down on " << l.on->gameObject()->path();
            EXPECT_NEAR(l.at.y, lip.landY, 0.02f);
            EXPECT_GT(l.at.z - car.back, lip.gapEnd)
                << "jump " << i + 1 << " at " << v << " m/s: the rear end lands";
            EXPECT_LT(l.at.z + car.front, lip.deckEnd)
                << "jump " << i + 1 << " at " << v << " m/s overshoots";
        }
        // Lifting off well before the lip drops the car into the water, not onto the next deck.
        Landing slow = fly(0.5f * lip.slowest, lip);
        ASSERT_NE(slow.on, nullptr);
        EXPECT_FALSE(RampWithLevel::onCourse(slow.on) && slow.at.z - car.back > lip.gapEnd)
            << "jump " << i + 1 << " is no jump: half speed lands too";
    }
}

TEST_P(RampLevel, TheWayToThePadIsDeckUnderEveryStepOrAFlownGap) {
    const LevelNote& n = note();
    RampWithLevel ramp(GetParam());
    ASSERT_NE(ramp.level, nullptr);
    for (float z = n.start.z; z <= n.pad.z; z += 0.25f) {
        RaycastHit hit;
        if (ramp.surfaceUnder(0, z, hit))
            continue;
        bool flown = std::any_of(n.lips.begin(), n.lips.end(),
                                 [&](const Lip& l) { return z > l.z - 0.01f && z < l.gapEnd + 0.01f; });
        EXPECT_TRUE(flown) << "no deck under z = " << z << " and no lip flies over it";
    }
}

TEST_P(RampLevel, EveryFallOffEndsInTheFailVolume) {
    const LevelNote& n = note();
    RampWithLevel ramp(GetParam());
    ASSERT_NE(ramp.level, nullptr);
    int open = 0;
    for (float z = -20; z <= n.end + 20; z += 1.0f)
        for (float x = -16; x <= 16; x += 1.0f) {
            RaycastHit hit;
            if (ramp.surfaceUnder(x, z, hit))
                continue;  // a deck: the car stands here
            ++open;
            // Wherever there is no deck, a falling car passes through the fail volume's top layer
            // before anything else.
            EXPECT_TRUE(ramp.inFailVolume({x, n.failTop - 0.2f, z})) << "(" << x << ", " << z << ")";
        }
    EXPECT_GT(open, 100) << "the course stands over open water or a drop";
    // The volume reaches far beyond any deck on every side: no fall from the course misses it.
    for (float x : {-50.0f, 50.0f})
        for (float z : {-50.0f, n.end + 50.0f})
            EXPECT_TRUE(ramp.inFailVolume({x, n.failTop - 0.2f, z})) << "(" << x << ", " << z << ")";
    // And it lies below every deck: standing on the course never touches it.
    for (float z = -8; z <= n.end; z += 0.5f) {
        RaycastHit hit;
        if (ramp.surfaceUnder(0, z, hit)) {
            EXPECT_GT(hit.point.y - 1.0f, n.failTop)
                << "the deck at z = " << z << " stands in the fail volume";
        }
    }
}

TEST_P(RampLevel, TheChannelHoldsTheCarsCentreOnThePad) {
    const LevelNote& n = note();
    RampWithLevel ramp(GetParam());
    ASSERT_NE(ramp.level, nullptr);
    const CarBox car = carBox();
    Ramps_Menu defaults;
    for (float dz : {-3.0f, -1.0f, 0.0f, 1.0f, 3.0f}) {
        Vector3 from(0, n.pad.y + car.bottom + 0.15f, n.pad.z + dz);
        float room[2] = {0, 0};
        for (int s = 0; s < 2; ++s) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(from, {s ? 1.0f : -1.0f, 0, 0}, hit, 10, Physics::AllLayers,
                                         QueryTriggerInteraction::Ignore))
                << "no rail beside the pad at dz " << dz;
            room[s] = hit.distance - car.halfWidth;
        }
        for (float r : room) {
            EXPECT_GT(r, 0.02f) << "the car fits the channel at dz " << dz;
            EXPECT_LT(r, defaults.degree) << "at dz " << dz << " the car could pass beside the pad";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, RampLevel, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             char buf[16];
                             std::snprintf(buf, sizeof buf, "Level%02d", i.param);
                             return std::string(buf);
                         });

TEST(RampLevels, RewardsRiseThroughTheLevelsAndShowcasesPayMore) {
    int last = 0;
    for (const LevelNote& n : notes()) {
        ASSERT_GT(n.number, 0);
        int plain = n.show.empty() || n.show == "first" ? n.reward : n.reward - 500;
        EXPECT_GT(plain, last) << "level " << n.number;
        last = plain;
    }
    EXPECT_EQ(notes().front().reward, 300);
    EXPECT_GE(notes().back().reward, 2500);
}

// ---- driven through the keys -------------------------------------------------------------------------
constexpr double kFrame = 1.0 / 60.0;

// One level of the shipped Ramp scene, played in-process as a player at a keyboard plays it.
class Session {
  public:
    explicit Session(int level) {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        registerInLevelTypes();
        registerServicesTypes();
        Log::setStderr(false);
        Log::clear();
        Level_Ramps::selectedLeveL_ramps = level - 1;
        loaded = engine->loadSceneNow("Ramp");
        manager = engine->findObjectOfType<Ramps_Menu>();
        GameObject* car = engine->find("Car_0 (1)");
        body = car ? car->GetComponent<Rigidbody>() : nullptr;
        controller = car ? car->GetComponent<VehicleController>() : nullptr;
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
        engine->frame(kFrame);
        time += kFrame;
    }
    bool ended() const { return manager && !manager->boolCheck; }
    Vector3 position() const { return body ? body->position() : Vector3(0); }
    float heading() const {
        float h = body ? Quat::EulerAngles(body->rotation()).y : 0.0f;
        return h > 180 ? h - 360 : h;
    }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    Ramps_Menu* manager = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
    double time = 0;
};

// The level's end heard and counted: on the pad a success sound and the coins counting up to the
// reward; fallen into the water a failure sound and no count.
TEST(RampCues, TheEndSoundsAndOnAFinishTheCoinsCountUpToTheReward) {
    const struct {
        int level;
        bool onPad;
    } cases[] = {{1, true}, {1, false}, {20, true}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.onPad ? ", on the pad" : ", into the water"));
        Session s(c.level);
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.manager, nullptr);
        LevelEndCues* cues = s.engine->findObjectOfType<LevelEndCues>();
        ASSERT_NE(cues, nullptr) << "the Ramp scene carries the end cues";
        ASSERT_EQ(cues->manager.get(), s.manager);
        ASSERT_NE(s.body, nullptr);
        s.frame();
        EXPECT_FALSE(cues->ended);
        // Set down on the pad, or well off the side of the course above the water (or the drop).
        const GameObject* pad = GameObject::Find("finish");
        ASSERT_NE(pad, nullptr);
        const Vector3 p = pad->transform()->position();
        s.body->setPosition(c.onPad ? p + Vector3(0, 0.6f, 0) : Vector3(30, p.y + 2, p.z));
        s.body->setVelocity(Vector3(0));
        for (double waited = 0; !cues->ended && waited < 8; waited += kFrame)
            s.frame();
        ASSERT_TRUE(cues->ended);
        EXPECT_EQ(cues->finished, c.onPad);
        EXPECT_EQ(mission_failed::m_failed, !c.onPad);
        ASSERT_NE(cues->source.get(), nullptr);
        EXPECT_GE(cues->source->playingOneShots(), 1) << "a success or failure sound";
        Text* money = s.manager->giveMoney.get();
        ASSERT_NE(money, nullptr);
        if (!c.onPad) {
            EXPECT_LT(cues->counting, 0) << "no coins for a fall";
            continue;
        }
        const int reward = s.manager->levelMoney;
        EXPECT_LT(std::stoi(money->text), reward) << "the count starts low";
        for (int i = 0; i < 24; ++i)
            s.frame();
        const int halfway = std::stoi(money->text);
        EXPECT_GT(halfway, 0);
        EXPECT_LT(halfway, reward);
        for (int i = 0; i < 72; ++i)
            s.frame();
        EXPECT_EQ(money->text, std::to_string(reward)) << "ends on the reward paid";
        EXPECT_GE(cues->ticksPlayed, 10) << "coin sounds along the way";
    }
}

// A player who holds W from the start and keeps to the middle line with short taps of A and D: a
// tap towards the heading that would bring the car back to the line, when the car is off that
// heading by more than a little. (Holding a steering key at jump speed turns the car far too much.)
struct DriveResult {
    bool finished = false, failed = false;
    float topSpeed = 0;
    Vector3 end{0};
    std::string trace;  // the car's way, twice a second: "t x,y,z heading steering"
};

DriveResult drive(int level) {
    Session s(level);
    DriveResult r;
    if (!s.loaded || !s.manager)
        return r;
    s.frame();
    s.key(KeyCode::W, true);
    int steering = 0;  // -1 A held, 1 D held
    int tapFrames = 0, restFrames = 0;
    while (!s.ended() && s.time < 60) {
        if (tapFrames > 0 && --tapFrames == 0) {
            s.key(steering < 0 ? KeyCode::A : KeyCode::D, false);
            steering = 0;
            restFrames = 8;
        } else if (steering == 0 && restFrames > 0) {
            --restFrames;
        } else if (steering == 0) {
            // Back to the line at up to 6 degrees.
            const float want = std::clamp(-5.0f * s.position().x, -8.0f, 8.0f);
            const float error = want - s.heading();
            if (std::fabs(error) > 1.5f) {
                steering = error > 0 ? 1 : -1;
                s.key(steering < 0 ? KeyCode::A : KeyCode::D, true);
                tapFrames = 10;
            }
        }
        s.frame();
        if (s.controller)
            r.topSpeed = std::max(r.topSpeed, s.controller->speed());
        if (std::fmod(s.time + 1e-6, 0.5) < kFrame) {
            char line[160];
            Vector3 p = s.position();
            std::snprintf(line, sizeof line, "%.1f %.2f,%.2f,%.2f %.1f %d\n", s.time, p.x, p.y, p.z,
                          s.heading(), steering);
            r.trace += line;
        }
    }
    r.finished = s.manager->Levelfinish && s.manager->Levelfinish->activeSelf();
    r.failed = mission_failed::m_failed;
    r.end = s.position();
    if (r.finished) {
        EXPECT_EQ(Prefs::GetInt("ramps_" + std::to_string(level - 1), 0), 1);
    }
    return r;
}

class RampDrive : public ::testing::TestWithParam<int> {};

TEST_P(RampDrive, HeldGasAndTheMiddleLineReachThePad) {
    DriveResult r = drive(GetParam());
    EXPECT_TRUE(r.finished) << "level " << GetParam() << ": the car ended at (" << r.end.x << ", " << r.end.y
                            << ", " << r.end.z << "), top speed " << r.topSpeed << " m/s\n"
                            << r.trace;
    EXPECT_FALSE(r.failed);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RampDrive, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Level" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace oto
