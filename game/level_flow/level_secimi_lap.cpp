#include "game/level_flow/level_secimi_lap.h"

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_templates.h"

namespace oto {

// The lap scene is only reached with a chosen level; a bad index is logged and builds nothing.
void level_secimi_lap::Awake() {
    createLevel(lvl_lap, Level_Lap::selectedLeveL_lap, "level_secimi_lap");
}

}  // namespace oto
