#pragma once
// On the game-over panel: the medium rectangle of the loading panel must not sit over the panel's
// buttons, so the panel hides it when it comes up.
#include "platform/core/component.h"

namespace oto {

class AD_GameOver : public Component {
  public:
    void Start() override;
};

}  // namespace oto
