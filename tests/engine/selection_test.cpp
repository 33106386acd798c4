/*
 * Checks a canvas selection: its tiled 8-bit mask and the data derived from it, namely the mip
 * levels, the thumbnail and the ants outline. Tests write to the mask directly, call an update
 * method and then read the derived images back. Resizing and trimming must carry the mask and its
 * derived data along together, with sizes held between 1 and 32760.
 */
#include <gtest/gtest.h>

#include "engine/selection/select.h"

namespace vuvo {
namespace {

// A 300 x 200 selection of the whole canvas: uniform 255 cells, no tile.
void SelectAll(CDidudSelect& select) {
    select.Initialize(300, 200);
    select.mask.Fill(TBpp8{255});
    select.selectType = kSelectAll;
    select.OnUpdateFill();
}

TEST(SelectionTest, NewSelectionHoldsNothing) {
    CDidudSelect select;
    EXPECT_EQ(select.Size(), 0);
    EXPECT_EQ(select.selectType, kSelectNone);
    select.Initialize(300, 200);
    EXPECT_EQ(select.mipmap.Level(1)->width, 150);
    // The whole-number quotient 300 / 128 = 2 is already even and stays as it is.
    EXPECT_EQ(select.mipmap.Level(7)->width, 2);
    EXPECT_EQ(select.mipmap.Level(7)->height, 2);  // 200 / 128 = 1, odd sizes round up
    // The longer side shrinks to 50, and 200 * 50 / 300 = 33.3 is cut to 33.
    EXPECT_EQ(select.thumb.width, 50);
    EXPECT_EQ(select.thumb.height, 33);
    EXPECT_EQ(select.Size(), 0);
}

TEST(SelectionTest, UniformSelectionSurvivesResampleAndTrim) {
    CDidudSelect select;
    SelectAll(select);
    select.Resample(600, 100, nullptr);
    EXPECT_EQ(select.mask.width, 600);
    EXPECT_EQ(select.mask.PixelGet(0, 0).c, 255);
    EXPECT_EQ(select.mask.PixelGet(599, 99).c, 255);
    EXPECT_EQ(select.selectType, kSelectAll);
    EXPECT_EQ(select.mipmap.Level(1)->width, 300);
    EXPECT_EQ(select.thumb.PixelGet(10, 10).c, 255);

    SelectAll(select);
    const NRECT r(250, 150, 100, 100);  // half outside the old canvas
    select.Trim(&r);
    EXPECT_EQ(select.mask.width, 100);
    // The rectangle starts at 250, 150, so 50 columns and 50 rows of the old canvas remain. Old
    // pixel 299, 199 lands on 49, 49, and what lies beyond reads as unselected.
    EXPECT_EQ(select.mask.PixelGet(49, 49).c, 255);
    EXPECT_EQ(select.mask.PixelGet(50, 10).c, 0);
    EXPECT_EQ(select.mask.PixelGet(10, 50).c, 0);
    EXPECT_FALSE(select.ants.segments.empty());
}

TEST(SelectionTest, UpdatesFollowTheMask) {
    CDidudSelect select;
    select.Initialize(512, 512);
    // Tile 1, 1 covers mask pixels 128 to 255 each way, which are pixels 64 to 127 of level 1. The
    // update names just 130 to 133, so pixel 127, 127 proves the widening.
    select.mask.TileAlloc(1, 1)->Fill(TBpp8{255});
    select.OnUpdate(130, 130, 4, 4);  // widened to the whole cell
    EXPECT_EQ(select.mipmap.Level(1)->PixelGet(64, 64).c, 255);
    EXPECT_EQ(select.mipmap.Level(1)->PixelGet(127, 127).c, 255);
    // 512 pixels shrink to 50, so thumbnail pixel 15 starts near mask pixel 154, inside the filled
    // tile.
    EXPECT_EQ(select.thumb.PixelGet(15, 15).c, 255);
    EXPECT_GT(select.Size(), 0);

    select.edited = true;
    select.thumb.PixelSet(0, 0, TBpp8{9});
    select.Clear();
    EXPECT_EQ(select.mask.PixelGet(130, 130).c, 0);
    EXPECT_EQ(select.mipmap.Level(1)->PixelGet(64, 64).c, 0);
    EXPECT_EQ(select.selectType, kSelectNone);
    EXPECT_EQ(select.thumb.PixelGet(0, 0).c, 9);  // the thumbnail and stamp are left to the caller
    EXPECT_TRUE(select.IsEdited());
}

TEST(SelectionTest, CopyTakesEverythingButTheStamp) {
    CDidudSelect source;
    SelectAll(source);
    source.mask.TileAlloc(0, 0)->Fill(TBpp8{7});
    source.Edit();
    CDidudSelect copy;
    copy.Copy(&source);
    EXPECT_EQ(copy.mask.PixelGet(5, 5).c, 7);
    // Different tile pointers show a deep copy, while pixel 200, 150 has no tile of its own and
    // still reads the uniform 255.
    EXPECT_NE(copy.mask.Tile(0, 0), source.mask.Tile(0, 0));
    EXPECT_EQ(copy.mask.PixelGet(200, 150).c, 255);
    EXPECT_EQ(copy.selectType, kSelectAll);
    EXPECT_FALSE(copy.IsEdited());
    EXPECT_EQ(copy.EditTime(), 0u);
}

TEST(SelectionTest, SizesStayWithinTheCanvasLimits) {
    CDidudSelect select;
    SelectAll(select);
    select.Resample(0, 40000, nullptr);
    EXPECT_EQ(select.mask.width, 1);
    EXPECT_EQ(select.mask.height, 32760);
    EXPECT_EQ(select.mask.PixelGet(0, 32759).c, 255);
    const NRECT huge(0, 0, 1 << 24, -4);
    select.Trim(&huge);
    EXPECT_EQ(select.mask.width, 32760);
    EXPECT_EQ(select.mask.height, 1);
}

}  // namespace
}  // namespace vuvo
