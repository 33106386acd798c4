// Whole-image blits of the three containers: where the clipped area lands, blits of an image onto itself,
// the blend forms of CImage32::Blt and the stretched blit.
#include <gtest/gtest.h>

#include <string>

#include "core/blit/blt_info.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_view.h"
#include "core/geometry/rect.h"

namespace vuvo {
namespace {

// Supplies the typed tests with the pixel type, a numbered source value and a background for each
// container. A new container needs a specialisation here and an entry in the type list.
template <class Image>
struct Kind;
template <>
struct Kind<CImage32> {
    using Pixel = TBpp32;
    // Each step of i changes all three colour channels, for example i = 5 gives 0xFF050A0F. The
    // background's alpha of 0x12 differs from the opaque source, so an undrawn pixel cannot pass
    // for a drawn one.
    static Pixel Value(int i) { return TBpp32{0xFF000000u | static_cast<uint32_t>(i * 0x010203)}; }
    static Pixel Background() { return TBpp32{0x12345678u}; }
};
template <>
struct Kind<CImage8> {
    using Pixel = TBpp8;
    // The largest source in the typed tests has 40 pixels, so values run up to 49 and stay clear
    // of the background 255.
    static Pixel Value(int i) { return TBpp8{static_cast<uint8_t>(10 + i)}; }
    static Pixel Background() { return TBpp8{255}; }
};
// Bits have two values only: the source holds an irregular pattern over a set background, so a misplaced
// area shows as misplaced clear bits.
template <>
struct Kind<CImage1> {
    using Pixel = TBpp1;
    // Bits are taken from the lowest upwards and repeat after 15, so i = 0 to 4 gives 1, 1, 0, 1,
    // 0.
    static Pixel Value(int i) { return TBpp1{static_cast<uint8_t>((0x2D6B >> (i % 15)) & 1)}; }
    static Pixel Background() { return TBpp1{1}; }
};

template <class Image>
class ImageBlit : public ::testing::Test {
protected:
    using K = Kind<Image>;
    // Pixels are numbered row by row, so for the 32-bit and 8-bit images a value found in the
    // destination tells which source pixel it came from.
    static Image Source(int w, int h) {
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.PixelSet(x, y, K::Value(y * w + x));
        return img;
    }
    static Image Background(int w, int h) {
        Image img(w, h);
        img.Fill(K::Background());
        return img;
    }
};

using Containers = ::testing::Types<CImage32, CImage8, CImage1>;
TYPED_TEST_SUITE(ImageBlit, Containers);

// Every destination pixel must hold the source pixel that the unclipped request maps onto it, or keep its
// value where the request (or the source image) does not reach.
TYPED_TEST(ImageBlit, CopyLandsWhereTheRequestSays) {
    struct Case {
        int x, y, sx, sy, w, h;
        bool drawn;
    };
    // A negative source start shifts the drawn area: from (-2, -1) the first pixel drawn is (2,
    // 1). The request at (-4, -3) leaves one pixel, source (4, 3) at the origin. The undrawn cases
    // touch an edge from outside, start past the source, or have a zero or negative width.
    const Case cases[] = {
        {0, 0, 0, 0, 5, 4, true},     {2, 1, 0, 0, 5, 4, true},    {-2, -1, 0, 0, 5, 4, true},
        {1, 1, 2, 1, 2, 2, true},     {0, 0, -2, -1, 5, 4, true},  {3, 2, 1, 1, 10, 10, true},
        {-5, 0, 0, 0, 5, 4, false},   {6, 0, 0, 0, 5, 4, false},   {0, 0, 5, 0, 5, 4, false},
        {0, 0, 0, 0, 0, 4, false},    {-4, -3, 0, 0, 5, 4, true},  {9, 0, 4, 0, -3, 4, false},
    };
    const TypeParam src = TestFixture::Source(5, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to (" << c.x << ", " << c.y << ") from (" << c.sx << ", " << c.sy
                                        << ") size " << c.w << "x" << c.h);
        TypeParam dst = TestFixture::Background(6, 5);
        // The result tells whether any pixel was drawn. The loops below also run for the undrawn
        // cases, where the whole background must survive.
        EXPECT_EQ(dst.Blt(c.x, c.y, &src, c.sx, c.sy, c.w, c.h), c.drawn);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The expectation is worked out backwards from the destination pixel, without any
                // clipping, so it does not repeat the logic under test. PixelAddress answers null
                // outside the source, which supplies the source's own limits.
                const int u = x - c.x + c.sx, v = y - c.y + c.sy;
                const bool covered = x - c.x >= 0 && x - c.x < c.w && y - c.y >= 0 && y - c.y < c.h &&
                                     src.PixelAddress(u, v) != nullptr;
                EXPECT_EQ(dst.PixelGet(x, y), covered ? src.PixelGet(u, v) : TestFixture::K::Background())
                    << "at (" << x << ", " << y << ")";
            }
    }
}

TYPED_TEST(ImageBlit, WholeSourceAndRecordForms) {
    const TypeParam src = TestFixture::Source(3, 2);
    TypeParam a = TestFixture::Background(4, 4);
    TypeParam b = TestFixture::Background(4, 4);
    // A record with its default fields means a plain copy, so both forms must give the same image.
    const CBltInfo<typename TestFixture::K::Pixel> copy;
    EXPECT_TRUE(a.Blt(1, 2, &src));
    EXPECT_TRUE(b.Blt(&copy, 1, 2, &src));
    EXPECT_TRUE(a.IsSame(&b));
    // With the source placed at (1, 2), destination (3, 3) maps to source (2, 1), its last pixel.
    EXPECT_EQ(a.PixelGet(3, 3), src.PixelGet(2, 1));
    EXPECT_EQ(a.PixelGet(0, 3), TestFixture::K::Background());
}

// The row functions assume that source and destination rows are distinct; a blit onto the same image
// must still move the area as if it had been read first.
TYPED_TEST(ImageBlit, OntoItselfReadsTheOriginal) {
    // The shifts cover moves down and right, up and left, none, and sideways within one row. In
    // the last, a plain forward copy would read pixels it has just overwritten. In the 1-bit image
    // the area crosses a byte boundary as well.
    for (auto [dx, dy] : {std::pair{2, 1}, {-1, -1}, {0, 0}, {1, 0}}) {
        SCOPED_TRACE(testing::Message() << "shift " << dx << "," << dy);
        TypeParam img = TestFixture::Source(10, 4);
        // The reference must be a deep copy made before the blit, because the blit changes its own
        // source.
        const TypeParam original(img);
        // The area covers columns 1 to 8 and rows 1 to 3. Shifted by (2, 1) it would end at column
        // 10 and row 4, so this case is clipped on the right and at the bottom too.
        EXPECT_TRUE(img.Blt(1 + dx, 1 + dy, &img, 1, 1, 8, 3));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x) {
                // Undoes the shift to find where the pixel came from. With shift (2, 1), pixel (3,
                // 2) must hold the old (1, 1), while (2, 1) lies outside the moved area and keeps
                // its value.
                const int u = x - dx, v = y - dy;
                const bool moved = u >= 1 && u < 9 && v >= 1 && v < 4;
                EXPECT_EQ(img.PixelGet(x, y), moved ? original.PixelGet(u, v) : original.PixelGet(x, y))
                    << "at (" << x << ", " << y << ")";
            }
    }
}

TEST(Image32Blit, OpacityFormBlendsAndKeepsAlpha) {
    CImage32 src(2, 1);
    src.PixelSet(0, 0, TBpp32{0xFF000000u});
    src.PixelSet(1, 0, TBpp32{0x00000000u});
    CImage32 dst(3, 1);
    dst.Fill(TBpp32{0x80FFFFFFu});
    // The opacity is combined with the alpha of each source pixel, so the second source pixel
    // draws nothing even at 255.
    EXPECT_TRUE(dst.Blt(1, 0, &src, 255));
    EXPECT_EQ(dst.PixelGet(0, 0).c, 0x80FFFFFFu);
    EXPECT_EQ(dst.PixelGet(1, 0).c, 0x80000000u) << "normal blend: colour replaced, alpha kept";
    EXPECT_EQ(dst.PixelGet(2, 0).c, 0x80FFFFFFu) << "transparent source pixel leaves the destination";

    dst.Fill(TBpp32{0xFFFFFFFFu});
    // Black at opacity 51 over white leaves 255 - 51 = 204 = 0xCC in each colour channel.
    EXPECT_TRUE(dst.Blt(0, 0, &src, 0, 0, 1, 1, 51));
    EXPECT_EQ(dst.PixelGet(0, 0).c, 0xFFCCCCCCu) << "255 - 51";

    EXPECT_FALSE(dst.Blt(3, 0, &src, 255));
}

TEST(Image32Blit, RecordAndRectangleForms) {
    CImage32 src(4, 4);
    src.Fill(TBpp32{0xFF00FF00u});
    CImage32 dst(4, 4);
    dst.Fill(TBpp32{0xFFFFFFFFu});
    CBltInfo<TBpp32> erase;
    // Erasing uses the source as a mask: the opaque source pixel takes the destination's alpha
    // down to 0 instead of copying its green.
    erase.operation = kBltErase;
    EXPECT_TRUE(dst.Blt(&erase, 1, 1, &src, 0, 0, 2, 2));
    EXPECT_EQ(dst.PixelGet(1, 1).A(), 0);
    EXPECT_EQ(dst.PixelGet(3, 3).c, 0xFFFFFFFFu);

    dst.Fill(TBpp32{0});
    // The rectangle is x, y, width, height. Two columns remain to the right of x = 2, so the width
    // of 5 is cut to 2, and the height of 1 leaves row 2 alone.
    const NRECT r(2, 1, 5, 1);
    EXPECT_TRUE(dst.Blt(&r, &src));
    EXPECT_EQ(dst.PixelGet(2, 1).c, 0xFF00FF00u);
    EXPECT_EQ(dst.PixelGet(3, 1).c, 0xFF00FF00u);
    EXPECT_EQ(dst.PixelGet(1, 1).c, 0u);
    EXPECT_EQ(dst.PixelGet(2, 2).c, 0u);

    CImage8 src8(2, 2), dst8(2, 2);
    src8.Fill(TBpp8{9});
    dst8.Fill(TBpp8{0});
    // The rectangle limits the 2 x 2 source to a single destination pixel.
    const NRECT one(1, 1, 1, 1);
    EXPECT_TRUE(dst8.Blt(&one, &src8));
    EXPECT_EQ(dst8.PixelGet(1, 1).c, 9);
    EXPECT_EQ(dst8.PixelGet(0, 1).c, 0);
}

TEST(Image32Blit, ViewsAreOrdinaryImages) {
    CImageViewWin32 view(4, 4);
    view.Fill(TBpp32{0});
    CImage32 src(2, 2);
    src.Fill(TBpp32{0xFF112233u});
    // One pixel of the 2 x 2 source fits at the last corner of the view; the rest is clipped away.
    EXPECT_TRUE(view.Blt(3, 3, &src));
    EXPECT_EQ(view.PixelGet(3, 3).c, 0xFF112233u);
    CImage32 back(4, 4);
    // Here the view is the source. It has the same size as the target, so the copy must make the
    // two images equal.
    EXPECT_TRUE(back.Blt(0, 0, &view));
    EXPECT_TRUE(back.IsSame(&view));
}

// Rows as letters: 'A' .. for the source values 0xFF0000nn with nn = 0 .., '.' for anything else.
std::string Letters(const CImage32& img) {
    std::string s;
    for (int y = 0; y < img.height; ++y) {
        if (y) s += '/';
        for (int x = 0; x < img.width; ++x) {
            const uint32_t v = img.PixelGet(x, y).c;
            // The value is added to 'A', so 0 becomes A and 10 becomes K. Pixels filled with 0
            // have alpha 0, fail the comparison and show as dots.
            s += (v & 0xFFFFFF00u) == 0xFF000000u ? static_cast<char>('A' + (v & 0xFF)) : '.';
        }
    }
    return s;
}

// Numbers the pixels row by row for Letters. A 4 x 4 source reads ABCD/EFGH/IJKL/MNOP.
CImage32 LetterSource(int w, int h) {
    CImage32 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.PixelSet(x, y, TBpp32{0xFF000000u | static_cast<uint32_t>(y * w + x)});
    return img;
}

TEST(Image32BltStr, ScalesAndClips) {
    const CImage32 src = LetterSource(2, 2);  // AB/CD
    CImage32 dst(4, 4);
    dst.Fill(TBpp32{0});
    EXPECT_TRUE(dst.BltStr(&src));
    EXPECT_EQ(Letters(dst), "AABB/AABB/CCDD/CCDD");

    dst.Fill(TBpp32{0});
    // Each source pixel covers 2 x 2 pixels. Columns -2 and -1 with A and C are cut off, and so is
    // row 4, which leaves B for two rows and D for one. Clipping must advance the source position
    // too, or A would appear at the left edge.
    EXPECT_TRUE(dst.BltStr(-2, 1, 4, 4, &src));
    EXPECT_EQ(Letters(dst), "..../BB../BB../DD..");

    const CImage32 big = LetterSource(4, 4);
    CImage32 small(2, 2);
    // The step is 2 source pixels from position 0, so columns 0 and 2 of rows 0 and 2 are read.
    EXPECT_TRUE(small.BltStr(&big));
    EXPECT_EQ(Letters(small), "AC/IK") << "every second pixel";

    CImage32 part(2, 1);
    part.Fill(TBpp32{0});
    CBltInfo<TBpp32> copy;
    // The source area starts at (1, 2) and has the size of the target, so the row IJKL is read
    // unscaled from its second pixel.
    EXPECT_TRUE(part.BltStr(&copy, 0, 0, 2, 1, &big, 1, 2, 2, 1));
    EXPECT_EQ(Letters(part), "JK");

    // The first request starts at the right edge, the second has no width, and the third ends at
    // -8 + 8 = 0, so none of them covers a pixel.
    EXPECT_FALSE(dst.BltStr(4, 0, 2, 2, &src));
    EXPECT_FALSE(dst.BltStr(0, 0, 0, 2, &src));
    EXPECT_FALSE(dst.BltStr(-8, 0, 8, 2, &src));
}

// 2 -> 6 is a step of a third, which 16.16 rounds down: without the half-pixel start the fourth
// destination pixel still reads source pixel 0.
TEST(Image32BltStr, HalfPixelStart) {
    const CImage32 src = LetterSource(2, 2);
    CImage32 dst(6, 6);
    // The step is 131072 / 6 = 21845. The fourth pixel reads at 3 * 21845 = 65535, one short of
    // source pixel 1, and so repeats A.
    EXPECT_TRUE(dst.BltStr(&src));
    EXPECT_EQ(Letters(dst), "AAAABB/AAAABB/AAAABB/AAAABB/CCCCDD/CCCCDD");
    CBltInfo<TBpp32> half;
    // With half a step, about 10922, added at the start, the third pixel reads at 54612 and the
    // fourth at 76457. The change then falls in the middle, in rows as in columns.
    half.halfPixel = true;
    EXPECT_TRUE(dst.BltStr(&half, 0, 0, 6, 6, &src));
    EXPECT_EQ(Letters(dst), "AAABBB/AAABBB/AAABBB/CCCDDD/CCCDDD/CCCDDD");
}

TEST(Image32BltStr, OntoItselfReadsTheOriginal) {
    CImage32 img = LetterSource(4, 4);
    const CBltInfo<TBpp32> copy;
    // The source is the upper left 2 x 2 area, A B over E F, and lies inside the destination.
    // Written in place, the second pixel would become A before the third has read B there, and row
    // 1 would be lost before it is needed for the lower half.
    EXPECT_TRUE(img.BltStr(&copy, 0, 0, 4, 4, &img, 0, 0, 2, 2));
    EXPECT_EQ(Letters(img), "AABB/AABB/EEFF/EEFF");
}

}  // namespace
}  // namespace vuvo
