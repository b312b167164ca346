#pragma once
// Where every scene of the game sits. The build positions are fixed: every loader uses them.
// Which mode opens which of them is the mode table's (mode_table.h).
#include <string>

namespace oto::Scenes {

inline constexpr int menu = 0;
inline constexpr int checkpointSelection = 1;
inline constexpr int parkingSelection = 2;
inline constexpr int careerSelection = 3;
inline constexpr int rampSelection = 4;
inline constexpr int lapSelection = 15;
inline constexpr int none = -1;  // a mode without such a scene

inline constexpr const char* parking = "Parking";
inline constexpr const char* lap = "Lap";
inline constexpr const char* ramp = "Ramp";
inline constexpr const char* freeMap = "FreeMap";
inline constexpr const char* drift = "Drift";
inline constexpr const char* stunt = "Stunt";
inline constexpr const char* night = "Night";
inline constexpr const char* race = "Race";
// A mode played in "Free_0"/"Free_1" by the parity rule below has no one level scene.
inline constexpr const char* byParity = nullptr;

inline constexpr int levelCount = 40;  // levels 0..39 per mode
inline constexpr int lastLevel = levelCount - 1;

// Career and checkpoint levels alternate between the two shared scenes: odd indices play in
// "Free_0", even ones in "Free_1", so the next level always switches scene.
inline std::string careerOrCheckpointScene(int levelIndex) {
    return (levelIndex & 1) ? "Free_0" : "Free_1";
}

}  // namespace oto::Scenes
