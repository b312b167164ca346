// The parking area and its 40 level templates, as tools/scenes/parking_world.py writes them.
//
// Each level is built the way the game builds it (the park, then level_secim_park creating the
// template of the selected index) and measured with the game's physics: the car's body box on the
// spot and at the start pose keeps 0.25 m from every collider; the free space beside the car is what
// the level table says; the route a careful driver takes (stored with the template) keeps 0.1 m from
// everything all the way; the time limit leaves a careful driver the three-star margin; limits fall
// and rewards rise as the money pacing wants. Then the shipped Parking scene plays each level with
// the car standing on its spot and must finish it with three stars and pay the reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "game/level_flow/car_position.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/modes/game_manager.h"
#include "game/services/services_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr int kLevels = 40;
constexpr float kSpotMargin = 0.25f;   // m around the car at the spot and at the start
constexpr float kRouteMargin = 0.10f;  // m around the car along the way
constexpr float kFloor = 0.05f;        // the car's box starts this high: the ground is not an obstacle
// A careful driver: forwards at the Parking scene's speed cap (parkingSpeedCap below), slower
// backwards, a pause at each change of direction and to settle on the spot. The manager gives three
// stars for more than 20 s left.
constexpr double kReverse = 1.5, kPause = 2.0, kThreeStarsLeft = 20.0;
// Seconds a player may lose to the start and a correction or two and still earn three stars.
constexpr double kPlayerSlack = 3.0;
constexpr int kStartMoney = 17500;

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

std::string levelPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "prefabs/levels/parking/level_%02d.json", n);
    return buf;
}

struct Pose {
    float x = 0, z = 0, heading = 0;
};

struct Segment {
    bool forward = true;
    std::vector<Pose> poses;
};

// The generator's description of a level, stored with the template as a note ("_level").
struct LevelNote {
    int number = 0;
    std::string kind, approach, freeAxis;
    bool showcase = false;
    float free = 0;
    Pose spot, start;
    int timer = 0, reward = 0;
    double carefulSeconds = 0;  // the generator's careful time for the route
    std::vector<Segment> route;
};

Pose poseOf(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

LevelNote readNote(int n) {
    Json t = readJson(kAssets + "/" + levelPath(n));
    LevelNote note;
    if (t.is_discarded() || !t.contains("_level"))
        return note;
    const Json& j = t["_level"];
    note.number = j["number"];
    note.kind = j["kind"];
    note.approach = j["approach"];
    note.freeAxis = j["free_axis"];
    note.showcase = !j["show"].is_null();
    note.free = j["free"];
    note.spot = poseOf(j["spot"]);
    note.start = poseOf(j["start"]);
    note.timer = j["timer"];
    note.reward = j["reward"];
    note.carefulSeconds = j.value("careful_seconds", 0.0);
    for (const Json& s : j["route"]) {
        Segment seg;
        seg.forward = s["gear"] == "D";
        for (const Json& p : s["poses"])
            seg.poses.push_back(poseOf(p));
        note.route.push_back(std::move(seg));
    }
    return note;
}

const std::vector<LevelNote>& notes() {
    static const std::vector<LevelNote> all = [] {
        std::vector<LevelNote> v;
        for (int n = 1; n <= kLevels; ++n)
            v.push_back(readNote(n));
        return v;
    }();
    return all;
}

// The player's car body in its own frame (metres): the shipped car, or the test car until it exists.
struct CarBox {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0, maxY = 0;
};

CarBox carBox() {
    Json car = readJson(kAssets + "/prefabs/cars/car_0.json");
    if (car.is_discarded())
        car = readJson(std::string(OTOPARK_FIXTURES_DIR) + "/vehicle/reference_car.json");
    CarBox box{1e9f, -1e9f, 1e9f, -1e9f, -1e9f};
    for (const Json& child : car["children"]) {
        if (child["name"] != "Body")
            continue;
        Json pos = child.contains("transform") && child["transform"].contains("position")
                       ? child["transform"]["position"]
                       : Json::array({0, 0, 0});
        for (const Json& c : child["components"]) {
            if (c["type"] != "BoxCollider")
                continue;
            Json centre = c.value("center", Json::array({0, 0, 0}));
            for (int s : {-1, 1}) {
                float x = pos[0].get<float>() + centre[0].get<float>() + s * c["size"][0].get<float>() / 2;
                float y = pos[1].get<float>() + centre[1].get<float>() + s * c["size"][1].get<float>() / 2;
                float z = pos[2].get<float>() + centre[2].get<float>() + s * c["size"][2].get<float>() / 2;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minZ = std::min(box.minZ, z);
                box.maxZ = std::max(box.maxZ, z);
                box.maxY = std::max(box.maxY, y);
            }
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

// The park with one level, built as the game builds it, without the car.
class ParkWithLevel {
  public:
    explicit ParkWithLevel(int number) {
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
            {"name", "ParkCheck"},
            {"objects",
             {{{"prefab", "prefabs/levels/parking/world.json"}, {"name", "World"}},
              {{"name", "Setup"}, {"components", {{{"type", "level_secim_park"}, {"lvl_park", levels}}}}}}}};
        Level_Park::selectedLeveL_park = number - 1;
        loaded = engine->loadSceneFromJson(scene, "park_check.json");
        engine->frame();
        for (GameObject* root : engine->activeScene().rootObjects())
            if (root->name.rfind("park_level_", 0) == 0)
                level = root;
    }
    ~ParkWithLevel() {
        test::endEngine(engine);
        Log::setStderr(true);
    }

    bool underLevel(const Collider* c) const {
        for (Transform* t = c->gameObject()->transform(); t; t = t->parent())
            if (t->gameObject() == level)
                return true;
        return false;
    }

    // What the car's body box touches with the car at `pose`, grown by `side` metres on the left and
    // right and by `ends` before and behind.
    std::vector<Collider*> touching(const CarBox& car, const Pose& pose, float side, float ends) const {
        Quaternion turn = Quat::Euler(0, pose.heading, 0);
        Vector3 local((car.minX + car.maxX) / 2, (kFloor + car.maxY) / 2, (car.minZ + car.maxZ) / 2);
        Vector3 centre = Vector3(pose.x, 0, pose.z) + turn * Vector3(local.x, 0, local.z);
        centre.y = local.y;
        Vector3 half((car.maxX - car.minX) / 2 + side, (car.maxY - kFloor) / 2,
                     (car.maxZ - car.minZ) / 2 + ends);
        return Physics::OverlapBox(centre, half, turn, Physics::AllLayers, QueryTriggerInteraction::Collide);
    }

    static std::string names(const std::vector<Collider*>& cs) {
        std::string s;
        for (const Collider* c : cs)
            s += (s.empty() ? "" : ", ") + c->gameObject()->path();
        return s;
    }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
    GameObject* level = nullptr;
};

std::string poseText(const Pose& p) {
    std::ostringstream ss;
    ss << "(" << p.x << ", " << p.z << ", heading " << p.heading << ")";
    return ss.str();
}

// The forward speed cap of the car in the shipped Parking scene (its VehicleController's
// maxSpeedForward), m/s; 0 when the scene does not set one.
double parkingSpeedCap() {
    static const double cap = [] {
        Json scene = readJson(kAssets + "/scenes/parking.json");
        if (scene.is_discarded())
            return 0.0;
        for (const Json& o : scene["objects"])
            if (o.value("name", "") == "Car_0 (1)")
                for (const Json& c : o.value("components", Json::array()))
                    if (c.value("type", "") == "VehicleController" && c.contains("maxSpeedForward"))
                        return c["maxSpeedForward"].get<double>();
        return 0.0;
    }();
    return cap;
}

double carefulSeconds(const LevelNote& note) {
    const double forward = parkingSpeedCap();
    double t = 0;
    for (const Segment& s : note.route) {
        double length = 0;
        for (size_t i = 1; i < s.poses.size(); ++i)
            length += std::hypot(s.poses[i].x - s.poses[i - 1].x, s.poses[i].z - s.poses[i - 1].z);
        t += length / (s.forward ? forward : kReverse) + kPause;
    }
    return t;
}

class ParkingLevel : public ::testing::TestWithParam<int> {
  protected:
    const LevelNote& note() const { return notes()[size_t(GetParam() - 1)]; }
};

TEST_P(ParkingLevel, LoadsAsTheGameBuildsItWithItsSpotStartPinAndReward) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam()) << levelPath(GetParam()) << " is missing or has no level note";
    ParkWithLevel park(GetParam());
    ASSERT_TRUE(park.loaded) << errorLines();
    EXPECT_EQ(errorLines(), "");
    ASSERT_NE(park.level, nullptr) << "level_secim_park created no template";
    char name[32];
    std::snprintf(name, sizeof name, "park_level_%02d", GetParam());
    EXPECT_EQ(park.level->name.substr(0, 13), name);

    GameObject* finish = park.engine->find("finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_NEAR(finish->transform()->position().x, n.spot.x, 1e-3f);
    EXPECT_NEAR(finish->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(finish->transform()->position().z, n.spot.z, 1e-3f);

    auto* start = park.engine->findObjectOfType<CarPosition>();
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->carPos.x, n.start.x, 1e-3f);
    EXPECT_NEAR(start->carPos.z, n.start.z, 1e-3f);
    EXPECT_GE(start->carPos.y, 0.05f) << "the car drops onto its wheels";
    EXPECT_LE(start->carPos.y, 0.10f);
    EXPECT_EQ(start->rot, int(n.start.heading));

    auto* pin = park.engine->findObjectOfType<DestroyPin>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->timeLimit, float(n.timer));
    auto* pinCollider = pin->GetComponent<Collider>();
    ASSERT_NE(pinCollider, nullptr);
    EXPECT_TRUE(pinCollider->isTrigger());
    EXPECT_LT(pin->transform()->position().y, -1.5f)
        << "the pin lies below the ground, where the car never goes";

    auto* money = park.engine->findObjectOfType<LevelMoney>();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->levelMoney, n.reward);
}

TEST_P(ParkingLevel, TheSpotTheStartAndTheCarsWaitingPlaceTouchNothing) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam());
    ParkWithLevel park(GetParam());
    ASSERT_TRUE(park.loaded) << errorLines();
    CarBox car = carBox();
    EXPECT_EQ(ParkWithLevel::names(park.touching(car, n.spot, kSpotMargin, kSpotMargin)), "")
        << "at the spot " << poseText(n.spot);
    EXPECT_EQ(ParkWithLevel::names(park.touching(car, n.start, kSpotMargin, kSpotMargin)), "")
        << "at the start " << poseText(n.start);
    // The scene puts the car at the origin until the level's start pose applies at the end of the
    // first frame; nothing of the level may stand there.
    EXPECT_EQ(ParkWithLevel::names(park.touching(car, Pose{}, kSpotMargin, kSpotMargin)), "")
        << "at the origin";
}

TEST_P(ParkingLevel, TheFreeSpaceAtTheSpotIsWhatTheTableSays) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam());
    ParkWithLevel park(GetParam());
    ASSERT_TRUE(park.loaded) << errorLines();
    CarBox car = carBox();
    const bool sides = n.freeAxis == "sides";
    ASSERT_TRUE(sides || n.freeAxis == "ends") << n.freeAxis;
    auto touches = [&](float m) {
        return !(sides ? park.touching(car, n.spot, m, kSpotMargin)
                       : park.touching(car, n.spot, kSpotMargin, m))
                    .empty();
    };
    ASSERT_FALSE(touches(0.0f));
    float lo = 0, hi = 5;
    ASSERT_TRUE(touches(hi)) << "something should stand within 5 m "
                             << (sides ? "beside" : "before or behind") << " the spot";
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) / 2;
        (touches(mid) ? hi : lo) = mid;
    }
    EXPECT_NEAR(lo, n.free, 0.05f) << "free space " << (sides ? "beside" : "before and behind") << " the car";
    EXPECT_GE(lo, kSpotMargin);
}

TEST_P(ParkingLevel, TheCarefulRouteFromTheStartReachesTheSpotTouchingNothing) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam());
    ASSERT_FALSE(n.route.empty());
    // The route starts at the start pose and ends on the spot.
    const Pose& first = n.route.front().poses.front();
    const Pose& last = n.route.back().poses.back();
    EXPECT_NEAR(first.x, n.start.x, 0.01f);
    EXPECT_NEAR(first.z, n.start.z, 0.01f);
    EXPECT_NEAR(std::remainder(first.heading - n.start.heading, 360.0f), 0, 0.01f);
    EXPECT_NEAR(last.x, n.spot.x, 0.01f);
    EXPECT_NEAR(last.z, n.spot.z, 0.01f);
    EXPECT_NEAR(std::remainder(last.heading - n.spot.heading, 360.0f), 0, 0.01f);

    ParkWithLevel park(GetParam());
    ASSERT_TRUE(park.loaded) << errorLines();
    CarBox car = carBox();
    int checked = 0;
    for (const Segment& s : n.route) {
        for (size_t i = 1; i < s.poses.size(); ++i) {
            // Consecutive poses are close enough that the car cannot jump over anything between them.
            ASSERT_LT(std::hypot(s.poses[i].x - s.poses[i - 1].x, s.poses[i].z - s.poses[i - 1].z), 0.35f);
            std::string hit =
                ParkWithLevel::names(park.touching(car, s.poses[i], kRouteMargin, kRouteMargin));
            ASSERT_EQ(hit, "") << "on the way, at " << poseText(s.poses[i]);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_P(ParkingLevel, TheTimeLimitLeavesACarefulDriverThreeStars) {
    const LevelNote& n = note();
    ASSERT_EQ(n.number, GetParam());
    ASSERT_GT(parkingSpeedCap(), 0.5) << "the Parking scene's car has no forward speed cap";
    ASSERT_LT(parkingSpeedCap(), 5.0);
    // The generator planned the level's time for the same driver at the same cap.
    EXPECT_NEAR(n.carefulSeconds, carefulSeconds(n), 0.05)
        << "the level was planned for another pace than the scene's cap of " << parkingSpeedCap() << " m/s";
    EXPECT_LT(carefulSeconds(n) + kThreeStarsLeft + kPlayerSlack, double(n.timer))
        << "a careful driver needs " << carefulSeconds(n) << " s of the " << n.timer << " s";
}

TEST_P(ParkingLevel, ItsObjectsStayClearOfTheParkAndOfEachOther) {
    ParkWithLevel park(GetParam());
    ASSERT_TRUE(park.loaded) << errorLines();
    ASSERT_NE(park.level, nullptr);
    int boxes = 0;
    for (BoxCollider* box : park.level->GetComponentsInChildren<BoxCollider>(true)) {
        Transform* t = box->transform();
        Vector3 half = box->size() * t->lossyScale() * 0.5f - Vector3(0.005f);
        Vector3 centre = t->TransformPoint(box->center());
        std::vector<std::string> clashes;
        for (Collider* other : Physics::OverlapBox(centre, half, t->rotation())) {
            if (other == box || other->gameObject()->path() == "World/Ground")
                continue;
            clashes.push_back(other->gameObject()->path());
        }
        EXPECT_TRUE(clashes.empty()) << box->gameObject()->path() << " overlaps " << clashes.front();
        ++boxes;
    }
    EXPECT_GT(boxes, 2);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ParkingLevel, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char buf[16];
                             std::snprintf(buf, sizeof buf, "Level%02d", info.param);
                             return std::string(buf);
                         });

TEST(ParkingLevels, TimeLimitsFallFrom90SecondsToATightFinaleAndRewardsRiseTo3000) {
    const auto& all = notes();
    ASSERT_EQ(all.size(), size_t(kLevels));
    EXPECT_EQ(all.front().timer, 90);
    EXPECT_GE(all.back().timer, 40);
    EXPECT_LE(all.back().timer, 50);
    // The finale is tight: three stars there need a clean drive at the car park's pace, with no
    // more than a few seconds to spare.
    EXPECT_LT(double(all.back().timer), carefulSeconds(all.back()) + kThreeStarsLeft + 8.0)
        << "a careful driver needs " << carefulSeconds(all.back()) << " s of the " << all.back().timer
        << " s";
    EXPECT_GE(all.front().reward, 200) << "a few hundred at the first level";
    EXPECT_LE(all.front().reward, 600);
    EXPECT_GE(all.back().reward, 2700);
    EXPECT_LE(all.back().reward, 3300);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_LE(all[i].timer, all[i - 1].timer) << "level " << i + 1;
        EXPECT_GE(all[i].reward, all[i - 1].reward) << "level " << i + 1;
    }
    EXPECT_LE(all[20].timer, 70) << "the clock tightens steadily";
    EXPECT_GE(all[20].reward, 1500);
}

TEST(ParkingLevels, TheMoneyPaysForAFirstPurchaseSoonAndTheDearestItemsLate) {
    const auto& all = notes();
    ASSERT_EQ(all.size(), size_t(kLevels));
    // The levels after which the earnings first reach a sum.
    auto levelsToEarn = [&](int amount) {
        int sum = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            sum += all[i].reward;
            if (sum >= amount)
                return int(i) + 1;
        }
        return kLevels + 1;
    };
    int firstPurchase = levelsToEarn(7000);
    EXPECT_GE(firstPurchase, 4) << "a first purchase (7,000-10,000) takes a handful of levels";
    EXPECT_LE(firstPurchase, 8);
    EXPECT_LE(levelsToEarn(10000), 10);
    int dearest = levelsToEarn(98000 - kStartMoney);
    EXPECT_GE(dearest, 30) << "the 98,000 drivers only after most of the mode";
    EXPECT_LE(dearest, kLevels);
}

TEST(ParkingLevels, DifficultyRisesThroughTheManoeuvres) {
    const auto& all = notes();
    ASSERT_EQ(all.size(), size_t(kLevels));
    auto group = [&](int from, int to) {
        return std::vector<LevelNote>(all.begin() + (from - 1), all.begin() + to);
    };
    for (const LevelNote& n : group(1, 8))
        EXPECT_EQ(n.kind, "forward") << "level " << n.number;
    for (const LevelNote& n : group(9, 16))
        EXPECT_EQ(n.kind, "reverse") << "level " << n.number;
    for (const LevelNote& n : group(17, 26))
        EXPECT_EQ(n.kind, "parallel") << "level " << n.number;
    for (const LevelNote& n : group(35, 40))
        EXPECT_TRUE(n.approach == "lane" || n.approach == "slalom") << "level " << n.number;
    // Tighter gaps: every level of 27-34 leaves less room than any earlier level of its manoeuvre.
    for (const LevelNote& n : group(27, 34)) {
        EXPECT_TRUE(n.kind == "reverse" || n.kind == "parallel") << "level " << n.number;
        for (const LevelNote& e : group(1, 26)) {
            if (e.kind == n.kind) {
                EXPECT_LT(n.free, e.free) << "level " << n.number << " against level " << e.number;
            }
        }
    }
    // Within a manoeuvre the room never grows from one ordinary level to the next (showcases are
    // set pieces of their own).
    for (const std::string kind : {"forward", "reverse", "parallel"}) {
        const LevelNote* prev = nullptr;
        for (const LevelNote& n : group(1, 34)) {
            if (n.kind != kind || n.showcase)
                continue;
            if (prev) {
                EXPECT_LE(n.free, prev->free) << kind << ": level " << n.number << " after " << prev->number;
            }
            prev = &n;
        }
    }
    for (const LevelNote& n : all)
        EXPECT_EQ(n.showcase, n.number % 10 == 0) << "every tenth level is a showcase: level " << n.number;
}

TEST(ParkingWorld, TheParkIsAFewBatchedObjectsAndItsObstaclesEndTheLevel) {
    EngineConfig cfg;
    cfg.assetsDir = kAssets;
    Engine engine(std::move(cfg));
    test::InstalledSystems systems{engine};
    registerAllTypes();
    Log::setStderr(false);
    Log::clear();
    Json scene = {{"name", "World"}, {"objects", {{{"prefab", "prefabs/levels/parking/world.json"}}}}};
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "world_check.json")) << errorLines();
    Log::setStderr(true);
    EXPECT_EQ(errorLines(), "");
    GameObject* world = engine.find("World");
    ASSERT_NE(world, nullptr);
    int objects = 0, colliders = 0;
    for (Transform* t : world->transform()->children()) {
        GameObject* o = t->gameObject();
        ++objects;
        auto boxes = o->GetComponents<BoxCollider>();
        colliders += int(boxes.size());
        const bool safe = o->name == "Ground" || o->name == "Kerbs" || o->name == "Paint";
        if (!boxes.empty()) {
            EXPECT_EQ(o->CompareTag("engel"), !safe) << o->name;
        }
        EXPECT_TRUE(o->transform()->children().empty()) << o->name << ": the park stays flat";
    }
    EXPECT_LE(objects, 16) << "the park is batched into a few meshes";
    EXPECT_GT(colliders, 50);
    // The ground is one collider under the whole map, its top the driving surface.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // The middle of the park, where the levels are, is clear of everything but the ground.
    auto middle = Physics::OverlapBox({0, 1.0f, 0}, {27.0f, 0.9f, 19.5f});
    EXPECT_TRUE(middle.empty()) << middle.front()->gameObject()->path();
    // Walls all round: from the middle a ray along the ground hits an obstacle in every direction.
    for (int deg = 0; deg < 360; deg += 15) {
        Vector3 dir = Quat::Euler(0, float(deg), 0) * Vector3(0, 0, 1);
        ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, dir, hit, 120)) << "no wall at heading " << deg;
        EXPECT_TRUE(hit.collider->gameObject()->CompareTag("engel")) << deg;
        EXPECT_LT(hit.distance, 52.0f) << deg;
    }
}

// The shipped Parking scene (tools/scenes/make_scenes.py) carries this park and these levels.
TEST(ParkingScene, CarriesTheParkAndTheFortyLevelsInOrder) {
    Json scene = readJson(kAssets + "/scenes/parking.json");
    ASSERT_FALSE(scene.is_discarded()) << "assets/scenes/parking.json";
    Json world = readJson(kAssets + "/prefabs/levels/parking/world.json");
    const Json* inScene = nullptr;
    const Json* setup = nullptr;
    for (const Json& o : scene["objects"]) {
        if (o.value("name", "") == "World")
            inScene = &o;
        if (o.value("name", "") == "Setup")
            setup = &o;
    }
    ASSERT_NE(inScene, nullptr);
    EXPECT_TRUE(*inScene == world) << "the scene's park differs from tools/scenes/parking_world.py's: "
                                      "run tools/scenes/make_scenes.py again";
    ASSERT_NE(setup, nullptr);
    const Json& list = (*setup)["components"][0]["lvl_park"];
    ASSERT_EQ(list.size(), size_t(kLevels));
    for (int n = 1; n <= kLevels; ++n)
        EXPECT_EQ(list[size_t(n - 1)]["prefab"], levelPath(n));
}

// The shipped game in-process: the Parking scene with the level of the given index, the car set on
// its spot at rest.
class ShippedParking : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        // The scene's in-level menus and ads (each registration runs once however often it is called).
        registerInLevelTypes();
        registerServicesTypes();
        registerUiTypes();
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        test::endEngine(engine);
        Log::setStderr(true);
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
    std::unique_ptr<Engine> engine;
};

TEST_P(ShippedParking, TheCarStandingOnTheSpotFinishesWithThreeStarsAndIsPaid) {
    const int n = GetParam();
    const LevelNote& note = notes()[size_t(n - 1)];
    ASSERT_EQ(note.number, n);
    Level_Park::selectedLeveL_park = n - 1;
    ASSERT_TRUE(engine->loadSceneNow("Parking")) << errorLines();
    Json set = {{"t", 0.5},
                {"type", "set"},
                {"path", "Car_0 (1)"},
                {"position", {note.spot.x, 0.03, note.spot.z}},
                {"rotation", {0, note.spot.heading, 0}}};
    play(set.dump() + "\n", 2.5);
    auto* manager = engine->findObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->timer, float(note.timer)) << "the level's pin gives the manager its time limit";
    const std::string key = "p_" + std::to_string(n - 1);
    EXPECT_FALSE(CollisionDetect::gameOver) << "the car touched an obstacle on the spot";
    EXPECT_EQ(Prefs::GetInt(key, 0), 3) << key;
    EXPECT_EQ(Prefs::GetInt("money", 0), kStartMoney + note.reward);
    GameObject* panel = engine->find("Canvas/Levelfinish", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedParking, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char buf[16];
                             std::snprintf(buf, sizeof buf, "Level%02d", info.param);
                             return std::string(buf);
                         });

}  // namespace
}  // namespace oto
