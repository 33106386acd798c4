// Disc fills on tiled images on the calling thread, every pixel compared with the coverage rule written out
// per pixel (tests/tiles/circle_reference.h): small and medium discs across tile corners with every option,
// through masks, onto varied destinations; big radii on thin strips; limits, tile allocation, failures.
#include "tiles/disc/circle_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/image/image_alloc.h"
#include "tests/core/fake_clock.h"
#include "tests/tiles/circle_reference.h"
#include "tiles/disc/circle_dither.h"

namespace vuvo {
namespace {

using test::MatchesRule;

// Tiles are 128 pixels wide and high, so this size gives three tile columns and three tile rows,
// the last ones cut to 44 and 24 pixels. Cell (1, 2) covers x 128 to 255 and y 256 to 279.
constexpr int kW = 300, kH = 280;

// Destinations: patterned tiles in most cells, an absent cell with fill 0 and one with a non-zero fill.
void Prepare(CImageTile32& image) {
    CImage32 plain(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Mixes transparent, opaque and partial alpha among neighbours: in row 0, x = 0 gives
            // 0, x = 1 gives 37 and x = 3 gives 255. Blending is thus tried from all three kinds
            // of start value.
            const int a = (x + 2 * y) % 4 == 0 ? 0 : ((x * 7 + y * 3) % 3 == 0 ? 255 : (x * 37 + y * 11) % 256);
            plain.PixelSetNC(x, y, x >= 256 ? TBpp32{0} : MakeBpp32(a, (x * 19) & 255, (y * 23) & 255, (x * y) & 255));
        }
    ASSERT_TRUE(image.Copy(plain));
    // The cell is changed after Copy, which writes the whole image. Of the discs in the rule test,
    // only the one at (200.3, 250.8) with radius 63.9 reaches it.
    image.TileFree(1, 2);
    image.SetFillValue(1, 2, MakeBpp32(128, 1, 2, 3));
}
void Prepare(CImageTile8& image) {
    CImage8 plain(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) plain.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(x >= 256 ? 0 : (x * 13 + y * 7))});
    ASSERT_TRUE(image.Copy(plain));
    image.TileFree(1, 2);
    image.SetFillValue(1, 2, TBpp8{150});
}
void Prepare(CImageTile1& image) {
    CImage1 plain(kW, kH);
    // The loop below stops at x = 256, so this fill is what defines the third tile column.
    plain.Fill(false);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 256; ++x) plain.PixelSet(x, y, TBpp1{static_cast<uint8_t>((x * 3 + y) % 5 < 2)});
    ASSERT_TRUE(image.Copy(plain));
    image.TileFree(1, 2);
    image.SetFillValue(1, 2, TBpp8{1});
}

// A mask with varied values, an absent cell of fill 0 and one of fill 200, read at an odd offset.
void PrepareMask(CImageTile8& mask) {
    CImage8 plain(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Zeros and 255s are scattered among the other values, so a fill meets blocked, full
            // and partial mask pixels within a few steps of each other.
            const int v = (x * 29 + y * 17) % 7 == 0 ? 0 : ((x + y) % 5 == 0 ? 255 : (x * 11 + y * 5) & 255);
            plain.PixelSetNC(x, y, TBpp8{static_cast<uint8_t>(v)});
        }
    ASSERT_TRUE(mask.Copy(plain));
    mask.TileFree(0, 1);
    mask.TileFree(1, 1);
    mask.SetFillValue(1, 1, TBpp8{200});
}
// Image pixel (x, y) reads mask pixel (x - 37, y + 21). The mask cell with fill 200 therefore lies
// over image x 165 to 292 and y 107 to 234, so mask tile edges never line up with image tile
// edges. Image columns below 37 and rows from 259 on read outside the mask.
constexpr int kMaskDx = -37, kMaskDy = 21;

// The tiled 1-bit fill, apart from its plain-image namesake.
bool FillTile1(CImageTile1* dst, const CImageTile8* mask, int ox, int oy, double x, double y, double r,
               const CCircleInfo<TBpp1>* info) {
    // CheckAgainstRule deduces the type of its fill argument, which an overloaded name does not
    // allow. This wrapper has a single signature and can be passed by name.
    return FillCircle1(dst, mask, ox, oy, x, y, r, info);
}

struct Options {
    bool fade = false, antialias = true, dither = false, mask = false;
    int opacity = 255, samples = 5, stepX = 1, stepY = 1;
    bool compose = true, maximum = false, unite = false;
    double fadePower = 1.0;
};

void PrintTo(const Options& o, std::ostream* os) {
    *os << "opacity " << o.opacity << (o.fade ? " fade" : "") << (o.antialias ? "" : " aliased")
        << (o.dither ? " dither" : "") << (o.mask ? " mask" : "") << (o.compose ? "" : " no-compose")
        << (o.maximum ? " maximum" : "") << (o.unite ? " unite" : "") << " samples " << o.samples << " step "
        << o.stepX << "x" << o.stepY << " power " << o.fadePower;
}

template <class P>
CCircleInfo<P> Info(const Options& o, P color) {
    CCircleInfo<P> ci;
    ci.color = color;
    ci.opacity = static_cast<uint8_t>(o.opacity);
    ci.fade = o.fade;
    ci.fadePower = o.fadePower;
    ci.antialias = o.antialias;
    ci.dither = o.dither;
    ci.samples = o.samples;
    ci.sampleStepX = o.stepX;
    ci.sampleStepY = o.stepY;
    ci.compose = o.compose;
    ci.maximum = o.maximum;
    ci.unite = o.unite;
    return ci;
}

// The prepared destinations and mask, made once.
template <class Image>
const Image& Prepared() {
    // The static is initialised on the first call for each Image type, and later calls return the
    // same object. It is never deleted, so no destructor runs at exit. Callers share it and must
    // copy it before drawing.
    static const Image* image = [] {
        auto* made = new Image;
        Prepare(*made);
        return made;
    }();
    return *image;
}
const CImageTile8& PreparedMask() {
    static const CImageTile8* mask = [] {
        auto* made = new CImageTile8;
        PrepareMask(*made);
        return made;
    }();
    return *mask;
}

// Draws on a private copy of the shared destination, then has MatchesRule compare the copy with
// the untouched original under the same settings. P must be the pixel type that belongs to Image,
// and fill must take the arguments in the order used here.
template <class Image, class P, class Fill>
void CheckAgainstRule(const Options& o, P color, double x, double y, double r, Fill fill) {
    const Image& before = Prepared<Image>();
    const CImageTile8& mask = PreparedMask();
    Image after;
    ASSERT_TRUE(after.Copy(before));
    const CCircleInfo<P> ci = Info(o, color);
    EXPECT_TRUE(fill(&after, o.mask ? &mask : nullptr, kMaskDx, kMaskDy, x, y, r, &ci));
    auto maskAt = [&](int px, int py) { return static_cast<int>(mask.PixelGet(px + kMaskDx, py + kMaskDy).c); };
    auto noiseAt = [](int px, int py) { return DitherTableGet(px, py); };
    // The rows of the box and one more on each side (nothing beyond them is ever touched).
    const int top = std::max(static_cast<int>(y - r) - 1, 0);
    const int bottom = std::min(static_cast<int>(y - r) + static_cast<int>(2 * r + 2) + 1, kH);
    // The std::function is spelled out because a lambda and nullptr have no common type in a
    // conditional expression. The nullptr branch becomes an empty function, which stands for no
    // mask or no dithering.
    EXPECT_TRUE(MatchesRule(before, after, ci, x, y, r, top, bottom,
                            o.mask ? std::function<int(int, int)>(maskAt) : nullptr,
                            o.dither ? std::function<int(int, int)>(noiseAt) : nullptr));
}

class CircleTileRule : public ::testing::TestWithParam<Options> {
protected:
    // The dither table is filled once for the suite, before its first case, with the clock held at
    // a fixed value. The expected noise is read from that table while the cases run, so it must
    // not be refilled between a fill and its comparison.
    static void SetUpTestSuite() {
        FakeClock clock(99173);
        DitherTableUpdate();
    }
};

TEST_P(CircleTileRule, EveryPixelFollowsTheRule) {
    // Each option set runs all eleven discs through five fills, each on a fresh copy, so one disc
    // cannot affect the next. The nested traces name the disc and the pixel depth in a failure
    // message.
    const Options o = GetParam();
    struct Disc {
        double x, y, r;
    };
    // Across the tile corner at (128, 128), on the absent cells, partly outside the image.
    const Disc discs[] = {{127.6, 128.3, 0.3},  {128.0, 127.5, 1.0},  {127.2, 128.9, 2.5},  {128.0, 128.0, 3.0},
                          {128.0, 128.0, 3.01}, {129.37, 126.61, 6.2}, {127.5, 130.25, 17.5}, {140.1, 170.7, 45.25},
                          {200.3, 250.8, 63.9}, {-20.4, 10.2, 33.3},  {290.6, 275.1, 12.0}};
    for (const Disc& d : discs) {
        SCOPED_TRACE(::testing::Message() << "disc " << d.x << ", " << d.y << " r " << d.r);
        {
            SCOPED_TRACE("32-bit");
            CheckAgainstRule<CImageTile32>(o, MakeBpp32(200, 10, 120, 250), d.x, d.y, d.r, FillCircleAA32);
        }
        {
            SCOPED_TRACE("32-bit opaque");
            CheckAgainstRule<CImageTile32>(o, MakeBpp32(255, 77, 0, 250), d.x, d.y, d.r, FillCircleAA32);
        }
        {
            SCOPED_TRACE("8-bit");
            CheckAgainstRule<CImageTile8>(o, TBpp8{180}, d.x, d.y, d.r, FillCircleAA8);
        }
        {
            SCOPED_TRACE("1-bit set");
            CheckAgainstRule<CImageTile1>(o, TBpp1{1}, d.x, d.y, d.r, FillTile1);
        }
        {
            SCOPED_TRACE("1-bit clear");
            CheckAgainstRule<CImageTile1>(o, TBpp1{0}, d.x, d.y, d.r, FillTile1);
        }
    }
}

// Starts from the defaults and applies the edits in order, so a case names only what differs. The
// edits are plain function pointers, so a lambda passed here cannot capture anything.
Options Make(std::initializer_list<void (*)(Options&)> edits) {
    Options o;
    for (auto e : edits) e(o);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CircleTileRule,
    ::testing::Values(
        Options{},                                                                   //
        Make({[](Options& o) { o.opacity = 128; }}),                                 //
        Make({[](Options& o) { o.fade = true; }}),                                   //
        Make({[](Options& o) { o.fade = true; o.opacity = 200; o.fadePower = 3.5; }}),  //
        Make({[](Options& o) { o.antialias = false; }}),                             //
        Make({[](Options& o) { o.compose = false; o.opacity = 190; }}),              //
        Make({[](Options& o) { o.samples = 4; o.stepX = 2; o.stepY = 3; }}),         //
        Make({[](Options& o) { o.mask = true; }}),                                   //
        Make({[](Options& o) { o.mask = true; o.fade = true; }}),                    //
        Make({[](Options& o) { o.dither = true; o.opacity = 140; }}),                //
        Make({[](Options& o) { o.dither = true; o.fade = true; o.mask = true; }}),   //
        Make({[](Options& o) { o.maximum = true; o.opacity = 160; }}),               //
        Make({[](Options& o) { o.maximum = true; o.fade = true; }}),                 //
        Make({[](Options& o) { o.unite = true; o.opacity = 230; }}),                 //
        Make({[](Options& o) { o.unite = true; o.mask = true; o.antialias = false; }})));

TEST(CircleTile, FadeGivesFullValueNearTheCentreAndFallsToTheRim) {
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(64, 64));
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.fade = true;
    ASSERT_TRUE(FillCircleAA8(&image, nullptr, 0, 0, 32.0, 32.0, 20.0, &ci));
    for (int y = 28; y < 36; ++y)
        for (int x = 28; x < 36; ++x) {
            // Distances are taken from pixel centres, and only those under 2 from the disc centre
            // must be full. Pixel (33, 32) gives 1.5 * 1.5 + 0.5 * 0.5 = 2.5 and is checked; (33,
            // 33) gives 4.5 and is not.
            const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
            if (dx * dx + dy * dy < 4.0) {
                EXPECT_EQ(image.PixelGet(x, y).c, 255) << x << "," << y;
            }
        }
    // Walks right from the centre along one row; each value may equal the one before but not
    // exceed it.
    int previous = 255;
    for (int x = 32; x < 52; ++x) {
        EXPECT_LE(image.PixelGet(x, 32).c, previous) << x;
        previous = image.PixelGet(x, 32).c;
    }
    // This pixel's centre is about 19.5 from the disc centre, inside the radius of 20, yet the
    // fade has already brought it down to 0.
    EXPECT_EQ(image.PixelGet(51, 32).c, 0);
}

TEST(CircleTile, MaximumNeverLowersAndMaskScales) {
    CImageTile8 image, mask;
    ASSERT_TRUE(image.Resize(40, 40));
    ASSERT_TRUE(mask.Resize(40, 40));
    image.Fill(TBpp8{128});
    mask.Fill(TBpp8{128});
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    ci.opacity = 128;
    ci.maximum = true;
    // Colour 255 at opacity 128 comes to about half, no more than what the image already holds.
    // Taking the maximum must therefore leave 128 everywhere, inside the disc and out.
    ASSERT_TRUE(FillCircleAA8(&image, nullptr, 0, 0, 20.0, 20.0, 15.0, &ci));
    for (int i = 0; i < 40 * 40; ++i) ASSERT_EQ(image.PixelGet(i % 40, i / 40).c, 128);
    // Cleared because the masked fill is judged by its own value over an empty background.
    image.Fill(TBpp8{0});
    ci.maximum = false;
    ci.opacity = 255;
    ASSERT_TRUE(FillCircleAA8(&image, &mask, 0, 0, 20.0, 20.0, 15.0, &ci));
    // A mask value of 128 roughly halves the full value: (255 + 1) * 128 >> 8.
    EXPECT_EQ(image.PixelGet(20, 20).c, 128);
}

TEST(CircleTile, RadiusLimitsAndWhatIsAllocated) {
    CCircleInfo<TBpp32> ci;
    ci.color = MakeBpp32(255, 5, 6, 7);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(400, 300));
    EXPECT_FALSE(FillCircleAA32(&image, nullptr, 0, 0, 200.0, 150.0, 2000.001, &ci));
    EXPECT_FALSE(FillCircleAA32(&image, nullptr, 0, 0, 200.0, 150.0, 0.0, &ci));
    EXPECT_FALSE(FillCircleAA32(&image, nullptr, 0, 0, 200.0, 150.0, -1.0, &ci));
    // The disc ends at x = -40, so its box misses the image; that is reported as false, like a bad
    // radius.
    EXPECT_FALSE(FillCircleAA32(&image, nullptr, 0, 0, -50.0, 150.0, 10.0, &ci));
    EXPECT_FALSE(FillCircleAA32_MT(&image, nullptr, 0, 0, 200.0, 150.0, 2000.5, &ci));
    EXPECT_FALSE(FillCircleAA32_Auto(&image, nullptr, 0, 0, 200.0, 150.0, 0.0, &ci));
    // Must stay ahead of the first successful fill: it shows that none of the refused calls made a
    // tile.
    EXPECT_TRUE(image.AllocatedRect().IsNull());

    // A disc box touching tile columns 0..1 of tile row 1 only: exactly those tiles are made, including the
    // ones the disc itself misses inside the box.
    ASSERT_TRUE(FillCircleAA32(&image, nullptr, 0, 0, 128.0, 200.0, 20.0, &ci));
    // The box runs from x 108 to 149 and y 180 to 221. That crosses the column edge at 128 but
    // stays within tile row 1, which spans y 128 to 255.
    for (int row = 0; row < image.TilesY(); ++row)
        for (int column = 0; column < image.TilesX(); ++column)
            EXPECT_EQ(image.Tile(column, row) != nullptr, row == 1 && column < 2) << column << "," << row;

    // Radius 2000 draws: the whole image lies inside.
    ASSERT_TRUE(FillCircleAA32(&image, nullptr, 0, 0, 200.0, 150.0, 2000.0, &ci));
    // The farthest corner is 250 from the centre, so each sampled pixel must hold the plain
    // colour. A step of 7 does not divide 128, so the samples fall at varying places within the
    // tiles.
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 400; x += 7) ASSERT_EQ(image.PixelGet(x, y).c, ci.color.c);
}

TEST(CircleTile, ATileThatCannotBeMadeEndsOnlyItsRow) {
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    CImageTile8 before, image;
    ASSERT_TRUE(before.Resize(300, 200));
    ASSERT_TRUE(image.Resize(300, 200));
    const double x = 130.5, y = 60.2, r = 30.0;
    // Armed after both images are sized, so the failure hits the first allocation made inside the
    // fill. The fill still returns true: a lost tile costs one row, and the next row asks for the
    // tile again.
    FailNextImageAllocationsForTesting(1);
    EXPECT_TRUE(FillCircleAA8(&image, nullptr, 0, 0, x, y, r, &ci));
    ResetImageMallocForTesting();
    // int(60.2 - 30) = 30 is the first box row, the one that meets the failed allocation. The rule
    // is checked from row 31 on.
    const int top = static_cast<int>(y - r);
    // The first row lost its first tile, so nothing of it is drawn; every other row follows the rule.
    for (int px = 0; px < 300; ++px) EXPECT_EQ(image.PixelGet(px, top).c, 0) << px;
    EXPECT_TRUE(MatchesRule(before, image, ci, x, y, r, top + 1, 200));
}

// Big radii on strips of six rows: the top of the box, through the middle, the bottom. The fade product
// passes 2^31 from a radius of about 1290 in 32 bits.
TEST(CircleTile, LargeRadiiAreExactOnSampleRows) {
    for (double r : {1022.4, 1290.7, 1500.2, 2000.0}) {
        for (bool fade : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "r " << r << " fade " << fade);
            CCircleInfo<TBpp8> ci;
            ci.color = TBpp8{255};
            ci.fade = fade;
            // With the centre at r + 0.37 the disc starts just inside the left edge, and this
            // width holds all of it. For r = 1022.4 the disc spans 0.37 to 2045.17 in 2048
            // columns.
            const int width = static_cast<int>(2 * r + 4);
            // The centres put the disc's top at 0.61, its middle at 3.2 and its bottom at 4.4, so
            // six rows are enough to test each part.
            for (double y : {r + 0.61, 3.2, -r + 4.4}) {
                CImageTile8 before, image;
                ASSERT_TRUE(before.Resize(width, 6));
                ASSERT_TRUE(image.Resize(width, 6));
                EXPECT_TRUE(FillCircleAA8(&image, nullptr, 0, 0, r + 0.37, y, r, &ci));
                EXPECT_TRUE(MatchesRule(before, image, ci, r + 0.37, y, r, 0, 6)) << "y " << y;
            }
        }
    }
}

TEST(CircleTile, RowRasteriserDrawsOneRow) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        CCircleInfo<TBpp32> ci;
        ci.color = MakeBpp32(255, 1, 2, 3);
        ci.fade = fade;
        CImageTile32 before, image;
        ASSERT_TRUE(before.Resize(100, 100));
        ASSERT_TRUE(image.Resize(100, 100));
        TClipFillInfo box;
        // The order matters: CircleBox supplies the box that Init needs, and SetRow selects the
        // row before FillLineTile32 draws it. Only row 45 may change, which the loop below
        // confirms for the other 99 rows.
        ASSERT_TRUE(CircleBox(50.0, 50.0, 30.0, 100, 100, &box));
        CFillLineInfo<TBpp32> line;
        ASSERT_TRUE(line.Init(&ci, &box, 50.0, 50.0, 30.0));
        line.SetRow(45, 0, 0);
        FillLineTile32(&image, nullptr, line, 45);
        EXPECT_TRUE(MatchesRule(before, image, ci, 50.0, 50.0, 30.0, 45, 46));
        for (int y = 0; y < 100; ++y) {
            if (y == 45) continue;
            for (int x = 0; x < 100; ++x) ASSERT_EQ(image.PixelGet(x, y).c, 0u) << x << "," << y;
        }
    }
}

TEST(CircleTile, HardOneBitDisc) {
    CImageTile1 image;
    ASSERT_TRUE(image.Resize(300, 200));
    CCircleInfo<TBpp1> ci;
    ci.color = TBpp1{1};
    const double x = 127.3, y = 100.6, r = 40.2;
    ASSERT_TRUE(FillCircle1Fast(&image, x, y, r, &ci));
    for (int py = 0; py < 200; ++py) {
        // The hard disc measures from whole pixel coordinates, without the half-pixel offset. In
        // row 100, h is 1616.04 - 0.36 = 1615.68 and s about 40.195, so pixels 87 to 167 are set,
        // both ends included.
        const double h = r * r - (py - y) * (py - y);
        // The box covers rows 60 to 141, but h is positive only for rows 61 to 140, so its first
        // and last rows stay empty.
        const bool inBox = py >= static_cast<int>(y - r) && py < static_cast<int>(y - r) + static_cast<int>(2 * r + 2);
        for (int px = 0; px < 300; ++px) {
            bool set = false;
            if (inBox && h > 0) {
                const double s = std::sqrt(h);
                set = px >= static_cast<int>(x - s) && px <= static_cast<int>(x + s);
            }
            ASSERT_EQ(image.PixelGet(px, py).c, set ? 1 : 0) << px << "," << py;
        }
    }
    // Drawing the same disc with 0 must clear exactly what the first fill set, so no pixel of the
    // image may remain.
    ci.color = TBpp1{0};
    ASSERT_TRUE(FillCircle1Fast(&image, x, y, r, &ci));
    for (int i = 0; i < 300 * 200; ++i) ASSERT_EQ(image.PixelGet(i % 300, i / 300).c, 0);
    EXPECT_FALSE(FillCircle1Fast(&image, x, y, 2000.5, &ci));
}

}  // namespace
}  // namespace vuvo
