// One physics step: game moves in, wheels, Bullet, poses out, then contacts (world_contacts.cpp).
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string describe(const Component& c) {
    return c.typeName() + " on \"" + c.gameObject()->path() + "\"";
}

// Wakes every body whose bounds meet the box (a static collider moved into or away from them).
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (ObjectKind(o->getUserIndex()) == ObjectKind::Body && !o->isActive())
            o->activate(true);
        return true;
    }
};

}  // namespace

void World::step(float dt) {
    if (!(dt > 0))
        return;
    if (dt != m_dt) {
        m_dt = dt;
        for (auto& b : m_bodies)
            if (!b->dead)
                applyBodySettings(*b);
    }
    flush();
    for (auto& b : m_bodies)
        b->touching = false;
    syncFromTransforms();
    applyPhysicsMoves(dt);
    updateWheels(dt);
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body || b.rb->isKinematic())
            continue;
        b.stepVelocity = fromBt(b.body->getLinearVelocity());
    }
    m_world->stepSimulation(dt, 0, dt);
    gatherContacts();  // also marks the bodies that touched something
    const btVector3 ballisticDrop = bt(m_gravity) * (0.5f * dt * dt);
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body || b.rb->isKinematic() || !b.body->isActive())
            continue;
        btVector3 w = b.body->getAngularVelocity();
        float maxW = b.rb->maxAngularVelocity();
        if (w.length2() > maxW * maxW)
            b.body->setAngularVelocity(w * (maxW / w.length()));
        // Bullet moves a body by its end-of-step velocity, which puts a falling body ½·g·dt² per
        // step below the true parabola (2 % after a second of free fall). A body touching nothing
        // gets that back, so jumps and falls follow the hand-worked arcs; in contact the solver's
        // positions stand.
        if (!b.touching && b.rb->useGravity()) {
            btTransform tr = b.body->getWorldTransform();
            tr.setOrigin(tr.getOrigin() - ballisticDrop);
            b.body->setWorldTransform(tr);
            b.body->setInterpolationWorldTransform(tr);
        }
    }
    writeBackPoses();
    ++m_steps;
    castWheelRays();
    dispatchEvents();
}

void World::syncFromTransforms() {
    flush();
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body)
            continue;
        uint64_t s = stampOf(b.transform);
        if (s != b.stamp) {
            Vector3 pos;
            Quaternion rot;
            readPivot(b, pos, rot);
            if (!finite(pos) || !Quat::IsFinite(rot)) {
                Log::error(describe(*b.rb) +
                           ": its transform was given a non-finite pose; the body stays where it was");
                b.transform->setPositionAndRotation(b.pos, b.rot);
                b.stamp = stampOf(b.transform);
            } else {
                teleport(b, pos, rot);
                b.stamp = s;
            }
            b.showingInBetween = false;
        }
        // A collider moved relative to its body (the garage lowering the suspension, say).
        bool rebuild = false;
        for (ColliderRec* p : b.parts) {
            if (p->transform == b.transform)
                continue;
            uint64_t ps = stampOf(p->transform, b.transform);
            if (ps == p->stamp)
                continue;
            p->stamp = ps;
            rebuild = true;
        }
        if (rebuild) {
            buildBody(b);
            if (!b.body)
                continue;
        }
        for (ColliderRec* t : b.triggers)
            if (t->object)
                placeColliderObject(*t);
    }
    // Most static colliders never move: one change counter (and a short parent chain) each. The
    // transforms are spread over the heap, so all their cache lines are asked for first and the
    // checks then find them arriving together instead of waiting for each in turn.
    if (Transform::watchedChanges() == m_watchSeen)
        return;  // no static collider's transform (nor a parent of one) changed since the last check
    m_watchSeen = Transform::watchedChanges();
    const size_t watched = m_watch.size();
    for (size_t i = 0; i < watched; ++i) {
        const char* t = reinterpret_cast<const char*>(m_watch[i].transform);
        __builtin_prefetch(t);
        __builtin_prefetch(t + 64);
        __builtin_prefetch(t + sizeof(Transform) - 1);
    }
    for (size_t i = 0; i < watched; ++i) {
        StaticWatch& w = m_watch[i];
        const uint64_t s = stampOf(w.transform);
        if (s == w.stamp)
            continue;
        w.stamp = s;
        ColliderRec* r = w.rec;
        if (r->dead || !r->object)
            continue;
        btVector3 oldMin, oldMax, newMin, newMax;
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), oldMin, oldMax);
        if (r->transform->lossyScale() != r->scale) {
            buildCollider(*r);  // the watch list is rebuilt at the next flush
            if (!r->object)
                continue;
        } else {
            placeColliderObject(*r);
            r->stamp = s;
        }
        for (Transform* t = r->transform; t; t = t->parent())  // it may hang under new parents now
            t->markWatched();
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), newMin, newMax);
        oldMin.setMin(newMin);
        oldMax.setMax(newMax);
        WakeCallback wakeUp;
        m_broadphase->aabbTest(oldMin, oldMax, wakeUp);
    }
}

void World::applyPhysicsMoves(float dt) {
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        b.movedThisStep = false;
        if (b.dead || !b.body)
            continue;
        const bool kinematic = b.rb->isKinematic();
        if (kinematic)
            b.stepVelocity = Vector3(0);
        if (!b.hasMovePos && !b.hasMoveRot)
            continue;
        Vector3 pos = b.hasMovePos ? b.movePos : b.pos;
        Quaternion rot = b.hasMoveRot ? Quat::Normalize(b.moveRot) : b.rot;
        b.hasMovePos = b.hasMoveRot = false;
        if (kinematic) {
            // Only the end pose is set: Bullet gives the body the velocity from its last pose to
            // this one for the step, so what it sweeps through gets pushed.
            b.stepVelocity = (pos - b.pos) / dt;
            b.body->setWorldTransform(btTransform(bt(rot), bt(pos + rot * b.com)));
            ++m_epoch;
            if (b.inWorld)
                m_world->updateSingleAabb(b.body.get());
            b.movedThisStep = true;
        } else {
            placeBody(b, pos, rot, true);
            b.body->activate(true);
        }
    }
}

void World::writeBackPoses() {
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body)
            continue;
        const bool kinematic = b.rb->isKinematic();
        if (kinematic ? !b.movedThisStep : !b.body->isActive()) {
            b.prevPos = b.pos;
            b.prevRot = b.rot;
            continue;
        }
        const btTransform& tr = b.body->getWorldTransform();
        Quaternion rot = Quat::Normalize(fromBt(tr.getRotation()));
        Vector3 pos = fromBt(tr.getOrigin()) - rot * b.com;
        if (!finite(pos) || !Quat::IsFinite(rot)) {
            Log::error(describe(*b.rb) +
                       ": the simulation blew up; the body is put back where it was, at rest");
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            placeBody(b, b.pos, b.rot, true);
            continue;
        }
        b.prevPos = b.pos;
        b.prevRot = b.rot;
        b.pos = pos;
        b.rot = rot;
        b.transform->setPositionAndRotation(pos, rot);
        b.stamp = stampOf(b.transform);
        b.showingInBetween = false;
    }
}

void World::restorePhysicsPoses() {
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.showingInBetween)
            continue;
        b.showingInBetween = false;
        // Moved by game code since we showed the in-between pose: that move wins (a teleport).
        if (stampOf(b.transform) != b.shownStamp)
            continue;
        b.transform->setPositionAndRotation(b.pos, b.rot);
        b.stamp = stampOf(b.transform);
    }
}

void World::showInBetweenPoses(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& bp : m_bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.body)
            continue;  // its Rigidbody may be gone with its scene
        RigidbodyInterpolation mode = b.rb->interpolation();
        if (mode == RigidbodyInterpolation::None)
            continue;
        if (stampOf(b.transform) != b.stamp)
            continue;  // game code placed it this frame
        Vector3 pos;
        Quaternion rot;
        if (mode == RigidbodyInterpolation::Interpolate) {
            pos = glm::mix(b.prevPos, b.pos, alpha);
            rot = Quat::Slerp(b.prevRot, b.rot, alpha);
        } else {
            if (!b.body->isActive())
                continue;
            float ahead = alpha * m_dt;
            Vector3 w = fromBt(b.body->getAngularVelocity());
            Vector3 pivotVelocity = fromBt(
                b.body->getVelocityInLocalPoint(bt(b.pos - fromBt(b.body->getWorldTransform().getOrigin()))));
            pos = b.pos + pivotVelocity * ahead;
            float angle = glm::length(w) * ahead;
            rot = angle > 1e-7f ? Quat::AngleAxis(angle * Mathf::Rad2Deg, w / glm::length(w)) * b.rot : b.rot;
        }
        b.transform->setPositionAndRotation(pos, rot);
        b.shownStamp = stampOf(b.transform);
        b.showingInBetween = true;
    }
}

}  // namespace oto::physics_detail
