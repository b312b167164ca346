/*
 * Makes the pause menu, the loading panel and the music fade-in known to the registry by name,
 * with the fields and button methods reachable that way. The single function leaves at once if its
 * set is already there, runs the registrations it builds on, then adds its own three components.
 */
#include "game/level_flow/in_level/in_level_types.h"

#include "game/controls/controls_types.h"
#include "game/level_flow/in_level/game_ui_management.h"
#include "game/level_flow/in_level/loading_manager.h"
#include "game/level_flow/in_level/manager_audio.h"
#include "game/level_flow/level_buttons.h"
#include "game/services/services_types.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace oto {

void registerInLevelTypes() {
    Registry& r = Registry::get();
    // This type stands for the whole set: it is added after the five calls below, so finding it
    // means an earlier call got past them.
    if (r.has("GameUImanagement"))
        return;
    registerUiTypes();
    registerAudioTypes();
    registerLevelFlowTypes();
    registerControlsTypes();
    registerServicesTypes();

    r.component<GameUImanagement>("GameUImanagement")
        .field("pauseObje", &GameUImanagement::pauseObje)
        .field("control", &GameUImanagement::control)
        .field("loading", &GameUImanagement::loading)
        .method("Menu", &GameUImanagement::Menu)
        .method("NormalRestart", &GameUImanagement::NormalRestart)
        .method("newPause", &GameUImanagement::newPause)
        .method("newPauseToCont", &GameUImanagement::newPauseToCont)
        .method("Restart", &GameUImanagement::Restart)
        .method("NextLevelCP", &GameUImanagement::NextLevelCP)
        .method("NextLevel_Career", &GameUImanagement::NextLevel_Career)
        .method("NextLevel", &GameUImanagement::NextLevel)
        .method("SkipLevel", &GameUImanagement::SkipLevel);

    // No fields: its only data is a listener id, which Start obtains anew.
    r.component<loadingmanager>("loadingmanager");

    // The cached source and the warning flag stay out, being working state rather than settings.
    r.component<Manager_Audio>("Manager_Audio")
        .field("Audios", &Manager_Audio::Audios)
        .field("audioMusicSlider", &Manager_Audio::audioMusicSlider)
        .field("vol", &Manager_Audio::vol)
        .field("BackGroundAudios", &Manager_Audio::BackGroundAudios);
}

}  // namespace oto
