// The layer the filter benchmarks work on: paper, a gradient band of strokes, a noisy patch and an empty
// (transparent) quarter, side x side pixels.
#pragma once

#include <cstdint>

#include "platform/random.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

inline void MakeFilterLayer(CImageTile32& img, int side) {
    img.Resize(side, side);
    CRandom rnd(42);
    for (int y = 0; y < side; ++y) {
        TBpp32* row = img.CachePush(0, y, side);
        for (int x = 0; x < side; ++x) {
            uint32_t v = 0xFFF4F0E8u;
            if (x >= side * 3 / 4 && y >= side * 3 / 4) v = 0;
            else if (y >= side / 4 && y < side / 2) v = 0xFF000000u | ((x * 255 / side) << 16) | (y & 0xFF);
            else if (y >= side * 2 / 3 && y < side * 5 / 6 && x >= side / 3 && x < side * 2 / 3)
                v = static_cast<uint32_t>(rnd.Next()) << 17 ^ static_cast<uint32_t>(rnd.Next());
            row[x] = TBpp32{v};
        }
        img.CachePop(row, 0, y, side);
    }
}

}  // namespace vuvo
