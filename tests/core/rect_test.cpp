/*
 * Checks the integer rectangle NRECT, the floating-point FRECT and the free functions that align,
 * fit, rotate and subtract rectangles. NRECT is half-open, so its right and bottom edges lie one
 * past the last pixel, while FRECT includes its far edges. Null is a state of its own, separate
 * from having no area. DifRect is tested twice: a table fixes its exact pieces and kind codes, and
 * a sweep compares the covered pixels with a set built point by point.
 */
#include "core/geometry/rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "tests/core/rect_printer.h"

namespace vuvo {
namespace {

TEST(Rect, NullAndEmptyAreDifferent) {
    NRECT r;
    EXPECT_TRUE(r.IsNull());
    // No width or height alone does not make a rectangle null; this one still has a position.
    r.Set(5, 0, 0, 0);
    EXPECT_FALSE(r.IsNull());
    r.SetNull();
    EXPECT_TRUE(r.IsNull());
    EXPECT_TRUE(NRECT(0, 0, 7, 9).Same(7, 9));
    // Same compares the origin with (0, 0) as well as the size.
    EXPECT_FALSE(NRECT(1, 0, 7, 9).Same(7, 9));
    NRECT m;
    // The margin of 2 comes off each side: the corner moves in by 2 and the size shrinks by 4.
    m.SetMargin(10, 20, 30, 40, 2);
    EXPECT_EQ(m, NRECT(12, 22, 26, 36));
}

TEST(Rect, IntersectionSharingAnEdgeIsNull) {
    // Starts non-null, so that a null result proves GetAnd wrote it.
    NRECT r(1, 1, 1, 1);
    // a covers columns and rows 0 to 9, so b at column 10 and d at row 10 touch it without sharing
    // a pixel.
    NRECT a(0, 0, 10, 10), b(10, 0, 5, 5), c(5, 5, 10, 10), d(0, 10, 10, 3), far(50, 50, 2, 2);
    r.GetAnd(&a, &b);
    EXPECT_TRUE(r.IsNull());
    r.GetAnd(&a, &d);
    EXPECT_TRUE(r.IsNull());
    r.GetAnd(&a, &far);
    EXPECT_TRUE(r.IsNull());
    r.GetAnd(&a, &c);
    EXPECT_EQ(r, NRECT(5, 5, 5, 5));
    r.GetAnd(&c, &a);
    EXPECT_EQ(r, NRECT(5, 5, 5, 5));
}

TEST(Rect, UnionWithNullAndPoints) {
    NRECT r(1, 2, 3, 4), null;
    r.Add(&null);
    EXPECT_EQ(r, NRECT(1, 2, 3, 4));
    NRECT n;
    NRECT o(1, 2, 3, 4);
    // Adding to a null rectangle copies the other one; it must not stretch back to the origin.
    n.Add(&o);
    EXPECT_EQ(n, NRECT(1, 2, 3, 4));
    NRECT p(0, 0, 2, 2);
    // A point counts as a whole pixel, so adding (5, 5) puts the far edges at 6.
    p.Add(5, 5);
    EXPECT_EQ(p, NRECT(0, 0, 6, 6));
    NRECT q(10, 10, 2, 2);
    NRECT left(-3, 11, 1, 30);
    // Columns run from -3 to 12 and rows from 10 to 41, giving 15 by 31. The far edges are
    // compared, not the sizes.
    q.Add(&left);
    EXPECT_EQ(q, NRECT(-3, 10, 15, 31));
}

TEST(Rect, AlignToGrid) {
    NRECT r(130, -5, 10, 10);
    // Rows -5 to 4 straddle a grid line, so they need both cells, -128 to 127. Columns 130 to 139
    // fit in the one starting at 128.
    r.Align(128);
    EXPECT_EQ(r, NRECT(128, -128, 128, 256));
    NRECT exact(128, 256, 128, 128);
    exact.Align(128);
    EXPECT_EQ(exact, NRECT(128, 256, 128, 128));
    NRECT null;
    null.Align(128);
    EXPECT_TRUE(null.IsNull());
    NRECT two(3, 5, 2, 1);
    // Each axis has its own grid: columns 3 and 4 fall into two cells of 4, row 5 into one cell of
    // 2.
    two.Align(4, 2);
    EXPECT_EQ(two, NRECT(0, 4, 8, 2));
    // Positions round down, not towards zero, which would move -3 to 0 and cut off its left part.
    EXPECT_EQ(RectPosAlign(-3, 4), -4);
    EXPECT_EQ(RectPosAlign(-4, 4), -4);
    EXPECT_EQ(RectPosAlign(7, 4), 4);
    EXPECT_EQ(RectSizeAlign(0, 4), 0);
    EXPECT_EQ(RectSizeAlign(5, 4), 8);
    // A grid of 0 would divide by zero: the axis is left as it is.
    NRECT z(3, 5, 2, 1);
    z.Align(0);
    EXPECT_EQ(z, NRECT(3, 5, 2, 1));
}

// Clipping at the left or top moves the corner to 0 and shortens the size: x -10 with width 30
// becomes 0 with 20. A rectangle past the right or bottom keeps its corner and gets size 0, never
// a negative one.
TEST(Rect, ClipKeepsTheCornerOfRectanglesOutside) {
    struct Case {
        NRECT in, out;
    } cases[] = {
        {{-10, 90, 30, 30}, {0, 90, 20, 10}},
        {{150, 0, 10, 10}, {150, 0, 0, 10}},
        {{0, 150, 10, 10}, {0, 150, 10, 0}},
        {{-20, -20, 10, 10}, {0, 0, 0, 0}},
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{-5, -5, 200, 200}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        NRECT r = c.in;
        r.Clip(100, 100);
        EXPECT_EQ(r, c.out) << testing::PrintToString(c.in);
    }
}

TEST(Rect, ExtendDivHitTest) {
    NRECT null;
    null.Extend(2, 3);
    EXPECT_TRUE(null.IsNull());
    NRECT one(0, 0, 1, 1);
    one.Extend(2, 3);
    // The border is added on both sides, so the width grows by 2 * 2 and the height by 2 * 3.
    EXPECT_EQ(one, NRECT(-2, -3, 5, 7));
    NRECT d(-3, 3, 5, 5);
    // Division truncates towards zero, so -3 / 2 is -1, unlike the rounding down in Align.
    d.Div(2);
    EXPECT_EQ(d, NRECT(-1, 1, 2, 2));
    d.Div(0);
    EXPECT_EQ(d, NRECT(-1, 1, 2, 2));
    NRECT big(INT_MIN, 0, 1, 1);
    // INT_MIN / -1 does not fit in an int and would be undefined, so the result is held at
    // INT_MAX.
    big.Div(-1);
    EXPECT_EQ(big.x, INT_MAX);
    // This one ends at 0 and only touches the 100 x 100 area; one pixel more each way makes it
    // overlap.
    EXPECT_FALSE(NRECT(-10, -10, 10, 10).HitTest(100, 100));
    EXPECT_TRUE(NRECT(-10, -10, 11, 11).HitTest(100, 100));
    EXPECT_FALSE(NRECT(100, 0, 5, 5).HitTest(100, 100));
}

TEST(Rect, InsideAndOutside) {
    NRECT a(0, 0, 10, 10);
    EXPECT_TRUE(a.Inside(0, 0));
    EXPECT_TRUE(a.Inside(9, 9));
    EXPECT_FALSE(a.Inside(10, 5));
    // The far edge of in is 2 + 8 = 10, level with that of a and still inside; over reaches 11.
    NRECT in(2, 2, 8, 8), over(2, 2, 9, 8);
    EXPECT_TRUE(a.Inside(&in));
    EXPECT_FALSE(a.Inside(&over));
    // Outside needs both the columns and the rows apart.
    NRECT diagonal(20, 20, 5, 5), beside(20, 0, 5, 5), touchingLeft(-5, 20, 5, 5);
    EXPECT_TRUE(a.Outside(&diagonal));
    EXPECT_FALSE(a.Outside(&beside));
    EXPECT_FALSE(a.Outside(&touchingLeft));  // o ends exactly at x: its columns still meet
    // Edges near the int limits do not overflow.
    NRECT huge(INT_MAX - 5, 0, 100, 100);
    EXPECT_TRUE(huge.Inside(INT_MAX - 1, 5));
}

TEST(Rect, FloatRectGrowsFromAPoint) {
    FRECT f;
    EXPECT_TRUE(f.IsNull());
    // The first point gives a rectangle of size 0 that is no longer null. Unlike with NRECT, a
    // point has no extent of its own.
    f.Add(1, 1);
    EXPECT_EQ(f, FRECT(1, 1, 0, 0));
    EXPECT_FALSE(f.IsNull());
    f.Add(3, 0);
    EXPECT_EQ(f, FRECT(1, 0, 2, 1));
    f.Add(3, 1);  // on the closed right edge
    EXPECT_EQ(f, FRECT(1, 0, 2, 1));
    f.SetNull();
    EXPECT_EQ(f, FRECT(0, 0, -1, -1));
}

// Finds the largest rectangle of aspect cw:ch in a w x h box, placed at the origin and truncated
// to whole pixels. In a 40 x 30 box, 16:9 is limited by the width and gets 40 * 9 / 16 = 22.5, so
// 22 rows.
TEST(Rect, FitRect) {
    struct Case {
        int w, h, cw, ch;
        NRECT out;
    } cases[] = {
        {50, 50, 200, 100, {0, 0, 50, 25}},
        {50, 50, 100, 200, {0, 0, 25, 50}},
        {100, 10, 1, 2, {0, 0, 5, 10}},
        {10, 100, 2, 1, {0, 0, 10, 5}},
        {40, 30, 16, 9, {0, 0, 40, 22}},
        {40, 30, 4, 4, {0, 0, 30, 30}},
        {40, 30, 5, 0, {0, 0, 30, 30}},  // ch 0 counts as a square
        {40, 0, 5, 10, {0, 0, 0, 0}},    // h 0: rb is 1, the fit is height-limited to 0
    };
    for (const Case& c : cases) {
        // Nonzero values in all four fields show that the position is written too, not just the
        // size.
        NRECT out(9, 9, 9, 9);
        FitRect(c.w, c.h, c.cw, c.ch, &out);
        EXPECT_EQ(out, c.out) << c.w << "x" << c.h << " fit " << c.cw << ":" << c.ch;
    }
    // An aspect of 0 in a width-limited fit would divide by zero: the height is limited, not undefined.
    NRECT out;
    FitRect(0, 10, 0, 5, &out);
    EXPECT_EQ(out.w, 0);
    EXPECT_EQ(out.h, 0);
    FitRect(-1, 10, 0, 5, &out);
    EXPECT_EQ(out.w, -1);
}

// The result is the upright box around the rotated rectangle, w * cos + h * sin across, so a
// quarter turn swaps the sides. The position has no effect.
TEST(Rect, MinRotRect) {
    NRECT r(3, 4, 10, 20);
    double w = -1, h = -1;
    MinRotRect(&r, 0.0, &w, &h);
    EXPECT_DOUBLE_EQ(w, 10.0);
    EXPECT_DOUBLE_EQ(h, 20.0);
    MinRotRect(&r, std::numbers::pi / 2, &w, &h);
    // The cosine of a rounded pi / 2 is not quite zero, hence the tolerance.
    EXPECT_NEAR(w, 20.0, 1e-9);
    EXPECT_NEAR(h, 10.0, 1e-9);
    NRECT sq(0, 0, 10, 10);
    MinRotRect(&sq, std::numbers::pi / 4, &w, &h);
    EXPECT_NEAR(w, 10.0 * std::numbers::sqrt2, 1e-9);
    EXPECT_NEAR(h, 10.0 * std::numbers::sqrt2, 1e-9);
}

// The pixels of a rectangle list, each pixel once however often it is covered.
std::set<std::pair<int, int>> Pixels(const std::vector<NRECT>& rects) {
    std::set<std::pair<int, int>> s;
    for (const NRECT& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) s.insert({x, y});
    return s;
}

// The kind tells how b lies on a: 0 b all zero, 1 equal, 2 apart or touching, 3 b strictly within
// a, 4 b entering through one side, 5 b over one corner, 6 b crossing a from side to side, 7 b
// covering a. Kinds 0, 2, 3 and 7 return a whole, and kind 1 alone answers false with no piece.
// Kind 4 leaves three pieces, kind 5 two, and kind 6 one or two.
TEST(Rect, DifRectCases) {
    struct Case {
        NRECT a, b;
        int kind;
        bool answer;
        std::vector<NRECT> pieces;
    } cases[] = {
        {{2, 2, 4, 4}, {0, 0, 0, 0}, 0, true, {{2, 2, 4, 4}}},
        {{2, 2, 4, 4}, {2, 2, 4, 4}, 1, false, {}},
        {{2, 2, 4, 4}, {6, 0, 2, 8}, 2, true, {{2, 2, 4, 4}}},
        {{2, 2, 4, 4}, {0, 6, 8, 2}, 2, true, {{2, 2, 4, 4}}},
        {{2, 2, 4, 4}, {3, 3, 1, 1}, 3, true, {{2, 2, 4, 4}}},
        // b's top-left corner is inside, b leaves through the bottom: top band and the two sides.
        {{0, 0, 10, 10}, {3, 4, 2, 20}, 4, true, {{0, 0, 10, 4}, {0, 4, 3, 6}, {5, 4, 5, 6}}},
        {{0, 0, 10, 10}, {3, -4, 2, 8}, 4, true, {{0, 4, 10, 6}, {0, 0, 3, 4}, {5, 0, 5, 4}}},
        {{0, 0, 10, 10}, {3, 4, 20, 2}, 4, true, {{0, 0, 3, 10}, {3, 0, 7, 4}, {3, 6, 7, 4}}},
        {{0, 0, 10, 10}, {-5, 4, 8, 2}, 4, true, {{3, 0, 7, 10}, {0, 0, 3, 4}, {0, 6, 3, 4}}},
        {{0, 0, 10, 10}, {3, 4, 20, 20}, 5, true, {{0, 0, 10, 4}, {0, 4, 3, 6}}},
        {{0, 0, 10, 10}, {3, -4, 20, 8}, 5, true, {{0, 4, 10, 6}, {0, 0, 3, 4}}},
        {{0, 0, 10, 10}, {-5, 4, 8, 20}, 5, true, {{0, 0, 10, 4}, {3, 4, 7, 6}}},
        {{0, 0, 10, 10}, {-5, -4, 8, 8}, 5, true, {{0, 4, 10, 6}, {3, 0, 7, 4}}},
        {{2, 2, 4, 4}, {0, 3, 8, 1}, 6, true, {{2, 2, 4, 1}, {2, 4, 4, 2}}},
        {{0, 0, 10, 10}, {4, -1, 2, 20}, 6, true, {{0, 0, 4, 10}, {6, 0, 4, 10}}},
        {{0, 0, 10, 10}, {-1, -1, 5, 12}, 6, true, {{4, 0, 6, 10}}},
        // b's top edge on a's top edge: the top band comes out empty, callers skip it.
        {{0, 0, 10, 10}, {-1, 0, 5, 10}, 5, true, {{0, 0, 10, 0}, {4, 0, 6, 10}}},
        {{0, 0, 10, 10}, {-1, -1, 12, 12}, 7, true, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<NRECT> out{{99, 99, 1, 1}};
        int kind = -1;
        EXPECT_EQ(DifRect(&c.a, &c.b, out, &kind), c.answer) << testing::PrintToString(c.b);
        EXPECT_EQ(kind, c.kind) << testing::PrintToString(c.b);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), NRECT(99, 99, 1, 1)) << "pieces are appended";
        out.erase(out.begin());
        // The order and the split count here, so another division of the same area fails.
        EXPECT_EQ(out, c.pieces) << testing::PrintToString(c.b);
    }
}

// Except where a is returned whole, the pieces are exactly the pixels of a outside b.
TEST(Rect, DifRectPiecesCoverTheDifference) {
    NRECT a(0, 0, 6, 5);
    // Moves b from beyond the top-left of a to beyond its bottom-right, in sizes smaller and
    // larger than a. With odd widths b never equals a, so kind 1 is left to the table above.
    for (int bx = -2; bx <= 7; ++bx)
        for (int by = -2; by <= 6; ++by)
            for (int bw = 1; bw <= 9; bw += 2)
                for (int bh = 1; bh <= 8; bh += 3) {
                    NRECT b(bx, by, bw, bh);
                    std::vector<NRECT> out;
                    int kind = -1;
                    DifRect(&a, &b, out, &kind);
                    // A band may have no height or width when edges coincide; it is dropped here
                    // as callers do.
                    std::vector<NRECT> kept;
                    for (const NRECT& r : out)
                        if (r.w >= 1 && r.h >= 1) kept.push_back(r);
                    // For kinds 3 and 7 the expected set is all 30 pixels of a, even those under
                    // b.
                    std::set<std::pair<int, int>> expected;
                    for (int y = 0; y < a.h; ++y)
                        for (int x = 0; x < a.w; ++x)
                            if (kind == 3 || kind == 7 || !b.Inside(x, y)) expected.insert({x, y});
                    EXPECT_EQ(Pixels(kept), expected) << "b = " << testing::PrintToString(b) << " kind " << kind;
                }
}

}  // namespace
}  // namespace vuvo
