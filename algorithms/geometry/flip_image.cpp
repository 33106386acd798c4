#include "algorithms/geometry/flip_image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>


namespace vuvo {

namespace {

// Row x of a row buffer written to column width - 1 - x of another (1-bit rows hold 8 pixels a byte, least
// significant bit first).
void ReverseRow(const TBpp32* in, TBpp32* out, int width) {
    for (int x = 0; x < width; ++x) out[width - 1 - x] = in[x];
}
void ReverseRow(const TBpp8* in, TBpp8* out, int width) {
    for (int x = 0; x < width; ++x) out[width - 1 - x] = in[x];
}
void ReverseRow(const TBpp1* in, TBpp1* out, int width) {
    const auto* from = reinterpret_cast<const uint8_t*>(in);
    auto* to = reinterpret_cast<uint8_t*>(out);
    for (int x = 0; x < width; ++x) {
        const int t = width - 1 - x;
        if ((from[x >> 3] >> (x & 7)) & 1) to[t >> 3] = static_cast<uint8_t>(to[t >> 3] | (1 << (t & 7)));
    }
}

// Row by row through the row protocol: rows whose cells are all empty are passed over, and a written chunk
// makes a tile only where it differs from its cell's fill, so the result is as sparse as the source.
template <class T>
bool FlipTiled(T* image, bool vertical, TProgressCallback progress) {
    using P = typename T::PixelType;
    if (image == nullptr) return false;
    const size_t rowElements = static_cast<size_t>(image->TilesX()) * T::kChunkBytes / sizeof(P);
    std::unique_ptr<P[]> in(new (std::nothrow) P[rowElements + 1]);
    std::unique_ptr<P[]> out(new (std::nothrow) P[rowElements + 1]);
    T source;
    if (!in || !out || !source.Copy(*image)) return false;
    image->Clear();
    const int w = source.width, h = source.height;
    const int tileRows = source.TilesY();
    for (int y = 0; y < h; ++y) {
        if (source.IsLineColored(0, y, w)) {
            if (P* row = source.CachePush(in.get(), 0, y, w)) {
                if (vertical) {
                    image->CachePop(row, 0, h - 1 - y, w);
                } else {
                    std::fill(out.get(), out.get() + rowElements, P{});
                    ReverseRow(row, out.get(), w);
                    image->CachePop(out.get(), 0, y, w);
                }
            }
        }
        if ((y + 1) % T::kTileSize == 0 || y == h - 1) CallbackStep(progress, y / T::kTileSize, tileRows);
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
