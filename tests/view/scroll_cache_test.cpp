/*
 * Drives the scroll cache on its own, with no document and no drawing. A request names a cell
 * rectangle and a scale, returns the entry for it and reports through hit whether that cell was
 * already held; a miss takes an entry for the cell. The tests fill entries this way, clear or
 * overfill them, and ask again to see which ones survived. In a batched fill the answers are read
 * from the stack list instead, and the used flags are reset before each batch.
 */
#include <gtest/gtest.h>

#include "view/update/scroll_cache.h"

namespace vuvo {
namespace {

// A cell is 256 screen pixels a side, so it covers 256 / scale image pixels: 512 at scale 0.5 and
// 1024 at 0.25.
TScrollCache* Take(CDidudViewSC& sc, int x, int y, double scale, bool* hit) {
    return sc.GetScrollCache(NRECT(x, y, static_cast<int>(256 / scale), static_cast<int>(256 / scale)), 0, scale,
                             hit, false, 0, 0);
}

TEST(ScrollCacheTest, DirtyRectangleEmptiesExactlyTheCellsItTouchesAtEveryScale) {
    CDidudViewSC sc;
    // Eight entries hold all six cells below, so a miss can come only from clearing, not from
    // reuse.
    sc.InitScrollCache(8);
    bool hit = false;
    struct TCell {
        int x, y;
        double scale;
        bool emptied;
    } cells[] = {
        {0, 0, 1.0, true}, {256, 0, 1.0, false}, {0, 256, 1.0, false},
        {0, 0, 0.5, true}, {512, 0, 0.5, false}, {0, 0, 0.25, true},
    };
    for (const TCell& c : cells) ASSERT_NE(Take(sc, c.x, c.y, c.scale, &hit), nullptr);
    sc.ClearScrollCache(100, 100, 10, 10);
    for (const TCell& c : cells) {
        // A miss fills the cell again, so each cell is asked for once, and all six are present for
        // the next clearing.
        Take(sc, c.x, c.y, c.scale, &hit);
        EXPECT_EQ(hit, !c.emptied) << c.x << "," << c.y << " at " << c.scale;
    }
    // A rectangle across a cell edge empties both cells.
    sc.ClearScrollCache(250, 10, 10, 10);
    Take(sc, 256, 0, 1.0, &hit);
    EXPECT_FALSE(hit);
}

// The clock and stamps run past 999,999 (and past 32 bits): the least recently used entry is still
// reused, so caching never stops in a long session.
TEST(ScrollCacheTest, LeastRecentlyUsedEntryIsReusedHoweverLongTheClockHasRun) {
    for (int64_t start : {int64_t{0}, int64_t{999'999}, int64_t{5'000'000'000}}) {
        CDidudViewSC sc;
        sc.InitScrollCache(2);
        sc.clock = start;
        bool hit = false;
        TScrollCache* a = Take(sc, 0, 0, 1.0, &hit);
        TScrollCache* b = Take(sc, 256, 0, 1.0, &hit);
        ASSERT_NE(a, b);
        Take(sc, 0, 0, 1.0, &hit);  // a used again: b is now the oldest
        ASSERT_TRUE(hit);
        TScrollCache* c = Take(sc, 512, 0, 1.0, &hit);
        EXPECT_FALSE(hit);
        EXPECT_EQ(c, b) << "clock from " << start;
        EXPECT_GT(c->stamp, start);
        Take(sc, 0, 0, 1.0, &hit);
        EXPECT_TRUE(hit) << "the entry used last survives";
    }
}

TEST(ScrollCacheTest, BatchedFillNeverTakesAnEntryTwiceAndListsEveryRequest) {
    CDidudViewSC sc;
    sc.InitScrollCache(2);
    sc.stack.clear();
    sc.SetScrollCacheUsedFlag(false);
    bool hit = false;
    // Two entries serve the first two requests; the third is still listed, with none set.
    for (int i = 0; i < 3; ++i)
        sc.GetScrollCache(NRECT(i * 256, 0, 256, 256), 0, 1.0, &hit, true, i, 0);
    ASSERT_EQ(sc.stack.size(), 3u);
    EXPECT_NE(sc.stack[0].entry, sc.stack[1].entry);
    EXPECT_TRUE(sc.stack[2].none);
    EXPECT_EQ(sc.stack[2].entry, nullptr);
    // The next fill finds one cell and reuses the other entry for a new one.
    sc.stack.clear();
    sc.SetScrollCacheUsedFlag(false);
    sc.GetScrollCache(NRECT(256, 0, 256, 256), 0, 1.0, &hit, true, 0, 0);
    sc.GetScrollCache(NRECT(768, 0, 256, 256), 0, 1.0, &hit, true, 1, 0);
    EXPECT_TRUE(sc.stack[0].hit);
    EXPECT_FALSE(sc.stack[1].none);
    EXPECT_NE(sc.stack[0].entry, sc.stack[1].entry);
}

TEST(ScrollCacheTest, SizesAndClear) {
    EXPECT_EQ(ScrollCacheEntriesFor(800, 600), 252);
    EXPECT_EQ(ScrollCacheEntriesFor(1920, 1080), 528);
    CDidudViewSC sc;
    sc.InitScrollCache(4);
    bool hit = false;
    Take(sc, 0, 0, 1.0, &hit);
    Take(sc, 0, 0, 0.5, &hit);
    int used = 0, total = 0;
    // One cell is 256 x 256 pixels of 4 bytes, 262144 in all, whatever its scale.
    EXPECT_EQ(sc.Size(&used, &total), 2 * 262144);
    EXPECT_EQ(used, 2);
    sc.ClearScrollCache();
    EXPECT_EQ(sc.Size(&used, &total), 0);
    EXPECT_EQ(used, 0);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(sc.clock, 0);
}

}  // namespace
}  // namespace vuvo
