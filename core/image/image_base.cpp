/*
 * Does the size arithmetic the image containers share: it fills in the size record, works out
 * buffer bytes and clips rectangles, touching no pixels itself.
 */
#include "core/image/image_base.h"

#include <cmath>

#include "core/pixel/pixel.h"

namespace vuvo {

void CImageBase::SetWidthHeight(int w, int h, double bytesPerPixel) {
    width = w;
    height = h;
    stride = static_cast<int>(std::ceil(static_cast<double>(w) * bytesPerPixel));
    pow2 = false;
    mask = 0;
    if (w == h) {
        pow2 = IsPower2(w);
        mask = w - 1;
    }
}

bool CImageBase::FillTest(int x, int y, int w, int h) const {
    return w > 0 && h > 0 && x < width && y < height && int64_t{x} + w > 0 && int64_t{y} + h > 0;
}

uint64_t ImageBufferBytes(int w, int h, int bitsPerPixel) {
    if (w < 1 || h < 1) return 0;
    // Bits round up to whole bytes: 9 pixels of 1 bit give (9 + 7) / 8 = 2.
    const uint64_t rowBytes = (uint64_t(w) * uint64_t(bitsPerPixel) + 7) / 8;
    if (rowBytes > uint64_t{INT32_MAX}) return 0;
    return rowBytes * uint64_t(h);
}

bool ClipRectToImage(int width, int height, int& x, int& y, int& w, int& h) {
    if (w <= 0 || h <= 0 || x >= width || y >= height || int64_t{x} + w <= 0 || int64_t{y} + h <= 0) return false;
    if (x < 0) {
        // x is negative, so this cuts off the part left of the image: x = -3 with w = 10 leaves w
        // = 7.
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > width - x) w = width - x;
    if (h > height - y) h = height - y;
    return true;
}

}  // namespace vuvo
