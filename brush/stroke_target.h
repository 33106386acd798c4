// The images one stroke draws into, for each layer depth: the layer, its copy from before the stroke, the two
// 8-bit stroke buffers and the selection mask (canvas coordinates), the blur brush's layer-sized work image
// and, for 32-bit layers, the colour buffer of the watercolour and air brushes. The caller owns them all.
// CDidudBrush names it TStrokeTarget<P> (brush_detail keeps it apart from the input's stroke-target enum).
#pragma once

#include <type_traits>

#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::brush_detail {

template <class P>
struct TStrokeTarget {
    using Pixel = P;
    using Tiled = std::conditional_t<kPixelBits<P> == 32, CImageTile32,
                                     std::conditional_t<kPixelBits<P> == 8, CImageTile8, CImageTile1>>;
    static constexpr int kBits = kPixelBits<P>;

    Tiled* layer = nullptr;
    Tiled* before = nullptr;
    CImageTile8* strokeA = nullptr;
    CImageTile8* strokeB = nullptr;
    CImageTile8* mask = nullptr;
    Tiled* work = nullptr;            // 32- and 8-bit layers only
    CImageTile32* color = nullptr;    // 32-bit layers only

    bool Bound() const { return layer != nullptr && before != nullptr; }
};

}  // namespace vuvo::brush_detail
