#pragma once
// Registration of the mission objects: finish and failure triggers, the pin and the finish areas.

namespace oto {

// Registers the components and the mission statics shown in the runner's dump. Safe to call more
// than once.
void registerMissionTypes();

}  // namespace oto
