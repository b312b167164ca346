// Scalar helpers and colours. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/math.h"

namespace oto {
namespace {

struct Case3 {
    float a, b, c, expected;
};

TEST(Mathf, ClampAndLerpFamily) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 4), 1);
    EXPECT_EQ(Mathf::Clamp(2, 1, 4), 2);
    EXPECT_EQ(Mathf::Clamp01(1.2f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.2f), 0.0f);

    const Case3 lerps[] = {{0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.1f, 9}};
    for (const auto& c : lerps) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5);

    // InverseLerp is clamped, works for a > b, and is 0 for an empty range.
    const Case3 inverse[] = {{10, 20, 15, 0.5f}, {10, 20, 5, 0}, {10, 20, 25, 1},
                             {20, 10, 12, 0.8f}, {5, 5, 5, 0},   {5, 5, 9, 0}};
    for (const auto& c : inverse) {
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Mathf, RepeatPingPongAndDeltaAngle) {
    // Repeat = t - floor(t / len) * len: negatives wrap up from the top of the range.
    const Case3 repeats[] = {
        {5, 3, 0, 2},       {-1, 3, 0, 2},           {-3, 3, 0, 0},     {3, 3, 0, 0},       {0, 3, 0, 0},
        {7.5f, 2.5f, 0, 0}, {-0.5f, 360, 0, 359.5f}, {370, 360, 0, 10}, {-725, 360, 0, 355}};
    for (const auto& c : repeats) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << "Repeat(" << c.a << ", " << c.b << ")";
    }
    // A hair below zero rounds up to the length itself, which stays inside the closed range.
    const float r = Mathf::Repeat(-1e-7f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 360.0f);

    // PingPong over length 2: 0 1 2 1 0 1 ..., mirrored for negative t.
    const Case3 bounces[] = {{0, 2, 0, 0},       {1, 2, 0, 1},      {2, 2, 0, 2},  {3, 2, 0, 1},
                             {4, 2, 0, 0},       {5, 2, 0, 1},      {-1, 2, 0, 1}, {-3, 2, 0, 1},
                             {6.5f, 2, 0, 1.5f}, {0.5f, 2, 0, 0.5f}};
    for (const auto& c : bounces) {
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << "PingPong(" << c.a << ", " << c.b << ")";
    }

    const Case3 deltas[] = {{350, 10, 0, 20},    {10, 350, 0, -20},   {0, 180, 0, 180},  {0, 181, 0, -179},
                            {0, 190, 0, -170},   {720, 10, 0, 10},    {-90, 90, 0, 180}, {0, -10, 0, -10},
                            {1080, 1090, 0, 10}, {45, 45 + 720, 0, 0}};
    for (const auto& c : deltas) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected)
            << "DeltaAngle(" << c.a << ", " << c.b << ")";
    }
}

TEST(Mathf, AngleLerpAndMoveTowards) {
    // LerpAngle goes the short way and is not wrapped afterwards.
    const Case3 lerps[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},
                           {0, 180, 0.5f, 90},   {0, 90, 2, 90},     {0, 90, -1, 0}};
    for (const auto& c : lerps) {
        EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }

    const Case3 moves[] = {{0, 10, 3, 3},   {0, 10, 20, 10}, {10, 0, 3, 7},
                           {0, 10, -3, -3}, {5, 5, 1, 5},    {0, 10, 10, 10}};
    for (const auto& c : moves) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
    // Stepping never passes the target.
    float x = 0;
    for (int i = 0; i < 5; ++i) {
        x = Mathf::MoveTowards(x, 1.0f, 0.3f);
        EXPECT_LE(x, 1.0f);
    }
    EXPECT_EQ(x, 1.0f);

    // MoveTowardsAngle turns the short way across 0/360 and lands on the target when within reach.
    const Case3 turns[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 190, 10, -10}, {0, 90, 10, 10}};
    for (const auto& c : turns) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected)
            << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Mathf, ApproximatelySignAndSmoothStep) {
    struct {
        float a, b;
        bool expected;
    } const cases[] = {
        {1, 1 + 1e-7f, true},    {1, 1.00001f, false}, {0, 0, true},
        {0, 5e-38f, true},       {0, 1e-37f, false},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false}, {-1, 1, false},       {-3, -3.0000001f, true},
        {100, 100.001f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << "symmetric: " << c.b << " ~ " << c.a;
    }

    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

    // SmoothStep weight is 3t^2 - 2t^3: 0.25 -> 0.15625, 0.75 -> 0.84375.
    const Case3 steps[] = {
        {0, 10, 0.5f, 5}, {0, 10, 0.25f, 1.5625f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 20, 0.75f, 18.4375f}};
    for (const auto& c : steps) {
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Mathf, SmoothDampSingleSteps) {
    // smoothTime 1, dt 0.1: omega 2, x 0.2, decay = 1 / (1 + 0.2 + 0.48*0.04 + 0.235*0.008) = 1/1.22108.
    const float decay = 1.0f / 1.22108f;
    {
        // change -10, temp (0 + 2 * -10) * 0.1 = -2; v = (0 + 4) * decay; out = 10 - 12 * decay.
        float v = 0;
        const float out = Mathf::SmoothDamp(0, 10, v, 1, Mathf::Infinity, 0.1f);
        EXPECT_NEAR(out, 10 - 12 * decay, 1e-5f);
        EXPECT_NEAR(v, 4 * decay, 1e-5f);
    }
    {
        // maxSpeed 2 caps the change at 2: temp -0.4; v = 0.8 * decay; out = 2 - 2.4 * decay.
        float v = 0;
        const float out = Mathf::SmoothDamp(0, 10, v, 1, 2, 0.1f);
        EXPECT_NEAR(out, 2 - 2.4f * decay, 1e-5f);
        EXPECT_NEAR(v, 0.8f * decay, 1e-5f);
    }
    {
        // Moving fast just short of the target would overshoot: it stops on the target instead.
        float v = 50;
        EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, v, 1, Mathf::Infinity, 0.1f), 10.0f);
        EXPECT_EQ(v, 0.0f);
    }
    {
        // Same from above the target.
        float v = -50;
        EXPECT_EQ(Mathf::SmoothDamp(10.1f, 10, v, 1, Mathf::Infinity, 0.1f), 10.0f);
        EXPECT_EQ(v, 0.0f);
    }
    {
        // A paused frame sitting on the target keeps a finite velocity.
        float v = 0;
        EXPECT_EQ(Mathf::SmoothDamp(10, 10, v, 0.3f, Mathf::Infinity, 0.0f), 10.0f);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0f);
    }
    {
        // A paused frame elsewhere leaves both position and velocity as they were.
        float v = 1.5f;
        EXPECT_EQ(Mathf::SmoothDamp(3, 10, v, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
        EXPECT_EQ(v, 1.5f);
    }
    {
        // A zero smooth time snaps to the target without producing NaN.
        float v = 0;
        const float out = Mathf::SmoothDamp(0, 10, v, 0, Mathf::Infinity, 0.1f);
        EXPECT_NEAR(out, 10, 1e-3f);
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    float x = 0, v = 0, previous = 0;
    for (int frame = 0; frame < 600; ++frame) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(x, previous) << "frame " << frame;
        ASSERT_LE(x, 10.0f) << "frame " << frame;
        previous = x;
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // A bit over half way after one smooth time, per the critically damped curve
    // 1 - (1 + omega t) e^(-omega t) with omega t = 2: 1 - 3 e^-2 = 0.594.
    float y = 0, w = 0;
    for (int frame = 0; frame < 18; ++frame) {
        y = Mathf::SmoothDamp(y, 1, w, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    }
    EXPECT_NEAR(y, 0.594f, 0.01f);
}

TEST(ColorTest, LerpClampsT) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 2.0f), Color::red());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), -1.0f), Color::clear());
    const Color c = Color::Lerp(Color::blue(), Color(0, 0, 0, 0), 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.75f);
    EXPECT_FLOAT_EQ(c.a, 0.75f);
}

}  // namespace
}  // namespace oto
