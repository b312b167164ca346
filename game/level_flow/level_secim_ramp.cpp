/*
 * Creates the ramp level in Awake, so it exists before the managers' Start; a negative index
 * builds nothing.
 */
#include "game/level_flow/level_secim_ramp.h"

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_templates.h"

namespace oto {

void level_secim_ramp::Awake() {
    if (Level_Ramps::selectedLeveL_ramps >= 0)
        createLevel(lvl_ramp, Level_Ramps::selectedLeveL_ramps, "level_secim_ramp");
}

}  // namespace oto
