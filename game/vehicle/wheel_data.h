#pragma once
// Run-time state of one wheel, rebuilt by the car's set-up each time the controller is enabled (one
// per configured wheel, same order). The vehicle audio and the tyre effects read it; only the
// controller writes it. Sideways/forward pairs are (x, y) = (to the tyre's right, along its rolling
// direction on the ground).
#include <memory>

#include "game/vehicle/ground_material.h"
#include "game/vehicle/wheel.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"

namespace oto {

struct WheelData {
    Wheel wheel;                  // the configuration
    Ref<WheelCollider> collider;  // = wheel.wheelCollider
    Ref<Transform> transform;     // the wheel collider's transform
    Vector3 origin{0, 0, 0};      // world centre of the wheel collider, refreshed every physics step
    float forceDistance = 0;      // metres from the contact up to the centre of mass (anti-roll lever)
    float steerAngle = 0;         // degrees, before the orientation correction; 0 on fixed wheels

    bool grounded = false;             // touches the ground in this physics step
    WheelHit hit;                      // the contact (synthesised below the wheel when airborne)
    GroundMaterialRef groundMaterial;  // the surface under the wheel, or none
    float suspensionCompression = 0;   // 0 fully extended .. 1 fully compressed
    float downforce = 0;               // suspension force on the contact, newtons, >= 0
    Vector3 velocity{0, 0, 0};         // contact velocity relative to the ground, on the contact plane, m/s
    Vector2 localVelocity{0, 0};       // `velocity` as (sideways, forward), m/s
    Vector2 localRigForce{0, 0};       // force that would stop the contact sliding (sideways, forward), N

    bool isBraking = false;     // the combined input brakes this wheel in this step
    float finalInput = 0;       // drive demand -1..1 (signed) or brake amount 0..1
    Vector2 tireSlip{0, 0};     // (sideways, longitudinal) slip speed, m/s
    Vector2 tireForce{0, 0};    // (sideways, forward) tyre force, N
    Vector2 dragForce{0, 0};    // (sideways, forward) ground-drag force, N
    float angularVelocity = 0;  // wheel spin, radians per second
    float angularPosition = 0;  // visible spin angle, radians, within (-2π, 2π)

    // Cache key of the surface lookup. Starts as a placeholder no collider carries, so the first
    // lookup always runs, even for ground without a material.
    std::shared_ptr<PhysicMaterial> lastPhysicMaterial;
    RaycastHit rayHit;                   // the ray that placed the visible wheel
    float positionRatio = 0;             // 1 front axle, 0 rear axle
    bool isWheelChildOfCaliper = false;  // the wheel mesh hangs under the caliper: only its spin is set

    // Extended tyre data (computeExtendedTireData): for tyre audio and effects.
    float combinedTireSlip = 0;  // m/s
    float downforceRatio = 0;    // suspension force / the car's weight per wheel
};

}  // namespace oto
