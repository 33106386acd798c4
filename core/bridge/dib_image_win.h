// CImageWin: a bottom-up device-independent bitmap of 24, 8 or 1 bits per pixel that other code draws
// into (text is rendered into a 1-bit one) and that is then pasted into an engine image.
//
// The bitmap is a packed DIB in memory (CPackedDib): 8 bits with a grey-ramp palette, 1 bit with entry 0
// black and entry 1 white. Drawing code reaches the rows through Bits() and RowBytes(); the stored row
// order is bottom-up and 1-bit rows keep the leftmost pixel in the most significant bit, as in any DIB.
#pragma once

#include <cstdint>

#include "core/bridge/dib.h"

namespace vuvo {

class CImage1;
class CImage8;
class CImage32;

class CImageWin {
public:
    CImageWin() = default;
    CImageWin(const CImageWin&) = delete;
    CImageWin& operator=(const CImageWin&) = delete;

    // Each frees what was created before, then creates a zeroed bitmap of that depth. False, with nothing
    // created, for a side outside 1 .. kDibMaxSide or when memory runs out.
    bool Create24(int width, int height) { return Create(width, height, 24, TDibPalette::None); }
    bool Create8(int width, int height) { return Create(width, height, 8, TDibPalette::GreyRamp); }
    bool Create1(int width, int height) { return Create(width, height, 1, TDibPalette::BlackWhite); }
    void Free() { dib_.Free(); }

    bool IsCreated() const { return dib_.IsCreated(); }
    int Width() const { return dib_.Width(); }
    int Height() const { return dib_.Height(); }
    int BitsPerPixel() const { return dib_.BitsPerPixel(); }
    int RowBytes() const { return dib_.RowBytes(); }
    // The stored row of picture row y (0 the top).
    uint8_t* Row(int y) { return dib_.Row(y); }
    // The whole packed DIB: header, palette, rows.
    const CPackedDib& PackedDib() const { return dib_; }

    // 1 bit only: resizes the image to the bitmap and copies every row with each byte turned around but
    // not inverted: a pixel of index 1 (white) becomes a set pixel.
    void Paste(CImage1* img) const;
    // 8 bits only: each palette index becomes the value, over the area the image and the bitmap share.
    void Paste(CImage8* img) const;
    // 24 bits only: blue, green, red with alpha 255, over the area the image and the bitmap share.
    void Paste(CImage32* img) const;

private:
    bool Create(int width, int height, int bitsPerPixel, TDibPalette palette) {
        return dib_.Create(width, height, bitsPerPixel, palette);
    }
    CPackedDib dib_;
};

}  // namespace vuvo
