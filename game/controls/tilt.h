#pragma once
// Tilt steering: the device's sideways lean is the wheel angle. A lean that puts 1 g on the x axis
// is full lock (steer::kFullLock degrees per g); the angle is not clamped, so a hard shake can go past
// it and the controller's own steering limit takes over.
#include "platform/core/component.h"

namespace oto {

class tilt : public Component {
  public:
    void Update() override;
};

}  // namespace oto
