#pragma once
// The table keys the code itself asks for (every other key is named by a scene's UILocalization).
// The content test holds both tables to this list and to the scenes: every key used exists in both,
// and no table key goes unused.
#include <array>

namespace oto::LocalizationKeys {

inline constexpr const char* thousands = "format.thousands";    // "," or ".": money's group separator
inline constexpr const char* driftPoints = "hud.drift_points";  // "POINT: {0}": the drift score

inline constexpr std::array kUsedByCode{thousands, driftPoints};

}  // namespace oto::LocalizationKeys
