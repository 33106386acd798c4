/*
 * Checks which tools have their points snapped by SnapShapePoint, using one point off the grid, so
 * an unchanged result shows that the call left it alone.
 */
#include "input/snap/shape_ruler.h"

#include <gtest/gtest.h>

#include "engine/tool/didud_tool.h"

namespace vuvo {
namespace {

TEST(ShapeRuler, SnapsOnlyTheShapeToolsAndLeavesPointsExactWhenOff) {
    CDidudAlign align;
    CDidudGrid grid;
    grid.shown = true;
    grid.spacingX = grid.spacingY = 10;
    CDidudTool tool;
    tool.SetFillRect();
    // With a spacing of 10 the nearest crossing is (20, 40): 23.4 goes down and 37.6 goes up, so
    // mere truncation to (20, 30) would fail.
    const TAlignPoint p{23.4, 37.6};

    align.SetShape(kAlignShapeGrid);
    EXPECT_EQ(SnapShapePoint(tool, &align, &grid, 72, p), (TAlignPoint{20, 40}));
    tool.SetSelectPen();
    EXPECT_EQ(SnapShapePoint(tool, &align, &grid, 72, p), p);
    tool.SetBrushNormal();
    EXPECT_EQ(SnapShapePoint(tool, &align, &grid, 72, p), p);
    tool.SetSelectPolygon();
    EXPECT_EQ(SnapShapePoint(tool, &align, &grid, 72, p), (TAlignPoint{20, 40}));
    // Without a shape ruler the point is not even rounded.
    align.SetShape(kAlignShapeOff);
    EXPECT_EQ(SnapShapePoint(tool, &align, &grid, 72, p), p);
    EXPECT_EQ(SnapShapePoint(tool, nullptr, &grid, 72, p), p);
}

}  // namespace
}  // namespace vuvo
