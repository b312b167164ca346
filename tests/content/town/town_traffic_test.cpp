// The town's traffic as the shipped traffic scenes run it, checked every physics step against the
// town's own geometry: the cars' body boxes, the red-light zones' boxes while they are active, the
// player's car, and the static world.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/level_flow/car_position.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_density.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_network.h"
#include "game/traffic/traffic_spawner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

const std::string kAssets = OTOPARK_ASSETS_DIR;
constexpr float kStep = 0.02f;      // s, one physics step per frame
constexpr float kSeconds = 1000;    // simulated
constexpr float kPlayerStays = 40;  // s the player's car stands in a lane before it moves on
constexpr float kCarHalfW = 0.92f, kCarHalfL = 2.13f;  // the traffic car's collider, m

// A box on the ground: centre, unit axis along its length, half length and half width.
struct Box {
    Vector2 c, axis;
    float halfL, halfW;
};

Box boxOf(Transform* t, float halfL, float halfW) {
    const Vector3 p = t->position(), f = t->forward();
    Vector2 a(f.x, f.z);
    a = glm::length(a) > 1e-4f ? glm::normalize(a) : Vector2(0, 1);
    return {Vector2(p.x, p.z), a, halfL, halfW};
}

// Separating axes of two boxes in the plane.
bool overlap(const Box& a, const Box& b) {
    const Vector2 axes[4] = {a.axis, Vector2(-a.axis.y, a.axis.x), b.axis, Vector2(-b.axis.y, b.axis.x)};
    const Vector2 d = b.c - a.c;
    for (const Vector2& n : axes) {
        auto reach = [&](const Box& x) {
            return x.halfL * std::fabs(glm::dot(x.axis, n)) +
                   x.halfW * std::fabs(glm::dot(Vector2(-x.axis.y, x.axis.x), n));
        };
        if (std::fabs(glm::dot(d, n)) > reach(a) + reach(b))
            return false;
    }
    return true;
}

class TownTraffic : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.assetsDir = kAssets;
        cfg.frameStep = kStep;
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        test::endEngine(engine);
        Log::setStderr(true);
    }
    std::string errors() const {
        std::string s;
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error)
                s += l.message + "\n";
        return s;
    }
    std::unique_ptr<Engine> engine;
};

// Over 1,000 s of a busy district the traffic keeps every rule, and keeps moving: the player's car
// stands for a while in one lane after another (traffic queues behind it), the lights cycle, the
// roundabout fills and empties.
TEST_P(TownTraffic, ThousandSecondsOfBusyTrafficKeepTheRules) {
    const std::string scene = "scenes/town_traffic_" + std::to_string(GetParam()) + ".json";
    ASSERT_TRUE(engine->loadSceneNow(scene)) << errors();
    // The player's car: the scene's own car, held still wherever the test puts it.
    GameObject* player = GameObject::Find("Car_0 (1)");
    ASSERT_NE(player, nullptr);
    Rigidbody* playerBody = player->GetComponent<Rigidbody>();
    ASSERT_NE(playerBody, nullptr);
    playerBody->setIsKinematic(true);
    engine->frame();
    auto* spawner = engine->findObjectOfType<TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    TrafficNetwork* net = spawner->network.get();
    ASSERT_NE(net, nullptr);
    std::vector<TrafficCar*> cars;
    for (const Ref<TrafficCar>& c : spawner->spawned)
        cars.push_back(c.get());
    ASSERT_GE(cars.size(), 30u) << "a busy town has at least 30 traffic cars";
    EXPECT_EQ(errors(), "");

    // The red-light zones, by the lights that switch them.
    struct Zone {
        GameObject* object;
        Box box;
        std::string name;
    };
    std::vector<Zone> zones;
    for (const Ref<TrafficLight>& l : net->lights) {
        ASSERT_NE(l.get(), nullptr);
        for (const TrafficLightApproach& a : l->approaches) {
            GameObject* z = a.zone.get();
            ASSERT_NE(z, nullptr);
            auto* bc = z->GetComponent<BoxCollider>();
            ASSERT_NE(bc, nullptr);
            const Vector3 p = z->transform()->position();
            zones.push_back(
                {z, {Vector2(p.x, p.z), Vector2(0, 1), bc->size().z / 2, bc->size().x / 2}, z->path()});
        }
    }
    ASSERT_GE(zones.size(), 20u);

    // Lanes the player's car stands in, in turn: road lanes' middles.
    std::vector<int> roadLanes;
    for (size_t i = 0; i < net->lanes.size(); ++i)
        if (net->lanes[i].kind == TrafficLaneKind::Road && net->lanes[i].length > 20)
            roadLanes.push_back(int(i));
    ASSERT_FALSE(roadLanes.empty());

    std::vector<float> driven(cars.size(), 0), longestStop(cars.size(), 0);
    std::vector<Vector2> last(cars.size());
    for (size_t i = 0; i < cars.size(); ++i)
        last[i] = cars[i]->position;
    std::vector<char> insideBefore(cars.size() * zones.size(), 0);
    int redStops = 0, queuedBehindPlayer = 0, playerSpot = 0;
    bool playerInLane = false;
    float playerSince = 0;
    std::vector<bool> wasRedStopped(cars.size(), false);
    std::string failure;
    std::vector<std::string> history;  // the last steps of every car, shown with a failure
    auto fail = [&](const std::string& what) {
        if (failure.empty()) {
            failure = what + " at " + std::to_string(engine->timeState().time) + " s";
            for (const std::string& h : history)
                failure += "\n  " + h;
        }
    };
    const int steps = int(kSeconds / kStep);
    for (int step = 0; step < steps && failure.empty(); ++step) {
        const float t = float(step) * kStep;
        // Move the player's car: into the middle of the next lane (when no traffic car is near
        // there), or out of the town for a while.
        if (t - playerSince > kPlayerStays) {
            if (playerInLane) {
                playerBody->setPosition(Vector3(1000, 0, 1000));
                player->transform()->setPosition(Vector3(1000, 0, 1000));
                playerInLane = false;
                playerSince = t - kPlayerStays * 0.5f;
            } else {
                const int lane = roadLanes[size_t(playerSpot * 7) % roadLanes.size()];
                const LanePose p = net->pose(lane, net->lanes[size_t(lane)].length * 0.5f);
                bool clear = true;
                for (TrafficCar* c : cars)
                    clear = clear && glm::length(c->position - p.position) > 12;
                if (clear) {
                    const float heading = std::atan2(p.direction.x, p.direction.y) * Mathf::Rad2Deg;
                    const Vector3 at(p.position.x, 0.05f, p.position.y);
                    playerBody->setPosition(at);
                    playerBody->setRotation(Quat::Euler(0, heading, 0));
                    player->transform()->setPosition(at);
                    player->transform()->setRotation(Quat::Euler(0, heading, 0));
                    playerInLane = true;
                    playerSince = t;
                    ++playerSpot;
                }
            }
        }
        engine->frame();

        std::vector<Box> boxes;
        for (TrafficCar* c : cars)
            boxes.push_back(boxOf(c->transform(), kCarHalfL, kCarHalfW));
        for (const char* watch = std::getenv("TRAFFIC_WATCH"); watch && *watch;
             watch = std::strchr(watch, ',') ? std::strchr(watch, ',') + 1 : nullptr) {
            const TrafficCar* c = cars[size_t(std::atoi(watch))];
            const TrafficLane& l = net->lanes[size_t(c->lane)];
            std::string st =
                l.light >= 0 ? std::to_string(int(net->lights[size_t(l.light)]->state(l.approach))) : "-";
            history.push_back(std::to_string(t) + " #" + std::to_string(c->index) + " " + l.name +
                              " s=" + std::to_string(c->s) + "/" + std::to_string(l.length) +
                              " v=" + std::to_string(c->speed) + " light=" + st);
            if (history.size() > 300)
                history.erase(history.begin());
        }
        for (size_t i = 0; i < cars.size(); ++i) {
            for (size_t j = i + 1; j < cars.size(); ++j)
                if (glm::length(boxes[i].c - boxes[j].c) < 6 && overlap(boxes[i], boxes[j]))
                    fail(cars[i]->gameObject()->name + " hit " + cars[j]->gameObject()->name + " on " +
                         net->lanes[size_t(cars[i]->lane)].name + " / " +
                         net->lanes[size_t(cars[j]->lane)].name);
            // Entering: inside an active zone now and not inside it a step before (a car that
            // drove in at amber and is still leaving when the light turns red has not entered it).
            for (size_t zi = 0; zi < zones.size(); ++zi) {
                const Zone& z = zones[zi];
                const bool inside = glm::length(boxes[i].c - z.box.c) < 8 && overlap(boxes[i], z.box);
                const bool wasInside = insideBefore[i * zones.size() + zi];
                insideBefore[i * zones.size() + zi] = inside;
                if (inside && !wasInside && z.object->activeInHierarchy())
                    fail(cars[i]->gameObject()->name + " entered the red-light zone " + z.name +
                         " while red (lane " + net->lanes[size_t(cars[i]->lane)].name + ", " +
                         std::to_string(cars[i]->speed) + " m/s)");
            }
            if (playerInLane) {
                Box p = boxOf(player->transform(), 2.1f + 0.3f, 0.9f + 0.2f);  // the car with a small margin
                if (overlap(boxes[i], p))
                    fail(cars[i]->gameObject()->name + " ran into the player's car standing on " +
                         net->lanes[size_t(cars[i]->lane)].name);
            }
            // Still on its lane: the body stands where the lane says.
            const LanePose lp = net->pose(cars[i]->lane, cars[i]->s);
            if (glm::length(lp.position - boxes[i].c) > 0.05f)
                fail(cars[i]->gameObject()->name + " is off its lane");
            driven[i] += glm::length(cars[i]->position - last[i]);
            last[i] = cars[i]->position;
            longestStop[i] = std::max(longestStop[i], cars[i]->stoppedFor);
            // Count stops at red lights (at most once per stop).
            const TrafficLane& lane = net->lanes[size_t(cars[i]->lane)];
            bool redStopped = false;
            if (lane.light >= 0 && cars[i]->speed < 0.05f && lane.length - cars[i]->s < 4)
                redStopped = net->lights[size_t(lane.light)]->state(lane.approach) == SignalState::Red;
            if (redStopped && !wasRedStopped[i])
                ++redStops;
            wasRedStopped[i] = redStopped;
        }
        if (playerInLane && t - playerSince > kPlayerStays - kStep * 1.5f)
            for (TrafficCar* c : cars)
                if (c->stoppedFor > 5 &&
                    glm::length(c->position - Vector2(player->transform()->position().x,
                                                      player->transform()->position().z)) < 9)
                    ++queuedBehindPlayer;
        // Now and then, the static world: nothing solid but the ground under any traffic car.
        if (step % 25 == 0) {
            for (size_t i = 0; i < cars.size(); ++i) {
                const Box& b = boxes[i];
                const float heading = std::atan2(b.axis.x, b.axis.y) * Mathf::Rad2Deg;
                for (Collider* c : Physics::OverlapBox(Vector3(b.c.x, 0.75f, b.c.y),
                                                       Vector3(0.9f, 0.6f, 2.1f), Quat::Euler(0, heading, 0),
                                                       Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
                    Rigidbody* rb = c->attachedRigidbody();
                    if (rb && (rb->gameObject()->CompareTag("TrafficCar") || rb == playerBody))
                        continue;
                    fail(cars[i]->gameObject()->name + " drove into " + c->gameObject()->path() + " on " +
                         net->lanes[size_t(cars[i]->lane)].name + " at (" + std::to_string(b.c.x) + ", " +
                         std::to_string(b.c.y) + ")");
                }
            }
        }
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(errors(), "");
    // The traffic kept moving: every car drove the town, none stood for long.
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_GT(driven[i], 1000.0f) << cars[i]->gameObject()->name << " hardly moved";
        EXPECT_LT(longestStop[i], 90.0f)
            << cars[i]->gameObject()->name << " stood still for " << longestStop[i] << " s";
    }
    EXPECT_GT(redStops, 50) << "the cars stop at red lights";
    EXPECT_GT(queuedBehindPlayer, 0) << "some car waited behind the player's car";
}

INSTANTIATE_TEST_SUITE_P(Districts, TownTraffic, ::testing::Values(0, 1));

// A lesson's TrafficDensity sets how many cars start, on which lanes, and where (by its seed); no
// car starts near the player's car or near the start pose the lesson puts it on.
TEST_P(TownTraffic, TheLessonsTrafficDensityPlacesItsCars) {
    const std::string scene = "scenes/town_traffic_" + std::to_string(GetParam()) + ".json";
    const std::vector<std::string> four = {"B1>C1", "C1>B1", "B1>B2", "B2>B1"};
    // The scene with a lesson that starts the player's car in the middle of "B1>C1".
    auto open = [&](int cars, int seed, const std::vector<std::string>& lanes) -> TrafficSpawner* {
        TearDown();
        SetUp();
        if (!engine->loadSceneNow(scene))
            return nullptr;
        GameObject* lesson = GameObject::Create("Lesson");
        auto* start = lesson->AddComponent<CarPosition>();
        TrafficNetwork* n = engine->findObjectOfType<TrafficNetwork>();
        const int lane = n->laneIndex("B1>C1");
        const LanePose p = n->pose(lane, n->lanes[size_t(lane)].length * 0.5f);
        start->carPos = Vector3(p.position.x, 0.05f, p.position.y);
        start->rot = 90;
        auto* d = lesson->AddComponent<TrafficDensity>();
        d->cars = cars;
        d->seed = seed;
        d->lanes = lanes;
        engine->frame();
        return engine->findObjectOfType<TrafficSpawner>();
    };
    // clang-format off
    struct Case { int cars, seed; std::vector<std::string> lanes; size_t expected; };
    const Case cases[] = {
        {3, 3, four, 3},
        {3, 4, four, 3},
        {0, 3, {}, 0},
        {12, 3, {}, 12},
        {40, 9, {"no such lane"}, 40},  // an unknown lane is left out (with a warning): any lane then
    };
    // clang-format on
    std::vector<std::vector<Vector2>> starts;
    for (const Case& k : cases) {
        TrafficSpawner* spawner = open(k.cars, k.seed, k.lanes);
        ASSERT_NE(spawner, nullptr) << errors();
        TrafficNetwork* net = spawner->network.get();
        ASSERT_EQ(spawner->spawned.size(), k.expected) << k.cars << " cars, seed " << k.seed;
        const Vector3 p = GameObject::Find("Car_0 (1)")->transform()->position();
        auto* start = engine->findObjectOfType<CarPosition>();
        EXPECT_LT(glm::length(Vector2(p.x, p.z) - Vector2(start->carPos.x, start->carPos.z)), 0.5f)
            << "the lesson put the player's car on its start";
        std::vector<Vector2> at;
        for (const Ref<TrafficCar>& c : spawner->spawned) {
            at.push_back(c->position);
            EXPECT_GE(glm::length(c->position - Vector2(p.x, p.z)), spawner->minPlayerDistance);
            if (k.lanes == four) {
                const std::string& lane = net->lanes[size_t(c->lane)].name;
                EXPECT_NE(std::find(four.begin(), four.end(), lane), four.end()) << lane;
            }
        }
        starts.push_back(at);
    }
    EXPECT_NE(starts[0], starts[1]) << "another seed, other places";
    TrafficSpawner* again = open(3, 3, four);
    ASSERT_NE(again, nullptr);
    std::vector<Vector2> at;
    for (const Ref<TrafficCar>& c : again->spawned)
        at.push_back(c->position);
    EXPECT_EQ(at, starts[0]) << "the same seed, the same places";
}

}  // namespace
}  // namespace oto
