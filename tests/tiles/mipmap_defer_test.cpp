// Deferred mipmap chains: the first read builds exactly what a layer's whole refresh builds (pixels and
// which cells are tiles), threads reading at once all wait for that one build, and the chain's own
// operations keep or drop the pending build as they must.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/random.h"
#include "tests/tiles/mipmap_test_util.h"
#include "tiles/mipmap/mipmap_fast.h"

namespace vuvo {
namespace {

// Every level's pixels, and for each cell whether it is a tile, in one list.
template <class Chain>
std::vector<uint64_t> DeferLevelsOf(const Chain& chain) {
    std::vector<uint64_t> out;
    for (int k = 1; k <= Chain::kLevelCount; ++k) {
        const auto* level = chain.Level(k);
        out.push_back(static_cast<uint64_t>(level->width) << 32 | static_cast<uint32_t>(level->height));
        for (int r = 0; r < level->TilesY(); ++r)
            for (int c = 0; c < level->TilesX(); ++c) out.push_back(level->Tile(c, r) != nullptr);
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) out.push_back(level->PixelGet(x, y).c);
    }
    return out;
}

// Present tiles over all levels, read without building.
template <class Chain>
int DeferStoredTiles(const Chain& chain) {
    int n = 0;
    for (const auto* level : chain.levels) n += Tiles(*level);
    return n;
}

// The whole refresh of a layer of each kind, as the engine runs it.
void DeferEager(CMipmapTile32& chain) {
    chain.Resize();
    for (int k = 1; k <= 7; ++k) chain.CreateMipmap(chain.Level(k), k == 1 ? chain.base : chain.Level(k - 1));
    chain.Optimize(0, 0, chain.base->width, chain.base->height);
}
template <class Chain>
void DeferEager(Chain& chain) {
    UpdateMipmapFast(&chain);
    chain.Optimize(0, 0, chain.base->width, chain.base->height);
}

// A sparse base: scattered dabs of random pixels and one uniform tile (which the levels keep as fills).
void DeferFillBase(CImageTile32& img, CRandom& rng) {
    for (int d = 0; d < 12; ++d) {
        const int x0 = rng.Next() % img.width, y0 = rng.Next() % img.height;
        for (int y = y0; y < std::min(img.height, y0 + 9); ++y)
            for (int x = x0; x < std::min(img.width, x0 + 9); ++x)
                Put(img, x, y, TBpp32{(static_cast<uint32_t>(rng.Next()) << 16 ^ static_cast<uint32_t>(rng.Next())) | 0x80000000u});
    }
    img.TileAlloc(1, 1)->Fill(Bpp32(0xFF336699u));
}
void DeferFillBase(CImageTile8& img, CRandom& rng) {
    for (int d = 0; d < 12; ++d) {
        const int x0 = rng.Next() % img.width, y0 = rng.Next() % img.height;
        for (int y = y0; y < std::min(img.height, y0 + 9); ++y)
            for (int x = x0; x < std::min(img.width, x0 + 9); ++x) Put(img, x, y, TBpp8{static_cast<uint8_t>(rng.Next())});
    }
    img.TileAlloc(1, 1)->Fill(Bpp8(200));
}
void DeferFillBase(CImageTile1& img, CRandom& rng) {
    for (int d = 0; d < 12; ++d) {
        const int x0 = rng.Next() % img.width, y0 = rng.Next() % img.height;
        for (int y = y0; y < std::min(img.height, y0 + 9); ++y)
            for (int x = x0; x < std::min(img.width, x0 + 9); ++x) Put(img, x, y, Bpp1(rng.Next() & 1));
    }
    img.TileAlloc(1, 1)->Fill(Bpp1(1));
}

template <class Chain>
void DeferCheckFirstReadBuildsTheRefresh() {
    typename Chain::BaseType base;
    ASSERT_TRUE(base.Resize(700, 530));
    CRandom rng(7);
    DeferFillBase(base, rng);
    Chain eager, deferred;
    eager.base = deferred.base = &base;
    DeferEager(eager);
    DeferEager(deferred);
    DeferMipmapBuild(&deferred);
    EXPECT_TRUE(deferred.Deferred());
    EXPECT_EQ(DeferStoredTiles(deferred), 0);  // the levels' memory is given back until then
    EXPECT_EQ(DeferLevelsOf(deferred), DeferLevelsOf(eager));
    EXPECT_FALSE(deferred.Deferred());
}

TEST(MipmapDefer, FirstReadBuildsWhatTheWholeRefreshBuilds) {
    {
        SCOPED_TRACE("32-bit");
        DeferCheckFirstReadBuildsTheRefresh<CMipmapTile32>();
    }
    {
        SCOPED_TRACE("8-bit");
        DeferCheckFirstReadBuildsTheRefresh<CMipmapTile8>();
    }
    {
        SCOPED_TRACE("1-bit");
        DeferCheckFirstReadBuildsTheRefresh<CMipmapTile2>();
    }
}

TEST(MipmapDefer, ThreadsReadingAtOnceGetTheOneBuild) {
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(1500, 1100));
    CRandom rng(11);
    DeferFillBase(base, rng);
    CMipmapTile32 eager, deferred;
    eager.base = deferred.base = &base;
    DeferEager(eager);
    const std::vector<uint64_t> expected = DeferLevelsOf(eager);
    for (int round = 0; round < 3; ++round) {
        deferred.Resize();
        DeferMipmapBuild(&deferred);
        std::vector<std::vector<uint64_t>> seen(6);
        std::vector<std::thread> threads;
        // Each thread starts at another level, so some read a level before its turn in the build.
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                deferred.Level(7 - t);
                seen[static_cast<size_t>(t)] = DeferLevelsOf(deferred);
            });
        for (std::thread& t : threads) t.join();
        for (const auto& s : seen) EXPECT_TRUE(s == expected) << "round " << round;
    }
}

TEST(MipmapDefer, ChainOperationsKeepOrDropThePendingBuild) {
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(600, 400));
    CRandom rng(3);
    DeferFillBase(base, rng);
    CMipmapTile8 eager;
    eager.base = &base;
    DeferEager(eager);
    const std::vector<uint64_t> expected = DeferLevelsOf(eager);
    auto deferredChain = [&](CMipmapTile8& chain) {
        chain.base = &base;
        DeferEager(chain);
        DeferMipmapBuild(&chain);
    };
    {
        // Resize, Clear and Fill end the wait: the owner refills the chain itself.
        CMipmapTile8 a, b, c;
        deferredChain(a);
        deferredChain(b);
        deferredChain(c);
        a.Resize();
        b.Clear();
        c.Fill(Bpp8(9));
        for (CMipmapTile8* chain : {&a, &b}) {
            EXPECT_FALSE(chain->Deferred());
            EXPECT_EQ(DeferStoredTiles(*chain), 0);
            EXPECT_EQ(chain->Level(1)->PixelGet(0, 0).c, 0);
        }
        EXPECT_FALSE(c.Deferred());
        EXPECT_EQ(c.Level(3)->PixelGet(5, 5).c, 9);
    }
    {
        // Copy builds its source first; the copy is built.
        CMipmapTile8 source, copy;
        deferredChain(source);
        copy.base = &base;
        copy.Resize();
        copy.Copy(source);
        EXPECT_FALSE(source.Deferred());
        EXPECT_FALSE(copy.Deferred());
        EXPECT_EQ(DeferLevelsOf(copy), expected);
    }
    {
        // Swapping levels carries the pending build with them; Optimize leaves it pending.
        CMipmapTile8 pending, built;
        deferredChain(pending);
        built.base = &base;
        DeferEager(built);
        pending.SwapLevels(built);
        EXPECT_FALSE(pending.Deferred());
        EXPECT_TRUE(built.Deferred());
        built.Optimize(0, 0, 600, 400);
        EXPECT_TRUE(built.Deferred());
        EXPECT_EQ(DeferLevelsOf(built), expected);
        EXPECT_EQ(DeferLevelsOf(pending), expected);
    }
}

}  // namespace
}  // namespace vuvo
