// The columns a row of an 8-bit disc that keeps the maximum reports as raised: exactly the first to the
// last pixel whose value the row changed, over earlier discs, for wide and small discs, the pen's sampling
// steps, any opacity, and through a selection mask; and the rows it draws while it tracks them are those
// it draws without tracking.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"

namespace vuvo {
namespace {

constexpr int kRaisedWidth = 700, kRaisedHeight = 520;

// A mask with graded, full and empty parts, rows of it left absent.
void MakeRaisedMask(CImageTile8* mask) {
    mask->Resize(kRaisedWidth, kRaisedHeight);
    for (int y = 0; y < kRaisedHeight; ++y) {
        if ((y / 128) == 2) continue;
        for (int x = 0; x < kRaisedWidth; ++x) {
            const int v = x < 200 ? (x * 7 + y * 3) % 256 : x < 450 ? 255 : (x / 16 + y / 16) % 2 == 0 ? 0 : 180;
            mask->TileAlloc(x >> 7, y >> 7)->PixelAddressNC(x & 127, y & 127)->c = static_cast<uint8_t>(v);
        }
    }
}

TEST(CircleRaised, EachRowReportsTheColumnsItChanged) {
    std::mt19937 rng(20261218);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "no mask");
        CImageTile8 buffer, untracked, mask;
        buffer.Resize(kRaisedWidth, kRaisedHeight);
        untracked.Resize(kRaisedWidth, kRaisedHeight);
        if (masked) MakeRaisedMask(&mask);
        for (int stamp = 0; stamp < 40; ++stamp) {
            CCircleInfo<TBpp8> ci;
            ci.color = TBpp8{255};
            ci.opacity = static_cast<uint8_t>(30 + rng() % 226);
            ci.maximum = true;
            ci.antialias = stamp % 7 != 3;
            ci.unite = false;
            // The pen's sampling: 16 samples stepped by 4 across a wide stamp's motion, 25 by 5 below, 11
            // when it moves diagonally.
            const int kind = static_cast<int>(rng() % 4);
            ci.samples = kind == 0 ? 16 : kind == 1 ? 11 : 25;
            const int step = kind == 0 ? 4 : kind == 1 ? 1 : 5;
            ci.sampleStepX = rng() % 2 == 0 ? step : 1;
            ci.sampleStepY = ci.sampleStepX == 1 ? step : 1;
            const double r = stamp % 5 == 0 ? uniform(1.0, 15.0) : uniform(15.0, 320.0);
            const double x = uniform(-40.0, kRaisedWidth + 40.0), y = uniform(-40.0, kRaisedHeight + 40.0);
            SCOPED_TRACE(testing::Message() << "stamp " << stamp << " r " << r << " at " << x << "," << y);
            TCircleBandPlan<TBpp8> plan;
            if (!PlanCircleBands(&buffer, &ci, x, y, r, 1, &plan)) continue;
            CFillLineInfo<TBpp8> info;
            info.ShareFrom(plan.shared);
            const TClipFillInfo& box = plan.box;
            CDiscRaster<TBpp8> raster(&buffer, masked ? &mask : nullptr, info, false, box.y, box.y + box.h);
            raster.TrackRaised(true);
            TCircleBandPlan<TBpp8> plainPlan;
            ASSERT_TRUE(PlanCircleBands(&untracked, &ci, x, y, r, 1, &plainPlan));
            CFillLineInfo<TBpp8> plainInfo;
            plainInfo.ShareFrom(plainPlan.shared);
            CDiscRaster<TBpp8> plain(&untracked, masked ? &mask : nullptr, plainInfo, false, box.y, box.y + box.h);
            std::vector<uint8_t> before(static_cast<size_t>(box.w));
            for (int row = box.y; row < box.y + box.h; ++row) {
                for (int i = 0; i < box.w; ++i) before[static_cast<size_t>(i)] = buffer.PixelGet(box.x + i, row).c;
                info.SetRow(row, 0, 0);
                raster.Row(row);
                int first = -1, last = -1;
                for (int i = 0; i < box.w; ++i)
                    if (buffer.PixelGet(box.x + i, row).c != before[static_cast<size_t>(i)]) {
                        if (first < 0) first = i;
                        last = i;
                    }
                plainInfo.SetRow(row, 0, 0);
                plain.Row(row);
                for (int i = 0; i < box.w; ++i)
                    ASSERT_EQ(buffer.PixelGet(box.x + i, row).c, untracked.PixelGet(box.x + i, row).c)
                        << "row " << row << ", column " << box.x + i;
                const TPixelRun raised = raster.Raised();
                if (first < 0) {
                    ASSERT_TRUE(raised.Empty()) << "row " << row;
                } else {
                    ASSERT_EQ(raised.lo, box.x + first) << "row " << row;
                    ASSERT_EQ(raised.hi, box.x + last + 1) << "row " << row;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vuvo
