// The document window's own work, offscreen, inside a real main window.
//
// DocumentWindow/MovePerEvent: one mouse move through the window while its document is busy, so that the
// canvas input only records the pointer: what is left is the window's part (cursor, update flags, the
// rubber band check, caption and the nine status panels, the pointer-inside test). Goal: at most 50 us.
// Gate: no history record and the caption of the busy document unchanged.
//
// StrokeRoad/Window/r20 and StrokeRoad/Bare/r20: the seeded pen stroke of bench_input_stroke.cpp on the
// reference page "B4@600", once through the document window's mouse handlers (which also present every
// partial update on the window's surface) and once straight into the canvas input, in the same run.
// Counters p50_ms and p99_ms per sample (goal p99 <= 8.3 ms) and, on the window's road, x_bare = its p99
// over the bare road's (goal <= 1.1) and x_bare_p50 the same of the medians, which the load moves less.
// The window's view shows the page; the window's own small document stays as made and only its caption
// reads it. Gates: one "Brush" record per stroke; undoing it gives the layer back.
//
// StrokeRoad/Rest/r20: the same stroke through the window, where the pen rests after every sample (a resting
// pen sends nothing more until it moves or lifts). After each sample's handling: lag_px_p50 / lag_px_p99, the
// distance in image pixels from the sample to the newest stamp on the layer; lag_pts_p99 the same from the
// stroke's newest accepted (corrected) point, which isolates the stroke model's wait; drawn_frac, the share of
// samples whose ink (on the layer, or the view's pending ink) reaches within 1 px of them before the next
// sample, and pending_frac the share the pending ink alone brings there; ink_p99_ms, the sample's handling time
// when it does (goal: every sample drawn, p99 <= 8.3 ms); release_ms, the median time of the lift that finally
// brings the ink to the pointer.
//
// UndoBar/UpdateControl: the undo bar's refresh with a document open, which every command and the watch
// timer run. Goal: under 20 us, no allocation (counter allocs_per_call).
//
// UndoBar/Area256, UndoBar/UndoRect256, UndoBar/Full: on the reference page in the full HD view, a redraw of
// a 256 x 256 area alone; the undo of a 256 x 256 brush step with the redraw of only its area, as the Edit
// menu and the undo bar do it; and a whole redraw of the view, what every undo did before. Goal: the undo
// at most 1.2x the area alone (counter x_area).
//
// ColorWindow/DragStep: one step of a drag on the colour window's picker (the picker, the foreground, the
// labels) with the palette's marks. Goal: under 3 ms.
// PaletteWindow/SwatchPick: a swatch chosen in the palette window with the reference page open: the colour
// window, the palette, the marks and the option panel follow (the windows' share). Goal: under 4 ms.
// PaletteWindow/OptionPanelRedraw: the option panel's part of it, alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/bench_alloc_count.h"
#include "bench/bench_checksum.h"
#include "bench/bench_pen_stroke.h"
#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "engine/undo/undo_apply.h"
#include "platform/threads.h"
#include "toolkit/paintbox.h"
#include "tests/support/b4_page.h"
#include "ui/main/child_form.h"
#include "ui/toolwindows/color_form.h"
#include "ui/main/window_table.h"
#include "ui/toolwindows/palette_form.h"
#include "ui/toolwindows/tool_option_form.h"
#include "ui/toolwindows/undo_form.h"
#include "view/update/update_state.h"
#include "view/view_engine_services.h"


namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

double gBareP99 = 0.0;
double gBareP50 = 0.0;

int DocumentBenchPoints() { return BenchSmoke() ? 200 : 2000; }

void BM_MovePerEvent(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    child.View.Initialize(child.Engine());
    child.FormResize();
    child.Engine()->busy = true;
    const UnicodeString caption = child.Caption();
    int i = 0;
    for (auto _ : state) {
        child.FormMouseMove({}, 100 + (i & 63), 100 + ((i >> 6) & 63));
        ++i;
    }
    child.Engine()->busy = false;
    if (child.Undo.Count() != 0 || child.Caption() != caption) {
        state.SkipWithError("a move on a busy document changed it");
        return;
    }
    state.counters["us_per_move"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct DocumentBenchRoad {
    CDidudEngine* doc = nullptr;
    CDidudLayer* layer = nullptr;
    int side = 0;
    std::vector<TStrokePoint> points;
};

bool DocumentBenchPrepare(benchmark::State& state, CDidudControl& control, DocumentBenchRoad* road) {
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, doc)) return false;
    doc.system->multiThread = true;
    doc.system->rulerShow = false;
    StrokeRoadPen(control, 20.0);
    DidudTool() = CDidudTool{};
    road->doc = &doc;
    road->layer = doc.ActiveLayer();
    road->side = std::min({4096, doc.width, doc.height});
    road->points = SeededPenStroke(DocumentBenchPoints(), road->side);
    return true;
}

double DocumentBenchAt(std::vector<double>& times, double q) {
    std::sort(times.begin(), times.end());
    return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
}

// Puts the view at 100 % on the middle of the page and answers the stroke's points in its window pixels.
std::vector<TStrokePoint> DocumentBenchClientPoints(CDidudView& view, const DocumentBenchRoad& road) {
    view.info->SetZoom(1.0);
    view.SetViewCenter(road.side / 2.0, road.side / 2.0);
    view.info->AlignView();
    std::vector<TStrokePoint> client(road.points);
    for (TStrokePoint& p : client) view.ImageToClient(p.x, p.y, &p.x, &p.y);
    return client;
}

// The stroke closed with exactly one "Brush" record, and undoing it gave the layer back.
bool DocumentBenchUndoStroke(benchmark::State& state, CDidudUndo& undo, const DocumentBenchRoad& road,
                             uint64_t before) {
    if (undo.Count() != 1 || undo.NextUndo()->label != "Brush") {
        state.SkipWithError("the stroke did not close with exactly one Brush record");
        return false;
    }
    if (!undo.PopUndo(*road.doc) || StrokeRoadLayerSum(*road.layer, road.side) != before) {
        state.SkipWithError("undoing the stroke did not give the layer back");
        return false;
    }
    return true;
}

// The window goes back to its own document before the page goes.
void DocumentBenchGiveBack(TMDIChild& child) {
    child.View.Initialize(child.Engine());
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, nullptr, nullptr);
}

void BM_StrokeRoad(benchmark::State& state, bool throughWindow) {
    TMDIChild& child = *BenchWindows().child;
    CDidudControl control;
    DocumentBenchRoad road;
    if (!DocumentBenchPrepare(state, control, &road)) return;
    CDidudView bareView;
    CDidudUndo bareUndo;
    CDidudEvent bareEvent;
    CDidudView& view = throughWindow ? static_cast<CDidudView&>(child.View) : bareView;
    CDidudUndo& undo = throughWindow ? child.Undo : bareUndo;
    CDidudEvent& event = throughWindow ? child.Event : bareEvent;
    view.Initialize(road.doc);
    event.Initialize(&view, &DidudTool(), &undo, &control, nullptr);
    if (throughWindow) {
        child.FormResize();
    } else {
        view.ResizeView(child.View.clientWidth, child.View.clientHeight);
    }
    const std::vector<TStrokePoint> client = DocumentBenchClientPoints(view, road);
    const uint64_t before = StrokeRoadLayerSum(*road.layer, road.side);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        view.UpdateView(throughWindow ? child.Handle() : nullptr);
        undo.Clear();
        state.ResumeTiming();
        if (throughWindow) {
            child.FormMouseDown(mbLeft, {}, int(client[0].x), int(client[0].y));
        } else {
            event.OnMouseDown(nullptr, ButtonLeft, int(client[0].x), int(client[0].y), 1.0);
        }
        for (size_t i = 1; i < client.size(); ++i) {
            const auto t0 = Clock::now();
            if (throughWindow) {
                child.FormMouseMove({}, int(client[i].x), int(client[i].y));
            } else {
                event.OnMouseMove(nullptr, ButtonLeft, int(client[i].x), int(client[i].y), 1.0);
            }
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        if (throughWindow) {
            child.FormMouseUp(mbLeft, {}, int(client.back().x), int(client.back().y));
        } else {
            event.OnMouseUp(nullptr, ButtonLeft, int(client.back().x), int(client.back().y), 1.0);
        }
        state.PauseTiming();
        if (!DocumentBenchUndoStroke(state, undo, road, before)) break;
        view.AddDirty();
        state.ResumeTiming();
    }
    DocumentBenchGiveBack(child);
    if (times.empty()) return;
    const double p99 = DocumentBenchAt(times, 0.99);
    const double p50 = DocumentBenchAt(times, 0.5);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["workers"] = WorkersFor(1 << 20);
    if (!throughWindow) {
        gBareP99 = p99;
        gBareP50 = p50;
    }
    if (throughWindow && gBareP99 > 0) state.counters["x_bare"] = p99 / gBareP99;
    if (throughWindow && gBareP50 > 0) state.counters["x_bare_p50"] = p50 / gBareP50;
    road.doc->system->multiThread = false;
    DidudTool() = CDidudTool{};
}

double DocumentBenchLag(const CDidudEventBrush& brush, const CDidudLayer& layer, double ix, double iy) {
    return std::hypot(brush.engine.LastX() - (ix - layer.ofsx), brush.engine.LastY() - (iy - layer.ofsy));
}

void BM_StrokeRest(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    CDidudControl control;
    DocumentBenchRoad road;
    if (!DocumentBenchPrepare(state, control, &road)) return;
    CDidudView& view = child.View;
    view.Initialize(road.doc);
    child.Event.Initialize(&view, &DidudTool(), &child.Undo, &control, nullptr);
    child.FormResize();
    const std::vector<TStrokePoint> client = DocumentBenchClientPoints(view, road);
    const CDidudEventBrush& brush = child.Event.BrushPart();
    const CDidudLayer& layer = *road.layer;
    const uint64_t before = StrokeRoadLayerSum(layer, road.side);
    std::vector<double> lag, lagPts, inkTimes, release;
    size_t samples = 0, drawn = 0, pending = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.UpdateView(child.Handle());
        child.Undo.Clear();
        state.ResumeTiming();
        child.FormMouseDown(mbLeft, {}, int(client[0].x), int(client[0].y));
        for (size_t i = 1; i < client.size(); ++i) {
            const int cx = int(client[i].x), cy = int(client[i].y);
            const auto t0 = Clock::now();
            child.FormMouseMove({}, cx, cy);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            double ix = 0.0, iy = 0.0;
            view.ClientToImage(cx, cy, &ix, &iy);
            const double d = DocumentBenchLag(brush, layer, ix, iy);
            lag.push_back(d);
            const CStroke& stroke = control.stroke;
            if (stroke.Count() > 0) {
                const TStrokePoint& newest = stroke.points.back();
                lagPts.push_back(std::hypot(brush.engine.LastX() - newest.x, brush.engine.LastY() - newest.y));
            }
            ++samples;
            const TPendingInk& ink = view.PendingInk();
            if (d > 1.0 && ink.on && std::hypot(ink.x1 - ix, ink.y1 - iy) <= 1.0) ++pending;
            if (d <= 1.0 || (ink.on && std::hypot(ink.x1 - ix, ink.y1 - iy) <= 1.0)) {
                ++drawn;
                inkTimes.push_back(ms);
            }
        }
        const auto t1 = Clock::now();
        child.FormMouseUp(mbLeft, {}, int(client.back().x), int(client.back().y));
        release.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
        state.PauseTiming();
        if (!DocumentBenchUndoStroke(state, child.Undo, road, before)) break;
        view.AddDirty();
        state.ResumeTiming();
    }
    DocumentBenchGiveBack(child);
    road.doc->system->multiThread = false;
    DidudTool() = CDidudTool{};
    if (lag.empty()) return;
    state.counters["lag_px_p50"] = DocumentBenchAt(lag, 0.5);
    state.counters["lag_px_p99"] = DocumentBenchAt(lag, 0.99);
    if (!lagPts.empty()) state.counters["lag_pts_p99"] = DocumentBenchAt(lagPts, 0.99);
    state.counters["drawn_frac"] = static_cast<double>(drawn) / static_cast<double>(samples);
    state.counters["pending_frac"] = static_cast<double>(pending) / static_cast<double>(samples);
    if (!inkTimes.empty()) state.counters["ink_p99_ms"] = DocumentBenchAt(inkTimes, 0.99);
    state.counters["release_ms"] = DocumentBenchAt(release, 0.5);
}

TFormUndo& UndoBenchBar() {
    static TFormUndo* bar = new TFormUndo(Application);
    return *bar;
}

void BM_UndoBarUpdateControl(benchmark::State& state) {
    BenchWindows();
    TFormUndo& bar = UndoBenchBar();
    bar.UpdateControl();
    const long before = gBenchNews.load();
    for (auto _ : state) bar.UpdateControl();
    const long news = gBenchNews.load() - before;
    state.counters["allocs_per_call"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}

double gUndoAreaMs = 0.0;

// The reference page in the window's view at 100 %, its middle shown; the brush step's area there.
NRECT UndoBenchPrepare(benchmark::State& state, TMDIChild& child, CDidudEngine*& doc) {
    doc = &StrokeRoadPage().Doc();
    if (!StrokeRoadActivateLayer(state, *doc)) return {};
    doc->system->rulerShow = false;
    child.View.Initialize(doc);
    child.FormResize();
    child.View.info->SetZoom(1.0);
    child.View.SetViewCenter(doc->width / 2.0, doc->height / 2.0);
    child.View.info->AlignView();
    child.View.UpdateView(child.Handle());
    // On the history's 128-pixel cells, so that the step restores just the area.
    return NRECT((doc->width / 2) & ~127, (doc->height / 2) & ~127, 256, 256);
}

double UndoBenchMedian(std::vector<double>& times) { return DocumentBenchAt(times, 0.5); }

void BM_UndoArea(benchmark::State& state, int mode) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine* doc = nullptr;
    const NRECT r = UndoBenchPrepare(state, child, doc);
    if (!doc) return;
    CViewEngineServices services(&child.View);
    CDidudUndo undo;
    undo.Bind(doc);
    CDidudLayer* layer = doc->ActiveLayer();
    const int slot = doc->ActiveIndex();
    CFillInfo<TBpp32> ink;
    ink.color = TBpp32{0xFF2040C0u};
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        undo.PushUndoRect(layer->image32, &r, slot, "Brush");
        layer->image32.Fill(&ink, r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
        child.TakeMarks();
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        if (mode == 0) {
            CUpdateViewState part;
            child.View.UpdateViewPart(child.Handle(), r.x, r.y, r.w, r.h, part);
        } else if (mode == 1) {
            int kind = -1;
            UndoRedoAct(kUndoModeUndo, child.Handle(), doc, &services, &undo, &kind);
            child.UpdateViewMarked();
        } else {
            child.View.UpdateView(child.Handle());
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.PauseTiming();
        if (mode != 1) undo.PopUndo(*doc);
        state.ResumeTiming();
    }
    child.View.Initialize(child.Engine());
    child.FormResize();
    if (times.empty()) return;
    const double median = UndoBenchMedian(times);
    state.counters["p50_ms"] = median;
    if (mode == 0) gUndoAreaMs = median;
    if (mode == 1 && gUndoAreaMs > 0) state.counters["x_area"] = median / gUndoAreaMs;
}

struct ColorBenchWindows {
    TFormColor* colour = nullptr;
    TFormPalette* palette = nullptr;
    TFormControl* options = nullptr;
};
ColorBenchWindows& ColorBench() {
    static ColorBenchWindows w = [] {
        BenchWindows().main->Show();
        ColorBenchWindows made;
        made.colour = new TFormColor(Application);
        FormColor = made.colour;
        made.palette = new TFormPalette(Application);
        FormPalette = made.palette;
        // The option panel follows every pick.
        made.options = BindWindow(new TFormControl(Application));
        for (uint32_t i = 0; i < 64; ++i) made.palette->PaletteSets[0].push_back({TBpp32{0xFF000000u | (i * 0x030507u)}, u"S"});
        made.palette->SetBounds(0, 0, 212, 200);
        return made;
    }();
    return w;
}

void BM_ColorDragStep(benchmark::State& state) {
    ColorBenchWindows& w = ColorBench();
    TFormColor& colour = *w.colour;
    const NRECT square = colour.Picker.squareRect;
    const int x0 = colour.PaintBox->Left() + square.x, y0 = colour.PaintBox->Top() + square.y;
    const TShiftState held = TShiftState() << ssLeft;
    colour.OnMouseDown(&colour, mbLeft, held, x0 + 2, y0 + 2);
    int i = 0;
    for (auto _ : state) {
        colour.OnMouseMove(&colour, held, x0 + 2 + (i % std::max(1, square.w - 4)), y0 + 2 + ((i / 7) % std::max(1, square.h - 4)));
        colour.UpdatePaletteView(true);
        ++i;
    }
    colour.OnMouseUp(&colour, mbLeft, TShiftState(), x0 + 2, y0 + 2);
}

void BM_PaletteSwatchPick(benchmark::State& state) {
    ColorBenchWindows& w = ColorBench();
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine* doc = nullptr;
    UndoBenchPrepare(state, child, doc);
    int i = 0;
    for (auto _ : state) {
        w.palette->SetActive(i % 64);
        ++i;
    }
    child.View.Initialize(child.Engine());
    child.FormResize();
}

// The option panel's share of a swatch pick: its redraw alone, per tool (it draws for fills and stamps only:
// the fill opacity bar, the stamp previews).
void BM_OptionPanelRedraw(benchmark::State& state, int tool) {
    ColorBenchWindows& w = ColorBench();
    CDidudTool& current = DidudTool();
    const CDidudTool kept = current;
    if (tool == 1) current.SetFillRect();
    if (tool == 2) current.SetBrushStamp();
    for (auto _ : state) w.options->UpdateView();
    current = kept;
}

void DocumentBenchRegister() {
    benchmark::RegisterBenchmark("DocumentWindow/MovePerEvent", BM_MovePerEvent)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StrokeRoad/Bare/r20", [](benchmark::State& s) { BM_StrokeRoad(s, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StrokeRoad/Window/r20", [](benchmark::State& s) { BM_StrokeRoad(s, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StrokeRoad/Rest/r20", BM_StrokeRest)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UndoBar/UpdateControl", BM_UndoBarUpdateControl)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ColorWindow/DragStep", BM_ColorDragStep)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaletteWindow/SwatchPick", BM_PaletteSwatchPick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaletteWindow/OptionPanelRedraw/Brush", [](benchmark::State& s) { BM_OptionPanelRedraw(s, 0); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaletteWindow/OptionPanelRedraw/Fill", [](benchmark::State& s) { BM_OptionPanelRedraw(s, 1); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaletteWindow/OptionPanelRedraw/Stamp", [](benchmark::State& s) { BM_OptionPanelRedraw(s, 2); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UndoBar/Area256", [](benchmark::State& s) { BM_UndoArea(s, 0); })
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UndoBar/UndoRect256", [](benchmark::State& s) { BM_UndoArea(s, 1); })
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UndoBar/Full", [](benchmark::State& s) { BM_UndoArea(s, 2); })
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::DocumentBenchRegister});
}
