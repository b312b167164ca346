#pragma once
// Direction trigger: turn\ right (OkManager::saga_don) while the car is inside.
#include "game/missions/direction_trigger.h"
#include "game/missions/ok_manager.h"

namespace oto {

class yon_sag : public DirectionTrigger<OkManager::saga_don> {};

}  // namespace oto
