// Behaviour the three plain containers share: sizing, copying, bounds of pixel access, row access, value
// fills and the fallback to the inline pixel when memory runs out.
#include <gtest/gtest.h>

#include <climits>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_alloc.h"

namespace vuvo {
namespace {

// Holds the pixel type, sample values and row size expected of each container. kA must differ from
// kZero, since the pattern and the flatness tests rely on telling them apart.
template <class Image>
struct ContainerKind;
template <>
struct ContainerKind<CImage32> {
    using Pixel = TBpp32;
    static constexpr Pixel kZero{0};
    static constexpr Pixel kA{0xFF112233u};
    static constexpr Pixel kB{0x80C0FFEEu};
    // Rows follow one another without alignment padding, so the stride is the width times the
    // pixel size.
    static int Stride(int w) { return w * 4; }
};
template <>
struct ContainerKind<CImage8> {
    using Pixel = TBpp8;
    static constexpr Pixel kZero{0};
    static constexpr Pixel kA{200};
    static constexpr Pixel kB{17};
    static int Stride(int w) { return w; }
};
template <>
struct ContainerKind<CImage1> {
    using Pixel = TBpp1;
    static constexpr Pixel kZero{0};
    static constexpr Pixel kA{1};
    // A bit has just two values, so kA and kB are equal here. A shared test must not depend on
    // them being different.
    static constexpr Pixel kB{1};
    // Rounds up to whole bytes: widths 1 to 8 take one byte and width 9 takes two.
    static int Stride(int w) { return (w + 7) / 8; }
};

template <class Image>
class ImageContainer : public ::testing::Test {
protected:
    using K = ContainerKind<Image>;
    // Pending allocation failures and the failure flag are shared by all images. Restoring them
    // here also works when an ASSERT has left the test early.
    void TearDown() override { ResetImageMallocForTesting(); }

    // A w x h image holding kA at odd x + y and kZero elsewhere.
    static Image Pattern(int w, int h) {
        Image img(w, h);
        img.Fill(K::kZero);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + y) & 1) img.PixelSet(x, y, K::kA);
        return img;
    }
    // Loops over the image's own size, so a wrongly sized image could still match. Callers compare
    // width and height as well where the size matters.
    static bool HasPattern(const Image& img) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.PixelGet(x, y) != (((x + y) & 1) ? K::kA : K::kZero)) return false;
        return true;
    }
};

using Containers = ::testing::Types<CImage32, CImage8, CImage1>;
TYPED_TEST_SUITE(ImageContainer, Containers);

TYPED_TEST(ImageContainer, SizeStrideAndSquareMask) {
    TypeParam img;
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    EXPECT_EQ(img.stride, TestFixture::K::Stride(1));
    EXPECT_TRUE(img.pow2);
    EXPECT_EQ(img.mask, 0);

    struct Case {
        int w, h;
        bool pow2;
        int mask;
    };
    // The mask is the side minus one for square images, power of two or not, and 0 for others. 16
    // x 8 fails pow2 although both sides are powers of two. The same image is resized throughout,
    // so values left over from the previous size would show.
    for (Case c : {Case{16, 16, true, 15}, Case{12, 12, false, 11}, Case{16, 8, false, 0}, Case{10, 3, false, 0},
                   Case{128, 128, true, 127}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(img.Resize(c.w, c.h));
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
        EXPECT_EQ(img.stride, TestFixture::K::Stride(c.w));
        EXPECT_EQ(img.pow2, c.pow2);
        EXPECT_EQ(img.mask, c.mask);
    }
}

TYPED_TEST(ImageContainer, ResizeClampsAndKeepsPixelsAtSameSize) {
    TypeParam img(4, 4);
    // Zero and negative sizes are raised to 1 and the call still succeeds.
    ASSERT_TRUE(img.Resize(0, -5));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);

    TypeParam pat = TestFixture::Pattern(5, 3);
    EXPECT_TRUE(pat.Resize(5, 3));
    EXPECT_TRUE(TestFixture::HasPattern(pat)) << "a Resize to the current size keeps the pixels";
}

TYPED_TEST(ImageContainer, CopiesAreDeep) {
    TypeParam src = TestFixture::Pattern(6, 4);
    TypeParam copy(src);
    TypeParam assigned;
    assigned = src;
    TypeParam viaCopy;
    ASSERT_TRUE(viaCopy.Copy(&src));
    // The copy constructor, assignment and Copy must agree on size, pixels and the whole-buffer
    // comparison.
    for (TypeParam* c : {&copy, &assigned, &viaCopy}) {
        EXPECT_EQ(c->width, 6);
        EXPECT_EQ(c->height, 4);
        EXPECT_TRUE(TestFixture::HasPattern(*c));
        EXPECT_TRUE(c->IsSame(&src));
    }
    // The pattern has kZero at (0, 0), so this write would show in the source if the two shared a
    // buffer.
    copy.PixelSet(0, 0, TestFixture::K::kA);
    EXPECT_EQ(src.PixelGet(0, 0), TestFixture::K::kZero) << "the copy owns its own buffer";
    EXPECT_FALSE(copy.IsSame(&src));

    const TypeParam& same = assigned;
    // The reference names the object itself, so this is a self-assignment, which must not release
    // the pixels before they are copied.
    assigned = same;
    EXPECT_TRUE(TestFixture::HasPattern(assigned));
}

TYPED_TEST(ImageContainer, AccessOutsideIsHarmless) {
    TypeParam img = TestFixture::Pattern(5, 4);
    TypeParam before(img);
    // The list takes each edge by one pixel and adds the extremes of int, where a computed offset
    // could overflow if it came before the range check. In the 1-bit image x = 5 still lies in the
    // row's only byte, so the limit has to be the width and not the stride.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {INT_MIN, 0}, {-1, -1}, {INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        img.PixelSet(x, y, TestFixture::K::kB);
        EXPECT_EQ(img.PixelGet(x, y), TestFixture::K::kZero);
        EXPECT_EQ(img.PixelAddress(x, y), nullptr);
    }
    EXPECT_TRUE(img.IsSame(&before));
    // The last pixel is inside, which guards against limits that are one too small.
    EXPECT_NE(img.PixelAddress(4, 3), nullptr);
}

TYPED_TEST(ImageContainer, PixelGetLoopWrapsBothWays) {
    TypeParam img(3, 2);
    img.Fill(TestFixture::K::kZero);
    img.PixelSet(2, 1, TestFixture::K::kA);
    EXPECT_EQ(img.PixelGetLoop(-1, -1), TestFixture::K::kA) << "-1 is the last column and row";
    EXPECT_EQ(img.PixelGetLoop(5, 3), TestFixture::K::kA);
    // The remainder must come out non-negative: -4 wraps to column 2 of 3 and -3 to row 1 of 2.
    // The % operator alone would give -1 for both.
    EXPECT_EQ(img.PixelGetLoop(-4, -3), TestFixture::K::kA);
    img.PixelSet(0, 0, TestFixture::K::kB);
    EXPECT_EQ(img.PixelGetLoop(3, 0), TestFixture::K::kB) << "width wraps to the top-left";
    EXPECT_EQ(img.PixelGetLoop(0, 2), TestFixture::K::kB);
}

TYPED_TEST(ImageContainer, FillAndFlatness) {
    TypeParam img(7, 3);
    img.Fill(TestFixture::K::kA);
    EXPECT_TRUE(img.IsFlat(TestFixture::K::kA));
    EXPECT_FALSE(img.IsNull());
    typename TestFixture::K::Pixel first{};
    EXPECT_TRUE(img.IsFlat(&first));
    EXPECT_EQ(first, TestFixture::K::kA);

    img.Fill(TestFixture::K::kZero);
    EXPECT_TRUE(img.IsNull());
    // The changed pixel is the very last one, so a test that stops early would still call the
    // image flat.
    img.PixelSet(6, 2, TestFixture::K::kA);
    EXPECT_FALSE(img.IsFlat(TestFixture::K::kZero));
    EXPECT_FALSE(img.IsFlat(&first));
    // The first pixel is reported even when the image turns out not to be flat.
    EXPECT_EQ(first, TestFixture::K::kZero);
    EXPECT_FALSE(img.IsNull());
}

TYPED_TEST(ImageContainer, RowAccessIsInPlace) {
    TypeParam img(9, 3);
    // The caller gets the start of the row and has to add x itself.
    EXPECT_EQ(img.CachePush(4, 1, 3), img.PixelAddress(0, 1)) << "x and count do not move the row";
    EXPECT_EQ(img.CachePush(0, -1, 9), nullptr);
    EXPECT_EQ(img.CachePush(0, 3, 9), nullptr);
    // The pointer handed to CachePop is the one CachePush returned for the same row, and the row
    // count and position match as well.
    EXPECT_TRUE(img.CachePop(img.CachePush(0, 2, 9), 0, 2, 9));
}

// A failed allocation leaves a usable 1 x 1 image on the inline pixel, reports false and sets the flag.
TYPED_TEST(ImageContainer, FailedResizeFallsBackToInlinePixel) {
    // The failure flag stays set once raised, so it is cleared first to make the check below
    // meaningful.
    ResetImageMallocForTesting();
    TypeParam img = TestFixture::Pattern(8, 8);
    ASSERT_FALSE(NImageMallocFailed());
    // The failure is requested after the pattern exists; earlier it would have hit the pattern's
    // own allocation.
    FailNextImageAllocationsForTesting();
    EXPECT_FALSE(img.Resize(20, 10));
    EXPECT_TRUE(NImageMallocFailed());
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    EXPECT_EQ(img.stride, TestFixture::K::Stride(1));

    // Everything still works on the one pixel, and nothing reaches past it.
    img.Fill(TestFixture::K::kA);
    img.PixelSet(0, 0, TestFixture::K::kB);
    // (1, 0) was inside the old 8 x 8 image but is outside the fallback, so the write must be
    // dropped.
    img.PixelSet(1, 0, TestFixture::K::kA);
    EXPECT_EQ(img.PixelGet(0, 0), TestFixture::K::kB);
    EXPECT_NE(img.CachePush(0, 0, 1), nullptr);
    TypeParam copy(img);
    EXPECT_TRUE(copy.IsSame(&img));

    // This is the same size that failed before. It must not be taken as the current one, and since
    // the size fell back to 1 x 1, the call allocates again.
    EXPECT_TRUE(img.Resize(20, 10)) << "later allocations succeed again";
    EXPECT_EQ(img.width, 20);
    EXPECT_TRUE(NImageMallocFailed()) << "the flag stays set";

    FailNextImageAllocationsForTesting();
    TypeParam failed(30, 30);
    EXPECT_EQ(failed.width, 1);
    failed.Fill(TestFixture::K::kA);
    EXPECT_TRUE(failed.IsFlat(TestFixture::K::kA));
}

TYPED_TEST(ImageContainer, CopyFailureReportsFalse) {
    TypeParam src = TestFixture::Pattern(6, 6);
    TypeParam dst;
    // The source is built first, so the failure hits the allocation inside Copy.
    FailNextImageAllocationsForTesting();
    EXPECT_FALSE(dst.Copy(src));
    EXPECT_EQ(dst.width, 1);
}

// After Free the image is 1 x 1 on the inline pixel; a Resize back to the old size must allocate again
// rather than take the old size as current and keep a released buffer.
TYPED_TEST(ImageContainer, FreeLeavesAnAddressableImage) {
    TypeParam img = TestFixture::Pattern(12, 5);
    img.Free();
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    img.PixelSet(0, 0, TestFixture::K::kA);
    EXPECT_EQ(img.PixelGet(0, 0), TestFixture::K::kA);
    ASSERT_TRUE(img.Resize(12, 5));
    img.Fill(TestFixture::K::kB);
    EXPECT_TRUE(img.IsFlat(TestFixture::K::kB));
    // A second Free finds nothing left to release and must do no harm.
    img.Free();
    img.Free();
}

// Sizes whose buffers cannot exist are refused without reaching the allocator, and byte counts do not wrap
// at 32 bits.
TYPED_TEST(ImageContainer, HugeSizesFailCleanly) {
    TypeParam img(3, 3);
    // The refused size replaces the old 3 x 3 image with the 1 x 1 fallback instead of keeping it,
    // so the old pixels are gone.
    EXPECT_FALSE(img.Resize(INT_MAX, INT_MAX));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    img.PixelSet(0, 0, TestFixture::K::kA);
    EXPECT_EQ(img.PixelGet(0, 0), TestFixture::K::kA);
}

// A swap hands the buffers over without copying; an image on its inline pixel hands over the value and
// the other image ends on its own inline pixel, never on one inside an image that may be gone.
template <class Image>
void CheckContainerSwap() {
    using K = ContainerKind<Image>;
    Image outer(4, 3);
    outer.Fill(K::kA);
    {
        // The inner image lives in its own block so that it is destroyed before the outer one is
        // used again. A pointer to its inline pixel left in the outer image would then dangle.
        Image inner;
        inner.PixelSet(0, 0, K::kB);
        outer.Swap(inner);
        EXPECT_EQ(inner.width, 4);
        EXPECT_EQ(inner.height, 3);
        EXPECT_EQ(inner.stride, K::Stride(4));
        EXPECT_EQ(inner.PixelGet(3, 2), K::kA);
    }
    ASSERT_EQ(outer.width, 1);
    EXPECT_EQ(outer.PixelGet(0, 0), K::kB);
    // Writing after the inner image is gone shows that the outer one uses storage of its own.
    outer.PixelSet(0, 0, K::kA);
    EXPECT_EQ(outer.PixelGet(0, 0), K::kA);

    Image a(2, 2), b(5, 1);
    a.Fill(K::kA);
    b.Fill(K::kB);
    a.Swap(b);
    EXPECT_EQ(a.width, 5);
    EXPECT_EQ(a.PixelGet(4, 0), K::kB);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.PixelGet(1, 1), K::kA);
    // Swapping an image with itself must keep both size and pixels.
    a.Swap(a);
    EXPECT_EQ(a.PixelGet(4, 0), K::kB);
}

TEST(ImageContainerSwap, BuffersChangeHandsAndInlinePixelsStayHome) {
    CheckContainerSwap<CImage32>();
    CheckContainerSwap<CImage8>();
}

TEST(ImageBufferBytes, SixtyFourBitCounts) {
    // 32760 * 4 * 32760 is beyond a signed 32-bit int, so the product has to be formed in 64 bits.
    EXPECT_EQ(CImage32::BufferBytes(32760, 32760), 4292870400ull);
    EXPECT_EQ(CImage8::BufferBytes(32760, 32760), 1073217600ull);
    EXPECT_EQ(CImage1::BufferBytes(32760, 32760), 4095ull * 32760ull);
    EXPECT_EQ(CImage1::BufferBytes(10, 3), 6ull);
    EXPECT_EQ(CImage32::BufferBytes(0, 5), 0ull);
    // INT_MAX / 4 + 1 = 536870912 pixels need a stride of 2147483648, one more than int can hold.
    // The count of 0 marks such a size as impossible.
    EXPECT_EQ(CImage32::BufferBytes(INT_MAX / 4 + 1, 1), 0ull) << "stride beyond int";
    // Here the stride still fits into int, so the size is accepted although the total does not
    // fit.
    EXPECT_EQ(CImage8::BufferBytes(INT_MAX, 2), 2ull * INT_MAX);
}

TEST(ImageBase, FillTestAndClip) {
    CImageBase b;
    b.SetWidthHeight(10, 6, 1.0);
    EXPECT_TRUE(b.FillTest(0, 0, 10, 6));
    // The area covers -5 to 0 in both directions and so meets the image in its corner pixel alone.
    EXPECT_TRUE(b.FillTest(-5, -5, 6, 6));
    EXPECT_FALSE(b.FillTest(-5, 0, 5, 6)) << "touching the left edge from outside";
    EXPECT_FALSE(b.FillTest(10, 0, 5, 6));
    EXPECT_FALSE(b.FillTest(0, 0, 0, 6));
    // x + w would overflow int here, so the test must not rely on that sum.
    EXPECT_FALSE(b.FillTest(INT_MAX, 0, INT_MAX, 6));
    EXPECT_FALSE(b.FillTest(INT_MIN + 1, 0, INT_MAX, 6)) << "ends exactly at the left edge";

    int x = -5, y = 4, w = 10, h = 10;
    // The four values are changed in place. Columns -5 to 4 become 0 to 4, and rows 4 to 13 become
    // 4 and 5.
    ASSERT_TRUE(ClipRectToImage(10, 6, x, y, w, h));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(h, 2);
}

}  // namespace
}  // namespace vuvo
