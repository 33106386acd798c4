// The row-by-row texture fill against the per-pixel walk it replaced: every texture kind into every
// destination kind, over odd sizes, tile borders, offsets, angles, zooms, masks and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#include "algorithms/effect/texture_fill.h"
#include "algorithms/filter_detail.h"
#include "filter_fixtures.h"
#include "texture_fill_reference.h"

namespace vuvo {
namespace {

// One row of settings. MatchSettings turns most of it into a CFilterTextureInfo, while rect and
// masked go to the fills as arguments and scale also sets the nominal texture size. The defaulted
// fields come last so that a plain case can leave them out.
struct TMatchCase {
    const char* name;
    NRECT rect;
    double zoom, degrees;
    int offsetX, offsetY;
    bool smooth, repeat;
    double scale = 1.0;     // the preview's scale: nominal sizes differ from the texture's
    int opacity = 255;
    double hue = 0.0;
    bool masked = false;
    bool protectAlpha = false, binarize = false;
};

// Rectangles past every edge and across tile rows and columns of a 300 x 290 destination.
const TMatchCase kCases[] = {
    {"whole, straight", NRECT(0, 0, 300, 290), 1.0, 0, 0, 0, false, true},
    {"past the edges, negative offsets", NRECT(-17, -9, 340, 320), 1.0, 0, -5, -131, false, true},
    {"odd corner, zoom 0.37", NRECT(129, 127, 131, 151), 0.37, 0, 7, 3, false, true},
    {"zoom 2.5, preview scale", NRECT(3, 5, 261, 270), 2.5, 0, -11, 4, false, true, 0.5},
    {"no repeat, shifted", NRECT(0, 0, 300, 290), 1.3, 0, -40, 15, false, false},
    {"30 degrees", NRECT(1, 2, 297, 283), 1.0, 30, 9, -2, false, true},
    {"-200 degrees, zoom 0.6, no repeat", NRECT(-3, 60, 280, 200), 0.6, -200, 380, 250, false, false},
    {"smooth at 0 degrees", NRECT(0, 0, 300, 290), 0.8, 0, 0, 0, true, true},
    {"smooth at 47 degrees, no repeat", NRECT(10, 10, 250, 260), 1.7, 47, -30, 12, true, false},
    {"masked, opacity, hue", NRECT(0, 0, 300, 290), 1.0, 0, 2, 2, false, true, 1.0, 140, 75.0, true},
    {"masked, rotated, protected alpha", NRECT(5, 0, 290, 290), 0.9, 12, 0, 0, false, true, 1.0, 255, 0.0, true, true},
    {"binarized, smooth", NRECT(0, 3, 300, 280), 1.1, 80, 1, 1, true, true, 1.0, 200, 0.0, false, false, true},
};

// Returns a new object on each call, so two fills never share settings. The angle becomes radians
// here, and the mask offset is the same odd shift in every case, so a fill that ignores it reads
// the wrong mask pixels.
CFilterTextureInfo MatchSettings(const TMatchCase& c) {
    CFilterTextureInfo info;
    info.zoom = c.zoom;
    info.angle = c.degrees * M_PI / 180.0;
    info.offsetX = c.offsetX;
    info.offsetY = c.offsetY;
    info.smooth = c.smooth;
    info.repeat = c.repeat;
    info.scale = c.scale;
    info.opacity = c.opacity;
    info.hue = c.hue;
    info.protectAlpha = c.protectAlpha;
    info.binarize = c.binarize;
    info.maskOffsetX = 7;
    info.maskOffsetY = -3;
    return info;
}

// A destination of noise with some cells absent: one at fill 0, one at another fill.
template <class Tiled, class F>
void MatchDestination(Tiled& d, F pixel) {
    // The branch not taken is not instantiated, which matters because PaintBits accepts only a
    // CImageTile1. PaintBits is declared further down; the call finds it through the lambda
    // argument, whose type belongs to this unnamed namespace.
    if constexpr (std::is_same_v<Tiled, CImageTile1>)
        PaintBits(d, 300, 290, [&](int x, int y) { return pixel(x, y).c != 0; });
    else
        test::Paint(d, 300, 290, pixel);
    // At 128 pixels a tile the 300 x 290 image has 3 x 3 cells. Cell (1, 0) spans columns 128 to
    // 255 of the top row, and (0, 2) holds rows 256 to 289 at the left.
    d.TileFree(1, 0);
    d.TileFree(0, 2);
    typename Tiled::FillType fill{};
    // Non-zero and with its low bit set, so reading this absent cell as plain zero would show up
    // as a difference.
    fill.c = 0x81;
    d.SetFillValue(0, 2, fill);
}

// A selection with a soft ramp, a hole and a cleared corner.
void SoftMask(CImageTile8& m) {
    test::Paint(m, 320, 300, [](int x, int y) {
        if (x > 250 && y < 60) return TBpp8{0};
        if ((x / 31 + y / 23) % 5 == 0) return TBpp8{0};
        // The ramp climbs by 3 a column and restarts at 300. Values from 255 to 299 are held at
        // 255, so there are stretches of full selection; without the limit 270 would wrap to 14 in
        // the byte.
        return TBpp8{static_cast<uint8_t>(std::min(255, (x * 3 + y) % 300))};
    });
}

// 1-bit images are painted pixel by pixel: their row caches are not of one byte a pixel.
template <class F>
void PaintBits(CImageTile1& img, int w, int h, F f) {
    // On failure this leaves PaintBits only; the calling function goes on.
    ASSERT_TRUE(img.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (f(x, y)) filter_detail::StorePixel(img, x, y, TBpp1{1});
}

// Tells whether the same cells have storage, which a pixel comparison cannot see, as an absent
// tile can read like one full of its fill value. Both images must have the same size, since the
// tile counts come from a alone. An empty string means no difference.
template <class Tiled>
std::string TilesDiffer(const Tiled& a, const Tiled& b) {
    for (int r = 0; r < a.TilesY(); ++r)
        for (int c = 0; c < a.TilesX(); ++c)
            if ((a.Tile(c, r) == nullptr) != (b.Tile(c, r) == nullptr))
                return "tile (" + std::to_string(c) + ", " + std::to_string(r) + ") present in one only";
    return "";
}

using TFill = std::function<void(CImageTile32*, CImageTile8*, CImageTile1*, const NRECT&, const CImageTile8*,
                                 CFilterTextureInfo*)>;

// Runs both fills into fresh copies of each destination kind and compares pixels and tile presence.
void ExpectSame(const TMatchCase& c, const TFill& reference, const TFill& rows) {
    CImageTile8 mask;
    SoftMask(mask);
    const CImageTile8* m = c.masked ? &mask : nullptr;
    // Each depth is filled on its own, with the other two destination pointers null, and all
    // images are built anew each time so that nothing carries over.
    for (int kind : {32, 8, 1}) {
        SCOPED_TRACE(testing::Message() << "into " << kind << " bit");
        CImageTile32 a32, b32;
        CImageTile8 a8, b8;
        CImageTile1 a1, b1;
        // The same seed on both sides gives identical starting images, so a later difference can
        // only come from the fills.
        MatchDestination(a32, [](int x, int y) { return test::Noise32(x, y, 5); });
        MatchDestination(b32, [](int x, int y) { return test::Noise32(x, y, 5); });
        MatchDestination(a8, [](int x, int y) { return test::Noise8(x, y, 6); });
        MatchDestination(b8, [](int x, int y) { return test::Noise8(x, y, 6); });
        MatchDestination(a1, [](int x, int y) { return TBpp1{static_cast<uint8_t>((x * 7 + y * 3) % 5 == 0)}; });
        MatchDestination(b1, [](int x, int y) { return TBpp1{static_cast<uint8_t>((x * 7 + y * 3) % 5 == 0)}; });
        // Each fill gets its own settings because it may change them: ReferenceTexture1 clears
        // smooth when it fills a 1-bit destination. The check after the calls wants the same
        // change from both.
        CFilterTextureInfo ia = MatchSettings(c), ib = MatchSettings(c);
        reference(kind == 32 ? &a32 : nullptr, kind == 8 ? &a8 : nullptr, kind == 1 ? &a1 : nullptr, c.rect, m, &ia);
        rows(kind == 32 ? &b32 : nullptr, kind == 8 ? &b8 : nullptr, kind == 1 ? &b1 : nullptr, c.rect, m, &ib);
        EXPECT_EQ(ia.smooth, ib.smooth);
        // The case paints something, so equality says more than two untouched copies.
        CImageTile32 o32;
        CImageTile8 o8;
        CImageTile1 o1;
        // These repeat the starting images above and must keep the same patterns and seeds, or the
        // test for a change would pass with nothing painted.
        MatchDestination(o32, [](int x, int y) { return test::Noise32(x, y, 5); });
        MatchDestination(o8, [](int x, int y) { return test::Noise8(x, y, 6); });
        MatchDestination(o1, [](int x, int y) { return TBpp1{static_cast<uint8_t>((x * 7 + y * 3) % 5 == 0)}; });
        const std::string changed = kind == 32 ? test::FirstDifference(o32, b32)
                                    : kind == 8 ? test::FirstDifference(o8, b8)
                                                : test::FirstDifference(o1, b1);
        EXPECT_NE(changed, "");
        if (kind == 32) {
            // The two reports are joined, so the result is empty only when pixels and tile
            // presence both agree.
            EXPECT_EQ(test::FirstDifference(a32, b32) + TilesDiffer(a32, b32), "");
        }
        if (kind == 8) {
            EXPECT_EQ(test::FirstDifference(a8, b8) + TilesDiffer(a8, b8), "");
        }
        if (kind == 1) {
            EXPECT_EQ(test::FirstDifference(a1, b1) + TilesDiffer(a1, b1), "");
        }
    }
}

TEST(TextureFillRows, ColourTexturesMatchThePerPixelFill) {
    // One ordered dither serves both fills, so 1-bit results are compared under the same pattern.
    CDither dither;
    ASSERT_TRUE(dither.SetType(kDitherOrder));
    // 37 x 23 takes the hue cache; 300 x 260 crosses tiles and shifts the hue per sample.
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{300, 260}}) {
        CImageTile32 tex;
        test::Paint(tex, w, h, [](int x, int y) { return test::Noise32(x, y, 3); });
        for (const TMatchCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", texture " << w << " x " << h);
            // The nominal size is the texture size divided by the preview scale: at 0.5 a texture
            // 37 wide counts as 74, and the straight path then steps half as fast through it.
            const double tw = w / c.scale, th = h / c.scale;
            // The reference goes first and the row fill second, with equal arguments. The generic
            // lambdas let the pointer types follow from TFill.
            ExpectSame(
                c,
                [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                    test::ReferenceTexture32(d32, d8, d1, r, m, tex, tw, th, i, dither);
                },
                [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                    FilterTexture32(d32, d8, d1, r, m, tex, tw, th, i, dither);
                });
        }
    }
}

TEST(TextureFillRows, GreyAndBitTexturesMatchThePerPixelFill) {
    CDither dither;
    ASSERT_TRUE(dither.SetType(kDitherOrder));
    // The first size fits in one tile; 200 x 151 passes column and row 128, so its samples cross
    // tile borders both ways.
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{200, 151}}) {
        CImageTile8 grey;
        CImageTile1 bits;
        test::Paint(grey, w, h, [](int x, int y) { return test::Noise8(x, y, 4); });
        PaintBits(bits, w, h, [](int x, int y) { return (x ^ y) % 3 == 0; });
        for (const TMatchCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << ", texture " << w << " x " << h);
            const double tw = w / c.scale, th = h / c.scale;
            {
                // The inner braces end this trace before the 1-bit run, so a failure there is not
                // labelled grey as well.
                SCOPED_TRACE("grey");
                ExpectSame(
                    c,
                    [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                        test::ReferenceTexture8(d32, d8, d1, r, m, grey, tw, th, i, dither);
                    },
                    [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                        FilterTexture8(d32, d8, d1, r, m, grey, tw, th, i, dither);
                    });
            }
            SCOPED_TRACE("1 bit");
            ExpectSame(
                c,
                [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                    // A 1-bit texture takes no dither: its set bits go straight into a 1-bit
                    // destination.
                    test::ReferenceTexture1(d32, d8, d1, r, m, bits, tw, th, i);
                },
                [&](auto* d32, auto* d8, auto* d1, const NRECT& r, auto* m, auto* i) {
                    FilterTexture1(d32, d8, d1, r, m, bits, tw, th, i);
                });
        }
    }
}

}  // namespace
}  // namespace vuvo
