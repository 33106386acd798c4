// The brush windows' own work, offscreen, inside a real main window with a full HD document window.
//
// BrushWindow/NextBrush: the next-brush key on the reference page "B4@600" in the 1920 x 1080 view: the
// command through the brush window, its list and preview, the brush control window and the document's
// redraw that SetCurrentBrush asks for. Counters: total_ms, redraw_ms (that redraw alone, timed apart) and
// windows_ms = total_ms - redraw_ms (goal: under 4 ms).
//
// BrushControl/SliderStep: one step of a drag of the size slider: the panel, the status text, the brush
// list's redraw that follows the brush, and the size circle on the document. Counters: total_ms,
// circle_ms (the circle alone) and windows_ms (goal: under 2 ms plus the circle).
//
// BrushList/Read1000: 1000 brushes in 20 groups read from "brush.xml", then the first SetCurrentBrush
// (goal: under 100 ms). BrushList/Redraw1000: a redraw of that list in a 212 x 440 window (goal: under 8 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "fileformats/xml/brush_file.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_script_check.h"
#include "ui/brushes/brush_size_forms.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct TBrushBench {
    TFormBrush* brush = nullptr;
    TFormBrushControl* control = nullptr;
};

TBrushBench& Windows2() {
    static TBrushBench windows = [] {
        BenchWindows();
        InstallBrushScriptCheck();
        TBrushBench w;
        w.brush = BindWindow(new TFormBrush(Application));
        w.control = BindWindow(new TFormBrushControl(Application));
        w.brush->SetCurrentBrush();
        return w;
    }();
    return windows;
}

// The document window shows the reference page.
TMDIChild& PageWindow(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, doc)) return child;
    child.View.Initialize(&doc);
    child.FormResize();
    child.View.UpdateView(child.Handle());
    return child;
}

void GiveBack(TMDIChild& child) {
    child.View.Initialize(child.Engine());
    child.FormResize();
}

void BM_NextBrush(benchmark::State& state) {
    TBrushBench& w = Windows2();
    TMDIChild& child = PageWindow(state);
    DidudTool().SetBrushNormal();
    // Between the first two brushes: no script runs.
    w.brush->BrushView.SetActiveIndex(0);
    double total = 0, redraw = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (n % 2 == 0) {
            w.brush->OnNextBrush();
        } else {
            w.brush->OnPrevBrush();
        }
        total += Ms(t0);
        state.PauseTiming();
        const auto t1 = Clock::now();
        child.UpdateView();
        redraw += Ms(t1);
        state.ResumeTiming();
        ++n;
    }
    if (w.brush->BrushView.activeIndex > 1) state.SkipWithError("the keys left the first two brushes");
    state.counters["total_ms"] = total / n;
    state.counters["redraw_ms"] = redraw / n;
    state.counters["windows_ms"] = (total - redraw) / n;
    GiveBack(child);
}

void BM_SliderStep(benchmark::State& state) {
    TBrushBench& w = Windows2();
    TMDIChild& child = PageWindow(state);
    DidudTool().SetBrushNormal();
    w.brush->BrushView.SetActiveIndex(0);
    w.brush->SetCurrentBrush();
    CBrushInfo* pen = w.brush->CurrentBrush();
    pen->size = 20;
    w.control->InitBrush();
    // The knob of 20 pixels sits at 83 + 24.
    w.control->FormMouseDown(mbLeft, 107, 11);
    double total = 0, circle = 0;
    int n = 0;
    for (auto _ : state) {
        const int x = 107 + (n % 40);
        const auto t0 = Clock::now();
        w.control->FormMouseMove(x, 11);
        total += Ms(t0);
        state.PauseTiming();
        const auto t1 = Clock::now();
        child.View.DisplayBrushSize(child.Handle(), w.control->ControlView.sizeBar.GetValue());
        circle += Ms(t1);
        state.ResumeTiming();
        ++n;
    }
    w.control->FormMouseUp(107, 11);
    if (pen->size == 20) state.SkipWithError("the drag did not reach the brush");
    state.counters["total_ms"] = total / n;
    state.counters["circle_ms"] = circle / n;
    state.counters["windows_ms"] = (total - circle) / n;
    GiveBack(child);
}

std::u16string WriteThousand() {
    std::vector<CBrushInfo> brushes;
    std::vector<CBrushListGroup> groups;
    for (int g = 0; g < 20; ++g) groups.push_back({u"Group " + utf8_to_unicode(std::to_string(g)), g % 2 == 0});
    for (int i = 0; i < 1000; ++i) {
        CBrushInfo b;
        if (i % 3 == 1) b.SetWC();
        if (i % 3 == 2) b.SetAir();
        b.name = u"Brush " + utf8_to_unicode(std::to_string(i));
        b.group = i % 21 == 20 ? -1 : i % 20;
        b.size = b.storedSize = 1 + i % 200;
        brushes.push_back(b);
    }
    const std::u16string path = utf8_to_unicode(BenchFolder()) + u"brush_1000.xml";
    SaveBrush(path, brushes, groups, 500);
    return path;
}

void BM_Read1000(benchmark::State& state) {
    TBrushBench& w = Windows2();
    const std::u16string path = WriteThousand();
    for (auto _ : state) {
        int active = 0;
        if (!OpenBrush(path, w.brush->Brushes, w.brush->BrushView.groups, &active)) {
            state.SkipWithError("the list could not be read");
            return;
        }
        for (CBrushInfo& b : w.brush->Brushes) b.tips = &w.brush->BrushMaterial;
        w.brush->BrushView.SetActiveIndex(active);
        w.brush->SetCurrentBrush();
    }
    state.counters["brushes"] = static_cast<double>(w.brush->Brushes.size());
}

void BM_Redraw1000(benchmark::State& state) {
    TBrushBench& w = Windows2();
    if (w.brush->Brushes.size() < 1000) {
        int active = 0;
        OpenBrush(WriteThousand(), w.brush->Brushes, w.brush->BrushView.groups, &active);
        w.brush->BrushView.SetActiveIndex(active);
        w.brush->SetCurrentBrush();
    }
    w.brush->SetClientWidth(212);
    w.brush->SetClientHeight(440);
    w.brush->FormResize();
    for (auto _ : state) w.brush->UpdateView();
}

void Register() {
    benchmark::RegisterBenchmark("BrushWindow/NextBrush", BM_NextBrush)->Iterations(40)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushControl/SliderStep", BM_SliderStep)->Iterations(40)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushList/Read1000", BM_Read1000)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushList/Redraw1000", BM_Redraw1000)->Unit(benchmark::kMillisecond);
}

void TearDown() {
    TBrushBench& w = Windows2();
    delete w.control;
    delete w.brush;
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::Register, .tearDown = vuvo::TearDown, .privateConfig = true});
}
