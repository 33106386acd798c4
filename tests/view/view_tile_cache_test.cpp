#include <gtest/gtest.h>

#include "view/tile_cache/view_tile_cache.h"

namespace vuvo {
namespace {

struct Renders {
    int count = 0;
    TViewTileRenderer fn() {
        return [this](CImage32*, const NRECT&, int, double) { ++count; };
    }
};

TEST(ViewTileCacheTest, EntryCountFollowsTheWindow) {
    CDidudViewGPU cache;
    EXPECT_EQ(cache.EntryCount(), 64);
    cache.Resize(1920, 1080);
    EXPECT_EQ(cache.EntryCount(), 2304);
    cache.Resize(100, 100);
    EXPECT_EQ(cache.EntryCount(), 16);
}

TEST(ViewTileCacheTest, DirtyMarkingTable) {
    CDidudViewGPU cache;
    Renders r;
    bool clean = false;
    for (int x : {0, 128, 256})
        for (int y : {0, 128}) cache.GetCache(r.fn(), x, y, 0, 1.0, &clean);
    cache.GetCache(r.fn(), 0, 0, 1, 0.5, &clean);  // a tile of another scale over the same cells
    struct Step {
        NRECT change;
        int keyX, keyY;
        NRECT dirty;  // (-1, ...) for a deleted tile
    } steps[] = {
        {NRECT(10, 10, 20, 20), 0, 0, NRECT(10, 10, 20, 20)},
        {NRECT(100, 0, 50, 60), 0, 0, NRECT(10, 0, 118, 60)},
        {NRECT(100, 0, 50, 60), 128, 0, NRECT(0, 0, 22, 60)},
        {NRECT(0, 128, 300, 128), 0, 128, NRECT(-1, 0, 0, 0)},
        {NRECT(0, 128, 300, 128), 128, 128, NRECT(-1, 0, 0, 0)},
        {NRECT(0, 128, 300, 128), 256, 128, NRECT(0, 0, 44, 128)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.keyX << "," << s.keyY);
        cache.DirtCache(s.change, 1.0);
        const CDidudViewGPU::Entry* e = cache.Find(s.keyX, s.keyY, 1.0);
        if (s.dirty.x == -1) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->dirty, s.dirty);
    }
    EXPECT_EQ(cache.Find(0, 0, 0.5), nullptr);  // the other scale's tile went with the first change
    EXPECT_NE(cache.Find(256, 0, 1.0), nullptr);
    EXPECT_TRUE(cache.Find(256, 0, 1.0)->dirty.IsNull());
    // A dirty tile is rendered again on lookup and then clean.
    r.count = 0;
    EXPECT_NE(cache.GetCache(r.fn(), 0, 0, 0, 1.0, &clean), nullptr);
    EXPECT_FALSE(clean);
    EXPECT_EQ(r.count, 1);
    cache.GetCache(r.fn(), 0, 0, 0, 1.0, &clean);
    EXPECT_TRUE(clean);
    EXPECT_EQ(r.count, 1);
}

// A full cache gives up its least recently used tile only for a new tile, never on a hit.
TEST(ViewTileCacheTest, AHitInAFullCacheFreesNothing) {
    CDidudViewGPU cache;
    cache.Resize(100, 100);  // 16 entries
    Renders r;
    bool clean = false;
    for (int i = 0; i < 16; ++i) cache.GetCache(r.fn(), i * 128, 0, 0, 1.0, &clean);
    ASSERT_EQ(cache.Occupied(), 16);
    for (int i = 0; i < 16; ++i) {
        cache.GetCache(r.fn(), i * 128, 0, 0, 1.0, &clean);
        EXPECT_TRUE(clean) << i;
    }
    EXPECT_EQ(cache.Occupied(), 16);
    EXPECT_EQ(r.count, 16);
    // Tile 0 was used longest ago: a new tile takes its entry.
    cache.GetCache(r.fn(), 0, 128, 0, 1.0, &clean);
    EXPECT_EQ(cache.Find(0, 0, 1.0), nullptr);
    EXPECT_NE(cache.Find(128, 0, 1.0), nullptr);
    EXPECT_NE(cache.Find(0, 128, 1.0), nullptr);
    // Tiles are keyed by scale: 256-pixel squares at scale one half.
    cache.GetCache(r.fn(), 256, 0, 1, 0.5, &clean);
    EXPECT_EQ(cache.Find(256, 0, 0.5)->key, NRECT(256, 0, 256, 256));
}

}  // namespace
}  // namespace vuvo
