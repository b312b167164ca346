// The career lesson's manager: stopping on the spot, the three failure reasons and their order, and
// the ways out.
#include <gtest/gtest.h>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/missions/mission_types.h"
#include "game/missions/t_light_red.h"
#include "game/modes/career_menu.h"
#include "game/modes/game_manager.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A lesson built in code: a car body floating still (no gravity), the spot at (-30, 0, 45), an
// optional reward, the panels and reason labels the manager shows, and a clock display it hides.
struct CareerFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    // Takes the engine by reference, so it must stay below it: members are built in this order and
    // destroyed in reverse.
    test::InstalledSystems systems{engine};
    Career_menu* cm = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    GameObject *finishPanel, *failPanel, *redLight, *wrongWay, *crashed, *controls, *clock;

    // A negative reward means the scene gets no reward object at all, which is how the default
    // payment is tested; 0 would still create one. The index counts from zero and also names the
    // stored result, so 7 is level 8 and is kept under career_7.
    explicit CareerFixture(int reward = -1, int index = 7) {
        registerPhysicsTypes();
        registerUiTypes();
        registerModeTypes();
        registerLevelFlowTypes();
        registerMissionTypes();
        // Lets a test search the log for content errors raised since its own fixture was built.
        Log::clear();
        engine.loadSceneFromJson(Json{{"name", "Free_0"}, {"objects", Json::array()}}, "free_0.json");
        Level_Career::selectedLeveL_career = index;
        // As the lesson's triggers and the car's detectors do when they start.
        t_light_red::kirmizi = mission_failed::m_failed = CollisionDetect::gameOver = false;
        car = GameObject::Create("Car_0 (1)");
        body = car->AddComponent<Rigidbody>();
        // Without gravity the car stays exactly where placeCar puts it, and its speed is only what
        // the test sets.
        body->setUseGravity(false);
        car->AddComponent<BoxCollider>();
        GameObject::Create("finish")->transform()->setPosition({-30, 0, 45});
        if (reward >= 0)
            GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = reward;
        // Panels and reason labels start hidden, so an active one afterwards was shown by the
        // manager.
        auto panel = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        finishPanel = panel("Levelfinish");
        failPanel = panel("Gameover");
        redLight = panel("reasonRedLight");
        wrongWay = panel("reasonWrongWay");
        crashed = panel("reasonCrashed");
        controls = GameObject::Create("Control");
        clock = GameObject::Create("timeBar");
        // The component is added first and wired afterwards; this works because its Start does not
        // run until the frame at the end of the constructor.
        cm = GameObject::Create("gameManager_career")->AddComponent<Career_menu>();
        cm->car = car;
        cm->Levelfinish = finishPanel;
        cm->Gameover = failPanel;
        cm->reasonRedLight = redLight;
        cm->reasonWrongWay = wrongWay;
        cm->reasonCrashed = crashed;
        cm->Control = controls;
        cm->timeObject = clock;
        cm->giveMoney = GameObject::Create("money")->AddComponent<Text>();
        engine.frame();  // Start
    }
    // Sets position and velocity together, because finishing depends on both. With the default
    // speed the car stands still.
    void placeCar(float x, float z, float speed = 0) {
        car->transform()->setPosition({x, 0, z});
        body->setVelocity({0, 0, speed});
    }
};

TEST(CareerMenu, StartHidesTheClockAndTakesTheLessonsRewardOrTheDefault) {
    {
        CareerFixture f(640);
        EXPECT_EQ(f.cm->levelMoney, 640);
        EXPECT_TRUE(f.cm->boolCheck);
        EXPECT_FALSE(f.clock->activeSelf()) << "no clock in a lesson";
        EXPECT_EQ(f.cm->finish.get(), GameObject::Find("finish"));
    }
    // The first fixture sits in its own block so that its engine is gone before this one is built.
    // With no reward object in the scene the manager falls back to 100.
    CareerFixture f;
    EXPECT_EQ(f.cm->levelMoney, 100);
}

TEST(CareerMenu, StoppingOnTheSpotStoresOneAndPays) {
    CareerFixture f(640, 7);
    // The controls are set to non-zero values so that the zeros checked below prove the manager
    // released them.
    VehicleStandardInput::gaz = 1;
    VehicleStandardInput::elFreni = 1;
    steer::wheelAngle = -300;
    // The offsets are limited per axis, not by distance: this point is about 0.86 m from the
    // centre and counts, while 0.85 m along a single axis is refused in the next test.
    f.placeCar(-30.5f, 45.7f);  // 0.5 off in x, 0.7 in z: inside the square
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
    EXPECT_FALSE(f.cm->boolCheck);
    EXPECT_EQ(Prefs::GetInt("career_7", 0), 1);
    // The neighbouring key is read as well, to show that the result is stored under the selected
    // index only.
    EXPECT_EQ(Prefs::GetInt("career_6", 0), 0);
    // 17500 is the fallback for a balance that was never stored, so the first payment has to build
    // on it: 17500 + 640 = 18140.
    EXPECT_EQ(Prefs::GetInt("money", 17500), 17500 + 640);
    EXPECT_EQ(f.cm->giveMoney->text, "640");
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(VehicleStandardInput::elFreni, 0);
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_FALSE(f.controls->activeSelf());
    // The car still stands on the spot during these frames, so a manager that kept checking would
    // pay again and reach 18780.
    f.engine.runFrames(5);
    EXPECT_EQ(Prefs::GetInt("money", 17500), 17500 + 640) << "paid once";
}

TEST(CareerMenu, OutsideTheSquareOrStillRollingDoesNotFinish) {
    struct Case {
        const char* what;
        float x, z, speed;
    };
    // clang-format off
    for (Case c : {Case{"0.85 off in x",         -30.85f, 45,    0},
                   Case{"0.85 off in z",         -30,     44.15f, 0},
                   Case{"rolling across at 1 m/s", -30,   45,    1}}) {
        // clang-format on
        CareerFixture f;
        // The first two cases stand still just outside on one axis. The third is at the exact
        // centre and stays inside for this frame, so only its speed can hold the finish back.
        f.placeCar(c.x, c.z, c.speed);
        f.engine.frame();
        EXPECT_FALSE(f.finishPanel->activeSelf()) << c.what;
        EXPECT_TRUE(f.cm->boolCheck) << c.what;
        EXPECT_EQ(Prefs::GetInt("career_7", 0), 0) << c.what;
    }
}

TEST(CareerMenu, EachFailureShowsOneReasonRedLightBeforeWrongWayBeforeCrash) {
    struct Case {
        bool red, wrong, crash;
        int reason;  // 0 red light, 1 wrong way, 2 crash
    };
    // clang-format off
    for (Case c : {Case{true,  false, false, 0}, Case{false, true,  false, 1}, Case{false, false, true, 2},
                   Case{true,  false, true,  0}, Case{true,  true,  true,  0}, Case{false, true,  true, 1}}) {
        // clang-format on
        CareerFixture f(500);
        // Set after the fixture is built, because its constructor clears all three. The car is
        // still at the origin, far from the spot, so no finish can get in ahead of the failure.
        t_light_red::kirmizi = c.red;
        mission_failed::m_failed = c.wrong;
        CollisionDetect::gameOver = c.crash;
        VehicleStandardInput::gaz = 1;
        f.engine.frame();
        // Names the failing case by its flags: red light and crash together read as 101.
        const std::string what = std::to_string(c.red) + std::to_string(c.wrong) + std::to_string(c.crash);
        EXPECT_TRUE(f.failPanel->activeSelf()) << what;
        EXPECT_FALSE(f.cm->boolCheck) << what;
        // Exactly one label may be active. With all three flags set only the red light shows;
        // wrong way and crash together show the wrong way.
        EXPECT_EQ(f.redLight->activeSelf(), c.reason == 0) << what;
        EXPECT_EQ(f.wrongWay->activeSelf(), c.reason == 1) << what;
        EXPECT_EQ(f.crashed->activeSelf(), c.reason == 2) << what;
        EXPECT_EQ(VehicleStandardInput::gaz, 0) << what;
        EXPECT_FALSE(f.controls->activeSelf()) << what;
        // This fixture offers a reward of 500, so a payment made by mistake would read 18000.
        EXPECT_EQ(Prefs::GetInt("money", 17500), 17500) << what << ": nothing paid on a failure";
        EXPECT_EQ(Prefs::GetInt("career_7", 0), 0) << what;
    }
}

TEST(CareerMenu, AFinishAndAFailureInOneFrameShowOnlyTheFinish) {
    CareerFixture f;
    f.placeCar(-30, 45);
    // Both outcomes are ready before the same frame runs, so the result shows that the finish is
    // tested first and ends the lesson.
    t_light_red::kirmizi = true;
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
    EXPECT_FALSE(f.redLight->activeSelf());
}

TEST(CareerMenu, TheWaysOutFollowTheParityRule) {
    struct Case {
        const char* what;
        void (Career_menu::*op)();
        // Counts from zero while the case names count from one. An even index plays in Free_1 and
        // an odd one in Free_0: next from index 3 goes to 4 and loads Free_1. Index 39 is the
        // last, so next leads to the menu and leaves the index alone.
        int index;
        const char* scene;
        int after;
    };
    // clang-format off
    for (Case c : {Case{"next from level 40",   &Career_menu::NextLevel, 39, "Menu",   39},
                   Case{"next from level 4",    &Career_menu::NextLevel, 3,  "Free_1", 4},
                   Case{"next from level 1",    &Career_menu::NextLevel, 0,  "Free_0", 1},
                   Case{"restart of level 8",   &Career_menu::Restart,   7,  "Free_0", 7},
                   Case{"restart of level 1",   &Career_menu::Restart,   0,  "Free_1", 0},
                   Case{"level selection",      &Career_menu::LevelSelect, 5, "CareerSelect", 5},
                   Case{"menu",                 &Career_menu::Menu,      5,  "Menu",   5}}) {
        // clang-format on
        CareerFixture f(-1, c.index);
        (f.cm->*c.op)();
        // The scene is checked after a full frame, by which time the requested load has to be
        // complete.
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, c.scene) << c.what;
        EXPECT_EQ(Level_Career::selectedLeveL_career, c.after) << c.what;
        EXPECT_FALSE(Log::contains("content error")) << c.what;
    }
}

TEST(CareerMenu, WithoutNetworkTheRewardButtonsAreDisabledWhenTheFinishPanelOpens) {
    CareerFixture f;
    // Assigned after Start has already run, so the manager has to look at the buttons when the
    // panel opens.
    f.cm->bonus = GameObject::Create("bonus")->AddComponent<Button>();
    f.cm->win = GameObject::Create("win")->AddComponent<Button>();
    // Has to be in place before the frame that finishes the lesson, since the buttons are expected
    // to be disabled in that same frame.
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    f.placeCar(-30, 45);
    f.engine.frame();
    ASSERT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.cm->bonus->interactable);
    EXPECT_FALSE(f.cm->win->interactable);
    Application::setInternetReachabilityOverride(std::nullopt);
}

}  // namespace
}  // namespace oto
