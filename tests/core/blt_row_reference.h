// Reference blends for the row blit tests, written straight from the blending rules with no code shared
// with the engine (only the HCL colour conversions and the luminance, which the rules name). Pixels are
// plain uint32_t 0xAARRGGBB; every function returns the new destination.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/pixel/color_space.h"
#include "core/pixel/pixel.h"

namespace vuvo::ref {

// Exact for 0 to 65535, so for a product of two bytes: D(254) is 0, D(255) is 1 and D(65025) is
// 255. Above that it can fall one short: 255 * 255 * 255 gives 65024, not 65025. kSoft feeds it
// such products, so writing x / 255 instead would change results.
inline int D(int x) { return (x + ((x + 1) >> 8) + 1) >> 8; }                         // the shift form of x / 255
inline int Ch(uint32_t v, int k) { return static_cast<int>((v >> (8 * k)) & 0xFF); }  // 0 B, 1 G, 2 R, 3 A
inline int Alpha(uint32_t v) { return static_cast<int>(v >> 24); }
inline uint32_t Pack(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}
inline uint32_t WithAlpha(uint32_t v, int a) { return (v & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24); }
// Applies f(s, d) to blue, green and red; alpha a.
template <class F>
uint32_t PerChannel(uint32_t dst, uint32_t src, int a, F f) {
    return Pack(a, f(Ch(src, 2), Ch(dst, 2)), f(Ch(src, 1), Ch(dst, 1)), f(Ch(src, 0), Ch(dst, 0)));
}

// ---- Mode results r for one channel -------------------------------------------------------------------

enum class Mode {
    kNormal,
    kAdd,
    kSub,
    kMul,
    kOverlay,
    kScreen,
    kLight,
    kDark,
    kDiff,
    kDodge,
    kBurn,
    kSoft,
    kHard,
    // IsHsl tests m >= kHue, so these four must stay last and a new per-channel mode belongs above
    // this line.
    kHue,
    kSat,
    kColor,
    kLum
};

// Truncates: d = 64 gives 127.7, hence 127.
inline int SqrtByte(int d) { return static_cast<int>(std::sqrt(d / 255.0) * 255.0); }

// kAdd, kSub and the HSL modes have no case and return d; Plain computes add and subtract itself,
// and ModeDA computes add itself.
inline int ModeChannel(Mode m, int s, int d) {
    switch (m) {
        case Mode::kNormal: return s;
        case Mode::kMul: return D(s * d);
        // The factor 511 makes the halves meet: at d = 128 it is 255 * (255 - s), which returns s
        // exactly. For s = 100, d = 200: D(111 * 155) = 67, giving 188.
        case Mode::kOverlay: return d < 128 ? 2 * s * d / 255 : 255 - D((511 - 2 * d) * (255 - s));
        case Mode::kScreen: return 255 - D((255 - s) * (255 - d));
        case Mode::kLight: return std::max(s, d);
        case Mode::kDark: return std::min(s, d);
        case Mode::kDiff: return std::abs(s - d);
        // The divisor is at least 1, even for s = 255. There d = 1 already gives 256, which min
        // cuts to 255.
        case Mode::kDodge: return std::min(255, 256 * d / (256 - s));
        case Mode::kBurn: {
            // s + 1 keeps the divisor off zero. With s = 0 and d = 254, q is 256 and the channel
            // goes to 0; with s = 255 the result is d.
            const int q = 256 * (255 - d) / (s + 1);
            return q > 255 ? 0 : 255 - q;
        }
        case Mode::kSoft:
            return s < 128 ? 2 * s * d / 255 + D(D((255 - 2 * s) * d * d))
                           : 2 * (255 - s) * d / 255 + D((2 * s - 255) * SqrtByte(d));
        // Not quite kOverlay with s and d swapped: the factor is 510 and the division is a true
        // one. s = 200, d = 100 gives 189, where the swapped overlay gives 188.
        case Mode::kHard: return s < 128 ? 2 * s * d / 255 : 255 - (510 - 2 * d) * (255 - s) / 255;
        default: return d;
    }
}

inline bool IsHsl(Mode m) { return m >= Mode::kHue; }

// The HSL modes' colour, red, green, blue in r[2], r[1], r[0]; false when the hue test skips the pixel.
inline bool HslColour(Mode m, uint32_t dst, uint32_t src, bool testHue, int r[3]) {
    double dh, dc, dl, sh, sc, sl;
    RGB2HCL(TBpp32{dst}, &dh, &dc, &dl);
    RGB2HCL(TBpp32{src}, &sh, &sc, &sl);
    // Hue -1 marks a grey destination, which has no hue to replace. ModeDA passes testHue false
    // and ignores the answer, relying on r being filled.
    if (testHue && (m == Mode::kHue || m == Mode::kColor) && dh == -1.0) return false;
    double h = m == Mode::kHue || m == Mode::kColor ? sh : dh;
    double c = m == Mode::kSat || m == Mode::kColor ? sc : dc;
    double l = m == Mode::kLum ? sl : dl;
    HCL2RGB(h, c, l, &r[2], &r[1], &r[0]);
    // Pack does not mask its arguments, so a channel outside a byte would spill into its
    // neighbours.
    for (int k = 0; k < 3; ++k) r[k] = std::clamp(r[k], 0, 255);
    return true;
}

// ---- Plain modes: the destination keeps its alpha -----------------------------------------------------

inline uint32_t Plain(Mode m, uint32_t dst, uint32_t src, int o) {
    // Source alpha times opacity: 128 and 128 give 16384, hence 64.
    const int a = D(Alpha(src) * o);
    if (a == 0) return dst;
    // A shortcut with the same result: D(255 * d) is d, and mixing d with d leaves d.
    if (m == Mode::kMul && (src & 0xFFFFFF) == 0xFFFFFF) return dst;
    // The source is scaled before the addition and the sum is then capped: s = 200, a = 128, d =
    // 180 gives 180 + 100, hence 255. No mix with the destination follows.
    if (m == Mode::kAdd)
        return PerChannel(dst, src, Alpha(dst), [a](int s, int d) { return std::min(255, d + D(s * a)); });
    if (m == Mode::kSub)
        return PerChannel(dst, src, Alpha(dst), [a](int s, int d) { return std::max(0, d - D(s * a)); });
    int r[3];
    if (IsHsl(m)) {
        if (!HslColour(m, dst, src, true, r)) return dst;
    } else {
        for (int k = 0; k < 3; ++k) r[k] = ModeChannel(m, Ch(src, k), Ch(dst, k));
    }
    int out[3];
    for (int k = 0; k < 3; ++k) out[k] = a == 255 ? r[k] : D(r[k] * a + Ch(dst, k) * (255 - a));
    return Pack(Alpha(dst), out[2], out[1], out[0]);
}

// ---- Onto a possibly transparent destination ----------------------------------------------------------

inline uint32_t NormalDA(uint32_t dst, uint32_t src, int o) {
    // A is the source coverage on a scale of 65025, a the same on 255, b the destination alpha.
    // With source alpha 128, o = 255 and b = 128: A = 32640, a = 128, U = 48896, and the new alpha
    // is 191.
    const int A = Alpha(src) * o, a = D(A), b = Alpha(dst);
    const int U = A + 255 * b - a * b;
    if (U == 0) return dst;
    // W + A equals U exactly (16256 + 32640 = 48896), so the quotient below is a weighted mean. U
    // is 0 only when both pixels contribute nothing, which the return above keeps out of the
    // division.
    const int W = (255 - a) * b;
    return PerChannel(dst, src, D(U), [&](int s, int d) { return s == d ? d : (d * W + s * A) / U; });
}

inline uint32_t ModeDA(Mode m, uint32_t dst, uint32_t src, int o) {
    const int A = Alpha(src) * o, a = D(A), b = Alpha(dst);
    const int U = A + 255 * b - a * b;
    if (U == 0) return dst;
    int r[3];
    if (IsHsl(m)) HslColour(m, dst, src, false, r);
    for (int k = 0; k < 3; ++k) {
        const int s = Ch(src, k), d = Ch(dst, k);
        if (m == Mode::kAdd) {
            r[k] = std::min(255, d + D(a * s));
            continue;
        }
        if (!IsHsl(m)) r[k] = ModeChannel(m, s, d);
        // kAdd skips this through continue because it has already scaled s by a; mixing again
        // would apply the coverage twice.
        if (a < 255) r[k] = D(a * r[k] + d * (255 - a));
    }
    // e is the share of the mode result r against the plain composite n. For U = 48896 and b = 128
    // it is 192, then 96. With b = 0 it is 0, so the source colour arrives unblended; with b = 255
    // it is at least 255 and the mix is skipped.
    int e = (U + 510) >> 8;
    if (b != 255) e = D(e * b);
    if (e <= 254) {
        const int W = (255 - a) * b;
        for (int k = 0; k < 3; ++k) {
            const int n = (Ch(src, k) * A + Ch(dst, k) * W) / U;
            r[k] = D(n * (255 - e) + e * r[k]);
        }
    }
    return Pack(D(U), r[2], r[1], r[0]);
}

inline uint32_t InverseDA(uint32_t dst, uint32_t src, int o) {
    const int A = Alpha(src) * o, a = A / 255, dA = Alpha(dst);
    const int U = 255 * dA + A - a * dA;
    if (U == 0) return dst;
    // Dividing before multiplying can give less than the W of NormalDA: for A = 1, 65024 / 255 is
    // 254, not 255. The two are not interchangeable.
    const int W = (65025 - A) / 255 * dA;
    const int m = dA * (U / 255) / 255;
    return PerChannel(dst, src, U / 255, [&](int s, int d) {
        const int k = (255 - s) * a / 255;
        // Moves d towards 255 - d, fully for black and not at all for white. With s = 0, a = 255,
        // d = 200: k = 255 and y = 200 - 145 = 55.
        const int y = d + (k * (255 - 2 * d)) / 255;
        const int c = (d * W + s * A) / U;
        return (c * (255 - m) + y * m) / 255;
    });
}

// ---- The blend functions by name, for the rows that call them -------------------------------------------

inline uint32_t Set(uint32_t dst, uint32_t src, int o) { return Plain(Mode::kNormal, dst, src, o); }

// The modes of codes 7 .. 22 (11 excluded) and of their DA forms 38 .. 53 (42 excluded), by code.
inline Mode PlainModeOf(int code) {
    // The kNormal entry only fills the place of code 11 so that the later indexes line up: code 12
    // is index 5, kLight. The index is unchecked, so test IsPlainModeCode first.
    static const Mode kModes[] = {Mode::kAdd,  Mode::kMul,  Mode::kOverlay, Mode::kScreen, Mode::kNormal, Mode::kLight,
                                  Mode::kDark, Mode::kDiff, Mode::kDodge,   Mode::kBurn,   Mode::kSoft,   Mode::kHard,
                                  Mode::kHue,  Mode::kSat,  Mode::kColor,   Mode::kLum};
    return kModes[code - 7];
}
inline Mode DAModeOf(int code) {
    // Multiply and add stand in the opposite order from the plain table: 38 is kMul, 39 is kAdd.
    // kNormal fills the place of 42.
    static const Mode kModes[] = {Mode::kMul,  Mode::kAdd,  Mode::kOverlay, Mode::kScreen, Mode::kNormal, Mode::kLight,
                                  Mode::kDark, Mode::kDiff, Mode::kDodge,   Mode::kBurn,   Mode::kSoft,   Mode::kHard,
                                  Mode::kHue,  Mode::kSat,  Mode::kColor,   Mode::kLum};
    return kModes[code - 38];
}
inline bool IsPlainModeCode(int code) { return code >= 7 && code <= 22 && code != 11; }
inline bool IsDAModeCode(int code) { return code >= 38 && code <= 53 && code != 42; }

}  // namespace vuvo::ref
