#pragma once
// A pickup pin of parking and lap levels. It vanishes when the car touches it, and it carries the
// level's time limit, which the level manager reads when the level starts.
#include "platform/core/component.h"

namespace oto {

class DestroyPin : public Component {
  public:
    // The time limit of the running level, seconds (> 0): the value of the pin that woke last. The
    // managers read it (as `dp->timer` or `DestroyPin::timer`) from the pin they find, and use 90 s
    // when the level has no pin.
    static inline float timer = 90.0f;

    // This pin's own limit, seconds, > 0; set with the level as the pin's "timer" field. Kept per
    // pin because level templates are cloned from their saved fields: a value held only in the
    // static would give every clone the limit of whichever template was loaded last. A pin whose
    // level sets none gives the same 90 s as a level without a pin.
    float timeLimit = 90.0f;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace oto
