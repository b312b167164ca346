/*
 * Answers a component's calls through the GameObject that owns it, the current engine and the type
 * registry, so name and tag are the object's and shared by its components.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {

Transform* Component::transform() const {
    return m_gameObject->transform();
}
const std::string& Component::name() const {
    return m_gameObject->name;
}
const std::string& Component::tag() const {
    return m_gameObject->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return m_gameObject->tag == t;
}

void Component::setEnabled(bool enabled) {
    Engine::get().setEnabled(*this, enabled);
}

// The null test makes this false for a component without an object; name, tag and transform need
// one.
bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

const std::string& Component::typeName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unknown = "Component";
    const TypeInfo* info = Registry::get().typeOf(*this);
    return info ? info->name : unknown;
}

RoutineId Component::StartCoroutine(Coroutine routine) {
    return Engine::get().startRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    Engine::get().stopRoutine(id);
}
void Component::StopAllCoroutines() {
    Engine::get().stopRoutines(*this);
}

}  // namespace oto
