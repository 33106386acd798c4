// Small discs laid down from the stamp cache against the rasteriser: a stroke of discs of a few shapes at
// random phases, each shape repeated so that most discs come from the cache, onto a stroke buffer and onto
// random pixels, must leave every pixel and every tile as the rasteriser does. The rasteriser is reached
// through a mask that lets everything through (the cache takes no masked disc).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_stamp_cache.h"

namespace vuvo {
namespace {

CImageTile32 StampCacheCanvas(std::mt19937& rng, bool strokeBuffer, TBpp32 colour) {
    CImageTile32 image;
    image.Resize(300, 260);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if ((x / 128 + y / 128) % 3 == 0) continue;  // cells left absent: the discs allocate them
            const uint32_t v = static_cast<uint32_t>(rng());
            uint32_t p = v;
            if (strokeBuffer) {
                const int kind = static_cast<int>(v % 4);
                p = kind == 0 ? 0u : (colour.c & 0x00FFFFFFu) | (kind == 1 ? 0xFF000000u : (v & 0xFF000000u));
            }
            image.TileAlloc(x / 128, y / 128)->PixelSetNC(x % 128, y % 128, TBpp32{p});
        }
    return image;
}

TEST(CircleStampCache, CachedDiscsEqualTheRasteriser) {
    std::mt19937 rng(20261219);
    CImageTile8 all;
    all.Resize(300, 260);
    for (int r = 0; r < all.TilesY(); ++r)
        for (int c = 0; c < all.TilesX(); ++c) all.SetFillValue(c, r, TBpp8{255});
    for (int round = 0; round < 24; ++round) {
        CCircleInfo<TBpp32> info;
        info.color = TBpp32{static_cast<uint32_t>(rng()) | (round % 3 == 0 ? 0xFF000000u : 0u)};
        info.opacity = static_cast<uint8_t>(round % 4 == 0 ? 255 : rng() % 256);
        info.fade = round % 2 == 1;
        info.fadePower = 1.0 + rng() % 40;
        info.antialias = round % 5 != 4;
        info.samples = round % 6 == 5 ? 1 + static_cast<int>(rng() % 8) : 5;
        info.sampleStepX = round % 7 == 6 ? 2 : 1;
        const bool strokeBuffer = round % 4 != 3;
        std::mt19937 canvasRng(round);
        CImageTile32 cached = StampCacheCanvas(canvasRng, strokeBuffer, info.color);
        canvasRng.seed(round);
        CImageTile32 drawn = StampCacheCanvas(canvasRng, strokeBuffer, info.color);
        // Three radii, among them the largest cached and one just past it, at centres that cross tile
        // edges, and a few clipped by the image's edges.
        const double radii[] = {0.05 + (rng() % 3000) / 1000.0, 1.0 + (rng() % 9999) / 1000.0,
                                kStampCacheRadius - 1e-9, kStampCacheRadius};
        for (int disc = 0; disc < 120; ++disc) {
            const double r = radii[rng() % 4];
            // Whole pixels plus one of a few fractions, as a stroke's phases repeat; now and then any fraction.
            const double fx = disc % 5 == 4 ? (rng() % 1000) / 1000.0 : (rng() % 6) / 6.0;
            const double fy = disc % 5 == 3 ? (rng() % 1000) / 1000.0 : (rng() % 5) / 5.0;
            const double x = (disc % 10 == 9 ? -5.0 : 100.0) + static_cast<double>(rng() % 60) + fx;
            const double y = (disc % 11 == 10 ? 250.0 : 100.0) + static_cast<double>(rng() % 60) + fy;
            SCOPED_TRACE(::testing::Message() << "round " << round << " disc " << disc << " r " << r << " at " << x
                                              << ", " << y);
            ASSERT_EQ(FillCircleAA32(&cached, nullptr, 0, 0, x, y, r, &info),
                      FillCircleAA32(&drawn, &all, 0, 0, x, y, r, &info));
        }
        for (int row = 0; row < cached.TilesY(); ++row)
            for (int column = 0; column < cached.TilesX(); ++column)
                ASSERT_EQ(cached.Tile(column, row) == nullptr, drawn.Tile(column, row) == nullptr)
                    << "round " << round << " cell " << column << ", " << row;
        for (int y = 0; y < cached.height; ++y)
            for (int x = 0; x < cached.width; ++x)
                ASSERT_EQ(cached.PixelGet(x, y).c, drawn.PixelGet(x, y).c) << "round " << round << " at " << x << ", " << y;
    }
}

}  // namespace
}  // namespace vuvo
