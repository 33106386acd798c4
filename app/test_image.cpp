#include "app/test_image.h"

#include <algorithm>

namespace vuvo {

TTestImage MakeTestImage(int width, int height) {
    TTestImage image;
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    const int wSpan = std::max(image.width - 1, 1);
    const int hSpan = std::max(image.height - 1, 1);
    for (int y = 0; y < image.height; ++y) {
        TBpp32* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        const int g = y * 255 / hSpan;
        for (int x = 0; x < image.width; ++x) {
            const int r = x * 255 / wSpan;
            const int b = 255 - (r + g) / 2;
            const int a = x * 255 / wSpan;
            // 16-pixel squares of light grey and white behind the straight-alpha colour.
            const int back = ((x / 16 + y / 16) & 1) ? 204 : 255;
            const auto over = [&](int c) { return (c * a + back * (255 - a) + 127) / 255; };
            row[x] = MakeBpp32(255, over(r), over(g), over(b));
        }
    }
    return image;
}

}  // namespace vuvo
