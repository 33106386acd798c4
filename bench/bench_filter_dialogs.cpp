// The filter dialogs' work on the reference page "B4@600" (a quarter of its size in the smoke run), inside a
// real main window with a 1920 x 1080 document window, offscreen.
//
// FilterPreview/<filter>/zoom<percent>: one canvas preview as a dialog runs it on a mouse move: a fresh work
// copy of the shown part of the active 32-bit layer, the filter on it (levels 30 / 128 / 225 to 0 / 255, or
// hue 90, saturation 1.2, value 0.9), and the redraw of the whole view. Counters: work_ms, filter_ms,
// redraw_ms per preview (goal: the three together under 16 ms). Gates: the layer is untouched and the work
// copy differs from it where the layer is painted.
//
// FilterLevelOpen: the levels dialog's histogram recount at opening. Goal: under 30 ms. Gate: the combined
// histogram counts three values for every pixel it counted per channel.
//
// FilterApply/<filter>/Direct and /Dialog: the filter called on the whole active layer, and the same through
// the dialogs' apply step (undo record, the filter, the layer's tidy-up and derived images), in the same run.
// Counter x_direct on the dialog's road (goal: at most 1.1). Gates: one record under the label, and undoing
// it gives the layer back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "algorithms/tone/color_adjust.h"
#include "algorithms/tone/tone_table.h"
#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "operations/filter_bracket/filter_bracket.h"
#include "ui/dialogs/filters/filter_form.h"
#include "ui/dialogs/filters/level_form.h"
#include "view/draw/view_filter.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

enum FilterBenchKind { kBenchLevels = 0, kBenchHSV = 1 };

TLevelTableInfo FilterBenchLevels() {
    TLevelTableInfo info;
    info.inputLow = 30;
    info.inputMid = 128;
    info.inputHigh = 225;
    info.gamma = FilterLevelGamma(30, 128, 225);
    return info;
}

TFilterRunner FilterBenchRunner(int kind) {
    return [kind](const CFilterInfo& info, const TFilterTarget& target) {
        if (target.image32 == nullptr) return;
        if (kind == kBenchLevels) {
            const TLevelTableInfo levels = FilterBenchLevels();
            FilterLevel(&info, target.image32, &levels, &levels, &levels);
        } else {
            FilterHSV(&info, target.image32, 90, 1.2, 0.9);
        }
    };
}

const FilterRow& FilterBenchRow(int kind) { return *FilterRowByNumber(kind == kBenchLevels ? 1 : 5); }

// The page in the window's view and input, its top visible 32-bit layer active.
struct FilterBenchPage {
    TMDIChild* child = nullptr;
    CDidudEngine* doc = nullptr;
    CDidudControl control;
};

bool FilterBenchBind(benchmark::State& state, FilterBenchPage* page) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, doc)) return false;
    doc.system->multiThread = true;
    doc.system->rulerShow = false;
    child.View.Initialize(&doc);
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, &page->control, nullptr);
    child.FormResize();
    page->child = &child;
    page->doc = &doc;
    return true;
}

void FilterBenchGiveBack(TMDIChild& child) {
    child.View.filter->WorkClear();
    child.Undo.Clear();
    child.View.Initialize(child.Engine());
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, nullptr, nullptr);
}

void BM_FilterPreview(benchmark::State& state, int kind, double zoom) {
    FilterBenchPage page;
    if (!FilterBenchBind(state, &page)) return;
    TMDIChild& child = *page.child;
    CDidudView& view = child.View;
    view.info->SetZoom(zoom);
    view.SetViewCenter(page.doc->width / 2.0, page.doc->height / 2.0);
    view.info->AlignView();
    const CDidudLayer& layer = *page.doc->ActiveLayer();
    const uint64_t before = Checksum(layer.image32);
    const TFilterRunner run = FilterBenchRunner(kind);
    const FilterRow& row = FilterBenchRow(kind);
    double work = 0, filter = 0, redraw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view.filter->WorkUpdate();
        const auto t1 = Clock::now();
        CFilterInfo info;
        SetViewFilterInfo(view, &info);
        TFilterTarget target;
        target.image32 = &view.filter->work32;
        target.scale = view.filter->scale;
        if (FilterHandles(row, layer.type)) run(info, target);
        const auto t2 = Clock::now();
        view.UpdateView(child.Handle());
        const auto t3 = Clock::now();
        work += std::chrono::duration<double, std::milli>(t1 - t0).count();
        filter += std::chrono::duration<double, std::milli>(t2 - t1).count();
        redraw += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    // The work copy holds the shown part filtered; the layer is as it was.
    const CImageTile32& workCopy = view.filter->work32;
    const int level = FilterPreviewLevel(zoom, nullptr);
    const CImageTile32* source = level == 0 ? &layer.image32 : layer.mipmap32.Level(level);
    bool differs = false;
    const NRECT shown = view.filter->ShownClientFilter();
    for (int y = shown.y; y < shown.y + shown.h && !differs && source; y += 7)
        for (int x = shown.x; x < shown.x + shown.w && !differs; x += 7)
            differs = (source->PixelGet(x, y).c >> 24) != 0 && workCopy.PixelGet(x, y).c != source->PixelGet(x, y).c;
    const bool untouched = Checksum(layer.image32) == before;
    FilterBenchGiveBack(child);
    if (!untouched) return state.SkipWithError("the preview changed the layer");
    if (!differs) return state.SkipWithError("the preview left the shown part as it was");
    const double n = static_cast<double>(state.iterations());
    state.counters["work_ms"] = work / n;
    state.counters["filter_ms"] = filter / n;
    state.counters["redraw_ms"] = redraw / n;
}

void BM_FilterLevelOpen(benchmark::State& state) {
    FilterBenchPage page;
    if (!FilterBenchBind(state, &page)) return;
    TFilterLevelHistograms histograms{};
    for (auto _ : state) {
        FilterLevelCount(page.doc->ActiveLayer(), histograms);
        benchmark::DoNotOptimize(histograms);
    }
    FilterBenchGiveBack(*page.child);
    uint64_t all = 0, channels = 0;
    for (int i = 0; i < 256; ++i) {
        all += histograms[0][i];
        channels += histograms[1][i];
    }
    if (channels == 0 || all != 3 * channels) state.SkipWithError("the histograms do not agree");
}

double gFilterDirectMs[2] = {0, 0};

void BM_FilterApply(benchmark::State& state, int kind, bool throughDialog) {
    FilterBenchPage page;
    if (!FilterBenchBind(state, &page)) return;
    TMDIChild& child = *page.child;
    CDidudEngine& doc = *page.doc;
    CDidudLayer& layer = *doc.ActiveLayer();
    const uint64_t before = ChecksumAsPlain(layer.image32);
    const TFilterRunner run = FilterBenchRunner(kind);
    CImageTile32 original;
    if (!throughDialog) original.Copy(layer.image32);
    bool recorded = true, restored = true;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (throughDialog) {
            FilterApply(FilterBenchRow(kind), doc, child.Event.OperationContext(), run);
        } else {
            CFilterInfo info;
            info.area = NRECT(0, 0, layer.image32.width, layer.image32.height);
            TFilterTarget target;
            target.image32 = &layer.image32;
            run(info, target);
        }
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.PauseTiming();
        if (throughDialog) {
            const TUndoData* d = child.Undo.NextUndo();
            recorded = recorded && child.Undo.Count() == 1 && d && d->label == FilterBenchRow(kind).undoLabel;
            restored = restored && child.Undo.PopUndo(doc);
            child.Undo.Clear();
        } else {
            layer.image32.Copy(original);
        }
        state.ResumeTiming();
    }
    restored = restored && ChecksumAsPlain(layer.image32) == before;
    FilterBenchGiveBack(child);
    if (!recorded) return state.SkipWithError("the apply did not leave exactly one record under its label");
    if (!restored) return state.SkipWithError("undoing the apply did not give the layer back");
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    if (!throughDialog) {
        gFilterDirectMs[kind] = ms;
    } else if (gFilterDirectMs[kind] > 0) {
        state.counters["x_direct"] = ms / gFilterDirectMs[kind];
    }
}

// The dialog's road in its three parts: the undo record of the area, the filter, the layer's tidy-up.
void BM_FilterApplyStages(benchmark::State& state, int kind) {
    FilterBenchPage page;
    if (!FilterBenchBind(state, &page)) return;
    TMDIChild& child = *page.child;
    CDidudEngine& doc = *page.doc;
    CDidudLayer& layer = *doc.ActiveLayer();
    const TFilterRunner run = FilterBenchRunner(kind);
    double record = 0, filter = 0, after = 0;
    bool recorded = true;
    for (auto _ : state) {
        const COperationContext context = child.Event.OperationContext();
        const auto t0 = Clock::now();
        NRECT area;
        recorded = recorded && FilterArea(context, &area) && EventFilterBefore(context, FilterBenchRow(kind).undoLabel);
        const auto t1 = Clock::now();
        CFilterInfo info;
        info.area = area;
        TFilterTarget target;
        target.image32 = &layer.image32;
        run(info, target);
        const auto t2 = Clock::now();
        EventFilterAfter(context);
        const auto t3 = Clock::now();
        record += std::chrono::duration<double, std::milli>(t1 - t0).count();
        filter += std::chrono::duration<double, std::milli>(t2 - t1).count();
        after += std::chrono::duration<double, std::milli>(t3 - t2).count();
        state.PauseTiming();
        recorded = recorded && child.Undo.Count() == 1 && child.Undo.PopUndo(doc);
        child.Undo.Clear();
        state.ResumeTiming();
    }
    FilterBenchGiveBack(child);
    if (!recorded) return state.SkipWithError("the bracket did not record and undo one step");
    const double n = static_cast<double>(state.iterations());
    state.counters["record_ms"] = record / n;
    state.counters["filter_ms"] = filter / n;
    state.counters["after_ms"] = after / n;
}

void FilterDialogBenchRegister() {
    for (const int kind : {kBenchLevels, kBenchHSV}) {
        const std::string name = kind == kBenchLevels ? "Levels" : "HSV";
        for (const int percent : {100, 25}) {
            benchmark::RegisterBenchmark(("FilterPreview/" + name + "/zoom" + std::to_string(percent)).c_str(),
                                         [kind, percent](benchmark::State& s) { BM_FilterPreview(s, kind, percent / 100.0); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("FilterLevelOpen", BM_FilterLevelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const int kind : {kBenchLevels, kBenchHSV}) {
        const std::string name = kind == kBenchLevels ? "Levels" : "HSV";
        for (const bool dialog : {false, true}) {
            benchmark::RegisterBenchmark(("FilterApply/" + name + (dialog ? "/Dialog" : "/Direct")).c_str(),
                                         [kind, dialog](benchmark::State& s) { BM_FilterApply(s, kind, dialog); })
                ->Iterations(BenchSmoke() ? 1 : 5)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("FilterApply/" + name + "/Stages").c_str(),
                                     [kind](benchmark::State& s) { BM_FilterApplyStages(s, kind); })
            ->Iterations(BenchSmoke() ? 1 : 5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::FilterDialogBenchRegister});
}
