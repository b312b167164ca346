#pragma once
// Ramp scene set-up: builds the chosen ramp level when the scene starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class level_secim_ramp : public Component {
  public:
    std::vector<Ref<GameObject>> lvl_ramp;  // one template per level index
    void Awake() override;
};

}  // namespace oto
