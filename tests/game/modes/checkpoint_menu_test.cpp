// The checkpoint run's manager: all points passed finishes the run (the count on the panel, the
// result key, the reward), an empty bar ends it once and writes nothing, a refill gives the whole
// limit again, and the ways out follow the parity rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/localization/localization_service.h"
#include "game/localization/localization_types.h"
#include "game/missions/checkpoint.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_types.h"
#include "game/modes/checkpoint_menu.h"
#include "game/modes/game_manager.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A run built in code: its course's statics as a course of `points` points and a `limit` s clock
// leave them, the panels, the controls, the time bar and an optional reward.
EngineConfig configFor(const char* assets) {
    // The engine takes its config in the fixture's initialiser list, so the folder has to be
    // settled before the constructor body runs. A function can do that with the argument, where an
    // assignment in the body would come too late.
    EngineConfig c;
    c.assetsDir = assets;
    return c;
}

// `engine` is declared before `systems` because members are built in that order and `systems`
// takes the engine. Every pointer below is filled by the constructor, which ends with one frame,
// so a test body starts with a manager that has already run its start.
struct RunFixture {
    Engine engine;
    test::InstalledSystems systems{engine};
    checkpoint_menu* m = nullptr;
    Image* bar = nullptr;
    GameObject *finishPanel, *timeUpPanel, *controls, *hud, *lessonTip, *runTip;
    Text* collected = nullptr;

    // The game's own texts by default; the ways out load the small scenes of the level-flow fixtures.
    explicit RunFixture(int points = 6, int limit = 40, int reward = -1, int index = 4,
                        const char* assets = OTOPARK_ASSETS_DIR)
        : engine(configFor(assets)) {
        registerPhysicsTypes();
        registerUiTypes();
        registerModeTypes();
        registerMissionTypes();
        registerLevelFlowTypes();
        registerLocalizationTypes();
        registerCheckpointMenuTypes();
        Application::setSystemLanguageOverride("English");
        LocalizationService::Instance();
        Log::clear();
        engine.loadSceneFromJson(Json{{"name", "Free_0"}, {"objects", Json::array()}}, "free_0.json");
        // The course statics have to stand before the manager's first frame, which copies the
        // limit into its `timer`. They outlive a fixture, so each one writes them anew. The index
        // also names the result key: 4 gives "cp_4".
        Level_Cp::selectedLeveL_cp = index;
        Checkpoint::time = limit;
        Checkpoint::cp_total = points;
        Checkpoint::cp_point = 0;
        // A negative reward creates no reward object and leaves the manager on its default of 100.
        // A reward of 0 would still create one.
        if (reward >= 0)
            GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = reward;
        auto panel = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        finishPanel = panel("CpFinish");
        timeUpPanel = panel("CpTimeUp");
        hud = panel("CpHud");
        // The two tips begin the opposite way round from what the start must leave: this one
        // active, `runTip` hidden. A start that touched neither would fail the first test.
        lessonTip = GameObject::Create("Tip");  // the loading panel's, as the scene has them
        runTip = panel("TipRun");
        // This object is not handed to the manager with the panels below; the manager has to find
        // it itself and keep it in `ana`.
        controls = GameObject::Create("Control");
        bar = GameObject::Create("timeBar")->AddComponent<Image>();
        bar->setFillAmount(0.25f);  // as the level before left it
        collected = GameObject::Create("Collected")->AddComponent<Text>();
        m = GameObject::Create("gameManager_cp")->AddComponent<checkpoint_menu>();
        // The fields are filled after the component is added but before the first frame. Start
        // runs in that frame, so it already sees the panels, the bar and the texts.
        m->finished = finishPanel;
        m->timeUp = timeUpPanel;
        m->time = bar;
        m->collected = collected;
        m->hud = hud;
        m->lessonTip = lessonTip;
        m->runTip = runTip;
        m->giveMoney = GameObject::Create("money")->AddComponent<Text>();
        // This frame also makes the manager's first check of the points. A course of 0 points
        // therefore has its finish panel up before the constructor returns.
        engine.frame();  // Start
    }
    // The language override is static and would stay in force for later tests in the same process,
    // so the fixture lifts it.
    ~RunFixture() { Application::setSystemLanguageOverride(std::nullopt); }
};

// The inner block destroys the first fixture before the second is built, so two engines do not
// exist side by side.
TEST(CheckpointMenu, StartTakesTheCoursesLimitFillsTheBarAndFindsTheControls) {
    {
        RunFixture none(6, 40);
        EXPECT_EQ(none.m->levelMoney, 100) << "a run without a reward pays 100";
    }
    RunFixture f(6, 40, 750);
    EXPECT_FLOAT_EQ(f.m->timer, 40);
    EXPECT_EQ(f.m->levelMoney, 750);
    EXPECT_EQ(f.m->ana.get(), f.controls) << "found by the name \"Control\"";
    EXPECT_TRUE(f.m->updateCheck);
    EXPECT_TRUE(f.m->zamanDevam);
    EXPECT_TRUE(f.hud->activeSelf()) << "the run's own HUD is up";
    EXPECT_TRUE(f.runTip->activeSelf()) << "the loading panel tells about runs";
    EXPECT_FALSE(f.lessonTip->activeSelf()) << "not about lessons";
    EXPECT_NEAR(f.bar->fillAmount(), 1.0f, 0.01f);
    // At 60 frames a second this is 20 s of a 40 s limit, which leaves a fill of 20 / 40 = 0.5.
    // The constructor's own frame has drained a little as well, hence the tolerances.
    f.engine.runFrames(60 * 20);
    EXPECT_NEAR(f.bar->fillAmount(), 0.5f, 0.01f) << "the bar drains over the limit";
    EXPECT_NEAR(f.m->SecondsLeft(), 20.0f, 0.3f);
}

TEST(CheckpointMenu, PassingTheLastOfSixPointsFinishesWithTheCountTheResultAndTheReward) {
    RunFixture f(6, 40, 750, 4);
    // The default stands for the balance of a player with nothing stored yet. Comparing against
    // this reading makes the test independent of whether the key exists.
    const int moneyBefore = Prefs::GetInt("money", 17500);
    // Both inputs are set to something other than zero, so the zeros expected after the finish
    // prove that the manager released them.
    VehicleStandardInput::gaz = 1;
    steer::wheelAngle = 200;
    // One frame per point shows that the threshold is exact: 5 of 6 leaves the run going, and 6 of
    // 6 ends it in the next frame.
    for (int passed = 1; passed <= 5; ++passed) {
        Checkpoint::cp_point = passed;
        f.engine.frame();
        EXPECT_FALSE(f.finishPanel->activeSelf()) << passed << " of 6";
    }
    Checkpoint::cp_point = 6;
    f.engine.frame();
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_EQ(f.collected->text, "Collected 6");
    // A run stores a plain 1 under its index, with no grade, unlike the stars of a parking level.
    EXPECT_EQ(Prefs::GetInt("cp_4", 0), 1);
    EXPECT_EQ(Prefs::GetInt("money", 17500), moneyBefore + 750);
    EXPECT_EQ(f.m->giveMoney->text, "750");
    EXPECT_FALSE(f.controls->activeSelf()) << "the controls go";
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(steer::wheelAngle, 0);
    EXPECT_FALSE(f.m->updateCheck);
    EXPECT_FALSE(f.timeUpPanel->activeSelf());
    // Paid once, however long the panel stands.
    f.engine.runFrames(60 * 50);
    // Those 50 s are longer than the 40 s limit, so a clock that was still running would have
    // emptied the bar by now.
    EXPECT_EQ(Prefs::GetInt("money", 17500), moneyBefore + 750);
    EXPECT_FALSE(f.timeUpPanel->activeSelf()) << "the clock no longer matters";
}

TEST(CheckpointMenu, AnEmptyBarShowsTheTimeUpPanelOnceAndWritesNothing) {
    RunFixture f(6, 2, 750, 4);
    const int moneyBefore = Prefs::GetInt("money", 17500);
    Checkpoint::cp_point = 3;
    // The limit is 2 s, or 120 frames; five more absorb rounding in the summed frame times.
    f.engine.runFrames(60 * 2 + 5);
    EXPECT_TRUE(f.timeUpPanel->activeSelf());
    EXPECT_FALSE(f.m->updateCheck);
    EXPECT_FALSE(f.m->zamanDevam);
    EXPECT_FALSE(f.controls->activeSelf());
    // The panel is hidden by hand, so a manager that showed it again on a later frame would be
    // caught below.
    f.timeUpPanel->SetActive(false);
    // The last points passed afterwards (or in the very frame the bar ran out) finish nothing.
    Checkpoint::cp_point = 6;
    f.engine.runFrames(60);
    EXPECT_FALSE(f.timeUpPanel->activeSelf()) << "shown once";
    EXPECT_FALSE(f.finishPanel->activeSelf());
    // Reading with a default of 0 cannot tell a stored 0 from a missing key. The `HasKey` check
    // settles that nothing was written.
    EXPECT_EQ(Prefs::GetInt("cp_4", 0), 0);
    EXPECT_FALSE(Prefs::HasKey("cp_4"));
    EXPECT_EQ(Prefs::GetInt("money", 17500), moneyBefore);
}

// Both endings are due in the same frame, so the result depends on which one the manager tests
// first. The bar has to come before the count; the other way round, the run would be paid and
// "cp_4" stored.
TEST(CheckpointMenu, ThePointsPassedInTheFrameTheBarRunsOutDoNotFinishTheRun) {
    RunFixture f(6, 40, 750, 4);
    f.bar->setFillAmount(0);
    Checkpoint::cp_point = 6;
    f.engine.frame();
    EXPECT_TRUE(f.timeUpPanel->activeSelf());
    EXPECT_FALSE(f.finishPanel->activeSelf()) << "one panel: the time ran out first";
    EXPECT_FALSE(Prefs::HasKey("cp_4"));
}

TEST(CheckpointMenu, ARefilledBarGivesTheWholeLimitAgain) {
    RunFixture f(6, 30);
    f.engine.runFrames(60 * 24);
    EXPECT_NEAR(f.m->SecondsLeft(), 6.0f, 0.3f);
    // Only the fill changes here, not the manager's `timer`, so the seconds left have to follow
    // the bar.
    f.bar->setFillAmount(1);  // as a time pickup does
    f.engine.frame();
    EXPECT_NEAR(f.m->SecondsLeft(), 30.0f, 0.1f);
    // By now 44 s have been played against a 30 s limit, but only 20 s since the refill, which
    // leaves about 10 s.
    f.engine.runFrames(60 * 20);
    EXPECT_FALSE(f.timeUpPanel->activeSelf()) << "past the first limit, the refill holds";
}

// With a total of 0, the 0 points passed already meet it. No frame is run here, because the one in
// the constructor is enough.
TEST(CheckpointMenu, ACourseWithoutPointsIsFinishedInTheFirstFrame) {
    RunFixture f(0, 40);
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_EQ(f.collected->text, "Collected 0");
}

// `CollisionDetect::gameOver` fails a parking or lap level, but a run has to go on with the flag
// set. It is static and this fixture does not clear it, so the test resets it at the end.
TEST(CheckpointMenu, KnocksAndRoadRulesDoNotEndARun) {
    RunFixture f(6, 40);
    CollisionDetect::gameOver = true;
    f.engine.runFrames(30);
    EXPECT_TRUE(f.m->updateCheck);
    EXPECT_FALSE(f.timeUpPanel->activeSelf());
    CollisionDetect::gameOver = false;
}

// An even index plays in "Free_1" and an odd one in "Free_0". Going on from index 2 makes it 3 and
// so loads "Free_0", while a restart keeps 2 and loads "Free_1". Index 39 is the last: it leads to
// the menu and stays unchanged.
TEST(CheckpointMenu, TheWaysOutFollowTheParityRule) {
    struct Case {
        const char* what;
        // A pointer to a member function lets one loop call a different way out for each row.
        void (checkpoint_menu::*op)();
        int index;
        const char* scene;
        int after;
    };
    // clang-format off
    for (Case c : {Case{"restart of run 3",   &checkpoint_menu::Restart,     2,  "Free_1",           2},
                   Case{"next from run 3",    &checkpoint_menu::NextLevel,   2,  "Free_0",           3},
                   Case{"next from run 1",    &checkpoint_menu::NextLevel,   0,  "Free_0",           1},
                   Case{"next from run 40",   &checkpoint_menu::NextLevel,   39, "Menu",             39},
                   Case{"restart of run 8",   &checkpoint_menu::Restart,     7,  "Free_0",           7},
                   Case{"level selection",    &checkpoint_menu::LevelSelect, 5,  "CheckpointSelect", 5},
                   Case{"menu",               &checkpoint_menu::Menu,        5,  "Menu",             5}}) {
        // clang-format on
        RunFixture f(6, 40, -1, c.index, OTOPARK_FIXTURES_DIR "/level_flow");
        (f.m->*c.op)();
        // The call only requests the load, which happens in the next frame. Without a pending
        // load, the checks below would have nothing to look at.
        ASSERT_TRUE(f.engine.hasPendingLoad()) << c.what;
        std::string loaded;
        // The listener writes to a local through a reference, so it is removed before `loaded`
        // goes out of scope.
        const int id = f.engine.addSceneLoadedListener([&](Scene& s) { loaded = s.name; });
        f.engine.frame();
        f.engine.removeSceneLoadedListener(id);
        EXPECT_EQ(loaded, c.scene) << c.what;
        EXPECT_EQ(Level_Cp::selectedLeveL_cp, c.after) << c.what;
    }
}

}  // namespace
}  // namespace oto
