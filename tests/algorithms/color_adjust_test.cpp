/*
 * Runs tone filters on a few pixels whose results can be worked out by hand, and compares them
 * exactly. The expected values use integer divisions that cut off the remainder. Some calls take a
 * plain image or a single pixel, while the tiled ones take a frame that holds the area and an
 * optional selection mask. The last test puts the tiled filters in one table and checks that the
 * selection limits each of them.
 */
#include <gtest/gtest.h>

#include "algorithms/tone/color_adjust.h"
#include "core/pixel/color_space.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

using test::Frame;

// Passes one colour through the plain-image filter by way of a 1 x 1 image. The hue is a shift in
// degrees; s and v are factors, with 1 meaning no change.
TBpp32 Hsv(uint32_t c, double h, double s, double v) {
    CImage32 img(1, 1);
    img.PixelSetNC(0, 0, TBpp32{c});
    FilterHSV(&img, h, s, v);
    return img.PixelGetNC(0, 0);
}

TEST(FilterHSV, KnownColours) {
    struct Case {
        uint32_t in;
        double h, s, v;
        uint32_t out;
    } cases[] = {
        {0xFFFF0000u, 180, 1, 1, 0xFF00FFFFu},    // red to cyan
        {0xFF808080u, 123, 1, 1, 0xFF808080u},    // grey keeps its grey
        {0x40FF0000u, 120, 1, 1, 0x4000FF00u},    // alpha kept, transparent-ish pixels converted too
        {0xFFFF0000u, -180, 1, 1, 0xFF00FFFFu},   // negative hue taken modulo 360
        {0xFFC8C8C8u, 0, 1, 2.0, 0xFFFFFFFFu},    // value 200 * 2 caps at 255
        {0xFFFF0000u, 0, 1, 1, 0xFFFF0000u},      // identity
    };
    for (const Case& c : cases) EXPECT_EQ(Hsv(c.in, c.h, c.s, c.v).c, c.out) << std::hex << c.in << " hue " << c.h;
    // Saturation 800 doubled is capped at 1000: (255, 51, 51) has s = 800.
    int h, s, v;
    // Saturation runs from 0 to 1000 here: (255 - 51) * 1000 / 255 = 800, so doubling asks for
    // 1600.
    RGB2HSV_INT(Hsv(0xFFFF3333u, 0, 2.0, 1), &h, &s, &v);
    EXPECT_EQ(s, 1000);
    // Negative factors count as 0: no saturation, black.
    EXPECT_EQ(Hsv(0xFFFF3333u, 0, -1, 1).c, 0xFFFFFFFFu);
    EXPECT_EQ(Hsv(0xFFFF3333u, 0, 1, -1).c, 0xFF000000u);
}

TEST(ColorBalance, WeightsAndModes) {
    // The weight fades towards black and white, so even with all six amounts at 100 the values 0,
    // 1, 254 and 255 stay as they are.
    for (uint32_t c : {0xFF000000u, 0xFF010101u, 0xFFFEFEFEu, 0xFFFFFFFFu}) {
        TBpp32 p{c};
        ColorBalance(p, TColorBalance{100, 100, 100, 100, 100, 100, 0});
        EXPECT_EQ(p.c, c);
    }
    // Middle grey: weight 128, red 100 gives opacity 25.
    TBpp32 p{0xFF808080u};
    ColorBalance(p, TColorBalance{100, 0, 0, 0, 0, 0, 0});
    // Mode 0 mixes towards pure red, so green and blue drop as well: red becomes 35815 / 255 = 140
    // and the others 29440 / 255 = 115. Mode 1 below adds the 25 to red alone.
    EXPECT_EQ(p.c, MakeBpp32(255, (255 * 25 + 128 * 230) / 255, 128 * 230 / 255, 128 * 230 / 255).c);
    p = TBpp32{0x80808080u};
    ColorBalance(p, TColorBalance{100, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(p.c, MakeBpp32(0x80, 128 + 25, 128, 128).c);
    p = TBpp32{0xFF808080u};
    ColorBalance(p, TColorBalance{0, 0, 0, 0, 100, 0, 2});  // subtract blue
    EXPECT_EQ(p.c, MakeBpp32(255, 128, 128, 128 - 25).c);
    p = TBpp32{0xFF808080u};
    // 7 is not one of the modes, and the pixel must come back unchanged.
    ColorBalance(p, TColorBalance{100, 0, 0, 0, 0, 0, 7});
    EXPECT_EQ(p.c, 0xFF808080u);
}

TEST(FilterMono, LuminanceAndMean) {
    CImage32 img(3, 1);
    img.PixelSetNC(0, 0, TBpp32{0xFF00FF00u});
    img.PixelSetNC(1, 0, MakeBpp32(255, 10, 20, 31));
    img.PixelSetNC(2, 0, TBpp32{0x00FF0000u});
    // Copied before the first filter runs, because FilterMonoY changes img in place and the mean
    // needs the original colours.
    CImage32 mean(img);
    FilterMonoY(&img);
    // Pure green gives 149 by luminance, where the plain mean would give 85.
    EXPECT_EQ(img.PixelGetNC(0, 0).c, MakeBpp32(255, 149, 149, 149).c);
    EXPECT_EQ(img.PixelGetNC(2, 0).c, 0x00FF0000u);  // transparent pixels skipped
    FilterMonoRGB(&mean);
    // (10 + 20 + 31) / 3 = 20.3, cut to 20.
    EXPECT_EQ(mean.PixelGetNC(1, 0).c, MakeBpp32(255, 20, 20, 20).c);

    CImage8 m(3, 1);
    m.Fill(TBpp8{128});
    CImage32 half(1, 1);
    half.PixelSetNC(0, 0, TBpp32{0xFF00FF00u});
    FilterMonoY(&half, &m);
    // Mask value 128 blends the grey 149 with the original: green is 51457 / 255 = 201, red and
    // blue are 19072 / 255 = 74.
    EXPECT_EQ(half.PixelGetNC(0, 0).c, MakeBpp32(255, 149 * 128 / 255, (149 * 128 + 255 * 127) / 255, 149 * 128 / 255).c);
}

TEST(FilterExtractingLines, WhiteVanishesBlackStays) {
    CImageTile32 img;
    test::Paint(img, 3, 1, [](int x, int) {
        const uint32_t px[] = {0xFFFFFFFFu, 0xFF000000u, 0x80000000u};
        return TBpp32{px[x]};
    });
    TLevelTableInfo identity;
    CFilterInfo info = Frame(0, 0, 3, 1);
    FilterExtractingLines(&info, &identity, &img);
    // White becomes 0 in all four channels. Black keeps its alpha, whether 255 or 128.
    EXPECT_EQ(img.PixelGet(0, 0).c, 0u);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFF000000u);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0x80000000u);
}

TEST(FilterARGB, SwapsAndLightsEmptyTiles) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 200));
    img.TileAllocPosRect(0, 0, 1, 1);
    img.Tile(0, 0)->PixelSetNC(5, 5, TBpp32{0xFF112233u});
    CFilterInfo info = Frame(0, 0, 300, 200);
    // The four numbers choose the source of alpha, red, green and blue: 0 is alpha, 1 red, 2
    // green, 3 blue. Here red and blue change places. An empty tile would stay empty, so none is
    // allocated for it.
    FilterARGB(&info, &img, 0, 3, 2, 1);
    EXPECT_EQ(img.PixelGet(5, 5).c, 0xFF332211u);
    EXPECT_EQ(img.Tile(2, 1), nullptr);
    // 9 names no channel, and alpha then becomes 255. Empty tiles turn opaque black, so they have
    // to be allocated.
    FilterARGB(&info, &img, 9, 1, 2, 3);
    EXPECT_EQ(img.PixelGet(299, 199).c, 0xFF000000u);  // every processed tile opaque
}

// Every adjustment leaves pixels outside the selection unchanged and changes those inside.
TEST(ColorAdjust, SelectionRestrictsEveryFilter) {
    CImageTile8 mask;
    test::Paint(mask, 200, 200, [](int x, int) { return TBpp8{uint8_t(x < 100 ? 255 : 0)}; });
    // Three different channel values make each filter's effect visible; a grey would pass through
    // the hue shift and the mono filters unchanged.
    const TBpp32 colour = MakeBpp32(255, 200, 60, 30);
    using Run = void (*)(CFilterInfo*, CImageTile32*);
    const Run runs[] = {
        [](CFilterInfo* i, CImageTile32* m) { FilterHSV(i, m, 90, 1, 1); },
        [](CFilterInfo* i, CImageTile32* m) { FilterBalance(i, m, TColorBalance{0, 0, 0, 0, 200, 0, 0}); },
        [](CFilterInfo* i, CImageTile32* m) { FilterMonoY(i, m); },
        [](CFilterInfo* i, CImageTile32* m) { FilterMonoRGB(i, m); },
        [](CFilterInfo* i, CImageTile32* m) { FilterARGB(i, m, 0, 3, 2, 1); },
        [](CFilterInfo* i, CImageTile32* m) {
            TLevelTableInfo l;
            FilterExtractingLines(i, &l, m);
        },
    };
    for (size_t k = 0; k < std::size(runs); ++k) {
        // A new image for each filter, so that no result becomes the input of the next.
        CImageTile32 img;
        test::Paint(img, 200, 200, [&](int, int) { return colour; });
        CFilterInfo info = Frame(0, 0, 200, 200, &mask);
        runs[k](&info, &img);
        EXPECT_NE(img.PixelGet(50, 150).c, colour.c) << "filter " << k;
        EXPECT_EQ(img.PixelGet(150, 150).c, colour.c) << "filter " << k;
    }
}

}  // namespace
}  // namespace vuvo
