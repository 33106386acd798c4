// The stroke road of the view benchmark driven through the canvas input: the seeded pen stroke of
// bench_pen_stroke.h given to the dispatcher as a mouse press, one move per point and a release, on the
// reference page "B4@600" (every layer's mip levels built) in a 1920 x 1080 window at 100 %.
//
// StrokeRoad/Input/r20: per move, everything the dispatcher does for one sample: the pointer recorded, the
// sample filtered and added, the segment drawn, the layer's refresh, the dirty mark and the partial update of
// the window. Counters p50_ms, p99_ms, max_ms per sample (goal p99 <= 8.3 ms, one 120 Hz frame, on 8
// cores), close_ms (the release: drain, undo record, working copy).
// Gates: the release pushes exactly one "Brush" record; the window the partial updates left equals a fresh
// full update; undoing the record gives back the layer as it was.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_stroke.h"
#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "input/event.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "view/view.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowW = 1920, kWindowH = 1080;

int Points() { return BenchSmoke() ? 200 : 2000; }

uint64_t WindowSum(const CDidudView& view) {
    uint64_t h = kChecksumSeed;
    for (int y = 0; y < view.Window()->height; ++y)
        h = Checksum(view.Window()->PixelAddressNC(0, y), static_cast<size_t>(view.Window()->width) * 4, h);
    return h;
}

void BM_StrokeRoadInput(benchmark::State& state, double radius) {
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, doc)) return;
    CDidudLayer& layer = *doc.ActiveLayer();
    doc.system->multiThread = true;
    // The rulers' pointer marks follow the pointer in the overlay painter, not in the stroke's updates.
    const bool rulers = doc.system->rulerShow;
    doc.system->rulerShow = false;
    const int side = std::min({4096, doc.width, doc.height});
    const std::vector<TStrokePoint> points = SeededPenStroke(Points(), side);

    CDidudView view;
    view.Initialize(&doc);
    view.ResizeView(kWindowW, kWindowH);
    view.info->SetZoom(1.0);
    view.SetViewCenter(side / 2.0, side / 2.0);
    view.info->AlignView();
    CDidudUndo undo;
    CDidudControl control;
    StrokeRoadPen(control, radius);
    CDidudTool& tool = DidudTool();
    tool = CDidudTool{};
    CDidudEvent event;
    event.Initialize(&view, &tool, &undo, &control, nullptr);

    std::vector<TStrokePoint> client(points);
    for (TStrokePoint& p : client) view.ImageToClient(p.x, p.y, &p.x, &p.y);
    const uint64_t before = StrokeRoadLayerSum(layer, side);
    std::vector<double> times, closes;
    for (auto _ : state) {
        state.PauseTiming();
        view.UpdateView(nullptr);
        undo.Clear();
        state.ResumeTiming();
        event.OnMouseDown(nullptr, ButtonLeft, client[0].x, client[0].y, client[0].pressure);
        for (size_t i = 1; i < client.size(); ++i) {
            const auto t0 = Clock::now();
            event.OnMouseMove(nullptr, ButtonLeft, client[i].x, client[i].y, client[i].pressure);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        const auto t0 = Clock::now();
        const int flags = event.OnMouseUp(nullptr, ButtonLeft, client.back().x, client.back().y, 1.0);
        closes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.PauseTiming();
        if (flags != 0x11 || undo.Count() != 1 || undo.NextUndo()->label != "Brush") {
            state.SkipWithError("the stroke did not close with exactly one Brush record");
            break;
        }
        const uint64_t partial = WindowSum(view);
        view.UpdateView(nullptr);
        if (WindowSum(view) != partial) {
            state.SkipWithError("the partial updates left a window that differs from a full update");
            break;
        }
        if (!undo.PopUndo(doc) || StrokeRoadLayerSum(layer, side) != before) {
            state.SkipWithError("undoing the stroke did not give the layer back");
            break;
        }
        view.AddDirty();
        state.ResumeTiming();
    }
    if (times.empty()) {
        doc.system->rulerShow = rulers;
        return;
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    double close = 0.0;
    for (double c : closes) close += c;
    state.counters["close_ms"] = close / static_cast<double>(closes.size());
    state.counters["workers"] = WorkersFor(1 << 20);
    doc.system->multiThread = false;
    doc.system->rulerShow = rulers;
    tool = CDidudTool{};
}

void Register() {
    benchmark::RegisterBenchmark("StrokeRoad/Input/r20", [](benchmark::State& s) { BM_StrokeRoadInput(s, 20.0); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

const int registered = (Register(), 0);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
