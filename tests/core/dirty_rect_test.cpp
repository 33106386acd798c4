/*
 * Checks CDirtyRect, a grid of square cells that records which cells an added rectangle touches.
 * Resize lays out the grid, Add and Set mark cells, and GetRect and GetRects report the marks as
 * pixel rectangles made of whole cells. Each test drives one object through several steps, so a
 * step may rely on the state left by the one before.
 */
#include "core/geometry/dirty_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/rect_printer.h"

namespace vuvo {
namespace {

TEST(DirtyRect, GridSizeAndMarks) {
    CDirtyRect d;
    EXPECT_EQ(d.Across(), 1);
    EXPECT_EQ(d.Down(), 1);
    // Cell counts round up: 300 / 128 gives 3 columns and 200 / 128 gives 2 rows.
    d.Resize(300, 200, 128);
    EXPECT_EQ(d.Across(), 3);
    EXPECT_EQ(d.Down(), 2);
    EXPECT_TRUE(d.IsNull());
    d.Add(0, 0, 1, 1);
    NRECT r;
    d.GetRect(&r);
    EXPECT_EQ(r, NRECT(0, 0, 128, 128));
    d.SetNull();
    d.Add(-50, -50, 10, 10);
    EXPECT_TRUE(d.IsNull());
    d.GetRect(&r);
    EXPECT_TRUE(r.IsNull());
}

TEST(DirtyRect, RectanglesAcrossCellsAndPastTheEdge) {
    CDirtyRect d;
    d.Resize(300, 200, 128);
    // Touches the cells (0..2, 1): the part beyond 300 pixels is ignored.
    d.Add(100, 150, 1000, 10);
    NRECT r;
    d.GetRect(&r);
    EXPECT_EQ(r, NRECT(0, 128, 384, 128)) << "the union is not clipped to the area";
    // The stale entry must vanish, which shows that GetRects replaces the contents of the vector.
    std::vector<NRECT> cells{{1, 1, 1, 1}};
    d.GetRects(cells);
    EXPECT_EQ(cells, (std::vector<NRECT>{{0, 128, 128, 128}, {128, 128, 128, 128}, {256, 128, 128, 128}}));

    d.SetNull();
    d.Set(2, 0, true);
    d.Set(0, 1, true);
    d.Set(5, 5, true);   // outside: ignored
    d.Set(-1, 0, true);  // outside: ignored
    d.GetRects(cells);
    EXPECT_EQ(cells, (std::vector<NRECT>{{256, 0, 128, 128}, {0, 128, 128, 128}})) << "row by row from the top";
    d.Set(2, 0, false);
    d.Set(0, 1, false);
    EXPECT_TRUE(d.IsNull());

    NRECT null;
    d.Add(&null);
    EXPECT_TRUE(d.IsNull());
}

TEST(DirtyRect, ResizeRefusesBadCellsAndFallsBackWhenTooLarge) {
    CDirtyRect d;
    d.Resize(1000, 1000, 100);
    d.Resize(50, 50, 0);
    // A cell size of 0 leaves the old grid in place, so 1000 / 100 = 10 columns remain.
    EXPECT_EQ(d.Across(), 10);
    EXPECT_EQ(d.Cell(), 100);

    // A grid that cannot be held becomes one inline 128-pixel cell.
    d.Resize(1 << 30, 1 << 30, 1);
    EXPECT_EQ(d.Across(), 1);
    EXPECT_EQ(d.Down(), 1);
    EXPECT_EQ(d.Cell(), 128);
    EXPECT_EQ(d.Width(), 128);
    // x = 500 lies inside the size asked for but outside the 128-pixel fallback, so nothing is
    // marked.
    d.Add(500, 0, 1, 1);
    EXPECT_TRUE(d.IsNull());
    d.Add(5, 5, 1, 1);
    NRECT r;
    d.GetRect(&r);
    EXPECT_EQ(r, NRECT(0, 0, 128, 128));
    // And a real grid again afterwards, without freeing the inline cell.
    d.Resize(256, 128, 128);
    EXPECT_EQ(d.Across(), 2);
    EXPECT_TRUE(d.IsNull());

    d.Resize(-5, 10, 128);
    EXPECT_EQ(d.Across(), 0);
    d.Add(0, 0, 10, 10);
    EXPECT_TRUE(d.IsNull());
}

}  // namespace
}  // namespace vuvo
