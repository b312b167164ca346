// Building the Bullet side of colliders and bodies: shapes from the components' sizes, compounds
// and mass properties for bodies, placement from the transforms.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

// Turns dirty collider and body records into Bullet objects and keeps them placed. flush is the
// entry: it purges dead records, rebuilds dirty colliders that need an object of their own, then
// dirty bodies, and last refreshes the watch list of body-less colliders. Both kinds of build get
// their shapes from makeShape, which may yield none. A body's pose is kept at its transform's
// pivot, while Bullet places bodies by their centre of mass, so b.com must be computed before
// anything is placed. Changes of pose that resting contacts depend on raise m_epoch, which
// gatherContacts compares before reusing cached contacts.
std::string describe(const Component& c) {
    return c.typeName() + " on \"" + c.gameObject()->path() + "\"";
}

// Gives the offset in the collider's own space, before scale. A mesh has none, so its shape sits
// at the transform's origin.
Vector3 colliderCenter(const Collider& c) {
    switch (c.kind()) {
        case ColliderKind::Box:
            return static_cast<const BoxCollider&>(c).center();
        case ColliderKind::Sphere:
            return static_cast<const SphereCollider&>(c).center();
        case ColliderKind::Capsule:
            return static_cast<const CapsuleCollider&>(c).center();
        case ColliderKind::Wheel:
            return static_cast<const WheelCollider&>(c).center;
        case ColliderKind::Mesh:
            break;
    }
    return Vector3(0);
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// --- building

void World::flush() {
    purgeDead();
    if (m_anyDirty) {
        m_anyDirty = false;
        for (auto& rp : m_colliders) {
            ColliderRec& r = *rp;
            if (r.dead || !r.dirty || r.kind == ColliderKind::Wheel)
                continue;
            // A solid collider on a body is passed over here: buildBody makes it a child of the
            // compound and clears its dirty flag.
            bool ownObject = !r.body || r.isTrigger;
            if (ownObject)
                buildCollider(r);
        }
        for (auto& bp : m_bodies)
            if (!bp->dead && bp->dirty)
                buildBody(*bp);
    }
    // After every purge too: the watch list must never point at a freed record.
    if (m_staticsDirty) {
        m_watch.clear();
        // Only live colliders without a body that did get an object are watched; one whose shape
        // could not be made has no object to move.
        for (auto& rp : m_colliders)
            if (!rp->dead && rp->object && !rp->body) {
                m_watch.push_back({rp->transform, rp->stamp, rp.get()});
                // Moving any ancestor moves the collider too, so the whole parent chain is marked.
                for (Transform* t = rp->transform; t; t = t->parent())
                    t->markWatched();
            }
        m_staticsDirty = false;
        m_watchSeen = Transform::watchedChanges() - 1;  // check them all once
    }
}

bool World::makeShape(ColliderRec& r, const Vector3& lossyScale) {
    // The shape goes before meshKeep, because a scaled mesh shape points at the cooked base
    // without owning it.
    r.shape.reset();
    r.meshKeep.reset();
    Collider& c = *r.collider;
    const Vector3 s = glm::abs(lossyScale);
    auto badSize = [&](const std::string& what) {
        Log::error("content error: " + describe(c) + ": " + what +
                   " must be above 0; the collider is left out");
        return false;
    };
    switch (r.kind) {
        case ColliderKind::Box: {
            Vector3 size = static_cast<BoxCollider&>(c).size();
            // Written as a negated "above 0" so that NaN, which fails every comparison, is refused
            // along with zero and negative sides.
            if (!(size.x > 0 && size.y > 0 && size.z > 0) || !finite(size))
                return badSize("every side of the size");
            Vector3 half = size * s * 0.5f;
            if (!(half.x > 0 && half.y > 0 && half.z > 0))
                return false;  // scaled to nothing (a scale-in tween)
            r.shape = std::make_unique<btBoxShape>(bt(half));
            r.volume = 8 * half.x * half.y * half.z;
            return true;
        }
        case ColliderKind::Sphere: {
            float radius = static_cast<SphereCollider&>(c).radius();
            if (!(radius > 0) || !std::isfinite(radius))
                return badSize("the radius");
            // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 at
            // scale (1, 3, 2) gives 1.5.
            float rs = radius * std::max({s.x, s.y, s.z});
            if (!(rs > 0))
                return false;
            r.shape = std::make_unique<btSphereShape>(rs);
            r.volume = 4.0f / 3.0f * Mathf::PI * rs * rs * rs;
            return true;
        }
        case ColliderKind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            if (!(cap.radius() > 0) || !std::isfinite(cap.radius()))
                return badSize("the radius");
            if (!(cap.height() > 0) || !std::isfinite(cap.height()))
                return badSize("the height");
            int axis = std::clamp(cap.direction(), 0, 2);
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float radius = cap.radius() * across;
            // The height includes both round caps, while Bullet wants only the straight part. With
            // radius 0.5, height 2, direction 1 and scale (1, 3, 2), across is 2, the radius 1 and
            // the cylinder 6 - 2 = 4. A capsule shorter than its two caps ends up as a sphere.
            float cylinder = std::max(0.0f, cap.height() * along - 2 * radius);
            if (!(radius > 0))
                return false;
            if (axis == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 1)
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            r.volume = Mathf::PI * radius * radius * (cylinder + 4.0f / 3.0f * radius);
            return true;
        }
        case ColliderKind::Mesh: {
            const std::shared_ptr<CollisionMesh>& mesh = static_cast<MeshCollider&>(c).sharedMesh();
            if (!mesh) {
                Log::warning(describe(c) + " has no mesh; it is left out");
                return false;
            }
            std::shared_ptr<btBvhTriangleMeshShape> base = cookMesh(*mesh, describe(c));
            if (!base)
                return false;
            if (!(s.x > 0 && s.y > 0 && s.z > 0))
                return false;
            // The scale keeps its sign: a mirrored road stays mirrored.
            r.shape = std::make_unique<btScaledBvhTriangleMeshShape>(base.get(), bt(lossyScale));
            // Shares ownership of the cooked mesh so that it lives as long as the scaled shape
            // that refers to it.
            r.meshKeep = base;
            // With no volume, a mesh adds nothing to a body's centre of mass or inertia.
            r.volume = 0;
            return true;
        }
        case ColliderKind::Wheel:
            break;
    }
    return false;
}

void World::buildCollider(ColliderRec& r) {
    unbuildCollider(r);
    // Set before the early return below, since a collider that loses its object must also leave
    // the watch list.
    m_staticsDirty = true;
    // Cleared even if the shape then fails, so a collider with bad content is not retried, and
    // reported again, until something marks it dirty.
    r.dirty = false;
    r.isTrigger = r.collider->isTrigger();
    r.stamp = stampOf(r.transform);
    r.scale = r.transform->lossyScale();
    if (!makeShape(r, r.scale))
        return;
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.isTrigger) {
        // Always awake, so a body resting (asleep) inside a trigger is still seen inside it, and
        // seen leaving when the trigger moves away.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    if (const auto& m = r.collider->sharedMaterial()) {
        o.setFriction(m->friction);
        o.setRestitution(m->bounciness);
    } else {
        o.setFriction(0.6f);
    }
    placeColliderObject(r);
    addObject(o, &r, nullptr);
    r.valid = true;
}

void World::placeColliderObject(ColliderRec& r) {
    Vector3 pos = r.transform->TransformPoint(colliderCenter(*r.collider));
    Quaternion rot = r.transform->rotation();
    // A position or rotation that is not finite would spoil Bullet's bounding boxes, so the object
    // keeps the transform it had.
    if (!finite(pos) || !Quat::IsFinite(rot))
        return;
    btTransform tr(bt(rot), bt(pos));
    r.object->setWorldTransform(tr);
    r.object->setInterpolationWorldTransform(tr);
    // gatherContacts needs no new epoch for triggers either: they are never deactivated, so a pair
    // with one is never quiet and is read afresh.
    if (!r.isTrigger)  // the triggers riding on a body are placed every step; no wheel ray sees them
        ++m_epoch;
    if (r.inWorld)
        m_world->updateSingleAabb(r.object.get());
}

void World::readPivot(BodyRec& b, Vector3& pos, Quaternion& rot) const {
    pos = b.transform->position();
    rot = Quat::Normalize(b.transform->rotation());
}

// Spreads the mass over the children by volume, as if all had the same density. Volumes 1 and 3 at
// x = 0 and x = 4 put the automatic centre at x = 3; a mass of 8 splits into 2 and 6, and the
// offsets add 2·9 + 6·1 = 24 to the inertia about y and z.
void World::computeMassProperties(BodyRec& b) {
    const float mass = b.rb->mass();
    float totalVolume = 0;
    Vector3 weighted(0);
    for (ColliderRec* p : b.children) {
        totalVolume += p->volume;
        weighted += p->volume * p->relPos;
    }
    Vector3 autoCom = totalVolume > 0 ? weighted / totalVolume : Vector3(0);
    b.com = b.rb->automaticCenterOfMass() ? autoCom : b.rb->centerOfMassSetting().value;
    // Also taken when all the children are meshes, whose volume is 0; it avoids dividing by zero
    // below.
    if (b.children.empty() || totalVolume <= 0) {
        b.inertia = Vector3(mass / 6.0f);  // a unit cube of the body's mass
        return;
    }
    glm::mat3 total(0.0f);
    for (ColliderRec* p : b.children) {
        float m = mass * p->volume / totalVolume;
        btVector3 li;
        p->shape->calculateLocalInertia(m, li);
        glm::mat3 R = glm::mat3_cast(p->relRot);
        glm::mat3 local(0.0f);
        local[0][0] = float(li.x());
        local[1][1] = float(li.y());
        local[2][2] = float(li.z());
        glm::mat3 I = R * local * glm::transpose(R);
        Vector3 d = p->relPos - b.com;  // parallel axes
        I += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        total += I;
    }
    float floor = mass * 1e-6f;
    // Bullet takes three diagonal values in the body's frame, so the other terms are dropped. The
    // floor matters because Bullet reads a zero as an axis the body cannot turn about.
    b.inertia =
        Vector3(std::max(total[0][0], floor), std::max(total[1][1], floor), std::max(total[2][2], floor));
}

void World::buildBody(BodyRec& b) {
    unbuildBody(b);
    Rigidbody& rb = *b.rb;
    Vector3 pos;
    Quaternion rot;
    readPivot(b, pos, rot);
    // Returns with b.dirty still set, so the body still counts as unbuilt.
    if (!finite(pos) || !Quat::IsFinite(rot)) {
        Log::error(describe(rb) + ": its transform is not finite; the body waits until it is");
        return;
    }
    Quaternion inv = Quat::Inverse(rot);
    for (ColliderRec* p : b.parts) {
        p->dirty = false;
        p->scale = p->transform->lossyScale();
        p->stamp = stampOf(p->transform, b.transform);
        // The offset from the pivot in the body's unscaled frame; the scale is already in the
        // transformed point and in the shape.
        p->relPos = inv * (p->transform->TransformPoint(colliderCenter(*p->collider)) - pos);
        p->relRot = Quat::Normalize(inv * p->transform->rotation());
        if (makeShape(*p, p->scale))
            b.children.push_back(p);
    }
    computeMassProperties(b);
    btCollisionShape* shape;
    if (b.children.empty()) {
        // A body without usable colliders still needs a shape to exist in Bullet, and so can fall
        // and move without touching anything.
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else {
        // A tree over the children only pays off for many of them.
        b.compound = std::make_unique<btCompoundShape>(b.children.size() > 4, int(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderRec* p = b.children[i];
            p->childIndex = int(i);
            p->valid = true;
            // Children are shifted by -com because Bullet's body origin is the centre of mass.
            // With com (0, -0.5, 0), a child at the pivot sits at y = 0.5; a pivot at y = 10 puts
            // the body at 9.5, and the child lands on 10 again.
            b.compound->addChildShape(btTransform(bt(p->relRot), bt(p->relPos - b.com)), p->shape.get());
        }
        shape = b.compound.get();
    }
    const bool kinematic = rb.isKinematic();
    // Bullet expects kinematic bodies to have no mass, so that contacts and forces cannot move
    // them.
    const float mass = kinematic ? 0.0f : rb.mass();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : bt(b.inertia));
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    body.setCollisionFlags(flags);
    if (!b.children.empty()) {
        // A Bullet body has one friction and one restitution for its whole compound; the first
        // child's material supplies them.
        const auto& m = b.children[0]->collider->sharedMaterial();
        body.setFriction(m ? m->friction : 0.6f);
        body.setRestitution(m ? m->bounciness : 0.0f);
    }
    // Sleep below 0.1 m/s and 0.1 rad/s (half the speed squared under 0.005 J/kg).
    body.setSleepingThresholds(0.1f, 0.1f);
    btTransform tr(bt(rot), bt(pos + rot * b.com));
    body.setWorldTransform(tr);
    body.setInterpolationWorldTransform(tr);
    addObject(body, nullptr, &b);
    // Must follow the adding: Bullet gives a rigid body the world's gravity when it joins the
    // world, which would override a body that has gravity turned off.
    applyBodySettings(b);
    // A rebuild makes a new Bullet body at rest, so the velocities held by the component are
    // handed over to keep it moving.
    if (!kinematic) {
        body.setLinearVelocity(bt(rb.m_velocity));
        body.setAngularVelocity(bt(rb.m_angularVelocity));
    }
    b.pos = b.prevPos = pos;
    b.rot = b.prevRot = rot;
    b.stamp = stampOf(b.transform);
    b.dirty = false;
    b.sprungDirty = true;
}

void World::applyBodySettings(BodyRec& b) {
    if (!b.body)
        return;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Drag d slows the body by the factor (1 − d·dt) each step; Bullet damps by (1 − c)^dt.
    auto damping = [&](float d) {
        float keep = 1.0f - d * m_dt;
        // With d = 2 and a step of 0.02 s, keep is 0.96 and c = 1 - 0.96^50, about 0.87; Bullet's
        // (1 - c)^0.02 is then 0.96 again. From d = 50 on, keep is not positive and the body loses
        // all its speed in one step.
        return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / m_dt);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(bt(m_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (!rb.isKinematic()) {
        // Bullet works out the gravity force again from the new mass and the acceleration set
        // above. Kinematic bodies are skipped to stay massless.
        body.setMassProps(rb.mass(), bt(b.inertia));
        body.updateInertiaTensor();
    }
}

void World::bodyMassChanged(BodyRec& b) {
    b.sprungDirty = true;
    if (!b.body)
        return;
    // The compound is not rebuilt, though its children were placed relative to b.com. That holds
    // for a change of mass alone, as the automatic centre is weighted by volume.
    computeMassProperties(b);
    applyBodySettings(b);
}

void World::ensureBuilt(BodyRec& b) {
    if (b.dirty || m_anyDirty)
        flush();
}

void World::wake(BodyRec& b) {
    if (b.body && !b.body->isActive())
        b.body->activate(true);
}

// Takes the pose of the pivot, not of the centre of mass, and needs b.body to exist.
void World::placeBody(BodyRec& b, const Vector3& pos, const Quaternion& rot, bool resetInterpolation) {
    btTransform tr(bt(rot), bt(pos + rot * b.com));
    b.body->setCenterOfMassTransform(tr);
    ++m_epoch;
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Closing the gap makes this a jump; leaving it open lets the move count as
    // motion.
    if (resetInterpolation)
        b.body->setInterpolationWorldTransform(tr);
    if (b.inWorld)
        m_world->updateSingleAabb(b.body.get());
}

void World::teleport(BodyRec& b, const Vector3& pos, const Quaternion& rot) {
    // Previous and current pose are made equal so that nothing blends across the jump. Without a
    // Bullet body only the record changes.
    b.pos = b.prevPos = pos;
    b.rot = b.prevRot = rot;
    if (b.body) {
        placeBody(b, pos, rot, true);
        // A sleeping body is not simulated, so one moved into the air would hang there.
        b.body->activate(true);
    }
}

}  // namespace oto::physics_detail
