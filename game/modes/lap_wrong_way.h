#pragma once
// On a lap level: the level's route, the way it is driven, and the check that the car keeps to that
// way. A car that drives on the route against it (turned round in the middle of the lap) for a
// moment fails the lap as "wrong way", as the fail zone behind the start does; standing, creeping,
// backing up and a spin do not count. It only raises the fail flag the fail zones raise (mission_failed); the
// lap manager ends the level.
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"

namespace oto {

class LapWrongWay : public Component {
  public:
    // The route from the start to past the line, a point every few metres: each entry holds x and z
    // (as its x and y) and the heading the route runs at there (as its z; degrees, 0 along +z, 90
    // along +x).
    std::vector<Vector3> route;
    float reach = 12.0f;       // m from the nearest route point within which the car is on the route
    float minSpeed = 3.0f;     // m/s: slower than this is not driving anywhere
    float againstCos = -0.5f;  // the car's nose and travel more than 120 degrees off the route's way
    float seconds = 1.0f;      // that long in a row before the lap fails

    // Run-time state.
    Ref<Rigidbody> car;   // the player's car (the one that carries mission_failed), found at start
    float against = 0;    // seconds the car has been driving against the route, in a row
    bool raised = false;  // this check failed the lap

    void Start() override;
    void Update() override;
    // Whether a car at `position` facing `facing` (its nose) and moving at `velocity` (m/s) is
    // driving against the route: both its nose and its travel point back along it. Backing up the
    // right way round, or sliding on in a spin, is not.
    bool Against(const Vector3& position, const Vector3& facing, const Vector3& velocity) const;
};

void registerLapWrongWayType();

}  // namespace oto
