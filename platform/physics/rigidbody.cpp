/*
 * Gives game code one face for a body whose state can live in two places. With no Bullet body,
 * velocities sit in the component's own fields; once the world has built one, reads and writes go
 * to that body and to its record, m_rec. Setters check their input first, store it, and then tell
 * the world what changed. State and force calls go through built(), which may construct the body
 * on the spot, while MovePosition and MoveRotation only leave a target in the record for the next
 * step.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <cstdio>

#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto {

using physics_detail::bt;
using physics_detail::fromBt;

namespace {

// The path in quotes lets a log line be traced to its object; a component with no object yet shows
// as "?".
std::string describe(const Rigidbody& rb) {
    return "Rigidbody on \"" + (rb.gameObject() ? rb.gameObject()->path() : std::string("?")) + "\"";
}

std::string show(const Vector3& v) {
    char buf[96];
    // The buffer has room to spare: %g gives at most about 12 characters for a float, such as
    // -3.40282e+38, so three with the punctuation stay under 50.
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return buf;
}

// The built Bullet body, or nullptr (not in the world, or waiting for a valid transform).
btRigidBody* built(physics_detail::BodyRec* rec) {
    if (!rec)
        return nullptr;
    // Building is put off until someone needs the body. Asking here means a velocity or force
    // given before the next step already acts on the real body.
    rec->world->ensureBuilt(*rec);
    return rec->body.get();
}

bool checkSetting(const Rigidbody& rb, const char* name, float v, bool allowZero, const char* unit) {
    // The finite test comes first, as infinity would pass the comparison. Zero is fine for a drag
    // but not for a mass, since Bullet takes a mass of zero to mean a static body. A mass of -1
    // logs "mass must be above 0 kg, got -1.000000".
    if (std::isfinite(v) && (allowZero ? v >= 0 : v > 0))
        return true;
    Log::error(describe(rb) + ": " + name + " must be " + (allowZero ? "0 or more " : "above 0 ") + unit +
               ", got " + std::to_string(v) + "; the old value stays");
    return false;
}

}  // namespace

void FieldCodec<CenterOfMassSetting>::read(const Json& j, CenterOfMassSetting& out, LoadContext& ctx) {
    // A null in the file stands for the automatic centre, matching what write() puts there.
    if (j.is_null()) {
        out = CenterOfMassSetting{};
        return;
    }
    // Cleared explicitly, so a centre of (0, 0, 0) in the file counts as chosen and is not taken
    // for automatic.
    out.automatic = false;
    FieldCodec<Vector3>::read(j, out.value, ctx);
}

Json FieldCodec<CenterOfMassSetting>::write(const CenterOfMassSetting& v, SaveContext& ctx) {
    if (v.automatic)
        return nullptr;
    return FieldCodec<Vector3>::write(v.value, ctx);
}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still in the world. The record leads to its own world, so no
    // lookup through the engine is needed at this point.
    if (m_rec)
        m_rec->world->removeBody(*this);
}

void Rigidbody::OnEnable() {
    physics_detail::world().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_rec)
        m_rec->world->removeBody(*this);
}

bool Rigidbody::refuseNonFinite(const char* what, const Vector3& v) const {
    Log::error(describe(*this) + ": " + what + " refused a non-finite value " + show(v) +
               "; the body keeps its state");
    // The result is always true, so a guard can log and turn the call away in one expression.
    return true;
}

// --- settings

void Rigidbody::setMass(float kg) {
    if (!checkSetting(*this, "mass", kg, false, "kg"))
        return;
    // Keeps tiny masses from giving a huge inverse mass: 1e-9 kg is stored as 1e-7.
    m_mass = std::max(kg, 1e-7f);
    if (m_rec)
        m_rec->world->bodyMassChanged(*m_rec);
}

void Rigidbody::setDrag(float perSecond) {
    if (!checkSetting(*this, "drag", perSecond, true, "per second"))
        return;
    m_drag = perSecond;
    if (m_rec)
        m_rec->world->applyBodySettings(*m_rec);
}

void Rigidbody::setAngularDrag(float perSecond) {
    if (!checkSetting(*this, "angularDrag", perSecond, true, "per second"))
        return;
    m_angularDrag = perSecond;
    if (m_rec)
        m_rec->world->applyBodySettings(*m_rec);
}

void Rigidbody::setUseGravity(bool on) {
    if (on == m_useGravity)
        return;
    m_useGravity = on;
    if (m_rec) {
        m_rec->world->applyBodySettings(*m_rec);
        // Bullet does not move sleeping bodies, so without the wake a resting body would stay
        // where it is after gravity is turned on.
        m_rec->world->wake(*m_rec);
    }
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == m_isKinematic)
        return;
    // After the early return above, a body that is not kinematic here is being made so. Its
    // velocities are copied out while they can still be read. The record's body is used as it is,
    // since building one just to read it would gain nothing.
    if (btRigidBody* body = m_rec ? m_rec->body.get() : nullptr; body && !m_isKinematic) {
        m_velocity = fromBt(body->getLinearVelocity());
        m_angularVelocity = fromBt(body->getAngularVelocity());
    }
    if (!on)
        m_velocity = m_angularVelocity = Vector3(0);  // a body let go starts at rest
    m_isKinematic = on;
    // Told last, so the world finds the new flag and the stored velocities already in place.
    if (m_rec)
        m_rec->world->bodyShapeChanged(*m_rec);
}

void Rigidbody::setInterpolation(RigidbodyInterpolation mode) {
    m_interpolation = mode;
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    // Only stored here: the present spin is not cut by this call, while setAngularVelocity()
    // clamps to the limit in force when it is called.
    if (checkSetting(*this, "maxAngularVelocity", radPerSecond, false, "rad/s"))
        m_maxAngularVelocity = radPerSecond;
}

void Rigidbody::setMaxDepenetrationVelocity(float metresPerSecond) {
    if (checkSetting(*this, "maxDepenetrationVelocity", metresPerSecond, false, "m/s"))
        m_maxDepenetrationVelocity = metresPerSecond;
}

Vector3 Rigidbody::centerOfMass() const {
    if (!m_comSetting.automatic)
        return m_comSetting.value;
    // The automatic centre is known only once the body is built; until then the answer is the
    // object's origin.
    if (built(m_rec))
        return m_rec->com;
    return Vector3(0);
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    if (refuse("centerOfMass", local))
        return;
    setCenterOfMassSetting({false, local});
}

void Rigidbody::ResetCenterOfMass() {
    setCenterOfMassSetting({true, Vector3(0)});
}

void Rigidbody::setCenterOfMassSetting(const CenterOfMassSetting& s) {
    // Two automatic settings are equal whatever their values, and two chosen ones are equal when
    // the points match. Going from automatic to a chosen (0, 0, 0) still counts as a change.
    if (s.automatic == m_comSetting.automatic && (s.automatic || s.value == m_comSetting.value))
        return;
    m_comSetting = s;
    if (m_rec)
        m_rec->world->bodyShapeChanged(*m_rec);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet keeps a body's origin at its centre of mass, so no offset is needed. Without a body
    // the local centre is turned and added: position (10, 0, 0) and centre (0, -0.5, 0),
    // unrotated, give (10, -0.5, 0).
    if (btRigidBody* body = built(m_rec))
        return fromBt(body->getWorldTransform().getOrigin());
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (built(m_rec))
        return m_rec->inertia;
    // The inertia of a solid cube with 1 m sides, m(1 + 1)/12 = m/6, stands in until there is a
    // body: 6 kg gives 1 on each axis.
    return Vector3(m_mass / 6.0f);
}

// --- state

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = built(m_rec))
        return fromBt(body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (refuse("velocity", v))
        return;
    if (btRigidBody* body = built(m_rec)) {
        body->setLinearVelocity(bt(v));
        // Zero does not wake the body, so code that sets a resting body's velocity to zero every
        // frame lets it sleep on.
        if (v != Vector3(0))
            m_rec->world->wake(*m_rec);
    } else {
        m_velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = built(m_rec))
        return fromBt(body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (refuse("angularVelocity", w))
        return;
    // Scales the whole vector, so the axis is kept: with a limit of 7, (0, 14, 0) becomes (0, 7,
    // 0). A zero vector is never above the limit, which has to be positive, so the division is not
    // reached with a zero length.
    Vector3 clamped = glm::length(w) > m_maxAngularVelocity ? w * (m_maxAngularVelocity / glm::length(w)) : w;
    if (btRigidBody* body = built(m_rec)) {
        body->setAngularVelocity(bt(clamped));
        if (w != Vector3(0))
            m_rec->world->wake(*m_rec);
    } else {
        m_angularVelocity = clamped;
    }
}

Vector3 Rigidbody::position() const {
    // The physics pose, which for an interpolating body can differ from the one its transform is
    // showing.
    if (built(m_rec))
        return m_rec->pos;
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (built(m_rec))
        return m_rec->rot;
    return transform()->rotation();
}

void Rigidbody::setPosition(const Vector3& p) {
    if (refuse("position", p))
        return;
    if (!built(m_rec)) {
        transform()->setPosition(p);
        return;
    }
    physics_detail::BodyRec& b = *m_rec;
    // The rotation comes from the record and not from the transform, so an in-between rotation on
    // show is not made real. The stamp has to be taken after this write, or it would describe the
    // transform as it was before the move.
    transform()->setPositionAndRotation(p, b.rot);
    b.stamp = physics_detail::World::stampOf(transform());
    b.world->teleport(b, p, b.rot);
}

void Rigidbody::setRotation(const Quaternion& q) {
    if (!Quat::IsFinite(q)) {
        Log::error(describe(*this) + ": rotation refused a non-finite value; the body keeps its state");
        return;
    }
    Quaternion n = Quat::Normalize(q);
    if (!built(m_rec)) {
        transform()->setRotation(n);
        return;
    }
    physics_detail::BodyRec& b = *m_rec;
    transform()->setPositionAndRotation(b.pos, n);
    b.stamp = physics_detail::World::stampOf(transform());
    b.world->teleport(b, b.pos, n);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (refuse("MovePosition", p))
        return;
    // Only the record is needed, not a built body, as the target merely waits there. Until the
    // step takes it, position() gives the old place, and a second call replaces the first.
    // Position and rotation have separate flags, so either can be moved alone.
    if (!m_rec) {
        transform()->setPosition(p);
        return;
    }
    m_rec->hasMovePos = true;
    m_rec->movePos = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Quat::IsFinite(q)) {
        Log::error(describe(*this) + ": MoveRotation refused a non-finite value; the body keeps its state");
        return;
    }
    if (!m_rec) {
        transform()->setRotation(q);
        return;
    }
    m_rec->hasMoveRot = true;
    m_rec->moveRot = Quat::Normalize(q);
}

// --- forces

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The value is checked before the kinematic test, so a bad one is logged even where the force
    // would have no effect.
    if (refuse("AddForce", force) || m_isKinematic)
        return;
    btRigidBody* body = built(m_rec);
    if (!body)
        return;
    // For a 2 kg body and a value of 10 along y, one 0.02 s step adds 0.1 m/s as Force and 0.2 m/s
    // as Acceleration. Impulse adds 5 m/s and VelocityChange 10 m/s, both at once.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(bt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(bt(force * m_mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(bt(force));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + bt(force));
            break;
    }
    if (force != Vector3(0))
        m_rec->world->wake(*m_rec);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // Checked here as well as in AddForce(), so the log names the method the game called.
    if (refuse("AddRelativeForce", localForce))
        return;
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (refuse("AddForceAtPosition (force)", force) || refuse("AddForceAtPosition (position)", position) ||
        m_isKinematic)
        return;
    btRigidBody* body = built(m_rec);
    if (!body)
        return;
    // Bullet wants the arm from the centre of mass, in world axes. An arm of (1, 0, 0) with a
    // force of (0, 10, 0) gives a torque of (0, 0, 10).
    btVector3 rel = bt(position) - body->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(bt(force), rel);
            break;
        case ForceMode::Acceleration:
            body->applyForce(bt(force * m_mass), rel);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(bt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Multiplying by the mass makes the linear change equal to the value given, and the
            // impulse also adds the spin due to the arm, which setting the velocity directly would
            // not.
            body->applyImpulse(bt(force * m_mass), rel);
            break;
    }
    if (force != Vector3(0))
        m_rec->world->wake(*m_rec);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (refuse("AddTorque", torque) || m_isKinematic)
        return;
    btRigidBody* body = built(m_rec);
    if (!body)
        return;
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(bt(torque));
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet holds the inverse tensor in
            // world axes, so it is inverted back first.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * bt(torque));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(bt(torque));
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + bt(torque));
            break;
    }
    if (torque != Vector3(0))
        m_rec->world->wake(*m_rec);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    if (refuse("AddRelativeTorque", localTorque))
        return;
    AddTorque(rotation() * localTorque, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!Vec3::IsFinite(worldPoint))
        return Vector3(0);
    if (btRigidBody* body = built(m_rec)) {
        if (m_isKinematic)
            return m_rec->stepVelocity;
        // Despite the method's name, the offset is in world axes, from the centre of mass. The
        // result is velocity plus spin × arm: (1, 0, 0) with spin (0, 2, 0) and arm (0, 0, 1)
        // gives (3, 0, 0).
        return fromBt(body->getVelocityInLocalPoint(bt(worldPoint) - body->getWorldTransform().getOrigin()));
    }
    return m_velocity + glm::cross(m_angularVelocity, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
    btRigidBody* body = built(m_rec);
    if (!body || m_isKinematic)
        return;
    // The velocities are cleared before the state changes, so a body woken later starts from rest
    // instead of resuming its old motion.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (built(m_rec))
        m_rec->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = built(m_rec);
    // A body not built yet and a kinematic one both count as awake.
    return body && !m_isKinematic && !body->isActive();
}

}  // namespace oto
