/*
 * Reflects a rectangle of a tiled image in place, one row or column at a time. Both public
 * templates share one routine, whose compile-time flag picks the axis; each line is read whole
 * into a buffer and then stored back in reverse order.
 */
#include "algorithms/geometry/mirror_rect.h"

#include <cstdint>
#include <memory>
#include <new>

#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

template <class T, bool Vertical>
bool Reflect(T* image, const NRECT& r, TProgressCallback callback) {
    using P = typename T::PixelType;
    if (image == nullptr || r.w <= 0 || r.h <= 0) return false;
    const int len = Vertical ? r.h : r.w;
    const int lines = Vertical ? r.w : r.h;
    // A line longer than any image is a caller's mistake, not a reason to ask for gigabytes.
    if (len > 2 * kImageTileMaxSide) return false;
    std::unique_ptr<P[]> line(new (std::nothrow) P[static_cast<size_t>(len)]);
    if (!line) return false;
    for (int i = 0; i < lines; ++i) {
        // The coordinate that stays the same along this line; 64-bit sums keep a rectangle near
        // the int limits from overflowing.
        const int64_t fixed = int64_t{Vertical ? r.x : r.y} + i;
        const int64_t start = Vertical ? r.y : r.x;
        auto at = [&](int64_t k, int* x, int* y) {
            const int64_t along = start + k;
            const int64_t px = Vertical ? fixed : along, py = Vertical ? along : fixed;
            if (px < 0 || py < 0 || px >= image->width || py >= image->height) return false;
            *x = static_cast<int>(px);
            *y = static_cast<int>(py);
            return true;
        };
        int x = 0, y = 0;
        for (int k = 0; k < len; ++k) line[k] = at(k, &x, &y) ? image->PixelGet(x, y) : P{};
        // Storing starts only once the whole line is buffered, since source and target pixels are
        // the same set. With r.x = -2 and r.w = 6, column 0 (k = 2) lands at offset 3, column 1,
        // while column 3 receives the 0 read for column -2.
        for (int k = 0; k < len; ++k)
            if (at(len - 1 - k, &x, &y)) tile_write::Store(image, x, y, line[k]);
        CallbackPercent(callback, i, lines);
    }
    return true;
}

}  // namespace

template <class T>
bool Mirror(T* image, const NRECT& rect, TProgressCallback callback) {
    return Reflect<T, false>(image, rect, callback);
}

template <class T>
bool UpsideDown(T* image, const NRECT& rect, TProgressCallback callback) {
    return Reflect<T, true>(image, rect, callback);
}

// The template bodies are visible only in this source file, so another pixel type needs its own
// instantiation here to link.
template bool Mirror<CImageTile32>(CImageTile32*, const NRECT&, TProgressCallback);
template bool Mirror<CImageTile8>(CImageTile8*, const NRECT&, TProgressCallback);
template bool Mirror<CImageTile1>(CImageTile1*, const NRECT&, TProgressCallback);
template bool UpsideDown<CImageTile32>(CImageTile32*, const NRECT&, TProgressCallback);
template bool UpsideDown<CImageTile8>(CImageTile8*, const NRECT&, TProgressCallback);
template bool UpsideDown<CImageTile1>(CImageTile1*, const NRECT&, TProgressCallback);

}  // namespace vuvo
