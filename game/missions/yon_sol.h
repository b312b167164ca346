#pragma once
// Direction trigger: turn\ left (OkManager::sola_don) while the car is inside.
#include "game/missions/direction_trigger.h"
#include "game/missions/ok_manager.h"

namespace oto {

class yon_sol : public DirectionTrigger<OkManager::sola_don> {};

}  // namespace oto
