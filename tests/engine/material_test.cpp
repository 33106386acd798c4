/*
 * Checks pictures and frames placed on a layer overlay: how they are drawn into its image, found
 * by position, copied, resampled and trimmed. An overlay keeps a list of materials with their
 * geometry beside the image drawn from them, so the tests read both. The size has to be set with
 * Resize before materials are added, and later changes of size must move the geometry and redraw
 * the image together.
 */
#include "engine/material/material.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vuvo {
namespace {

CImage32 Solid(int w, int h, TBpp32 c) {
    CImage32 img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.PixelSetNC(x, y, c);
    return img;
}

// Places a picture by its centre, with one scale for both axes; the remaining properties keep
// their initial values.
CDidudLayerOverlayProp At(double x, double y, double mul = 1.0) {
    CDidudLayerOverlayProp p;
    p.x = x;
    p.y = y;
    p.mulx = p.muly = mul;
    return p;
}

TEST(MaterialLevel, MeanScaleChoosesTheLevel) {
    struct Case {
        double s;
        int level;
    } cases[] = {{1.0, 0}, {0.51, 0}, {0.5, 1}, {0.3, 1}, {0.25, 2}, {0.2, 2}, {0.1, 3}, {0.001, 7}};
    for (const Case& c : cases) {
        double f = 0.0;
        EXPECT_EQ(MaterialLevel(c.s, &f), c.level) << c.s;
        EXPECT_EQ(f, 1.0 / (1 << c.level)) << c.s;
    }
}

// The centre (10.7, 5.2) is floored to (10, 5), so the 5 x 3 picture covers x 8 to 12 and y 4 to
// 6. Rounding to 11 would shift the columns to 9 to 13 and fail the loop.
TEST(Materials, PictureAtScaleOneIsCopiedAroundTheFlooredCentre) {
    CDidudLayerOverlay overlay;
    overlay.Resize(40, 20);
    ASSERT_TRUE(overlay.AddImg(Solid(5, 3, Bpp32(0xFF112233)), At(10.7, 5.2), true));
    for (int x = 6; x <= 14; ++x)
        EXPECT_EQ(overlay.image.PixelGet(x, 5).A() != 0, x >= 8 && x <= 12) << x;
    EXPECT_EQ(overlay.image.PixelGet(10, 4), Bpp32(0xFF112233));
    EXPECT_EQ(overlay.image.PixelGet(10, 7), Bpp32(0));
}

// A 1-pixel checkerboard: its first level is uniform grey, so a picture reduced to 0.3 and sampled from
// level 1 is smooth, while sampling the picture itself would alias to black and white.
TEST(Materials, ReducedPictureIsDrawnFromItsLevel) {
    CImage32 checker;
    checker.Resize(200, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) checker.PixelSetNC(x, y, (x + y) % 2 ? Bpp32(0xFFFFFFFF) : Bpp32(0xFF000000));
    CDidudLayerOverlay overlay;
    overlay.Resize(200, 200);
    // 200 x 0.3 is 60 pixels, centred on 100, so the picture ends near 130 and pixel 135 must stay
    // clear. Black and white average 127.5, hence the expected grey of 127 with a tolerance of 3.
    ASSERT_TRUE(overlay.AddImg(checker, At(100, 100, 0.3), true));
    int drawn = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x) {
            const TBpp32 p = overlay.image.PixelGet(x, y);
            if (p.A() != 255) continue;
            ++drawn;
            EXPECT_LE(std::abs(p.R() - 127), 3) << x << "," << y;
        }
    // Pixels that are not opaque are skipped above, so without this count an overlay with nothing
    // drawn would pass.
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(overlay.image.PixelGet(100 + 35, 100).A(), 0) << "the reduced picture is 60 pixels wide";
}

// The squares cover x 15 to 24 and 19 to 28, so x 22 lies in both and must go to the later one,
// while x 16 belongs to the first alone. A miss gives index -1 and alpha 0.
TEST(Materials, LaterPictureWinsHitTestsAndPixels) {
    CDidudLayerOverlay overlay;
    overlay.Resize(50, 50);
    ASSERT_TRUE(overlay.AddImg(Solid(10, 10, Bpp32(0xFFFF0000)), At(20, 20), false));
    ASSERT_TRUE(overlay.AddImg(Solid(10, 10, Bpp32(0xFF00FF00)), At(24, 20), false));
    // Starts at -2, which is neither a material index nor the -1 of a miss, so a call that leaves
    // it unwritten is noticed.
    int index = -2;
    EXPECT_EQ(overlay.GetPixel(22, 20, &index), Bpp32(0xFF00FF00));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(overlay.GetPixel(16, 20, &index), Bpp32(0xFFFF0000));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(overlay.GetPixel(45, 45, &index).A(), 0);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(overlay.IsInside(22, 20, &index));
    EXPECT_EQ(index, 1);
}

// Align rounds the corners and puts them in order: x 10.2 and 2.5 become 3 and 10, y -2.5 and -7
// become -7 and -3. The polygon is a triangle below the diagonal y = x, so (2, 8) is inside and
// (8, 2) is not.
TEST(Materials, FrameGeometry) {
    CDidudLayerOverlayData rect;
    rect.kind = kMaterialFrameRect;
    rect.x0 = 10.2;
    rect.y0 = -2.5;
    rect.x1 = 2.5;
    rect.y1 = -7.0;
    rect.Align();
    EXPECT_EQ(rect.x0, 3.0);
    EXPECT_EQ(rect.x1, 10.0);
    EXPECT_EQ(rect.y0, -7.0);
    EXPECT_EQ(rect.y1, -3.0) << "halves round away from zero";

    CDidudLayerOverlayData poly;
    poly.kind = kMaterialFramePoly;
    poly.points = {{0, 0}, {10, 10}};
    EXPECT_FALSE(poly.IsInside(5, 5)) << "two points contain nothing";
    poly.points.push_back({0, 10});
    EXPECT_TRUE(poly.IsInside(2, 8));
    EXPECT_FALSE(poly.IsInside(8, 2));
}

TEST(Materials, FramesDrawAnOutlineAndCopiesRedraw) {
    CDidudLayerOverlay overlay;
    overlay.Resize(60, 60);
    CDidudLayerOverlayProp p;
    p.x0 = 10;
    p.y0 = 10;
    p.x1 = 50;
    p.y1 = 50;
    p.fw = 4;
    ASSERT_TRUE(overlay.AddFrame(p, true, true));
    EXPECT_EQ(overlay.image.PixelGet(30, 30).A(), 0) << "the inside stays open";
    EXPECT_EQ(overlay.image.PixelGet(30, 10).A(), 255);
    EXPECT_TRUE(overlay.ExistsFrame());

    CDidudLayerOverlay copy;
    // The target was never sized, so Copy has to bring the size and the pixels along with the
    // material list.
    copy.Copy(overlay);
    EXPECT_EQ(copy.image.width, 60);
    EXPECT_EQ(copy.image.PixelGet(30, 10), overlay.image.PixelGet(30, 10));
    EXPECT_EQ(copy.materials.count, 1);
}

// A picture, a rectangle and a polygon keep their geometry in different fields, and each set has
// to follow the change of size.
TEST(Materials, ResamplingAndTrimmingMoveEveryKind) {
    CDidudLayerOverlay overlay;
    overlay.Resize(201, 100);
    ASSERT_TRUE(overlay.AddImg(Solid(8, 8, Bpp32(0xFF0000FF)), At(100, 50, 2.0), false));
    CDidudLayerOverlayProp rect;
    rect.x0 = 10;
    rect.y0 = 20;
    rect.x1 = 30;
    rect.y1 = 40;
    ASSERT_TRUE(overlay.AddFrame(rect, true, false));
    CDidudLayerOverlayProp poly;
    poly.points = {{0, 0}, {40, 0}, {0, 40}};
    ASSERT_TRUE(overlay.AddFrame(poly, false, false));

    overlay.Resolution(0.5, 0.5);
    const auto& m = overlay.materials.items;
    EXPECT_EQ(overlay.image.width, 101) << "100.5 rounds away from zero";
    EXPECT_EQ(overlay.image.height, 50);
    EXPECT_EQ(m[0]->x, 50.0);
    EXPECT_EQ(m[0]->mulx, 1.0);
    EXPECT_EQ(m[1]->x1, 15.0);
    EXPECT_EQ(m[1]->y0, 10.0);
    EXPECT_EQ(m[2]->points[1].x, 20.0);
    EXPECT_EQ(overlay.image.PixelGet(50, 25), Bpp32(0xFF0000FF)) << "redrawn at the new size";

    // The first two arguments are added to the coordinates and the last two are the new size. The
    // picture goes from (50, 25) to (40, 20), and the rectangle from x0 = 5 to -5, so a material
    // may reach outside the image.
    overlay.Trim(-10, -5, 60, 40);
    EXPECT_EQ(m[0]->x, 40.0);
    EXPECT_EQ(m[1]->x0, -5.0);
    EXPECT_EQ(m[2]->points[2].y, 15.0);
    EXPECT_EQ(overlay.image.width, 60);
    EXPECT_EQ(overlay.image.PixelGet(40, 20), Bpp32(0xFF0000FF));
}

}  // namespace
}  // namespace vuvo
