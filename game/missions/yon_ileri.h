#pragma once
// Direction trigger: go\ straight\ on (OkManager::ileri_git) while the car is inside.
#include "game/missions/direction_trigger.h"
#include "game/missions/ok_manager.h"

namespace oto {

class yon_ileri : public DirectionTrigger<OkManager::ileri_git> {};

}  // namespace oto
