/*
 * Keeps the enabled lights in one shared list; the destructor also takes a light out, in case
 * OnDisable() was not called first.
 */
#include "platform/render/light.h"

#include "platform/render/live_list.h"

namespace oto {
namespace {
LiveList<Light>& lights() {
    static LiveList<Light> list;
    return list;
}
}  // namespace

Light::~Light() {
    lights().remove(m_slot);
}
void Light::OnEnable() {
    lights().add(this, m_slot);
}
void Light::OnDisable() {
    lights().remove(m_slot);
}
const std::vector<Light*>& Light::allLights() {
    return lights().items();
}

}  // namespace oto
