// Round tips: the fast hard disc against the sampled one on each side of the radius limit, the fast disc's
// own rules, the airbrush's dithered dots on 1-bit layers, and the dot tools.
#include <gtest/gtest.h>

#include <cmath>

#include "brush/draw/fast_disc.h"
#include "tests/brush/brush_fixture.h"
#include "tiles/disc/circle_dither.h"
#include "tiles/disc/circle_fill.h"

namespace vuvo {
namespace {

using test::BrushDoc;

bool SameImage(const CImageTile8& a, const CImageTile8& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y).c != b.PixelGet(x, y).c) return false;
    return true;
}

// The request the pen's first stamp hands the sampled fill (a first stamp samples 11 x 11).
CCircleInfo<TBpp8> PenRequest(bool antialias) {
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.maximum = true;
    ci.antialias = antialias;
    ci.samples = 11;
    return ci;
}

TEST(BrushRoundTip, FastAndSampledDiscOnEachSideOfTheLimit) {
    struct Case {
        double radius;
        bool antialias;
        bool selection;
        bool fast;
    } cases[] = {
        {10.0, false, false, false},  // the limit itself is sampled
        {10.01, false, false, true},
        {10.01, true, false, false},  // anti-aliasing asks for the sampled disc
        {10.01, false, true, false},  // so does a selection
        {150.0, false, false, true},  // the fast disc on the worker pool
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.radius << " aa " << c.antialias << " sel " << c.selection);
        BrushDoc doc(400, 400, 8);
        CImageTile8 mask;
        mask.Resize(400, 400);
        CFillInfo<TBpp8> sel;
        sel.color = TBpp8{255};
        mask.Fill(&sel, 0, 0, 400, 400);
        if (c.selection) doc.mask = &mask;
        doc.info.antialias = c.antialias;
        doc.Begin(btPen, 2.0 * c.radius);
        doc.Add({200.3, 200.6});

        CImageTile8 expected;
        expected.Resize(400, 400);
        const CCircleInfo<TBpp8> ci = PenRequest(c.antialias);
        if (c.fast)
            FillCircle8Fast(&expected, 200.3, 200.6, c.radius, &ci);
        else
            FillCircleAA8(&expected, c.selection ? &mask : nullptr, 0, 0, 200.3, 200.6, c.radius, &ci);
        EXPECT_TRUE(SameImage(doc.strokeA, expected));

        // The other disc differs, so the choice is visible.
        CImageTile8 other;
        other.Resize(400, 400);
        if (c.fast)
            FillCircleAA8(&other, nullptr, 0, 0, 200.3, 200.6, c.radius, &ci);
        else
            FillCircle8Fast(&other, 200.3, 200.6, c.radius, &ci);
        EXPECT_FALSE(SameImage(doc.strokeA, other));
    }
}

TEST(BrushRoundTip, FastDiscRowsAndLimits) {
    CImageTile8 image;
    image.Resize(300, 300);
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.opacity = 100;
    ci.maximum = true;
    EXPECT_TRUE(FillCircle8Fast(&image, 150.5, 140.25, 120.0, &ci));  // threaded
    for (int y = 0; y < 300; ++y) {
        const double g = 120.0 * 120.0 - (y - 140.25) * (y - 140.25);
        for (int x = 0; x < 300; ++x) {
            bool inside = false;
            if (g > 0.0) {
                const int left = static_cast<int>(150.5 - std::sqrt(g)), right = static_cast<int>(150.5 + std::sqrt(g));
                inside = x >= left && x <= right;
            }
            ASSERT_EQ(image.PixelGet(x, y).c, inside ? 100 : 0) << x << "," << y;
        }
    }
    // Keeping the maximum leaves stronger coverage alone; mixing blends towards the value.
    ci.opacity = 50;
    FillCircle8Fast(&image, 150.5, 140.25, 10.0, &ci);
    EXPECT_EQ(image.PixelGet(150, 140).c, 100);
    ci.maximum = false;
    FillCircle8Fast(&image, 150.5, 140.25, 10.0, &ci);
    EXPECT_EQ(image.PixelGet(150, 140).c, (255 * 50 + 100 * 205) / 255);

    CImageTile8 big;
    big.Resize(100, 100);
    EXPECT_TRUE(FillCircle8Fast(&big, 50, 50, 2000.0, &ci));
    EXPECT_FALSE(FillCircle8Fast(&big, 50, 50, 2000.5, &ci));
    EXPECT_FALSE(FillCircle8Fast(&big, 50, 50, 0.0, &ci));
    EXPECT_FALSE(FillCircle8Fast(&big, NAN, 50, 5.0, &ci));
}

TEST(BrushRoundTip, TheThreadedHardBitDiscSetsTheSameBits) {
    for (int colour : {1, 0}) {
        CImageTile1 pooled, single;
        pooled.Resize(500, 420);
        single.Resize(500, 420);
        CFillInfo<TBpp1> fill;
        fill.color = TBpp1{static_cast<uint8_t>(1 - colour)};
        pooled.Fill(&fill, 0, 0, 250, 420);
        single.Fill(&fill, 0, 0, 250, 420);
        CCircleInfo<TBpp1> ci;
        ci.color = TBpp1{static_cast<uint8_t>(colour)};
        EXPECT_TRUE(FillCircle1FastAuto(&pooled, 240.3, 200.7, 190.0, &ci));
        EXPECT_TRUE(FillCircle1Fast(&single, 240.3, 200.7, 190.0, &ci));
        for (int y = 0; y < 420; ++y)
            for (int x = 0; x < 500; ++x) ASSERT_EQ(pooled.PixelGet(x, y).c, single.PixelGet(x, y).c) << x << "," << y;
    }
}

TEST(BrushRoundTip, TheOneBitAirbrushThinsTowardsTheRim) {
    DitherTableUpdate();  // the noise every document's input dispatcher makes first
    BrushDoc doc(200, 200, 1);
    doc.Begin(btAir, 100.0);
    doc.Add({100, 100});
    int inner = 0, outer = 0, innerCount = 0, outerCount = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const double d = std::hypot(x + 0.5 - 100, y + 0.5 - 100);
            if (d < 20) {
                inner += doc.layer1.PixelGet(x, y).c;
                ++innerCount;
            } else if (d > 50 && d < 65) {
                outer += doc.layer1.PixelGet(x, y).c;
                ++outerCount;
            }
        }
    }
    EXPECT_GT(inner * outerCount, 2 * outer * innerCount);
    EXPECT_GT(inner, 0);
    EXPECT_LT(inner, innerCount);  // dots, not a solid disc
}

TEST(BrushRoundTip, DotToolsPaintAndEraseBlocks) {
    {  // the dot eraser clears 2 x 2 blocks of a 1-bit layer along the segment
        BrushDoc doc(60, 40, 1);
        CFillInfo<TBpp1> fill;
        fill.color = TBpp1{1};
        doc.layer1.Fill(&fill, 0, 0, 60, 40);
        doc.Sync();
        doc.Begin(btDotErase, 1.0);
        doc.brush.dotSize = 2;
        for (int i = 0; i < 6; ++i) doc.Add({10.0 + (i < 2 ? 0 : 20), 10});
        for (int x = 10; x <= 31; ++x) EXPECT_EQ(doc.layer1.PixelGet(x, 10).c, 0) << x;
        EXPECT_EQ(doc.layer1.PixelGet(20, 12).c, 1);
        EXPECT_EQ(doc.layer1.PixelGet(32, 10).c, 1);
    }
    {  // on 32-bit layers its blocks erase through the compositing
        BrushDoc doc(60, 40, 32);
        CFillInfo<TBpp32> fill;
        fill.color = MakeBpp32(255, 10, 20, 30);
        doc.layer32.Fill(&fill, 0, 0, 60, 40);
        doc.Sync();
        doc.Begin(btDotErase, 1.0);
        for (int i = 0; i < 4; ++i) doc.Add({10, 10});
        EXPECT_EQ(doc.layer32.PixelGet(10, 10).c, 0u);
        EXPECT_EQ(doc.layer32.PixelGet(11, 10).c, fill.color.c);
    }
}

}  // namespace
}  // namespace vuvo
