// Compares rows of a tiled image after a disc fill with the coverage rule (tests/tiles/circle_rule.h)
// applied to the pixels before it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/tiles/circle_rule.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::test {

// Compares every pixel of rows y0 .. y1 - 1 (all columns) of a tiled image after a fill with the rule
// applied to the pixels before it. before: a copy taken with CImageTile::Copy.
template <class Image, class P>
::testing::AssertionResult MatchesRule(const Image& before, const Image& after, const CCircleInfo<P>& ci, double x,
                                       double y, double r, int y0, int y1,
                                       const std::function<int(int, int)>& mask = nullptr,
                                       const std::function<int(int, int)>& noise = nullptr) {
    const RefDisc d(ci, x, y, r);
    const int bx0 = static_cast<int>(x - r), by0 = static_cast<int>(y - r);
    const int side = static_cast<int>(2.0 * r + 2.0);
    int wrong = 0;
    std::ostringstream first;
    for (int py = y0; py < y1; ++py) {
        for (int px = 0; px < after.width; ++px) {
            P expected = before.PixelGet(px, py);
            const bool inBox = px >= bx0 && px < bx0 + side && py >= by0 && py < by0 + side;
            if (inBox)
                expected = RefPixel(ci, d, px, py, expected, mask ? mask(px, py) : -1, noise ? noise(px, py) : 0);
            const P got = after.PixelGet(px, py);
            if (!(got == expected)) {
                if (wrong++ == 0)
                    first << "(" << px << ", " << py << "): got " << std::hex << +got.c << ", expected "
                          << +expected.c;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first at " << first.str();
}

}  // namespace vuvo::test
