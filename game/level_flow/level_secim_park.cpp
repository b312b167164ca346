#include "game/level_flow/level_secim_park.h"

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_templates.h"

namespace oto {

// In the creation hook, so the level's objects exist when the managers look for them in Start.
void level_secim_park::Awake() {
    if (Level_Park::selectedLeveL_park >= 0)
        createLevel(lvl_park, Level_Park::selectedLeveL_park, "level_secim_park");
}

}  // namespace oto
