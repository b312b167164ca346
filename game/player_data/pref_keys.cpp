#include "game/player_data/pref_keys.h"

#include <cctype>

namespace oto::PrefKeys {

bool isReservedKey(const std::string& key) {
    static const char* const fixed[] = {money,      plaka,   jant,       renk,     renkCam,     neon,
                                        cover,      spoyler, decal,      detail,   detailon,    egzoz,
                                        egzozSound, driver,  sus_on,     sus_arka, camber_on,   camber_arka,
                                        sound,      control, manuelGear, language, localization};
    for (const char* k : fixed)
        if (key == k)
            return true;
    static const char* const families[] = {parkingResult,  careerResult,  checkpointResult, lapResult,
                                           rampsResult,    boughtRim,     boughtColour,     boughtWindowTint,
                                           boughtExhaust,  boughtSpoiler, boughtDecal,      boughtDetail,
                                           boughtDetailOn, boughtCover,   boughtNeon,       boughtDriver};
    for (const char* f : families) {
        std::string p(f);
        if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0)
            continue;
        std::string rest = key.substr(p.size());
        size_t i = rest[0] == '-' ? 1 : 0;
        if (i == rest.size())
            continue;
        bool digits = true;
        for (; i < rest.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(rest[i]));
        if (digits)
            return true;
    }
    return false;
}

}  // namespace oto::PrefKeys
