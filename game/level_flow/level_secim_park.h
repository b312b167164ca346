#pragma once
// Parking scene set-up: builds the chosen parking level when the scene starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class level_secim_park : public Component {
  public:
    std::vector<Ref<GameObject>> lvl_park;  // one template per level index
    void Awake() override;
};

}  // namespace oto
