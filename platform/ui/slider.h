#pragma once
// A value between minValue and maxValue picked by dragging a handle along a track. Pressing the
// track jumps the handle there; pressing the handle itself keeps the grip where it was taken. The
// track is the handle's parent rectangle (or the fill's parent, or the slider's own rectangle).
// Every change, from the player or from code, runs onValueChanged; SetValueWithoutNotify does not.
// The fill and the handle follow the value: the fill's anchors span from the start to the value, the
// handle's anchors sit on it.
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/core/method_call.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace oto {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to integers
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    std::vector<MethodCall> onValueChangedCalls;  // a call without "arg" to a float method gets the value

    // Clamped to the range (and rounded with wholeNumbers) whenever read, so a range changed from
    // code applies at once.
    float value() const { return normalize(m_value); }
    void setValue(float v) { set(v, true); }
    void SetValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;  // 0..1 along the range; 0 when the range is empty
    void setNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

    void updateVisuals();

  private:
    float normalize(float v) const;
    void set(float v, bool notify);
    RectTransform* track() const;
    void dragTo(const Vector2& screenPoint);
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float m_value = 0;
    Vector2 m_grip{0, 0};  // where the handle was taken, from its centre, in the track's space
};

template <>
struct FieldCodec<Slider::Direction> {
    static void read(const Json& j, Slider::Direction& out, LoadContext& ctx);
    static Json write(Slider::Direction v, SaveContext&);
};

}  // namespace oto
