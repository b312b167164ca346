#pragma once
// The pace of a checkpoint run: the towns hold the car to a driving school's 30 km/h for the
// lessons, and a run against the clock lifts that to its own top speed when its course is made.
#include "platform/core/component.h"

namespace oto {

class CheckpointPace : public Component {
  public:
    float maxSpeedForward = 14.0f;  // m/s for the player's car during the run

    void Awake() override;
};

}  // namespace oto
