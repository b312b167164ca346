#pragma once
// On the player's car: driving into a "fail" volume (wrong way, out of bounds) fails the level.
#include "platform/core/component.h"

namespace oto {

class mission_failed : public Component {
  public:
    // Raised on entering a "fail" volume; leaving the volume again does not lower it. Cleared when
    // the car's component starts, so each level begins clean.
    static inline bool m_failed = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace oto
