/*
 * Keeps drag movement and the chosen view as plain values, and resets the camera controller, if
 * there is one, before each view change.
 */
#include "game/controls/mobile_drag.h"

#include "game/controls/camera_controller.h"
#include "platform/core/engine.h"

namespace oto {

void MobileDrag::Start() {
    orbitX = orbitY = 0.0f;
    camController = FindObjectOfType<CameraController>(true);
}

void MobileDrag::NextCam() {
    if (CameraController* cam = camController.get())
        cam->Reset();
    // Leaving the top view does not advance the cycle: with lastCycleView 2 the button gives 2,
    // not 0.
    if (nextCamIndex == kTopView) {
        nextCamIndex = lastCycleView;
        return;
    }
    switch (nextCamIndex) {
        case 0:
            nextCamIndex = 1;
            break;
        case 1:
            nextCamIndex = 2;
            break;
        case 2:
            nextCamIndex = 0;
            break;
        default:
            nextCamIndex = 1;
            break;
    }
}

void MobileDrag::TopDown() {
    if (CameraController* cam = camController.get())
        cam->Reset();
    if (nextCamIndex == kTopView) {
        nextCamIndex = lastCycleView;
        return;
    }
    // Saved before the overwrite below; an index outside 0 to 2, such as 7, is stored as 0.
    lastCycleView = nextCamIndex >= 0 && nextCamIndex <= 2 ? nextCamIndex : 0;
    nextCamIndex = kTopView;
}

void MobileDrag::OnDrag(const PointerEventData& e) {
    // Replaced, not summed: after deltas of 4 and then 3, orbitX is 3.
    orbitX = e.delta.x;
    orbitY = e.delta.y;
}

void MobileDrag::OnEndDrag(const PointerEventData&) {
    orbitX = orbitY = 0.0f;
}

}  // namespace oto
