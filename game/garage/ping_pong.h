#pragma once
// PingPong: a gentle pulse of the object's scale in x and y (a button or badge that asks to be
// pressed), between minValue and maxValue and back, on the game clock.
#include "platform/core/component.h"

namespace oto {

class PingPong : public Component {
  public:
    float minValue = 1.0f;  // smallest scale
    float maxValue = 1.2f;  // largest scale
    float timer = 4.0f;     // slows the clock down: seconds of game time per unit of the swing's time

    void Update() override;
    // The scale at time t: min + L - |r - L| with L = max - min and r = (t - min) wrapped into 0..2L.
    static float effect(float t, float max, float min);
};

}  // namespace oto
