#include "tiles/transform/rot_blit32.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/random.h"
#include "platform/threads.h"
#include "tiles/transform/rotate.h"

namespace vuvo {
namespace {

constexpr TBpp32 kMark{0x5A123456u};

CImage32 RandomImage32(int w, int h, uint32_t seed) {
    CImage32 img(w, h);
    CRandom rnd(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of equal pixels, so that the four-equal shortcut is taken as well as the weighting.
            const uint32_t c = (y / 3 + x / 4) % 3 == 0
                                   ? 0x80406080u
                                   : static_cast<uint32_t>(rnd.Next()) << 17 ^ static_cast<uint32_t>(rnd.Next());
            img.PixelSetNC(x, y, TBpp32{c});
        }
    return img;
}

TEST(BltRot32, IdentityCopiesPixelByPixel) {
    for (auto [w, h] : {std::pair{8, 6}, std::pair{7, 5}}) {
        const CImage32 src = RandomImage32(w, h, 1);
        CImage32 dst(w, h);
        dst.Fill(kMark);
        BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, w / 2, h / 2);
        EXPECT_TRUE(dst.IsSame(&src)) << w;
    }
}

TEST(BltRot32, QuarterTurnWithoutSmoothingMatchesTheTurnInPlace) {
    const CImage32 src = RandomImage32(5, 3, 2);
    CImage32 expected(src), work;
    ASSERT_TRUE(RotLeft(&expected, &work, nullptr));
    CImage32 dst(3, 5);
    BltRot32(&dst, &src, std::numbers::pi / 2, 1.0, false, nullptr, 2, 1);
    EXPECT_TRUE(dst.IsSame(&expected));
}

TEST(BltRot32, PositionsOutsideTheSourceLeaveTheDestination) {
    CImage32 src(4, 4);
    src.Fill(TBpp32{0xFF00FF00u});
    for (bool smooth : {false, true}) {
        CImage32 dst(8, 8);
        dst.Fill(kMark);
        // Source (0, 0) lands on destination (4, 4): everything left of or above it is outside.
        BltRot32(&dst, &src, 0.0, 1.0, smooth, nullptr, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // With smoothing the last source column and row are never the top-left pixel of a block.
                const int size = smooth ? 3 : 4;
                const bool inside = x >= 4 && y >= 4 && x < 4 + size && y < 4 + size;
                ASSERT_EQ(dst.PixelGet(x, y), inside ? TBpp32{0xFF00FF00u} : kMark)
                    << smooth << " at " << x << "," << y;
            }
    }
}

TEST(BltRot32, SmoothingKeepsFlatAreasExactAndMixesOthersOpaque) {
    CImage32 flat(10, 10);
    flat.Fill(TBpp32{0x80336699u});
    CImage32 dst(10, 10);
    dst.Fill(TBpp32{0});
    BltRot32(&dst, &flat, 0.5, 1.7, true, nullptr, 5, 5);
    EXPECT_EQ(dst.PixelGet(5, 5), TBpp32{0x80336699u});  // alpha included

    // White and black side by side, sampled halfway: scale 2 steps half a pixel per column, and the
    // centre terms put column 0 of a 2 x 1 destination at source x 0.5.
    CImage32 pair(3, 2);
    pair.Fill(TBpp32{0x00000000u});
    pair.PixelSetNC(0, 0, TBpp32{0x80FFFFFFu});
    CImage32 out(2, 1);
    out.Fill(kMark);
    BltRot32(&out, &pair, 0.0, 2.0, true, nullptr, 1, 0);
    // w00 = (128 * 255) >> 8 = 127 on white: (255 * 127 + 510) >> 8 = 128, alpha forced to 255.
    EXPECT_EQ(out.PixelGet(0, 0), TBpp32{0xFF808080u});
    EXPECT_EQ(out.PixelGet(1, 0), TBpp32{0x00000000u});  // four equal transparent pixels copied as they are
}

TEST(BltRot32, ScaleZeroAndNegativeRectangles) {
    const CImage32 src = RandomImage32(6, 6, 4);
    CImage32 dst(6, 6);
    dst.Fill(kMark);
    BltRot32(&dst, &src, 0.0, 0.0, false, nullptr, 3, 3);
    EXPECT_TRUE(dst.IsFlat(kMark));
    // (6, 6, -2, -3) is columns 4 .. 5 and rows 3 .. 5.
    BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, 6, 6, -2, -3, 3, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(dst.PixelGet(x, y), x >= 4 && y >= 3 ? src.PixelGet(x, y) : kMark) << x << "," << y;
}

struct MTCase {
    double angle, scale;
    bool smooth;
    bool factors;
    int x, y, w, h;
};

TEST(BltRot32MT, EqualsTheSingleThreadedBlitEvenWhenThreadsFailToStart) {
    const CImage32 src = RandomImage32(97, 83, 5);
    const CVector2<double> factors{1.5, 0.8};
    const MTCase cases[] = {
        {0.3, 1.0, false, false, 0, 0, 120, 90},  {2.0, 0.7, true, false, 0, 0, 120, 90},
        {-1.1, 1.3, true, true, 10, 20, 80, 10},  // ten rows: one row each for the first ten workers
        {0.9, 2.5, false, true, 100, 80, -60, -50}, {4.0, 2.5, true, false, 5, 3, 7, 3},
    };
    for (int starts : {-1, 0, 5}) {
        for (const MTCase& c : cases) {
            CImage32 single(120, 90), threaded(120, 90);
            single.Fill(kMark);
            threaded.Fill(kMark);
            const CVector2<double>* f = c.factors ? &factors : nullptr;
            BltRot32(&single, &src, c.angle, c.scale, c.smooth, f, c.x, c.y, c.w, c.h, 48, 41);
            LimitThreadStartsForTesting(starts);
            BltRot32MT(&threaded, &src, c.angle, c.scale, c.smooth, f, c.x, c.y, c.w, c.h, 48, 41);
            LimitThreadStartsForTesting(-1);
            EXPECT_TRUE(threaded.IsSame(&single)) << "starts " << starts << " angle " << c.angle;
            EXPECT_FALSE(single.IsFlat(kMark)) << c.angle;
        }
    }
    // The whole-image form.
    CImage32 a(64, 48), b(64, 48);
    a.Fill(kMark);
    b.Fill(kMark);
    BltRot32(&a, &src, 0.6, 0.9, true, nullptr, 40, 40);
    BltRot32MT(&b, &src, 0.6, 0.9, true, nullptr, 40, 40);
    EXPECT_TRUE(a.IsSame(&b));
}

}  // namespace
}  // namespace vuvo
