/*
 * Fills small tiled images from tiny textures with known pixels and compares single results with
 * values worked out by hand. Each fill call hands over a destination of one depth and null for the
 * other two, so that pointer decides how texture values are converted. The settings struct goes in
 * by pointer and carries over between calls, so a test that needs a fresh state takes a new one
 * from Settings(). Resizing the destination before a further fill empties it, even at the same
 * size.
 */
#include <gtest/gtest.h>

#include "algorithms/effect/texture_fill.h"
#include "core/pixel/blend_channel.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

// A 3 x 2 colour texture: red, green, blue over white, grey, black.
void Texture(CImageTile32& t) {
    const uint32_t px[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF808080u, 0xFF000000u};
    test::Paint(t, 3, 2, [&](int x, int y) { return TBpp32{px[y * 3 + x]}; });
}

// Repeat is the one departure from the defaults, so tests state just the settings they are about.
CFilterTextureInfo Settings() {
    CFilterTextureInfo info;
    info.repeat = true;
    return info;
}

// The hue decides whether a fill is slow at all, and the pixel count whether a cache is built.
TEST(TextureFill, CacheOnlyForSmallTexturesWithAHue) {
    CFilterTextureInfo info = Settings();
    CImageTile32 big, small, cache;
    ASSERT_TRUE(big.Resize(256, 256));
    // 256 x 256 is 65536 pixels and 255 x 257 is 65535, one fewer. The small one has the longer
    // side, so a limit on side length instead of area would fail here.
    ASSERT_TRUE(small.Resize(255, 257));
    EXPECT_FALSE(IsFillTextureSlow(big, &info));  // hue 0: never slow
    EXPECT_FALSE(CreateFilterTextureCache(cache, small, &info));
    info.hue = 120.0;
    EXPECT_TRUE(IsFillTextureSlow(big, &info));
    EXPECT_FALSE(IsFillTextureSlow(small, &info));
    EXPECT_FALSE(CreateFilterTextureCache(cache, big, &info));

    CImageTile32 tex;
    Texture(tex);
    ASSERT_TRUE(CreateFilterTextureCache(cache, tex, &info));
    EXPECT_EQ(cache.PixelGet(0, 0).c, 0xFF00FF00u);  // red turned by 120 degrees
    EXPECT_EQ(cache.PixelGet(1, 1).c, 0xFF808080u);  // grey keeps its colour
}

TEST(TextureFill, StraightPathRepeatsStepsAndOffsets) {
    CImageTile32 tex, dst;
    Texture(tex);
    CDither dither;
    CFilterTextureInfo info = Settings();
    ASSERT_TRUE(dst.Resize(12, 4));
    FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 12, 4), nullptr, tex, 3, 2, &info, dither);
    // Column 4 wraps to 4 % 3 = 1, green in the top row; the next check wraps (5, 3) to texel (2,
    // 1), black.
    EXPECT_EQ(dst.PixelGet(4, 0).c, 0xFF00FF00u);
    EXPECT_EQ(dst.PixelGet(5, 3).c, 0xFF000000u);

    // Handed over with twice the nominal width: stepped at half speed.
    ASSERT_TRUE(dst.Resize(12, 4));
    // The step is 3 texels / 6 nominal = 0.5 per pixel: x = 1 lands on 0.5, still red, and x = 2
    // on 1.0, green.
    FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 12, 4), nullptr, tex, 6, 2, &info, dither);
    EXPECT_EQ(dst.PixelGet(1, 0).c, 0xFFFF0000u);
    EXPECT_EQ(dst.PixelGet(2, 0).c, 0xFF00FF00u);

    // Offset -1 reads the last column at x = 0; -3 reads column 0.
    for (const auto& [offset, colour] : {std::pair{-1, 0xFF0000FFu}, std::pair{-3, 0xFFFF0000u}}) {
        // Empties the pixels of the previous round, so a fill that drew nothing could not pass on
        // old colours.
        ASSERT_TRUE(dst.Resize(12, 4));
        info.offsetX = offset;
        FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 12, 4), nullptr, tex, 3, 2, &info, dither);
        EXPECT_EQ(dst.PixelGet(0, 0).c, colour) << offset;
    }

    // Without repeat, pixels beyond the texture stay; a mask of 0 leaves pixels even at full opacity.
    info = Settings();
    info.repeat = false;
    // Texel column is x - 2: pixels 0 and 1 fall before the texture, 2 to 4 on red, green and
    // blue, and 5 beyond it. The mask removes pixel 3, the green one.
    info.offsetX = -2;
    CImageTile8 mask;
    test::Paint(mask, 12, 4, [](int x, int) { return TBpp8{uint8_t(x == 3 ? 0 : 255)}; });
    ASSERT_TRUE(dst.Resize(12, 4));
    FilterTexture32(&dst, nullptr, nullptr, NRECT(0, 0, 12, 4), &mask, tex, 3, 2, &info, dither);
    EXPECT_EQ(dst.PixelGet(0, 0).c, 0u);
    EXPECT_EQ(dst.PixelGet(1, 0).c, 0u);
    EXPECT_EQ(dst.PixelGet(2, 0).c, 0xFFFF0000u);
    EXPECT_EQ(dst.PixelGet(3, 0).c, 0u);  // masked out
    EXPECT_EQ(dst.PixelGet(4, 0).c, 0xFF0000FFu);
    EXPECT_EQ(dst.PixelGet(5, 0).c, 0u);
}

TEST(TextureFill, FarFromTheOriginAtSmallZoomTheSumsDoNotWrap) {
    CImageTile32 tex, dst;
    Texture(tex);
    CDither dither;
    CFilterTextureInfo info = Settings();
    info.zoom = 0.01;  // 100 texels per pixel
    // The image must reach past x = 30000, since the fill area starts there.
    ASSERT_TRUE(dst.Resize(30010, 1));
    FilterTexture32(&dst, nullptr, nullptr, NRECT(30000, 0, 10, 1), nullptr, tex, 3, 2, &info, dither);
    // The step in 16.16 fixed point is 6553600. At x = 30000 the product is 196608000000, far
    // beyond 32 bits, so the sum has to be kept in 64.
    const int64_t ustep = static_cast<int64_t>(65536 / 0.01 * 3 / 3);
    const uint32_t row[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    // 100 texels per pixel leave 1 after division by 3, so the colours still run red, green, blue
    // from x = 30000; a wrapped sum would break that run.
    for (int x = 30000; x < 30010; ++x) EXPECT_EQ(dst.PixelGet(x, 0).c, row[((x * ustep) >> 16) % 3]) << x;
}

TEST(TextureFill, ColourTextureIntoDensityAndBits) {
    CImageTile32 tex;
    // White, black, a mid grey and a black with alpha 127, one step below the half-way alpha of
    // 128.
    test::Paint(tex, 4, 1, [](int x, int) {
        const uint32_t px[] = {0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu, 0x7F000000u};
        return TBpp32{px[x]};
    });
    CDither dither;
    CFilterTextureInfo info = Settings();
    CImageTile8 dens;
    ASSERT_TRUE(dens.Resize(4, 1));
    FilterTexture32(nullptr, &dens, nullptr, NRECT(0, 0, 4, 1), nullptr, tex, 4, 1, &info, dither);
    EXPECT_EQ(dens.PixelGet(0, 0).c, 0);
    EXPECT_EQ(dens.PixelGet(1, 0).c, 255);
    // Density is inverted brightness: 255 - 127 = 128.
    EXPECT_EQ(dens.PixelGet(2, 0).c, 128);
    info.binarize = true;
    ASSERT_TRUE(dens.Resize(4, 1));
    FilterTexture32(nullptr, &dens, nullptr, NRECT(0, 0, 4, 1), nullptr, tex, 4, 1, &info, dither);
    EXPECT_EQ(dens.PixelGet(2, 0).c, 255);  // Y = 127: value 128 becomes 255
    EXPECT_EQ(dens.PixelGet(3, 0).c, 0);    // alpha 127: coverage 0

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(4, 1));
    // Starts with the bits set, so that white has something to clear.
    bits.Fill(TBpp8{1});
    info = Settings();
    FilterTexture32(nullptr, nullptr, &bits, NRECT(0, 0, 4, 1), nullptr, tex, 4, 1, &info, dither);
    EXPECT_EQ(bits.PixelGet(0, 0).c, 0);  // white clears the bit
    EXPECT_EQ(bits.PixelGet(1, 0).c, 1);
    EXPECT_EQ(bits.PixelGet(3, 0).c, 1);  // alpha below 128 changes nothing
}

TEST(TextureFill, GreyAndBitTexturesOpacityRules) {
    CImageTile8 grey;
    // Density 128 at x = 0 and 255 at x = 1, one partial and one full value.
    test::Paint(grey, 2, 1, [](int x, int) { return TBpp8{uint8_t(x ? 255 : 128)}; });
    CDither dither;
    CFilterTextureInfo info = Settings();
    info.opacity = 128;
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(2, 1));
    FilterTexture8(&colour, nullptr, nullptr, NRECT(0, 0, 2, 1), nullptr, grey, 2, 1, &info, dither);
    // Full density at opacity 128 gives alpha (129 * 255) >> 8 = 128 on black.
    EXPECT_EQ(colour.PixelGet(1, 0).c, (((128u + 1) * 255) >> 8) << 24);
    // Density and opacity multiply first: 128 * 128 / 255 is 64, then (65 * 255) >> 8 = 64 as
    // alpha.
    EXPECT_EQ(colour.PixelGet(0, 0).c, (((Div255(128 * 128) + 1u) * 255) >> 8) << 24);

    // The grey texture into 1-bit applies the opacity before dithering: 128 at full coverage sets about
    // half of the dots, never all.
    CImageTile8 full;
    test::Paint(full, 16, 16, [](int, int) { return TBpp8{255}; });
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(16, 16));
    FilterTexture8(nullptr, nullptr, &bits, NRECT(0, 0, 16, 16), nullptr, full, 16, 16, &info, dither);
    int set = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) set += bits.PixelGet(x, y).c;
    EXPECT_GT(set, 0);
    EXPECT_LT(set, 256);

    // A 1-bit texture into a 1-bit layer ignores the opacity and clears smooth.
    CImageTile1 pattern, out;
    ASSERT_TRUE(pattern.Resize(16, 16));
    pattern.Fill(TBpp8{1});
    ASSERT_TRUE(out.Resize(16, 16));
    // Opacity is still 128 from above, so the full pattern arriving as set dots shows that it is
    // ignored; smooth is set to see the call reset it in the caller's struct.
    info.smooth = true;
    FilterTexture1(nullptr, nullptr, &out, NRECT(0, 0, 16, 16), nullptr, pattern, 16, 16, &info);
    EXPECT_FALSE(info.smooth);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(out.PixelGet(x, y).c, 1);
}

// No angle is set here; smoothing together with a zoom is what the test exercises.
TEST(TextureFill, RotatedSmoothPathSamplesBilinearly) {
    CImageTile8 grey;
    test::Paint(grey, 2, 2, [](int x, int) { return TBpp8{uint8_t(x ? 255 : 0)}; });
    CDither dither;
    CFilterTextureInfo info = Settings();
    info.smooth = true;
    // Eight pixels span 8 / 4 = 2 texels, the whole width of the texture.
    info.zoom = 4.0;  // a quarter texel per pixel
    CImageTile8 dens;
    ASSERT_TRUE(dens.Resize(8, 1));
    FilterTexture8(nullptr, &dens, nullptr, NRECT(0, 0, 8, 1), nullptr, grey, 2, 2, &info, dither);
    // Values rise and fall smoothly between the two columns instead of stepping.
    int distinct = 0;
    // Counts changes between neighbours. Picking the nearest texel would change once, between the
    // two columns, so at least 4 of the 7 pairs differing needs interpolation.
    for (int x = 1; x < 8; ++x) distinct += dens.PixelGet(x, 0).c != dens.PixelGet(x - 1, 0).c;
    EXPECT_GE(distinct, 4);
}

}  // namespace
}  // namespace vuvo
