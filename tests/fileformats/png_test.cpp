// PNG: the decoder over colour types and depths on files written by libpng here, the writers' samples,
// hostile files, and a huge flat file read into a tiled image without its pixels in memory.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "fileformats/png_codec.h"
#include "tests/fileformats/test_files.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

// Describes one PNG to write. The defaults give a 2 x 1 grey image of 8 bits, so a case names only
// the fields in which it differs.
struct PngFixture {
    int width = 2;
    int height = 1;
    int colorType = 0;
    int depth = 8;
    bool interlaced = false;
    // Must hold height times the bytes of one row, because WritePng finds the row length by
    // division.
    Bytes rows{};                    // packed rows as stored, big-endian samples
    std::vector<png_color> palette{};  // type 3
    Bytes trnsAlpha{};               // type 3: alpha per entry
    bool trnsColour = false;         // types 0 and 2: the transparent colour
    png_color_16 trns{};
    // Pixels per metre for both directions; 0 writes no resolution chunk.
    int ppm = 0;
};

// Writes the fixture with libpng itself, so the decoder is tested on files that do not come from
// this program's own writers. Palette, transparency and resolution are set before png_write_info,
// which puts them ahead of the image data.
void WritePng(const std::string& path, const PngFixture& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (!s.trnsAlpha.empty())
        png_set_tRNS(png, info, s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()), nullptr);
    if (s.trnsColour) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&s.trns));
    if (s.ppm) png_set_pHYs(png, info, s.ppm, s.ppm, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    const size_t rowBytes = s.rows.size() / s.height;
    // For Adam7 this returns 7, and libpng expects the full set of rows in each pass, picking out
    // the pixels that belong to it.
    const int passes = s.interlaced ? png_set_interlace_handling(png) : 1;
    for (int p = 0; p < passes; ++p)
        for (int y = 0; y < s.height; ++y) png_write_row(png, s.rows.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

using PngTest = FormatTest;

TEST_F(PngTest, DecoderOverColourTypesAndDepths) {
    // Transparency is matched on all 16 bits although the output keeps only the high byte: grey
    // 0x1234 becomes 0x00121212, with alpha 0.
    png_color_16 grey16{};
    grey16.gray = 0x1234;
    png_color_16 rgb16{};
    rgb16.red = 0x0102;
    rgb16.green = 0x0304;
    rgb16.blue = 0x0506;
    struct Case {
        const char* name;
        PngFixture fixture;
        // 8 for grey of any depth, 24 for colour, and 32 once there is alpha, whether from a
        // channel, a palette or a transparent colour.
        int bpp;
        // ARGB values in row order. Small depths are stretched to the full range: 0x1B at 2 bits
        // holds 0, 1, 2, 3 and gives 00, 55, AA, FF.
        std::vector<uint32_t> colour;  // DecodePng32
        // Density is 255 minus grey, so 0x10 becomes 0xEF. A transparent grey does not change it:
        // 0x12 still gives 255 - 0x12. Only grey without an alpha channel is accepted.
        std::vector<int> density;      // DecodePng8 (empty: refused)
    } cases[] = {
        {"grey 1", {.width = 3, .depth = 1, .rows = {0xA0}}, 8, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, {0, 255, 0}},
        {"grey 2", {.width = 4, .depth = 2, .rows = {0x1B}}, 8, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF},
         {255, 170, 85, 0}},
        {"grey 4", {.width = 2, .depth = 4, .rows = {0x0F}}, 8, {0xFF000000, 0xFFFFFFFF}, {255, 0}},
        {"grey 8", {.width = 2, .rows = {0x10, 0xF0}}, 8, {0xFF101010, 0xFFF0F0F0}, {0xEF, 0x0F}},
        {"grey 16 with transparent grey",
         {.width = 2, .depth = 16, .rows = {0x12, 0x34, 0x80, 0x00}, .trnsColour = true, .trns = grey16}, 32,
         {0x00121212, 0xFF808080}, {255 - 0x12, 255 - 0x80}},
        {"rgb 16 with transparent colour",
         {.width = 2, .colorType = 2, .depth = 16,
          .rows = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00},
          .trnsColour = true, .trns = rgb16},
         32, {0x00010305, 0xFFFF8000}, {}},
        {"palette with alpha",
         {.width = 3, .colorType = 3, .rows = {0, 1, 2}, .palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
          .trnsAlpha = {0, 128}},
         32, {0x00FF0000, 0x8000FF00, 0xFF0000FF}, {}},
        {"grey with alpha", {.width = 2, .colorType = 4, .rows = {0x40, 0x80, 0xC0, 0xFF}}, 32,
         {0x80404040, 0xFFC0C0C0}, {}},
        {"rgba", {.width = 1, .colorType = 6, .rows = {1, 2, 3, 4}}, 32, {0x04010203}, {}},
        {"rgb interlaced",
         {.width = 3, .height = 3, .colorType = 2, .interlaced = true,
          .rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
         24,
         {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112, 0xFF131415, 0xFF161718,
          0xFF191A1B},
         {}},
    };
    for (const Case& c : cases) {
        WritePng(Native("t.png"), c.fixture);
        CPngDecoder decoder;
        ASSERT_TRUE(decoder.OpenFile(Wide("t.png"))) << c.name;
        EXPECT_EQ(decoder.Bpp(), c.bpp) << c.name;
        EXPECT_EQ(decoder.Width(), c.fixture.width) << c.name;
        CImageTile32 colour;
        // Both decodings run on a single OpenFile, so the first must leave the decoder able to
        // start again from the top row.
        ASSERT_TRUE(DecodePng32(decoder, colour, nullptr)) << c.name;
        // The index turns into x by remainder and y by division: entry 5 of the 3 x 3 case is
        // pixel (2, 1), 0xFF101112.
        for (size_t i = 0; i < c.colour.size(); ++i)
            EXPECT_EQ(colour.PixelGet(i % c.fixture.width, i / c.fixture.width).c, c.colour[i]) << c.name << " " << i;
        CImage8 density;
        EXPECT_EQ(DecodePng8(decoder, density, nullptr), !c.density.empty()) << c.name;
        for (size_t i = 0; i < c.density.size(); ++i)
            EXPECT_EQ(density.PixelGet(i % c.fixture.width, i / c.fixture.width).c, c.density[i]) << c.name << " " << i;
    }
}

TEST_F(PngTest, ResolutionFromPhys) {
    WritePng(Native("d.png"), {.rows = {0, 0}, .ppm = 11811});
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(Wide("d.png")));
    // 11811 * 0.0254 is 299.9994, so the result has to be rounded; cutting off the fraction would
    // give 299.
    EXPECT_EQ(decoder.Dpi(), 300);
    WritePng(Native("n.png"), {.rows = {0, 0}});
    ASSERT_TRUE(decoder.OpenFile(Wide("n.png")));
    // Without a resolution chunk the decoder reports 600. As the same decoder has just read 300,
    // this also shows that opening a file clears the earlier value.
    EXPECT_EQ(decoder.Dpi(), 600);
}

TEST_F(PngTest, WritersSamples) {
    CImageTile8 density;
    density.Resize(3, 1);
    // TileAlloc creates the tile, and the next line can then reach it through Tile. Pixel 0 is
    // never written and stays at density 0.
    density.TileAlloc(0, 0)->PixelSetNC(1, 0, Bpp8(255));
    density.Tile(0, 0)->PixelSetNC(2, 0, Bpp8(128));
    ASSERT_TRUE(SavePng8(Wide("g.png"), density, nullptr));
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(Wide("g.png")));
    EXPECT_EQ(decoder.ColorType(), 0);
    EXPECT_EQ(decoder.BitDepth(), 8);
    CImage32 grey;
    ASSERT_TRUE(DecodePng32(decoder, grey, nullptr));
    // Density is written as inverted grey: 0 becomes 255, 255 becomes 0 and 128 becomes 127.
    EXPECT_EQ(grey.PixelGet(0, 0).B(), 255);
    EXPECT_EQ(grey.PixelGet(1, 0).B(), 0);
    EXPECT_EQ(grey.PixelGet(2, 0).B(), 127);

    // A 9-pixel row with pixels 0, 2, 3 and 8 set stores 4F 00 (padding bits 0): the inflated image data is
    // the filter byte and those two bytes.
    CImage1 bits(9, 1);
    bits.Fill(Bpp1(0));
    // A set pixel is ink and is stored as a 0 bit. The first eight pixels give 0 1 0 0 1 1 1 1,
    // which is 4F, and the ninth gives a 0 followed by seven padding bits.
    for (int x : {0, 2, 3, 8}) bits.PixelSet(x, 0, Bpp1(1));
    ASSERT_TRUE(SavePng1(Wide("b.png"), bits, nullptr));
    const Bytes file = Read("b.png");
    // The 8-byte signature, the chunk's length and type, and the width and height take 24 bytes,
    // so the bit depth is at 24 and the colour type at 25.
    ASSERT_EQ(file[24], 1);  // bit depth
    ASSERT_EQ(file[25], 0);  // grey
    size_t at = 8;
    // Walks from chunk to chunk: 4 bytes of length, 4 of type, the data and 4 of CRC, hence 12
    // plus the length. The first byte is widened before the shift so that a large value cannot run
    // into the sign bit of an int.
    while (at + 8 <= file.size() && std::string(file.begin() + at + 4, file.begin() + at + 8) != "IDAT")
        at += 12 + ((size_t{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3]);
    // The walk ends past the file when there is no image data, and the reads below would then be
    // out of bounds.
    ASSERT_LT(at + 8, file.size());
    const uLong length = (uLong{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    // Larger than the 3 bytes expected, so surplus data shows up in rawLength instead of failing
    // the inflate for lack of room.
    Bytes raw(16);
    uLongf rawLength = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLength, file.data() + at + 8, length), Z_OK);
    ASSERT_EQ(rawLength, 3u);
    EXPECT_EQ(raw[1], 0x4F);
    EXPECT_EQ(raw[2], 0x00);

    // 32 and 24 bits: straight alpha kept; composited over white without it.
    CImage32 colour(2, 1);
    colour.PixelSetNC(0, 0, Bpp32(0x80FF0000));
    colour.PixelSetNC(1, 0, Bpp32(0xFF123456));
    ASSERT_TRUE(SavePng32(Wide("c.png"), colour, nullptr));
    ASSERT_TRUE(SavePng24(Wide("w.png"), colour, nullptr));
    CImage32 back;
    ASSERT_TRUE(decoder.OpenFile(Wide("c.png")) && DecodePng32(decoder, back, nullptr));
    EXPECT_EQ(back.PixelGet(0, 0), Bpp32(0x80FF0000));
    EXPECT_EQ(back.PixelGet(1, 0), Bpp32(0xFF123456));
    ASSERT_TRUE(decoder.OpenFile(Wide("w.png")) && DecodePng32(decoder, back, nullptr));
    EXPECT_EQ(decoder.Bpp(), 24);
    // Red at alpha 0x80 over white: red stays 255, while green and blue get 255 - 128 = 127, or
    // 7F.
    EXPECT_EQ(back.PixelGet(0, 0), Bpp32(0xFFFF7F7F));
    EXPECT_EQ(back.PixelGet(1, 0), Bpp32(0xFF123456));
}

// Each damaged file may be turned down either on opening or on decoding; what counts is that no
// image is reported as read.
TEST_F(PngTest, HostileFilesAreRefused) {
    Bytes good;
    {
        PngFixture s{.width = 64, .height = 64, .colorType = 2, .rows = Bytes(64 * 64 * 3)};
        for (size_t i = 0; i < s.rows.size(); ++i) s.rows[i] = static_cast<uint8_t>(i * 7);
        WritePng(Native("good.png"), s);
        good = Read("good.png");
    }
    Bytes cut(good.begin(), good.begin() + good.size() / 2);
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x40;  // inside the image data: its CRC no longer holds
    Bytes huge = good;
    // The width is the big-endian number in bytes 16 to 19. Byte 17 is already 0 in the 64-pixel
    // original, so the four bytes read 00 00 9C 40, which is 40000.
    huge[16] = 0;  // width 0x00008000... becomes 40000 wide: the header's CRC is fixed below
    huge[18] = 0x9C;
    huge[19] = 0x40;
    {
        // The CRC covers the chunk's type and its 13 data bytes, 17 bytes from offset 12, and
        // follows them at 29 to 32. With it recomputed, the header passes its check and the fault
        // is in the amount of data: 64 * 193 = 12352 bytes inflated, where a single row now needs
        // 120001.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, huge.data() + 12, 17));
        huge[29] = static_cast<uint8_t>(crc >> 24);
        huge[30] = static_cast<uint8_t>(crc >> 16);
        huge[31] = static_cast<uint8_t>(crc >> 8);
        huge[32] = static_cast<uint8_t>(crc);
    }
    const std::pair<const char*, Bytes> cases[] = {
        {"cut in half", cut}, {"crc broken", flipped}, {"40000 wide", huge}, {"not a png", Bytes{'B', 'M', 0, 0}},
        {"empty", Bytes{}},
    };
    for (const auto& [name, file] : cases) {
        Write("h.png", file);
        CPngDecoder decoder;
        CImageTile32 image;
        const bool opened = decoder.OpenFile(Wide("h.png"));
        // Decoding is tried only if the open succeeded.
        EXPECT_FALSE(opened && DecodePng32(decoder, image, nullptr)) << name;
    }
}

TEST_F(PngTest, HugeFlatFileBecomesFillsOnly) {
    // 30000 x 30000 at 1 bit, all white: a few hundred kilobytes on disk, 3.6 GB as 32-bit pixels.
    const int side = 30000;
    {
        // Written one row at a time, as WritePng would need all the packed rows in one buffer,
        // 3750 * 30000 = 112.5 million bytes.
        FILE* f = std::fopen(Native("big.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_write_info(png, info);
        // 30000 divides evenly by 8, so a row is 3750 full bytes with no padding bits.
        Bytes row(side / 8, 0xFF);
        for (int y = 0; y < side; ++y) png_write_row(png, row.data());
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    }
    CPngDecoder decoder;
    ASSERT_TRUE(decoder.OpenFile(Wide("big.png")));
    CImageTile8 image;
    ASSERT_TRUE(DecodePng8(decoder, image, nullptr));
    ASSERT_EQ(image.width, side);
    int tiles = 0;
    for (int r = 0; r < image.TilesY(); ++r)
        for (int c = 0; c < image.TilesX(); ++c) tiles += image.Tile(c, r) != nullptr;
    // White is density 0, so no cell needs pixels of its own. A decoder that allocated a tile for
    // each cell would hold 900 million bytes here.
    EXPECT_EQ(tiles, 0);
    EXPECT_EQ(image.PixelGet(side - 1, side - 1).c, 0);
}

// A colour picture of several bands and cells goes into the tiles a band at a time: the same pixels as the
// plain image's decoding, a tile only where a cell's pixels differ (a flat colour and the transparent
// corner become fill values), zeros past the right and bottom edges of the last cells.
TEST_F(PngTest, ColourBandsGoIntoTilesAsThePlainDecodingReadsThem) {
    // With cells of 128 pixels this makes three columns and three rows, the last column 44 pixels
    // wide and the last row 34 high.
    const int w = 300, h = 290;
    CImage32 picture(w, h);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps, so the noise is the same on every run. It also fills the
            // alpha byte, which brings many degrees of transparency into the comparison.
            seed = seed * 1664525u + 1013904223u;
            uint32_t c = seed;                         // noise: every cell of it differs
            if (x < 128 && y < 256) c = 0xFF3366CCu;   // two whole cells of one colour
            if (x >= 256 && y >= 128) c = 0;           // the partial right cells below the first band
            picture.PixelSetNC(x, y, TBpp32{c});
        }
    ASSERT_TRUE(SavePng32(Wide("bands.png"), picture, nullptr));
    CPngDecoder decoder;
    CImageTile32 tiled;
    CImage32 plain;
    // The same file is opened again for the second decoding, once into tiles and once into a plain
    // image.
    ASSERT_TRUE(decoder.OpenFile(Wide("bands.png")) && DecodePng32(decoder, tiled, nullptr));
    ASSERT_TRUE(decoder.OpenFile(Wide("bands.png")) && DecodePng32(decoder, plain, nullptr));
    ASSERT_EQ(tiled.width, w);
    ASSERT_EQ(tiled.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(tiled.PixelGet(x, y).c, plain.PixelGet(x, y).c) << x << ", " << y;
    for (int r = 0; r < tiled.TilesY(); ++r)
        for (int c = 0; c < tiled.TilesX(); ++c) {
            // Matches the two areas painted above: column 0 down to y 255, and column 2 from y 128
            // on. The second includes the corner cell, which is partial in both directions.
            const bool flat = (c == 0 && r < 2) || (c == 2 && r >= 1);
            EXPECT_EQ(tiled.Tile(c, r) == nullptr, flat) << "cell " << c << ", " << r;
        }
    // Cell 0, 1 is the lower of the two whole cells of one colour; its colour has to be kept as
    // the fill value, since it has no tile.
    EXPECT_EQ(tiled.FillValue(0, 1).c, 0xFF3366CCu);
    // The right cell of the first band holds 44 picture columns; its tile holds zeros beyond them.
    ASSERT_NE(tiled.Tile(2, 0), nullptr);
    // Column 127 of this tile would be picture column 383, well past the last one, 299.
    EXPECT_EQ(tiled.Tile(2, 0)->PixelGet(127, 5).c, 0u);
}

}  // namespace
}  // namespace vuvo::test
