#pragma once
// Turns the frame's raw input events into UI events: every pointer (the mouse as pointer -1, every
// finger by its id) separately, so gas can be held with one finger while another turns the wheel.
// See pointer_events.h for the sequence of one pointer, and for who receives what. Elements under an
// inactive parent are not hit and their handlers do not run; a control that is not interactable takes
// a press (it does not pass through to what is behind it) but does nothing with it.
//
// It is an engine system that runs after the input system, at the input phase of the frame; events
// of one frame are handled in their order, so a press and a release in the same frame still click.
// Key and text events go to the selected input field.
//
// installEngineSystems() installs it after the input system, with the runner's UI automation hooks.
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_draw_list.h"

namespace oto {

class Canvas;
class Selectable;

class EventSystem : public EngineSystem {
  public:
    // How far (screen pixels) a pointer moves from where it pressed before a drag begins.
    float pixelDragThreshold = 10;

    void processInput() override;

    // Lays out every canvas for the current screen size (done every frame before events).
    void layout();
    // What the renderer draws this frame, back to front; lays out and tints first.
    std::vector<UiDrawItem> drawList();
    // The object of the topmost raycast target under a screen point, or nullptr.
    GameObject* raycast(const Vector2& screenPoint);

    GameObject* selected() const { return m_selected.get(); }
    // Deselects the old object and selects the new one (nullptr: none).
    void setSelected(GameObject* object);

    // Pointers held down now and their state (for tests and debugging displays).
    std::vector<int> pointersDown() const;
    const PointerEventData* pointer(int pointerId) const;

    // Canvases register themselves while enabled.
    void addCanvas(Canvas* canvas);
    // Controls shown on some canvas (enabled and active), for the per-frame visual-state refresh.
    void addSelectable(Selectable* s);
    void removeSelectable(Selectable* s);
    void removeCanvas(Canvas* canvas);
    std::vector<Canvas*> rootCanvases();  // active ones, in drawing order

  private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, drag;
        Vector2 lastDragPosition{0, 0};
    };

    void handle(const InputEvent& e);
    void pointerDown(int id, const Vector2& position);
    void pointerMove(int id, const Vector2& position);
    void pointerUp(int id, const Vector2& position, bool canceled);
    void flushDrag(Pointer& p);
    void refreshControls();

    std::map<int, Pointer> m_pointers;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Ref<Selectable>> m_selectables;
    int m_laidOutWidth = 0, m_laidOutHeight = 0;  // the screen size of the last layout pass
    Ref<GameObject> m_selected;
};

// Finds (or adds, after the input system) the engine's UI event system.
EventSystem& eventSystem();

}  // namespace oto
