// Helpers shared by the filters of algorithms/ (not part of their interface): the clipped area, spans of
// tiled images read and written with the rules of the tiled store, the selection read along a row, and the
// band runner that spreads rows or tile strips over the workers with progress and cancel.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

#include "algorithms/filter_frame.h"
#include "core/pixel/blend.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::filter_detail {

// Columns x0 .. x1 - 1 and rows y0 .. y1 - 1 of an area clipped to a w x h image.
struct CClip {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
};

inline CClip ClipArea(const NRECT& a, int w, int h) {
    CClip c;
    c.x0 = std::max(a.x, 0);
    c.y0 = std::max(a.y, 0);
    c.x1 = static_cast<int>(std::min<int64_t>(int64_t{a.x} + a.w, w));
    c.y1 = static_cast<int>(std::min<int64_t>(int64_t{a.y} + a.h, h));
    return c;
}

// Row y of a cell's tile, or null (then *fill holds the cell's value).
template <class Tiled>
inline const typename Tiled::PixelType* TileRow(const Tiled& img, int column, int y,
                                                typename Tiled::FillType* fill) {
    const auto* tile = img.Tile(column, y >> 7);
    if (tile == nullptr) {
        *fill = img.FillValue(column, y >> 7);
        return nullptr;
    }
    return tile->PixelAddressNC(0, y & 127);
}

// Pixels x0 .. x1 - 1 of row y (inside the image) into out[0 .. x1 - x0 - 1]; absent cells give their fill.
template <class Tiled>
void LoadSpan(const Tiled& img, int y, int x0, int x1, typename Tiled::PixelType* out) {
    using P = typename Tiled::PixelType;
    for (int x = x0; x < x1;) {
        const int column = x >> 7;
        const int end = std::min(x1, (column + 1) << 7);
        typename Tiled::FillType fill{};
        const P* row = TileRow(img, column, y, &fill);
        if (row != nullptr)
            std::memcpy(out + (x - x0), row + (x & 127), sizeof(P) * (end - x));
        else
            std::fill(out + (x - x0), out + (end - x0), P{fill.c});
        x = end;
    }
}

// Stores in[0 .. x1 - x0 - 1] at x0 .. x1 - 1 of row y (the part inside the image) by the tiled store: a present tile takes the values;
// an absent cell is given a tile (filled with its value) only when some value differs from its fill; a tile
// that cannot be made drops its values.
template <class Tiled>
void StoreSpan(Tiled& img, int y, int x0, int x1, const typename Tiled::PixelType* in) {
    using P = typename Tiled::PixelType;
    // Clipped to the image, for destinations smaller than the source they are filtered from.
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(img.height)) return;
    if (x0 < 0) {
        in += -static_cast<int64_t>(x0);
        x0 = 0;
    }
    x1 = std::min(x1, img.width);
    for (int x = x0; x < x1;) {
        const int column = x >> 7;
        const int end = std::min(x1, (column + 1) << 7);
        const P* from = in + (x - x0);
        auto* tile = img.Tile(column, y >> 7);
        if (tile == nullptr) {
            const P fill{img.FillValue(column, y >> 7).c};
            if (std::all_of(from, from + (end - x), [fill](P v) { return v == fill; })) {
                x = end;
                continue;
            }
            tile = img.TileAllocNC(column, y >> 7);
        }
        if (tile != nullptr) std::memcpy(tile->PixelAddressNC(x & 127, y & 127), from, sizeof(P) * (end - x));
        x = end;
    }
}

// One pixel by the tiled store (nothing outside the image).
template <class Tiled>
void StorePixel(Tiled& img, int x, int y, typename Tiled::PixelType v) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(img.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(img.height))
        return;
    auto* tile = img.Tile(x >> 7, y >> 7);
    if (tile == nullptr) {
        if (v.c == img.FillValue(x >> 7, y >> 7).c) return;
        tile = img.TileAllocNC(x >> 7, y >> 7);
        if (tile == nullptr) return;
    }
    tile->PixelSetNC(x & 127, y & 127, v);
}

// The 1-bit form: the cell's fill byte stands for its pixels by its lowest bit.
inline void StorePixel(CImageTile1& img, int x, int y, TBpp1 v) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(img.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(img.height))
        return;
    CImage1* tile = img.Tile(x >> 7, y >> 7);
    if (tile == nullptr) {
        if ((v.c & 1) == (img.FillValue(x >> 7, y >> 7).c & 1)) return;
        tile = img.TileAllocNC(x >> 7, y >> 7);
        if (tile == nullptr) return;
    }
    tile->PixelSetNC(x & 127, y & 127, TBpp1{static_cast<uint8_t>(v.c & 1)});
}

// Paints c at opacity a onto a possibly transparent pixel value, as CImage32::PixelSetDA does on its own
// pixels: a transparent pixel takes c with alpha ((a + 1) * c.alpha) >> 8 (c itself at 255).
inline void PaintDA(TBpp32& p, TBpp32 c, int a) {
    if (p.A() == 0) {
        p = c;
        if (a < 255)
            p.c = (c.c & 0x00FFFFFFu) | (((static_cast<uint32_t>(a) + 1u) * static_cast<uint32_t>(c.A())) >> 8) << 24;
    } else if (c.A() == 255 && a == 255) {
        p = c;
    } else if (p.A() == 255) {
        PixelSet(&p, &c, static_cast<unsigned char>(a));
    } else {
        PixelSetDA(&p, &c, static_cast<unsigned char>(a));
    }
}
// The 8-bit form: the plain mix by a.
inline void PaintDA(TBpp8& p, TBpp8 c, int a) { p.c = static_cast<uint8_t>(a == 255 ? c.c : BlendMix(c.c, p.c, a)); }

// The selection value of image pixel (x, y): 255 without a mask, 0 where the mask position is outside the
// mask. *inside (may be null) tells whether the position was inside.
inline int MaskAt(const CFilterInfo* info, int x, int y, bool* inside = nullptr) {
    if (info->mask == nullptr) {
        if (inside) *inside = true;
        return 255;
    }
    const int mx = x + info->maskOffsetX, my = y + info->maskOffsetY;
    const bool in = static_cast<unsigned>(mx) < static_cast<unsigned>(info->mask->width) &&
                    static_cast<unsigned>(my) < static_cast<unsigned>(info->mask->height);
    if (inside) *inside = in;
    return in ? info->mask->PixelGet(mx, my).c : 0;
}

// The selection values of image pixels x0 .. x1 - 1 of row y into out (255 everywhere without a mask, 0
// outside the mask). Answers false when every value is 0.
bool LoadMaskSpan(const CFilterInfo* info, int y, int x0, int x1, uint8_t* out);

// Progress and cancel of one filter run, shared by its workers. Only worker 0 (the calling thread) reports;
// a cancel answer stops the run when the run may be cancelled.
class CFilterRun {
public:
    CFilterRun(TProgressCallback callback, bool cancellable) : callback_(callback), cancellable_(cancellable) {}

    // Reports from worker 0 only; the percent is base + span * done / total.
    void Report(int worker, double percent);
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void SetCancellable(bool c) { cancellable_ = c; }

private:
    TProgressCallback callback_;
    bool cancellable_;
    std::atomic<bool> cancelled_{false};
};

// Runs band(b, worker) for b = 0 .. bands - 1 on up to FilterWorkerCount() workers (worker indexes 0 ..
// 11, 0 on the calling thread), each band taken by one worker; stops handing out bands once the run is
// cancelled. Answers false when it was.
bool RunBands(int bands, CFilterRun* run, const std::function<void(int band, int worker)>& band);

}  // namespace vuvo::filter_detail
