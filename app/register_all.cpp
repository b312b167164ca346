#include "app/runner.h"
#include "game/level_flow/level_buttons.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/tween/tween.h"

namespace oto {

// Every component type of the platform and the game, after the engine exists (some modules add
// their system to it as they register).
void registerAllTypes() {
    registerCoreTypes();
    registerTweenTypes();
    registerDeviceTypes();
    registerAudioTypes();
    registerLevelFlowTypes();
}

}  // namespace oto
