// What the car does outside its tyre model: the set-up on every enable, the axle frame, the centre
// of mass, the wheel colliders' springs, the visible wheels and calipers, hiding the car from its own
// ray tests, and the two authoring helpers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"

namespace oto {

namespace {

// a / b for the spring's load fraction, where a spring or a travel of 0 would divide by zero: any
// load on such a spring bottoms it out (1), no load leaves it where it is (0).
float loadFraction(float a, float b) {
    if (b > 0.0f)
        return a / b;
    return a > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------------

bool VehicleController::setUp() {
    GameObject* go = gameObject();
    m_transform = transform();
    m_rigidbody = GetComponent<Rigidbody>();
    m_groundMaterialManager = FindObjectOfType<GroundMaterialManager>();

    m_colliders.clear();
    m_colliderLayers.clear();
    for (Collider* c : go->GetComponentsInChildren<Collider>(true)) {
        m_colliders.push_back(c);
        m_colliderLayers.push_back(c->gameObject()->layer);
    }

    Rigidbody* rb = m_rigidbody.get();
    if (!rb) {
        // Without a body there is nothing to drive.
        Log::error("VehicleController on " + go->name +
                   " needs a Rigidbody on the same object. Component is disabled.");
        setEnabled(false);
        return false;
    }
    rb->setMaxAngularVelocity(14.0f);
    rb->setMaxDepenetrationVelocity(8.0f);

    if (wheels.empty()) {
        Log::warning(
            "The wheels property is empty. You must configure wheels and WheelColliders first. Component is "
            "disabled.");
        setEnabled(false);
        return false;
    }

    ComputeVehicleFrame();
    ConfigureCenterOfMass();

    m_placeholderMaterial = std::make_shared<PhysicMaterial>("no surface yet");
    m_usesHandbrake = false;
    wheelData.assign(wheels.size(), WheelData{});
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& w = wheels[i];
        WheelData& wd = wheelData[i];
        WheelCollider* wc = w.wheelCollider.get();
        if (!wc) {
            Log::error("A WheelCollider is missing in the list of wheels for this vehicle: " + go->name);
            setEnabled(false);
            return false;
        }
        Transform* caliper = w.caliperTransform.get();
        Transform* mesh = w.wheelTransform.get();
        if (caliper && mesh && caliper->IsChildOf(mesh)) {
            Log::warning(
                go->name + " (" + typeName() + "): caliper (" + caliper->gameObject()->name +
                ") should not be child of wheel (" + mesh->gameObject()->name +
                ").\nVisual issues will surely appear. Either make wheel child of caliper, or put both "
                "at the same level (siblings).");
        }
        wd.isWheelChildOfCaliper = caliper && mesh && mesh->IsChildOf(caliper);
        wd.collider = wc;
        wd.transform = wc->transform();
        wd.wheel = w;
        wd.lastPhysicMaterial = m_placeholderMaterial;
        if (w.handbrake)
            m_usesHandbrake = true;

        UpdateWheelCollider(*wc);
        wd.forceDistance = GetWheelForceDistance(*wc);
        const Vector3 local = m_transform->InverseTransformPoint(wc->transform()->TransformPoint(wc->center));
        wd.positionRatio = local.z < m_vehicleFrame.middlePoint ? 0.0f : 1.0f;
    }

    // The tyre model runs once per physics step; the wheel's own sub-steps would only cost time.
    for (WheelData& wd : wheelData)
        wd.collider->ConfigureVehicleSubsteps(1000.0f, 1, 1);

    for (WheelData& wd : wheelData) {
        SetupWheelCollider(*wd.collider.get());
        UpdateWheelCollider(*wd.collider.get());
    }
    applyWheelMode();

    m_lastImpactedMaterial = m_placeholderMaterial;
    m_impactedGroundMaterial = {};
    return true;
}

void VehicleController::setTrafficMode(bool on) {
    trafficWheels = on;
    if (m_setUp)
        applyWheelMode();
}

// Full: the controller's tyre model, the colliders' own friction off. Traffic: the colliders' own
// tyre model (stiffness 1, grip from tireFriction), and no mirror: a render-texture camera on the
// car redraws the whole scene, which only the player's car may spend.
void VehicleController::applyWheelMode() {
    for (WheelData& wd : wheelData) {
        WheelCollider* wc = wd.collider.get();
        if (!wc)
            continue;
        const float stiffness = trafficWheels ? 1.0f : 0.0f;
        wc->forwardFriction.stiffness = stiffness;
        wc->sidewaysFriction.stiffness = stiffness;
        if (trafficWheels) {
            wc->forwardFriction.extremumValue = tireFriction;
            wc->sidewaysFriction.extremumValue = tireFriction;
        }
    }
    for (Camera* c : gameObject()->GetComponentsInChildren<Camera>(true))
        if (c->targetTexture)
            c->setEnabled(!trafficWheels);
}

// ---- axles and centre of mass ----------------------------------------------------------------------------

void VehicleController::ComputeVehicleFrame() {
    Transform* car = transform();
    std::vector<Vector3> points;
    points.reserve(wheels.size());
    for (const Wheel& w : wheels)
        if (WheelCollider* wc = w.wheelCollider.get())
            points.push_back(car->InverseTransformPoint(wc->transform()->TransformPoint(wc->center)));

    VehicleFrame f;
    if (!points.empty()) {
        float sumZ = 0, sumY = 0;
        for (const Vector3& p : points) {
            sumZ += p.z;
            sumY += p.y;
        }
        f.middlePoint = sumZ / float(points.size());
        f.baseHeight = sumY / float(points.size());

        float frontZ = 0, frontX = 0, rearZ = 0, rearX = 0;
        int front = 0, rear = 0;
        for (const Vector3& p : points) {
            if (p.z >= f.middlePoint) {
                frontZ += p.z;
                frontX += std::fabs(p.x);
                ++front;
            } else {
                rearZ += p.z;
                rearX += std::fabs(p.x);
                ++rear;
            }
        }
        if (front > 0) {
            f.frontPosition = frontZ / float(front);
            f.frontWidth = frontX / float(front);
        }
        if (rear > 0) {
            f.rearPosition = rearZ / float(rear);
            f.rearWidth = rearX / float(rear);
        } else {
            f.rearPosition = f.frontPosition;
            f.rearWidth = f.frontWidth;
        }
    }
    m_vehicleFrame = f;
}

void VehicleController::ConfigureCenterOfMass() {
    Rigidbody* rb = m_rigidbody.get();
    Transform* car = transform();
    if (!rb)
        return;
    Vector3 target;
    if (centerOfMassMode == CenterOfMassMode::Parametric) {
        const VehicleFrame& f = m_vehicleFrame;
        target = {0.0f, f.baseHeight + centerOfMassHeightOffset,
                  f.rearPosition + (f.frontPosition - f.rearPosition) * Mathf::Clamp01(centerOfMassPosition)};
    } else {
        Transform* marker = centerOfMassTransform.get();
        if (!marker)
            return;
        target = car->InverseTransformPoint(marker->position());
    }
    // Only a real change is written: the body rebuilds its mass properties on every assignment.
    if (Vec3::SqrMagnitude(rb->centerOfMass() - target) >= 1e-10f)
        rb->setCenterOfMass(target);
}

// ---- wheel colliders -------------------------------------------------------------------------------------

void VehicleController::SetupWheelCollider(WheelCollider& collider) {
    // All tyre forces come from this controller: the collider's own friction is switched off.
    collider.forwardFriction.stiffness = 0.0f;
    collider.sidewaysFriction.stiffness = 0.0f;
    collider.motorTorque = 0.00001f;  // keeps the body awake until the wheel sleep says otherwise
}

void VehicleController::UpdateWheelCollider(WheelCollider& collider) {
    if (!collider.enabled())
        return;
    JointSpring spring = collider.suspensionSpring;
    const float travel = collider.suspensionDistance;
    const float load = -collider.sprungMass() * Physics::gravity().y;
    spring.targetPosition = Mathf::Clamp01(loadFraction(loadFraction(load, spring.spring), travel));
    // A spring too soft for its load is stiffened until it holds the load within its travel.
    if (travel > 0.0f)
        spring.spring = std::max(spring.spring, load / travel);
    collider.suspensionSpring = spring;
}

float VehicleController::GetWheelForceDistance(WheelCollider& collider) {
    Rigidbody* rb = m_rigidbody.get();
    Transform* car = transform();
    const Vector3 c = rb ? rb->centerOfMass() : Vec3::zero();
    const Vector3 q = car->InverseTransformPoint(collider.transform()->position());
    return collider.radius + (c.y - q.y) +
           collider.suspensionDistance * (1.0f - collider.suspensionSpring.targetPosition);
}

// ---- visible wheels --------------------------------------------------------------------------------------

namespace {

// The caliper's turn about up for a steer angle. A car's wheels stand at a few angles at a time (the
// rear ones straight, the front ones together), so the last few are kept.
Quaternion steerTurn(float degrees) {
    struct Kept {
        float degrees;
        Quaternion turn;
    };
    static Kept kept[4] = {{0.0f, Quat::AngleAxis(0.0f, Vec3::up())},
                           {0.0f, Quat::AngleAxis(0.0f, Vec3::up())},
                           {0.0f, Quat::AngleAxis(0.0f, Vec3::up())},
                           {0.0f, Quat::AngleAxis(0.0f, Vec3::up())}};
    static int next = 0;
    for (const Kept& k : kept)
        if (std::memcmp(&k.degrees, &degrees, sizeof degrees) == 0)
            return k.turn;
    Kept& k = kept[next];
    next = (next + 1) % 4;
    k = {degrees, Quat::AngleAxis(degrees, Vec3::up())};
    return k.turn;
}

}  // namespace

void VehicleController::UpdateTransform(WheelData& wd) {
    WheelCollider* wc = wd.collider.get();
    Transform* wt = wd.transform.get();
    if (!wc || !wt)
        return;
    Transform* mesh = wd.wheel.wheelTransform.get();
    Transform* caliper = wd.wheel.caliperTransform.get();

    auto copyHitIntoRayHit = [&] {
        wd.rayHit.point = wd.hit.point;
        wd.rayHit.normal = wd.hit.normal;
    };
    if (!mesh && !caliper) {
        copyHitIntoRayHit();
        return;
    }

    constexpr float twoPi = 2.0f * Mathf::PI;
    wd.angularPosition = std::fmod(wd.angularPosition + wd.angularVelocity * Time::deltaTime(), twoPi);

    const float travel = wc->suspensionDistance;
    const Quaternion colliderRotation = wt->rotation();
    const Vector3 up = colliderRotation * Vec3::up();
    float depth;
    if (wheelPositionMode == PositionMode::Fast || trafficWheels) {
        depth = travel * (1.0f - wd.suspensionCompression) + wc->radius * 0.05f;
        copyHitIntoRayHit();
    } else {
        // The wheel collider's suspension ray of the last step is the ray under this wheel; only when
        // there is none (before the first step, something moved since) is one cast here.
        wd.rayHit = RaycastHit{};
        bool current = false;
        bool hitGround = wc->GetSuspensionRay(wd.rayHit, current);
        if (!current) {
            if (m_hideForWheelRays && !m_hiddenForWheelRays) {
                DisableCollidersRaycast();
                m_hiddenForWheelRays = true;
            }
            hitGround = Physics::Raycast(wd.origin, -up, wd.rayHit, travel + wc->radius,
                                         ~Physics::IgnoreRaycastMask, QueryTriggerInteraction::Ignore);
        }
        if (hitGround)
            depth = wd.rayHit.distance - 0.95f * wc->radius;
        else
            depth = travel + 0.05f * wc->radius;  // hanging at full travel
    }

    const Vector3 centre = wt->position() - up * depth;

    // The caliper and a wheel beside it usually share a parent: the centre and the turn are taken
    // into that parent's space once for both (exactly what placing each in the world would give).
    Transform* holder = caliper ? caliper->parent() : mesh->parent();
    const bool meshBeside = mesh && !wd.isWheelChildOfCaliper;
    if (holder && (!caliper || !meshBeside || mesh->parent() == holder)) {
        const Vector3 local = holder->InverseTransformPoint(centre);
        const Quaternion toLocal = Quat::Inverse(holder->rotation());
        if (caliper) {
            caliper->setLocalPosition(local);
            caliper->setLocalRotation(toLocal * (colliderRotation * steerTurn(wd.steerAngle)));
        }
        if (meshBeside) {
            mesh->setLocalPosition(local);
            mesh->setLocalRotation(
                toLocal *
                (colliderRotation * Quat::Euler(wd.angularPosition * Mathf::Rad2Deg, wd.steerAngle, 0.0f)));
        }
    } else {
        if (caliper) {
            caliper->setPosition(centre);
            caliper->setRotation(colliderRotation * steerTurn(wd.steerAngle));
        }
        if (meshBeside) {
            mesh->setPosition(centre);
            mesh->setRotation(colliderRotation *
                              Quat::Euler(wd.angularPosition * Mathf::Rad2Deg, wd.steerAngle, 0.0f));
        }
    }
    if (mesh && wd.isWheelChildOfCaliper)
        mesh->setLocalRotation(Quat::AngleAxis(wd.angularPosition * Mathf::Rad2Deg, Vec3::right()));
}

// ---- hiding the car from its own ray tests ---------------------------------------------------------------

// Every collider of the car goes to layer 2 ("ignore ray casts") and back: around the camera's ray
// tests, and around the visible-wheel rays of an interpolated car.

void VehicleController::DisableCollidersRaycast() {
    for (size_t i = 0; i < m_colliders.size(); ++i) {
        Collider* c = m_colliders[i].get();
        if (!c)
            continue;
        m_colliderLayers[i] = c->gameObject()->layer;
        c->gameObject()->layer = Physics::IgnoreRaycastLayer;
    }
}

void VehicleController::EnableCollidersRaycast() {
    for (size_t i = 0; i < m_colliders.size(); ++i)
        if (Collider* c = m_colliders[i].get())
            c->gameObject()->layer = m_colliderLayers[i];
}

// ---- authoring helpers -----------------------------------------------------------------------------------

void VehicleController::FromTransformToParametricCoM() {
    Transform* marker = centerOfMassTransform.get();
    if (!marker)
        return;
    ComputeVehicleFrame();
    const VehicleFrame& f = m_vehicleFrame;
    const Vector3 m = transform()->InverseTransformPoint(marker->position());
    centerOfMassMode = CenterOfMassMode::Parametric;
    const float wheelbase = f.frontPosition - f.rearPosition;
    centerOfMassPosition = wheelbase != 0.0f ? Mathf::Clamp01((m.z - f.rearPosition) / wheelbase) : 0.0f;
    centerOfMassHeightOffset = m.y - f.baseHeight;
}

void VehicleController::AdjustWheelColliders() {
    for (const Wheel& w : wheels)
        if (w.wheelCollider && w.wheelTransform)
            AdjustColliderToWheelMesh(w.wheelCollider.get(), w.wheelTransform.get());
}

void VehicleController::AdjustColliderToWheelMesh(WheelCollider* wheelCollider, Transform* wheelTransform) {
    if (!wheelCollider)
        return;
    const std::string& name = wheelCollider->gameObject()->name;
    if (!wheelTransform) {
        Log::error(name + ": A Wheel transform is required");
        return;
    }
    Transform* ct = wheelCollider->transform();
    ct->setPosition(wheelTransform->position() +
                    wheelTransform->up() * (wheelCollider->suspensionDistance * 0.5f));
    ct->setRotation(wheelTransform->rotation());

    bool any = false;
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    for (MeshFilter* mf : wheelTransform->gameObject()->GetComponentsInChildren<MeshFilter>(true)) {
        if (!mf->sharedMesh)
            continue;
        const Bounds& b = mf->sharedMesh->bounds();
        const Vector3 scale = mf->transform()->lossyScale();
        const Vector3 c = b.center * scale;
        const Vector3 e = glm::abs(b.extents * scale);
        if (!any) {
            lo = c - e;
            hi = c + e;
            any = true;
        } else {
            lo = glm::min(lo, c - e);
            hi = glm::max(hi, c + e);
        }
    }
    if (!any) {
        Log::warning(
            name + ": Couldn't calculate radius. There are no meshes in the Wheel transform or its children");
        return;
    }
    const Vector3 half = (hi - lo) * 0.5f;
    if (std::fabs(half.y - half.z) > 0.01f)
        Log::warning(
            name +
            ": The Wheel mesh might not be a correct wheel. The calculated radius is different along "
            "forward and vertical axis.");
    wheelCollider->radius = half.y;
}

}  // namespace oto
