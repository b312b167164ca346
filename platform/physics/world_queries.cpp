// Ray casts, sphere casts and overlaps against the world, with layer masks and trigger handling.
// Bullet filters whole objects; a body's colliders can sit on different layers (the car moves its
// own to layer 2 around a cast), so every hit is also checked against the collider it landed on.
#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

constexpr float kLongestCast = 100000.0f;  // metres: "infinite" casts stop here

// Bullet's default ray test against boxes and capsules stops a few millimetres off the surface
// (4 mm on a 200 m ground box), which a stiff suspension turns into a hundred newtons of noise;
// the GJK cast lands on the surface to a micrometre for about a third more time.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

int layerOf(const ColliderRec& r) {
    return r.collider->gameObject()->layer;
}

// The rule shared by every cast: layer in the mask, triggers only when asked, nothing dead.
struct CastFilter {
    int layerMask = Physics::DefaultRaycastLayers;
    bool hitTriggers = true;
    const BodyRec* ignoreBody = nullptr;  // the wheel's own body
    int collideWithLayer = -1;            // wheels: the collision matrix row of this layer, not a mask
    const World* world = nullptr;

    bool objectMayHit(const btCollisionObject* o) const {
        ObjectKind k = ObjectKind(o->getUserIndex());
        if (k == ObjectKind::Body) {
            const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            if (b == ignoreBody)
                return false;
            // A body none of whose colliders could count (the car's own, moved to layer 2 around
            // its camera and sensor casts) is not worth Bullet's narrow phase: every hit on it
            // would be turned down.
            for (const ColliderRec* c : b->children)
                if (accepts(c))
                    return true;
            return false;
        }
        if (k != ObjectKind::Static && k != ObjectKind::Trigger)
            return false;
        const ColliderRec* r = static_cast<const ColliderRec*>(o->getUserPointer());
        return accepts(r);
    }
    bool accepts(const ColliderRec* r) const {
        if (!r || r->dead)
            return false;
        if (r->isTrigger && !hitTriggers)
            return false;
        if (ignoreBody && r->body == ignoreBody)
            return false;
        int layer = layerOf(*r);
        if (collideWithLayer >= 0)
            return world->layersCollide(collideWithLayer, layer);
        return (layerMask >> layer) & 1;
    }
};

int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}
int triangleOf(const ColliderRec* r, const btCollisionWorld::LocalShapeInfo* info) {
    return r && r->kind == ColliderKind::Mesh && info ? info->m_triangleIndex : -1;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, const CastFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = World::colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!filter.accepts(rec))
            return m_closestHitFraction;
        hitCollider = rec;
        triangle = triangleOf(rec, r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    CastFilter filter;
    ColliderRec* hitCollider = nullptr;
    int triangle = -1;
};

// Exact ray tests against boxes and spheres (most of a level, and every wheel's ground), worked out
// directly instead of by Bullet's iterative convex cast, which is slower. Hits are written into the
// closest-hit callback as Bullet would. `fraction` is along from → to; a ray starting inside a shape
// does not hit it.
bool rayBox(const btTransform& t, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btMatrix3x3& basis = t.getBasis();
    const btVector3 p = (from - t.getOrigin()) * basis;  // into the box's axes
    const btVector3 d = (to - from) * basis;
    btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (btFabs(p[i]) > half[i])
                return false;
            continue;
        }
        btScalar inv = btScalar(1) / d[i];
        btScalar t1 = (-half[i] - p[i]) * inv, t2 = (half[i] - p[i]) * inv;
        btScalar s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            side = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    if (axis < 0 || tmin < 0 || tmin > 1)
        return false;
    fraction = tmin;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    normal = basis * local;
    return true;
}

bool raySphere(const btVector3& center, btScalar radius, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from, m = from - center;
    const btScalar a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c < 0 || a <= 0)
        return false;  // starts inside
    const btScalar disc = b * b - a * c;
    if (disc < 0 || b > 0)
        return false;
    const btScalar t = (-b - btSqrt(disc)) / a;
    if (t < 0 || t > 1)
        return false;
    fraction = t;
    normal = (m + d * t) / radius;
    return true;
}

bool rayConvex(const btCollisionShape* shape, const btTransform& t, const btVector3& from,
               const btVector3& to, btScalar& fraction, btVector3& normal) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return rayBox(t, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from, to,
                      fraction, normal);
    return raySphere(t.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), from, to, fraction,
                     normal);
}

bool analytic(const btCollisionShape* shape) {
    int type = shape->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Walks the broadphase along the ray like Bullet's own ray test, taking boxes, spheres and compounds
// of them itself and handing every other shape (capsules, meshes) to Bullet.
struct RayDriver : btBroadphaseRayCallback {
    RayDriver(const btVector3& from, const btVector3& to, ClosestRay& result)
        : from(from), to(to), result(result) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0))
            return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (analytic(shape)) {
            test(o, shape, o->getWorldTransform(), -1);
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && allAnalytic(shape)) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                test(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i),
                     i);
        } else {
            btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
        }
        return true;
    }

    static bool allAnalytic(const btCollisionShape* shape) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!analytic(compound->getChildShape(i)))
                return false;
        return true;
    }

    void test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t, int child) {
        btScalar fraction;
        btVector3 normal;
        if (!rayConvex(shape, t, from, to, fraction, normal) || fraction >= result.m_closestHitFraction)
            return;
        ColliderRec* rec = World::colliderOf(o, child);
        if (!result.filter.accepts(rec))
            return;
        result.m_closestHitFraction = fraction;
        result.m_collisionObject = o;
        result.m_hitNormalWorld = normal;
        result.m_hitPointWorld.setInterpolate3(from, to, fraction);
        result.hitCollider = rec;
        result.triangle = -1;
    }

    btVector3 from, to;
    btTransform fromT, toT;
    ClosestRay& result;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, const CastFilter& f) : from(from), to(to), filter(f) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* rec = World::colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!filter.accepts(rec))
            return m_closestHitFraction;
        Hit h;
        h.rec = rec;
        h.fraction = float(r.m_hitFraction);
        h.normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.triangle = triangleOf(rec, r.m_localShapeInfo);
        hits.push_back(h);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking
    }
    struct Hit {
        ColliderRec* rec;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    btVector3 from, to;
    CastFilter filter;
    std::vector<Hit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, const CastFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // What the sphere already overlaps where it starts is not a hit.
        if (r.m_hitFraction <= btScalar(1e-6))
            return m_closestHitFraction;
        ColliderRec* rec = World::colliderOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!filter.accepts(rec))
            return m_closestHitFraction;
        hitCollider = rec;
        triangle = triangleOf(rec, r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    CastFilter filter;
    ColliderRec* hitCollider = nullptr;
    int triangle = -1;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* probe, const CastFilter& f) : probe(probe), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0)
            return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        ColliderRec* rec = firstIsProbe ? World::colliderOf(w1->getCollisionObject(), index1)
                                        : World::colliderOf(w0->getCollisionObject(), index0);
        if (filter.accepts(rec))
            found.push_back(rec);
        return 0;
    }
    const btCollisionObject* probe;
    CastFilter filter;
    std::vector<ColliderRec*> found;
};

bool castInput(const Vector3& origin, const Vector3& dir, float& maxDistance, Vector3& unit) {
    if (!Vec3::IsFinite(origin) || !Vec3::IsFinite(dir) || std::isnan(maxDistance) || !(maxDistance >= 0))
        return false;
    float len = glm::length(dir);
    if (!(len > 1e-12f))
        return false;
    unit = dir / len;
    maxDistance = std::min(maxDistance, kLongestCast);
    return true;
}

void fillHit(RaycastHit& hit, ColliderRec* rec, const Vector3& point, const btVector3& normal, float distance,
             int triangle) {
    hit.point = point;
    hit.normal = Vec3::Normalize(fromBt(normal));
    hit.distance = distance;
    hit.collider = rec->collider;
    hit.triangleIndex = triangle;
}

// Whether a sphere swept from → to could hit anything the filter lets through: some such object's
// bounds, grown by a little more than the radius, lie across the segment. Bullet's sweep walks its
// trees with that very test (on the bounds grown by the sphere's own), so when it fails for every
// object near the sweep the sweep cannot hit either, and its set-up and tree walk are saved: the
// chase camera's sweep, every frame, usually has nothing near it but the ground below.
bool sweepMayHit(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                 btScalar radius, const CastFilter& filter) {
    const btVector3 d = to - from;
    if (d.length2() < btScalar(1e-8))
        return true;  // no direction to speak of: leave it to the sweep
    const btScalar grow = radius * btScalar(1.01) + btScalar(0.01);
    const btVector3 reach(grow, grow, grow);
    struct Finder : btBroadphaseAabbCallback {
        const CastFilter* filter = nullptr;
        btVector3 from, reach;
        btVector3 inverse;
        unsigned signs[3] = {0, 0, 0};
        btScalar length = 0;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            if (found || !filter->objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
                return true;
            btVector3 bounds[2] = {proxy->m_aabbMin - reach, proxy->m_aabbMax + reach};
            if (const auto* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf) {
                bounds[0].setMin(leaf->volume.Mins() - reach);
                bounds[1].setMax(leaf->volume.Maxs() + reach);
            }
            btScalar tmin = 1, lambdaMin = 0;
            found = btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, length);
            return true;
        }
    } finder;
    finder.filter = &filter;
    finder.from = from;
    finder.reach = reach;
    const btVector3 dir = d.normalized();
    for (int i = 0; i < 3; ++i) {
        finder.inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        finder.signs[i] = finder.inverse[i] < 0;
    }
    finder.length = dir.dot(d) * btScalar(1.001) + btScalar(0.01);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    broadphase.aabbTest(lo - reach - reach, hi + reach + reach, finder);
    return finder.found;
}

}  // namespace

bool World::raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
                    bool hitTriggers, RaycastHit& hit) {
    Vector3 unit;
    if (!castInput(origin, dir, maxDistance, unit))
        return false;
    flush();
    CastFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    btVector3 from = bt(origin), to = bt(origin + unit * maxDistance);
    ClosestRay cb(from, to, f);
    RayDriver driver(from, to, cb);
    m_broadphase->rayTest(from, to, driver);
    if (!cb.hasHit() || !cb.hitCollider)
        return false;
    float fraction = float(cb.m_closestHitFraction);
    fillHit(hit, cb.hitCollider, origin + unit * (maxDistance * fraction), cb.m_hitNormalWorld,
            maxDistance * fraction, cb.triangle);
    return true;
}

std::vector<RaycastHit> World::raycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                                          int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    Vector3 unit;
    if (!castInput(origin, dir, maxDistance, unit))
        return out;
    flush();
    CastFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    btVector3 from = bt(origin), to = bt(origin + unit * maxDistance);
    AllRays cb(from, to, f);
    m_world->rayTest(from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRays::Hit& h : cb.hits) {
        RaycastHit hit;
        fillHit(hit, h.rec, origin + unit * (maxDistance * h.fraction), h.normal, maxDistance * h.fraction,
                h.triangle);
        out.push_back(hit);
    }
    return out;
}

bool World::sphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                       int layerMask, bool hitTriggers, RaycastHit& hit) {
    Vector3 unit;
    if (!castInput(origin, dir, maxDistance, unit) || !(radius > 0) || !std::isfinite(radius))
        return false;
    flush();
    CastFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    btSphereShape sphere(radius);
    btVector3 from = bt(origin), to = bt(origin + unit * maxDistance);
    if (!sweepMayHit(*m_broadphase, from, to, btScalar(radius), f))
        return false;
    ClosestSweep cb(from, to, f);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    m_world->convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.hitCollider)
        return false;
    float fraction = float(cb.m_closestHitFraction);
    fillHit(hit, cb.hitCollider, fromBt(cb.m_hitPointWorld), cb.m_hitNormalWorld, maxDistance * fraction,
            cb.triangle);
    return true;
}

bool World::anyBoundsIn(const Vector3& min, const Vector3& max, int layerMask, bool hitTriggers) {
    if (!Vec3::IsFinite(min) || !Vec3::IsFinite(max))
        return true;  // no cheap answer: let the casts decide
    flush();
    struct Finder : btBroadphaseAabbCallback {
        CastFilter filter;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            if (!found)
                found = filter.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } finder;
    finder.filter.layerMask = layerMask;
    finder.filter.hitTriggers = hitTriggers;
    m_broadphase->aabbTest(bt(glm::min(min, max)), bt(glm::max(min, max)), finder);
    return finder.found;
}

// What a probe shape placed at `pose` overlaps, by collider creation order.
std::vector<Collider*> World::overlapShape(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                           bool hitTriggers) {
    flush();
    CastFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    Overlaps cb(&probe, f);
    m_world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderRec* r : cb.found)
        out.push_back(r->collider);
    return out;
}

std::vector<Collider*> World::overlapSphere(const Vector3& center, float radius, int layerMask,
                                            bool hitTriggers) {
    if (!Vec3::IsFinite(center) || !(radius > 0) || !std::isfinite(radius))
        return {};
    btSphereShape sphere(radius);
    return overlapShape(sphere, btTransform(btQuaternion::getIdentity(), bt(center)), layerMask, hitTriggers);
}

std::vector<Collider*> World::overlapBox(const Vector3& center, const Vector3& halfExtents,
                                         const Quaternion& orientation, int layerMask, bool hitTriggers) {
    if (!Vec3::IsFinite(center) || !Vec3::IsFinite(halfExtents) || !(halfExtents.x > 0) ||
        !(halfExtents.y > 0) || !(halfExtents.z > 0) || !std::isfinite(orientation.w) ||
        !std::isfinite(orientation.x) || !std::isfinite(orientation.y) || !std::isfinite(orientation.z))
        return {};
    // Bullet keeps a box's collision margin inside its half extents, so the probe is exactly this box.
    btBoxShape box(bt(halfExtents));
    return overlapShape(box, btTransform(bt(glm::normalize(orientation)), bt(center)), layerMask,
                        hitTriggers);
}

// Every wheel of one car at the end of a step. The wheels stand close together, so instead of a walk of
// the broadphase trees per wheel, one box query over all their segments lists the objects near the
// car (in the order a ray walk meets them), and each wheel's ray is tested against those whose
// bounds it crosses, with the very test the walk itself makes: the hits are the ones a walk per
// wheel finds, ties between equally near objects included.
void World::castWheelRaysOf(BodyRec& b) {
    struct Collector : btBroadphaseAabbCallback {
        std::vector<const btBroadphaseProxy*>* out = nullptr;
        const BodyRec* car = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            // The car's own body is never a wheel's ground (the rays' filter turns it down first).
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (ObjectKind(o->getUserIndex()) != ObjectKind::Body || o->getUserPointer() != car)
                out->push_back(proxy);
            return true;
        }
    } collector;
    collector.car = &b;
    std::vector<const btBroadphaseProxy*>& candidates = m_wheelCandidates;
    candidates.clear();
    collector.out = &candidates;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
        hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    bool finiteSegments = true;
    for (ColliderRec* r : b.wheels) {
        WheelRayCache& c = r->ray;
        wheelSegment(b, *r, c.from, c.to);
        finiteSegments = finiteSegments && Vec3::IsFinite(c.from) && Vec3::IsFinite(c.to);
        lo.setMin(bt(c.from));
        lo.setMin(bt(c.to));
        hi.setMax(bt(c.from));
        hi.setMax(bt(c.to));
    }
    const bool gathered = finiteSegments;
    if (gathered) {
        const btVector3 pad(btScalar(0.01), btScalar(0.01), btScalar(0.01));
        m_broadphase->aabbTest(lo - pad, hi + pad, collector);
    }
    for (ColliderRec* r : b.wheels) {
        WheelRayCache& c = r->ray;
        c.hit = RaycastHit{};
        c.ground = nullptr;
        c.grounded = gathered ? wheelRayAmong(b, *r, c.from, c.to, candidates, c.hit, c.ground)
                              : wheelRay(b, *r, c.from, c.to, c.hit, c.ground);
        c.layer = r->collider->gameObject()->layer;
        c.wheelStamp = stampOf(r->transform, b.transform);
        c.epoch = m_epoch;
        c.step = m_steps;
        c.valid = true;
    }
}

bool World::wheelRayAmong(BodyRec& b, ColliderRec& w, const Vector3& from, const Vector3& to,
                          const std::vector<const btBroadphaseProxy*>& candidates, RaycastHit& hit,
                          ColliderRec*& hitRec) {
    CastFilter f;
    f.hitTriggers = false;
    f.ignoreBody = &b;
    f.collideWithLayer = w.collider->gameObject()->layer;
    f.world = this;
    btVector3 a = bt(from), z = bt(to);
    ClosestRay cb(a, z, f);
    RayDriver driver(a, z, cb);
    for (const btBroadphaseProxy* proxy : candidates) {
        // The test the tree walk makes at a leaf: the ray against the leaf's (padded) bounds.
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1, lambdaMin = 0;
        if (btRayAabb2(a, driver.m_rayDirectionInverse, driver.m_signs, bounds, tmin, lambdaMin,
                       driver.m_lambda_max))
            driver.process(proxy);
    }
    if (!cb.hasHit() || !cb.hitCollider)
        return false;
    float fraction = float(cb.m_closestHitFraction);
    fillHit(hit, cb.hitCollider, glm::mix(from, to, fraction), cb.m_hitNormalWorld,
            glm::length(to - from) * fraction, cb.triangle);
    hitRec = cb.hitCollider;
    return true;
}

bool World::wheelRay(BodyRec& b, ColliderRec& w, const Vector3& from, const Vector3& to, RaycastHit& hit,
                     ColliderRec*& hitRec) {
    CastFilter f;
    f.hitTriggers = false;
    f.ignoreBody = &b;
    f.collideWithLayer = w.collider->gameObject()->layer;
    f.world = this;
    btVector3 a = bt(from), z = bt(to);
    ClosestRay cb(a, z, f);
    RayDriver driver(a, z, cb);
    m_broadphase->rayTest(a, z, driver);
    if (!cb.hasHit() || !cb.hitCollider)
        return false;
    float fraction = float(cb.m_closestHitFraction);
    fillHit(hit, cb.hitCollider, glm::mix(from, to, fraction), cb.m_hitNormalWorld,
            glm::length(to - from) * fraction, cb.triangle);
    hitRec = cb.hitCollider;
    return true;
}

}  // namespace oto::physics_detail
