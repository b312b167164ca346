#pragma once
// Locks and stars of the level buttons, and the reward each level template carries.
#include <string>

namespace oto {

// Registers Locks, LevelStar, LevelStars and LevelMoney. Safe to call more than once.
void registerLevelProgressTypes();

// A level button's name as its number: plain decimal digits with an optional minus sign, nothing
// else ("12" → 12; "12a", "", " 1" and numbers beyond int are not numbers).
bool parseLevelNumber(const std::string& name, int& out);

// prefix + (number + offset) in decimal, computed without overflow ("p_", 3, −2 → "p_1").
std::string levelResultKey(const std::string& prefix, int number, int offset);

}  // namespace oto
