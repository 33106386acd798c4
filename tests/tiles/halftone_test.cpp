// Reading a halftone screen: the fixed ends of the grey scale, the dot checkerboard, the ordered dither
// between neighbouring cells, positions left of and above the origin, copies and the empty screen.
#include "tiles/screen/halftone.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace vuvo {
namespace {

bool IsSet(const CHalftoneData& h, int x, int y, int v) { return h.DitherPixel(x, y, v).c != 0; }

// Set pixels of the cell block (bx, by) at grey v.
int BlockInk(const CHalftoneData& h, int bx, int by, int v) {
    int ink = 0;
    for (int y = 0; y < h.CellHeight(); ++y)
        for (int x = 0; x < h.CellWidth(); ++x) ink += IsSet(h, bx * h.CellWidth() + x, by * h.CellHeight() + y, v);
    return ink;
}

struct ScreenCase {
    THalftoneType type;
    double lines;
    int dpi;
};

const ScreenCase kScreens[] = {
    {kHalftoneCircle, 60, 600},   // 7 x 7, small cells
    {kHalftoneCircle, 141, 600},  // 3 x 3
    {kHalftoneCircle, 20, 600},   // 21 x 21, trial discs
    {kHalftoneXLine, 60, 600},
    {kHalftoneYLine, 85, 600},
    {kHalftoneXLine, 1000, 600},  // 2 x 2
};

TEST(HalftoneDitherPixel, ZeroIsNeverSetAndFullAlwaysIs) {
    for (const ScreenCase& c : kScreens) {
        CHalftoneData h;
        ASSERT_TRUE(h.Create(c.type, c.lines, c.dpi));
        for (int y : {0, 1, 6, 7, 13, 100, -1, -8, INT_MIN, INT_MAX}) {
            for (int x : {0, 3, 7, 9, 55, -1, -22, INT_MIN, INT_MAX}) {
                EXPECT_EQ(h.DitherPixel(x, y, 0).c, 0);
                EXPECT_EQ(h.DitherPixel(x, y, 255).c, 0xFF);
                // Values beyond the scale are taken as its ends.
                EXPECT_EQ(h.DitherPixel(x, y, -5).c, 0);
                EXPECT_EQ(h.DitherPixel(x, y, INT_MIN).c, 0);
                EXPECT_EQ(h.DitherPixel(x, y, 300).c, 0xFF);
                EXPECT_EQ(h.Pixel(x, y, INT_MAX).c, 1);
                // Every set pixel reads 0xFF, so the lowest bit always tells.
                const uint8_t mid = h.DitherPixel(x, y, 100).c;
                EXPECT_TRUE(mid == 0 || mid == 0xFF);
            }
        }
    }
}

TEST(HalftoneDitherPixel, InkNeverFallsAsTheGreyRises) {
    for (const ScreenCase& c : kScreens) {
        CHalftoneData h;
        ASSERT_TRUE(h.Create(c.type, c.lines, c.dpi));
        // Each block switches once from the lower to the higher cell of its run, so every block's ink rises
        // with the grey level; checked on a few blocks of both checkerboard colours.
        for (auto [bx, by] : {std::pair{0, 0}, {1, 0}, {2, 5}, {7, 3}, {-1, 0}, {-3, -4}}) {
            int previous = 0;
            for (int v = 0; v <= 255; ++v) {
                const int ink = BlockInk(h, bx, by, v);
                ASSERT_GE(ink, previous) << "screen " << c.lines << ", block " << bx << "," << by << ", grey " << v;
                previous = ink;
            }
            EXPECT_EQ(previous, h.CellWidth() * h.CellHeight());
        }
    }
}

TEST(HalftoneDitherPixel, DotsLieOnACheckerboard) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneCircle, 60, 600));
    const int area = 49;
    for (int v : {1, 40, 100, 127}) {
        EXPECT_EQ(BlockInk(h, 1, 0, v), 0) << v;
        EXPECT_EQ(BlockInk(h, 4, 3, v), 0) << v;
        EXPECT_EQ(BlockInk(h, -1, 0, v), 0) << v;
    }
    for (int v : {128, 160, 254}) {
        EXPECT_EQ(BlockInk(h, 0, 0, v), area) << v;
        EXPECT_EQ(BlockInk(h, 3, 5, v), area) << v;
        EXPECT_EQ(BlockInk(h, -2, -2, v), area) << v;
    }
    // At 128 the even blocks are full and the odd ones empty: exactly half the ink.
    EXPECT_EQ(BlockInk(h, 0, 0, 128) + BlockInk(h, 1, 0, 128), area);
    // A lone mid-grey dot sits in the middle of its even block.
    EXPECT_TRUE(IsSet(h, 3, 3, 64));
    EXPECT_FALSE(IsSet(h, 0, 0, 64));
    EXPECT_FALSE(IsSet(h, 7 + 3, 3, 64));
}

// Levels whose cells share a count are told apart by mixing the run's cell with the next one: a block shows
// the next cell when the level's place in the run reaches the block's ordered-dither entry.
TEST(HalftoneDitherPixel, LineScreenMixesNeighbouringCellsByTheOrderMatrix) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneXLine, 60, 600));  // 10 x 10 cells
    int mixed = 0;
    for (int v = 1; v < 255; ++v) {
        const int f = h.Frac(v);
        const int lowInk = CountSetPixels(*h.Cell(h.Low(v)));
        const int highInk = CountSetPixels(*h.Cell(h.High(v)));
        int highBlocks = 0;
        for (int by = 0; by < 8; ++by) {
            for (int bx = 0; bx < 8; ++bx) {
                const int ink = BlockInk(h, bx, by, v);
                if (f <= 0) {
                    ASSERT_EQ(ink, CountSetPixels(*h.Cell(v))) << v;
                    continue;
                }
                ASSERT_TRUE(ink == lowInk || ink == highInk) << v;
                const bool high = ink == highInk;
                ASSERT_EQ(high, f >= kHalftoneOrder[by * 8 + bx]) << v;
                highBlocks += high;
            }
        }
        // Over the 8 x 8 blocks of the matrix, f + 1 entries lie at or below f.
        if (f > 0) {
            EXPECT_EQ(highBlocks, f + 1) << v;
            ++mixed;
        }
    }
    EXPECT_GT(mixed, 100);
    // The 8 x 8 block pattern repeats.
    for (int v : {3, 77, 200})
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(IsSet(h, 33 + x, 21 + y, v), IsSet(h, 33 + x + 80, 21 + y - 160, v));
}

TEST(HalftoneDitherPixel, DotScreenMixesAlongTheDiagonalLattice) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneCircle, 60, 600));
    // Over a 16 x 16 area of blocks the even blocks (below 128) or odd blocks (above) meet every entry of
    // the order matrix exactly twice, so the share of blocks showing the next pattern is (f + 1) / 64.
    for (int v = 1; v < 255; ++v) {
        const int f = h.Frac(v);
        if (f <= 0) continue;
        const int hi = h.High(v);
        const int highInk = (hi == 128 || hi == 255) ? 49 : CountSetPixels(*h.Cell(hi));
        int highBlocks = 0;
        std::set<int> inks;
        for (int by = 0; by < 16; ++by) {
            for (int bx = 0; bx < 16; ++bx) {
                if (((bx + by) & 1) != (v >= 128 ? 1 : 0)) continue;
                const int ink = BlockInk(h, bx, by, v);
                inks.insert(ink);
                highBlocks += ink == highInk;
            }
        }
        EXPECT_EQ(highBlocks, 2 * (f + 1)) << v;
        EXPECT_EQ(inks.size(), 2u) << v;
    }
}

TEST(HalftoneDitherPixel, ScreenRepeatsLeftOfAndAboveTheOrigin) {
    for (const ScreenCase& c : kScreens) {
        CHalftoneData h;
        ASSERT_TRUE(h.Create(c.type, c.lines, c.dpi));
        // 16 blocks is a whole period of the ordered dither and of the checkerboard.
        const int px = 16 * h.CellWidth(), py = 16 * h.CellHeight();
        for (int v : {20, 128, 140, 250}) {
            for (int y = -py; y < -py + 2 * h.CellHeight(); ++y)
                for (int x = -px - 3; x < -px + 2 * h.CellWidth(); ++x)
                    ASSERT_EQ(h.DitherPixel(x, y, v).c, h.DitherPixel(x + px, y + 2 * py, v).c) << x << "," << y;
            EXPECT_EQ(h.Pixel(-1, -1, v).c, h.Pixel(h.CellWidth() - 1, h.CellHeight() - 1, v).c);
        }
    }
}

TEST(HalftoneDitherPixel, EmptyScreenSetsOnlyFull) {
    const CHalftoneData h;
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(h.CellWidth(), 1);
    EXPECT_EQ(h.Cell(0), nullptr);
    EXPECT_EQ(h.Base(0), nullptr);
    EXPECT_EQ(h.DitherPixel(5, 5, 0).c, 0);
    EXPECT_EQ(h.DitherPixel(5, 5, 128).c, 0);
    EXPECT_EQ(h.DitherPixel(5, 5, 255).c, 0xFF);
    EXPECT_EQ(h.Pixel(5, 5, 128).c, 0);
}

TEST(HalftoneCopy, CopiesEveryCellAndTable) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneCircle, 60, 600));
    CHalftoneData copy(h);
    CHalftoneData assigned;
    ASSERT_TRUE(assigned.Create(kHalftoneXLine, 30, 600));
    assigned = h;
    for (const CHalftoneData* c : {&copy, &assigned}) {
        EXPECT_EQ(c->Type(), kHalftoneCircle);
        EXPECT_EQ(c->CellWidth(), 7);
        for (int i = 0; i < 256; ++i) {
            ASSERT_NE(c->Cell(i), h.Cell(i));
            ASSERT_TRUE(c->Cell(i)->IsSame(h.Cell(i)));
            ASSERT_TRUE(c->Base(i)->IsSame(h.Base(i)));
            ASSERT_EQ(c->Low(i), h.Low(i));
            ASSERT_EQ(c->High(i), h.High(i));
            ASSERT_EQ(c->Frac(i), h.Frac(i));
        }
        for (int v : {30, 129, 200})
            for (int x = 0; x < 30; ++x) ASSERT_EQ(c->DitherPixel(x, 2 * x, v).c, h.DitherPixel(x, 2 * x, v).c);
    }
    EXPECT_TRUE(h.Copy(h));
    EXPECT_EQ(h.CellWidth(), 7);

    // Copying an empty screen empties the target.
    ASSERT_TRUE(assigned.Copy(CHalftoneData()));
    EXPECT_TRUE(assigned.Empty());
    EXPECT_EQ(assigned.Type(), kHalftoneNone);
    EXPECT_EQ(assigned.CellWidth(), 1);

    h.Clear();
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(h.DitherPixel(3, 3, 64).c, 0);
}

}  // namespace
}  // namespace vuvo
