/*
 * Answers questions about a wheel between physics steps, from results held in the component and
 * its world record; no ray is cast and no force applied here. Most getters only read that state,
 * but asking for the sprung mass can first build the body and refresh the shares of its wheels.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto {

float WheelFrictionCurve::Evaluate(float slip) const {
    float a = std::fabs(slip);
    if (a <= extremumSlip)
        return extremumSlip > 0 ? extremumValue * a / extremumSlip : extremumValue;
    if (a >= asymptoteSlip)
        return asymptoteValue;
    // Here a lies strictly between the two slips, so the divisor is positive. With the sideways
    // defaults, slip 0.35 gives t = 0.5 and grip 0.875.
    float t = (a - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * t;
}

WheelCollider::WheelCollider() {
    suspensionSpring = JointSpring{35000, 4500, 0.5f};
    sidewaysFriction = WheelFrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded)
        return false;
    hit = m_hit;
    return true;
}

bool WheelCollider::GetSuspensionRay(RaycastHit& hit, bool& current) const {
    current = false;
    const physics_detail::ColliderRec* r = m_rec;
    if (!r || !r->body || !r->world)
        return false;
    const physics_detail::World& world = *r->world;
    const physics_detail::WheelRayCache& c = r->ray;
    // Game code may have moved the car or the wheel on it since the step, which the physics only
    // learns at the next one. (An interpolated car shown between its physics poses has not moved.)
    const physics_detail::BodyRec& b = *r->body;
    // The epoch moves on when objects enter or leave the world or layer rules change, so an old
    // hit is not handed out.
    if (!c.valid || c.epoch != world.epoch() || c.step != world.stepCount() || world.pending() ||
        c.layer != gameObject()->layer || b.dead)
        return false;
    const uint64_t bodyStamp = physics_detail::World::stampOf(b.transform);
    if (bodyStamp != b.stamp && !(b.showingInBetween && bodyStamp == b.shownStamp))
        return false;
    if (physics_detail::World::stampOf(r->transform, b.transform) != c.wheelStamp)
        return false;
    // Set before the grounded test, so a false return with current true means the ray found no
    // ground and need not be cast again.
    current = true;
    if (!c.grounded)
        return false;
    hit = c.hit;
    return true;
}

float WheelCollider::sprungMass() const {
    physics_detail::BodyRec* b = m_rec ? m_rec->body : nullptr;
    if (!b)
        return 0;
    // Changes only mark the shares stale; they are worked out here on demand, once the body is
    // built.
    if (b->sprungDirty || b->dirty) {
        b->world->ensureBuilt(*b);
        if (b->body && !b->dead)
            b->world->refreshSprungMasses(*b);
    }
    return m_sprungMass;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Quaternion rot = transform()->rotation();
    Vector3 up = rot * Vec3::up();
    float travel = std::max(suspensionDistance, 0.0f);
    // With travel 0.3 and compression 0.1 the wheel sits 0.2 below center; in the air it hangs at
    // full travel.
    float extension = m_grounded ? travel - m_compression : travel;
    position = transform()->TransformPoint(center) - up * extension;
    // Spin applies first, then steer, so the axle turns with the steering.
    rotation = rot * Quat::AngleAxis(steerAngle, Vec3::up()) *
               Quat::AngleAxis(m_spinAngle * Mathf::Rad2Deg, Vec3::right());
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    m_substepSpeedThreshold = speedThreshold;
    m_substepsBelow = std::max(1, stepsBelowThreshold);
    m_substepsAbove = std::max(1, stepsAboveThreshold);
}

}  // namespace oto
