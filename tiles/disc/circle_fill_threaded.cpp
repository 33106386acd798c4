// Disc fills on tiled images split into bands of rows for the worker pool, the bands balanced by the disc's
// area in them.
//
// The caller allocates every tile the bands can reach before any worker starts, so the workers only read
// the tile table and write their own rows: no lock is needed. Each worker (by the pool's worker index) has
// its own working state and fade table; all of them read the same description, mask and dither noise.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/threads.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"

namespace vuvo {

namespace {

template <class P>
int RunBand(TFillCircleBand<P>* band) {
    if (band->firstRow >= band->endRow) return 0;
    CDiscRaster<P> raster(band->dst, band->mask, band->info, false, band->firstRow, band->endRow);
    for (int row = band->firstRow; row < band->endRow; ++row) {
        band->info.SetRow(row, band->maskOffsetX, band->maskOffsetY);
        raster.Row(row);
    }
    return 0;
}

// Bands per worker: finer bands keep the workers busy to the end when one of them is held up, and worker w
// taking bands w, w + n, ... spreads its share over the disc.
constexpr int kBandsPerWorker = 4;

template <class P, class Image>
bool FillCircleThreaded(Image* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                        double r, const CCircleInfo<P>* info, int workers) {
    if (dst == nullptr || info == nullptr) return false;
    // No mask is 2^30 pixels wide: farther offsets read outside it all the same, and stay clear of overflow.
    maskOffsetX = std::clamp(maskOffsetX, -(1 << 30), 1 << 30);
    maskOffsetY = std::clamp(maskOffsetY, -(1 << 30), 1 << 30);
    TClipFillInfo box;
    if (!CircleBox(x, y, r, dst->width, dst->height, &box)) return false;
    const int n = std::clamp(workers > 0 ? workers : NProcessorNum(), 1, kCircleMaxWorkers);
    const int used = WorkersFor(n * kBandsPerWorker, CircleWorkers(r, n));
    const int count = used == 1 ? 1 : used * kBandsPerWorker;

    // The working state of each worker, made by the caller, its raster by the worker on its first band. A
    // worker's part shares no cache line with the next one's.
    struct alignas(128) TWorker {
        TFillCircleBand<P> band;
        std::optional<CDiscRaster<P>> raster;
    };
    std::array<TWorker, kCircleMaxWorkers> state;
    for (int i = 0; i < used; ++i) {
        TFillCircleBand<P>& band = state[static_cast<size_t>(i)].band;
        if (i == 0) {
            if (!band.info.Init(info, &box, x, y, r)) return false;
        } else {
            band.info.ShareFrom(state[0].band.info);
        }
        band.threadIndex = i;
        band.threadCount = used;
        band.dst = dst;
        band.mask = mask;
        band.clip = &box;
        band.maskOffsetX = maskOffsetX;
        band.maskOffsetY = maskOffsetY;
        band.firstRow = box.y;
        band.endRow = box.y + box.h;
    }
    std::array<TCircleBandRows, kCircleMaxWorkers * kBandsPerWorker> split;
    CircleBandsByArea(box, x, y, r, count, split.data());
    dst->TileAllocPosRect(box.x, box.y, box.w, CircleBandHeight(box, n));
    RunBands(
        count,
        [&](int index, int worker) {
            TWorker& w = state[static_cast<size_t>(worker)];
            if (!w.raster) w.raster.emplace(w.band.dst, w.band.mask, w.band.info, false, box.y, box.y + box.h);
            const TCircleBandRows rows = split[static_cast<size_t>(index)];
            for (int row = rows.firstRow; row < rows.endRow; ++row) {
                w.band.info.SetRow(row, maskOffsetX, maskOffsetY);
                w.raster->Row(row);
            }
        },
        used);
    return true;
}

}  // namespace

int CircleWorkers(double r, int workers) {
    const double share = std::round(std::numbers::pi * r * r / kCirclePixelsPerWorker);
    return std::clamp(share < workers ? static_cast<int>(share) : workers, 1, std::max(workers, 1));
}

int CircleBandHeight(const TClipFillInfo& box, int count) { return (count + box.h - 1) / count * count; }

TCircleBandRows CircleBandRows(const TClipFillInfo& box, int index, int count) {
    const int share = CircleBandHeight(box, count) / count;
    const int first = box.y + index * share;
    return {first, std::min(first + share, box.y + box.h)};
}

void CircleBandsByArea(const TClipFillInfo& box, double x, double y, double r, int count, TCircleBandRows* bands) {
    // A row costs its pixels inside the disc plus a fixed share (tile look-ups, the rim's sub-samples).
    // Weighed once per row: the caller splits the disc before any worker starts, so this is serial time.
    constexpr double kRowCost = 32.0;
    constexpr int kChunk = 512;
    const double left = box.x, right = static_cast<double>(box.x) + box.w;
    const double r2 = r * r;
    float weights[kChunk];
    auto weigh = [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const double dy = row + 0.5 - y;
            const double s = std::sqrt(std::max(0.0, r2 - dy * dy));
            weights[row - first] = static_cast<float>(std::max(0.0, std::min(x + s, right) - std::max(x - s, left)));
        }
    };
    const int boxEnd = box.y + box.h;
    double total = 0;
    // Boxes of up to kChunk rows (radius 255) are weighed once; taller ones a second time, in chunks.
    for (int first = box.y; first < boxEnd; first += kChunk) {
        const int end = std::min(first + kChunk, boxEnd);
        weigh(first, end);
        for (int row = first; row < end; ++row) total += weights[row - first] + kRowCost;
    }
    int chunk = box.h > kChunk ? box.y - kChunk : box.y;  // the chunk in weights
    auto weight = [&](int row) {
        if (row >= chunk + kChunk) {
            chunk = row;
            weigh(chunk, std::min(chunk + kChunk, boxEnd));
        }
        return weights[row - chunk] + kRowCost;
    };
    int row = box.y;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        bands[i].firstRow = row;
        const double goal = total * (i + 1) / count;
        if (i == count - 1) {
            row = boxEnd;
        } else {
            for (double w; row < boxEnd && sum + (w = weight(row)) / 2 < goal; ++row) sum += w;
        }
        bands[i].endRow = row;
    }
}

int FillCircle32ThreadProc(TFillCircleBand<TBpp32>* band) { return RunBand(band); }
int FillCircle8ThreadProc(TFillCircleBand<TBpp8>* band) { return RunBand(band); }
int FillCircle1ThreadProc(TFillCircleBand<TBpp1>* band) { return RunBand(band); }

bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                       double y, double r, const CCircleInfo<TBpp32>* info, int workers) {
    return FillCircleThreaded(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info, workers);
}

bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                      double r, const CCircleInfo<TBpp8>* info, int workers) {
    return FillCircleThreaded(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info, workers);
}

bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                    double r, const CCircleInfo<TBpp1>* info, int workers) {
    return FillCircleThreaded(dst, mask, maskOffsetX, maskOffsetY, x, y, r, info, workers);
}

}  // namespace vuvo
