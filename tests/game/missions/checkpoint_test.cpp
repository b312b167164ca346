// The checkpoint course and its marker, the time pickup and the elapsed-time label: a course counts
// each gate once in order and wraps to its first, a car standing still inside the marker counts once,
// the pickup refills the bar and hops by its spot table, and the label rounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/missions/add_time.h"
#include "game/missions/checkpoint.h"
#include "game/missions/checkpoint_point.h"
#include "game/missions/timer_for_mission.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

class CheckpointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerPhysicsTypes();
        registerUiTypes();
        registerCheckpointTypes();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR "/missions";
        cfg.frameStep = 0.02;  // one physics step per frame
        engine = test::makeEngine(std::move(cfg));
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        engine.reset();
        Log::setStderr(true);
    }

    // The player's car stand-in: a 1.8 x 1.4 x 4 m box on a body without gravity.
    Rigidbody* makeCar(const Vector3& at) {
        GameObject* go = GameObject::Create("Car_0 (1)");
        go->tag = "Player";
        go->transform()->setPosition(at);
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setMass(1200);
        go->AddComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4});
        return rb;
    }
    // A course of points along +Z at the given z, its start at the origin facing +Z, and the marker
    // (a 6 x 4 x 2 m trigger tagged "cp" with its point) made as the level set-up makes it: the
    // course first, then the marker.
    Checkpoint* makeCourse(const std::vector<float>& zs, int levelTime = 75) {
        GameObject* root = GameObject::Create("course");
        root->SetActive(false);
        Checkpoint* c = root->AddComponent<Checkpoint>();
        c->levelTime = levelTime;
        for (size_t i = 0; i < zs.size(); ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i + 1));
            p->transform()->setPosition({0, 0, zs[i]});
            c->pt.push_back(p);
        }
        GameObject* start = GameObject::Create("Start");
        start->transform()->setPosition({0, 0.5f, -5});
        c->carPos = start;
        root->SetActive(true);  // its Awake, as when the set-up creates the level
        marker = GameObject::Create("cp_icon");
        marker->tag = "cp";
        auto* box = marker->AddComponent<BoxCollider>();
        box->setSize({6, 4, 2});
        box->setIsTrigger(true);
        marker->AddComponent<point>();
        return c;
    }
    void drive(Rigidbody* car, float speed, float seconds) {
        car->setVelocity({0, 0, speed});
        engine->runFrames(int(seconds / 0.02f));
    }
    float markerZ() const { return marker->transform()->position().z; }

    std::unique_ptr<Engine> engine;
    GameObject* marker = nullptr;
};

TEST_F(CheckpointTest, ACourseTakesItsLimitAndCountAndPutsTheCarAndMarkerOnTheirStart) {
    Checkpoint::cp_point = 9;  // left over from the run before
    point::point_number = 4;
    Rigidbody* car = makeCar({30, 0.5f, 30});
    makeCourse({10, 20, 30, 40}, 61);
    EXPECT_EQ(Checkpoint::time, 61) << "set when the course is made";
    EXPECT_EQ(Checkpoint::cp_total, 4);
    engine->frame();  // Start, and the end of the first frame
    EXPECT_EQ(Checkpoint::cp_point, 0);
    EXPECT_EQ(point::point_number, 0);
    EXPECT_FLOAT_EQ(markerZ(), 10);
    EXPECT_FLOAT_EQ(car->gameObject()->transform()->position().z, -5);
    EXPECT_FLOAT_EQ(car->gameObject()->transform()->position().x, 0);
}

TEST_F(CheckpointTest, AThreePointCourseCountsEachPassInOrderAndWrapsToItsFirstPoint) {
    Rigidbody* car = makeCar({0, 0.5f, -5});
    makeCourse({10, 25, 40});
    engine->frame();
    struct Step {
        float untilZ;  // the car drives on to here
        int passed;
        float markerAt;
    };
    for (Step s : {Step{14, 1, 25}, Step{29, 2, 40}, Step{44, 3, 10}}) {
        car->setVelocity({0, 0, 8});
        while (car->position().z < s.untilZ)
            engine->frame();
        EXPECT_EQ(Checkpoint::cp_point, s.passed) << "at z " << s.untilZ;
        EXPECT_FLOAT_EQ(markerZ(), s.markerAt) << "at z " << s.untilZ;
    }
    EXPECT_EQ(Checkpoint::cp_point, Checkpoint::cp_total);
    EXPECT_EQ(point::point_number, 0) << "back on the first point";
    // Driving on past the course counts nothing more: the marker stands behind the car.
    drive(car, 8, 2);
    EXPECT_EQ(Checkpoint::cp_point, 3);
}

// Two points on the same spot, so the marker "moves" without leaving the car: stopped inside, the
// car counts once however long it stands; it counts again only after driving out and back in.
TEST_F(CheckpointTest, ACarStoppedInsideTheMarkerCountsOnceAndAgainOnlyAfterLeavingIt) {
    Rigidbody* car = makeCar({0, 0.5f, -5});
    makeCourse({10, 10, 40});
    engine->frame();
    car->setVelocity({0, 0, 6});
    while (car->position().z < 10)
        engine->frame();
    car->setVelocity({0, 0, 0});
    engine->runFrames(150);
    EXPECT_EQ(Checkpoint::cp_point, 1) << "standing inside counts once";
    drive(car, -6, 2);  // backs out of it
    EXPECT_EQ(Checkpoint::cp_point, 1);
    drive(car, 6, 2);  // and in again
    EXPECT_EQ(Checkpoint::cp_point, 2);
    EXPECT_FLOAT_EQ(markerZ(), 40);
}

TEST_F(CheckpointTest, OnlyThePlayersCarIsCounted) {
    Rigidbody* car = makeCar({0, 0.5f, -5});
    car->gameObject()->tag = "TrafficCar";
    makeCourse({10, 25});
    engine->frame();
    drive(car, 8, 3);
    EXPECT_EQ(Checkpoint::cp_point, 0);
    EXPECT_FLOAT_EQ(markerZ(), 10);
}

TEST_F(CheckpointTest, ACourseWithoutPointsLeavesTheMarkerAndCountsNothing) {
    makeCar({0, 0.5f, -5});
    makeCourse({});
    marker->transform()->setPosition({3, 0, 3});
    engine->frame();
    EXPECT_EQ(Checkpoint::cp_total, 0);
    EXPECT_EQ(Checkpoint::cp_point, 0);
    EXPECT_FLOAT_EQ(markerZ(), 3);
}

TEST(AddTimeSpots, APickupMovesToTheDrawUnlessItIsTheStartSpotThenToTheOppositeEnd) {
    struct Case {
        int start, draw, spot;
    };
    // clang-format off
    for (Case c : {Case{1, 1, 2}, Case{1, 3, 3}, Case{1, 0, 0}, Case{0, 0, 3}, Case{0, 2, 2},
                   Case{2, 2, 1}, Case{3, 3, 0}, Case{3, 1, 1}}) {
        // clang-format on
        EXPECT_EQ(AddTime::SpotAfterPickup(c.start, c.draw), c.spot)
            << "start " << c.start << ", draw " << c.draw;
    }
}

TEST_F(CheckpointTest, APickupRefillsTheBarAndHopsToItsNextSpotOncePerVisit) {
    Image* bar = GameObject::Create("timeBar")->AddComponent<Image>();
    bar->setFillAmount(0.3f);
    GameObject* pickup = GameObject::Create("TimePickup");
    auto* box = pickup->AddComponent<BoxCollider>();
    box->setSize({3, 3, 3});
    box->setIsTrigger(true);
    AddTime* add = pickup->AddComponent<AddTime>();
    const float spotsZ[4] = {10, 30, 50, 70};
    for (float z : spotsZ) {
        GameObject* s = GameObject::Create("S");
        s->transform()->setPosition({0, 0, z});
        add->pos.push_back(s->transform());
    }
    Rigidbody* car = makeCar({0, 0.5f, -200});
    engine->frame();
    ASSERT_GE(add->rnd, 0);
    ASSERT_LT(add->rnd, 4);
    const float startZ = spotsZ[add->rnd];
    EXPECT_FLOAT_EQ(pickup->transform()->position().z, startZ) << "on its start spot";
    EXPECT_TRUE(add->next);
    // Put the car just before it and drive through.
    car->setPosition({0, 0.5f, startZ - 5});
    drive(car, 5, 0.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f) << "the whole limit again";
    const int spot = AddTime::SpotAfterPickup(add->rnd, add->rnd2);
    EXPECT_FLOAT_EQ(pickup->transform()->position().z, spotsZ[spot]);
    EXPECT_EQ(add->rnd, int(std::find(std::begin(spotsZ), std::end(spotsZ), startZ) - std::begin(spotsZ)))
        << "the start spot is kept";
    // Without a time bar the refill is skipped and the pickup still moves on.
    bar->gameObject()->SetActive(false);
    Destroy(bar->gameObject());
    engine->frame();
    add->next = true;
    const Vector3 before = pickup->transform()->position();
    car->setPosition({0, 0.5f, before.z - 5});
    drive(car, 5, 0.7f);
    EXPECT_EQ(add->timeBar.get(), nullptr);
    const float now = pickup->transform()->position().z;
    EXPECT_FLOAT_EQ(now, spotsZ[AddTime::SpotAfterPickup(add->rnd, add->rnd2)]);
}

TEST(TimerForMissionFormat, TheElapsedTimeIsRoundedToWholeSecondsWithGroupedDigits) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (Case c : {Case{0, "0"}, Case{0.4f, "0"}, Case{59.4f, "59"}, Case{59.6f, "60"}, Case{999.5f, "1,000"},
                   Case{1234.4f, "1,234"}, Case{1234567.0f, "1,234,567"}})
        EXPECT_EQ(TimerForMission::Format(c.seconds), c.shown) << c.seconds;
}

TEST_F(CheckpointTest, TheElapsedTimeLabelShows60After59Point6Seconds) {
    Text* label = GameObject::Create("Elapsed")->AddComponent<Text>();
    TimerForMission* t = GameObject::Create("Timer")->AddComponent<TimerForMission>();
    t->timerText = label;
    engine->runFrames(2980);  // 59.6 s of 0.02 s frames
    EXPECT_NEAR(t->time, 59.6f, 0.01f);
    EXPECT_EQ(label->text, "60");
}

}  // namespace
}  // namespace oto
