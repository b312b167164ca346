#pragma once
// A car wheel as the physics sees it: a suspension ray cast along the wheel object's down axis from
// the wheel centre, a spring and damper that hold the body up, and an optional tyre model.
//
// The wheel object's axes are the wheel's: up is the suspension axis, forward the rolling
// direction before steering. The ray starts at `center` (the wheel centre with the suspension fully
// compressed) and reaches suspensionDistance + radius down; the wheel is grounded when it hits a
// non-trigger collider of another body whose layer collides with the wheel's layer.
//
// Suspension force, along the ground normal at the contact (moved up the suspension axis by
// forceAppPointDistance):
//     F = sprungMass·g + spring·(compression − targetPosition·suspensionDistance) + damper·compressionSpeed
// never below zero. So a wheel rests at targetPosition of its travel whatever the spring rate, and
// the spring rate sets how firmly it holds there.
//
// The sprung masses of the wheels of one body are worked out from the body's mass and centre of
// mass: they add up to the mass and balance about the centre of mass (the most even split that
// does), so a car at rest sits level.
//
// Tyre friction: with forwardFriction/sidewaysFriction stiffness 0 the wheel applies no tyre force
// at all (the car's controller computes its own). With stiffness > 0 a simple built-in model (for
// traffic and props) applies the force that would make the tyre roll without slipping, shared
// between the wheel's spin and the load it carries, limited to stiffness × grip × suspension force;
// the grip is the curve's peak until the slip passes extremumSlip and follows the curve after. Drive
// and side forces share one friction ellipse.
#include <cstdint>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace oto {

struct RaycastHit;

// Grip as a function of slip: rises linearly to (extremumSlip, extremumValue), falls linearly to
// (asymptoteSlip, asymptoteValue), flat after. The force limit is value × stiffness × load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;         // slip of peak grip (forward: slip ratio; sideways: radians)
    float extremumValue = 1.0f;        // peak friction coefficient, 0..2
    float asymptoteSlip = 0.8f;        // slip from which grip stays flat
    float asymptoteValue = 0.5f;       // friction coefficient when sliding, 0..2
    float stiffness = 1.0f;            // multiplier of the whole curve, 0 (no tyre force) .. 2
    float Evaluate(float slip) const;  // friction coefficient at |slip|, before stiffness
};

// Spring of the suspension.
struct JointSpring {
    float spring = 0;          // N/m, >= 0
    float damper = 0;          // N·s/m, >= 0
    float targetPosition = 0;  // rest point along the travel: 0 fully extended .. 1 fully compressed
};

// What a grounded wheel touches.
struct WheelHit {
    Ref<Collider> collider;        // the ground collider
    Vector3 point{0, 0, 0};        // contact point on the ground, world
    Vector3 normal{0, 1, 0};       // ground normal at the contact
    Vector3 forwardDir{0, 0, 1};   // rolling direction of the tyre on the ground (follows the steer angle)
    Vector3 sidewaysDir{1, 0, 0};  // to the tyre's right, on the ground
    float force = 0;               // suspension force on the contact, newtons
    float forwardSlip = 0;         // built-in tyre model's slip ratio (0 when it is off)
    float sidewaysSlip = 0;        // built-in tyre model's slip angle in radians (0 when it is off)
};

class WheelCollider : public Collider {
  public:
    WheelCollider();
    ColliderKind kind() const override { return ColliderKind::Wheel; }

    // --- settings (read every physics step)
    Vector3 center{0, 0, 0};          // wheel centre in the object's local space, metres
    float radius = 0.5f;              // metres, > 0
    float suspensionDistance = 0.3f;  // suspension travel, metres, >= 0
    JointSpring suspensionSpring;     // {35000 N/m, 4500 N·s/m, 0.5}
    float forceAppPointDistance = 0;  // metres up the suspension axis from the contact where the force acts
    float mass = 20;                  // wheel mass, kg, > 0 (spin inertia = mass·radius²/2)
    float wheelDampingRate = 0.25f;   // spin damping of a free wheel, N·m·s, >= 0
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;

    // --- inputs
    float motorTorque = 0;  // N·m, signed; a non-zero torque keeps the body awake
    float brakeTorque = 0;  // N·m, >= 0
    float steerAngle = 0;   // degrees about the wheel's up axis, positive to the right

    // --- outputs
    bool isGrounded() const { return m_grounded; }
    // Fills `hit` and returns true when the wheel touches the ground; leaves it alone otherwise.
    bool GetGroundHit(WheelHit& hit) const;
    // The ground straight under the wheel centre now: the suspension ray the physics cast at the end
    // of its last step, from the wheel's pose then (the next step's suspension starts from the same
    // ray), so whoever needs that ray between steps (the car's controller, its visible wheel) reads
    // it here instead of casting another. `current` is false when there is no such ray (no step yet,
    // the car asleep, something moved or changed since): cast your own then. Returns true, with
    // `hit` filled, when the ray is current and hit something.
    bool GetSuspensionRay(RaycastHit& hit, bool& current) const;
    // Wheel spin in revolutions per minute: from the torques on the wheel's inertia, or the ground
    // speed when the tyre grips.
    float rpm() const { return m_rpm; }
    // kg of the body carried by this wheel; 0 when the wheel has no enabled body.
    float sprungMass() const;
    // Where the visible wheel goes: centre moved down to the contact, rotation with steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float suspensionCompression() const { return m_compression; }  // metres, 0..suspensionDistance

    // Sub-stepping of the wheel's own integration: accepted and kept (defaults 1 m/s, 1, 1). The
    // suspension runs once per physics step whatever the values; the car's controller turns
    // sub-stepping off anyway.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    float substepSpeedThreshold() const { return m_substepSpeedThreshold; }
    int substepsBelowThreshold() const { return m_substepsBelow; }
    int substepsAboveThreshold() const { return m_substepsAbove; }

  private:
    friend class physics_detail::World;
    bool m_grounded = false;
    WheelHit m_hit;
    float m_rpm = 0;
    float m_angularVelocity = 0;  // rad/s
    float m_spinAngle = 0;        // radians, for GetWorldPose
    float m_compression = 0;
    float m_sprungMass = 0;
    bool m_reportedBadInput = false;
    float m_substepSpeedThreshold = 1;
    int m_substepsBelow = 1;
    int m_substepsAbove = 1;
};

}  // namespace oto
