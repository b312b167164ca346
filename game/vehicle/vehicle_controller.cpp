// The car's physics step and frame work, steering, the drive-force curve, reset and the ray tests
// that ignore the car itself. Per-wheel tyre work is in vehicle_controller_tyres.cpp.
#include "game/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace oto {

void VehicleController::Awake() {
    OnValidate();
}

void VehicleController::OnEnable() {
    m_setUp = setUp();
}

void VehicleController::Start() {
    resetLimiter = true;
}

void VehicleController::OnValidate() {
    maxDriveSlip = std::max(maxDriveSlip, 0.0f);
    maxBrakeForce = std::max(maxBrakeForce, 0.0f);
    maxBrakeSlip = std::max(maxBrakeSlip, 0.0f);
    maxHandbrakeSlip = std::max(maxHandbrakeSlip, 0.0f);
    maxDriveForce = std::max(maxDriveForce, 0.0f);
    maxSpeedForward = std::max(maxSpeedForward, 0.0f);
    maxSpeedReverse = std::max(maxSpeedReverse, 0.0f);
    aeroDrag = std::max(aeroDrag, 0.0f);
    driveForceToMaxSlip = std::max(driveForceToMaxSlip, 1.0f);
    brakeForceToMaxSlip = std::max(brakeForceToMaxSlip, 1.0f);
}

// ---- every physics step ----------------------------------------------------------------------------------

void VehicleController::FixedUpdate() {
    m_body = m_rigidbody.get();
    m_tr = m_transform.get();
    if (!m_setUp || !m_body || !m_tr)
        return;

    if (!disallowRuntimeChanges && !trafficWheels)
        ConfigureCenterOfMass();

    throttleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
    brakeInput = Mathf::Clamp01(brakeInput);
    handbrakeInput = Mathf::Clamp01(handbrakeInput);

    // Most of the wheels stood on another body last step: measure speeds against that one from now on.
    if (m_referenceCandidateCount > int(wheelData.size()) / 2)
        m_referenceBody = m_referenceCandidate;

    Vector3 v = m_body->velocity();
    if (Rigidbody* reference = m_referenceBody.get())
        v -= reference->velocity();
    const Vector3 forward = m_tr->forward();
    m_speed = Vec3::Dot(v, forward);
    m_speedAngle = Vec3::Angle(v, forward);  // 0 when |v|·|forward| < 1e-15
    if (Vec3::Dot(v, m_tr->right()) < 0)
        m_speedAngle = -m_speedAngle;

    m_referenceDownforce = computeExtendedTireData ? m_body->mass() * Vec3::Magnitude(Physics::gravity()) /
                                                         float(wheelData.size())
                                                   : 1.0f;

    if (trafficWheels) {
        trafficStep();
        return;
    }

    m_referenceCandidateCount = 0;
    const bool fast = fastFixedMode();
    if (fast)
        ComputeSteerAngle();

    int groundedWheels = 0;
    for (WheelData& wd : wheelData) {
        WheelCollider* wc = wd.collider.get();
        if (!wc)
            continue;  // destroyed while driving: the car carries on on the others
        if (!disallowRuntimeChanges)
            UpdateWheelCollider(*wc);
        if (fast)
            UpdateSteering(wd);
        UpdateSuspension(wd);
        UpdateLocalFrame(wd);
        UpdateGroundMaterial(wd);
        ComputeTireForces(wd);
        ApplyTireForces(wd);
        UpdateWheelSleep(wd);
        if (fast && !Engine::get().lean())
            UpdateTransform(wd);
        if (computeExtendedTireData)
            ComputeExtendedTireData(wd);
        if (wd.grounded)
            ++groundedWheels;
    }

    // Aerodynamics act on the raw velocity: the air does not move with the platform under the car.
    const Vector3 u = m_body->velocity();
    const float u2 = Vec3::SqrMagnitude(u);
    const Vector3 d = Vec3::Normalize(u);
    const VehicleFrame& f = m_vehicleFrame;
    const Vector3 aeroPoint = m_tr->TransformPoint(
        {0.0f, m_body->centerOfMass().y,
         f.rearPosition + (f.frontPosition - f.rearPosition) * Mathf::Clamp01(aeroBalance)});
    m_body->AddForceAtPosition(-aeroDrag * u2 * d, aeroPoint);
    if (groundedWheels > 0)
        m_body->AddForceAtPosition(-aeroDownforce * u2 * Vec3::Dot(d, forward) * m_tr->up(), aeroPoint);

    if (processContacts)
        HandleImpacts();
}

// A traffic car's step: the wheel colliders' own tyres do the work; the controller turns the inputs
// into their steer angle and torques (drive force and brake force at the tyre's radius, as the full
// model would ask of the ground) and keeps the wheel records the audio and the visible wheels read.
void VehicleController::trafficStep() {
    ComputeSteerAngle();
    for (WheelData& wd : wheelData) {
        WheelCollider* wc = wd.collider.get();
        if (!wc)
            continue;
        UpdateSteering(wd);
        const float radius = std::max(wc->radius, 0.01f);
        const float drive =
            wd.wheel.drive ? ComputeDriveForce(throttleInput * maxDriveForce, maxDriveForce) : 0.0f;
        float brake = wd.wheel.brake ? brakeInput : 0.0f;
        if (wd.wheel.handbrake)
            brake = std::max(brake, handbrakeInput);
        // A little torque keeps the car awake, as the full model does, until it stands braked.
        const bool mayRest = brake > 0.0f && std::fabs(m_speed) < sleepVelocity;
        wc->motorTorque = drive != 0.0f ? drive * radius : mayRest ? 0.0f : 0.00001f;
        wc->brakeTorque = brake * maxBrakeForce * radius;
        wd.grounded = wc->GetGroundHit(wd.hit);
        wd.downforce = wd.grounded ? std::max(wd.hit.force, 0.0f) : 0.0f;
        const float travel = wc->suspensionDistance;
        wd.suspensionCompression = !wd.grounded    ? 0.0f
                                   : travel > 0.0f ? wc->suspensionCompression() / travel
                                                   : 1.0f;
        wd.angularVelocity = wc->rpm() * RpmToW;
        wd.steerAngle = wd.wheel.steer ? m_steerAngle : 0.0f;
    }
}

// ---- every frame -----------------------------------------------------------------------------------------

void VehicleController::Update() {
    m_body = m_rigidbody.get();
    m_tr = m_transform.get();
    if (!m_setUp || !m_body || !m_tr)
        return;

    if (spinUpdateRate == UpdateRate::Disabled) {
        ComputeSteerAngle();
        for (WheelData& wd : wheelData)
            if (wd.collider)
                UpdateSteering(wd);
    } else if (!fastFixedMode()) {
        // An interpolated body is drawn between physics poses, so a visible-wheel ray cast here may
        // start where its own colliders are: they are kept out of the way for such a ray.
        m_hideForWheelRays = m_body->interpolation() != RigidbodyInterpolation::None &&
                             wheelPositionMode == PositionMode::Accurate;
        m_hiddenForWheelRays = false;
        // Nothing is drawn in a lean run: the visible wheels stay where they are.
        const bool drawn = !Engine::get().lean();
        ComputeSteerAngle();
        for (WheelData& wd : wheelData) {
            if (!wd.collider)
                continue;
            UpdateSteering(wd);
            if (drawn)
                UpdateTransform(wd);
        }
        if (m_hiddenForWheelRays)
            EnableCollidersRaycast();
        m_hiddenForWheelRays = false;
    }

    if (processContacts)
        UpdateDragState(Vec3::zero(), Vec3::zero(), m_localDragHardness);
}

// ---- steering --------------------------------------------------------------------------------------------

void VehicleController::ComputeSteerAngle() {
    // No steering help below 0.1 m/s or backwards; full from 3 m/s.
    const float f = Mathf::Clamp01((m_speed - 0.1f) / 2.9f);
    float a = maxSteerAngle * steerInput;

    if (steeringLimit) {
        // Lock that keeps the sideways acceleration near 3 m/s². With no speed factor the quotient is
        // infinite: +∞ (limit 90°) going forwards, -∞ (limit = the slide angle) backwards, so the
        // limit never bites at a standstill or in reverse.
        const float denominator = m_speed * steeringLimitRatio * f;
        const float quotient = denominator != 0.0f ? 3.0f / denominator
                               : m_speed < 0.0f    ? -std::numeric_limits<float>::infinity()
                                                   : std::numeric_limits<float>::infinity();
        float limit = std::asin(Mathf::Clamp01(quotient)) * Mathf::Rad2Deg;
        limit = std::max(limit, std::fabs(m_speedAngle));
        limit = std::min(maxSteerAngle, limit);
        a = Mathf::Clamp(a, -limit, limit);
    }

    if (steeringAssist)
        a += f * m_speedAngle * steeringAssistRatio * Mathf::Clamp01(std::fabs(m_speedAngle) - 2.0f);

    m_steerAngle = Mathf::Clamp(a, -maxSteerAngle, maxSteerAngle);
}

void VehicleController::UpdateSteering(WheelData& wd) {
    wd.steerAngle = wd.wheel.steer ? m_steerAngle : 0.0f;
    WheelCollider* wc = wd.collider.get();
    if (!wc)
        return;
    wc->steerAngle = disableSteerAngleCorrection ? wd.steerAngle : FixSteerAngle(wd, wd.steerAngle);
}

// A wheel collider mounted with camber or toe turns its tyre about its own up axis; seen from above,
// in the car's frame, the tyre then points at a slightly different angle. That angle is what the
// collider is given.
float VehicleController::FixSteerAngle(WheelData& wd, float steerAngle) {
    Transform* wt = wd.transform.get();
    Transform* car = m_transform.get();
    if (!wt || !car)
        return steerAngle;
    // The collider's forward axis turned about the collider's up axis, in the car's axes; its
    // projection on the car's ground plane is (x, z), and the angle to the car's forward axis is
    // atan2(x, z): negative to the left. The turn is the collider's mount in the car: the local
    // rotations between the two. A collider mounted straight (the usual case) gets its angle as
    // it is, with no trip through sines and back.
    bool straight = true;
    const Transform* t = wt;
    for (; t && t != car; t = t->parent())
        straight = straight && t->hasIdentityRotation();
    if (t != car)  // not on this car's hierarchy: measured through the world
        return worldSteerAngle(*wt, *car, steerAngle);
    if (straight)
        return steerAngle;
    Quaternion mount = wt->localRotation();
    for (const Transform* p = wt->parent(); p != car; p = p->parent())
        mount = p->localRotation() * mount;
    const float a = steerAngle * Mathf::Deg2Rad;
    const Vector3 turned = mount * Vector3(std::sin(a), 0.0f, std::cos(a));
    if (turned.x == 0.0f && turned.z == 0.0f)
        return 0.0f;
    return std::atan2(turned.x, turned.z) * Mathf::Rad2Deg;
}

float VehicleController::worldSteerAngle(const Transform& wheel, const Transform& car, float steerAngle) {
    const float a = steerAngle * Mathf::Deg2Rad;
    const Vector3 turned =
        Quat::Inverse(car.rotation()) * (wheel.rotation() * Vector3(std::sin(a), 0.0f, std::cos(a)));
    if (turned.x == 0.0f && turned.z == 0.0f)
        return 0.0f;
    return std::atan2(turned.x, turned.z) * Mathf::Rad2Deg;
}

// ---- drive force -----------------------------------------------------------------------------------------

float VehicleController::ComputeDriveForce(float demandedForce, float maxForce) {
    const float s = m_speed;
    const float topSpeed = s < 0 ? maxSpeedReverse : maxSpeedForward;
    const bool opposed = (demandedForce > 0 && s < 0) || (demandedForce < 0 && s > 0);
    // Speed as a fraction of the top speed. A top speed of 0 (the gearbox's neutral) would make
    // 0/0 at a standstill: the car then stands exactly at its top speed (fraction 1, no force).
    const float fraction = topSpeed > 0 ? std::fabs(s) / topSpeed
                           : s != 0     ? std::numeric_limits<float>::infinity()
                                        : 1.0f;

    if (fraction < 1.0f) {
        if (!opposed)
            maxForce *= CommonTools::BiasedLerp(1.0f - fraction, forceCurveShape, m_biasLerpContext);
        return Mathf::Clamp(demandedForce, -maxForce, maxForce);
    }
    // At or above top speed the motor holds back, up to the full force at twice the top speed.
    const float base = std::max(1.0f - fraction, -1.0f) * maxForce * (s < 0 ? -1.0f : 1.0f);
    if (opposed)
        return Mathf::Clamp(base + demandedForce, -maxForce, maxForce);
    return base;
}

float VehicleController::GetBalancedValue(float value, float bias, float positionRatio) {
    return 2.0f * value * (bias * positionRatio + (1.0f - bias) * (1.0f - positionRatio));
}

float VehicleController::GetRampBalancedValue(float value, float bias, float positionRatio) {
    return value * (positionRatio * Mathf::Clamp01(2.0f * bias) +
                    (1.0f - positionRatio) * Mathf::Clamp01(2.0f * (1.0f - bias)));
}

float VehicleController::ComputeCombinedSlip(const Vector2& localVelocity, const Vector2& tireSlip) {
    const float s = glm::length(localVelocity);
    if (s > 0.01f) {
        const float sideways = localVelocity.x * tireSlip.x / s;
        return std::sqrt(tireSlip.y * tireSlip.y + sideways * sideways);
    }
    return glm::length(tireSlip);
}

// ---- reset -----------------------------------------------------------------------------------------------

void VehicleController::ResetVehicle() {
    Rigidbody* rb = m_rigidbody ? m_rigidbody.get() : GetComponent<Rigidbody>();
    Transform* t = m_transform ? m_transform.get() : transform();
    if (!rb || !t)
        return;
    const float yaw = t->localEulerAngles().y;
    rb->MoveRotation(Quat::Euler(0.0f, yaw, 0.0f));
    rb->MovePosition(rb->position() + Vec3::up() * 1.6f);
    rb->setVelocity(Vec3::zero());
    rb->setAngularVelocity(Vec3::zero());
}

void VehicleController::ResetCar() {
    if (!resetLimiter)
        return;
    ResetVehicle();
    resetLimiter = false;
    StartCoroutine(reArmResetLimiter());
}

Coroutine VehicleController::reArmResetLimiter() {
    co_await WaitForSeconds{1.0f};
    resetLimiter = true;
}

// ---- ray tests that ignore this car ----------------------------------------------------------------------

// The car hides on layer 2 for these tests, so layer 2 is always left out of the mask: a caller's
// mask that included it would otherwise find the car itself.
Vector3 VehicleController::RaycastOthers(const Vector3& from, const Vector3& to, int layerMask) {
    layerMask &= ~Physics::IgnoreRaycastMask;
    const Vector3 d = to - from;
    const float length = Vec3::Magnitude(d);
    if (!(length > 0.0f))
        return to;  // no segment to test
    DisableCollidersRaycast();
    RaycastHit hit;
    const bool hitSomething =
        Physics::Raycast(from, d / length, hit, length, layerMask, QueryTriggerInteraction::Ignore);
    EnableCollidersRaycast();
    return hitSomething ? hit.point : to;
}

float VehicleController::SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                                             float maxDistance, int layerMask) {
    layerMask &= ~Physics::IgnoreRaycastMask;
    DisableCollidersRaycast();
    RaycastHit hit;
    const bool hitSomething = Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                                  QueryTriggerInteraction::Ignore);
    EnableCollidersRaycast();
    return hitSomething ? hit.distance : maxDistance;
}

}  // namespace oto
