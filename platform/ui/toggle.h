#pragma once
// An on/off switch: a click flips isOn; the check mark `graphic` is shown only while on. Setting
// isOn from code runs onValueChanged too (when it changes); SetIsOnWithoutNotify does not.
#include <vector>

#include "platform/core/method_call.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace oto {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;
    std::vector<MethodCall> onValueChangedCalls;  // a call without "arg" to a bool method gets isOn

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { set(on, true); }
    void SetIsOnWithoutNotify(bool on) { set(on, false); }

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

  private:
    void set(bool on, bool notify);
    void updateGraphic();
    bool m_isOn = true;
};

}  // namespace oto
