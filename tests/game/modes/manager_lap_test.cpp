// The lap manager: the line finishes at any speed, the reasons of a failure by their priority, the
// clock from the level's pin, and the ways out.
#include <gtest/gtest.h>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/missions/finish_collision.h"
#include "game/missions/mission_failed.h"
#include "game/missions/mission_types.h"
#include "game/modes/game_manager.h"
#include "game/modes/manager_lap.h"
#include "platform/core/prefs.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A lap level built in code: the panels and reasons the manager shows, the time bar, an optional
// pin and reward; `withLine` adds a real finish trigger across +Z at z = 20 and a car body that can
// be driven through it.
struct LapFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Manager_Lap* m = nullptr;
    Image* bar = nullptr;
    Rigidbody* body = nullptr;
    GameObject *finishPanel, *failPanel, *crashed, *wrongWay, *timeUp, *controls;

    // A negative time or reward leaves that object out, and the manager then takes 90 s or 100.
    // Without `withLine` there is nothing to drive through, so a test finishes the level by
    // setting the flag itself.
    explicit LapFixture(float pinTimer = -1, int reward = -1, bool withLine = false) {
        registerPhysicsTypes();
        registerUiTypes();
        registerModeTypes();
        registerLapTypes();
        registerMissionTypes();
        registerLevelFlowTypes();
        Log::clear();
        engine.loadSceneFromJson(Json{{"name", "Lap"}, {"objects", Json::array()}}, "lap.json");
        // The results are stored under this index, so 7 gives "lap_7".
        Level_Lap::selectedLeveL_lap = 7;
        CollisionDetect::gameOver = false;
        mission_failed::m_failed = false;
        Finish_Collision::Finish = true;  // left over from a level before: the start clears it
        if (pinTimer >= 0)
            GameObject::Create("pin")->AddComponent<DestroyPin>()->timer = pinTimer;
        if (reward >= 0)
            GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = reward;
        // The line is 1 m deep around z = 20 and so begins at 19.5. The car is 4.2 m long around z
        // = 0, so its nose starts at 2.1, which leaves 17.4 m to drive.
        if (withLine) {
            GameObject* line = GameObject::Create("Line");
            line->transform()->setPosition({0, 1, 20});
            auto* box = line->AddComponent<BoxCollider>();
            box->setSize({12, 2, 1});
            // As a trigger, the box reports the car without stopping it, so the car goes through
            // at its full speed.
            box->setIsTrigger(true);
            line->AddComponent<Finish_Collision>();
            GameObject* car = GameObject::Create("Car_0 (1)");
            car->tag = "Player";
            // The car floats at the height of the line's centre. With gravity off it keeps that
            // height all the way and cannot pass below the trigger.
            car->transform()->setPosition({0, 1, 0});
            body = car->AddComponent<Rigidbody>();
            body->setUseGravity(false);
            car->AddComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
        }
        auto panel = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        finishPanel = panel("Levelfinish");
        failPanel = panel("Gameover");
        crashed = panel("reasonCrashed");
        wrongWay = panel("reasonWrongWay");
        timeUp = panel("reasonTime");
        controls = GameObject::Create("Control");
        bar = GameObject::Create("timeBar")->AddComponent<Image>();
        bar->setFillAmount(1);
        m = GameObject::Create("Manager")->AddComponent<Manager_Lap>();
        m->Levelfinish = finishPanel;
        m->Gameover = failPanel;
        m->reasonCrashed = crashed;
        m->reasonWrongWay = wrongWay;
        m->reasonTime = timeUp;
        m->Control = controls;
        m->time = bar;
        m->giveMoney = GameObject::Create("money")->AddComponent<Text>();
        // The start has to clear the left-over finish flag before the manager first looks at it.
        // Otherwise this frame would finish the level and pay for it.
        engine.frame();  // Start
    }
    // The three flags are static and outlive the level. Clearing them here keeps a crash or a
    // finish staged by one test from ending a level in the next.
    ~LapFixture() {
        CollisionDetect::gameOver = false;
        mission_failed::m_failed = false;
        Finish_Collision::Finish = false;
    }
};

// The block ends the first fixture, so its pin and reward are gone when the second manager looks
// for them.
TEST(ManagerLap, StartTakesThePinsLimitAndTheRewardAndClearsALeftOverFinish) {
    {
        LapFixture f(42, 650);
        EXPECT_FLOAT_EQ(f.m->timer, 42);
        EXPECT_EQ(f.m->levelMoney, 650);
        EXPECT_TRUE(f.m->boolCheck);
        EXPECT_TRUE(f.m->zamanDevam);
        EXPECT_FALSE(Finish_Collision::Finish);
        EXPECT_FALSE(f.finishPanel->activeSelf()) << "a flag from the level before finishes nothing";
    }
    LapFixture f;
    EXPECT_FLOAT_EQ(f.m->timer, 90) << "a level without a pin runs 90 s";
    EXPECT_EQ(f.m->levelMoney, 100);
    // Half of the default 90 s passes, so the bar stands at 45 / 90 = 0.5 and the level is still
    // running.
    f.engine.runFrames(60 * 45);
    EXPECT_NEAR(f.bar->fillAmount(), 0.5f, 0.01f) << "the bar drains over the limit";
    EXPECT_NEAR(f.m->SecondsLeft(), 45.0f, 0.5f);
    EXPECT_FALSE(f.failPanel->activeSelf());
}

TEST(ManagerLap, CrossingTheLineAtFullSpeedFinishesAndStoresOne) {
    LapFixture f(30, 250, true);
    // The pedals and the wheel start away from zero, so the zeros below show that the finish let
    // go of them.
    VehicleStandardInput::gaz = 1;
    steer::wheelAngle = 120;
    // 32 m/s is the car's top speed: 0.64 m per physics step, through a line 1 m deep.
    f.body->setVelocity({0, 0, 32});
    // At 32 m/s the 17.4 m to the line take about 0.54 s, so one second is enough to reach it and
    // drive clear. The finish does not depend on where the car is afterwards.
    f.engine.runFrames(60);
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
    EXPECT_FALSE(f.m->boolCheck);
    // A lap is stored as a plain 1, not as a number of stars.
    EXPECT_EQ(Prefs::GetInt("lap_7", 0), 1);
    EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 250);
    EXPECT_EQ(f.m->giveMoney->text, "250");
    EXPECT_EQ(VehicleStandardInput::gaz, 0) << "the level's end lets go of the pedals";
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_FALSE(f.controls->activeSelf());
    // The fill is compared over another half second. With a 30 s limit, a clock that kept running
    // would take about 0.017 off it, well beyond what the float comparison allows.
    const float barAtFinish = f.bar->fillAmount();
    f.engine.runFrames(30);
    EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 250) << "paid once";
    EXPECT_FLOAT_EQ(f.bar->fillAmount(), barAtFinish) << "the bar keeps the time that was left";
}

// The rows pair the reasons so that the order can be read off: a crash beats both an empty bar and
// the wrong way, and the wrong way beats an empty bar. Time is named only when it stands alone.
TEST(ManagerLap, AFailureShowsOneReasonCrashFirstThenWrongWayThenTime) {
    struct Case {
        bool crash, wrongWay, barEmpty;
        const char* shown;
    };
    // clang-format off
    for (Case c : {Case{true,  false, true,  "crash"},
                   Case{false, true,  true,  "wrong way"},
                   Case{true,  true,  false, "crash"},
                   Case{false, true,  false, "wrong way"},
                   Case{false, false, true,  "time"}}) {
        // clang-format on
        LapFixture f(30, 250);
        // The flags are set after the fixture is built, because its constructor clears them. They
        // wait for the next frame, where the manager sees them all at once.
        CollisionDetect::gameOver = c.crash;
        mission_failed::m_failed = c.wrongWay;
        if (c.barEmpty)
            f.bar->setFillAmount(0);
        f.engine.frame();
        // Names the causes set in this row, so a failed check tells which combination broke.
        const std::string what = std::string(c.crash ? "crash " : "") + (c.wrongWay ? "wrong-way " : "") +
                                 (c.barEmpty ? "empty bar" : "");
        EXPECT_TRUE(f.failPanel->activeSelf()) << what;
        // Each reason is compared with the expected one, so a second panel opened beside the right
        // one fails the row too.
        EXPECT_EQ(f.crashed->activeSelf(), std::string(c.shown) == "crash") << what;
        EXPECT_EQ(f.wrongWay->activeSelf(), std::string(c.shown) == "wrong way") << what;
        EXPECT_EQ(f.timeUp->activeSelf(), std::string(c.shown) == "time") << what;
        EXPECT_FALSE(f.m->boolCheck);
        EXPECT_FALSE(f.controls->activeSelf());
        // The fixture does give a reward, so a missing "money" key shows that a failure pays
        // nothing.
        EXPECT_FALSE(Prefs::HasKey("lap_7")) << "nothing is stored on a failure";
        EXPECT_FALSE(Prefs::HasKey("money"));
    }
}

// The limit of 1 s is 60 frames. After 50 of them the level must still run; after 62 it must have
// failed, which leaves a little room for rounding in the summed time.
TEST(ManagerLap, TheClockRunsOutAfterThePinsLimit) {
    LapFixture f(1);
    f.engine.runFrames(50);
    EXPECT_FALSE(f.failPanel->activeSelf());
    f.engine.runFrames(12);
    EXPECT_TRUE(f.failPanel->activeSelf());
    EXPECT_TRUE(f.timeUp->activeSelf());
}

// Every flag is set before one frame. The finish has to be looked at first and close the level, so
// that neither failure is considered after it.
TEST(ManagerLap, AFinishAndAFailureInOneFrameShowOnlyTheFinish) {
    LapFixture f;
    Finish_Collision::Finish = true;
    CollisionDetect::gameOver = true;
    mission_failed::m_failed = true;
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("lap_7", 0), 1);
}

// The index goes up by one and the same "Lap" scene is loaded for it, whether odd or even. Index
// 39 is the last: it leads to the menu and is not raised, so it stays within the levels.
TEST(ManagerLap, NextLevelAndTheOtherWaysOut) {
    struct Case {
        int index;
        const char* scene;
        int after;
    };
    for (Case c : {Case{39, "Menu", 39}, Case{5, "Lap", 6}, Case{0, "Lap", 1}}) {
        LapFixture f;
        // This replaces the 7 written by the fixture. `NextLevel` reads the index when it is
        // called, not at the manager's start.
        Level_Lap::selectedLeveL_lap = c.index;
        f.m->NextLevel();
        // The load is carried out in this frame, not inside the call above.
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, c.scene) << c.index;
        EXPECT_EQ(Level_Lap::selectedLeveL_lap, c.after);
    }
    {
        LapFixture f;
        f.m->LevelSelect();
        f.engine.frame();
        // The selection screen is checked by its build index, so the order of the scenes in the
        // build list matters here.
        EXPECT_EQ(f.engine.activeScene().buildIndex, 15);
    }
    {
        LapFixture f;
        f.m->Restart();
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, "Lap");
        EXPECT_EQ(Level_Lap::selectedLeveL_lap, 7) << "a restart plays the same level";
    }
    LapFixture f;
    f.m->Menu();
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().buildIndex, 0);
}

}  // namespace
}  // namespace oto
