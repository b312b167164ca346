#pragma once
// Inside of the physics module: the Bullet world and the records that tie our components to Bullet
// objects. Only platform/physics includes this file; game code never sees a Bullet type.
//
// Records are built lazily: registering, resizing or moving a collider under a body marks things
// dirty and flush() (run before every step and every query) builds what is pending. A removed record
// is only marked dead and freed at the next flush, so pointers held while contact callbacks run stay
// valid even when a callback disables a collider.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace oto {
class PhysicsDebugDraw;
}

namespace oto::physics_detail {

// What a Bullet collision object stands for (its user index; the user pointer is the record).
enum class ObjectKind : int { Body = 1, Static = 2, Trigger = 3 };

struct BodyRec;
class World;
struct ColliderRec;

// A wheel's suspension ray as last cast: at the end of a physics step, from the pose the body has
// then, so the next step's suspension, the car's controller and its visible wheel all use it
// instead of casting their own. It stands for the next step while nothing in the world moved or
// changed since (World::m_epoch) and the wheel's ray is the same segment.
struct WheelRayCache {
    bool valid = false;
    uint64_t epoch = 0;
    int64_t step = -1;        // the step it was cast at the end of
    uint64_t wheelStamp = 0;  // World::stampOf(wheel transform, body transform) when cast
    Vector3 from{0, 0, 0}, to{0, 0, 0};
    int layer = 0;
    bool grounded = false;
    RaycastHit hit;
    ColliderRec* ground = nullptr;  // valid while the epoch holds (freeing a record moves it on)
};

struct ColliderRec {
    World* world = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    ColliderKind kind = ColliderKind::Box;
    uint64_t id = 0;          // the collider's instance id: orders contact pairs and events
    BodyRec* body = nullptr;  // the body it moves with; nullptr when static
    bool dead = false;
    bool dirty = true;       // shape or placement must be (re)built
    bool valid = false;      // has a usable Bullet shape
    bool isTrigger = false;  // as built
    bool inWorld = false;    // its own collision object is in the Bullet world
    int childIndex = -1;     // place in the body's compound
    uint64_t stamp = ~0ull;  // transform change stamp (see World::stampOf)
    // Place on the body, in its axes: a part's shape centre from the body's pivot; a wheel's centre
    // from the body's centre of mass.
    Vector3 relPos{0, 0, 0};
    Quaternion relRot{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};  // lossy scale the shape was built with
    float volume = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> meshKeep;             // the cooked mesh the shape points into
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers only
    WheelCollider* wheel = nullptr;             // kind == Wheel
    WheelRayCache ray;                          // kind == Wheel
};

struct BodyRec {
    World* world = nullptr;
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    uint64_t id = 0;
    bool dead = false;
    bool dirty = true;  // compound, mass properties or Bullet body must be rebuilt
    bool inWorld = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // the shape of a body without solid colliders
    std::vector<ColliderRec*> parts;      // solid colliders, in compound order
    std::vector<ColliderRec*> triggers;   // trigger colliders that ride along
    std::vector<ColliderRec*> wheels;
    std::vector<ColliderRec*> children;  // the parts with a shape, by compound child index
    Vector3 com{0, 0, 0};                // local centre of mass in use
    Vector3 inertia{1, 1, 1};
    // Pose of the pivot as last read from or written to the transform, and its stamp.
    Vector3 pos{0, 0, 0};
    Quaternion rot{1, 0, 0, 0};
    uint64_t stamp = ~0ull;
    // The pose of the step before, and what the transform shows between steps.
    Vector3 prevPos{0, 0, 0};
    Quaternion prevRot{1, 0, 0, 0};
    bool showingInBetween = false;
    uint64_t shownStamp = 0;
    // Physics moves waiting for the next step.
    bool hasMovePos = false, hasMoveRot = false;
    Vector3 movePos{0, 0, 0};
    Quaternion moveRot{1, 0, 0, 0};
    // Velocities at the start of the step (contact relative velocities).
    Vector3 stepVelocity{0, 0, 0};
    bool movedThisStep = false;  // a kinematic body's physics move
    bool touching = false;       // had a contact or a grounded wheel in the last step
    bool sprungDirty = true;
    uint64_t wheelsStamp = 0;  // the wheels' placement on the body when the sprung masses were worked out
};

// One touching collider pair found after a step. a->id < b->id; the normal points from b to a.
struct RawContact {
    ColliderRec* a;
    ColliderRec* b;
    bool trigger;
    Vector3 point;
    Vector3 normal;
    float separation;
    float impulse;
};

struct PairState {
    uint64_t aId, bId;
    bool trigger;
    ColliderRec* a;
    ColliderRec* b;
    size_t firstContact = 0, contactCount = 0;  // in World::m_contacts, for the pairs of this step
    bool operator<(const PairState& o) const {
        if (aId != o.aId)
            return aId < o.aId;
        if (bId != o.bId)
            return bId < o.bId;
        return trigger < o.trigger;
    }
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- registration (components call these from OnEnable / OnDisable and their setters)
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyShapeChanged(BodyRec& b);   // centre of mass or parts changed: rebuild
    void applyBodySettings(BodyRec& b);  // drag, gravity, mass
    void bodyMassChanged(BodyRec& b);
    void flush();
    void reset();  // a fresh Bullet world; every record is rebuilt in it

    // --- the step
    void step(float dt);
    void syncFromTransforms();
    void restorePhysicsPoses();            // before the frame's fixed steps
    void showInBetweenPoses(float alpha);  // after them; alpha: fraction of a step since the last one

    // --- body access for Rigidbody (body must be built: call ensureBuilt first)
    void ensureBuilt(BodyRec& b);
    void wake(BodyRec& b);
    void teleport(BodyRec& b, const Vector3& pos, const Quaternion& rot);
    void refreshSprungMasses(BodyRec& b);

    // --- queries
    bool raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
                 bool hitTriggers, RaycastHit& hit);
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                                       int layerMask, bool hitTriggers);
    bool sphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int layerMask,
                    bool hitTriggers, RaycastHit& hit);
    std::vector<Collider*> overlapSphere(const Vector3& center, float radius, int layerMask,
                                         bool hitTriggers);
    std::vector<Collider*> overlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation, int layerMask, bool hitTriggers);
    bool anyBoundsIn(const Vector3& min, const Vector3& max, int layerMask, bool hitTriggers);
    std::vector<Collider*> overlapShape(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                        bool hitTriggers);

    // --- settings
    Vector3 gravity() const { return m_gravity; }
    void setGravity(const Vector3& g);
    void ignoreLayerCollision(int l1, int l2, bool ignore);
    bool layersCollide(int l1, int l2) const { return (m_layerMasks[size_t(l1 & 31)] >> (l2 & 31)) & 1u; }

    // --- figures and debug
    int bodyCount() const;
    int colliderCount() const;
    int64_t stepCount() const { return m_steps; }
    int contactPairCount() const { return int(m_pairs.size()); }
    void debugDraw(PhysicsDebugDraw& drawer);

    // --- used by the Bullet callbacks
    // The collider a contact or hit on `object` belongs to; `childIndex` is the compound child index
    // Bullet reports (ignored for objects that are not bodies).
    static ColliderRec* colliderOf(const btCollisionObject* object, int childIndex);
    // Moves on whenever what a wheel's ray could hit may have changed outside a step's own motion:
    // an object placed, built, added or removed, the layer matrix changed.
    uint64_t epoch() const { return m_epoch; }
    bool pending() const { return m_anyDirty || m_anyDead; }
    bool needBroadphaseCollision(const btCollisionObject* a, const btCollisionObject* b) const;
    // Layer matrix for a solid pair, read live every step (a layer changed at run time counts at
    // once). Trigger pairs pass here and are checked per collider after the step.
    bool layersAllow(const btCollisionObject* a, const btCollisionObject* b) const;
    float fixedDt() const { return m_dt; }
    // A number that changes whenever the world pose of `t` may have changed (its own or a parent's
    // change counter moved, or it went under another parent), counted up to `stopAt`.
    static uint64_t stampOf(const Transform* t, const Transform* stopAt = nullptr) {
        uint64_t h = 1469598103934665603ull;
        for (; t && t != stopAt; t = t->parent()) {
            h = (h ^ t->changeCount()) * 1099511628211ull;
            h = (h ^ uint64_t(reinterpret_cast<uintptr_t>(t))) * 1099511628211ull;
        }
        return h;
    }

    btDiscreteDynamicsWorld& bullet() { return *m_world; }

  private:
    void createBulletWorld();
    void destroyBulletWorld();
    void unbuildCollider(ColliderRec& r);
    void unbuildBody(BodyRec& b);
    void buildCollider(ColliderRec& r);
    void buildBody(BodyRec& b);
    bool makeShape(ColliderRec& r, const Vector3& lossyScale);
    // The mesh's bounding-volume tree, built once per mesh version; nullptr (and an error line
    // naming `who`) for a broken mesh.
    static std::shared_ptr<btBvhTriangleMeshShape> cookMesh(CollisionMesh& mesh, const std::string& who);
    void computeMassProperties(BodyRec& b);
    void attach(ColliderRec& r);  // finds its body and files it there
    void detach(ColliderRec& r);
    void reattachUnder(GameObject& root);
    void addObject(btCollisionObject& o, ColliderRec* asCollider, BodyRec* asBody);
    void removeObject(btCollisionObject& o);
    void placeColliderObject(ColliderRec& r);
    void placeBody(BodyRec& b, const Vector3& pos, const Quaternion& rot, bool resetInterpolation);
    void readPivot(BodyRec& b, Vector3& pos, Quaternion& rot) const;
    void writeBackPoses();
    void applyPhysicsMoves(float dt);
    void updateWheels(float dt);
    void updateWheel(BodyRec& b, ColliderRec& w, float dt);
    // The suspension segment of a wheel from the body's pose in Bullet; `up` is the wheel's up axis.
    void wheelSegment(const BodyRec& b, const ColliderRec& w, Vector3& from, Vector3& to) const;
    // Casts every awake wheel's ray from the pose the step ended with (see WheelRayCache).
    void castWheelRays();
    bool cachedWheelRay(ColliderRec& w, const Vector3& from, const Vector3& to, RaycastHit& hit,
                        ColliderRec*& ground) const;
    bool wheelRay(BodyRec& b, ColliderRec& w, const Vector3& from, const Vector3& to, RaycastHit& hit,
                  ColliderRec*& hitRec);
    // One car's wheel rays, against the objects near all its wheels at once.
    void castWheelRaysOf(BodyRec& b);
    bool wheelRayAmong(BodyRec& b, ColliderRec& w, const Vector3& from, const Vector3& to,
                       const std::vector<const btBroadphaseProxy*>& candidates, RaycastHit& hit,
                       ColliderRec*& hitRec);
    void gatherContacts();
    void dispatchEvents();
    void forgetPairsOf(const ColliderRec* r);
    void purgeDead();

    // Bullet
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    // Records in registration order (the order bodies are stepped and written back).
    std::vector<std::unique_ptr<BodyRec>> m_bodies;
    std::vector<std::unique_ptr<ColliderRec>> m_colliders;
    // Static colliders with no body, packed for the per-step "did game code move it" check.
    struct StaticWatch {
        const Transform* transform;
        uint64_t stamp;  // stampOf when the collider was last placed (the record's stamp)
        ColliderRec* rec;
    };
    std::vector<StaticWatch> m_watch;
    // Transform::watchedChanges() when the statics were last checked: while it stands, none moved.
    uint64_t m_watchSeen = 0;
    bool m_staticsDirty = true;
    bool m_anyDirty = true;
    bool m_anyDead = false;
    bool m_dispatching = false;  // contact callbacks are running: dead records must stay
    uint64_t m_epoch = 1;        // see epoch()

    Vector3 m_gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> m_layerMasks;
    float m_dt = 0.02f;
    int64_t m_steps = 0;

    // Contacts of the last step and the touching pairs before and after it.
    std::vector<RawContact> m_contacts;
    std::vector<PairState> m_pairs;     // after the last step, sorted
    std::vector<PairState> m_newPairs;  // scratch
    // What gatherContacts() read from each of Bullet's contact manifolds, by place in its list.
    struct ManifoldContacts {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* o0 = nullptr;
        const btCollisionObject* o1 = nullptr;
        int points = 0;
        uint64_t epoch = 0;
        int64_t gather = -1;  // m_gathers when it was read or last reused
        bool quiet = false;   // both objects were asleep or static then
        std::vector<RawContact> contacts;
    };
    std::vector<ManifoldContacts> m_manifoldCache;
    int64_t m_gathers = 0;
    struct Event {
        enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit } kind;
        ColliderRec* a;
        ColliderRec* b;
        size_t firstContact, contactCount;
    };
    std::vector<Event> m_events;
    std::vector<double> m_scratchX, m_scratchZ, m_scratchM;   // sprung-mass solve
    std::vector<const btBroadphaseProxy*> m_wheelCandidates;  // scratch of castWheelRaysOf()
    Collision m_collision;  // reused for every callback (its contact list keeps its capacity)
    std::vector<Ref<Component>> m_receivers;  // scratch of deliver(), kept for its capacity
    void deliver(const Event& e);
    void fillCollision(ColliderRec& self, ColliderRec& other, const Event& e);
};

inline btVector3 bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 fromBt(const btVector3& v) {
    return Vector3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion bt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion fromBt(const btQuaternion& q) {
    return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// The world of the running engine (installed on first use).
World& world();
// The world if one exists, without installing one (destructors and OnDisable use this).
World* worldIfAny();

}  // namespace oto::physics_detail
