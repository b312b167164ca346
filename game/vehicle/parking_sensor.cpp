/*
 * Measures the gap from the car's ends to the nearest obstacle and shows it as a bar and as beeps
 * that quicken with closeness. Each Update decides whether the sensor is on, lets Measure choose
 * the ends and castEnd shoot the rays, then has IntervalFor turn the distance into a beep spacing.
 * A negative distance or interval means nothing is in range, and that value passes through all the
 * steps.
 */
#include "game/vehicle/parking_sensor.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/bounds_query.h"
#include "platform/physics/physics.h"

namespace oto {

void ParkingSensor::OnEnable() {
    m_vehicle = GetComponent<VehicleController>();
}

float ParkingSensor::castEnd(float z, float sign) {
    Transform* t = transform();
    // Six straight rays 0.38 half-widths apart (closer than a cone is wide), and the two corners
    // turned outwards.
    const float turn = cornerAngle * Mathf::Deg2Rad;
    const struct {
        float x, dx;
    } rays[] = {{-0.95f * halfWidth, 0.0f},    {-0.57f * halfWidth, 0.0f}, {-0.19f * halfWidth, 0.0f},
                {0.19f * halfWidth, 0.0f},     {0.57f * halfWidth, 0.0f},  {0.95f * halfWidth, 0.0f},
                {-halfWidth, -std::sin(turn)}, {halfWidth, std::sin(turn)}};
    constexpr size_t kRays = sizeof rays / sizeof rays[0];
    const int mask = layerMask & ~Physics::IgnoreRaycastMask;
    Vector3 origins[kRays], dirs[kRays];
    // Starting inside out lets the first ray set both corners of the box.
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    // The car's pose once for all sixteen points and directions.
    const Matrix4x4 toWorld = t->localToWorldMatrix();
    const Quaternion rotation = t->rotation();
    for (size_t i = 0; i < kRays; ++i) {
        // Sine and cosine of the same angle keep the corner directions at unit length.
        const float dz = rays[i].dx == 0.0f ? 1.0f : std::cos(turn);
        origins[i] = Vector3(toWorld * Vector4(rays[i].x, height, z, 1.0f));
        dirs[i] = rotation * Vector3(rays[i].dx, 0.0f, dz * sign);
        // The box must span the full length the raycasts below use, or the early exit could drop a
        // real hit.
        const Vector3 end = origins[i] + Vec3::Normalize(dirs[i]) * range;
        lo = glm::min(lo, glm::min(origins[i], end));
        hi = glm::max(hi, glm::max(origins[i], end));
    }
    // Open ground around this end (the usual case): no ray can hit anything.
    if (!AnyBoundsInBox(lo, hi, mask, QueryTriggerInteraction::Ignore))
        return -1;
    float nearest = -1;
    for (size_t i = 0; i < kRays; ++i) {
        RaycastHit hit;
        if (Physics::Raycast(origins[i], dirs[i], hit, range, mask, QueryTriggerInteraction::Ignore) &&
            (nearest < 0 || hit.distance < nearest))
            nearest = hit.distance;
    }
    return nearest;
}

float ParkingSensor::Measure() {
    const float speed = m_vehicle ? m_vehicle->speed() : 0.0f;
    const float throttle = m_vehicle ? m_vehicle->throttleInput : 0.0f;
    // The 0.05 dead band keeps a car that barely creeps counted as still, so both ends are
    // measured. Throttle against the rolling direction also sets both flags and measures both.
    const bool backwards = throttle < 0.0f || speed < -0.05f;
    const bool forwards = throttle > 0.0f || speed > 0.05f;
    const bool still = !backwards && !forwards;
    if (m_vehicle)
        m_vehicle->DisableCollidersRaycast();  // the car never sees itself
    float front = forwards || still ? castEnd(frontBumper, 1.0f) : -1.0f;
    float rear = backwards || still ? castEnd(rearBumper, -1.0f) : -1.0f;
    if (m_vehicle)
        m_vehicle->EnableCollidersRaycast();
    // The -1 of an empty end has to be sorted out before std::min, which would otherwise prefer
    // it: front -1 and rear 0.8 must give 0.8.
    if (front < 0)
        return rear;
    if (rear < 0)
        return front;
    return std::min(front, rear);
}

float ParkingSensor::IntervalFor(float d) const {
    if (d < 0 || d > range)
        return -1;
    if (d <= steadyDistance)
        return 0;
    // Here d lies between steadyDistance and range, so k stays within 0..1. With steadyDistance
    // 0.3, range 1.5, fastInterval 0.1 and slowInterval 0.5, a d of 0.9 gives k 0.5 and an
    // interval of 0.3.
    const float k = (d - steadyDistance) / std::max(range - steadyDistance, 1e-3f);
    return fastInterval + (slowInterval - fastInterval) * k;
}

void ParkingSensor::Update() {
    // A lean run shows no HUD and plays no sound, and nothing else reads the distance: no rays.
    if (Engine::get().lean())
        return;
    const GameObject* controls = onlyWhile.get();
    const bool on = (!controls || controls->activeInHierarchy()) && m_vehicle &&
                    std::fabs(m_vehicle->speed()) <= activeSpeed;
    distance = on ? Measure() : -1.0f;
    if (GameObject* g = barGroup.get())
        if (g->activeSelf() != (distance >= 0))
            g->SetActive(distance >= 0);
    if (Image* b = bar.get())
        b->setFillAmount(distance >= 0 ? 1.0f - distance / range : 0.0f);

    const float interval = IntervalFor(distance);
    AudioSource* source = beepSource.get();
    if (interval < 0) {
        sinceBeep = slowInterval;  // the first beep comes as soon as something is in range
        // Only the looped tone is cut off; a single beep already started may ring out.
        if (source && source->loop && source->isPlaying())
            source->Stop();
        return;
    }
    sinceBeep += Time::deltaTime();
    // Comparing with zero is exact because IntervalFor returns a literal 0 for the steady zone.
    // The tone counts as one beep when it starts, not one per frame.
    if (interval == 0) {
        // The steady tone: the beep looped on its own source.
        if (source && !(source->loop && source->isPlaying())) {
            source->clip = beep;
            source->loop = true;
            source->Play();
            ++beeps;
        }
        return;
    }
    // Coming out of the steady zone, the loop has to end before single beeps take over.
    if (source && source->loop) {
        source->Stop();
        source->loop = false;
    }
    if (sinceBeep >= interval) {
        sinceBeep = 0;
        ++beeps;
        if (source && beep)
            source->PlayOneShot(beep);
    }
}

}  // namespace oto
