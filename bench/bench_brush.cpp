// The brush engine's cost per input point: a seeded 2000-point pen stroke (pressure drives the opacity,
// the width stays the pen radius) drawn with one incremental Update per point on a 4096 x 4096 32-bit or
// 8-bit layer, as the input handler drives it.
//
// Counters: p50_ms and p99_ms of one Update; stamps/s drawn through Update; disc/s, the bare disc rate of
// bench_disc's 8-bit stamp at the same radius (FillCircleAA8_Auto, the fill the pen uses, measured in the
// same process just before the stroke); overhead = stamps/s / disc/s (the share of the stamp rate the
// pipeline keeps; 1.0 would be free). pen_disc/s and overhead_pen: the same against bench_disc's Pen/
// entry, the stroke's own discs (keep the maximum, the finer sampling of a moving stamp, opacity by
// pressure) drawn alone in order onto an emptied buffer, measured in the same process after the strokes:
// the like-for-like anchor. overhead_pair: the median over five pairs, each a stroke and right after it its
// discs alone, of the discs' seconds over the stroke's (the figure the load moves least).
//
// PIMOLA_BENCH_WORKERS=W (read by this benchmark only) limits the worker pool to W workers for the pen
// strokes and their replayed discs alike; with W=1 the overhead is the pipeline's own work, not the pool's.
//
// StrokeRoad/B4/r20 and r100: the whole road of a point on the reference page (described at its code).
//
// Gate: after the untimed first stroke the layer must equal a plain whole-canvas blit of the final coverage
// over the empty before-copy (so the cell-skipping, threaded compositor cannot be fast and wrong), and
// every timed stroke must leave the same checksum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_discs.h"
#include "bench/bench_pen_stroke.h"
#include "bench/bench_smoke.h"
#include "brush/didud_brush.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/threads.h"
#include "platform/random.h"
#include "tiles/disc/circle_fill.h"
#include "tests/support/b4_page.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

// The smoke run of the test command draws a shorter stroke on a smaller layer: its gates compare the stroke
// with itself, so they hold at any size.
const int kSide = BenchSmoke() ? 1024 : 4096;
const int kPoints = BenchSmoke() ? 200 : 2000;
// Stroke and disc replay pairs of the paired overhead.
constexpr int kPairs = 5;

using Clock = std::chrono::steady_clock;

std::vector<TStrokePoint> SeededStroke() { return SeededPenStroke(kPoints, kSide); }

// Bare stamps per second of bench_disc's 8-bit request at radius r (5 x 5 samples, plain mix), over at
// least 0.3 s.
double BareDiscRate(double r) {
    const int side = static_cast<int>(2 * r) + 160;
    CImageTile8 image;
    image.Resize(side, side);
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    const double c = side / 2.0 + 0.3;
    FillCircleAA8_Auto(&image, nullptr, 0, 0, c, c, r, &ci);
    int64_t stamps = 0;
    const auto start = Clock::now();
    double elapsed = 0.0;
    while (elapsed < 0.3) {
        for (int i = 0; i < 16; ++i, ++stamps)
            FillCircleAA8_Auto(&image, nullptr, 0, 0, c + (i & 3) * 0.25, c + ((i >> 2) & 3) * 0.25 + 0.1, r, &ci);
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return static_cast<double>(stamps) / elapsed;
}

struct Canvas {
    CImageTile32 layer32, before32, color32, work32;
    CImageTile8 layer8, before8, work8, strokeA, strokeB;
    bool Make() {
        for (auto* t : {&layer32, &before32, &color32, &work32})
            if (!t->Resize(kSide, kSide)) return false;
        for (auto* t : {&layer8, &before8, &work8, &strokeA, &strokeB})
            if (!t->Resize(kSide, kSide)) return false;
        return true;
    }
    void Clear() {
        for (auto* t : {&layer32, &color32}) t->Clear();
        for (auto* t : {&layer8, &strokeA, &strokeB}) t->Clear();
    }
};

// The layer a plain whole-canvas blit of the coverage makes over the empty before-copy, uniform cells folded.
uint64_t PlainChecksum(Canvas& canvas, int depth, const CDidudBrushUpdateInfo& info) {
    const NRECT whole(0, 0, kSide, kSide);
    if (depth == 32) {
        CImageTile32 plain;
        plain.Resize(kSide, kSide);
        CBltInfo<TBpp32> blt;
        blt.operation = kBltNormalDA;
        blt.color = info.color;
        BltTT(&blt, &plain, 0, 0, &canvas.strokeA, 0, 0, kSide, kSide);
        plain.Optimize(&whole);
        return Checksum(plain);
    }
    CImageTile8 plain;
    plain.Resize(kSide, kSide);
    CBltInfo<TBpp8> blt;
    blt.operation = kBltPaint;
    blt.color = CBrushInfo::Color8(info.color);
    BltTT(&blt, &plain, 0, 0, &canvas.strokeA, 0, 0, kSide, kSide);
    plain.Optimize(&whole);
    return Checksum(plain);
}

// The pool limited to PIMOLA_BENCH_WORKERS workers while it lives (no limit when unset), whichever way the
// entry ends.
struct TBenchWorkerLimit {
    TBenchWorkerLimit() {
        const char* v = std::getenv("PIMOLA_BENCH_WORKERS");
        const int w = v != nullptr ? std::atoi(v) : 0;
        if (w > 0) SetWorkerLimit(w);
    }
    ~TBenchWorkerLimit() { SetWorkerLimit(0); }
    TBenchWorkerLimit(const TBenchWorkerLimit&) = delete;
    TBenchWorkerLimit& operator=(const TBenchWorkerLimit&) = delete;
};

void BM_PenStroke(benchmark::State& state, int depth, double radius) {
    const TBenchWorkerLimit limit;
    static Canvas canvas;
    static bool made = canvas.Make();
    if (!made) {
        state.SkipWithError("out of memory");
        return;
    }
    const std::vector<TStrokePoint> points = SeededStroke();
    TBenchPen pen(radius, MakeBpp32(255, 30, 40, 200));
    CDidudBrushUpdateInfo& info = pen.info;
    CBrushStroke& stroke = pen.stroke;
    CDidudBrush& engine = pen.engine;

    const double discRate = BareDiscRate(radius);
    // One stroke from empty buffers, one Update per point, every call rebinding as the input handler does;
    // adds the seconds of the Update loop and answers the layer's checksum.
    auto draw = [&](std::vector<double>* times, double* seconds) {
        canvas.Clear();
        stroke.Clear();
        stroke.bezier = true;
        stroke.smooth = true;
        const auto start = Clock::now();
        for (int i = 0; i < kPoints + 3; ++i) {
            stroke.points.push_back(points[std::min(i, kPoints - 1)]);
            if (depth == 32)
                engine.Set32(&stroke, &canvas.layer32, &canvas.before32, &canvas.strokeA, &canvas.strokeB,
                             &canvas.color32, nullptr, &canvas.work32);
            else
                engine.Set8(&stroke, &canvas.layer8, &canvas.before8, &canvas.strokeA, &canvas.strokeB, nullptr,
                            &canvas.work8);
            NRECT rect;
            const auto t0 = Clock::now();
            engine.Update(&stroke, rect, info, true);
            if (times != nullptr)
                times->push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        *seconds += std::chrono::duration<double>(Clock::now() - start).count();
        // Uniform cells folded into fill values on both sides: the compositor may leave a cell's tile where
        // a plain blit leaves the cell absent, with the same pixels.
        const NRECT whole(0, 0, kSide, kSide);
        canvas.layer32.Optimize(&whole);
        canvas.layer8.Optimize(&whole);
        return depth == 32 ? Checksum(canvas.layer32) : Checksum(canvas.layer8);
    };
    // An untimed first stroke records the drawn stamps (the observer costs a call a stamp, which the timed
    // strokes do not pay) and is checked against a plain blit of its coverage.
    std::vector<TPenDisc> discs;
    RecordPenDiscs(engine, &discs);
    double untimed = 0.0;
    const uint64_t expected = draw(nullptr, &untimed);
    engine.SetStampObserver(nullptr);
    const uint64_t coverage = ChecksumAsPlain(canvas.strokeA);
    if (expected != PlainChecksum(canvas, depth, info)) {
        state.SkipWithError("the layer differs from a plain blit of the stroke's coverage");
        return;
    }
    const int64_t stamps = static_cast<int64_t>(discs.size());
    std::vector<double> times;
    double total = 0.0;
    for (auto _ : state) {
        if (draw(&times, &total) != expected) {
            state.SkipWithError("the stroke drew differently from one run to the next");
            return;
        }
    }
    // The stroke's own discs alone, on an emptied coverage buffer; first checked against what the stroke left.
    canvas.strokeB.Clear();
    DrawPenDiscs(discs, &canvas.strokeB);
    if (ChecksumAsPlain(canvas.strokeB) != coverage) {
        state.SkipWithError("the stroke's discs alone differ from its coverage");
        return;
    }
    const double penDiscRate = PenDiscRate(discs, &canvas.strokeB, 0.3);
    // The same comparison in pairs a moment apart, a stroke and then its discs alone: on a shared machine
    // the load moves the two sides of the ratio above by 2x between them, much less within one pair.
    std::vector<double> pairs;
    for (int i = 0; i < kPairs; ++i) {
        double stroke = 0.0;
        if (draw(nullptr, &stroke) != expected) {
            state.SkipWithError("the stroke drew differently from one run to the next");
            return;
        }
        canvas.strokeB.Clear();
        pairs.push_back(DrawPenDiscs(discs, &canvas.strokeB) / stroke);
    }
    std::sort(pairs.begin(), pairs.end());
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<size_t>(q * (times.size() - 1))]; };
    const double stampRate = static_cast<double>(stamps) * state.iterations() / total;
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.counters["stamps"] = static_cast<double>(stamps);
    state.counters["stamps/s"] = stampRate;
    state.counters["disc/s"] = discRate;
    state.counters["overhead"] = stampRate / discRate;
    state.counters["pen_disc/s"] = penDiscRate;
    state.counters["overhead_pen"] = stampRate / penDiscRate;
    state.counters["overhead_pair"] = pairs[pairs.size() / 2];
}

// ---- The stroke road on the reference page ----------------------------------------------------------------
//
// Per point of the same stroke at radius 20 and 100 on a 32-bit layer of the reference page "B4@600": the
// segment's Update, the layer's refresh for a stroke segment (OnUpdateBrush) and the recomposite of the
// changed canvas rectangle, in row strips on all workers, as the view does after every point. Counters:
// p50_ms, p99_ms and max_ms per point (goal: p99 within a 120 Hz frame, 8.3 ms); first10_ms and last10_ms,
// the mean of the first and the last tenth of the points (goal: the last no slower than the first).
// Gate: the strips composed by the workers equal the calling thread's rendering of the stroke's rectangle.

fixture::CB4Page& Page() {
    static std::unique_ptr<fixture::CB4Page> page = std::make_unique<fixture::CB4Page>();
    return *page;
}

// A visible 32-bit layer of the page, made active.
CDidudLayer* ActiveColourLayer(CDidudEngine& doc) {
    for (int i = doc.layers.count - 1; i >= 0; --i) {
        CDidudLayer* layer = doc.layers.get(i);
        if (layer != nullptr && layer->type == kLayer32 && layer->visible) {
            doc.SetActive(i);
            return layer;
        }
    }
    return nullptr;
}

constexpr int kStripRows = 32;

// The canvas rectangle composed in strips of rows on the worker pool; the compositor has thread slots for
// kRasterMaxWorkers workers, so a larger machine uses no more.
void Recomposite(CDidudEngine& doc, const NRECT& area, std::vector<CImage32>& strips) {
    NRECT r = area;
    r.Clip(doc.width, doc.height);
    if (r.w <= 0 || r.h <= 0) return;
    const int count = (r.h + kStripRows - 1) / kStripRows;
    if (static_cast<int>(strips.size()) < count) strips.resize(static_cast<size_t>(count));
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    RunBands(count, [&](int band, int worker) {
        const int y = r.y + band * kStripRows, h = std::min(kStripRows, r.y + r.h - y);
        CImage32& strip = strips[static_cast<size_t>(band)];
        if (strip.width != r.w || strip.height != h) strip.Resize(r.w, h);
        doc.raster->RasterizeRect(&strip, &opt, r.x, y, worker);
    }, kRasterMaxWorkers);
}

void BM_StrokeRoad(benchmark::State& state, double radius) {
    fixture::CB4Page& page = Page();
    CDidudEngine& doc = page.Doc();
    CDidudLayer* layer = ActiveColourLayer(doc);
    if (layer == nullptr) {
        state.SkipWithError("the page has no visible 32-bit layer");
        return;
    }
    doc.ResizeWorkBuffer();
    doc.UpdateCopy();
    const std::vector<TStrokePoint> points = SeededStroke();
    TBenchPen pen(radius, MakeBpp32(255, 200, 40, 30));
    CDidudBrushUpdateInfo& info = pen.info;
    CBrushStroke& stroke = pen.stroke;
    CDidudBrush& engine = pen.engine;
    std::vector<CImage32> strips;
    std::vector<double> times, firstTenth, lastTenth;
    const int n = kPoints + 3;
    for (auto _ : state) {
        stroke.Clear();
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            stroke.points.push_back(points[std::min(i, kPoints - 1)]);
            engine.SetMaskOffset(layer->ofsx, layer->ofsy);
            engine.SetProtectAlpha(layer->protectAlpha);
            engine.Set32(&stroke, &layer->image32, &doc.copy32, &doc.strokeDensity1, &doc.strokeDensity2,
                         &doc.strokeWork32, nullptr, &doc.strokeLayer32);
            NRECT rect;
            if (engine.Update(&stroke, rect, info, true)) {
                layer->OnUpdateBrush(rect.x, rect.y, rect.w, rect.h);
                rect.x += layer->ofsx;
                rect.y += layer->ofsy;
                Recomposite(doc, rect, strips);
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            times.push_back(ms);
            if (i < n / 10) firstTenth.push_back(ms);
            if (i >= n - n / 10) lastTenth.push_back(ms);
        }
        state.PauseTiming();
        // Gate: the workers' strips against the calling thread's rendering of the stroke's rectangle.
        NRECT area = stroke.rect;
        area.x += layer->ofsx;
        area.y += layer->ofsy;
        area.Clip(doc.width, doc.height);
        Recomposite(doc, area, strips);
        CImage32 whole(area.w, area.h);
        CRasterizeOption opt;
        opt.bgColor = Bpp32(0xFFFFFFFFu);
        doc.raster->RasterizeRect(&whole, &opt, area.x, area.y, -1);
        uint64_t banded = kChecksumSeed, single = kChecksumSeed;
        for (int y = 0; y < area.h; ++y) {
            const CImage32& strip = strips[static_cast<size_t>(y / kStripRows)];
            banded = Checksum(strip.PixelAddressNC(0, y % kStripRows), static_cast<size_t>(area.w) * 4, banded);
            single = Checksum(whole.PixelAddressNC(0, y), static_cast<size_t>(area.w) * 4, single);
        }
        // The layer back as it was, the buffers emptied, as a cancelled stroke leaves them.
        doc.UnsyncCopy(&stroke.rect);
        doc.ClearBrushTmp();
        if (banded != single) {
            state.SkipWithError("the banded recomposite differs from the calling thread's");
            return;
        }
        state.ResumeTiming();
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    const double first = mean(firstTenth), last = mean(lastTenth);
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<size_t>(q * (times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.counters["first10_ms"] = first;
    state.counters["last10_ms"] = last;
    state.counters["workers"] = WorkersFor(1 << 20);
}

void Register() {
    for (int depth : {32, 8}) {
        for (double radius : {5.0, 20.0, 100.0, 300.0}) {
            const std::string name = "PenStroke/" + std::to_string(depth) + "bit/r" + std::to_string(static_cast<int>(radius));
            benchmark::RegisterBenchmark(name.c_str(), [depth, radius](benchmark::State& s) { BM_PenStroke(s, depth, radius); })
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (double radius : {20.0, 100.0}) {
        const std::string name = "StrokeRoad/B4/r" + std::to_string(static_cast<int>(radius));
        benchmark::RegisterBenchmark(name.c_str(), [radius](benchmark::State& s) { BM_StrokeRoad(s, radius); })
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
}

const int registered = (Register(), 0);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
