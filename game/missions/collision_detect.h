#pragma once
// On the player's car: touching an obstacle ("engel") or a traffic car ("TrafficCar") ends the
// level as a crash, at any speed. Walls, kerbs and ramps without those tags do not count.
#include "platform/core/component.h"

namespace oto {

class CollisionDetect : public Component {
  public:
    // Raised on the first touch of a tagged obstacle or traffic car; cleared when the car's
    // component starts.
    static inline bool gameOver = false;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    // True when what was touched is an obstacle or a traffic car. The tag counts on the touched
    // collider's own object or on the object of the body it belongs to: a traffic car is usually
    // tagged on its root while its colliders sit on untagged children.
    static bool isCrash(const Collision& collision);
};

}  // namespace oto
