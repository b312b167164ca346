/*
 * Shows a stored star count as a picture. Start goes from the parent's name to a number, a
 * preference key and a count, then hands the count to showStars, which LevelStars shares. With no
 * parent or an unnumbered one it ends early.
 */
#include "game/level_flow/level_star.h"

#include <cstdint>

#include "game/level_flow/level_progress_types.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/ui/image.h"

namespace oto {

void showStars(const Component& owner, Image* image, const std::vector<std::shared_ptr<Sprite>>& starTex,
               int stars) {
    if (!image) {
        Log::error(owner.typeName() + " on \"" + owner.gameObject()->path() +
                   "\": no image to show the stars on");
        return;
    }
    // The order matters: the entry is looked at only after both range checks, so with four
    // pictures a stored 4 or -1 stops before the list is read.
    if (stars < 0 || size_t(stars) >= starTex.size() || !starTex[size_t(stars)]) {
        Log::error(owner.typeName() + " on \"" + owner.gameObject()->path() + "\": no star picture for " +
                   std::to_string(stars) + " stars (starTex holds " + std::to_string(starTex.size()) + ")");
        return;
    }
    image->sprite = starTex[size_t(stars)];
}

void LevelStar::Start() {
    theImage = GetComponent<Image>();
    Transform* parent = transform()->parent();
    if (!parent)
        return;
    levelName = parent->gameObject()->name;
    int number = 0;
    // Not numbered: the image keeps the picture it has in the scene.
    if (!parseLevelNumber(levelName, number))
        return;
    const int64_t index = int64_t(number) - 1;
    // Only i is clamped; the key is built from number itself. Button "3" gives i = 2 and "p_2".
    i = index < INT32_MIN ? INT32_MIN : int(index);
    lvl = levelResultKey(PrefKeys::parkingResult, number, -1);
    showStars(*this, theImage.get(), starTex, Prefs::GetInt(lvl, 0));
}

}  // namespace oto
