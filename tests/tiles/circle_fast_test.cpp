// The fast disc paths against the plain forms, on seeded random cases: the division-free coverage of
// small discs and rims, the eight-pixel fade run and the lane rows of small hard discs with their
// per-radius row tables, stamp over stamp on a stroke buffer (where the destination mostly holds the
// colour already, the case the fast runs compose themselves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/blit/blt_row_paths.h"
#include "tests/tiles/circle_reference.h"
#include "tiles/disc/circle_fade_row.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_hard_row.h"
#include "tiles/disc/circle_raster.h"

namespace vuvo {
namespace {

// A stroke-buffer row for the run tests: runs of 1 to 16 pixels of one kind (transparent with any channels,
// the colour opaque, the colour under partial alpha, and rarely anything, which the runs hand to the
// per-pixel composition).
std::vector<TBpp32> CircleFastStrokeRow(std::mt19937& rng, TBpp32 colour, int count) {
    std::vector<TBpp32> row;
    while (static_cast<int>(row.size()) < count) {
        const uint32_t kind = rng() % 16;
        for (int n = 1 + static_cast<int>(rng() % 16); n > 0 && static_cast<int>(row.size()) < count; --n) {
            const uint32_t rgb = rng() & 0x00FFFFFFu;
            TBpp32 p;
            if (kind < 4)
                p.c = rgb;
            else if (kind < 8)
                p.c = (colour.c & 0x00FFFFFFu) | 0xFF000000u;
            else if (kind < 14)
                p.c = (colour.c & 0x00FFFFFFu) | (1 + rng() % 254) << 24;
            else
                p.c = rgb | (rng() & 0xFF000000u);
            row.push_back(p);
        }
    }
    return row;
}

TEST(CircleFast, FadeRunEqualsThePixelByPixelComposition) {
    if (BltPlainOnly()) GTEST_SKIP() << "no AVX2 and FMA on this processor, or PIMOLA_SCALAR=1: the run draws nothing";
    std::mt19937 rng(20261217);
    const TBpp32 colours[] = {MakeBpp32(255, 200, 60, 30), MakeBpp32(140, 10, 220, 90), MakeBpp32(1, 5, 6, 7)};
    std::vector<uint8_t> lookup(4096 + 3);
    for (int round = 0; round < 400; ++round) {
        const TBpp32 colour = colours[round % 3];
        // Values: runs of zeros, of 255 and of random bytes.
        for (size_t i = 0; i < lookup.size(); ++i) {
            const int kind = static_cast<int>((i / 7 + round) % 4);
            lookup[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
        }
        const int count = 1 + static_cast<int>(rng() % 70);
        std::vector<TBpp32> row = CircleFastStrokeRow(rng, colour, count);
        // Squared distances (in eighths) whose d2 >> 8 stays inside the lookup.
        const int64_t dx = -static_cast<int64_t>(rng() % 400);
        const int64_t dy2 = rng() % 200000;
        std::vector<TBpp32> expected = row;
        const int done = FadeRun32(row.data(), count, dx, dy2, lookup.data(), colour);
        ASSERT_EQ(done, count - count % 8);
        for (int k = 0; k < count; ++k) {
            const int64_t x = dx + 8 * k;
            const int t = lookup[static_cast<size_t>((x * x + dy2) >> 8)];
            if (t != 0) expected[static_cast<size_t>(k)] = BlendDisc32(expected[static_cast<size_t>(k)], colour, t);
        }
        for (int k = 0; k < done; ++k)
            ASSERT_EQ(row[static_cast<size_t>(k)].c, expected[static_cast<size_t>(k)].c)
                << "round " << round << " pixel " << k << " of " << count;
    }
}

// The lane row of small hard discs against its rule, pixel by pixel: per pixel the sample hits of each
// sample row, the value they give (or the full value in the middle), composed as BlendDisc32 does.
TEST(CircleFast, HardRowEqualsThePixelByPixelComposition) {
    if (!HardRow32Available()) GTEST_SKIP() << "no AVX2 on this processor, or PIMOLA_SCALAR=1: the row draws nothing";
    std::mt19937 rng(20261219);
    const TBpp32 colours[] = {MakeBpp32(255, 200, 60, 30), MakeBpp32(140, 10, 220, 90), MakeBpp32(255, 0, 0, 0)};
    for (int round = 0; round < 600; ++round) {
        THardRow32 h;
        const int rows = 1 + static_cast<int>(rng() % 8);
        h.rows = round % 3 == 0 ? 4 : round % 3 == 1 ? 5 : rows;
        h.grid = 1 + static_cast<int>(rng() % 3);
        std::vector<int32_t> halfWidths(static_cast<size_t>(h.rows));
        for (auto& m : halfWidths) m = static_cast<int32_t>(rng() % 12 == 0 ? -1 : rng() % 200);
        h.halfWidths = halfWidths.data();
        h.base = -static_cast<int32_t>(rng() % 220);
        const int count = 1 + static_cast<int>(rng() % 60);
        const int room = count + static_cast<int>(rng() % 9);
        h.fullLo = static_cast<int>(rng() % (count + 1));
        h.fullHi = h.fullLo + static_cast<int>(rng() % (count - h.fullLo + 1));
        h.fullValue = round % 4 == 0 ? 255 : static_cast<int>(rng() % 256);
        uint8_t values[32];
        for (int i = 0; i < 32; ++i) values[i] = static_cast<uint8_t>(i == 0 ? 0 : rng() % 4 == 0 ? 255 : rng() % 256);
        h.values = values;
        h.colour = colours[round % 3];
        std::vector<TBpp32> row = CircleFastStrokeRow(rng, h.colour, room);
        std::vector<TBpp32> expected = row;
        for (int k = 0; k < count; ++k) {
            const int32_t b = h.base + h.grid * k;
            int hits = 0;
            for (int j = 0; j < h.rows; ++j) {
                const int32_t m = halfWidths[static_cast<size_t>(j)];
                hits += std::max(0, std::min(b + h.grid - 1, m) - std::max(b, -m) + 1);
            }
            const int t = k >= h.fullLo && k < h.fullHi ? h.fullValue : values[hits];
            expected[static_cast<size_t>(k)] = BlendDisc32(expected[static_cast<size_t>(k)], h.colour, t);
        }
        HardRow32(row.data(), count, room, h);
        for (int k = 0; k < room; ++k)
            ASSERT_EQ(row[static_cast<size_t>(k)].c, expected[static_cast<size_t>(k)].c)
                << "round " << round << " pixel " << k << " of " << count << " rows " << h.rows << " grid " << h.grid;
    }
}

TEST(CircleFast, RepeatedFadeTablesEqualFreshOnes) {
    struct Case {
        double r;
        int opacity;
        double power;
    };
    // Each case follows one that differs in a single key, so a stale table would show.
    const Case cases[] = {{10.0, 255, 1.0}, {10.0, 255, 1.0}, {10.0, 200, 1.0}, {10.0, 200, 2.5},
                          {10.25, 200, 2.5}, {10.0, 255, 1.0}, {3.0, 90, 1.0}, {3.0, 90, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " opacity " << c.opacity << " power " << c.power);
        const int count = CDistanceTable::FadeTableCount(c.r);
        std::unique_ptr<int[]> table(CDistanceTable::CreateFadeTable(c.r, c.opacity, c.power));
        ASSERT_NE(table, nullptr);
        const double scale = std::max(std::trunc(4.0 * c.r), 1.0);
        for (int i = 0; i < count; ++i) {
            const double v = std::trunc(CDistanceTable::Gauss(std::sqrt(i / scale), c.power) * c.opacity / 255.0 * 255.0);
            ASSERT_EQ(table[static_cast<size_t>(i)], static_cast<int>(std::clamp(v, 0.0, 255.0))) << "entry " << i;
        }
    }
}

// Stamps of random radius, centre and options, each onto the result of the ones before, every pixel of
// each stamp's rows compared with the coverage rule.
TEST(CircleFast, RandomStampsFollowTheRule) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(200, 160));
    CImageTile8 image8;
    ASSERT_TRUE(image8.Resize(200, 160));
    for (int round = 0; round < 300; ++round) {
        // Mostly small discs (every pixel sub-sampled up to r 3), some with rims and fade runs.
        const double r = round % 4 == 3 ? 3.0 + 60.0 * unit(rng) : 0.05 + 4.0 * unit(rng);
        const double x = 100.0 + 60.0 * (unit(rng) - 0.5), y = 80.0 + 40.0 * (unit(rng) - 0.5);
        CCircleInfo<TBpp32> ci;
        ci.color = round % 5 == 0 ? MakeBpp32(120, 30, 200, 90) : MakeBpp32(255, 200, 60, 30);
        ci.opacity = static_cast<uint8_t>(round % 3 == 0 ? 255 : 1 + rng() % 255);
        ci.fade = round % 2 == 1;
        ci.fadePower = 1.0 + (rng() % 4);
        ci.samples = 1 + static_cast<int>(rng() % 8);
        ci.sampleStepX = round % 7 == 0 ? 2 : 1;
        ci.sampleStepY = round % 11 == 0 ? 2 : 1;
        ci.antialias = round % 13 != 0;
        SCOPED_TRACE(::testing::Message() << "round " << round << " r " << r << " at " << x << ", " << y
                                          << " samples " << ci.samples << (ci.fade ? " fade" : ""));
        CImageTile32 before;
        ASSERT_TRUE(before.Copy(image));
        ASSERT_TRUE(FillCircleAA32(&image, nullptr, 0, 0, x, y, r, &ci));
        const int top = std::max(static_cast<int>(y - r) - 1, 0);
        const int bottom = std::min(static_cast<int>(y - r) + static_cast<int>(2 * r + 2) + 1, image.height);
        ASSERT_TRUE(test::MatchesRule(before, image, ci, x, y, r, top, bottom));

        CCircleInfo<TBpp8> c8;
        c8.color = TBpp8{static_cast<uint8_t>(rng())};
        c8.fade = ci.fade;
        c8.samples = ci.samples;
        c8.sampleStepX = ci.sampleStepX;
        c8.sampleStepY = ci.sampleStepY;
        CImageTile8 before8;
        ASSERT_TRUE(before8.Copy(image8));
        ASSERT_TRUE(FillCircleAA8(&image8, nullptr, 0, 0, x, y, r, &c8));
        ASSERT_TRUE(test::MatchesRule(before8, image8, c8, x, y, r, top, bottom));
    }
}

// Strokes of small discs: each radius stamped several times in a row (the per-radius row tables and the
// lane rows of hard 32-bit discs take over once a radius repeats), at random sub-pixel centres over a
// tile corner and the image's left edge, each stamp onto what the ones before left (sometimes in another
// colour, so that the lanes meet other colours under partial alpha); 32-, 8- and 1-bit, hard and faded,
// with and without a mask. Every pixel of each stamp's rows is compared with the coverage rule.
TEST(CircleFast, RepeatedSmallStampsFollowTheRule) {
    constexpr int kW = 200, kH = 180, kMaskDx = 3, kMaskDy = -5;
    std::mt19937 rng(1218);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CImageTile32 image;
    CImageTile8 image8, mask;
    CImageTile1 image1;
    ASSERT_TRUE(image.Resize(kW, kH) && image8.Resize(kW, kH) && image1.Resize(kW, kH));
    CImage8 plainMask(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int v = (x * 7 + y * 3) % 11 == 0 ? 0 : ((x + y) % 4 == 0 ? 255 : static_cast<int>(rng() & 255));
            plainMask.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(v)});
        }
    ASSERT_TRUE(mask.Copy(plainMask));
    auto maskAt = [&](int px, int py) {
        const int mx = px + kMaskDx, my = py + kMaskDy;
        return mx >= 0 && my >= 0 && mx < kW && my < kH ? static_cast<int>(mask.PixelGet(mx, my).c) : 0;
    };
    const TBpp32 colours[] = {MakeBpp32(255, 200, 60, 30), MakeBpp32(255, 20, 90, 240), MakeBpp32(130, 40, 40, 200)};
    for (int stroke = 0; stroke < 48; ++stroke) {
        const double r = 0.5 + 11.5 * unit(rng);
        const bool fade = stroke % 2 == 1, masked = stroke % 3 == 0;
        const double cx = stroke % 4 == 2 ? 1.0 + 4.0 * unit(rng) : 128.0 + 16.0 * (unit(rng) - 0.5);
        const double cy = 128.0 + 16.0 * (unit(rng) - 0.5);
        CCircleInfo<TBpp32> ci;
        ci.fade = fade;
        ci.samples = stroke % 4 == 1 ? 1 + static_cast<int>(rng() % 8) : 5;
        ci.sampleStepY = stroke % 7 == 0 ? 2 : 1;
        ci.opacity = static_cast<uint8_t>(stroke % 5 == 4 ? 1 + rng() % 254 : 255);
        for (int stamp = 0; stamp < 4; ++stamp) {
            const double x = cx + 3.0 * unit(rng), y = cy + 3.0 * unit(rng);
            ci.color = colours[stroke % 6 == 5 ? stamp % 3 : stroke % 3];
            SCOPED_TRACE(::testing::Message() << "stroke " << stroke << " stamp " << stamp << " r " << r << " at "
                                              << x << ", " << y << " samples " << ci.samples << (fade ? " fade" : "")
                                              << (masked ? " mask" : ""));
            const CImageTile8* m = masked ? &mask : nullptr;
            const std::function<int(int, int)> maskRule = masked ? std::function<int(int, int)>(maskAt) : nullptr;
            const int top = std::max(static_cast<int>(y - r) - 1, 0);
            const int bottom = std::min(static_cast<int>(y - r) + static_cast<int>(2 * r + 2) + 1, kH);

            CImageTile32 before;
            ASSERT_TRUE(before.Copy(image));
            ASSERT_TRUE(FillCircleAA32(&image, m, kMaskDx, kMaskDy, x, y, r, &ci));
            ASSERT_TRUE(test::MatchesRule(before, image, ci, x, y, r, top, bottom, maskRule));

            CCircleInfo<TBpp8> c8;
            c8.color = TBpp8{static_cast<uint8_t>(60 + 60 * (stamp % 3))};
            c8.fade = fade;
            c8.samples = ci.samples;
            c8.sampleStepY = ci.sampleStepY;
            c8.opacity = ci.opacity;
            CImageTile8 before8;
            ASSERT_TRUE(before8.Copy(image8));
            ASSERT_TRUE(FillCircleAA8(&image8, m, kMaskDx, kMaskDy, x, y, r, &c8));
            ASSERT_TRUE(test::MatchesRule(before8, image8, c8, x, y, r, top, bottom, maskRule));

            CCircleInfo<TBpp1> c1;
            c1.color = TBpp1{static_cast<uint8_t>(stamp == 3 ? 0 : 1)};
            c1.fade = fade;
            c1.samples = ci.samples;
            c1.sampleStepY = ci.sampleStepY;
            CImageTile1 before1;
            ASSERT_TRUE(before1.Copy(image1));
            ASSERT_TRUE(FillCircle1(&image1, m, kMaskDx, kMaskDy, x, y, r, &c1));
            ASSERT_TRUE(test::MatchesRule(before1, image1, c1, x, y, r, top, bottom, maskRule));
        }
    }
}

}  // namespace
}  // namespace vuvo
