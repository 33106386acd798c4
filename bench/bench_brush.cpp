// The brush engine's cost per input point: a seeded 2000-point pen stroke (pressure drives the opacity,
// the width stays the pen radius) drawn with one incremental Update per point on a 4096 x 4096 32-bit or
// 8-bit layer, as the input handler drives it.
//
// Counters: p50_ms and p99_ms of one Update; stamps/s drawn through Update; disc/s, the bare disc rate of
// bench_disc's 8-bit stamp at the same radius (FillCircleAA8_Auto, the fill the pen uses, measured in the
// same process just before the stroke); overhead = stamps/s / disc/s (the share of the stamp rate the
// pipeline keeps; 1.0 would be free). pen_disc/s and overhead_pen: the same with the pen's own disc
// request (keep the maximum, the finer sampling of a moving stamp), which costs more than bench_disc's.
//
// Gate: after the first stroke the layer must equal a plain whole-canvas blit of the final coverage over
// the empty before-copy (so the cell-skipping, threaded compositor cannot be fast and wrong), and every
// later stroke must leave the same checksum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "brush/didud_brush.h"
#include "platform/random.h"
#include "tiles/disc/circle_fill.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

constexpr int kSide = 4096;
constexpr int kPoints = 2000;

using Clock = std::chrono::steady_clock;

// A meandering stroke across the canvas: speed 1 .. 7 pixels per sample, a slowly turning heading, pressure
// wandering in 0.3 .. 1.
std::vector<TStrokePoint> SeededStroke() {
    CRandom random(20261217);
    auto uniform = [&random] { return random.Next() / 32767.0; };
    std::vector<TStrokePoint> points;
    double x = 600, y = 600, heading = 0.6, turn = 0.0, pressure = 0.5;
    for (int i = 0; i < kPoints; ++i) {
        TStrokePoint p;
        p.x = x;
        p.y = y;
        p.pressure = pressure;
        points.push_back(p);
        turn = std::clamp(turn + (uniform() - 0.5) * 0.02, -0.05, 0.05);
        heading += turn;
        const double speed = 1.0 + 6.0 * uniform();
        x += std::cos(heading) * speed;
        y += std::sin(heading) * speed;
        if (x < 400 || x > kSide - 400) heading = std::numbers::pi - heading;
        if (y < 400 || y > kSide - 400) heading = -heading;
        x = std::clamp(x, 400.0, kSide - 400.0);
        y = std::clamp(y, 400.0, kSide - 400.0);
        pressure = std::clamp(pressure + (uniform() - 0.5) * 0.08, 0.3, 1.0);
    }
    return points;
}

// Bare stamps per second of an 8-bit request at radius r, over at least 0.3 s: bench_disc's (5 x 5
// samples, plain mix), or the pen's own (keep the maximum, 25 x 25 samples stepped 5 across the motion).
double BareDiscRate(double r, bool penRequest) {
    const int side = static_cast<int>(2 * r) + 160;
    CImageTile8 image;
    image.Resize(side, side);
    CCircleInfo<TBpp8> ci;
    ci.color = TBpp8{255};
    if (penRequest) {
        ci.maximum = true;
        ci.samples = 2 * r >= 250 ? 16 : 25;
        ci.sampleStepX = 2 * r >= 250 ? 4 : 5;
    }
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

void BM_PenStroke(benchmark::State& state, int depth, double radius) {
    static Canvas canvas;
    static bool made = canvas.Make();
    if (!made) {
        state.SkipWithError("out of memory");
        return;
    }
    const std::vector<TStrokePoint> points = SeededStroke();
    CBrushInfo brush;
    brush.SetPen();
    brush.size = 2 * radius;
    brush.pressWidth = false;
    brush.pressTrans = true;
    CDidudBrushUpdateInfo info;
    info.width = brush.size;
    info.color = MakeBpp32(255, 30, 40, 200);
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CDidudBrush engine;
    engine.SetType(btPen);

    const double discRate = BareDiscRate(radius, false);
    const double penDiscRate = BareDiscRate(radius, true);
    std::vector<double> times;
    int64_t stamps = 0;
    double total = 0.0;
    uint64_t expected = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.Clear();
        stroke.Clear();
        stroke.bezier = true;
        stroke.smooth = true;
        // Drawn stamps of this stroke, counted in the first pass only (the observer costs a call a stamp).
        int64_t drawnStamps = 0;
        if (first) {
            engine.SetStampObserver([&](const CDidudBrushParam& p, double) {
                if (engine.FirstStamp() || p.distance / p.radius >= 0.1) ++drawnStamps;
            });
        } else {
            engine.SetStampObserver(nullptr);
        }
        state.ResumeTiming();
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
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        // Uniform cells folded into fill values on both sides: the compositor may leave a cell's tile where
        // a plain blit leaves the cell absent, with the same pixels.
        const NRECT whole(0, 0, kSide, kSide);
        canvas.layer32.Optimize(&whole);
        canvas.layer8.Optimize(&whole);
        const uint64_t sum = depth == 32 ? Checksum(canvas.layer32) : Checksum(canvas.layer8);
        if (first) {
            stamps = drawnStamps;
            if (sum != PlainChecksum(canvas, depth, info)) {
                state.SkipWithError("the layer differs from a plain blit of the stroke's coverage");
                return;
            }
            expected = sum;
            first = false;
        } else if (sum != expected) {
            state.SkipWithError("the stroke drew differently from one run to the next");
            return;
        }
        state.ResumeTiming();
    }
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
}

const int registered = (Register(), 0);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
