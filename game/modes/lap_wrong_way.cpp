/*
 * Fails the lap when the car drives against its route for long enough without a break. Each frame
 * Update gives the body's position, facing and velocity to Against, which judges them by the
 * nearest route point, and adds up the time. A single frame that does not count sets the sum back
 * to zero.
 */
#include "game/modes/lap_wrong_way.h"

#include <cmath>

#include "game/missions/mission_failed.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

void LapWrongWay::Start() {
    if (!car)
        if (const mission_failed* m = FindObjectOfType<mission_failed>())
            car = m->GetComponent<Rigidbody>();
    against = 0;
    raised = false;
}

bool LapWrongWay::Against(const Vector3& position, const Vector3& facing, const Vector3& velocity) const {
    const Vector2 v(velocity.x, velocity.z);
    const float speed = glm::length(v);
    Vector2 nose(facing.x, facing.z);
    const float noseLength = glm::length(nose);
    // These exits also protect the divisions below: a nose pointing straight up has no horizontal
    // length, and a positive minSpeed keeps a standing car out.
    if (speed < minSpeed || noseLength < 1e-3f || route.empty())
        return false;
    nose /= noseLength;
    const Vector3* nearest = nullptr;
    // Distances are compared squared, which needs no root. Starting from reach squared, 144 for 12
    // m, rules out points farther away than that.
    float best = reach * reach;
    for (const Vector3& p : route) {
        const float dx = p.x - position.x, dz = p.y - position.z;
        if (const float d = dx * dx + dz * dz; d <= best) {
            best = d;
            nearest = &p;
        }
    }
    if (!nearest)
        return false;  // off the route (the infield's band, the run-off beyond it): not this check's
    const float h = nearest->z * Mathf::Deg2Rad;
    const Vector2 way(std::sin(h), std::cos(h));
    // Where the route runs at 0 degrees, way is (0, 1). A car facing and moving along -z scores -1
    // twice and counts; one reversing along -z with its nose to +z scores -1 and 1 and does not.
    return glm::dot(v / speed, way) < againstCos && glm::dot(nose, way) < againstCos;
}

void LapWrongWay::Update() {
    const Rigidbody* body = car.get();
    // The flag is shared, so a failure raised elsewhere also stops this check, and raised then
    // stays false.
    if (!body || mission_failed::m_failed)
        return;
    if (!Against(body->position(), body->rotation() * Vec3::forward(), body->velocity())) {
        against = 0;
        return;
    }
    against += Time::deltaTime();
    if (against >= seconds) {
        mission_failed::m_failed = true;
        raised = true;
    }
}

void registerLapWrongWayType() {
    Registry& r = Registry::get();
    if (r.has("LapWrongWay"))
        return;
    r.component<LapWrongWay>("LapWrongWay")
        .field("route", &LapWrongWay::route)
        .field("reach", &LapWrongWay::reach)
        .field("minSpeed", &LapWrongWay::minSpeed)
        .field("againstCos", &LapWrongWay::againstCos)
        .field("seconds", &LapWrongWay::seconds)
        .field("car", &LapWrongWay::car)
        .field("against", &LapWrongWay::against)
        .field("raised", &LapWrongWay::raised);
}

}  // namespace oto
