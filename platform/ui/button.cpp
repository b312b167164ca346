/*
 * Turns pointer events into a button's press, release and click calls, running the wired calls
 * before the listeners.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace oto {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    invokeCalls(onClickCalls);
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    // Taken before the base handler runs, so a second finger on a held button fires nothing.
    const bool wasHeld = isHeld();
    Selectable::OnPointerDown(e);
    if (!wasHeld && isHeld()) {
        invokeCalls(onPressCalls);
        onPress.Invoke();
    }
}

void Button::OnPointerUp(const PointerEventData& e) {
    const bool wasHeld = isHeld();
    Selectable::OnPointerUp(e);
    if (wasHeld && !isHeld()) {
        invokeCalls(onReleaseCalls);
        onRelease.Invoke();
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace oto
