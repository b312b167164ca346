#pragma once
// Where a UI element sits: a rectangle placed relative to its parent's rectangle.
//
// anchorMin/anchorMax (0..1 of the parent's rectangle) mark the anchor box; the element's size is the
// anchor box's size plus sizeDelta; pivot (0..1 of the element's own rectangle) is the point that
// anchoredPosition places, relative to the anchor box's point at the same fraction. Anchors at one
// point give a fixed-size element (sizeDelta is its size); anchors spread apart stretch it with the
// parent (sizeDelta is then the margin, negative for an inset). Units are canvas units: reference
// pixels of the canvas (1920 × 1080), scaled to the screen by the canvas (canvas.h).
//
// anchoredPosition is what the layout keeps when the parent's size changes (a button anchored to the
// bottom-right corner stays there on every screen). The Transform's localPosition is kept in step
// with it: moving the element through localPosition (tweens do) moves anchoredPosition by the same
// amount, and re-parenting keeps the world position as for any transform. A root canvas's own
// rectangle and transform are driven by the screen size.
//
// Screen coordinates here are pixels from the bottom-left corner of the screen, like touches.
//
// In scene files: "transform": {"type": "RectTransform", "anchorMin": [x, y], "anchorMax": [x, y],
// "pivot": [x, y], "anchoredPosition": [x, y], "sizeDelta": [w, h]} plus the Transform's "position"
// (its z is kept), "rotation" and "scale". When a file gives both anchoredPosition and position,
// anchoredPosition wins for x and y (it is applied once the whole file is loaded). Known limitation:
// Instantiate with worldPositionStays keeps the original's anchoredPosition, not its world position.
#include <array>
#include <optional>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/transform.h"
#include "platform/ui/rect.h"

namespace oto {

class Canvas;
class RectTransform;

// The "anchoredPosition" of a scene file: applied after the whole file has loaded (see above).
struct RectTransformAnchoredSlot {
    RectTransform* owner = nullptr;
};

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setAnchorMin(const Vector2& v);
    void setAnchorMax(const Vector2& v);
    void setPivot(const Vector2& v);
    void setAnchoredPosition(const Vector2& v);
    void setSizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchor box's corners (margins).
    Vector2 offsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    Vector2 offsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vector2(1) - m_pivot); }
    void setOffsetMin(const Vector2& v);
    void setOffsetMax(const Vector2& v);
    // Makes the element `size` canvas units wide (or tall) with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the element's own space (the pivot at the origin), canvas units.
    Rect rect() const;
    // Corners in world space (bottom-left, top-left, top-right, bottom-right). For a screen canvas
    // the world is the screen: these are screen pixels once the layout has run this frame.
    void GetWorldCorners(Vector3 corners[4]) const;

    // Screen geometry, worked out from the current layout (always up to date, also between frames).
    // Corners in the order of GetWorldCorners.
    std::array<Vector2, 4> screenCorners() const;
    Rect screenRect() const;  // the box around the corners
    Vector2 screenCenter() const;
    bool containsScreenPoint(const Vector2& screenPoint) const;
    // The screen point in the element's own space (as rect()), or nullopt when the element has no
    // area on screen (zero size or scale, or turned edge-on).
    std::optional<Vector2> screenToLocal(const Vector2& screenPoint) const;
    // Element space (rect()) → screen pixels; z of the result is ignored by the UI.
    Matrix4x4 localToScreenMatrix() const;

    // The canvas at the top of this element's hierarchy (nullptr when it is under none).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;

    RectTransform() { setLayoutMarks(kLayoutSelf | kLayoutTree); }  // a new element is laid out

    // Layout: puts localPosition (and a root canvas's position and scale) where anchoredPosition and
    // the parent's rectangle say, for this element and every element below it. Setters here run it
    // for what they change; the UI's pass each frame brings up to date what moved otherwise (a move
    // through localPosition, a new parent, a new screen size or canvas scale).
    void syncLayout();
    bool isLayoutRect() const override { return true; }

    // --- for the walk over the UI tree (ui_draw_list.cpp)
    Rect rectIn(const Rect& parentRect) const;
    Vector2 localPointIn(const Rect& parentRect) const;  // where the pivot goes in the parent's space

  protected:
    void onTransformChanged() override;

  private:
    friend void registerUiTypes();
    void syncSelf();
    // The layout pass proper: the parent's rectangle and whether this is a root canvas come from
    // the caller, so a walk down the tree measures each rectangle once.
    void syncSelfIn(const Rect& parentRect, bool root);
    // This element and everything below it, shown or hidden.
    void syncTree(const Rect& parentRect, bool root);
    friend void syncTreeBelow(Transform& t, const Rect& rect);
    friend bool syncMarked(Transform& t, const Rect& parentRect, bool root, bool force);
    friend class EventSystem;

    RectTransformAnchoredSlot m_anchoredSlot{this};
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};
    // The localPosition (x, y) and parent the layout last agreed with anchoredPosition.
    Vector2 m_syncedLocal{0, 0};
    const Transform* m_syncedParent = nullptr;
    bool m_haveSync = false;
    bool m_syncing = false;
};

// The UI's per-frame layout pass over one branch (`t` with the parent's rectangle as the caller
// measured it; `root` for a root canvas): brings up to date the marked elements that are shown, and
// with `force` every shown element. Hidden parts keep their marks (a forced pass marks them whole)
// and are laid out on the first pass that finds them shown. Returns whether marks remain below.
bool syncMarked(Transform& t, const Rect& parentRect, bool root, bool force);

// The parent's rectangle as a child sees it: the parent's rect(), or an empty rectangle at the
// parent's origin when the parent is a plain Transform (or there is none).
Rect parentRectOf(const Transform& t);
// The screen canvas rectangle of a root canvas in canvas units (the screen divided by its scale).
Rect rootCanvasRect(const Canvas& canvas);

template <>
struct FieldCodec<RectTransformAnchoredSlot> {
    static void read(const Json& j, RectTransformAnchoredSlot& out, LoadContext& ctx);
    static Json write(const RectTransformAnchoredSlot& slot, SaveContext& ctx);
};

// Screen point → element space through an element → screen matrix (its 2D part); nullopt when the
// matrix squashes the element to nothing.
std::optional<Vector2> inverseMap2D(const Matrix4x4& elementToScreen, const Vector2& screenPoint);

// Helpers in the shape game code expects.
struct RectTransformUtility {
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
        return rect.containsScreenPoint(screenPoint);
    }
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
};

}  // namespace oto
