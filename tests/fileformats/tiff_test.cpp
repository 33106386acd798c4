// TIFF: the writers' tags and samples read back with libtiff, and the reader on files libtiff writes here
// (orientations, alpha, hostile sizes). Variants made by other programs are in the interop tests.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "fileformats/image_auto.h"
#include "fileformats/row_sink.h"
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

// A file opened for writing with libtiff, its size and contiguous samples set; null when it cannot be made.
TIFF* OpenForWriting(const std::string& path, uint32_t w, uint32_t h, uint16_t spp, uint16_t bps, uint16_t photometric) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (tif == nullptr) return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    return tif;
}

// Writes a small file with libtiff: spp samples of bps bits, the given photometric, extra samples and
// orientation, rows as given.
void WriteTiff(const std::string& path, uint32_t w, uint32_t h, uint16_t spp, uint16_t bps, uint16_t photometric,
               const Bytes& pixels, uint16_t orientation = ORIENTATION_TOPLEFT, uint16_t extra = 0) {
    TIFF* tif = OpenForWriting(path, w, h, spp, bps, photometric);
    ASSERT_NE(tif, nullptr);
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

// ---- The direct paths for uncompressed files against the row-by-row paths ----

struct TiffPathTest : FormatTest {
    std::u16string WidePath(const std::string& name) const { return Wide(name); }
    Bytes ReadBytes(const std::string& name) const { return Read(name); }
};

// A small xorshift generator: the pictures repeat for a seed.
struct Noise {
    uint32_t s;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

// A picture of 128-pixel cells of five kinds: random pixels, one value (default or not), one value but
// for one pixel in the cell's last row, and one random row. Colour alpha is 0, 255 or anything.
template <class Image>
void Paint(Image& image, Noise& noise, int w, int h) {
    ASSERT_TRUE(image.Resize(w, h));
    for (int cy = 0; cy < h; cy += 128)
        for (int cx = 0; cx < w; cx += 128) {
            const uint32_t kind = noise.Next() % 5, value = noise.Next();
            const int lastRow = std::min(cy + 127, h - 1);
            for (int y = cy; y < std::min(cy + 128, h); ++y)
                for (int x = cx; x < std::min(cx + 128, w); ++x) {
                    uint32_t v = kind == 1 ? 0 : value;
                    if (kind == 0 || (kind == 3 && y == lastRow && x == w - 1) || (kind == 4 && y == cy + 1))
                        v = noise.Next();
                    if constexpr (std::is_same_v<Image, CImage32>) {
                        const uint32_t a = (v >> 24) % 3 == 0 ? 0xFF000000u : (v >> 24) % 3 == 1 ? 0 : v & 0xFF000000u;
                        image.PixelSetNC(x, y, Bpp32((v & 0xFFFFFF) | a));
                    } else if constexpr (std::is_same_v<Image, CImage8>) {
                        image.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>(v)));
                    } else {
                        image.PixelSetNC(x, y, Bpp1(static_cast<uint8_t>(v & 1)));
                    }
                }
        }
}

template <class Tiled>
const uint8_t* CellRow(const Tiled& image, int c, int band, int r) {
    if constexpr (std::is_same_v<typename Tiled::TileType, CImage1>)
        return reinterpret_cast<const uint8_t*>(image.Tile(c, band)->PixelAddressY(r));
    else
        return reinterpret_cast<const uint8_t*>(image.Tile(c, band)->PixelAddressNC(0, r));
}

// Same cells: a tile in both (same bytes, padding included) or a fill value in both.
template <class Tiled>
void ExpectSameTiffCells(const Tiled& a, const Tiled& b, const std::string& what) {
    ASSERT_EQ(a.TilesX(), b.TilesX()) << what;
    ASSERT_EQ(a.TilesY(), b.TilesY()) << what;
    for (int band = 0; band < a.TilesY(); ++band)
        for (int c = 0; c < a.TilesX(); ++c) {
            ASSERT_EQ(a.Tile(c, band) != nullptr, b.Tile(c, band) != nullptr) << what << " cell " << c << "," << band;
            if (!a.Tile(c, band)) {
                EXPECT_EQ(a.FillValue(c, band), b.FillValue(c, band)) << what << " cell " << c << "," << band;
                continue;
            }
            for (int r = 0; r < Tiled::kTileSize; ++r)
                ASSERT_EQ(std::memcmp(CellRow(a, c, band, r), CellRow(b, c, band, r), Tiled::kChunkBytes), 0)
                    << what << " cell " << c << "," << band << " row " << r;
        }
}

template <class Image>
bool SamePixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.PixelGet(x, y) != b.PixelGet(x, y)) return false;
    return true;
}

template <class Plain, class Tiled, class Save>
void CheckPaths(TiffPathTest& test, const std::string& name, Noise& noise, int w, int h, Save save) {
    Plain plain;
    Paint(plain, noise, w, h);
    Tiled tiled;
    ASSERT_TRUE(tiled.Copy(plain));
    const std::string what = name + " " + std::to_string(w) + "x" + std::to_string(h);
    // Writers: the direct paths, from tiles and from a plain image, give the bytes of the row-by-row path.
    SetTiffFastPaths(false);
    ASSERT_TRUE(save(tiled, test.WidePath("slow.tif")));
    SetTiffFastPaths(true);
    ASSERT_TRUE(save(tiled, test.WidePath("fast.tif")));
    ASSERT_TRUE(save(plain, test.WidePath("plain.tif")));
    const Bytes file = test.ReadBytes("slow.tif");
    EXPECT_EQ(test.ReadBytes("fast.tif"), file) << what;
    EXPECT_EQ(test.ReadBytes("plain.tif"), file) << what;
    // Readers: the same cells and pixels either way.
    Tiled fastTiled, slowTiled;
    Plain fastPlain, slowPlain;
    auto open = [&](Tiled& t, Plain& p) {
        int dpi = 0, depth = 0;
        if constexpr (std::is_same_v<Tiled, CImageTile32>) {
            ASSERT_TRUE(OpenTiff(&t, nullptr, nullptr, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
            ASSERT_TRUE(OpenTiff(&p, nullptr, nullptr, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
        } else if constexpr (std::is_same_v<Tiled, CImageTile8>) {
            ASSERT_TRUE(OpenTiff(nullptr, &t, nullptr, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
            ASSERT_TRUE(OpenTiff(nullptr, &p, nullptr, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
        } else {
            ASSERT_TRUE(OpenTiff(nullptr, nullptr, &t, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
            ASSERT_TRUE(OpenTiff(nullptr, nullptr, &p, &dpi, &depth, test.WidePath("fast.tif"), nullptr));
        }
    };
    SetTiffFastPaths(false);
    open(slowTiled, slowPlain);
    SetTiffFastPaths(true);
    open(fastTiled, fastPlain);
    ExpectSameTiffCells(fastTiled, slowTiled, what);
    EXPECT_TRUE(SamePixels(fastPlain, slowPlain)) << what;
    // And the picture itself comes back (colour over white).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto expected = plain.PixelGet(x, y);
            if constexpr (std::is_same_v<Plain, CImage32>) {
                uint8_t bgr[3];
                OverWhite(expected, bgr);
                expected = MakeBpp32(255, bgr[2], bgr[1], bgr[0]);
            }
            ASSERT_EQ(fastPlain.PixelGet(x, y), expected) << what << " at " << x << "," << y;
        }
}

TEST_F(TiffPathTest, DirectPathsMatchRowByRowPaths) {
    // Odd widths and heights (1-bit tails, partial cells and bands), one and several strips and bands.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {129, 130}, {300, 257}, {517, 129}, {1025, 40}};
    Noise noise{12345};
    for (auto [w, h] : sizes) {
        CheckPaths<CImage32, CImageTile32>(*this, "colour", noise, w, h, [](const auto& image, const std::u16string& path) {
            return SaveTiff24(image, 300, path, nullptr);
        });
        CheckPaths<CImage8, CImageTile8>(*this, "grey", noise, w, h, [](const auto& image, const std::u16string& path) {
            return SaveTiff8(image, 300, path, nullptr);
        });
        CheckPaths<CImage1, CImageTile1>(*this, "bits", noise, w, h, [](const auto& image, const std::u16string& path) {
            return SaveTiff1(image, 300, path, nullptr);
        });
    }
}

TEST_F(TiffPathTest, ReopeningOverAnImagesTilesLeavesOnlyTheNewPicture) {
    // The tiles an image gives up when a file is opened into it are made again for the new picture: every
    // byte of them (padding and the rows below the last band's end included) must be the new file's, as in
    // an image opened fresh. First a full picture, then smaller and larger ones of other cells over it.
    Noise noise{777};
    const std::pair<int, int> sizes[] = {{517, 300}, {300, 257}, {129, 130}, {700, 401}};
    auto check = [&](auto plainTag, auto tiledTag, auto save, auto open) {
        using Plain = typename decltype(plainTag)::type;
        using Tiled = typename decltype(tiledTag)::type;
        Tiled reused;
        for (auto [w, h] : sizes) {
            const std::string what = std::to_string(w) + "x" + std::to_string(h);
            Plain plain;
            Paint(plain, noise, w, h);
            ASSERT_TRUE(save(plain, WidePath("p.tif"))) << what;
            Tiled fresh;
            ASSERT_TRUE(open(fresh, WidePath("p.tif"))) << what;
            ASSERT_TRUE(open(reused, WidePath("p.tif"))) << what;
            ExpectSameTiffCells(reused, fresh, what);
        }
    };
    int dpi = 0, depth = 0;
    check(std::type_identity<CImage1>{}, std::type_identity<CImageTile1>{}, [](const CImage1& i, const std::u16string& p) { return SaveTiff1(i, 300, p, nullptr); },
          [&](CImageTile1& t, const std::u16string& p) { return OpenTiff(nullptr, nullptr, &t, &dpi, &depth, p, nullptr); });
    check(std::type_identity<CImage8>{}, std::type_identity<CImageTile8>{}, [](const CImage8& i, const std::u16string& p) { return SaveTiff8(i, 300, p, nullptr); },
          [&](CImageTile8& t, const std::u16string& p) { return OpenTiff(nullptr, &t, nullptr, &dpi, &depth, p, nullptr); });
    check(std::type_identity<CImage32>{}, std::type_identity<CImageTile32>{},
          [](const CImage32& i, const std::u16string& p) { return SaveTiff24(i, 300, p, nullptr); },
          [&](CImageTile32& t, const std::u16string& p) { return OpenTiff(&t, nullptr, nullptr, &dpi, &depth, p, nullptr); });
}

TEST_F(TiffTest, DirectReadTakesStripsInAnyFileOrder) {
    // The direct read fetches windows of rows, joining strips that follow one another in the file: strips
    // of one row, strips stored last to first and windows that end inside a strip give the same pixels.
    // 3000 bytes a row: a window of 128 KiB holds 43 rows.
    const uint32_t w = 3000, h = 100;
    Bytes grey(size_t{w} * h);
    Noise noise{99};
    for (auto& v : grey) v = static_cast<uint8_t>(noise.Next());
    const struct {
        uint32_t rowsPerStrip;
        bool reversed;
    } cases[] = {{1, false}, {1, true}, {5, true}, {7, false}, {100, false}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.rowsPerStrip) + (c.reversed ? " reversed" : "");
        TIFF* tif = OpenForWriting(Native("s.tif"), w, h, 1, 8, PHOTOMETRIC_MINISBLACK);
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip);
        const uint32_t strips = (h + c.rowsPerStrip - 1) / c.rowsPerStrip;
        for (uint32_t k = 0; k < strips; ++k) {
            const uint32_t s = c.reversed ? strips - 1 - k : k;
            const uint32_t rows = std::min(c.rowsPerStrip, h - s * c.rowsPerStrip);
            ASSERT_GE(TIFFWriteRawStrip(tif, s, grey.data() + size_t{s} * c.rowsPerStrip * w, tmsize_t{rows} * w), 0);
        }
        TIFFClose(tif);
        CImageTile8 image[2];
        for (int fast = 0; fast < 2; ++fast) {
            SetTiffFastPaths(fast == 1);
            int dpi = 0, depth = 0;
            ASSERT_TRUE(OpenTiff(nullptr, &image[fast], nullptr, &dpi, &depth, Wide("s.tif"), nullptr)) << what;
        }
        SetTiffFastPaths(true);
        ExpectSameTiffCells(image[1], image[0], what);
        for (uint32_t y = 0; y < h; y += 3)
            for (uint32_t x = 0; x < w; x += 7)
                ASSERT_EQ(image[1].PixelGet(int(x), int(y)).c, 255 - grey[size_t{y} * w + x]) << what;
    }
}

TEST_F(TiffTest, ColourWithAlphaReadsInBandsOfWholeStripsOrTiles) {
    // Colour with alpha goes through libtiff's RGBA interface a band at a time; bands are whole strips or
    // tiles, whatever their height against the band's 128 rows.
    const uint32_t w = 200, h = 300;
    Bytes rgba(size_t{w} * h * 4);
    Noise noise{7};
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(noise.Next());
    const struct {
        uint32_t rows;  // rows per strip, or tile height with a tile width of 64
        bool tiled;
    } cases[] = {{1, false}, {3, false}, {100, false}, {200, false}, {300, false}, {16, true}, {256, true}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.rows) + (c.tiled ? " tiled" : "");
        TIFF* tif = OpenForWriting(Native("a.tif"), w, h, 4, 8, PHOTOMETRIC_RGB);
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        uint16_t kinds[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, kinds);
        if (c.tiled) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, 64);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, c.rows);
            Bytes tile(size_t{64} * c.rows * 4);
            for (uint32_t ty = 0; ty < h; ty += c.rows)
                for (uint32_t tx = 0; tx < w; tx += 64) {
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t y = ty; y < std::min(h, ty + c.rows); ++y)
                        for (uint32_t x = tx; x < std::min(w, tx + 64); ++x)
                            std::memcpy(&tile[((y - ty) * 64 + (x - tx)) * 4], &rgba[(size_t{y} * w + x) * 4], 4);
                    ASSERT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0) << what;
                }
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.rows);
            for (uint32_t y = 0; y < h; ++y)
                ASSERT_EQ(TIFFWriteScanline(tif, rgba.data() + size_t{y} * w * 4, y, 0), 1) << what;
        }
        TIFFClose(tif);
        CImageTile32 image;
        int dpi = 0, depth = 0;
        ASSERT_TRUE(OpenTiff(&image, nullptr, nullptr, &dpi, &depth, Wide("a.tif"), nullptr)) << what;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* p = &rgba[(size_t{y} * w + x) * 4];
                ASSERT_EQ(image.PixelGet(int(x), int(y)), MakeBpp32(255, p[0], p[1], p[2])) << what << " at " << x << "," << y;
            }
    }
}

TEST_F(TiffTest, DirectReadAgreesOnDamagedStrips) {
    // Strips that are short, run past the end or overlap: the direct read takes only strips libtiff would
    // read as they stand, so both paths accept the same files with the same pixels.
    CImage8 grey;
    ASSERT_TRUE(grey.Resize(300, 400));
    for (int y = 0; y < 400; ++y) grey.PixelSetNC(y % 300, y, Bpp8(200));
    ASSERT_TRUE(SaveTiff8(grey, 300, Wide("g.tif"), nullptr));
    const Bytes good = Read("g.tif");
    // Where the two strips' offsets and byte counts are (SHORT or LONG, inline when they fit in 4 bytes).
    struct Array {
        size_t at = 0;
        int size = 0;
    } offsets, counts;
    const uint32_t directory = Get32(good, 4);
    for (uint32_t i = 0, n = Get16(good, directory); i < n; ++i) {
        const size_t entry = directory + 2 + 12 * i;
        const int size = Get16(good, entry + 2) == 3 ? 2 : 4;
        const uint32_t count = Get32(good, entry + 4);
        const Array array{count * size <= 4 ? entry + 8 : Get32(good, entry + 8), size};
        if (Get16(good, entry) == TIFFTAG_STRIPOFFSETS) offsets = array;
        if (Get16(good, entry) == TIFFTAG_STRIPBYTECOUNTS) counts = array;
    }
    ASSERT_NE(offsets.size, 0);
    ASSERT_NE(counts.size, 0);
    auto get = [&good](const Array& a, int k) {
        return a.size == 2 ? Get16(good, a.at + 2 * k) : Get32(good, a.at + 4 * k);
    };
    auto set = [](Bytes& b, size_t at, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
    };
    const uint32_t size = static_cast<uint32_t>(good.size());
    const struct {
        Array array;
        int k;
        uint32_t value;
    } cases[] = {
        {counts, 1, 10},                         // second strip short
        {counts, 0, 0},                          // first strip empty
        {counts, 0, 0xFFFFu},                    // first strip longer than its rows
        {offsets, 1, size - 100},                // second strip running past the end
        {offsets, 0, get(offsets, 1)},           // first strip reading the second's rows
        {offsets, 1, get(offsets, 0)},           // second strip reading the first's rows
    };
    for (const auto& c : cases) {
        Bytes file = good;
        set(file, c.array.at + size_t(c.k) * c.array.size, c.value, c.array.size);
        Write("d.tif", file);
        CImageTile8 image[2];
        bool ok[2];
        for (int fast = 0; fast < 2; ++fast) {
            SetTiffFastPaths(fast == 1);
            int dpi = 0, depth = 0;
            ok[fast] = OpenTiff(nullptr, &image[fast], nullptr, &dpi, &depth, Wide("d.tif"), nullptr);
        }
        SetTiffFastPaths(true);
        ASSERT_EQ(ok[0], ok[1]) << "strip " << c.k << " value " << c.value;
        if (ok[0]) ExpectSameTiffCells(image[1], image[0], "damaged");
    }
}

}  // namespace
}  // namespace vuvo::test
