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
    // The per-frame hooks. The engine calls each only on the components whose type overrides it:
    // the empty base hook marks itself as not overridden the first time it runs, and the engine
    // then leaves the component out of that hook's list (an override must not call these).
    virtual void FixedUpdate() { m_hooks &= uint8_t(~kFixedUpdateHook); }
    virtual void Update() { m_hooks &= uint8_t(~kUpdateHook); }
    virtual void LateUpdate() { m_hooks &= uint8_t(~kLateUpdateHook); }
    virtual void OnGUI() { m_hooks &= uint8_t(~kOnGUIHook); }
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
    enum : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kOnGUIHook = 8 };
    static constexpr int kHookCount = 4;
    GameObject* m_gameObject = nullptr;
    uint8_t m_hooks = 0xf;  // per-frame hooks that may be overridden (bits above)
    uint32_t m_hookSlot[kHookCount] = {~0u, ~0u, ~0u, ~0u};  // places in the engine's hook lists
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not since
    bool m_destroying = false;
    size_t m_slot = SIZE_MAX;  // place in the engine's update list
};

}  // namespace oto
