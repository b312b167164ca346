#pragma once
// The root of a screen UI. Layouts are authored in reference pixels (1920 × 1080, landscape) and
// scaled to the real screen by one factor that follows the width and the height half each:
//   scale = exp(lerp(log(screenWidth / refWidth), log(screenHeight / refHeight), matchWidthOrHeight))
// so a 1280 × 720 screen shows the same layout at 2/3 size and a wider 2400 × 1080 one gets a
// little more room on the sides. The canvas rectangle covers the screen: screen / scale canvas units.
//
// Elements draw in hierarchy order (a child over its parent, a later sibling over an earlier one);
// canvases draw by sortOrder, then in hierarchy order. The last one drawn under a pointer gets it.
// A canvas object needs a RectTransform; one made in code without it gets one when it wakes.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class Canvas : public Component {
  public:
    Vector2 referenceResolution{1920, 1080};  // reference pixels the layout is authored in; both > 0
    float matchWidthOrHeight = 0.5f;          // 0 follows the width only, 1 the height only; 0..1
    int sortOrder = 0;                        // higher draws over lower and is hit first

    // Screen pixels per canvas unit. A nested canvas reports its root canvas's factor.
    float scaleFactor() const;
    bool isRootCanvas() const;
    const Canvas* rootCanvas() const;

    static float scaleFor(float screenWidth, float screenHeight, const Vector2& reference, float match);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace oto
