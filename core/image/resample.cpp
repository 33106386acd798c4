// The cubic kernel of the bicubic sample.
#include "core/image/resample.h"

#include <algorithm>
#include <cmath>

namespace vuvo {

namespace {

// Keys cubic with a = -0.75 at absolute distance d.
float Keys(float d) {
    d = std::fabs(d);
    // Both pieces are 0 at d = 1, and the kernel is 1 at d = 0, so t = 0 gives back s1 itself.
    if (d <= 1.0f) return 1.25f * d * d * d - 2.25f * d * d + 1.0f;
    if (d <= 2.0f) return -0.75f * d * d * d + 3.75f * d * d - 6.0f * d + 3.0f;
    return 0.0f;
}

struct TCubicWeights {
    float w0, w1, w2, w3;
};

// At t = 0.5 the weights are -0.09375, 0.59375, 0.59375, -0.09375: they sum to 1, but the outer
// pair is negative.
TCubicWeights CubicWeights(float t) { return {Keys(1.0f + t), Keys(t), Keys(1.0f - t), Keys(2.0f - t)}; }

// trunc(v + 0.45): the float nearest to 0.45, then truncation towards zero.
int RoundCubic(float v) { return static_cast<int>(v + 0.45f); }

// Negative weights can overshoot: samples 0, 255, 255, 0 at t = 0.5 give 303, which is brought
// back to 255 and so fits a byte.
int Clamp4(int v, int a, int b, int c, int d) {
    return std::clamp(v, std::min({a, b, c, d}), std::max({a, b, c, d}));
}

}  // namespace

TBpp8 CBicubicFloat::Get4(TBpp8 s0, TBpp8 s1, TBpp8 s2, TBpp8 s3, float t) {
    if (s0 == s1 && s1 == s2 && s2 == s3) return s0;
    const TCubicWeights w = CubicWeights(t);
    const int v = RoundCubic(w.w0 * s0.c + w.w1 * s1.c + w.w2 * s2.c + w.w3 * s3.c);
    return TBpp8{static_cast<uint8_t>(Clamp4(v, s0.c, s1.c, s2.c, s3.c))};
}

TBpp32 CBicubicFloat::Get4(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, float t) {
    if (s0 == s1 && s1 == s2 && s2 == s3) return s0;
    const TCubicWeights w = CubicWeights(t);
    const TBpp32 s[4] = {s0, s1, s2, s3};
    auto channel = [&](int i, int k) { return static_cast<int>((s[i].c >> (8 * k)) & 0xFF); };
    int out[4];
    // Each alpha is at most 255, so the sum reaches 1020 only when all four are opaque.
    if (s0.A() + s1.A() + s2.A() + s3.A() == 1020) {
        for (int k = 0; k < 3; ++k)
            out[k] = RoundCubic(w.w0 * channel(0, k) + w.w1 * channel(1, k) + w.w2 * channel(2, k) +
                                w.w3 * channel(3, k));
        out[3] = 255;
    } else {
        // Colours weighted by alpha, so that transparent samples add no colour.
        const float a0 = w.w0 * s0.A(), a1 = w.w1 * s1.A(), a2 = w.w2 * s2.A(), a3 = w.w3 * s3.A();
        const int alpha = RoundCubic(a0 + a1 + a2 + a3);
        for (int k = 0; k < 3; ++k) {
            const int sum = RoundCubic(a0 * channel(0, k) + a1 * channel(1, k) + a2 * channel(2, k) +
                                       a3 * channel(3, k));
            // Dividing takes the alpha factor out again: alphas 0, 0, 255, 255 with colour 200 in
            // the opaque pair at t = 0.5 give 25500 / 127 = 200.
            out[k] = alpha != 0 ? sum / alpha : sum;
        }
        out[3] = alpha;
    }
    uint32_t c = 0;
    for (int k = 0; k < 4; ++k) {
        // The clamp must come before packing: a negative or too large value would spill into the
        // bits of other channels.
        const int v = Clamp4(out[k], channel(0, k), channel(1, k), channel(2, k), channel(3, k));
        c |= static_cast<uint32_t>(v) << (8 * k);
    }
    return TBpp32{c};
}

}  // namespace vuvo
