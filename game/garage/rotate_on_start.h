#pragma once
// RotateOnStart: turns the object to a random heading when it starts (props that should not all
// face the same way), keeping its tilt.
#include "platform/core/component.h"

namespace oto {

class RotateOnStart : public Component {
  public:
    void Start() override;
};

}  // namespace oto
