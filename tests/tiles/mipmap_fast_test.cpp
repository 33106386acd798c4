// UpdateMipmapFast: the tile-by-tile rebuilds must give the same levels as the per-pixel ones, keep the
// levels as sparse as the base, and over a changed rectangle give what a whole rebuild gives.
#include "tiles/mipmap/mipmap_fast.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/tiles/mipmap_test_util.h"

namespace vuvo {
namespace {

// Compares by pixel reads, so a cell held as a tile in one chain and as a fill value in the other
// counts as equal; tests that care about sparseness count tiles separately. The sizes are asserted
// first because the loops run over a's dimensions while also reading b.
template <class Chain>
void ExpectSameLevels(const Chain& a, const Chain& b) {
    for (int k = 1; k <= 7; ++k) {
        const auto& la = *a.Level(k);
        const auto& lb = *b.Level(k);
        ASSERT_EQ(la.width, lb.width) << k;
        ASSERT_EQ(la.height, lb.height) << k;
        for (int y = 0; y < la.height; ++y)
            for (int x = 0; x < la.width; ++x)
                ASSERT_EQ(la.PixelGet(x, y).c, lb.PixelGet(x, y).c) << "level " << k << " at " << x << "," << y;
    }
}

// Levels one by one with the per-pixel whole-level rebuild.
template <class Chain>
void RebuildWhole(Chain& chain) {
    chain.Resize();
    // The levels must go upward: level k is made from level k - 1, which has to be rebuilt
    // already, and only level 1 reads the base.
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? chain.base : chain.Level(k - 1));
}

// Joins two draws so that the high bits, alpha included, vary too; the xor mixes them wherever
// they overlap.
uint32_t Random32(CRandom& rng) {
    return (static_cast<uint32_t>(rng.Next()) << 17) ^ static_cast<uint32_t>(rng.Next());
}

// A square "stamp" of random pixels (opaque, half transparent or clear), the way a brush dab lands.
void Stamp(CImageTile32& img, CRandom& rng, int x0, int y0, int size) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            // Stamps may hang over the image: one of size 25 at x = -10 writes only columns 0 to
            // 14.
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const int kind = rng.Next() % 3;
            const uint32_t v = Random32(rng);
            // Kind 2 writes 0 over whatever was there, so a stamp can also erase earlier content.
            Put(img, x, y, TBpp32{kind == 0 ? v | 0xFF000000u : kind == 1 ? (v & 0x00FFFFFFu) | 0x80000000u : 0u});
        }
}

void Stamp(CImageTile8& img, CRandom& rng, int x0, int y0, int size) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height)
                Put(img, x, y, TBpp8{static_cast<uint8_t>(rng.Next())});
}

// The chain is patched after each change while the other is built once from the final base, so
// anything a rectangle update leaves stale shows up as a difference at the end.
TEST(UpdateMipmapFast, RectangleFormMatchesAWholeRebuild32) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(1024, 768));
    CRandom rng(3);
    base.SetFillValue(5, 1, TBpp32{0xFF0000FFu});
    Stamp(base, rng, 600, 600, 40);
    CMipmapTile32 chain, fresh;
    chain.base = fresh.base = &base;
    RebuildWhole(chain);

    // Stamps across tile corners, at the edges, and one that erases a whole tile.
    const int stamps[][3] = {{120, 120, 20}, {500, 5, 30}, {1010, 750, 30}, {-10, 300, 25}, {250, 640, 101}};
    for (const auto& s : stamps) {
        Stamp(base, rng, s[0], s[1], s[2]);
        // The rectangle is passed as it is, with its negative origin or overhang, so the update
        // has to cope with parts outside the base.
        UpdateMipmapFast(&chain, s[0], s[1], s[2], s[2]);
    }
    // Cell (4, 4) spans 512 to 639 both ways and holds the whole first stamp (600 to 639); the
    // rectangle below covers exactly that cell.
    base.TileFree(4, 4);
    UpdateMipmapFast(&chain, 512, 512, 128, 128);
    base.SetFillValue(5, 1, TBpp32{0});
    // The fill value changed the whole cell, 640 to 767 by 128 to 255, yet only its corner pixel
    // is named. The chains can match only if the update widens its rectangle to whole tiles.
    UpdateMipmapFast(&chain, 640, 128, 1, 1);

    RebuildWhole(fresh);
    ExpectSameLevels(chain, fresh);
}

TEST(UpdateMipmapFast, RectangleFormMatchesAWholeRebuild8) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(768, 512));
    CRandom rng(4);
    base.SetFillValue(0, 3, TBpp8{200});
    CMipmapTile8 chain, fresh;
    chain.base = fresh.base = &base;
    // No Resize comes first: the whole-chain form sizes the levels itself, whereas the rectangle
    // form needs them sized beforehand.
    UpdateMipmapFast(&chain);
    for (int i = 0; i < 6; ++i) {
        // The ranges reach past the 768 x 512 base on each side, so a small stamp may miss it
        // entirely and its update must then change nothing.
        const int x = rng.Next() % 800 - 20, y = rng.Next() % 540 - 20, size = 1 + rng.Next() % 60;
        Stamp(base, rng, x, y, size);
        UpdateMipmapFast(&chain, x, y, size, size);
    }
    UpdateMipmapFast(&fresh);
    ExpectSameLevels(chain, fresh);
}

TEST(UpdateMipmapFast, OneStampTouchesFewTiles) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(4096, 4096));
    CMipmapTile32 chain;
    chain.base = &base;
    chain.Resize();
    CRandom rng(1);
    // Pixels 1000 to 1100 straddle the tile edge at 1024. Halved they are 500 to 550, 250 to 275
    // and 125 to 137, again across a tile edge, so levels 1 to 3 can need four tiles; from level 4
    // (62 to 68) one is enough.
    Stamp(base, rng, 1000, 1000, 101);  // within 2 x 2 tiles
    UpdateMipmapFast(&chain, 1000, 1000, 101, 101);
    for (int k = 1; k <= 7; ++k) EXPECT_LE(Tiles(*chain.Level(k)), 4) << k;
    EXPECT_EQ(Tiles(*chain.Level(7)), 1);
    UpdateMipmapFast(&chain, 3000, 3000, 50, 50);
    for (int k = 1; k <= 7; ++k) EXPECT_LE(Tiles(*chain.Level(k)), 4) << "an empty area makes no tiles";
    // A null chain and a chain without a base must both be accepted and do nothing. The cast
    // supplies the chain type that a bare nullptr lacks.
    UpdateMipmapFast(static_cast<CMipmapTile32*>(nullptr), 0, 0, 10, 10);
    CMipmapTile32 unset;
    UpdateMipmapFast(&unset, 0, 0, 10, 10);
    EXPECT_EQ(unset.Level(1)->width, 0);
}

TEST(UpdateMipmapFast, RectangleFormClearsALevelCellHeldAsAFillValue) {
    // A level cell that Optimize turned into a fill value has no tile, yet must follow a base that became
    // empty under it.
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(256, 256));
    base.Fill(TBpp8{90});
    CMipmapTile8 chain;
    chain.base = &base;
    UpdateMipmapFast(&chain);
    chain.Optimize(0, 0, 256, 256);
    // These two asserts make sure the case is really set up: with a tile still present, the update
    // below would not meet a cell that exists only as a fill value.
    ASSERT_EQ(chain.Level(1)->Tile(0, 0), nullptr);
    ASSERT_EQ(chain.Level(1)->FillValue(0, 0).c, 90);
    base.Clear();
    UpdateMipmapFast(&chain, 0, 0, 256, 256);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(chain.Level(k)->PixelGet(3, 1).c, 0) << k;
}

TEST(UpdateMipmapFast, WholeChainMatchesLevelByLevel8) {
    // From level 3 on a level is below 128 pixels high and is built whole; level 7's height 5 rounds up.
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(1024, 640));
    CRandom rng(8);
    Stamp(base, rng, 100, 100, 200);
    Stamp(base, rng, 900, 500, 100);
    base.SetFillValue(3, 0, TBpp8{200});
    // A uniform cell stored as a real tile, next to the one above stored only as a fill value;
    // both must give the per-pixel result.
    auto* flat = base.TileAlloc(6, 4);
    ASSERT_NE(flat, nullptr);
    flat->Fill(TBpp8{33});
    CMipmapTile8 fast, slow;
    fast.base = slow.base = &base;
    UpdateMipmapFast(&fast);
    RebuildWhole(slow);
    ExpectSameLevels(fast, slow);
    // Base cell (3, 0) shrinks to x 192 to 255, y 0 to 63 on level 1, so (202, 20) lies inside it
    // and averages equal values.
    EXPECT_EQ(fast.Level(1)->PixelGet(64 * 3 + 10, 20).c, 200);
}

TEST(UpdateMipmapFast, WholeChainKeepsEmptyLevelsEmpty) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(1000, 1000));
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    Put(*chain.Level(3), 5, 5, TBpp8{1});  // stale content goes
    UpdateMipmapFast(&chain);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Tiles(*chain.Level(k)), 0) << k;

    base.SetFillValue(2, 1, TBpp8{200});
    UpdateMipmapFast(&chain);
    // Base cell (2, 1) fills just one quadrant of level 1's cell (1, 0): x 128 to 191, y 64 to
    // 127. The rest of that tile must read 0.
    EXPECT_EQ(Tiles(*chain.Level(1)), 1);
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 5)
            ASSERT_EQ(chain.Level(1)->PixelGet(x, y).c, x >= 128 && x < 192 && y >= 64 && y < 128 ? 200 : 0);
    EXPECT_EQ(chain.Level(1)->width, 500);
    // 1000 / 8 is 125, and the odd size is rounded up to 126.
    EXPECT_EQ(chain.Level(3)->width, 126);
}

TEST(UpdateMipmapFast, GreyLevelsOfBitsMatchTheUpdate) {
    CImageTile1 base;
    ASSERT_TRUE(base.Resize(640, 512));
    CRandom rng(12);
    // The bits stay below x = 300, in tile columns 0 to 2, leaving column 4 to the fill value and
    // the full tile.
    for (int i = 0; i < 20000; ++i) Put(base, rng.Next() % 300, rng.Next() % 512, TBpp1{1});
    base.SetFillValue(4, 1, TBpp8{1});
    auto* full = base.TileAlloc(4, 3);
    ASSERT_NE(full, nullptr);
    full->Fill(true);
    CMipmapTile2 fast, slow;
    fast.base = slow.base = &base;
    UpdateMipmapFast(&fast);
    slow.Resize();
    ASSERT_TRUE(slow.Update());
    ExpectSameLevels(fast, slow);
    EXPECT_EQ(fast.Level(1)->PixelGet(4 * 64 + 1, 64 + 1).c, 255);
    EXPECT_EQ(fast.Level(1)->PixelGet(4 * 64 + 1, 3 * 64 + 1).c, 255);
    // Level 1 is 320 x 256, a grid of 3 x 2 cells. The random bits reach its first two columns in
    // both rows; the last column gets its upper cell from the fill at (4, 1) and its lower one
    // from the full tile at (4, 3).
    EXPECT_EQ(Tiles(*fast.Level(1)), 6) << "every destination cell with some source tile or non-zero fill";

    // The rectangle rebuild of the same chain agrees as well.
    CMipmapTile2 rect;
    rect.base = &base;
    rect.Resize();
    ASSERT_TRUE(rect.Update(0, 0, 640, 512, 7));
    ExpectSameLevels(rect, slow);
}

TEST(UpdateMipmapFast, TextureChainsIgnoreFillValues) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(512, 512));
    base.SetFillValue(1, 0, TBpp8{200});
    // The two fills test different cases: (1, 0) shares its level 1 cell with the stamped tile (0,
    // 0), while (3, 3) falls in level 1's cell (1, 1), which has no source tile at all.
    base.SetFillValue(3, 3, TBpp8{200});
    CRandom rng(2);
    Stamp(base, rng, 0, 0, 64);
    CMipmapTileLoop8 fast, slow;
    fast.base = slow.base = &base;
    UpdateMipmapFast(&fast);
    RebuildWhole(slow);
    ExpectSameLevels(fast, slow);
    EXPECT_EQ(fast.Level(1)->PixelGet(70, 5).c, 0) << "the quadrant of an absent cell is 0";
    EXPECT_EQ(fast.Level(1)->Tile(1, 1), nullptr) << "fill values alone make no tile";
    EXPECT_EQ(fast.Level(7)->width, 4);
}

}  // namespace
}  // namespace vuvo
