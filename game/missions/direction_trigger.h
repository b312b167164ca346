#pragma once
// A direction trigger along the road: while the player's car is inside, its guidance flag is up (the
// HUD's OkManager shows the arrow); when the car drives out the flag goes down and the trigger is
// gone for the rest of the level, so each one guides once. Triggers of one kind share one flag:
// leaving the first of two overlapping ones lowers it though the car is still in the second.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace oto {

template <bool& Flag>
class DirectionTrigger : public Component {
  public:
    void OnTriggerEnter(Collider& other) override {
        if (other.CompareTag("Player"))
            Flag = true;
    }
    void OnTriggerExit(Collider& other) override {
        if (!other.CompareTag("Player"))
            return;
        Flag = false;
        Destroy(gameObject());
    }
};

}  // namespace oto
