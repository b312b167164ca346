#pragma once
// Lap scene set-up: builds the chosen lap level when the scene starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class level_secimi_lap : public Component {
  public:
    std::vector<Ref<GameObject>> lvl_lap;  // one template per level index
    void Awake() override;
};

}  // namespace oto
