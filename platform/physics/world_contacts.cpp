// Contacts after a step: which collider pairs touch, compared with the step before, sent out as
// trigger and collision events.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace oto::physics_detail {

namespace {

// Solid shapes closer than this count as touching, so a box resting on the ground (whose contact
// distance hovers around zero) gets a stay event every step. Triggers need a real overlap.
constexpr float kTouchingDistance = 0.01f;

int layerOf(const ColliderRec& r) {
    return r.collider->gameObject()->layer;
}

bool pairKeyLess(const RawContact& x, const RawContact& y) {
    if (x.a->id != y.a->id)
        return x.a->id < y.a->id;
    if (x.b->id != y.b->id)
        return x.b->id < y.b->id;
    return x.trigger < y.trigger;
}

}  // namespace

void World::gatherContacts() {
    m_contacts.clear();
    ++m_gathers;
    const int manifolds = m_dispatcher->getNumManifolds();
    if (m_manifoldCache.size() < size_t(manifolds))
        m_manifoldCache.resize(size_t(manifolds));
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->hasContactResponse() && o1->hasContactResponse()) {
            if (ObjectKind(o0->getUserIndex()) == ObjectKind::Body)
                static_cast<BodyRec*>(o0->getUserPointer())->touching = true;
            if (ObjectKind(o1->getUserIndex()) == ObjectKind::Body)
                static_cast<BodyRec*>(o1->getUserPointer())->touching = true;
        }
        // Between two objects that are asleep or static Bullet neither updates nor solves the
        // contact: read at the last step while they were already resting, it has not changed.
        ManifoldContacts& cached = m_manifoldCache[size_t(i)];
        const bool quiet = !o0->isActive() && !o1->isActive();
        if (quiet && cached.quiet && cached.manifold == m && cached.o0 == o0 && cached.o1 == o1 &&
            cached.points == n && cached.epoch == m_epoch && cached.gather == m_gathers - 1) {
            cached.gather = m_gathers;
            m_contacts.insert(m_contacts.end(), cached.contacts.begin(), cached.contacts.end());
            continue;
        }
        const size_t first = m_contacts.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* a = colliderOf(o0, pt.m_index0);
            ColliderRec* b = colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b || a->dead || b->dead)
                continue;
            const bool trigger = a->isTrigger || b->isTrigger;
            const float distance = float(pt.getDistance());
            if (distance > (trigger ? 0.0f : kTouchingDistance))
                continue;
            // Solid pairs were filtered by layer when Bullet paired the objects; a trigger riding on
            // a body is paired with everything, so its layer is checked here, per collider.
            if (trigger && !layersCollide(layerOf(*a), layerOf(*b)))
                continue;
            Vector3 normal = fromBt(pt.m_normalWorldOnB);  // from o1 towards o0
            Vector3 point = 0.5f * (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB()));
            if (a->id > b->id) {
                std::swap(a, b);
                normal = -normal;
            }
            m_contacts.push_back({a, b, trigger, point, normal, distance, float(pt.getAppliedImpulse())});
        }
        cached.manifold = m;
        cached.o0 = o0;
        cached.o1 = o1;
        cached.points = n;
        cached.epoch = m_epoch;
        cached.gather = m_gathers;
        cached.quiet = quiet;
        cached.contacts.assign(m_contacts.begin() + std::ptrdiff_t(first), m_contacts.end());
    }
    // Bullet's manifold order is itself repeatable; sorting by collider ids makes the event order
    // independent of it as well.
    // A step has a handful of contacts: an insertion sort (stable, like the library's, so the
    // order is the same) sorts them without the buffer std::stable_sort allocates.
    if (m_contacts.size() <= 32) {
        for (size_t i = 1; i < m_contacts.size(); ++i)
            for (size_t k = i; k > 0 && pairKeyLess(m_contacts[k], m_contacts[k - 1]); --k)
                std::swap(m_contacts[k], m_contacts[k - 1]);
    } else {
        std::stable_sort(m_contacts.begin(), m_contacts.end(), pairKeyLess);
    }
    m_newPairs.clear();
    for (size_t i = 0; i < m_contacts.size(); ++i) {
        const RawContact& c = m_contacts[i];
        if (!m_newPairs.empty() && m_newPairs.back().a == c.a && m_newPairs.back().b == c.b &&
            m_newPairs.back().trigger == c.trigger) {
            m_newPairs.back().contactCount++;
            continue;
        }
        m_newPairs.push_back({c.a->id, c.b->id, c.trigger, c.a, c.b, i, 1});
    }
}

void World::forgetPairsOf(const ColliderRec* r) {
    std::erase_if(m_pairs, [r](const PairState& p) { return p.a == r || p.b == r; });
}

void World::dispatchEvents() {
    m_events.clear();
    size_t i = 0, j = 0;
    while (i < m_pairs.size() || j < m_newPairs.size()) {
        const bool takeOld = j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_newPairs[j]);
        const bool takeNew = i == m_pairs.size() || (j < m_newPairs.size() && m_newPairs[j] < m_pairs[i]);
        if (takeOld) {
            const PairState& p = m_pairs[i++];
            m_events.push_back({p.trigger ? Event::TriggerExit : Event::CollisionExit, p.a, p.b, 0, 0});
        } else if (takeNew) {
            const PairState& p = m_newPairs[j++];
            m_events.push_back({p.trigger ? Event::TriggerEnter : Event::CollisionEnter, p.a, p.b,
                                p.firstContact, p.contactCount});
        } else {
            const PairState& p = m_newPairs[j++];
            ++i;
            if (!p.trigger)
                m_events.push_back({Event::CollisionStay, p.a, p.b, p.firstContact, p.contactCount});
        }
    }
    m_pairs.swap(m_newPairs);
    if (m_events.empty())
        return;
    // Callbacks may disable or destroy colliders: their records stay (marked dead) until the next
    // flush, and a dead side stops its pair's remaining events.
    m_dispatching = true;
    for (const Event& e : m_events)
        deliver(e);
    m_dispatching = false;
}

void World::fillCollision(ColliderRec& self, ColliderRec& other, const Event& e) {
    Collision& col = m_collision;
    col.collider = other.collider;
    col.rigidbody = other.body ? other.body->rb : nullptr;
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.collider->gameObject();
    col.transform = col.gameObject->transform();
    Vector3 vSelf = self.body ? self.body->stepVelocity : Vector3(0);
    Vector3 vOther = other.body ? other.body->stepVelocity : Vector3(0);
    col.relativeVelocity = vOther - vSelf;
    col.contacts.clear();
    Vector3 impulse(0);
    for (size_t k = e.firstContact; k < e.firstContact + e.contactCount; ++k) {
        const RawContact& c = m_contacts[k];
        Vector3 n = &self == c.a ? c.normal : -c.normal;  // from the other side towards this one
        col.contacts.push_back({c.point, n, c.separation, self.collider, other.collider});
        impulse += n * c.impulse;
    }
    col.impulse = impulse;
}

void World::deliver(const Event& e) {
    Component::ContactHook hook = Component::kTriggerEnterHook;
    switch (e.kind) {
        case Event::TriggerEnter:
            hook = Component::kTriggerEnterHook;
            break;
        case Event::TriggerExit:
            hook = Component::kTriggerExitHook;
            break;
        case Event::CollisionEnter:
            hook = Component::kCollisionEnterHook;
            break;
        case Event::CollisionStay:
            hook = Component::kCollisionStayHook;
            break;
        case Event::CollisionExit:
            hook = Component::kCollisionExitHook;
            break;
    }
    // Most events (things resting on the ground, say) reach no component that handles them: they
    // are passed by before any list is made. A game object's transform is always its first
    // component and gets no contact hooks.
    const auto mayReceive = [hook](const GameObject* go) {
        const auto& cs = go->components();
        for (size_t k = 1; k < cs.size(); ++k)
            if (cs[k]->mayHandleContact(hook))
                return true;
        return false;
    };
    const auto sideMayReceive = [&mayReceive](const ColliderRec& r) {
        const GameObject* own = r.collider->gameObject();
        if (mayReceive(own))
            return true;
        const GameObject* bodyObject = r.body ? r.body->rb->gameObject() : nullptr;
        return bodyObject && bodyObject != own && mayReceive(bodyObject);
    };
    if (e.a->dead || e.b->dead || (!sideMayReceive(*e.a) && !sideMayReceive(*e.b)))
        return;
    const bool trigger = e.kind == Event::TriggerEnter || e.kind == Event::TriggerExit;
    // The receivers' list is taken out of the member while callbacks run, so a callback that
    // somehow delivers again gets a list of its own.
    std::vector<Ref<Component>> components = std::move(m_receivers);
    for (int side = 0; side < 2; ++side) {
        ColliderRec& self = side == 0 ? *e.a : *e.b;
        ColliderRec& other = side == 0 ? *e.b : *e.a;
        if (self.dead || other.dead)
            break;
        GameObject* receivers[2] = {self.collider->gameObject(), nullptr};
        if (self.body && self.body->rb->gameObject() != receivers[0])
            receivers[1] = self.body->rb->gameObject();
        bool filled = trigger;  // the collision is described once per side, for its first receiver
        bool stop = false;
        for (GameObject* go : receivers) {
            if (!go || stop)
                continue;
            // Only the components whose type may handle this event; the list is made before any
            // runs, as a callback may add or remove components.
            components.clear();
            for (const auto& c : go->components())
                if (c->mayHandleContact(hook) && !c->isTransform())
                    components.emplace_back(c.get());
            if (components.empty())
                continue;
            Ref<GameObject> alive(go);
            if (!filled) {
                fillCollision(self, other, e);
                filled = true;
            }
            for (const Ref<Component>& ref : components) {
                if (self.dead || other.dead || !alive) {
                    stop = true;
                    break;
                }
                Component* c = ref.get();
                if (!c)
                    continue;
                switch (e.kind) {
                    case Event::TriggerEnter:
                        c->OnTriggerEnter(*other.collider);
                        break;
                    case Event::TriggerExit:
                        c->OnTriggerExit(*other.collider);
                        break;
                    case Event::CollisionEnter:
                        c->OnCollisionEnter(m_collision);
                        break;
                    case Event::CollisionStay:
                        c->OnCollisionStay(m_collision);
                        break;
                    case Event::CollisionExit:
                        c->OnCollisionExit(m_collision);
                        break;
                }
            }
        }
        if (stop)
            break;
    }
    components.clear();
    m_receivers = std::move(components);
}

}  // namespace oto::physics_detail
