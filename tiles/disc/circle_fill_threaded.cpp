// Disc fills on tiled images split over worker threads, one band of rows each.
//
// The caller allocates every tile the bands can reach before any worker starts, so the workers only read
// the tile table and write their own rows: no lock is needed. Each worker has its own working state and
// fade table; all of them read the same description, mask and dither noise.
#include <algorithm>
#include <array>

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

    std::array<TFillCircleBand<P>, kCircleMaxWorkers> bands;
    for (int i = 0; i < n; ++i) {
        TFillCircleBand<P>& band = bands[static_cast<size_t>(i)];
        const bool ready = i == 0 ? band.info.Init(info, &box, x, y, r) : band.info.CopyFrom(bands[0].info);
        if (!ready) return false;
        const TCircleBandRows rows = CircleBandRows(box, i, n);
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
