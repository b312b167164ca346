/*
 * Computes the tween curves from closed formulas and translates between curves and their names.
 * evaluate settles both ends of the range first, so the formulas only see t strictly between 0 and
 * 1. Helpers serve the power and bounce families, while the other curves are written out in the
 * switch. A new curve needs its enum value, a case in evaluate and a row in kNames, which serves
 * both lookups.
 */
#include "platform/tween/easing.h"

#include <cmath>

namespace oto {

namespace {

constexpr float kPi = 3.14159265358979f;
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// Each half of the two-sided curve covers only half the way, so it needs a larger constant, about
// 2.595, to keep the overshoot near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// Period of the elastic curves: three wobbles over the tween, 4.5 for the two-sided one.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in curve: the first half is the in curve squeezed, the second half its mirror.
float powIn(float t, int power) {
    return std::pow(t, float(power));
}
// The in curve turned about its centre, 1 - in(1 - t): power 2 at t = 0.25 gives 1 - 0.5625 =
// 0.4375.
float powOut(float t, int power) {
    return 1.0f - std::pow(1.0f - t, float(power));
}
// The factor 2^(power - 1) brings the first half to exactly 0.5 at the middle, where the second
// half starts. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float powInOut(float t, int power) {
    return t < 0.5f ? std::pow(2.0f, float(power - 1)) * std::pow(t, float(power))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, float(power)) / 2.0f;
}

struct NamedEase {
    Ease ease;
    const char* name;
};

// Both lookups search by content, so the order of the rows does not matter.
constexpr NamedEase kNames[] = {
    {Ease::Linear, "linear"},
    {Ease::EaseInQuad, "easeInQuad"},
    {Ease::EaseOutQuad, "easeOutQuad"},
    {Ease::EaseInOutQuad, "easeInOutQuad"},
    {Ease::EaseInCubic, "easeInCubic"},
    {Ease::EaseOutCubic, "easeOutCubic"},
    {Ease::EaseInOutCubic, "easeInOutCubic"},
    {Ease::EaseInQuart, "easeInQuart"},
    {Ease::EaseOutQuart, "easeOutQuart"},
    {Ease::EaseInOutQuart, "easeInOutQuart"},
    {Ease::EaseInQuint, "easeInQuint"},
    {Ease::EaseOutQuint, "easeOutQuint"},
    {Ease::EaseInOutQuint, "easeInOutQuint"},
    {Ease::EaseInSine, "easeInSine"},
    {Ease::EaseOutSine, "easeOutSine"},
    {Ease::EaseInOutSine, "easeInOutSine"},
    {Ease::EaseInExpo, "easeInExpo"},
    {Ease::EaseOutExpo, "easeOutExpo"},
    {Ease::EaseInOutExpo, "easeInOutExpo"},
    {Ease::EaseInCirc, "easeInCirc"},
    {Ease::EaseOutCirc, "easeOutCirc"},
    {Ease::EaseInOutCirc, "easeInOutCirc"},
    {Ease::EaseInBack, "easeInBack"},
    {Ease::EaseOutBack, "easeOutBack"},
    {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseInElastic, "easeInElastic"},
    {Ease::EaseOutElastic, "easeOutElastic"},
    {Ease::EaseInOutElastic, "easeInOutElastic"},
    {Ease::EaseInBounce, "easeInBounce"},
    {Ease::EaseOutBounce, "easeOutBounce"},
    {Ease::EaseInOutBounce, "easeInOutBounce"},
};

}  // namespace

float Easing::evaluate(Ease ease, float t) {
    // The two early returns make the ends exact. The exponential formulas alone would miss them:
    // ease-in gives 2^-10, about 0.001, at t = 0.
    if (!(t > 0.0f))
        return 0.0f;  // also catches NaN
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseInQuad:
            return powIn(t, 2);
        case Ease::EaseOutQuad:
            return powOut(t, 2);
        case Ease::EaseInOutQuad:
            return powInOut(t, 2);
        case Ease::EaseInCubic:
            return powIn(t, 3);
        case Ease::EaseOutCubic:
            return powOut(t, 3);
        case Ease::EaseInOutCubic:
            return powInOut(t, 3);
        case Ease::EaseInQuart:
            return powIn(t, 4);
        case Ease::EaseOutQuart:
            return powOut(t, 4);
        case Ease::EaseInOutQuart:
            return powInOut(t, 4);
        case Ease::EaseInQuint:
            return powIn(t, 5);
        case Ease::EaseOutQuint:
            return powOut(t, 5);
        case Ease::EaseInOutQuint:
            return powInOut(t, 5);
        case Ease::EaseInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::EaseOutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::EaseInOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::EaseInExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::EaseOutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::EaseInOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::EaseInCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::EaseOutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::EaseInOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::EaseInBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; at t = 0.5 it is about
            // -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::EaseOutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::EaseInOutBack: {
            // u runs 0..1 in the first half and, after the shift by 2, -1..0 in the second; both
            // halves give 0.5 at the middle.
            float u = 2.0f * t;
            if (t < 0.5f)
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            u -= 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
        case Ease::EaseInElastic:
            // A sine under an exponential envelope. The offset 10.75 puts the sine at -1 when t =
            // 1, so the curve arrives at 1; 0.75 does the same for the start of the ease-out.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::EaseOutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::EaseInOutElastic:
            // At t = 0.5 the sine's argument is -1.125 * kElasticInOut, a quarter turn back, so
            // both branches give 0.5.
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                                  2.0f
                            : std::pow(2.0f, -20.0f * t + 10.0f) *
                                      std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                                  1.0f;
        case Ease::EaseInBounce:
            return 1.0f - bounceOut(1.0f - t);
        case Ease::EaseOutBounce:
            return bounceOut(t);
        case Ease::EaseInOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum's list, which then moves linearly; name() falls
    // back the same way.
    return t;
}

const char* Easing::name(Ease ease) {
    for (const NamedEase& n : kNames)
        if (n.ease == ease)
            return n.name;
    return "linear";
}

bool Easing::fromName(std::string_view name, Ease& out) {
    // Names must match exactly, capitals included.
    for (const NamedEase& n : kNames)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

}  // namespace oto
