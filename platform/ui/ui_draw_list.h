#pragma once
// The retained UI as the renderer draws it and the event system hit-tests it: every active, enabled
// graphic under the active root canvases, back to front (canvases by sortOrder then hierarchy order;
// inside a canvas, hierarchy order).
#include <array>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace oto {

class Canvas;

struct UiDrawItem {
    Graphic* graphic = nullptr;        // Image, RawImage or Text (dynamic_cast to tell)
    Matrix4x4 localToScreen{1};        // element space (rect) → screen pixels, bottom-left origin
    Rect rect;                         // the element's rectangle in its own space
    std::array<Vector2, 4> corners{};  // on screen: bottom-left, top-left, top-right, bottom-right
    Color color;                       // as drawn: the graphic's colour with tints and group alpha
    bool blocksRaycasts = true;        // no canvas group above lets pointers through
    int sortOrder = 0;                 // of the root canvas

    // A point given in 0..1 of the rectangle (as Image::fillTriangles returns them) on screen.
    Vector2 screenPoint(const Vector2& normalized) const;
    bool contains(const Vector2& screenPoint) const;
};

// Root canvases in drawing order (active and enabled ones only).
std::vector<Canvas*> sortCanvases(std::vector<Canvas*> canvases);
void collectDrawItems(const std::vector<Canvas*>& sortedRootCanvases, std::vector<UiDrawItem>& out);

}  // namespace oto
