/*
 * Draws gradients between two points on 32-bit, 8-bit and 1-bit images and compares single pixels
 * with values worked out by hand. Many cases place the points 255 pixels apart, so that the
 * position along the gradient equals x. The tests go through the wraps and shapes, then the ways
 * in which drawing is held back: equal points, a selection mask, protected transparency and a
 * cancel from the progress callback.
 */
#include <gtest/gtest.h>

#include "algorithms/effect/gradation.h"
#include "filter_fixtures.h"

namespace vuvo {
namespace {

// Covers the whole image and passes 0 for the remaining numeric arguments. The result of DrawGrad
// is handed on, so false stands for a refused or a cancelled drawing.
bool Grad(CImageTile32& img, const CImageTile8* mask, int x1, int y1, uint32_t c1, int x2, int y2, uint32_t c2,
          TGradationType type, TGradationWrap wrap, TGradationFill fill, bool protect = false,
          TProgressCallback cb = nullptr) {
    const NRECT all(0, 0, img.width, img.height);
    return DrawGrad(img, mask, &all, x1, y1, TBpp32{c1}, 0, x2, y2, TBpp32{c2}, 0, 0, 0, type, wrap, fill, protect, cb);
}

TEST(DrawGrad, LinearRampAndItsWraps) {
    // At x = 300 the ramp has been passed by 45: repeat starts again at 300 - 255 = 45, and mirror
    // runs back to 510 - 300 = 210.
    const struct {
        TGradationWrap wrap;
        int x, grey;
    } cases[] = {
        {kGradationClamp, 0, 0},    {kGradationClamp, 100, 100}, {kGradationClamp, 255, 255},
        {kGradationClamp, 400, 255}, {kGradationRepeat, 300, 45}, {kGradationMirror, 300, 210},
        {kGradationMirror, 100, 100},
    };
    for (const auto& c : cases) {
        CImageTile32 img;
        ASSERT_TRUE(img.Resize(520, 2));
        ASSERT_TRUE(Grad(img, nullptr, 0, 0, 0xFF000000u, 255, 0, 0xFFFFFFFFu, kGradationLinear, c.wrap, kGradationForeBack));
        // Reads row 1 although both points lie in row 0, because a linear gradient is constant
        // across its direction.
        EXPECT_EQ(img.PixelGet(c.x, 1).c, MakeBpp32(255, c.grey, c.grey, c.grey).c) << "wrap " << c.wrap << " x " << c.x;
    }
}

TEST(DrawGrad, RadialClampReversedAndEqualPoints) {
    CImageTile8 dens;
    ASSERT_TRUE(dens.Resize(300, 300));
    const NRECT all(0, 0, 300, 300);
    ASSERT_TRUE(DrawGrad(dens, nullptr, &all, 150, 150, TBpp8{0}, 0, 250, 150, TBpp8{255}, 0, 0, 0, kGradationCircle,
                         kGradationClamp, kGradationForeBack, false, nullptr));
    // Distance 50 of radius 100 gives 637500 / 10000 = 63, where a ratio of plain distances would
    // give 127.
    EXPECT_EQ(dens.PixelGet(200, 150).c, 2500 * 255 / 10000);  // squared distance ratio
    EXPECT_EQ(dens.PixelGet(150, 150).c, 0);

    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 300));
    ASSERT_TRUE(Grad(img, nullptr, 150, 150, 0xFFFF0000u, 250, 150, 0xFF0000FFu, kGradationCircle2, kGradationClamp,
                     kGradationForeBack));
    EXPECT_EQ(img.PixelGet(150, 150).c, 0xFF0000FFu);  // the centre takes the second colour
    // The corner is about 210 pixels from the centre, well past the radius of 100, so it is
    // clamped to the first colour.
    EXPECT_EQ(img.PixelGet(299, 299).c, 0xFFFF0000u);

    CImageTile32 before;
    test::Paint(img, 50, 50, [](int x, int y) { return test::Noise32(x, y); });
    test::CopyInto(before, img);
    // Equal points give the gradient neither direction nor length. The call is refused, and the
    // noise image would show any pixel it touched.
    EXPECT_FALSE(Grad(img, nullptr, 7, 7, 0xFF000000u, 7, 7, 0xFFFFFFFFu, kGradationLinear, kGradationClamp, kGradationForeBack));
    EXPECT_EQ(test::FirstDifference(img, before), "");
}

TEST(DrawGrad, FadeThroughHalfMask) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 1));
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 1));
    mask.Fill(TBpp8{128});
    ASSERT_TRUE(Grad(img, &mask, 0, 0, 0xFF00FF00u, 255, 0, 0u, kGradationLinear, kGradationClamp, kGradationFore));
    // (129 * 255) >> 8 = 128. Only the alpha is reduced; green stays at 255.
    EXPECT_EQ(img.PixelGet(0, 0).c, MakeBpp32((129 * 255) >> 8, 0, 255, 0).c);  // opacity 128 onto transparency
    EXPECT_EQ(img.PixelGet(280, 0).c, 0u);                                      // position 255: skipped
}

TEST(DrawGrad, ProtectTransparencyStaysInsideContent) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(400, 300));
    // Allocates just the cell that starts at (128, 128). Pixel (10, 10) inside it is (138, 138) in
    // the image and is the only opaque one.
    img.TileAllocPosRect(128, 128, 1, 1);
    img.Tile(1, 1)->PixelSetNC(10, 10, TBpp32{0xFF000000u});
    ASSERT_TRUE(Grad(img, nullptr, 0, 0, 0xFFFF0000u, 399, 0, 0xFF0000FFu, kGradationLinear, kGradationClamp,
                     kGradationForeBack, true));
    // The allocated area must still be that one cell, so the gradient created no tiles over empty
    // parts.
    EXPECT_EQ(img.AllocatedRect().x, 128);
    EXPECT_EQ(img.AllocatedRect().w, 128);
    EXPECT_EQ(img.PixelGet(138, 138).A(), 255);
    EXPECT_NE(img.PixelGet(138, 138).c, 0xFF000000u);
    EXPECT_EQ(img.PixelGet(140, 139).A(), 0);  // transparent pixels stay transparent
}

TEST(DrawGrad, SelectionCancelAndOneBit) {
    CImageTile32 img, before;
    test::Paint(img, 256, 256, [](int, int) { return TBpp32{0xFF808080u}; });
    test::CopyInto(before, img);
    CImageTile8 mask;
    test::Paint(mask, 256, 256, [](int x, int) { return TBpp8{uint8_t(x < 128 ? 255 : 0)}; });
    {
        // The callback answers false from the second report on. The block ends the probe's life,
        // which restores the clock before the next drawing.
        test::ProgressProbe probe(2);
        EXPECT_FALSE(Grad(img, &mask, 0, 0, 0xFF000000u, 255, 0, 0xFFFFFFFFu, kGradationLinear, kGradationClamp,
                          kGradationForeBack, false, &test::ProgressProbe::Callback));
        // A cancelled drawing must leave no partial result behind.
        EXPECT_EQ(test::FirstDifference(img, before), "");
    }
    ASSERT_TRUE(Grad(img, &mask, 0, 0, 0xFF000000u, 255, 0, 0xFFFFFFFFu, kGradationLinear, kGradationClamp,
                     kGradationForeBack));
    // At x = 50 the grey is 50, which is 0x32. Pixel 200 is outside the selection and keeps its
    // 0x80.
    EXPECT_EQ(img.PixelGet(50, 9).c, 0xFF323232u);
    EXPECT_EQ(img.PixelGet(200, 9).c, 0xFF808080u);

    CDither screen;
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(64, 64));
    CImageTile8 low;
    ASSERT_TRUE(low.Resize(64, 64));
    // A selection of 127 throughout counts as unselected for 1-bit drawing: the call succeeds but
    // allocates no tile.
    low.Fill(TBpp8{127});
    const NRECT all(0, 0, 64, 64);
    ASSERT_TRUE(DrawGrad1(bits, &low, &all, 0, 0, 255, 63, 0, 255, 0, 0, kGradationLinear, kGradationClamp,
                          kGradationForeBack, &screen, nullptr));
    EXPECT_TRUE(bits.AllocatedRect().IsNull());
    ASSERT_TRUE(DrawGrad1(bits, nullptr, &all, 0, 0, 255, 63, 0, 255, 0, 0, kGradationLinear, kGradationClamp,
                          kGradationForeBack, &screen, nullptr));
    EXPECT_EQ(bits.PixelGet(5, 5).c, 1);  // full density everywhere: every dot set
}

}  // namespace
}  // namespace vuvo
