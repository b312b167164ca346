#pragma once
// Pointer events of an element wired to calls, without a control: the camera's drag area, or a
// picture that reacts to a touch. Each list runs once per pointer event (two fingers make two
// presses). Scene files wire the *Calls lists; code adds listeners that receive the event.
// Like any handler it takes the events for the elements below it that have no handler of their own.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/method_call.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace oto {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag,
        onEndDrag;
    std::vector<MethodCall> pointerDownCalls, pointerUpCalls, pointerClickCalls, beginDragCalls, dragCalls,
        endDragCalls;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

}  // namespace oto
