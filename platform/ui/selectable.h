#pragma once
// Base of the controls a player presses (Button, Toggle, Slider, InputField): the interactable flag,
// the tint of the target graphic by state, and which pointers hold the control now.
//
// A control reacts only when it is interactable, its object is active and every canvas group above
// allows interaction. The tint is instant (fadeDuration is kept for the renderer's use).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace oto {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;  // 1..5
    float fadeDuration = 0.1f;  // seconds
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // none: the Graphic on the same object, taken when it wakes

    // interactable, and no active canvas group above forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return !m_pointers.empty(); }
    State currentState() const;
    // Puts the state's colour on the target graphic; the UI does it every frame.
    void updateVisualState();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    bool isSelected() const { return m_selected; }
    std::vector<int> m_pointers;  // ids of the pointers pressing the control now

  private:
    bool m_selected = false;
};

template <>
struct FieldCodec<Selectable::Transition> {
    static void read(const Json& j, Selectable::Transition& out, LoadContext& ctx);
    static Json write(Selectable::Transition v, SaveContext&);
};

}  // namespace oto
