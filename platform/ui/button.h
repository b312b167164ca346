#pragma once
// A push button. onClick runs when a pointer presses and lifts on it (both over this button, and it
// interactable at both moments). For held controls (pedals, handbrake, steering arrows) onPress runs
// when the first pointer presses it and onRelease when the last pointer holding it lifts, wherever
// the pointer is by then, so each press has its release even after a finger slides off the pedal.
// Two fingers on one pedal make one press. A button hidden (or disabled) while held gets no release:
// its handlers cannot run on an inactive object.
//
// Scene files wire calls in onClickCalls, onPressCalls and onReleaseCalls (MethodCall records); they
// run before the listeners added at run time.
#include <cstdint>
#include <vector>

#include "platform/core/method_call.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace oto {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Button() { ++s_made; }
    // Buttons made so far in this process (clones and scene loads included): code that looks for
    // new buttons only needs to look again once this has moved.
    static uint64_t madeCount() { return s_made; }

    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;
    std::vector<MethodCall> onClickCalls;
    std::vector<MethodCall> onPressCalls;
    std::vector<MethodCall> onReleaseCalls;

    // What a click does: the wired calls, then onClick. Nothing when the button is inactive or not
    // interactable.
    void Press();
    bool isHeld() const { return isPressed(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

  private:
    static inline uint64_t s_made = 0;
};

}  // namespace oto
