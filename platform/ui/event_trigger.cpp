/*
 * Passes each pointer event of the element to two sets of receivers in a fixed order: first the
 * wired calls, which run without being given the event, then the listeners added in code, which
 * receive it.
 */
#include "platform/ui/event_trigger.h"

namespace oto {

void EventTrigger::OnPointerDown(const PointerEventData& e) {
    invokeCalls(pointerDownCalls);
    onPointerDown.Invoke(e);
}
void EventTrigger::OnPointerUp(const PointerEventData& e) {
    invokeCalls(pointerUpCalls);
    onPointerUp.Invoke(e);
}
void EventTrigger::OnPointerClick(const PointerEventData& e) {
    invokeCalls(pointerClickCalls);
    onPointerClick.Invoke(e);
}
void EventTrigger::OnBeginDrag(const PointerEventData& e) {
    invokeCalls(beginDragCalls);
    onBeginDrag.Invoke(e);
}
void EventTrigger::OnDrag(const PointerEventData& e) {
    invokeCalls(dragCalls);
    onDrag.Invoke(e);
}
void EventTrigger::OnEndDrag(const PointerEventData& e) {
    invokeCalls(endDragCalls);
    onEndDrag.Invoke(e);
}

}  // namespace oto
