// CImage1 bit access, spare bits, the 2x2 coverage used by 1-bit mipmaps and whole-buffer tests.
#include "core/image/image1.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

// A width of 10 takes two bytes per row, so 6 bits of the second byte belong to no pixel. IsFlat
// and IsSame compare them as well, so two images with equal pixels can still differ.
TEST(Image1, SpareBitsBelongToTheBuffer) {
    CImage1 img(10, 2);
    EXPECT_EQ(img.stride, 2);
    img.Fill(TBpp1{1});
    EXPECT_TRUE(img.IsFlat(TBpp1{1}));
    // The read returns the whole byte that holds pixel 9, which is byte 1 of row 1.
    EXPECT_EQ(img.PixelGet8(9, 1).c, 0xFF) << "fills set the spare bits too";
    img.PixelSet(3, 1, TBpp1{0});
    EXPECT_FALSE(img.IsFlat(TBpp1{1}));
    img.PixelSet(3, 1, TBpp1{1});
    EXPECT_TRUE(img.IsFlat(TBpp1{1}));

    CImage1 same(img);
    // The write replaces the whole byte. Bit 0 is pixel 8 and bit 1 is pixel 9, so 0x03 leaves
    // both set and clears bits 2 to 7.
    img.PixelSet8(8, 0, TBpp1{0x03});  // pixels 8 and 9 stay set, the spare bits are cleared
    EXPECT_EQ(img.PixelGet(8, 0).c, 1);
    EXPECT_EQ(img.PixelGet(9, 0).c, 1);
    EXPECT_FALSE(img.IsFlat(TBpp1{1}));
    EXPECT_FALSE(img.IsSame(&same)) << "spare bits differ";

    img.Fill(false);
    EXPECT_TRUE(img.IsNull());
    // The start value 9 is neither 0 nor 1, so the 0 read back must have been written by IsFlat.
    TBpp1 first{9};
    EXPECT_TRUE(img.IsFlat(&first));
    EXPECT_EQ(first.c, 0);
    img.Fill(TBpp1{2});
    EXPECT_TRUE(img.IsNull()) << "only bit 0 of the value counts";
}

TEST(Image1, BitAccess) {
    CImage1 img(12, 3);
    img.Fill(false);
    img.PixelSet(9, 2, TBpp1{3});
    EXPECT_EQ(img.PixelGet(9, 2).c, 1) << "answers 0 or 1";
    int bit = -1;
    // Pixel 9 is bit 9 - 8 = 1 of byte 1, counted from the lowest bit, which gives the byte value
    // 0x02.
    TBpp1* byte = img.PixelAddress(9, 2, &bit);
    EXPECT_EQ(bit, 1);
    ASSERT_EQ(byte, img.PixelAddressY(2) + 1);
    EXPECT_EQ(byte->c, 0x02);
    EXPECT_EQ(img.PixelAddressY(3), nullptr);
    EXPECT_EQ(img.PixelAddressY(-1), nullptr);
    EXPECT_EQ(img.PixelAddress(12, 0), nullptr);

    // One bit cannot hold a blend, so these setters treat opacity as a threshold: 127 leaves the
    // pixel and 128 writes it.
    img.PixelSetDA(0, 0, TBpp1{1}, 127);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0);
    img.PixelSetA(0, 0, TBpp1{1}, 128);
    EXPECT_EQ(img.PixelGet(0, 0).c, 1);
    img.PixelSet(0, 0, TBpp1{0}, 0);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0) << "the opacity is ignored";

    // On single bits, Above can set but not clear, and Below can clear but not set.
    img.PixelSetAbove(1, 0, TBpp1{0});
    EXPECT_EQ(img.PixelGet(1, 0).c, 0);
    img.PixelSetAbove(1, 0, TBpp1{1});
    EXPECT_EQ(img.PixelGet(1, 0).c, 1);
    img.PixelSetBelow(1, 0, TBpp1{1});
    EXPECT_EQ(img.PixelGet(1, 0).c, 1);
    img.PixelSetBelow(1, 0, TBpp1{0});
    EXPECT_EQ(img.PixelGet(1, 0).c, 0);
    img.PixelSet8(12, 0, TBpp1{0xFF});
    EXPECT_EQ(img.PixelGet8(-1, 0).c, 0);
}

TEST(Image1, Coverage2x2) {
    // Rows of 8 bits; pairs at x = 0, 2, 4, 6 hold 0 .. 3 set bits, x = 8 the full byte.
    CImage1 img(16, 3);
    img.Fill(false);
    // The blocks at x = 0, 2, 4 and 6 hold 0, 1, 3 and 4 set bits. Each set bit adds 64 to the
    // coverage, and the 256 of a full block is capped at 255.
    const char* rows[2] = {"0010111111111111", "0000011111111111"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) img.PixelSet(x, y, TBpp1{static_cast<uint8_t>(rows[y][x] == '1')});
    EXPECT_EQ(img.PixelGetAverage2x2(0, 0).c, 0);
    EXPECT_EQ(img.PixelGetAverage2x2(2, 0).c, 64);
    EXPECT_EQ(img.PixelGetAverage2x2(4, 0).c, 192);
    EXPECT_EQ(img.PixelGetAverage2x2(6, 0).c, 255);
    EXPECT_EQ(img.PixelGetAverage2x2(8, 0).c, 255) << "both bytes full";
    EXPECT_EQ(img.PixelGetAverage2x2NC(4, 0).c, 192);
    // Row 1 supplies two set bits and row 2 none, so the result is 2 * 64 = 128.
    EXPECT_EQ(img.PixelGetAverage2x2(8, 1).c, 128) << "the row below is clear";
    EXPECT_EQ(img.PixelGetAverage2x2(8, 2).c, 0) << "the row past the image counts as clear";
    EXPECT_EQ(img.PixelGetAverage2x2(16, 0).c, 0);
    EXPECT_EQ(img.PixelGetAverage2x2(-2, 0).c, 0);
}

}  // namespace
}  // namespace vuvo
