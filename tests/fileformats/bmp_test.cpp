// Bitmap files: the bytes our writers produce, the header check, the simple readers and the general
// decoder on hand-made fixtures.
#include <gtest/gtest.h>

#include "core/pixel/pixel.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "tests/fileformats/test_files.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

// A bitmap file: file header, an information header of headerSize bytes (12: core header), optional
// masks, the palette (entries 0x00RRGGBB) and the pixel bytes as given.
struct BmpSpec {
    // The value 12 selects the core header, with 16-bit sizes and three-byte palette entries;
    // other values get the fields of the 40-byte header.
    int headerSize = 40;
    int width = 1;
    // A negative height marks a picture stored from the top row down. Positive heights store the
    // bottom row first.
    int height = 1;
    int bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette{};
    // Written as given and not taken from palette.size(). Left at 0, it makes a reader assume the
    // full palette for the depth, 256 entries at 8 bits.
    uint32_t clrUsed = 0;
    std::vector<uint32_t> masks{};
    // The bytes go into the file unchanged, so each case has to supply the row order and the
    // padding to four bytes itself, or leave them out to build a broken file.
    Bytes pixels{};
    int ppm = 0;
};

// Builds the file in memory in the order header, masks, palette, pixels. Nothing is checked,
// because the refusal tests need files that contradict themselves.
Bytes MakeBmp(const BmpSpec& s) {
    const int entryBytes = s.headerSize == 12 ? 3 : 4;
    // The start of the pixels follows from the parts before them. A 40-byte header without a
    // palette gives 14 + 40 = 54, with 256 entries 54 + 1024 = 1078, and a core header with 256
    // three-byte entries 14 + 12 + 768 = 794.
    const uint32_t offset = 14 + s.headerSize + 4 * static_cast<uint32_t>(s.masks.size()) +
                            entryBytes * static_cast<uint32_t>(s.palette.size());
    Bytes b{'B', 'M'};
    Put32(b, offset + static_cast<uint32_t>(s.pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, s.headerSize);
    if (s.headerSize == 12) {
        Put16(b, s.width);
        Put16(b, s.height);
        Put16(b, 1);
        Put16(b, s.bits);
    } else {
        Put32(b, s.width);
        // The cast keeps the bit pattern of a negative height: -2 is written as 0xFFFFFFFE, which
        // a reader takes as a signed number again.
        Put32(b, static_cast<uint32_t>(s.height));
        Put16(b, 1);
        Put16(b, s.bits);
        Put32(b, s.compression);
        Put32(b, static_cast<uint32_t>(s.pixels.size()));
        Put32(b, s.ppm);
        Put32(b, s.ppm);
        Put32(b, s.clrUsed);
        Put32(b, 0);
        while (b.size() < 14u + s.headerSize) b.push_back(0);
    }
    for (uint32_t m : s.masks) Put32(b, m);
    for (uint32_t c : s.palette) {
        // Palette entries are stored blue, green, red, so the low byte of 0x00RRGGBB goes first.
        // The fourth byte exists only outside the core header.
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c >> 16));
        if (entryBytes == 4) b.push_back(0);
    }
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

std::vector<uint32_t> GreyRamp() {
    std::vector<uint32_t> p;
    // Multiplying by 0x010101 puts the same value into red, green and blue, so entry 200 is
    // 0xC8C8C8.
    for (uint32_t k = 0; k < 256; ++k) p.push_back(k * 0x010101u);
    return p;
}

using BmpTest = FormatTest;

TEST_F(BmpTest, Writer24BytesAndReadBack) {
    CImageTile32 image;
    image.Resize(2, 2);
    // TileAlloc creates the tile; the following lines can use Tile because all four pixels share
    // it.
    image.TileAlloc(0, 0)->PixelSetNC(0, 0, Bpp32(0xFF102030));
    image.Tile(0, 0)->PixelSetNC(1, 0, Bpp32(0xFF405060));
    image.Tile(0, 0)->PixelSetNC(0, 1, Bpp32(0xFF708090));
    image.Tile(0, 0)->PixelSetNC(1, 1, Bpp32(0x00ABCDEF));  // transparent: white in the file
    ASSERT_TRUE(SaveBitmap24(image, Wide("a.bmp"), 350, nullptr));
    const Bytes b = Read("a.bmp");
    // A row of two pixels has 6 bytes and is padded to 8, so the file is 54 + 2 x 8 = 70 bytes
    // long.
    ASSERT_EQ(b.size(), 70u);
    EXPECT_EQ(Get32(b, 2), 70u);
    EXPECT_EQ(Get32(b, 10), 54u);
    EXPECT_EQ(Get32(b, 14), 40u);
    // The resolution is stored in pixels per metre: 350 / 0.0254 = 13779.5, rounded to 13780.
    // Reading converts it back, 13780 x 0.0254 = 350.01, which gives 350 again.
    EXPECT_EQ(Get32(b, 38), 13780u);
    EXPECT_EQ(Get32(b, 42), 13780u);
    // Bottom row first: B, G, R per pixel and two padding bytes.
    const Bytes rows(b.begin() + 54, b.end());
    EXPECT_EQ(rows, (Bytes{0x90, 0x80, 0x70, 0xFF, 0xFF, 0xFF, 0, 0, 0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0}));

    CImageTile32 back;
    int dpi = 0;
    ASSERT_TRUE(OpenBitmap24(back, Wide("a.bmp"), &dpi, nullptr));
    EXPECT_EQ(dpi, 350);
    EXPECT_EQ(back.PixelGet(0, 0), Bpp32(0xFF102030));
    EXPECT_EQ(back.PixelGet(1, 0), Bpp32(0xFF405060));
    EXPECT_EQ(back.PixelGet(0, 1), Bpp32(0xFF708090));
    // The transparent pixel returns as opaque white, as a 24-bit file has no alpha to keep it.
    EXPECT_EQ(back.PixelGet(1, 1), Bpp32(0xFFFFFFFF));
}

TEST_F(BmpTest, Writer8BytesAndReadBack) {
    CImageTile8 image;
    image.Resize(3, 1);
    image.TileAlloc(0, 0)->PixelSetNC(1, 0, Bpp8(128));
    image.Tile(0, 0)->PixelSetNC(2, 0, Bpp8(255));
    ASSERT_TRUE(SaveBitmap8(image, Wide("a.bmp"), 72, nullptr));
    const Bytes b = Read("a.bmp");
    // The size is 14 + 40 bytes of headers, 256 x 4 of palette and one row of three pixels padded
    // to 4: 1082 in all.
    ASSERT_EQ(b.size(), 1082u);
    EXPECT_EQ(Get32(b, 10), 1078u);
    EXPECT_EQ(Get32(b, 46), 256u);
    for (uint32_t k : {0u, 1u, 127u, 255u}) EXPECT_EQ(Get32(b, 54 + 4 * k), k * 0x010101u) << k;
    // The image holds density, where 0 is white, while the file's palette runs from black to
    // white. Each value is therefore stored as 255 minus itself: 0, 128 and 255 become 255, 127
    // and 0. The last byte is padding.
    EXPECT_EQ(Bytes(b.begin() + 1078, b.end()), (Bytes{255, 127, 0, 0}));

    CImageTile8 back;
    int dpi = 0;
    ASSERT_TRUE(OpenBitmap8(back, Wide("a.bmp"), &dpi, nullptr));
    EXPECT_EQ(dpi, 72);
    EXPECT_EQ(back.PixelGet(0, 0).c, 0);
    EXPECT_EQ(back.PixelGet(1, 0).c, 128);
    EXPECT_EQ(back.PixelGet(2, 0).c, 255);
}

TEST_F(BmpTest, Writer1BytesAndReadBack) {
    // A width of 65 needs one pixel more than eight bytes can hold, which tests the ninth byte and
    // the padding of the row to 12.
    CImage1 image(65, 1);
    image.Fill(Bpp1(0));
    // Ink is stored as a 0 bit. Columns 0, 2 and 3 make the first byte 01001111, or 0x4F. Column
    // 64 is the top bit of the ninth byte, and the unused bits after it are 0 as well, so that
    // byte is 0x00.
    for (int x : {0, 2, 3, 64}) image.PixelSet(x, 0, Bpp1(1));
    ASSERT_TRUE(SaveBitmap1(image, Wide("a.bmp"), 600, nullptr));
    const Bytes b = Read("a.bmp");
    // Two palette entries put the pixels at 54 + 8 = 62, and the 12-byte row ends the file at 74.
    ASSERT_EQ(b.size(), 74u);
    EXPECT_EQ(Get32(b, 10), 62u);
    EXPECT_EQ(Get32(b, 54), 0x000000u);
    EXPECT_EQ(Get32(b, 58), 0xFFFFFFu);
    // Ink is index 0 (black), leftmost pixel in the top bit; the 12-byte row ends in zero padding.
    EXPECT_EQ(Bytes(b.begin() + 62, b.end()), (Bytes{0x4F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0, 0, 0}));

    CImageTile1 back;
    ASSERT_TRUE(OpenBitmap1(back, Wide("a.bmp"), nullptr, nullptr));
    for (int x = 0; x < 65; ++x) EXPECT_EQ(back.PixelGet(x, 0).c, (x == 0 || x == 2 || x == 3 || x == 64) ? 1 : 0) << x;
}

TEST_F(BmpTest, CheckBitmapHeaderTable) {
    std::vector<uint32_t> greyButLast = GreyRamp();
    greyButLast[255] = 0x0000FF;  // only the last of 256 implied entries is coloured
    // The header promises 256 entries, but the file is cut after 100 bytes of palette, which is
    // room for 25.
    Bytes cut = MakeBmp({.width = 1, .bits = 8, .palette = GreyRamp(), .clrUsed = 256, .pixels = {0, 0, 0, 0}});
    cut.resize(14 + 40 + 100);
    // Each case gives a file, whether the check accepts it, and the three values it reports. Two
    // refusals need care: "rows past the end" has 8 pixel bytes where two padded rows need 16,
    // while "width 40000" carries all of its 40000 x 3 = 120000 bytes, so it is the width that
    // gets it refused and not missing data.
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        int bits;
        bool compressed;
        // True when the palette contains an entry that is not grey. One such entry is enough, even
        // the last of 256.
        bool coloured;
    } cases[] = {
        {"rle8", MakeBmp({.width = 2, .bits = 8, .compression = 1, .palette = GreyRamp(), .pixels = {2, 0, 0, 1}}),
         false, 8, true, false},
        {"16-bit", MakeBmp({.width = 1, .bits = 16, .pixels = {0, 0, 0, 0}}), false, 16, false, false},
        {"one red entry",
         MakeBmp({.width = 1, .bits = 8, .palette = {0xFF0000}, .clrUsed = 1, .pixels = {0, 0, 0, 0}}), true, 8,
         false, true},
        {"256 implied entries",
         MakeBmp({.width = 1, .bits = 8, .palette = greyButLast, .pixels = {0, 0, 0, 0}}), true, 8, false, true},
        {"grey ramp", MakeBmp({.width = 1, .bits = 8, .palette = GreyRamp(), .pixels = {0, 0, 0, 0}}), true, 8,
         false, false},
        {"palette past the end", cut, false, 8, false, false},
        {"rows past the end", MakeBmp({.width = 2, .height = 2, .bits = 24, .pixels = Bytes(8)}), false, 24, false,
         false},
        {"width 40000", MakeBmp({.width = 40000, .bits = 24, .pixels = Bytes(120000)}), false, 24, false, false},
        {"1 bit", MakeBmp({.width = 9, .bits = 1, .palette = {0, 0xFFFFFF}, .pixels = Bytes(4)}), true, 1, false,
         false},
    };
    for (const Case& c : cases) {
        Write("c.bmp", c.file);
        // The start value of -1 matches no case, so the comparison shows that the depth is
        // reported for refused files too.
        int bits = -1;
        bool compressed = false, coloured = false;
        EXPECT_EQ(CheckBitmapHeader(Wide("c.bmp"), &bits, &compressed, &coloured), c.ok) << c.name;
        EXPECT_EQ(bits, c.bits) << c.name;
        EXPECT_EQ(compressed, c.compressed) << c.name;
        EXPECT_EQ(coloured, c.coloured) << c.name;
    }
    // Three bytes are not even a whole file header. The call also shows that the outputs may be
    // null.
    Write("c.bmp", Bytes{'B', 'M', 0});
    EXPECT_FALSE(CheckBitmapHeader(Wide("c.bmp"), nullptr, nullptr, nullptr));
}

TEST_F(BmpTest, SimpleReadersTakePalettesAsTheyCome) {
    // (white, black): index 1 is the darker colour, so it is the ink.
    Write("w.bmp", MakeBmp({.width = 4, .bits = 1, .palette = {0xFFFFFF, 0x000000}, .pixels = {0x50, 0, 0, 0}}));
    CImage1 bits;
    ASSERT_TRUE(OpenBitmap1(bits, Wide("w.bmp"), nullptr, nullptr));
    // The pixel byte 0x50 is 0101 in its top four bits, so columns 1 and 3 have index 1. That
    // entry is black in this palette, and they are read as ink.
    EXPECT_EQ(bits.PixelGet(0, 0).c, 0);
    EXPECT_EQ(bits.PixelGet(1, 0).c, 1);
    EXPECT_EQ(bits.PixelGet(2, 0).c, 0);
    EXPECT_EQ(bits.PixelGet(3, 0).c, 1);

    // 8 bits: density 255 - luminance of the entry, colour as the entry; an index past the palette reads entry 0.
    Write("p.bmp", MakeBmp({.width = 3, .bits = 8, .palette = {0x00FF00, 0xFF0000}, .clrUsed = 2, .pixels = {0, 1, 9, 0}}));
    CImage8 density;
    ASSERT_TRUE(OpenBitmap8(density, Wide("p.bmp"), nullptr, nullptr));
    EXPECT_EQ(density.PixelGet(0, 0).c, 255 - ARGB2Y(Bpp32(0xFF00FF00)));
    EXPECT_EQ(density.PixelGet(1, 0).c, 255 - ARGB2Y(Bpp32(0xFFFF0000)));
    EXPECT_EQ(density.PixelGet(2, 0).c, density.PixelGet(0, 0).c);
    CImage32 colour;
    // The same file read in colour keeps the palette entry and adds full alpha: index 1 gives
    // opaque red.
    ASSERT_TRUE(OpenBitmap8Color(colour, Wide("p.bmp"), nullptr, nullptr));
    EXPECT_EQ(colour.PixelGet(1, 0), Bpp32(0xFFFF0000));

    // Each simple reader takes only its own depth.
    CImage32 c32;
    EXPECT_FALSE(OpenBitmap24(c32, Wide("p.bmp"), nullptr, nullptr));
    EXPECT_FALSE(OpenBitmap1(bits, Wide("p.bmp"), nullptr, nullptr));
}

TEST_F(BmpTest, TiledReadKeepsFlatCellsAsFills) {
    // 300 x 130: three tile columns, two tile rows; one dark pixel in the middle cell of the top row.
    const int w = 300, h = 130;
    // At 8 bits, 300 pixels are 300 bytes, already a multiple of four, so the rows need no
    // padding.
    const int rowBytes = 300;
    Bytes pixels(static_cast<size_t>(rowBytes) * h, 0);
    // Rows are stored from the bottom, so picture row 5 is stored row 130 - 1 - 5 = 124, and the
    // byte lies at 124 x 300 + 200 = 37400.
    pixels[static_cast<size_t>(h - 1 - 5) * rowBytes + 200] = 1;  // picture row 5, column 200 (bottom-up)
    Write("f.bmp", MakeBmp({.width = w, .height = h, .bits = 8, .palette = {0xFFFFFF, 0x000000}, .clrUsed = 2,
                            .pixels = pixels}));
    CImageTile8 image;
    ASSERT_TRUE(OpenBitmap8(image, Wide("f.bmp"), nullptr, nullptr));
    // Counts the cells that have a tile of their own. Only the cell with the dark pixel may have
    // one, column 200 / 128 = 1 and row 5 / 128 = 0; the five flat cells are kept as fills.
    int tiles = 0;
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) tiles += image.Tile(c, r) != nullptr;
    EXPECT_EQ(tiles, 1);
    EXPECT_NE(image.Tile(1, 0), nullptr);
    EXPECT_EQ(image.PixelGet(200, 5).c, 255);
    EXPECT_EQ(image.PixelGet(201, 5).c, 0);
    // The last pixel of the picture lies in a cell without a tile, so its value comes from that
    // cell's fill.
    EXPECT_EQ(image.PixelGet(299, 129).c, 0);
}

// The general decoder, through LoadImageAuto.
TEST_F(BmpTest, GeneralDecoderFixtures) {
    const uint32_t A = 0xFF000000;
    std::vector<uint32_t> sixteen;
    // Gives each entry its own red and blue: entry k has red k x 17 and blue 255 - k, so entry 5
    // is 0x5500FA. A wrong index cannot pass as the right colour.
    for (uint32_t k = 0; k < 16; ++k) sixteen.push_back(k * 0x110000 + 0x0000FF - k);
    auto pal = [&](int k) { return Bpp32(A | sixteen[k]); };
    struct Case {
        const char* name;
        // In "rle4" the pair 4, 0x12 is a run of four pixels alternating between 1 and 2, and 0, 0
        // ends the bottom row. Then 0, 4 announces four literal pixels, 3 4 5 6, for the row
        // above. In "rle8 with a delta" two pixels of 5 are followed by 0, 2, 1, 1, a move of one
        // column right and one row up. The 7 lands at column 3 of the middle row, and pixels that
        // were never written stay transparent.
        Bytes file;
        int w, h;
        // The 5-6-5 values are shifted up without filling the low bits, so full red is 0xF8 and
        // full green 0xFC. For 32 bits the whole picture decides about alpha: if it is 0
        // everywhere, the pixels become opaque; if one pixel has another value, here 128, all
        // alpha values are kept, including the 0 of its neighbour.
        std::vector<TBpp32> pixels;  // top row first
        int bits;
    } cases[] = {
        {"rle4",
         MakeBmp({.width = 4, .height = 2, .bits = 4, .compression = 2, .palette = sixteen, .clrUsed = 16,
                  .pixels = {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1}}),
         4, 2, {pal(3), pal(4), pal(5), pal(6), pal(1), pal(2), pal(1), pal(2)}, 4},
        {"rle8 with a delta",
         MakeBmp({.width = 4, .height = 3, .bits = 8, .compression = 1, .palette = sixteen, .clrUsed = 16,
                  .pixels = {2, 5, 0, 2, 1, 1, 1, 7, 0, 1}}),
         4, 3, {Bpp32(0), Bpp32(0), Bpp32(0), Bpp32(0), Bpp32(0), Bpp32(0), Bpp32(0), pal(7), pal(5), pal(5),
                Bpp32(0), Bpp32(0)}, 8},
        {"5-6-5 bit fields",
         MakeBmp({.width = 2, .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
                  .pixels = {0x00, 0xF8, 0xE0, 0x07}}),
         2, 1, {Bpp32(0xFFF80000), Bpp32(0xFF00FC00)}, 16},
        {"32 bits, alpha 0 everywhere",
         MakeBmp({.width = 2, .bits = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}}), 2, 1,
         {Bpp32(0xFF030201), Bpp32(0xFF060504)}, 32},
        {"32 bits with alpha", MakeBmp({.width = 2, .bits = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 128}}), 2, 1,
         {Bpp32(0x00030201), Bpp32(0x80060504)}, 32},
        {"top-down 24 bits",
         MakeBmp({.width = 1, .height = -2, .bits = 24, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}}), 1, 2,
         {Bpp32(0xFF030201), Bpp32(0xFF060504)}, 24},
        {"core header, 8 bits",
         MakeBmp({.headerSize = 12, .width = 2, .bits = 8, .palette = GreyRamp(), .pixels = {10, 200, 0, 0}}), 2,
         1, {Bpp32(0xFF0A0A0A), Bpp32(0xFFC8C8C8)}, 8},
        {"1 bit", MakeBmp({.width = 3, .bits = 1, .palette = {0x112233, 0x445566}, .pixels = {0xA0, 0, 0, 0}}), 3,
         1, {Bpp32(0xFF445566), Bpp32(0xFF112233), Bpp32(0xFF445566)}, 1},
    };
    for (const Case& c : cases) {
        Write("g.bmp", c.file);
        CImage32 image;
        int dpi = 0, bits = 0;
        // The extension is in capitals here and in small letters in the refusal test, and either
        // spelling has to reach the bitmap decoder.
        ASSERT_TRUE(LoadImageAuto(&image, Wide("g.bmp"), u".BMP", &dpi, &bits)) << c.name;
        ASSERT_EQ(image.width, c.w) << c.name;
        ASSERT_EQ(image.height, c.h) << c.name;
        // The fixtures leave the resolution at 0, and the loader then reports 600.
        EXPECT_EQ(dpi, 600) << c.name;
        EXPECT_EQ(bits, c.bits) << c.name;
        for (int i = 0; i < c.w * c.h; ++i)
            EXPECT_EQ(image.PixelGet(i % c.w, i / c.w).c, c.pixels[i].c) << c.name << " pixel " << i;
    }
}

TEST_F(BmpTest, GeneralDecoderRefusals) {
    // Each file breaks one rule. The first run has three pixels in a picture two wide. The delta
    // 0, 5 moves five rows up in a picture of one row, and the pixel after it has no place to go.
    // The mask 0xF00F has a gap between its two groups of bits, so no single shift can extract the
    // value.
    const Bytes cases[] = {
        // An RLE8 run past the row's end.
        MakeBmp({.width = 2, .bits = 8, .compression = 1, .palette = GreyRamp(), .pixels = {3, 1, 0, 1}}),
        // A delta that leaves the picture, then a pixel.
        MakeBmp({.width = 2, .bits = 8, .compression = 1, .palette = GreyRamp(), .pixels = {0, 2, 0, 5, 1, 1, 0, 1}}),
        // An RLE stream without its end.
        MakeBmp({.width = 2, .bits = 8, .compression = 1, .palette = GreyRamp(), .pixels = {2, 1}}),
        // Compressed as JPEG.
        MakeBmp({.width = 1, .bits = 24, .compression = 4, .pixels = {0, 0, 0, 0}}),
        // Bit fields whose mask is not a run of bits.
        MakeBmp({.width = 1, .bits = 16, .compression = 3, .masks = {0xF00F, 0x07E0, 0x001F}, .pixels = {0, 0, 0, 0}}),
        // An unknown header size.
        MakeBmp({.headerSize = 20, .width = 1, .bits = 24, .pixels = {0, 0, 0, 0}}),
    };
    int i = 0;
    for (const Bytes& file : cases) {
        Write("r.bmp", file);
        CImage32 image;
        EXPECT_FALSE(LoadImageAuto(&image, Wide("r.bmp"), u".bmp")) << "case " << i++;
    }
}

}  // namespace
}  // namespace vuvo::test
