// Level buttons: the chosen level goes into the mode's index and the right scene loads.
#include <gtest/gtest.h>

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/mode_table.h"
#include "game/level_flow/scene_button.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/level_flow/ui_clicks.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Presses the level buttons of a fixture scene through the registry and checks the index, mode
// flags and scene that result, then covers the back key, the back arrow, the parity rule of the
// shared scenes and the wiring of the click sound. A press asks for a scene and the next engine
// frame carries the load out, so the active scene is read after frame(). Chosen levels and mode
// flags are static and outlive an engine, so SelectionFixture gives them known values before it
// loads the buttons, whose creation changes them again.
struct SelectionFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    SelectionFixture() {
        registerLevelFlowTypes();
        ModeFlags::checkpoint = ModeFlags::career = false;
        // 5 is neither the reset value -1 nor an index that a press case expects, so a button that
        // fails to reset or store its index shows up.
        Level_Career::selectedLeveL_career = Level_Cp::selectedLeveL_cp = Level_Lap::selectedLeveL_lap =
            Level_Park::selectedLeveL_park = Level_Ramps::selectedLeveL_ramps = 5;
        // EXPECT is used because a fatal ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(engine.loadSceneNow("scenes/buttons.json"));
    }
    // Presses the button's Bas through the registry, as the button's wiring does.
    void press(const std::string& path) {
        GameObject* go = engine.find(path);
        // A failed ASSERT leaves press() but not the calling test, which runs on to its own
        // checks.
        ASSERT_NE(go, nullptr) << path;
        // Relies on the level button being second in the object's component list; the press test
        // checks this through the type name's "Level_" prefix.
        Component* button = go->components()[1].get();
        ASSERT_TRUE(Registry::get().invoke(*button, "Bas", nullptr));
    }
};

TEST(LevelButtons, CreatingButtonsResetsTheirIndexAndSetsTheModeFlags) {
    SelectionFixture f;
    for (int i :
         {Level_Career::selectedLeveL_career, Level_Cp::selectedLeveL_cp, Level_Lap::selectedLeveL_lap,
          Level_Park::selectedLeveL_park, Level_Ramps::selectedLeveL_ramps})
        EXPECT_EQ(i, -1);
    // The checkpoint button came after the career ones in the file: its flags win.
    EXPECT_TRUE(ModeFlags::checkpoint);
    EXPECT_FALSE(ModeFlags::career);
}

// One button and what its press must leave behind. The index is a pointer to the mode's static, so
// it can still be read after the button's scene is gone.
struct PressCase {
    const char* button;
    const char* scene;
    int* index;
    int expected;
};

// A button's number becomes a zero-based index: "Buttons/40" stores 39. Career levels 1 and 2
// store 0 and 1 and so land in different shared scenes. "Back" has no number, so the -1 set when
// the buttons were created remains.
TEST(LevelButtons, PressRecordsTheLevelAndLoadsItsScene) {
    const PressCase cases[] = {
        {"Buttons/1", "Free_1", &Level_Career::selectedLeveL_career, 0},
        {"Buttons/2", "Free_0", &Level_Career::selectedLeveL_career, 1},
        {"Buttons/7", "Free_1", &Level_Cp::selectedLeveL_cp, 6},
        {"Buttons/40", "Parking", &Level_Park::selectedLeveL_park, 39},
        {"Buttons/12", "Lap", &Level_Lap::selectedLeveL_lap, 11},
        {"Buttons/3", "Ramp", &Level_Ramps::selectedLeveL_ramps, 2},
        {"Buttons/Back", "Parking", &Level_Park::selectedLeveL_park, -1},  // not a number: index stays
    };
    for (const PressCase& c : cases) {
        SelectionFixture f;
        f.press(c.button);
        // Has to be checked before frame(), which replaces the scene that holds the Loading
        // object.
        EXPECT_TRUE(f.engine.find("Loading")->activeSelf()) << c.button;
        EXPECT_EQ(f.engine.find(c.button)->components()[1]->typeName().rfind("Level_", 0), 0u);
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, c.scene) << c.button;
        EXPECT_EQ(*c.index, c.expected) << c.button;
    }
}

TEST(LevelButtons, EnteringCareerAfterCheckpointFlipsTheFlagsAndLeavesTheCheckpointIndex) {
    Engine engine;
    test::InstalledSystems systems{engine};
    registerLevelFlowTypes();
    ModeFlags::checkpoint = true;
    ModeFlags::career = false;
    Level_Cp::selectedLeveL_cp = -1;  // the menu reset it on the way back
    // No frame follows, so the flags have to change while the component is being added.
    GameObject::Create("1")->AddComponent<Level_Career>();
    EXPECT_TRUE(ModeFlags::career);
    EXPECT_FALSE(ModeFlags::checkpoint);
    EXPECT_EQ(Level_Cp::selectedLeveL_cp, -1);
}

TEST(LevelButtons, BackKeyReturnsToTheMenu) {
    SelectionFixture f;
    f.engine.frame();
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = KeyCode::Escape;
    e.down = true;
    inputSystem().push(e);
    f.engine.frame();  // the key goes down in this frame's input phase; Update asks for the menu
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().buildIndex, Scenes::menu);
    EXPECT_EQ(f.engine.activeScene().name, "Menu");
}

TEST(LevelButtons, TheBackArrowOpensItsSceneWhenWiredByName) {
    SelectionFixture f;
    f.engine.frame();
    // No target is set on the component, so the test also fixes its default destination, the menu.
    SceneButton* back = GameObject::Create("Back")->AddComponent<SceneButton>();
    ASSERT_TRUE(Registry::get().invoke(*back, "Open", nullptr));
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().buildIndex, Scenes::menu);
}

// Even indices play in Free_1 and odd ones in Free_0. The index counts from 0, so level 40 is
// index 39 and gets Free_0.
TEST(SceneCatalogue, ParityRuleAlternatesTheSharedScenes) {
    EXPECT_EQ(Scenes::careerOrCheckpointScene(0), "Free_1");
    EXPECT_EQ(Scenes::careerOrCheckpointScene(1), "Free_0");
    EXPECT_EQ(Scenes::careerOrCheckpointScene(2), "Free_1");
    EXPECT_EQ(Scenes::careerOrCheckpointScene(39), "Free_0");
}

}  // namespace
}  // namespace oto

namespace oto {
namespace {

// The click sound's wiring: buttons made at any time are wired once each, a button made after one
// was destroyed included (it may sit where the old one was in memory).
TEST(UiClicksWiring, ButtonsMadeLaterAndAfterOthersWentAreWiredOnceEach) {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    registerLevelFlowTypes();
    registerUiTypes();
    UiClicks* clicks = GameObject::Create("Canvas")->AddComponent<UiClicks>();
    auto button = [](const std::string& name) { return GameObject::Create(name)->AddComponent<Button>(); };
    button("First");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine.frame();
    };
    frames(2);
    EXPECT_EQ(clicks->wired, 1);
    for (int round = 0; round < 3; ++round) {
        // Round 0 removes "First" and later rounds remove the "Next" of the round before, so one
        // button is alive at a time.
        Destroy(GameObject::Find(round == 0 ? "First" : "Next"));
        // This frame lets the destroyed button go before its successor is created, which makes
        // reuse of its memory possible.
        frames(1);
        button("Next");
        frames(31);  // within half a second
        // The counter adds up wirings and not living buttons: it reads 2, 3 and 4 over the rounds
        // although one button exists.
        EXPECT_EQ(clicks->wired, 2 + round) << "round " << round;
        const int before = clicks->clicks;
        GameObject::Find("Next")->GetComponent<Button>()->Press();
        // One press must add exactly one click; a button wired twice would add two.
        EXPECT_EQ(clicks->clicks, before + 1) << "the new button plays no click";
    }
    frames(90);
    EXPECT_EQ(clicks->wired, 4) << "nothing new: nothing more wired";
}

}  // namespace
}  // namespace oto
