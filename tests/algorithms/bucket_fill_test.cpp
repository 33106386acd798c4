/*
 * Fills regions from a seed pixel and compares the outcome with a picture written as text.
 * FromText turns rows of characters into an 8-bit mask and ToText turns an output mask back, so
 * input and expectation share one notation. The fill reads a reference image and writes to a
 * separate mask, which lets a test tell filled pixels from the lines that stopped them. The later
 * tests swap the reference for 32-bit, 1-bit and row-callback forms, then check the steps that let
 * a broken outline hold a fill.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "algorithms/fill/bucket_fill.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

// A mask from text rows: '#' 255, '.' 0.
using Mask = std::unique_ptr<CImageTile8>;

// Pixels of a new mask read as 0. The whole-picture comparisons rely on this, since a refused fill
// is expected to leave nothing but dots.
Mask Empty(int w, int h) {
    auto m = std::make_unique<CImageTile8>();
    m->Resize(w, h);
    return m;
}

// The width is taken from the first row, so there must be at least one row and no later row may be
// shorter. Dots are not written; they keep the 0 that Empty gave them.
Mask FromText(const std::vector<std::string>& rows) {
    Mask m = Empty(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < m->height; ++y)
        for (int x = 0; x < m->width; ++x)
            if (rows[y][x] == '#') tile_write::Store(m.get(), x, y, TBpp8{255});
    return m;
}

// Any nonzero value becomes '#', so a comparison shows where the fill landed but not which value
// it wrote.
std::vector<std::string> ToText(const CImageTile8& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height; ++y) {
        std::string row;
        for (int x = 0; x < m.width; ++x) row += m.PixelGet(x, y).c ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(BucketFill, FillsTheInsideOfAnOutlineAndStopsAtADiagonalLine) {
    const Mask ref = FromText({
        "..........",
        ".#####....",
        ".#...#...#",
        ".#...#..#.",
        ".#####.#..",
        "......#...",
    });
    Mask inside = Empty(10, 6);
    // The seed lies in the hollow of the outline, columns 2 to 4 and rows 2 to 3. Those six pixels
    // are filled and the outline itself is not painted.
    ASSERT_TRUE(FillBucket(*ref, inside.get(), 3, 3, TBpp8{255}, nullptr));
    EXPECT_EQ(ToText(*inside), (std::vector<std::string>{
                                  "..........",
                                  "..........",
                                  "..###.....",
                                  "..###.....",
                                  "..........",
                                  "..........",
                              }));
    // Right of the one-pixel diagonal only the corner region is reached: 4-connectivity does not pass
    // between pixels touching at a corner.
    Mask corner = Empty(10, 6);
    // From (8, 4) the way out would be the diagonal step to (7, 3), between the line pixels (8, 3)
    // and (7, 4). A fill that used eight neighbours would take it and flood the rest.
    ASSERT_TRUE(FillBucket(*ref, corner.get(), 9, 5, TBpp8{255}, nullptr));
    EXPECT_EQ(ToText(*corner), (std::vector<std::string>{
                                  "..........",
                                  "..........",
                                  "..........",
                                  ".........#",
                                  "........##",
                                  ".......###",
                              }));
}

TEST(BucketFill, RefusesZeroValueAndSeedsOutside) {
    const Mask ref = FromText({"....", "...."});
    // The first case has a good seed but value 0. The others have value 255 and a seed just
    // outside the 4 x 2 image: x = -1, x = 4 (the width) and y = 2 (the height).
    for (const auto& [x, y, v] : std::vector<std::tuple<int, int, int>>{{1, 1, 0}, {-1, 0, 255}, {4, 0, 255}, {0, 2, 255}}) {
        Mask out = Empty(4, 2);
        EXPECT_FALSE(FillBucket(*ref, out.get(), x, y, TBpp8{static_cast<uint8_t>(v)}, nullptr)) << x << "," << y;
        EXPECT_EQ(ToText(*out), (std::vector<std::string>{"....", "...."}));
    }
}

TEST(BucketFill, LimitIsClippedAndNeverCrossed) {
    // The reference is uniform, so every pixel matches the seed and only the limit and the image
    // edge shape the result.
    const Mask ref = FromText({"......", "......", "......", "......", "......"});
    struct Case {
        NRECT limit;
        int x, y;
        std::vector<std::string> want;
    };
    // Columns L.x .. L.x + L.w - 1 are used, rows L.y .. L.y + L.h: the row below the rectangle too.
    const std::vector<Case> cases = {
        {NRECT(1, 1, 3, 2), 2, 1, {"......", ".###..", ".###..", ".###..", "......"}},
        // A seed on that last row fills.
        {NRECT(0, 0, 6, 2), 5, 2, {"######", "######", "######", "......", "......"}},
        // Reaching far past the image: clipped, no wrap or overflow.
        {NRECT(-5, 2, 0x7FFFFFF0, 0x7FFFFFF0), 0, 3, {"......", "......", "######", "######", "######"}},
        // A seed outside the limit fills nothing.
        {NRECT(3, 0, 3, 4), 0, 0, {"......", "......", "......", "......", "......"}},
        {NRECT(0, 0, 6, 2), 0, 3, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Mask out = Empty(6, 5);
        // A seed outside the limit still returns true with an empty output, unlike a seed outside
        // the image, which is refused. In the first case the limit (1, 1, 3, 2) gives columns 1 to
        // 3 and rows 1 to 3.
        EXPECT_TRUE(FillBucket(*ref, out.get(), c.x, c.y, TBpp8{255}, &c.limit));
        EXPECT_EQ(ToText(*out), c.want) << c.limit.x << "," << c.limit.y;
    }
}

TEST(BucketFill, TransparentPixelsMatchWhateverTheirColourBitsOnlyInTheLayerForm) {
    CImageTile32 ref;
    ASSERT_TRUE(ref.Resize(4, 1));
    // Pixels 0 to 2 have alpha 0 and differ only in their colour bits; pixel 3 is opaque black.
    tile_write::Store(&ref, 0, 0, TBpp32{0x00FF0000});
    tile_write::Store(&ref, 1, 0, TBpp32{0x0000FF00});
    tile_write::Store(&ref, 2, 0, TBpp32{0x00000000});
    tile_write::Store(&ref, 3, 0, TBpp32{0xFF000000});
    Mask layer = Empty(4, 1), exact = Empty(4, 1);
    // The layer form takes all alpha 0 pixels as equal and runs on to x = 2. The plain form
    // compares the full 32-bit value, so it stops right after the seed.
    ASSERT_TRUE(FillBucket32(ref, layer.get(), 0, 0, TBpp8{255}, nullptr));
    ASSERT_TRUE(FillBucket(ref, exact.get(), 0, 0, TBpp8{255}, nullptr));
    EXPECT_EQ(ToText(*layer), std::vector<std::string>{"###."});
    EXPECT_EQ(ToText(*exact), std::vector<std::string>{"#..."});
}

TEST(BucketFill, OneBitReferenceFillsByBit) {
    CImageTile1 ref;
    ASSERT_TRUE(ref.Resize(200, 3));
    // Row 1 becomes a wall with a single hole at x = 150. The fill starts in row 0, so pixel (0,
    // 2) can only be reached by going through that hole and back left along row 2.
    for (int x = 0; x < 200; ++x) tile_write::Store(&ref, x, 1, TBpp1{1});
    tile_write::Store(&ref, 150, 1, TBpp1{0});
    Mask out = Empty(200, 3);
    ASSERT_TRUE(FillBucket(ref, out.get(), 0, 0, TBpp8{255}, nullptr));
    EXPECT_EQ(out->PixelGet(199, 0).c, 255);
    EXPECT_EQ(out->PixelGet(150, 1).c, 255);
    EXPECT_EQ(out->PixelGet(149, 1).c, 0);
    EXPECT_EQ(out->PixelGet(0, 2).c, 255);
}

TEST(BucketFill, RowQueryFormNeedsTheSeedRow) {
    std::vector<TBpp32> row(5, TBpp32{0xFFFFFFFF});
    // The callback hands out a pointer to a row of 5 pixels, or null for row 1. The other rows
    // share one white buffer, so they all match each other.
    TBucketRowQuery query = [&](int y) { return y == 1 ? nullptr : row.data(); };
    Mask out = Empty(5, 3);
    // A null seed row makes the call fail. With the seed in row 0 the null row acts as a wall
    // instead, and row 2 stays empty although its pixels match.
    EXPECT_FALSE(FillBucketRows(5, 3, query, out.get(), 0, 1, TBpp8{255}, nullptr));
    ASSERT_TRUE(FillBucketRows(5, 3, query, out.get(), 0, 0, TBpp8{255}, nullptr));
    EXPECT_EQ(ToText(*out), (std::vector<std::string>{"#####", ".....", "....."}));
}

// A box of 3-pixel lines whose top side is broken by `gapWidth` pixels.
Mask BrokenBox(int gapWidth) {
    // The box spans x 5 to 34 and y 5 to 24, which leaves an interior of x 8 to 31 and y 8 to 21.
    // The gap starts at x = 18 and cuts through all three rows of the top side; a width of 4
    // clears x 18 to 21.
    Mask m = Empty(40, 30);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x) {
            const bool line = y < 8 || y >= 22 || x < 8 || x >= 32;
            const bool gap = y < 8 && x >= 18 && x < 18 + gapWidth;
            if (line && !gap) tile_write::Store(m.get(), x, y, TBpp8{255});
        }
    return m;
}

TEST(BucketGapClosing, BrokenLineHoldsTheFillAndTheGapIsPainted) {
    // With gap size 3, a break of 6 is exactly twice the size and still has to hold.
    for (const int gapWidth : {1, 4, 6}) {
        const Mask ref = BrokenBox(gapWidth);
        Mask plain = Empty(40, 30), closed = Empty(40, 30);
        ASSERT_TRUE(FillBucket(*ref, plain.get(), 20, 15, TBpp8{255}, nullptr));
        EXPECT_EQ(plain->PixelGet(0, 0).c, 255) << "without closing the fill leaks, gap " << gapWidth;
        ASSERT_TRUE(FillBucketGapClosing(*ref, 3, closed.get(), 20, 15, TBpp8{255}, nullptr));
        EXPECT_EQ(closed->PixelGet(0, 0).c, 0) << "gap " << gapWidth;
        EXPECT_EQ(closed->PixelGet(20, 2).c, 0) << "gap " << gapWidth;
        EXPECT_EQ(closed->PixelGet(20, 15).c, 255);
        // The gap starts at x = 18 for each width, so (18, 6) lies inside it, in the middle row of
        // the line.
        EXPECT_EQ(closed->PixelGet(18, 6).c, 255) << "gap pixels are painted, gap " << gapWidth;
    }
    // A break wider than twice the gap size lets the fill out.
    const Mask wide = BrokenBox(8);
    Mask out = Empty(40, 30);
    ASSERT_TRUE(FillBucketGapClosing(*wide, 3, out.get(), 20, 15, TBpp8{255}, nullptr));
    EXPECT_EQ(out->PixelGet(0, 0).c, 255);
}

TEST(BucketGapClosing, FillStartedOnABridgeStaysInIt) {
    const Mask ref = BrokenBox(4);
    CImageTile8 bridges;
    ASSERT_TRUE(BucketGapBridges(*ref, 3, &bridges));
    // The seed used below must be a bridge pixel, or the containment check would test something
    // else.
    ASSERT_NE(bridges.PixelGet(19, 6).c, 0);
    Mask out = Empty(40, 30);
    ASSERT_TRUE(FillBucketLeak(*ref, bridges, out.get(), 19, 6, TBpp8{255}, nullptr));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (out->PixelGet(x, y).c != 0) {
                EXPECT_NE(bridges.PixelGet(x, y).c, 0) << x << "," << y;
            }
    // Requires a neighbour of the seed to be filled; an empty output would pass the loop above.
    EXPECT_EQ(out->PixelGet(20, 6).c, 255);
}

TEST(BucketGapClosing, LeakShrinkKeepsOnePixelLinesAndThinsWiderOnes) {
    Mask m = FromText({
        "................",
        ".#....##...####.",
        ".#....##...####.",
        ".#....##...####.",
        ".#....##...####.",
        "................",
    });
    // The one-pixel line keeps its width but loses its ends, so rows 1 to 4 become 2 to 3. The
    // two-pixel bar disappears, and the four-pixel bar shrinks from columns 11 to 14 down to 12
    // and 13.
    ASSERT_TRUE(ShrinkForLeak(m.get()));
    EXPECT_EQ(ToText(*m), (std::vector<std::string>{
                             "................",
                             "................",
                             ".#..........##..",
                             ".#..........##..",
                             "................",
                             "................",
                         }));
}

TEST(BucketGapClosing, LeakFilterCompletesCornerContacts) {
    Mask m = FromText({"#.....", ".#..#.", "...#..", "......"});
    // Where two pixels touch only at a corner, the other two pixels of their 2 x 2 block are set.
    // The pair (0, 0) and (1, 1) gains (1, 0) and (0, 1).
    ASSERT_TRUE(BucketLeakFilter(m.get()));
    EXPECT_EQ(ToText(*m), (std::vector<std::string>{"##....", "##.##.", "...##.", "......"}));
}

}  // namespace
}  // namespace vuvo
