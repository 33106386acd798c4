// The bench's own disc fills: the production fills' radius and box limits, one span per row taken at the
// row's top edge, opacity and keep-larger rules, and the row-by-row anti-aliased disc giving exactly the
// production disc's pixels.
#include "ui/devtools/bench_discs.h"

#include <gtest/gtest.h>

#include "tiles/disc/circle_fill.h"
#include "ui/devtools/bench_timing.h"

namespace vuvo {
namespace {

// The first and last column of row y holding a non-zero value, or (-1, -1).
std::pair<int, int> SpanOf(const CImageTile8& image, int y) {
    // -1 also means not found yet: first is set once, last moves on with each non-zero pixel. A
    // gap goes unseen, so pixels at 3 to 5 and at 9 give (3, 9).
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
        if (image.PixelGet(x, y).c != 0) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

// The highest value with the other fields at their defaults; tests set opacity, fade or maximum
// over it.
CCircleInfo<TBpp8> Full8() {
    CCircleInfo<TBpp8> info;
    info.color = TBpp8{255};
    return info;
}

TEST(BenchDiscs, RadiusAndBoxLimitsRefuseWithoutTouchingTheImage) {
    const struct {
        double x, y, r;
        bool drawn;
    } cases[] = {
        {300, 300, 0.0, false},   {300, 300, -5.0, false},  {300, 300, 2000.5, false}, {300, 300, 2000.0, true},
        {-40, 300, 30.0, false},  {300, -40, 30.0, false},  {700, 300, 30.0, false},   {300, 700, 30.0, false},
        {-20, 300, 30.0, true},   {300, 620, 30.0, true},
    };
    // A radius of exactly 2000 is accepted. The disc's box must meet the 600 x 600 image: -40 + 30
    // = -10 ends left of it and 700 - 30 = 670 starts past it, while -20 + 30 = 10 and 620 - 30 =
    // 590 still reach in.
    for (const auto& c : cases) {
        CImageTile8 image8;
        image8.Resize(600, 600);
        CImageTile32 image32;
        image32.Resize(600, 600);
        const CCircleInfo<TBpp8> info8 = Full8();
        CCircleInfo<TBpp32> info32;
        info32.color = TBpp32{0xFF000000u};
        EXPECT_EQ(FillCircle8Fast_Test(&image8, c.x, c.y, c.r, &info8), c.drawn) << c.x << "," << c.y << " r " << c.r;
        EXPECT_EQ(FillCircle32_Fast(&image32, c.x, c.y, c.r, &info32), c.drawn);
        CImageTile8 aa;
        aa.Resize(600, 600);
        EXPECT_EQ(FillCircleAA8_Test(&aa, nullptr, 0, 0, c.x, c.y, c.r, &info8), c.drawn);
        // A freshly sized image has no tiles, so finding none here shows that the refusal came
        // before the first write.
        if (!c.drawn) {
            EXPECT_FALSE(image8.HasAnyTile());
            EXPECT_FALSE(image32.HasAnyTile());
            EXPECT_FALSE(aa.HasAnyTile());
        }
    }
}

TEST(BenchDiscs, OneSpanPerRowFromTheRowsTopEdgeClippedToTheImage) {
    CImageTile8 image;
    image.Resize(2000, 2000);
    const CCircleInfo<TBpp8> info = Full8();
    ASSERT_TRUE(FillCircle8Fast_Test(&image, 1000.0, 1000.0, 500.0, &info));
    EXPECT_EQ(SpanOf(image, 500), std::make_pair(-1, -1));  // r^2 - dy^2 = 0: no span
    // dy = -499 leaves 250000 - 249001 = 999, a half width of about 31.6, so the first drawn row
    // is already dozens of columns wide.
    EXPECT_NE(SpanOf(image, 501).first, -1);
    EXPECT_NE(SpanOf(image, 1499).first, -1);
    EXPECT_EQ(SpanOf(image, 1500), std::make_pair(-1, -1));
    // Through the centre dy is 0 and the half width 500; both end columns are included, which
    // makes 1001 pixels.
    EXPECT_EQ(SpanOf(image, 1000), std::make_pair(500, 1500));
    EXPECT_EQ(image.PixelGet(1000, 1000).c, 255);

    CImageTile8 edges;
    edges.Resize(1000, 1000);
    // The discs lie above and below row 500, so they can share an image. The first would run from
    // -100 to 300 and the second from 750 to 1150; the cuts fall at 0 and 999.
    ASSERT_TRUE(FillCircle8Fast_Test(&edges, 100.0, 300.0, 200.0, &info));
    ASSERT_TRUE(FillCircle8Fast_Test(&edges, 950.0, 700.0, 200.0, &info));
    EXPECT_EQ(SpanOf(edges, 300), std::make_pair(0, 300));
    EXPECT_EQ(SpanOf(edges, 700), std::make_pair(750, 999));
}

TEST(BenchDiscs, ThirtyTwoBitSpansIgnoreTheOpacity) {
    CImageTile32 image;
    image.Resize(300, 300);
    CCircleInfo<TBpp32> info;
    info.color = TBpp32{0xFF204060u};
    info.opacity = 32;
    ASSERT_TRUE(FillCircle32_Fast(&image, 150.0, 150.0, 50.0, &info));
    EXPECT_EQ(image.PixelGet(150, 150).c, 0xFF204060u);
    EXPECT_EQ(image.PixelGet(150, 90).c, 0u);
}

TEST(BenchDiscs, KeepLargerNeverLowersAPixelAndPlainSpansBlend) {
    const struct {
        bool maximum;
        uint8_t value, opacity;
        uint8_t before, after;
    } cases[] = {
        {true, 50, 255, 200, 200},  {true, 255, 100, 200, 200}, {true, 255, 255, 200, 255},
        {false, 50, 255, 200, 50},  {false, 255, 255, 0, 255},
    };
    // In the second case the disc offers 255 * 100 / 255 = 100, which is below 200, so the pixel
    // stays; a blend would have raised it to about 221. The fourth case is the opposite: a plain
    // span replaces 200 with the lower 50.
    for (const auto& c : cases) {
        CImageTile8 image;
        image.Resize(200, 200);
        image.Fill(TBpp8{c.before});
        CCircleInfo<TBpp8> info;
        info.color = TBpp8{c.value};
        info.opacity = c.opacity;
        info.maximum = c.maximum;
        ASSERT_TRUE(FillCircle8Fast_Test(&image, 100.0, 100.0, 40.0, &info));
        EXPECT_EQ(image.PixelGet(100, 100).c, c.after) << int(c.value) << "/" << int(c.opacity) << " on "
                                                       << int(c.before) << (c.maximum ? " keep-larger" : "");
        EXPECT_EQ(image.PixelGet(5, 5).c, c.before);
    }
}

TEST(BenchDiscs, RowByRowDiscEqualsTheProductionDiscWithAndWithoutAMask) {
    CImageTile8 mask;
    mask.Resize(400, 400);
    // Row y is filled from column y / 2 with y * 255 / 399: row 200 holds 127 from column 100 on.
    // Edge and value both change down the mask, so a wrong offset shows in the pixels.
    for (int y = 0; y < 400; ++y) mask.DrawXLine(y / 2, 399, y, TBpp8{static_cast<uint8_t>(y * 255 / 399)}, 255);
    const struct {
        double x, y, r;
        bool fade, maximum, withMask;
        uint8_t opacity;
        int offsetX, offsetY;
    } cases[] = {
        {150.3, 140.7, 80.0, false, false, false, 255, 0, 0},
        {150.3, 140.7, 80.0, false, false, true, 255, 0, 0},
        {150.3, 140.7, 80.0, false, false, true, 255, -37, 51},
        {20.5, 290.0, 61.25, true, false, false, 255, 0, 0},
        {20.5, 290.0, 61.25, true, false, true, 200, 13, -9},
        {200.0, 200.0, 2.5, false, false, false, 255, 0, 0},
        {280.0, 60.0, 150.0, false, true, true, 32, 0, 0},
        {100.0, 100.0, 40.0, false, false, true, 255, 1 << 30, 0},
    };
    // The offset of 1 << 30 moves the lookups far outside the 400 x 400 mask and still leaves room
    // in an int for the column to be added.
    for (const auto& c : cases) {
        CCircleInfo<TBpp8> info = Full8();
        info.fade = c.fade;
        info.maximum = c.maximum;
        info.opacity = c.opacity;
        CImageTile8 production, bench;
        production.Resize(300, 300);
        bench.Resize(300, 300);
        // A base of 60 gives the blend and keep-larger rules something to work on; over a blank
        // image they could give the same pixels.
        production.Fill(TBpp8{60});
        bench.Fill(TBpp8{60});
        const CImageTile8* m = c.withMask ? &mask : nullptr;
        const bool a = FillCircleAA8(&production, m, c.offsetX, c.offsetY, c.x, c.y, c.r, &info);
        const bool b = FillCircleAA8_Test(&bench, m, c.offsetX, c.offsetY, c.x, c.y, c.r, &info);
        EXPECT_EQ(a, b);
        EXPECT_EQ(DevBenchDigest(production), DevBenchDigest(bench))
            << c.x << "," << c.y << " r " << c.r << (c.withMask ? " mask" : "") << (c.fade ? " fade" : "");
    }
}

}  // namespace
}  // namespace vuvo
