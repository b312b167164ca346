// The finish and failure triggers, the pin and its time limit, and the finish areas built from the
// game's loadable resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/missions/add_prefab_to_game_object.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/missions/finish_collision.h"
#include "game/missions/finish_spawner.h"
#include "game/missions/mission_failed.h"
#include "game/missions/mission_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// Runs the mission components on a real engine with physics: a test places a zone, obstacle or pin
// ahead, drives a box car along +Z into it, steps frames and reads what changed. Most results are
// static members that belong to no single object, so several tests set them beforehand to show
// what clears them and what does not. The later tests cover the builders, which copy a template
// from the loadable resources under a named object or log an error. Table tests call start again
// for each row, which replaces the engine and empties the log.
class MissionTest : public ::testing::Test {
  protected:
    void SetUp() override { start(OTOPARK_FIXTURES_DIR "/missions"); }
    void TearDown() override {
        // The engine goes first, while the log is still kept off stderr, so messages from its
        // shutdown do not reach the test output.
        engine.reset();
        Log::setStderr(true);
    }
    void start(const std::string& assets) {
        // The old engine is dropped before the next is built, so the two do not exist together.
        // Pointers to its objects must not be used after this call.
        engine.reset();
        registerPhysicsTypes();
        registerMissionTypes();
        EngineConfig cfg;
        cfg.assetsDir = assets;
        // With this step 50 frames are one second: a car at 10 m/s covers 12 m in 60 frames.
        cfg.frameStep = 0.02;  // one physics step per frame
        engine = test::makeEngine(std::move(cfg));
        // Tests switch between assets folders with and without resources, and a cached template
        // from the previous folder must not answer for the new one.
        Resources::clearCache();
        Log::setStderr(false);
        // Emptied last, so a later search of the log finds messages of the test itself and not
        // those from building the engine.
        Log::clear();
    }

    GameObject* object(const std::string& name, const std::string& tag, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->setPosition(pos);
        return go;
    }
    // The player's car stand-in: a 1 × 1 × 2 m box on a body without gravity, driving along +Z.
    Rigidbody* car(const std::string& tag, const Vector3& pos, float speed) {
        // The name matters: the crash test finds the car again as "Car".
        GameObject* go = object("Car", tag, pos);
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        // There is no floor in these tests, so without this the car would fall past its target.
        rb->setUseGravity(false);
        rb->setMass(1200);
        // The box is 2 m long and centred on the object, so its nose is 1 m ahead of the given
        // position.
        go->AddComponent<BoxCollider>()->setSize({1, 1, 2});
        rb->setVelocity({0, 0, speed});
        return rb;
    }
    BoxCollider* box(const std::string& name, const std::string& tag, const Vector3& pos, bool trigger) {
        BoxCollider* c = object(name, tag, pos)->AddComponent<BoxCollider>();
        // The box is 1 m deep, so one placed at z 5 reaches from 4.5 to 5.5. It gets no body here;
        // a test that needs a movable target adds one.
        c->setSize({3, 3, 1});
        c->setIsTrigger(trigger);
        return c;
    }

    std::unique_ptr<Engine> engine;
};

// --- Finish_Collision

TEST_F(MissionTest, FinishZoneIsRaisedOnlyByTheCollidersTaggedPlayer) {
    struct Case {
        const char* carTag;
        bool finished;
    };
    for (Case c :
         {Case{"Player", true}, Case{"Untagged", false}, Case{"TrafficCar", false}, Case{"fail", false}}) {
        start(OTOPARK_FIXTURES_DIR "/missions");
        // The zone does not clear the flag itself, so each row has to.
        Finish_Collision::Finish = false;
        box("Zone", "Untagged", {0, 0, 5}, true)->gameObject()->AddComponent<Finish_Collision>();
        car(c.carTag, {0, 0, 0}, 10);
        // After 0.1 s the car has moved 1 m and its nose is at z 2, well short of the zone's edge
        // at 4.5.
        engine->runFrames(5);
        EXPECT_FALSE(Finish_Collision::Finish) << c.carTag << ": not there yet";
        // Another 12 m takes a car that is let through past the far edge at 5.5.
        engine->runFrames(60);
        EXPECT_EQ(Finish_Collision::Finish, c.finished) << c.carTag;
    }
}

TEST_F(MissionTest, FinishZoneNeverClearsTheFlagItself) {
    Finish_Collision::Finish = true;  // left over from the previous lap level
    // The zone stands 50 m away from a car at rest, so the flag can't have been raised again by
    // contact.
    box("Zone", "Untagged", {0, 0, 50}, true)->gameObject()->AddComponent<Finish_Collision>();
    Rigidbody* rb = car("Player", {0, 0, 0}, 0);
    engine->runFrames(10);
    EXPECT_TRUE(Finish_Collision::Finish) << "only the lap manager clears it";

    Finish_Collision::Finish = false;
    rb->setVelocity({0, 0, 20});
    // Four seconds at 20 m/s are 80 m, which takes the car clear of the zone, so the way back is a
    // new entry.
    engine->runFrames(200);  // through the zone and out
    ASSERT_TRUE(Finish_Collision::Finish);
    rb->setVelocity({0, 0, -20});
    engine->runFrames(200);  // back through it: a second entry
    EXPECT_TRUE(Finish_Collision::Finish);
}

// A child collider carries its own object's tag into the trigger.
TEST_F(MissionTest, FinishZoneReadsTheTagOfTheEnteringCollidersObject) {
    struct Case {
        const char* rootTag;
        const char* childTag;
        bool finished;
    };
    // The last row decides it: a Player tag on the root does not help when the collider's own
    // object lacks it.
    for (Case c : {Case{"Untagged", "Player", true}, Case{"Player", "Player", true},
                   Case{"Player", "Untagged", false}}) {
        start(OTOPARK_FIXTURES_DIR "/missions");
        Finish_Collision::Finish = false;
        box("Zone", "Untagged", {0, 0, 5}, true)->gameObject()->AddComponent<Finish_Collision>();
        GameObject* root = object("Car", c.rootTag, {0, 0, 0});
        // The body sits on the root and the collider on the child, so the two tags can differ for
        // one moving car.
        Rigidbody* rb = root->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        GameObject* body = GameObject::Create("Body");
        body->tag = c.childTag;
        body->transform()->SetParent(root->transform(), false);
        body->AddComponent<BoxCollider>()->setSize({1, 1, 2});
        rb->setVelocity({0, 0, 10});
        engine->runFrames(60);
        EXPECT_EQ(Finish_Collision::Finish, c.finished) << c.rootTag << " / " << c.childTag;
    }
}

// --- mission_failed

TEST_F(MissionTest, FailVolumeRaisesTheFlagWhichStaysAfterLeaving) {
    mission_failed::m_failed = true;  // left over from the previous level
    box("WrongWay", "fail", {0, 0, 5}, true);
    Rigidbody* rb = car("Player", {0, 0, 0}, 0);
    // Here the component rides on the car and watches for tagged volumes, the reverse of the
    // finish zone, which watches for a tagged car.
    rb->gameObject()->AddComponent<mission_failed>();
    engine->frame();
    // The car is still at rest outside the volume, so this frame shows the clearing alone.
    EXPECT_FALSE(mission_failed::m_failed) << "cleared when the car's component starts";

    rb->setVelocity({0, 0, 10});
    engine->runFrames(40);  // into the volume
    EXPECT_TRUE(mission_failed::m_failed);
    engine->runFrames(100);  // and well out of it
    EXPECT_GT(rb->position().z, 10);
    EXPECT_TRUE(mission_failed::m_failed) << "leaving the volume keeps the failure";
}

TEST_F(MissionTest, OnlyTriggerVolumesTaggedFailCount) {
    struct Case {
        const char* tag;
        bool trigger;
        bool failed;
    };
    // Tag and trigger are both required: the first row has both, and each other row lacks one of
    // them.
    for (Case c : {Case{"fail", true, true}, Case{"Untagged", true, false}, Case{"finish", true, false},
                   Case{"fail", false, false}}) {
        start(OTOPARK_FIXTURES_DIR "/missions");
        box("Volume", c.tag, {0, 0, 5}, c.trigger);
        // The component clears the flag as it starts, so the rows need no reset.
        car("Player", {0, 0, 0}, 10)->gameObject()->AddComponent<mission_failed>();
        engine->runFrames(60);
        EXPECT_EQ(mission_failed::m_failed, c.failed) << c.tag << (c.trigger ? " trigger" : " solid");
    }
}

// --- CollisionDetect

TEST_F(MissionTest, CrashReasonsAreObstaclesAndTrafficCarsAtAnySpeed) {
    struct Case {
        const char* what;
        const char* tag;
        bool dynamicTarget;
        float speed;  // m/s
        bool crashed;
    };
    // Two tags count, with no lowest speed in the tested range: 1 m/s is enough. The traffic car
    // counts with or without a body of its own.
    const std::vector<Case> cases = {
        {"obstacle", "engel", false, 10, true},
        {"obstacle at walking speed", "engel", false, 1, true},
        {"traffic car at walking speed", "TrafficCar", true, 1, true},
        {"parked traffic car", "TrafficCar", false, 5, true},
        {"untagged wall", "Untagged", false, 10, false},
        {"kerb tagged for something else", "finish", false, 10, false},
        {"fail zone hit as a solid", "fail", false, 10, false},
    };
    for (const Case& c : cases) {
        start(OTOPARK_FIXTURES_DIR "/missions");
        CollisionDetect::gameOver = true;  // left over from the previous level
        BoxCollider* target = box("Target", c.tag, {0, 0, 3}, false);
        if (c.dynamicTarget)
            target->gameObject()->AddComponent<Rigidbody>()->setUseGravity(false);
        // The car waits at rest for the first frame, so the clearing of the flag is seen before a
        // contact can raise it.
        car("Player", {0, 0, 0}, 0)->gameObject()->AddComponent<CollisionDetect>();
        engine->frame();
        ASSERT_FALSE(CollisionDetect::gameOver) << c.what << ": cleared when the car's component starts";
        GameObject::Find("Car")->GetComponent<Rigidbody>()->setVelocity({0, 0, c.speed});
        // The nose starts at z 1 and the target's face is at 2.5. The slowest car needs 1.5 s, or
        // 75 frames, for that gap, so 150 leave room.
        engine->runFrames(150);
        EXPECT_EQ(CollisionDetect::gameOver, c.crashed) << c.what;
    }
}

TEST_F(MissionTest, TrafficCarTaggedOnItsRootCountsThroughItsUntaggedChildCollider) {
    GameObject* traffic = object("Traffic", "TrafficCar", {0, 0, 4});
    // A kinematic body is not pushed away by the car.
    traffic->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* shell = GameObject::Create("Shell");
    // The child keeps its own tag unset, and the crash is still recognised from the root. The
    // finish zone differs: it reads the entering collider's own object.
    shell->transform()->SetParent(traffic->transform(), false);
    shell->AddComponent<BoxCollider>()->setSize({2, 1.5f, 4});
    car("Player", {0, 0, 0}, 3)->gameObject()->AddComponent<CollisionDetect>();
    engine->runFrames(100);
    EXPECT_TRUE(CollisionDetect::gameOver);
}

TEST_F(MissionTest, TouchingATaggedTriggerIsNoCrash) {
    // The same tag counts as a crash when the box is solid, so the trigger setting alone makes the
    // difference.
    box("Marker", "engel", {0, 0, 5}, true);
    car("Player", {0, 0, 0}, 10)->gameObject()->AddComponent<CollisionDetect>();
    engine->runFrames(60);
    EXPECT_FALSE(CollisionDetect::gameOver) << "a trigger is passed through, not touched";
}

// --- DestroyPin

TEST_F(MissionTest, PinVanishesWhenThePlayersCarTouchesIt) {
    struct Case {
        const char* carTag;
        bool gone;
    };
    for (Case c : {Case{"Player", true}, Case{"TrafficCar", false}, Case{"Untagged", false}}) {
        start(OTOPARK_FIXTURES_DIR "/missions");
        GameObject* pin = object("Pin", "Untagged", {0, 0, 5});
        pin->AddComponent<DestroyPin>();
        auto* sphere = pin->AddComponent<SphereCollider>();
        // As a trigger the pin does not stop the car, so a car with another tag passes through and
        // leaves it standing.
        sphere->setIsTrigger(true);
        car(c.carTag, {0, 0, 0}, 10);
        engine->runFrames(5);
        // Still there before contact, so its later absence is due to the touch.
        ASSERT_NE(engine->find("Pin"), nullptr) << c.carTag;
        engine->runFrames(60);
        // Looked up by name again, because the pin pointer must not be used once the object may be
        // destroyed.
        EXPECT_EQ(engine->find("Pin") == nullptr, c.gone) << c.carTag;
    }
}

TEST_F(MissionTest, PinPublishesTheTimeLimitSetWithItsLevel) {
    // A value that neither scene uses, so the 45 below must come from the load.
    DestroyPin::timer = 12;
    ASSERT_TRUE(engine->loadSceneFromJson(
        {{"objects",
          Json::array({{{"name", "Pin"}, {"components", {{{"type", "DestroyPin"}, {"timer", 45}}}}}})}},
        "level.json"));
    // Checked without running a frame: the limit is already published when the load returns.
    EXPECT_FLOAT_EQ(DestroyPin::timer, 45);
    DestroyPin* pin = FindObjectOfType<DestroyPin>();
    ASSERT_NE(pin, nullptr);
    EXPECT_FLOAT_EQ(pin->timer, 45) << "the managers read it through the pin they find";
    EXPECT_FLOAT_EQ(pin->timeLimit, 45);

    ASSERT_TRUE(engine->loadSceneFromJson(
        {{"objects", Json::array({{{"name", "Pin"}, {"components", {{{"type", "DestroyPin"}}}}}})}},
        "plain.json"));
    // The second pin overwrites the 45 left by the first, so a level without a limit does not
    // inherit the one before.
    EXPECT_FLOAT_EQ(DestroyPin::timer, 90) << "a pin whose level sets no limit gives 90 s";
}

TEST_F(MissionTest, EachClonedPinCarriesItsOwnTemplatesLimit) {
    GameObject* thirty = Resources::LoadPrefab("pin_30");
    GameObject* sixty = Resources::LoadPrefab("pin_60");
    ASSERT_NE(thirty, nullptr);
    ASSERT_NE(sixty, nullptr);
    DestroyPin::timer = 90;
    EXPECT_FLOAT_EQ(DestroyPin::timer, 90) << "templates never wake, so loading them publishes nothing";
    Instantiate(thirty);
    EXPECT_FLOAT_EQ(DestroyPin::timer, 30) << "the clone of the first template, loaded before the second";
    Instantiate(sixty);
    EXPECT_FLOAT_EQ(DestroyPin::timer, 60);
    // Going back to 30 after 60 shows that the limit travels with the template and is not simply
    // the last one loaded.
    Instantiate(thirty);
    EXPECT_FLOAT_EQ(DestroyPin::timer, 30);
}

TEST_F(MissionTest, ATimeLimitOfZeroOrBelowIsAContentError) {
    // Zero is the boundary: it is refused just like a negative limit.
    for (float bad : {0.0f, -5.0f}) {
        // Emptied for each value, so the second has to produce its own messages.
        Log::clear();
        const bool loaded = engine->loadSceneFromJson(
            {{"objects",
              Json::array({{{"name", "Pin"}, {"components", {{{"type", "DestroyPin"}, {"timer", bad}}}}}})}},
            "bad_level.json");
        // The load as a whole fails, and the log names both the scene and the broken rule.
        EXPECT_FALSE(loaded) << bad;
        EXPECT_TRUE(Log::contains("bad_level.json", LogLevel::Error)) << bad;
        EXPECT_TRUE(Log::contains("timer must be above 0 seconds", LogLevel::Error)) << bad;
    }
}

// --- FinishSpawner

// Creates the level's "finish" object during the first frame, after every Start, as a level's
// set-up may.
class LateFinishMaker : public Component {
  public:
    bool made = false;
    // Update runs on every frame, so made keeps the object from being created twice.
    void Update() override {
        if (made)
            return;
        made = true;
        GameObject* finish = GameObject::Create("finish");
        // Off the origin and turned, so that a local placement and a world placement give
        // different numbers.
        finish->transform()->setPosition({4, 0, 10});
        finish->transform()->setEulerAngles({0, 90, 0});
    }
};

TEST_F(MissionTest, FinishAreaIsBuiltUnderTheFinishMadeDuringTheFirstFrame) {
    // The spawner is created before the object that makes "finish", and nothing by that name
    // exists when it starts. It has to look later in the same frame.
    GameObject::Create("Spawner")->AddComponent<FinishSpawner>();
    GameObject::Create("Setup")->AddComponent<LateFinishMaker>();
    engine->frame();
    GameObject* area = engine->find("finish/finish_area (2)(Clone)");
    ASSERT_NE(area, nullptr) << "the spawner waits for the end of the frame";
    EXPECT_EQ(area->transform()->parent(), engine->find("finish")->transform());
    EXPECT_EQ(area->tag, "finish");
    const Vector3 local = area->transform()->localPosition();
    EXPECT_NEAR(local.x, 0, 1e-5f);
    EXPECT_NEAR(local.y, 0.05f, 1e-5f);
    EXPECT_NEAR(local.z, 1.5f, 1e-5f);
    EXPECT_NEAR(area->transform()->localEulerAngles().y, 90, 1e-3f);
    // The template's local placement is taken relative to the rotated "finish": +Z turns to +X.
    EXPECT_NEAR(area->transform()->position().x, 5.5f, 1e-4f);
    // With "finish" at (4, 0, 10) and yaw 90, the local 1.5 along +Z becomes 1.5 along +X: x is 4
    // + 1.5 = 5.5 and z stays 10. The yaws add up to 180.
    EXPECT_NEAR(area->transform()->position().z, 10, 1e-4f);
    EXPECT_NEAR(area->transform()->eulerAngles().y, 180, 1e-3f);
    EXPECT_FALSE(Log::contains(FinishSpawner::missingMessage, LogLevel::Error));

    engine->runFrames(5);
    // Nothing else in this scene has a box collider, so the count stands for the number of finish
    // areas.
    EXPECT_EQ(FindObjectsOfType<BoxCollider>().size(), 1u) << "built once, when the spawner starts";
}

TEST_F(MissionTest, FinishSpawnerWithoutFinishOrTemplateLogsAndBuildsNothing) {
    GameObject::Create("Spawner")->AddComponent<FinishSpawner>();
    engine->runFrames(3);
    EXPECT_TRUE(Log::contains(FinishSpawner::missingMessage, LogLevel::Error));
    EXPECT_EQ(engine->find("finish_area (2)(Clone)"), nullptr);

    // The second half swaps the missing part: "finish" exists but the template does not. The same
    // message covers both, and start has emptied the log in between.
    start(OTOPARK_FIXTURES_DIR "/missions/no_resources");
    GameObject::Create("finish");
    GameObject::Create("Spawner")->AddComponent<FinishSpawner>();
    engine->runFrames(3);
    EXPECT_TRUE(Log::contains(FinishSpawner::missingMessage, LogLevel::Error));
    EXPECT_TRUE(engine->find("finish")->transform()->children().empty());
}

// --- AddPrefabToGameObject

TEST_F(MissionTest, MarkerLiesUnderPWithItsFixedLocalPose) {
    GameObject* p = GameObject::Create("P");
    // P is moved, turned and doubled in size so that a marker placed in world terms would miss the
    // local values below.
    p->transform()->setPosition({10, 0, -3});
    p->transform()->setEulerAngles({0, 30, 0});
    p->transform()->setLocalScale({2, 2, 2});
    GameObject::Create("Adder")->AddComponent<AddPrefabToGameObject>();
    engine->frame();

    GameObject* marker = engine->find("P/finish_area (1)(Clone)");
    ASSERT_NE(marker, nullptr);
    Transform* t = marker->transform();
    EXPECT_EQ(t->parent(), p->transform());
    const Vector3 pos = t->localPosition();
    EXPECT_NEAR(pos.x, 0, 1e-5f);
    EXPECT_NEAR(pos.y, 0.18f, 1e-5f);
    EXPECT_NEAR(pos.z, -0.76f, 1e-5f);
    const Vector3 euler = t->localEulerAngles();
    EXPECT_NEAR(euler.x, 270, 1e-3f) << "−90° about x, read back in 0..360";
    EXPECT_NEAR(euler.y, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    const Vector3 scale = t->localScale();
    // Local scale is not affected by the parent's factor of 2.
    EXPECT_NEAR(scale.x, 0.1f, 1e-6f);
    EXPECT_NEAR(scale.y, 0.3f, 1e-6f);
    EXPECT_NEAR(scale.z, 0.05f, 1e-6f);
    EXPECT_NE(engine->find("P/finish_area (1)(Clone)/Plate"), nullptr) << "the whole template is copied";
    EXPECT_FALSE(Log::contains(AddPrefabToGameObject::missingMessage, LogLevel::Error));
}

TEST_F(MissionTest, MarkerWithoutPOrTemplateLogsAndBuildsNothing) {
    GameObject::Create("Adder")->AddComponent<AddPrefabToGameObject>();
    engine->frame();
    EXPECT_TRUE(Log::contains(AddPrefabToGameObject::missingMessage, LogLevel::Error));
    EXPECT_EQ(engine->find("finish_area (1)(Clone)"), nullptr);

    // A fresh start empties the log, so the message found below belongs to the missing template
    // and not to the missing P.
    start(OTOPARK_FIXTURES_DIR "/missions/no_resources");
    GameObject* p = GameObject::Create("P");
    GameObject::Create("Adder")->AddComponent<AddPrefabToGameObject>();
    engine->frame();
    EXPECT_TRUE(Log::contains(AddPrefabToGameObject::missingMessage, LogLevel::Error));
    EXPECT_TRUE(p->transform()->children().empty());
}

// --- registration

TEST_F(MissionTest, FlagsAndTheTimeLimitAreDumpedAsStatics) {
    Finish_Collision::Finish = true;
    // One flag is false and two are true, so a dump that wrote one fixed value for the flags would
    // fail.
    mission_failed::m_failed = false;
    CollisionDetect::gameOver = true;
    DestroyPin::timer = 42;
    // The dump asks its context how to write object references. The four values checked here are
    // plain, so null is enough as an answer.
    struct NoRefs : SaveContext {
        Json refTo(const Object*) override { return nullptr; }
    } ctx;
    Json statics = Registry::get().dumpStatics(ctx);
    // Keys are the registered type name and the member name joined by a dot.
    EXPECT_EQ(statics["Finish_Collision.Finish"], true);
    EXPECT_EQ(statics["mission_failed.m_failed"], false);
    EXPECT_EQ(statics["CollisionDetect.gameOver"], true);
    EXPECT_EQ(statics["DestroyPin.timer"], 42.0);
    // The last two types have no static in the checks above, so their registration is tested by
    // name.
    for (const char* type : {"Finish_Collision", "mission_failed", "CollisionDetect", "DestroyPin",
                             "FinishSpawner", "AddPrefabToGameObject"})
        EXPECT_TRUE(Registry::get().has(type)) << type;
}

}  // namespace
}  // namespace oto
