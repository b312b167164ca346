/*
 * Calls the four registration functions of the race's types in turn, so callers need only one
 * entry point.
 */
#include "game/race/race_types.h"

#include "game/race/race_driver.h"
#include "game/race/race_engine_note.h"
#include "game/race/race_line.h"
#include "game/race/race_progress.h"

namespace oto {

void registerRaceTypes() {
    registerRaceLineType();
    registerRaceProgressType();
    registerRaceDriverType();
    registerRaceEngineNoteType();
}

}  // namespace oto
