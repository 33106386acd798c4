// The binarisation setting: its kinds, their matrices and thresholds, the halftone kind's screen, and the
// arguments it refuses.
#include "tiles/screen/dither.h"

#include <gtest/gtest.h>

#include <climits>

namespace vuvo {
namespace {

TEST(Dither, NewDitherHoldsASixtyLineDotScreen) {
    const CDither d;
    EXPECT_EQ(d.Type(), kDitherHalftone);
    EXPECT_EQ(d.Lines(), 60);
    EXPECT_EQ(d.Dpi(), 600);
    EXPECT_EQ(d.Halftone().Type(), kHalftoneCircle);
    EXPECT_EQ(d.Halftone().CellWidth(), 7);
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            for (uint8_t v : {0, 1, 64, 127, 128, 200, 254, 255})
                ASSERT_EQ(d.Exists(x, y, v), (d.Halftone().DitherPixel(x, y, v).c & 1) != 0);
        }
    }
    EXPECT_FALSE(d.Exists(3, 3, 0));
    EXPECT_TRUE(d.Exists(3, 3, 255));
}

TEST(Dither, ThresholdAtHalf) {
    CDither d;
    ASSERT_TRUE(d.SetType(kDitherThreshold));
    for (int x : {0, 5, 1000}) {
        EXPECT_FALSE(d.Exists(x, x, 0));
        EXPECT_FALSE(d.Exists(x, x, 127));
        EXPECT_TRUE(d.Exists(x, x, 128));
        EXPECT_TRUE(d.Exists(x, x, 255));
    }
}

TEST(Dither, FourByFourMatrices) {
    struct Case {
        TDither type;
        int rows[4][4];
    };
    const Case cases[] = {
        {kDitherOrder, {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}},
        {kDitherHorizontalLine, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}}},
        {kDitherVerticalLine, {{0, 4, 8, 12}, {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}}},
    };
    for (const Case& c : cases) {
        CDither d;
        ASSERT_TRUE(d.SetType(c.type));
        EXPECT_EQ(d.Size(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const int e = c.rows[y][x];
                EXPECT_EQ(d.Matrix(x, y), e) << c.type;
                // Threshold 16 e: set strictly above it. The pattern repeats every 4 pixels, also to the
                // left of and above the origin.
                for (auto [px, py] : {std::pair{x, y}, {x + 8, y + 4}, {x - 4, y - 12}}) {
                    EXPECT_FALSE(d.Exists(px, py, static_cast<uint8_t>(16 * e))) << c.type;
                    EXPECT_TRUE(d.Exists(px, py, static_cast<uint8_t>(16 * e + 1))) << c.type;
                }
                EXPECT_FALSE(d.Exists(x, y, 0));
                EXPECT_TRUE(d.Exists(x, y, 241));
            }
        }
        EXPECT_EQ(d.Matrix(4, 0), -1);
        EXPECT_EQ(d.Matrix(0, -1), -1);
    }
}

TEST(Dither, HandMadeMatrix) {
    CDither d;
    ASSERT_TRUE(d.SetType(kDitherOrder));
    ASSERT_TRUE(d.SetSize(2));
    EXPECT_EQ(d.Size(), 2);
    // A fresh matrix is all 0: every value above 0 is set.
    EXPECT_TRUE(d.Exists(1, 1, 1));
    d.Set(0, 0, 10);  // threshold 4 x 10
    d.Set(1, 0, 100);  // 4 x 100 clamped to 255: never set
    EXPECT_FALSE(d.Exists(0, 0, 40));
    EXPECT_TRUE(d.Exists(0, 0, 41));
    EXPECT_FALSE(d.Exists(1, 0, 255));
    EXPECT_FALSE(d.Exists(3, 2, 255));
    // Outside the matrix nothing is stored.
    for (auto [x, y] : {std::pair{2, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT_MAX, 0}, {0, INT_MIN}}) d.Set(x, y, 200);
    EXPECT_EQ(d.Matrix(0, 0), 10);
    EXPECT_EQ(d.Matrix(1, 0), 100);
    EXPECT_EQ(d.Matrix(0, 1), 0);
    EXPECT_EQ(d.Matrix(1, 1), 0);
    d.Clear();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(d.Matrix(x, y), 0);
    // Sides the thresholds cannot use, and sizes that would ask for a huge matrix, are refused.
    for (int n : {0, -1, kDitherMaxSize + 1, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(d.SetSize(n)) << n;
        EXPECT_EQ(d.Size(), 2);
    }
    EXPECT_TRUE(d.SetSize(kDitherMaxSize));
    d.Set(15, 15, 1);
    EXPECT_EQ(d.Matrix(15, 15), 1);
    EXPECT_FALSE(d.Exists(15, 15, 255));  // 256 x 1 clamped to 255
    EXPECT_TRUE(d.Exists(14, 15, 1));
}

TEST(Dither, HalftoneKindRebuildsFromTheStoredRuling) {
    CDither d;
    ASSERT_TRUE(d.SetHalftoneInfo(30, 600));
    // Stored only: the screen changes with the next SetType.
    EXPECT_EQ(d.Halftone().CellWidth(), 7);
    ASSERT_TRUE(d.SetType(kDitherHalftone));
    EXPECT_EQ(d.Halftone().CellWidth(), 14);  // 600 / 30 / sqrt 2 = 14.1
    ASSERT_TRUE(d.SetHalftoneInfo(85, 1200));
    ASSERT_TRUE(d.SetType(kDitherThreshold));
    EXPECT_EQ(d.Halftone().CellWidth(), 14);
    ASSERT_TRUE(d.SetType(kDitherHalftone));
    EXPECT_EQ(d.Halftone().CellWidth(), 10);
    EXPECT_EQ(d.Halftone().Type(), kHalftoneCircle);
}

TEST(Dither, RefusedSettingsChangeNothing) {
    CDither d;
    for (auto [lines, dpi] : {std::pair{0, 600}, {-60, 600}, {60, 0}, {60, -1}, {INT_MIN, INT_MIN}}) {
        EXPECT_FALSE(d.SetHalftoneInfo(lines, dpi)) << lines << " " << dpi;
        EXPECT_EQ(d.Lines(), 60);
        EXPECT_EQ(d.Dpi(), 600);
    }
    ASSERT_TRUE(d.SetType(kDitherVerticalLine));
    for (int kind : {-1, 5, INT_MAX}) {
        EXPECT_FALSE(d.SetType(static_cast<TDither>(kind))) << kind;
        EXPECT_EQ(d.Type(), kDitherVerticalLine);
        EXPECT_EQ(d.Matrix(1, 0), 4);
    }
    // Extreme but valid rulings give the smallest cell, or the largest one, never a division by zero or a
    // huge screen.
    ASSERT_TRUE(d.SetHalftoneInfo(INT_MAX, 1));
    ASSERT_TRUE(d.SetType(kDitherHalftone));
    EXPECT_EQ(d.Halftone().CellWidth(), 2);
    EXPECT_EQ(CHalftoneData::CellSide(kHalftoneCircle, 1, INT_MAX), kHalftoneMaxCell);
}

}  // namespace
}  // namespace vuvo
