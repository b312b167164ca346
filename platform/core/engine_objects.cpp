/*
 * Builds and takes down the object tree and calls component hooks as activity changes. Ownership
 * and hierarchy are kept apart: a scene owns its objects through m_objects, while m_roots and the
 * transforms' parent and child pointers only describe the tree, so moving an object between scenes
 * has to update both. Creation and activation end in wake(), removal in
 * runComponentDestroyHooks(), and the flags on the component keep their hooks paired. Delayed
 * destruction waits in m_destroyQueue until processDestroys() runs. Objects in the templates scene
 * are not registered as behaviours and are skipped by activity changes.
 */
#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

// Object lifecycle: creating, cloning, activating, enabling, reparenting and destroying objects and
// components, with their hooks in the order the game relies on; finding objects.

namespace oto {

// --- the hook sequences every path shares

void Engine::wake(Component& c) {
    // Awake does not depend on m_enabled. The flag is set before the call, so a hook that leads
    // back here cannot run Awake twice.
    if (!c.m_awoken) {
        c.m_awoken = true;
        c.Awake();
    }
    // The conditions are read after Awake has run: a component that disables itself in Awake gets
    // no OnEnable. One that enables itself there gets OnEnable from the nested call, and
    // m_enableNotified stops a second one here.
    if (c.m_enabled && !c.m_enableNotified && !c.m_destroying && c.m_gameObject->m_activeInHierarchy) {
        c.m_enableNotified = true;
        c.OnEnable();
    }
}

// Runs OnDisable only to match an earlier OnEnable, so callers may use it on a component that was
// never enabled or was already told.
void Engine::notifyDisabled(Component& c) {
    if (c.m_enableNotified) {
        c.m_enableNotified = false;
        c.OnDisable();
    }
}

void Engine::runComponentDestroyHooks(Component& c) {
    assert(!c.isTransform() && "a transform goes with its object, it has no hooks of its own");
    // Set before the hooks, so that enabling the component from OnDisable or OnDestroy cannot
    // bring OnEnable back through wake(), and startRoutine() refuses new routines for it.
    c.m_destroying = true;
    notifyDisabled(c);
    stopRoutines(c);
    // A component whose object was never active had no Awake, so it gets no OnDestroy either.
    if (c.m_awoken)
        c.OnDestroy();
}

// --- creation

GameObject* Engine::newObject(const std::string& name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = name;
    // The transform is the first entry of m_components, owned like any other component;
    // m_transform is a plain pointer to it, taken before the move empties t.
    auto t = std::make_unique<Transform>();
    t->m_gameObject = go;
    go->m_transform = t.get();
    go->m_components.push_back(std::move(t));
    addToScene(std::move(owned), scene);
    scene->m_roots.push_back(go);
    return go;
}

GameObject* Engine::createObject(const std::string& name) {
    GameObject* go = newObject(name, m_active.get());
    // No hooks are needed here, because a new object holds nothing but its transform. Components
    // added later are woken by componentAdded().
    go->m_activeInHierarchy = true;
    return go;
}

GameObject* GameObject::Create(const std::string& name) {
    return Engine::get().createObject(name);
}

void Engine::componentAdded(Component& c) {
    GameObject* go = c.m_gameObject;
    assert(go && "a component is added through its object");
    if (c.isTransform() || go->m_scene == m_templates.get())
        return;
    // m_slot remembers the place in m_behaviours, so forgetBehaviour() can clear it without a
    // search. With 7 entries already there, the new component gets slot 7.
    c.m_slot = m_behaviours.size();
    m_behaviours.push_back(&c);
    m_pendingStart.push_back(&c);
    m_startsPending = true;  // (the hooks' lists take it once it has started)
    if (go->m_activeInHierarchy)
        wake(c);
}

void Engine::reparent(GameObject& child, GameObject* newParent) {
    assert(m_treeWalks == 0 && "the object tree changed while it was being walked");
    assert(newParent != &child && "an object cannot be its own parent");
    // Must come before the scene changes, because a root is looked up in the root list of the
    // scene it belongs to at that moment.
    detachFromParent(child);
    Transform* t = child.m_transform;
    t->m_parent = newParent ? newParent->m_transform : nullptr;
    if (newParent) {
        newParent->m_transform->m_children.push_back(t);
        // Moving under an object of another scene moves the whole subtree there.
        if (newParent->m_scene != child.m_scene)
            moveSubtree(child, newParent->m_scene);
    } else {
        child.m_scene->m_roots.push_back(&child);
    }
    t->markLayout(0);  // marks for the UI's layout pass go up the new parents
    // Activity follows the new parent (only for objects already running their hooks).
    if (child.m_scene != m_templates.get() &&
        (child.m_activeInHierarchy || newParent == nullptr || newParent->m_activeInHierarchy))
        propagateActive(child, newParent ? newParent->m_activeInHierarchy : true);
}

// Takes the object out of its parent's children, or out of its scene's roots.
void Engine::detachFromParent(GameObject& child) {
    Transform* t = child.m_transform;
    if (t->m_parent) {
        auto& siblings = t->m_parent->m_children;
        auto it = std::find(siblings.begin(), siblings.end(), t);
        assert(it != siblings.end() && "a child missing from its parent's list");
        siblings.erase(it);
        t->m_parent = nullptr;
    } else {
        auto& roots = child.m_scene->m_roots;
        auto it = std::find(roots.begin(), roots.end(), &child);
        if (it != roots.end())
            roots.erase(it);
    }
}

// Hands the ownership of an object and everything under it to another scene (the hierarchy is
// left as it is).
void Engine::moveSubtree(GameObject& root, Scene* scene) {
    // Only m_objects and m_scene change here. The root lists are left to the callers, because just
    // the top object of the subtree could be in one.
    addToScene(removeFromScene(root), scene);
    for (Transform* c : root.m_transform->m_children)
        moveSubtree(*c->gameObject(), scene);
}

// For an object that is not a root, the result is the number of roots, as the search ends at
// end().
int Engine::rootIndex(const GameObject& object) const {
    const auto& roots = object.m_scene->m_roots;
    return int(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void Engine::setRootIndex(GameObject& object, int index) {
    assert(m_treeWalks == 0 && "the object tree changed while it was being walked");
    auto& roots = object.m_scene->m_roots;
    auto it = std::find(roots.begin(), roots.end(), &object);
    assert(it != roots.end() && "only a root object has a root index");
    roots.erase(it);
    // Clamped after the erase, so the limit is the count of the other roots: with 4 roots, index 9
    // becomes 3 and puts the object last, and -1 becomes 0.
    index = std::clamp(index, 0, int(roots.size()));
    roots.insert(roots.begin() + index, &object);
}

void Engine::runCreationHooks(GameObject& root) {
    runCreationHooks(std::vector<GameObject*>{&root});
}

// New objects are all marked active first, then their hooks run in file order, so an Awake can
// already find an object that comes later in the file.
void Engine::runCreationHooks(const std::vector<GameObject*>& roots) {
    m_startsPending = true;  // what was made may start
    // Sets flags only and calls no hook, which is what lets the second pass see the final activity
    // of the whole batch.
    std::function<void(GameObject&, bool)> mark = [&](GameObject& go, bool parentActive) {
        go.m_activeInHierarchy = parentActive && go.m_activeSelf && !go.m_destroying;
        for (Transform* c : go.m_transform->m_children)
            mark(*c->gameObject(), go.m_activeInHierarchy);
    };
    for (GameObject* go : roots) {
        Transform* p = go->m_transform->m_parent;
        mark(*go, p ? p->gameObject()->m_activeInHierarchy : true);
    }
    std::function<void(GameObject&)> hooks = [&](GameObject& go) {
        if (!go.m_activeInHierarchy)
            return;
        // Indexed, since a push_back during a hook may move the vector's storage. A component
        // added by a hook was already woken by componentAdded(), and wake() does nothing more for
        // it when the loop reaches it. Activity is read again at each step because a hook may
        // switch its own object off.
        for (size_t i = 0; i < go.m_components.size(); ++i) {  // hooks may add components
            Component* c = go.m_components[i].get();
            if (c->isTransform() || c->m_destroying || !go.m_activeInHierarchy)
                continue;
            wake(*c);
        }
        std::vector<Transform*> children = go.m_transform->m_children;  // hooks may reparent
        for (Transform* child : children)
            hooks(*child->gameObject());
    };
    for (GameObject* go : roots)
        hooks(*go);
}

// Brings every object of the subtree to its right activity, running the hooks on the way:
// Awake (first time active) and OnEnable on the way up, OnDisable (and routines stopped) on the way down.
void Engine::propagateActive(GameObject& go, bool parentActive) {
    // An object is active only if its parent is and its own flag is set. Under an inactive parent,
    // setActive(true) gives false && true = false, so no hook runs until the parent is activated
    // and the walk comes through again.
    bool now = parentActive && go.m_activeSelf && !go.m_destroying;
    bool was = go.m_activeInHierarchy;
    go.m_activeInHierarchy = now;
    if (now)
        m_startsPending = true;  // its components may start now
    if (now) {
        for (size_t i = 0; i < go.m_components.size(); ++i) {  // hooks may add components
            Component* c = go.m_components[i].get();
            if (!c->isTransform() && !c->m_destroying)
                wake(*c);
        }
    } else if (was) {
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component* c = go.m_components[i].get();
            if (c->isTransform())
                continue;
            notifyDisabled(*c);
            stopRoutines(*c);
        }
    }
    std::vector<Transform*> children = go.m_transform->m_children;  // hooks may reparent
    // Passes the current flag rather than now: if a hook above has changed this object's activity,
    // the children must follow the newer state.
    for (Transform* child : children)
        propagateActive(*child->gameObject(), go.m_activeInHierarchy);
}

void Engine::setActive(GameObject& go, bool active) {
    if (go.m_activeSelf == active)
        return;
    go.m_activeSelf = active;
    // A template just records the flag; it runs no hooks.
    if (go.m_scene == m_templates.get())
        return;
    Transform* p = go.m_transform->m_parent;
    propagateActive(go, p ? p->gameObject()->m_activeInHierarchy : true);
}

void Engine::setEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled)
        return;
    c.m_enabled = enabled;
    if (enabled)
        m_startsPending = true;
    GameObject* go = c.m_gameObject;
    // Before Awake the stored flag is enough, because wake() reads it when the object first
    // becomes active.
    if (c.isTransform() || !go || go->m_scene == m_templates.get() || !c.m_awoken)
        return;
    if (enabled)
        wake(c);  // awake already: OnEnable when its object is active
    else
        notifyDisabled(c);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    assert(m_treeWalks == 0 && "the object tree changed while it was being walked");
    // The whole tree is moved, not just the given object, as a child cannot live in another scene
    // than its parent.
    GameObject* root = object->m_transform->root()->gameObject();
    if (root->m_scene == m_persistent.get() || root->m_scene == m_templates.get())
        return;
    // Kept now because moveSubtree() overwrites m_scene, and the old scene's root list still has
    // to drop the object.
    Scene* from = root->m_scene;
    moveSubtree(*root, m_persistent.get());
    auto& roots = from->m_roots;
    roots.erase(std::find(roots.begin(), roots.end(), root));
    m_persistent->m_roots.push_back(root);
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Cloning goes through the saved form: the original is written to JSON, name and pose are
    // adjusted there, and the loader builds new objects from it. Without a pose override, under a
    // parent, the saved transform is used as it is.
    Json j = SceneLoader::saveForClone(original);
    j["name"] = original.name + "(Clone)";
    if (!parent || worldPositionStays) {
        // The copy starts at the original's world pose.
        Transform* t = original.transform();
        Vector3 pos = t->position();
        Vector3 euler = t->eulerAngles();
        if (parent) {
            // The loader takes a pose relative to the parent. With an unrotated, unscaled parent
            // at x = 10 and the original at world x = 12, the copy gets local x = 2.
            pos = parent->InverseTransformPoint(pos);
            euler = Quat::EulerAngles(Quat::Inverse(parent->rotation()) * t->rotation());
        }
        j["transform"]["position"] = Json::array({pos.x, pos.y, pos.z});
        j["transform"]["rotation"] = Json::array({euler.x, euler.y, euler.z});
    }
    std::vector<GameObject*> roots;
    try {
        Scene* scene = parent ? parent->gameObject()->m_scene : m_active.get();
        roots = SceneLoader::load(*this, Json::array({j}), "clone of " + original.name, scene, parent);
    } catch (const ContentError& e) {
        Log::error(e.what());
        return nullptr;
    }
    // Hooks run only once the whole copy is loaded and linked to its parent. The array held one
    // object, so the copy is the first root.
    runCreationHooks(*roots[0]);
    return roots[0];
}

GameObject* Engine::instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    GameObject* go = instantiate(original, parent, false);
    // The pose is applied after the creation hooks, so Awake and OnEnable of the clone run before
    // it is at the given position.
    if (go)
        go->transform()->setPositionAndRotation(position, rotation);
    return go;
}

void Engine::destroy(GameObject* object, float delaySeconds) {
    if (!object)
        return;
    // Nothing is destroyed yet, so the object stays usable until processDestroys() runs. At time 5
    // a delay of 2 gives 7, and a negative delay counts as 0.
    m_destroyQueue.push_back({object, nullptr, m_time.time + std::max(0.0f, delaySeconds)});
}

void Engine::destroy(Component* component, float delaySeconds) {
    if (!component)
        return;
    if (component->isTransform()) {
        Log::error("a Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    m_destroyQueue.push_back({nullptr, component, m_time.time + std::max(0.0f, delaySeconds)});
}

void Engine::destroyImmediate(GameObject* object) {
    if (object)
        destroyNow(*object);
}

void Engine::processDestroys() {
    if (m_destroyQueue.empty())
        return;
    std::vector<PendingDestroy> queue;
    // Hooks run below may call destroy() again. With the queue swapped out, such requests land in
    // the emptied m_destroyQueue without disturbing this loop, and wait for the next call.
    queue.swap(m_destroyQueue);
    for (PendingDestroy& d : queue) {
        if (d.atTime > m_time.time) {
            m_destroyQueue.push_back(d);
            continue;
        }
        // An entry whose target has already gone reads as null and is dropped, so asking twice for
        // the same object does no harm.
        if (GameObject* go = d.object.get())
            destroyNow(*go);
        else if (Component* c = d.component.get())
            destroyComponentNow(*c);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.m_destroying)
        return;
    runComponentDestroyHooks(c);
    GameObject* go = c.m_gameObject;
    auto& list = go->m_components;
    // Searched after the hooks, since they may have changed the list and an earlier iterator could
    // be stale.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    assert(it != list.end() && "a component missing from its object's list");
    forgetBehaviour(c);
    list.erase(it);  // deletes the component; Refs to it read as none from now on
}

// Runs the hooks of a whole subtree, children first, but unlinks and frees nothing, unlike
// destroyNow(). An object already marked as destroying is skipped with its subtree.
void Engine::runDestroyHooks(GameObject& go) {
    if (go.m_destroying)
        return;
    go.m_destroying = true;
    std::vector<Transform*> children = go.m_transform->m_children;
    for (Transform* child : children)
        runDestroyHooks(*child->gameObject());
    for (auto& cp : go.m_components)
        if (!cp->isTransform())
            runComponentDestroyHooks(*cp);
    go.m_activeInHierarchy = false;
}

void Engine::destroyNow(GameObject& go) {
    if (go.m_destroying)
        return;
    assert(m_treeWalks == 0 && "the object tree changed while it was being walked");
    // Marked first, so a hook that destroys this object again returns at the check above.
    go.m_destroying = true;
    // Children first: each child's hooks still see its parent alive.
    std::vector<Transform*> children = go.m_transform->m_children;
    for (Transform* child : children)
        destroyNow(*child->gameObject());
    for (auto& cp : go.m_components)
        if (!cp->isTransform())
            runComponentDestroyHooks(*cp);
    go.m_activeInHierarchy = false;
    for (auto& cp : go.m_components)
        forgetBehaviour(*cp);
    // Unlinking reads the object's parent and scene, so it comes before the release. The reset
    // deletes the object, and go must not be used afterwards.
    detachFromParent(go);
    removeFromScene(go).reset();
}

std::unique_ptr<GameObject> Engine::removeFromScene(GameObject& go) {
    auto& objs = go.m_scene->m_objects;
    size_t i = go.m_sceneIndex;
    assert(i < objs.size() && objs[i].get() == &go && "an object's scene index is out of step");
    std::unique_ptr<GameObject> owned = std::move(objs[i]);
    // The last object fills the gap, so removal needs no shifting: of 5 objects, removing index 1
    // moves index 4 to 1 and updates its m_sceneIndex. The order of m_objects therefore means
    // nothing; sibling order lives in the root and child lists.
    if (i + 1 != objs.size()) {
        objs[i] = std::move(objs.back());
        objs[i]->m_sceneIndex = i;
    }
    objs.pop_back();
    return owned;
}

void Engine::addToScene(std::unique_ptr<GameObject> owned, Scene* scene) {
    owned->m_scene = scene;
    owned->m_sceneIndex = scene->m_objects.size();
    scene->m_objects.push_back(std::move(owned));
}

void Engine::forgetBehaviour(Component& c) {
    // Entries are set to null instead of erased, so the slots of the other components stay valid
    // until compactBehaviours(). The pointer comparison protects against an index that does not
    // belong to this component, such as that of a transform, which is never registered.
    if (c.m_slot < m_behaviours.size() && m_behaviours[c.m_slot] == &c) {
        m_behaviours[c.m_slot] = nullptr;
        m_behavioursDirty = true;
    }
    c.m_slot = SIZE_MAX;
    for (int h = 0; h < Component::kHookCount; ++h) {
        std::vector<Component*>& list = m_hookLists[h];
        if (c.m_hookSlot[h] < list.size() && list[c.m_hookSlot[h]] == &c)
            list[c.m_hookSlot[h]] = nullptr;
        c.m_hookSlot[h] = ~0u;
    }
    if (!m_hookJoiners.empty())
        std::erase(m_hookJoiners, &c);
}

// Closing the gaps keeps the order: the hooks' lists only drop their nulls.
void Engine::compactBehaviours() {
    if (!m_behavioursDirty)
        return;
    // Slots are renumbered after the erase: A, null, C becomes A in slot 0 and C in slot 1.
    // Without this, forgetBehaviour() would miss C later.
    std::erase(m_behaviours, nullptr);
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        m_behaviours[i]->m_slot = i;
    m_behavioursDirty = false;
    m_hookListsPrune = true;
}

void Engine::forEachObjectUntil(const std::function<bool(GameObject&)>& fn) {
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        if (fn(go))
            return true;
        for (Transform* c : go.m_transform->m_children)
            if (walk(*c->gameObject()))
                return true;
        return false;
    };
    // While the count is above zero, the asserts in reparent(), setRootIndex(),
    // dontDestroyOnLoad() and destroyNow() catch changes to the tree. It is a counter so that
    // walks may nest, and the destructor lowers it on an early return too.
    struct WalkScope {
        int& walks;
        explicit WalkScope(int& w) : walks(w) { ++walks; }
        ~WalkScope() { --walks; }
    } scope(m_treeWalks);
    for (Scene* s : {m_active.get(), m_persistent.get()}) {
        // Copied, so fn may create objects, which adds to the active scene's roots, without
        // invalidating the loop.
        std::vector<GameObject*> roots = s->m_roots;
        for (GameObject* go : roots)
            if (walk(*go))
                return;
    }
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    forEachObjectUntil([&](GameObject& go) {
        if (includeInactive || go.m_activeInHierarchy)
            fn(go);
        // Returning false keeps the walk going, also below objects that were filtered out.
        return false;
    });
}

GameObject* Engine::find(const std::string& nameOrPath, bool includeInactive) {
    if (nameOrPath.find('/') != std::string::npos) {
        std::string_view path = nameOrPath;
        // A leading slash is optional: "/A/B" and "A/B" both give head "A" and rest "B", while
        // "A/" leaves rest empty and means the root itself. path[0] exists because the string
        // holds at least one slash.
        if (path[0] == '/')
            path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Scene* s : {m_active.get(), m_persistent.get()})
            for (GameObject* root : s->m_roots) {
                if (root->name != head)
                    continue;
                GameObject* go = root;
                if (!rest.empty()) {
                    Transform* t = root->m_transform->Find(rest);
                    go = t ? t->gameObject() : nullptr;
                }
                // If this root has no match, the search goes on, so a second root of the same name
                // can still supply the path.
                if (go && (includeInactive || go->m_activeInHierarchy))
                    return go;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    // A plain name matches at any depth, parents before their children, with the active scene
    // searched before the persistent one.
    forEachObjectUntil([&](GameObject& go) {
        if (go.name == nameOrPath && (includeInactive || go.m_activeInHierarchy))
            found = &go;
        return found != nullptr;
    });
    return found;
}

}  // namespace oto
