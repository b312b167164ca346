/*
 * Loads the scene at the build position held in buildIndex.
 */
#include "game/level_flow/scene_button.h"

#include "platform/core/engine.h"

namespace oto {

void SceneButton::Open() {
    SceneManager::LoadScene(buildIndex);
}

}  // namespace oto
