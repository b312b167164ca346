// The in-level menu: pause and continue, the ways out of a level (at once or through the loading
// panel), next and skip by the career/checkpoint scene parity, and the advertising at level start.
#include <functional>

#include "game/level_flow/mode_table.h"
#include "game/missions/collision_detect.h"
#include "game/modes/game_manager.h"
#include "game/player_data/pref_keys.h"
#include "in_level_test_support.h"
#include "platform/core/prefs.h"
#include "platform/physics/physics.h"

namespace oto::test {
namespace {

TEST(GameUImanagement, PauseStopsTheLevelClockAndTheCarAndContinueRestoresThemAndTheControls) {
    registerPhysicsTypes();
    registerModeTypes();
    LevelScene f({.scene = "Parking", .start = false});
    GameManager::EndGameState = false;
    CollisionDetect::gameOver = false;
    GameObject* car = GameObject::Create("Car_0 (1)");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    car->AddComponent<BoxCollider>();
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->car = car;
    gm->Control = f.controls;
    f.engine.frame();
    body->setVelocity({0, 0, 5});
    f.engine.runFrames(30);

    f.ui->newPause();
    EXPECT_TRUE(f.pausePanel->activeSelf());
    EXPECT_FALSE(f.controls->activeSelf());
    EXPECT_TRUE(f.paused());
    const float clock = gm->timer2;
    const Vector3 where = car->transform()->position();
    f.engine.runFrames(120);
    EXPECT_FLOAT_EQ(gm->timer2, clock) << "the level clock stands still";
    EXPECT_NEAR(Vec3::Distance(car->transform()->position(), where), 0, 1e-4f) << "the car stands still";

    f.ui->newPauseToCont();
    EXPECT_FALSE(f.pausePanel->activeSelf());
    EXPECT_TRUE(f.controls->activeSelf());
    EXPECT_TRUE(f.running());
    f.engine.runFrames(60);
    EXPECT_NEAR(gm->timer2, clock - 1, 0.05f);
    EXPECT_NEAR(car->transform()->position().z - where.z, 5, 0.3f);
}

TEST(GameUImanagement, StartHandsThePausePanelToTheInCarPanelAndAsksForTheLevelStartAds) {
    LevelScene f({.start = false});
    f.ads->isPaused = true;  // as after a banner was shown
    f.engine.frame();
    EXPECT_EQ(f.panel->pauseObje.get(), f.pausePanel);
    EXPECT_FALSE(f.ads->isPaused) << "the top banner was hidden";
    int hideMiddle = LevelScene::logIndex("HideMiddleBanner");
    int notReady = LevelScene::logIndex("Interstitial ad is not ready yet.");
    int shown = LevelScene::logIndex("Showing interstitial ad.");
    ASSERT_GE(hideMiddle, 0);
    ASSERT_TRUE(notReady >= 0 || shown >= 0) << "an interstitial was asked for";
    EXPECT_LT(hideMiddle, notReady >= 0 ? notReady : shown) << "banners are hidden before the interstitial";
}

TEST(GameUImanagement, TheTopBannerIsHiddenAgainAfterSixSecondsOfGameTime) {
    LevelScene f;
    f.ads->isPaused = true;  // a banner that showed itself after the level started
    f.engine.runSeconds(5.9);
    EXPECT_TRUE(f.ads->isPaused);
    f.ui->newPause();
    f.engine.runSeconds(10);
    EXPECT_TRUE(f.ads->isPaused) << "the wait is game time: it holds while paused";
    f.ui->newPauseToCont();
    f.engine.runSeconds(0.2);
    EXPECT_FALSE(f.ads->isPaused);
}

TEST(GameUImanagement, ALevelWithoutAdManagerOrInCarPanelStillStarts) {
    LevelScene f({.withAds = false, .withPanel = false});
    EXPECT_TRUE(Log::contains("no in-car panel", LogLevel::Warning));
    Level_Cp::selectedLeveL_cp = 0;
    f.engine.runSeconds(7);  // the banner step after 6 s finds no ad manager
    f.ui->NextLevel("Cp");
    f.engine.frame();
    EXPECT_EQ(f.sceneName(), "Free_0");
}

// Operations that change scene at once. Every one starts from the paused game and must leave it
// running: the time scale and the audio pause survive the load.
TEST(GameUImanagement, NextSkipAndRestartLoadTheLevelSceneByParityOrTheMenuAfterTheLast) {
    struct Case {
        const char* what;
        std::function<void(GameUImanagement&)> op;
        int career, cp;            // indices before
        const char* scene;         // scene loaded
        int careerAfter, cpAfter;  // indices after
    };
    const Case cases[] = {
        {"NextLevel Career on level 4", [](auto& u) { u.NextLevel("Career"); }, 3, 7, "Free_1", 4, 7},
        {"NextLevel Career on level 40", [](auto& u) { u.NextLevel("Career"); }, 39, 7, "Menu", 39, 7},
        {"NextLevel Cp on level 1", [](auto& u) { u.NextLevel("Cp"); }, 5, 0, "Free_0", 5, 1},
        {"NextLevel Cp on level 40", [](auto& u) { u.NextLevel("Cp"); }, 5, 39, "Menu", 5, 39},
        {"NextLevel_Career on level 4", [](auto& u) { u.NextLevel_Career(); }, 3, 7, "Free_1", 4, 7},
        {"NextLevel_Career on level 40", [](auto& u) { u.NextLevel_Career(); }, 39, 7, "Menu", 39, 7},
        {"NextLevelCP on level 1", [](auto& u) { u.NextLevelCP(); }, 5, 0, "Free_0", 5, 1},
        {"NextLevelCP on level 40", [](auto& u) { u.NextLevelCP(); }, 5, 39, "Menu", 5, 39},
        {"SkipLevel Cp on level 2", [](auto& u) { u.SkipLevel("Cp"); }, 5, 1, "Free_1", 5, 2},
        {"SkipLevel Cp on level 40", [](auto& u) { u.SkipLevel("Cp"); }, 5, 39, "Menu", 5, 39},
        {"SkipLevel Career on level 1", [](auto& u) { u.SkipLevel("Career"); }, 0, 7, "Free_0", 1, 7},
        {"SkipLevel Career on level 40", [](auto& u) { u.SkipLevel("Career"); }, 39, 7, "Menu", 39, 7},
        {"Restart on level 6", [](auto& u) { u.Restart(); }, 5, 2, "Free_0", 5, 2},
        {"Restart on level 9", [](auto& u) { u.Restart(); }, 8, 3, "Free_1", 8, 3},
        {"NextLevel with an unknown mode restarts the career level", [](auto& u) { u.NextLevel("Lap"); }, 6,
         2, "Free_1", 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelScene f({.scene = "Parking"});
        Level_Career::selectedLeveL_career = c.career;
        Level_Cp::selectedLeveL_cp = c.cp;
        f.ui->newPause();
        c.op(*f.ui);
        EXPECT_TRUE(f.engine.hasPendingLoad()) << "loads at once, no loading wait";
        EXPECT_TRUE(f.running());
        f.engine.frame();
        EXPECT_EQ(f.sceneName(), c.scene);
        EXPECT_NE(GameObject::Find(std::string("marker_") + c.scene), nullptr);
        if (std::string(c.scene) == "Menu") {
            EXPECT_EQ(f.engine.activeScene().buildIndex, 0);
        }
        EXPECT_EQ(Level_Career::selectedLeveL_career, c.careerAfter);
        EXPECT_EQ(Level_Cp::selectedLeveL_cp, c.cpAfter);
        for (int i = 0; i < 40; ++i) {
            EXPECT_FALSE(Prefs::HasKey(PrefKeys::indexed(PrefKeys::careerResult, i))) << i;
            EXPECT_FALSE(Prefs::HasKey(PrefKeys::indexed(PrefKeys::checkpointResult, i))) << i;
        }
    }
    EXPECT_TRUE(Log::contains("unknown mode \"Lap\"", LogLevel::Warning));
}

TEST(GameUImanagement, SkipLevelWithAnUnknownModeDoesNothing) {
    LevelScene f({.scene = "Parking"});
    Level_Career::selectedLeveL_career = 4;
    Level_Cp::selectedLeveL_cp = 4;
    f.ui->newPause();
    f.ui->SkipLevel("career");  // names are exact
    EXPECT_FALSE(f.engine.hasPendingLoad());
    EXPECT_TRUE(f.paused()) << "nothing happened, so the game stays paused";
    f.engine.frame();
    EXPECT_EQ(f.sceneName(), "Parking");
    EXPECT_NE(GameObject::Find("UIManager"), nullptr);
    EXPECT_EQ(Level_Career::selectedLeveL_career, 4);
    EXPECT_EQ(Level_Cp::selectedLeveL_cp, 4);
    EXPECT_TRUE(Log::contains("unknown mode \"career\"", LogLevel::Warning));
}

// Every mode of the mode table through the in-level next and skip buttons, called with the name its
// buttons pass (or, for a mode the in-level menu does not know, its own name): the modes played in
// "Free_0"/"Free_1" move on from levels 1, 2 and 40; the others are not skipped and keep their level.
TEST(GameUImanagement, NextAndSkipFollowEachModesRow) {
    struct After {
        int from;
        const char* scene;
        int index;
    };
    const After shared[] = {
        {0, "Free_0", 1}, {1, "Free_1", 2}, {Scenes::lastLevel, "Menu", Scenes::lastLevel}};
    using Op = void (GameUImanagement::*)(const std::string&);
    for (Op op :
         {static_cast<Op>(&GameUImanagement::SkipLevel), static_cast<Op>(&GameUImanagement::NextLevel)}) {
        const bool skip = op == static_cast<Op>(&GameUImanagement::SkipLevel);
        for (const ModeRow* row : Modes::all) {
            for (const After& a : shared) {
                SCOPED_TRACE(std::string(skip ? "SkipLevel " : "NextLevel ") + row->name + " from index " +
                             std::to_string(a.from));
                LevelScene f({.scene = "Parking"});
                Modes::clearSelectedLevels();
                if (row->selectedLevel)
                    *row->selectedLevel = a.from;
                (f.ui->*op)(row->inLevelName ? row->inLevelName : row->name);
                if (!row->inLevelName) {
                    // Unknown to the in-level menu: skip does nothing, next restarts the career level.
                    EXPECT_EQ(f.engine.hasPendingLoad(), !skip);
                    if (row->selectedLevel) {
                        EXPECT_EQ(*row->selectedLevel, a.from);
                    }
                    continue;
                }
                ASSERT_EQ(row->skippable, true);
                ASSERT_TRUE(f.engine.hasPendingLoad());
                f.engine.frame();
                EXPECT_EQ(f.sceneName(), a.scene);
                EXPECT_EQ(*row->selectedLevel, a.index);
            }
        }
    }
}

// Menu and NormalRestart keep the loading panel up for 7 real seconds first. The level stands still
// under it (a paused level included: the pause panel goes), and the next scene runs at normal speed.
TEST(GameUImanagement, MenuShowsTheLoadingPanelForSevenSecondsThenLoadsTheMenuAtNormalSpeed) {
    LevelScene f;
    f.ui->newPause();
    f.ui->Menu();
    EXPECT_TRUE(f.loadingPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "nothing in the level moves under the loading panel";
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FALSE(f.engine.hasPendingLoad());
    f.engine.runSeconds(6.9);
    EXPECT_EQ(f.sceneName(), "Free_1");
    EXPECT_TRUE(f.loadingPanel->activeSelf());
    f.engine.runSeconds(0.2);
    EXPECT_EQ(f.sceneName(), "Menu");
    EXPECT_EQ(f.engine.activeScene().buildIndex, 0);
    EXPECT_TRUE(f.running());
}

TEST(GameUImanagement, NormalRestartReloadsTheActiveSceneByNameAfterSevenSeconds) {
    for (const char* scene : {"Parking", "Free_0"}) {
        SCOPED_TRACE(scene);
        LevelScene f({.scene = scene});
        Level_Career::selectedLeveL_career = 2;  // would be "Free_1" by parity: not used here
        f.ui->newPause();
        f.ui->NormalRestart();
        EXPECT_TRUE(f.loadingPanel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        f.engine.runSeconds(6.9);
        EXPECT_NE(GameObject::Find("UIManager"), nullptr) << "not reloaded yet";
        f.engine.runSeconds(0.2);
        EXPECT_EQ(f.sceneName(), scene);
        EXPECT_EQ(GameObject::Find("UIManager"), nullptr) << "the scene was loaded afresh";
        EXPECT_NE(GameObject::Find(std::string("marker_") + scene), nullptr);
        EXPECT_TRUE(f.running());
        EXPECT_EQ(Level_Career::selectedLeveL_career, 2);
    }
}

// Pause, then Restart: the car that was rolling when the player paused stays where it is for the
// whole wait, and neither the pause panel nor the controls come back under the loading panel.
TEST(GameUImanagement, UnderTheLoadingPanelTheLevelStandsStill) {
    registerPhysicsTypes();
    LevelScene f;
    GameObject* car = GameObject::Create("car");
    Rigidbody* body = car->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    f.engine.frame();
    body->setVelocity({0, 0, 5});
    f.engine.runSeconds(0.5);
    const float rolled = car->transform()->position().z;
    EXPECT_GT(rolled, 1.0f) << "the car rolls while the level runs";
    f.ui->newPause();
    f.ui->NormalRestart();
    EXPECT_FALSE(f.pausePanel->activeSelf());
    EXPECT_FALSE(f.controls->activeSelf());
    f.engine.runSeconds(6.5);
    EXPECT_FLOAT_EQ(car->transform()->position().z, rolled);
    EXPECT_TRUE(f.loadingPanel->activeSelf());
}

}  // namespace
}  // namespace oto::test
