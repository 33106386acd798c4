// Polygon fills into plain 32-bit images: the edge list, both filling rules, hard and anti-aliased span
// ends, the four-sub-row mode, skipped rows, degenerate input, the crossing limit and clipping.
#include "tiles/polygon/polygon.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "platform/random.h"
#include "tests/tiles/polygon_test_util.h"
#include "tiles/polygon/polygon_scan.h"

namespace vuvo {
namespace {

using namespace polygon_test;

// Opaque, so the alpha left on a cleared image shows coverage times opacity directly.
constexpr TBpp32 kRed{0xFFFF0000u};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using OneFill = bool (*)(CImage32*, std::vector<CVector2<double>>&, TBpp32, unsigned char, CPolygonInfo*);
using ListFill = bool (*)(CImage32*, std::vector<std::vector<CVector2<double>>>&, TBpp32, unsigned char,
                          CPolygonInfo*);
// The fill functions are overloaded for one polygon, a list of polygons and an edge list. The
// pointer type picks the overload, which lets the tests loop over both filling rules.
constexpr OneFill kEvenOdd = &FillPolygon;
constexpr OneFill kNonZero = &FillPolygonNZ;
constexpr ListFill kListEvenOdd = &FillPolygon;
constexpr ListFill kListNonZero = &FillPolygonNZ;

// The tests mostly take a new CPolygonInfo for each fill, because a fill grows the dirty rectangle
// already in it instead of starting afresh.
CPolygonInfo Options(bool aa, bool subRows, bool skipOdd = false) {
    CPolygonInfo info;
    info.antiAliased = aa;
    info.fourSubRows = subRows;
    info.skipOddRows = skipOdd;
    return info;
}

// ---- Edge list ----------------------------------------------------------------------------------------

TEST(PolySides, SideInfoAndCrossings) {
    // Add is given addresses of these points, so the vector is complete before the first call and
    // is not resized afterwards.
    Points p{{0, 0}, {4, 8}, {10, 8}, {2, 2}};
    CPolySides sides;
    EXPECT_TRUE(sides.Add(&p[0], &p[1]));  // down, steep
    sides.Add(&p[1], &p[2]);               // horizontal
    sides.Add(&p[3], &p[0]);               // up, 45 degrees
    sides.Add(&p[2], &p[3]);               // up, more horizontal
    CVector2<double>*a, *b;
    // -1 is no valid result here, so reading 0.0 back shows that Get did write the slope.
    double slope = -1;
    bool down = true;
    ASSERT_TRUE(sides.Get(0, &a, &b, &slope));
    EXPECT_EQ(slope, 0.0) << "slope and flags wait for CalcSideInfo";
    sides.CalcSideInfo();

    // The slope is the change in x per unit of y: (0,0) to (4,8) gives 4 / 8 = 0.5, and (10,8) to
    // (2,2) gives 8 / 6. A horizontal side gets 0 instead of a division by zero. At exactly 45
    // degrees moreHorizontal is false.
    struct Case {
        int i;
        double slope;
        bool moreHorizontal, downward;
    } cases[] = {{0, 0.5, false, true}, {1, 0.0, true, false}, {2, 1.0, false, false}, {3, 8.0 / 6.0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        ASSERT_TRUE(sides.Get(c.i, &a, &b, &slope));
        ASSERT_TRUE(sides.Get(c.i, &a, &b, &down));
        EXPECT_DOUBLE_EQ(slope, c.slope);
        EXPECT_EQ(down, c.downward);
        EXPECT_EQ(sides[c.i].moreHorizontal, c.moreHorizontal);
    }
    // An index outside 0 to 3 is refused at both ends, in either form of Get.
    EXPECT_FALSE(sides.Get(4, &a, &b, &slope));
    EXPECT_FALSE(sides.Get(-1, &a, &b, &down));

    // The line is sampled just below the y asked for; the horizontal edge never crosses, the ends count.
    double x = -1;
    ASSERT_TRUE(sides.FindIntersection(0, 4.0, &x));
    EXPECT_DOUBLE_EQ(x, (4.0 + kScanNudge) * 0.5);
    EXPECT_FALSE(sides.FindIntersection(1, 8.0 - kScanNudge / 2, &x));
    // CrossSide takes y exactly as given, so the end at y = 8 counts and x is 8 * 0.5 = 4.
    // FindIntersection at the same y samples at 8 + kScanNudge, which is past the end, and finds
    // nothing.
    ASSERT_TRUE(CrossSide(sides[0], 8.0, &x));
    EXPECT_EQ(x, 4.0);
    EXPECT_FALSE(CrossSide(sides[0], 8.0000001, &x));
    EXPECT_FALSE(sides.FindIntersection(0, 8.0, &x));
    EXPECT_FALSE(sides.FindIntersection(9, 4.0, &x));
}

TEST(PolySides, BandSelectionIsClosedOnBothEnds) {
    Points p{{0, 0}, {0, 10}, {5, 20}, {5, 30}, {9, 40}};
    CPolySides sides;
    for (int i = 0; i + 1 < 5; ++i) sides.Add(&p[i], &p[i + 1]);
    sides.Add(&p[4], &p[0]);  // spans every band, upwards

    // A side is chosen when its y range touches [y, y + h]. For 10 and 5 the band is [10, 15]: the
    // side from 0 to 10 touches it at 10, the next one lies in it and the long closing side spans
    // it, so 3 are added. Moving the band to 11 loses the first.
    struct Case {
        double y, h;
        int count;
    } cases[] = {{10, 5, 3}, {11, 5, 2}, {30, 16, 3}, {41, 16, 0}, {-20, 20, 2}};
    for (const Case& c : cases) {
        CPolySides band;
        // A placeholder side already in the list shows whether AddInside keeps what is there,
        // hence the 1 in the expected count.
        band.Add(&p[0], &p[0]);  // appended to, not replaced
        sides.AddInside(band, c.y, c.h);
        EXPECT_EQ(band.Count(), 1 + c.count) << "band " << c.y;
    }
    // The same closed test for a single edge: [20, 24] touches the edge from 10 to 20 at its end.
    // The order of the two ends does not matter, and a null end gives false.
    EXPECT_TRUE(CPolygonMisc::InEdge(&p[1], &p[2], 20, 4));
    EXPECT_TRUE(CPolygonMisc::InEdge(&p[2], &p[1], 0, 10));
    EXPECT_FALSE(CPolygonMisc::InEdge(&p[1], &p[2], 21, 4));
    EXPECT_FALSE(CPolygonMisc::InEdge(&p[1], nullptr, 0, 100));
}

TEST(PolygonScan, RoundingAndSorting) {
    // These rows follow first = trunc(x0 + 0.5) and last = trunc(x1 + 0.5) - 1, with last raised
    // to first when it would be smaller. For 3.6 and 3.7 both truncations give 4, so last would be
    // 3 and becomes 4.
    struct Case {
        double x0, x1;
        int first, last;
    } cases[] = {
        {10, 20, 10, 19},      // a whole-pixel span
        {3.6, 3.7, 4, 4},      // a sliver in the right half of pixel 3 rounds to pixel 4
        {3.2, 3.3, 3, 3},      //
        {-0.7, 2.2, 0, 1},     // trunc(-0.2) is 0
        {-3.6, -1.2, -3, -1},  // truncation toward zero: trunc(-0.7) is 0
    };
    for (const Case& c : cases) {
        int first, last;
        RoundRun(c.x0, c.x1, &first, &last);
        EXPECT_EQ(first, c.first) << c.x0;
        EXPECT_EQ(last, c.last) << c.x1;
    }
    // Converting a double that does not fit into an int is undefined in C++, so TruncPos limits
    // the value to 2^30 either way and turns NaN into 0.
    EXPECT_EQ(TruncPos(1e300), 1 << 30);
    EXPECT_EQ(TruncPos(-1e300), -(1 << 30));
    EXPECT_EQ(TruncPos(std::numeric_limits<double>::quiet_NaN()), 0);

    // Each direction has to travel with its crossing, since the non-zero rule adds the directions
    // up from left to right. The two crossings at 1 arrive as -1 then 1 and keep that order.
    double xs[] = {5, 1, 5, 3, 1};
    signed char downs[] = {1, -1, -1, 1, 1};
    SortCrossings(xs, downs, 5);
    EXPECT_EQ(std::vector<double>(xs, xs + 5), (std::vector<double>{1, 1, 3, 5, 5}));
    EXPECT_EQ(std::vector<int>(downs, downs + 5), (std::vector<int>{-1, 1, 1, 1, -1})) << "stable";
}

// ---- Hard ends, both rules ----------------------------------------------------------------------------

TEST(PolygonFill, TriangleRowsRoundToWholePixels) {
    // For row 1 the span runs from 1 to just under 6.5. Rounding gives first = 1 and last =
    // trunc(6.99) - 1 = 5, which is five pixels.
    const Grid expected = {
        "........",  //
        ".#####..",  // the edge x = 7 - (y - 1) crosses the row centre at 6.5 - nudge
        ".####...",  //
        ".###....",  //
        ".##.....",  //
        ".#......",  //
        ".#......",  // a span shorter than a pixel still paints its first pixel
        "........",  //
    };
    for (OneFill fill : {kEvenOdd, kNonZero}) {
        CImage32 img = Clear32(8, 8);
        Points tri{{1, 1}, {7, 1}, {1, 7}};
        CPolygonInfo info;
        EXPECT_TRUE(fill(&img, tri, kRed, 255, &info));
        EXPECT_EQ(AlphaGrid(img), expected);
        EXPECT_EQ(img.PixelGet(3, 3), kRed);
        // The rectangle is left, top, width, height. Columns 1 to 7 count both ends and give width
        // 7, though the last painted column is 5; rows 1 to 6 give height 6.
        EXPECT_EQ(info.dirty, NRECT(1, 1, 7, 6));  // ceil(6.4988) = 7
    }
}

TEST(PolygonFill, AxisRectangleCoversHalfOpenPixelRange) {
    for (OneFill fill : {kEvenOdd, kNonZero}) {
        CImage32 img = Clear32(32, 32);
        Points r = Rect(10, 10, 20, 20);
        CPolygonInfo info;
        ASSERT_TRUE(fill(&img, r, kRed, 255, &info));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(img.PixelGet(x, y).A(), (x >= 10 && x < 20 && y >= 10 && y < 20) ? 255 : 0) << x << "," << y;
        // Each span adds its rounded-out ends: x = 20 is included.
        EXPECT_EQ(info.dirty, NRECT(10, 10, 11, 10));
    }
}

TEST(PolygonFill, ApexOnPixelCentreGivesTwoCrossings) {
    CImage32 img = Clear32(12, 10);
    // The apex lies at the centre height of row 2. The nudge samples just below it, so the two
    // edges cross a little to the left and right of x = 5 instead of meeting in one point. That
    // narrow span rounds to pixel 5.
    Points tri{{5, 2.5}, {9, 6.5}, {1, 6.5}};
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon(&img, tri, kRed, 255, &info));
    EXPECT_EQ(AlphaGrid(img)[1], "............");
    EXPECT_EQ(AlphaGrid(img)[2], ".....#......");
}

TEST(PolygonFill, EvenOddLeavesOverlapsEmptyNonZeroFillsThem) {
    struct Case {
        bool subRows;
        bool nonZero;
        int centreAlpha;
    } cases[] = {{false, false, 0}, {false, true, 255}, {true, false, 0}, {true, true, 255}};
    // The middle of the star is enclosed twice by the same outline. Its winding of 2 is even, so
    // the even-odd rule leaves it empty, and not zero, so the other rule fills it. The tips are
    // enclosed once and are filled by both.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "subRows " << c.subRows << " nonZero " << c.nonZero);
        CImage32 img = Clear32(33, 33);
        Points star = Pentagram(16.5, 16.5, 15);
        CPolygonInfo info = Options(false, c.subRows);
        ASSERT_TRUE((c.nonZero ? kNonZero : kEvenOdd)(&img, star, kRed, 255, &info));
        EXPECT_EQ(img.PixelGet(16, 16).A(), c.centreAlpha);
        EXPECT_EQ(img.PixelGet(16, 6).A(), 255) << "top tip";
        EXPECT_EQ(img.PixelGet(5, 12).A(), 255) << "upper left tip";
        EXPECT_EQ(img.PixelGet(16, 28).A(), 0) << "between the lower tips";
    }
}

TEST(PolygonFill, ListsOfPolygons) {
    struct Case {
        ListFill fill;
        bool reverseInner;
        int holeAlpha;
    } cases[] = {
        {kListEvenOdd, false, 0},    // covered twice: a hole
        {kListEvenOdd, true, 0},     //
        {kListNonZero, false, 255},  // both clockwise: winding 2
        {kListNonZero, true, 0},     // opposite senses cancel
    };
    for (const Case& c : cases) {
        CImage32 img = Clear32(32, 32);
        Points inner = Rect(12, 12, 20, 20);
        // Reversing the point order flips the direction of every inner edge, so the winding inside
        // becomes 1 - 1 = 0. The even-odd rule counts crossings only and gives a hole either way.
        if (c.reverseInner) inner = {inner[3], inner[2], inner[1], inner[0]};
        std::vector<Points> polys{Rect(4, 4, 28, 28), inner};
        CPolygonInfo info;
        ASSERT_TRUE(c.fill(&img, polys, kRed, 255, &info));
        EXPECT_EQ(img.PixelGet(16, 16).A(), c.holeAlpha);
        EXPECT_EQ(img.PixelGet(6, 6).A(), 255);
        // Pixels 12 and 11 sit on either side of the inner corner: 12 is the first pixel of the
        // inner rectangle and 11 the last that only the outer one covers.
        EXPECT_EQ(img.PixelGet(12, 12).A(), c.holeAlpha);
        EXPECT_EQ(img.PixelGet(11, 11).A(), 255);
        EXPECT_EQ(info.dirty, NRECT(4, 4, 25, 24));
    }
}

TEST(PolygonFill, NonZeroBelowFullOpacityCompositesOverlapsOnce) {
    for (bool subRows : {false, true}) {
        SCOPED_TRACE(subRows);
        CImage32 full = Clear32(33, 33), faint = Clear32(33, 33);
        Points star = Pentagram(16.5, 16.5, 15);
        CPolygonInfo a = Options(false, subRows), b = Options(false, subRows);
        ASSERT_TRUE(FillPolygonNZ(&full, star, kRed, 255, &a));
        // At opacity 255 painting the middle twice would not show. At 100 a second pass would
        // raise the alpha to about 160, so an exact 100 proves that each pixel is composited once.
        ASSERT_TRUE(FillPolygonNZ(&faint, star, kRed, 100, &b));
        int painted = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x) {
                const int want = full.PixelGet(x, y).A() == 255 ? 100 : 0;
                // A pixel covered by only some of its sub-rows has an alpha between 0 and 255 in
                // the full image, and 100 is not the right expectation for it.
                if (full.PixelGet(x, y).A() != 255 && full.PixelGet(x, y).A() != 0) continue;  // sub-row edges
                ASSERT_EQ(faint.PixelGet(x, y).A(), want) << x << "," << y;
                painted += want != 0;
            }
        // If neither fill painted anything, the loop above would pass as well, so a minimum number
        // of painted pixels is required.
        EXPECT_GT(painted, 200);
    }
}

TEST(PolygonFill, AbuttingWindingSpansShareTheirCommonPixelWhole) {
    // Two overlapping rectangles: spans [2.5, 5.5] winding 1, [5.5, 9.5] winding 2, [9.5, 12.5] winding 1. A
    // span starting where the last one ended starts at the integer part, so pixels 5 and 9 are covered whole
    // instead of twice by halves. The even-odd rule leaves the overlap empty and the halves as they are.
    const std::vector<int> nonZero{0, 0, 128, 255, 255, 255, 255, 255, 255, 255, 255, 255, 127, 0};
    // The left half pixel gets 255 - trunc(0.5 * 255) = 128 and the right half trunc(0.5 * 255) =
    // 127. Here the spans are [2.5, 5.5] and [9.5, 12.5], with pixels 6 to 8 empty between them.
    const std::vector<int> evenOdd{0, 0, 128, 255, 255, 127, 0, 0, 0, 128, 255, 255, 127, 0};
    for (bool subRows : {false, true}) {
        for (ListFill fill : {kListNonZero, kListEvenOdd}) {
            SCOPED_TRACE(testing::Message() << "subRows " << subRows << " nonZero " << (fill == kListNonZero));
            CImage32 img = Clear32(14, 4);
            // Both rectangles are listed in the same direction, so their windings add up to 2 in
            // the overlap instead of cancelling.
            std::vector<Points> polys{Rect(2.5, 0, 9.5, 3), Rect(5.5, 0, 12.5, 3)};
            CPolygonInfo info = Options(true, subRows);
            ASSERT_TRUE(fill(&img, polys, kRed, 255, &info));
            EXPECT_EQ(AlphaRow(img, 1), fill == kListNonZero ? nonZero : evenOdd);
        }
    }
}

// ---- Anti-aliased ends and four sub-rows --------------------------------------------------------------

TEST(PolygonFill, AntiAliasedEndsWeighTheCoveredShare) {
    // Opacity scales the share and the fraction is dropped: at 128 the left end is 192 * 128 / 255
    // = 96.4, stored as 96, and the right end is 191 * 128 / 255 = 95.9, stored as 95.
    struct Case {
        bool subRows;
        unsigned char opacity;
        std::vector<int> alphas;
    } cases[] = {
        // 255 - trunc(0.25 * 255) = 192 on the left, trunc(0.75 * 255) = 191 on the right.
        {false, 255, {0, 0, 192, 255, 255, 191, 0, 0}},
        {true, 255, {0, 0, 192, 255, 255, 191, 0, 0}},
        {false, 128, {0, 0, 96, 128, 128, 95, 0, 0}},
    };
    for (const Case& c : cases) {
        for (OneFill fill : {kEvenOdd, kNonZero}) {
            CImage32 img = Clear32(8, 4);
            Points r = Rect(2.25, 0, 5.75, 3);
            CPolygonInfo info = Options(true, c.subRows);
            ASSERT_TRUE(fill(&img, r, kRed, c.opacity, &info));
            for (int y = 0; y < 3; ++y) EXPECT_EQ(AlphaRow(img, y), c.alphas) << "row " << y;
            // The bottom edge at y = 3 is where row 3 begins, so no sample of that row is inside.
            EXPECT_EQ(AlphaRow(img, 3), std::vector<int>(8, 0));
            // Partial cover over a transparent pixel goes into the alpha alone; the red must not
            // be darkened by it.
            EXPECT_EQ(img.PixelGet(4, 1).c & 0xFFFFFFu, 0xFF0000u);
        }
    }
}

TEST(PolygonFill, FourSubRowsAverageVerticalCoverage) {
    // Top edge at 10.5: sub-rows 2 and 3 of row 10 are inside, (0 + 0 + 255 + 255) >> 2 = 127. Bottom edge
    // at 12.25: only sub-row 0 of row 12 is inside.
    for (OneFill fill : {kEvenOdd, kNonZero}) {
        CImage32 img = Clear32(10, 14);
        Points r = Rect(2, 10.5, 8, 12.25);
        CPolygonInfo info = Options(false, true);
        ASSERT_TRUE(fill(&img, r, kRed, 255, &info));
        EXPECT_EQ(AlphaRow(img, 9), std::vector<int>(10, 0));
        EXPECT_EQ(AlphaRow(img, 10), (std::vector<int>{0, 0, 127, 127, 127, 127, 127, 127, 0, 0}));
        EXPECT_EQ(AlphaRow(img, 11), (std::vector<int>{0, 0, 255, 255, 255, 255, 255, 255, 0, 0}));
        // One sub-row of four gives 255 >> 2 = 63.
        EXPECT_EQ(AlphaRow(img, 12), (std::vector<int>{0, 0, 63, 63, 63, 63, 63, 63, 0, 0}));
        EXPECT_EQ(img.PixelGet(4, 10).c & 0xFFFFFFu, 0xFF0000u);
    }
}

TEST(PolygonFill, SubRowCompositingByDestination) {
    // Worked values: the half-transparent colour has alpha 200, and 200 * 127 / 255 = 99.6 is
    // stored as 99, or 0x63, while the white hidden under alpha 0 is dropped. Over opaque blue the
    // same coverage gives red 127 (0x7F) and leaves blue 128 (0x80).
    struct Case {
        const char* name;
        TBpp32 colour;
        TBpp32 before;
        TBpp32 after;  // at coverage 127 (row 10) and 255 (row 11)
        TBpp32 afterFull;
    } cases[] = {
        // A transparent pixel takes the colour with alpha colour.alpha * coverage / 255.
        {"transparent", TBpp32{0xC8102030u}, TBpp32{0x00FFFFFFu}, TBpp32{0x63102030u}, TBpp32{0xC8102030u}},
        // An opaque pixel gets the normal blend and stays opaque; an opaque colour at full coverage is stored.
        {"opaque", kRed, TBpp32{0xFF0000FFu}, TBpp32{0xFF7F0080u}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImage32 img(6, 14);
        img.Fill(c.before);
        Points r = Rect(1, 10.5, 5, 12);
        CPolygonInfo info = Options(false, true);
        ASSERT_TRUE(FillPolygon(&img, r, c.colour, 255, &info));
        EXPECT_EQ(img.PixelGet(2, 10), c.after);
        EXPECT_EQ(img.PixelGet(2, 11), c.afterFull);
        // The rectangle ends at y = 12, so row 12 must keep its old content.
        EXPECT_EQ(img.PixelGet(2, 12), c.before);
    }
}

TEST(PolygonFill, SliverInTheRightHalfOfAPixelPaintsTheNextPixelOnItsOwnRows) {
    // [3.6, 3.7] rounds to pixel 4. With sub-rows its coverage must land on the rows of the sliver, not be
    // left behind in the work rows for a later row.
    for (bool subRows : {false, true}) {
        SCOPED_TRACE(subRows);
        // The sliver covers rows 2 to 4 and the wide rectangle rows 8 and 9. Rows 5 to 7 lie
        // between them and must stay empty, which would fail if coverage of the sliver were
        // carried downwards.
        std::vector<Points> polys{Rect(3.6, 2, 3.7, 5), Rect(0, 8, 8, 10)};
        CImage32 img = Clear32(8, 12);
        CPolygonInfo info = Options(false, subRows);
        ASSERT_TRUE(FillPolygon(&img, polys, kRed, 255, &info));
        for (int y = 0; y < 12; ++y) {
            // Pixel 4 is painted by both shapes. Pixel 3, where the sliver really lies, is painted
            // by the rectangle only, because rounding moves the sliver one pixel to the right.
            EXPECT_EQ(img.PixelGet(4, y).A(), (y >= 2 && y < 5) || (y >= 8 && y < 10) ? 255 : 0) << y;
            EXPECT_EQ(img.PixelGet(3, y).A(), y >= 8 && y < 10 ? 255 : 0) << y;
        }
    }
}

// ---- Skipped rows, degenerate input, crossing limit -----------------------------------------------------

TEST(PolygonFill, SkipOddRows) {
    CPolygonInfo info = Options(false, false, true);
    // Odd rows above the image, such as -3 and -1, are not reported as skipped; the rule takes
    // effect from row 1 on.
    for (int y : {-3, -1, 0, 2, 4}) EXPECT_FALSE(info.SkipsRow(y)) << y;
    for (int y : {1, 3, 5}) EXPECT_TRUE(info.SkipsRow(y)) << y;
    EXPECT_FALSE(CPolygonInfo{}.SkipsRow(1));

    for (bool subRows : {false, true}) {
        for (OneFill fill : {kEvenOdd, kNonZero}) {
            CImage32 img = Clear32(6, 8);
            // The rectangle covers rows 1 to 6. Rows 1, 3 and 5 are dropped, and in sub-row mode
            // they are dropped whole.
            Points r = Rect(1, 1, 5, 7);
            CPolygonInfo opts = Options(false, subRows, true);
            ASSERT_TRUE(fill(&img, r, kRed, 255, &opts));
            EXPECT_EQ(AlphaGrid(img), (Grid{"......", "......", ".####.", "......", ".####.", "......", ".####.",
                                            "......"}));
        }
    }
}

TEST(PolygonFill, DegenerateInput) {
    // A non-empty start value, so that any change to the dirty rectangle by a refused fill can be
    // seen.
    const NRECT before(1, 2, 3, 4);
    // The result tells refusal from an empty drawing. Fewer than three points, or a polygon wholly
    // above or below the image, gives false. A flat polygon at a valid height gives true although
    // nothing is painted: the vertical line meets its rows twice at x = 5, and a span without
    // width leaves no pixel.
    struct Case {
        const char* name;
        Points pts;
        bool result;
    } cases[] = {
        {"empty", {}, false},
        {"two points", {{0, 0}, {5, 5}}, false},
        {"wholly above", Rect(1, -9, 5, -2), false},
        {"wholly below", Rect(1, 11, 5, 20), false},
        {"horizontal line", {{1, 5}, {5, 5}, {9, 5}}, true},
        {"vertical line", {{5, 1}, {5, 5}, {5, 9}}, true},
        {"not a number", {{kNaN, 1}, {5, kNaN}, {9, 9}}, true},
        // Its two edges to the bad point are left out, so each row holds one crossing and is given up.
        {"not a number beside a real edge", {{8, 9}, {2, 1}, {kNaN, 5}}, true},
    };
    for (const Case& c : cases) {
        for (bool subRows : {false, true}) {
            for (OneFill fill : {kEvenOdd, kNonZero}) {
                SCOPED_TRACE(testing::Message() << c.name << " subRows " << subRows);
                CImage32 img = Clear32(10, 10);
                // The fills take the points by non-const reference and the case is const, so each
                // call gets its own copy.
                Points pts = c.pts;
                CPolygonInfo info = Options(false, subRows);
                info.dirty = before;
                EXPECT_EQ(fill(&img, pts, kRed, 255, &info), c.result);
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) ASSERT_EQ(img.PixelGet(x, y).A(), 0) << x << "," << y;
                // After a true result the dirty rectangle is left unchecked, since only a refusal
                // promises to leave it as it was.
                if (!c.result) {
                    EXPECT_EQ(info.dirty, before);
                }
            }
        }
    }
}

TEST(PolygonFill, ListWithAShortPolygonDrawsNothing) {
    for (ListFill fill : {kListEvenOdd, kListNonZero}) {
        CImage32 img = Clear32(10, 10);
        // The rectangle alone would be drawn. The two-point polygon behind it refuses the whole
        // list, so this has to be found out before the first pixel is painted.
        std::vector<Points> polys{Rect(1, 1, 8, 8), {{2, 2}, {3, 3}}};
        CPolygonInfo info;
        EXPECT_FALSE(fill(&img, polys, kRed, 255, &info));
        EXPECT_EQ(img.PixelGet(4, 4).A(), 0);
        EXPECT_TRUE(info.dirty.IsNull());
        // A list without polygons is refused in the same way as a list with a bad one.
        std::vector<Points> none;
        EXPECT_FALSE(fill(&img, none, kRed, 255, &info));
    }
}

TEST(PolygonFill, SliverPaintsOnePixelPerRow) {
    CImage32 img = Clear32(8, 8);
    // Both ends lie in the left half of pixel 3: first = trunc(3.7) = 3, and last = trunc(3.8) - 1
    // = 2 is raised to 3. The sliver therefore stays in its own pixel, unlike one from 3.6 to 3.7.
    Points sliver{{3.2, 1}, {3.3, 1}, {3.3, 6}, {3.2, 6}};
    CPolygonInfo info;
    ASSERT_TRUE(FillPolygon(&img, sliver, kRed, 255, &info));
    EXPECT_EQ(AlphaGrid(img), (Grid{"........", "...#....", "...#....", "...#....", "...#....", "...#....",
                                    "........", "........"}));
}

// A comb whose teeth cross rows 10 .. 19 twice each, on a base filling rows 20 .. 29.
Points Comb(int teeth) {
    Points p;
    for (int i = 0; i < teeth; ++i) {
        // Teeth are 2 wide and start every 4 pixels, so pixel 0 is in the first tooth, pixel 2 in
        // the gap and pixel 4 in the second tooth.
        const double x = 4.0 * i;
        p.insert(p.end(), {{x, 20}, {x, 10}, {x + 2, 10}, {x + 2, 20}});
    }
    // The base closes the outline along its outer sides only, so rows 20 to 29 have two crossings
    // however many teeth there are. For 128 teeth the right side is at 4 * 127 + 2 = 510, inside
    // the 520-pixel image.
    const double right = 4.0 * (teeth - 1) + 2;
    p.insert(p.end(), {{right, 30}, {0, 30}});
    return p;
}

TEST(PolygonFill, RowWithTooManyCrossingsStaysEmpty) {
    struct Case {
        int teeth;
        int toothAlpha;
    } cases[] = {{127, 255}, {128, 0}};  // 254 crossings are drawn, the 256th gives the row up
    for (const Case& c : cases) {
        for (bool subRows : {false, true}) {
            for (OneFill fill : {kEvenOdd, kNonZero}) {
                SCOPED_TRACE(testing::Message() << c.teeth << " teeth, subRows " << subRows);
                CImage32 img = Clear32(520, 32);
                Points comb = Comb(c.teeth);
                CPolygonInfo info = Options(false, subRows);
                // Giving up crowded rows does not make the fill fail: the result is true for both
                // tooth counts.
                EXPECT_TRUE(fill(&img, comb, kRed, 255, &info));
                EXPECT_EQ(img.PixelGet(0, 15).A(), c.toothAlpha);
                EXPECT_EQ(img.PixelGet(4, 10).A(), c.toothAlpha);
                EXPECT_EQ(img.PixelGet(2, 15).A(), 0) << "gap";
                // The limit applies to each row separately. The base is painted even when all the
                // tooth rows above it are given up.
                EXPECT_EQ(img.PixelGet(0, 25).A(), 255) << "base";
                EXPECT_EQ(img.PixelGet(400, 29).A(), 255) << "base";
            }
        }
    }
}

TEST(PolygonFill, OddCrossingCountLeavesTheRowEmpty) {
    // The vertex (10, s) lies exactly on the sampled line of row 5, where both its edges cross: three
    // crossings in all.
    const double s = (5 + 0.5) + kScanNudge;
    for (OneFill fill : {kEvenOdd, kNonZero}) {
        CImage32 img = Clear32(12, 12);
        // On row 5 the crossings are x = 2 on the left side and x = 10 from each of the two edges
        // at the vertex. Three cannot be paired into spans, so the row is left out while rows 4
        // and 6 are drawn.
        Points tri{{2, 2}, {10, s}, {2, 9}};
        CPolygonInfo info;
        ASSERT_TRUE(fill(&img, tri, kRed, 255, &info));
        EXPECT_EQ(img.PixelGet(3, 4).A(), 255);
        EXPECT_EQ(img.PixelGet(3, 5).A(), 0);
        EXPECT_EQ(img.PixelGet(3, 6).A(), 255);
    }
}

// ---- Clipping and the dirty rectangle -----------------------------------------------------------------

TEST(PolygonFill, ClippedAtTheImageEdges) {
    for (bool aa : {false, true}) {
        for (bool subRows : {false, true}) {
            for (OneFill fill : {kEvenOdd, kNonZero}) {
                SCOPED_TRACE(testing::Message() << "aa " << aa << " subRows " << subRows);
                CImage32 img = Clear32(8, 6);
                Points r = Rect(-5, -5, 12, 12);
                CPolygonInfo info = Options(aa, subRows);
                ASSERT_TRUE(fill(&img, r, kRed, 255, &info));
                // Every pixel is whole even with anti-aliasing, because both span ends lie outside
                // the image and leave no partial pixel within it.
                for (int y = 0; y < 6; ++y) ASSERT_EQ(AlphaRow(img, y), std::vector<int>(8, 255)) << y;
                // One sample: a span past the right edge adds x = width. Sub-rows: the clamped extent, and with
                // the non-zero rule also every span's own ends.
                const NRECT dirty = !subRows ? NRECT(0, 0, 9, 6) : fill == kEvenOdd ? NRECT(0, 0, 8, 6) : NRECT(-5, 0, 18, 6);
                // In columns: 0 to 8 is a width of 9, the clamped 0 to 7 is 8, and the span's own
                // ends -5 to 12 make 18. The rows are clipped to the 6 of the image in all modes.
                EXPECT_EQ(info.dirty, dirty);
            }
        }
    }
}

TEST(PolygonFill, DirtyRectangleOfASpanLeftOfTheImage) {
    CImage32 img = Clear32(8, 8);
    Points r = Rect(-10, 2, -3, 5);
    CPolygonInfo info;
    info.dirty.Set(5, 6, 1, 1);  // grown, never cleared
    ASSERT_TRUE(FillPolygon(&img, r, kRed, 255, &info));
    // The left edge comes from the span's right end at -3, not from its start at -10. Joined with
    // the old rectangle at column 5 and row 6, columns -3 to 5 make 9 and rows 2 to 6 make 5.
    // Nothing is painted, yet the dirty rectangle grows.
    EXPECT_EQ(info.dirty, NRECT(-3, 2, 9, 5));
    for (int y = 0; y < 8; ++y) EXPECT_EQ(AlphaRow(img, y), std::vector<int>(8, 0));
}

TEST(PolygonFill, BandedDriverOverAnEdgeList) {
    // Taller than one 16-row band, so the band is rebuilt on the way down.
    Points r = Rect(1, 3, 4, 40);
    CPolySides sides;
    // The remainder links the last point back to the first; an edge list has to be closed by the
    // caller.
    for (int i = 0; i < 4; ++i) sides.Add(&r[i], &r[(i + 1) % 4]);
    CImage32 img = Clear32(6, 48);
    CPolygonInfo info;
    // The last two arguments are the first and last row, both included, and here they cut the
    // rectangle's rows 3 to 39 down to 10 to 35.
    ASSERT_TRUE(FillPolygon(&img, sides, kRed, 255, &info, 10, 35));
    for (int y = 0; y < 48; ++y) EXPECT_EQ(img.PixelGet(2, y).A(), y >= 10 && y <= 35 ? 255 : 0) << y;
    // A row range far beyond the image is limited to it, and the same edge list can be filled
    // again. Rows painted by the first call stay at 255, as opaque red over itself changes
    // nothing.
    ASSERT_TRUE(FillPolygonNZ(&img, sides, kRed, 255, &info, -1000000, 1000000));
    for (int y = 0; y < 48; ++y) EXPECT_EQ(img.PixelGet(2, y).A(), y >= 3 && y < 40 ? 255 : 0) << y;
}

// ---- Point tests and the pixel-by-pixel spans ---------------------------------------------------------

TEST(PolygonMisc, PointTests) {
    Points star = Pentagram(16, 16, 15);
    Points square = Rect(2, 2, 10, 10);
    Points pair{{0, 0}, {4, 4}};
    // The square is sampled at y + nudge, so y = 2 is inside and y = 10 is just past the bottom.
    // In x both ends count, so 10 is inside and 11 is not. Two points enclose nothing under either
    // rule.
    struct Case {
        Points* pts;
        int x, y;
        bool evenOdd, nonZero;
    } cases[] = {
        {&square, 2, 2, true, true},  // the line y + nudge, ends included
        {&square, 10, 5, true, true}, //
        {&square, 11, 5, false, false},
        {&square, 5, 10, false, false},
        {&star, 16, 16, false, true},
        {&star, 16, 6, true, true},
        {&pair, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPolygonMisc::InsidePolygon(*c.pts, c.x, c.y), c.evenOdd) << c.x << "," << c.y;
        EXPECT_EQ(CPolygonMisc::InsidePolygonNZ(*c.pts, c.x, c.y), c.nonZero) << c.x << "," << c.y;
    }

    // RangePolygon needs only one coordinate strictly inside the polygon's extent: (5, 50) passes
    // on x and (50, 5) on y, though both lie far outside. The pair fails at (2, 2) because it has
    // fewer than three points.
    Points open{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_TRUE(CPolygonMisc::RangePolygon(open, 5, 50));
    EXPECT_TRUE(CPolygonMisc::RangePolygon(open, 50, 5));
    EXPECT_FALSE(CPolygonMisc::RangePolygon(open, 10, 10)) << "strictly between";
    EXPECT_FALSE(CPolygonMisc::RangePolygon(open, -1, -1));
    EXPECT_FALSE(CPolygonMisc::RangePolygon(pair, 2, 2));
}

TEST(PolygonMisc, PixelSpans) {
    CImage32 img = Clear32(8, 2);
    // The ends may come in either order and both are painted. From -3 to 5 the part left of the
    // image is cut off, leaving pixels 0 to 5. A span or row wholly outside returns false.
    EXPECT_TRUE(CPolygonMisc::DrawXLine(&img, 5, -3, 0, kRed, 255));
    EXPECT_EQ(AlphaRow(img, 0), (std::vector<int>{255, 255, 255, 255, 255, 255, 0, 0}));
    EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, 8, 12, 0, kRed, 255));
    EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, -4, -1, 0, kRed, 255));
    EXPECT_FALSE(CPolygonMisc::DrawXLine(&img, 0, 3, 2, kRed, 255));

    // Swapped ends are accepted here too. At opacity 102 the left share is 192 * 102 / 255 = 76.8
    // and the right 191 * 102 / 255 = 76.4, both stored as 76. Within one pixel the share is the
    // distance between the ends, 0.5 * 255 = 127.
    struct Case {
        double x0, x1;
        unsigned char opacity;
        bool result;
        std::vector<int> alphas;
    } cases[] = {
        {2.25, 5.75, 255, true, {0, 0, 192, 255, 255, 191, 0, 0}},
        {5.75, 2.25, 102, true, {0, 0, 76, 102, 102, 76, 0, 0}},
        {3.25, 3.75, 255, true, {0, 0, 0, 127, 0, 0, 0, 0}},  // one pixel: the share between the ends
        {-0.5, 2.5, 255, true, {255, 255, 127, 0, 0, 0, 0, 0}},  // a start left of 0 covers pixel 0 whole
        {6.5, 20, 255, true, {0, 0, 0, 0, 0, 0, 128, 255}},
        {-3, -0.5, 255, false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {8, 9, 255, false, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CImage32 row = Clear32(8, 1);
        EXPECT_EQ(CPolygonMisc::DrawXLineAA(&row, c.x0, c.x1, 0, kRed, c.opacity), c.result) << c.x0;
        EXPECT_EQ(AlphaRow(row, 0), c.alphas) << c.x0 << " .. " << c.x1;
    }
}

TEST(PolygonScan, CoverageSpanMatchesTheRowFill) {
    // Seeded random spans (wide, narrow, reversed, reaching past either end) over random row content.
    CRandom rng(7);
    // A remainder of 0 gives -5.00 and one of 4999 gives 44.99, so ends can fall beyond both sides
    // of the 40-pixel row.
    auto pos = [&] { return (rng.Next() % 5000) / 100.0 - 5.0; };
    for (int i = 0; i < 2000; ++i) {
        CImage8 a(40, 1), b(40, 1);
        for (int x = 0; x < 40; ++x) a.PixelSetNC(x, 0, TBpp8{static_cast<uint8_t>(rng.Next())});
        b.Copy(a);
        // Every fourth span is less than 3 pixels wide, which random ends would seldom give. Those
        // are the spans whose ends share a pixel or touch neighbours. x0 is drawn before x1, so
        // the seed fixes the sequence.
        const double x0 = pos(), x1 = i % 4 == 0 ? x0 + (rng.Next() % 300) / 100.0 : pos();
        const TBpp8 v{static_cast<uint8_t>(rng.Next())};
        // DrawCoverageSpanAA has no opacity argument, so the row fill is compared at full opacity.
        // The copy in b was taken before this call, so both start from the same pixels.
        a.DrawXLineAA(x0, x1, 0, v, 255);
        DrawCoverageSpanAA(b, 0, x0, x1, v);
        ASSERT_TRUE(a.IsSame(&b)) << x0 << " .. " << x1;
    }
}

TEST(PolygonMisc, RowRoutinesNeedAWideEnoughWorkImage) {
    Points r = Rect(0, 0, 4, 4);
    CPolySides band;
    for (int i = 0; i < 4; ++i) band.Add(&r[i], &r[(i + 1) % 4]);
    // Slopes and directions are filled in only by this call, so it follows the last Add and
    // precedes the row routines that read the band.
    band.CalcSideInfo();
    CImage32 img = Clear32(4, 4);
    CImage8 narrow(2, 4);
    CPolygonInfo info;
    // The work image is 2 pixels wide and the target 4. Both routines that use one must refuse
    // before drawing, which the untouched pixel below confirms.
    EXPECT_FALSE(CPolygonMisc::FillOS(&img, narrow, 1, kRed, 255, &info, band));
    EXPECT_FALSE(CPolygonMisc::FillNZ(&img, narrow, 1, kRed, 255, &info, band));
    EXPECT_EQ(img.PixelGet(1, 1).A(), 0);
    // Fill takes no work image, so it can draw the same row, and it accepts a null info.
    EXPECT_TRUE(CPolygonMisc::Fill(&img, 1, kRed, 255, nullptr, band));
    EXPECT_EQ(img.PixelGet(1, 1).A(), 255);
}

}  // namespace
}  // namespace vuvo
