// The physics world: Bullet set-up, registration of components, attaching colliders to bodies and
// the broadphase rules. Building shapes and bodies is in world_build.cpp, the step in world_step.cpp,
// contacts in world_contacts.cpp, casts in world_queries.cpp and wheels in world_wheels.cpp.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

std::string describe(const Component& c) {
    return c.typeName() + " on \"" + c.gameObject()->path() + "\"";
}

// Contacts of our objects take the friction and bounce of the touching colliders' materials. Bullet
// calls this for every new contact point of an object flagged for it.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int index0,
                  const btCollisionObjectWrapper* w1, int /*partId1*/, int index1) {
    ColliderRec* a = World::colliderOf(w0->getCollisionObject(), index0);
    ColliderRec* b = World::colliderOf(w1->getCollisionObject(), index1);
    if (!a && !b)
        return false;
    static const PhysicMaterial kDefault;
    const PhysicMaterial* ma =
        a && a->collider->sharedMaterial() ? a->collider->sharedMaterial().get() : &kDefault;
    const PhysicMaterial* mb =
        b && b->collider->sharedMaterial() ? b->collider->sharedMaterial().get() : &kDefault;
    cp.m_combinedFriction =
        PhysicMaterial::combine(ma->friction, ma->frictionCombine, mb->friction, mb->frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::combine(ma->bounciness, ma->bounceCombine, mb->bounciness, mb->bounceCombine);
    return true;
}

class LayerFilter : public btOverlapFilterCallback {
  public:
    explicit LayerFilter(const World& w) : m_world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_world.needBroadphaseCollision(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

  private:
    const World& m_world;
};

// Bullet's dispatcher, knowing its world, so the near callback can ask for the layer matrix.
class Dispatcher : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, const World& w) : btCollisionDispatcher(config), world(w) {}
    const World& world;
};

// Bullet's world with one change to its step: a body asleep at rest is not damped and has no motion
// predicted. Bullet does both for every dynamic body, though a sleeping one has no velocity to damp
// and its predicted pose is only read while it is awake (and worked out afresh before that); a level
// has dozens of cones and parked cars asleep.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        const btVector3 zero(0, 0, 0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject())
                continue;
            if (!body->isActive() && body->getLinearVelocity() == zero && body->getAngularVelocity() == zero)
                continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

// Pairs come from the broadphase, which cannot see layers change; the matrix is applied here, every
// step. A pair whose layers stop colliding loses its contact points at once (Bullet would otherwise
// keep solving the last ones it had).
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!static_cast<Dispatcher&>(dispatcher).world.layersAllow(a, b)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

World::World() {
    m_layerMasks.fill(0xFFFFFFFFu);
    createBulletWorld();
}

World::~World() {
    for (auto& b : m_bodies) {
        unbuildBody(*b);
        if (!b->dead)
            b->rb->m_rec = nullptr;
    }
    for (auto& c : m_colliders) {
        unbuildCollider(*c);
        if (!c->dead)
            c->collider->m_rec = nullptr;
    }
    destroyBulletWorld();
}

void World::createBulletWorld() {
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<Dispatcher>(m_config.get(), *this);
    m_dispatcher->setNearCallback(&nearCallback);
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_filter = std::make_unique<LayerFilter>(*this);
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_filter.get());
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<DynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                              m_config.get());
    m_world->setGravity(bt(m_gravity));
    // Bounding boxes of resting and static objects are refreshed by us when they move, not by
    // Bullet every step (a level holds hundreds of static boxes).
    m_world->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &contactAdded;
}

void World::destroyBulletWorld() {
    m_world.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_filter.reset();
    m_dispatcher.reset();
    m_config.reset();
}

void World::reset() {
    for (auto& b : m_bodies)
        if (!b->dead)
            unbuildBody(*b);
    for (auto& c : m_colliders)
        if (!c->dead)
            unbuildCollider(*c);
    purgeDead();
    destroyBulletWorld();
    createBulletWorld();
    m_pairs.clear();
    m_contacts.clear();
    m_manifoldCache.clear();
    m_anyDirty = true;
    ++m_epoch;
}

// --- registration

void World::addCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& r = *rec;
    r.collider = &c;
    r.transform = c.transform();
    r.kind = c.kind();
    r.id = c.instanceId();
    r.wheel = r.kind == ColliderKind::Wheel ? static_cast<WheelCollider*>(&c) : nullptr;
    r.world = this;
    c.m_rec = &r;
    m_colliders.push_back(std::move(rec));
    attach(r);
    m_anyDirty = true;
}

void World::removeCollider(Collider& c) {
    ColliderRec* r = c.m_rec;
    if (!r)
        return;
    forgetPairsOf(r);
    detach(*r);
    r->dead = true;
    ++m_epoch;
    c.m_rec = nullptr;
    m_anyDead = true;
}

void World::colliderChanged(Collider& c) {
    ColliderRec* r = c.m_rec;
    if (!r)
        return;
    if (r->kind == ColliderKind::Wheel) {
        if (r->body)
            r->body->sprungDirty = true;
        return;
    }
    // A trigger switching to solid (or back) moves between the body's compound and its own object.
    detach(*r);
    attach(*r);
    m_anyDirty = true;
}

void World::addBody(Rigidbody& rb) {
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.rb = &rb;
    b.transform = rb.transform();
    b.id = rb.instanceId();
    b.world = this;
    rb.m_rec = &b;
    m_bodies.push_back(std::move(rec));
    reattachUnder(*rb.gameObject());
    m_anyDirty = true;
}

void World::removeBody(Rigidbody& rb) {
    BodyRec* b = rb.m_rec;
    if (!b)
        return;
    unbuildBody(*b);
    ++m_epoch;
    std::vector<ColliderRec*> riders = b->parts;
    riders.insert(riders.end(), b->triggers.begin(), b->triggers.end());
    riders.insert(riders.end(), b->wheels.begin(), b->wheels.end());
    for (ColliderRec* r : riders)
        detach(*r);
    b->dead = true;
    rb.m_rec = nullptr;
    m_anyDead = true;
    // Its colliders stay: they go to the next body up the hierarchy, or become static.
    for (ColliderRec* r : riders)
        attach(*r);
    m_anyDirty = true;
}

void World::reattachUnder(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (!c->m_rec)
            continue;
        detach(*c->m_rec);
        attach(*c->m_rec);
    }
}

void World::attach(ColliderRec& r) {
    BodyRec* body = nullptr;
    for (Transform* t = r.transform; t && !body; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->m_rec && !rb->m_rec->dead)
            body = rb->m_rec;
    }
    r.body = body;
    r.dirty = true;
    r.isTrigger = r.collider->isTrigger();
    m_staticsDirty = true;
    if (r.kind == ColliderKind::Wheel) {
        if (body) {
            body->wheels.push_back(&r);
            body->sprungDirty = true;
        }
        return;
    }
    if (!body)
        return;
    if (r.isTrigger) {
        body->triggers.push_back(&r);
        return;
    }
    if (r.kind == ColliderKind::Mesh) {
        Log::error(describe(*r.collider) +
                   ": a triangle mesh cannot move with a Rigidbody; it is left out (use boxes, spheres or "
                   "capsules on moving objects)");
        return;
    }
    body->parts.push_back(&r);
    unbuildBody(*body);
}

void World::detach(ColliderRec& r) {
    if (BodyRec* b = r.body) {
        auto drop = [&](std::vector<ColliderRec*>& list) {
            auto it = std::find(list.begin(), list.end(), &r);
            if (it == list.end())
                return false;
            list.erase(it);
            return true;
        };
        if (drop(b->parts))
            unbuildBody(*b);
        drop(b->triggers);
        if (drop(b->wheels))
            b->sprungDirty = true;
    }
    unbuildCollider(r);
    r.body = nullptr;
    m_staticsDirty = true;
}

void World::bodyShapeChanged(BodyRec& b) {
    unbuildBody(b);
    m_anyDirty = true;
}

// --- Bullet objects in and out of the world

void World::addObject(btCollisionObject& o, ColliderRec* asCollider, BodyRec* asBody) {
    ++m_epoch;
    if (asBody) {
        o.setUserPointer(asBody);
        o.setUserIndex(int(ObjectKind::Body));
        m_world->addRigidBody(static_cast<btRigidBody*>(&o), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
        asBody->inWorld = true;
    } else {
        o.setUserPointer(asCollider);
        o.setUserIndex(int(asCollider->isTrigger ? ObjectKind::Trigger : ObjectKind::Static));
        if (asCollider->isTrigger) {
            m_world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        } else {
            // A solid static collider goes into the broadphase only, not into Bullet's list of
            // objects: every step walks that list several times (bounds, islands, kinematic
            // states) and a town holds thousands of walls and kerbs that never move. Pairs, casts
            // and contacts all come from the broadphase, so they see it as before.
            btVector3 lo, hi;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
            o.setBroadphaseHandle(m_broadphase->createProxy(
                lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::DefaultFilter,
                btBroadphaseProxy::AllFilter, m_dispatcher.get()));
        }
        asCollider->inWorld = true;
    }
}

void World::removeObject(btCollisionObject& o) {
    ++m_epoch;
    if (auto* rb = btRigidBody::upcast(&o)) {
        m_world->removeRigidBody(rb);
    } else if (ObjectKind(o.getUserIndex()) == ObjectKind::Static) {
        if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
            // What rested on it falls (Bullet would leave a sleeping body standing on nothing).
            struct Wake : btBroadphaseAabbCallback {
                bool process(const btBroadphaseProxy* p) override {
                    auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
                    if (ObjectKind(other->getUserIndex()) == ObjectKind::Body && !other->isActive())
                        other->activate(true);
                    return true;
                }
            } wake;
            m_broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
            m_broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher.get());
            m_broadphase->destroyProxy(proxy, m_dispatcher.get());
            o.setBroadphaseHandle(nullptr);
        }
    } else {
        m_world->removeCollisionObject(&o);
    }
}

void World::unbuildCollider(ColliderRec& r) {
    if (r.body && r.childIndex >= 0)
        unbuildBody(*r.body);  // its shape is a child of the body's compound
    if (r.object) {
        if (r.inWorld && m_world)
            removeObject(*r.object);
        r.object.reset();
    }
    r.inWorld = false;
    r.shape.reset();
    r.meshKeep.reset();
    r.valid = false;
    r.childIndex = -1;
    r.dirty = true;
    m_anyDirty = true;
    m_staticsDirty = true;
}

void World::unbuildBody(BodyRec& b) {
    if (b.body) {
        // Velocities wait in the component until the body is built again.
        if (!b.rb->isKinematic()) {
            b.rb->m_velocity = fromBt(b.body->getLinearVelocity());
            b.rb->m_angularVelocity = fromBt(b.body->getAngularVelocity());
        }
        if (b.inWorld && m_world)
            removeObject(*b.body);
        b.body.reset();
    }
    b.inWorld = false;
    b.compound.reset();
    b.empty.reset();
    for (ColliderRec* p : b.parts) {
        p->childIndex = -1;
        p->shape.reset();
        p->valid = false;
    }
    b.children.clear();
    b.dirty = true;
    b.sprungDirty = true;
    m_anyDirty = true;
}

void World::purgeDead() {
    if (!m_anyDead || m_dispatching)
        return;
    std::erase_if(m_colliders, [](const std::unique_ptr<ColliderRec>& r) { return r->dead; });
    std::erase_if(m_bodies, [](const std::unique_ptr<BodyRec>& b) { return b->dead; });
    m_anyDead = false;
    m_staticsDirty = true;
}

void World::setGravity(const Vector3& g) {
    m_gravity = g;
    m_world->setGravity(bt(g));
    for (auto& b : m_bodies)
        if (!b->dead)
            applyBodySettings(*b);
    for (auto& b : m_bodies) {
        if (!b->dead)
            b->sprungDirty = true;
        if (!b->dead)
            wake(*b);
    }
}

void World::ignoreLayerCollision(int l1, int l2, bool ignore) {
    ++m_epoch;
    l1 &= 31;
    l2 &= 31;
    if (ignore) {
        m_layerMasks[size_t(l1)] &= ~(1u << l2);
        m_layerMasks[size_t(l2)] &= ~(1u << l1);
    } else {
        m_layerMasks[size_t(l1)] |= 1u << l2;
        m_layerMasks[size_t(l2)] |= 1u << l1;
    }
}

int World::bodyCount() const {
    int n = 0;
    for (const auto& b : m_bodies)
        n += b->dead ? 0 : 1;
    return n;
}

int World::colliderCount() const {
    int n = 0;
    for (const auto& c : m_colliders)
        n += c->dead ? 0 : 1;
    return n;
}

ColliderRec* World::colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object)
        return nullptr;
    switch (ObjectKind(object->getUserIndex())) {
        case ObjectKind::Body: {
            auto* b = static_cast<BodyRec*>(object->getUserPointer());
            if (childIndex >= 0 && size_t(childIndex) < b->children.size())
                return b->children[size_t(childIndex)];
            return b->children.size() == 1 ? b->children[0] : nullptr;
        }
        case ObjectKind::Static:
        case ObjectKind::Trigger:
            return static_cast<ColliderRec*>(object->getUserPointer());
    }
    return nullptr;
}

bool World::needBroadphaseCollision(const btCollisionObject* a, const btCollisionObject* b) const {
    auto kindOf = [](const btCollisionObject* o) { return ObjectKind(o->getUserIndex()); };
    ObjectKind ka = kindOf(a), kb = kindOf(b);
    if (int(ka) == 0 || int(kb) == 0)
        return false;  // not ours (a temporary query object)
    auto bodyOf = [](const btCollisionObject* o, ObjectKind k) -> BodyRec* {
        if (k == ObjectKind::Body)
            return static_cast<BodyRec*>(o->getUserPointer());
        return static_cast<ColliderRec*>(o->getUserPointer())->body;
    };
    BodyRec* ba = bodyOf(a, ka);
    BodyRec* bb = bodyOf(b, kb);
    if (!ba && !bb)
        return false;  // two static things never meet
    if (ba == bb)
        return false;  // a body's own trigger and its own shape
    if (ka == ObjectKind::Trigger || kb == ObjectKind::Trigger)
        return true;  // layers per collider later
    bool dynA = ka == ObjectKind::Body && !ba->rb->isKinematic();
    bool dynB = kb == ObjectKind::Body && !bb->rb->isKinematic();
    return dynA || dynB;
}

bool World::layersAllow(const btCollisionObject* a, const btCollisionObject* b) const {
    auto layerOf = [](const btCollisionObject* o, int& layer) {
        switch (ObjectKind(o->getUserIndex())) {
            case ObjectKind::Body:
                layer = static_cast<BodyRec*>(o->getUserPointer())->rb->gameObject()->layer;
                return true;
            case ObjectKind::Static:
                layer = static_cast<ColliderRec*>(o->getUserPointer())->collider->gameObject()->layer;
                return true;
            case ObjectKind::Trigger:
                break;
        }
        return false;
    };
    int la, lb;
    if (!layerOf(a, la) || !layerOf(b, lb))
        return true;
    return layersCollide(la, lb);
}

}  // namespace oto::physics_detail
