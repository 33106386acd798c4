// Row functions onto 8-bit rows: every code pinned against the rules for 8-bit, colour and bit sources,
// the masked row, the fills and the anti-aliased span.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/blit/blt_row.h"
#include "tests/core/blt_row_reference.h"

namespace vuvo {
namespace {

// Each test recomputes the expected byte with small scalar formulas, runs Blt, BltMask, Fill or
// FillAA on 8-bit rows and compares pixel by pixel. Expected8 and Mix8 hold the rules for 8-bit
// sources, Density serves the colour sources, and the other tests work out their expectation
// inline. Destinations are built anew for each parameter combination, because the calls write in
// place and the rules need the old value. Several rows carry extra pixels outside the requested
// range, so that a write past either end shows up.
const int kValues[] = {0, 1, 2, 127, 128, 129, 200, 254, 255};
const int kOpacities8[] = {0, 1, 128, 254, 255};

// Division truncates, so expectations are exact rather than within a tolerance: s 200, d 100, o
// 128 gives 38300 / 255 = 150.
int Mix8(int s, int d, int o) { return o == 0 ? d : o == 255 ? s : (s * o + d * (255 - o)) / 255; }

// Codes without a case expect the destination unchanged. Products are truncated before they are
// added or subtracted, and that order matters for exact equality: code 4 with s 127, o 128, d 100
// takes off 16256 / 255 = 63 and leaves 37.
int Expected8(int code, int o, int c, int key, int s, int d) {
    switch (code) {
        case 0: return s;
        case 1: return d & s;
        case 2: return d | s;
        case 4: return std::max(0, d - s * o / 255);
        case 5: return std::max(0, d - (255 - s) * o / 255);
        case 6: return Mix8(s, d, o);
        case 7: return std::min(255, d + s * o / 255);
        case 23:
            if (s == 0) return d;
            if (s == 255 && o == 255) return c;
            return ref::D(c * ref::D(o * s) + d * (255 - ref::D(o * s)));
        // The key is compared with the source, not the destination, and a match keeps d at any
        // opacity.
        case 32: return s == key ? d : Mix8(s, d, o);
        case 34: return std::max(d, Mix8(s, d, o));
        case 35: return std::min(d, Mix8(s, d, o));
        default: return d;
    }
}

TEST(BltRow8, EightBitSourcesMatchTheRules) {
    std::vector<TBpp8> src, before;
    for (int s : kValues)
        for (int d : kValues) {
            src.push_back(TBpp8{static_cast<uint8_t>(s)});
            before.push_back(TBpp8{static_cast<uint8_t>(d)});
        }
    // Long enough for the vector loops: the table repeated with a tail.
    const int reps = 5;
    std::vector<TBpp8> longSrc, longBefore;
    for (int r = 0; r < reps; ++r) {
        longSrc.insert(longSrc.end(), src.begin(), src.end());
        longBefore.insert(longBefore.end(), before.begin(), before.end());
    }
    const int n = static_cast<int>(longSrc.size());
    // Starts below the first code and includes the count itself, so values outside the known range
    // must also leave the row alone.
    for (int code = -1; code <= kBltTypeCount; ++code)
        for (int o : kOpacities8)
            for (int c : {0, 100, 255}) {
                CBltInfo<TBpp8> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = static_cast<uint8_t>(c);
                // 128 is one of kValues, so the keyed case of code 32 is reached.
                info.colorKey.c = 128;
                // One spare pixel at each end, with the row written from offset 1; both must still
                // be 0 afterwards.
                std::vector<TBpp8> dst(n + 2);
                for (int i = 0; i < n; ++i) dst[i + 1] = longBefore[i];
                Blt(&info, longSrc.data(), 0, dst.data(), 1, n);
                for (int i = 0; i < n; ++i) {
                    const int want = Expected8(code, o, c, 128, longSrc[i].c, longBefore[i].c);
                    ASSERT_EQ(dst[i + 1].c, want) << "code " << code << " opacity " << o << " colour " << c << " s "
                                                  << int(longSrc[i].c) << " d " << int(longBefore[i].c);
                }
                EXPECT_EQ(dst[0].c, 0);
                EXPECT_EQ(dst[n + 1].c, 0);
            }
}

TEST(BltRow8, SubtractAndMaximumEdges) {
    CBltInfo<TBpp8> info;
    // Opacity stays at its default. The first check holds at any opacity since 255 - s is 0; the
    // second needs a default of at least 77 to bring 77 down to 0.
    info.operation = kBltSubInverse;
    TBpp8 s{255}, d{77};
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 77) << "subtracting the inverse of full changes nothing";
    s.c = 0;
    Blt(&info, &s, 0, &d, 0, 1);
    EXPECT_EQ(d.c, 0) << "subtracting the inverse of none clears";
}

// Ink is the inverse of luma, scaled by alpha: black at alpha 128 gives 128 * 255 / 255 = 128.
int Density(uint32_t p) { return ref::Alpha(p) * (255 - ARGB2Y(TBpp32{p})) / 255; }

TEST(BltRow8, ColourSourcesMatchTheRules) {
    const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x808080, 0xFF8000, 0x12C4F0, 0x3C5A96};
    const int alphas[] = {0, 1, 128, 254, 255};
    std::vector<TBpp32> src;
    std::vector<TBpp8> before;
    for (uint32_t c : colours)
        for (int a : alphas)
            for (int d : kValues) {
                src.push_back(TBpp32{ref::WithAlpha(c, a)});
                before.push_back(TBpp8{static_cast<uint8_t>(d)});
            }
    const int n = static_cast<int>(src.size());
    for (int code = -1; code <= kBltTypeCount; ++code)
        for (int o : kOpacities8)
            for (int reference : {0, 100, 300, -7}) {
                CBltInfo<TBpp8> info;
                info.operation = code;
                info.opacity = static_cast<uint8_t>(o);
                info.reference = reference;
                std::vector<TBpp8> dst = before;
                Blt(&info, src.data(), 0, dst.data(), 0, n);
                for (int i = 0; i < n; ++i) {
                    const uint32_t p = src[i].c;
                    const int d = before[i].c, sA = ref::Alpha(p), ink = 255 - ARGB2Y(TBpp32{p});
                    // Alpha and opacity merge into one weight before ink is mixed or subtracted.
                    // Codes 0, 26, 27 and 28 do not use it, so opacity must not affect them.
                    const int w = o == 255 ? sA : ref::D(o * sA);
                    int want = d;
                    if (code == 0 || code == 26) want = Density(p);
                    // The difference wraps to a byte instead of saturating: reference 300 with
                    // density 0 gives 300 & 0xFF = 44.
                    if (code == 27) want = std::abs(reference - Density(p)) & 0xFF;
                    if (code == 6 || code == 37) want = Mix8(ink, d, w);
                    if (code == 4) want = std::max(0, d - ink * w / 255);
                    if (code == 28) want = sA;
                    ASSERT_EQ(dst[i].c, want) << "code " << code << " opacity " << o << " src " << std::hex << p;
                }
            }
    // Ink density: opaque black is full ink, opaque white and anything transparent none.
    CBltInfo<TBpp8> info;
    TBpp32 px[3] = {{0xFF000000}, {0xFFFFFFFF}, {0x00000000}};
    TBpp8 out[3] = {{7}, {7}, {7}};
    Blt(&info, px, 0, out, 0, 3);
    EXPECT_EQ(out[0].c, 255);
    EXPECT_EQ(out[1].c, 0);
    EXPECT_EQ(out[2].c, 0);
}

TEST(BltRow8, BitSourcesWriteFullOrNone) {
    const uint8_t bits[2] = {0b10110010, 0b00000001};
    for (int code : {0, 2, 6}) {
        CBltInfo<TBpp8> info;
        info.operation = code;
        std::vector<TBpp8> dst(9, TBpp8{50});
        // Starting at bit 1 makes the eight pixels cross into the second byte. Bits count from the
        // lowest, so code 0 expects 255, 0, 0, 255, 255, 0, 255, 255.
        Blt(&info, reinterpret_cast<const TBpp1*>(bits), 1, dst.data(), 0, 8);
        for (int i = 0; i < 8; ++i) {
            const bool set = (bits[(i + 1) >> 3] >> ((i + 1) & 7)) & 1;
            int want = 50;
            if (code == 0) want = set ? 255 : 0;
            // Clear bits leave the destination under code 2, and code 6 expects no change for
            // either bit value.
            if (code == 2 && set) want = 255;
            EXPECT_EQ(dst[i].c, want) << "code " << code << " pixel " << i;
        }
        EXPECT_EQ(dst[8].c, 50);
    }
}

TEST(BltRow8, MaskedRowPaintsTheColour) {
    const int levels[] = {0, 1, 128, 254, 255};
    for (int code : {6, 23, 0, 37})
        for (int o : kOpacities8) {
            CBltInfo<TBpp8> info;
            info.operation = code;
            info.opacity = static_cast<uint8_t>(o);
            info.color.c = 200;
            for (int s : levels)
                for (int m : levels)
                    for (int d : {0, 77, 255}) {
                        TBpp8 src{static_cast<uint8_t>(s)}, mask{static_cast<uint8_t>(m)}, dst{static_cast<uint8_t>(d)};
                        BltMask(&info, &src, 0, &dst, 0, 1, &mask);
                        int want = d;
                        // Codes 0 and 37 have no masked form here and must leave the pixel as it
                        // was, as must a zero source or mask.
                        if ((code == 6 || code == 23) && s != 0 && m != 0) {
                            // Opacity is applied first and the mask second, truncating each time.
                            // With s, o and m all 128, f goes 64 then 32, and d 77 becomes 23571 /
                            // 255 = 92.
                            int f = o == 255 ? s : s * o / 255;
                            if (m < 255) f = m * f / 255;
                            want = s == 255 && f == 255 ? 200 : (200 * f + d * (255 - f)) / 255;
                        }
                        ASSERT_EQ(dst.c, want) << "code " << code << " opacity " << o << " s " << s << " m " << m;
                    }
        }
}

TEST(BltRow8, FillMatchesTheRules) {
    for (int op : {0, 1, 2, 6, 3})
        for (int o : kOpacities8)
            for (int c : {0, 90, 255}) {
                CFillInfo<TBpp8> info;
                info.operation = op;
                info.opacity = static_cast<uint8_t>(o);
                info.color.c = static_cast<uint8_t>(c);
                std::vector<TBpp8> row;
                for (int d : kValues) row.push_back(TBpp8{static_cast<uint8_t>(d)});
                // A guard pixel beyond the filled length; it must keep 33.
                row.push_back(TBpp8{33});
                Fill(&info, row.data(), 0, static_cast<int>(row.size()) - 1);
                for (size_t i = 0; i + 1 < row.size(); ++i) {
                    const int d = kValues[i];
                    int want = d;
                    if (op == 0) want = c;
                    if (op == 1 || op == 2) want = o == 255 ? c : ref::D(d * (255 - o) + o * c);
                    // Opacity scales the colour before the maximum is taken, so op 6 never lowers
                    // a pixel.
                    if (op == 6) want = std::max(d, o == 255 ? c : ref::D(o * c));
                    EXPECT_EQ(row[i].c, want) << "op " << op << " opacity " << o << " colour " << c << " d " << d;
                }
                EXPECT_EQ(row.back().c, 33);
            }
}

TEST(BltRow8, FillAASpanEnds) {
    CFillInfo<TBpp8> info;
    info.color.c = 255;
    info.opacity = 200;
    TBpp8 row[8] = {};
    FillAA(&info, row, 8, 3.25, 5.5);
    // Pixel 3 is three quarters covered: 255 less the truncated quarter, 63, is 192, which opacity
    // 200 reduces to 150. Half-covered pixel 5 gives 127, then 99. Colour 255 over 0 makes each
    // result equal its weight.
    const int w3 = 192 * 200 / 255, w5 = 200 * 127 / 255;
    const int want[8] = {0, 0, 0, w3 * 255 / 255, 200, w5, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i].c, want[i]) << "pixel " << i;

    // Inside one pixel: the 8-bit PixelSet at the span's weight.
    TBpp8 one[4] = {{100}, {100}, {100}, {100}};
    FillAA(&info, one, 4, 1.2, 1.7);
    // Both ends fall in pixel 1, so its coverage is the difference of the fractions, 0.5: 127,
    // then 99 after opacity. Over 100 this gives 40845 / 255 = 160, and the neighbours stay
    // untouched.
    const int w = static_cast<int>((1.7 - 1.0 - (1.2 - 1.0)) * 255) * 200 / 255;
    EXPECT_EQ(one[1].c, (255 * w + 100 * (255 - w)) / 255);
    EXPECT_EQ(one[0].c, 100);
    EXPECT_EQ(one[2].c, 100);
}

}  // namespace
}  // namespace vuvo
