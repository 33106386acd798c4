// The vocabulary of the row blit engine: the operation codes, the blit request record CBltInfo and the
// row fill record CFillInfo. A request is built by its caller (defaults, then the fields it needs) and
// read, never written, by the row functions of core/blt_row.h.
//
// Both records are templates over the destination pixel kind (TBpp32, TBpp8 or TBpp1): the colour key and
// the paint colour are pixels of that kind (single bytes or bits for 8-bit and 1-bit destinations).
#pragma once

#include <cstdint>

#include "core/pixel/pixel.h"
#include "core/geometry/rect.h"

namespace vuvo {

class CPalette;

// A blit operation code, 0 .. 53. What each code does depends on the pair of pixel kinds; a row function
// that does not handle a code leaves the destination unchanged.
using TBltType = int32_t;

enum : TBltType {
    kBltCopy = 0,
    kBltAnd = 1,
    kBltOr = 2,           // on 1-bit sources: set where the source is set
    kBltInvert = 3,       // invert where the source bit is set; exclusive or between bit rows
    kBltSub = 4,          // on bits: clear where the source is set
    kBltSubInverse = 5,   // subtract the inverted source; on bits: clear where the source is not set
    kBltNormal = 6,       // destination keeps its alpha
    kBltAdd = 7,
    kBltMultiply = 8,
    kBltOverlay = 9,
    kBltScreen = 10,
    kBltInverse = 11,     // the darker the source, the more the destination is inverted
    kBltLighten = 12,
    kBltDarken = 13,
    kBltDifference = 14,
    kBltDodge = 15,
    kBltBurn = 16,
    kBltSoftLight = 17,
    kBltHardLight = 18,
    kBltHue = 19,
    kBltSaturation = 20,
    kBltColor = 21,
    kBltLuminosity = 22,
    kBltPaint = 23,           // the record's colour painted with the 8-bit source as coverage
    kBltUnused = 24,          // handled by no row function
    kBltPaintUnset = 25,      // the record's colour where the source is not set
    kBltDensity = 26,         // ink density from colour: alpha * (255 - luminance) / 255
    kBltDensityDistance = 27, // distance of that density from the record's reference
    kBltTakeAlpha = 28,
    kBltErase = 29,           // lower the destination alpha by the source
    kBltEraseInverse = 30,    // lower the destination alpha by the inverted source
    kBltTowardMiddle = 31,    // push every destination byte toward 128
    kBltColorKey = 32,        // normal blend where the source is not the record's colour key
    kBltPalette = 33,         // the source byte selects a colour of the record's palette
    kBltMaximum = 34,         // 8-bit: lighten by maximum; 1-bit: OR
    kBltMinimum = 35,         // 8-bit: darken by minimum; 1-bit: AND
    kBltPaintAlpha = 36,      // the record's colour with the source alpha as coverage, onto transparency
    kBltNormalDA = 37,        // the DA forms composite onto a possibly transparent destination
    kBltMultiplyDA = 38,
    kBltAddDA = 39,
    kBltOverlayDA = 40,
    kBltScreenDA = 41,
    kBltInverseDA = 42,
    kBltLightenDA = 43,
    kBltDarkenDA = 44,
    kBltDifferenceDA = 45,
    kBltDodgeDA = 46,
    kBltBurnDA = 47,
    kBltSoftLightDA = 48,
    kBltHardLightDA = 49,
    kBltHueDA = 50,
    kBltSaturationDA = 51,
    kBltColorDA = 52,
    kBltLuminosityDA = 53,
    kBltTypeCount = 54,
};

// A blit request over the destination pixel kind P. The row functions read operation, opacity, reference,
// colorKey, color and palette; the tile drivers read halfPixel, cacheIndex and dirty.
template <class P>
struct CBltInfo {
    TBltType operation = kBltCopy;
    uint8_t opacity = 255;                // scales the source's weight
    int32_t reference = 0;                // the reference density of code 27
    P colorKey{};                         // the key of code 32
    // The paint colour of codes 23, 25 and 36, and the ink of every 8-bit or 1-bit source drawn onto
    // 32-bit pixels (Blt from 8-bit rows reads 0 as opaque black).
    P color{};
    bool halfPixel = false;               // stretched blits start 512 / 65536 pixel further on in x and y
    int32_t cacheIndex = -1;              // -1: the images' own row buffers; 0 .. 11: that thread's row cache
    NRECT dirty;                          // grown by the drivers that draw onto plain images
    const CPalette* palette = nullptr;    // the table of code 33 (256 colours)
};

// Fill operations. 32-bit: 0 set, 1 normal blend, 2 compose onto a possibly transparent destination.
// 8-bit: 0 set, 1 and 2 mix, 6 maximum. 1-bit: 0 and 2 set, 3 AND, 4 OR, 5 exclusive or with the colour.
template <class P>
struct CFillInfo {
    int32_t operation = 0;
    uint8_t opacity = 255;
    P color{};
};

}  // namespace vuvo
