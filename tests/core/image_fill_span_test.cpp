// Horizontal and vertical spans, anti-aliased spans and filled discs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {
namespace {

// With black painted at full opacity over white, the channel value read back is 255 minus the
// weight of the pixel, so the expected rows below show coverage directly.
constexpr TBpp32 kSpanWhite{0xFFFFFFFFu};
constexpr TBpp32 kSpanBlack{0xFF000000u};

// Numbers joined by single spaces.
template <class Get>
std::string Join(int n, Get get) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += std::to_string(get(i));
    }
    return s;
}

// The blue channel of every pixel of row y, or of column x.
std::string Row(const CImage32& img, int y) {
    return Join(img.width, [&](int x) { return img.PixelGet(x, y).B(); });
}
std::string Row(const CImage8& img, int y) {
    return Join(img.width, [&](int x) { return int{img.PixelGet(x, y).c}; });
}
std::string Column(const CImage32& img, int x) {
    return Join(img.height, [&](int y) { return img.PixelGet(x, y).B(); });
}

// A set pixel of a disc shows as '#'.
std::string Shape(const CImage32& img) {
    // Only exact white counts as unpainted, so even a faint blend would show as '#'.
    std::string s;
    for (int y = 0; y < img.height; ++y) {
        if (y) s += '/';
        for (int x = 0; x < img.width; ++x) s += img.PixelGet(x, y) == kSpanWhite ? '.' : '#';
    }
    return s;
}

TEST(DrawXLine, OrderedClippedRuns) {
    CImage32 img(8, 2);
    img.Fill(kSpanWhite);
    // Both ends are inclusive and may come in either order: 5 and 2 paint columns 2 to 5.
    EXPECT_TRUE(img.DrawXLine(5, 2, 0, kSpanBlack, 255));
    EXPECT_EQ(Row(img, 0), "255 255 0 0 0 0 255 255");
    EXPECT_TRUE(img.DrawXLine(-3, 100, 1, kSpanBlack, 255));
    EXPECT_EQ(Row(img, 1), "0 0 0 0 0 0 0 0");
    // A run wholly left or right of the image, or a row that does not exist, returns false instead
    // of being moved to the nearest edge.
    EXPECT_FALSE(img.DrawXLine(-10, -1, 0, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawXLine(8, 9, 0, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawXLine(0, 3, 2, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawXLine(0, 3, -1, kSpanBlack, 255));

    img.Fill(TBpp32{0});
    // Over a fully transparent pixel the opacity becomes the alpha and the blue stays at full
    // strength; a plain blend with the zero pixel would have darkened it.
    EXPECT_TRUE(img.DrawXLine(0, 0, 0, TBpp32{0xFF0000FFu}, 128));
    EXPECT_EQ(img.PixelGet(0, 0).c, 0x800000FFu) << "composited onto transparency";

    CImage8 grey(4, 1);
    grey.Fill(TBpp8{0});
    EXPECT_TRUE(grey.DrawXLine(3, 1, 0, TBpp8{255}, 128));
    EXPECT_EQ(Row(grey, 0), "0 128 128 128");
    EXPECT_FALSE(grey.DrawXLine(4, 9, 0, TBpp8{255}, 255));
}

TEST(DrawXLineAA, FractionalEnds) {
    CImage8 grey(8, 2);
    grey.Fill(TBpp8{0});
    // The span runs from 3.25 to 5.5. Column 3 loses its first quarter, 63 of 255, and keeps 192;
    // column 4 is full; column 5 is half covered and gets 127.
    EXPECT_TRUE(grey.DrawXLineAA(5.5, 3.25, 0, TBpp8{255}, 255));
    EXPECT_EQ(Row(grey, 0), "0 0 0 192 255 127 0 0");
    // Only 0 to 0.25 lies in the row, so column 0 gets 63. The uncut length of 0.75 would have
    // given it about three times as much.
    EXPECT_TRUE(grey.DrawXLineAA(-0.5, 0.25, 1, TBpp8{255}, 255));
    EXPECT_EQ(Row(grey, 1), "63 0 0 0 0 0 0 0") << "the part left of the row does not count";
    EXPECT_FALSE(grey.DrawXLineAA(0, 3, 2, TBpp8{255}, 255));

    CImage32 img(6, 1);
    img.Fill(kSpanWhite);
    // The weights are 192, 255 and 127, which leave 63, 0 and 128 of the white.
    EXPECT_TRUE(img.DrawXLineAA(1.25, 3.5, 0, kSpanBlack, 255));
    EXPECT_EQ(Row(img, 0), "255 63 0 128 255 255");
    // DrawXLine returns false for a run that misses its row, but here the result tells only
    // whether the row exists. Callers can't use the two results in the same way.
    EXPECT_TRUE(img.DrawXLineAA(-100, -50, 0, kSpanBlack, 255)) << "the row exists; the span misses it";
    EXPECT_EQ(Row(img, 0), "255 63 0 128 255 255");
}

TEST(DrawYLine, BlendsByTheDestinationAlpha) {
    CImage32 img(2, 5);
    img.Fill(kSpanWhite);
    img.PixelSet(1, 2, TBpp32{0});
    // The blend is chosen for each pixel, so one line over mixed content uses both. Over white,
    // red becomes 255 * 127 / 255 = 127, or 0x7F, and alpha stays 0xFF.
    EXPECT_TRUE(img.DrawYLine(1, 3, 1, TBpp32{0xFF0000FFu}, 128));
    EXPECT_EQ(img.PixelGet(1, 0), kSpanWhite);
    EXPECT_EQ(img.PixelGet(1, 1).c, 0xFF7F7FFFu) << "opaque pixel: normal blend";
    EXPECT_EQ(img.PixelGet(1, 2).c, 0x800000FFu) << "transparent pixel: destination-alpha blend";
    EXPECT_EQ(img.PixelGet(1, 4), kSpanWhite);
    EXPECT_TRUE(img.DrawYLine(0, -5, 50, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "0 0 0 0 0");
    // Columns 2 and -1 don't exist in an image two wide; the last two spans end above row 0 or
    // start at the height, 5.
    EXPECT_FALSE(img.DrawYLine(2, 0, 4, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawYLine(-1, 0, 4, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawYLine(0, -3, -1, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawYLine(0, 5, 7, kSpanBlack, 255));
}

TEST(DrawYLineAA, FractionalEnds) {
    CImage32 img(1, 6);
    img.Fill(kSpanWhite);
    // The ends may be reversed here too. Row 2 lies wholly within 1.5 to 3.25 and turns black.
    EXPECT_TRUE(img.DrawYLineAA(0, 3.25, 1.5, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "255 127 0 192 255 255") << "row 1 gets 128, row 3 gets 63";

    img.Fill(kSpanWhite);
    // With both ends in one row the weight comes from their distance, 0.5 * 255 cut to 127.
    // Treating them as two separate end rows would blend the same pixel twice.
    EXPECT_TRUE(img.DrawYLineAA(0, 2.25, 2.75, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "255 255 128 255 255 255") << "inside one row: the length, 127";

    img.Fill(TBpp32{0});
    // The return value is still true: the column exists and the position is within the image,
    // although no pixel changes.
    EXPECT_TRUE(img.DrawYLineAA(0, 4.5, 4.5, kSpanBlack, 255));
    EXPECT_EQ(img.PixelGet(0, 4).c, 0u) << "an empty span paints nothing";
    EXPECT_TRUE(img.DrawYLineAA(0, 1.25, 1.75, kSpanBlack, 255));
    EXPECT_EQ(img.PixelGet(0, 1).c, 0x7F000000u) << "onto transparency: colour with alpha 128 * 255 >> 8";

    EXPECT_FALSE(img.DrawYLineAA(1, 0, 3, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawYLineAA(0, -3, -0.5, kSpanBlack, 255));
    EXPECT_FALSE(img.DrawYLineAA(0, 6, 9, kSpanBlack, 255));
    // NaN fails every ordered comparison, so it can't be clipped to an edge like a coordinate that
    // is merely far away; the call has to refuse it.
    EXPECT_FALSE(img.DrawYLineAA(0, std::nan(""), 3, kSpanBlack, 255));
}

// Ends outside the image count as reaching the image's edge: a span that covers half of the last row
// paints it at half weight, one that starts above the image covers row 0 from its top.
TEST(DrawYLineAA, EndsOutsideTheImage) {
    CImage32 img(1, 4);
    img.Fill(kSpanWhite);
    // The lower end is cut to 4, the bottom edge, which leaves 0.5 of row 3. That weighs 127 and
    // leaves 128.
    EXPECT_TRUE(img.DrawYLineAA(0, 3.5, 4.7, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "255 255 255 128");
    img.Fill(kSpanWhite);
    EXPECT_TRUE(img.DrawYLineAA(0, -0.5, 0.25, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "192 255 255 255");
    img.Fill(kSpanWhite);
    EXPECT_TRUE(img.DrawYLineAA(0, -7.5, 20, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "0 0 0 0");
    img.Fill(kSpanWhite);
    // The cut has to come before the weight: 0.2 * 255 = 51 leaves 204, whereas the full length of
    // 0.4 would weigh 102 and leave 153.
    EXPECT_TRUE(img.DrawYLineAA(0, 3.8, 4.2, kSpanBlack, 255));
    EXPECT_EQ(Column(img, 0), "255 255 255 204") << "only the 0.2 inside the image";
}

TEST(FillCircle, Rows) {
    CImage32 img(5, 5);
    img.Fill(kSpanWhite);
    // One row off the centre the half width is sqrt(4 - 1) = 1.73, so the span 0.27 to 3.73
    // truncates to columns 0 to 3 and the disc leans left. Rows 0 and 4 touch the disc at a single
    // point and get nothing.
    EXPECT_TRUE(img.FillCircle(2, 2, 2, kSpanBlack, 255, false));
    EXPECT_EQ(Shape(img), "...../####./#####/####./.....");

    img.Fill(kSpanWhite);
    // The centre row spans 2.5 to 3.5, truncated to columns 2 and 3. The neighbouring rows are
    // farther away than the radius.
    EXPECT_TRUE(img.FillCircle(3, 3, 0.5, kSpanBlack, 255, false));
    EXPECT_EQ(Shape(img), "...../...../...../..##./.....") << "only the centre row";

    img.Fill(kSpanWhite);
    // The centre row spans -3 to 1 and fills columns 0 and 1; the rows beside it end at 0.73,
    // which truncates to column 0.
    EXPECT_TRUE(img.FillCircle(-1, 2, 2, kSpanBlack, 255, false));
    EXPECT_EQ(Shape(img), "...../#..../##.../#..../.....") << "ends truncated toward zero, then clipped";
}

TEST(FillCircle, AntiAliasedSpans) {
    CImage32 img(4, 1);
    img.Fill(kSpanWhite);
    // The span is -0.7 to 1.3. Column 0 is fully covered, and column 1 gets 0.3 * 255 = 76,
    // leaving 179.
    EXPECT_TRUE(img.FillCircle(0.3, 0, 1, kSpanBlack, 255, true));
    EXPECT_EQ(Row(img, 0), "0 179 255 255") << "the part left of the image never weighs more than full";
}

TEST(FillCircle, NothingOrEverything) {
    CImage32 img(4, 3);
    img.Fill(kSpanWhite);
    // Refused are a radius of zero or less, discs that miss the image, and centres or radii that
    // are not finite. The disc at -3 reaches only to -1, and the one at row 6 starts at row 4.
    // IsFlat then shows that none of them painted before returning false.
    EXPECT_FALSE(img.FillCircle(2, 2, 0, kSpanBlack, 255, false));
    EXPECT_FALSE(img.FillCircle(2, 2, -1, kSpanBlack, 255, true));
    EXPECT_FALSE(img.FillCircle(-3, 1, 2, kSpanBlack, 255, false));
    EXPECT_FALSE(img.FillCircle(1, 6, 2, kSpanBlack, 255, false));
    EXPECT_FALSE(img.FillCircle(std::nan(""), 1, 2, kSpanBlack, 255, false));
    EXPECT_FALSE(img.FillCircle(1, 1, std::numeric_limits<double>::infinity(), kSpanBlack, 255, false));
    EXPECT_TRUE(img.IsFlat(kSpanWhite));

    // The ends lie about a billion pixels outside, so they have to be clipped to the row.
    EXPECT_TRUE(img.FillCircle(2, 1, 1e9, kSpanBlack, 255, false));
    EXPECT_TRUE(img.IsFlat(kSpanBlack));
    img.Fill(kSpanWhite);
    // The right edge is near 5e8, far past the image, so the anti-aliased form must give full
    // weight to the border pixels too.
    EXPECT_TRUE(img.FillCircle(-5e8, 1, 1e9, kSpanBlack, 255, true));
    EXPECT_TRUE(img.IsFlat(kSpanBlack));
}

}  // namespace
}  // namespace vuvo
