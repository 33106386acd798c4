// The row forms of the disc coverage tests against the per-pixel tests they replace.
#include "tiles/disc/circle_coverage.h"

#include <gtest/gtest.h>

#include <random>

namespace vuvo {
namespace {

TEST(CircleCoverage, HalfWidthIsTheLargestStrictlyInside) {
    // Perfect squares sit beside their neighbours because the bound is strict: 100 must give 9, as
    // 10 * 10 is not below 100, while 101 gives 10. In the same way 256000000 is 16000 squared and
    // gives 15999.
    for (int64_t v : {int64_t{1}, int64_t{2}, int64_t{4}, int64_t{5}, int64_t{99}, int64_t{100}, int64_t{101},
                      int64_t{256000000}, int64_t{256000001}, (int64_t{1} << 52) + 7}) {
        const int64_t m = HalfWidthBelow(v);
        EXPECT_LT(m * m, v) << v;
        EXPECT_GE((m + 1) * (m + 1), v) << v;
    }
    // No integer has a square below zero or less, not even 0, so the answer drops to -1.
    EXPECT_EQ(HalfWidthBelow(0), -1);
    EXPECT_EQ(HalfWidthBelow(-5), -1);
}

// Integer division in C++ truncates towards zero, so a plain -7 / 8 is 0: right for the ceiling,
// one too high for the floor.
TEST(CircleCoverage, FloorAndCeilOfNegativeQuotients) {
    EXPECT_EQ(FloorDiv(-7, 8), -1);
    EXPECT_EQ(FloorDiv(-8, 8), -1);
    EXPECT_EQ(FloorDiv(7, 8), 0);
    EXPECT_EQ(CeilDiv(-7, 8), 0);
    EXPECT_EQ(CeilDiv(7, 8), 1);
    EXPECT_EQ(CeilDiv(-16, 8), -2);
}

// Random rows of random discs, every offset phase: the split must agree with counting corners per pixel.
TEST(CircleCoverage, RowSplitMatchesCornerCounts) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> radius(1, 400), offset(-3300, 3300), unitPick(0, 1);
    for (int trial = 0; trial < 3000; ++trial) {
        const int64_t unit = unitPick(gen) ? 8 : 32;
        const int64_t r = radius(gen) * unit / 8;
        const int64_t r2 = r * r;
        // Offsets are taken from the disc's centre and reach well past the radius, so many rows
        // miss the disc and both runs must come out empty.
        const int64_t dx = offset(gen) * unit / 8, dy = offset(gen) * unit / 32;
        const int count = 1 + static_cast<int>(2 * r / unit) + 3;
        const TCornerSplit s = SplitRowByCorners(r2, dx, dy, unit, count);
        // The row is passed by its centre line but dx stays the left edge of pixel 0; the check
        // below adds the half unit in x itself.
        const TPixelRun centres = RowRunByCentres(r2, dx, dy + unit / 2, unit, count);
        for (int k = 0; k < count; ++k) {
            // A corner exactly on the circle counts as outside, and a rim that bulges through a
            // side without enclosing a corner leaves the pixel untouched.
            int inside = 0;
            for (int64_t cx : {dx + unit * k, dx + unit * (k + 1)})
                for (int64_t cy : {dy, dy + unit}) inside += cx * cx + cy * cy < r2;
            const bool touched = k >= s.touched.lo && k < s.touched.hi;
            const bool full = k >= s.full.lo && k < s.full.hi;
            ASSERT_EQ(touched, inside > 0) << "trial " << trial << " k " << k;
            ASSERT_EQ(full, inside == 4) << "trial " << trial << " k " << k;
            const int64_t ccx = dx + unit * k + unit / 2, ccy = dy + unit / 2;
            ASSERT_EQ(k >= centres.lo && k < centres.hi, ccx * ccx + ccy * ccy < r2) << "trial " << trial;
        }
    }
}

TEST(CircleCoverage, SamplerCountsLikeTheSampleLoops) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> nPick(1, 9), stepPick(1, 4), pos(-40, 40);
    std::uniform_real_distribution<double> rPick(0.1, 12.0), cPick(-3.0, 3.0);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = nPick(gen), stepX = stepPick(gen), stepY = stepPick(gen);
        const double r = rPick(gen), cx = cPick(gen), cy = cPick(gen);
        // Truncation can leave a radius of 0, as with n 1 and r 0.5; the strict test then gives no
        // hits at all.
        const int64_t sr = static_cast<int64_t>(n * r);
        const int64_t cxs = static_cast<int64_t>(cx * n), cys = static_cast<int64_t>(cy * n);
        CCircleSampler sampler;
        sampler.Init(n, stepX, stepY, cxs, cys, sr * sr);
        for (int y = -14; y <= 14; ++y) {
            sampler.SetRow(y);
            for (int x = -14; x <= 14; ++x) {
                // Taken counts the samples visited, not n * n: n 5 with steps 2 and 4 visits 3 * 2
                // = 6, so 5 hits give 5 * 255 / 6 = 212.
                int hits = 0, taken = 0;
                for (int sy = 0; sy < n; sy += stepY)
                    for (int sx = 0; sx < n; sx += stepX) {
                        const int64_t a = int64_t{n} * x - cxs + sx, b = int64_t{n} * y - cys + sy;
                        hits += a * a + b * b < sr * sr;
                        ++taken;
                    }
                ASSERT_EQ(sampler.Hits(x), hits) << trial;
                ASSERT_EQ(sampler.Coverage(x), hits * 255 / taken) << trial;
            }
        }
    }
}

}  // namespace
}  // namespace vuvo
