#pragma once
// The drag area of the driving screen and the camera button. Dragging a finger across the area
// swings the chase camera round the car: the area keeps the pointer movement of the latest drag
// event, and the camera turns by it every frame until the finger lifts, so a finger that rests
// without lifting keeps the view turning at the last rate. The camera button steps through the
// three views.
//
// It sits on a UI element (an Image that takes raycasts) and receives the UI's drag events itself.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"

namespace oto {

class CameraController;

class MobileDrag : public Component, public IDragHandler, public IEndDragHandler {
  public:
    // Pointer movement of the most recent drag event, screen pixels; 0 once the drag ends.
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    static constexpr int kTopView = 3;
    // The current view: 0 chase, 1 front chase, 2 interior, 3 the parking view from above (outside
    // the camera button's cycle: its own button).
    int nextCamIndex = 0;
    // The cycle's view to go back to when the view from above is left.
    int lastCycleView = 0;
    // The camera rig reset on every view change; the scene's CameraController, found at start.
    Ref<CameraController> camController;

    // Camera button: neutral camera, then the next view (0 → 1 → 2 → 0; from above → back to the
    // view the player had before; anything else → 1).
    void NextCam();
    // Top-view button: neutral camera, then the view from above, or, when already there, back to the
    // cycle's view the player had before.
    void TopDown();

    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Start() override;
};

}  // namespace oto
