#pragma once
// Pointer events and the interfaces a component implements to receive them. The event system finds
// the topmost raycast target under a pointer and hands each event to the nearest object at or above
// it that has an active, enabled component implementing the event's interface; every such component
// on that object gets it. A game component takes drags like this:
//   class MobileDrag : public Component, public IDragHandler, public IEndDragHandler { … };
//
// Pointers: the mouse is pointer -1, each finger is its finger id. Positions are screen pixels from
// the bottom-left corner.
//
// The sequence for one pointer: PointerDown on the pressed object; once it has moved
// pixelDragThreshold pixels from the press (at once for a slider), BeginDrag and then Drag with the
// movement of each frame on the drag object (the nearest drag handler at or above the press); when
// it lifts, PointerUp on the pressed object, Click when it lifts over the same object it pressed, and
// EndDrag. A pointer that dragged does not click; a drag taken by another object than the pressed
// one also releases the press early (PointerUp). A cancelled touch lifts without a click.
#include "platform/math/math.h"

namespace oto {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};  // movement since the previous drag event (per frame), pixels
    Vector2 pressPosition{0, 0};
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;        // a potential-drag handler may clear it
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    GameObject* hitObject = nullptr;     // topmost raycast target under the pointer at this event
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// The selected object (the one pressed last, if it can be selected) gets these; an input field takes
// the keyboard while selected.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace oto
