// Disc fills on tiled images split into bands of rows for the worker pool, one band per worker, the bands
// balanced by the disc's area in them.
//
// The caller allocates every tile the bands can reach before any worker starts, so the workers only read
// the tile table and write their own rows: no lock is needed. Each worker has its own working state and
// fade table; all of them read the same description, mask and dither noise.
#include <algorithm>
#include <array>
#include <cmath>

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

    std::array<TCircleBandRows, kCircleMaxWorkers> split;
    CircleBandsByArea(box, x, y, r, n, split.data());
    std::array<TFillCircleBand<P>, kCircleMaxWorkers> bands;
    for (int i = 0; i < n; ++i) {
        TFillCircleBand<P>& band = bands[static_cast<size_t>(i)];
        const bool ready = i == 0 ? band.info.Init(info, &box, x, y, r) : band.info.CopyFrom(bands[0].info);
        if (!ready) return false;
        const TCircleBandRows rows = split[static_cast<size_t>(i)];
        band.threadIndex = i;
        band.threadCount = n;
        band.dst = dst;
        band.mask = mask;
        band.clip = &box;
        band.maskOffsetX = maskOffsetX;
        band.maskOffsetY = maskOffsetY;
        band.firstRow = rows.firstRow;
        band.endRow = rows.endRow;
    }
    dst->TileAllocPosRect(box.x, box.y, box.w, CircleBandHeight(box, n));
    // Each band has its own working state, so the band index serves as the worker's.
    RunWorkers(n, [&](int i) { RunBand(&bands[static_cast<size_t>(i)]); });
    return true;
}

}  // namespace

int CircleBandHeight(const TClipFillInfo& box, int count) { return (count + box.h - 1) / count * count; }

TCircleBandRows CircleBandRows(const TClipFillInfo& box, int index, int count) {
    const int share = CircleBandHeight(box, count) / count;
    const int first = box.y + index * share;
    return {first, std::min(first + share, box.y + box.h)};
}

void CircleBandsByArea(const TClipFillInfo& box, double x, double y, double r, int count, TCircleBandRows* bands) {
    // A row costs its pixels inside the disc plus a fixed share (tile look-ups, the rim's sub-samples).
    constexpr double kRowCost = 32.0;
    const double left = box.x, right = static_cast<double>(box.x) + box.w;
    auto weight = [&](int row) {
        const double dy = row + 0.5 - y;
        const double s = std::sqrt(std::max(0.0, r * r - dy * dy));
        return std::max(0.0, std::min(x + s, right) - std::max(x - s, left)) + kRowCost;
    };
    double total = 0;
    for (int row = box.y; row < box.y + box.h; ++row) total += weight(row);
    int row = box.y;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        bands[i].firstRow = row;
        const double goal = total * (i + 1) / count;
        if (i == count - 1) {
            row = box.y + box.h;
        } else {
            while (row < box.y + box.h && sum + weight(row) / 2 < goal) sum += weight(row++);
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
