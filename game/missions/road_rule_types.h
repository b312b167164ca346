#pragma once

namespace oto {

// The direction triggers, the guidance arrows and the red-light zones.
void registerRoadRuleTypes();

}  // namespace oto
