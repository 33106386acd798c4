// The document view on the reference page "B4@600" (every layer's mip levels built), a 1920 x 1080 window.
//
// FullUpdate/z{0.25,1,3}/rot{0,30}/w{1,all}: one whole-window redraw through the compositor's twelve bands
// and the rotated blit (the scroll cache off, so every redraw composes), at one worker or all of them.
// Gate: the banded window equals the window drawn on the calling thread alone.
// PartialUpdate/64: the view's cost of one 64 x 64 stamp rectangle at 100 %: compose, place, turn, present.
// StrokeRoad/View/r20: per point of bench_brush's seeded pen stroke on a 32-bit layer: the segment's Update,
// the layer's refresh (OnUpdateBrush), the dirty mark and the partial update of the window, presented.
// Counters p50_ms, p99_ms, max_ms per point (goal p99 <= 8.3 ms on 8 cores), first10_ms and last10_ms (goal:
// last no slower than first), first10_p50_ms and last10_p50_ms, the medians of those tenths.
// Gate: the window the partial updates left equals a fresh full update.
// Pan/100: a hand-tool drag of 100 steps of 40 window pixels at 100 % with fast pan and the scroll cache on:
// frame_ms (mean), p99_ms, hit_rate (mean % of cells found over the fast-pan refreshes), cache_MiB (held
// after the drag) and cache_full_MiB (every entry filled at this window size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_pen_stroke.h"
#include "brush/didud_brush.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "view/view.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowW = 1920, kWindowH = 1080;
constexpr int kPoints = 2000;
constexpr int kSide = 4096;

// Built by the static's initializer on the first call and then shared by every benchmark here, so
// what one of them changes in the document (the active layer, the multiThread switch, stroke
// pixels) is what the next one finds.
fixture::CB4Page& Page() {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.derived = true;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    return *page;
}

// Every call makes a fresh view over the shared document, so no window or scroll cache state
// carries over between benchmarks. The angle comes in degrees and is stored in radians, 30
// becoming about 0.524.
std::unique_ptr<CDidudView> MakeView(double zoom, double degrees) {
    auto view = std::make_unique<CDidudView>();
    view->Initialize(&Page().Doc());
    view->ResizeView(kWindowW, kWindowH);
    view->info->SetZoom(zoom);
    view->info->SetRot(degrees * std::numbers::pi / 180.0);
    view->SetViewCenter(2048, 2048);
    view->info->AlignView();
    return view;
}

// Each row's checksum seeds the next, so the result depends on row order as well as on content.
// Only width * 4 bytes of a row are read, which keeps bytes beyond the visible width out of the
// comparison.
uint64_t WindowSum(const CDidudView& view) {
    uint64_t h = kChecksumSeed;
    for (int y = 0; y < view.Window()->height; ++y)
        h = Checksum(view.Window()->PixelAddressNC(0, y), static_cast<size_t>(view.Window()->width) * 4, h);
    return h;
}

// A workers value of 0 means no limit, which is also the value put back at the end.
void BM_FullUpdate(benchmark::State& state, double zoom, double degrees, int workers) {
    CDidudEngine& doc = Page().Doc();
    auto view = MakeView(zoom, degrees);
    view->scrollCacheEnabled = false;
    // The reference is drawn first, with threading off. Its checksum has to be taken before the
    // next update, which draws into the same window.
    doc.system->multiThread = false;
    view->UpdateView(nullptr);
    const uint64_t single = WindowSum(*view);
    doc.system->multiThread = true;
    SetWorkerLimit(workers);
    view->UpdateView(nullptr);
    if (WindowSum(*view) != single) {
        state.SkipWithError("the banded window differs from the calling thread's");
        SetWorkerLimit(0);
        return;
    }
    for (auto _ : state) view->UpdateView(nullptr);
    // Read while the limit is still in force; after the reset below it would report the default
    // count. The 12 matches the number of bands.
    state.counters["workers"] = WorkersFor(12);
    SetWorkerLimit(0);
    doc.system->multiThread = false;
}

void BM_PartialUpdate(benchmark::State& state) {
    CDidudEngine& doc = Page().Doc();
    doc.system->multiThread = true;
    auto view = MakeView(1.0, 0.0);
    // Fills the whole window once, untimed, so the loop measures partial updates over a finished
    // picture and not the first draw.
    view->UpdateView(nullptr);
    int i = 0;
    for (auto _ : state) {
        // 37 and 53 share no factor with 256, so the 200 runs visit 200 different positions: i = 7
        // gives x = 1900 + 3 and y = 1950 + 115. The squares stay within 1900..2218 by 1950..2268,
        // inside the part of the page the window shows around its centre at 2048, 2048.
        const int x = 1900 + (i * 37) % 256, y = 1950 + (i * 53) % 256;
        ++i;
        view->AddDirtyAfterStroke(x, y, 64, 64);
        CUpdateViewState part;
        view->UpdateViewPart(nullptr, x, y, 64, 64, part);
    }
    doc.system->multiThread = false;
}

std::vector<TStrokePoint> SeededStroke() { return SeededPenStroke(kPoints, kSide); }

void BM_StrokeRoadView(benchmark::State& state, double radius) {
    CDidudEngine& doc = Page().Doc();
    CDidudLayer* layer = nullptr;
    // Walks down from the highest index and stops at the first visible 32-bit layer. That layer is
    // also made the active one, since the document's work buffers are prepared next.
    for (int i = doc.layers.count - 1; i >= 0 && layer == nullptr; --i)
        if (doc.layers.items[i]->type == kLayer32 && doc.layers.items[i]->visible) {
            doc.SetActive(i);
            layer = doc.layers.items[i];
        }
    if (layer == nullptr) {
        state.SkipWithError("the page has no visible 32-bit layer");
        return;
    }
    doc.system->multiThread = true;
    auto view = MakeView(1.0, 0.0);
    view->SetViewCenter(2048, 2048);
    // Both calls come before the stroke because Set32 below hands the document's copy and stroke
    // buffers to the brush engine.
    doc.ResizeWorkBuffer();
    doc.UpdateCopy();
    const std::vector<TStrokePoint> points = SeededStroke();
    TBenchPen pen(radius, MakeBpp32(255, 200, 40, 30));
    CDidudBrushUpdateInfo& info = pen.info;
    CBrushStroke& stroke = pen.stroke;
    CDidudBrush& engine = pen.engine;
    std::vector<double> times, firstTenth, lastTenth;
    // Three updates more than there are points: for i = 2000 to 2002 the index is clamped to 1999,
    // so the last point is repeated while the stroke runs out.
    const int n = kPoints + 3;
    for (auto _ : state) {
        state.PauseTiming();
        // Brings the window fully up to date outside the timer, so the final comparison tests only
        // what the partial updates did.
        view->UpdateView(nullptr);
        state.ResumeTiming();
        stroke.Clear();
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            stroke.points.push_back(points[std::min(i, kPoints - 1)]);
            // The engine is set up again for each point, inside the timed span, so this cost is
            // part of every sample.
            engine.SetMaskOffset(layer->ofsx, layer->ofsy);
            engine.SetProtectAlpha(layer->protectAlpha);
            engine.Set32(&stroke, &layer->image32, &doc.copy32, &doc.strokeDensity1, &doc.strokeDensity2,
                         &doc.strokeWork32, nullptr, &doc.strokeLayer32);
            NRECT rect;
            if (engine.Update(&stroke, rect, info, true)) {
                // The layer is refreshed in its own coordinates, so this call must precede the
                // shift by the layer's offset. The view works in document coordinates: with ofsx =
                // 10, a rectangle at x = 100 is marked and redrawn at 110.
                layer->OnUpdateBrush(rect.x, rect.y, rect.w, rect.h);
                rect.x += layer->ofsx;
                rect.y += layer->ofsy;
                view->AddDirtyAfterStroke(rect.x, rect.y, rect.w, rect.h);
                CUpdateViewState part;
                view->UpdateViewPart(nullptr, rect.x, rect.y, rect.w, rect.h, part);
            }
            // Taken outside the branch, so points for which Update reports no change count as
            // samples too, and times gains n entries per run.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            times.push_back(ms);
            // With n = 2003 a tenth is 200 samples: i below 200 goes to the first, i from 1803 on
            // to the last.
            if (i < n / 10) firstTenth.push_back(ms);
            if (i >= n - n / 10) lastTenth.push_back(ms);
        }
        state.PauseTiming();
        // This checksum must be read before the full update overwrites the window it describes.
        const uint64_t partial = WindowSum(*view);
        view->UpdateView(nullptr);
        const uint64_t full = WindowSum(*view);
        // The stroke's buffers are released and the layer and view marked before the gate is
        // judged, so a failing comparison leaves through the same clean-up.
        doc.UnsyncCopy(&stroke.rect);
        doc.ClearBrushTmp();
        layer->OnUpdate();
        view->AddDirty();
        if (partial != full) {
            state.SkipWithError("the partial updates left a window that differs from a full update");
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
    // Takes its vector by value, so sorting leaves the caller's samples in time order. For 200
    // samples it returns the one at index 100, the upper of the two middle ones.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["first10_p50_ms"] = median(firstTenth);
    state.counters["last10_p50_ms"] = median(lastTenth);
    std::sort(times.begin(), times.end());
    // Relies on the sort just above. The index is rounded down: for 2003 samples, 0.99 * 2002 =
    // 1981.98 reads entry 1981.
    auto at = [&](double q) { return times[static_cast<size_t>(q * (times.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.counters["first10_ms"] = first;
    state.counters["last10_ms"] = last;
    state.counters["workers"] = WorkersFor(1 << 20);
    doc.system->multiThread = false;
}

void BM_Pan(benchmark::State& state) {
    CDidudEngine& doc = Page().Doc();
    doc.system->multiThread = true;
    std::vector<double> times;
    double hitSum = 0;
    int refreshes = 0;
    int64_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new view for each run makes the drag start with nothing in its scroll cache; building
        // it is not timed.
        auto view = MakeView(1.0, 0.0);
        state.ResumeTiming();
        CUpdateViewState press;
        press.pan = true;
        // Only the press asks for a renewal; the drag updates below set pan alone. The press is
        // inside the benchmark's timer but not among the per-step samples.
        press.panRenew = true;
        view->UpdateView(nullptr, press);
        for (int step = 0; step < 100; ++step) {
            const auto t0 = Clock::now();
            view->info->AddViewOnWindow(-40, -15);
            // Read after the view has moved but before it is drawn, so a difference afterwards
            // comes from UpdateView itself. Such a change is counted as one fast-pan refresh, and
            // hitRate is sampled only then.
            const int before = view->fastPan.x;
            CUpdateViewState drag;
            drag.pan = true;
            view->UpdateView(nullptr, drag);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (view->fastPan.x != before) {
                hitSum += view->scrollCache.hitRate;
                ++refreshes;
            }
        }
        int used = 0, total = 0;
        // Has to be asked while the view still exists. Each run overwrites the value, so the
        // counter shows the last one.
        held = view->scrollCache.Size(&used, &total);
    }
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    state.counters["frame_ms"] = sum / static_cast<double>(times.size());
    // For the 100 steps of one run this is index 98, the second slowest frame.
    state.counters["p99_ms"] = times[static_cast<size_t>(0.99 * (times.size() - 1))];
    state.counters["hit_rate"] = refreshes > 0 ? hitSum / refreshes : 0.0;
    state.counters["refreshes"] = refreshes;
    state.counters["cache_MiB"] = static_cast<double>(held) / 1048576.0;
    // Counts 262144 bytes, a quarter MiB, per entry, so 40 entries would show as 10 MiB.
    state.counters["cache_full_MiB"] = ScrollCacheEntriesFor(kWindowW, kWindowH) * 262144.0 / 1048576.0;
    doc.system->multiThread = false;
}

void Register() {
    for (double zoom : {0.25, 1.0, 3.0})
        for (double degrees : {0.0, 30.0})
            for (int workers : {1, 0}) {
                // The zoom is cut to four characters, so the names read z0.25, z1.00 and z3.00; a
                // command-line filter has to match that form.
                const std::string name = "FullUpdate/z" + std::to_string(zoom).substr(0, 4) + "/rot" +
                                         std::to_string(static_cast<int>(degrees)) + "/w" +
                                         (workers == 0 ? std::string("all") : std::to_string(workers));
                // The captures are by value because the function runs long after these loop
                // variables are gone.
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                    BM_FullUpdate(s, zoom, degrees, workers);
                })->Iterations(5)->Unit(benchmark::kMillisecond);
            }
    benchmark::RegisterBenchmark("PartialUpdate/64", BM_PartialUpdate)->Iterations(200)->Unit(benchmark::kMillisecond);
    // One iteration is already a whole stroke, and the percentiles are taken over its points.
    benchmark::RegisterBenchmark("StrokeRoad/View/r20", [](benchmark::State& s) { BM_StrokeRoadView(s, 20.0); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pan/100", BM_Pan)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Initializing this constant runs Register before main starts, so the benchmarks are in the list
// when the library's main looks for them. The comma expression only supplies a value to store.
const int registered = (Register(), 0);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
