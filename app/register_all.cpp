/*
 * Fills the type tables of the platform and the game through one registration call for each
 * module, in a fixed sequence. The function takes no arguments, keeps no state of its own and
 * returns nothing, so it gives its caller no result to check. runMain calls it after the engine
 * systems are installed and before the first scene is loaded, then runs the caller's extra
 * registration hook, which therefore comes on top of these types. A new module needs its own call
 * in the list or in that hook; adding its include here does not make the call.
 */
#include "app/runner.h"
#include "game/controls/controls_types.h"
#include "game/controls/gearbox_types.h"
#include "game/garage/modifiye.h"
#include "game/level_flow/in_level/in_level_types.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_progress_types.h"
#include "game/localization/localization_types.h"
#include "game/menu/menu_types.h"
#include "game/missions/mission_types.h"
#include "game/modes/checkpoint_menu.h"
#include "game/modes/free_menu.h"
#include "game/modes/game_manager.h"
#include "game/modes/manager_lap.h"
#include "game/modes/parking_cues.h"
#include "game/modes/race_manager.h"
#include "game/modes/ramps_menu.h"
#include "game/services/services_types.h"
#include "game/traffic/traffic_types.h"
#include "game/vehicle/vehicle_audio_types.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/sdk/sdk_types.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace oto {

// Every component type of the platform and the game. Registering only registers: the engine
// systems are installed by installEngineSystems().
void registerAllTypes() {
    registerCoreTypes();
    registerPhysicsTypes();
    registerUiTypes();
    registerRenderTypes();
    registerTweenTypes();
    registerAudioTypes();
    registerLocalizationTypes();
    registerLevelFlowTypes();
    registerSdkTypes();
    registerVehicleTypes();
    registerVehicleAudioTypes();
    registerLevelProgressTypes();
    registerControlsTypes();
    registerGearboxTypes();
    registerMissionTypes();
    registerModeTypes();
    registerLapTypes();
    registerParkingCueTypes();
    registerRampsMenuType();
    registerOpenMapModeTypes();
    registerRaceManagerType();  // the race: its manager, line, cars' progress and computer drivers
    registerServicesTypes();
    registerInLevelTypes();
    registerMenuTypes();
    registerGarageTypes();
    registerTrafficTypes();
    registerCheckpointMenuTypes();  // the checkpoint runs: course, marker, pickups, manager, guide
}

}  // namespace oto
