// Interop with independent readers and writers: ImageMagick reads what we write, and we read what
// ImageMagick, libtiff's tools and cjpeg write. These tests fail, not skip, when a peer program is missing.
#include <gtest/gtest.h>

#include <cmath>

#include "fileformats/bmp_codec.h"
#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/png_codec.h"
#include "fileformats/tiff_codec.h"
#include "tests/fileformats/test_files.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {
namespace {

// Neither side is a multiple of 8 or 16. A 1-bit row is 8 full bytes plus 6 bits, and a 16 x 16
// TIFF tile grid ends in a column that is only 6 pixels wide and a row only 2 pixels high, so
// padding mistakes show up.
constexpr int kW = 70, kH = 50;

// 64 colours (so a palette file holds them all), some of them translucent when asked.
CImage32 Picture(bool alpha) {
    CImage32 p(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Alpha repeats every four columns: x = 4 gives 0, x = 5 gives 100, x = 6 and x = 7
            // give 255.
            const int a = alpha ? (x % 4 == 0 ? 0 : x % 4 == 1 ? 100 : 255) : 255;
            // Red has 8 steps and green has 8, up to 7 * 36 = 252. Blue adds no further colours,
            // because (x + y) % 4 already follows from x % 8 and y % 8, which keeps the total at 8
            // * 8 = 64.
            p.PixelSetNC(x, y, MakeBpp32(a, (x % 8) * 36, (y % 8) * 36, ((x + y) % 4) * 85));
        }
    return p;
}
CImage8 Density() {
    CImage8 d(kW, kH);
    // The sum runs up to 69 * 7 + 49 * 3 = 630 and wraps, so the last pixel holds 630 % 256 = 118.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) d.PixelSetNC(x, y, Bpp8(static_cast<uint8_t>((x * 7 + y * 3) % 256)));
    return d;
}
CImage1 Bits() {
    CImage1 b(kW, kH);
    // x * x % 3 is 0 when x is a multiple of 3 and 1 otherwise. Rows with y % 3 == 0 therefore set
    // every third pixel, rows with y % 3 == 2 set the other two, and rows with y % 3 == 1 stay
    // clear. The pattern is uneven, so an inverted or shifted bitmap cannot match it.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) b.PixelSetNC(x, y, Bpp1((x * x + y) % 3 == 0 ? 1 : 0));
    return b;
}

// The RGBA bytes ImageMagick should see for each of our images.
Bytes Rgba(const CImage32& p, bool overWhite) {
    Bytes out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            TBpp32 c = p.PixelGet(x, y);
            if (overWhite) {
                const int a = c.A();
                // Blends one channel over white, with 127 added so that the division rounds to
                // nearest. A value of 252 at alpha 100 gives (25200 + 39525 + 127) / 255 = 254,
                // and alpha 0 gives pure white whatever the colour was.
                auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
                c = MakeBpp32(255, over(c.R()), over(c.G()), over(c.B()));
            }
            out.insert(out.end(), {static_cast<uint8_t>(c.R()), static_cast<uint8_t>(c.G()),
                                   static_cast<uint8_t>(c.B()), static_cast<uint8_t>(c.A())});
        }
    return out;
}
Bytes Rgba(const CImage8& d) {
    Bytes out;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            // CImage8 holds density, the reverse of brightness: 0 becomes white (255) and 255
            // becomes black (0).
            const uint8_t g = static_cast<uint8_t>(255 - d.PixelGet(x, y).c);
            out.insert(out.end(), {g, g, g, 255});
        }
    return out;
}
Bytes Rgba(const CImage1& b) {
    Bytes out;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // A set bit is black, in line with the density images.
            const uint8_t g = b.PixelGet(x, y).c ? 0 : 255;
            out.insert(out.end(), {g, g, g, 255});
        }
    return out;
}

class InteropTest : public FormatTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing program is reported
    // by its name and not through a series of failed commands.
    void SetUp() override {
        FormatTest::SetUp();
        for (const char* tool : {"convert", "identify", "cjpeg", "tiffcp", "tiffinfo"})
            ASSERT_EQ(RunCommand(std::string("command -v ") + tool), 0)
                << tool << " is missing: install imagemagick, libtiff-tools and libjpeg-turbo-progs";
    }
    // Density as ImageMagick reports it, in dots per inch, rounded.
    int MagickDpi(const std::string& name) {
        // The value is rounded because a format may store another unit. BMP keeps whole pixels per
        // metre, so 350 dpi becomes about 13780 and reads back as 350.01. Empty output would make
        // stod throw, so it turns into -1, which matches no expected resolution.
        const std::string out = Capture("convert '" + Native(name) + "' -units PixelsPerInch -format '%x' info:");
        return out.empty() ? -1 : static_cast<int>(std::lround(std::stod(out)));
    }
};

TEST_F(InteropTest, MagickReadsOurFiles) {
    const CImage32 colour = Picture(false), translucent = Picture(true);
    const CImage8 density = Density();
    const CImage1 bits = Bits();
    // SaveBitmap24 gets the tiled copy here, while the expected bytes come from the plain picture,
    // so gathering the rows from tiles is checked as well.
    CImageTile32 tiledColour;
    tiledColour.Copy(colour);
    ASSERT_TRUE(SaveBitmap24(tiledColour, Wide("c.bmp"), 350, nullptr));
    ASSERT_TRUE(SaveBitmap8(density, Wide("g.bmp"), 350, nullptr));
    ASSERT_TRUE(SaveBitmap1(bits, Wide("b.bmp"), 600, nullptr));
    ASSERT_TRUE(SavePng32(Wide("a.png"), translucent, nullptr));
    // SavePng24 and SaveTiff24 have no alpha to store. They are given the translucent picture on
    // purpose, and the table expects it flattened over white.
    ASSERT_TRUE(SavePng24(Wide("w.png"), translucent, nullptr));
    ASSERT_TRUE(SavePng8(Wide("g.png"), density, nullptr));
    ASSERT_TRUE(SavePng1(Wide("b.png"), bits, nullptr));
    ASSERT_TRUE(SaveTiff24(translucent, 350, Wide("c.tif"), nullptr));
    ASSERT_TRUE(SaveTiff8(density, 300, Wide("g.tif"), nullptr));
    ASSERT_TRUE(SaveTiff1(bits, 600, Wide("b.tif"), nullptr));
    struct Case {
        const char* file;
        Bytes rgba;
        int dpi;  // 0: not written
    } cases[] = {
        {"c.bmp", Rgba(colour, false), 350}, {"g.bmp", Rgba(density), 350},
        {"b.bmp", Rgba(bits), 600},          {"a.png", Rgba(translucent, false), 0},
        {"w.png", Rgba(translucent, true), 0}, {"g.png", Rgba(density), 0},
        {"b.png", Rgba(bits), 0},            {"c.tif", Rgba(translucent, true), 350},
        {"g.tif", Rgba(density), 300},       {"b.tif", Rgba(bits), 600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MagickIdentify(Native(c.file), "%w %h"), "70 50") << c.file;
        const Bytes seen = MagickRgba(Native(c.file));
        // This has to stop the test, since the loop below indexes c.rgba by the length of seen.
        ASSERT_EQ(seen.size(), c.rgba.size()) << c.file;
        // Differences are counted so that a bad file gives one failure and not up to 70 * 50 * 4 =
        // 14000 of them.
        size_t differ = 0;
        for (size_t i = 0; i < seen.size(); ++i) differ += seen[i] != c.rgba[i];
        EXPECT_EQ(differ, 0u) << c.file;
        if (c.dpi) {
            EXPECT_EQ(MagickDpi(c.file), c.dpi) << c.file;
        }
    }

    // JPEG: within 35 dB of the picture.
    ASSERT_TRUE(SaveJpeg(SmoothPicture(128, 96), Wide("s.jpg"), 95));
    EXPECT_EQ(MagickIdentify(Native("s.jpg"), "%w %h"), "128 96");
    const Bytes seen = MagickRgba(Native("s.jpg"));
    ASSERT_EQ(seen.size(), 128u * 96u * 4u);
    CImage32 magick(128, 96);
    // Each pixel takes four bytes in R, G, B, A order, and the index is split into column and row:
    // i = 130 is pixel (2, 1), read from bytes 520 to 522. The fourth byte is left out and alpha
    // is set to 255.
    for (int i = 0; i < 128 * 96; ++i)
        magick.PixelSetNC(i % 128, i / 128, MakeBpp32(255, seen[4 * i], seen[4 * i + 1], seen[4 * i + 2]));
    EXPECT_GE(Psnr(magick, SmoothPicture(128, 96)), 35.0);
}

TEST_F(InteropTest, GreyAndCmykJpegsFromOtherWriters) {
    const CImage32 picture = SmoothPicture(96, 64);
    // The same picture is saved twice because cjpeg is fed the BMP and convert the PNG.
    ASSERT_TRUE(SaveBitmap24(picture, Wide("s.bmp"), 72, nullptr));
    ASSERT_TRUE(SavePng32(Wide("s.png"), picture, nullptr));
    ASSERT_EQ(RunCommand("cjpeg -grayscale -quality 95 -outfile '" + Native("g.jpg") + "' '" + Native("s.bmp") + "'"), 0);
    ASSERT_EQ(RunCommand("convert '" + Native("s.png") + "' -colorspace CMYK -quality 95 '" + Native("k.jpg") + "'"), 0);
    // Makes sure the file really is CMYK. Had convert written RGB, the load further down would
    // pass without touching the CMYK path.
    ASSERT_NE(MagickIdentify(Native("k.jpg"), "%[colorspace]").find("CMYK"), std::string::npos);

    CImage32 grey;
    int bits = 0, dpi = 0;
    ASSERT_TRUE(LoadImageAuto(&grey, Wide("g.jpg"), u".jpg", &dpi, &bits));
    // The depth describes the file, not the 32-bit image it is loaded into, so a one-channel JPEG
    // reports 8.
    EXPECT_EQ(bits, 8);
    CImage32 luma(96, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const TBpp32 c = picture.PixelGet(x, y);
            // These are the luma weights JPEG itself uses, and they add up to 1. The colour (200,
            // 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124.
            const int l = static_cast<int>(std::lround(0.299 * c.R() + 0.587 * c.G() + 0.114 * c.B()));
            luma.PixelSetNC(x, y, MakeBpp32(255, l, l, l));
            EXPECT_EQ(grey.PixelGet(x, y).R(), grey.PixelGet(x, y).B());
        }
    EXPECT_GE(Psnr(grey, luma), 35.0);

    CImage32 cmyk;
    ASSERT_TRUE(LoadImageAuto(&cmyk, Wide("k.jpg"), u".jpg", &dpi, &bits));
    // The limit is lower than for grey because the picture goes from RGB to CMYK and back on top
    // of the JPEG loss.
    EXPECT_GE(Psnr(cmyk, picture), 30.0);
}

TEST_F(InteropTest, TiffVariantsFromOtherWriters) {
    const CImage32 colour = Picture(false), translucent = Picture(true);
    const CImage8 density = Density();
    const CImage1 bits = Bits();
    ASSERT_TRUE(SaveTiff24(colour, 300, Wide("c.tif"), nullptr));
    ASSERT_TRUE(SaveTiff8(density, 300, Wide("g.tif"), nullptr));
    ASSERT_TRUE(SaveTiff1(bits, 300, Wide("b.tif"), nullptr));
    ASSERT_TRUE(SavePng32(Wide("a.png"), translucent, nullptr));
    const std::string c = Native("c.tif"), g = Native("g.tif"), b = Native("b.tif"), a = Native("a.png");

    // Our own files carry their tags as tiffinfo sees them.
    const std::string info = Capture("tiffinfo '" + b + "'");
    // Each entry is searched for as a substring, so the spacing and order of the tiffinfo output
    // do not matter.
    for (const char* line : {"Resolution: 300, 300 pixels/inch", "Bits/Sample: 1", "Compression Scheme: None",
                             "Photometric Interpretation: min-is-white", "Software: pimola+"})
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;

    enum Expect { kColour, kTranslucent, kDensity, kBits };
    // The command stops before its output file, which the loop appends. The depth is the one
    // OpenTiff must report, so the 16-bit grey file still expects 8. The tolerance is the largest
    // channel difference allowed, above 0 only where the other program converts alpha or colour.
    struct Case {
        const char* name;
        std::string command;
        int depth;
        Expect expect;
        int tolerance;
    } cases[] = {
        {"lzw", "tiffcp -c lzw '" + c + "'", 24, kColour, 0},
        {"deflate", "tiffcp -c zip '" + c + "'", 24, kColour, 0},
        {"packbits", "tiffcp -c packbits '" + g + "'", 8, kDensity, 0},
        {"tiled colour", "tiffcp -t -w 16 -l 16 '" + c + "'", 24, kColour, 0},
        {"tiled grey", "tiffcp -t -w 32 -l 16 '" + g + "'", 8, kDensity, 0},
        {"tiled bilevel", "tiffcp -t -w 16 -l 16 '" + b + "'", 1, kBits, 0},
        {"g4 bilevel", "tiffcp -c g4 '" + b + "'", 1, kBits, 0},
        // ImageMagick's polarity setting stores the samples unchanged and only marks them MinIsWhite, so the
        // picture is negated first to keep its look.
        {"min-is-white 8", "convert '" + g + "' -negate -define quantum:polarity=min-is-white", 8, kDensity, 0},
        {"min-is-white 16", "convert '" + g + "' -negate -depth 16 -define quantum:polarity=min-is-white", 8,
         kDensity, 0},
        {"planar rgb", "tiffcp -p separate '" + c + "'", 24, kColour, 0},
        {"unassociated alpha", "convert '" + a + "' -define tiff:alpha=unassociated", 24, kTranslucent, 1},
        {"cmyk", "convert '" + c + "' -colorspace CMYK", 24, kColour, 2},
        {"palette", "convert '" + c + "' -type Palette", 24, kColour, 0},
    };
    for (const Case& k : cases) {
        const std::string out = Native("v.tif");
        // Without this, a tool that wrote nothing but returned 0 would leave the previous case's
        // file to be read and perhaps accepted.
        std::remove(out.c_str());
        ASSERT_EQ(RunCommand(k.command + " '" + out + "'"), 0) << k.name;
        // OpenTiff is handed all three targets, and the image that matches the depth is the one
        // compared: c32 for 24, c8 for 8 and c1 for 1.
        CImage32 c32;
        CImage8 c8;
        CImage1 c1;
        int dpi = 0, depth = 0;
        ASSERT_TRUE(OpenTiff(&c32, &c8, &c1, &dpi, &depth, Wide("v.tif"), nullptr)) << k.name << ": " << TiffError();
        EXPECT_EQ(depth, k.depth) << k.name;
        int worst = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                switch (k.expect) {
                    case kColour:
                    case kTranslucent: {
                        const TBpp32 want = (k.expect == kColour ? colour : translucent).PixelGet(x, y);
                        const TBpp32 got = c32.PixelGet(x, y);
                        // Alpha is compared before the early exit below, so a pixel that should be
                        // transparent still has to come back with alpha 0.
                        worst = std::max(worst, std::abs(want.A() - got.A()));
                        // This break leaves only the switch, and the loop goes on with the next
                        // pixel. An invisible pixel's colour is free to change in the other
                        // program.
                        if (want.A() == 0) break;  // no colour to compare
                        worst = std::max({worst, std::abs(want.R() - got.R()), std::abs(want.G() - got.G()),
                                          std::abs(want.B() - got.B())});
                        break;
                    }
                    case kDensity: worst = std::max(worst, std::abs(density.PixelGet(x, y).c - c8.PixelGet(x, y).c)); break;
                    case kBits: worst = std::max(worst, std::abs(bits.PixelGet(x, y).c - c1.PixelGet(x, y).c)); break;
                }
            }
        EXPECT_LE(worst, k.tolerance) << k.name;
    }
}

}  // namespace
}  // namespace vuvo::test
