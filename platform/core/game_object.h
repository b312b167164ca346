#pragma once
// A thing in a scene: a name, tag, layer, active flag, a Transform and its components. Owned by its
// scene; created with GameObject::Create, Instantiate or by loading a scene or prefab file.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace oto {

class Scene;

class GameObject : public Object {
  public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    // Creates an empty active object at the root of the active scene.
    static GameObject* Create(const std::string& name);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Deactivating runs OnDisable on enabled components and stops their routines; activating runs
    // Awake (once) and OnEnable.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying)
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroying)
                out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : m_transform->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }

    // Adds a component; on an active object its Awake and OnEnable run at once.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(addComponent(std::make_unique<T>()));
    }
    // By registered type name; nullptr (and an error line) for an unknown name.
    Component* AddComponent(const std::string& typeName);

    // Active objects only; a path with '/' walks from a root object by names.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // "Canvas/Panels/GameOver": names from the root down.
    std::string path() const;

  private:
    friend class Engine;
    friend class Component;
    friend struct SceneLoaderAccess;
    GameObject() = default;
    Component* addComponent(std::unique_ptr<Component> c);
    void setTransform(std::unique_ptr<Transform> t);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* c : m_transform->children())
            c->gameObject()->collectInChildren<T>(out, includeInactive);
    }

    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // set when the object joins a scene
    bool m_destroying = false;
    Transform* m_transform = nullptr;  // always m_components[0]
    std::vector<std::unique_ptr<Component>> m_components;
    Scene* m_scene = nullptr;
    size_t m_sceneIndex = 0;  // place in the scene's object list
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

}  // namespace oto

namespace oto {
template <class T>
T* pickComponent(GameObject* object) {
    return object->GetComponent<T>();
}
}  // namespace oto
