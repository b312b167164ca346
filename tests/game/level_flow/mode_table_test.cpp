// The mode table, row by row: what the menu opens, which scene plays levels 1, 2 and 40, where the
// next level and the skip lead, where the result is kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/level_flow/mode_table.h"
#include "platform/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Checks the mode table against kCases, where the expected values are written out by hand, one
// ModeCase per mode. The first test checks that the rows are distinct and consistent in
// themselves; the others take them through the menu, restart, next level, level select and
// entering a selection, and compare scene, index, flags or result key. Calls that change the scene
// only ask for it, and TableFixture::settle() then runs the frame that loads it. Flags and chosen
// levels are static, so the fixture clears them first.
struct ModeCase {
    const ModeRow* row;
    const char* menuOpens;    // scene its menu button loads
    bool* flag;               // raised on the way there; null: none
    const char* scene[3];     // level scene of index 0, 1 and 39; null: no levels
    const char* resultKey0;   // result key of index 0; null: none
    const char* levelSelect;  // what its managers' LevelSelect opens; null: none
    bool skippable;
};

// clang-format off
const ModeCase kCases[] = {
    {&Modes::parking,    "ParkingSelect",    nullptr,                {"Parking", "Parking", "Parking"}, "p_0",      "ParkingSelect",    false},
    {&Modes::career,     "CareerSelect",     &ModeFlags::career,     {"Free_1",  "Free_0",  "Free_0"},  "career_0", "CareerSelect",     true},
    {&Modes::checkpoint, "CheckpointSelect", &ModeFlags::checkpoint, {"Free_1",  "Free_0",  "Free_0"},  "cp_0",     "CheckpointSelect", true},
    {&Modes::lap,        "LapSelect",        nullptr,                {"Lap",     "Lap",     "Lap"},     "lap_0",    "LapSelect",        false},
    {&Modes::ramp,       "RampSelect",       nullptr,                {"Ramp",    "Ramp",    "Ramp"},    "ramps_0",  "RampSelect",       false},
    {&Modes::freeDrive,  "FreeMap",          nullptr,                {nullptr,   nullptr,   nullptr},   nullptr,    nullptr,            false},
    {&Modes::night,      "Night",            nullptr,                {nullptr,   nullptr,   nullptr},   nullptr,    nullptr,            false},
    {&Modes::drift,      "Drift",            nullptr,                {nullptr,   nullptr,   nullptr},   nullptr,    "CareerSelect",     false},
    {&Modes::stunt,      "Stunt",            nullptr,                {nullptr,   nullptr,   nullptr},   nullptr,    "CareerSelect",     false},
    {&Modes::race,       "Race",             nullptr,                {nullptr,   nullptr,   nullptr},   nullptr,    nullptr,            false},
};
// clang-format on
constexpr int kIndices[3] = {0, 1, Scenes::lastLevel};

struct TableFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    // Types are registered before a test loads a scene; clearing flags and levels removes what an
    // earlier case left behind.
    TableFixture() {
        registerLevelFlowTypes();
        Modes::clearModeFlags();
        Modes::clearSelectedLevels();
    }
    const std::string& scene() { return engine.activeScene().name; }
    // Loads what has been asked for.
    void settle() {
        // A restart ends in the scene it began in, so without this check a call that asked for
        // nothing would look like a success.
        EXPECT_TRUE(engine.hasPendingLoad());
        engine.frame();
    }
};

TEST(ModeTable, EveryModeAppearsOnceWithItsOwnButtonAndNames) {
    // Equal counts, together with the check at the end that each case's row was seen, mean that no
    // mode lacks a case.
    ASSERT_EQ(std::size(kCases), Modes::count);
    std::set<const ModeRow*> rows;
    std::set<std::string> buttons, inLevelNames;
    for (const ModeRow* row : Modes::all) {
        SCOPED_TRACE(row->name);
        // insert() returns false in second when the value is already in the set, which is how a
        // duplicate is noticed.
        EXPECT_TRUE(rows.insert(row).second);
        EXPECT_TRUE(buttons.insert(row->menuButton).second) << row->menuButton;
        // Some modes have no in-level name; the null must be skipped before it is turned into a
        // std::string.
        if (row->inLevelName) {
            EXPECT_TRUE(inLevelNames.insert(row->inLevelName).second);
            EXPECT_EQ(Modes::byInLevelName(row->inLevelName), row);
        }
        // A mode has levels exactly when it has a selection scene, a selected-level static, a
        // result family and a next-level rule; the parity rule goes with the shared scenes.
        const bool levels = row->selectedLevel != nullptr;
        EXPECT_EQ(levels, row->selectionScene != Scenes::none);
        EXPECT_EQ(levels, row->resultPrefix != nullptr);
        EXPECT_EQ(levels, row->next != NextLevelRule::none);
        EXPECT_EQ(row->levelScene == Scenes::byParity, row->next == NextLevelRule::parityScene);
        // Reads as "skippable implies an in-level name"; a mode that has a name need not be
        // skippable.
        EXPECT_TRUE(!row->skippable || row->inLevelName) << "skip is reached through the in-level name";
    }
    for (const ModeCase& c : kCases)
        EXPECT_TRUE(rows.count(c.row)) << c.row->name;
    // The lookup neither ignores case nor falls back to a default, so a misspelt name gives null.
    EXPECT_EQ(Modes::byInLevelName("career"), nullptr) << "names are exact";
    EXPECT_EQ(Modes::byInLevelName(""), nullptr);
}

TEST(ModeTable, TheMenuOpensTheSelectionSceneOrTheLevelSceneWithTheModeFlagUp) {
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(c.row->name);
        TableFixture f;
        ASSERT_TRUE(f.engine.loadSceneNow("Menu"));
        // Starts from the menu scene, so arriving in the expected scene is a real change.
        Modes::openFromMenu(*c.row);
        f.settle();
        EXPECT_EQ(f.scene(), c.menuOpens);
        if (c.row->selectionScene != Scenes::none) {
            EXPECT_EQ(f.engine.activeScene().buildIndex, c.row->selectionScene);
        }
        // Both flags are compared for each mode, so one without a flag of its own must leave both
        // down.
        EXPECT_EQ(ModeFlags::career, c.flag == &ModeFlags::career);
        EXPECT_EQ(ModeFlags::checkpoint, c.flag == &ModeFlags::checkpoint);
    }
}

TEST(ModeTable, LevelsOneTwoAndFortyPlayInTheModesSceneAndKeepTheirResultKey) {
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(c.row->name);
        if (!c.scene[0]) {
            // Modes without levels return an empty key, and their selectedLevel is null, so the
            // loop must move on before dereferencing it.
            EXPECT_EQ(Modes::resultKey(*c.row), "");
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(kIndices[k]);
            TableFixture f;
            ASSERT_TRUE(f.engine.loadSceneNow(c.scene[k]));  // the level is being played
            *c.row->selectedLevel = kIndices[k];
            EXPECT_EQ(Modes::levelSceneOf(*c.row, kIndices[k]), c.scene[k]);
            // A restart must load the scene of the level being played and keep the chosen index,
            // also at 39, the last one.
            Modes::restartLevel(*c.row);
            f.settle();
            EXPECT_EQ(f.scene(), c.scene[k]);
            EXPECT_EQ(*c.row->selectedLevel, kIndices[k]);
        }
        *c.row->selectedLevel = 0;
        // The key is built from the currently chosen level, hence the reset to 0 just before:
        // career gives career_0.
        EXPECT_EQ(Modes::resultKey(*c.row), c.resultKey0);
    }
}

TEST(ModeTable, NextLevelPlaysTheFollowingLevelAndTheLastGoesBackToTheMenu) {
    for (const ModeCase& c : kCases) {
        if (!c.scene[0])
            continue;
        for (int k = 0; k < 3; ++k) {
            const int from = kIndices[k];
            SCOPED_TRACE(std::string(c.row->name) + " from index " + std::to_string(from));
            TableFixture f;
            ASSERT_TRUE(f.engine.loadSceneNow(c.scene[k]));
            *c.row->selectedLevel = from;
            Modes::nextLevel(*c.row);
            f.settle();
            // After index 39 there is no further level: the menu opens and the index stays at 39
            // instead of moving to 40.
            if (from == Scenes::lastLevel) {
                EXPECT_EQ(f.engine.activeScene().buildIndex, Scenes::menu);
                EXPECT_EQ(*c.row->selectedLevel, from);
            } else {
                // Index 0 → 1 and 1 → 2: the scene of level 2 is that of level 0.
                EXPECT_EQ(f.scene(), c.scene[from == 0 ? 1 : 0]);
                EXPECT_EQ(*c.row->selectedLevel, from + 1);
            }
        }
    }
}

// Level select is a scene of its own in the row and not derived from having levels: drift and
// stunt have none, yet both open CareerSelect.
TEST(ModeTable, OnlyTheSharedSceneModesCanBeSkippedAndLevelSelectOpensTheirSelection) {
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(c.row->name);
        EXPECT_EQ(c.row->skippable, c.skippable);
        if (c.skippable) {
            EXPECT_EQ(Modes::byInLevelName(c.row->inLevelName), c.row);
        }
        // A null here must match Scenes::none in the row; there is then no scene to load.
        if (!c.levelSelect) {
            EXPECT_EQ(c.row->levelSelectScene, Scenes::none);
            continue;
        }
        TableFixture f;
        ASSERT_TRUE(f.engine.loadSceneNow("Menu"));
        SceneManager::LoadScene(c.row->levelSelectScene);
        f.settle();
        EXPECT_EQ(f.scene(), c.levelSelect);
    }
}

TEST(ModeTable, EnteringASelectionResetsItsLevelAndRaisesOnlyItsOwnFlag) {
    for (const ModeCase& c : kCases) {
        if (!c.row->selectedLevel)
            continue;
        SCOPED_TRACE(c.row->name);
        // Starting once from each flag setting shows that a mode's own flag is really set, and the
        // other one lowered, whatever was up before.
        for (bool careerBefore : {false, true}) {
            ModeFlags::career = careerBefore;
            ModeFlags::checkpoint = !careerBefore;
            *c.row->selectedLevel = 12;
            Modes::enterSelection(*c.row);
            // Entering drops the old choice, here 12, so a level has to be chosen again before one
            // can be played.
            EXPECT_EQ(*c.row->selectedLevel, -1);
            if (c.flag) {
                EXPECT_EQ(ModeFlags::career, c.flag == &ModeFlags::career);
                EXPECT_EQ(ModeFlags::checkpoint, c.flag == &ModeFlags::checkpoint);
            } else {
                // Parking, lap and ramp have no flag, and entering them must not lower one that is
                // already up.
                EXPECT_EQ(ModeFlags::career, careerBefore) << "flags left alone";
                EXPECT_EQ(ModeFlags::checkpoint, !careerBefore);
            }
        }
    }
    // No fixture is used in this test, so the flags it has set are cleared by hand for the tests
    // that follow.
    Modes::clearModeFlags();
}

}  // namespace
}  // namespace oto
