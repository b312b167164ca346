#pragma once
// Small curve helpers shared by the car's force model.

namespace oto {

// The exponent of the bias curve costs a logarithm; a caller that asks with the same bias every step
// (the drive-force curve) keeps one of these so the logarithm runs only when the bias changes.
struct BiasLerpContext {
    float lastBias = -1.0f;  // the bias lastExponent was computed for; -1 = nothing cached yet
    float lastExponent = 1.0f;
};

struct CommonTools {
    // A 0..1 ramp bent by `bias` (0..1): 0.5 is the straight line, lower values sag (x^2 at 0.25),
    // higher values bulge (the mirror image). Applies to |x| and gives the result the sign of x.
    static float BiasedLerp(float x, float bias);
    static float BiasedLerp(float x, float bias, BiasLerpContext& context);

    // The bent ramp itself for t in 0..1: t^(-log2(b)), with the end points and b = 0, 0.5, 1 exact.
    static float BiasRaw(float t, float bias, BiasLerpContext* context);
};

}  // namespace oto
