#pragma once
// Direction trigger: the\ sign\ picture (OkManager::sign) while the car is inside.
#include "game/missions/direction_trigger.h"
#include "game/missions/ok_manager.h"

namespace oto {

class yon_sign : public DirectionTrigger<OkManager::sign> {};

}  // namespace oto
