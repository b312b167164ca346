/*
 * Attaches components to a game object, swaps its transform in place and looks objects up by name
 * or tag. Both ways of adding a component meet in addComponent, which sets the owner and then
 * either passes a Transform to setTransform or stores the component and tells the engine.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {

// Popping from the back fixes the order: the transform in slot 0 goes last, after the components
// added later.
GameObject::~GameObject() {
    // Components go before the object (their handles die first, like their hooks ran first).
    while (!m_components.empty())
        m_components.pop_back();
}

void GameObject::SetActive(bool active) {
    Engine::get().setActive(*this, active);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        setTransform(std::unique_ptr<Transform>(static_cast<Transform*>(c.release())));
        return t;
    }
    // Stored before the engine is told, so an Awake that runs at once can already find the
    // component on its object.
    m_components.push_back(std::move(c));
    Engine::get().componentAdded(*raw);
    return raw;
}

// A new transform type (a RectTransform for UI) takes the place of the old one, keeping the pose and
// the place in the hierarchy.
void GameObject::setTransform(std::unique_ptr<Transform> t) {
    // A transform must already be in place, as its pose and links are taken over here.
    Transform* old = m_transform;
    t->m_localPosition = old->m_localPosition;
    t->assignRotation(old->m_localRotation);
    t->assignScale(old->m_localScale);
    t->m_parent = old->m_parent;
    t->m_children = std::move(old->m_children);
    // Children and parent hold raw pointers to the old transform, so both sides are redirected
    // before it is destroyed.
    for (Transform* child : t->m_children)
        child->m_parent = t.get();
    if (t->m_parent)
        for (Transform*& sibling : t->m_parent->m_children)
            if (sibling == old)
                sibling = t.get();
    m_transform = t.get();
    t->markLayout(0);
    // This assignment destroys the old transform, so it has to come after everything that reads
    // it.
    m_components[0] = std::move(t);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = Registry::get().find(typeName);
    // A type can be registered without a create function; it is treated like an unknown name.
    if (!info || !info->create) {
        Log::error("AddComponent: unknown component type \"" + typeName + "\"");
        return nullptr;
    }
    return addComponent(info->create());
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    return Engine::get().find(nameOrPath, false);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    // The walk does not stop at a match, so the found test keeps the first object visited.
    Engine::get().forEachObject(
        [&](GameObject& go) {
            if (!found && go.tag == tag)
                found = &go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Engine::get().forEachObject(
        [&](GameObject& go) {
            if (go.tag == tag)
                out.push_back(&go);
        },
        false);
    return out;
}

std::string GameObject::path() const {
    std::string p = name;
    for (Transform* t = m_transform->parent(); t; t = t->parent())
        p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace oto
