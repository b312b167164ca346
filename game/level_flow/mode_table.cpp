/*
 * Turns a mode's table row into scene loads and into writes to the statics the row points at. The
 * rows are constant; what changes is the flags and selected indices behind their pointers, where
 * null means the mode has no such thing. nextLevel moves the index first and then hands over to
 * restartLevel, which picks the scene.
 */
#include "game/level_flow/mode_table.h"

#include <cassert>

#include "platform/core/engine.h"

namespace oto::Modes {

const ModeRow* byInLevelName(std::string_view inLevelName) {
    for (const ModeRow* mode : all)
        if (mode->inLevelName && inLevelName == mode->inLevelName)
            return mode;
    return nullptr;
}

std::string levelSceneOf(const ModeRow& mode, int levelIndex) {
    // byParity is a null pointer, so it must be caught before a std::string is built from
    // levelScene.
    if (mode.levelScene == Scenes::byParity)
        return Scenes::careerOrCheckpointScene(levelIndex);
    return mode.levelScene;
}

void openFromMenu(const ModeRow& mode) {
    if (mode.modeFlag)
        *mode.modeFlag = true;
    if (mode.selectionScene != Scenes::none)
        SceneManager::LoadScene(mode.selectionScene);
    else
        SceneManager::LoadScene(levelSceneOf(mode, -1));
}

std::string resultKey(const ModeRow& mode) {
    if (!mode.resultPrefix || !mode.selectedLevel)
        return {};
    return PrefKeys::indexed(mode.resultPrefix, *mode.selectedLevel);
}

void enterSelection(const ModeRow& mode) {
    if (mode.modeFlag) {
        // Clearing comes first because it lowers this mode's own flag too.
        clearModeFlags();
        *mode.modeFlag = true;
    }
    if (mode.selectedLevel)
        *mode.selectedLevel = -1;
}

void clearModeFlags() {
    for (const ModeRow* mode : all)
        if (mode->modeFlag)
            *mode->modeFlag = false;
}

void clearSelectedLevels() {
    for (const ModeRow* mode : all)
        if (mode->selectedLevel)
            *mode->selectedLevel = -1;
}

void restartLevel(const ModeRow& mode) {
    // The scene is worked out afresh because nextLevel may have just changed the index: 4 to 5
    // moves from "Free_1" to "Free_0".
    if (mode.next == NextLevelRule::parityScene && mode.selectedLevel)
        SceneManager::LoadScene(Scenes::careerOrCheckpointScene(*mode.selectedLevel));
    else
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void nextLevel(const ModeRow& mode) {
    // Only managers of modes with levels offer a next level.
    assert(mode.next != NextLevelRule::none && mode.selectedLevel);
    if (mode.next == NextLevelRule::none || !mode.selectedLevel)
        return;
    int& index = *mode.selectedLevel;
    if (index == Scenes::lastLevel) {
        SceneManager::LoadScene(Scenes::menu);
        return;
    }
    index += 1;
    restartLevel(mode);
}

}  // namespace oto::Modes
