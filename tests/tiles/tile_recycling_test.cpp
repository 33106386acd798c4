// Tiles freed while a recycling scope lives on the thread are made again from what was freed: a tile asked
// for filled holds the fill, nothing leaks past the scope (the sanitizer build checks), and other threads
// and kinds are untouched.
#include <gtest/gtest.h>

#include <thread>

#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_recycling.h"

namespace vuvo {
namespace {

TEST(TileRecycling, FreedTilesComeBackFilledAsAskedWithinTheScope) {
    CImageTile8 old;
    ASSERT_TRUE(old.Resize(300, 300));
    CImage8* freed = old.TileAlloc(1, 1);
    ASSERT_NE(freed, nullptr);
    freed->PixelSetNC(5, 7, TBpp8{99});
    {
        CTileRecycling scope;
        CTileRecycling inner;  // nested: the outer scope keeps the tiles
        old.TileFree(1, 1);
        CImageTile32 otherKind;
        ASSERT_TRUE(otherKind.Resize(128, 128));
        EXPECT_NE(static_cast<void*>(otherKind.TileAlloc(0, 0)), static_cast<void*>(freed));
        CImageTile8 next;
        ASSERT_TRUE(next.Resize(256, 256));
        next.SetFillValue(0, 1, TBpp8{40});
        CImage8* made = next.TileAlloc(0, 1);
        EXPECT_EQ(made, freed);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) ASSERT_EQ(next.PixelGet(x, 128 + y).c, 40) << x << "," << y;
        // Freed again, and whole images given up: kept, then freed when the scope ends.
        next.Clear();
        old.Resize(10, 10);
        std::thread([] { EXPECT_EQ(CTileRecycling::Active(), nullptr); }).join();
    }
    EXPECT_EQ(CTileRecycling::Active(), nullptr);
}

}  // namespace
}  // namespace vuvo
