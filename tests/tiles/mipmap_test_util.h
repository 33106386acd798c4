// Helpers of the mipmap tests: writing one pixel of a tiled base and counting its present tiles.
#pragma once

#include <gtest/gtest.h>

namespace vuvo {

template <class T>
void Put(T& img, int x, int y, typename T::PixelType v) {
    auto* tile = img.TileAlloc(x / 128, y / 128);
    ASSERT_NE(tile, nullptr);
    tile->PixelSetNC(x % 128, y % 128, v);
}

template <class T>
int Tiles(const T& img) {
    int n = 0;
    for (int r = 0; r < img.TilesY(); ++r)
        for (int c = 0; c < img.TilesX(); ++c) n += img.Tile(c, r) != nullptr;
    return n;
}

}  // namespace vuvo
