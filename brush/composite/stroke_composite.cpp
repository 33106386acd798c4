// The cell-by-cell rebuild of the stroke's rectangle, shared with the worker pool when it is large.
#include "brush/composite/stroke_composite.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/blit/blt_row.h"
#include "core/blit/lookup_row.h"
#include "platform/threads.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// Below this many pixels the calling thread rebuilds alone: handing rows over costs more than it saves.
// Above, one worker per kWorkerPixels: a stamp of radius 100 (the smallest the disc fills share) has its
// rectangle rebuilt by about as many workers as filled its disc a moment before, while they still wait
// for work instead of sleeping.
constexpr int64_t kThreadPixels = 24 * 1024;
constexpr int64_t kWorkerPixels = 10 * 1024;
// Rows of one band of work.
constexpr int kBandRows = 16;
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
struct TCell {
    int column;
    int x0;  // layer columns of the rectangle inside the cell
    int x1;
    const P* look;  // the coverage table of the cell's uniform copy, or null
    bool fresh;     // its layer tile was made by this call: each row is filled by the worker that takes it
    typename TLayerKind<P>::Tiled::FillType fill;  // the value the made tile holds
    CImage8* freshSeen;  // the same for the record's tile (offsets along the tiles only), or null
    TBpp8 seenFill;
    // The cell's tiles: the layer's (never null), and with offsets along the tiles the buffer's and the
    // record's tile that the whole cell lies in (or null). None is made or dropped during the call.
    typename TLayerKind<P>::Tiled::TileType* tile;
    const CImage8* from;
    CImage8* to;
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

// The first and the last index where a and b differ; false when the n bytes are equal.
bool ChangedSpan(const uint8_t* a, const uint8_t* b, int n, int* first, int* last) {
    int i = 0;
#if defined(__SSE2__)
    // 64 bytes a step while they are equal, then 16 to find the step that differs.
    while (i + 64 <= n) {
        const __m128i d0 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        const __m128i d1 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 16)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16)));
        const __m128i d2 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 32)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 32)));
        const __m128i d3 = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 48)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 48)));
        const __m128i any = _mm_or_si128(_mm_or_si128(d0, d1), _mm_or_si128(d2, d3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF) break;
        i += 64;
    }
    while (i + 16 <= n) {
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
        if (equal != 0xFFFF) {
            i += std::countr_zero(static_cast<unsigned>(~equal));
            break;
        }
        i += 16;
    }
#endif
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) return false;
    int j = n;
#if defined(__SSE2__)
    while (j - 16 >= i) {
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j - 16)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j - 16))));
        if (equal != 0xFFFF) {
            j -= std::countl_zero(static_cast<unsigned>(~equal) << 16);
            break;
        }
        j -= 16;
    }
#endif
    while (a[j - 1] == b[j - 1]) --j;
    *first = i;
    *last = j - 1;
    return true;
}

// Row y of one cell with the coverage last shown: only the pixels between the first and the last whose
// coverage changed are rebuilt (the rest show their coverage already, and rebuilding a pixel from the
// copy is the same whatever it showed), and their coverage is recorded. When the cell's rows of the
// buffer and of the record each lie in one tile, they are read and written in place; otherwise through
// the worker's row caches.
template <class P, class Tiled, class Tile>
bool RebuildChanged(const CBltInfo<P>& blt, const Tiled& before, Tile* tile, const TCell<P>& cell, int y,
                    int offsetX, int offsetY, CImageTile8* source, CShownCoverage& record, int rise, int worker,
                    const TPixelRun* raised) {
    CImageTile8* const shown = &record.image;
    const int x0 = cell.x0, x1 = cell.x1;
    const int sy = y + offsetY;
    if (sy < 0 || sy >= source->height) return true;
    const int sx0 = std::max(x0 + offsetX, 0), sx1 = std::min(x1 + offsetX, source->width);
    if (sx0 >= sx1) return true;
    if (raised != nullptr && (raised->Empty() || raised->hi <= sx0 || raised->lo >= sx1)) return true;
    const int n = sx1 - sx0;
    const uint8_t* coverage = nullptr;
    uint8_t* seen = nullptr;
    TBpp8* seenRow = nullptr;
    uint8_t* floor = nullptr;  // the floor of the tile row holding the whole span
    if ((sx0 >> 7) == ((sx1 - 1) >> 7)) {
        floor = &record.floors[static_cast<size_t>(sy) * shown->TilesX() + (sx0 >> 7)];
        // Every value here is at least rise, which no stamp since the last call went beyond.
        if (raised == nullptr && *floor >= rise) return true;
        const CImage8* from = source->Tile(sx0 >> 7, sy >> 7);
        CImage8* to = shown->Tile(sx0 >> 7, sy >> 7);
        if (from != nullptr && to != nullptr) {
            coverage = &from->PixelAddressNC(sx0 & 127, sy & 127)->c;
            seen = &to->PixelAddressNC(sx0 & 127, sy & 127)->c;
        }
    }
    if (seen == nullptr) {
        const TBpp8* row = source->CachePush(source->CacheRow(worker), sx0, sy, n);
        seenRow = shown->CachePush(shown->CacheRow(worker), sx0, sy, n);
        if (row == nullptr || seenRow == nullptr) return false;
        coverage = &row[sx0].c;
        seen = &seenRow[sx0].c;
    }
    int first = 0, last = 0;
    if (raised != nullptr) {
        first = std::max(raised->lo, sx0) - sx0;
        last = std::min(raised->hi, sx1) - 1 - sx0;
    } else if (!ChangedSpan(coverage, seen, n, &first, &last)) {
        return true;
    }
    const int count = last - first + 1;
    const int lx = sx0 - offsetX + first;  // the first layer column rebuilt
    P* dst = tile->PixelAddressNC(lx & 127, y & 127);
    bool recorded = false;  // the coverage copied into the record on the way
    if (cell.look != nullptr) {
        // Short runs (small stamps) stay here: the vector loops would leave them all to their tails.
        if (count < 16) {
            for (int i = 0; i < count; ++i) dst[i] = cell.look[coverage[first + i]];
        } else if constexpr (std::is_same_v<P, TBpp32>) {
            LookupRow32(coverage + first, cell.look, dst, count, seen + first);
            recorded = true;
        } else {
            LookupRow8(coverage + first, cell.look, dst, count, seen + first);
            recorded = true;
        }
    } else {
        typename Tiled::FillType fill{};
        const P* copy = before.PixelAddress(lx, y, &fill);
        if (copy != nullptr) {
            std::memcpy(dst, copy, static_cast<size_t>(count) * sizeof(P));
        } else {
            for (int i = 0; i < count; ++i) dst[i] = fill;
        }
        Blt(&blt, reinterpret_cast<const TBpp8*>(coverage) + first, 0, dst, 0, count);
    }
    if (!recorded) std::memcpy(seen + first, coverage + first, static_cast<size_t>(count));
    if (seenRow != nullptr) {
        shown->CachePop(seenRow, sx0, sy, n);
        // Through the caches the row's tiles are not at hand: their floors fall to 0, which is always true.
        const size_t base = static_cast<size_t>(sy) * shown->TilesX();
        for (int t = sx0 >> 7; t <= (sx1 - 1) >> 7; ++t) record.floors[base + static_cast<size_t>(t)] = 0;
    } else if (floor != nullptr && raised == nullptr) {
        // (With the raised columns known the floor stays as it was: recorded values only rise then, so it
        // is still at most the row's smallest.)
        const uint8_t* row = seen - (sx0 & 127);
        const int width = std::min(128, shown->width - (sx0 & ~127));
        uint8_t low = 255;
        for (int i = 0; i < width; ++i) low = std::min(low, row[i]);
        *floor = low;
    }
    return true;
}

// One call's rebuild: the cells found and their tiles made by Prepare on the calling thread, then Row for
// every layer row of the rectangle, each row by one worker.
template <class P>
struct TComposer {
    using Tiled = typename TLayerKind<P>::Tiled;
    Tiled* layer = nullptr;
    Tiled* before = nullptr;
    const TStrokePass<P>* passes = nullptr;
    int count = 0;
    CShownCoverage* record = nullptr;
    CImageTile8* shown = nullptr;
    CImageTile8* source = nullptr;
    int offsetX = 0, offsetY = 0, rise = 256;
    NRECT rect;
    int r0 = 0;
    std::vector<std::vector<TCell<P>>> cells;  // by cell row
    int64_t pixels = 0;
    // Some tile could not be made or read: the layer may no longer show the buffer everywhere.
    std::atomic<bool> incomplete{false};

    // False when no cell needs a rebuild.
    bool Prepare(Tiled* layerIn, Tiled* beforeIn, const NRECT& area, int offsetXIn, int offsetYIn,
                 const TStrokePass<P>* passesIn, int countIn, CShownCoverage* recordIn, TCoverageTable<P>* table,
                 int riseIn);
    // The rows of the new tiles (the layer's and the record's) outside the rectangle, which no Row fills;
    // on the calling thread, at any time before the call ends (the first touch of new memory is slow, and
    // no other worker needs these rows).
    void FillOutside();
    // With a record, each cell's row is compared with it.
    void Row(int y, int worker);
    // Row with the columns of the buffer (raised) that alone may differ from the record (a record only):
    // only the cells they reach are visited, and a span in one tile of the buffer and of the record over a
    // uniform copy is rebuilt in place, without RebuildChanged's general cases.
    void RowRaised(int y, int worker, const TPixelRun& raised);
};

template <class P>
bool TComposer<P>::Prepare(Tiled* layerIn, Tiled* beforeIn, const NRECT& area, int offsetXIn, int offsetYIn,
                           const TStrokePass<P>* passesIn, int countIn, CShownCoverage* recordIn,
                           TCoverageTable<P>* table, int riseIn) {
    layer = layerIn;
    before = beforeIn;
    passes = passesIn;
    count = countIn;
    record = recordIn;
    offsetX = offsetXIn;
    offsetY = offsetYIn;
    rise = riseIn;
    if (layer == nullptr || before == nullptr || passes == nullptr || count <= 0) return false;
    source = passes[0].source8;
    if (count != 1 || source == nullptr || record == nullptr || record->image.width != source->width ||
        record->image.height != source->height ||
        record->floors.size() != static_cast<size_t>(record->image.height) * record->image.TilesX())
        record = nullptr;
    shown = record != nullptr ? &record->image : nullptr;
    rect = area;
    rect.Clip(std::min(layer->width, before->width), std::min(layer->height, before->height));
    if (rect.w <= 0 || rect.h <= 0) return false;
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    r0 = rect.y >> 7;
    const int r1 = (bottom - 1) >> 7;
    const int c0 = rect.x >> 7, c1 = (right - 1) >> 7;

    // The cells to rebuild, by cell row, with their layer tiles made.
    cells.assign(static_cast<size_t>(r1 - r0 + 1), {});
    pixels = 0;
    if (shown == nullptr) table = nullptr;
    bool tableTaken = false;  // some cell reads the table: it stays as it is for this call
    const bool aligned = (offsetX & 127) == 0 && (offsetY & 127) == 0;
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
            if (!reached) continue;
            // A new layer tile is made unfilled: the rows the rectangle covers are filled by the workers,
            // the others here.
            const bool fresh = layer->Tile(column, row) == nullptr;
            const auto fill = layer->FillValue(column, row);
            auto* made = layer->TileAllocUnfilled(column, row);
            if (made == nullptr) {
                incomplete.store(true, std::memory_order_relaxed);
                continue;
            }
            CImage8* freshSeen = nullptr;
            TBpp8 seenFill{};
            const CImage8* from = nullptr;
            CImage8* to = nullptr;
            if (shown != nullptr && aligned) {
                // The cell lies in one tile of the buffer and one of the record, the record's made unfilled
                // like the layer's.
                const int sc = column + offsetX / 128, sr = row + offsetY / 128;
                if (shown->InGrid(sc, sr) && shown->Tile(sc, sr) == nullptr) {
                    seenFill = shown->FillValue(sc, sr);
                    freshSeen = shown->TileAllocUnfilled(sc, sr);
                }
                from = source->Tile(sc, sr);
                to = shown->Tile(sc, sr);
            } else if (shown != nullptr) {
                NRECT seen(x0 + offsetX, y0 + offsetY, x1 - x0, y1 - y0);
                seen.Clip(shown->width, shown->height);
                if (seen.w > 0 && seen.h > 0) shown->TileAllocPosRect(seen.x, seen.y, seen.w, seen.h);
            }
            const P* look = nullptr;
            if (table != nullptr && before->Tile(column, row) == nullptr) {
                const P value = before->FillValue(column, row);
                if (!tableTaken && !table->Matches(passes[0].blt, value)) table->Make(passes[0].blt, value);
                if (table->Matches(passes[0].blt, value)) {
                    look = table->pixel;
                    tableTaken = true;
                }
            }
            cells[static_cast<size_t>(row - r0)].push_back(
                {column, x0, x1, look, fresh, fill, freshSeen, seenFill, made, from, to});
            pixels += int64_t{x1 - x0} * (y1 - y0);
        }
    }
    return pixels != 0;
}

// Row localRow of the cell's new tiles, the layer's (tile, when the cell made it) and the record's, set to
// the values they stand for. A new record tile is only made when the offsets are whole tiles, so it has
// the layer tile's rows. The values are copied first: read through the cell, they would be loaded again
// for every pixel.
template <class P, class Tile>
void FillNewRow(const TCell<P>& cell, Tile* tile, int localRow) {
    if (cell.fresh && tile != nullptr) {
        const auto fill = cell.fill;
        std::fill_n(tile->PixelAddressNC(0, localRow), 128, fill);
    }
    if (cell.freshSeen != nullptr) {
        const TBpp8 fill = cell.seenFill;
        std::fill_n(cell.freshSeen->PixelAddressNC(0, localRow), 128, fill);
    }
}

template <class P>
void TComposer<P>::FillOutside() {
    const int bottom = rect.y + rect.h;
    for (size_t index = 0; index < cells.size(); ++index) {
        const int row = r0 + static_cast<int>(index);
        const int y0 = std::max(rect.y, row << 7), y1 = std::min(bottom, (row << 7) + 128);
        for (const TCell<P>& cell : cells[index]) {
            if (!cell.fresh && cell.freshSeen == nullptr) continue;
            for (int y = 0; y < 128; ++y) {
                if (y == y0 - (row << 7)) y = y1 - (row << 7);
                if (y >= 128) break;
                FillNewRow(cell, cell.tile, y);
            }
        }
    }
}

template <class P>
void TComposer<P>::Row(int y, int worker) {
    for (const TCell<P>& cell : cells[static_cast<size_t>((y >> 7) - r0)]) {
        auto* const tile = cell.tile;
        FillNewRow(cell, tile, y & 127);
        if (shown != nullptr) {
            if (!RebuildChanged(passes[0].blt, *before, tile, cell, y, offsetX, offsetY, source, *record, rise,
                                worker, nullptr))
                incomplete.store(true, std::memory_order_relaxed);
            continue;
        }
        const int n = cell.x1 - cell.x0;
        P* dst = tile->PixelAddressNC(cell.x0 & 127, y & 127);
        typename Tiled::FillType fill{};
        const P* from = before->PixelAddress(cell.x0, y, &fill);
        if (from != nullptr) {
            std::memcpy(dst, from, static_cast<size_t>(n) * sizeof(P));
        } else {
            for (int i = 0; i < n; ++i) dst[i] = fill;
        }
        for (int i = 0; i < count; ++i) BlendPass(passes[i], worker, cell.x0, n, y, offsetX, offsetY, dst);
    }
}

template <class P>
void TComposer<P>::RowRaised(int y, int worker, const TPixelRun& raised) {
    const std::vector<TCell<P>>& row = cells[static_cast<size_t>((y >> 7) - r0)];
    const int local = y & 127;
    for (const TCell<P>& cell : row) FillNewRow(cell, cell.tile, local);
    const int sy = y + offsetY;
    if (raised.Empty() || sy < 0 || sy >= source->height) return;
    const int lo = raised.lo - offsetX, hi = raised.hi - offsetX;  // layer columns
    for (const TCell<P>& cell : row) {
        if (cell.x1 <= lo) continue;
        if (cell.x0 >= hi) break;
        auto* const tile = cell.tile;
        const int x0 = std::max(lo, cell.x0), x1 = std::min(hi, cell.x1);
        const int sx0 = x0 + offsetX, sx1 = x1 + offsetX;
        const CImage8* const from = cell.from;
        CImage8* const to = cell.to;
        if (from == nullptr || to == nullptr || cell.look == nullptr || sx0 < 0 || sx1 > source->width) {
            if (!RebuildChanged(passes[0].blt, *before, tile, cell, y, offsetX, offsetY, source, *record, rise,
                                worker, &raised))
                incomplete.store(true, std::memory_order_relaxed);
            continue;
        }
        const uint8_t* coverage = &from->PixelAddressNC(sx0 & 127, sy & 127)->c;
        uint8_t* seen = &to->PixelAddressNC(sx0 & 127, sy & 127)->c;
        P* dst = tile->PixelAddressNC(x0 & 127, local);
        const int count = x1 - x0;
        if (count < 16) {
            for (int i = 0; i < count; ++i) dst[i] = cell.look[coverage[i]];
            std::memcpy(seen, coverage, static_cast<size_t>(count));
        } else if constexpr (std::is_same_v<P, TBpp32>) {
            LookupRow32(coverage, cell.look, dst, count, seen);
        } else {
            LookupRow8(coverage, cell.look, dst, count, seen);
        }
    }
}

template <class P>
void Composite(typename TLayerKind<P>::Tiled* layer, typename TLayerKind<P>::Tiled* before, const NRECT& area,
               int offsetX, int offsetY, const TStrokePass<P>* passes, int count, CShownCoverage* record,
               TCoverageTable<P>* table, int rise) {
    TComposer<P> composer;
    if (!composer.Prepare(layer, before, area, offsetX, offsetY, passes, count, record, table, rise)) return;
    composer.FillOutside();
    const NRECT& rect = composer.rect;
    const int bands = (rect.h + kBandRows - 1) / kBandRows;
    auto work = [&](int band, int worker) {
        const int first = rect.y + band * kBandRows, end = std::min(first + kBandRows, rect.y + rect.h);
        for (int y = first; y < end; ++y) composer.Row(y, worker);
    };
    const int64_t pixels = composer.pixels;
    const int workers =
        pixels < kThreadPixels ? 1 : static_cast<int>(std::clamp<int64_t>(pixels / kWorkerPixels, 2, kMaxWorkers));
    RunBands(bands, work, workers);
    if (composer.incomplete.load(std::memory_order_relaxed) && record != nullptr) record->synced = false;
}

// A thread's disc rasteriser, kept from call to call like the threaded disc fill's own: made again at the
// thread's first band of each fused call, in the thread's own memory.
struct TDiscWorker {
    CFillLineInfo<TBpp8> info;
    std::optional<CDiscRaster<TBpp8>> raster;
    uint64_t call = 0;
    std::vector<TPixelRun> ahead;  // the raised columns of rows filled before the rebuild was prepared
};

TDiscWorker& DiscWorker() {
    thread_local TDiscWorker worker;
    return worker;
}

std::atomic<uint64_t> gDiscCalls{0};

// The disc drawn into the pass's buffer and the rectangle rebuilt over it in one pass of the pool: each band
// of the disc's rows is filled and then rebuilt by the same worker while its rows are still in its cache.
// The bands are fixed stripes of canvas rows (TCircleStripes), so a stamp's rows that the last stamp drew
// too are the same worker's again, buffer, layer and record rows alike.
//
// The caller's own first band prepares the rebuild (the cells, their layer and record tiles) and rebuilds
// the rows of the rectangle outside the disc's box, which no band draws; meanwhile the pool's threads, as
// they join, already fill their bands of the disc (the fill reads and writes only the buffer, whose tiles
// the plan made), and rebuild them once the preparation is published. The caller's first band never
// waits, so a band that waits for it always sees it end.
template <class P>
void CompositeDisc(typename TLayerKind<P>::Tiled* layer, typename TLayerKind<P>::Tiled* before, const NRECT& area,
                   int offsetX, int offsetY, const TStrokePass<P>& pass, CShownCoverage* record,
                   TCoverageTable<P>* table, int rise, const TStrokeDisc& disc) {
    CImageTile8* const buffer = pass.source8;
    // When the layer shows the buffer everywhere but where this disc draws, the rows the disc raised are
    // all that need a rebuild, and each row's raised columns come from its fill.
    const bool track = disc.alone && disc.info.maximum && record != nullptr && record->synced;
    TCircleBandPlan<TBpp8> plan;
    if (buffer == nullptr ||
        !PlanCircleBands(buffer, &disc.info, disc.x, disc.y, disc.r, 0, &plan, false)) {
        Composite<P>(layer, before, area, offsetX, offsetY, &pass, 1, record, table, rise);
        return;
    }
    const TClipFillInfo& box = plan.box;
    // Band 0 is the caller's preparation.
    const TCircleStripes stripes(box, disc.r, plan.workers, 1);

    TComposer<P> composer;
    bool rebuild = false;
    int top = 0, bottom = 0;  // layer rows of the rectangle
    std::atomic<bool> prepared{false};
    bool byRaised = false;
    auto rebuildRow = [&](int y, int worker, const TPixelRun& raised) {
        if (byRaised)
            composer.RowRaised(y, worker, raised);
        else
            composer.Row(y, worker);
    };
    auto prepare = [&] {
        rebuild = composer.Prepare(layer, before, area, offsetX, offsetY, &pass, 1, record, table, rise);
        if (rebuild) {
            top = composer.rect.y;
            bottom = composer.rect.y + composer.rect.h;
        }
        byRaised = track && composer.shown != nullptr;
        prepared.store(true, std::memory_order_release);
        if (!rebuild) return;
        composer.FillOutside();
        // Layer rows of the rectangle outside the disc's rows: nothing was raised there.
        const TPixelRun none;
        for (int y = top; y < bottom; ++y)
            if (y + offsetY < box.y || y + offsetY >= box.y + box.h) rebuildRow(y, 0, none);
    };
    const uint64_t call = gDiscCalls.fetch_add(1, std::memory_order_relaxed) + 1;
    RunBands(
        stripes.Count(),
        [&](int index, int worker) {
            if (index == 0) {
                prepare();
                return;
            }
            const TCircleBandRows rows = stripes.Rows(index);
            if (rows.firstRow >= rows.endRow) return;
            TDiscWorker& w = DiscWorker();
            if (w.call != call) {
                w.raster.reset();
                w.info.ShareFrom(plan.shared);
                w.raster.emplace(buffer, disc.mask, w.info, false, box.y, box.y + box.h);
                w.raster->TrackRaised(track);
                w.call = call;
            }
            int row = rows.firstRow;
            // Until the preparation is out, fill rows ahead.
            w.ahead.clear();
            for (; row < rows.endRow && !prepared.load(std::memory_order_acquire); ++row) {
                w.info.SetRow(row, 0, 0);
                w.raster->Row(row);
                if (track) w.ahead.push_back(w.raster->Raised());
            }
            while (!prepared.load(std::memory_order_acquire)) SpinPause();
            for (int filled = rows.firstRow; filled < row; ++filled) {
                const int y = filled - offsetY;
                if (y < top || y >= bottom) continue;
                rebuildRow(y, worker, byRaised ? w.ahead[static_cast<size_t>(filled - rows.firstRow)] : TPixelRun{});
            }
            for (; row < rows.endRow; ++row) {
                w.info.SetRow(row, 0, 0);
                w.raster->Row(row);
                const int y = row - offsetY;
                if (y < top || y >= bottom) continue;
                rebuildRow(y, worker, w.raster->Raised());
            }
        },
        plan.workers);
    if (composer.incomplete.load(std::memory_order_relaxed) && record != nullptr) record->synced = false;
}

}  // namespace

template <class P>
bool TCoverageTable<P>::Matches(const CBltInfo<P>& request, P value) const {
    return made && before == value && blt.operation == request.operation && blt.opacity == request.opacity &&
           blt.reference == request.reference && blt.colorKey == request.colorKey && blt.color == request.color &&
           blt.palette == request.palette;
}

template <class P>
void TCoverageTable<P>::Make(const CBltInfo<P>& request, P value) {
    TBpp8 ramp[256];
    for (int i = 0; i < 256; ++i) {
        ramp[i].c = static_cast<uint8_t>(i);
        pixel[i] = value;
    }
    blt = request;
    before = value;
    Blt(&blt, ramp, 0, pixel, 0, 256);
    made = true;
}

template struct TCoverageTable<TBpp32>;
template struct TCoverageTable<TBpp8>;

void CompositeStroke(CImageTile32* layer, CImageTile32* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp32>* passes, int count, CShownCoverage* shown, TCoverageTable<TBpp32>* table,
                     int rise) {
    Composite<TBpp32>(layer, before, rect, offsetX, offsetY, passes, count, shown, table, rise);
}

void CompositeStroke(CImageTile8* layer, CImageTile8* before, const NRECT& rect, int offsetX, int offsetY,
                     const TStrokePass<TBpp8>* passes, int count, CShownCoverage* shown, TCoverageTable<TBpp8>* table,
                     int rise) {
    Composite<TBpp8>(layer, before, rect, offsetX, offsetY, passes, count, shown, table, rise);
}

void CompositeStrokeDisc(CImageTile32* layer, CImageTile32* before, const NRECT& rect, int offsetX, int offsetY,
                         const TStrokePass<TBpp32>& pass, CShownCoverage* shown, TCoverageTable<TBpp32>* table,
                         int rise, const TStrokeDisc& disc) {
    CompositeDisc<TBpp32>(layer, before, rect, offsetX, offsetY, pass, shown, table, rise, disc);
}

void CompositeStrokeDisc(CImageTile8* layer, CImageTile8* before, const NRECT& rect, int offsetX, int offsetY,
                         const TStrokePass<TBpp8>& pass, CShownCoverage* shown, TCoverageTable<TBpp8>* table, int rise,
                         const TStrokeDisc& disc) {
    CompositeDisc<TBpp8>(layer, before, rect, offsetX, offsetY, pass, shown, table, rise, disc);
}

bool CShownCoverage::Fit(int width, int height) {
    if (image.width == width && image.height == height &&
        floors.size() == static_cast<size_t>(height) * image.TilesX())
        return true;
    floors.clear();
    synced = false;
    if (!image.Resize(width, height)) return false;
    floors.assign(static_cast<size_t>(height) * image.TilesX(), 0);
    return true;
}

void CShownCoverage::Clear() {
    synced = false;
    image.Clear();
    std::fill(floors.begin(), floors.end(), uint8_t{0});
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
