// The parking manager: finishing on the spot, grading, failing, and the ways out.
#include <gtest/gtest.h>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/modes/game_manager.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A parking level built in code: a car body floating still (no gravity), the spot at (10, 0, 20), an
// optional pin and reward, and the panels the manager shows.
struct ParkingFixture {
    // The lambda is called on the spot because the engine needs a finished config when it is
    // constructed, and this member is initialised before the constructor body runs.
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    GameManager* gm = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    Image* bar = nullptr;
    GameObject *finishPanel, *failPanel, *crashed, *timeUp, *controls;
    std::vector<GameObject*> stars;

    // A negative argument leaves the object out. Without a pin the manager falls back to 90 s, and
    // without a reward to 100.
    explicit ParkingFixture(float pinTimer = -1, int reward = -1) {
        registerPhysicsTypes();
        registerUiTypes();
        registerModeTypes();
        registerLevelFlowTypes();
        Log::clear();
        // Named as the parking scene, so Restart reloads the fixture's "Parking".
        engine.loadSceneFromJson(Json{{"name", "Parking"}, {"objects", Json::array()}}, "parking.json");
        // The index names the key that the stars are stored under, so 4 gives "p_4". It and the
        // crash flag below are static and may hold values from an earlier test.
        Level_Park::selectedLeveL_park = 4;
        CollisionDetect::gameOver = false;
        car = GameObject::Create("Car_0 (1)");
        body = car->AddComponent<Rigidbody>();
        // There is no ground in this level. Without gravity, a car placed with zero velocity stays
        // where it is and counts as stopped.
        body->setUseGravity(false);
        car->AddComponent<BoxCollider>();
        GameObject::Create("finish")->transform()->setPosition({10, 0, 20});
        if (pinTimer >= 0)
            GameObject::Create("pin")->AddComponent<DestroyPin>()->timer = pinTimer;
        if (reward >= 0)
            GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = reward;
        // Panels start hidden, so an active one proves that the manager showed it.
        auto panel = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        finishPanel = panel("Levelfinish");
        failPanel = panel("Gameover");
        crashed = panel("reasonCrashed");
        timeUp = panel("reasonTime");
        // The three star objects share one name and are told apart only by their place in the
        // vector: a finish with two stars shows index 1.
        for (int i = 0; i < 3; ++i)
            stars.push_back(panel("star"));
        controls = GameObject::Create("Control");
        GameObject* barObject = GameObject::Create("timeBar");
        bar = barObject->AddComponent<Image>();
        bar->setFillAmount(1);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The manager's fields are filled before the frame below, in which its start reads them.
        gm->car = car;
        gm->Levelfinish = finishPanel;
        gm->Gameover = failPanel;
        gm->reasonCrashed = crashed;
        gm->reasonTime = timeUp;
        gm->Control = controls;
        gm->time = bar;
        for (GameObject* s : stars)
            gm->stars.push_back(s);
        gm->giveMoney = GameObject::Create("money")->AddComponent<Text>();
        // The car is still at the origin here, far from the spot at (10, 0, 20), so this frame
        // starts the manager without finishing the level.
        engine.frame();  // Start
    }
    // Moving the transform does not by itself stop the body, so the velocity is cleared too. A
    // test that wants a rolling car has to set the velocity after this call.
    void placeCar(float x, float z) {
        car->transform()->setPosition({x, 0, z});
        body->setVelocity({0, 0, 0});
    }
};

// The first fixture ends with its block, so its pin and reward cannot be found by the second
// manager, which has to use its defaults.
TEST(GameManager, StartTakesTheLevelsTimeLimitAndRewardOrTheDefaults) {
    {
        ParkingFixture f(30, 250);
        EXPECT_FLOAT_EQ(f.gm->timer, 30);
        EXPECT_EQ(f.gm->levelMoney, 250);
        EXPECT_TRUE(f.gm->boolCheck);
        EXPECT_EQ(f.gm->finish.get(), GameObject::Find("finish"));
    }
    ParkingFixture f;
    EXPECT_FLOAT_EQ(f.gm->timer, 90);
    EXPECT_EQ(f.gm->levelMoney, 100);
}

// Of a 30 s limit, 25 s left earns three stars, 20 s two, and both 6 s and 0.5 s one: the lowest
// grade still counts as a finish.
TEST(GameManager, StoppingOnTheSpotFinishesWithStarsByTheTimeLeft) {
    struct Case {
        float secondsLeft;
        int stars;
    };
    for (Case c : {Case{25, 3}, Case{20.0f, 2}, Case{6.0f, 1}, Case{0.5f, 1}}) {
        ParkingFixture f(30, 250);
        VehicleStandardInput::gaz = 1;
        steer::wheelAngle = 200;
        // `timer2` holds the seconds left. Writing it directly spares the test from running up to
        // 29.5 s of frames for each case.
        f.gm->timer2 = c.secondsLeft;
        f.placeCar(10.5f, 20.7f);  // 0.5 off in x, 0.7 in z: inside the square
        f.engine.frame();
        EXPECT_TRUE(f.finishPanel->activeSelf()) << c.secondsLeft;
        EXPECT_FALSE(f.gm->boolCheck);
        // The stored number is the grade itself, from 1 to 3, so 0 can stand for a level that was
        // not finished.
        EXPECT_EQ(Prefs::GetInt("p_4", 0), c.stars) << c.secondsLeft;
        // Exactly one star panel is active, at index `stars - 1`; the lower ones are not lit along
        // with it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.stars[size_t(i)]->activeSelf(), i == c.stars - 1);
        // The default here is 0, so the expected sum also proves that the balance was written, and
        // that a player with nothing stored starts from 17500.
        EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 250);
        EXPECT_EQ(f.gm->giveMoney->text, "250");
        EXPECT_EQ(VehicleStandardInput::gaz, 0) << "the level's end lets go of the pedals";
        EXPECT_EQ(steer::wheelAngle, 0);
        EXPECT_FALSE(f.controls->activeSelf());
        // The car still stands on the spot in these frames, so only the cleared `boolCheck` keeps
        // the finish from being paid again.
        f.engine.runFrames(10);
        EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 250) << "paid once";
    }
}

// The spot is tested on each axis by itself: 0.85 off in x is outside, though z is exact, while
// 0.6 off on both is inside. A test by straight distance would treat the two nearly alike.
TEST(GameManager, OutsideTheSquareOrStillRollingDoesNotFinish) {
    ParkingFixture f;
    f.placeCar(10.85f, 20);
    f.engine.frame();
    EXPECT_FALSE(GameManager::EndGameState);
    EXPECT_FALSE(f.finishPanel->activeSelf());
    f.placeCar(10.6f, 20.6f);  // inside the square, though 0.85 from the centre as the crow flies
    // The velocity comes after `placeCar`, which would otherwise set it back to zero.
    f.body->setVelocity({1, 0, 0});
    f.engine.frame();
    // `EndGameState` only tells that the car is within the square. Finishing needs that and a car
    // at rest.
    EXPECT_TRUE(GameManager::EndGameState);
    EXPECT_FALSE(f.finishPanel->activeSelf()) << "rolling across the spot does not finish";
    // The car has rolled on for a frame, so it is put back as well as stopped.
    f.placeCar(10.6f, 20.6f);
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
}

// The stored grade is the better of the old and the new one, while the panel shows the new one.
// With 3 stored and 10 s left, the finish earns 2: the panel shows two stars and the key stays at
// 3.
TEST(GameManager, AReplayKeepsTheBestStarsAndPaysAgain) {
    struct Case {
        int before;  // stars stored earlier; 0: never finished
        float secondsLeft;
        int stored;
        int shown;
    };
    // clang-format off
    for (Case c : {Case{3, 10, 3, 2}, Case{1, 25, 3, 3}, Case{0, 10, 2, 2}, Case{2, 3, 2, 1}}) {
        // clang-format on
        ParkingFixture f(30, 250);
        // A 0 writes nothing, so that case runs with the key absent, as on a first play.
        if (c.before)
            Prefs::SetInt("p_4", c.before);
        f.gm->timer2 = c.secondsLeft;
        f.placeCar(10, 20);
        f.engine.frame();
        EXPECT_EQ(Prefs::GetInt("p_4", 0), c.stored) << c.before << " then " << c.secondsLeft << " s left";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.stars[size_t(i)]->activeSelf(), i == c.shown - 1) << "the panel grades this finish";
        EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 250) << "the reward is paid on every finish";
    }
}

TEST(GameManager, FailsOnTimeUpOrCrashAndTheCrashReasonWins) {
    {
        ParkingFixture f(1);
        // The car is kept off the spot, because a finish in the same frame would take precedence
        // over the failure.
        f.placeCar(0, 0);
        // One frame more than the 60 that make up the 1 s limit.
        f.engine.runFrames(61);
        EXPECT_TRUE(f.failPanel->activeSelf());
        EXPECT_TRUE(f.timeUp->activeSelf());
        EXPECT_FALSE(f.crashed->activeSelf());
        EXPECT_FALSE(f.gm->boolCheck);
        EXPECT_FALSE(Prefs::HasKey("p_4")) << "nothing is stored on failure";
        EXPECT_FALSE(Prefs::HasKey("money"));
    }
    ParkingFixture f;
    f.placeCar(0, 0);
    // An empty bar and a crash are both due in the next frame, so the crash has to be tested first
    // for only its reason to show.
    f.bar->setFillAmount(0);
    CollisionDetect::gameOver = true;
    f.engine.frame();
    EXPECT_TRUE(f.failPanel->activeSelf());
    EXPECT_TRUE(f.crashed->activeSelf());
    EXPECT_FALSE(f.timeUp->activeSelf());
    CollisionDetect::gameOver = false;
}

// The finish has to be decided before the failure, and it must end the frame's checks; otherwise
// both panels would open over each other.
TEST(GameManager, AFinishAndACrashInOneFrameShowOnlyTheFinish) {
    ParkingFixture f;
    f.placeCar(10, 20);
    CollisionDetect::gameOver = true;
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
    CollisionDetect::gameOver = false;
}

// One second of a 10 s limit leaves 0.9 of the bar and 9 s. The 120 frames at time scale 0 must
// take nothing more, so the clock has to count scaled time.
TEST(GameManager, TheClockStandsStillWhilePaused) {
    ParkingFixture f(10);
    f.placeCar(0, 0);
    f.engine.runFrames(60);
    EXPECT_NEAR(f.bar->fillAmount(), 0.9f, 0.01f);
    Time::setTimeScale(0);
    f.engine.runFrames(120);
    EXPECT_NEAR(f.bar->fillAmount(), 0.9f, 0.01f);
    EXPECT_NEAR(f.gm->timer2, 9.0f, 0.05f);
    // The scale is set through `Time` and not on the fixture, so the test puts it back itself.
    Time::setTimeScale(1);
}

TEST(GameManager, NextLevelAndTheOtherWaysOut) {
    struct Case {
        int index;
        const char* scene;
        int after;
    };
    for (Case c : {Case{39, "Menu", 39}, Case{5, "Parking", 6}}) {
        ParkingFixture f;
        // The index is set after the fixture is built, since its constructor writes 4. From 39,
        // the last level, the way on is the menu and the index stays.
        Level_Park::selectedLeveL_park = c.index;
        f.gm->NextLevel();
        // The scene change waits for the next frame, so the active scene can be read only after
        // it.
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, c.scene);
        EXPECT_FALSE(Log::contains("content error")) << "the next scene loads whole";
        EXPECT_EQ(Level_Park::selectedLeveL_park, c.after);
    }
    ParkingFixture f;
    f.gm->LevelSelect();
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().buildIndex, 2);
}

TEST(GameManager, WithoutNetworkTheRewardButtonsAreDisabled) {
    ParkingFixture f;
    // The fixture leaves both buttons unset, and they are added here after the start. The two
    // methods are then called directly, without a finish.
    f.gm->bonus = GameObject::Create("bonus")->AddComponent<Button>();
    f.gm->win = GameObject::Create("win")->AddComponent<Button>();
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    f.gm->NetConnetBonus();
    EXPECT_TRUE(f.gm->bonus->interactable);
    // The network state is read at the moment of the call: the same button that was just enabled
    // goes off on the second call.
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    f.gm->NetConnetBonus();
    f.gm->NetConnetWin();
    EXPECT_FALSE(f.gm->bonus->interactable);
    EXPECT_FALSE(f.gm->win->interactable);
    // An empty optional lifts the override, which would otherwise outlast the fixture.
    Application::setInternetReachabilityOverride(std::nullopt);
}

}  // namespace
}  // namespace oto
