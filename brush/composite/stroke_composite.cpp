// The cell-by-cell rebuild of the stroke's rectangle, shared with the worker pool when it is large.
#include "brush/composite/stroke_composite.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/blit/blt_row.h"
#include "platform/threads.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Below this many pixels the calling thread rebuilds alone: handing rows over costs more than it saves.
constexpr int64_t kThreadPixels = 96 * 1024;
// Rows of one band of work.
constexpr int kBandRows = 32;
constexpr int kMaxWorkers = 8;

template <class Source>
bool SourceHolds(const Source* source, int x, int y, int w, int h) {
    if (source == nullptr) return false;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, source->width), y1 = std::min(y + h, source->height);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int row = y0 >> 7; row <= (y1 - 1) >> 7; ++row)
        for (int column = x0 >> 7; column <= (x1 - 1) >> 7; ++column)
            if (source->Tile(column, row) != nullptr || source->FillValue(column, row).c != 0) return true;
    return false;
}

struct TCell {
    int column;
    int x0;  // layer columns of the rectangle inside the cell
    int x1;
};

template <class P>
struct TLayerKind;
template <>
struct TLayerKind<TBpp32> {
    using Tiled = CImageTile32;
};
template <>
struct TLayerKind<TBpp8> {
    using Tiled = CImageTile8;
};

template <class P>
void BlendPass(const TStrokePass<P>& pass, int worker, int x0, int n, int y, int offsetX, int offsetY, P* dst) {
    const int sy = y + offsetY;
    auto run = [&](auto* source) {
        if (sy < 0 || sy >= source->height) return;
        const int sx0 = std::max(x0 + offsetX, 0), sx1 = std::min(x0 + n + offsetX, source->width);
        if (sx0 >= sx1) return;
        auto* row = source->CachePush(source->CacheRow(worker), sx0, sy, sx1 - sx0);
        if (row == nullptr) return;
        Blt(&pass.blt, row, sx0, dst, sx0 - offsetX - x0, sx1 - sx0);
    };
    if (pass.source8 != nullptr) {
        run(pass.source8);
    } else if constexpr (std::is_same_v<P, TBpp32>) {
        if (pass.source32 != nullptr) run(pass.source32);
    }
}

template <class P>
void Composite(typename TLayerKind<P>::Tiled* layer, typename TLayerKind<P>::Tiled* before, const NRECT& area,
               int offsetX, int offsetY, const TStrokePass<P>* passes, int count, CImageTile8* shown) {
    if (layer == nullptr || before == nullptr || passes == nullptr || count <= 0) return;
    CImageTile8* const source = passes[0].source8;
    if (count != 1 || source == nullptr || shown == nullptr || shown->width != source->width ||
        shown->height != source->height)
        shown = nullptr;
    NRECT rect = area;
    rect.Clip(std::min(layer->width, before->width), std::min(layer->height, before->height));
    if (rect.w <= 0 || rect.h <= 0) return;
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    const int r0 = rect.y >> 7, r1 = (bottom - 1) >> 7;
    const int c0 = rect.x >> 7, c1 = (right - 1) >> 7;

    // The cells to rebuild, by cell row, with their layer tiles made.
    std::vector<std::vector<TCell>> cells(static_cast<size_t>(r1 - r0 + 1));
    int64_t pixels = 0;
    for (int row = r0; row <= r1; ++row) {
        const int y0 = std::max(rect.y, row << 7), y1 = std::min(bottom, (row << 7) + 128);
        for (int column = c0; column <= c1; ++column) {
            const int x0 = std::max(rect.x, column << 7), x1 = std::min(right, (column << 7) + 128);
            bool reached = false;
            for (int i = 0; i < count && !reached; ++i) {
                reached = SourceHolds(passes[i].source8, x0 + offsetX, y0 + offsetY, x1 - x0, y1 - y0);
                if constexpr (std::is_same_v<P, TBpp32>)
                    reached = reached ||
                              SourceHolds(passes[i].source32, x0 + offsetX, y0 + offsetY, x1 - x0, y1 - y0);
            }
            if (!reached || layer->TileAlloc(column, row) == nullptr) continue;
            if (shown != nullptr) {
                NRECT seen(x0 + offsetX, y0 + offsetY, x1 - x0, y1 - y0);
                seen.Clip(shown->width, shown->height);
                if (seen.w > 0 && seen.h > 0) shown->TileAllocPosRect(seen.x, seen.y, seen.w, seen.h);
            }
            cells[static_cast<size_t>(row - r0)].push_back({column, x0, x1});
            pixels += int64_t{x1 - x0} * (y1 - y0);
        }
    }
    if (pixels == 0) return;

    const int bands = (rect.h + kBandRows - 1) / kBandRows;
    auto work = [&](int band, int worker) {
        const int first = rect.y + band * kBandRows, end = std::min(first + kBandRows, bottom);
        for (int y = first; y < end; ++y) {
            for (const TCell& cell : cells[static_cast<size_t>((y >> 7) - r0)]) {
                auto* tile = layer->Tile(cell.column, y >> 7);
                if (tile == nullptr) continue;
                const int n = cell.x1 - cell.x0;
                // With the coverage last shown: a run whose coverage did not change shows right already.
                const TBpp8* coverage = nullptr;
                TBpp8* seen = nullptr;
                int sx0 = 0, sx1 = 0;
                const int sy = y + offsetY;
                if (shown != nullptr) {
                    if (sy < 0 || sy >= source->height) continue;
                    sx0 = std::max(cell.x0 + offsetX, 0);
                    sx1 = std::min(cell.x1 + offsetX, source->width);
                    if (sx0 >= sx1) continue;
                    coverage = source->CachePush(source->CacheRow(worker), sx0, sy, sx1 - sx0);
                    seen = shown->CachePush(shown->CacheRow(worker), sx0, sy, sx1 - sx0);
                    if (coverage != nullptr && seen != nullptr &&
                        std::memcmp(coverage + sx0, seen + sx0, static_cast<size_t>(sx1 - sx0)) == 0)
                        continue;
                }
                P* dst = tile->PixelAddressNC(cell.x0 & 127, y & 127);
                typename TLayerKind<P>::Tiled::FillType fill{};
                const P* from = before->PixelAddress(cell.x0, y, &fill);
                if (from != nullptr) {
                    std::memcpy(dst, from, static_cast<size_t>(n) * sizeof(P));
                } else {
                    for (int i = 0; i < n; ++i) dst[i] = fill;
                }
                if (coverage != nullptr && seen != nullptr) {
                    Blt(&passes[0].blt, coverage, sx0, dst, sx0 - offsetX - cell.x0, sx1 - sx0);
                    std::memcpy(seen + sx0, coverage + sx0, static_cast<size_t>(sx1 - sx0));
                    shown->CachePop(seen, sx0, sy, sx1 - sx0);
                    continue;
                }
                for (int i = 0; i < count; ++i) BlendPass(passes[i], worker, cell.x0, n, y, offsetX, offsetY, dst);
            }
        }
    };
    RunBands(bands, work, pixels >= kThreadPixels ? kMaxWorkers : 1);
}

}  // namespace

void CompositeStroke(CImageTile32* layer, CImageTile32* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp32>* passes, int count, CImageTile8* shown) {
    Composite<TBpp32>(layer, before, rect, offsetX, offsetY, passes, count, shown);
}

void CompositeStroke(CImageTile8* layer, CImageTile8* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp8>* passes, int count, CImageTile8* shown) {
    Composite<TBpp8>(layer, before, rect, offsetX, offsetY, passes, count, shown);
}

const TBpp8* CoverageRow(CImageTile8* coverage, int x, int y, int w, int offsetX, int offsetY,
                         std::vector<TBpp8>& scratch) {
    scratch.assign(static_cast<size_t>(w), TBpp8{0});
    if (coverage == nullptr) return scratch.data();
    const int sy = y + offsetY;
    if (sy < 0 || sy >= coverage->height) return scratch.data();
    const int sx0 = std::max(x + offsetX, 0), sx1 = std::min(x + w + offsetX, coverage->width);
    if (sx0 >= sx1) return scratch.data();
    const TBpp8* row = coverage->CachePush(sx0, sy, sx1 - sx0);
    if (row == nullptr) return scratch.data();
    std::copy(row + sx0, row + sx1, scratch.begin() + (sx0 - offsetX - x));
    return scratch.data();
}


template <class Tiled>
void RestoreRect(Tiled* layer, Tiled* before, const NRECT& rect) {
    if (layer == nullptr || before == nullptr || layer == before || rect.w <= 0 || rect.h <= 0) return;
    CBltInfo<typename Tiled::PixelType> copy;
    copy.operation = kBltCopy;
    BltTT(&copy, layer, rect.x, rect.y, before, rect.x, rect.y, rect.w, rect.h);
}

template void RestoreRect(CImageTile32*, CImageTile32*, const NRECT&);
template void RestoreRect(CImageTile8*, CImageTile8*, const NRECT&);
template void RestoreRect(CImageTile1*, CImageTile1*, const NRECT&);

}  // namespace vuvo
