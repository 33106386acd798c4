/*
 * Mirrors images and turns them upside down, in tiled form for three pixel depths and in plain
 * form within a rectangle. The tiled check reads the flipped image through a function that takes
 * coordinates from before the flip, so one list of expectations serves both directions. It then
 * flips a second time and compares with a newly built image. The plain check numbers its pixels,
 * so each value tells where it came from.
 */
#include <gtest/gtest.h>

#include "algorithms/geometry/flip_image.h"

#include <utility>
#include <vector>
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

// A 300 x 200 image (3 x 2 cells, the last column and row partial) with one marked pixel and one cell that
// is a uniform fill; the flip must move both, the fill pixel by pixel.
template <class T, class P, class F>
void Build(T& image, P mark, F fill) {
    ASSERT_TRUE(image.Resize(300, 200));
    tile_write::Store(&image, 5, 7, mark);
    image.SetFillValue(0, 1, fill);  // cell (0, 1): x 0 .. 127, y 128 .. 199
}

// T appears in no parameter, so the caller has to name it. The fill comes in two types because a
// 1-bit image takes its fill value as 8 bits but gives back 1-bit pixels.
template <class T, class P, class F>
void CheckFlips(P mark, F fill, P fillPixel) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "upside down" : "mirror");
        T image;
        Build(image, mark, fill);
        ASSERT_TRUE(vertical ? UpsideDownTile(&image, nullptr) : MirrorTile(&image, nullptr));
        // Takes a position from before the flip and reads where it should be now: (5, 7) is read
        // at (294, 7) after mirroring and at (5, 192) after turning upside down.
        auto at = [&](int x, int y) { return vertical ? image.PixelGet(x, 199 - y) : image.PixelGet(299 - x, y); };
        EXPECT_EQ(at(5, 7).c, mark.c);
        EXPECT_EQ(at(6, 7).c, 0);
        // Mirrored, the filled cell covers x 172 to 299. That straddles the cell border at 256,
        // since 300 is not a multiple of 128, so the fill cannot simply move as a whole cell.
        for (const auto& [x, y] : {std::pair{0, 128}, {127, 199}, {64, 150}}) EXPECT_EQ(at(x, y).c, fillPixel.c);
        // The pixels just right of and just above the filled cell must stay empty.
        EXPECT_EQ(at(128, 150).c, 0);
        EXPECT_EQ(at(0, 127).c, 0);
        // Flipping back restores every pixel.
        ASSERT_TRUE(vertical ? UpsideDownTile(&image, nullptr) : MirrorTile(&image, nullptr));
        T original;
        Build(original, mark, fill);
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 3) ASSERT_EQ(image.PixelGet(x, y).c, original.PixelGet(x, y).c) << x << "," << y;
    }
}

TEST(FlipImageTest, TiledFlipsMoveMarksAndFillsOfEveryKind) {
    CheckFlips<CImageTile32>(Bpp32(0xFF112233), Bpp32(0x80FF0000), Bpp32(0x80FF0000));
    CheckFlips<CImageTile8>(Bpp8(200), Bpp8(77), Bpp8(77));
    CheckFlips<CImageTile1>(Bpp1(1), Bpp8(1), Bpp1(1));
}

TEST(FlipImageTest, EmptyImageStaysWithoutTiles) {
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(500, 300));
    ASSERT_TRUE(MirrorTile(&image, nullptr));
    ASSERT_TRUE(UpsideDownTile(&image, nullptr));
    // Flipping an image without tiles must not allocate any.
    EXPECT_TRUE(image.AllocatedRect().IsNull());
}

TEST(FlipImageTest, PlainFlipsClipTheirRectangleToTheImage) {
    // Row 0: 1 2 3 4, row 1: 5 6 7 8, row 2: 9 10 11 12.
    auto make = [] {
        CImage32 image;
        image.Resize(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) image.PixelSetNC(x, y, Bpp32(static_cast<uint32_t>(1 + x + 4 * y)));
        return image;
    };
    auto row = [](const CImage32& image, int y) {
        std::vector<uint32_t> v;
        for (int x = 0; x < image.width; ++x) v.push_back(image.PixelGetNC(x, y).c);
        return v;
    };
    auto column = [](const CImage32& image, int x) {
        std::vector<uint32_t> v;
        for (int y = 0; y < image.height; ++y) v.push_back(image.PixelGetNC(x, y).c);
        return v;
    };
    {
        // Reaches far past both sides: only the image's part is reflected, and nothing outside is touched.
        CImage32 image = make();
        // The clip has to come before the reflection. Around the middle of the full rectangle, x =
        // 0 would go to 899 instead of 3.
        ASSERT_TRUE(Mirror(&image, NRECT(-50, 1, 1000, 1), nullptr));
        EXPECT_EQ(row(image, 0), (std::vector<uint32_t>{1, 2, 3, 4}));
        EXPECT_EQ(row(image, 1), (std::vector<uint32_t>{8, 7, 6, 5}));
    }
    {
        CImage32 image = make();
        // Clipped to rows 1 and 2 of column 2, so 7 and 11 change places while 3 stays.
        ASSERT_TRUE(UpsideDown(&image, NRECT(2, 1, 1, 500), nullptr));
        EXPECT_EQ(column(image, 2), (std::vector<uint32_t>{3, 11, 7}));
        EXPECT_EQ(column(image, 1), (std::vector<uint32_t>{2, 6, 10}));
    }
    {
        CImage32 image = make();
        // A rectangle that misses the image altogether makes the call return false and leaves the
        // pixels alone.
        EXPECT_FALSE(Mirror(&image, NRECT(10, 0, 5, 3), nullptr));
        EXPECT_FALSE(UpsideDown(&image, NRECT(0, -10, 4, 5), nullptr));
        EXPECT_EQ(row(image, 0), (std::vector<uint32_t>{1, 2, 3, 4}));
    }
}

}  // namespace
}  // namespace vuvo
