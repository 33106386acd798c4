// Speed of the brush stamp: anti-aliased discs onto 32-bit and 8-bit tiled images, hard (opacity 255) and
// with the Gaussian fade, in stamps per second ("items_per_second") and stamped pixels per second ("px/s",
// pi r^2 per stamp).
//
// Single/ entries run the fill on the calling thread ("-2colours": every other stamp in a second colour, the
// slow case of the 32-bit blend); Threads/ entries run the threaded fill with 1, 2, 4
// and 8 workers of the worker pool (the pool limited to as many workers as the disc has bands). Each iteration stamps the same image at one
// of 16 sub-pixel offsets of the centre; one stamp before timing makes the tiles, so the time is the
// rasterising itself.
//
// Pool/ entries separate the pool from the disc: "empty" hands out as many bands as a threaded disc (four
// per worker) that do nothing, the floor of a threaded stamp's time; "cold" the same after a pause of 1 ms
// in which the pool threads go to sleep (the first stamp of a pen event); "write" bands each fill their equal
// share of a buffer of a disc box's bytes (r 100: 220 x 220, r 400: 820 x 820 32-bit pixels), the same
// band of the buffer going to the same worker every time, as the disc's rows do: the memory side of the
// scaling without the disc's arithmetic.
//
// Balance/ entries time each band of a threaded 32-bit disc (8 workers, kCircleBandsPerWorker bands each,
// split by CircleBandsByArea as the threaded fill splits it) on the calling thread with one rasteriser for the whole box, as a worker has it, and report the speed-up the split allows with a perfect pool
// ("balance": the whole disc's time over the largest sum of one worker's own bands w, w + 8, ...), the
// costliest band's share ("worst_band", ideally 1/32) and the time of the split itself, which the caller
// spends before any worker starts ("split_us", best of 200).
//
// FadeLookup/ entries make a whole disc's fade lookup afresh each time.
//
// Pen/8/r:<R> entries draw the discs of bench_brush's seeded 2000-point pen stroke at radius R (recorded
// from the brush engine: keep the maximum, the 25 x 25 or 16 x 16 grid stepped across the motion, opacity
// by pressure, centres 0.1 R apart) in order onto an emptied 4096 x 4096 8-bit buffer: the bare cost of the
// stroke's own stamps, the anchor of the stroke's pipeline overhead. Gate: they leave the buffer the stroke
// left.
//
// Before timing, every entry stamps a fresh image once (after a stamp of the same radius elsewhere, as in a
// stroke) and checks it: single-threaded stamps against the coverage rule written out per pixel (all rows
// of small discs, 64 rows spread over big ones), threaded stamps by a checksum of the whole image against
// the single-threaded one. A wrong fast path stops with an error instead of reporting a good time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <tuple>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_discs.h"
#include "bench/bench_smoke.h"
#include "platform/threads.h"
#include "tests/tiles/circle_rule.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/disc/circle_raster.h"

namespace vuvo {
namespace {

template <class P>
struct Kind;
template <>
struct Kind<TBpp32> {
    using Image = CImageTile32;
    static CCircleInfo<TBpp32> Info(bool fade) {
        CCircleInfo<TBpp32> ci;
        ci.color = MakeBpp32(255, 200, 60, 30);
        ci.fade = fade;
        return ci;
    }
    static bool Single(Image* d, double x, double y, double r, const CCircleInfo<TBpp32>* ci) {
        return FillCircleAA32(d, nullptr, 0, 0, x, y, r, ci);
    }
    static bool Threaded(Image* d, double x, double y, double r, const CCircleInfo<TBpp32>* ci, int n) {
        return FillCircleAA32_MT(d, nullptr, 0, 0, x, y, r, ci, n);
    }
};
template <>
struct Kind<TBpp8> {
    using Image = CImageTile8;
    static CCircleInfo<TBpp8> Info(bool fade) {
        CCircleInfo<TBpp8> ci;
        ci.color = TBpp8{255};
        ci.fade = fade;
        return ci;
    }
    static bool Single(Image* d, double x, double y, double r, const CCircleInfo<TBpp8>* ci) {
        return FillCircleAA8(d, nullptr, 0, 0, x, y, r, ci);
    }
    static bool Threaded(Image* d, double x, double y, double r, const CCircleInfo<TBpp8>* ci, int n) {
        return FillCircleAA8_MT(d, nullptr, 0, 0, x, y, r, ci, n);
    }
};

int Side(double r) { return static_cast<int>(2 * r) + 160; }

// Checks one stamp on a fresh image against the rule on sampled rows; answers the image's checksum, or 0
// when a pixel differs.
template <class P>
uint64_t VerifiedSingleChecksum(double r, bool fade) {
    static std::map<std::tuple<int, double, bool>, uint64_t> done;
    const auto key = std::make_tuple(static_cast<int>(sizeof(P)), r, fade);
    if (auto it = done.find(key); it != done.end()) return it->second;
    using K = Kind<P>;
    typename K::Image image;
    const int side = Side(r);
    if (!image.Resize(side, side)) return 0;
    const CCircleInfo<P> ci = K::Info(fade);
    const double c = side / 2.0 + 0.3;
    // A stamp of the same radius elsewhere first, as the timed stamps have had: small discs take their rows
    // from per-radius tables once the radius repeats, and that is the path to check.
    typename K::Image primer;
    if (!primer.Resize(side, side) || !K::Single(&primer, c - 0.45, c + 0.2, r, &ci)) return 0;
    if (!K::Single(&image, c, c, r, &ci)) return 0;
    const test::RefDisc disc(ci, c, c, r);
    const int top = static_cast<int>(c - r), height = static_cast<int>(2 * r + 2);
    const int step = height <= 256 ? 1 : height / 64;
    for (int y = top; y < top + height; y += step) {
        for (int x = 0; x < side; ++x) {
            const bool inBox = x >= top && x < top + height;  // the box is square around (c, c)
            const P expected = inBox ? test::RefPixel(ci, disc, x, y, P{}, -1, 0) : P{};
            if (!(image.PixelGet(x, y) == expected)) return done[key] = 0;
        }
    }
    return done[key] = Checksum(image);
}

// twoColours: every other stamp in a second colour, so that the 32-bit blend meets other colours under
// partial alpha (the general, dividing path) instead of its own.
template <class P>
void Run(benchmark::State& state, double r, bool fade, int workers, bool twoColours = false) {
    using K = Kind<P>;
    const uint64_t expected = VerifiedSingleChecksum<P>(r, fade);
    if (expected == 0) {
        state.SkipWithError("the single-threaded stamp differs from the coverage rule");
        return;
    }
    const int side = Side(r);
    const CCircleInfo<P> ci = K::Info(fade);
    CCircleInfo<P> other = ci;
    if constexpr (sizeof(P) == 4) other.color = MakeBpp32(255, 20, 90, 240);
    const double c = side / 2.0 + 0.3;
    if (workers > 0) {
        typename K::Image check;
        if (!check.Resize(side, side) || !K::Threaded(&check, c, c, r, &ci, workers) || Checksum(check) != expected) {
            state.SkipWithError("the threaded stamp differs from the single-threaded one");
            return;
        }
    }
    SetWorkerLimit(workers);
    typename K::Image image;
    if (!image.Resize(side, side)) {
        state.SkipWithError("out of memory");
        return;
    }
    // One stamp before timing, so that the tiles exist and their pages are mapped.
    K::Single(&image, c, c, r, &ci);
    int i = 0;
    for (auto _ : state) {
        const double dx = (i & 3) * 0.25, dy = ((i >> 2) & 3) * 0.25 + 0.1;
        const CCircleInfo<P>* info = twoColours && (i & 1) ? &other : &ci;
        ++i;
        const bool drawn = workers > 0 ? K::Threaded(&image, c + dx, c + dy, r, info, workers)
                                       : K::Single(&image, c + dx, c + dy, r, info);
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["px/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * std::numbers::pi * r * r, benchmark::Counter::kIsRate);
}

void PoolEmpty(benchmark::State& state, int workers) {
    SetWorkerLimit(workers);
    const std::function<void(int, int)> nothing = [](int, int) {};
    for (auto _ : state) RunBands(4 * workers, nothing, workers);
    SetWorkerLimit(0);
}

// An operation after the pool threads have gone to sleep, as the first stamp of a pen event finds them.
void PoolCold(benchmark::State& state, int workers) {
    SetWorkerLimit(workers);
    const std::function<void(int, int)> nothing = [](int, int) {};
    RunBands(4 * workers, nothing, workers);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        RunBands(4 * workers, nothing, workers);
    }
    SetWorkerLimit(0);
}

void PoolWrite(benchmark::State& state, int side, int workers) {
    SetWorkerLimit(workers);
    const size_t bytes = static_cast<size_t>(side) * side * 4;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes]);
    std::memset(buffer.get(), 0, bytes);
    const int count = 4 * workers;
    int i = 0;
    const std::function<void(int, int)> write = [&](int band, int) {
        const size_t first = bytes * static_cast<size_t>(band) / count;
        const size_t end = bytes * static_cast<size_t>(band + 1) / count;
        std::memset(buffer.get() + first, i & 255, end - first);
    };
    for (auto _ : state) {
        ++i;
        RunBands(count, write, workers);
    }
    for (size_t k = 0; k < bytes; k += 4093)
        if (buffer[k] != static_cast<unsigned char>(i & 255)) {
            state.SkipWithError("a band was not written");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    SetWorkerLimit(0);
}

void Balance(benchmark::State& state, double r, bool fade) {
    constexpr int kWorkers = 8, kCount = kCircleBandsPerWorker * kWorkers;
    const int side = Side(r);
    const double c = side / 2.0 + 0.3;
    const CCircleInfo<TBpp32> ci = Kind<TBpp32>::Info(fade);
    CImageTile32 image;
    TClipFillInfo box;
    if (!image.Resize(side, side) || !FillCircleAA32(&image, nullptr, 0, 0, c, c, r, &ci) ||
        !CircleBox(c, c, r, side, side, &box)) {
        state.SkipWithError("no disc");
        return;
    }
    TCircleBandRows split[kCount];
    CircleBandsByArea(box, c, c, r, kCount, split, fade ? 0 : kCircleHardRimCost, kWorkers);
    // One working state and rasteriser for the whole box, as each worker of the threaded fill has.
    CFillLineInfo<TBpp32> info;
    if (!info.Init(&ci, &box, c, c, r)) {
        state.SkipWithError("no disc");
        return;
    }
    auto drawBand = [&](CDiscRaster<TBpp32>& raster, int i) {
        for (int row = split[i].firstRow; row < split[i].endRow; ++row) {
            info.SetRow(row, 0, 0);
            raster.Row(row);
        }
    };
    // The bands together draw the single-threaded stamp: checked on a fresh image with the box's tiles
    // made first, as the threaded fill does.
    {
        CImageTile32 fresh;
        if (!fresh.Resize(side, side)) {
            state.SkipWithError("out of memory");
            return;
        }
        fresh.TileAllocPosRect(box.x, box.y, box.w, CircleBandHeight(box, kWorkers));
        CDiscRaster<TBpp32> raster(&fresh, nullptr, info, false, box.y, box.y + box.h);
        for (int i = 0; i < kCount; ++i) drawBand(raster, i);
        if (Checksum(fresh) != VerifiedSingleChecksum<TBpp32>(r, fade)) {
            state.SkipWithError("the bands differ from the single-threaded stamp");
            return;
        }
    }
    CDiscRaster<TBpp32> raster(&image, nullptr, info, false, box.y, box.y + box.h);
    auto runBand = [&](int i) { drawBand(raster, i); };
    double best[kCount];
    for (int i = 0; i < kCount; ++i) {
        best[i] = 1e9;
        for (int k = 0; k < 200; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            runBand(i);
            best[i] = std::min(best[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) runBand(i);
    double total = 0, worst = 0, worker[kWorkers] = {};
    for (int i = 0; i < kCount; ++i) {
        total += best[i];
        worst = std::max(worst, best[i]);
        worker[i % kWorkers] += best[i];
    }
    state.counters["balance"] = total / *std::max_element(worker, worker + kWorkers);
    state.counters["worst_band"] = worst / total;
    double splitTime = 1e9;
    for (int k = 0; k < 200; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        CircleBandsByArea(box, c, c, r, kCount, split, fade ? 0 : kCircleHardRimCost, kWorkers);
        benchmark::DoNotOptimize(split);
        splitTime = std::min(splitTime, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["split_us"] = splitTime * 1e6;
}

// The fade lookup of a whole disc made afresh (two fade tables in turn, so that the per-thread lookup never
// serves): what every faded stamp paid before the lookup was kept for the next disc, and what each worker
// of a threaded stamp paid.
void FadeLookupMake(benchmark::State& state, double r) {
    const int count = CDistanceTable::FadeTableCount(r);
    std::unique_ptr<int[]> tables[2] = {std::unique_ptr<int[]>(CDistanceTable::CreateFadeTable(r, 255, 1.0)),
                                        std::unique_ptr<int[]>(CDistanceTable::CreateFadeTable(r, 254, 1.0))};
    const int64_t scale = static_cast<int64_t>(4 * r), divisor = static_cast<int64_t>(64 * r * r) >> 8;
    if (!tables[0] || !tables[1] || count <= scale) {
        state.SkipWithError("no fade table");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const auto lookup = FadeLookupFor(tables[i++ & 1].get(), scale, divisor, 0);
        benchmark::DoNotOptimize(lookup.get());
    }
}

void PenDiscs(benchmark::State& state, double r) {
    constexpr int kPenSide = 4096, kPenPoints = 2000;
    const TPenDiscs pen = SeededPenDiscs(r, kPenPoints, kPenSide);
    CImageTile8 buffer;
    if (pen.discs.empty() || !buffer.Resize(kPenSide, kPenSide)) {
        state.SkipWithError("no stroke");
        return;
    }
    DrawPenDiscs(pen.discs, &buffer);
    if (ChecksumAsPlain(buffer) != pen.coverage) {
        state.SkipWithError("the discs alone differ from the stroke's coverage");
        return;
    }
    double drawing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        buffer.Clear();
        state.ResumeTiming();
        drawing += DrawPenDiscs(pen.discs, &buffer);
    }
    const double stamps = static_cast<double>(state.iterations()) * static_cast<double>(pen.discs.size());
    state.SetItemsProcessed(static_cast<int64_t>(stamps));
    state.counters["stamps"] = static_cast<double>(pen.discs.size());
    state.counters["stamps/s"] = stamps / drawing;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void Register() {
    const double kLong = BenchSmoke() ? 0.001 : 0.2, kShort = BenchSmoke() ? 0.001 : 0.1;
    for (int workers : {1, 2, 4, 8}) {
        const std::string w = "/workers:" + std::to_string(workers);
        benchmark::RegisterBenchmark(("Pool/empty" + w).c_str(), [=](benchmark::State& s) { PoolEmpty(s, workers); })
            ->MinTime(kLong)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Pool/cold" + w).c_str(), [=](benchmark::State& s) { PoolCold(s, workers); })
            ->MinTime(kShort)
            ->UseRealTime();
        for (int side : {220, 820})
            benchmark::RegisterBenchmark(("Pool/write/side:" + std::to_string(side) + w).c_str(),
                                         [=](benchmark::State& s) { PoolWrite(s, side, workers); })
                ->MinTime(kLong)
                ->UseRealTime();
    }
    for (double r : {5.0, 20.0, 100.0, 300.0})
        benchmark::RegisterBenchmark(("Pen/8/r:" + Number(r)).c_str(), [=](benchmark::State& s) { PenDiscs(s, r); })
            ->MinTime(kLong)
            ->UseRealTime();
    for (double r : {100.0, 400.0})
        benchmark::RegisterBenchmark(("FadeLookup/r:" + Number(r)).c_str(),
                                     [=](benchmark::State& s) { FadeLookupMake(s, r); })
            ->MinTime(kShort);
    for (bool fade : {false, true})
        for (double r : {100.0, 400.0})
            benchmark::RegisterBenchmark(
                ("Balance/32" + std::string(fade ? "/fade" : "/hard") + "/r:" + Number(r)).c_str(),
                [=](benchmark::State& s) { Balance(s, r, fade); })
                ->MinTime(kShort)
                ->UseRealTime();
    const double radii[] = {2, 10, 50, 99.99, 100, 400, 2000};
    for (bool fade : {false, true}) {
        const char* f = fade ? "/fade" : "/hard";
        for (double r : radii) {
            const std::string rs = "/r:" + Number(r);
            benchmark::RegisterBenchmark(("Single/32" + std::string(f) + rs).c_str(),
                                         [=](benchmark::State& s) { Run<TBpp32>(s, r, fade, 0); })
                ->MinTime(kLong)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Single/8" + std::string(f) + rs).c_str(),
                                         [=](benchmark::State& s) { Run<TBpp8>(s, r, fade, 0); })
                ->MinTime(kLong)
                ->UseRealTime();
        }
        for (double r : {50.0, 400.0}) {
            benchmark::RegisterBenchmark(("Single/32" + std::string(f) + "-2colours/r:" + Number(r)).c_str(),
                                         [=](benchmark::State& s) { Run<TBpp32>(s, r, fade, 0, true); })
                ->MinTime(kLong)
                ->UseRealTime();
        }
        for (double r : {100.0, 400.0, 2000.0}) {
            for (int workers : {1, 2, 4, 8}) {
                const std::string name = std::string(f) + "/r:" + Number(r) +
                                         "/workers:" + std::to_string(workers);
                benchmark::RegisterBenchmark(("Threads/32" + name).c_str(),
                                             [=](benchmark::State& s) { Run<TBpp32>(s, r, fade, workers); })
                    ->MinTime(kLong)
                    ->UseRealTime();
                benchmark::RegisterBenchmark(("Threads/8" + name).c_str(),
                                             [=](benchmark::State& s) { Run<TBpp8>(s, r, fade, workers); })
                    ->MinTime(kLong)
                    ->UseRealTime();
            }
        }
    }
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vuvo::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
