// The chains of tiled levels: level sizes, the reductions of each kind on small literal grids, fill
// values and the store rule, rebuilds over a rectangle, and the whole-level forms.
#include "tiles/mipmap/mipmap_tile.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "platform/random.h"
#include "tests/tiles/mipmap_test_util.h"
#include "tiles/tile/image_tile64.h"
#include "tiles/mipmap/mipmap_loop.h"
#include "tiles/mipmap/mipmap_tile2.h"

namespace vuvo {
namespace {

// Entry k - 1 of each array belongs to level k, and the array references accept exactly seven
// values. A failed ASSERT leaves only this helper, so the calling test carries on with its next
// chain.
template <class Chain>
void ExpectSizes(const Chain& chain, const int (&w)[7], const int (&h)[7]) {
    for (int k = 1; k <= 7; ++k) {
        ASSERT_NE(chain.Level(k), nullptr);
        EXPECT_EQ(chain.Level(k)->width, w[k - 1]) << "level " << k;
        EXPECT_EQ(chain.Level(k)->height, h[k - 1]) << "level " << k;
    }
}

// Each level is sized from the base, not from the level before it. For 1000, level 3 is 125, which
// becomes 126 for a layer and 124 for a texture; level 4 is 1000 >> 4 = 62, whereas halving 126
// and rounding up to even would give 64.
TEST(MipmapTileSizes, RoundedUpForLayersAndDownForTextures) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(1000, 3));
    const int up[7] = {500, 250, 126, 62, 32, 16, 8};
    const int upH[7] = {2, 1, 1, 1, 1, 1, 1};
    const int down[7] = {500, 250, 124, 62, 30, 14, 6};
    const int ones[7] = {1, 1, 1, 1, 1, 1, 1};

    CMipmapTile8 layer;
    EXPECT_TRUE(layer.Resize()) << "nothing to do without a base";
    // The level objects exist from construction but have no size until Resize runs with a base
    // set.
    EXPECT_EQ(layer.Level(1)->width, 0);
    layer.base = &base;
    ASSERT_TRUE(layer.Resize());
    ExpectSizes(layer, up, upH);

    CMipmapTileLoop8 texture;
    texture.base = &base;
    ASSERT_TRUE(texture.Resize());
    // The height of 3 gives 3 >> 1 = 1, which rounds down to 0 and is then raised to 1, so even
    // level 1 is one pixel high here, against two for the layer.
    ExpectSizes(texture, down, ones);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(1000, 3));
    CMipmapTile2 grey;
    grey.base = &bits;
    // The base holds bits and the levels hold 8-bit grey, yet the sizes follow the same round-up
    // rule as the layer chains.
    ASSERT_TRUE(grey.Resize());
    ExpectSizes(grey, up, upH);
}

TEST(MipmapTileSizes, ResizeEmptiesTheLevels) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(300, 300));
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    // Content is left in both forms a level can hold, a tile in level 1 and a fill value in level
    // 2. The second Resize computes the same sizes, so this shows that unchanged sizes do not let
    // old content survive.
    Put(*chain.Level(1), 3, 3, TBpp8{9});
    chain.Level(2)->SetFillValue(0, 0, TBpp8{4});
    chain.Resize();
    EXPECT_EQ(Tiles(*chain.Level(1)), 0);
    EXPECT_EQ(chain.Level(2)->FillValue(0, 0).c, 0);
}

// A 4 x 4 base at the top left of a 256 x 256 image, so that the levels have several tiles.
TEST(MipmapTileReduce, EightBitBlocksAverageAndTruncate) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(256, 256));
    const uint8_t grid[4][4] = {{10, 11, 0, 255}, {12, 13, 255, 255}, {1, 2, 100, 100}, {3, 3, 100, 101}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) Put(base, x, y, TBpp8{grid[y][x]});
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    // The rectangle is in base pixels and the last argument is the number of levels to rebuild.
    // The 4 x 4 grid becomes 2 x 2 pixels in level 1 and a single pixel in level 2.
    ASSERT_TRUE(chain.Update(0, 0, 4, 4, 7));
    const CImageTile8& l1 = *chain.Level(1);
    EXPECT_EQ(l1.PixelGet(0, 0).c, 11) << "46 >> 2";
    EXPECT_EQ(l1.PixelGet(1, 0).c, 191) << "765 >> 2";
    // 1 + 2 + 3 + 3 = 9, and 9 >> 2 drops the remainder to give 2.
    EXPECT_EQ(l1.PixelGet(0, 1).c, 2);
    EXPECT_EQ(l1.PixelGet(1, 1).c, 100);
    // Level 2 reads the already truncated level 1, not the base: 304 >> 2 = 76. The following
    // levels shrink to 19, 4, 1, 0 and 0, which is why level 7 has nothing to store.
    EXPECT_EQ(chain.Level(2)->PixelGet(0, 0).c, (11 + 191 + 2 + 100) >> 2);
    EXPECT_EQ(Tiles(l1), 1);
    EXPECT_EQ(Tiles(*chain.Level(7)), 0) << "a zero reduction over an absent zero cell makes no tile";
}

// Four blocks side by side, one for each level-1 pixel. The alpha of the result is the sum of the
// four alphas over 4, and each channel is weighted by its pixel's alpha.
TEST(MipmapTileReduce, ThirtyTwoBitBlocksWeighByAlpha) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(8, 2));
    Put(base, 0, 0, TBpp32{0xFF102030u});  // with three transparent pixels
    Put(base, 2, 0, TBpp32{0xFFFF0000u});
    Put(base, 3, 0, TBpp32{0xFF0000FFu});
    Put(base, 2, 1, TBpp32{0xFF00FF00u});
    Put(base, 3, 1, TBpp32{0xFF000003u});
    Put(base, 4, 0, TBpp32{0x40FFFFFFu});  // transparent colour lends nothing
    Put(base, 5, 0, TBpp32{0x00123456u});
    Put(base, 4, 1, TBpp32{0xC0000000u});
    Put(base, 6, 0, TBpp32{0x00FFFFFFu});  // four transparent pixels
    Put(base, 7, 1, TBpp32{0x00FFFFFFu});
    CMipmapTile32 chain;
    chain.base = &base;
    chain.Resize();
    ASSERT_TRUE(chain.Update(0, 0, 8, 2, 1));
    const CImageTile32& l1 = *chain.Level(1);
    EXPECT_EQ(l1.PixelGet(0, 0).c, 0x3F102030u) << "one opaque pixel keeps its colour, alpha 63";
    // Red and green are 255 >> 2 = 63, while blue is (255 + 3) >> 2 = 64, so the extra 3 in the
    // last pixel shows that the sum is taken before truncating.
    EXPECT_EQ(l1.PixelGet(1, 0).c, 0xFF3F3F40u) << "opaque: truncated mean of each channel";
    // The alphas 64, 0, 192 and 0 add up to 256, so alpha is 64 and each channel is 16320 / 256 =
    // 63. The colour 0x123456 has weight 0 and leaves no trace.
    EXPECT_EQ(l1.PixelGet(2, 0).c, 0x403F3F3Fu) << "white at 64 and black at 192: 255 * 64 / 256";
    // With an alpha sum of 0 there is no weight to divide by, and the result is plain 0 instead of
    // transparent white.
    EXPECT_EQ(l1.PixelGet(3, 0).c, 0u);
}

TEST(MipmapTileReduce, BitsBecomeGreyCoverage) {
    CImageTile1 base;
    ASSERT_TRUE(base.Resize(8, 2));
    // Blocks with 0, 1, 3 and 4 set bits.
    const int set[][2] = {{2, 0}, {4, 0}, {5, 0}, {4, 1}, {6, 0}, {7, 0}, {6, 1}, {7, 1}};
    for (const auto& p : set) Put(base, p[0], p[1], TBpp1{1});
    CMipmapTile2 chain;
    chain.base = &base;
    chain.Resize();
    ASSERT_TRUE(chain.Update(0, 0, 8, 2, 7));
    // Each set bit adds 64 and the total is capped at 255, since four bits would give 256 and
    // overflow the byte.
    const uint8_t want[4] = {0, 64, 192, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(chain.Level(1)->PixelGet(x, 0).c, want[x]) << x;
    // From level 2 on the chain averages grey values. The lower row of level 1 is 0, so the two
    // pixels give (0 + 64) / 4 = 16 and (192 + 255) / 4 = 111.
    EXPECT_EQ(chain.Level(2)->PixelGet(0, 0).c, 64 / 4);
    EXPECT_EQ(chain.Level(2)->PixelGet(1, 0).c, (192 + 255) / 4);
}

TEST(MipmapTileFills, AbsentCellsReduceToTheirFillValue) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(512, 256));
    // The base gets no tile at all, so the 200 can reach the levels only through this fill value.
    // Cell 1,0 spans x 128..255 and y 0..127, which is x 64..127 and y 0..63 in level 1 and x
    // 32..63 and y 0..31 in level 2.
    base.SetFillValue(1, 0, TBpp8{200});
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? &base : chain.Level(k - 1));
    const CImageTile8& l1 = *chain.Level(1);
    for (int y = 0; y < 128; y += 9)
        for (int x = 0; x < 256; x += 7) EXPECT_EQ(l1.PixelGet(x, y).c, x >= 64 && x < 128 && y < 64 ? 200 : 0);
    EXPECT_EQ(chain.Level(2)->PixelGet(32, 0).c, 200);

    // Without any content no level gets a tile.
    base.Clear();
    // The levels still hold the 200 from the first pass, so this rebuild has to remove old tiles
    // as well as avoid making new ones.
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? &base : chain.Level(k - 1));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Tiles(*chain.Level(k)), 0) << k;
}

TEST(MipmapTileFills, BitFillValuesBecomeWhiteOrBlack) {
    CImageTile1 base;
    ASSERT_TRUE(base.Resize(256, 128));
    // The fill value of a bit cell is a byte of which only the lowest bit counts: 1 makes the cell
    // white (255) in the levels, and 2 leaves it black.
    base.SetFillValue(1, 0, TBpp8{1});
    base.SetFillValue(0, 0, TBpp8{2});  // lowest bit clear: no pixel set
    CMipmapTile2 chain;
    chain.base = &base;
    chain.Resize();
    ASSERT_TRUE(chain.Update());
    EXPECT_EQ(chain.Level(1)->PixelGet(10, 10).c, 0);
    EXPECT_EQ(chain.Level(1)->PixelGet(70, 10).c, 255);
    EXPECT_EQ(chain.Level(2)->PixelGet(40, 10).c, 255);
}

TEST(MipmapTileFills, StoreRuleMakesTilesOnlyForValuesOtherThanTheFill) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(256, 256));
    base.Fill(TBpp8{50});
    Put(base, 10, 10, TBpp8{50});  // a tile, still all 50
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    // The level's fill value is set to the expected result beforehand. With the fill still at 0,
    // reductions of 50 would differ from it and a tile would be made.
    chain.Level(1)->Fill(TBpp8{50});
    // The rectangle is in source pixels: 8..11 in both directions lands on pixels 4..5 of level 1.
    chain.CreateMipmap(chain.Level(1), &base, 8, 8, 4, 4);
    EXPECT_EQ(Tiles(*chain.Level(1)), 0) << "reductions equal to the fill value need no tile";
    Put(base, 11, 10, TBpp8{54});
    chain.CreateMipmap(chain.Level(1), &base, 8, 8, 4, 4);
    EXPECT_EQ(Tiles(*chain.Level(1)), 1);
    // The changed block holds 50, 54, 50 and 50, so 204 >> 2 = 51.
    EXPECT_EQ(chain.Level(1)->PixelGet(5, 5).c, 51);
    EXPECT_EQ(chain.Level(1)->PixelGet(4, 5).c, 50) << "the new tile starts as the cell's fill value";
}

TEST(MipmapTileUpdate, NarrowRectangleRebuildsWholeBlocks) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(64, 64));
    // The value depends on x + y, so neighbouring blocks differ, and the base is non-zero behind
    // the level pixels checked below for 0. A 0 there means the pixel was not rebuilt.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) Put(base, x, y, TBpp8{static_cast<uint8_t>(4 * ((x + y) & 63))});
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    // x = 37 of width 1: level 1 gets block 36..37, level 2 block 32..35 and so on, 2 x 2 pixels each.
    ASSERT_TRUE(chain.Update(37, 5, 1, 1, 7));
    // Base pixel 37,5 lies in the block x 36..37, y 4..5, whose values 160, 164, 164 and 168
    // average to 164.
    EXPECT_EQ(chain.Level(1)->PixelGet(18, 2).c, (4 * 40 + 4 * 41 + 4 * 41 + 4 * 42) >> 2);
    EXPECT_EQ(chain.Level(1)->PixelGet(19, 2).c, 0);
    EXPECT_EQ(chain.Level(1)->PixelGet(18, 3).c, 0);
    // This pixel reads level-1 pixels 18..19 in rows 2..3, where only 164 has been rebuilt, so it
    // becomes 164 >> 2 = 41. Level 3 in turn gets 41 >> 2 = 10 at 4,0.
    EXPECT_NE(chain.Level(2)->PixelGet(9, 1).c, 0);
    EXPECT_EQ(chain.Level(2)->PixelGet(8, 1).c, 0) << "level 2 covers the block of level-1 pixels 18..19 only";
    EXPECT_NE(chain.Level(3)->PixelGet(4, 0).c, 0);
}

TEST(MipmapTileUpdate, RefusedWithoutABaseOrOutsideIt) {
    CMipmapTile8 chain;
    EXPECT_FALSE(chain.Update(0, 0, 10, 10, 7));
    CMipmapTile2 grey;
    EXPECT_FALSE(grey.Update());
    EXPECT_FALSE(grey.Update(0));
    EXPECT_FALSE(grey.Update(0, 0, 4, 4, 7));

    CImageTile8 base;
    ASSERT_TRUE(base.Resize(100, 100));
    chain.base = &base;
    chain.Resize();
    // x = 100 is the first column past the base, and the next rectangle ends at x = -10. Neither
    // overlaps the base, so Update returns false, unlike the one from -5, which clips to 0..4.
    EXPECT_FALSE(chain.Update(100, 0, 10, 10, 7));
    EXPECT_FALSE(chain.Update(-20, 0, 10, 10, 7));
    EXPECT_TRUE(chain.Update(-5, -5, 10, 10, 12)) << "clipped; levels past the seventh are ignored";
    // A missing target or source must simply be passed over. Nothing is asserted because returning
    // normally is the whole check.
    chain.CreateMipmap(nullptr, &base, 0, 0, 4, 4);
    chain.CreateMipmap(chain.Level(1), nullptr);
}

// A 32-bit base with tiles of mixed content, a uniform tile and a coloured absent cell.
void Paint(CImageTile32& base, uint32_t seed) {
    CRandom rng(seed);
    // 3000 pixels over the 512 x 384 base are about one in 65, so most blocks touched mix a single
    // pixel with its surroundings. Every second one is forced opaque.
    for (int i = 0; i < 3000; ++i) {
        const int x = rng.Next() % base.width, y = rng.Next() % base.height;
        const uint32_t v = (static_cast<uint32_t>(rng.Next()) << 17) ^ static_cast<uint32_t>(rng.Next());
        Put(base, x, y, TBpp32{(i & 1) != 0 ? v | 0xFF000000u : v});
    }
    // The cells named here need a base of at least 3 x 2 tiles. They are set after the noise,
    // which would otherwise spoil the uniform tile.
    auto* flat = base.TileAlloc(1, 1);
    ASSERT_NE(flat, nullptr);
    flat->Fill(TBpp32{0x80402010u});
    // The tile must go first, since a fill value shows only where a cell has no tile and the noise
    // has very probably made one here.
    base.TileFree(2, 0);
    base.SetFillValue(2, 0, TBpp32{0xFF00FF00u});
}

// Compares what PixelGet returns, not how it is stored, so a uniform tile equals an absent cell
// with the same fill value. That lets a chain be compared before and after Optimize.
template <class Chain>
void ExpectSameMipLevels(const Chain& a, const Chain& b) {
    for (int k = 1; k <= 7; ++k) {
        const auto& la = *a.Level(k);
        const auto& lb = *b.Level(k);
        ASSERT_EQ(la.width, lb.width);
        ASSERT_EQ(la.height, lb.height);
        for (int y = 0; y < la.height; ++y)
            for (int x = 0; x < la.width; ++x)
                ASSERT_EQ(la.PixelGet(x, y).c, lb.PixelGet(x, y).c) << "level " << k << " at " << x << "," << y;
    }
}

// Runs in ascending order because each level is reduced from the one before it; any other order
// would read stale levels. The chain needs its base set.
template <class Chain>
void RebuildWholeChain(Chain& chain) {
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? chain.base : chain.Level(k - 1));
}

TEST(MipmapTileUpdate, RectangleRebuildMatchesAWholeRebuild) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(512, 384));
    Paint(base, 5);
    // Both chains share one base. The first is kept current by rectangle updates alone, while the
    // second is built once at the end and serves as the reference.
    CMipmapTile32 chain, fresh;
    chain.base = fresh.base = &base;
    chain.Resize();
    fresh.Resize();
    RebuildWholeChain(chain);
    // A small change (pixel mode) and a large one (whole tiles, one of them made uniform).
    Put(base, 300, 17, TBpp32{0xFFABCDEFu});
    ASSERT_TRUE(chain.Update(300, 17, 1, 1, 7));
    // The block crosses the tile borders at x = 128 and at y = 128 and 256, and breaks up the
    // uniform tile 1,1. The product x * y is at most 139 * 299 = 41561, so it never reaches the
    // alpha byte.
    for (int y = 100; y < 300; ++y)
        for (int x = 90; x < 140; ++x) Put(base, x, y, TBpp32{0xFF000000u | static_cast<uint32_t>(x * y)});
    base.TileAlloc(3, 2)->Fill(TBpp32{0x11223344u});
    // A chain does not notice changes of its base, so each edit needs an Update covering it. This
    // rectangle matches the loop above, and the next one is exactly tile 3,2.
    ASSERT_TRUE(chain.Update(90, 100, 50, 200, 7));
    ASSERT_TRUE(chain.Update(384, 256, 128, 128, 7));
    RebuildWholeChain(fresh);
    ExpectSameMipLevels(chain, fresh);
}

TEST(MipmapTileChain, CopyOptimizeAndFree) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(512, 512));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) Put(base, x, y, TBpp8{77});
    // This pixel lands at 150,150 in level 1, which puts it in tile 1,1, while the 77 area fills
    // tile 0,0 exactly. Level 1 therefore has one uniform tile and one mixed tile.
    Put(base, 300, 300, TBpp8{255});
    CMipmapTile8 chain;
    chain.base = &base;
    chain.Resize();
    RebuildWholeChain(chain);
    EXPECT_EQ(Tiles(*chain.Level(1)), 2) << "a uniform source tile fills its block, which CachePop keeps as a tile";

    CMipmapTile8 copy;
    copy.Copy(chain);
    ExpectSameMipLevels(copy, chain);
    EXPECT_EQ(copy.base, nullptr) << "the base is not copied";

    // The rectangle is in base pixels, so on level 1 it covers 0..127, just tile 0,0. That tile is
    // uniform and is replaced by its fill value.
    chain.Optimize(0, 0, 256, 256);
    EXPECT_EQ(chain.Level(1)->Tile(0, 0), nullptr);
    EXPECT_EQ(chain.Level(1)->FillValue(0, 0).c, 77);
    EXPECT_NE(chain.Level(1)->Tile(1, 1), nullptr) << "outside the rectangle and not uniform";
    // The copy was taken before Optimize, so equality shows that only the storage changed and no
    // pixel did.
    ExpectSameMipLevels(copy, chain);

    chain.Fill(TBpp8{3});
    EXPECT_EQ(chain.Level(4)->PixelGet(5, 5).c, 3);
    chain.Clear();
    EXPECT_EQ(chain.Level(4)->PixelGet(5, 5).c, 0);

    chain.FreeMipmap();
    EXPECT_EQ(chain.Level(1), nullptr);
    // After FreeMipmap the level pointers are null, and Resize, Update and Optimize must each skip
    // them. Update still returns true because the base and the rectangle are valid.
    EXPECT_TRUE(chain.Resize());
    EXPECT_TRUE(chain.Update(0, 0, 10, 10, 7)) << "missing levels are passed over";
    chain.Optimize(0, 0, 10, 10);

    CMipmapTile64 deep;  // made and released only
    EXPECT_NE(deep.Level(7), nullptr);
}

TEST(MipmapTileLoop, OnlyTilesCount) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(256, 256));
    // CMipmapTile8 would carry this 200 into level 1; the loop chain reads the absent cell as 0.
    base.SetFillValue(1, 0, TBpp8{200});
    Put(base, 0, 0, TBpp8{40});
    auto* flat = base.TileAlloc(1, 1);
    ASSERT_NE(flat, nullptr);
    flat->Fill(TBpp8{90});
    CMipmapTileLoop8 chain;
    chain.base = &base;
    chain.Resize();
    chain.CreateMipmap(chain.Level(1), &base);
    // The pixel of 40 has three zero neighbours, so 40 >> 2 = 10.
    EXPECT_EQ(chain.Level(1)->PixelGet(0, 0).c, 10);
    EXPECT_EQ(chain.Level(1)->PixelGet(70, 10).c, 0) << "the fill value of an absent cell is ignored";
    EXPECT_EQ(chain.Level(1)->PixelGet(70, 70).c, 90);
}

// ---- The whole-level rebuild against the cell-by-cell one ------------------------------------------------

// A source of every kind of cell: absent with fill 0 or another fill, flat tiles (at 32 bits one of
// transparent colour, which a flat cell keeps while a reduction would clear it), tiles of a few pixels,
// tiles of noise and all-zero tiles.
template <class TSrc>
void MixedCells(TSrc& src, CRandom& rng) {
    using P = typename TSrc::PixelType;
    using F = typename TSrc::FillType;
    // For 32-bit pixels about one in three is coloured but fully transparent, the case where
    // copying a flat colour and reducing it give different results. Bits are masked to 0 or 1.
    auto value = [&]() -> P {
        const uint32_t v = (static_cast<uint32_t>(rng.Next()) << 17) ^ static_cast<uint32_t>(rng.Next());
        if constexpr (std::is_same_v<P, TBpp32>) return rng.Next() % 3 == 0 ? P{0x00123456u} : P{v};
        else if constexpr (std::is_same_v<P, TBpp8>) return P{static_cast<uint8_t>(v)};
        else return P{static_cast<uint8_t>(v & 1)};
    };
    for (int r = 0; r < src.TilesY(); ++r)
        for (int c = 0; c < src.TilesX(); ++c) {
            // Kinds 0 and 1 are absent cells, 2 is flat, 3 has about one pixel in 97 set, 4 is
            // noise and 5 is zero. The fill 201 of kind 1 is odd, so it also counts as set for a
            // bit source.
            const int kind = rng.Next() % 6;
            if (kind <= 1) {
                if constexpr (std::is_same_v<P, TBpp32>) src.SetFillValue(c, r, kind == 0 ? F{0} : F{0xFF336699u});
                else src.SetFillValue(c, r, F{static_cast<uint8_t>(kind == 0 ? 0 : 201)});
                continue;
            }
            auto* tile = src.TileAlloc(c, r);
            ASSERT_NE(tile, nullptr);
            const P flat = value();
            // The whole tile is written, even past the image's edge: a width of 517 uses only 5
            // columns of its last tile. Both rebuilds must treat that hidden content alike.
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    tile->PixelSetNC(x, y, kind == 2 ? flat : kind == 5 ? P{} : kind == 3 && rng.Next() % 97 ? P{} : value());
        }
}

// Stricter than ExpectSameMipLevels: the two levels must agree in which cells have tiles, in the
// fill values, even under a tile, and in the tile pixels.
template <class TDst>
void ExpectSameLevel(const TDst& a, const TDst& b, const char* what) {
    ASSERT_EQ(a.TilesX(), b.TilesX());
    ASSERT_EQ(a.TilesY(), b.TilesY());
    for (int r = 0; r < a.TilesY(); ++r)
        for (int c = 0; c < a.TilesX(); ++c) {
            const auto *ta = a.Tile(c, r), *tb = b.Tile(c, r);
            // Checked before the pixels are read, so once ta is known to be present, tb can be
            // dereferenced too.
            ASSERT_EQ(ta != nullptr, tb != nullptr) << what << " cell " << c << "," << r;
            ASSERT_EQ(a.FillValue(c, r).c, b.FillValue(c, r).c) << what << " cell " << c << "," << r;
            if (ta == nullptr) continue;
            // Every pixel of the tile, those past the level's edge included.
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    ASSERT_EQ(ta->PixelAddressNC(x, y)->c, tb->PixelAddressNC(x, y)->c)
                        << what << " cell " << c << "," << r << " at " << x << "," << y;
        }
}

template <class TDst, class TSrc>
void ExpectWholeLevelMatchesCells(uint32_t seed) {
    CRandom rng(seed);
    // Odd sides, and levels wider or narrower than half the source, as the rounded chains make them.
    const int sizes[][4] = {{640, 384, 320, 192}, {517, 301, 259, 151}, {517, 301, 262, 154}, {517, 301, 250, 146}};
    for (const auto& s : sizes) {
        TSrc src;
        ASSERT_TRUE(src.Resize(s[0], s[1]));
        MixedCells(src, rng);
        TDst whole, cells;
        ASSERT_TRUE(whole.Resize(s[2], s[3]));
        ASSERT_TRUE(cells.Resize(s[2], s[3]));
        // A level holding something before: the rebuild replaces it all.
        whole.SetFillValue(0, 0, typename TDst::FillType{7});
        // Cell 1,1 exists at each of the four level sizes, the smallest being 250 x 146 with 2 x 2
        // cells. A leftover tile or the fill of 7 would show up as a difference from the other
        // level, which starts empty.
        ASSERT_NE(whole.TileAlloc(1, 1), nullptr);
        MipmapCreateLevel(&whole, &src, true);
        // The rectangle spans the whole source in source pixels, so this path has to produce the
        // complete level.
        MipmapCreateRect(&cells, &src, 0, 0, src.width, src.height);
        ExpectSameLevel(whole, cells, "whole level");
    }
}

TEST(MipmapTileLevel, WholeLevelMatchesTheCellByCellRebuild) {
    ExpectWholeLevelMatchesCells<CImageTile32, CImageTile32>(11);
    ExpectWholeLevelMatchesCells<CImageTile8, CImageTile8>(12);
    ExpectWholeLevelMatchesCells<CImageTile8, CImageTile1>(13);
}

}  // namespace
}  // namespace vuvo
