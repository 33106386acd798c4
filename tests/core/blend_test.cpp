/*
 * Checks the pixel blend functions against slow reference formulas that work on plain integers.
 * Each entry of a constant table pairs a blend function with its reference, and the table-driven
 * tests run both on the same destination, source and opacity and compare whole 32-bit pixels. A
 * reference turns source alpha times opacity into a weight, applies a channel rule and packs the
 * result. The DA references also compute a combined alpha and mix the mode's colour with a normal
 * blend. The later tests pin single building blocks and hand-computed pixels. Tests share only
 * constants, so they can run in any order.
 */
#include "core/pixel/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/pixel/color_space.h"
#include "platform/random.h"

namespace vuvo {
namespace {

// ---- Reference blends, written straight from the rules with no shared code ----------------------------

int D(int x) { return (x + ((x + 1) >> 8) + 1) >> 8; }  // the shift form
// D and F agree from 0 to 65789, which covers every product of two bytes. They part above that: at
// 65790 D gives 257 and F gives 258. Swapping them is therefore not neutral in a rule that divides
// a larger product.
int F(int x) { return x / 255; }                       // a true truncating division
// The cast drops the fraction: 64 gives 127.75 and so 127, 1 gives 15.97 and so 15.
int SqrtByte(int d) { return static_cast<int>(std::sqrt(d / 255.0) * 255.0); }

// Shift 0 is blue, 8 is green and 16 is red. The loops below pass 8 * k, so index 0 of their
// arrays is blue, and they hand out[2] to Pack as red.
int Ch(uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }
int Alpha(uint32_t v) { return static_cast<int>(v >> 24); }
// Nothing is masked here, so each argument must already be 0 to 255. A larger value would spill
// into the channel above it.
uint32_t Pack(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

using ChannelRule = int (*)(int s, int d);
int RefNormal(int s, int) { return s; }
int RefMul(int s, int d) { return D(s * d); }
// The destination picks the branch. At d = 128 the factor 511 - 256 is 255, so the result is
// exactly s. At s = 0, d = 255 it is 255 - D(1 * 255) = 254.
int RefOverlay(int s, int d) { return d < 128 ? F(2 * s * d) : 255 - D((511 - 2 * d) * (255 - s)); }
int RefScreen(int s, int d) { return 255 - D((255 - s) * (255 - d)); }
int RefLight(int s, int d) { return std::max(s, d); }
int RefDark(int s, int d) { return std::min(s, d); }
int RefDiff(int s, int d) { return std::abs(s - d); }
// The divisor runs from 1 to 256 and so is never zero. Source 128 over 100 gives 25600 / 128 =
// 200; source 255 turns any nonzero d into at least 256, which is cut to 255.
int RefDodge(int s, int d) { return std::min(255, 256 * d / (256 - s)); }
int RefBurn(int s, int d) {
    // Adding 1 to s keeps the divisor above zero. With s = 0, d = 254 gives q = 256 and so black,
    // while d = 255 gives q = 0 and stays 255.
    int q = 256 * (255 - d) / (s + 1);
    return q > 255 ? 0 : 255 - q;
}
int RefSoftLight(int s, int d) {
    // The cube term can reach 255 * 255 * 255, beyond the range where D is an exact quotient, so
    // the two nested calls must stay as they are. For s = 0, d = 255 the inner call gives 65024
    // and the outer one 254, where true division would give 255.
    if (s < 128) return F(2 * s * d) + D(D((255 - 2 * s) * d * d));
    return F(2 * (255 - s) * d) + D((2 * s - 255) * SqrtByte(d));
}
// Here the source picks the branch, not the destination as in overlay, and the upper half uses 510
// instead of 511.
int RefHardLight(int s, int d) { return s < 128 ? F(2 * s * d) : 255 - F((510 - 2 * d) * (255 - s)); }

// Plain mode: weight a = D(sA * o); the result mixed by a; destination alpha kept.
uint32_t RefPlain(uint32_t dst, uint32_t src, int o, ChannelRule rule) {
    // The product is at most 65025, so this is an exact truncation. Faint sources vanish: alpha 1
    // at opacity 254 gives weight 0, at opacity 255 weight 1.
    int a = D(Alpha(src) * o);
    if (a == 0) return dst;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        int s = Ch(src, 8 * k), d = Ch(dst, 8 * k);
        int r = rule(s, d);
        // The shortcut agrees with the general formula, because D(r * 255) is r for every byte r.
        out[k] = a == 255 ? r : D(r * a + d * (255 - a));
    }
    return Pack(Alpha(dst), out[2], out[1], out[0]);
}

// Add and subtract do not fit RefPlain, since the source is weighted before the sum is clamped.
// With d = 100, s = 200 and a = 128, adding gives 100 + 100 = 200; clamping 300 to 255 first and
// then mixing would give 177.
uint32_t RefAddSub(uint32_t dst, uint32_t src, int o, bool add) {
    int a = D(Alpha(src) * o);
    if (a == 0) return dst;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        int s = Ch(src, 8 * k), d = Ch(dst, 8 * k);
        out[k] = add ? std::min(255, d + D(s * a)) : std::max(0, d - D(s * a));
    }
    return Pack(Alpha(dst), out[2], out[1], out[0]);
}

// The merge step of the DA modes; r holds the weighted mode results (blue, green, red).
uint32_t RefMerge(uint32_t dst, uint32_t src, int A, int a, int U, const int r[3]) {
    // U is the combined alpha times 255 and must not be zero, because it divides below; the
    // callers return early in that case.
    int b = Alpha(dst);
    // Here e becomes the share of the mode's colour. With both alphas 128 and full opacity, U is
    // 48896, e is 192 and then D(192 * 128) = 96, so the pixel takes 96 parts of the mode result
    // and 159 of the normal blend.
    int e = (U + 510) >> 8;
    if (b != 255) e = D(e * b);
    int out[3] = {r[0], r[1], r[2]};
    // Over an opaque destination U is 65025 to 65279, so e is 255 or 256 and the mode results
    // stand unmixed. With b below 255, e ends at 254 or less. With b = 0 it is 0, which leaves the
    // source colour.
    if (e <= 254) {
        int W = (255 - a) * b;
        for (int k = 0; k < 3; ++k) {
            // U equals A + W, so this is a weighted average and n stays a byte.
            int n = (Ch(src, 8 * k) * A + Ch(dst, 8 * k) * W) / U;
            out[k] = D(n * (255 - e) + e * r[k]);
        }
    }
    return Pack(D(U), out[2], out[1], out[0]);
}

uint32_t RefModeDA(uint32_t dst, uint32_t src, int o, ChannelRule rule, bool add) {
    int A = Alpha(src) * o, a = D(A), b = Alpha(dst);
    // The sum is zero only when A and b are both zero. If only A is zero, the steps below give
    // back the destination unchanged.
    int U = A + 255 * b - a * b;
    if (U == 0) return dst;
    int r[3];
    for (int k = 0; k < 3; ++k) {
        int s = Ch(src, 8 * k), d = Ch(dst, 8 * k);
        // The table passes a null rule together with add, so this branch has to come before any
        // use of rule.
        if (add) {
            r[k] = std::min(255, d + D(a * s));
        } else {
            r[k] = rule(s, d);
            // The result is weighted by the source here, before RefMerge mixes it again by the
            // destination's alpha.
            if (a < 255) r[k] = D(a * r[k] + d * (255 - a));
        }
    }
    return RefMerge(dst, src, A, a, U, r);
}

uint32_t RefNormalDA(uint32_t dst, uint32_t src, int o) {
    int A = Alpha(src) * o, a = D(A), b = Alpha(dst);
    int U = A + 255 * b - a * b;
    // The test is on U, not on a. Over a transparent destination a source with A from 1 to 254
    // still writes its colour, although the stored alpha is D(A) = 0.
    if (U == 0) return dst;
    int W = (255 - a) * b;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        int s = Ch(src, 8 * k), d = Ch(dst, 8 * k);
        // Equal channels need no division, as W + A is U. With both alphas 128 and full opacity,
        // source 255 over 0 gives 255 * 32640 / 48896 = 170.
        out[k] = s == d ? d : (d * W + s * A) / U;
    }
    return Pack(D(U), out[2], out[1], out[0]);
}

uint32_t RefInvDA(uint32_t dst, uint32_t src, int o) {
    int A = Alpha(src) * o, a = A / 255, dA = Alpha(dst);
    int U = 255 * dA + A - a * dA;
    if (U == 0) return dst;
    // Division comes before the multiplication, and its truncation counts. For A = 25600, a is 100
    // but (65025 - 25600) / 255 is 154, not 155, so W + A may fall short of U.
    int W = (65025 - A) / 255 * dA;
    // Here m is the share of the inverted colour: 255 over an opaque destination, 0 over a
    // transparent one, which leaves just the normal blend c.
    int m = dA * (U / 255) / 255;
    int out[3];
    for (int k = 0; k < 3; ++k) {
        int s = Ch(src, 8 * k), d = Ch(dst, 8 * k);
        int kk = (255 - s) * a / 255;
        // A black source at full weight gives kk = 255 and y = 255 - d; a white one gives kk = 0
        // and y = d. The product may be negative and C++ truncates toward zero: kk = 100 and d =
        // 200 give 200 - 56 = 144, where flooring would give 143.
        int y = d + (kk * (255 - 2 * d)) / 255;
        int c = (d * W + s * A) / U;
        out[k] = (c * (255 - m) + y * m) / 255;
    }
    return Pack(U / 255, out[2], out[1], out[0]);
}

// Each value names what is taken from the source; the remaining components come from the
// destination.
enum Hsl { kHue, kSat, kColor, kLum };
// The HCL components exchanged as the mode says; false when the hue test skips the pixel.
bool RefHslColour(Hsl mode, uint32_t dst, uint32_t src, bool testHue, int r[3]) {
    double dh, dc, dl, sh, sc, sl;
    RGB2HCL(Bpp32(dst), &dh, &dc, &dl);
    RGB2HCL(Bpp32(src), &sh, &sc, &sl);
    // A hue of exactly -1.0 marks a colour without hue. On this return r is left unset, so the
    // caller must not read it.
    if (testHue && (mode == kHue || mode == kColor) && dh == -1.0) return false;
    double h = (mode == kHue || mode == kColor) ? sh : dh;
    double c = (mode == kSat || mode == kColor) ? sc : dc;
    double l = mode == kLum ? sl : dl;
    // The outputs are passed in reverse so that r is ordered blue, green, red like the other
    // result arrays.
    HCL2RGB(h, c, l, &r[2], &r[1], &r[0]);
    return true;
}
uint32_t RefHsl(uint32_t dst, uint32_t src, int o, Hsl mode) {
    int a = D(Alpha(src) * o);
    int r[3];
    // The order matters: r is filled only when the weight is nonzero and the hue test passes, and
    // in the other cases the destination is returned before r is read.
    if (a == 0 || !RefHslColour(mode, dst, src, true, r)) return dst;
    int out[3];
    for (int k = 0; k < 3; ++k) out[k] = a == 255 ? r[k] : D(r[k] * a + Ch(dst, 8 * k) * (255 - a));
    return Pack(Alpha(dst), out[2], out[1], out[0]);
}
uint32_t RefHslDA(uint32_t dst, uint32_t src, int o, Hsl mode) {
    int A = Alpha(src) * o, a = D(A), b = Alpha(dst);
    int U = A + 255 * b - a * b;
    if (U == 0) return dst;
    int r[3];
    // The result can be ignored because testHue is false, so the call always fills r and a grey
    // destination is tinted.
    RefHslColour(mode, dst, src, false, r);
    for (int k = 0; k < 3; ++k)
        if (a < 255) r[k] = D(a * r[k] + Ch(dst, 8 * k) * (255 - a));
    return RefMerge(dst, src, A, a, U, r);
}

// ---- The table of functions and the pixel pairs they are checked on -----------------------------------

using BlendFn = void (*)(TBpp32*, const TBpp32*, unsigned char);
using RefFn = uint32_t (*)(uint32_t dst, uint32_t src, int o);

// PixelSet, PixelSetAdd and PixelSetSub also take TBpp8 pixels; the type of fn selects their
// TBpp32 form in the table.
struct Entry {
    const char* name;
    BlendFn fn;
    RefFn ref;
};

// The rule is a template argument, so each instance is a plain function that fits RefFn without
// any captured state.
template <ChannelRule rule>
uint32_t Plain(uint32_t d, uint32_t s, int o) {
    return RefPlain(d, s, o, rule);
}
template <ChannelRule rule>
uint32_t ModeDA(uint32_t d, uint32_t s, int o) {
    return RefModeDA(d, s, o, rule, false);
}
template <Hsl mode>
uint32_t HslPlain(uint32_t d, uint32_t s, int o) {
    return RefHsl(d, s, o, mode);
}
template <Hsl mode>
uint32_t HslDA(uint32_t d, uint32_t s, int o) {
    return RefHslDA(d, s, o, mode);
}
// White multiplies to D(255 * d) = d, so the destination stays the same at every weight.
uint32_t MulPlain(uint32_t d, uint32_t s, int o) {
    return (s & 0xFFFFFF) == 0xFFFFFF ? d : RefPlain(d, s, o, RefMul);
}

// Names matter beyond messages: a test below treats every entry whose name does not end in "DA" as
// a plain mode that keeps destination alpha.
const Entry kEntries[] = {
    {"PixelSet", PixelSet, Plain<RefNormal>},
    {"PixelSetAdd", PixelSetAdd, [](uint32_t d, uint32_t s, int o) { return RefAddSub(d, s, o, true); }},
    {"PixelSetSub", PixelSetSub, [](uint32_t d, uint32_t s, int o) { return RefAddSub(d, s, o, false); }},
    {"PixelSetMul", PixelSetMul, MulPlain},
    {"PixelSetOverlay", PixelSetOverlay, Plain<RefOverlay>},
    {"PixelSetScreen", PixelSetScreen, Plain<RefScreen>},
    {"PixelSetLight", PixelSetLight, Plain<RefLight>},
    {"PixelSetDark", PixelSetDark, Plain<RefDark>},
    {"PixelSetDiff", PixelSetDiff, Plain<RefDiff>},
    {"PixelSetDodge", PixelSetDodge, Plain<RefDodge>},
    {"PixelSetBurn", PixelSetBurn, Plain<RefBurn>},
    {"PixelSetSoftLight", PixelSetSoftLight, Plain<RefSoftLight>},
    {"PixelSetHardLight", PixelSetHardLight, Plain<RefHardLight>},
    {"PixelSetHslHue", PixelSetHslHue, HslPlain<kHue>},
    {"PixelSetHslSaturation", PixelSetHslSaturation, HslPlain<kSat>},
    {"PixelSetHslColor", PixelSetHslColor, HslPlain<kColor>},
    {"PixelSetHslLuminosity", PixelSetHslLuminosity, HslPlain<kLum>},
    {"PixelSetDA", PixelSetDA, RefNormalDA},
    {"PixelSetAddDA", PixelSetAddDA, [](uint32_t d, uint32_t s, int o) { return RefModeDA(d, s, o, nullptr, true); }},
    {"PixelSetMulDA", PixelSetMulDA, ModeDA<RefMul>},
    {"PixelSetOverlayDA", PixelSetOverlayDA, ModeDA<RefOverlay>},
    {"PixelSetScreenDA", PixelSetScreenDA, ModeDA<RefScreen>},
    {"PixelSetLightDA", PixelSetLightDA, ModeDA<RefLight>},
    {"PixelSetDarkDA", PixelSetDarkDA, ModeDA<RefDark>},
    {"PixelSetDiffDA", PixelSetDiffDA, ModeDA<RefDiff>},
    {"PixelSetDodgeDA", PixelSetDodgeDA, ModeDA<RefDodge>},
    {"PixelSetBurnDA", PixelSetBurnDA, ModeDA<RefBurn>},
    {"PixelSetSoftLightDA", PixelSetSoftLightDA, ModeDA<RefSoftLight>},
    {"PixelSetHardLightDA", PixelSetHardLightDA, ModeDA<RefHardLight>},
    {"PixelSetHslHueDA", PixelSetHslHueDA, HslDA<kHue>},
    {"PixelSetHslSaturationDA", PixelSetHslSaturationDA, HslDA<kSat>},
    {"PixelSetHslColorDA", PixelSetHslColorDA, HslDA<kColor>},
    {"PixelSetHslLuminosityDA", PixelSetHslLuminosityDA, HslDA<kLum>},
    {"PixelSetInvDA", PixelSetInvDA, RefInvDA},
};

// Transparent, opaque, half-way and off-by-one alphas; black, white, greys either side of 128 and colours
// whose channels sit on the rounding edges of the division by 255.
const uint32_t kPixels[] = {0x00000000, 0xFF000000, 0xFFFFFFFF, 0x00FFFFFF, 0xFF808080, 0x807F8081, 0x01FF0000,
                            0xFE00FF01, 0x40123456, 0xC0FEDCBA, 0xFF7F7F7F, 0x80800080, 0xFF01FF80, 0x7FFFFFFF};
// With 14 pixels on each side and 8 opacities, each function is checked on 1568 combinations.
const int kOpacities[] = {0, 1, 64, 127, 128, 200, 254, 255};

TEST(Blend, EveryFunctionMatchesItsRuleOnPixelPairs) {
    for (const Entry& e : kEntries) {
        int failures = 0;
        for (uint32_t d : kPixels) {
            for (uint32_t s : kPixels) {
                for (int o : kOpacities) {
                    TBpp32 dst{d};
                    const TBpp32 src{s};
                    e.fn(&dst, &src, static_cast<unsigned char>(o));
                    uint32_t want = e.ref(d, s, o);
                    // Mismatches past the third are counted but not printed. ADD_FAILURE does not
                    // stop the test, so one broken function cannot hide the next.
                    if (dst.c != want && ++failures <= 3) {
                        ADD_FAILURE() << e.name << " dst " << std::hex << d << " src " << s << std::dec << " o "
                                      << o << ": got " << std::hex << dst.c << " want " << want;
                    }
                }
            }
        }
    }
}

TEST(Blend, EveryFunctionMatchesItsRuleOnRandomPixels) {
    // The fixed seed makes a failure repeatable. All entries draw from this one generator, so
    // inserting an entry changes the pixels that later entries see.
    CRandom rng(12345);
    auto next32 = [&] {
        uint32_t v = static_cast<uint32_t>(rng.Next()) << 17 ^ static_cast<uint32_t>(rng.Next()) << 2 ^
                     static_cast<uint32_t>(rng.Next());
        // Bias alphas toward the special values 0 and 255.
        int pick = rng.Next() & 7;
        if (pick == 0) v &= 0x00FFFFFF;
        if (pick == 1) v |= 0xFF000000;
        return v;
    };
    for (const Entry& e : kEntries) {
        int failures = 0;
        for (int i = 0; i < 3000; ++i) {
            uint32_t d = next32(), s = next32();
            int o = rng.Next() & 0xFF;
            // Every fourth round forces full opacity, which random bytes would rarely hit.
            if ((i & 3) == 0) o = 255;
            TBpp32 dst{d};
            const TBpp32 src{s};
            e.fn(&dst, &src, static_cast<unsigned char>(o));
            uint32_t want = e.ref(d, s, o);
            if (dst.c != want && ++failures <= 3) {
                ADD_FAILURE() << e.name << " dst " << std::hex << d << " src " << s << std::dec << " o " << o
                              << ": got " << std::hex << dst.c << " want " << want;
            }
        }
    }
}

// The plain modes keep the destination alpha; with no weight they change nothing at all.
TEST(Blend, PlainModesKeepAlphaAndSkipZeroWeight) {
    for (const Entry& e : kEntries) {
        std::string name = e.name;
        if (name.ends_with("DA")) continue;
        for (uint32_t d : kPixels) {
            for (uint32_t s : kPixels) {
                TBpp32 dst{d};
                const TBpp32 src{s};
                e.fn(&dst, &src, 0);
                EXPECT_EQ(dst.c, d) << name;
                // Full opacity with a source alpha of 0 reaches weight 0 by the other factor. The
                // two calls so far must leave dst equal to d, which lets the third one reuse it.
                const TBpp32 clear{s & 0x00FFFFFF};
                e.fn(&dst, &clear, 255);
                EXPECT_EQ(dst.c, d) << name;
                e.fn(&dst, &src, 200);
                EXPECT_EQ(dst.A(), Alpha(d)) << name;
            }
        }
    }
}

TEST(Blend, DivisionBy255) {
    // The bound is the last exact value: 65789 + 256 + 1 = 66046, shifted by 8, is 257, the true
    // quotient. One more already gives 257 instead of 258.
    for (int x = 0; x <= 65789; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
    EXPECT_EQ(Div255(65025), 255);
    EXPECT_EQ(Div255(255 * 255 * 255), 65024);  // the shift form, not the quotient 65025
}

TEST(Blend, SquareRootTable) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(gBltTable.sqrtTable[i], static_cast<int>(std::sqrt(i / 255.0) * 255.0)) << i;
    }
    EXPECT_EQ(gBltTable.sqrtTable[0], 0);
    EXPECT_EQ(gBltTable.sqrtTable[1], 15);
    EXPECT_EQ(gBltTable.sqrtTable[64], 127);
    EXPECT_EQ(gBltTable.sqrtTable[255], 255);
}

// Every separable mode stays a byte for all source and destination values, at every weight.
template <class Mode>
void ExpectByteRange(const char* name) {
    for (int s = 0; s < 256; ++s) {
        for (int d = 0; d < 256; ++d) {
            for (int a : {0, 1, 128, 254, 255}) {
                // Weighted takes the channel weight directly, so weight 0 has to return d by
                // arithmetic alone. BlendPixel with weight 0 is tested for the same property
                // further down.
                int r = Mode::Weighted(s, d, a);
                ASSERT_TRUE(r >= 0 && r <= 255) << name << " s " << s << " d " << d << " a " << a << " -> " << r;
                if (a == 0) {
                    ASSERT_EQ(r, d) << name;
                }
            }
        }
    }
}
TEST(Blend, ChannelResultsStayBytes) {
    ExpectByteRange<BlendNormal>("normal");
    ExpectByteRange<BlendAdd>("add");
    ExpectByteRange<BlendSub>("sub");
    ExpectByteRange<BlendMultiply>("multiply");
    ExpectByteRange<BlendOverlay>("overlay");
    ExpectByteRange<BlendScreen>("screen");
    ExpectByteRange<BlendLighten>("lighten");
    ExpectByteRange<BlendDarken>("darken");
    ExpectByteRange<BlendDifference>("difference");
    ExpectByteRange<BlendDodge>("dodge");
    ExpectByteRange<BlendBurn>("burn");
    ExpectByteRange<BlendSoftLight>("soft light");
    ExpectByteRange<BlendHardLight>("hard light");
}

TEST(Blend, ChannelSpotValues) {
    EXPECT_EQ(BlendOverlay::Channel(0, 255), 254);  // 511, not 510
    EXPECT_EQ(BlendHardLight::Channel(0, 255), 0);
    EXPECT_EQ(BlendSoftLight::Channel(0, 255), 254);
    EXPECT_EQ(BlendDodge::Channel(255, 0), 0);
    EXPECT_EQ(BlendDodge::Channel(255, 1), 255);
    EXPECT_EQ(BlendDodge::Channel(128, 100), 200);
    // The loop stops at 254 because 255 is the one destination that a black source leaves white.
    for (int d = 0; d < 255; ++d) EXPECT_EQ(BlendBurn::Channel(0, d), 0) << d;
    EXPECT_EQ(BlendBurn::Channel(0, 255), 255);
    EXPECT_EQ(BlendBurn::Channel(255, 0), 0);  // q = 255
    EXPECT_EQ(BlendBurn::Channel(255, 1), 1);
    EXPECT_EQ(BlendScreen::Channel(255, 3), 255);
    EXPECT_EQ(BlendMultiply::Channel(255, 77), 77);
}

TEST(Blend, NormalBlendCases) {
    TBpp32 dst{0x00123456};
    const TBpp32 opaque{0xFFABCDEF};
    PixelSet(&dst, &opaque, 255);
    EXPECT_EQ(dst.c, 0x00ABCDEFu);  // colour copied, transparent alpha kept

    dst = TBpp32{0x80000000};
    const TBpp32 half{0x80FF00FF};
    PixelSet(&dst, &half, 255);  // weight D(128 * 255) = 128
    EXPECT_EQ(dst.c, Pack(0x80, 128, 0, 128));
}

TEST(Blend, NormalOntoTransparentOrOpaque) {
    TBpp32 dst{0x00123456};
    const TBpp32 src{0x80FF8040};
    // A transparent destination adds nothing to the colour average, so the source colour arrives
    // unrounded with alpha D(25600) = 100.
    PixelSetDA(&dst, &src, 200);
    EXPECT_EQ(dst.c, Pack(D(128 * 200), 0xFF, 0x80, 0x40));

    // Over an opaque destination an opaque source at any opacity is the plain normal blend, alpha 255.
    for (int o : {1, 77, 128, 254, 255}) {
        // With source alpha 255, A is 255 * o and U is 65025, so the DA fraction reduces to the
        // plain one and both truncate alike.
        TBpp32 a{0xFF204060}, b{0xFF204060};
        const TBpp32 s{0xFFF0A010};
        PixelSetDA(&a, &s, static_cast<unsigned char>(o));
        PixelSet(&b, &s, static_cast<unsigned char>(o));
        EXPECT_EQ(a.c, b.c) << o;
    }

    TBpp32 clear{0x00FFFFFF};
    const TBpp32 none{0x00000000};
    PixelSetDA(&clear, &none, 255);
    EXPECT_EQ(clear.c, 0x00FFFFFFu);  // both transparent: unchanged
}

// Over an opaque destination a DA mode gives the plain mode's colour; over a transparent one the source.
TEST(Blend, ModesOntoOpaqueAndTransparentDestinations) {
    const std::pair<BlendFn, BlendFn> pairs[] = {
        {PixelSetMulDA, PixelSetMul},         {PixelSetOverlayDA, PixelSetOverlay},
        {PixelSetScreenDA, PixelSetScreen},   {PixelSetLightDA, PixelSetLight},
        {PixelSetDarkDA, PixelSetDark},       {PixelSetDiffDA, PixelSetDiff},
        {PixelSetDodgeDA, PixelSetDodge},     {PixelSetBurnDA, PixelSetBurn},
        {PixelSetSoftLightDA, PixelSetSoftLight}, {PixelSetHardLightDA, PixelSetHardLight},
        {PixelSetAddDA, PixelSetAdd},         {PixelSetHslSaturationDA, PixelSetHslSaturation},
        {PixelSetHslLuminosityDA, PixelSetHslLuminosity},
    };
    // The source is opaque and used at full opacity, so over transparency the normal part alone
    // decides the pixel and the mode has no effect.
    const TBpp32 src{0xFF3080C0};
    for (auto [da, plain] : pairs) {
        TBpp32 a{0xFF906030}, b{0xFF906030};
        da(&a, &src, 255);
        plain(&b, &src, 255);
        EXPECT_EQ(a.c, b.c);
        TBpp32 t{0x00906030};
        da(&t, &src, 255);
        EXPECT_EQ(t.c, src.c);
    }
}

// MergeOpDA hands its results back through its arguments as well as writing the pixel.
TEST(Blend, MergeOpDAReportsItsResults) {
    TBpp32 dst{0x60204080};
    const TBpp32 src{0xC0F00010};
    const uint32_t d0 = dst.c;
    // The numbers reach the real mixing path: A = 192 * 200 = 38400, weight 150, and a union of
    // 38400 + 24480 - 14400 = 48480, which gives alpha 190.
    int dstAlpha = dst.A(), srcAlpha255 = src.A() * 200, weight = Div255(srcAlpha255);
    int union255 = srcAlpha255 + 255 * dstAlpha - weight * dstAlpha;
    int red = 11, green = 22, blue = 33;
    const int r[3] = {blue, green, red};
    // The expected pixel must be computed before the call, since MergeOpDA overwrites union255 and
    // the three colours. Note that r is ordered blue first, while the call takes red first.
    const uint32_t want = RefMerge(d0, src.c, srcAlpha255, weight, union255, r);
    MergeOpDA(dstAlpha, weight, srcAlpha255, union255, red, green, blue, &dst, &src);
    EXPECT_EQ(dst.c, want);
    EXPECT_EQ(union255, dst.A());
    EXPECT_EQ(red, dst.R());
    EXPECT_EQ(green, dst.G());
    EXPECT_EQ(blue, dst.B());
}

TEST(Blend, HueAndColourSkipDestinationsWithoutHue) {
    const TBpp32 src{0xFF20C040};
    for (uint32_t grey : {0xFF000000u, 0xFFFFFFFFu, 0xFF808080u, 0x80404040u}) {
        for (BlendFn fn : {PixelSetHslHue, PixelSetHslColor}) {
            TBpp32 dst{grey};
            fn(&dst, &src, 255);
            EXPECT_EQ(dst.c, grey);
        }
    }
    // The DA forms tint a grey.
    TBpp32 dst{0xFF808080};
    PixelSetHslColorDA(&dst, &src, 255);
    EXPECT_NE(dst.c, 0xFF808080u);
    EXPECT_GT(dst.G(), dst.R());
    // Saturation and luminosity work on a grey destination.
    dst = TBpp32{0xFF000000};
    // Black has no hue, so taking over the source's lightness must give a grey; the tolerance of 1
    // allows for rounding.
    PixelSetHslLuminosity(&dst, &src, 255);
    int h, c, l;
    RGB2HCL_INT(src, &h, &c, &l);
    EXPECT_EQ(dst.R(), dst.G());
    EXPECT_NEAR(dst.R(), l, 1);
}

TEST(Blend, InverseOntoPossiblyTransparent) {
    TBpp32 dst{0xFF00FF40};
    const TBpp32 black{0xFF000000};
    PixelSetInvDA(&dst, &black, 255);
    EXPECT_EQ(dst.c, 0xFFFF00BFu);  // black inverts an opaque destination fully
    dst = TBpp32{0xFF00FF40};
    const TBpp32 white{0xFFFFFFFF};
    PixelSetInvDA(&dst, &white, 255);
    EXPECT_EQ(dst.c, 0xFF00FF40u);  // white leaves it
    dst = TBpp32{0x00000000};
    const TBpp32 none{0x00123456};
    PixelSetInvDA(&dst, &none, 255);
    EXPECT_EQ(dst.c, 0x00000000u);
}

// A TBpp8 has no alpha, so the opacity itself is the weight. In the third case (200 * 128 + 100 *
// 127) / 255 gives 150, and the weighted source of 100 gives 200 when added and 0 when subtracted.
TEST(Blend, EightBit) {
    struct Case {
        int d, s, o, set, add, sub;
    };
    const Case cases[] = {
        {10, 200, 0, 10, 10, 10},    {10, 200, 255, 200, 210, 0},      {100, 200, 128, 150, 200, 0},
        {250, 200, 255, 200, 255, 50}, {0, 255, 1, 1, 1, 0},            {255, 0, 128, 127, 255, 255},
        {77, 77, 200, 77, 137, 17},
    };
    for (const Case& c : cases) {
        TBpp8 d{static_cast<uint8_t>(c.d)};
        const TBpp8 s{static_cast<uint8_t>(c.s)};
        // The functions write in place, so r is reset from d before each one.
        TBpp8 r = d;
        PixelSet(&r, &s, static_cast<unsigned char>(c.o));
        EXPECT_EQ(r.c, c.set) << c.d << " " << c.s << " " << c.o;
        r = d;
        PixelSetAdd(&r, &s, static_cast<unsigned char>(c.o));
        EXPECT_EQ(r.c, c.add) << c.d << " " << c.s << " " << c.o;
        r = d;
        PixelSetSub(&r, &s, static_cast<unsigned char>(c.o));
        EXPECT_EQ(r.c, c.sub) << c.d << " " << c.s << " " << c.o;
    }
    for (int d = 0; d < 256; d += 5) {
        for (int s = 0; s < 256; s += 3) {
            for (int o = 0; o < 256; o += 7) {
                TBpp8 r{static_cast<uint8_t>(d)};
                const TBpp8 sv{static_cast<uint8_t>(s)};
                PixelSet(&r, &sv, static_cast<unsigned char>(o));
                int want = o == 0 ? d : o == 255 ? s : (s * o + d * (255 - o)) / 255;
                ASSERT_EQ(r.c, want);
            }
        }
    }
}

TEST(Blend, Average2x2) {
    // Rows of three pixels: the block is columns 0 and 1 of both rows.
    auto avg = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The third column holds a marker colour that would disturb the average if the function
        // stepped outside the block; 3 is the row length in pixels.
        TBpp32 px[6] = {TBpp32{a}, TBpp32{b}, TBpp32{0xDEADBEEF}, TBpp32{c}, TBpp32{d}, TBpp32{0xDEADBEEF}};
        return PixelGetAverage2x2(px, 3).c;
    };
    EXPECT_EQ(avg(0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF), 0u);
    // Transparent pixels carry no colour weight, so white stays white while alpha becomes 255 >> 2
    // = 63.
    EXPECT_EQ(avg(0xFFFFFFFF, 0, 0, 0), 0x3FFFFFFFu);
    EXPECT_EQ(avg(0xFF000000, 0xFF000003, 0xFF000000, 0xFF0000FF), 0xFF000040u);  // (3 + 255) >> 2
    // Alpha weights: 255 of red 200 and 85 of red 40 -> (200 * 255 + 40 * 85) / 340 = 160, alpha 340 >> 2.
    EXPECT_EQ(avg(0xFFC80000, 0x55280000, 0x00FF0000, 0x00FF0000), Pack(85, 160, 0, 0));

    TBpp8 g[4] = {TBpp8{1}, TBpp8{2}, TBpp8{3}, TBpp8{255}};
    EXPECT_EQ(PixelGetAverage2x2(g, 2).c, (1 + 2 + 3 + 255) >> 2);
}

// Row loops may call the pure form for every pixel without testing the weight: it must agree with the
// in-place functions, weight 0 included.
TEST(Blend, PureFormAgreesWithInPlaceFunctions) {
    CRandom rng(7);
    for (int i = 0; i < 2000; ++i) {
        TBpp32 d{static_cast<uint32_t>(rng.Next()) << 17 ^ static_cast<uint32_t>(rng.Next())};
        TBpp32 s{static_cast<uint32_t>(rng.Next()) << 17 ^ static_cast<uint32_t>(rng.Next()) << 3};
        auto o = static_cast<unsigned char>(rng.Next() & 0xFF);
        // The pure form takes the finished weight, whereas the in-place functions take the opacity
        // and derive the weight themselves.
        int a = Div255(s.A() * o);
        TBpp32 x = d;
        PixelSet(&x, &s, o);
        EXPECT_EQ(BlendPixel<BlendNormal>(d, s, a), x);
        x = d;
        PixelSetSoftLight(&x, &s, o);
        EXPECT_EQ(BlendPixel<BlendSoftLight>(d, s, a), x);
        x = d;
        PixelSetMul(&x, &s, o);
        EXPECT_EQ(BlendPixel<BlendMultiply>(d, s, a), x);
        EXPECT_EQ(BlendPixel<BlendBurn>(d, s, 0), d);
    }
}

}  // namespace
}  // namespace vuvo
