// The navigator and snap windows' own work, offscreen, inside a real main window, on the reference page
// B4@600 shown in the full HD document window.
//
// NaviWindow/CheckDirty: the watch timer's thumbnail refresh after a one-layer edit (a 256 x 256 area marked
// dirty on the active layer): the page rendered into the reduced preview, resampled into the navigator and
// shown. Goal: at most 50 ms; counter drawpreview_ms is the rendering alone (DrawPreview), share its part.
// Gate: the dirty area is cleared and the preview is not left blank.
//
// NaviWindow/ScrollStep/{window,bare}: one move of a left drag on the navigator, the pointer stepping two
// navigator pixels: through the window's mouse handler, and straight into its view (the pan and the
// navigator's redraw). Goal: the window's share (window minus bare) under 1 ms.
//
// CurveRuler/DragStep: one move of a drag on the curve ruler's bar with a 200-point curve, through the
// document's input dispatcher (the edit and the view's marks); counter guides_ms is the document window's
// redraw with the moved guides. Goal: the dispatcher's share under 1 ms. Gate: the curve moved with the drag.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#pragma push_macro("slots")
#undef slots
#include "engine/composite/merged.h"
#pragma pop_macro("slots")
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_tool.h"
#include "input/event.h"
#include "tests/support/b4_page.h"
#include "ui/main/child_form.h"
#include "ui/toolwindows/navi_form.h"
#include "ui/toolwindows/snap_form.h"
#include "view/overlay/view_aux.h"
#include "view/preview/view_preview.h"
#include "view/view.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

TFormNavi* gNavi = nullptr;
TFormAlign* gSnap = nullptr;

double NaviSnapMs(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The document window shows the page (its own small document stays as made).
CDidudEngine& NaviSnapShowPage(TMDIChild& child) {
    CDidudEngine& doc = StrokeRoadPage().Doc();
    doc.system->multiThread = true;
    child.View.Initialize(&doc);
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, MainForm->DidudControl.get(), nullptr);
    child.FormResize();
    return doc;
}

void NaviSnapGiveBack(TMDIChild& child) {
    child.View.Initialize(child.Engine());
    child.Event.Initialize(&child.View, &DidudTool(), &child.Undo, MainForm->DidudControl.get(), nullptr);
    child.FormResize();
}

void BM_CheckDirty(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = NaviSnapShowPage(child);
    if (!StrokeRoadActivateLayer(state, doc)) return;
    gNavi->FormResize();
    CDidudLayer& layer = *doc.ActiveLayer();
    double drawMs = 0.0;
    int n = 0;
    CFillInfo<TBpp32> fill;
    fill.color = Bpp32(0xFF204080u);
    for (auto _ : state) {
        const int x = (n * 97) % std::max(1, doc.width - 256), y = (n * 61) % std::max(1, doc.height - 256);
        state.PauseTiming();
        layer.image32.Fill(&fill, x, y, 256, 256);
        doc.Merged()->AddDirty(x, y, 256, 256);
        state.ResumeTiming();
        gNavi->CheckDirty();
        ++n;
    }
    if (!doc.Merged()->DirtyRect().IsNull()) {
        state.SkipWithError("the dirty area stayed");
        NaviSnapGiveBack(child);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        DrawPreview(&child.View, doc.previewSmall.get(), doc.previewScale, Bpp32(0xFFFFFFFFu));
        drawMs += NaviSnapMs(Clock::now() - t0);
    }
    drawMs /= 5;
    const CImage32& preview = *doc.preview;
    bool blank = true;
    for (int yy = 0; yy < preview.height && blank; yy += 7)
        for (int xx = 0; xx < preview.width && blank; xx += 7) blank = preview.PixelGet(xx, yy).c == 0u;
    if (blank) state.SkipWithError("the preview is blank");
    state.counters["drawpreview_ms"] = drawMs;
    NaviSnapGiveBack(child);
}

void BM_ScrollStep(benchmark::State& state, bool throughWindow) {
    TMDIChild& child = *BenchWindows().child;
    NaviSnapShowPage(child);
    child.View.info->SetZoom(0.5);
    child.View.info->AlignView();
    gNavi->FormResize();
    const int cx = gNavi->ClientWidth() / 2, cy = gNavi->NaviView.topOffset + (gNavi->ClientHeight() - 41) / 2;
    gNavi->FormMouseDown(mbLeft, TShiftState() << ssLeft, cx, cy);
    int i = 0;
    for (auto _ : state) {
        const int d = (i % 40) - 20;
        if (throughWindow) {
            gNavi->FormMouseMove(TShiftState() << ssLeft, cx + d, cy + d);
        } else {
            gNavi->NaviView.OnMouseMove(gNavi->Handle(), child.Handle(), &child.Event, cx + d, cy + d, 1);
        }
        ++i;
    }
    gNavi->FormMouseUp(mbLeft, TShiftState(), cx, cy);
    NaviSnapGiveBack(child);
}

void BM_CurveDragStep(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = NaviSnapShowPage(child);
    child.View.info->SetZoom(0.25);
    child.View.SetViewCenter(doc.width / 2.0, doc.height / 2.0);
    child.View.info->AlignView();
    DidudTool() = CDidudTool{};
    DidudTool().SetBrushNormal();
    if (doc.align == nullptr) {
        state.SkipWithError("the page has no rulers");
        NaviSnapGiveBack(child);
        return;
    }
    CDidudAlign& align = *doc.align;
    align.SetBrush(kAlignBrushCurve);
    align.editing = false;
    align.curve.clear();
    for (int k = 0; k < 200; ++k) {
        const double t = k / 199.0;
        align.curve.push_back({doc.width * (0.2 + 0.6 * t), doc.height * (0.5 + 0.2 * std::sin(t * 12.0))});
    }
    align.curveWork = align.curve;
    child.UpdateView();
    const NRECT bar = child.View.aux->snapEdit.curveBar;
    const double bx = bar.x + bar.w / 2.0, by = bar.y + 12.0;
    const TAlignPoint first = align.curve[0];
    child.Event.OnMouseDown(child.Handle(), ButtonLeft, bx, by, 1.0);
    if (!child.Event.curveRuler.Dragging()) {
        state.SkipWithError(("the press missed the curve ruler's bar " + std::to_string(bar.x) + "," + std::to_string(bar.y) + " " + std::to_string(bar.w)).c_str());
        NaviSnapGiveBack(child);
        return;
    }
    int i = 0;
    double guidesMs = 0.0;
    int redraws = 0;
    for (auto _ : state) {
        child.Event.OnMouseMove(child.Handle(), ButtonLeft, bx + (i % 50), by + (i % 30), 1.0);
        if ((i & 15) == 0) {
            state.PauseTiming();
            const auto t0 = Clock::now();
            child.UpdateView();
            guidesMs += NaviSnapMs(Clock::now() - t0);
            ++redraws;
            state.ResumeTiming();
        }
        ++i;
    }
    child.Event.OnMouseMove(child.Handle(), ButtonLeft, bx + 40, by + 20, 1.0);
    const bool moved = align.curve[0].x != first.x;
    child.Event.OnMouseUp(child.Handle(), ButtonLeft, bx + 40, by + 20, 1.0);
    align = CDidudAlign{};
    if (!moved) state.SkipWithError("the curve did not move with the drag");
    state.counters["guides_ms"] = redraws ? guidesMs / redraws : 0.0;
    NaviSnapGiveBack(child);
}

void NaviSnapRegister() {
    BenchWindows();
    gNavi = new TFormNavi(Application);
    gSnap = new TFormAlign(Application);
    gNavi->SetBounds(0, 0, 230, 200);
    gNavi->Show();
    benchmark::RegisterBenchmark("NaviWindow/CheckDirty", BM_CheckDirty)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("NaviWindow/ScrollStep/window", BM_ScrollStep, true)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("NaviWindow/ScrollStep/bare", BM_ScrollStep, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CurveRuler/DragStep", BM_CurveDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void NaviSnapTearDown() {
    delete gSnap;
    delete gNavi;
    gSnap = nullptr;
    gNavi = nullptr;
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::NaviSnapRegister, .tearDown = vuvo::NaviSnapTearDown});
}
