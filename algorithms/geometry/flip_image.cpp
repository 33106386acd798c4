#include "algorithms/geometry/flip_image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {

namespace {

template <class T>
bool FlipTiled(T* image, bool vertical, TProgressCallback progress) {
    using P = typename T::PixelType;
    if (image == nullptr) return false;
    T source;
    if (!source.Copy(*image)) return false;
    image->Clear();
    const int w = source.width, h = source.height;
    const int rows = source.TilesY();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < source.TilesX(); ++c) {
            if (source.Tile(c, r) == nullptr && source.FillValue(c, r) == typename T::FillType{}) continue;
            const int x0 = c * T::kTileSize, y0 = r * T::kTileSize;
            const int x1 = std::min(x0 + T::kTileSize, w), y1 = std::min(y0 + T::kTileSize, h);
            for (int y = y0; y < y1; ++y) {
                const int ty = vertical ? h - 1 - y : y;
                for (int x = x0; x < x1; ++x) {
                    const P v = source.PixelGet(x, y);
                    tile_write::Store(image, vertical ? x : w - 1 - x, ty, v);
                }
            }
        }
        CallbackStep(progress, r, rows);
    }
    return true;
}

bool FlipPlain(CImage32* image, const NRECT& rect, bool vertical, TProgressCallback progress) {
    if (image == nullptr) return false;
    // Clipped before the line buffer is sized: a rectangle reaching outside the image must neither read nor
    // write past the rows.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.w, image->width));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.h, image->height));
    if (x1 <= x0 || y1 <= y0) return false;
    const int len = vertical ? y1 - y0 : x1 - x0;
    const int lines = vertical ? x1 - x0 : y1 - y0;
    std::unique_ptr<TBpp32[]> line;
    if (vertical) {
        line.reset(new (std::nothrow) TBpp32[static_cast<size_t>(len)]);
        if (!line) return false;
    }
    for (int i = 0; i < lines; ++i) {
        if (vertical) {
            const int x = x0 + i;
            for (int k = 0; k < len; ++k) line[k] = image->PixelGetNC(x, y0 + k);
            for (int k = 0; k < len; ++k) image->PixelSetNC(x, y1 - 1 - k, line[k]);
        } else {
            TBpp32* row = image->PixelAddressNC(x0, y0 + i);
            std::reverse(row, row + len);
        }
        CallbackPercent(progress, i, lines);
    }
    return true;
}

}  // namespace

bool MirrorTile(CImageTile32* image, TProgressCallback progress) { return FlipTiled(image, false, progress); }
bool MirrorTile(CImageTile8* image, TProgressCallback progress) { return FlipTiled(image, false, progress); }
bool MirrorTile(CImageTile1* image, TProgressCallback progress) { return FlipTiled(image, false, progress); }
bool UpsideDownTile(CImageTile32* image, TProgressCallback progress) { return FlipTiled(image, true, progress); }
bool UpsideDownTile(CImageTile8* image, TProgressCallback progress) { return FlipTiled(image, true, progress); }
bool UpsideDownTile(CImageTile1* image, TProgressCallback progress) { return FlipTiled(image, true, progress); }

bool Mirror(CImage32* image, const NRECT& rect, TProgressCallback progress) {
    return FlipPlain(image, rect, false, progress);
}
bool UpsideDown(CImage32* image, const NRECT& rect, TProgressCallback progress) {
    return FlipPlain(image, rect, true, progress);
}

}  // namespace vuvo
