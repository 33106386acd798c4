// Anti-aliased disc fills on tiled images: the stamp of almost every brush, drawn into the stroke buffer
// (32-bit, 8-bit or 1-bit) and optionally through an 8-bit tiled mask read at an offset (the mask value of
// pixel (x, y) is read at (x + maskOffsetX, y + maskOffsetY); outside the mask it is 0).
//
// Every fill takes the centre and radius in pixels and answers false, drawing nothing and allocating no
// tile, for r <= 0, r > 2000 or a disc box (trunc(x - r), trunc(y - r), trunc(2r + 2) square) wholly outside
// the image; true otherwise. The single-threaded forms allocate tiles as they reach them; a tile that
// cannot be allocated ends its row. The threaded forms allocate every tile of the box (its height rounded up
// to a multiple of the worker count) first and split the rows into bands for the worker pool (four per
// worker), each band holding about an equal part of the disc; the automatic forms thread from radius 100 on.
#pragma once

#include <algorithm>
#include <array>
#include <type_traits>

#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// At most this many workers fill one disc, each taking this many bands.
inline constexpr int kCircleMaxWorkers = 8;
inline constexpr int kCircleBandsPerWorker = 4;

// The workers worth handing a disc of radius r: one per kCirclePixelsPerWorker of its area (rounded), at
// least 1 and at most `workers`. A worker's share of a smaller disc costs less than handing it over and
// moving its rows between caches; from radius 100 on, all eight.
inline constexpr double kCirclePixelsPerWorker = 4096.0;
int CircleWorkers(double r, int workers);

bool FillCircleAA32(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                    double r, const CCircleInfo<TBpp32>* info);
bool FillCircleAA8(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                   double r, const CCircleInfo<TBpp8>* info);
bool FillCircle1(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                 double r, const CCircleInfo<TBpp1>* info);

// The same pixels drawn by the worker pool in min(NProcessorNum(), 8) bands, or `workers` (clamped to 1..8)
// when positive; the tiles are allocated for that count, the rows shared by at most CircleWorkers of it.
bool FillCircleAA32_MT(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                       double y, double r, const CCircleInfo<TBpp32>* info, int workers = 0);
bool FillCircleAA8_MT(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                      double r, const CCircleInfo<TBpp8>* info, int workers = 0);
bool FillCircle1_MT(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                    double r, const CCircleInfo<TBpp1>* info, int workers = 0);

// The threaded form from radius 100 on, else the single-threaded one.
bool FillCircleAA32_Auto(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                         double y, double r, const CCircleInfo<TBpp32>* info);
bool FillCircleAA8_Auto(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x,
                        double y, double r, const CCircleInfo<TBpp8>* info);
bool FillCircle1_Auto(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                      double r, const CCircleInfo<TBpp1>* info);

// A hard 1-bit disc without mask: each row from trunc(x - s) to trunc(x + s), s = sqrt(r^2 - (row - y)^2)
// measured at the row's top edge, set or cleared by the colour's lowest bit.
bool FillCircle1Fast(CImageTile1* dst, double x, double y, double r, const CCircleInfo<TBpp1>* info);

// One row of the clipped box, with info prepared by Init and its row fields set (CFillLineInfo::SetRow).
void FillLineTile32(CImageTile32* dst, const CImageTile8* mask, CFillLineInfo<TBpp32>& info, int y);
void FillLineTile8(CImageTile8* dst, const CImageTile8* mask, CFillLineInfo<TBpp8>& info, int y);
void FillLineTile1(CImageTile1* dst, const CImageTile8* mask, CFillLineInfo<TBpp1>& info, int y);

// The job of one worker: its own working state and the rows firstRow .. endRow - 1.
template <class P>
struct TFillCircleBand {
    int threadIndex = 0;
    int threadCount = 0;
    typename std::conditional_t<std::is_same_v<P, TBpp32>, CImageTile32,
                                std::conditional_t<std::is_same_v<P, TBpp8>, CImageTile8, CImageTile1>>* dst = nullptr;
    const CImageTile8* mask = nullptr;
    CFillLineInfo<P> info;
    const TClipFillInfo* clip = nullptr;
    int maskOffsetX = 0;
    int maskOffsetY = 0;
    int firstRow = 0;
    int endRow = 0;
};

// Worker entries: draw the band's rows, never allocating a tile; answer 0.
int FillCircle32ThreadProc(TFillCircleBand<TBpp32>* band);
int FillCircle8ThreadProc(TFillCircleBand<TBpp8>* band);
int FillCircle1ThreadProc(TFillCircleBand<TBpp1>* band);

// The rows of band `index` of `count` over a clipped box: the box height is rounded up to a multiple of
// count, each band takes an equal share, the last ones cut at the box end (possibly empty).
struct TCircleBandRows {
    int firstRow;
    int endRow;
};
TCircleBandRows CircleBandRows(const TClipFillInfo& box, int index, int count);
// The rows whose tiles the threaded fill allocates before the workers start: the rounded box height.
int CircleBandHeight(const TClipFillInfo& box, int count);
// The rows of the threaded fill's bands: `count` consecutive bands from the box top to its end holding
// about equal parts of the disc (x, y, r) within the box; some may be empty. rimCost weighs each pixel the
// rim crosses as that many pixels of the middle (a sub-sampled rim costs far more than a filled middle).
// With lanes (the workers, dividing count), the parts shrink instead: band b = w + j lanes, the j-th of
// worker w's list, holds a part in proportion to count / lanes - j, so each worker's list ends in small
// bands, the ones that other workers take when it runs late and that finish the operation together. The
// bands then no longer follow their indices down the box: the blocks of each list's j-th bands lie with
// the smallest at the top pole and the next smallest at the bottom one (rows there are weighed least
// exactly), the largest in the middle; together they still cover the box without a gap.
// Boxes taller than kCircleMaxBoxRows (no disc fill makes one) are split into equal row bands.
inline constexpr int kCircleMaxBoxRows = 4096;
// The rim cost of hard anti-aliased discs, which sub-sample their rim pixels and fill the middle.
inline constexpr int kCircleHardRimCost = 32;
void CircleBandsByArea(const TClipFillInfo& box, double x, double y, double r, int count, TCircleBandRows* bands,
                       int rimCost = 0, int lanes = 0);

// Bands for a run of discs of one radius that each move a little from the last (a stroke's stamps): the
// canvas rows in stripes of a fixed height, stripe a always worker a mod W's. The rows a disc shares with
// the one before are then filled by the worker that filled them last, from its own cache, where bands that
// follow the disc hand them to another worker at every stamp. The price is balance: a stripe at a pole
// holds less of the disc than one at the middle. Stripes are therefore at most kMaxRows high, so that a tall
// disc gives each worker several, spread over its height. A stripe of kMaxRows is two bands: a worker that
// has run out of its own takes the last band of another's list, and half a stripe ends the stamp sooner.
//
// For a pool operation of Count() bands, the first `lead` of worker 0's list (bands 0, W, ...) are the
// caller's own work, each other band index a part of one stripe, or nothing.
struct TCircleStripes {
    static constexpr int kMaxRows = 32;
    int height = kMaxRows;  // rows of a stripe
    int workers = 1;        // W
    int lead = 0;
    TClipFillInfo box;
    int first = 0;  // the stripes of the box
    int last = -1;

    TCircleStripes(const TClipFillInfo& box, double r, int workers, int lead);
    int Count() const;
    // The rows of band `index` (not one of the lead bands) within the box; empty when it has none.
    TCircleBandRows Rows(int index) const;
    // Bands a stripe is split into: none shorter than kMinBandRows.
    static constexpr int kMinBandRows = 16;
    int Parts() const { return std::max(1, height / kMinBandRows); }
};

// One disc split into bands for the worker pool: its box, the workers and bands it takes, the working state
// every worker copies (reading its fade table) and the rows of each band.
template <class P>
struct TCircleBandPlan {
    TClipFillInfo box;
    int workers = 1;
    int count = 1;
    CFillLineInfo<P> shared;
    std::array<TCircleBandRows, kCircleMaxWorkers * kCircleBandsPerWorker> bands;
};
// Plans the disc on dst for up to `workers` workers (0: one per processor) and makes every tile its bands
// reach, so that workers only write their own rows; false when the disc misses dst or its description is
// refused. split false: the caller hands out the rows itself (TCircleStripes), and `bands` is left as it is.
bool PlanCircleBands(CImageTile32* dst, const CCircleInfo<TBpp32>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp32>* plan, bool split = true);
bool PlanCircleBands(CImageTile8* dst, const CCircleInfo<TBpp8>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp8>* plan, bool split = true);
bool PlanCircleBands(CImageTile1* dst, const CCircleInfo<TBpp1>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp1>* plan, bool split = true);

}  // namespace vuvo
