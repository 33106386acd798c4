// Disc fills on tiled images split into bands of rows for the worker pool, the bands balanced by the disc's
// area in them.
//
// The caller allocates every tile the bands can reach before any worker starts, so the workers only read
// the tile table and write their own rows: no lock is needed. Each thread has its own working state; all
// of them read the same description, fade table, mask and dither noise.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The working state and rasteriser of a thread's bands, made by the thread for its first band of an
// operation in memory no other thread writes (made by the caller in an array on its stack, each worker's
// part moved between the caller's cache and the worker's twice a stamp). Operation numbers tell the state
// of an earlier disc from the current one; that state is never used again, only replaced.
template <class P>
struct TBandWorker {
    uint64_t operation = 0;
    CFillLineInfo<P> info;
    std::optional<CDiscRaster<P>> raster;
};

template <class P>
TBandWorker<P>& BandWorker() {
    thread_local TBandWorker<P> worker;
    return worker;
}

std::atomic<uint64_t> gOperations{0};

// Bands per worker: finer bands keep the workers busy to the end when one of them is held up, and worker w
// taking bands w, w + n, ... spreads its share over the disc. Each worker's list shrinks from a large
// first band to a small last one (CircleBandsByArea with lanes): the pool hands the ends of late workers'
// lists to the others, so the bands that change processor, and with them their rows' cache lines, are
// small, and the operation ends on small bands instead of waiting for a large one started late.
constexpr int kBandsPerWorker = kCircleBandsPerWorker;

template <class P, class Image>
bool Plan(Image* dst, const CCircleInfo<P>* info, double x, double y, double r, int workers,
          TCircleBandPlan<P>* plan, bool split = true) {
    if (dst == nullptr || info == nullptr || plan == nullptr) return false;
    if (!CircleBox(x, y, r, dst->width, dst->height, &plan->box)) return false;
    const int n = std::clamp(workers > 0 ? workers : NProcessorNum(), 1, kCircleMaxWorkers);
    plan->workers = WorkersFor(n * kBandsPerWorker, CircleWorkers(r, n));
    plan->count = plan->workers == 1 ? 1 : plan->workers * kBandsPerWorker;
    if (!plan->shared.Init(info, &plan->box, x, y, r)) return false;
    if (split)
        CircleBandsByArea(plan->box, x, y, r, plan->count, plan->bands.data(), info->fade ? 0 : kCircleHardRimCost,
                          plan->workers);
    dst->TileAllocPosRect(plan->box.x, plan->box.y, plan->box.w, CircleBandHeight(plan->box, n));
    return true;
}

template <class P, class Image>
bool FillCircleThreaded(Image* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double x, double y,
                        double r, const CCircleInfo<P>* info, int workers) {
    // No mask is 2^30 pixels wide: farther offsets read outside it all the same, and stay clear of overflow.
    maskOffsetX = std::clamp(maskOffsetX, -(1 << 30), 1 << 30);
    maskOffsetY = std::clamp(maskOffsetY, -(1 << 30), 1 << 30);
    TCircleBandPlan<P> plan;
    if (!Plan(dst, info, x, y, r, workers, &plan)) return false;
    const TClipFillInfo& box = plan.box;
    const uint64_t operation = gOperations.fetch_add(1, std::memory_order_relaxed) + 1;
    RunBands(
        plan.count,
        [&](int index, int) {
            TBandWorker<P>& w = BandWorker<P>();
            if (w.operation != operation) {
                // This thread's first band of the operation.
                w.raster.reset();
                w.info.ShareFrom(plan.shared);
                w.raster.emplace(dst, mask, w.info, false, box.y, box.y + box.h);
                w.operation = operation;
            }
            const TCircleBandRows rows = plan.bands[static_cast<size_t>(index)];
            for (int row = rows.firstRow; row < rows.endRow; ++row) {
                w.info.SetRow(row, maskOffsetX, maskOffsetY);
                w.raster->Row(row);
            }
        },
        plan.workers);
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

void CircleBandsByArea(const TClipFillInfo& box, double x, double y, double r, int count, TCircleBandRows* bands,
                       int rimCost, int lanes) {
    if (count <= 0) return;
    if (count == 1 || box.h > kCircleMaxBoxRows) {
        const int share = (box.h + count - 1) / count;
        for (int b = 0; b < count; ++b)
            bands[b] = {box.y + std::min(box.h, b * share), box.y + std::min(box.h, (b + 1) * share)};
        return;
    }
    // A row costs its pixels inside the disc (its chord within the box, whole pixels), its rim pixels at
    // rimCost each, and a fixed share (tile look-ups, splitting the row). A row at distance d from the centre
    // with half-chord s crosses the rim over about d / s pixels a side (the slope of the rim), at most s,
    // plus the pixel the rim leaves by. The caller splits the disc before any worker starts, so this is
    // serial time: one float square root and division per row, four rows at a time, and integer sums.
    constexpr int32_t perRow = 32;
    const float r2 = static_cast<float>(r * r);
    const float dy0 = static_cast<float>(box.y + 0.5 - y);
    const float toLeft = static_cast<float>(x - box.x), toRight = static_cast<float>(box.x + box.w - x);
    const float rimSides = 2.0f * static_cast<float>(std::max(rimCost, 0));
    int32_t sums[kCircleMaxBoxRows + 4];  // sums[i]: the weight of the box's first i rows
    sums[0] = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128 vr2 = _mm_set1_ps(r2), vLeft = _mm_set1_ps(toLeft), vRight = _mm_set1_ps(toRight);
    const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f), one = _mm_set1_ps(1.0f);
    const __m128 vRimSides = _mm_set1_ps(rimSides);
    __m128 dy = _mm_add_ps(_mm_set1_ps(dy0), _mm_setr_ps(0, 1, 2, 3));
    for (; i + 4 <= box.h; i += 4) {
        const __m128 s = _mm_sqrt_ps(_mm_max_ps(zero, _mm_sub_ps(vr2, _mm_mul_ps(dy, dy))));
        const __m128 chord = _mm_max_ps(zero, _mm_add_ps(_mm_min_ps(s, vLeft), _mm_min_ps(s, vRight)));
        const __m128 distance = _mm_max_ps(dy, _mm_sub_ps(zero, dy));
        const __m128 rim = _mm_add_ps(_mm_min_ps(_mm_div_ps(distance, _mm_max_ps(s, half)), s), one);
        const __m128 weight =
            _mm_add_ps(chord, _mm_and_ps(_mm_cmpgt_ps(s, zero), _mm_mul_ps(rim, vRimSides)));
        alignas(16) int32_t w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(w), _mm_cvttps_epi32(weight));
        for (int k = 0; k < 4; ++k) sums[i + k + 1] = sums[i + k] + w[k] + perRow;
        dy = _mm_add_ps(dy, _mm_set1_ps(4));
    }
#endif
    for (; i < box.h; ++i) {
        const float d = dy0 + static_cast<float>(i);
        const float s = std::sqrt(std::max(0.0f, r2 - d * d));
        const float chord = std::max(0.0f, std::min(s, toLeft) + std::min(s, toRight));
        const float rim = std::min(std::fabs(d) / std::max(s, 0.5f), s) + 1.0f;
        const float weight = chord + (s > 0.0f ? rim * rimSides : 0.0f);
        sums[i + 1] = sums[i] + static_cast<int32_t>(weight) + perRow;
    }
    // Without lanes, band b ends before the first row whose middle lies past b + 1 equal parts of the total.
    // With lanes, the bands lie in blocks of `lanes` (one band of each list, its j-th), the blocks ordered
    // so that the small ones take the poles, whose rows the weights fit worst, and the large ones the
    // middle: for four bands a list, j = 3, 1, 0, 2 from the top. Position p ends where the weights of
    // positions 0 .. p reach their part of the whole.
    const int perLane = lanes > 1 && count % lanes == 0 ? count / lanes : 0;
    // The list index j of block q: first those with the parity of perLane - 1 going down, then the others up.
    auto listOfBlock = [&](int q) {
        const int down = (perLane + 1) / 2;  // perLane - 1, perLane - 3, ... down to 0 or 1
        return q < down ? perLane - 1 - 2 * q : perLane % 2 + 2 * (q - down);
    };
    auto bandAt = [&](int p) { return perLane == 0 ? p : p % lanes + listOfBlock(p / lanes) * lanes; };
    auto weightAt = [&](int p) -> int64_t { return perLane == 0 ? 1 : perLane - listOfBlock(p / lanes); };
    const int64_t parts = perLane == 0 ? count : int64_t{lanes} * perLane * (perLane + 1) / 2;
    const int64_t total = sums[box.h];
    int64_t reached = 0;  // the weights of positions 0 .. p
    int k = 0;
    for (int p = 0; p < count; ++p) {
        TCircleBandRows& band = bands[bandAt(p)];
        band.firstRow = box.y + k;
        reached += weightAt(p);
        if (p == count - 1) {
            k = box.h;
        } else {
            const int64_t goal = 2 * total * reached;
            while (k < box.h && (int64_t{sums[k]} + sums[k + 1]) * parts < goal) ++k;
        }
        band.endRow = box.y + k;
    }
}

TCircleStripes::TCircleStripes(const TClipFillInfo& boxIn, double r, int workersIn, int leadIn)
    : workers(std::max(workersIn, 1)), lead(std::max(leadIn, 0)), box(boxIn) {
    // From the radius, not the box: a disc clipped by the canvas edge keeps its rows' workers.
    const double rows = 2.0 * std::clamp(r, 0.0, 1e6) + 2.0;
    height = std::clamp(static_cast<int>(std::ceil(rows / workers)), 1, kMaxRows);
    if (box.h <= 0) return;
    auto stripeOf = [this](int row) { return row >= 0 ? row / height : -((height - 1 - row) / height); };
    first = stripeOf(box.y);
    last = stripeOf(box.y + box.h - 1);
}

int TCircleStripes::Count() const {
    if (last < first) return lead > 0 ? 1 : 0;
    const int perWorker = ((last - first) / workers + 1) * Parts();
    return workers * (perWorker + lead);
}

TCircleBandRows TCircleStripes::Rows(int index) const {
    const int owner = index % workers;
    const int j = index / workers - (owner == 0 ? lead : 0);
    if (j < 0) return {box.y, box.y};
    // The owner's first stripe of the box, then every workers-th, each in parts.
    const int parts = Parts();
    const int a = first + ((owner - first % workers) % workers + workers) % workers + j / parts * workers;
    if (a > last) return {box.y, box.y};
    const int rows = (height + parts - 1) / parts;
    const int top = a * height + j % parts * rows, end = std::min(top + rows, a * height + height);
    return {std::max(top, box.y), std::min(end, box.y + box.h)};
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

bool PlanCircleBands(CImageTile32* dst, const CCircleInfo<TBpp32>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp32>* plan, bool split) {
    return Plan(dst, info, x, y, r, workers, plan, split);
}

bool PlanCircleBands(CImageTile8* dst, const CCircleInfo<TBpp8>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp8>* plan, bool split) {
    return Plan(dst, info, x, y, r, workers, plan, split);
}

bool PlanCircleBands(CImageTile1* dst, const CCircleInfo<TBpp1>* info, double x, double y, double r, int workers,
                     TCircleBandPlan<TBpp1>* plan, bool split) {
    return Plan(dst, info, x, y, r, workers, plan, split);
}

}  // namespace vuvo
