// The record every plain image container starts with: its size, its row stride in bytes, and the square
// power-of-two facts that tiling code uses to wrap coordinates with a mask. Also the codes of the
// rectangle filters the containers share.
#pragma once

#include <cstdint>

namespace vuvo {

struct CImageBase {
    int width = 0;
    int height = 0;
    // Bytes per row, ceil(width * bytes per pixel). Rows are packed: row y starts at y * stride.
    int stride = 0;
    // width == height and the width is a power of two.
    bool pow2 = false;
    // width - 1 for a square image (any square, not only powers of two), else 0.
    int mask = 0;

    void SetWidthHeight(int w, int h, double bytesPerPixel);
    // The rectangle overlaps the image.
    bool FillTest(int x, int y, int w, int h) const;
    // Negative coordinates are outside: the unsigned compare catches them.
    bool Inside(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }
};

// Rectangle filters of CImage32 and CImage8. Codes 4 to 6 only act on 32-bit pixels; any other code
// leaves the pixels unchanged.
enum TFilterType : int {
    kFilterAnd = 0,
    kFilterOr = 1,
    kFilterXor = 2,
    kFilterNot = 3,
    kFilterOver = 4,           // the pixel laid over the given colour
    kFilterAlphaFromDark = 5,  // colour from the value, alpha from the pixel's darkness
    kFilterGrey = 6,
};

// Bytes of a packed w x h buffer of 1, 8 or 32 bits per pixel (w and h at least 1), in 64 bits; 0 when a
// row would not fit the int stride, which no allocation accepts.
uint64_t ImageBufferBytes(int w, int h, int bitsPerPixel);

// Clips (x, y, w, h) to a width x height area the way the filters and fills do; false, with the values
// unspecified, when nothing is left. Sums are taken in 64 bits.
bool ClipRectToImage(int width, int height, int& x, int& y, int& w, int& h);

}  // namespace vuvo
