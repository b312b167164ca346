/*
 * Bends a 0..1 ramp with a power curve and mirrors it for negative x. Both BiasedLerp overloads
 * share one helper, which hands BiasRaw a bias of at most 0.5.
 */
#include "game/vehicle/common_tools.h"

#include <cmath>

namespace oto {

float CommonTools::BiasRaw(float t, float bias, BiasLerpContext* context) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    if (bias <= 0.0f)
        return 0.0f;
    if (bias >= 1.0f)
        return 1.0f;
    if (bias == 0.5f)
        return t;
    float exponent;
    // An exact float match is enough, since the same bias comes back bit for bit.
    if (context && context->lastBias == bias) {
        exponent = context->lastExponent;
    } else {
        // -1.4427 = -1 / ln 2: the exponent is -log2(bias), so bias 0.25 gives t squared.
        exponent = std::log(bias) * -1.4427f;
        if (context) {
            context->lastBias = bias;
            context->lastExponent = exponent;
        }
    }
    return std::pow(t, exponent);
}

static float biasedLerp(float x, float bias, BiasLerpContext* context) {
    const float a = std::fabs(x);
    // Bias 0.75 at x 0.5 becomes 1 - BiasRaw(0.5, 0.25) = 0.75. The context therefore stores 0.25,
    // not 0.75.
    const float r = bias > 0.5f ? 1.0f - CommonTools::BiasRaw(1.0f - a, 1.0f - bias, context)
                                : CommonTools::BiasRaw(a, bias, context);
    return x < 0.0f ? -r : r;
}

float CommonTools::BiasedLerp(float x, float bias) {
    return biasedLerp(x, bias, nullptr);
}

float CommonTools::BiasedLerp(float x, float bias, BiasLerpContext& context) {
    return biasedLerp(x, bias, &context);
}

}  // namespace oto
