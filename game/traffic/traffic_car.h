#pragma once
// One traffic car: a kinematic body that the spawner drives along the lane network. Kinematic, so
// the player's car hits a solid car (a real contact, the crash reason through the "TrafficCar" tag)
// that no push can shove off its lane or through a wall; it drives only where the lanes go.
#include <cstdint>
#include <deque>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

class Rigidbody;

class TrafficCar : public Component {
  public:
    // Run-time state (the dump shows it).
    int lane = -1;         // the lane the car is on
    float s = 0;           // metres along it (the car's centre)
    float speed = 0;       // m/s along the lane
    float stoppedFor = 0;  // s the car has stood still
    int index = 0;         // place in the spawner's list

    // The lanes ahead: plan[0] is `lane`.
    std::deque<int> plan;
    int committedLane = -1;  // the lane whose amber light the car decided to drive through
    int exitsToGo = 0;       // roundabout exits still to pass before leaving the ring
    uint32_t rng = 1;        // the car's own turn choices (xorshift state, never 0)
    int segmentHint = 0;
    Vector2 position{0, 0};
    Vector2 direction{0, 1};
    Ref<Rigidbody> body;

    // The next value of the car's own random sequence, 0 <= x < n.
    int choose(int n);
};

}  // namespace oto
