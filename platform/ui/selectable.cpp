/*
 * Derives a control's state from the pointers holding it, its selected flag and whether it may be
 * used, then tints the target graphic to match. The state is worked out afresh on each call, so
 * the pointer and selection handlers only change the inputs. Enabling registers the control with
 * the event system; disabling removes it and drops both the held pointers and the selection.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/event_system.h"

namespace oto {
namespace {
constexpr std::array<const char*, 2> kTransitionNames = {"None", "ColorTint"};
}

bool Selectable::IsInteractable() const {
    return interactable && groupEffectAt(*gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    // The order of the tests is the priority: a control that may not be used shows Disabled even
    // while held, and one both held and selected shows Pressed.
    if (!IsInteractable())
        return State::Disabled;
    if (isPressed())
        return State::Pressed;
    if (m_selected)
        return State::Selected;
    return State::Normal;
}

void Selectable::updateVisualState() {
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    if (transition == Transition::None) {
        // White replaces whatever tint an earlier ColorTint transition left on the graphic.
        g->setStateTint(Color::white());
        return;
    }
    Color c;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha as well: the default disabled alpha of 0.502 with a multiplier
    // of 1.5 gives 0.753.
    g->setStateTint(Color(c.r * m, c.g * m, c.b * m, c.a * m));
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    // Each id is listed once. With two fingers on the control, lifting one leaves it pressed until
    // the other goes too.
    if (std::find(m_pointers.begin(), m_pointers.end(), e.pointerId) == m_pointers.end())
        m_pointers.push_back(e.pointerId);
    eventSystem().setSelected(gameObject());
    updateVisualState();
}

// Does not ask IsInteractable, so a pointer that went down before the control was disabled is
// still let go.
void Selectable::OnPointerUp(const PointerEventData& e) {
    std::erase(m_pointers, e.pointerId);
    updateVisualState();
}

void Selectable::OnSelect() {
    // Nothing is redrawn here; the tint follows at the next updateVisualState call.
    m_selected = true;
}
void Selectable::OnDeselect() {
    m_selected = false;
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    eventSystem().addSelectable(this);
}

void Selectable::OnDisable() {
    // The event system is looked up and tested, so a control can be disabled when there is none.
    if (auto* es = Engine::get().system<EventSystem>())
        es->removeSelectable(this);
    // A control hidden while held forgets its pointers without firing anything: its handlers do not
    // run on an inactive object.
    m_pointers.clear();
    m_selected = false;
    updateVisualState();
}

void FieldCodec<Selectable::Transition>::read(const Json& j, Selectable::Transition& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kTransitionNames, "transition");
}
Json FieldCodec<Selectable::Transition>::write(Selectable::Transition v, SaveContext&) {
    return writeNamedEnum(v, kTransitionNames);
}

}  // namespace oto
