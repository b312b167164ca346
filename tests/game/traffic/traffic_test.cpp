// Traffic on a small loop of lanes built in code: the light's cycle and what it switches, a car at
// a red light, behind the player's car wherever it stands, in bends, and the player's car hitting
// a traffic car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/missions/collision_detect.h"
#include "game/missions/mission_types.h"
#include "game/traffic/traffic_car.h"
#include "game/traffic/traffic_light.h"
#include "game/traffic/traffic_network.h"
#include "game/traffic/traffic_spawner.h"
#include "game/traffic/traffic_types.h"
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

constexpr float kCorner = 10;  // m, the loop's corner radius

class TrafficTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerPhysicsTypes();
        registerMissionTypes();
        registerTrafficTypes();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.frameStep = 0.02;  // one physics step per frame
        engine = test::makeEngine(std::move(cfg));
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        test::endEngine(engine);
        Log::setStderr(true);
    }

    // An anticlockwise loop round a 100 x 60 m block: lane 0 runs east along z = 0 from x = 0 to
    // 100, then a quarter turn, lane 2 north, and so on; corners have kCorner radius.
    TrafficNetwork* loop() {
        GameObject* go = GameObject::Create("Traffic");
        auto* net = go->AddComponent<TrafficNetwork>();
        const float w = 100, h = 60, r = kCorner;
        auto arc = [&](Vector2 centre, float from) {
            std::vector<Vector2> pts;
            for (int i = 0; i <= 12; ++i) {
                const float a = (from + 90.0f * float(i) / 12) * Mathf::Deg2Rad;
                pts.push_back(centre + Vector2(std::cos(a), std::sin(a)) * r);
            }
            return pts;
        };
        auto lane = [&](const char* name, TrafficLaneKind kind, std::vector<Vector2> pts) {
            TrafficLane l;
            l.name = name;
            l.kind = kind;
            l.points = std::move(pts);
            l.next = {int(net->lanes.size() + 1) % 8};
            net->lanes.push_back(l);
        };
        lane("south", TrafficLaneKind::Road, {{0, 0}, {w, 0}});
        lane("se", TrafficLaneKind::Bend, arc({w, r}, -90));
        lane("east", TrafficLaneKind::Road, {{w + r, r}, {w + r, r + h}});
        lane("ne", TrafficLaneKind::Bend, arc({w, r + h}, 0));
        lane("north", TrafficLaneKind::Road, {{w, h + 2 * r}, {0, h + 2 * r}});
        lane("nw", TrafficLaneKind::Bend, arc({0, r + h}, 90));
        lane("west", TrafficLaneKind::Road, {{-r, r + h}, {-r, r}});
        lane("sw", TrafficLaneKind::Bend, arc({0, r}, 180));
        net->prepare();
        spawner = go->AddComponent<TrafficSpawner>();
        spawner->network = net;
        spawner->cars = 0;
        return net;
    }
    // A light at the end of lane 0 ("south", at x = 100), its lamps and its red-light zone.
    TrafficLight* lightOnSouth(TrafficNetwork* net) {
        GameObject* go = GameObject::Create("Light");
        auto* light = go->AddComponent<TrafficLight>();
        TrafficLightApproach a;
        a.lane = 0;
        a.red = GameObject::Create("Red");
        a.amber = GameObject::Create("Amber");
        a.green = GameObject::Create("Green");
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->setPosition({101.5f, 1, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->setSize({3, 2, 3.5f});
        box->setIsTrigger(true);
        a.zone = zone;
        light->approaches = {a, TrafficLightApproach{}};  // the second approach has no lane here
        net->lanes[0].light = 0;
        net->lanes[0].approach = 0;
        net->lights = {light};
        return light;
    }
    TrafficCar* car(TrafficNetwork* net, int lane, float s) {
        GameObject* go = GameObject::Create("TrafficCar " + std::to_string(spawner->spawned.size()));
        go->tag = "TrafficCar";
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
        go->AddComponent<BoxCollider>()->setSize({1.84f, 1.42f, 4.26f});
        auto* c = go->AddComponent<TrafficCar>();
        c->index = int(spawner->spawned.size());
        c->lane = lane;
        c->s = s;
        c->plan = {lane};
        c->body = rb;
        const LanePose p = net->pose(lane, s);
        c->position = p.position;
        c->direction = p.direction;
        const float heading = std::atan2(p.direction.x, p.direction.y) * Mathf::Rad2Deg;
        go->transform()->setPosition({p.position.x, 0, p.position.y});
        go->transform()->setRotation(Quat::Euler(0, heading, 0));
        spawner->spawned.push_back(c);
        return c;
    }
    // The player's car stand-in: a 1.8 x 4.2 m box, still unless given a speed.
    Rigidbody* playerCar(Vector3 at, float heading, bool kinematic = true) {
        GameObject* go = GameObject::Create("Car_0 (1)");
        go->transform()->setPosition(at);
        go->transform()->setRotation(Quat::Euler(0, heading, 0));
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setIsKinematic(kinematic);
        rb->setUseGravity(false);
        rb->setMass(1200);
        GameObject* body = GameObject::Create("Body");
        body->tag = "Player";
        body->transform()->SetParent(go->transform(), false);
        body->AddComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
        spawner->player = go->transform();
        return rb;
    }
    std::unique_ptr<Engine> engine;
    TrafficSpawner* spawner = nullptr;
};

// Over two whole cycles of lights with one to four approaches and several offsets: never two
// approaches out of red at once; each approach goes green -> amber -> red for exactly its times.
TEST_F(TrafficTest, LightCyclesGiveOneApproachAtATimeGreenThenAmberThenRed) {
    // clang-format off
    struct Case { int approaches; float green, amber, allRed, offset; };
    const Case cases[] = {{1, 9, 3, 2, 0}, {2, 9, 3, 2, 0}, {3, 9, 3, 2, 5.5f}, {4, 6, 2, 1, 23}, {4, 9, 3, 0, 7}};
    // clang-format on
    const float dt = 0.01f;
    for (const Case& c : cases) {
        TrafficLight light;
        light.approaches.resize(size_t(c.approaches));
        light.greenSeconds = c.green;
        light.amberSeconds = c.amber;
        light.allRedSeconds = c.allRed;
        light.offsetSeconds = c.offset;
        const float cycle = light.cycleSeconds();
        EXPECT_FLOAT_EQ(cycle, float(c.approaches) * (c.green + c.amber + c.allRed));
        std::vector<SignalState> last(size_t(c.approaches));
        std::vector<float> since(size_t(c.approaches), -1);
        for (int i = 0; i < c.approaches; ++i)
            last[size_t(i)] = light.stateAt(i, 0);
        for (float t = dt; t < 2 * cycle; t += dt) {
            int open = 0;
            for (int i = 0; i < c.approaches; ++i) {
                const SignalState st = light.stateAt(i, t);
                open += st != SignalState::Red;
                if (st == last[size_t(i)])
                    continue;
                const SignalState expectedNext = last[size_t(i)] == SignalState::Green   ? SignalState::Amber
                                                 : last[size_t(i)] == SignalState::Amber ? SignalState::Red
                                                                                         : SignalState::Green;
                EXPECT_EQ(st, expectedNext) << c.approaches << " approaches, approach " << i << " at " << t;
                if (since[size_t(i)] >= 0 && last[size_t(i)] != SignalState::Red) {
                    const float lasted = t - since[size_t(i)];
                    EXPECT_NEAR(lasted, last[size_t(i)] == SignalState::Green ? c.green : c.amber, 2 * dt);
                }
                since[size_t(i)] = t;
                last[size_t(i)] = st;
            }
            EXPECT_LE(open, 1) << c.approaches << " approaches at " << t << " s";
        }
    }
}

// In play the light shows exactly its state's lamp and keeps its zone active exactly while red.
TEST_F(TrafficTest, LightShowsItsLampAndSwitchesItsZoneOnlyWhileRed) {
    TrafficNetwork* net = loop();
    TrafficLight* light = lightOnSouth(net);
    light->offsetSeconds = 4;
    const TrafficLightApproach& a = light->approaches[0];
    int reds = 0, greens = 0;
    for (int frame = 0; frame < int(2 * light->cycleSeconds() / 0.02f); ++frame) {
        engine->frame();
        const SignalState st = light->state(0);
        reds += st == SignalState::Red;
        greens += st == SignalState::Green;
        ASSERT_EQ(a.zone->activeSelf(), st == SignalState::Red) << "at " << light->clock << " s";
        ASSERT_EQ(a.red->activeSelf(), st == SignalState::Red);
        ASSERT_EQ(a.amber->activeSelf(), st == SignalState::Amber);
        ASSERT_EQ(a.green->activeSelf(), st == SignalState::Green);
    }
    EXPECT_GT(reds, 0);
    EXPECT_GT(greens, 0);
}

// The light only looks at its lamps when a colour is due to change; retimed in play, or with its
// clock set back, it still shows its state in the very step.
TEST_F(TrafficTest, ALightRetimedOrSetBackInPlayShowsItsStateAtOnce) {
    TrafficNetwork* net = loop();
    TrafficLight* light = lightOnSouth(net);
    const TrafficLightApproach& a = light->approaches[0];
    std::set<int> shown;
    for (int frame = 0; frame < 1500; ++frame) {
        if (frame == 300)
            light->greenSeconds = 3;
        if (frame == 700)
            light->offsetSeconds = 5.5f;
        if (frame == 1100)
            light->clock = 1;
        engine->frame();
        const SignalState st = light->state(0);
        shown.insert(int(st));
        ASSERT_EQ(a.red->activeSelf(), st == SignalState::Red) << "frame " << frame;
        ASSERT_EQ(a.amber->activeSelf(), st == SignalState::Amber) << "frame " << frame;
        ASSERT_EQ(a.green->activeSelf(), st == SignalState::Green) << "frame " << frame;
    }
    EXPECT_EQ(shown.size(), 3u);
}

// A car coming up to a red light stops with its front before the line and inside 3 m of it, stays
// while red, and drives through when it turns green.
TEST_F(TrafficTest, CarStopsShortOfTheLineAtRedAndGoesOnGreen) {
    TrafficNetwork* net = loop();
    TrafficLight* light = lightOnSouth(net);
    // Approach 0 is red from the start until the second approach's slot ends.
    light->offsetSeconds = light->greenSeconds + light->amberSeconds + light->allRedSeconds;
    TrafficCar* c = car(net, 0, 40);
    const float line = net->lanes[0].length;
    float firstGreenAt = -1;
    for (int frame = 0; frame < 40 * 50 && c->lane == 0; ++frame) {
        engine->frame();
        const SignalState st = light->state(0);
        if (st == SignalState::Green && firstGreenAt < 0)
            firstGreenAt = light->clock;
        if (firstGreenAt < 0) {
            ASSERT_LE(c->s + TrafficSpawner::kHalfLength, line)
                << "over the line at red, " << light->clock << " s";
        }
        if (st == SignalState::Red && c->speed == 0 && light->clock > 8) {
            EXPECT_GT(c->s + TrafficSpawner::kHalfLength, line - 3) << "stopped too far back";
        }
    }
    EXPECT_GT(firstGreenAt, 0);
    EXPECT_EQ(c->lane, 1) << "through the junction on green";
}

// Behind the player's car: stop behind it when it stands in the lane (whatever way it faces), pass
// it when it is parked beside the lane.
TEST_F(TrafficTest, CarKeepsClearOfThePlayersCarWhereverItStands) {
    // clang-format off
    struct Case { const char* what; float x, z, heading; bool blocks; };
    const Case cases[] = {
        {"stopped in the lane",           60, 0,    90,  true},
        {"stopped facing the wrong way",  60, 0,    270, true},
        {"stopped across the lane",       60, 0,    0,   true},
        {"half into the lane",            60, -1.6f, 90, true},
        {"parked at the kerb beside it",  60, -2.9f, 90, false},
    };
    // clang-format on
    for (const Case& k : cases) {
        TearDown();
        SetUp();
        TrafficNetwork* net = loop();
        Rigidbody* player = playerCar({k.x, 0, k.z}, k.heading);
        TrafficCar* c = car(net, 0, 5);
        float closest = 1e9f;
        for (int frame = 0; frame < 30 * 50; ++frame) {
            engine->frame();
            if (c->lane == 0) {
                const float gap = std::fabs(k.x - c->position.x);
                closest = std::min(closest, gap);
            }
        }
        (void)player;
        if (k.blocks) {
            EXPECT_EQ(c->lane, 0) << k.what << ": the car should wait behind it";
            EXPECT_EQ(c->speed, 0) << k.what;
            // Centre to centre along the lane: half of each car plus a gap of 1 to 5 m.
            const float reach = k.heading == 0 ? 0.9f : 2.1f;
            EXPECT_GT(closest, TrafficSpawner::kHalfLength + reach + 1.0f) << k.what;
            EXPECT_LT(closest, TrafficSpawner::kHalfLength + reach + 5.0f) << k.what;
        } else {
            EXPECT_NE(c->lane, 0) << k.what << ": the car should drive past";
        }
    }
}

// Round the loop's 10 m corners a car is no faster than the bend allows (sqrt(a r)), and on the
// straights it reaches the lane's speed.
TEST_F(TrafficTest, CarSlowsForBendsAndRunsAtTheLanesSpeedOnStraights) {
    TrafficNetwork* net = loop();
    TrafficCar* c = car(net, 0, 0);
    float fastestInBend = 0, fastestStraight = 0;
    for (int frame = 0; frame < 120 * 50; ++frame) {
        engine->frame();
        if (net->lanes[size_t(c->lane)].kind == TrafficLaneKind::Bend)
            fastestInBend = std::max(fastestInBend, c->speed);
        else
            fastestStraight = std::max(fastestStraight, c->speed);
    }
    EXPECT_LE(fastestInBend, std::sqrt(TrafficNetwork::kBendAcceleration * kCorner) * 1.1f);
    EXPECT_GT(fastestInBend, 2.0f);
    EXPECT_NEAR(fastestStraight, net->lanes[0].speed, 0.05f);
}

// The player's car driving into a traffic car: a crash for CollisionDetect, and the traffic car
// stays where its lane has it (a kinematic body is not pushed).
TEST_F(TrafficTest, PlayerHittingATrafficCarIsACrashAndDoesNotShoveIt) {
    TrafficNetwork* net = loop();
    TrafficLight* light = lightOnSouth(net);
    light->offsetSeconds = light->greenSeconds + light->amberSeconds + light->allRedSeconds;  // red
    TrafficCar* c = car(net, 0, 95);  // drives up to the red light and waits there
    engine->runFrames(200);
    ASSERT_EQ(c->speed, 0);
    Rigidbody* player = playerCar({c->position.x, 0.75f, 12}, 180, false);
    player->gameObject()->AddComponent<CollisionDetect>();
    engine->runFrames(10);
    const Vector2 before = c->position;
    player->setVelocity({0, 0, -8});
    engine->runFrames(150);
    EXPECT_TRUE(CollisionDetect::gameOver);
    EXPECT_LT(glm::length(c->position - before), 0.05f);
    const Vector3 at = c->transform()->position();
    EXPECT_NEAR(at.x, before.x, 0.05f);
    EXPECT_NEAR(at.z, before.y, 0.05f);
    const LanePose p = net->pose(c->lane, c->s);
    EXPECT_LT(glm::length(p.position - Vector2(at.x, at.z)), 0.05f) << "off its lane";
}

// A network whose lane leads nowhere (or to a lane that is not there) is refused, naming the lane.
TEST_F(TrafficTest, BrokenNetworkIsRefusedNamingTheLane) {
    // clang-format off
    struct Case { std::vector<int> next; const char* says; };
    const Case cases[] = {{{}, "leads nowhere"}, {{7}, "leads to lane 7"}, {{-1}, "leads to lane -1"}};
    // clang-format on
    for (const Case& k : cases) {
        Log::clear();
        TrafficNetwork net;
        TrafficLane a;
        a.name = "B2>C2";
        a.points = {{0, 0}, {10, 0}};
        a.next = k.next;
        net.lanes = {a};
        EXPECT_FALSE(net.prepare());
        ASSERT_FALSE(Log::lines().empty());
        EXPECT_NE(Log::lines().back().message.find("\"B2>C2\""), std::string::npos)
            << Log::lines().back().message;
        EXPECT_NE(Log::lines().back().message.find(k.says), std::string::npos) << Log::lines().back().message;
    }
}

}  // namespace
}  // namespace oto
