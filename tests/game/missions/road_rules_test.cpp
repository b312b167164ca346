// The direction triggers with the HUD's guidance arrows, and the red-light zones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/missions/mission_types.h"
#include "game/missions/ok_manager.h"
#include "game/missions/t_light_red.h"
#include "game/missions/yon_ileri.h"
#include "game/missions/yon_sag.h"
#include "game/missions/yon_sign.h"
#include "game/missions/yon_sol.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

class RoadRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void TearDown() override { test::endEngine(engine); }
    void start() {
        test::endEngine(engine);
        registerPhysicsTypes();
        registerMissionTypes();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR "/missions";
        cfg.frameStep = 0.02;  // one physics step per frame
        engine = test::makeEngine(std::move(cfg));
        Log::clear();
    }
    // The player's car stand-in: a 1 x 1 x 2 m box on a body without gravity, along +Z.
    Rigidbody* car(const std::string& tag, float z, float speed) {
        GameObject* go = GameObject::Create("Car");
        go->tag = tag;
        go->transform()->setPosition({0, 0, z});
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        go->AddComponent<BoxCollider>()->setSize({1, 1, 2});
        rb->setVelocity({0, 0, speed});
        return rb;
    }
    // A trigger volume 4 m wide and `length` m long along the road, centred at z.
    GameObject* zone(const std::string& name, float z, float length) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({0, 0, z});
        BoxCollider* c = go->AddComponent<BoxCollider>();
        c->setSize({4, 3, length});
        c->setIsTrigger(true);
        return go;
    }
    // The HUD: OkManager with its four arrow pictures, all hidden.
    OkManager* hud() {
        OkManager* ok = GameObject::Create("Arrows")->AddComponent<OkManager>();
        auto picture = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        ok->sag = picture("sag");
        ok->sol = picture("sol");
        ok->ileri = picture("ileri");
        ok->yon_sign = picture("yon_sign");
        return ok;
    }
    // Frames until the car's z passes `z` (at most `limit`).
    void driveTo(Rigidbody* rb, float z, int limit = 1000) {
        for (int i = 0; i < limit && rb->position().z < z; ++i)
            engine->frame();
    }

    std::unique_ptr<Engine> engine;
};

struct Kind {
    const char* name;
    bool* flag;
    Ref<GameObject> OkManager::*picture;
    void (*add)(GameObject*);
};
// clang-format off
const Kind kinds[] = {
    {"yon_sag",   &OkManager::saga_don,  &OkManager::sag,      [](GameObject* g) { g->AddComponent<yon_sag>(); }},
    {"yon_sol",   &OkManager::sola_don,  &OkManager::sol,      [](GameObject* g) { g->AddComponent<yon_sol>(); }},
    {"yon_ileri", &OkManager::ileri_git, &OkManager::ileri,    [](GameObject* g) { g->AddComponent<yon_ileri>(); }},
    {"yon_sign",  &OkManager::sign,      &OkManager::yon_sign, [](GameObject* g) { g->AddComponent<yon_sign>(); }},
};
// clang-format on

TEST_F(RoadRulesTest, EachDirectionTriggerShowsItsArrowOnlyWhileTheCarIsInsideThenIsGone) {
    for (const Kind& k : kinds) {
        start();
        *k.flag = true;  // left up by the previous level
        OkManager* ok = hud();
        GameObject* trigger = zone("Trigger", 10, 4);  // z 8..12
        k.add(trigger);
        Ref<GameObject> triggerRef = trigger;
        Rigidbody* rb = car("Player", 0, 8);
        engine->frame();
        EXPECT_FALSE(*k.flag) << k.name << ": a level starts with no arrow";
        driveTo(rb, 9.5f);
        EXPECT_TRUE(*k.flag) << k.name;
        engine->frame();  // the manager's Update after the trigger step
        EXPECT_TRUE((ok->*k.picture)->activeSelf()) << k.name;
        for (const Kind& other : kinds) {
            if (&other != &k) {
                EXPECT_FALSE((ok->*other.picture)->activeSelf()) << k.name << " shows " << other.name;
            }
        }
        driveTo(rb, 14.5f);
        engine->frame();
        EXPECT_FALSE(*k.flag) << k.name;
        EXPECT_FALSE((ok->*k.picture)->activeSelf()) << k.name;
        EXPECT_FALSE(triggerRef) << k.name << ": the trigger fires once per level";
        rb->setVelocity({0, 0, -8});  // back through where it was
        engine->runFrames(120);
        EXPECT_FALSE(*k.flag) << k.name;
    }
}

TEST_F(RoadRulesTest, DirectionTriggersIgnoreEverythingButThePlayer) {
    for (const char* tag : {"Untagged", "TrafficCar", "fail"}) {
        start();
        GameObject* trigger = zone("Trigger", 10, 4);
        trigger->AddComponent<yon_sag>();
        Ref<GameObject> triggerRef = trigger;
        hud();
        Rigidbody* rb = car(tag, 0, 8);
        driveTo(rb, 10);
        EXPECT_FALSE(OkManager::saga_don) << tag;
        driveTo(rb, 20);
        engine->frame();
        EXPECT_TRUE(triggerRef) << tag << ": still there for the player";
    }
}

TEST_F(RoadRulesTest, LeavingTheFirstOfTwoOverlappingTriggersHidesTheArrowInsideTheSecond) {
    OkManager* ok = hud();
    GameObject* first = zone("First", 10, 4);    // z 8..12
    GameObject* second = zone("Second", 12, 8);  // z 8..16
    first->AddComponent<yon_sol>();
    second->AddComponent<yon_sol>();
    Ref<GameObject> firstRef = first, secondRef = second;
    Rigidbody* rb = car("Player", 0, 6);
    driveTo(rb, 10);
    engine->frame();
    EXPECT_TRUE(ok->sol->activeSelf());
    driveTo(rb, 14);  // out of the first, still inside the second
    engine->frame();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(secondRef);
    EXPECT_FALSE(OkManager::sola_don) << "the shared flag went down with the first trigger";
    EXPECT_FALSE(ok->sol->activeSelf());
    driveTo(rb, 18.5f);  // out of the second
    engine->frame();
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(OkManager::sola_don);
}

TEST_F(RoadRulesTest, EnteringARedLightZoneRecordsTheViolationEvenWhenTheCarStopsInside) {
    t_light_red::kirmizi = true;  // left over from the previous level
    zone("Red", 10, 4)->AddComponent<t_light_red>();
    Rigidbody* rb = car("Player", 0, 0);
    engine->frame();
    EXPECT_FALSE(t_light_red::kirmizi) << "cleared when the zone starts";
    rb->setVelocity({0, 0, 6});
    driveTo(rb, 9);
    rb->setVelocity({0, 0, 0});  // stops on the line, inside the zone
    engine->runFrames(50);
    EXPECT_TRUE(t_light_red::kirmizi);
}

TEST_F(RoadRulesTest, RedLightZonesReactToThePlayerOnly) {
    for (const char* tag : {"Untagged", "TrafficCar"}) {
        start();
        zone("Red", 10, 4)->AddComponent<t_light_red>();
        Rigidbody* rb = car(tag, 0, 8);
        driveTo(rb, 20);
        EXPECT_FALSE(t_light_red::kirmizi) << tag;
    }
}

TEST_F(RoadRulesTest, AZoneSwitchedOnWhenItsLightTurnsRedRecordsTheCarDrivingIn) {
    GameObject* zoneObject = zone("Red", 20, 4);
    zoneObject->AddComponent<t_light_red>();
    zoneObject->SetActive(false);  // green at the start
    Rigidbody* rb = car("Player", 0, 0);
    engine->runFrames(10);
    zoneObject->SetActive(true);  // red
    engine->runFrames(5);
    EXPECT_FALSE(t_light_red::kirmizi);
    rb->setVelocity({0, 0, 8});
    driveTo(rb, 20);
    EXPECT_TRUE(t_light_red::kirmizi);
}

// A light that turns red later switches its zone on for the first time then. The violation at
// another light in the same level must stay recorded; a new level starts clean.
TEST_F(RoadRulesTest, AZoneSwitchedOnLaterKeepsAViolationAtAnotherLight) {
    zone("RedA", 10, 4)->AddComponent<t_light_red>();
    GameObject* b = zone("RedB", 100, 4);
    b->AddComponent<t_light_red>();
    b->SetActive(false);  // its light is green at the start
    Rigidbody* rb = car("Player", 0, 8);
    driveTo(rb, 10);
    ASSERT_TRUE(t_light_red::kirmizi);
    b->SetActive(true);  // the other light turns red
    engine->runFrames(2);
    EXPECT_TRUE(t_light_red::kirmizi) << "the later zone's start must not wipe the violation";

    // The next level: a fresh scene whose zone clears the flag.
    engine->loadSceneFromJson(Json{{"name", "Next"}, {"objects", Json::array()}}, "next.json");
    zone("Red", 50, 4)->AddComponent<t_light_red>();
    engine->frame();
    EXPECT_FALSE(t_light_red::kirmizi);
}

}  // namespace
}  // namespace oto
