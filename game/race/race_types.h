#pragma once
// The race's line, the progress of each car and the computer drivers.
namespace oto {
void registerRaceTypes();
}  // namespace oto
