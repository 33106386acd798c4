// Clipping of blit, stretched blit, fill and line requests.
#include "core/blit/blit_clip.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace vuvo {

// This sits in vuvo rather than in the unnamed namespace so that GoogleTest's templates find it by
// argument-dependent lookup. The same holds for PrintTo below.
inline bool operator==(const TClipBltInfo& a, const TClipBltInfo& b) {
    return a.sx == b.sx && a.sy == b.sy && a.w == b.w && a.h == b.h && a.dx == b.dx && a.dy == b.dy;
}
// GoogleTest calls this when a comparison fails, so the message shows a readable rectangle.
inline void PrintTo(const TClipBltInfo& r, std::ostream* os) {
    *os << "src (" << r.sx << ", " << r.sy << ") size " << r.w << "x" << r.h << " dst (" << r.dx << ", " << r.dy
        << ")";
}

namespace {

TEST(ClipBltInfo, Cases) {
    // The field out is compared only when ok is true; rejected requests list an empty one.
    struct Case {
        const char* what;
        TClipSize src, dst;
        TClipBltInfo in;
        bool ok;
        TClipBltInfo out;
    };
    // Cutting one side moves the other. In "negative destination", dx = -1 turns sx 1 into 2 and w
    // 3 into 2, and dy = -2 turns sy 1 into 3 and h 3 into 1. In the overflow case 5 + INT_MAX
    // does not fit an int, yet the width must come out as 8 - 5 = 3.
    const Case cases[] = {
        {"inside", {4, 4}, {8, 8}, {0, 0, 4, 4, 2, 3}, true, {0, 0, 4, 4, 2, 3}},
        {"wholly left of the destination", {4, 4}, {8, 8}, {0, 0, 4, 4, -4, 0}, false, {}},
        {"one column of overlap", {4, 4}, {8, 8}, {0, 0, 4, 4, -3, 0}, true, {3, 0, 1, 4, 0, 0}},
        {"source area past the source image", {4, 4}, {8, 8}, {2, 0, 10, 4, 0, 0}, true, {2, 0, 2, 4, 0, 0}},
        {"negative source x moves the destination", {4, 4}, {8, 8}, {-2, 0, 4, 4, 1, 1}, true, {0, 0, 2, 4, 3, 1}},
        {"past the destination's far edges", {8, 8}, {5, 5}, {0, 0, 8, 8, 3, 3}, true, {0, 0, 2, 2, 3, 3}},
        {"negative destination", {4, 4}, {4, 4}, {1, 1, 3, 3, -1, -2}, true, {2, 3, 2, 1, 0, 0}},
        {"destination start past the right", {4, 4}, {8, 8}, {0, 0, 4, 4, 8, 0}, false, {}},
        {"source start past the bottom", {4, 4}, {8, 8}, {0, 4, 4, 4, 0, 0}, false, {}},
        {"source area wholly above", {4, 4}, {8, 8}, {0, -5, 4, 4, 0, 0}, false, {}},
        {"source area ends at the left edge", {4, 4}, {8, 8}, {-4, 0, 4, 4, 0, 0}, false, {}},
        {"empty", {4, 4}, {8, 8}, {0, 0, 0, 4, 0, 0}, false, {}},
        {"sizes that overflow 32-bit sums", {4, 4}, {8, 8}, {0, 0, INT_MAX, INT_MAX, 5, 5}, true, {0, 0, 3, 3, 5, 5}},
        {"far negative destination", {4, 4}, {8, 8}, {0, 0, INT_MAX, 4, INT_MIN + 10, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipper edits its argument, so each case works on a copy.
        TClipBltInfo r = c.in;
        ASSERT_EQ(ClipBltInfo(&c.src, &c.dst, &r), c.ok);
        if (c.ok) {
            EXPECT_EQ(r, c.out);
        }
    }
}

TEST(ClipFillInfo, Cases) {
    const TClipSize size{10, 6};
    TClipFillInfo r{0, 0, 10, 6};
    ASSERT_TRUE(ClipFillInfo(&size, &r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 10);
    EXPECT_EQ(r.h, 6);
    r = {-5, 2, 10, 2};
    ASSERT_TRUE(ClipFillInfo(&size, &r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 5);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.h, 2);
    // The size leaves 10 - 5 = 5 columns and 6 - 5 = 1 row, however large the request is.
    r = {5, 5, INT_MAX, INT_MAX};
    ASSERT_TRUE(ClipFillInfo(&size, &r));
    EXPECT_EQ(r.w, 5);
    EXPECT_EQ(r.h, 1);
    // Far edges are exclusive: a fill from -5 with width 5 ends at 0 and touches nothing, and one
    // starting at 10 is already outside.
    for (TClipFillInfo miss : {TClipFillInfo{-5, 0, 5, 6}, TClipFillInfo{10, 0, 1, 1}, TClipFillInfo{0, 6, 1, 1},
                               TClipFillInfo{0, 0, 0, 6}, TClipFillInfo{0, 0, 5, -1}}) {
        EXPECT_FALSE(ClipFillInfo(&size, &miss)) << miss.x << "," << miss.y << " " << miss.w << "x" << miss.h;
    }
}

// The last two fields are the steps, which the clipper fills in; they start at zero.
TClipBltStrInfo Str(double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh) {
    return TClipBltStrInfo{sx, sy, sw, sh, dx, dy, dw, dh, 0.0, 0.0};
}

TEST(ClipBltStrInfo, FractionalStartKeepsItsFraction) {
    const TClipSize src{10, 10}, dst{20, 20};
    TClipBltStrInfo r = Str(4, 0, 4, 4, 2.5, 0, 7.5, 8);
    ASSERT_TRUE(ClipBltStrInfo(&src, &dst, &r));
    // The step comes from the requested 7.5 columns, not from the rounded 8. The span from 2.5 to
    // 10 touches columns 2 to 9, and the source start moves back by the 0.5 fraction of dx, to
    // about 3.73.
    const double step = 4.0 / 7.5;
    EXPECT_DOUBLE_EQ(r.stepX, step);
    EXPECT_DOUBLE_EQ(r.stepY, 0.5);
    EXPECT_DOUBLE_EQ(r.dx, 2.5);
    EXPECT_DOUBLE_EQ(r.dw, 8.0) << "width rounded up";
    EXPECT_DOUBLE_EQ(r.sx, 4.0 - 0.5 * step) << "source moved back by half a step";
    EXPECT_DOUBLE_EQ(r.sy, 0.0);
}

TEST(ClipBltStrInfo, ClipsAtEveryEdge) {
    const TClipSize ten{10, 10};
    TClipBltStrInfo r = Str(0, 0, 10, 10, -5, 0, 20, 10);  // destination starts left of the image
    ASSERT_TRUE(ClipBltStrInfo(&ten, &ten, &r));
    // The step is 10 / 20 = 0.5, so five lost columns skip 2.5 source pixels. That leaves 15
    // columns, which the right edge then cuts to 10 without reducing sw.
    EXPECT_DOUBLE_EQ(r.sx, 2.5);
    EXPECT_DOUBLE_EQ(r.sw, 7.5);
    EXPECT_DOUBLE_EQ(r.dx, 0.0);
    EXPECT_DOUBLE_EQ(r.dw, 10.0);

    const TClipSize forty{40, 40};
    r = Str(-2, 0, 10, 10, 0, 0, 20, 20);  // source starts left of its image
    ASSERT_TRUE(ClipBltStrInfo(&ten, &forty, &r));
    // Two missing source pixels at a step of 0.5 are four destination columns.
    EXPECT_DOUBLE_EQ(r.dx, 4.0);
    EXPECT_DOUBLE_EQ(r.dw, 16.0);
    EXPECT_DOUBLE_EQ(r.sx, 0.0);

    const TClipSize four{4, 4};
    r = Str(0, 0, 10, 10, 0, 0, 20, 20);  // source area past its image
    ASSERT_TRUE(ClipBltStrInfo(&four, &forty, &r));
    // Only 4 source pixels exist, and 4 / 0.5 gives 8 columns.
    EXPECT_DOUBLE_EQ(r.dw, 8.0);
    EXPECT_DOUBLE_EQ(r.dh, 8.0);
    EXPECT_DOUBLE_EQ(r.stepX, 0.5) << "the scale stays that of the request";
}

TEST(ClipBltStrInfo, NothingToDraw) {
    const TClipSize ten{10, 10};
    // Each request fails for one reason, in order: no destination width, a start at the right
    // edge, an end at the left edge, no source width, a negative source height, and a source start
    // past its image.
    for (TClipBltStrInfo r : {Str(0, 0, 10, 10, 0, 0, 0, 10), Str(0, 0, 10, 10, 10, 0, 5, 5),
                              Str(0, 0, 10, 10, -20, 0, 20, 10), Str(0, 0, 0, 10, 0, 0, 5, 5),
                              Str(0, 0, 10, -3, 0, 0, 5, 5), Str(10, 0, 10, 10, 0, 0, 5, 5)}) {
        EXPECT_FALSE(ClipBltStrInfo(&ten, &ten, &r));
    }
}

TEST(ClipLine, MajorAxisAndDirection) {
    const NRECT rect(0, 0, 10, 10);
    // Both flags start true, so the false results below show that the call writes them.
    bool swapped = true, xMajor = true;

    double x1 = 3, y1 = -5, x2 = 3, y2 = 20;
    ASSERT_TRUE(ClipLine(x1, y1, x2, y2, &rect, &swapped, &xMajor));
    EXPECT_FALSE(xMajor) << "vertical segment";
    EXPECT_FALSE(swapped);
    EXPECT_EQ(y1, 0.0);
    EXPECT_EQ(y2, 10.0) << "cut at one past the last row";
    EXPECT_EQ(x1, 3.0);

    // The segment runs right to left, so its ends are exchanged. The slope is -0.5: from (-2, 9)
    // it reaches y = 8 at x = 0 and y = 3 at x = 10.
    x1 = 12, y1 = 2, x2 = -2, y2 = 9;
    ASSERT_TRUE(ClipLine(x1, y1, x2, y2, &rect, &swapped, &xMajor));
    EXPECT_TRUE(xMajor);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(y1, 8.0);
    EXPECT_EQ(x2, 10.0);
    EXPECT_EQ(y2, 3.0);

    // With slope 0.5, ten columns are cut and y rises from -8 to -3, still above the rectangle.
    x1 = -10, y1 = -8, x2 = 20, y2 = 7;
    ASSERT_TRUE(ClipLine(x1, y1, x2, y2, &rect, &swapped, &xMajor));
    EXPECT_FALSE(swapped);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(y1, -3.0) << "the minor axis is not clipped";

    // This segment is steep, so y is the major axis and lies inside; it is rejected because of x,
    // the minor axis.
    x1 = -5, y1 = 0, x2 = -1, y2 = 8;
    EXPECT_FALSE(ClipLine(x1, y1, x2, y2, &rect, &swapped, &xMajor)) << "wholly left";
    x1 = 0, y1 = 11, x2 = 9, y2 = 12;
    EXPECT_FALSE(ClipLine(x1, y1, x2, y2, &rect, &swapped, &xMajor)) << "wholly below";
}

}  // namespace
}  // namespace vuvo
