// Tiled images copied to the clipboard: the packed DIB built from tiles and fill values for each depth,
// the marker block beside it, and pasting the copies back.
#include "tiles/tile/clipboard_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/bridge/clipboard.h"
#include "core/bridge/dib.h"
#include "platform/clipboard.h"
#include "platform/clipboard_own.h"

namespace vuvo {
namespace {

// Puts the bytes together lowest first, whatever the host's byte order. The top byte is cast
// because shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

class ClipboardImageTest : public ::testing::Test {
protected:
    // Opens and closes the clipboard around the read, so the test must not hold it open when
    // calling this.
    std::vector<uint8_t> ClipboardDib() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(clipboard_.Open());
        clipboard_.GetBytes(ClipboardFormat::Dib, &bytes);
        clipboard_.Close();
        return bytes;
    }

    InProcessClipboard clipboard_;
    // Declared after clipboard_, so it is destroyed first and never outlives the object it points
    // to.
    ScopedClipboard scope_{&clipboard_};
};

TEST_F(ClipboardImageTest, ThirtyTwoBitFromTilesAndFillValues) {
    // 130 x 2: tile column 0 has a tile, column 1 is an absent cell with a fill value.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(130, 2));
    img.TileAlloc(0, 0)->PixelSet(0, 0, TBpp32{0x80112233});
    // A colour with alpha 0 has to survive the copy, so that transparent pixels keep their hidden
    // colour when pasted back.
    img.TileAlloc(0, 0)->PixelSet(127, 1, TBpp32{0x00445566});
    img.SetFillValue(1, 0, TBpp32{0xFFAABBCC});

    ASSERT_TRUE(SetClipboard(&img));
    EXPECT_TRUE(ClipboardIsImage());
    EXPECT_TRUE(IsLocalClippedBitmap());

    const std::vector<uint8_t> dib = ClipboardDib();
    // The header takes 40 bytes, and each of the two rows 130 * 4 = 520.
    ASSERT_EQ(dib.size(), 40u + 2u * 520u);
    EXPECT_EQ(Le32(&dib[0]), 40u);
    EXPECT_EQ(Le32(&dib[4]), 130u);
    EXPECT_EQ(Le32(&dib[8]), 2u) << "positive height: bottom row first";
    EXPECT_EQ(Le32(&dib[20]), 1040u);
    EXPECT_EQ(Le32(&dib[32]), 0u);
    const uint8_t* bottom = &dib[40];
    const uint8_t* top = &dib[40 + 520];
    EXPECT_EQ(Le32(top), 0x80112233u) << "straight alpha in the fourth byte";
    EXPECT_EQ(Le32(top + 4), 0u);
    EXPECT_EQ(Le32(bottom + 4 * 127), 0x00445566u);
    EXPECT_EQ(Le32(top + 4 * 128), 0xFFAABBCCu) << "an absent cell gives its fill value";
    EXPECT_EQ(Le32(bottom + 4 * 129), 0xFFAABBCCu);

    CImage32 back;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(&back, nullptr, nullptr, &depth));
    EXPECT_EQ(depth, 32);
    CImage32 expected(130, 2);
    img.Export(&expected);
    EXPECT_TRUE(back.IsSame(&expected)) << "the copy pastes back as it was";
}

TEST_F(ClipboardImageTest, EightBitRowsPaddingAndPalette) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(3, 2));
    img.TileAlloc(0, 0)->PixelSet(0, 0, TBpp8{10});
    img.TileAlloc(0, 0)->PixelSet(2, 1, TBpp8{200});
    CPackedDib dib;
    ASSERT_TRUE(PackedDibFromTiles(&img, &dib));
    const uint8_t* p = dib.Data();
    // The palette is 256 entries of 4 bytes, and each 3-pixel row is padded to 4 bytes, giving 40
    // + 1024 + 8.
    ASSERT_EQ(dib.Size(), 40u + 1024u + 8u);
    EXPECT_EQ(dib.RowBytes(), 4);
    EXPECT_EQ(Le32(p + 32), 256u);
    EXPECT_EQ(Le32(p + 36), 256u);
    EXPECT_EQ(p[40], 255) << "entry 0 white";
    EXPECT_EQ(p[40 + 4 * 255], 0) << "entry 255 black";
    // The lower image row comes first, so the 200 at (2, 1) precedes the 10 at (0, 0). The indices
    // are the pixel values themselves; only the palette runs from white to black.
    const uint8_t rows[8] = {0, 0, 200, 0, 10, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(p + 1064, p + 1072), std::vector<uint8_t>(rows, rows + 8));

    ASSERT_TRUE(SetClipboard(&img));
    CImage8 back;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(nullptr, &back, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(back.PixelGet(0, 0).c, 10);
    EXPECT_EQ(back.PixelGet(2, 1).c, 200);
    EXPECT_EQ(back.PixelGet(1, 1).c, 0);
}

TEST_F(ClipboardImageTest, OneBitFlatCellsAndTiles) {
    // Flat set cells copy all black (index 0), flat clear cells white, spare bits included.
    for (int set : {0, 1}) {
        CImageTile1 img;
        ASSERT_TRUE(img.Resize(33, 2));
        // Both values have bit 1 set and differ in bit 0, so a test for non-zero would treat them
        // alike.
        img.Fill(TBpp8{static_cast<uint8_t>(set ? 3 : 2)});  // only the lowest bit of the fill counts
        CPackedDib dib;
        ASSERT_TRUE(PackedDibFromTiles(&img, &dib));
        // 33 pixels need 5 bytes, and rows are padded to a multiple of 4, which gives 8. The three
        // padding bytes must be zero.
        EXPECT_EQ(dib.RowBytes(), 8);
        // Header, two palette entries of 4 bytes, and two rows of 8 bytes.
        ASSERT_EQ(dib.Size(), 40u + 8u + 16u);
        for (int y = 0; y < 2; ++y) {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(dib.Row(y)[i], i < 5 ? (set ? 0x00 : 0xFF) : 0x00) << "set " << set << " byte " << i;
        }
    }

    // 200 wide: tile column 0 has a tile with two ink pixels, column 1 is flat ink.
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(200, 1));
    CImage1* tile = img.TileAlloc(0, 0);
    // Clears the tile first, so the two pixels below are its only ink.
    tile->Fill(false);
    tile->PixelSet(0, 0, TBpp1{1});
    tile->PixelSet(9, 0, TBpp1{1});
    img.SetFillValue(1, 0, TBpp8{1});
    CPackedDib dib;
    ASSERT_TRUE(PackedDibFromTiles(&img, &dib));
    const uint8_t* row = dib.Row(0);
    // Ink is written as 0. Pixel 0 clears the top bit of byte 0, giving 0x7F; pixel 9 clears the
    // second bit of byte 1, giving 0xBF. Column 1 starts at pixel 128, which is byte 16.
    EXPECT_EQ(row[0], 0x7F) << "leftmost pixel in the top bit, ink 0";
    EXPECT_EQ(row[1], 0xBF);
    EXPECT_EQ(row[2], 0xFF);
    EXPECT_EQ(row[16], 0x00) << "the flat ink cell";
    EXPECT_EQ(row[24], 0x00) << "the last byte, bits past the width as the fill holds them";

    ASSERT_TRUE(SetClipboard(&img));
    CImage1 back;
    int depth = 0;
    ASSERT_TRUE(GetClipImage(nullptr, nullptr, &back, &depth));
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(back.width, 200);
    for (int x : {0, 9, 128, 199}) EXPECT_EQ(back.PixelGet(x, 0).c, 1) << x;
    for (int x : {1, 8, 127}) EXPECT_EQ(back.PixelGet(x, 0).c, 0) << x;
}

TEST_F(ClipboardImageTest, MarkerGoesWhenAnotherProgramCopies) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(4, 4));
    ASSERT_TRUE(SetClipboard(&img));
    EXPECT_TRUE(ClipboardIsImage());
    EXPECT_TRUE(IsLocalClippedBitmap());
    // Writes to the clipboard directly, as another program would. Emptying it discards both the
    // image and the marker, so neither query may still answer true.
    ASSERT_TRUE(clipboard_.Open());
    clipboard_.Empty();
    ASSERT_TRUE(clipboard_.SetText(u"from elsewhere"));
    clipboard_.Close();
    EXPECT_FALSE(ClipboardIsImage());
    EXPECT_FALSE(IsLocalClippedBitmap());
}

TEST_F(ClipboardImageTest, FailuresPlaceNoMarker) {
    // Each case sets up one failure and undoes it before the next, so each refusal has a single
    // cause. The two queries at the end cover all of them: nothing may be left on the clipboard by
    // any failed copy.
    CImageTile32 unsized;
    EXPECT_FALSE(SetClipboard(&unsized)) << "an image never sized has no DIB";
    CPackedDib dib;
    EXPECT_FALSE(PackedDibFromTiles(&unsized, &dib));
    EXPECT_FALSE(dib.IsCreated());

    CImageTile8 tooWide;
    ASSERT_TRUE(tooWide.Resize(32761, 1));
    EXPECT_FALSE(SetClipboard(&tooWide));

    CImageTile1 img;
    ASSERT_TRUE(img.Resize(8, 8));
    // Here the clipboard cannot be opened at all; the next case opens it but has its data refused.
    clipboard_.SetHeldElsewhere(true);
    EXPECT_FALSE(SetClipboard(&img));
    clipboard_.SetHeldElsewhere(false);
    clipboard_.SetRefuseData(true);
    EXPECT_FALSE(SetClipboard(&img));
    clipboard_.SetRefuseData(false);
    EXPECT_FALSE(ClipboardIsImage());
    EXPECT_FALSE(IsLocalClippedBitmap()) << "no marker without the image";
}

}  // namespace
}  // namespace vuvo
