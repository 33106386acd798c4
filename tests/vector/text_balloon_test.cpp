/*
 * Checks how a text balloon turns its lines and properties into pixels, from unit conversion
 * through block size, alignment, outline, columns and rotation to the limits on surface size. Most
 * tests build a balloon with PixelBalloon, change a property or two, call UpdateImage and read
 * single pixels. The expected numbers rest on the fixed back end: 10 pixels per letter, whatever
 * the size, and boxes that leave a one pixel border in the cell. Both the 32-bit colour image and
 * the 1-bit image are covered.
 */
#include "vector/text/text_balloon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "fixed_backend_fixture.h"

namespace vuvo {
namespace {

using TextBalloonTest = FixedTextTest;

// Sizes are in pixels, so the dpi passed to UpdateImage does not scale the text, and the default
// cell is 20 pixels high.
CTextBalloon PixelBalloon(std::initializer_list<const char16_t*> lines, double size = 20.0) {
    CTextBalloon b;
    b.SetFont(u"Fixed Gothic", 128);
    b.unit = kTextUnitPixel;
    b.charSize = size;
    for (const char16_t* l : lines) b.AddLine(l);
    return b;
}

// Gives -1 when the whole row is transparent, which no expected column can match.
int FirstLitColumn(const CImage32& img, int y) {
    for (int x = 0; x < img.width; ++x)
        if (img.PixelGet(x, y).A()) return x;
    return -1;
}

TEST_F(TextBalloonTest, SizesConvertAsTheRendererDoes) {
    struct Case {
        int32_t unit;
        double size, margin, lineMargin;
        int dpi;
        TextBalloonPixels px;
    };
    // At 600 dpi 10 points are 83.3 pixels and give 83. 100 points would be 833 but stop at 512,
    // while 700 given in pixels passes unchanged. Margins lose their fraction towards zero: 8.33
    // gives 8, -2.5 gives -2 and 3.9 gives 3.
    const Case cases[] = {
        {kTextUnitPoint, 10.0, 0.0, 0.0, 600, {83, 0, 0, 0, 0.0}},
        {kTextUnitPoint, 100.0, 1.0, -1.0, 600, {512, 8, -8, 0, 0.0}},
        {kTextUnitPixel, 700.0, -2.5, 3.9, 600, {700, -2, 3, 0, 0.0}},
        {kTextUnitPoint, 0.0, 0.0, 0.0, 600, {0, 0, 0, 0, 0.0}},
    };
    for (const Case& c : cases) {
        CTextBalloon b;
        b.unit = c.unit;
        b.charSize = c.size;
        b.charMargin = c.margin;
        b.lineMargin = c.lineMargin;
        const TextBalloonPixels px = b.Pixels(c.dpi);
        // Only these three fields are compared; the last two values of each case are fillers.
        EXPECT_EQ(px.charHeight, c.px.charHeight) << c.size;
        EXPECT_EQ(px.charMargin, c.px.charMargin) << c.size;
        EXPECT_EQ(px.lineMargin, c.px.lineMargin) << c.size;
    }
}

TEST_F(TextBalloonTest, BlockIsTheWidestLineByTheSumOfLineHeights) {
    struct Case {
        std::initializer_list<const char16_t*> lines;
        double lineMargin;
        bool italic;
        int w, h;
    };
    // The line margin also follows the last line: 2 x (20 + 4) = 48. A negative margin does not
    // make the block lower than its cells, and an empty line still yields an image one pixel wide.
    const Case cases[] = {
        {{u"abc", u"a"}, 0.0, false, 30, 40},
        {{u"abc", u"a"}, 4.0, false, 30, 48},
        {{u"a", u"abc", u""}, -5.0, false, 30, 60},  // 3 x 15, then 3 x 5 more
        {{u"abc"}, 0.0, true, 40, 20},               // italic adds half the character height
        {{u""}, 0.0, false, 1, 20},
    };
    for (const Case& c : cases) {
        CTextBalloon b = PixelBalloon(c.lines);
        b.lineMargin = c.lineMargin;
        b.italic = c.italic;
        CImage32 img;
        b.UpdateImage(&img, 600);
        EXPECT_EQ(img.width, c.w) << c.lineMargin << c.italic;
        EXPECT_EQ(img.height, c.h) << c.lineMargin << c.italic;
    }
}

TEST_F(TextBalloonTest, AntiAliasedTextKeepsTheColourAndTakesCoverageAsAlpha) {
    CTextBalloon b = PixelBalloon({u"a"});
    b.textColor = Bpp32(0xFF336699u);
    CImage32 img;
    b.UpdateImage(&img, 600);
    EXPECT_EQ(img.PixelGet(4, 5), Bpp32(0xFF336699u));
    // Row 1 is the box's half-covered first row: coverage 128 becomes alpha 0x80 and the colour
    // itself is not darkened.
    EXPECT_EQ(img.PixelGet(4, 1), Bpp32(0x80336699u));
    // Outside the glyph the colour stays and only alpha is 0, unlike the image without
    // anti-aliasing, whose background is 0 throughout.
    EXPECT_EQ(img.PixelGet(0, 0), Bpp32(0x00336699u));
}

TEST_F(TextBalloonTest, LinesAlignAtStartCentreOrEnd) {
    // Lines of 100 and 40 pixels: the short one starts at 0, 50 - 20 = 30 or 60; its first box one later.
    for (const auto& [align, x] : {std::pair{kTextAlignStart, 1}, {kTextAlignCenter, 31}, {kTextAlignEnd, 61},
                                   {TTextAlign{7}, 1}}) {
        // The last case passes an alignment outside the named values, which has to act like the
        // start.
        CTextBalloon b = PixelBalloon({u"abcdefghij", u"abcd"});
        b.align = align;
        CImage32 img;
        b.UpdateImage(&img, 600);
        // Row 30 lies in the second line, rows 20 to 39, so the long first line cannot be hit.
        EXPECT_EQ(FirstLitColumn(img, 30), x) << align;
    }
}

TEST_F(TextBalloonTest, OutlineWidensTheImageAndSurroundsTheText) {
    CTextBalloon b = PixelBalloon({u"ab"});
    b.edgePixel = 3;
    b.edgeColor = Bpp32(0xFFFFFFFFu);
    b.textColor = Bpp32(0xFF000000u);
    CImage32 img;
    b.UpdateImage(&img, 600);
    // 20 pixels of text plus 3 of outline on either side.
    ASSERT_EQ(img.width, 26);
    ASSERT_EQ(img.height, 26);
    // The first box starts at (3 + 1, 3 + 1): text inside, outline 3 pixels around, nothing beyond.
    EXPECT_EQ(img.PixelGet(6, 10), Bpp32(0xFF000000u));
    EXPECT_EQ(img.PixelGet(1, 10), Bpp32(0xFFFFFFFFu));
    EXPECT_EQ(img.PixelGet(0, 10).A(), 0);
    EXPECT_EQ(img.PixelGet(0, 0).A(), 0);  // the corner lies beyond the round footprint
    // Half-covered text over the outline: a grey, opaque.
    const TBpp32 edgeRow = img.PixelGet(6, 4);
    EXPECT_EQ(edgeRow.A(), 255);
    // Black at coverage 128 over white leaves 255 - 128 = 127; the tolerance allows for rounding.
    EXPECT_NEAR(edgeRow.R(), 127, 1);
}

TEST_F(TextBalloonTest, WithoutAntiAliasingGlyphsAreSolid) {
    CTextBalloon b = PixelBalloon({u"a"});
    b.aa = false;
    b.textColor = Bpp32(0xFF112233u);
    CImage32 img;
    b.UpdateImage(&img, 600);
    // The same first row that is half covered with anti-aliasing is fully opaque here.
    EXPECT_EQ(img.PixelGet(4, 1), Bpp32(0xFF112233u));
    EXPECT_EQ(img.PixelGet(0, 0), Bpp32(0));
}

TEST_F(TextBalloonTest, ColumnTurnsLinesIntoColumnsFromRightToLeft) {
    CTextBalloon b = PixelBalloon({u"あいう", u"a"});
    b.column = true;
    CImage32 img;
    b.UpdateImage(&img, 600);
    // Two lines of 20 pixels side by side make the width; three letters of 10 make the height.
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 30);
    // First line: the right column, upright boxes whose first row (coverage 128) is at their top.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(img.PixelGet(30, 10 * k + 1).A(), 128) << k;
        EXPECT_EQ(img.PixelGet(30, 10 * k + 2).A(), 255) << k;
        EXPECT_EQ(img.PixelGet(30, 10 * k + 9).A(), 0) << k;
    }
    // Second line, a Latin letter: the left column, lying on its side (its first row on the right).
    EXPECT_EQ(img.PixelGet(18, 5).A(), 128);
    EXPECT_EQ(img.PixelGet(17, 5).A(), 255);
    // The line holds one letter of 10 pixels, so below row 9 its column is empty.
    EXPECT_EQ(img.PixelGet(10, 15).A(), 0);
}

TEST_F(TextBalloonTest, ColumnUnderlineRunsDownTheRightSide) {
    CTextBalloon b = PixelBalloon({u"あい"});
    b.column = true;
    b.under = true;
    CImage32 img;
    b.UpdateImage(&img, 600);
    ASSERT_EQ(img.width, 20);
    ASSERT_EQ(img.height, 20);
    // Row 9 lies between the two boxes: only the line crosses it, at column 17 (row 2 of the line turned).
    for (int x = 0; x < 20; ++x) EXPECT_EQ(img.PixelGet(x, 9).A(), x == 17 ? 255 : 0) << x;
    for (int y = 0; y < 20; ++y) EXPECT_EQ(img.PixelGet(17, y).A(), 255) << y;
}

TEST_F(TextBalloonTest, PositiveRotationTurnsClockwise) {
    // "a " is a box on the left of a 20 x 10 block; turned a quarter clockwise the box is at the top.
    for (const auto& [angle, boxOnTop] : {std::pair{std::numbers::pi / 2, true}, {-std::numbers::pi / 2, false}}) {
        CTextBalloon b = PixelBalloon({u"a "}, 10.0);
        // Keeps the box solid and the rest at alpha 0, so that counting pixels with alpha counts
        // the box.
        b.aa = false;
        b.rotRad = angle;
        CImage32 img;
        b.UpdateImage(&img, 600);
        ASSERT_LT(img.width, img.height);
        int top = 0;
        int bottom = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.PixelGet(x, y).A()) (y < img.height / 2 ? top : bottom)++;
        // The box has 8 x 8 = 64 pixels; asking for more than 40 leaves room for pixels lost in
        // the turn.
        EXPECT_GT(boxOnTop ? top : bottom, 40) << angle;
        EXPECT_EQ(boxOnTop ? bottom : top, 0) << angle;
    }
}

TEST_F(TextBalloonTest, EmptyBalloonIsTransparentOutlineMargins) {
    // With no outline the image is still 1 x 1, never 0; an outline of 2 gives 2 + 2 = 4.
    for (const auto& [edge, side] : {std::pair{0, 1}, {2, 4}}) {
        CTextBalloon b = PixelBalloon({});
        b.edgePixel = edge;
        CImage32 img;
        b.UpdateImage(&img, 600);
        EXPECT_EQ(img.width, side);
        EXPECT_EQ(img.height, side);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) EXPECT_EQ(img.PixelGet(x, y).A(), 0);
    }
}

TEST_F(TextBalloonTest, NoPropertyAsksForAGiganticSurface) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas may not capture; inf and nan can be named in
        // them because they are constants.
        void (*change)(CTextBalloon&);
        int w, h;  // expected size; 0 for "no larger than the limits"
    };
    // Each property is pushed past its range and must be held at its limit. Margins count once per
    // letter, hence 2 x (10 + limit), and once for the single line. Bad rotations act like none,
    // and the huge size leaves the width at 20 because the back end's advance is fixed.
    const Case cases[] = {
        {"huge outline", [](CTextBalloon& b) { b.edgePixel = 1000000; }, 20 + 2 * kTextMaxEdge, 20 + 2 * kTextMaxEdge},
        {"negative outline", [](CTextBalloon& b) { b.edgePixel = -7; }, 20, 20},
        {"huge margin", [](CTextBalloon& b) { b.charMargin = 1e12; }, 2 * (10 + kTextMaxMargin), 20},
        {"infinite margin", [](CTextBalloon& b) { b.charMargin = inf; }, 2 * (10 + kTextMaxMargin), 20},
        {"huge line margin", [](CTextBalloon& b) { b.lineMargin = 1e12; }, 20, 20 + kTextMaxMargin},
        {"very negative line margin", [](CTextBalloon& b) { b.lineMargin = -1e12; }, 20, 20},
        {"huge size", [](CTextBalloon& b) { b.charSize = 1e15; }, 20, kTextMaxCellHeight},
        {"not-a-number rotation", [](CTextBalloon& b) { b.rotRad = nan; }, 20, 20},
        {"infinite rotation", [](CTextBalloon& b) { b.rotRad = inf; }, 20, 20},
    };
    for (const Case& c : cases) {
        CTextBalloon b = PixelBalloon({u"ab"});
        c.change(b);
        CImage32 img;
        b.UpdateImage(&img, 600);
        EXPECT_EQ(img.width, c.w) << c.what;
        EXPECT_EQ(img.height, c.h) << c.what;
    }
    // A very long line stops at the side limit instead of growing without bound.
    CTextBalloon b = PixelBalloon({});
    // 5000 letters would need 50000 pixels.
    b.AddLine(std::u16string(5000, u'a'));
    CImage32 img;
    b.UpdateImage(&img, 600);
    EXPECT_EQ(img.width, kTextMaxSurfaceSide);
    EXPECT_EQ(img.height, 20);
}

TEST_F(TextBalloonTest, BitsHaveNoMarginsColoursOrRotationAndTurnForColumns) {
    CTextBalloon b = PixelBalloon({u"ab"});
    // Both settings would enlarge a colour image; the bits must stay at the plain 20 x 20.
    b.edgePixel = 3;
    b.rotRad = 1.0;
    CImage1 bits;
    b.UpdateImage(&bits, 600);
    ASSERT_EQ(bits.width, 20);
    ASSERT_EQ(bits.height, 20);
    EXPECT_EQ(bits.PixelGet(1, 1).c, 1);  // the half-covered first row reaches the threshold
    EXPECT_EQ(bits.PixelGet(8, 18).c, 1);
    EXPECT_EQ(bits.PixelGet(0, 0).c, 0);
    EXPECT_EQ(bits.PixelGet(9, 5).c, 0);

    // Assigning a new balloon also drops the outline and rotation; the same bit image is used
    // again and has to take the new size.
    b = PixelBalloon({u"abc"});
    b.column = true;
    b.UpdateImage(&bits, 600);
    EXPECT_EQ(bits.width, 20);
    EXPECT_EQ(bits.height, 30);
    // The third letter occupies rows 20 to 29, with its box in 21 to 28.
    EXPECT_EQ(bits.PixelGet(10, 25).c, 1);
    EXPECT_EQ(bits.PixelGet(10, 29).c, 0);
}

TEST_F(TextBalloonTest, JoinedTextPutsTheSeparatorOnlyBetweenLines) {
    // The empty middle line counts as a line, so two separators follow one another.
    EXPECT_EQ(PixelBalloon({u"a", u"", u"c"}).JoinedText(u"\r\n"), u"a\r\n\r\nc");
    EXPECT_EQ(PixelBalloon({}).JoinedText(u"-"), u"");
    EXPECT_EQ(PixelBalloon({}).FirstLine(), u"");
}

}  // namespace
}  // namespace vuvo
