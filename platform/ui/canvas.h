#pragma once
// The root of a screen UI. Layouts are authored in reference pixels (1920 × 1080, landscape) and
// scaled to the real screen by one factor that follows the width and the height half each:
//   scale = exp(lerp(log(screenWidth / refWidth), log(screenHeight / refHeight), matchWidthOrHeight))
// so a 1280 × 720 screen shows the same layout at 2/3 size and a wider 2400 × 1080 one gets a
// little more room on the sides. With screenMatchMode "Expand" the factor is instead the smaller of
// the two (screen / reference per axis), so the whole reference rectangle always fits on the screen:
// a wide phone gets room at the sides, a 4:3 tablet room above and below, and nothing is cut.
// The canvas rectangle covers the screen: screen / scale canvas units.
//
// Elements draw in hierarchy order (a child over its parent, a later sibling over an earlier one);
// canvases draw by sortOrder, then in hierarchy order. The last one drawn under a pointer gets it.
// A canvas object needs a RectTransform; one made in code without it gets one when it wakes.
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/math/math.h"

namespace oto {

class Canvas : public Component {
  public:
    Vector2 referenceResolution{1920, 1080};  // reference pixels the layout is authored in; both > 0
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight: 0 follows the width only, 1 the height; 0..1
    int sortOrder = 0;                // higher draws over lower and is hit first

    // Screen pixels per canvas unit. A nested canvas reports its root canvas's factor.
    float scaleFactor() const;
    bool isRootCanvas() const;
    const Canvas* rootCanvas() const;

    static float scaleFor(float screenWidth, float screenHeight, const Vector2& reference, float match);
    // Expand: the largest factor at which the reference rectangle fits the screen.
    static float expandScaleFor(float screenWidth, float screenHeight, const Vector2& reference);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // For the UI's layout pass: whether the fields the scale factor follows changed since the last
    // call (true on the first), and they are remembered as they are now.
    bool takeScaleFieldsChange();

  private:
    Vector2 m_laidOutReference{0, 0};
    ScreenMatchMode m_laidOutMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_laidOutMatch = 0;
    bool m_laidOut = false;
};

template <>
struct FieldCodec<Canvas::ScreenMatchMode> {
    static void read(const Json& j, Canvas::ScreenMatchMode& out, LoadContext& ctx);
    static Json write(Canvas::ScreenMatchMode v, SaveContext&);
};

}  // namespace oto
