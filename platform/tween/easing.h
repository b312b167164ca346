#pragma once
// Easing curves of the tweens: each maps the share of a tween's time that has passed (0..1) to the
// share of the way it has moved. Most run 0 → 1; the back and elastic curves overshoot on purpose
// (a little below 0 or above 1 on the way), and every curve ends exactly at 0 and 1.
#include <string_view>

namespace oto {

enum class Ease {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
};

struct Easing {
    // The curve at t; t is clamped to 0..1 first.
    static float evaluate(Ease ease, float t);
    // "easeOutExpo" style names, as the menu and garage refer to them.
    static const char* name(Ease ease);
    // False when the name is unknown (out is left alone).
    static bool fromName(std::string_view name, Ease& out);
};

}  // namespace oto
