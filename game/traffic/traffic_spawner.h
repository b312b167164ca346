#pragma once
// On the "Traffic" object: places the traffic cars on the lanes when it starts and drives them all,
// every physics step. Each car follows its lane at its lane's speed, slows for bends, keeps a gap to
// whatever is ahead on its path (another traffic car or the player's car, wherever it stands), stops
// at the stop line while its light is red (and at amber when it can stop comfortably), gives way at
// a roundabout to the cars on the ring, and does not drive into a junction it cannot leave.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

class GameObject;
class TrafficCar;
class TrafficNetwork;
class Transform;

class TrafficSpawner : public Component {
  public:
    Ref<TrafficNetwork> network;
    std::vector<Ref<GameObject>> carTemplates;  // car bodies, used in turn
    int cars = 30;                              // without a TrafficDensity in the level
    int seed = 1;
    float minPlayerDistance = 25;  // m: no car starts nearer the player's car

    // Driving, SI units.
    float accel = 2.0f;          // m/s² pulling away
    float comfortBrake = 3.0f;   // m/s² planned braking
    float maxBrake = 7.0f;       // m/s² hardest braking
    float amberBrake = 4.5f;     // m/s²: at amber a car stops when it needs no more than this
    float standstillGap = 1.5f;  // m left at a standstill behind what is ahead (beyond the sweep's margin)
    float sideMargin = 0.35f;    // m kept to the side of other cars when passing

    // Run-time state.
    std::vector<Ref<TrafficCar>> spawned;
    Ref<Transform> player;

    void Start() override;
    void FixedUpdate() override;

    // Places the cars now (Start calls it); returns how many.
    int spawn(int count, int seed, const std::vector<std::string>& lanes);
    // One step of every car (FixedUpdate calls it with the fixed step).
    void step(float dt);

    static constexpr float kHalfLength = 2.15f;  // m, a traffic car's half length
    static constexpr float kHalfWidth = 0.95f;   // m

  private:
    struct Other;
    void planAhead(TrafficCar& car, float metres) const;
    float allowedSpeed(TrafficCar& car, const std::vector<Other>& others, float dt) const;
    bool ringClear(const TrafficCar& car, int laneIndex, const std::vector<Other>& others) const;
    void place(TrafficCar& car) const;
};

}  // namespace oto
