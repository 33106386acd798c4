// Checkerboards and the flattening of transparent pixels.
#include <gtest/gtest.h>

#include <string>

#include "core/image/image32.h"

namespace vuvo {
namespace {

// Both colours are fully opaque and differ in each colour channel, so a pixel that was skipped,
// blended or given another alpha equals neither and shows as '.' on the board.
constexpr TBpp32 kA{0xFFAAAAAAu};
constexpr TBpp32 kB{0xFF555555u};

// The image as rows of 'A', 'B' and '.' for anything else.
std::string Board(const CImage32& img) {
    // Rows are joined by '/' with none after the last, so a 4 x 3 image gives 14 characters.
    std::string s;
    for (int y = 0; y < img.height; ++y) {
        if (y) s += '/';
        for (int x = 0; x < img.width; ++x) {
            const TBpp32 p = img.PixelGet(x, y);
            s += p == kA ? 'A' : p == kB ? 'B' : '.';
        }
    }
    return s;
}

TEST(FillChecker, SquaresOfHalfThePeriod) {
    CImage32 img(16, 16);
    // A period of 8 gives squares of 4, and a pixel is kA when x / 4 + y / 4 is even: (15, 12) has
    // cells 3 + 3 = 6, so kA, and (15, 11) has 3 + 2 = 5, so kB.
    ASSERT_TRUE(img.FillChecker(kA, kB, 8));
    EXPECT_EQ(img.PixelGet(0, 0), kA);
    EXPECT_EQ(img.PixelGet(5, 5), kA);
    EXPECT_EQ(img.PixelGet(8, 0), kA);
    EXPECT_EQ(img.PixelGet(4, 0), kB);
    EXPECT_EQ(img.PixelGet(0, 4), kB);
    EXPECT_EQ(img.PixelGet(4, 4), kA);
    EXPECT_EQ(img.PixelGet(15, 12), kA);
    EXPECT_EQ(img.PixelGet(15, 11), kB);

    CImage32 small(4, 3);
    small.FillChecker(kA, kB, 2);
    EXPECT_EQ(Board(small), "ABAB/BABA/ABAB");
}

TEST(FillChecker, PhaseAndOddPeriods) {
    struct Case {
        int size, ox, oy;
        const char* rows;
    };
    // The phase is subtracted from the coordinate and the cell is rounded down, not toward zero.
    // With period 4 and phase 1, x = 0 becomes -1 and falls in cell -1; truncation would put it in
    // cell 0 and make that cell three pixels wide. A period of 1 gives kA alone.
    for (Case c : {Case{4, 0, 0, "AABBAABB/AABBAABB/BBAABBAA"}, Case{4, -1, 0, "ABBAABBA/ABBAABBA/BAABBAAB"},
                   Case{4, 1, 1, "ABBAABBA/BAABBAAB/BAABBAAB"}, Case{4, 6, 0, "BBAABBAA/BBAABBAA/AABBAABB"},
                   Case{6, 0, 0, "AAABBBAA/AAABBBAA/AAABBBAA"}, Case{1, 0, 0, "AAAAAAAA/AAAAAAAA/AAAAAAAA"}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " phase " << c.ox << "," << c.oy);
        CImage32 img(8, 3);
        ASSERT_TRUE(img.FillChecker(kA, kB, c.size, c.ox, c.oy));
        EXPECT_EQ(Board(img), c.rows);
    }
}

TEST(FillChecker, RectangleKeepsTheImagePhase) {
    CImage32 img(8, 2);
    img.Fill(TBpp32{0});
    // Clipping leaves columns 0 to 2 of row 1. Counted from the rectangle's own left edge at -3,
    // column 0 would already be in the second square and the row would start with B.
    ASSERT_TRUE(img.FillChecker(-3, 1, 6, 5, kA, kB, 4, 0, 0));
    EXPECT_EQ(Board(img), "......../AAB.....") << "cells follow image coordinates, not the rectangle";
    // Column 8 is one past the last, so nothing is left to fill; this and the two refused periods
    // must leave the board as it was.
    EXPECT_FALSE(img.FillChecker(8, 0, 2, 2, kA, kB, 4, 0, 0));
    EXPECT_FALSE(img.FillChecker(kA, kB, 0)) << "no period";
    EXPECT_FALSE(img.FillChecker(kA, kB, -4));
    EXPECT_EQ(Board(img), "......../AAB.....");
}

TEST(MergeColor, FlattensOntoTheColour) {
    CImage32 img(4, 1);
    img.PixelSet(0, 0, TBpp32{0xFF123456u});
    img.PixelSet(1, 0, TBpp32{0x00123456u});
    img.PixelSet(2, 0, TBpp32{0x80FF0000u});
    img.PixelSet(3, 0, TBpp32{0x01FFFFFFu});
    ASSERT_TRUE(img.MergeColor(TBpp32{0xFF0000FFu}));
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF123456u) << "opaque pixels are untouched";
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFF0000FFu) << "transparent pixels take the colour";
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFF80007Fu) << "D(255*128) red, D(255*127) blue";
    // Alpha 1 gives red and green 255 * 1 / 255 = 1, while blue gets 1 + 254 = 255.
    EXPECT_EQ(img.PixelGet(3, 0).c, 0xFF0101FFu);

    // Row 1 is below the single row and column -1 is left of the image, so both rectangles clip to
    // nothing.
    EXPECT_FALSE(img.MergeColor(0, 1, 4, 1, TBpp32{0}));
    EXPECT_FALSE(img.MergeColor(-1, 0, 1, 1, TBpp32{0}));
}

TEST(MergeChecker, FlattensOntoTheBoard) {
    CImage32 img(4, 2);
    img.Fill(TBpp32{0});
    img.PixelSet(1, 1, TBpp32{0xFF123456u});
    img.PixelSet(2, 0, TBpp32{0x80FFFFFFu});
    // Period 2 makes squares of one pixel, so (2, 0) lies over kA. Its sum is 32640 + 21590 =
    // 54230, and 54230 / 255 = 212.7 is cut to 212, which is 0xD4.
    ASSERT_TRUE(img.MergeChecker(kA, kB, 2));
    EXPECT_EQ(img.PixelGet(0, 0), kA);
    EXPECT_EQ(img.PixelGet(1, 0), kB);
    EXPECT_EQ(img.PixelGet(0, 1), kB);
    EXPECT_EQ(img.PixelGet(1, 1).c, 0xFF123456u);
    EXPECT_EQ(img.PixelGet(2, 0).c, 0xFFD4D4D4u) << "white at 128 over 0xAA: D(255*128 + 170*127)";
    EXPECT_FALSE(img.IncludeTransparency());

    CImage32 clipped(4, 1);
    clipped.Fill(TBpp32{0});
    // Only columns 2 and 3 of row 0 remain. Phase 1 turns them into 1 and 2, hence B and then A.
    ASSERT_TRUE(clipped.MergeChecker(2, -1, 9, 9, kA, kB, 2, 1, 0));
    EXPECT_EQ(Board(clipped), "..BA");
    EXPECT_FALSE(clipped.MergeChecker(0, 0, 4, 1, kA, kB, 0, 0, 0));
}

}  // namespace
}  // namespace vuvo
