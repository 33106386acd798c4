// The selection mask laid into a tiled image, with the blit that fits the pixel kind: keep only the selected
// pixels, take them out, or stamp a lifted piece back. Alpha carries the selection on 32-bit images, density
// on 8-bit ones and the 128 threshold on 1-bit ones.
#pragma once

#include "core/blit/blt_info.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

template <class TTile>
struct TSelectedPixelOps;
template <>
struct TSelectedPixelOps<CImageTile32> {
    static constexpr TBltType keep = kBltEraseInverse, remove = kBltErase, stamp = kBltNormalDA;
};
template <>
struct TSelectedPixelOps<CImageTile8> {
    static constexpr TBltType keep = kBltSubInverse, remove = kBltSub, stamp = kBltOr;
};
template <>
struct TSelectedPixelOps<CImageTile1> {
    static constexpr TBltType keep = kBltSubInverse, remove = kBltSub, stamp = kBltOr;
};

// The mask laid into image at full opacity, the mask's pixel (0, 0) at (dx, dy).
template <class TTile>
void BltMaskInto(TTile* image, CImageTile8& mask, int dx, int dy, TBltType op) {
    CBltInfo<typename TTile::PixelType> info;
    info.operation = op;
    BltTT(&info, image, dx, dy, &mask, 0, 0, mask.width, mask.height);
}

}  // namespace vuvo
