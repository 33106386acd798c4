// The vectorised row loops against the plain ones: seeded random rows, with many transparent and opaque
// pixels (scattered and in runs), coverage 0 and 255 and opacities 0 and 255 mixed in, must come out
// byte for byte the same.
//
// The AVX-512 kit comes first: it silences a warning of the intrinsic headers, which must not be read before.
#include "core/blit/blt_row_avx512_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/pixel/blend_channel.h"
#include "core/blit/blt_row.h"
#include "core/blit/blt_row_avx2.h"
#include "core/blit/blt_row_paths.h"
#include "core/image/palette.h"
#include "core/pixel/color_space.h"
#include "tests/core/blt_forms.h"

namespace vuvo {
namespace {

// A private generator so the rows do not depend on other tests' draws.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // 0 or 255 half of the time, else any byte.
    int Byte() {
        const int k = Below(8);
        if (k < 2) return 0;
        if (k < 4) return 255;
        if (k == 4) return Below(2) ? 1 : 254;
        return Below(256);
    }

private:
    uint32_t s_;
};

uint32_t RandomPixel(Rng& rng) {
    auto ch = [&] { return static_cast<uint32_t>(rng.Below(4) == 0 ? rng.Byte() : rng.Below(256)); };
    return ch() | ch() << 8 | ch() << 16 | static_cast<uint32_t>(rng.Byte()) << 24;
}

// A row of pixels, either scattered or in runs of one alpha class (transparent, opaque, partial, mixed),
// so that whole vector blocks of one class occur as they do in images.
std::vector<uint32_t> RandomRow32(Rng& rng, int n) {
    std::vector<uint32_t> row;
    const bool runs = rng.Below(2) == 0;
    while (static_cast<int>(row.size()) < n) {
        const int kind = runs ? rng.Below(4) : 3;
        const int length = runs ? 1 + rng.Below(40) : n;
        for (int i = 0; i < length && static_cast<int>(row.size()) < n; ++i) {
            const uint32_t p = RandomPixel(rng);
            if (kind == 0) row.push_back(rng.Below(2) ? 0 : p & 0x00FFFFFFu);
            if (kind == 1) row.push_back(p | 0xFF000000u);
            if (kind == 2) row.push_back((p & 0x00FFFFFFu) | static_cast<uint32_t>(1 + rng.Below(254)) << 24);
            if (kind == 3) row.push_back(p);
        }
    }
    return row;
}

template <class P>
std::vector<P> Pixels32(Rng& rng, int n) {
    std::vector<P> v(n);
    const std::vector<uint32_t> row = RandomRow32(rng, n);
    for (int i = 0; i < n; ++i) v[i].c = row[i];
    return v;
}
template <class P>
std::vector<P> Values8(Rng& rng, int n) {
    std::vector<P> v(n);
    const std::vector<uint32_t> row = RandomRow32(rng, n);
    for (int i = 0; i < n; ++i) v[i].c = static_cast<uint8_t>(row[i] >> 24);
    return v;
}

// The first pixel where two results differ, with its inputs; "" when they agree.
std::string FirstDifference(const std::vector<TBpp32>& src, const std::vector<TBpp32>& dst,
                            const std::vector<TBpp32>& plain, const std::vector<TBpp32>& fast) {
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i].c != fast[i].c) {
            char text[120];
            std::snprintf(text, sizeof text, "pixel %zu: src %08x dst %08x, plain %08x, fast %08x", i,
                          i < src.size() ? src[i].c : 0u, dst[i].c, plain[i].c, fast[i].c);
            return text;
        }
    return "";
}

// Without the vector unit the fast loops are the plain ones, and comparing them would prove nothing.
const char* const kNoFastLoops = "no AVX2 here: the fast loops fall back to the plain ones, nothing to compare";

// Row lengths around the block sizes, and a long one.
const int kLengths[] = {1, 7, 8, 15, 16, 17, 31, 33, 64, 100, 517, 1200};
const int kFastOpacities[] = {0, 255, 1, 128, 254, -1};  // -1: a random opacity per row

struct Case {
    int code;
    int opacity;
    int length;
    uint32_t seed;
};

std::string Describe(const Case& c) {
    return "code " + std::to_string(c.code) + " opacity " + std::to_string(c.opacity) + " length " +
           std::to_string(c.length) + " seed " + std::to_string(c.seed);
}

template <class F>
void ForEachCase(F f) {
    uint32_t seed = 1;
    for (int code = -1; code <= kBltTypeCount; ++code)
        for (int o : kFastOpacities)
            for (int length : kLengths) {
                Rng rng(seed);
                f(Case{code, o < 0 ? rng.Below(256) : o, length, seed}, rng);
                ++seed;
            }
}

#ifdef PIMOLA_BLT_AVX2
// The vector divisions against plain integer division, over every input the loops can give them.
PIMOLA_AVX2 void VectorQuotients(std::vector<int>& div255, std::vector<int>& quotient) {
    for (int x = 0; x < 65536; x += 16) {
        alignas(32) uint16_t in[16], out[16];
        for (int k = 0; k < 16; ++k) in[k] = static_cast<uint16_t>(x + k);
        const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(in));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out), avx2::Div255(v));
        for (int k = 0; k < 16; ++k) div255[x + k] = out[k];
    }
    for (int d = 0; d < 256; ++d)
        for (int s = 0; s < 256; s += 16) {
            alignas(32) uint16_t n[16], q[16], out[16];
            for (int k = 0; k < 16; ++k) {
                n[k] = static_cast<uint16_t>(256 * d);
                q[k] = static_cast<uint16_t>(256 - s - k);
            }
            const __m256i r = avx2::Quotient(_mm256_load_si256(reinterpret_cast<const __m256i*>(n)),
                                             _mm256_load_si256(reinterpret_cast<const __m256i*>(q)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out), r);
            for (int k = 0; k < 16; ++k) quotient[d * 256 + s + k] = out[k];
        }
}

// The one-division composite against the integer composite of a union: every destination alpha b with
// every source weight A = 255 sA (opacity 255) and with every A at all for the extreme alphas b, each
// over colour pairs with the largest differences both ways and the integral cases they bring.
PIMOLA_AVX2 int CompositeShareMismatches(int A, int b) {
    static const uint16_t kS[16] = {0, 255, 255, 0, 1, 254, 128, 127, 200, 13, 77, 255, 0, 100, 3, 250};
    static const uint16_t kD[16] = {255, 0, 254, 1, 0, 255, 127, 128, 13, 200, 78, 255, 0, 99, 252, 5};
    const int W = (255 - A / 255) * b, U = A + W;
    const avx2::Share f =
        avx2::MakeShare(_mm256_set1_epi16(static_cast<short>(A)), _mm256_set1_epi16(static_cast<short>(U)));
    alignas(32) uint16_t out[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(out),
                       avx2::CompositeShare(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(kS)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kD)), f));
    int bad = 0;
    for (int k = 0; k < 16; ++k)
        if (out[k] != (U == 0 ? kD[k] : (kS[k] * A + kD[k] * W) / U)) ++bad;
    return bad;
}

int CompositeShareMismatches() {
    int bad = 0;
    for (int b = 0; b < 256; ++b)
        for (int sA = 0; sA < 256; ++sA) bad += CompositeShareMismatches(255 * sA, b);
    for (int b : {0, 1, 127, 254, 255})
        for (int A = 0; A <= 65025; ++A) bad += CompositeShareMismatches(A, b);
    return bad;
}

// The mix by the source alpha against D(s sA + d (255 - sA)) for every source alpha and colour pair.
PIMOLA_AVX2 int MixBySourceAlphaMismatches() {
    int bad = 0;
    for (int sA = 0; sA < 256; ++sA)
        for (int x = 0; x < 65536; x += 8) {
            alignas(32) uint32_t sp[8], dp[8], out[8];
            for (int k = 0; k < 8; ++k) {
                const uint32_t s = (x + k) >> 8, d = (x + k) & 255;
                sp[k] = static_cast<uint32_t>(sA) << 24 | s << 16 | (255 - s) << 8 | s;
                dp[k] = (x + k) % 256u << 24 | d << 16 | d << 8 | (255 - d);
            }
            const __m256i r = avx2::MixBySourceAlpha(_mm256_load_si256(reinterpret_cast<const __m256i*>(sp)),
                                                     _mm256_load_si256(reinterpret_cast<const __m256i*>(dp)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out), r);
            for (int k = 0; k < 8; ++k) {
                uint32_t expect = dp[k] & 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t sc = sp[k] >> shift & 255, dc = dp[k] >> shift & 255;
                    expect |= (sc * sA + dc * (255 - sA)) / 255 << shift;
                }
                if (out[k] != expect) ++bad;
            }
        }
    return bad;
}

// A vector mode's channel against the scalar rule over every pair of source and destination values.
template <class VectorMode, class ScalarMode>
PIMOLA_AVX2 int ChannelMismatches() {
    int bad = 0;
    for (int s = 0; s < 256; ++s)
        for (int d0 = 0; d0 < 256; d0 += 16) {
            alignas(32) uint16_t dv[16], out[16];
            for (int k = 0; k < 16; ++k) dv[k] = static_cast<uint16_t>(d0 + k);
            const __m256i r = VectorMode::Channel(_mm256_set1_epi16(static_cast<short>(s)),
                                                  _mm256_load_si256(reinterpret_cast<const __m256i*>(dv)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(out), r);
            for (int k = 0; k < 16; ++k)
                if (out[k] != ScalarMode::Channel(s, d0 + k)) ++bad;
        }
    return bad;
}

TEST(BltRowFast, VectorChannelsMatchScalarOnEveryPair) {
    if (!BltFastAvailable()) GTEST_SKIP() << "no vector unit for the fast loops";
    EXPECT_EQ(0, (ChannelMismatches<avx2::VMultiply, BlendMultiply>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VOverlay, BlendOverlay>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VScreen, BlendScreen>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VDodge, BlendDodge>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VBurn, BlendBurn>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VSoftLight, BlendSoftLight>()));
    EXPECT_EQ(0, (ChannelMismatches<avx2::VHardLight, BlendHardLight>()));
}

TEST(BltRowFast, VectorCompositesAreExact) {
    if (!BltFastAvailable()) GTEST_SKIP() << "no vector unit for the fast loops";
    EXPECT_EQ(0, CompositeShareMismatches());
    EXPECT_EQ(0, MixBySourceAlphaMismatches());
}

// The division of the hue by 60 without a division, against h / 60.0 for the hue of every colour (2^24).
PIMOLA_AVX2_FMA int SixthsMismatches() {
    int bad = 0;
    for (uint32_t c = 0; c < (1u << 24); c += 4) {
        alignas(32) double hue[4], out[4];
        for (uint32_t k = 0; k < 4; ++k) {
            double chroma = 0, luma = 0;
            RGB2HCL(TBpp32{0xFF000000u | (c + k)}, &hue[k], &chroma, &luma);
        }
        _mm256_store_pd(out, avx2::Sixths(_mm256_load_pd(hue)));
        for (int k = 0; k < 4; ++k)
            if (out[k] != hue[k] / 60.0) ++bad;
    }
    return bad;
}

TEST(BltRowFast, HueSixthsAreExactForEveryColour) {
    if (!BltFastAvailable()) GTEST_SKIP() << "no vector unit for the fast loops";
    EXPECT_EQ(0, SixthsMismatches());
}

TEST(BltRowFast, VectorDivisionsAreExact) {
    if (!BltFastAvailable()) GTEST_SKIP() << "no vector unit for the fast loops";
    std::vector<int> div255(65536), quotient(65536);
    VectorQuotients(div255, quotient);
    for (int x = 0; x < 65536; ++x) ASSERT_EQ(div255[x], x / 255) << x;
    for (int d = 0; d < 256; ++d)
        for (int s = 0; s < 256; ++s)
            ASSERT_EQ(quotient[d * 256 + s], std::min(32767, 256 * d / (256 - s))) << "d " << d << " s " << s;
}

// The wide kit's channels and one-division composite over the same inputs as the AVX2 kit's above.
template <class WideMode, class ScalarMode>
PIMOLA_AVX512 int WideChannelMismatches() {
    const avx512::Consts k = avx512::MakeConsts();
    int bad = 0;
    for (int s = 0; s < 256; ++s)
        for (int d0 = 0; d0 < 256; d0 += 32) {
            alignas(64) uint16_t dv[32], out[32];
            for (int j = 0; j < 32; ++j) dv[j] = static_cast<uint16_t>(d0 + j);
            const __m512i r = WideMode::Channel(k, _mm512_set1_epi16(static_cast<short>(s)), _mm512_load_si512(dv));
            _mm512_store_si512(out, r);
            for (int j = 0; j < 32; ++j)
                if (out[j] != ScalarMode::Channel(s, d0 + j)) ++bad;
        }
    return bad;
}

PIMOLA_AVX512 int WideCompositeShareMismatches(int A, int b) {
    static const uint16_t kS[16] = {0, 255, 255, 0, 1, 254, 128, 127, 200, 13, 77, 255, 0, 100, 3, 250};
    static const uint16_t kD[16] = {255, 0, 254, 1, 0, 255, 127, 128, 13, 200, 78, 255, 0, 99, 252, 5};
    const avx512::Consts k = avx512::MakeConsts();
    const int W = (255 - A / 255) * b, U = A + W;
    alignas(64) uint16_t sv[32], dv[32], out[32];
    for (int j = 0; j < 32; ++j) {
        sv[j] = kS[j % 16];
        dv[j] = kD[(j + j / 16) % 16];
    }
    const avx512::Share f = avx512::MakeShare(k, _mm512_set1_epi16(static_cast<short>(A)),
                                              _mm512_set1_epi16(static_cast<short>(U)));
    _mm512_store_si512(out, avx512::CompositeShare(k, _mm512_load_si512(sv), _mm512_load_si512(dv), f));
    int bad = 0;
    for (int j = 0; j < 32; ++j)
        if (out[j] != (U == 0 ? dv[j] : (sv[j] * A + dv[j] * W) / U)) ++bad;
    return bad;
}

TEST(BltRowFast, WideKitIsExactOnEveryInput) {
    if (!BltWideAvailable()) GTEST_SKIP() << "no AVX-512 F/BW/VL/DQ here: the wide kit was not checked";
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WMultiply, BlendMultiply>()));
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WOverlay, BlendOverlay>()));
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WScreen, BlendScreen>()));
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WDodge, BlendDodge>()));
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WBurn, BlendBurn>()));
    EXPECT_EQ(0, (WideChannelMismatches<avx512::WHardLight, BlendHardLight>()));
    int bad = 0;
    for (int b = 0; b < 256; ++b)
        for (int sA = 0; sA < 256; ++sA) bad += WideCompositeShareMismatches(255 * sA, b);
    for (int b : {0, 1, 127, 254, 255})
        for (int A = 0; A <= 65025; ++A) bad += WideCompositeShareMismatches(A, b);
    EXPECT_EQ(0, bad);
}
#endif

// The gates read one table: without VBMI the loops that need only F, BW, VL and DQ stay on and the byte
// permuting ones go; AllowBltWide(false) turns every wide form off.
TEST(BltRowFast, WideGatesFollowTheFeatureTable) {
    if (!BltWideAvailable()) GTEST_SKIP() << "no AVX-512 F/BW/VL/DQ here: nothing to turn off";
    const bool vbmi = BltWideVbmiAvailable();
    LimitBltFeatures(~unsigned{kBltAvx512Vbmi});
    EXPECT_TRUE(BltWideAvailable());
    EXPECT_FALSE(BltWideVbmiAvailable());
    LimitBltFeatures(~unsigned{kBltAvx512DQ});
    EXPECT_FALSE(BltWideAvailable());
    EXPECT_FALSE(BltWideVbmiAvailable());
    LimitBltFeatures(~0u);
    EXPECT_TRUE(BltWideAvailable());
    EXPECT_EQ(vbmi, BltWideVbmiAvailable());
    AllowBltWide(false);
    EXPECT_FALSE(BltWideAvailable());
    EXPECT_FALSE(BltWideVbmiAvailable());
    AllowBltWide(true);
}

// The modes with AVX-512 loops (the per-channel ones and soft light, plain and DA) through the public row
// function, on seeded rows of every length 0-80 at every offset of source and destination within a block,
// against the plain loop: the last pixels under a mask must equal it too and leave the pixels beyond alone.
TEST(BltRowFast, WideModesMatchPlainAtEveryLengthAndOffset) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    const int codes[] = {7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18,
                         38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49};
    ForEachBltForm([&](const char* form) {
        uint32_t seed = 7;
        for (int code : codes)
            for (int length = 0; length <= 80; ++length)
                for (int offset = 0; offset < 32; ++offset) {
                    Rng rng(++seed);
                    const int o = offset % 3 == 0 ? 255 : offset % 3 == 1 ? rng.Below(256) : 0;
                    const int dstOffset = length % 2 == 0 ? offset : (offset + 13) % 32;
                    const std::vector<TBpp32> src = Pixels32<TBpp32>(rng, 32 + 80 + 4);
                    const std::vector<TBpp32> dst = Pixels32<TBpp32>(rng, 32 + 80 + 4);
                    CBltInfo<TBpp32> info;
                    info.operation = code;
                    info.opacity = static_cast<uint8_t>(o);
                    std::vector<TBpp32> plain = dst, fast = dst;
                    if (length > 0)
                        blt_plain::Blt32From32(info, src.data() + offset, plain.data() + dstOffset, length);
                    Blt(&info, src.data(), offset, fast.data(), dstOffset, length);
                    ASSERT_EQ("", FirstDifference(src, dst, plain, fast))
                        << form << " code " << code << " opacity " << o << " length " << length << " offsets "
                        << offset << ", " << dstOffset;
                }
    });
}

TEST(BltRowFast, AvailableOnThisMachineOrPlain) {
    if (!BltFastAvailable()) GTEST_SKIP() << "no vector unit for the fast loops; they fall back to the plain ones";
    SUCCEED();
}

TEST(BltRowFast, ColourOntoColourMatchesPlain) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    ForEachBltForm([](const char* width) {
        ForEachCase([&](const Case& c, Rng& rng) {
            const std::vector<TBpp32> src = Pixels32<TBpp32>(rng, c.length),
                                      dst = Pixels32<TBpp32>(rng, c.length + 1);
            CBltInfo<TBpp32> info;
            info.operation = c.code;
            info.opacity = static_cast<uint8_t>(c.opacity);
            info.colorKey = src[rng.Below(c.length)];
            info.color.c = RandomPixel(rng);
            std::vector<TBpp32> plain = dst, fast = dst;
            blt_plain::Blt32From32(info, src.data(), plain.data(), c.length);
            blt_fast::Blt32From32(info, src.data(), fast.data(), c.length);
            ASSERT_EQ("", FirstDifference(src, dst, plain, fast)) << width << " " << Describe(c);
        });
    });
}

// The hue, saturation, colour and luminosity modes redo the HCL conversions in vector doubles; many
// colour pairs reach every case of the conversion back (chroma cut below and above, grey, black, white).
TEST(BltRowFast, HslModesMatchPlainOnManyColours) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    ForEachBltForm([](const char* width) {
        Rng rng(2024);
        const int n = 4096;
        for (int code : {19, 20, 21, 22, 50, 51, 52, 53})
            for (int o : {255, 200}) {
                std::vector<TBpp32> src(n), dst(n);
                for (int i = 0; i < n; ++i) {
                    src[i].c = rng.Next() | 0xFF000000u;
                    dst[i].c = (rng.Next() & 0x00FFFFFFu) | static_cast<uint32_t>(rng.Byte()) << 24;
                    if (i % 7 == 0) dst[i].c = (dst[i].c & 0xFF000000u) | (rng.Below(256) * 0x010101u);  // grey
                    if (i % 11 == 0) src[i].c = (src[i].c & 0xFF000000u) | (rng.Below(2) ? 0xFFFFFFu : 0u);
                }
                CBltInfo<TBpp32> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                std::vector<TBpp32> plain = dst, fast = dst;
                blt_plain::Blt32From32(info, src.data(), plain.data(), n);
                blt_fast::Blt32From32(info, src.data(), fast.data(), n);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(plain[i].c, fast[i].c) << width << " code " << code << " opacity " << o << " pixel "
                                                     << i << " src " << std::hex << src[i].c << " dst " << dst[i].c;
            }
    });
}

// Every colour (2^24) as the source of colour and luminosity over a few destinations of each kind, in the
// wide loops against the plain ones: hue, chroma and luma of every colour pass through the wide conversion.
TEST(BltRowFast, WideHslModesMatchPlainForEveryColour) {
    if (!BltWideAvailable()) GTEST_SKIP() << "no AVX-512 F/BW/VL/DQ here: the wide HCL loops were not checked";
    const int n = 4096;
    Rng rng(77);
    std::vector<TBpp32> src(n), dst(n);
    for (uint32_t first = 0; first < (1u << 24); first += n) {
        for (int i = 0; i < n; ++i) {
            src[i].c = 0xFF000000u | (first + static_cast<uint32_t>(i));
            dst[i].c = (rng.Next() & 0x00FFFFFFu) | static_cast<uint32_t>(rng.Byte()) << 24;
        }
        for (int code : {21, 22}) {
            CBltInfo<TBpp32> info;
            info.operation = code;
            info.opacity = 255;
            std::vector<TBpp32> plain = dst, fast = dst;
            blt_plain::Blt32From32(info, src.data(), plain.data(), n);
            blt_fast::Blt32From32(info, src.data(), fast.data(), n);
            ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), n * 4)) << "code " << code << " colours from " << first;
        }
    }
}

TEST(BltRowFast, CoverageOntoColourMatchesPlain) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    CPalette palette;
    Rng prng(99);
    for (int i = 0; i < 256; ++i) palette.AddForce(TBpp32{RandomPixel(prng)});
    ForEachCase([&](const Case& c, Rng& rng) {
        const std::vector<TBpp8> src = Values8<TBpp8>(rng, c.length);
        const std::vector<TBpp32> dst = Pixels32<TBpp32>(rng, c.length + 1);
        CBltInfo<TBpp32> info;
        info.operation = c.code;
        info.opacity = static_cast<uint8_t>(c.opacity);
        info.color.c = rng.Below(4) == 0 ? 0 : RandomPixel(rng);  // 0 reads as opaque black
        info.palette = rng.Below(2) ? &palette : nullptr;
        std::vector<TBpp32> plain = dst, fast = dst;
        blt_plain::Blt32From8(info, src.data(), plain.data(), c.length);
        blt_fast::Blt32From8(info, src.data(), fast.data(), c.length);
        ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), fast.size() * 4)) << Describe(c);
    });
}

TEST(BltRowFast, EightBitRowsMatchPlain) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    ForEachCase([](const Case& c, Rng& rng) {
        const std::vector<TBpp8> src8 = Values8<TBpp8>(rng, c.length), dst = Values8<TBpp8>(rng, c.length + 1);
        const std::vector<TBpp32> src32 = Pixels32<TBpp32>(rng, c.length);
        CBltInfo<TBpp8> info;
        info.operation = c.code;
        info.opacity = static_cast<uint8_t>(c.opacity);
        info.color.c = static_cast<uint8_t>(rng.Byte());
        info.colorKey = src8[rng.Below(c.length)];
        info.reference = rng.Below(600) - 100;
        std::vector<TBpp8> plain = dst, fast = dst;
        blt_plain::Blt8From8(info, src8.data(), plain.data(), c.length);
        blt_fast::Blt8From8(info, src8.data(), fast.data(), c.length);
        ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), fast.size())) << "8-bit source, " << Describe(c);
        plain = dst;
        fast = dst;
        blt_plain::Blt8From32(info, src32.data(), plain.data(), c.length);
        blt_fast::Blt8From32(info, src32.data(), fast.data(), c.length);
        ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), fast.size())) << "colour source, " << Describe(c);
    });
}

TEST(BltRowFast, FillMatchesPlain) {
    if (!BltFastAvailable()) GTEST_SKIP() << kNoFastLoops;
    ForEachCase([](const Case& c, Rng& rng) {
        if (c.code > 4) return;
        const std::vector<TBpp32> dst = Pixels32<TBpp32>(rng, c.length + 1);
        CFillInfo<TBpp32> info;
        info.operation = c.code;
        info.opacity = static_cast<uint8_t>(c.opacity);
        info.color.c = RandomPixel(rng);
        std::vector<TBpp32> plain = dst, fast = dst;
        blt_plain::Fill32(info, plain.data(), c.length);
        blt_fast::Fill32(info, fast.data(), c.length);
        ASSERT_EQ(0, std::memcmp(plain.data(), fast.data(), fast.size() * 4)) << Describe(c);
    });
}

}  // namespace
}  // namespace vuvo
