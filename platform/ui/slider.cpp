/*
 * Keeps a number within a range and ties it to the anchors of a fill and a handle. Pointer input
 * is turned into a fraction of the track, then into a value, and goes through the same set
 * function as changes from code. That function stores the value, moves the visuals and only then
 * tells the listeners. The grip offset taken on press is used by the drags that follow.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/enum_codec.h"

namespace oto {
namespace {
// Same order as the enumerators of Slider::Direction; keep the two in step.
constexpr std::array<const char*, 4> kDirectionNames = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                        "TopToBottom"};
}

float Slider::normalize(float v) const {
    // Tested first because NaN compares false with both limits and would pass through the clamp.
    // Infinities also become minValue.
    if (!std::isfinite(v))
        v = minValue;
    if (v < minValue)
        v = minValue;
    if (v > maxValue)
        v = maxValue;
    // std::round takes halves away from zero, so 2.5 in a range of 0 to 10 becomes 3.
    return wholeNumbers ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float n = normalize(v);
    // Read before m_value is overwritten. Both sides of the later comparison are normalized, so
    // setting 5 on a 0..1 slider already at 1 notifies nobody.
    const float old = value();
    m_value = n;
    // Runs even when the value is unchanged, since the range or direction may have changed, and
    // before the listeners so that they see the moved handle.
    updateVisuals();
    if (n == old)
        return;
    if (notify) {
        invokeCalls(onValueChangedCalls, Json(n));
        onValueChanged.Invoke(n);
    }
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, and an infinite one gives no usable fraction.
    if (maxValue - minValue == 0 || !std::isfinite(maxValue - minValue))
        return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float t) {
    setValue(Mathf::Lerp(minValue, maxValue, t));
}

// Only the anchors on the slider's axis change; the other axis is read and written back as it was.
// At a fraction of 0.25 the fill spans 0 to 0.25 with the handle at 0.25; reversed, the fill spans
// 0.75 to 1 with the handle at 0.75.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        if (reversed()) {
            lo[a] = 1 - t;
            hi[a] = 1;
        } else {
            lo[a] = 0;
            hi[a] = t;
        }
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[a] = hi[a] = reversed() ? 1 - t : t;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

RectTransform* Slider::track() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent()))
            return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent()))
            return p;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::dragTo(const Vector2& screenPoint) {
    RectTransform* t = track();
    if (!t)
        return;
    const Rect r = t->rect();
    const int a = axis();
    // A track with no length along the axis would make the division below meaningless.
    if (r.size()[a] <= 0)
        return;
    std::optional<Vector2> local = t->screenToLocal(screenPoint);
    if (!local)
        return;
    // On a track 200 long starting at -100, a local position of 50 with no grip gives (50 + 100) /
    // 200 = 0.75, or 0.25 when reversed. Positions past the ends stop at 0 or 1.
    const float along = Mathf::Clamp01(((*local)[a] - m_grip[a] - r.min()[a]) / r.size()[a]);
    setNormalizedValue(reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    Selectable::OnPointerDown(e);
    // Cleared on each accepted press, so the offset of an earlier drag cannot shift a press on the
    // track.
    m_grip = {0, 0};
    RectTransform* handle = handleRect.get();
    RectTransform* t = track();
    if (handle && t && handle->containsScreenPoint(e.position)) {
        // Keep the grip: the handle does not jump to centre under the finger.
        std::optional<Vector2> p = t->screenToLocal(e.position);
        std::optional<Vector2> c = t->screenToLocal(handle->screenCenter());
        // If either point cannot be converted the grip stays zero, and the first drag centres the
        // handle on the pointer.
        if (p && c)
            m_grip = *p - *c;
        // Taking the handle does not change the value; only a later drag does.
        return;
    }
    dragTo(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable())
        return;
    dragTo(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // The answer goes back to the caller through the event, which is why it is not const here.
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    updateVisuals();
}

void FieldCodec<Slider::Direction>::read(const Json& j, Slider::Direction& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kDirectionNames, "slider direction");
}
Json FieldCodec<Slider::Direction>::write(Slider::Direction v, SaveContext&) {
    return writeNamedEnum(v, kDirectionNames);
}

}  // namespace oto
