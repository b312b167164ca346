#pragma once
// Base of every behaviour. All hooks are optional; the engine calls them in the frame order of
// engine.h. A component belongs to one GameObject, which owns it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace oto {

class GameObject;
class Transform;
class Collider;
struct Collision;

using RoutineId = uint64_t;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return m_enabled; }
    // Runs OnEnable/OnDisable when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Registered type name ("GameManager"), or "Component" for an unregistered type.
    const std::string& typeName() const;

    // Routines. StartCoroutine runs the body up to its first wait at once; on an inactive object it
    // logs a warning and does not start.
    RoutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Transforms are components too but are not behaviours: they get no hooks.
    virtual bool isTransform() const { return false; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not since
    bool m_destroying = false;
    size_t m_slot = SIZE_MAX;  // place in the engine's update list
};

}  // namespace oto
