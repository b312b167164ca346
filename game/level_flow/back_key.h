#pragma once
// Esc (the phone's back key) presses this button: put on the back button of a panel or screen. It
// presses only when a finger could tap the button just now: the button is shown and interactable
// and nothing lies over its centre (another panel sliding in, the loading panel, a full-screen ad).
#include "platform/core/component.h"

namespace oto {

class BackKey : public Component {
  public:
    void Update() override;
};

}  // namespace oto
