#pragma once
// One configured wheel of a car: which wheel collider carries it, which meshes show it and what the
// driver's inputs do to it. Listed in VehicleController::wheels in the order the car's author set.
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"

namespace oto {

struct Wheel {
    Ref<WheelCollider> wheelCollider;  // required: the suspension and ground contact of this wheel
    Ref<Transform> wheelTransform;     // optional: the visible tyre and rim, spun and steered
    Ref<Transform> caliperTransform;   // optional: brake caliper / hub, steered but not spun
    bool steer = false;                // turned by the steering input
    bool drive = false;                // driven by the throttle
    bool brake = true;                 // braked by the brake pedal
    bool handbrake = false;            // braked by the handbrake
};

}  // namespace oto
