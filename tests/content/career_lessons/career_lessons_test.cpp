// The career lessons as tools/scenes/career_lessons.py writes them, played in the shipped towns.
//
// Each lesson is built the way the game builds it (its town scene with the career flag up and the
// lesson's index chosen) and measured with the game's physics: the car's box at the spot and at the
// start touches nothing solid and no fail volume; the careful route stored with the template keeps
// the box off every fail volume and every solid all the way; then the shipped scene, with the car set
// on the spot at rest, finishes the lesson, stores 1 and pays the lesson's reward.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/mode_table.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/missions/t_light_red.h"
#include "game/modes/career_menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr int kLessons = 40;
constexpr float kFloor = 0.05f;  // the car's box starts this high: the ground is not an obstacle
constexpr float kRoof = 1.45f;
constexpr int kStartMoney = 17500;

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

std::string lessonPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "prefabs/levels/career/lesson_%02d.json", n);
    return buf;
}

struct Pose {
    float x = 0, z = 0, heading = 0;
};

// The generator's description of a lesson, stored with the template ("_lesson").
struct LessonNote {
    int number = 0;
    std::string scene, kind;
    bool showcase = false;
    int traffic = 0, reward = 0;
    float length = 0, width = 0;
    Pose spot, start;
    std::vector<Pose> route;
};

Pose poseOf(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

LessonNote readNote(int n) {
    LessonNote note;
    Json t = readJson(kAssets + "/" + lessonPath(n));
    if (t.is_discarded() || !t.contains("_lesson"))
        return note;
    const Json& j = t["_lesson"];
    note.number = j["number"];
    note.scene = j["scene"];
    note.kind = j["kind"];
    note.showcase = !j["show"].is_null();
    note.traffic = j["traffic"];
    note.reward = j["reward"];
    note.length = j["car"]["length"];
    note.width = j["car"]["width"];
    note.spot = poseOf(j["spot"]);
    note.start = poseOf(j["start"]);
    for (const Json& p : j["route"])
        note.route.push_back(poseOf(p));
    return note;
}

const std::vector<LessonNote>& notes() {
    static const std::vector<LessonNote> all = [] {
        std::vector<LessonNote> v;
        for (int n = 1; n <= kLessons; ++n)
            v.push_back(readNote(n));
        return v;
    }();
    return all;
}

std::string errorLines() {
    std::string s;
    for (const LogLine& l : Log::lines())
        if (l.level == LogLevel::Error)
            s += l.message + "\n";
    return s;
}

// The shipped game in-process, with lesson n chosen as its selection button chooses it.
class ShippedLesson : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    const LessonNote& note() const { return notes()[size_t(GetParam() - 1)]; }
    bool load() {
        ModeFlags::career = true;
        ModeFlags::checkpoint = false;
        Level_Career::selectedLeveL_career = GetParam() - 1;
        return engine->loadSceneNow(Scenes::careerOrCheckpointScene(GetParam() - 1));
    }
    void play(const std::string& script, double seconds) {
        std::string error;
        auto events = parseInputScript(script, error);
        ASSERT_TRUE(events) << error;
        ScriptPlayer player(std::move(*events));
        const double dt = 1.0 / 60.0;
        for (int i = 0; i * dt < seconds; ++i) {
            player.deliverUntil(i * dt);
            engine->frame(dt);
        }
    }
    // What the car's box touches at `pose` that a lesson must keep it away from: a solid of the
    // town or the lesson (not the player's own car), or a fail volume; traffic cars too unless
    // `traffic` is false (along the route they will have driven on by the time the car is there).
    std::vector<Collider*> blocking(const Pose& pose, bool traffic = true) const {
        Quaternion turn = Quat::Euler(0, pose.heading, 0);
        Vector3 centre(pose.x, (kFloor + kRoof) / 2, pose.z);
        Vector3 half(note().width / 2, (kRoof - kFloor) / 2, note().length / 2);
        std::vector<Collider*> out;
        for (Collider* c :
             Physics::OverlapBox(centre, half, turn, Physics::AllLayers, QueryTriggerInteraction::Collide)) {
            bool ownCar = false;
            for (Transform* t = c->gameObject()->transform(); t; t = t->parent())
                ownCar = ownCar || t->gameObject()->name == "Car_0 (1)";
            if (ownCar)
                continue;
            if (c->isTrigger() && !c->CompareTag("fail"))
                continue;  // direction triggers and the like
            bool trafficCar = false;
            for (Transform* t = c->gameObject()->transform(); t; t = t->parent())
                trafficCar = trafficCar || t->gameObject()->CompareTag("TrafficCar");
            if (trafficCar && !traffic)
                continue;
            out.push_back(c);
        }
        return out;
    }
    static std::string names(const std::vector<Collider*>& cs) {
        std::string s;
        for (const Collider* c : cs)
            s += (s.empty() ? "" : ", ") + c->gameObject()->path();
        return s;
    }
    std::unique_ptr<Engine> engine;
};

TEST_P(ShippedLesson, BuildsInItsTownWithTheCareerManagerTrafficAndStart) {
    const LessonNote& n = note();
    ASSERT_EQ(n.number, GetParam()) << lessonPath(GetParam()) << " is missing or has no lesson note";
    EXPECT_EQ(n.scene, Scenes::careerOrCheckpointScene(GetParam() - 1)) << "the parity rule";
    ASSERT_TRUE(load()) << errorLines();
    EXPECT_EQ(errorLines(), "");
    GameObject* career = engine->find("gameManager_career", true);
    GameObject* cp = engine->find("gameManager_cp", true);
    GameObject* traffic = engine->find("Traffic", true);
    ASSERT_TRUE(career && cp && traffic);
    EXPECT_TRUE(career->activeSelf());
    EXPECT_FALSE(cp->activeSelf());
    EXPECT_TRUE(traffic->activeSelf());
    auto* cam = engine->findObjectOfType<Camera>();
    ASSERT_NE(cam, nullptr);
    engine->runFrames(3);
    GameObject* car = engine->find("Car_0 (1)");
    ASSERT_NE(car, nullptr);
    Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.x, n.start.x, 0.3);
    EXPECT_NEAR(p.z, n.start.z, 0.3);
    auto* manager = engine->findObjectOfType<Career_menu>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->levelMoney, n.reward);
    ASSERT_TRUE(manager->finish) << "the lesson has its spot";
    EXPECT_NEAR(manager->finish->transform()->position().x, n.spot.x, 0.01);
    ASSERT_EQ(manager->finish->transform()->childCount(), 1) << "the beacon over the spot (FinishSpawner)";
    EXPECT_EQ(manager->finish->transform()->children()[0]->gameObject()->name, "finish_area (2)(Clone)");
}

// A lesson lost to a red light, a wrong turn or a crash is restarted: the new lesson starts clean
// (each flag is cleared by its own component as the lesson starts), and runs.
TEST_P(ShippedLesson, StartsCleanAfterALessonLostToAnyReason) {
    t_light_red::kirmizi = mission_failed::m_failed = CollisionDetect::gameOver = true;
    ASSERT_TRUE(load()) << errorLines();
    engine->runFrames(3);
    GameObject* fail = engine->find("Canvas/Gameover", true);
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->activeInHierarchy());
    EXPECT_FALSE(t_light_red::kirmizi);
    auto* manager = engine->findObjectOfType<Career_menu>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->boolCheck);
}

TEST_P(ShippedLesson, TheSpotAndTheStartAreFree) {
    ASSERT_TRUE(load()) << errorLines();
    engine->frame();
    const LessonNote& n = note();
    EXPECT_EQ(names(blocking(n.spot)), "") << "at the spot";
    EXPECT_EQ(names(blocking(n.start)), "") << "at the start";
}

TEST_P(ShippedLesson, TheRouteFromTheStartToTheSpotKeepsOffFailVolumesAndSolids) {
    ASSERT_TRUE(load()) << errorLines();
    engine->frame();
    const LessonNote& n = note();
    ASSERT_GT(n.route.size(), 10u);
    EXPECT_NEAR(n.route.front().x, n.start.x, 0.01);
    EXPECT_NEAR(std::hypot(n.route.back().x - n.spot.x, n.route.back().z - n.spot.z), 0, 0.05)
        << "the route ends on the spot";
    for (size_t i = 0; i < n.route.size(); ++i) {
        const std::string hit = names(blocking(n.route[i], false));
        ASSERT_EQ(hit, "") << "route pose " << i << " at (" << n.route[i].x << ", " << n.route[i].z << ")";
        if (i > 0) {
            ASSERT_LT(std::hypot(n.route[i].x - n.route[i - 1].x, n.route[i].z - n.route[i - 1].z), 2.5)
                << "the poses are close enough to sweep the way";
        }
    }
}

TEST_P(ShippedLesson, TheCarStandingOnTheSpotFinishesAndIsPaid) {
    ASSERT_TRUE(load()) << errorLines();
    const LessonNote& n = note();
    Json set = {{"t", 0.5},
                {"type", "set"},
                {"path", "Car_0 (1)"},
                {"position", {n.spot.x, 0.03, n.spot.z}},
                {"rotation", {0, n.spot.heading, 0}}};
    play(set.dump() + "\n", 3.0);
    EXPECT_FALSE(CollisionDetect::gameOver) << "the car touched something on the spot";
    EXPECT_FALSE(mission_failed::m_failed) << "the spot lies in a fail volume";
    EXPECT_FALSE(t_light_red::kirmizi);
    const std::string key = "career_" + std::to_string(GetParam() - 1);
    EXPECT_EQ(Prefs::GetInt(key, 0), 1) << key;
    EXPECT_EQ(Prefs::GetInt("money", 0), kStartMoney + n.reward);
    GameObject* panel = engine->find("Canvas/Levelfinish", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(AllLessons, ShippedLesson, ::testing::Range(1, kLessons + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char buf[16];
                             std::snprintf(buf, sizeof buf, "Lesson%02d", info.param);
                             return std::string(buf);
                         });

// The road rules in the shipped town: driving into a traffic car, onto the oncoming lane, or into
// a junction whose light is red ends the lesson with that reason.
class ShippedRules : public ShippedLesson {
  protected:
    // The car put down at (x, z) facing `heading`, then a second of play.
    void putCar(float x, float z, float heading) {
        Json set = {{"t", 0.0},
                    {"type", "set"},
                    {"path", "Car_0 (1)"},
                    {"position", {x, 0.03, z}},
                    {"rotation", {0, heading, 0}}};
        play(set.dump() + "\n", 1.0);
    }
    std::string reasonShown() {
        std::string shown;
        for (const char* r : {"RedLight", "WrongWay", "Crashed"}) {
            GameObject* label = engine->find(std::string("Canvas/Gameover/") + r, true);
            if (label && label->activeInHierarchy())
                shown += (shown.empty() ? "" : "+") + std::string(r);
        }
        return shown;
    }
};

TEST_P(ShippedRules, TouchingATrafficCarEndsTheLessonWithTheCrashReason) {
    ASSERT_TRUE(load()) << errorLines();
    play("", 1.0);
    std::vector<GameObject*> cars;
    engine->forEachObject([&](GameObject& go) {
        if (go.CompareTag("TrafficCar") && go.activeInHierarchy() && go.GetComponent<Rigidbody>())
            cars.push_back(&go);
    });
    ASSERT_FALSE(cars.empty()) << "the lesson has traffic";
    Transform* t = cars.front()->transform();
    const Vector3 back = t->position() - t->forward() * 3.0f;  // nose into its boot
    putCar(back.x, back.z, Quat::EulerAngles(t->rotation()).y);
    EXPECT_TRUE(CollisionDetect::gameOver);
    EXPECT_EQ(reasonShown(), "Crashed");
}

TEST_P(ShippedRules, TheOncomingLaneEndsTheLessonWithTheWrongWayReason) {
    ASSERT_TRUE(load()) << errorLines();
    play("", 0.5);
    GameObject* fail = nullptr;
    engine->forEachObject([&](GameObject& go) {
        if (!fail && go.name.rfind("fail_oncoming_", 0) == 0)
            fail = &go;
    });
    ASSERT_NE(fail, nullptr) << "the lesson's oncoming-lane volumes";
    const Vector3 at = fail->transform()->position();
    putCar(at.x, at.z, Quat::EulerAngles(fail->transform()->rotation()).y + 180.0f);
    EXPECT_TRUE(mission_failed::m_failed);
    EXPECT_EQ(reasonShown(), "WrongWay");
}

TEST_P(ShippedRules, EnteringAJunctionOnRedEndsTheLessonWithTheRedLightReason) {
    ASSERT_TRUE(load()) << errorLines();
    // A zone of the town's (not the lesson's own under the ground) whose light is red.
    GameObject* zone = nullptr;
    for (int i = 0; i < 60 * 60 && !zone; ++i) {  // up to a minute of the lights' cycle
        engine->frame(1.0 / 60.0);
        engine->forEachObject([&](GameObject& go) {
            if (!zone && go.GetComponent<t_light_red>() && go.activeInHierarchy() &&
                go.path().rfind("Town/", 0) == 0)
                zone = &go;
        });
    }
    ASSERT_NE(zone, nullptr) << "a light turns red";
    play("", 0.2);  // the zone has started
    ASSERT_TRUE(zone->activeInHierarchy()) << "still red";
    const Vector3 at = zone->transform()->position();
    putCar(at.x, at.z, 0);
    std::fprintf(stderr, "zone %s at %.1f %.1f active %d car %.1f %.1f frame\n", zone->path().c_str(), at.x,
                 at.z, int(zone->activeInHierarchy()), engine->find("Car_0 (1)")->transform()->position().x,
                 engine->find("Car_0 (1)")->transform()->position().z);
    EXPECT_TRUE(t_light_red::kirmizi);
    EXPECT_EQ(reasonShown(), "RedLight") << "the red light before any other reason";
}

INSTANTIATE_TEST_SUITE_P(FirstLessons, ShippedRules, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Lesson" + std::to_string(info.param);
                         });

TEST(CareerLessons, LengthTrafficAndRewardsRiseAndEveryTenthIsAShowcase) {
    int busiest = 0;
    for (int n = 1; n <= kLessons; ++n) {
        const LessonNote& note = notes()[size_t(n - 1)];
        ASSERT_EQ(note.number, n);
        EXPECT_EQ(note.showcase, n % 10 == 0) << "lesson " << n;
        busiest = std::max(busiest, note.traffic);
        if (n > 1) {
            const LessonNote& before = notes()[size_t(n - 2)];
            EXPECT_GE(note.traffic, before.traffic) << "lesson " << n << ": traffic only grows";
        }
        if (n > 10) {
            // Each decade pays more than the one before, lesson for lesson.
            EXPECT_GT(note.reward, notes()[size_t(n - 11)].reward) << "lesson " << n;
        }
    }
    EXPECT_GE(busiest, 30) << "the busiest lesson drives at least 30 traffic cars";
    const std::vector<std::string> kinds = {"turn",     "redlight", "route",   "roundabout",
                                            "overtake", "reverse",  "parallel"};
    for (const std::string& kind : kinds) {
        bool found = false;
        for (int n = 1; n <= 10; ++n)
            found = found || notes()[size_t(n - 1)].kind == kind;
        EXPECT_TRUE(found) << "the first ten lessons teach " << kind;
    }
}

TEST(CareerTowns, EachTownListsTheLessonsItsParityOpens) {
    for (const char* scene : {"Free_0", "Free_1"}) {
        Json s =
            readJson(kAssets + "/scenes/" + (std::string(scene) == "Free_0" ? "free_0" : "free_1") + ".json");
        ASSERT_FALSE(s.is_discarded()) << scene;
        const Json* setup = nullptr;
        for (const Json& o : s["objects"])
            if (o.value("name", "") == "Setup")
                setup = &o["components"][0];
        ASSERT_NE(setup, nullptr) << scene;
        for (const char* list : {"lvl_career", "lvl_checkpoint"}) {
            ASSERT_EQ((*setup)[list].size(), size_t(kLessons)) << scene << " " << list;
            for (int i = 0; i < kLessons; ++i) {
                const bool opensHere = Scenes::careerOrCheckpointScene(i) == scene;
                EXPECT_EQ(!(*setup)[list][size_t(i)].is_null(), opensHere)
                    << scene << " " << list << "[" << i << "]";
            }
        }
        for (int i = 0; i < kLessons; ++i) {
            if (Scenes::careerOrCheckpointScene(i) == scene) {
                EXPECT_EQ((*setup)["lvl_career"][size_t(i)]["prefab"], lessonPath(i + 1));
            }
        }
    }
}

}  // namespace
}  // namespace oto
