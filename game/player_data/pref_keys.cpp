/*
 * Tells whether a preference key coming from content or outside data would clash with the game's
 * own keys. Both checks first compare whole keys with one list, then try the family prefixes from
 * the other, where they differ in how strict they are. The lists are written out by hand, so a key
 * or family added to the header must be added here too.
 */
#include "game/player_data/pref_keys.h"

#include <cctype>

namespace oto::PrefKeys {

namespace {
const char* const fixed[] = {money,      plaka,   jant,       renk,     renkCam,     neon,
                             cover,      spoyler, decal,      detail,   detailon,    egzoz,
                             egzozSound, driver,  sus_on,     sus_arka, camber_on,   camber_arka,
                             sound,      control, manuelGear, language, localization};
const char* const families[] = {parkingResult,  careerResult,  checkpointResult, lapResult,
                                rampsResult,    boughtRim,     boughtColour,     boughtWindowTint,
                                boughtExhaust,  boughtSpoiler, boughtDecal,      boughtDetail,
                                boughtDetailOn, boughtCover,   boughtNeon,       boughtDriver};

bool isFixedKey(const std::string& key) {
    for (const char* k : fixed)
        if (key == k)
            return true;
    return false;
}
}  // namespace

bool isReservedKey(const std::string& key) {
    if (isFixedKey(key))
        return true;
    for (const char* f : families) {
        std::string p(f);
        // The size test drops a bare prefix, so rest has at least one character and rest[0] can be
        // read.
        if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0)
            continue;
        std::string rest = key.substr(p.size());
        size_t i = rest[0] == '-' ? 1 : 0;
        // "p_-" has a sign but no digit and is no index; "p_-1" goes on from its digit.
        if (i == rest.size())
            continue;
        bool digits = true;
        // The cast is needed because isdigit is undefined for the negative values a non-ASCII char
        // can have.
        for (; i < rest.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(rest[i]));
        if (digits)
            return true;
    }
    return false;
}

bool collidesWithGameKeys(const std::string& key) {
    if (isFixedKey(key))
        return true;
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    for (const char* f : families)
        if (key.rfind(f, 0) == 0)
            return true;
    return false;
}

}  // namespace oto::PrefKeys
