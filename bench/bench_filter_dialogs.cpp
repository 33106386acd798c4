// The filter dialogs' work on the reference page "B4@600" (a quarter of its size in the smoke run), inside a
// real main window with a 1920 x 1080 document window, offscreen.
//
// FilterPreview/<filter>/zoom<percent>: one canvas preview as a dialog runs it on a mouse move: a fresh work
// copy of the shown part of the active 32-bit layer, the filter on it (levels 30 / 128 / 225 to 0 / 255, or
// hue 90, saturation 1.2, value 0.9), and the redraw of the whole view. Counters: work_ms, filter_ms,
// redraw_ms per preview (goal: the three together under 16 ms). Gates: the layer is untouched and the work
// copy differs from it where the layer is painted.
//
// FilterPreview/Gauss and /Mosaic: the same with the Gaussian blur at the slider's end (radius 300, scaled
// to the view's level) and the mosaic of 2 x 2 cells (1 x 1 at 25 %, which leaves the copy as it is), over
// the shown part cut to the selection.
//
// FilterTimerIdle: a tick of the blur dialog's 100 ms timer with nothing to do (shown, position previewed).
// Goal: under 0.1 ms.
//
// FilterPanel/Noise, /Motion, /Radial: the 150 x 150 panel previews (noise 60, motion 40 at 0.3 rad) and the
// radial thumbnail (strength 100) on the page's layer. Goal: under 10 ms each.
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

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/effect/mosaic.h"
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
#include "ui/dialogs/filters/gauss_form.h"
#include "ui/dialogs/filters/level_form.h"
#include "ui/dialogs/filters/mosaic_form.h"
#include "ui/dialogs/filters/motion_form.h"
#include "ui/dialogs/filters/noise_form.h"
#include "ui/dialogs/filters/radial_form.h"
#include "algorithms/effect/noise.h"
#include "toolkit/trackbar.h"
#include "view/draw/view_filter.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

enum FilterBenchKind { kBenchLevels = 0, kBenchHSV = 1, kBenchGauss = 2, kBenchMosaic = 3, kBenchKinds = 4 };
const char* const kFilterBenchNames[kBenchKinds] = {"Levels", "HSV", "Gauss", "Mosaic"};
// The Gaussian blur at the slider's end, the mosaic at its smallest cells.
constexpr double kBenchGaussRadius = 300.0;
constexpr int kBenchMosaicCell = 2;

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
        switch (kind) {
            case kBenchLevels: {
                const TLevelTableInfo levels = FilterBenchLevels();
                FilterLevel(&info, target.image32, &levels, &levels, &levels);
                break;
            }
            case kBenchHSV: FilterHSV(&info, target.image32, 90, 1.2, 0.9); break;
            case kBenchGauss: GaussBlurBox(&info, *target.image32, kBenchGaussRadius * target.scale); break;
            default: {
                CImageTile32 copy;
                copy.Copy(*target.image32);
                const int cell = FilterMosaicCell(kBenchMosaicCell, target.scale);
                Mosaic(&info, copy, *target.image32, cell, cell, 1);
                break;
            }
        }
    };
}

const FilterRow& FilterBenchRow(int kind) {
    static constexpr int kNumbers[kBenchKinds] = {1, 5, 10, 13};
    return *FilterRowByNumber(kNumbers[kind]);
}
FilterPreviewArea FilterBenchArea(int kind) {
    return kind >= kBenchGauss ? FilterPreviewArea::ShownInSelection : FilterPreviewArea::Shown;
}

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
        if (FilterBenchArea(kind) == FilterPreviewArea::ShownInSelection) info.area = view.filter->FilterRect();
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
    const double scale = view.filter->scale;
    FilterBenchGiveBack(child);
    if (!untouched) return state.SkipWithError("the preview changed the layer");
    // Mosaic cells of 2 at 25 % preview as single pixels: the reduced copy stays as it is.
    const bool unchanged = kind == kBenchMosaic && FilterMosaicCell(kBenchMosaicCell, scale) == 1;
    if (differs == unchanged) return state.SkipWithError("the preview did not change the shown part as it should");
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

double gFilterDirectMs[kBenchKinds] = {0, 0, 0, 0};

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

// A tick of the blur dialog's timer that finds nothing to do: the dialog shown, the position already
// previewed. Goal: under 0.1 ms. Gate: no preview ran (the last previewed position stays).
void BM_FilterTimerIdle(benchmark::State& state) {
    TFormFilterGauss gauss(nullptr);
    gauss.Show();
    const int previewed = gauss.LastPreviewed();
    gauss.TrackBarValue->SetPosition(previewed);
    for (auto _ : state) gauss.TimerUpdateTimer();
    gauss.Hide();
    if (gauss.LastPreviewed() != previewed) state.SkipWithError("an idle tick previewed");
    state.counters["us_per_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum FilterBenchPanel { kPanelNoise = 0, kPanelMotion = 1, kPanelRadial = 2 };

// The 150 x 150 panel previews of the noise and motion dialogs and the radial thumbnail, on the page's
// layer, as each release or drag step draws them. Goal: under 10 ms each. Gate: the filtered panel differs
// from the raw one.
void BM_FilterPanel(benchmark::State& state, int panel) {
    FilterBenchPage page;
    if (!FilterBenchBind(state, &page)) return;
    CDidudLayer* layer = page.doc->ActiveLayer();
    int x = 0, y = 0;
    FilterNoiseCentre(*page.doc, &x, &y);
    CImage32 preview(150, 150);
    const int panX = 75 - x, panY = 75 - y;
    NoiseSeed(1234);
    CImage32 thumb32;
    CImage8 thumb8;
    NRECT fit;
    FitRect(150, 150, layer->Width(), layer->Height(), &fit);
    if (panel == kPanelRadial) {
        thumb32.Resize(fit.w, fit.h);
        thumb8.Resize(fit.w, fit.h);
        thumb32.Fill(TBpp32{0});
        layer->UpdateThumb(&thumb32, &thumb8);
    }
    const double scale = static_cast<double>(fit.w) / layer->Width();
    const auto draw = [&](bool filtered) {
        switch (panel) {
            case kPanelNoise: FilterNoisePanel(preview, layer, panX, panY, filtered, filtered ? 60 : 0, 0); break;
            case kPanelMotion: FilterMotionPanel(preview, layer, panX, panY, filtered, 40, 0.3); break;
            default:
                FilterRadialThumbPreview(preview, layer->type, thumb32, thumb8, 0, 75 - fit.h / 2, scale,
                                         filtered ? 100 : 0, layer->Width() / 2, layer->Height() / 2);
                break;
        }
    };
    draw(false);
    const uint64_t raw = Checksum(preview);
    for (auto _ : state) draw(true);
    const uint64_t filtered = Checksum(preview);
    FilterBenchGiveBack(*page.child);
    if (filtered == raw) state.SkipWithError("the panel shows no filter");
}

void FilterDialogBenchRegister() {
    for (int kind = 0; kind < kBenchKinds; ++kind) {
        const std::string name = kFilterBenchNames[kind];
        for (const int percent : {100, 25}) {
            benchmark::RegisterBenchmark(("FilterPreview/" + name + "/zoom" + std::to_string(percent)).c_str(),
                                         [kind, percent](benchmark::State& s) {
                                             BM_FilterPreview(s, kind, percent / 100.0);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("FilterLevelOpen", BM_FilterLevelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("FilterTimerIdle", BM_FilterTimerIdle)->Unit(benchmark::kMicrosecond);
    const char* const panels[] = {"Noise", "Motion", "Radial"};
    for (int panel = 0; panel < 3; ++panel) {
        benchmark::RegisterBenchmark((std::string("FilterPanel/") + panels[panel]).c_str(),
                                     [panel](benchmark::State& s) { BM_FilterPanel(s, panel); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (int kind = 0; kind < kBenchKinds; ++kind) {
        const std::string name = kFilterBenchNames[kind];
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
