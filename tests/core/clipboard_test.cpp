// Bitmaps from the clipboard into the engine's images, text out, and the format questions, on an
// in-process clipboard.
#include "core/bridge/clipboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "dib_builder.h"
#include "platform/clipboard.h"
#include "platform/clipboard_own.h"

namespace vuvo {
namespace {

using testing::BuildDib;
using testing::DibSpec;

class ClipboardTest : public ::testing::Test {
protected:
    // What another program does when it copies something.
    void PlaceDib(const std::vector<uint8_t>& bytes) {
        // Closing again at the end matters, since the code under test opens the clipboard itself.
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(clipboard_.Open());
        clipboard_.Empty();
        ASSERT_TRUE(clipboard_.SetBytes(ClipboardFormat::Dib, bytes.data(), bytes.size()));
        clipboard_.Close();
    }

    // Declared before scope_, which holds its address: members are destroyed in reverse order, so
    // the clipboard outlives the scope.
    InProcessClipboard clipboard_;
    ScopedClipboard scope_{&clipboard_};
};

TEST_F(ClipboardTest, TwentyFourBitPastesOpaqueThirtyTwoBitKeepsItsAlpha) {
    DibSpec s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 24;
    // Two pixels of three bytes, blue first, then two bytes that pad the row to a multiple of
    // four. Bytes 1, 2, 3 become 0xFF030201.
    s.bits = {1, 2, 3, 4, 5, 6, 0, 0};
    PlaceDib(BuildDib(s));
    EXPECT_TRUE(ClipboardIsImage());
    CImage32 img;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(&img, nullptr, nullptr, &depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(img.width, 2);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF030201u);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFF060504u);

    // Fourth bytes all 0: another program's picture without alpha pastes opaque, a copy of ours (marked
    // by the private block) as the fully transparent image it is.
    s.bitCount = 32;
    s.bits = {1, 2, 3, 0, 4, 5, 6, 0};
    PlaceDib(BuildDib(s));
    ASSERT_TRUE(GetClipImage(&img, nullptr, nullptr, &depth));
    EXPECT_EQ(img.PixelGet(1, 0).c, 0xFF060504u);
    TClipboardHeader marker;
    marker.kind = kClipKindLocalBitmap;
    // Adds the private block beside the bitmap already there: the next read must still find the
    // same pixels, now with their alpha of 0 believed.
    ASSERT_TRUE(SetClipboardOwn(&marker, nullptr, false));
    ASSERT_TRUE(GetClipImage(&img, nullptr, nullptr, &depth));
    // IsNull holds although the image has its size and pixels; the colour stays under the zero
    // alpha.
    EXPECT_TRUE(img.IsNull());
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x00060504u);

    s.bitCount = 16;
    s.height = -2;  // top-down
    // The first pixel is 0x7FFF, all three 5-bit channels at 31. Each is shifted up to 31 * 8 =
    // 248 (0xF8), without filling the low bits. Each row is two pixels of two bytes, so no padding
    // is needed.
    s.bits = {0xFF, 0x7F, 0, 0, 0, 0, 0, 0};
    PlaceDib(BuildDib(s));
    ASSERT_TRUE(GetClipImage(&img, nullptr, nullptr, &depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFFF8F8F8u) << "the first stored row of a top-down DIB is the top";
    EXPECT_EQ(img.PixelGet(0, 1).c, 0xFF000000u);
}

TEST_F(ClipboardTest, EightAndOneBitGoToTheirImages) {
    DibSpec s;
    s.width = 3;
    s.height = 2;
    s.bitCount = 8;
    // Entry k is the grey 255 - k, so index and density agree: index 253 is grey 2, which reads
    // back as density 253.
    for (uint32_t k = 0; k < 256; ++k) s.palette.push_back(0x010101 * (255 - k));
    // Rows are stored bottom first and padded to four bytes, so 253, 254, 255 is the top row of
    // the image.
    s.bits = {0, 1, 2, 0, 253, 254, 255, 0};
    PlaceDib(BuildDib(s));
    CImage8 img8;
    CImage1 img1;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(nullptr, &img8, &img1, &depth));
    EXPECT_EQ(depth, 8);
    ASSERT_EQ(img8.width, 3);
    EXPECT_EQ(img8.PixelGet(0, 0).c, 253) << "our own 8-bit copies read back as density";
    EXPECT_EQ(img8.PixelGet(2, 1).c, 2);
    EXPECT_EQ(img1.width, 1) << "the 1-bit image is left alone";

    s.bitCount = 1;
    // Entry 0 is black and therefore ink, so a clear bit becomes 1 in the image. 0x5F starts 0, 1,
    // 0: pixels 0 and 2 are ink. 0xFF leaves the top row empty.
    s.palette = {0, 0xFFFFFF};
    s.bits = {0x5F, 0, 0, 0, 0xFF, 0, 0, 0};  // bottom row: pixel 0 and 2 ink; top row: none
    PlaceDib(BuildDib(s));
    ASSERT_TRUE(GetClipImage(nullptr, &img8, &img1, &depth));
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(img1.width, 3);
    ASSERT_EQ(img1.height, 2);
    EXPECT_EQ(img1.PixelGet(0, 1).c, 1);
    EXPECT_EQ(img1.PixelGet(1, 1).c, 0);
    EXPECT_EQ(img1.PixelGet(2, 1).c, 1);
    EXPECT_EQ(img1.PixelGet(0, 0).c, 0);

    depth = 0;
    EXPECT_TRUE(GetClipImage(nullptr, nullptr, nullptr, &depth)) << "the depth alone is reported";
    EXPECT_EQ(depth, 1);
}

TEST_F(ClipboardTest, UnreadableBitmapsLeaveEverythingUntouched) {
    // Three ways to be unreadable: a depth that is not taken, pixel data far shorter than 100 by
    // 100 needs, and a compressed 8-bit bitmap.
    DibSpec four;
    four.bitCount = 4;
    four.palette = std::vector<uint32_t>(16, 0);
    four.bits = {0, 0, 0, 0};
    DibSpec truncated;
    truncated.width = 100;
    truncated.height = 100;
    truncated.bits = {1, 2, 3};
    DibSpec compressed;
    compressed.bitCount = 8;
    compressed.compression = 1;
    compressed.palette = std::vector<uint32_t>(256, 0);
    compressed.bits = {0, 0, 0, 0};
    for (const DibSpec& s : {four, truncated, compressed}) {
        PlaceDib(BuildDib(s));
        // The images and depth start with recognisable values, so a partial write before the
        // failure would be noticed.
        CImage32 img32(2, 2);
        img32.Fill(TBpp32{0x12345678});
        CImage8 img8(2, 2);
        img8.Fill(TBpp8{5});
        int depth = -1;
        EXPECT_FALSE(GetClipImage(&img32, &img8, nullptr, &depth)) << s.bitCount;
        EXPECT_EQ(depth, -1);
        EXPECT_EQ(img32.width, 2);
        EXPECT_TRUE(img32.IsFlat(TBpp32{0x12345678}));
        EXPECT_TRUE(img8.IsFlat(TBpp8{5}));
    }

    ASSERT_TRUE(clipboard_.Open());
    clipboard_.Empty();
    clipboard_.Close();
    int depth = -1;
    CImage32 img;
    EXPECT_FALSE(GetClipImage(&img, nullptr, nullptr, &depth)) << "no bitmap";
    EXPECT_FALSE(ClipboardIsImage());
}

TEST_F(ClipboardTest, TextGoesOutAsUtf16) {
    // The bytes E8 89 B2 are the UTF-8 form of U+8272; the clipboard must hold the single UTF-16
    // unit.
    EXPECT_TRUE(SetClipboard(std::string("#FF8000 \xE8\x89\xB2")));
    EXPECT_TRUE(ClipboardIsText());
    EXPECT_FALSE(ClipboardIsImage()) << "the clipboard was emptied first";
    std::u16string text;
    ASSERT_TRUE(clipboard_.Open());
    ASSERT_TRUE(clipboard_.GetText(&text));
    clipboard_.Close();
    EXPECT_EQ(text, u"#FF8000 \u8272");

    EXPECT_TRUE(SetClipboard(std::string()));
    EXPECT_TRUE(ClipboardIsText()) << "an empty text is still a text";
}

TEST_F(ClipboardTest, EverythingFailsWhileAnotherProgramHoldsTheClipboard) {
    ASSERT_TRUE(SetClipboard(std::string("x")));
    // From here opening fails. SetClipboard has to give up before it empties anything, or the text
    // "x" checked below would be lost.
    clipboard_.SetHeldElsewhere(true);
    EXPECT_FALSE(SetClipboard(std::string("y")));
    EXPECT_FALSE(ClipboardIsText());
    EXPECT_FALSE(ClipboardIsImage());
    int depth = 0;
    EXPECT_FALSE(GetClipImage(nullptr, nullptr, nullptr, &depth));
    clipboard_.SetHeldElsewhere(false);
    EXPECT_TRUE(ClipboardIsText()) << "the earlier text survived";

    // Now the clipboard opens but takes no data, and SetClipboard must report that failure as
    // well.
    clipboard_.SetRefuseData(true);
    EXPECT_FALSE(SetClipboard(std::string("z")));
}

}  // namespace
}  // namespace vuvo
