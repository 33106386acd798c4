// Test helpers shared by the tiled image and tile blit tests: per-kind values, plain twins of tiled images
// and pixel-by-pixel comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "platform/random.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::testing_tiles {

// Left undefined, so a tiled type without a specialization below fails to compile as soon as one
// of its members is used.
template <class Tiled>
struct TileKind;

template <>
struct TileKind<CImageTile32> {
    using Plain = CImage32;
    using Pixel = TBpp32;
    using Fill = TBpp32;
    static constexpr const char* kName = "32";
    // The top bit keeps the value non-zero whatever i is, so a set pixel differs from a cleared
    // one. Value(1) is 0x80010306.
    static Pixel Value(int i) { return TBpp32{0x80000000u | (static_cast<uint32_t>(i) * 0x00010305u + 1u)}; }
    static Fill OtherFill() { return TBpp32{0xFF102030u}; }
    static Pixel FillPixel(Fill f) { return f; }
    static uint32_t Raw(Pixel p) { return p.c; }
};

template <>
struct TileKind<CImageTile8> {
    using Plain = CImage8;
    using Pixel = TBpp8;
    using Fill = TBpp8;
    static constexpr const char* kName = "8";
    // For i from 0 upwards this cycles through 1 to 254, so neither 0 nor 255 comes out:
    // Value(253) is 254 and Value(254) is 1 again.
    static Pixel Value(int i) { return TBpp8{static_cast<uint8_t>(1 + i % 254)}; }
    static Fill OtherFill() { return TBpp8{200}; }
    static Pixel FillPixel(Fill f) { return f; }
    // Widened to 32 bits so that a failure message prints a number; an 8-bit value would be
    // streamed as a character.
    static uint32_t Raw(Pixel p) { return p.c; }
};

template <>
struct TileKind<CImageTile1> {
    using Plain = CImage1;
    using Pixel = TBpp1;
    using Fill = TBpp8;
    static constexpr const char* kName = "1";
    static Pixel Value(int) { return TBpp1{1}; }
    static Fill OtherFill() { return TBpp8{1}; }
    // A one-bit image is filled through an 8-bit value, of which the lowest bit counts: 1 gives a
    // set pixel, 200 would give a clear one.
    static Pixel FillPixel(Fill f) { return TBpp1{static_cast<uint8_t>(f.c & 1)}; }
    static uint32_t Raw(Pixel p) { return p.c; }
};

// A plain image of w x h holding 0 except for a few rectangles of values and scattered pixels, seeded.
template <class Plain, class Kind>
void MakeSparse(Plain& img, int w, int h, uint32_t seed) {
    // A failed ASSERT returns from this helper alone, so the calling test carries on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(img.Resize(w, h));
    img.Fill(typename Kind::Pixel{});
    CRandom rnd(seed);
    for (int k = 0; k < 6; ++k) {
        // w and h must be positive, since both serve as divisors. Corners lie inside the image,
        // but a rectangle may reach past the right or bottom edge, where the loops cut it off.
        const int x0 = rnd.Next() % w, y0 = rnd.Next() % h;
        const int rw = 1 + rnd.Next() % 90, rh = 1 + rnd.Next() % 40;
        for (int y = y0; y < y0 + rh && y < h; ++y)
            for (int x = x0; x < x0 + rw && x < w; ++x) img.PixelSet(x, y, Kind::Value(rnd.Next()));
    }
    for (int k = 0; k < 40; ++k) img.PixelSet(rnd.Next() % w, rnd.Next() % h, Kind::Value(rnd.Next()));
}

// Every pixel of the tiled image equals the plain image's (same size expected).
template <class Tiled, class Plain>
::testing::AssertionResult SamePixels(const Tiled& t, const Plain& p) {
    using Kind = TileKind<Tiled>;
    // Compared first, because the loops below take their bounds from the plain image and would
    // otherwise read the tiled one outside its size.
    if (t.width != p.width || t.height != p.height)
        return ::testing::AssertionFailure() << "size " << t.width << "x" << t.height << " vs " << p.width << "x"
                                             << p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Kind::Raw(t.PixelGet(x, y)) != Kind::Raw(p.PixelGet(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): tiled " << Kind::Raw(t.PixelGet(x, y)) << ", plain "
                       << Kind::Raw(p.PixelGet(x, y));
    return ::testing::AssertionSuccess();
}

// Counts the cells that have a tile of their own. A null Tile() marks an absent cell, whose pixels
// come from its fill value.
template <class Tiled>
int PresentTiles(const Tiled& t) {
    int n = 0;
    for (int r = 0; r < t.TilesY(); ++r)
        for (int c = 0; c < t.TilesX(); ++c) n += t.Tile(c, r) != nullptr;
    return n;
}

using TiledKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;

// Passed as the name generator of a typed test suite, so that test names carry 32, 8 or 1 instead
// of an index.
struct KindNames {
    template <class T>
    static std::string GetName(int) {
        return TileKind<T>::kName;
    }
};

}  // namespace vuvo::testing_tiles
