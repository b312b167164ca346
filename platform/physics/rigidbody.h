#pragma once
// A body that the physics world moves: the car, traffic cars, loose props. It drives its object's
// transform (written after every physics step) and follows it when game code moves the object
// (a teleport, seen at the next step). All the colliders on its object and its children move with
// it as one compound shape.
//
// Values are SI: kilograms, metres, seconds, radians per second for spin. World-space vectors unless
// a name says local. A NaN or infinite force, velocity or position is refused with one error line
// and the body keeps its state.
#include <cmath>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/math/math.h"

namespace oto {

namespace physics_detail {
struct BodyRec;
class World;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, spread over the step (uses mass)
    Acceleration,    // m/s², spread over the step (ignores mass)
    Impulse,         // newton-seconds, at once (uses mass)
    VelocityChange,  // m/s, at once (ignores mass)
};

enum class RigidbodyInterpolation {
    None,         // the transform shows the pose of the last physics step
    Interpolate,  // between the last two steps' poses (smooth, up to one step behind)
    Extrapolate,  // the last pose moved on by the velocity (smooth, may overshoot)
};

// Scene-file value of `centerOfMass`: null for the centre worked out from the colliders, or a local
// point [x, y, z] set by hand.
struct CenterOfMassSetting {
    bool automatic = true;
    Vector3 value{0, 0, 0};
};
template <>
struct FieldCodec<CenterOfMassSetting> {
    static void read(const Json& j, CenterOfMassSetting& out, LoadContext& ctx);
    static Json write(const CenterOfMassSetting& v, SaveContext& ctx);
};

class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    // --- settings
    float mass() const { return m_mass; }  // kg, > 0 (values below 1e-7 are raised to it)
    void setMass(float kg);
    float drag() const { return m_drag; }  // linear damping per second, >= 0 (0 = none)
    void setDrag(float perSecond);
    float angularDrag() const { return m_angularDrag; }  // spin damping per second, >= 0
    void setAngularDrag(float perSecond);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    // Kinematic: moved only by game code (MovePosition/MoveRotation or the transform), pushes dynamic
    // bodies, is not pushed.
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool on);
    RigidbodyInterpolation interpolation() const { return m_interpolation; }
    void setInterpolation(RigidbodyInterpolation mode);
    float maxAngularVelocity() const { return m_maxAngularVelocity; }  // rad/s, > 0 (default 7)
    void setMaxAngularVelocity(float radPerSecond);
    // m/s, > 0. Kept for the game's set-up: Bullet separates overlapping shapes by moving them apart
    // (split impulses) rather than by giving them speed, so a deep overlap never launches a body and
    // there is no push-out speed to cap.
    float maxDepenetrationVelocity() const { return m_maxDepenetrationVelocity; }
    void setMaxDepenetrationVelocity(float metresPerSecond);

    // Centre of mass in the object's local space. Worked out from the colliders (by volume) until it
    // is set; ResetCenterOfMass goes back to that.
    Vector3 centerOfMass() const;
    void setCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    bool automaticCenterOfMass() const { return m_comSetting.automatic; }
    Vector3 worldCenterOfMass() const;
    // Principal moments in kg·m² about the centre of mass, along the object's axes (the colliders'
    // products of inertia are left out).
    Vector3 inertiaTensor() const;

    // --- state
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(const Vector3& w);
    // The physics pose of the object (its pivot, not the centre of mass). Setting it teleports.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);

    // Physics moves, done at the next step. A kinematic body travels there during the step (it gets
    // the velocity that takes it there, so it pushes what is in the way); a dynamic body is placed
    // there, keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces accumulate until the next step. A non-zero force wakes a sleeping body. Forces on a
    // kinematic body are ignored.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);  // N·m, world axes
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // Velocity of the body at a world point (linear plus spin about the centre of mass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // A sleeping body costs nothing until something touches it, a force wakes it or game code moves
    // it. Bodies fall asleep by themselves after resting still for two seconds.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // For the scene file (see CenterOfMassSetting).
    CenterOfMassSetting centerOfMassSetting() const { return m_comSetting; }
    void setCenterOfMassSetting(const CenterOfMassSetting& s);

  private:
    friend class physics_detail::World;
    // Logs and returns true when v is not finite (the check itself inline: forces come every step).
    bool refuse(const char* what, const Vector3& v) const {
        return !(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) && refuseNonFinite(what, v);
    }
    bool refuseNonFinite(const char* what, const Vector3& v) const;

    physics_detail::BodyRec* m_rec = nullptr;  // set while registered with the world
    float m_mass = 1;
    float m_drag = 0;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    RigidbodyInterpolation m_interpolation = RigidbodyInterpolation::None;
    float m_maxAngularVelocity = 7;
    float m_maxDepenetrationVelocity = 1e10f;
    CenterOfMassSetting m_comSetting;
    // Held here while the body is not in the world (before OnEnable, while disabled).
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
};

}  // namespace oto
