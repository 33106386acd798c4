/*
 * Computes each pixel from its coordinates in integer arithmetic and blends it over a checkerboard
 * shade.
 */
#include "app/test_image.h"

#include <algorithm>

#include "core/image/image32.h"

namespace vuvo {

void DrawTestImage(CImage32* img) {
    // The last column and row reach 255; a one-pixel side divides by 1, not 0.
    const int wSpan = std::max(img->width - 1, 1);
    const int hSpan = std::max(img->height - 1, 1);
    for (int y = 0; y < img->height; ++y) {
        TBpp32* row = img->PixelAddressNC(0, y);
        const int g = y * 255 / hSpan;
        for (int x = 0; x < img->width; ++x) {
            const int r = x * 255 / wSpan;
            const int b = 255 - (r + g) / 2;
            const int a = x * 255 / wSpan;
            // 16-pixel squares of light grey and white behind the straight-alpha colour.
            const int back = ((x / 16 + y / 16) & 1) ? 204 : 255;
            // Adding 127 rounds to nearest: c = a = 128 over 204 gives 42419 / 255 = 166, not 165.
            const auto over = [&](int c) { return (c * a + back * (255 - a) + 127) / 255; };
            row[x] = MakeBpp32(255, over(r), over(g), over(b));
        }
    }
}

}  // namespace vuvo
