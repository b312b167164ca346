// The easing curves against their closed forms, worked out by hand at points where they come out
// exact or nearly so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/easing.h"

namespace oto {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Hand values: quad in 0.5² = 0.25; quart in-out 8·0.25⁴ = 0.03125; expo out 1 − 2⁻⁵ = 0.96875; expo
// in-out at 0.25: 2⁻⁵/2 = 0.015625; sine in 1 − cos(π/4); circ out √0.75; back in with c = 1.70158:
// (c+1)/8 − c/4; elastic in at 0.5: −2⁻⁵·sin(−5.75·2π/3) = −2⁻⁵·sin(π/6 − 4π) = −1/64; bounce out at
// 0.5: 7.5625·(0.5 − 1.5/2.75)² + 0.75 = 7.5625/484 + 0.75 = 0.765625.
const std::vector<EasePoint> kPoints = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::EaseInQuad, 0.5f, 0.25f},
    {Ease::EaseOutQuad, 0.5f, 0.75f},
    {Ease::EaseInOutQuad, 0.25f, 0.125f},
    {Ease::EaseInOutQuad, 0.75f, 0.875f},
    {Ease::EaseInCubic, 0.5f, 0.125f},
    {Ease::EaseOutCubic, 0.5f, 0.875f},
    {Ease::EaseInOutCubic, 0.25f, 0.0625f},
    {Ease::EaseInOutCubic, 0.75f, 0.9375f},
    {Ease::EaseInQuart, 0.5f, 0.0625f},
    {Ease::EaseOutQuart, 0.5f, 0.9375f},
    {Ease::EaseInOutQuart, 0.25f, 0.03125f},
    {Ease::EaseInOutQuart, 0.75f, 0.96875f},
    {Ease::EaseInQuint, 0.5f, 0.03125f},
    {Ease::EaseOutQuint, 0.5f, 0.96875f},
    {Ease::EaseInOutQuint, 0.25f, 0.015625f},
    {Ease::EaseInOutQuint, 0.75f, 0.984375f},
    {Ease::EaseInSine, 0.5f, 0.29289322f},
    {Ease::EaseOutSine, 0.5f, 0.70710678f},
    {Ease::EaseInOutSine, 0.25f, 0.14644661f},
    {Ease::EaseInOutSine, 0.5f, 0.5f},
    {Ease::EaseInExpo, 0.5f, 0.03125f},
    {Ease::EaseOutExpo, 0.5f, 0.96875f},
    {Ease::EaseOutExpo, 0.1f, 0.5f},
    {Ease::EaseInOutExpo, 0.25f, 0.015625f},
    {Ease::EaseInOutExpo, 0.75f, 0.984375f},
    {Ease::EaseInCirc, 0.5f, 0.13397460f},
    {Ease::EaseOutCirc, 0.5f, 0.86602540f},
    {Ease::EaseInOutCirc, 0.25f, 0.06698730f},
    {Ease::EaseInBack, 0.5f, -0.0876975f},
    {Ease::EaseOutBack, 0.5f, 1.0876975f},
    {Ease::EaseInOutBack, 0.25f, -0.09968184f},
    {Ease::EaseInElastic, 0.5f, -0.015625f},
    {Ease::EaseOutElastic, 0.5f, 1.015625f},
    {Ease::EaseOutElastic, 0.25f, 0.91161165f},
    {Ease::EaseInOutElastic, 0.25f, 0.01196944f},
    {Ease::EaseOutBounce, 0.25f, 0.47265625f},
    {Ease::EaseOutBounce, 0.5f, 0.765625f},
    {Ease::EaseInBounce, 0.5f, 0.234375f},
    {Ease::EaseInOutBounce, 0.25f, 0.1171875f},
    {Ease::EaseInOutBounce, 0.75f, 0.8828125f},
};

TEST(Easing, MatchesClosedFormsAtChosenPoints) {
    for (const EasePoint& p : kPoints)
        EXPECT_NEAR(Easing::evaluate(p.ease, p.t), p.expected, 2e-6f)
            << Easing::name(p.ease) << " at " << p.t;
}

std::vector<Ease> allEases() {
    std::vector<Ease> out;
    for (int i = int(Ease::Linear); i <= int(Ease::EaseInOutBounce); ++i)
        out.push_back(Ease(i));
    return out;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndJoinsItsEnds) {
    for (Ease e : allEases()) {
        SCOPED_TRACE(Easing::name(e));
        EXPECT_EQ(Easing::evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::evaluate(e, 1.0f), 1.0f);
        // No jump at either end (the circular curves are steep there, hence the very small step).
        EXPECT_NEAR(Easing::evaluate(e, 1e-6f), 0.0f, 2e-3f);
        EXPECT_NEAR(Easing::evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
        // Outside 0..1 the curve holds its ends.
        EXPECT_EQ(Easing::evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::evaluate(e, 7.0f), 1.0f);
    }
}

// Out curves are in curves played backwards; in-out curves are symmetric about their middle.
TEST(Easing, OutMirrorsInAndInOutIsSymmetric) {
    for (int base = int(Ease::EaseInQuad); base <= int(Ease::EaseInBounce); base += 3) {
        Ease in = Ease(base), out = Ease(base + 1), inOut = Ease(base + 2);
        SCOPED_TRACE(Easing::name(in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.6f, 0.85f}) {
            EXPECT_NEAR(Easing::evaluate(out, t), 1.0f - Easing::evaluate(in, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(Easing::evaluate(inOut, t) + Easing::evaluate(inOut, 1.0f - t), 1.0f, 1e-5f) << t;
        }
        EXPECT_NEAR(Easing::evaluate(inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Easing, NamesRoundTrip) {
    for (Ease e : allEases()) {
        Ease back = Ease::Linear;
        ASSERT_TRUE(Easing::fromName(Easing::name(e), back)) << Easing::name(e);
        EXPECT_EQ(back, e);
    }
    Ease untouched = Ease::EaseInBack;
    EXPECT_FALSE(Easing::fromName("easeSideways", untouched));
    EXPECT_EQ(untouched, Ease::EaseInBack);
}

}  // namespace
}  // namespace oto
