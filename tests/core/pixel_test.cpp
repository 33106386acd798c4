/*
 * Checks the pixel, byte-order, arithmetic, row-padding and unit helpers against values worked out
 * by hand. Nearly every check passes plain values in and compares the result, with no state
 * carried from one test to the next. The random helpers are the exception: they draw from a
 * generator seeded through srand, so that test reseeds it before each replay to predict the
 * numbers.
 */
#include "core/geometry/units.h"
#include "core/pixel/pixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/random.h"

namespace vuvo {
namespace {

// The primaries truncate to 76, 149 and 29, which add up to 254, yet white must give 255. The
// channels therefore cannot be truncated one by one before they are summed.
TEST(Pixel, Luminance) {
    EXPECT_EQ(ARGB2Y(Bpp32(0xFFFF0000)), 76);
    EXPECT_EQ(ARGB2Y(Bpp32(0xFF00FF00)), 149);
    EXPECT_EQ(ARGB2Y(Bpp32(0xFF0000FF)), 29);
    EXPECT_EQ(ARGB2Y(Bpp32(0x00FFFFFF)), 255);
    EXPECT_EQ(ARGB2Y(Bpp32(0xFF808080)), 128);
    EXPECT_EQ(ARGB2Y2(Bpp32(0xFF0A1432)), (10 + 20 + 50) / 3);
    // The middle value, 20, plays no part here: (10 + 50) >> 1 is 30, while the mean above is 80 /
    // 3 = 26.
    EXPECT_EQ(ARGB2L(Bpp32(0xFF0A1432)), (10 + 50) >> 1);
}

TEST(Pixel, ChannelOrderInMemory) {
    TBpp32 c = MakeBpp32(0x11, 0x22, 0x33, 0x44);
    // The arguments run from alpha down to blue, and blue lies first in memory, as in a
    // little-endian 0xAARRGGBB word.
    auto* bytes = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[1], 0x33);
    EXPECT_EQ(bytes[2], 0x22);
    EXPECT_EQ(bytes[3], 0x11);
    RGB2BGR(c);
    EXPECT_EQ(c.c, 0x11443322u);
}

TEST(Pixel, Distances) {
    // For 32-bit colours this is the sum of squares without a root, 50 here; the 8-bit overload
    // below gives the plain difference.
    EXPECT_EQ(Distance(Bpp32(0xFF000000), Bpp32(0xFF030405)), 9 + 16 + 25);
    EXPECT_EQ(Distance(Bpp8(10), Bpp8(250)), 240);
    EXPECT_EQ(Distance(Bpp1(1), Bpp1(0)), 255);
    EXPECT_EQ(Distance(Bpp32(0xFFFFFFFF), Bpp8(0)), 0);
    // A single step in one channel must not round down to 0; one and two steps both come out as 1.
    EXPECT_EQ(DistanceM(Bpp32(0xFF000000), Bpp32(0xFF000001)), 1);
    EXPECT_EQ(DistanceM(Bpp32(0xFF000000), Bpp32(0xFF000002)), 1);
    EXPECT_EQ(DistanceM(Bpp32(0xFF000000), Bpp32(0xFFFFFFFF)), 255);
    EXPECT_EQ(DistanceM(Bpp32(0x00000000), Bpp32(0xFFFFFFFF)), 255);
    EXPECT_EQ(DistanceM(Bpp32(0x12345678), Bpp32(0x12345678)), 0);
    // Only the lowest bit of a 1-bit pixel counts: 3 and 1 are equal, 2 and 1 are not.
    EXPECT_EQ(DistanceM(Bpp1(3), Bpp1(1)), 0);
    EXPECT_EQ(DistanceM(Bpp1(2), Bpp1(1)), 255);
    EXPECT_EQ(DistanceM3(Bpp32(0x00000000), Bpp32(0xFFFFFFFF)), 255);
    // Only alpha differs here, and it adds nothing to this distance.
    EXPECT_EQ(DistanceM3(Bpp32(0x00000000), Bpp32(0xFF000000)), 0);
}

TEST(Pixel, ByteOrder) {
    uint8_t b[4] = {1, 2, 3, 4};
    // A length of 3 leaves the bytes as they are; the swap shows at length 4.
    BSWAP(b, 3);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[3], 4);
    BSWAP(b, 4);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 1);
    uint16_t w = 0x1234;
    ESWAP(&w, false);
    EXPECT_EQ(w, 0x1234);
    ESWAP(&w, true);
    EXPECT_EQ(w, 0x3412);
    EXPECT_EQ(Char2WORD('B', 'M'), 0x4D42);
    EXPECT_EQ(Char2DWORD('P', 'A', 'C', ' '), 0x20434150u);
    // Where char is signed, '\xFF' is -1, and widening it directly would fill the upper bytes with
    // ones.
    EXPECT_EQ(Char2DWORD('\xFF', 0, 0, 0), 0xFFu);
}

// The built-in operators truncate towards zero, giving -1 % 5 = -1 and -5 / 4 = -1. These helpers
// round down instead, to 4 and -2, so results run on evenly across zero.
TEST(Pixel, FloorModuloAndDivision) {
    struct Case { int a; uint32_t m; uint32_t mod; };
    for (auto c : {Case{-1, 5, 4}, Case{-5, 5, 0}, Case{7, 5, 2}, Case{0, 5, 0}, Case{-6, 5, 4},
                   Case{INT32_MIN, 7, 5}})
        EXPECT_EQ(IMod(c.a, c.m), c.mod) << c.a << " mod " << c.m;
    struct DivCase { int a, d, q; };
    for (auto c : {DivCase{-1, 4, -1}, DivCase{-4, 4, -1}, DivCase{-5, 4, -2}, DivCase{7, 4, 1}, DivCase{0, 4, 0}})
        EXPECT_EQ(IDiv(c.a, c.d), c.q) << c.a << " / " << c.d;
    EXPECT_TRUE(IsPower2(0));
    EXPECT_TRUE(IsPower2(1));
    EXPECT_TRUE(IsPower2(1 << 30));
    EXPECT_FALSE(IsPower2(6));
    EXPECT_TRUE(IsPower2(static_cast<int>(0x80000001u)));  // bit 31 is not examined
}

TEST(Pixel, RandomHelpersUseTheProgramGenerator) {
    srand(42);
    double f = Frand();
    srand(42);
    EXPECT_DOUBLE_EQ(f, rand() / 32767.0);
    srand(42);
    double g = Grand(10.0, 2.0);
    srand(42);
    double sum = 0;
    // 48 uniform draws have a variance of 48 / 12 = 4, so a deviation of 2. The factor 0.5 brings
    // that to 1 before the requested deviation of 2.0 scales it.
    for (int i = 0; i < 48; ++i) sum += rand() / 32767.0 - 0.5;
    EXPECT_DOUBLE_EQ(g, sum * 2.0 * 0.5 + 10.0);
    for (int i = 0; i < 1000; ++i) {
        double v = Frand(-3.0, 5.0);
        ASSERT_GE(v, -3.0);
        ASSERT_LE(v, 5.0);
    }
}

TEST(Pixel, Angles) {
    EXPECT_EQ(Atan3(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Atan3(1, 0), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(Atan3(-1, 0), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(Atan3(1, -1), std::atan2(1, -1));
    EXPECT_EQ(Sqrt2(-4), 0.0);
    EXPECT_DOUBLE_EQ(Distance(3.0, 4.0), 5.0);
    EXPECT_DOUBLE_EQ(Rad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(Deg(std::numbers::pi), 180.0);
}

TEST(Pixel, Units) {
    // 72 / 0.0254 is 2834.6 and 96 / 0.0254 is 3779.5, so the conversion has to round for the way
    // back to return the same dpi.
    EXPECT_EQ(dpi2PPM(72), 2835);
    EXPECT_EQ(dpi2PPM(96), 3780);
    EXPECT_EQ(dpi2PPM(350), 13780);
    EXPECT_EQ(PPM2dpi(2835), 72);
    EXPECT_EQ(PPM2dpi(3780), 96);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.4), -2);
    EXPECT_EQ(Pixel2Cm(100, 0), 0.0);
    EXPECT_EQ(Pixel2Inch(100, 0), 0.0);
    EXPECT_DOUBLE_EQ(Pixel2Inch(350, 350), 1.0);
    EXPECT_DOUBLE_EQ(Cm2Pixel(2.54, 350), 350.0);
    // The integer versions truncate towards zero: 350 / 2.54 is 137.8 and gives 137, and -4.5
    // gives -4.
    EXPECT_EQ(Cm2PixelI(1.0, 350), 137);
    EXPECT_EQ(Inch2PixelI(-1.5, 3), -4);
    EXPECT_DOUBLE_EQ(Cm2Inch(Inch2Cm(3.0)), 3.0);
}

TEST(Pixel, RowAlignment) {
    struct Case { int bits, bytes, pad; };
    // Both widths and padding are in bits, the row length in bytes: 33 bits need two 32-bit words,
    // so 8 bytes with 64 - 33 = 31 bits unused.
    for (auto c : {Case{1, 4, 31}, Case{72, 12, 24}, Case{32, 4, 0}, Case{0, 0, 0}, Case{33, 8, 31}}) {
        int bytes = -1, pad = -1;
        AlignLineDWORD(c.bits, &bytes, &pad);
        EXPECT_EQ(bytes, c.bytes) << c.bits;
        EXPECT_EQ(pad, c.pad) << c.bits;
    }
    int bytes, pad;
    AlignLineWORD(24, &bytes, &pad);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(pad, 8);
}

TEST(Pixel, MemoryHelpers) {
    // The sizes cover a multiple of 8, a multiple of 4 only, and an odd tail.
    for (uint64_t n : {16u, 12u, 7u}) {
        std::vector<uint8_t> a(n, 0), b(n, 0);
        // The fill value is cut to its low byte, 0xAB.
        NMemSet(a.data(), 0x1AB, n);
        for (auto v : a) EXPECT_EQ(v, 0xAB);
        NMemCpy(b.data(), a.data(), n);
        EXPECT_EQ(a, b);
    }
}

}  // namespace
}  // namespace vuvo
