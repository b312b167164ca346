// The car's closed formulas: the bias curve and its cache, balances, combined slip, the drive-force
// curve around top speed and the steering angle with its limit and assist.
#include <gtest/gtest.h>

#include <cmath>

#include "game/vehicle/common_tools.h"
#include "game/vehicle/vehicle_controller.h"

namespace oto {
namespace {

// Checks the vehicle's arithmetic against tables of inputs and hand-worked results, without a
// scene or a physics step. Static functions are called directly. For the others a bare
// VehicleController gets its settings and its measured state, such as m_speed, written into its
// fields, and then one method runs. Each table row uses a new controller or cache, so no row
// depends on the one before it; the cache test alone carries its context from call to call on
// purpose.
TEST(CommonTools, BiasedLerpBendsTheRampAndKeepsTheSign) {
    struct Case {
        float x, bias, expected;
    };
    // The curve is x raised to -log2(bias), with the sign of x put back. Bias 0.25 gives exponent
    // 2 and 0.5² = 0.25. Above 0.5 the curve is mirrored: bias 0.75 gives 1 - 0.5² = 0.75. Both x
    // and bias are clamped, so x = 2 gives 1 and bias -3 acts as 0.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f},     {0.5f, 0.25f, 0.25f},   {-0.5f, 0.25f, -0.25f}, {0.5f, 0.75f, 0.75f},
        {-0.5f, 0.75f, -0.75f}, {0.0f, 0.25f, 0.0f},    {1.0f, 0.25f, 1.0f},    {2.0f, 0.25f, 1.0f},
        {0.5f, 0.0f, 0.0f},     {0.5f, 1.0f, 1.0f},     {0.5f, -3.0f, 0.0f},    {0.5f, 4.0f, 1.0f},
        {-0.3f, 0.5f, -0.3f},   {0.5f, 0.125f, 0.125f},  // exponent 3
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CommonTools::BiasedLerp(c.x, c.bias), c.expected, 1e-4f)
            << "x " << c.x << " bias " << c.bias;
        // A new context for each case makes the cached version work out its exponent from an empty
        // cache.
        BiasLerpContext ctx;
        EXPECT_NEAR(CommonTools::BiasedLerp(c.x, c.bias, ctx), c.expected, 1e-4f) << "cached, x " << c.x;
    }
}

TEST(CommonTools, BiasExponentIsCachedPerBias) {
    BiasLerpContext ctx;
    // The start value lies outside the range of a bias, so the first call can't mistake an empty
    // cache for a hit.
    EXPECT_EQ(ctx.lastBias, -1.0f);
    CommonTools::BiasedLerp(0.5f, 0.25f, ctx);
    EXPECT_EQ(ctx.lastBias, 0.25f);
    EXPECT_NEAR(ctx.lastExponent, 2.0f, 1e-4f);
    // A bias above 0.5 works on the mirrored curve: its exponent is that of 1 - bias.
    CommonTools::BiasedLerp(0.5f, 0.75f, ctx);
    // The mirrored bias is 1 - 0.75 = 0.25, so 0.25 and 0.75 share one cache entry.
    EXPECT_EQ(ctx.lastBias, 0.25f);

    ctx.lastExponent = 3.0f;  // planted: an unchanged bias must reuse it without a new logarithm
    // With the planted exponent the result is 0.5³ = 0.125; a freshly computed one would give
    // 0.25.
    EXPECT_NEAR(CommonTools::BiasedLerp(0.5f, 0.25f, ctx), 0.125f, 1e-6f);
    CommonTools::BiasedLerp(0.5f, 0.2f, ctx);
    EXPECT_EQ(ctx.lastBias, 0.2f);
    // A changed bias must replace the planted exponent: -log2(0.2) is about 2.32.
    EXPECT_NEAR(ctx.lastExponent, -std::log(0.2f) / std::log(2.0f), 1e-3f);
}

TEST(VehicleFormulas, CombinedSlipWeighsSidewaysSlipByTheSlideDirection) {
    struct Case {
        Vector2 localVelocity, tireSlip;
        float expected;
    };
    // The sideways slip x is scaled by the sideways share of the motion. For velocity (3, 4) the
    // share is 3 / 5 = 0.6, so slip (2, 1) gives √(1² + (2 · 0.6)²), about 1.56. Near standstill
    // the direction means nothing, so no share is applied.
    const Case cases[] = {
        {{0, 0}, {3, 4}, 5.0f},
        {{0.005f, 0.0f}, {1, 1}, std::sqrt(2.0f)},  // below 0.01 m/s: plain length
        {{3, 4}, {2, 1}, std::sqrt(1.0f + 1.2f * 1.2f)},
        {{0, 10}, {5, 0.5f}, 0.5f},  // rolling straight: sideways slip does not count
        {{10, 0}, {5, 0.5f}, std::sqrt(0.25f + 25.0f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VehicleController::ComputeCombinedSlip(c.localVelocity, c.tireSlip), c.expected, 1e-5f);
}

TEST(VehicleFormulas, BalancesSplitBetweenTheAxles) {
    struct Case {
        float value, bias, ratio, balanced, ramp;
    };
    // Ratio 1 receives 2 · bias · value and ratio 0 receives 2 · (1 - bias) · value, so the two
    // sides add up to twice the value. With bias 0.25 that is 500 and 1500. The ramp version caps
    // each side at the value itself, which turns 1500 into 1000.
    const Case cases[] = {
        {1000, 0.5f, 1, 1000, 1000}, {1000, 0.5f, 0, 1000, 1000}, {1000, 1.0f, 1, 2000, 1000},
        {1000, 1.0f, 0, 0, 0},       {1000, 0.25f, 1, 500, 500},  {1000, 0.25f, 0, 1500, 1000},
        {1000, 0.0f, 1, 0, 0},       {1000, 0.0f, 0, 2000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VehicleController::GetBalancedValue(c.value, c.bias, c.ratio), c.balanced, 1e-3f)
            << "bias " << c.bias << " ratio " << c.ratio;
        EXPECT_NEAR(VehicleController::GetRampBalancedValue(c.value, c.bias, c.ratio), c.ramp, 1e-3f)
            << "bias " << c.bias << " ratio " << c.ratio;
    }
}

TEST(VehicleFormulas, DriveForceFollowsTheCurveAndHoldsBackAtTopSpeed) {
    struct Case {
        float forwardTop, speed, demanded, shape, expected;
        const char* why;
    };
    // At half of top speed the remaining share is 0.5; shape 0.25 bends it to 0.25, which leaves
    // 500 of 2000. Above top speed the holding force grows with the excess: at 30 with a top of 20
    // it is 10 / 20 of the maximum, -1000. A demand of -500 adds to that and gives -1500.
    const Case cases[] = {
        {20, 0, 1000, 0.5f, 1000, "from rest the full force is there"},
        {20, 10, 2000, 0.5f, 1000, "half top speed, linear curve: half the force"},
        {20, 10, 2000, 0.25f, 500, "a sagging curve gives less"},
        {20, 10, -2000, 0.5f, -2000, "against the motion: not shaped by the curve"},
        {20, 20, 2000, 0.5f, 0, "at top speed nothing more"},
        {20, 30, 2000, 0.5f, -1000, "above top speed the motor holds back"},
        {20, 50, 2000, 0.5f, -2000, "beyond twice top speed the holding force stays at max"},
        {20, 30, -2000, 0.5f, -2000, "opposed above top speed: sum clamped to max"},
        {20, 30, -500, 0.5f, -1500, "opposed above top speed: holding force plus demand"},
        {20, -5, -2000, 0.5f, -1000, "reversing uses the reverse top speed (10)"},
        {20, -15, -2000, 0.5f, 1000, "too fast backwards: held back forwards"},
        {20, -15, 500, 0.5f, 1500, "forward demand while too fast backwards"},
        {0, 0, 2000, 0.5f, 0, "top speed 0 (neutral) at a standstill: no force, no NaN"},
        {0, 3, 2000, 0.5f, -2000, "top speed 0 while rolling: full holding force"},
    };
    for (const Case& c : cases) {
        VehicleController vc;
        vc.maxSpeedForward = c.forwardTop;
        // The reverse limit is the same in every row and matters for the rows with negative speed:
        // at -15 the excess is 5 / 10, so half of the maximum pushes forwards.
        vc.maxSpeedReverse = 10;
        vc.forceCurveShape = c.shape;
        vc.m_speed = c.speed;
        // The second argument is the maximum force, and no expected result goes beyond it in
        // either direction.
        const float f = vc.ComputeDriveForce(c.demanded, 2000);
        EXPECT_TRUE(std::isfinite(f)) << c.why;
        EXPECT_NEAR(f, c.expected, 0.5f) << c.why;
    }
}

TEST(VehicleFormulas, SteeringAngleWithLimitAndAssist) {
    struct Case {
        float speed, speedAngle, input;
        bool limit, assist;
        float expected;
        const char* why;
    };
    const float asin03 = std::asin(0.3f) * Mathf::Rad2Deg;  // 17.46
    // The assist steers by half of the slide angle, scaled by its fade-in and by a speed factor.
    // At 2.5 degrees the fade is half, so 2.5 · 0.5 · 0.5 = 0.625. At 1.55 m/s the speed factor is
    // half, so -20 · 0.5 · 0.5 = -5. In the last row 35 + 10 is clamped to the full lock of 35.
    const Case cases[] = {
        {0, 0, 1, false, false, 35, "full lock"},
        {0, 0, 2, false, false, 35, "input beyond 1 is clamped by the angle"},
        {0, 0, -0.5f, false, false, -17.5f, "half left"},
        {20, 0, 1, true, false, asin03, "limited at 20 m/s with ratio 0.5"},
        {20, 0, -1, true, false, -asin03, "limited both ways"},
        {20, 25, 1, true, false, 25, "already sliding at 25 degrees: the limit opens to the slide"},
        {0.05f, 0, 1, true, false, 35, "no speed factor going forwards: the limit is 90 degrees"},
        {-5, 170, 1, true, false, 35, "reversing: the limit is the slide angle"},
        {1.55f, 0, 1, true, false, 35, "partial speed factor: quotient above 1, no limit"},
        {10, 10, 0, false, true, 5, "assist counter-steers into the slide"},
        {10, 2, 0, false, true, 0, "no assist up to 2 degrees"},
        {10, 2.5f, 0, false, true, 0.625f, "assist fades in above 2 degrees"},
        {0.1f, 30, 0, false, true, 0, "no assist at 0.1 m/s"},
        {1.55f, -20, 0, false, true, -5, "half speed factor, sliding left"},
        {10, 20, 1, false, true, 35, "assist cannot pass full lock"},
    };
    for (const Case& c : cases) {
        VehicleController vc;
        // Speed and slide angle are planted because no step runs here to measure them.
        vc.m_speed = c.speed;
        vc.m_speedAngle = c.speedAngle;
        vc.steerInput = c.input;
        vc.steeringLimit = c.limit;
        vc.steeringAssist = c.assist;
        vc.ComputeSteerAngle();
        EXPECT_NEAR(vc.steerAngle(), c.expected, 1e-3f) << c.why;
    }
}

TEST(VehicleFormulas, AuthoringFloorsRaiseOnlyTheGuardedValues) {
    VehicleController vc;
    vc.maxDriveSlip = vc.maxBrakeForce = vc.maxBrakeSlip = vc.maxHandbrakeSlip = -1;
    vc.maxDriveForce = vc.maxSpeedForward = vc.maxSpeedReverse = vc.aeroDrag = -1;
    vc.driveForceToMaxSlip = vc.brakeForceToMaxSlip = 0.5f;
    vc.aeroDownforce = -2;  // not guarded
    // Called by hand. Negative values rise to 0, while the two ToMaxSlip values have a floor of 1,
    // so their 0.5 becomes 1.
    vc.OnValidate();
    for (float v : {vc.maxDriveSlip, vc.maxBrakeForce, vc.maxBrakeSlip, vc.maxHandbrakeSlip, vc.maxDriveForce,
                    vc.maxSpeedForward, vc.maxSpeedReverse, vc.aeroDrag})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(vc.driveForceToMaxSlip, 1.0f);
    EXPECT_EQ(vc.brakeForceToMaxSlip, 1.0f);
    EXPECT_EQ(vc.aeroDownforce, -2.0f);
}

TEST(VehicleFormulas, RpmConversions) {
    // One turn a minute is 2π radians in 60 s, about 0.105 rad/s; the other way round, 1 rad/s is
    // about 9.55 rpm.
    EXPECT_NEAR(VehicleController::RpmToW, 2 * Mathf::PI / 60, 1e-7f);
    EXPECT_NEAR(VehicleController::WToRpm, 60 / (2 * Mathf::PI), 1e-5f);
    EXPECT_NEAR(VehicleController::RpmToW * VehicleController::WToRpm, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace oto
