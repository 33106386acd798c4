// CImage8 blending setters, 2x2 averages, filters and the bounding rectangle of non-zero values.
#include "core/image/image8.h"

#include <gtest/gtest.h>

#include "rect_printer.h"

namespace vuvo {
namespace {

// Builds an image from values listed row by row. The iterator is not checked against the end of
// the list, so the list must hold at least w * h values.
CImage8 Grid(int w, int h, std::initializer_list<uint8_t> values) {
    CImage8 img(w, h);
    auto it = values.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.PixelSet(x, y, TBpp8{*it++});
    return img;
}

TEST(Image8Pixels, BlendingSetters) {
    CImage8 img = Grid(4, 1, {50, 50, 50, 50});
    // 200 * 100 + 50 * 155 = 27750, and 27750 / 255 = 108.8, which is cut to 108.
    img.PixelSet(0, 0, TBpp8{200}, 100);
    EXPECT_EQ(img.PixelGet(0, 0).c, 108) << "floor((200*100 + 50*155) / 255)";
    img.PixelSet(1, 0, TBpp8{200}, 255);
    EXPECT_EQ(img.PixelGet(1, 0).c, 200);
    // An 8-bit pixel has no alpha of its own, so the DA form gives the same 108 as the plain
    // blend.
    img.PixelSetDA(2, 0, TBpp8{200}, 100);
    img.PixelSetA(3, 0, TBpp8{200}, 0);
    EXPECT_EQ(img.PixelGet(2, 0).c, 108);
    EXPECT_EQ(img.PixelGet(3, 0).c, 50) << "opacity 0 changes nothing";
    img.PixelSetPA(3, 0, TBpp8{0}, 255);
    EXPECT_EQ(img.PixelGet(3, 0).c, 0);

    img = Grid(2, 1, {100, 100});
    // Above keeps the larger of the old and new value and Below the smaller. The first pixel goes
    // 100, 100, 50 and the second 100, 150, 150.
    img.PixelSetAbove(0, 0, TBpp8{50});
    img.PixelSetAbove(1, 0, TBpp8{150});
    EXPECT_EQ(img.PixelGet(0, 0).c, 100);
    EXPECT_EQ(img.PixelGet(1, 0).c, 150);
    img.PixelSetBelow(0, 0, TBpp8{50});
    img.PixelSetBelow(1, 0, TBpp8{200});
    EXPECT_EQ(img.PixelGet(0, 0).c, 50);
    EXPECT_EQ(img.PixelGet(1, 0).c, 150);
    // Writes to the left, right and above the image are ignored, and the neighbouring pixels keep
    // their values.
    img.PixelSetAbove(-1, 0, TBpp8{255});
    img.PixelSetBelow(2, 0, TBpp8{0});
    img.PixelSetDA(0, -1, TBpp8{0}, 255);
    EXPECT_EQ(img.PixelGet(0, 0).c, 50);
    EXPECT_EQ(img.PixelGet(1, 0).c, 150);
}

TEST(Image8Pixels, Average2x2) {
    // The sum is 101, and 101 >> 2 = 25. The 99s in the last column would raise the result if the
    // block reached one column too far.
    CImage8 img = Grid(3, 2, {10, 20, 99, 30, 41, 99});
    EXPECT_EQ(img.PixelGetAverage2x2(0, 0).c, 25) << "(10 + 20 + 30 + 41) >> 2";
    EXPECT_EQ(img.PixelGetAverage2x2(2, 0).c, 0) << "leaves on the right";
    EXPECT_EQ(img.PixelGetAverage2x2(0, 1).c, 0) << "leaves at the bottom";
    EXPECT_EQ(img.PixelGetAverage2x2(-1, 0).c, 0);
}

TEST(Image8Filter, CodesAndClipping) {
    struct Case {
        TFilterType type;
        uint8_t pixel, value, expected;
    };
    // The bitwise codes combine pixel and value, for example 0x3C & 0x0F = 0x0C. The last three
    // codes need colour or alpha and leave 8-bit pixels unchanged, yet the call still returns
    // true.
    for (Case c : {Case{kFilterAnd, 0x3C, 0x0F, 0x0C}, Case{kFilterOr, 0x30, 0x0F, 0x3F},
                   Case{kFilterXor, 0xFF, 0x0F, 0xF0}, Case{kFilterNot, 0x3C, 0, 0xC3},
                   Case{kFilterOver, 0x3C, 0x77, 0x3C}, Case{kFilterAlphaFromDark, 0x3C, 0x77, 0x3C},
                   Case{kFilterGrey, 0x3C, 0x77, 0x3C}}) {
        SCOPED_TRACE(c.type);
        CImage8 img(3, 2);
        img.Fill(TBpp8{c.pixel});
        EXPECT_TRUE(img.Filter(c.type, TBpp8{c.value}));
        EXPECT_TRUE(img.IsFlat(TBpp8{c.expected}));
    }

    CImage8 img(3, 2);
    img.Fill(TBpp8{0});
    // Columns 2 to 6 and rows -1 to 0 leave the single pixel (2, 0). Its neighbours to the left
    // and below must stay 0.
    EXPECT_TRUE(img.Filter(2, -1, 5, 2, kFilterNot, TBpp8{0}));
    EXPECT_EQ(img.PixelGet(2, 0).c, 255);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0);
    EXPECT_EQ(img.PixelGet(2, 1).c, 0);
    EXPECT_FALSE(img.Filter(3, 0, 1, 1, kFilterNot, TBpp8{0}));
    // Rows -2 and -1 end exactly at the top edge, so no pixel is covered.
    EXPECT_FALSE(img.Filter(0, -2, 3, 2, kFilterNot, TBpp8{0}));
}

TEST(Image8, FlatnessAndMinRect) {
    CImage8 img = Grid(3, 1, {7, 7, 7});
    TBpp8 first{0};
    EXPECT_TRUE(img.IsFlat());
    EXPECT_TRUE(img.IsFlat(&first));
    EXPECT_EQ(first.c, 7);
    img.PixelSet(2, 0, TBpp8{8});
    EXPECT_FALSE(img.IsFlat());

    img = Grid(6, 5, {0, 0, 0, 0, 0, 0,  //
                      0, 0, 9, 0, 0, 0,  //
                      0, 0, 0, 0, 0, 0,  //
                      0, 0, 0, 0, 1, 0,  //
                      0, 0, 0, 0, 0, 0});
    // The rectangle is x, y, width, height. The set pixels (2, 1) and (4, 3) span columns 2 to 4
    // and rows 1 to 3, hence a size of 3 x 3.
    EXPECT_EQ(img.MinRect(), NRECT(2, 1, 3, 3));
    img.Fill(TBpp8{0});
    EXPECT_TRUE(img.MinRect().IsNull());
    // The expected rectangle starts at 0, 0 just like the null one, so its width and height must
    // tell them apart.
    img.PixelSet(0, 0, TBpp8{1});
    EXPECT_EQ(img.MinRect(), NRECT(0, 0, 1, 1)) << "a pixel at the origin is not the null rectangle";
    img.PixelSet(5, 4, TBpp8{1});
    EXPECT_EQ(img.MinRect(), NRECT(0, 0, 6, 5));
}

}  // namespace
}  // namespace vuvo
