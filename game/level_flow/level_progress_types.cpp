/*
 * Turns object names into level numbers and level numbers into preference keys, and registers the
 * components that need this. Locks, LevelStar and LevelStars parse their parent's name here; Locks
 * and LevelStar also build their key here, with offsets -2 and -1, while LevelStars uses its
 * number unshifted through PrefKeys::indexed.
 */
#include "game/level_flow/level_progress_types.h"

#include <charconv>
#include <cstdint>

#include "game/level_flow/level_money.h"
#include "game/level_flow/level_star.h"
#include "game/level_flow/level_stars.h"
#include "game/level_flow/locks.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace oto {

bool parseLevelNumber(const std::string& name, int& out) {
    if (name.empty())
        return false;
    int v = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    // The whole name must be used up, otherwise "12a" would pass as 12. On a refusal out is not
    // written.
    if (ec != std::errc() || end != name.data() + name.size())
        return false;
    out = v;
    return true;
}

std::string levelResultKey(const std::string& prefix, int number, int offset) {
    // The sum is made in 64 bits: -2147483648 with offset -2 gives -2147483650, which a 32-bit int
    // cannot hold.
    return prefix + std::to_string(int64_t(number) + offset);
}

void registerLevelProgressTypes() {
    Registry& r = Registry::get();
    if (r.has("Locks"))
        return;

    r.component<Locks>("Locks")
        .field("str", &Locks::str)
        .field("levelName", &Locks::levelName)
        .field("lvl", &Locks::lvl)
        .field("i", &Locks::i)
        .field("go", &Locks::go);
    r.component<LevelStar>("LevelStar")
        .field("theImage", &LevelStar::theImage)
        .field("levelName", &LevelStar::levelName)
        .field("lvl", &LevelStar::lvl)
        .field("i", &LevelStar::i)
        .field("starTex", &LevelStar::starTex);
    r.component<LevelStars>("LevelStars")
        .field("theImage", &LevelStars::theImage)
        .field("lvl", &LevelStars::lvl)
        .field("levelName", &LevelStars::levelName)
        .field("starTex", &LevelStars::starTex)
        .field("i", &LevelStars::i)
        .field("str_i", &LevelStars::str_i);
    r.component<LevelMoney>("LevelMoney").field("levelMoney", &LevelMoney::levelMoney);
}

}  // namespace oto
