/*
 * Keeps the switch state and mirrors it in the check mark's alpha, before wired calls and then
 * listeners hear of a change.
 */
#include "platform/ui/toggle.h"

namespace oto {

void Toggle::set(bool on, bool notify) {
    // An unchanged value returns early, so nothing is notified.
    if (on == m_isOn)
        return;
    m_isOn = on;
    updateGraphic();
    if (notify) {
        invokeCalls(onValueChangedCalls, Json(on));
        onValueChanged.Invoke(on);
    }
}

void Toggle::updateGraphic() {
    if (Graphic* g = graphic.get())
        g->setFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    setIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    updateGraphic();
}

}  // namespace oto
