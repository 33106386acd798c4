// The moving pen's disc: a fine grid sampled with a column step (25 x 5, 16 x 4), kept as the maximum over
// what the buffer holds. Its rim counts columns from per-row bounds and skips pixels already at the value;
// both must give exactly the per-sample count and the per-pixel rule, on one thread and on the pool, and
// so must the sample rows looked up in the table the stamps of one radius share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "tests/tiles/circle_reference.h"
#include "tiles/disc/circle_coverage.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {
namespace {

struct Grid {
    int n, stepX, stepY;
};
// The pen's grids across and along the motion, a step the fast bounds take without a fixed divisor, and a
// step that does not divide the grid (the plain count).
constexpr Grid kGrids[] = {{25, 5, 1}, {25, 1, 5}, {16, 4, 1}, {16, 1, 4}, {12, 3, 2}, {10, 4, 1}};

int CountSamples(const Grid& g, int64_t cxs, int64_t cys, int64_t r2, int x, int y) {
    int hits = 0;
    for (int sy = 0; sy < g.n; sy += g.stepY)
        for (int sx = 0; sx < g.n; sx += g.stepX) {
            const int64_t a = int64_t{g.n} * x - cxs + sx, b = int64_t{g.n} * y - cys + sy;
            hits += a * a + b * b < r2;
        }
    return hits;
}

TEST(CircleSteppedRim, HitsMatchTheSampleCountAtAnyRadiusAndCentre) {
    std::mt19937 gen(23);
    std::uniform_real_distribution<double> rPick(0.2, 320.0), frac(-0.999, 0.999);
    for (const Grid& g : kGrids) {
        for (int trial = 0; trial < 40; ++trial) {
            const double r = trial < 8 ? 0.2 + trial * 0.7 : rPick(gen);
            const double cx = 1000.0 + frac(gen), cy = -300.0 + frac(gen);
            const int64_t sr = static_cast<int64_t>(g.n * r);
            const int64_t cxs = static_cast<int64_t>(cx * g.n), cys = static_cast<int64_t>(cy * g.n);
            CCircleSampler sampler;
            sampler.Init(g.n, g.stepX, g.stepY, cxs, cys, sr * sr);
            // A second disc made meanwhile on this thread, of another radius, must not disturb the first.
            const int64_t otherR2 = (sr + 7) * (sr + 7);
            CCircleSampler other;
            other.Init(g.n, g.stepX, g.stepY, cxs, cys, otherR2);
            other.SetRow(static_cast<int>(cy));
            for (int x = static_cast<int>(cx - r) - 2; x <= static_cast<int>(cx - r) + 2; ++x)
                ASSERT_EQ(other.Hits(x), CountSamples(g, cxs, cys, otherR2, x, static_cast<int>(cy)));
            // Rows in order, then some out of order (a row prepared without its neighbour's guess).
            std::vector<int> rows;
            for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) rows.push_back(y);
            std::vector<int> shuffled = rows;
            std::shuffle(shuffled.begin(), shuffled.end(), gen);
            shuffled.resize(std::min<size_t>(shuffled.size(), 12));
            rows.insert(rows.end(), shuffled.begin(), shuffled.end());
            for (int y : rows) {
                sampler.SetRow(y);
                // Both rim crossings and the centre column, plus one pixel beyond each side.
                const double dy = std::min(std::abs(y - cy), std::abs(y + 1 - cy));
                const int s = dy < r ? static_cast<int>(std::sqrt(r * r - dy * dy)) : 0;
                const int cxi = static_cast<int>(cx);
                for (int x : {cxi - s - 2, cxi - s - 1, cxi - s, cxi - s + 1, cxi - 1, cxi, cxi + 1, cxi + s - 1,
                              cxi + s, cxi + s + 1, cxi + s + 2}) {
                    ASSERT_EQ(sampler.Hits(x), CountSamples(g, cxs, cys, sr * sr, x, y))
                        << "grid " << g.n << "/" << g.stepX << "x" << g.stepY << " r " << r << " at " << x << ", "
                        << y;
                }
            }
        }
    }
}

// The whole disc against the per-pixel rule, over a buffer holding a random mix of values (some above the
// request's value, so the skip is taken, some below, some zero), at random radii, centres and grids.
TEST(CircleSteppedRim, MaximumDiscFollowsTheRuleOverAnyBackground) {
    constexpr int kSide = 300;
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> value(0, 255), opacity(40, 255), pick(0, 3);
    std::uniform_real_distribution<double> rPick(0.3, 140.0), where(60.0, 240.0);
    CImage8 plain(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int kind = pick(gen);
            plain.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(kind == 0 ? 0 : value(gen))});
        }
    CImageTile8 before;
    ASSERT_TRUE(before.Copy(plain));
    for (int trial = 0; trial < 60; ++trial) {
        const Grid& g = kGrids[static_cast<size_t>(trial) % std::size(kGrids)];
        CCircleInfo<TBpp8> ci;
        ci.color = TBpp8{static_cast<uint8_t>(trial % 3 == 0 ? 255 : value(gen))};
        ci.opacity = opacity(gen);
        ci.maximum = true;
        ci.antialias = trial % 5 != 4;
        ci.samples = g.n;
        ci.sampleStepX = g.stepX;
        ci.sampleStepY = g.stepY;
        const double r = trial < 6 ? 0.4 + trial : rPick(gen);
        const double x = where(gen), y = where(gen);
        CImageTile8 after;
        ASSERT_TRUE(after.Copy(before));
        ASSERT_TRUE(FillCircleAA8_Auto(&after, nullptr, 0, 0, x, y, r, &ci));
        const int top = std::max(static_cast<int>(y - r) - 1, 0);
        const int bottom = std::min(static_cast<int>(y - r) + static_cast<int>(2 * r + 2) + 1, kSide);
        ASSERT_TRUE(test::MatchesRule(before, after, ci, x, y, r, top, bottom))
            << "trial " << trial << " r " << r << " at " << x << ", " << y << " grid " << g.n << "/" << g.stepX
            << "x" << g.stepY << (ci.antialias ? "" : " hard");
        // A second stamp just beside the first: its rim lies partly on pixels the first raised.
        CImageTile8 again;
        ASSERT_TRUE(again.Copy(after));
        ASSERT_TRUE(FillCircleAA8_Auto(&again, nullptr, 0, 0, x + 0.37, y - 0.81, r, &ci));
        ASSERT_TRUE(test::MatchesRule(after, again, ci, x + 0.37, y - 0.81, r,
                                      std::max(static_cast<int>(y - 0.81 - r) - 1, 0),
                                      std::min(static_cast<int>(y - 0.81 - r) + static_cast<int>(2 * r + 2) + 1, kSide)))
            << "second stamp, trial " << trial;
    }
}

}  // namespace
}  // namespace vuvo
