// Per-wheel work of the physics step: suspension state, the contact frame, the surface, the tyre
// model (drive, brake, rolling resistance, friction ellipse, wheel spin), applying the forces and
// letting the car sleep.
#include <algorithm>
#include <cmath>

#include "game/vehicle/vehicle_controller.h"
#include "platform/core/time.h"

namespace oto {

namespace {

// Sign with 0 counted as positive.
float signOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// The contact record of an airborne wheel: nothing under it, no load, no ground directions.
WheelHit noGroundHit() {
    WheelHit h;
    h.collider = nullptr;
    h.point = Vec3::zero();
    h.normal = Vec3::zero();
    h.forwardDir = Vec3::zero();
    h.sidewaysDir = Vec3::zero();
    h.force = 0.0f;
    h.forwardSlip = 0.0f;
    h.sidewaysSlip = 0.0f;
    return h;
}

}  // namespace

void VehicleController::UpdateSuspension(WheelData& wd) {
    WheelCollider& wc = *wd.collider.get();
    Transform& wt = *wd.transform.get();

    wd.grounded = wc.GetGroundHit(wd.hit);
    if (!wd.grounded)
        wd.hit = noGroundHit();
    wd.origin = wt.TransformPoint(wc.center);
    const float travel = wc.suspensionDistance;
    const Vector3 down = -wt.up();

    if (wd.grounded && !disableWheelHitCorrection) {
        // The collider's own contact may sit on an edge of the ground shape; the ray under the wheel
        // centre gives the point and normal the tyre actually stands on.
        // The wheel's own suspension ray from this pose is that ray: read, not cast again.
        RaycastHit ray;
        bool current = false;
        bool hitGround = wc.GetSuspensionRay(ray, current);
        if (!current)
            hitGround = Physics::Raycast(wd.origin, down, ray, travel + wc.radius,
                                         ~Physics::IgnoreRaycastMask, QueryTriggerInteraction::Ignore);
        if (hitGround) {
            wd.hit.point = ray.point;
            wd.hit.normal = ray.normal;
        }
    }

    if (wd.grounded) {
        const Vector3 p = wt.InverseTransformPoint(wd.hit.point);
        // A suspension without travel is either fully compressed or hanging: no division by zero.
        wd.suspensionCompression = travel > 0.0f ? 1.0f - ((-p.y) - wc.radius) / travel : 1.0f;
        if (wd.hit.force < 0.0f)
            wd.hit.force = 0.0f;
        wd.downforce = wd.hit.force;
    } else {
        wd.suspensionCompression = 0.0f;
        wd.downforce = 0.0f;
    }
}

void VehicleController::UpdateLocalFrame(WheelData& wd) {
    WheelCollider& wc = *wd.collider.get();
    Transform& wt = *wd.transform.get();

    if (!wd.grounded) {
        const Vector3 up = wt.up();
        wd.hit.point = wd.origin - up * (wc.suspensionDistance + wc.radius);
        wd.hit.normal = up;
        wd.hit.collider = nullptr;
    }

    Vector3 v = m_body->GetPointVelocity(wd.hit.point);
    if (Collider* ground = wd.hit.collider.get()) {
        Rigidbody* groundBody = ground->attachedRigidbody();
        if (groundBody)
            v -= groundBody->GetPointVelocity(wd.hit.point);
        if (m_referenceBody.get() != groundBody) {
            m_referenceCandidate = groundBody;
            ++m_referenceCandidateCount;
        }
    }

    // ProjectOnPlane leaves v as it is for a zero normal.
    wd.velocity = Vec3::ProjectOnPlane(v, wd.hit.normal);
    wd.localVelocity = {Vec3::Dot(wd.velocity, wd.hit.sidewaysDir),
                        Vec3::Dot(wd.velocity, wd.hit.forwardDir)};

    if (!wd.grounded) {
        wd.localRigForce = {0.0f, 0.0f};
        return;
    }

    // Slope term: at a crawl the tyre also holds the part of the load that pulls the car down the
    // slope, so a braked car stands on a hill; it fades out between 0.5 and 1 m/s.
    Vector2 slope{0.0f, 0.0f};
    const float f = Mathf::Clamp01((1.0f - Vec3::SqrMagnitude(wd.velocity)) / 0.75f);
    if (f > 0.0f) {
        const Vector3 up = Vec3::up();
        const float k = Vec3::Dot(up, wd.hit.normal);
        Vector3 p;
        if (k > 1e-6f) {
            p = Vec3::ProjectOnPlane(up * (wd.hit.force / k), wd.hit.normal);
        } else {
            p = up * 100000.0f;  // a wall or a ceiling under the tyre: no projection
        }
        slope = f * Vector2{Vec3::Dot(p, wd.hit.sidewaysDir), Vec3::Dot(p, wd.hit.forwardDir)};
    }

    const float gravity = -Physics::gravity().y;
    const float carried = gravity != 0.0f ? wd.hit.force / gravity : 0.0f;
    const float m = -0.5f * Mathf::Clamp(carried, 0.0f, wc.sprungMass());
    wd.localRigForce = wd.localVelocity * (m / Time::fixedDeltaTime()) + slope;
}

void VehicleController::UpdateGroundMaterial(WheelData& wd) {
    if (!wd.grounded)
        return;  // airborne wheels keep their last surface
    GroundMaterialManager* manager = m_groundMaterialManager.get();
    if (!manager) {
        wd.groundMaterial = {};
        return;
    }
    Collider* ground = wd.hit.collider.get();
    std::shared_ptr<PhysicMaterial> key = ground ? ground->sharedMaterial() : nullptr;
    if (key != wd.lastPhysicMaterial) {
        wd.lastPhysicMaterial = std::move(key);
        wd.groundMaterial = manager->FindGroundMaterial(wd.lastPhysicMaterial);
    }
}

void VehicleController::ComputeTireForces(WheelData& wd) {
    WheelCollider& wc = *wd.collider.get();
    const Wheel& w = wd.wheel;
    const float r = wd.positionRatio;
    const float radius = wc.radius;

    // 1. Throttle and the reverse term (throttle against the motion widens the spin limit).
    const float t = w.drive ? throttleInput : 0.0f;
    const float throttleSign = signOf(t);
    const float motionSign = signOf(wd.localVelocity.y);
    const float q = throttleSign == motionSign ? 0.0f : wd.localVelocity.y * throttleSign;

    // 2. Brake input and the limits of whichever brake is in charge.
    float b = 0.0f;
    float brakeSlip = 0.0f;
    float brakeRatio = 0.0f;
    auto brakeValues = [&](BrakeMode mode, float maxSlip, float maxRatio) {
        if (mode == BrakeMode::Slip) {
            brakeSlip = maxSlip;
            brakeRatio = 1.0f;
        } else {
            brakeSlip = std::fabs(wd.localVelocity.y);
            brakeRatio = maxRatio;
        }
    };
    if (w.brake && w.handbrake) {
        b = std::max(brakeInput, handbrakeInput);
        if (handbrakeInput >= brakeInput)
            brakeValues(handbrakeMode, maxHandbrakeSlip, maxHandbrakeRatio);
        else
            brakeValues(brakeMode, maxBrakeSlip, maxBrakeRatio);
    } else if (w.brake) {
        b = brakeInput;
        brakeValues(brakeMode, maxBrakeSlip, maxBrakeRatio);
    } else if (w.handbrake) {
        b = handbrakeInput;
        brakeValues(handbrakeMode, maxHandbrakeSlip, maxHandbrakeRatio);
    }

    // 3. One combined input: no input is a light brake (rolling resistance).
    const float c =
        std::fabs(t) * (1.0f + rollingResistance) - rollingResistance - b * (1.0f - rollingResistance);

    // 4. Force demanded from the tyre.
    float F;
    if (c < 0.0f) {
        wd.isBraking = true;
        wd.finalInput = -c;
        F = -c * GetRampBalancedValue(maxBrakeForce, brakeBalance, r);
    } else {
        wd.isBraking = false;
        wd.finalInput = throttleSign * c;
        const float M = GetRampBalancedValue(maxDriveForce, driveBalance, r);
        F = ComputeDriveForce(M * wd.finalInput, M);
    }

    // 5. Drive slip limit.
    float D = maxDriveSlip - q;

    if (wd.grounded) {
        // 7. Assists.
        if (tractionControl)
            D = D + (0.1f - D) * Mathf::Clamp01(tractionControlRatio);
        if (brakeAssist && brakeInput > handbrakeInput) {
            const float k = Mathf::Clamp01(brakeAssistRatio);
            brakeSlip = brakeSlip + (0.1f - brakeSlip) * k;
            brakeRatio = brakeRatio + (0.1f * brakeRatio - brakeRatio) * k;
        }

        // 8. Slip against the spin of the last step.
        wd.tireSlip.x = wd.localVelocity.x;
        wd.tireSlip.y = wd.localVelocity.y - wd.angularVelocity * radius;

        // 9. Grip of this tyre on this surface under this load.
        const GroundMaterial* gm = wd.groundMaterial.get();
        const float grip = gm ? gm->grip : defaultGroundGrip;
        const float drag = gm ? gm->drag : defaultGroundDrag;
        const float Fmax = grip * GetBalancedValue(tireFriction, tireFrictionBalance, r) * wd.downforce;

        // 10. Minimum longitudinal slip, so that a tyre pushed sideways while it brakes or drives
        // still gives part of its grip to the lengthwise force. A tyre with no load (Fmax = 0, a
        // wheel just touching) would divide by zero here: it asks for no extra slip (quotient 0);
        // its forces below are 0 anyway, every limit being a multiple of Fmax.
        const float sideDemand = Fmax != 0.0f ? std::fabs(F * wd.tireSlip.x) / Fmax : 0.0f;
        float m;
        if (wd.isBraking) {
            m = Mathf::Clamp(sideDemand, 0.0f,
                             std::max(std::fabs(brakeRatio * wd.localVelocity.y), brakeSlip));
        } else {
            m = std::min(sideDemand, D);
            if (m < 0.1f && F != 0.0f)
                m = 0.1f;
        }
        if (std::fabs(wd.tireSlip.y) < m)
            wd.tireSlip.y = m * signOf(wd.tireSlip.y);

        // 11. Friction ellipse: the slip direction shares the grip out between the two axes.
        const float slipLength = glm::length(wd.tireSlip);
        const Vector2 n = slipLength > 1e-5f ? wd.tireSlip / slipLength : Vector2{0.0f, 0.0f};
        const float Lx = std::fabs(Fmax * n.x);
        const float Ly = std::fabs(Fmax * n.y);
        wd.tireForce.x = Mathf::Clamp(wd.localRigForce.x, -Lx, Lx);
        if (wd.isBraking) {
            const float limit = std::min(Ly, F);
            wd.tireForce.y = Mathf::Clamp(wd.localRigForce.y, -limit, limit);
        } else {
            wd.tireForce.y = Mathf::Clamp(F, -Ly, Ly);
        }

        // 12. Ground drag (sand, grass).
        wd.dragForce = wd.localVelocity * (-0.001f * drag * Fmax * glm::length(wd.localVelocity));
    } else {
        // 6. Airborne.
        wd.tireSlip = {0.0f, 0.0f};
        wd.tireForce = {0.0f, 0.0f};
        wd.dragForce = {0.0f, 0.0f};
    }

    // 13. Wheel spin: the force the tyre could not pass to the road spins it up or locks it.
    const float s = Mathf::Clamp01((std::fabs(F) - std::fabs(wd.tireForce.y)) /
                                   (wd.isBraking ? brakeForceToMaxSlip : driveForceToMaxSlip));
    float extra;
    if (wd.isBraking) {
        extra = Mathf::Clamp(-s * brakeRatio * wd.localVelocity.y, -brakeSlip, brakeSlip);
    } else {
        extra = D * s;
        if (F < 0.0f)
            extra = -extra;
    }
    wd.angularVelocity = (wd.localVelocity.y + extra) / radius;
}

void VehicleController::ApplyTireForces(WheelData& wd) {
    if (!wd.grounded)
        return;
    WheelCollider& wc = *wd.collider.get();
    Transform& wt = *wd.transform.get();

    if (!disallowRuntimeChanges)
        wd.forceDistance = GetWheelForceDistance(wc);

    // Side force point: raised towards the centre of mass (less body roll), and on a steered wheel
    // turned against its slide moved along the car to tune turn-in.
    const Quaternion wheelRotation = wt.rotation();
    Vector3 sidePoint = wd.hit.point + wheelRotation * Vec3::up() * (antiRoll * wd.forceDistance);
    if (wd.wheel.steer && wd.steerAngle != 0.0f && signOf(wd.steerAngle) != signOf(wd.tireSlip.x))
        sidePoint += wheelRotation * Vec3::forward() *
                     ((m_vehicleFrame.frontPosition - m_vehicleFrame.rearPosition) * (handlingBias - 0.5f));

    const Vector3 forwardForce = wd.hit.forwardDir * (wd.tireForce.y + wd.dragForce.y);
    const Vector3 sideForce = wd.hit.sidewaysDir * (wd.tireForce.x + wd.dragForce.x);
    m_body->AddForceAtPosition(forwardForce, wd.hit.point);
    m_body->AddForceAtPosition(sideForce, sidePoint);

    if (Collider* ground = wd.hit.collider.get()) {
        Rigidbody* groundBody = ground->attachedRigidbody();
        if (groundBody && !groundBody->isKinematic()) {
            groundBody->AddForceAtPosition(-forwardForce, wd.hit.point);
            groundBody->AddForceAtPosition(-sideForce, sidePoint);
        }
    }
}

void VehicleController::UpdateWheelSleep(WheelData& wd) {
    WheelCollider& wc = *wd.collider.get();
    const bool slow = glm::length(wd.localVelocity) < sleepVelocity;
    const bool settled = Time::time() - m_lastStrongImpactTime > 0.2f;
    const bool held = (wd.isBraking && wd.finalInput > 0.01f) || (m_usesHandbrake && handbrakeInput > 0.1f);
    // A tiny torque is enough to keep the body awake; none lets it come to rest.
    wc.motorTorque = slow && settled && held ? 0.0f : 0.00001f;
}

void VehicleController::ComputeExtendedTireData(WheelData& wd) {
    wd.combinedTireSlip = ComputeCombinedSlip(wd.localVelocity, wd.tireSlip);
    wd.downforceRatio = wd.hit.force / m_referenceDownforce;
}

}  // namespace oto
