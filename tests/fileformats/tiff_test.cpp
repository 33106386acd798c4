// TIFF: the writers' tags and samples read back with libtiff, and the reader on files libtiff writes here
// (orientations, alpha, hostile sizes). Variants made by other programs are in the interop tests.
#include <gtest/gtest.h>
#include <tiffio.h>

#include "fileformats/image_auto.h"
#include "fileformats/tiff_codec.h"
#include "tests/fileformats/test_files.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

using TiffTest = FormatTest;

struct Tags {
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t spp = 0, bps = 0, photometric = 0, compression = 0, planar = 0, fill = 0, unit = 0;
    float xres = 0, yres = 0;
    std::string software;
    Bytes firstRow;
};

Tags ReadTags(const std::string& path) {
    Tags t;
    TIFF* tif = TIFFOpen(path.c_str(), "rc");  // no strip chopping: the stored rows per strip
    if (!tif) return t;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &t.rowsPerStrip);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.spp);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &t.bps);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &t.compression);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &t.planar);
    TIFFGetField(tif, TIFFTAG_FILLORDER, &t.fill);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &t.unit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &t.xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &t.yres);
    char* software = nullptr;
    if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &software)) t.software = software;
    t.firstRow.resize(TIFFScanlineSize(tif));
    TIFFReadScanline(tif, t.firstRow.data(), 0, 0);
    TIFFClose(tif);
    return t;
}

TEST_F(TiffTest, WritersTagsAndSamples) {
    CImageTile32 colour;
    colour.Resize(300, 200);
    colour.TileAlloc(0, 0)->PixelSetNC(0, 0, Bpp32(0xFF102030));
    colour.Tile(0, 0)->PixelSetNC(1, 0, Bpp32(0x00FFFFFF));
    ASSERT_TRUE(SaveTiff24(colour, 350, Wide("c.tif"), nullptr));
    CImageTile8 grey;
    grey.Resize(300, 200);
    grey.TileAlloc(0, 0)->PixelSetNC(0, 0, Bpp8(255));
    grey.Tile(0, 0)->PixelSetNC(1, 0, Bpp8(40));
    ASSERT_TRUE(SaveTiff8(grey, 350, Wide("g.tif"), nullptr));
    CImageTile1 bits;
    bits.Resize(300, 200);
    for (int x : {0, 2, 3}) bits.TileAlloc(0, 0)->PixelSet(x, 0, Bpp1(1));
    ASSERT_TRUE(SaveTiff1(bits, 600, Wide("b.tif"), nullptr));

    struct Case {
        const char* file;
        uint16_t spp, bps, photometric;
        float dpi;
        uint32_t rowsPerStrip;
        Bytes firstBytes;
    } cases[] = {
        {"c.tif", 3, 8, PHOTOMETRIC_RGB, 350, 65536 / 900, {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"g.tif", 1, 8, PHOTOMETRIC_MINISBLACK, 350, 200, {0x00, 215, 255}},
        {"b.tif", 1, 1, PHOTOMETRIC_MINISWHITE, 600, 200, {0xB0, 0x00}},
    };
    for (const Case& c : cases) {
        const Bytes raw = Read(c.file);
        ASSERT_GT(raw.size(), 8u) << c.file;
        EXPECT_EQ(raw[0], 'I') << c.file;
        EXPECT_EQ(raw[1], 'I') << c.file;
        const Tags t = ReadTags(Native(c.file));
        EXPECT_EQ(t.width, 300u) << c.file;
        EXPECT_EQ(t.height, 200u) << c.file;
        EXPECT_EQ(t.spp, c.spp) << c.file;
        EXPECT_EQ(t.bps, c.bps) << c.file;
        EXPECT_EQ(t.photometric, c.photometric) << c.file;
        EXPECT_EQ(t.compression, COMPRESSION_NONE) << c.file;
        EXPECT_EQ(t.planar, PLANARCONFIG_CONTIG) << c.file;
        EXPECT_EQ(t.fill, FILLORDER_MSB2LSB) << c.file;
        EXPECT_EQ(t.unit, RESUNIT_INCH) << c.file;
        EXPECT_EQ(t.xres, c.dpi) << c.file;
        EXPECT_EQ(t.yres, c.dpi) << c.file;
        EXPECT_EQ(t.rowsPerStrip, c.rowsPerStrip) << c.file;
        EXPECT_EQ(t.software, "pimola+") << c.file;
        EXPECT_EQ(Bytes(t.firstRow.begin(), t.firstRow.begin() + c.firstBytes.size()), c.firstBytes) << c.file;
    }

    // And each reads back into the image of its kind.
    CImageTile32 c32;
    CImageTile8 c8;
    CImageTile1 c1;
    int dpi = 0, depth = 0;
    ASSERT_TRUE(OpenTiff(&c32, &c8, &c1, &dpi, &depth, Wide("g.tif"), nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, 350);
    EXPECT_EQ(c8.PixelGet(0, 0).c, 255);
    EXPECT_EQ(c8.PixelGet(1, 0).c, 40);
    ASSERT_TRUE(OpenTiff(&c32, &c8, &c1, &dpi, &depth, Wide("b.tif"), nullptr));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(c1.PixelGet(2, 0).c, 1);
    EXPECT_EQ(c1.PixelGet(1, 0).c, 0);
    ASSERT_TRUE(OpenTiff(&c32, &c8, &c1, &dpi, &depth, Wide("c.tif"), nullptr));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(c32.PixelGet(0, 0), Bpp32(0xFF102030));
    EXPECT_EQ(c32.PixelGet(299, 199), Bpp32(0xFFFFFFFF));  // transparent: over white
    // The kind's image must be given.
    EXPECT_FALSE(OpenTiff(&c32, nullptr, nullptr, &dpi, &depth, Wide("b.tif"), nullptr));
}

// Writes a small file with libtiff: spp samples of bps bits, the given photometric, extra samples and
// orientation, rows as given.
void WriteTiff(const std::string& path, uint32_t w, uint32_t h, uint16_t spp, uint16_t bps, uint16_t photometric,
               const Bytes& pixels, uint16_t orientation = ORIENTATION_TOPLEFT, uint16_t extra = 0) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    if (extra) {
        uint16_t kinds[1] = {extra};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, kinds);
    }
    const size_t line = pixels.size() / h;
    for (uint32_t y = 0; y < h; ++y) TIFFWriteScanline(tif, const_cast<uint8_t*>(pixels.data() + y * line), y, 0);
    TIFFClose(tif);
}

TEST_F(TiffTest, ReaderKindsAndOrientations) {
    // Grey stored bottom-up goes through the RGBA path and still comes out the right way up.
    WriteTiff(Native("bl.tif"), 2, 2, 1, 8, PHOTOMETRIC_MINISBLACK, {10, 20, 30, 40}, ORIENTATION_BOTLEFT);
    CImage8 grey;
    int depth = 0, dpi = 0;
    ASSERT_TRUE(OpenTiff(nullptr, &grey, nullptr, &dpi, &depth, Wide("bl.tif"), nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(grey.PixelGet(0, 0).c, 255 - 30);
    EXPECT_EQ(grey.PixelGet(1, 1).c, 255 - 20);

    // 4-bit MinIsWhite: 0 is white.
    WriteTiff(Native("w4.tif"), 2, 1, 1, 4, PHOTOMETRIC_MINISWHITE, {0x0F});
    ASSERT_TRUE(OpenTiff(nullptr, &grey, nullptr, &dpi, &depth, Wide("w4.tif"), nullptr));
    EXPECT_EQ(grey.PixelGet(0, 0).c, 0);
    EXPECT_EQ(grey.PixelGet(1, 0).c, 255);

    // Unassociated alpha comes back straight, within 1.
    WriteTiff(Native("ua.tif"), 2, 1, 4, 8, PHOTOMETRIC_RGB, {200, 100, 50, 128, 10, 20, 30, 255},
              ORIENTATION_TOPLEFT, EXTRASAMPLE_UNASSALPHA);
    CImage32 colour;
    ASSERT_TRUE(OpenTiff(&colour, nullptr, nullptr, &dpi, &depth, Wide("ua.tif"), nullptr));
    EXPECT_EQ(depth, 24);
    const TBpp32 p = colour.PixelGet(0, 0);
    EXPECT_EQ(p.A(), 128);
    EXPECT_NEAR(p.R(), 200, 1);
    EXPECT_NEAR(p.G(), 100, 1);
    EXPECT_NEAR(p.B(), 50, 1);
    EXPECT_EQ(colour.PixelGet(1, 0), Bpp32(0xFF0A141E));

    // Through the automatic loader a bilevel file becomes black on white.
    WriteTiff(Native("b.tif"), 3, 1, 1, 1, PHOTOMETRIC_MINISWHITE, {0x80});
    int bits = 0;
    ASSERT_TRUE(LoadImageAuto(&colour, Wide("b.tif"), u"TIF", &dpi, &bits));
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(colour.PixelGet(0, 0), Bpp32(0xFF000000));
    EXPECT_EQ(colour.PixelGet(1, 0), Bpp32(0xFFFFFFFF));
}

TEST_F(TiffTest, HostileFilesAreRefused) {
    WriteTiff(Native("ok.tif"), 64, 64, 3, 8, PHOTOMETRIC_RGB, Bytes(64 * 64 * 3, 7));
    const Bytes good = Read("ok.tif");
    // Our own writer puts the directory at the end: cutting the file loses the directory or the rows.
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + good.size() / 2),
        Bytes(good.begin(), good.begin() + 8),
        Bytes{'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F},
        Bytes{},
    };
    int i = 0;
    for (const Bytes& file : cases) {
        Write("h.tif", file);
        CImage32 image;
        EXPECT_FALSE(LoadImageAuto(&image, Wide("h.tif"), u".tiff")) << "case " << i++;
    }
    WriteTiff(Native("wide.tif"), 40000, 1, 1, 1, PHOTOMETRIC_MINISWHITE, Bytes(5000, 0));
    CImage32 image;
    EXPECT_FALSE(LoadImageAuto(&image, Wide("wide.tif"), u".tif"));
}

}  // namespace
}  // namespace vuvo::test
