// Halftone screens: cell sides from ruling and resolution (with the limits), the cell patterns of the line
// and dot screens, and the run tables that interpolate between cells.
#include "tiles/screen/halftone.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tiles/disc/circle_fill_plain.h"

namespace vuvo {
namespace {

// The cell as rows of '#' (set) and '.' (clear).
std::string Picture(const CImage1& cell) {
    std::string s;
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) s += cell.PixelGet(x, y).c != 0 ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST(HalftoneCellSide, FromRulingAndResolution) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        THalftoneType type;
        double lines;
        int dpi;
        int side;
    };
    const Case cases[] = {
        {kHalftoneCircle, 60, 600, 7},      // 7.07
        {kHalftoneCircle, 10, 600, 42},     // 42.4
        {kHalftoneCircle, 85, 1200, 10},    // 9.98
        {kHalftoneCircle, 5, 1200, 170},    // 169.7
        {kHalftoneXLine, 60, 600, 10},
        {kHalftoneYLine, 60, 600, 10},
        {kHalftoneXLine, 80, 600, 8},       // 7.5 rounds up
        {kHalftoneXLine, 240, 600, 3},      // 2.5 rounds up
        {kHalftoneXLine, 61.5, 600, 10},    // a fractional ruling: 9.76
        // Too fine a screen still gives 2 x 2 cells.
        {kHalftoneXLine, 600, 600, 2},
        {kHalftoneCircle, 1000, 600, 2},
        {kHalftoneXLine, 1e300, 600, 2},
        {kHalftoneXLine, INT_MAX, 1, 2},
        // Too coarse a screen is clamped, never sized from the division.
        {kHalftoneXLine, 1, 600, 256},
        {kHalftoneCircle, 1, INT_MAX, 256},
        {kHalftoneXLine, 1e-300, 600, 256},
        {kHalftoneXLine, std::numeric_limits<double>::denorm_min(), INT_MAX, 256},
        // Refused.
        {kHalftoneXLine, 0, 600, -1},
        {kHalftoneXLine, -0.0, 600, -1},
        {kHalftoneCircle, -60, 600, -1},
        {kHalftoneCircle, kNaN, 600, -1},
        {kHalftoneCircle, kInf, 600, -1},
        {kHalftoneCircle, -kInf, 600, -1},
        {kHalftoneCircle, 60, 0, -1},
        {kHalftoneXLine, 60, -600, -1},
        {kHalftoneXLine, 60, INT_MIN, -1},
        {kHalftoneNone, 60, 600, -1},
        {static_cast<THalftoneType>(4), 60, 600, -1},
        {static_cast<THalftoneType>(-1), 60, 600, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHalftoneData::CellSide(c.type, c.lines, c.dpi), c.side)
            << "type " << c.type << ", " << c.lines << " lines, " << c.dpi << " dpi";
    }
}

TEST(HalftoneCreate, EveryCellHasTheScreenSize) {
    struct Case {
        THalftoneType type;
        double lines;
        int dpi;
        int side;
    };
    const Case cases[] = {
        {kHalftoneCircle, 60, 600, 7},    // grown pixel by pixel
        {kHalftoneCircle, 10, 600, 42},   // cut from trial discs
        {kHalftoneXLine, 60, 600, 10},
        {kHalftoneYLine, 150, 300, 2},
        {kHalftoneXLine, 1, INT_MAX, 256},
    };
    for (const Case& c : cases) {
        CHalftoneData h;
        ASSERT_TRUE(h.Create(c.type, c.lines, c.dpi)) << c.lines;
        EXPECT_EQ(h.Type(), c.type);
        EXPECT_EQ(h.CellWidth(), c.side);
        EXPECT_EQ(h.CellHeight(), c.side);
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(h.Cell(i)->width, c.side) << i;
            ASSERT_EQ(h.Cell(i)->height, c.side) << i;
        }
        EXPECT_EQ(h.Cell(256), nullptr);
        EXPECT_EQ(h.Cell(-1), nullptr);
    }
}

TEST(HalftoneCreate, RefusedArgumentsKeepThePreviousScreen) {
    CHalftoneData h;
    EXPECT_FALSE(h.Create(kHalftoneXLine, 60, 0));
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(h.Type(), kHalftoneNone);

    ASSERT_TRUE(h.Create(kHalftoneXLine, 60, 600));
    const CHalftoneData before(h);
    EXPECT_FALSE(h.Create(kHalftoneCircle, 0, 600));
    EXPECT_FALSE(h.Create(kHalftoneCircle, std::numeric_limits<double>::quiet_NaN(), 600));
    EXPECT_FALSE(h.Create(kHalftoneNone, 60, 600));
    EXPECT_EQ(h.Type(), kHalftoneXLine);
    EXPECT_EQ(h.CellWidth(), 10);
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(h.Cell(i)->IsSame(before.Cell(i))) << i;
        ASSERT_EQ(h.Low(i), before.Low(i));
        ASSERT_EQ(h.High(i), before.High(i));
        ASSERT_EQ(h.Frac(i), before.Frac(i));
    }
}

TEST(HalftoneLineCells, GrowAsWholeLinesFromTheTop) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneXLine, 60, 600));
    // floor(100 * 128 / 256) = 50: pixels b = 0 .. 50 are set, five rows and one pixel.
    EXPECT_EQ(Picture(*h.Cell(128)),
              "##########\n"
              "##########\n"
              "##########\n"
              "##########\n"
              "##########\n"
              "#.........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n");
    // floor(100 * 1 / 256) = 0: pixels with floor(100 b / 100) = 0, so only b = 0.
    EXPECT_EQ(CountSetPixels(*h.Cell(1)), 1);
    EXPECT_EQ(CountSetPixels(*h.Cell(0)), 0);
    EXPECT_EQ(CountSetPixels(*h.Cell(255)), 100);
    int previous = 0;
    for (int i = 0; i < 256; ++i) {
        const int count = CountSetPixels(*h.Cell(i));
        // Level i sets floor(100 i / 256) + 1 pixels of a 100-pixel cell.
        if (i > 0 && i < 255) {
            EXPECT_EQ(count, 100 * i / 256 + 1) << i;
        }
        EXPECT_GE(count, previous) << i;
        previous = count;
    }
}

TEST(HalftoneLineCells, VerticalLinesAreTheHorizontalOnesTransposed) {
    CHalftoneData x, y;
    ASSERT_TRUE(x.Create(kHalftoneXLine, 50, 600));  // 12 x 12
    ASSERT_TRUE(y.Create(kHalftoneYLine, 50, 600));
    for (int i = 0; i < 256; ++i) {
        for (int py = 0; py < 12; ++py)
            for (int px = 0; px < 12; ++px)
                ASSERT_EQ(x.Cell(i)->PixelGet(px, py).c, y.Cell(i)->PixelGet(py, px).c) << i;
    }
    EXPECT_EQ(Picture(*y.Cell(40)).substr(0, 13), "##..........\n");
}

TEST(HalftoneLineCells, SmallestCellIsTwoByTwo) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneXLine, 1000, 600));
    // floor(100 b / 4) <= floor(100 a / 256): one pixel up to level 63, two from 64, ...
    EXPECT_EQ(Picture(*h.Cell(63)), "#.\n..\n");
    EXPECT_EQ(Picture(*h.Cell(64)), "##\n..\n");
    EXPECT_EQ(Picture(*h.Cell(191)), "##\n#.\n");
    EXPECT_EQ(Picture(*h.Cell(192)), "##\n##\n");
    EXPECT_EQ(Picture(*h.Cell(255)), "##\n##\n");
}

// 600 / 141 / sqrt 2 = 3.009: a 3 x 3 dot cell, grown pixel by pixel. The centre has distance 0, the edges
// come next, the corners last.
class HalftoneSmallDots : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.Create(kHalftoneCircle, 141, 600)); }
    CHalftoneData h;
};

TEST_F(HalftoneSmallDots, DotsGrowFromTheCentre) {
    ASSERT_EQ(h.CellWidth(), 3);
    // Level j holds trunc(j / 128 * 9) pixels.
    EXPECT_EQ(Picture(*h.Cell(14)), "...\n...\n...\n");
    EXPECT_EQ(Picture(*h.Cell(15)), "...\n.#.\n...\n");
    EXPECT_EQ(Picture(*h.Cell(29)), ".#.\n.#.\n...\n");
    EXPECT_EQ(Picture(*h.Cell(43)), ".#.\n##.\n...\n");
    EXPECT_EQ(Picture(*h.Cell(72)), ".#.\n###\n.#.\n");
    EXPECT_EQ(Picture(*h.Cell(100)), "###\n###\n.#.\n");
    EXPECT_EQ(Picture(*h.Cell(127)), "###\n###\n##.\n");
}

TEST_F(HalftoneSmallDots, UpperLevelsGrowFromTheCornersAndNeverTakeTheCentre) {
    EXPECT_EQ(Picture(*h.Cell(128)), "...\n...\n...\n");
    EXPECT_EQ(Picture(*h.Cell(143)), "#..\n...\n...\n");
    EXPECT_EQ(Picture(*h.Cell(128 + 57)), "#.#\n...\n#.#\n");
    EXPECT_EQ(Picture(*h.Cell(255)), "###\n#.#\n###\n");
    for (int i = 128; i < 256; ++i) EXPECT_EQ(h.Cell(i)->PixelGet(1, 1).c, 0) << i;
}

TEST_F(HalftoneSmallDots, RunTables) {
    struct Case {
        int level, low, high, frac;
    };
    const Case cases[] = {
        {0, 0, 15, 0},       // levels 0 .. 14 are empty
        {14, 0, 15, 59},     // 64 * 14 / 15
        {15, 15, 29, 0},     // one pixel for 15 .. 28
        {20, 15, 29, 22},    // 64 * 5 / 14
        {113, 100, 114, 59},
        {114, 114, 128, 0},  // the last run below 128 points at the full-block level
        {127, 114, 128, 59},
        {128, 128, 143, 0},  // the corner growth starts empty again
        {142, 128, 143, 59},
        {255, 242, 255, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.Low(c.level), c.low) << c.level;
        EXPECT_EQ(h.High(c.level), c.high) << c.level;
        EXPECT_EQ(h.Frac(c.level), c.frac) << c.level;
    }
    EXPECT_EQ(h.Low(256), -1);
    EXPECT_EQ(h.High(-1), -1);
}

TEST(HalftoneRunTables, FollowTheCellCounts) {
    for (THalftoneType type : {kHalftoneCircle, kHalftoneXLine}) {
        for (double lines : {60.0, 133.0, 300.0}) {
            CHalftoneData h;
            ASSERT_TRUE(h.Create(type, lines, 600));
            for (int i = 0; i < 255; ++i) {
                const int count = CountSetPixels(*h.Cell(i));
                const int low = h.Low(i), high = h.High(i);
                ASSERT_LE(low, i);
                ASSERT_GT(high, i);
                ASSERT_LE(high, 255);
                // The whole run shares the count; the levels just outside it do not.
                for (int l = low; l < high; ++l) ASSERT_EQ(CountSetPixels(*h.Cell(l)), count) << i;
                if (low > 0) {
                    ASSERT_NE(CountSetPixels(*h.Cell(low - 1)), count);
                }
                if (high < 255) {
                    ASSERT_NE(CountSetPixels(*h.Cell(high)), count);
                }
                const int frac = h.Frac(i);
                if (high - low >= 2) {
                    ASSERT_EQ(frac, 64 * (i - low) / (high - low));
                } else {
                    ASSERT_EQ(frac, -1);
                }
            }
        }
    }
}

TEST(HalftoneLargeDots, DiscsMatchTheirLevelAndInvertAboveTheMiddle) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneCircle, 10, 600));
    ASSERT_EQ(h.CellWidth(), 42);
    const int area = 42 * 42;
    EXPECT_EQ(CountSetPixels(*h.Cell(0)), 0);
    int previous = 0;
    for (int j = 0; j < 128; ++j) {
        const int count = CountSetPixels(*h.Cell(j));
        // Nearest of 1024 discs to j / 127 of the cell: a disc step is far under a level step.
        EXPECT_NEAR(static_cast<double>(count) / area, j / 127.0, 0.004) << j;
        EXPECT_GE(count, previous) << j;
        previous = count;
        ASSERT_TRUE(h.Cell(j)->IsSame(h.Base(j))) << j;
        // Upper levels are the lower ones inverted, spare bits left clear.
        const CImage1& up = *h.Cell(255 - j);
        EXPECT_EQ(CountSetPixels(up), area - count) << j;
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 42; ++x) ASSERT_NE(up.PixelGet(x, y).c, h.Cell(j)->PixelGet(x, y).c);
        EXPECT_EQ(up.PixelAddressY(0)[5].c >> 2, 0);
    }
    // A dot about the cell centre.
    const CImage1& dot = *h.Cell(40);
    EXPECT_EQ(dot.PixelGet(21, 21).c, 1);
    EXPECT_EQ(dot.PixelGet(0, 0).c, 0);
    EXPECT_EQ(dot.PixelGet(41, 41).c, 0);
}

// The trial discs written out: disc k has radius k / 1023 of 0.5 sqrt 2 x 1.1 cell sides about a point a
// little right of and below the cell centre, 20 x 20 samples; level j takes the first disc nearest j / 127.
TEST(HalftoneLargeDots, EachLevelTakesTheNearestTrialDisc) {
    CHalftoneData h;
    ASSERT_TRUE(h.Create(kHalftoneCircle, 20, 600));
    const int m = 21;
    ASSERT_EQ(h.CellWidth(), m);
    CCircleInfo<TBpp1> info;
    info.color = TBpp1{1};
    info.samples = 20;
    auto draw = [&](CImage1& disc, int k) {
        disc.Resize(m, m);
        disc.Fill(false);
        FillCircle1(&disc, 0.5 * m + 0.25, 0.5 * m + 1.0 / 6.0, k / 1023.0 * 0.5 * std::sqrt(2.0) * 1.1 * m, &info);
    };
    std::vector<double> coverage;
    CImage1 disc;
    for (int k = 0; k < 1024; ++k) {
        draw(disc, k);
        coverage.push_back(CountSetPixels(disc) / double(m * m));
    }
    for (int j : {0, 1, 2, 30, 63, 64, 100, 126, 127}) {
        int best = 0;
        for (int k = 0; k < 1024; ++k)
            if (std::fabs(coverage[k] - j / 127.0) < std::fabs(coverage[best] - j / 127.0)) best = k;
        draw(disc, best);
        EXPECT_TRUE(h.Base(j)->IsSame(&disc)) << j << "\n" << Picture(*h.Base(j)) << "\n" << Picture(disc);
    }
    EXPECT_EQ(CountSetPixels(*h.Cell(127)), m * m);
    EXPECT_EQ(CountSetPixels(*h.Cell(128)), 0);
}

}  // namespace
}  // namespace vuvo
