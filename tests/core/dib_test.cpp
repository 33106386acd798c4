// Packed DIBs: the byte layouts this program writes, every depth and row order it reads, the palette and
// bit-field rules, a table of hostile DIBs that must be refused, CImageWin and the toolkit-backed loaders.
#include "core/bridge/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bridge/dib_image_win.h"
#include "core/bridge/dib_memory_image.h"
#include "core/bridge/dib_resource.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "dib_builder.h"

namespace vuvo {
namespace {

using testing::BuildDib;
using testing::DibSpec;

// Reads byte by byte, so the result does not depend on the byte order or alignment rules of the
// machine. The top byte is widened to unsigned before the shift, because a value of 0x80 or more
// shifted by 24 would not fit in an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The 40-byte header this program writes, checked field by field.
void ExpectHeader(const uint8_t* p, int w, int h, int bpp, uint32_t sizeImage, uint32_t colours) {
    // The offsets are those of BITMAPINFOHEADER. The two fields at 24 and 28 are the resolution,
    // written as 0, and the colour count appears twice, as colours used and colours important.
    EXPECT_EQ(Le32(p), 40u);
    EXPECT_EQ(Le32(p + 4), static_cast<uint32_t>(w));
    EXPECT_EQ(Le32(p + 8), static_cast<uint32_t>(h));
    EXPECT_EQ(Le16(p + 12), 1);
    EXPECT_EQ(Le16(p + 14), bpp);
    EXPECT_EQ(Le32(p + 16), 0u) << "BI_RGB";
    EXPECT_EQ(Le32(p + 20), sizeImage);
    EXPECT_EQ(Le32(p + 24), 0u);
    EXPECT_EQ(Le32(p + 28), 0u);
    EXPECT_EQ(Le32(p + 32), colours);
    EXPECT_EQ(Le32(p + 36), colours);
}

// ---- Writing ----

TEST(DibWrite, ThirtyTwoBitLayout) {
    // The four pixels differ in every channel, alpha included, so a swapped byte or row shows up.
    // 0x80102030 must be stored as 30 20 10 80, the little-endian order blue, green, red, alpha.
    CImage32 img(2, 2);
    img.PixelSet(0, 0, TBpp32{0x80102030});
    img.PixelSet(1, 0, TBpp32{0x00FFFFFF});
    img.PixelSet(0, 1, TBpp32{0xFF0000FF});
    img.PixelSet(1, 1, TBpp32{0x01020304});
    CPackedDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 32, TDibPalette::None));
    // Row takes the image row, counted from the top, and finds the stored row itself. Callers copy
    // in image order and the DIB still comes out bottom-up.
    for (int y = 0; y < 2; ++y) DibPutRow32(dib.Row(y), img.PixelAddressNC(0, y), 2);

    ASSERT_EQ(dib.Size(), 40u + 16u);
    const uint8_t* p = dib.Data();
    ExpectHeader(p, 2, 2, 32, 16, 0);
    const uint8_t rows[16] = {0xFF, 0x00, 0x00, 0xFF, 0x04, 0x03, 0x02, 0x01,   // image row 1 first
                              0x30, 0x20, 0x10, 0x80, 0xFF, 0xFF, 0xFF, 0x00};  // then image row 0
    EXPECT_EQ(std::memcmp(p + 40, rows, 16), 0);
}

TEST(DibWrite, EightBitLayoutPadsRowsWithZeros) {
    // 3 x 2: rowBytes 4, one zero padding byte a row, rows in reverse order, the density palette.
    CPackedDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 8, TDibPalette::DensityRamp));
    const TBpp8 top[3] = {{1}, {2}, {3}};
    const TBpp8 bottom[3] = {{0xFD}, {0xFE}, {0xFF}};
    DibPutRow8(dib.Row(0), top, 3);
    DibPutRow8(dib.Row(1), bottom, 3);

    EXPECT_EQ(dib.RowBytes(), 4);
    ASSERT_EQ(dib.Size(), 40u + 1024u + 8u);
    const uint8_t* p = dib.Data();
    ExpectHeader(p, 3, 2, 8, 8, 256);
    // Entry k of the density ramp holds the grey 255 - k, because a density of 0 is white and 255
    // is black. Index 128 therefore shows as grey 127. The fourth byte of an entry is reserved and
    // stays 0.
    for (int k : {0, 1, 128, 255}) {
        const uint8_t* e = p + 40 + 4 * k;
        EXPECT_EQ(e[0], 255 - k);
        EXPECT_EQ(e[1], 255 - k);
        EXPECT_EQ(e[2], 255 - k);
        EXPECT_EQ(e[3], 0);
    }
    const uint8_t rows[8] = {0xFD, 0xFE, 0xFF, 0x00, 1, 2, 3, 0x00};
    EXPECT_EQ(std::memcmp(p + 40 + 1024, rows, 8), 0);

    CPackedDib grey;
    ASSERT_TRUE(grey.Create(1, 1, 8, TDibPalette::GreyRamp));
    // Offset 40 + 4 * 7 is the blue byte of entry 7. The density ramp would hold 248 there, so one
    // byte is enough to tell the two ramps apart.
    EXPECT_EQ(grey.Data()[40 + 4 * 7], 7) << "the grey ramp runs the other way";
}

TEST(DibWrite, OneBitLayoutTurnsAndInvertsEachByte) {
    // 33 pixels: rowBytes 8 (five bytes used, three of padding).
    CImage1 img(33, 2);
    // The expected bytes below include the seven spare bits after pixel 32, so the whole image
    // needs a known start before single pixels are set.
    img.Fill(false);
    img.PixelSet(0, 0, TBpp1{1});   // leftmost pixel of row 0 is ink
    img.PixelSet(32, 1, TBpp1{1});  // last pixel of row 1
    CPackedDib dib;
    ASSERT_TRUE(dib.Create(33, 2, 1, TDibPalette::BlackWhite));
    // The image keeps its leftmost pixel in the lowest bit and uses 1 for ink, while a DIB keeps
    // it in the highest bit and here uses index 0 for black. Ink at pixel 0 is 0x01 in the image,
    // 0x80 once the bits are turned and 0x7F once they are inverted.
    for (int y = 0; y < 2; ++y) DibPutRow1(dib.Row(y), reinterpret_cast<const uint8_t*>(img.PixelAddressY(y)), 33);

    EXPECT_EQ(dib.RowBytes(), 8);
    ASSERT_EQ(dib.Size(), 40u + 8u + 16u);
    const uint8_t* p = dib.Data();
    ExpectHeader(p, 33, 2, 1, 16, 2);
    const uint8_t palette[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(p + 40, palette, 8), 0) << "entry 0 black, entry 1 white";
    // Stored row 0 is image row 1: ink at pixel 32 is the top bit of byte 4, cleared; the spare bits of
    // that byte were clear in the image, so they come out set.
    const uint8_t rows[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0,   //
                              0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};  //
    EXPECT_EQ(std::memcmp(p + 48, rows, 16), 0);
}

// The largest side is 32760, so 32761 is the first height refused. A failed Create leaves the
// object not created. The last check multiplies out to 4292870440 bytes, which is more than a
// signed 32-bit integer can hold.
TEST(DibWrite, RefusesWhatItCannotWrite) {
    CPackedDib dib;
    EXPECT_FALSE(dib.Create(0, 5, 32, TDibPalette::None));
    EXPECT_FALSE(dib.Create(5, 32761, 32, TDibPalette::None));
    EXPECT_FALSE(dib.Create(5, 5, 8, TDibPalette::None)) << "an 8-bit DIB needs its palette";
    EXPECT_FALSE(dib.Create(5, 5, 16, TDibPalette::None));
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(CPackedDib::Bytes(32760, 32760, 32, TDibPalette::None), 40u + 4ull * 32760 * 32760)
        << "byte counts are 64-bit";
}

// ---- Header helpers ----

TEST(DibHeader, PaletteCounts) {
    // A colour count in the header wins if the palette can be that large, even at 24 bits, where a
    // palette is optional. Zero means the full table for the depth: 2, 16 or 256 entries, and none
    // above 8 bits. A count of 300 is beyond any table and gives 0.
    struct Case {
        uint32_t headerSize;
        uint16_t bits;
        uint32_t clrUsed;
        int expected;
    } cases[] = {
        {40, 24, 0, 0}, {40, 8, 16, 16}, {40, 8, 300, 0}, {40, 8, 0, 256}, {40, 4, 0, 16},
        {40, 1, 0, 2},  {40, 32, 0, 0},  {40, 24, 16, 16}, {12, 1, 0, 2},   {12, 24, 0, 0},
    };
    for (const Case& c : cases) {
        TBitmapInfoHeader h;
        h.biSize = c.headerSize;
        h.biBitCount = c.bits;
        h.biClrUsed = c.clrUsed;
        EXPECT_EQ(DibNumPals(&h), c.expected) << c.headerSize << "-byte header, " << c.bits << " bits, " << c.clrUsed;
    }
}

TEST(DibHeader, BitsFollowHeaderMasksAndPalette) {
    DibSpec s;
    s.bitCount = 16;
    s.compression = kBiBitfields;
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.bits = {0, 0, 0, 0};
    std::vector<uint8_t> dib = BuildDib(s);
    TBitmapInfoHeader h;
    ASSERT_TRUE(ReadBitmapInfoHeader(dib.data(), dib.size(), &h));
    bool is565 = false;
    // The three masks take 12 bytes after the 40-byte header, so the pixels start at 52.
    EXPECT_EQ(DibBits(dib.data(), dib.size(), &h, &is565), dib.data() + 52);
    EXPECT_TRUE(is565);

    s.masks = {0x7C00, 0x03E0, 0x001F};
    dib = BuildDib(s);
    // The flag is set to the opposite of the expected result before the call, so the check fails
    // if DibBits does not write it. The header read earlier still fits, since only the masks
    // behind it have changed.
    is565 = true;
    DibBits(dib.data(), dib.size(), &h, &is565);
    EXPECT_FALSE(is565);

    s.compression = kBiRgb;
    s.masks.clear();
    dib = BuildDib(s);
    // This time the compression field itself has changed, so the header has to be read again
    // before it is used.
    ASSERT_TRUE(ReadBitmapInfoHeader(dib.data(), dib.size(), &h));
    is565 = true;
    EXPECT_EQ(DibBits(dib.data(), dib.size(), &h, &is565), dib.data() + 40);
    EXPECT_TRUE(is565) << "left as it was for BI_RGB";

    // A length of 20 ends inside the header, so there is no position for the pixels that lies
    // within the block.
    EXPECT_EQ(DibBits(dib.data(), 20, &h, &is565), nullptr) << "past the end";
}

TEST(DibHeader, RowBytesAndPaletteLuminance) {
    // Rows are rounded up to a multiple of four bytes: 33 pixels of 1 bit need 5 bytes and take 8,
    // and 3 pixels of 24 bits need 9 and take 12.
    EXPECT_EQ(DibRowBytes(33, 1), 8);
    EXPECT_EQ(DibRowBytes(3, 8), 4);
    EXPECT_EQ(DibRowBytes(3, 24), 12);
    EXPECT_EQ(DibRowBytes(32760, 32), 131040);
    const uint8_t white[4] = {255, 255, 255, 0};
    const uint8_t red[4] = {0, 0, 255, 0};
    EXPECT_EQ(RGBQUADValue(white), 255);
    // Palette entries are stored blue, green, red, so the third byte is the red one. Its weight is
    // 19595 out of 65535, and integer division cuts 76.2 down to 76.
    EXPECT_EQ(RGBQUADValue(red), 19595 * 255 / 65535);
}

// ---- Reading ----

// A 2 x 2 picture: (0,0) 0xFF112233, (1,0) 0x80445566, (0,1) 0x00778899, (1,1) 0xFFAABBCC.
std::vector<uint8_t> Rows32(bool topDown) {
    // Each pixel is stored blue, green, red, alpha. The two orders hold the same pixels and differ
    // only in which row comes first, so both must read back as the same picture.
    if (topDown) return {0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0x80, 0x99, 0x88, 0x77, 0x00, 0xCC, 0xBB, 0xAA, 0xFF};
    return {0x99, 0x88, 0x77, 0x00, 0xCC, 0xBB, 0xAA, 0xFF, 0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0x80};
}

TEST(DibRead, ThirtyTwoBitInBothRowOrders) {
    for (bool topDown : {false, true}) {
        DibSpec s;
        s.width = 2;
        // A negative height marks a DIB whose top row is stored first. The reader keeps the sign
        // out of its height field, which is 2 in both runs.
        s.height = topDown ? -2 : 2;
        s.bits = Rows32(topDown);
        const std::vector<uint8_t> bytes = BuildDib(s);
        CDIB dib(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.IsValid()) << dib.Error();
        EXPECT_EQ(dib.height, 2);
        CImage32 img(2, 2);
        dib.Blt(&img);
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF112233u);
        EXPECT_EQ(img.PixelGet(1, 0).c, 0x80445566u);
        EXPECT_EQ(img.PixelGet(0, 1).c, 0x00778899u) << "the fourth byte is the alpha as it stands";
        EXPECT_EQ(img.PixelGet(1, 1).c, 0xFFAABBCCu);
    }
}

// These masks describe the same layout as a plain 32-bit DIB, so the result must match it, with
// the alpha taken from the byte that no mask covers.
TEST(DibRead, ThirtyTwoBitFieldsInTheUsualOrder) {
    DibSpec s;
    s.width = 2;
    s.height = 2;
    s.compression = kBiBitfields;
    s.masks = {0xFF0000, 0xFF00, 0xFF};
    s.bits = Rows32(false);
    const std::vector<uint8_t> bytes = BuildDib(s);
    CDIB dib(bytes.data(), bytes.size());
    ASSERT_TRUE(dib.IsValid()) << dib.Error();
    CImage32 img(2, 2);
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF112233u);
    EXPECT_EQ(img.PixelGet(1, 1).c, 0xFFAABBCCu);
}

// The stored bytes form one little-endian number, and each mask picks its field out of it. In the
// first case 11 22 33 80 is 0x80332211: red is the low byte 0x11, green 0x22, blue 0x33, and the
// unused top byte 0x80 becomes the alpha. A header with room for an alpha mask decides
// differently: a mask of 0 there means opaque, whatever the spare byte holds.
TEST(DibRead, BitFieldsAreReadThroughTheirMasks) {
    struct Case {
        const char* name;
        uint32_t headerSize;
        uint16_t bitCount;
        std::vector<uint32_t> masks;  // red, green, blue (, alpha inside a header of 56 bytes or more)
        std::vector<uint8_t> pixel;   // stored bytes of one pixel, row padding included
        uint32_t expected;
    } cases[] = {
        {"RGBA order, alpha in the byte the masks leave free", 40, 32, {0xFF, 0xFF00, 0xFF0000},
         {0x11, 0x22, 0x33, 0x80}, 0x80112233},
        {"RGBA order in a 52-byte header", 52, 32, {0xFF, 0xFF00, 0xFF0000}, {0x11, 0x22, 0x33, 0x80}, 0x80112233},
        {"alpha mask in a V5 header, alpha in the low byte", 124, 32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
         {0x40, 0x33, 0x22, 0x11}, 0x40112233},
        {"V5 header without an alpha mask is opaque", 124, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {0x33, 0x22, 0x11, 0x80},
         0xFF112233},
        {"10-10-10: no byte left for alpha, top 8 bits of each field", 40, 32, {0x3FF00000, 0xFFC00, 0x3FF},
         {0x01, 0x00, 0xF8, 0x3F}, 0xFFFF8000},
        {"16-bit 4-4-4-4 spreads each field over 0..255", 56, 16, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0x40, 0x8F, 0, 0}, 0x88FF4400},
        {"16-bit 5-5-5 with an alpha bit", 108, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, {0x1F, 0x80, 0, 0}, 0xFF0000FF},
    };
    // In the 10-10-10 case the number is 0x3FF80001: red is 0x3FF and keeps 0xFF, green is 0x200
    // and keeps 0x80, blue is 1 and keeps 0. Fields narrower than 8 bits are stretched instead, so
    // in 0x8F40 the 4-bit alpha 8 becomes 0x88 and the green 4 becomes 0x44.
    for (const Case& c : cases) {
        DibSpec s;
        s.headerSize = c.headerSize;
        s.bitCount = c.bitCount;
        s.compression = kBiBitfields;
        s.masks = c.masks;
        s.bits = c.pixel;
        const std::vector<uint8_t> bytes = BuildDib(s);
        CDIB dib(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.IsValid()) << c.name << ": " << dib.Error();
        CImage32 img(1, 1);
        dib.Blt(&img);
        EXPECT_EQ(img.PixelGet(0, 0).c, c.expected) << c.name << ": " << std::hex << img.PixelGet(0, 0).c;
    }

    // Masks that are not runs of bits cannot be read.
    DibSpec s;
    // The red mask 0xFF00FF has a hole of eight zero bits in the middle. The DIB is refused as a
    // whole, with a message, rather than read with a wrong red.
    s.compression = kBiBitfields;
    s.masks = {0xFF00FF, 0xFF00, 0};
    s.bits = {0, 0, 0, 0};
    std::vector<uint8_t> bytes = BuildDib(s);
    CDIB broken(bytes.data(), bytes.size());
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FALSE(broken.Error().empty());
}

TEST(DibRead, AlphaZeroInEveryPixelIsOpaqueUnlessTheAlphaIsReal) {
    // Another program's 32-bit picture whose fourth bytes are all 0 carries no alpha: it reads opaque,
    // by its plain fourth byte and by the byte its masks leave free alike.
    DibSpec plain;
    plain.width = 2;
    plain.bits = {1, 2, 3, 0, 4, 5, 6, 0};
    DibSpec fields = plain;
    fields.compression = kBiBitfields;
    fields.masks = {0xFF, 0xFF00, 0xFF0000};
    // The same bytes are read twice. Without masks 1, 2, 3 are blue, green, red and give 0x030201;
    // with these masks the first byte is red and gives 0x010203.
    for (const DibSpec& s : {plain, fields}) {
        const std::vector<uint8_t> bytes = BuildDib(s);
        CDIB dib(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.IsValid()) << dib.Error();
        CImage32 img(2, 1);
        dib.Blt(&img);
        const bool rgba = s.compression == kBiBitfields;
        EXPECT_EQ(img.PixelGet(0, 0).c, rgba ? 0xFF010203u : 0xFF030201u);
        EXPECT_EQ(img.PixelGet(1, 0).c, rgba ? 0xFF040506u : 0xFF060504u);

        // A copy of our own keeps the alpha it has: this one is fully transparent.
        dib.alphaIsReal = true;
        // The same object gives a different picture after the flag changes, so the alpha rule is
        // applied in Blt and not once when the DIB is opened. The flag has to be set before the
        // copy.
        dib.Blt(&img);
        // IsNull holds although the colour bytes survive, as the next line shows: it is the alpha
        // of 0 in both pixels that counts.
        EXPECT_TRUE(img.IsNull());
        EXPECT_EQ(img.PixelGet(1, 0).c, rgba ? 0x00040506u : 0x00060504u);
    }

    // One pixel with alpha is enough for the alpha to count, zeros included.
    plain.bits[7] = 0x80;
    const std::vector<uint8_t> bytes = BuildDib(plain);
    CDIB dib(bytes.data(), bytes.size());
    CImage32 img(2, 1);
    dib.Blt(&img);
    // The first pixel keeps its alpha of 0 because its neighbour has 0x80. The decision is made
    // for the picture as a whole, not pixel by pixel.
    EXPECT_EQ(img.PixelGet(0, 0).c, 0x00030201u);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0x80060504u);
}

TEST(DibRead, TwentyFourBitIsOpaqueAndSkipsPadding) {
    DibSpec s;
    s.width = 1;
    s.height = 2;
    s.bitCount = 24;
    // The padding is 0xEE rather than 0, so that a reader which steps 3 bytes a row instead of 4
    // would pull it into a colour.
    s.bits = {0x01, 0x02, 0x03, 0xEE, 0x04, 0x05, 0x06, 0xEE};  // bottom row first, one padding byte each
    const std::vector<uint8_t> bytes = BuildDib(s);
    CDIB dib(bytes.data(), bytes.size());
    ASSERT_TRUE(dib.IsValid()) << dib.Error();
    CImage32 img(1, 2);
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF060504u);
    EXPECT_EQ(img.PixelGet(0, 1).c, 0xFF030201u);
}

// Without an alpha mask the fields are moved to the top of their byte and the low bits stay 0. A
// full 5-bit field therefore reads as 0xF8 and a full 6-bit green as 0xFC, not as 0xFF. This
// differs from the masks with alpha above, where a full 5-bit blue becomes 0xFF.
TEST(DibRead, SixteenBitFiveFiveFiveAndFiveSixFive) {
    struct Case {
        uint32_t headerSize;
        uint32_t compression;
        std::vector<uint32_t> masks;
        uint16_t pixel;
        uint32_t expected;
    } cases[] = {
        {40, kBiRgb, {}, 0x7FFF, 0xFFF8F8F8},
        {40, kBiRgb, {}, 0x001F, 0xFF0000F8},
        {40, kBiRgb, {}, 0x03E0, 0xFF00F800},
        {40, kBiBitfields, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xFFF8FCF8},
        {40, kBiBitfields, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0xFF00FC00},
        {40, kBiBitfields, {0x7C00, 0x03E0, 0x001F}, 0x7C00, 0xFFF80000},
        {124, kBiBitfields, {0xF800, 0x07E0, 0x001F}, 0xF800, 0xFFF80000},  // masks inside a V5 header
    };
    for (const Case& c : cases) {
        DibSpec s;
        s.headerSize = c.headerSize;
        s.bitCount = 16;
        s.compression = c.compression;
        s.masks = c.masks;
        // The pixel goes in low byte first. The two 0xAA bytes pad the row to four and must not
        // reach the result.
        s.bits = {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8), 0xAA, 0xAA};
        const std::vector<uint8_t> bytes = BuildDib(s);
        CDIB dib(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.IsValid()) << dib.Error();
        CImage32 img(1, 1);
        dib.Blt(&img);
        EXPECT_EQ(img.PixelGet(0, 0).c, c.expected) << std::hex << c.pixel << " header " << std::dec << c.headerSize;
    }
}

// An 8-bit image holds density, so what is read is 255 minus the luminance of the palette entry.
// With a grey palette, index 7 has luminance 7 and reads as 248.
TEST(DibRead, EightBitIsDensityFromThePalette) {
    DibSpec s;
    s.width = 4;
    s.height = 1;
    s.bitCount = 8;
    for (uint32_t k = 0; k < 256; ++k) s.palette.push_back(k * 0x010101);
    s.bits = {0, 255, 128, 7};
    std::vector<uint8_t> bytes = BuildDib(s);
    CDIB dib(bytes.data(), bytes.size());
    ASSERT_TRUE(dib.IsValid()) << dib.Error();
    CImage8 img(4, 1);
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0).c, 255);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0);
    EXPECT_EQ(img.PixelGet(2, 0).c, 127);
    EXPECT_EQ(img.PixelGet(3, 0).c, 248);

    // A short palette: indices past it read the grey ramp, never memory past the palette.
    s.clrUsed = 2;
    s.palette = {0xFF0000, 0x00FF00};
    s.bits = {0, 1, 200, 255};
    bytes = BuildDib(s);
    CDIB shortPalette(bytes.data(), bytes.size());
    ASSERT_TRUE(shortPalette.IsValid()) << shortPalette.Error();
    EXPECT_EQ(shortPalette.paletteCount, 2);
    shortPalette.Blt(&img);
    // Pure red has luminance 76 and so density 179; pure green has 149 and gives 106. Index 200
    // lies past the two entries and reads as grey 200, which is density 55.
    EXPECT_EQ(img.PixelGet(0, 0).c, 255 - 19595 * 255 / 65535);
    EXPECT_EQ(img.PixelGet(1, 0).c, 255 - 38469 * 255 / 65535);
    EXPECT_EQ(img.PixelGet(2, 0).c, 55);
    EXPECT_EQ(img.PixelGet(3, 0).c, 0);
}

// Unlike the 8-bit reader, the 1-bit reader does not look at the palette colours: index 0 becomes
// ink with either palette order, so a white-first DIB comes out with its white pixels as ink.
TEST(DibRead, OneBitIndexZeroIsInkWhateverThePalette) {
    for (bool whiteFirst : {false, true}) {
        DibSpec s;
        s.width = 10;
        s.height = 2;
        s.bitCount = 1;
        s.palette = whiteFirst ? std::vector<uint32_t>{0xFFFFFF, 0} : std::vector<uint32_t>{0, 0xFFFFFF};
        // Bottom row: pixel 0 index 0, the rest 1. Top row: pixel 9 index 0, the rest 1.
        s.bits = {0x7F, 0xC0, 0, 0, 0xFF, 0x80, 0, 0};
        const std::vector<uint8_t> bytes = BuildDib(s);
        CDIB dib(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.IsValid()) << dib.Error();
        CImage1 img(10, 2);
        // Cleared first so that the pixels expected to be 0 start from a known value.
        img.Fill(false);
        dib.Blt(&img);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool ink = (y == 1 && x == 0) || (y == 0 && x == 9);
                EXPECT_EQ(img.PixelGet(x, y).c, ink ? 1 : 0) << x << "," << y << (whiteFirst ? " white first" : "");
            }
        }
    }
}

// Only entry 1 is white, and the core header's entries are 3 bytes wide. Stepping 4 bytes at a
// time would land in the middle of that entry, and the pixels would be looked for past offset 780,
// where they start (12 + 256 * 3).
TEST(DibRead, CoreHeaderWithThreeBytePalette) {
    DibSpec s;
    s.headerSize = 12;
    s.width = 2;
    s.height = 1;
    s.bitCount = 8;
    for (uint32_t k = 0; k < 256; ++k) s.palette.push_back(k == 1 ? 0xFFFFFF : 0);
    s.bits = {1, 0, 0, 0};
    const std::vector<uint8_t> bytes = BuildDib(s);
    CDIB dib(bytes.data(), bytes.size());
    ASSERT_TRUE(dib.IsValid()) << dib.Error();
    CImage8 img(2, 1);
    dib.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0);
    EXPECT_EQ(img.PixelGet(1, 0).c, 255);
}

// Writes with the row functions and reads with CDIB, so the row reversal, the density ramp and the
// turned and inverted bits each have to cancel out. The odd widths 5 and 13 bring row padding and
// spare bits into play.
TEST(DibRead, WrittenDibsReadBackUnchanged) {
    CImage32 c32(5, 3);
    CImage8 c8(5, 3);
    CImage1 c1(13, 3);
    c1.Fill(false);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The alpha runs from 0 in column 0 to 200 in column 4. The nonzero columns matter:
            // were every alpha 0, the picture would read back opaque and no longer match.
            c32.PixelSet(x, y, TBpp32{0x01000000u * static_cast<uint32_t>(x * 50) + 0x10203u * (y + 1)});
            c8.PixelSet(x, y, TBpp8{static_cast<uint8_t>(x * 60 + y)});
        }
        for (int x = 0; x < 13; ++x) c1.PixelSet(x, y, TBpp1{static_cast<uint8_t>((x * 7 + y) % 3 == 0)});
    }
    CPackedDib d32, d8, d1;
    ASSERT_TRUE(d32.Create(5, 3, 32, TDibPalette::None));
    ASSERT_TRUE(d8.Create(5, 3, 8, TDibPalette::DensityRamp));
    ASSERT_TRUE(d1.Create(13, 3, 1, TDibPalette::BlackWhite));
    for (int y = 0; y < 3; ++y) {
        DibPutRow32(d32.Row(y), c32.PixelAddressNC(0, y), 5);
        DibPutRow8(d8.Row(y), c8.PixelAddressNC(0, y), 5);
        DibPutRow1(d1.Row(y), reinterpret_cast<const uint8_t*>(c1.PixelAddressY(y)), 13);
    }
    CImage32 r32(5, 3);
    CImage8 r8(5, 3);
    CImage1 r1(13, 3);
    CDIB(d32.Data(), d32.Size()).Blt(&r32);
    CDIB(d8.Data(), d8.Size()).Blt(&r8);
    CDIB(d1.Data(), d1.Size()).Blt(&r1);
    EXPECT_TRUE(r32.IsSame(&c32));
    EXPECT_TRUE(r8.IsSame(&c8));
    // Compares the 13 real pixels of a row one by one, which leaves out the three spare bits in
    // its second byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x) EXPECT_EQ(r1.PixelGet(x, y), c1.PixelGet(x, y)) << x << "," << y;
}

TEST(DibRead, CopiesOnlyTheAreaImageAndBitmapShare) {
    DibSpec s;
    s.width = 2;
    s.height = 2;
    s.bits = Rows32(false);
    const std::vector<uint8_t> bytes = BuildDib(s);
    CDIB dib(bytes.data(), bytes.size());
    CImage32 big(4, 3);
    big.Fill(TBpp32{0x12345678});
    dib.Blt(&big);
    // The rows are turned by the bitmap's height, not the image's. The picture sits at the top
    // left of the larger image and its bottom row lands in image row 1, not row 2.
    EXPECT_EQ(big.PixelGet(1, 1).c, 0xFFAABBCCu);
    EXPECT_EQ(big.PixelGet(2, 0).c, 0x12345678u) << "outside the bitmap nothing is read or written";
    EXPECT_EQ(big.PixelGet(0, 2).c, 0x12345678u);

    // 1 bit into a wider image: the pixels past the bitmap in its last byte stay as they were.
    DibSpec b;
    b.width = 3;
    b.height = 1;
    b.bitCount = 1;
    b.palette = {0, 0xFFFFFF};
    b.bits = {0x00, 0, 0, 0};  // three ink pixels (and five more bits of index 0 past the width)
    const std::vector<uint8_t> one = BuildDib(b);
    CImage1 wide(12, 1);
    wide.Fill(false);
    CDIB(one.data(), one.size()).Blt(&wide);
    // PixelGet8 returns eight pixels at once with the leftmost in the lowest bit, so three ink
    // pixels are 0x07. Copying the whole byte would have given 0xFF, since the five bits past the
    // width are index 0 as well.
    EXPECT_EQ(wide.PixelGet8(0, 0).c, 0x07);
    EXPECT_EQ(wide.PixelGet(11, 0).c, 0);

    CImage8 wrongKind(2, 2);
    wrongKind.Fill(TBpp8{9});
    dib.Blt(&wrongKind);
    EXPECT_TRUE(wrongKind.IsFlat(TBpp8{9})) << "another depth leaves the image alone";
}

// Hostile DIBs: each must be refused with a message, before any pixel is read.
TEST(DibRead, RefusesHostileDibs) {
    // The valid block every case starts from is 56 bytes: a 40-byte header, two palette entries of
    // 4 bytes and two rows of 4. The helpers below each spoil one field or cut the end, so a
    // refusal can be traced to that one change.
    auto good = [] {
        DibSpec s;
        s.width = 2;
        s.height = 2;
        s.bitCount = 8;
        s.clrUsed = 2;
        s.palette = {0, 0xFFFFFF};
        s.bits = std::vector<uint8_t>(8, 1);
        return BuildDib(s);
    };
    // The offsets used with this helper and the next are header fields: 0 is the header size, 4
    // the width, 8 the height, 14 the bit count, 16 the compression and 32 the palette count.
    auto with32 = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> d = good();
        testing::Put32(d, at, v);
        return d;
    };
    auto with16 = [&](size_t at, uint16_t v) {
        std::vector<uint8_t> d = good();
        testing::Put16(d, at, v);
        return d;
    };
    auto cut = [&](size_t n) {
        std::vector<uint8_t> d = good();
        d.resize(n);
        return d;
    };
    // Several cases sit right at a limit: 39 bytes is one short of the header, 55 is one short of
    // the last row, and 32761 is one past the largest side. The height 0x80000000 has no positive
    // counterpart in 32 bits, so it cannot simply be negated as other top-down heights are. A
    // palette count of 200 would need 800 bytes where 16 follow the header.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {40, 0, 0}},
        {"truncated header", cut(39)},
        {"header size too small", with32(0, 8)},
        {"header size between known ones", with32(0, 44)},
        {"header size huge", with32(0, 0x7FFFFFFF)},
        {"header size past the block", with32(0, 124)},
        {"zero width", with32(4, 0)},
        {"negative width", with32(4, static_cast<uint32_t>(-2))},
        {"huge width", with32(4, 32761)},
        {"zero height", with32(8, 0)},
        {"huge height", with32(8, 40000)},
        {"huge top-down height", with32(8, static_cast<uint32_t>(-32761))},
        {"most negative height", with32(8, 0x80000000u)},
        {"zero bit count", with16(14, 0)},
        {"bit count 2", with16(14, 2)},
        {"bit count 64", with16(14, 64)},
        {"run-length compression", with32(16, 1)},
        {"bit fields on 8 bits", with32(16, kBiBitfields)},
        {"PNG compression", with32(16, 5)},
        {"palette count past the end", with32(32, 200)},
        {"palette cut short", cut(40 + 5)},
        {"pixel bytes short", cut(40 + 8 + 7)},
        {"no pixel bytes", cut(40 + 8)},
    };
    for (const Case& c : cases) {
        CDIB dib(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(dib.IsValid()) << c.name;
        EXPECT_FALSE(dib.Error().empty()) << c.name;
        // The image has the size and depth the good DIB would fill, so a Blt that went ahead after
        // a refusal would change the 77s.
        CImage8 img(2, 2);
        img.Fill(TBpp8{77});
        dib.Blt(&img);
        EXPECT_TRUE(img.IsFlat(TBpp8{77})) << c.name;
    }
    // Without this check the table would prove little, since a flaw in the shared starting block
    // would make every case fail for the wrong reason.
    const std::vector<uint8_t> ok = good();
    EXPECT_TRUE(CDIB(ok.data(), ok.size()).IsValid()) << "the base case itself is fine";

    // Bit fields whose masks lie past the end, and a 16-bit DIB that is one row short.
    DibSpec s;
    s.bitCount = 16;
    s.compression = kBiBitfields;
    std::vector<uint8_t> bytes = BuildDib(s);
    EXPECT_FALSE(CDIB(bytes.data(), bytes.size()).IsValid()) << "masks missing";
    s.compression = kBiRgb;
    s.height = 3;
    s.bits = std::vector<uint8_t>(8, 0);
    bytes = BuildDib(s);
    // One 16-bit pixel is padded to a 4-byte row, so three rows need 12 bytes and only 8 are
    // given.
    EXPECT_FALSE(CDIB(bytes.data(), bytes.size()).IsValid()) << "a row short";
}

// A bitmap file puts 14 bytes before the DIB: the letters BM, the file size at offset 2 and the
// position of the pixels at offset 10. That position is what the reader has to follow, because it
// may lie further on than the header and palette alone would place it.
TEST(DibFile, ReadsABitmapFileAndHonoursItsPixelOffset) {
    DibSpec s;
    s.width = 1;
    s.height = 1;
    s.bitCount = 24;
    s.bits = {1, 2, 3, 0};
    const std::vector<uint8_t> dib = BuildDib(s);
    std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), dib.begin(), dib.begin() + 40);
    file.insert(file.end(), {0xEE, 0xEE});  // a gap before the rows, as some writers leave
    file.insert(file.end(), dib.begin() + 40, dib.end());
    testing::Put32(file, 2, static_cast<uint32_t>(file.size()));
    // Counts the file header, the DIB header and the two-byte gap, so the rows start at 56.
    // Reading at 54 instead would put the 0xEE bytes into the colour.
    testing::Put32(file, 10, 14 + 40 + 2);
    CHBitmap bitmap(file.data(), file.size());
    ASSERT_TRUE(bitmap.IsValid()) << bitmap.Error();
    CImage32 img(1, 1);
    bitmap.Blt(&img);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF030201u);

    testing::Put32(file, 10, 0xFFFFFFF0u);
    EXPECT_FALSE(CHBitmap(file.data(), file.size()).IsValid()) << "pixel offset past the end";
    // The headers end at 54, so a position of 20 would make the reader take header bytes for
    // pixels.
    testing::Put32(file, 10, 20);
    EXPECT_FALSE(CHBitmap(file.data(), file.size()).IsValid()) << "pixel offset inside the header";
    file[0] = 'X';
    EXPECT_FALSE(CHBitmap(file.data(), file.size()).IsValid());
    EXPECT_FALSE(CHBitmap(u"/nonexistent/pimola.bmp").IsValid());
}

// ---- CImageWin ----

TEST(ImageWin, OneBitPasteFlipsRowsWithoutInverting) {
    // Row takes picture rows here too, with the leftmost pixel in the highest bit. Paste turns the
    // bit order but keeps the values, so a white pixel, index 1, becomes 1 in the image. CDIB does
    // the opposite and makes index 0 the ink.
    CImageWin win;
    ASSERT_TRUE(win.Create1(33, 2));
    EXPECT_EQ(win.RowBytes(), 8);
    const uint8_t* p = win.PackedDib().Data();
    ExpectHeader(p, 33, 2, 1, 16, 2);
    EXPECT_EQ(p[44], 255) << "entry 1 white";
    win.Row(0)[0] = 0x80;  // picture row 0 (stored row 1), leftmost pixel white
    win.Row(1)[4] = 0x80;  // picture row 1, pixel 32
    CImage1 img;
    // The image starts without a size, and the 1-bit Paste gives it the bitmap's 33 x 2.
    win.Paste(&img);
    ASSERT_EQ(img.width, 33);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.PixelGet(0, 0).c, 1);
    EXPECT_EQ(img.PixelGet(1, 0).c, 0);
    EXPECT_EQ(img.PixelGet(32, 1).c, 1);
    EXPECT_EQ(img.PixelGet(0, 1).c, 0);
    // The pointer was taken before the rows were written, so this also shows that Row writes
    // straight into the packed DIB. The offset is the header, the two palette entries and one
    // stored row of 8 bytes.
    EXPECT_EQ(p[40 + 8 + 8], 0x80) << "stored row 1 is picture row 0";
}

TEST(ImageWin, EightAndTwentyFourBitPaste) {
    CImageWin win8;
    ASSERT_TRUE(win8.Create8(3, 2));
    EXPECT_EQ(win8.PackedDib().Data()[40 + 4 * 200], 200) << "grey ramp";
    win8.Row(1)[2] = 42;
    CImage8 img8(3, 2);
    img8.Fill(TBpp8{0});
    win8.Paste(&img8);
    // The value 42 arrives unchanged. Paste copies the stored byte as it is and does not turn it
    // into a density through the palette, as CDIB would.
    EXPECT_EQ(img8.PixelGet(2, 1).c, 42);

    CImageWin win24;
    ASSERT_TRUE(win24.Create24(2, 2));
    // Two 24-bit pixels need 6 bytes and are padded to 8, so two rows take 16; there is no palette
    // at this depth.
    EXPECT_EQ(win24.PackedDib().Size(), 40u + 16u);
    // Three bytes into the row is the second pixel, written blue, green, red.
    uint8_t* px = win24.Row(0) + 3;
    px[0] = 1, px[1] = 2, px[2] = 3;
    CImage32 img32(2, 2);
    win24.Paste(&img32);
    EXPECT_EQ(img32.PixelGet(1, 0).c, 0xFF030201u);
    // Nothing was written to this pixel, so a new bitmap starts out black, and 24-bit pixels
    // always arrive opaque.
    EXPECT_EQ(img32.PixelGet(0, 1).c, 0xFF000000u);

    CImage32 tiny(1, 1);
    win24.Paste(&tiny);  // smaller than the bitmap: only the shared area
    EXPECT_EQ(tiny.PixelGet(0, 0).c, 0xFF000000u);
    win8.Paste(&img32);  // wrong depth: nothing
    EXPECT_EQ(img32.PixelGet(1, 0).c, 0xFF030201u);

    CImageWin bad;
    EXPECT_FALSE(bad.Create8(0, 3));
    EXPECT_FALSE(bad.IsCreated());
}

// ---- Bitmap resources and surfaces ----

class FakeBitmapServices : public BitmapServices {
public:
    // Knows a single resource, 7, and refuses other ids so that a test can see the failure passed
    // on. The pixels are blue 0x10, green 0x20, red 0x30 with a fourth byte of 0, which lets the
    // test tell that the loader makes them opaque. Rows are reached through the stride rather than
    // the width.
    bool LoadBitmapResource(HINSTANCE, uint16_t id, int width, int height, uint8_t* pixels, int stride) override {
        if (id != 7) return false;
        lastWidth = width;
        lastHeight = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) std::memcpy(pixels + y * stride + 4 * x, "\x10\x20\x30\x00", 4);
        return true;
    }
    // Fills each row with its own number, fourth byte included, so that a test can see both the
    // row order and that the alpha is replaced.
    bool CaptureSurface(HDC, int width, int height, uint8_t* pixels, int stride) override {
        lastWidth = width;
        lastHeight = height;
        for (int y = 0; y < height; ++y) std::memset(pixels + y * stride, y, static_cast<size_t>(4 * width));
        return true;
    }
    // The size of the last request, which shows what the loader asked for.
    int lastWidth = 0;
    int lastHeight = 0;
};

// With no services installed both calls fail, but they leave different results. LoadResource does
// not touch the image, while GetDCImage has already given it the requested size and therefore
// clears it to opaque black.
TEST(BitmapResource, HeadlessFailsCleanly) {
    CImage32 img(3, 2);
    img.Fill(TBpp32{0x11223344});
    EXPECT_FALSE(LoadResource(&img, nullptr, 7));
    EXPECT_TRUE(img.IsFlat(TBpp32{0x11223344})) << "untouched";
    EXPECT_FALSE(GetDCImage(&img, nullptr, 4, 5));
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 5);
    EXPECT_TRUE(img.IsFlat(TBpp32{0xFF000000})) << "opaque black, not stale memory";
}

TEST(BitmapResource, InstalledServicesFillTheImageOpaque) {
    // Declared before the scope object so that it is still alive when the scope ends and the
    // services are taken out again.
    FakeBitmapServices fake;
    ScopedBitmapServices scope(&fake);
    CImage32 img(6, 4);
    ASSERT_TRUE(LoadResource(&img, nullptr, 7));
    EXPECT_EQ(fake.lastWidth, 6) << "scaled to the image's size";
    EXPECT_EQ(fake.lastHeight, 4);
    EXPECT_TRUE(img.IsFlat(TBpp32{0xFF302010}));
    EXPECT_FALSE(LoadResource(&img, nullptr, 8));

    // The image goes from 6 x 4 to the requested 3 x 2 before the capture. Row 1 is filled with
    // 0x01 bytes and reads as 0xFF010101: the colours are kept and the alpha of 1 is raised to
    // 0xFF.
    ASSERT_TRUE(GetDCImage(&img, nullptr, 3, 2));
    EXPECT_EQ(fake.lastWidth, 3);
    EXPECT_EQ(img.PixelGet(2, 1).c, 0xFF010101u);
    EXPECT_EQ(img.PixelGet(0, 0).c, 0xFF000000u);
}

}  // namespace
}  // namespace vuvo
