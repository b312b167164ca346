// Wheel colliders: sprung masses, the suspension ray and spring, the built-in tyre model and spin.
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

// Friction coefficient the built-in tyre model may use at this slip: the peak until the slip passes
// the extremum (the stick solution below covers the rising part of the curve), then the curve.
float gripAt(const WheelFrictionCurve& c, float slip) {
    return std::fabs(slip) <= c.extremumSlip ? c.extremumValue : c.Evaluate(slip);
}

// Solves the 3×3 (or smaller) symmetric system g·x = r; false when it is singular.
template <int N>
bool solve(double g[N][N], double r[N], double x[N]) {
    double a[N][N + 1];
    double scale = 0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j)
            a[i][j] = g[i][j];
        a[i][N] = r[i];
        scale = std::max(scale, std::fabs(g[i][i]));
    }
    if (scale <= 0)
        return false;
    for (int c = 0; c < N; ++c) {
        int pivot = c;
        for (int i = c + 1; i < N; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[pivot][c]))
                pivot = i;
        if (std::fabs(a[pivot][c]) < 1e-9 * scale)
            return false;
        for (int j = 0; j <= N; ++j)
            std::swap(a[c][j], a[pivot][j]);
        for (int i = 0; i < N; ++i) {
            if (i == c)
                continue;
            double f = a[i][c] / a[c][c];
            for (int j = c; j <= N; ++j)
                a[i][j] -= f * a[c][j];
        }
    }
    for (int i = 0; i < N; ++i)
        x[i] = a[i][N] / a[i][i];
    return true;
}

}  // namespace

void World::refreshSprungMasses(BodyRec& b) {
    b.sprungDirty = false;
    const size_t n = b.wheels.size();
    if (n == 0)
        return;
    const double mass = b.rb->mass();
    // Each wheel's frame on the body, from the transforms (which agree with each other even while a
    // physics move is pending), kept for the steps until a wheel moves on the body.
    const Quaternion inv = Quat::Inverse(b.transform->rotation());
    const Vector3 pivot = b.transform->position();
    for (ColliderRec* w : b.wheels) {
        w->relPos = inv * (w->transform->TransformPoint(w->wheel->center) - pivot) - b.com;
        w->relRot = Quat::Normalize(inv * w->transform->rotation());
    }
    std::vector<double>& xs = m_scratchX;
    std::vector<double>& zs = m_scratchZ;
    xs.resize(n);
    zs.resize(n);
    double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = b.wheels[i]->relPos;  // from the centre of mass
        xs[i] = p.x;
        zs[i] = p.z;
        sx += p.x;
        sz += p.z;
        sxx += double(p.x) * p.x;
        szz += double(p.z) * p.z;
        sxz += double(p.x) * p.z;
    }
    // The most even split (least squares from mass/n) that adds up to the mass and balances about
    // the centre of mass: m_i = mass/n + λ0 + λ1·x_i + λ2·z_i with the three conditions solved for λ.
    const double even = mass / double(n);
    double lambda[3] = {0, 0, 0};
    bool solved = false;
    {
        double g[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
        double r[3] = {0, -even * sx, -even * sz};
        solved = solve<3>(g, r, lambda);
    }
    if (!solved) {  // wheels in a line: balance along it only
        bool alongZ = szz >= sxx;
        double s1 = alongZ ? sz : sx, s11 = alongZ ? szz : sxx;
        double g[2][2] = {{double(n), s1}, {s1, s11}};
        double r[2] = {0, -even * s1};
        double l[2];
        if (solve<2>(g, r, l)) {
            lambda[0] = l[0];
            (alongZ ? lambda[2] : lambda[1]) = l[1];
        }
    }
    double sum = 0;
    std::vector<double>& m = m_scratchM;
    m.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m[i] = std::max(0.0, even + lambda[0] + lambda[1] * xs[i] + lambda[2] * zs[i]);
        sum += m[i];
    }
    // A centre of mass outside the wheels cannot balance: no wheel carries less than nothing, and
    // the rest still carries the whole mass.
    for (size_t i = 0; i < n; ++i)
        b.wheels[i]->wheel->m_sprungMass = float(sum > 0 ? m[i] * mass / sum : even);
}

void World::updateWheels(float dt) {
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body || b.wheels.empty())
            continue;
        bool keepAwake = false;
        for (ColliderRec* w : b.wheels)
            keepAwake = keepAwake || (w->wheel->motorTorque != 0);
        // A wheel with drive torque keeps its car awake (the car's controller relies on it: a
        // torque of 0 lets a parked car fall asleep).
        if (keepAwake && !b.rb->isKinematic())
            b.body->activate(true);
        if (!b.body->isActive() && !b.rb->isKinematic())
            continue;  // asleep: the wheels keep their contact
        uint64_t placement = 0;
        for (ColliderRec* w : b.wheels) {
            uint32_t c[3];
            std::memcpy(c, &w->wheel->center, sizeof c);
            placement = placement * 31 + stampOf(w->transform, b.transform);
            placement = ((placement ^ c[0]) * 31 ^ c[1]) * 31 ^ c[2];
        }
        if (b.sprungDirty || placement != b.wheelsStamp) {
            refreshSprungMasses(b);
            b.wheelsStamp = placement;
        }
        for (ColliderRec* w : b.wheels)
            updateWheel(b, *w, dt);
    }
}

void World::wheelSegment(const BodyRec& b, const ColliderRec& r, Vector3& from, Vector3& to) const {
    const WheelCollider& w = *r.wheel;
    const btTransform& bodyPose = b.body->getWorldTransform();
    const btMatrix3x3 frame = bodyPose.getBasis() * btMatrix3x3(bt(r.relRot));
    const Vector3 up = fromBt(frame.getColumn(1));
    const float radius = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    from = fromBt(bodyPose * bt(r.relPos));
    to = from - up * (travel + radius);
}

// The ray cast at the end of the last step, when it still stands: `true` with the hit when it hit.
// Leaves w.ray.valid false (and returns false) when it does not stand, so the caller casts anew.
bool World::cachedWheelRay(ColliderRec& r, const Vector3& from, const Vector3& to, RaycastHit& hit,
                           ColliderRec*& ground) const {
    WheelRayCache& c = r.ray;
    if (!c.valid || c.epoch != m_epoch || c.step != m_steps || c.from != from || c.to != to ||
        c.layer != r.collider->gameObject()->layer) {
        c.valid = false;
        return false;
    }
    if (!c.grounded)
        return false;
    hit = c.hit;
    ground = c.ground;
    return true;
}

void World::castWheelRays() {
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body || b.wheels.empty() || (!b.body->isActive() && !b.rb->isKinematic()))
            continue;
        castWheelRaysOf(b);  // world_queries.cpp
    }
}

void World::updateWheel(BodyRec& b, ColliderRec& r, float dt) {
    WheelCollider& w = *r.wheel;
    float motor = w.motorTorque, brake = w.brakeTorque, steer = w.steerAngle;
    if (!finite(motor) || !finite(brake) || !finite(steer)) {
        if (!w.m_reportedBadInput)
            Log::error("WheelCollider on \"" + w.gameObject()->path() +
                       "\": a non-finite motor torque, brake torque or steer angle was refused (0 is used)");
        w.m_reportedBadInput = true;
        if (!finite(motor))
            motor = 0;
        if (!finite(brake))
            brake = 0;
        if (!finite(steer))
            steer = 0;
    } else {
        w.m_reportedBadInput = false;
    }
    brake = std::max(0.0f, brake);
    const bool applyForces = !b.rb->isKinematic();
    // The wheel's frame from the body's pose in Bullet and the wheel's place on the body.
    const btTransform& bodyPose = b.body->getWorldTransform();
    const btMatrix3x3 frame = bodyPose.getBasis() * btMatrix3x3(bt(r.relRot));
    const Vector3 right0 = fromBt(frame.getColumn(0));
    const Vector3 up = fromBt(frame.getColumn(1));
    const Vector3 forward0 = fromBt(frame.getColumn(2));
    const float radius = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const float inertia = 0.5f * std::max(w.mass, 1e-3f) * radius * radius;
    const btVector3 bodyCom = bodyPose.getOrigin();

    // The wheel's ray, as wheelSegment() works it out, from the frame above.
    const Vector3 origin = fromBt(bodyPose * bt(r.relPos));
    const Vector3 to = origin - up * (travel + radius);
    RaycastHit hit;
    ColliderRec* groundRec = nullptr;
    const bool grounded = cachedWheelRay(r, origin, to, hit, groundRec) ||
                          (!r.ray.valid && wheelRay(b, r, origin, to, hit, groundRec));

    float omega = w.m_angularVelocity;
    // Drive torque first, then the brake pulls the spin towards zero without reversing it, then
    // the wheel's own damping.
    omega += motor / inertia * dt;
    float brakeStep = brake / inertia * dt;
    omega = std::fabs(omega) <= brakeStep ? 0.0f : omega - std::copysign(brakeStep, omega);
    omega -= omega * std::min(1.0f, std::max(0.0f, w.wheelDampingRate) / inertia * dt);

    if (!grounded) {
        w.m_grounded = false;
        w.m_compression = 0;
        w.m_angularVelocity = omega;
    } else {
        const float extension = std::clamp(hit.distance - radius, 0.0f, travel);
        const float compression = travel - extension;
        const Vector3 normal = hit.normal;
        BodyRec* ground = groundRec->body;
        auto pointVelocity = [](BodyRec* body, const Vector3& p) {
            if (!body || !body->body)
                return Vector3(0);
            if (body->rb->isKinematic())
                return body->stepVelocity;
            return fromBt(
                body->body->getVelocityInLocalPoint(bt(p) - body->body->getWorldTransform().getOrigin()));
        };
        const Vector3 groundAtHit = pointVelocity(ground, hit.point);
        const Vector3 mountVelocity = fromBt(b.body->getVelocityInLocalPoint(bt(origin) - bodyCom));
        const float compressionSpeed = glm::dot(mountVelocity - groundAtHit, -up);

        const JointSpring& spring = w.suspensionSpring;
        const float weight = w.m_sprungMass * std::max(0.0f, -glm::dot(m_gravity, up));
        float force = weight +
                      std::max(0.0f, spring.spring) *
                          (compression - std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel) +
                      std::max(0.0f, spring.damper) * compressionSpeed;
        force = std::max(0.0f, force);  // the ground pushes, it never pulls

        // Turning forward about up by the steer angle (positive to the right) in the wheel's frame,
        // then onto the ground.
        Vector3 steered = forward0;
        if (steer != 0) {
            const float steerRad = steer * Mathf::Deg2Rad;
            steered = std::cos(steerRad) * forward0 + std::sin(steerRad) * right0;
        }
        Vector3 forward = steered - glm::dot(steered, normal) * normal;
        float forwardLength = glm::length(forward);
        if (forwardLength < 1e-3f) {  // the wheel points into the ground: roll along the axle's normal
            forward = glm::cross(right0, normal);
            forwardLength = glm::length(forward);
        }
        forward /= std::max(forwardLength, 1e-6f);
        const Vector3 sideways = glm::cross(normal, forward);

        // Built-in tyre: off at stiffness 0.
        float fx = 0, fy = 0, slipRatio = 0, slipAngle = 0;
        const float stiffF = std::max(0.0f, w.forwardFriction.stiffness);
        const float stiffS = std::max(0.0f, w.sidewaysFriction.stiffness);
        float vf = 0, vs = 0;
        if (stiffF > 0 || stiffS > 0) {
            const Vector3 contactVelocity =
                fromBt(b.body->getVelocityInLocalPoint(bt(hit.point) - bodyCom)) - groundAtHit;
            vf = glm::dot(contactVelocity, forward);
            vs = glm::dot(contactVelocity, sideways);
        }
        const float sprung = std::max(w.m_sprungMass, 1e-3f);
        float limitF = 0, limitS = 0;
        if (stiffF > 0) {
            // The force that makes the tyre roll without slipping at the end of the step, shared
            // between the wheel's inertia and the load it carries; as much of it as grip allows.
            slipRatio = (omega * radius - vf) / std::max(std::fabs(vf), 1.0f);
            limitF = stiffF * gripAt(w.forwardFriction, slipRatio) * force;
            float stick = (omega * radius - vf) / (dt * (radius * radius / inertia + 1.0f / sprung));
            fx = std::clamp(stick, -limitF, limitF);
        }
        if (stiffS > 0) {
            slipAngle = std::atan2(vs, std::max(std::fabs(vf), 0.5f));
            limitS = stiffS * gripAt(w.sidewaysFriction, slipAngle) * force;
            // Half the side slip is taken out per step: the four wheels share the body, so taking
            // it all would overshoot.
            fy = std::clamp(-0.5f * vs * sprung / dt, -limitS, limitS);
        }
        if (limitF > 0 && limitS > 0) {
            float q = (fx / limitF) * (fx / limitF) + (fy / limitS) * (fy / limitS);
            if (q > 1) {
                float k = 1.0f / std::sqrt(q);
                fx *= k;
                fy *= k;
            }
        }
        omega -= fx * radius / inertia * dt;

        if (applyForces) {
            const Vector3 at = hit.point + up * w.forceAppPointDistance;
            const Vector3 total = normal * force + forward * fx + sideways * fy;
            b.body->applyForce(bt(total), bt(at) - bodyCom);
            if (ground && ground->body && !ground->rb->isKinematic()) {
                ground->body->applyForce(bt(-total),
                                         bt(hit.point) - ground->body->getWorldTransform().getOrigin());
                if (!ground->body->isActive())
                    ground->body->activate(true);
            }
        }

        w.m_grounded = true;
        b.touching = true;
        w.m_compression = compression;
        w.m_angularVelocity = omega;
        w.m_hit.collider = hit.collider;
        w.m_hit.point = hit.point;
        w.m_hit.normal = normal;
        w.m_hit.forwardDir = forward;
        w.m_hit.sidewaysDir = sideways;
        w.m_hit.force = force;
        w.m_hit.forwardSlip = stiffF > 0 ? slipRatio : 0;
        w.m_hit.sidewaysSlip = stiffS > 0 ? slipAngle : 0;
    }
    w.m_rpm = w.m_angularVelocity * 60.0f / (2.0f * Mathf::PI);
    w.m_spinAngle = std::fmod(w.m_spinAngle + w.m_angularVelocity * dt, 2.0f * Mathf::PI);
}

}  // namespace oto::physics_detail
