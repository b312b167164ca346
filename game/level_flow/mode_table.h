#pragma once
// Every mode of the game, one row each: how the menu opens it, which scene plays its levels, where
// its results are kept, which static holds the chosen level, and how next level and skip move on.
// The menu's mode buttons, the level buttons, the in-level menu (GameUImanagement) and the level
// managers' shared steps read these rows; none of them names a mode's scene or index on its own.
//
// Adding a mode:
//  1. its scenes in scene_catalogue.h (a level-selection scene needs a fixed build position);
//  2. a row below, and the row in `Modes::all` (its menu button is then registered under
//     `menuButton`, and the in-level next/skip buttons find it by `inLevelName`);
//  3. only for a mode with levels: its result prefix in player_data/pref_keys.h (with
//     isReservedKey), and a level-button class holding its selected-level static in
//     level_buttons.h, made with its row and registered in level_buttons.cpp.
// The mode's own level set-up and manager are its new files; they reach the shared steps with the row.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/player_data/pref_keys.h"

namespace oto {

// The two mode flags of the scenes "Free_0"/"Free_1", which play career and checkpoint levels
// alike: the level set-up (level_secimi) builds the level of the mode whose flag is up. They are
// the menu's statics `Menu::checkpoint` and `Menu::career`; the storage sits here, below the menu,
// so that the level buttons and the set-up can raise and read them without knowing the menu.
struct ModeFlags {
    static inline bool checkpoint = false;
    static inline bool career = false;
};

// How a mode moves on to its next level.
enum class NextLevelRule {
    none,         // no levels (played straight from the menu)
    reloadScene,  // index + 1 and the level scene reloads itself by name
    parityScene,  // index + 1, played in the other of "Free_0"/"Free_1" (the parity rule)
};

struct ModeRow {
    const char* name;  // for messages: "parking"
    // The Menu button handler that starts the mode (as the menu scene's buttons name it).
    const char* menuButton;
    // Build position of the mode's level-selection scene, which its menu button opens;
    // Scenes::none: the menu opens `levelScene` straight away.
    int selectionScene;
    // The scene that plays the mode; Scenes::byParity: "Free_0"/"Free_1" by the level index.
    const char* levelScene;
    // Level result key family ("p_" + index), written by the mode's manager on a finish and read by
    // the locks and stars of its selection scene; nullptr: no levels.
    const char* resultPrefix;
    // The mode's static selected-level index (0..39, -1 none chosen); nullptr: no levels.
    int* selectedLevel;
    // The mode flag its menu button and its level buttons raise (the others go down); nullptr: none.
    bool* modeFlag;
    // What the LevelSelect button of its manager opens; Scenes::none: its managers have none.
    int levelSelectScene;
    NextLevelRule next;
    // The name its in-level menu's buttons pass to GameUImanagement's NextLevel and SkipLevel;
    // nullptr: those two do not know the mode.
    const char* inLevelName;
    // SkipLevel moves on as NextLevel does, without writing a result (the level stays unfinished).
    bool skippable;
};

namespace Modes {

// clang-format off
//                                   name          menuButton    selectionScene               levelScene        resultPrefix                selectedLevel                        modeFlag                levelSelectScene             next                        inLevelName skippable
inline constexpr ModeRow parking    {"parking",    "Parking",    Scenes::parkingSelection,    Scenes::parking,  PrefKeys::parkingResult,    &Level_Park::selectedLeveL_park,     nullptr,                Scenes::parkingSelection,    NextLevelRule::reloadScene, nullptr,    false};
inline constexpr ModeRow career     {"career",     "Career",     Scenes::careerSelection,     Scenes::byParity, PrefKeys::careerResult,     &Level_Career::selectedLeveL_career, &ModeFlags::career,     Scenes::careerSelection,     NextLevelRule::parityScene, "Career",   true};
inline constexpr ModeRow checkpoint {"checkpoint", "Checkpoint", Scenes::checkpointSelection, Scenes::byParity, PrefKeys::checkpointResult, &Level_Cp::selectedLeveL_cp,         &ModeFlags::checkpoint, Scenes::checkpointSelection, NextLevelRule::parityScene, "Cp",       true};
inline constexpr ModeRow lap        {"lap",        "Lap",        Scenes::lapSelection,        Scenes::lap,      PrefKeys::lapResult,        &Level_Lap::selectedLeveL_lap,       nullptr,                Scenes::lapSelection,        NextLevelRule::reloadScene, nullptr,    false};
inline constexpr ModeRow ramp       {"ramp",       "Ramp",       Scenes::rampSelection,       Scenes::ramp,     PrefKeys::rampsResult,      &Level_Ramps::selectedLeveL_ramps,   nullptr,                Scenes::rampSelection,       NextLevelRule::reloadScene, nullptr,    false};
inline constexpr ModeRow freeDrive  {"free drive", "Free",       Scenes::none,                Scenes::freeMap,  nullptr,                    nullptr,                             nullptr,                Scenes::none,                NextLevelRule::none,        nullptr,    false};
inline constexpr ModeRow night      {"night",      "Night_Mode", Scenes::none,                Scenes::night,    nullptr,                    nullptr,                             nullptr,                Scenes::none,                NextLevelRule::none,        nullptr,    false};
// Drift and stunt have no levels; their managers' LevelSelect opens the career selection.
inline constexpr ModeRow drift      {"drift",      "Drift_Mode", Scenes::none,                Scenes::drift,    nullptr,                    nullptr,                             nullptr,                Scenes::careerSelection,     NextLevelRule::none,        nullptr,    false};
inline constexpr ModeRow stunt      {"stunt",      "Stunt_Mode", Scenes::none,                Scenes::stunt,    nullptr,                    nullptr,                             nullptr,                Scenes::careerSelection,     NextLevelRule::none,        nullptr,    false};
inline constexpr ModeRow race       {"race",       "Race_Mode",  Scenes::none,                Scenes::race,     nullptr,                    nullptr,                             nullptr,                Scenes::none,                NextLevelRule::none,        nullptr,    false};
// clang-format on

// Every row, in the menu's button order.
inline constexpr const ModeRow* all[] = {&freeDrive,  &career, &parking, &lap,   &ramp,
                                         &checkpoint, &night,  &drift,   &stunt, &race};
inline constexpr std::size_t count = std::size(all);

// The row whose in-level name is `inLevelName` (exact match), or nullptr.
const ModeRow* byInLevelName(std::string_view inLevelName);

// The level scene of `mode` for the level `levelIndex`.
std::string levelSceneOf(const ModeRow& mode, int levelIndex);
// The end of its menu button's wait: the mode flag goes up (if it has one) and the selection
// scene loads, or the level scene for a mode without one.
void openFromMenu(const ModeRow& mode);
// "p_" + the selected level (the key the manager writes on a finish); empty without levels.
std::string resultKey(const ModeRow& mode);

// A level button of the mode is made on its selection scene: the selected level goes back to -1
// and the mode's flag goes up, the other flag down (modes without a flag leave both alone).
void enterSelection(const ModeRow& mode);
// Menu start: no mode flag up, no level chosen in any mode.
void clearModeFlags();
void clearSelectedLevels();

// Loads the selected level of the mode again: by the parity rule, or the active scene by name.
void restartLevel(const ModeRow& mode);
// The last level (index 39) goes back to the menu; otherwise index + 1 and the level is played as
// the mode restarts. A mode without levels does nothing.
void nextLevel(const ModeRow& mode);

}  // namespace Modes

}  // namespace oto
