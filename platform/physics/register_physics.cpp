// Registration of the physics components and records: every field a scene file may set, and the
// wheels' run-time outputs for the runner's dump.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace oto {

namespace {

// Sizes read from a scene file carry the file's context, so a size of zero or below fails the load
// with the file, the JSON path and the object's name.
struct CheckedExtent {
    Vector3 value{0, 0, 0};
    // Set by the codec when the value comes from a file, null when it comes from a live component.
    // The null is what tells checkPositive() to stay silent.
    LoadContext* ctx = nullptr;
};
// The same pairing for a single number, used for radius and height.
struct CheckedLength {
    float value = 0;
    LoadContext* ctx = nullptr;
};

// The caller works out `ok`, so one function serves both a single length and a three-sided size.
// With a context, a failed check on a sphere at Car/Body reads: SphereCollider on "Car/Body":
// radius must be above 0.
void checkPositive(const Component& c, const char* field, bool ok, LoadContext* ctx) {
    if (ok || !ctx)
        return;
    ctx->fail(c.typeName() + " on \"" + c.gameObject()->path() + "\": " + field + " must be above 0");
}

}  // namespace

// The specialisation has to stand in oto itself, not in the unnamed namespace, and ahead of the
// first property<CheckedExtent>, which makes use of it. In the file the value looks like a plain
// Vector3; the context is never written.
template <>
struct FieldCodec<CheckedExtent> {
    static void read(const Json& j, CheckedExtent& out, LoadContext& ctx) {
        FieldCodec<Vector3>::read(j, out.value, ctx);
        // Only the address is kept, so the value is good for as long as the load context lives. It
        // is meant to go straight to a setter and not to be stored.
        out.ctx = &ctx;
    }
    static Json write(const CheckedExtent& v, SaveContext& ctx) {
        return FieldCodec<Vector3>::write(v.value, ctx);
    }
};

// Works as the codec above, with a plain number in the file.
template <>
struct FieldCodec<CheckedLength> {
    static void read(const Json& j, CheckedLength& out, LoadContext& ctx) {
        FieldCodec<float>::read(j, out.value, ctx);
        out.ctx = &ctx;
    }
    static Json write(const CheckedLength& v, SaveContext& ctx) {
        return FieldCodec<float>::write(v.value, ctx);
    }
};

namespace {

// The part that box, sphere, capsule and mesh colliders have in common. It goes through the
// getters and setters, so a value from a scene file takes the same path as one set by game code.
// The word template is needed because the type of b depends on T.
template <class T>
void colliderFields(TypeBuilder<T>& b) {
    b.template property<bool>(
         "isTrigger", [](const T& c) { return c.isTrigger(); },
         [](T& c, const bool& v) { c.setIsTrigger(v); })
        .template property<std::shared_ptr<PhysicMaterial>>(
            "sharedMaterial", [](const T& c) { return c.sharedMaterial(); },
            [](T& c, const std::shared_ptr<PhysicMaterial>& m) { c.setSharedMaterial(m); });
}

// Kept apart from colliderFields() because the mesh collider registers no centre.
template <class T>
void centerField(TypeBuilder<T>& b) {
    b.template property<Vector3>(
        "center", [](const T& c) { return c.center(); }, [](T& c, const Vector3& v) { c.setCenter(v); });
}

// Shared by the sphere and the capsule, and checked, unlike the centre, which may be any point.
template <class T>
void radiusField(TypeBuilder<T>& b) {
    b.template property<CheckedLength>(
        "radius",
        [](const T& c) {
            // Read from a live component, so there is no file to blame and the context is null.
            return CheckedLength{c.radius(), nullptr};
        },
        [](T& c, const CheckedLength& v) {
            // The test is written as "above 0" and not as "not below or equal", so a NaN fails it
            // too: 0.5 passes, while 0, -1 and NaN do not. The check comes before the setter so
            // that the report names the field as the file has it.
            checkPositive(c, "radius", v.value > 0, v.ctx);
            c.setRadius(v.value);
        });
}

}  // namespace

// Describes each physics type to the registry by name, with a getter and a setter or a member
// pointer per field. The names are the keys scene files use, so renaming one here breaks the files
// that set it.
void registerPhysicsTypes() {
    Registry& r = Registry::get();
    // Rigidbody stands for the whole set: it is the first component registered below, so when it
    // is there a repeated call returns before anything is registered twice.
    if (r.has("Rigidbody"))
        return;

    r.enumeration<RigidbodyInterpolation>("RigidbodyInterpolation", {"None", "Interpolate", "Extrapolate"});
    // These fields take plain values with no load context. A bad one, such as a drag of -1, is
    // refused by the Rigidbody setter, which logs it and keeps the old value; a bad collider size
    // fails the load instead.
    r.component<Rigidbody>("Rigidbody")
        .property<float>(
            "mass", [](const Rigidbody& b) { return b.mass(); },
            [](Rigidbody& b, const float& v) { b.setMass(v); })
        .property<float>(
            "drag", [](const Rigidbody& b) { return b.drag(); },
            [](Rigidbody& b, const float& v) { b.setDrag(v); })
        .property<float>(
            "angularDrag", [](const Rigidbody& b) { return b.angularDrag(); },
            [](Rigidbody& b, const float& v) { b.setAngularDrag(v); })
        .property<bool>(
            "useGravity", [](const Rigidbody& b) { return b.useGravity(); },
            [](Rigidbody& b, const bool& v) { b.setUseGravity(v); })
        .property<bool>(
            "isKinematic", [](const Rigidbody& b) { return b.isKinematic(); },
            [](Rigidbody& b, const bool& v) { b.setIsKinematic(v); })
        .property<RigidbodyInterpolation>(
            "interpolation", [](const Rigidbody& b) { return b.interpolation(); },
            [](Rigidbody& b, const RigidbodyInterpolation& v) { b.setInterpolation(v); })
        .property<float>(
            "maxAngularVelocity", [](const Rigidbody& b) { return b.maxAngularVelocity(); },
            [](Rigidbody& b, const float& v) { b.setMaxAngularVelocity(v); })
        .property<float>(
            "maxDepenetrationVelocity", [](const Rigidbody& b) { return b.maxDepenetrationVelocity(); },
            [](Rigidbody& b, const float& v) { b.setMaxDepenetrationVelocity(v); })
        .property<CenterOfMassSetting>(
            "centerOfMass", [](const Rigidbody& b) { return b.centerOfMassSetting(); },
            [](Rigidbody& b, const CenterOfMassSetting& v) { b.setCenterOfMassSetting(v); })
        .property<Vector3>(
            "velocity", [](const Rigidbody& b) { return b.velocity(); },
            [](Rigidbody& b, const Vector3& v) { b.setVelocity(v); })
        .property<Vector3>(
            "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
            [](Rigidbody& b, const Vector3& v) { b.setAngularVelocity(v); });

    auto box = r.component<BoxCollider>("BoxCollider");
    colliderFields(box);
    centerField(box);
    box.property<CheckedExtent>(
        "size",
        [](const BoxCollider& c) {
            return CheckedExtent{c.size(), nullptr};
        },
        [](BoxCollider& c, const CheckedExtent& v) {
            // One bad side is enough: (1, 0, 2) fails on y, so a flat box has to be given some
            // small thickness.
            checkPositive(c, "every side of size", v.value.x > 0 && v.value.y > 0 && v.value.z > 0, v.ctx);
            c.setSize(v.value);
        });

    auto sphere = r.component<SphereCollider>("SphereCollider");
    colliderFields(sphere);
    centerField(sphere);
    radiusField(sphere);

    auto capsule = r.component<CapsuleCollider>("CapsuleCollider");
    colliderFields(capsule);
    centerField(capsule);
    radiusField(capsule);
    capsule
        .property<CheckedLength>(
            "height",
            [](const CapsuleCollider& c) {
                // As for radius, a value read from the component carries no context.
                return CheckedLength{c.height(), nullptr};
            },
            [](CapsuleCollider& c, const CheckedLength& v) {
                checkPositive(c, "height", v.value > 0, v.ctx);
                c.setHeight(v.value);
            })
        .property<int>(
            "direction", [](const CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, const int& v) { c.setDirection(v); });

    // Has no centre or size of its own to register, as the geometry comes from the shared mesh.
    auto mesh = r.component<MeshCollider>("MeshCollider");
    colliderFields(mesh);
    mesh.property<std::shared_ptr<CollisionMesh>>(
        "sharedMesh", [](const MeshCollider& c) { return c.sharedMesh(); },
        [](MeshCollider& c, const std::shared_ptr<CollisionMesh>& m) { c.setSharedMesh(m); });

    // The records from here on are plain data, reached by member pointers, so reading one runs no
    // setter and no check.
    r.record<WheelFrictionCurve>("WheelFrictionCurve")
        .field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .field("extremumValue", &WheelFrictionCurve::extremumValue)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .field("stiffness", &WheelFrictionCurve::stiffness);
    r.record<JointSpring>("JointSpring")
        .field("spring", &JointSpring::spring)
        .field("damper", &JointSpring::damper)
        .field("targetPosition", &JointSpring::targetPosition);
    r.record<WheelHit>("WheelHit")
        .field("collider", &WheelHit::collider)
        .field("point", &WheelHit::point)
        .field("normal", &WheelHit::normal)
        .field("forwardDir", &WheelHit::forwardDir)
        .field("sidewaysDir", &WheelHit::sidewaysDir)
        .field("force", &WheelHit::force)
        .field("forwardSlip", &WheelHit::forwardSlip)
        .field("sidewaysSlip", &WheelHit::sidewaysSlip);
    // Only stored members are listed. The body and the transform of a hit are worked out from its
    // collider on request, so they have no field here.
    r.record<RaycastHit>("RaycastHit")
        .field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance)
        .field("collider", &RaycastHit::collider)
        .field("triangleIndex", &RaycastHit::triangleIndex);

    // The wheel's settings are public members and are written directly, with no setter to run when
    // they change. The three outputs at the end have no member to point to, so they are properties
    // with a getter and an empty setter; that lets a dump be loaded again without its old results
    // overriding the wheel.
    r.component<WheelCollider>("WheelCollider")
        .field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("mass", &WheelCollider::mass)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle)
        // Outputs: shown in dumps; reading them back from a file changes nothing.
        .property<float>(
            "sprungMass", [](const WheelCollider& w) { return w.sprungMass(); },
            [](WheelCollider&, const float&) {})
        .property<float>(
            "rpm", [](const WheelCollider& w) { return w.rpm(); }, [](WheelCollider&, const float&) {})
        .property<bool>(
            "isGrounded", [](const WheelCollider& w) { return w.isGrounded(); },
            [](WheelCollider&, const bool&) {});
}

}  // namespace oto
