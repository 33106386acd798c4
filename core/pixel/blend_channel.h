// Per-channel blend maths: the division by 255 and the result of each separable blend mode for one colour
// channel. These are tiny pure functions on ints in 0 .. 255 so that row loops can inline and vectorise
// them; the pixel functions of core/blend.h are built from them.
//
// A mode is a type with
//   static int Weighted(int s, int d, int a)   the new channel for source s, destination d and weight a
// and, for the modes whose weighting is the plain mix, also
//   static int Channel(int s, int d)           the mode's result r before weighting,
// in which case Weighted is BlendMix(r, d, a). Weight 0 gives d and weight 255 gives r exactly, so a row
// loop may apply Weighted to every pixel without testing the weight first.
#pragma once

#include <algorithm>

#include "core/pixel/blend_table.h"

namespace vuvo {

// floor(x / 255) by shifts, for non-negative x. Exact for every x up to 65789, which covers any product of
// two bytes; soft light also applies it to larger values, where the shift form itself is meant.
constexpr int Div255(int x) { return (x + ((x + 1) >> 8) + 1) >> 8; }

// r laid over d with weight a (0 .. 255).
constexpr int BlendMix(int r, int d, int a) { return Div255(r * a + d * (255 - a)); }

template <class Mode>
struct MixedMode {
    static constexpr int Weighted(int s, int d, int a) { return BlendMix(Mode::Channel(s, d), d, a); }
};

struct BlendNormal : MixedMode<BlendNormal> {
    static constexpr int Channel(int s, int) { return s; }
};

// The weight scales the source inside the sum; there is no mix.
struct BlendAdd {
    static constexpr int Weighted(int s, int d, int a) { return std::min(255, d + Div255(s * a)); }
};
struct BlendSub {
    static constexpr int Weighted(int s, int d, int a) { return std::max(0, d - Div255(s * a)); }
};

struct BlendMultiply : MixedMode<BlendMultiply> {
    static constexpr int Channel(int s, int d) { return Div255(s * d); }
};

// 2sd / 255 stays below 65790, so the shift form gives the true quotient. The constant 511 (not 510) makes
// a black source over a white destination 254.
struct BlendOverlay : MixedMode<BlendOverlay> {
    static constexpr int Channel(int s, int d) {
        return d < 128 ? Div255(2 * s * d) : 255 - Div255((511 - 2 * d) * (255 - s));
    }
};

struct BlendScreen : MixedMode<BlendScreen> {
    static constexpr int Channel(int s, int d) { return 255 - Div255((255 - s) * (255 - d)); }
};

struct BlendLighten : MixedMode<BlendLighten> {
    static constexpr int Channel(int s, int d) { return std::max(s, d); }
};

struct BlendDarken : MixedMode<BlendDarken> {
    static constexpr int Channel(int s, int d) { return std::min(s, d); }
};

struct BlendDifference : MixedMode<BlendDifference> {
    static constexpr int Channel(int s, int d) { return s > d ? s - d : d - s; }
};

// True divisions: the divisor varies with the source.
struct BlendDodge : MixedMode<BlendDodge> {
    static constexpr int Channel(int s, int d) { return std::min(255, 256 * d / (256 - s)); }
};

struct BlendBurn : MixedMode<BlendBurn> {
    static constexpr int Channel(int s, int d) {
        int q = 256 * (255 - d) / (s + 1);
        return q > 255 ? 0 : 255 - q;
    }
};

// Dark sources darken along d^2, light ones lighten along sqrt(d). (255 - 2s) d^2 reaches 255^3, beyond the
// exact range of Div255; the shift form applied twice is the rule. The sum never exceeds 255.
struct BlendSoftLight : MixedMode<BlendSoftLight> {
    static constexpr int Channel(int s, int d) {
        return s < 128 ? Div255(2 * s * d) + Div255(Div255((255 - 2 * s) * d * d))
                       : Div255(2 * (255 - s) * d) + Div255((2 * s - 255) * gBltTable.sqrtTable[d]);
    }
};

struct BlendHardLight : MixedMode<BlendHardLight> {
    static constexpr int Channel(int s, int d) {
        return s < 128 ? Div255(2 * s * d) : 255 - Div255((510 - 2 * d) * (255 - s));
    }
};

}  // namespace vuvo
