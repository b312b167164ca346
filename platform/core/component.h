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
    // The contact hooks mark themselves the same way, so contact delivery passes a component by
    // once it has seen that its type does not override the hook (again: an override must not call
    // these).
    virtual void OnTriggerEnter(Collider& /*other*/) { m_contactHooks &= uint8_t(~kTriggerEnterHook); }
    virtual void OnTriggerExit(Collider& /*other*/) { m_contactHooks &= uint8_t(~kTriggerExitHook); }
    virtual void OnCollisionEnter(const Collision& /*collision*/) {
        m_contactHooks &= uint8_t(~kCollisionEnterHook);
    }
    virtual void OnCollisionStay(const Collision& /*collision*/) {
        m_contactHooks &= uint8_t(~kCollisionStayHook);
    }
    virtual void OnCollisionExit(const Collision& /*collision*/) {
        m_contactHooks &= uint8_t(~kCollisionExitHook);
    }
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Transforms are components too but are not behaviours: they get no hooks.
    virtual bool isTransform() const { return false; }

    enum ContactHook : uint8_t {
        kTriggerEnterHook = 1,
        kTriggerExitHook = 2,
        kCollisionEnterHook = 4,
        kCollisionStayHook = 8,
        kCollisionExitHook = 16,
    };
    // False once the base hook has run: the component's type does not override it.
    bool mayHandleContact(ContactHook hook) const { return (m_contactHooks & hook) != 0; }

  private:
    friend class GameObject;
    friend class Engine;
    enum : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kOnGUIHook = 8 };
    static constexpr int kHookCount = 4;
    GameObject* m_gameObject = nullptr;
    uint8_t m_hooks = 0xf;          // per-frame hooks that may be overridden (bits above)
    uint8_t m_contactHooks = 0x1f;  // contact hooks that may be overridden (ContactHook bits)
    uint32_t m_hookSlot[kHookCount] = {~0u, ~0u, ~0u, ~0u};  // places in the engine's hook lists
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable ran and OnDisable has not since
    bool m_destroying = false;
    size_t m_slot = SIZE_MAX;  // place in the engine's update list
};

}  // namespace oto
