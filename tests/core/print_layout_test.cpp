/*
 * Checks the page geometry worked out from a printer's resolution, page size and margins, with no
 * device needed. SetCaps stores the pixel sizes and derives the inch and centimetre ones;
 * PrintMaxRect then fits an image into that stored area, so SetCaps has to come first.
 */
#include "core/dialog/print_layout.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

TEST(PrintLayout, PageMarginsAndPrintableArea) {
    CPrintOutInfo info;
    EXPECT_EQ(info.dpiX, 0);
    EXPECT_EQ(info.dpiY, 0);
    // A4 at 600 dpi with quarter-inch and fifth-inch margins.
    ASSERT_TRUE(info.SetCaps({600, 600, 4960, 7016, 150, 120}));
    EXPECT_DOUBLE_EQ(info.pageWidthInch, 4960.0 / 600);
    EXPECT_DOUBLE_EQ(info.pageHeightCm, 7016.0 / 600 * 2.54);
    EXPECT_DOUBLE_EQ(info.offsetXInch, 0.25);
    EXPECT_DOUBLE_EQ(info.offsetYCm, 0.2 * 2.54);
    // The margin is taken off both sides: 2 * 150 across and 2 * 120 down.
    EXPECT_EQ(info.printWidth, 4960 - 300);
    EXPECT_EQ(info.printHeight, 7016 - 240);
    EXPECT_DOUBLE_EQ(info.printWidthInch, 4960.0 / 600 - 0.5);
    EXPECT_DOUBLE_EQ(info.printHeightCm, 7016.0 / 600 * 2.54 - 2 * 0.2 * 2.54);
}

TEST(PrintLayout, NoResolutionGivesZeroLengths) {
    CPrintOutInfo info;
    info.SetCaps({0, -5, 1000, 2000, 10, 10});
    EXPECT_EQ(info.pageWidthInch, 0.0);
    EXPECT_EQ(info.pageHeightCm, 0.0);
    EXPECT_EQ(info.printWidthInch, 0.0);
    // Pixel sizes need no resolution, so they stay valid: 1000 - 2 * 10.
    EXPECT_EQ(info.printWidth, 980);
}

TEST(PrintLayout, ImageFillsThePrintableAreaAtTheMargin) {
    CPrintOutInfo info;
    // The printable area is 2480 - 100 = 2380 by 3508 - 120 = 3388.
    info.SetCaps({300, 300, 2480, 3508, 50, 60});
    // Wide image on a tall page: the width limits it.
    EXPECT_EQ(info.PrintMaxRect(1000, 500), NRECT(50, 60, 2380, 1190));
    // Tall image: the height limits it.
    const NRECT tall = info.PrintMaxRect(100, 1000);
    EXPECT_EQ(tall.x, 50);
    EXPECT_EQ(tall.y, 60);
    EXPECT_EQ(tall.h, 3388);
    // 3388 * 100 / 1000 is 338.8, truncated.
    EXPECT_EQ(tall.w, 338);
    EXPECT_TRUE(info.PrintMaxRect(0, 10).IsNull());
    info.SetCaps({300, 300, 100, 100, 60, 60});
    EXPECT_TRUE(info.PrintMaxRect(10, 10).IsNull()) << "margins wider than the page";
}

}  // namespace
}  // namespace vuvo
