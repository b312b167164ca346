/*
 * Shows the star count stored for the parent's number, using the picture lookup it shares with
 * LevelStar.
 */
#include "game/level_flow/level_stars.h"

#include "game/level_flow/level_progress_types.h"
#include "game/level_flow/level_star.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/ui/image.h"

namespace oto {

void LevelStars::Start() {
    Transform* parent = transform()->parent();
    levelName = parent ? parent->gameObject()->name : std::string();
    if (!parseLevelNumber(levelName, i)) {
        Log::info("parsing failed");
        // Replaces a value i may have been given with the scene, so an unnumbered or missing
        // parent shows the stars of "p_0".
        i = 0;
    }
    lvl = PrefKeys::indexed(PrefKeys::parkingResult, i);
    str_i = Prefs::GetInt(lvl, 0);
    showStars(*this, theImage.get(), starTex, str_i);
}

}  // namespace oto
