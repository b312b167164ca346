// The car's body touching the world: contact points sorted into impacts (announced through onImpact
// at a limited, slightly random rate) and drags (smoothed into a scraping state), for the vehicle
// audio. Also keeps the time of the last strong impact, which holds wheel sleep off for a moment.
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace oto {

// Turns the physics engine's contact callbacks into two results in the car's own axes: summed
// impacts and one smoothed drag. Both callbacks feed ProcessContacts, and only a new collision may
// count as an impact on speed alone. HandleImpacts, run at the end of the full physics step,
// averages the sums, tells the listeners and clears them. Update also feeds a zero drag each
// frame, so scraping fades once contact ends.
void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (Vec3::Magnitude(collision.relativeVelocity) > 4.0f)
        m_lastStrongImpactTime = Time::time();
    if (processContacts)
        ProcessContacts(collision, true);
}

void VehicleController::OnCollisionStay(const Collision& collision) {
    if (processContacts)
        ProcessContacts(collision, false);
}

GroundMaterialRef VehicleController::contactGroundMaterial(const std::shared_ptr<PhysicMaterial>& material) {
    GroundMaterialManager* manager = m_groundMaterialManager.get();
    if (!manager)
        return {};
    // Remembers one material, so a run of contacts on the same surface costs a single lookup.
    if (material != m_lastImpactedMaterial) {
        m_lastImpactedMaterial = material;
        m_impactedGroundMaterial = manager->FindGroundMaterial(material);
    }
    return m_impactedGroundMaterial;
}

void VehicleController::ProcessContacts(const Collision& collision, bool forceImpact) {
    // Contacts reach disabled components too; before a successful set-up there is no car to sort for.
    Rigidbody* body = m_rigidbody.get();
    Transform* car = m_transform.get();
    if (!m_setUp || !body || !car)
        return;

    int impactCount = 0;
    Vector3 impactPosition{0, 0, 0};
    Vector3 impactVelocity{0, 0, 0};
    int impactHardness = 0;
    int dragCount = 0;
    Vector3 dragPosition{0, 0, 0};
    Vector3 dragVelocity{0, 0, 0};
    int dragHardness = 0;

    const float minSpeed2 = impactMinSpeed * impactMinSpeed;
    // A fresh hit above the minimum speed makes all its points impacts, even those that only
    // graze. Comparing squares avoids a root.
    const bool fastStart = forceImpact && Vec3::SqrMagnitude(collision.relativeVelocity) > minSpeed2;

    for (const ContactPoint& contact : collision.contacts) {
        Collider* other = contact.otherCollider;
        int hardness = 0;
        if (other) {
            const GroundMaterialRef gm = contactGroundMaterial(other->sharedMaterial());
            // Hard counts +1, other known surfaces -1 and unknown ones 0. Two hard points and one
            // soft give a sum of 1, so the sign tells the majority.
            if (const GroundMaterial* g = gm.get())
                hardness = g->surfaceType == SurfaceType::Hard ? 1 : -1;
        }

        Vector3 v = body->GetPointVelocity(contact.point);
        if (other)
            if (Rigidbody* otherBody = other->attachedRigidbody())
                v -= otherBody->GetPointVelocity(contact.point);
        const float n = Vec3::Dot(v, contact.normal);  // negative while approaching

        // With a threshold of 0.6, n = -1 is an impact, 0.1 a drag and 0.8 neither.
        if (n < -impactThreeshold || fastStart) {
            ++impactCount;
            impactPosition += contact.point;
            impactVelocity += collision.relativeVelocity;
            impactHardness += hardness;
        } else if (n < impactThreeshold) {
            ++dragCount;
            dragPosition += contact.point;
            dragVelocity += v;
            dragHardness += hardness;
        }
        // Otherwise the point is separating: neither.
    }

    if (impactCount > 0) {
        const float inv = 1.0f / float(impactCount);
        // Counts collisions, not points: each adds its own average, while hardness stays a plain
        // sum.
        ++m_sumImpactCount;
        m_sumImpactPosition += car->InverseTransformPoint(impactPosition * inv);
        m_sumImpactVelocity += car->InverseTransformDirection(impactVelocity * inv);
        m_sumImpactHardness += impactHardness;
    }
    if (dragCount > 0) {
        const float inv = 1.0f / float(dragCount);
        UpdateDragState(car->InverseTransformPoint(dragPosition * inv),
                        car->InverseTransformDirection(dragVelocity * inv), dragHardness);
    }
}

// At a 0.02 s step the position moves 20% and the velocity 40% of the way to the new values. Below
// about 0.03 m/s only the velocity decays; position and hardness keep their last values.
void VehicleController::UpdateDragState(const Vector3& dragPosition, const Vector3& dragVelocity,
                                        int dragHardness) {
    const float t = Time::deltaTime();
    if (Vec3::SqrMagnitude(dragVelocity) > 0.001f) {
        m_localDragPosition = Vec3::Lerp(m_localDragPosition, dragPosition, Mathf::Clamp01(10.0f * t));
        m_localDragHardness = dragHardness;
        m_localDragVelocity = Vec3::Lerp(m_localDragVelocity, dragVelocity, Mathf::Clamp01(20.0f * t));
    } else {
        m_localDragVelocity = Vec3::Lerp(m_localDragVelocity, Vec3::zero(), Mathf::Clamp01(10.0f * t));
    }
}

void VehicleController::HandleImpacts() {
    const float now = Time::time();
    // Impacts arriving during the wait stay in the sums and join the next announcement.
    if (now - m_lastImpactTime < impactInterval || m_sumImpactCount == 0)
        return;

    m_sumImpactPosition /= float(m_sumImpactCount);
    m_sumImpactVelocity /= float(m_sumImpactCount);

    if (onImpact.hasListeners()) {
        // Set only while listeners run; they must read the averages now, before the reset below.
        current = this;
        onImpact.Invoke();
        current = nullptr;
    }

    m_sumImpactCount = 0;
    m_sumImpactPosition = Vec3::zero();
    m_sumImpactVelocity = Vec3::zero();
    m_sumImpactHardness = 0;
    // Shifting the stored time varies the next wait: interval 0.2 and random 0.4 give 0.12 to 0.28
    // s.
    m_lastImpactTime = now + impactInterval * Random::Range(-impactIntervalRandom, impactIntervalRandom);
}

}  // namespace oto
