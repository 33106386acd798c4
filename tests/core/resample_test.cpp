/*
 * Checks reading an image between its pixels, at positions given in 16.16 fixed point. The
 * conversion, the bilinear weights and the bicubic kernel are tested alone first, then the
 * samplers built on such weights: PixelGetBC, PixelGetBL and PixelGetAA. They differ in where a
 * position points and in what happens at the edges: looping wraps around, while PixelGetAA fades
 * towards transparency and rejects positions too far out. Random images and positions come from
 * fixed seeds, so a failure repeats.
 */
#include "core/image/resample.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/random.h"

namespace vuvo {
namespace {

constexpr int kHalf = 0x8000;  // half a pixel in 16.16

// The fraction is given in 256ths, so Fix(1, 0x80) is 0x18000, or 1.5. Multiplying instead of
// shifting also suits negative pixels.
int Fix(int pixel, int fractionByte = 0) { return pixel * 65536 + fractionByte * 256; }

// The values go row by row, and there must be at least w * h of them because the iterator is not
// checked.
CImage8 Grid8(int w, int h, std::initializer_list<int> values) {
    CImage8 img(w, h);
    auto it = values.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(*it++)});
    return img;
}

CImage8 Random8(int w, int h, uint32_t seed) {
    CImage8 img(w, h);
    CRandom rnd(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(rnd.Next() & 0xFF)});
    return img;
}

// The image repeated 3 x 3 times: sampling it around the middle copy without wrapping must equal sampling
// the image itself with wrapping.
CImage8 Tiled3x3(const CImage8& img) {
    CImage8 big(img.width * 3, img.height * 3);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.PixelSetNC(x, y, img.PixelGet(x % img.width, y % img.height));
    return big;
}

TEST(FixedPoint, ToFixed16TruncatesAndSaturates) {
    EXPECT_EQ(ToFixed16(1.5), 0x18000);
    EXPECT_EQ(ToFixed16(-1.5), -0x18000);
    EXPECT_EQ(ToFixed16(-0.00001), 0);  // towards zero
    EXPECT_EQ(ToFixed16(1e12), INT_MAX);
    EXPECT_EQ(ToFixed16(-1e12), INT_MIN);
    // 0.0 / 0.0 is not a number and fails every range comparison, so it needs a defined result of
    // its own.
    EXPECT_EQ(ToFixed16(0.0 / 0.0), INT_MIN);
    // The sum wraps on purpose; plain signed addition would be undefined here.
    EXPECT_EQ(FixedAdd(INT_MAX, 1), INT_MIN);
}

// With a sum of exactly 255, dividing by 255 returns a flat area unchanged. A smaller sum would
// darken it, and a larger one could overflow a byte.
TEST(BilinearWeights, SumTo255AndAZeroFractionWeighsOnePixel) {
    for (int fy = 0; fy < 256; ++fy)
        for (int fx = 0; fx < 256; ++fx) {
            const TBilinearWeights w = BilinearWeights(fx, fy);
            ASSERT_EQ(w.w00 + w.w10 + w.w01 + w.w11, 255) << fx << "," << fy;
            ASSERT_GE(w.w11, 0);
        }
    const TBilinearWeights zero = BilinearWeights(0, 0);
    EXPECT_EQ(zero.w00, 255);
    // 128 lies just past the middle of 0 to 255, so the weights are not quite equal, but 63 + 63 +
    // 64 + 65 is still 255.
    const TBilinearWeights half = BilinearWeights(128, 128);
    EXPECT_EQ(half.w00, 63);
    EXPECT_EQ(half.w10, 63);
    EXPECT_EQ(half.w01, 64);
    EXPECT_EQ(half.w11, 65);
}

TEST(BicubicKernel, FlatSamplesHalfwayStepAndEnds) {
    const TBpp8 s10{10}, s0{0}, s255{255};
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.7f}) EXPECT_EQ(CBicubicFloat::Get4(s10, s10, s10, s10, t).c, 10);
    // Weights -0.09375, 0.59375, 0.59375, -0.09375 give 127.5; + 0.45 truncated.
    EXPECT_EQ(CBicubicFloat::Get4(s0, s0, s255, s255, 0.5f).c, 127);
    const TBpp8 a{30}, b{200}, c{90}, d{140};
    // The curve runs from the second sample at t = 0 to the third at t = 1; the outer two only
    // bend it.
    EXPECT_EQ(CBicubicFloat::Get4(a, b, c, d, 0.0f).c, 200);
    EXPECT_EQ(CBicubicFloat::Get4(a, b, c, d, 1.0f).c, 90);
}

// The outer weights are negative, so a plain cubic overshoots: 0, 200, 200, 0 at one half gives
// 0.59375 * 400 = 237.5. The result has to be held within the smallest and largest sample, here at
// 200.
TEST(BicubicKernel, NeverLeavesTheRangeOfItsSamples) {
    CRandom rnd(7);
    for (int k = 0; k < 2000; ++k) {
        TBpp8 s[4];
        for (auto& v : s) v.c = static_cast<uint8_t>(rnd.Next() & 0xFF);
        // Steps of 1/255 with both ends included, matching a fraction byte.
        const float t = static_cast<float>(rnd.Next() % 256) / 255.0f;
        const int r = CBicubicFloat::Get4(s[0], s[1], s[2], s[3], t).c;
        ASSERT_GE(r, std::min({s[0].c, s[1].c, s[2].c, s[3].c}));
        ASSERT_LE(r, std::max({s[0].c, s[1].c, s[2].c, s[3].c}));
    }
}

TEST(BicubicKernel, ThirtyTwoBitOpaqueAndTransparentSamples) {
    const TBpp32 red{0xFFFF0000u}, blue{0xFF0000FFu};
    // Opaque: each channel like the 8-bit kernel, alpha 255.
    const TBpp32 mid = CBicubicFloat::Get4(red, red, blue, blue, 0.5f);
    EXPECT_EQ(mid.A(), 255);
    EXPECT_EQ(mid.R(), 127);
    EXPECT_EQ(mid.B(), 127);
    // A transparent sample adds no colour: the result keeps the opaque samples' red, at partial alpha.
    const TBpp32 clear{0x000000FFu};
    // The transparent samples hold full blue, so any colour leaking from them would show in B().
    // Alpha itself follows the 8-bit kernel: 255, 255, 0, 0 gives 127.5 and so 127.
    const TBpp32 edge = CBicubicFloat::Get4(red, red, clear, clear, 0.5f);
    EXPECT_EQ(edge.R(), 255);
    EXPECT_EQ(edge.B(), 0);
    EXPECT_EQ(edge.A(), 127);
    // Four equal samples come back unchanged, whatever their alpha.
    const TBpp32 ghost{0x40102030u};
    EXPECT_EQ(CBicubicFloat::Get4(ghost, ghost, ghost, ghost, 0.4f), ghost);
}

TEST(PixelGetBC, WholePositionsGiveThePixelAndFractionFFTheNext) {
    const CImage8 img = Random8(6, 5, 11);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x) {
            TBpp8 v{0};
            EXPECT_TRUE(PixelGetBC(&img, Fix(x), Fix(y), &v, false));
            EXPECT_EQ(v, img.PixelGet(x, y));
            // The fraction byte is divided by 255, so 0xFF means a full step and lands exactly on
            // the next pixel.
            EXPECT_TRUE(PixelGetBC(&img, Fix(x - 1, 0xFF), Fix(y - 1, 0xFF), &v, false));
            EXPECT_EQ(v, img.PixelGet(x, y));
        }
}

TEST(PixelGetBC, OutsideSamplesReadZeroUnlessLooped) {
    const CImage8 flat = Grid8(2, 2, {100, 100, 100, 100});
    TBpp8 v{0};
    // Halfway between the last column and the transparent outside: drawn down towards 0.
    PixelGetBC(&flat, Fix(1) + kHalf, Fix(0), &v, false);
    EXPECT_LT(v.c, 100);
    // With looping, the columns past the edge are read from the start of the row, where the value
    // is again 100.
    PixelGetBC(&flat, Fix(1) + kHalf, Fix(0), &v, true);
    EXPECT_EQ(v.c, 100);
}

TEST(LoopedSampling, EqualsSamplingTheImageRepeated) {
    const CImage8 img = Random8(5, 4, 3);
    const CImage8 big = Tiled3x3(img);
    CRandom rnd(9);
    for (int k = 0; k < 300; ++k) {
        // Positions stay within the image and on 1/256 steps. Moving them by one image size puts
        // them in the middle copy, where the neighbours on all sides are real pixels.
        const int x = static_cast<int>(rnd.Next() % (img.width * 256)) * 256;
        const int y = static_cast<int>(rnd.Next() % (img.height * 256)) * 256;
        const int bx = x + Fix(img.width), by = y + Fix(img.height);
        TBpp8 looped{0}, plain{0};
        PixelGetBC(&img, x, y, &looped, true);
        PixelGetBC(&big, bx, by, &plain, false);
        ASSERT_EQ(looped, plain) << "BC at " << x << "," << y;
        PixelGetBL(&img, x, y, &looped, nullptr, true);
        PixelGetBL(&big, bx, by, &plain, nullptr, false);
        ASSERT_EQ(looped, plain) << "BL at " << x << "," << y;
    }
}

TEST(PixelGetBL, ReadsOnePixelUpAndLeftAndHonoursTheEaseTable) {
    const CImage8 img = Grid8(3, 2, {0, 255, 40, 255, 255, 80});
    TBpp8 v{0};
    // Position (1, 1) stands for pixel (0, 0) in this sampler, one less on both axes than in
    // PixelGetBC.
    EXPECT_TRUE(PixelGetBL(&img, Fix(1), Fix(1), &v, nullptr, false));
    EXPECT_EQ(v.c, 0);  // pixel (0, 0)
    PixelGetBL(&img, Fix(2), Fix(1), &v, nullptr, false);
    EXPECT_EQ(v.c, 255);  // pixel (1, 0)
    // Halfway between 0 and 255 on the top row, 255 and 255 below; then halfway down.
    PixelGetBL(&img, Fix(1, 0x80), Fix(1, 0), &v, nullptr, false);
    EXPECT_EQ(v.c, 128);
    PixelGetBL(&img, Fix(1, 0x80), Fix(1, 0x80), &v, nullptr, false);
    EXPECT_EQ(v.c, 191);  // D(255 * 128 + 128 * 127)
    // An ease table of zeros holds every position on the top-left pixel.
    CEaseFunction flat;
    PixelGetBL(&img, Fix(1, 0xC0), Fix(1, 0xC0), &v, &flat, false);
    EXPECT_EQ(v.c, 0);
}

// One position to sample, whether it is accepted, and the raw ARGB value the output must then
// hold.
struct AACase {
    const char* name;
    int x, y;
    bool accepted;
    uint32_t expected;
};

TEST(PixelGetAA, WhiteImageAtAndAroundItsEdges) {
    CImage32 white(4, 3);
    white.Fill(TBpp32{0xFFFFFFFFu});
    const AACase cases[] = {
        {"inside", Fix(1), Fix(1), true, 0xFFFFFFFFu},
        {"half a pixel left", -kHalf, Fix(1), true, 0x80FFFFFFu},
        {"just over one pixel left", -0x10001, Fix(1), false, 0},
        {"one pixel above", Fix(1), -0x10000, true, 0x00000000u},
        {"on the last column", Fix(3), Fix(1), true, 0xFFFFFFFFu},
        {"halfway past the last column", Fix(3, 0x80), Fix(1), true, 0x7FFFFFFFu},
        {"at the width", Fix(4), Fix(1), false, 0},
        {"at the height", Fix(1), Fix(3), false, 0},
    };
    // The distance outside turns into alpha while the colour stays white. Half a pixel left,
    // column 0 has weight 128, so alpha 0x80; half past the last column, that column keeps 255 -
    // 128 = 127, so 0x7F. One whole pixel out on the left or top is still accepted with weight 0,
    // but the right and bottom stop at the size itself.
    for (const AACase& c : cases) {
        // The odd starting value shows that a rejected position still writes 0 to the output.
        TBpp32 out{0x12345678u};
        EXPECT_EQ(PixelGetAA(&white, c.x, c.y, &out), c.accepted) << c.name;
        EXPECT_EQ(out.c, c.expected) << c.name;
    }
}

TEST(PixelGetAA, TransparentNeighboursGiveZeroAndColoursAreAlphaWeighted) {
    CImage32 img(2, 2);
    img.Fill(TBpp32{0x00FF00FFu});  // transparent, coloured
    TBpp32 out{1};
    // The position is accepted, but the alpha sum is 0: the colour cannot be divided by it, and
    // the hidden magenta must not come through.
    EXPECT_TRUE(PixelGetAA(&img, kHalf, kHalf, &out));
    EXPECT_EQ(out.c, 0u);
    // One opaque red pixel among transparent ones: the colour is red, the alpha its weight.
    img.PixelSetNC(0, 0, TBpp32{0xFFFF0000u});
    EXPECT_TRUE(PixelGetAA(&img, kHalf, kHalf, &out));
    EXPECT_EQ(out.c, 0x3FFF0000u);  // w00 = 63
}

TEST(PixelGetAA, EightBitWeightsAtTheHalfPixel) {
    const CImage8 img = Grid8(2, 2, {0, 255, 255, 255});
    TBpp8 out{0};
    EXPECT_TRUE(PixelGetAA(&img, kHalf, kHalf, &out));
    // The 0 pixel takes 63 of the 255 parts, which leaves 192 for the three bright ones.
    EXPECT_EQ(out.c, 192);  // (64 + 64 + 64) * 255 / 255
    EXPECT_TRUE(PixelGetAA(&img, -1, 0, &out));  // just left of pixel 0: accepted
    EXPECT_FALSE(PixelGetAA(&img, Fix(2), 0, &out));
    EXPECT_EQ(out.c, 0);
}

}  // namespace
}  // namespace vuvo
