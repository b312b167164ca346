#pragma once
// What game code asks the physics world: ray and sphere casts, overlaps, the layer collision matrix
// and gravity; and the records that contact callbacks receive.
//
// Casts see the poses of the last physics step (objects moved by game code since are seen at the
// next step; Physics::SyncTransforms pushes them earlier). Layers are bits of a 32-bit mask: bit n is
// layer n. Layer 2 is "ignore ray casts": the default cast mask leaves it out.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace oto {

class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers decides (true by default)
    Ignore,     // trigger colliders are never hit
    Collide,    // trigger colliders are hit
};

struct RaycastHit {
    Vector3 point{0, 0, 0};   // where the ray (or the swept sphere) touches the collider, world
    Vector3 normal{0, 0, 0};  // surface normal there, facing the caster
    float distance = 0;       // from the origin along the direction, metres
    Ref<Collider> collider;   // what was hit
    int triangleIndex = -1;   // triangle of a MeshCollider, else -1

    Rigidbody* rigidbody() const;  // the hit collider's body, or nullptr
    Transform* transform() const;  // the body's transform, else the collider's
};

// One point of a contact. Pointers are valid during the callback that receives them.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider towards this one
    float separation = 0;     // metres; negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, as seen from one side. Pointers are valid during the callback.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or nullptr when it is static
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Transform* transform = nullptr;
    // Velocity of the other side relative to this one at the start of the step, m/s (for a car
    // driving into a wall at 5 m/s its length is 5).
    Vector3 relativeVelocity{0, 0, 0};
    Vector3 impulse{0, 0, 0};            // total impulse of the contact on this side in the step, N·s
    std::vector<ContactPoint> contacts;  // empty on exit

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

struct Physics {
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int IgnoreRaycastMask = 1 << IgnoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastMask;
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();  // m/s², (0, −9.81, 0) unless changed
    static void setGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Nearest collider along the ray within maxDistance (metres; infinity is capped at 100 km) whose
    // layer is in layerMask. A ray starting inside a box, sphere or capsule does not hit it. A zero or
    // non-finite direction or origin hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept along the ray: the first collider it touches. Colliders the sphere
    // already overlaps at the origin are not hit. hit.distance is how far the centre travelled.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in a stable order (by creation).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the box of the given half sizes (metres, each > 0) turned by
    // `orientation`, in the same stable order. Touching means overlapping: shapes that only come
    // within a hair of each other are not listed.
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation = Quat::identity(),
        int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (all pairs collide at start). Casts do not use it; wheels do.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes transforms moved by game code into the world now instead of at the next step.
    static void SyncTransforms();
};

// Registers Rigidbody, the colliders, WheelCollider and the physics records with the registry.
// Safe to call more than once.
void registerPhysicsTypes();

}  // namespace oto
