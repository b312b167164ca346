#pragma once
// The finish zone of a lap level: a trigger volume that tells the lap manager the car has crossed it.
#include "platform/core/component.h"

namespace oto {

class Finish_Collision : public Component {
  public:
    // Raised when the player's car enters the zone. Only the lap manager clears it, when its level
    // starts; the zone itself never does, so a second entry changes nothing.
    static inline bool Finish = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace oto
