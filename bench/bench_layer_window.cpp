// The layer window, offscreen, inside a real main window, at its default size (230 x 390).
//
// LayerWindow/Refresh/B4: FormResize, UpdateView, UpdateControl and UpdateStatus on the reference page
// "B4@600", as the main window runs them after a change of the layer stack. Goal: under 8 ms.
// LayerWindow/Press/B4: a press and release on another row's name, which makes that layer active: the
// window's share (the list view's handling and the list and slider redrawn), not the document's redraw
// that the update flags ask. Goal: under 2 ms.
// LayerWindow/VisDrag/B4: one move of a visibility drag down the eye column onto a row not yet crossed,
// with the list redrawn. Goal: under 1 ms plus the redraw.
// The same three on a stack of 1024 layers in folders ten deep (/Deep1024).
// LayerWindow/RasterizeFolder/B4: Rasterize on the reference page's largest folder (the most members), one
// run: seconds and the process's peak RSS after it (counter peak_rss_mb). No target; reported.
// LayerWindow/Convert1/B4, LayerWindow/Convert8/B4: a full-page colour layer (the canvas covered with a
// seeded pattern) converted to 1 and to 8 bits, one run each, with the peak RSS after it.
// LayerHalftone/TypedDigit/B4: what the halftone dialog does for one typed digit on the reference page's
// 8-bit halftone layer: the layer's screen set anew (no image rebuild) and the sample strip redrawn.
// Goal: under 16 ms.
// LayerProperty/OpacityDrag/B4, LayerProperty/PickerDrag/B4: one drag step of the property dialog's opacity
// arrow and of its colour picker, opened for the page's 8-bit layer: only the dialog is redrawn. Goal: under
// 4 ms each.
// Gates: the press makes the row's layer active; the drag flips the crossed layer; the rasterized layer holds
// ink; each conversion gives its kind.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "tests/support/b4_page.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_property_form.h"
#include "operations/stack/layer_stack_ops.h"
#include "ui/panels/object_list_view.h"
#include "ui/main/child_form.h"

namespace vuvo {
namespace {

TFormLayer*& BenchLayerWindow() {
    static TFormLayer* window = nullptr;
    return window;
}

// A stack of 1024 layers: blocks of ten nested folders with 8-bit layers in the deepest one.
std::unique_ptr<CDidudEngine> LayerBenchDeepStack(CDidudEngine& like) {
    auto doc = std::make_unique<CDidudEngine>(like.align, like.system);
    doc->Initialize(2000, 2000, kLayer8);
    int index = 0;
    while (doc->layers.count < kMaxLayers) {
        doc->SetActive(0);
        for (int d = 0; d < 10 && doc->layers.count < kMaxLayers; ++d) doc->AddLayerFolder(&index, true);
        for (int k = 0; k < 92 && doc->layers.count < kMaxLayers; ++k) doc->AddLayer8(&index, true);
    }
    return doc;
}

// The active document becomes the page (or the deep stack), and the layer window shows it.
TFormLayer& LayerBenchPrepare(bool deep) {
    static fixture::CB4Page page({.derived = true});
    static bool shownDeep = false, made = false;
    TMDIChild& child = *BenchWindows().child;
    if (!made || shownDeep != deep) {
        std::unique_ptr<CDidudEngine> doc;
        if (deep) {
            doc = LayerBenchDeepStack(page.Doc());
        } else {
            doc = std::make_unique<CDidudEngine>(page.Doc().align, page.Doc().system);
            doc->Copy(page.Doc());
        }
        child.SetCore(std::move(doc));
        child.FormResize();
        shownDeep = deep;
        made = true;
    }
    TFormLayer*& window = BenchLayerWindow();
    if (!window) {
        window = new TFormLayer(Application);
        window->SetBounds(window->Left(), window->Top(), 230, 390);
    }
    window->Show();
    window->FormResize();
    window->UpdateControl();
    return *window;
}

int LayerBenchRowY(int row) { return 73 + row * CDidudViewLayer::H() + CDidudViewLayer::H() / 2; }

void BM_Refresh(benchmark::State& state, bool deep) {
    TFormLayer& window = LayerBenchPrepare(deep);
    for (auto _ : state) {
        window.FormResize();
        window.UpdateView();
        window.UpdateControl();
        window.UpdateStatus();
    }
}

void BM_Press(benchmark::State& state, bool deep) {
    TFormLayer& window = LayerBenchPrepare(deep);
    TMDIChild& child = *BenchWindows().child;
    CDidudViewLayer& list = *window.LayerView;
    CDidudViewLayerEvent ev;
    int row = 0;
    for (auto _ : state) {
        row = row == 1 ? 2 : 1;
        const int y = LayerBenchRowY(row) - 73;
        list.OnMouseMove(&child.View, 150, y, TShiftState());
        list.OnMouseDown(window.Handle(), &child.View, 150, y, kLayerButtonLeft, TShiftState(), &ev);
        list.OnMouseUp(window.Handle(), &child.View, &child.Undo, 150, y, kLayerButtonLeft, TShiftState(), &ev);
        window.UpdateView();
        window.UpdateControl();
    }
    const int expected = list.AbsIndex(&child.View, list.CurrentPos(&child.View));
    if (child.Engine()->ActiveIndex() != expected) state.SkipWithError("the press did not pick its row's layer");
}

void BM_VisDrag(benchmark::State& state, bool deep) {
    TFormLayer& window = LayerBenchPrepare(deep);
    TMDIChild& child = *BenchWindows().child;
    CDidudViewLayer& list = *window.LayerView;
    CDidudViewLayerEvent ev;
    const int rows = std::max(2, window.ListRect().h / CDidudViewLayer::H());
    const auto layerOfRow = [&](int r) {
        list.OnMouseMove(&child.View, 5, LayerBenchRowY(r) - 73, TShiftState());
        return child.Engine()->LayerAt(list.AbsIndex(&child.View, list.CurrentPos(&child.View)));
    };
    CDidudLayer* crossed = layerOfRow(1);
    const bool visibleBefore = crossed->visible;
    const auto press = [&] {
        list.OnMouseDown(window.Handle(), &child.View, 5, LayerBenchRowY(0) - 73, kLayerButtonLeft, TShiftState(), &ev);
    };
    press();
    int row = 1;
    bool flipped = false;
    for (auto _ : state) {
        if (row >= rows) {
            state.PauseTiming();
            if (crossed->visible != visibleBefore) flipped = true;
            list.OnMouseUp(window.Handle(), &child.View, &child.Undo, 5, 0, kLayerButtonLeft, TShiftState(), &ev);
            press();
            row = 1;
            state.ResumeTiming();
        }
        list.OnMouseMove(&child.View, 5, LayerBenchRowY(row) - 73, TShiftState() << ssLeft);
        window.UpdateView();
        ++row;
    }
    if (row > 1 && crossed->visible != visibleBefore) flipped = true;
    list.OnMouseUp(window.Handle(), &child.View, &child.Undo, 5, 0, kLayerButtonLeft, TShiftState(), &ev);
    if (!flipped) state.SkipWithError("the drag flipped nothing");
}

double LayerBenchPeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RasterizeFolder(benchmark::State& state) {
    TFormLayer& window = LayerBenchPrepare(false);
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = *child.Engine();
    int folder = -1;
    size_t most = 0;
    for (int i = 0; i < doc.layers.count; ++i) {
        if (!doc.LayerAt(i)->TypeFolder()) continue;
        const size_t members = doc.BelongLayers(i).size();
        if (members > most) most = members, folder = i;
    }
    if (folder < 0) {
        state.SkipWithError("the page has no folder");
        return;
    }
    bool inked = false;
    for (auto _ : state) {
        doc.SetActive(folder);
        window.OnRasterize();
        state.PauseTiming();
        inked = doc.ActiveLayer()->type == kLayer32 && doc.ActiveLayer()->image32.HasAnyTile();
        child.Undo.PopUndo(doc);
        state.ResumeTiming();
    }
    state.counters["members"] = static_cast<double>(most);
    state.counters["peak_rss_mb"] = LayerBenchPeakRssMb();
    if (!inked) state.SkipWithError("the rasterized layer holds nothing");
}

void BM_Convert(benchmark::State& state, bool to1) {
    LayerBenchPrepare(false);
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = *child.Engine();
    int index = -1;
    doc.SetActive(doc.layers.count - 1);
    CDidudLayer* layer = doc.AddLayer32(&index, false, false);
    if (!layer) {
        state.SkipWithError("no room for the page layer");
        return;
    }
    child.Undo.PushUndoLayerAdd(doc.ActiveIndex(), "Layer Add");
    uint32_t seed = 0xB4600u;
    for (int y = 0; y < doc.height; y += 4) {
        seed = seed * 22695477u + 1u;
        layer->image32.DrawXLine(0, doc.width - 1, y, Bpp32(0xFF000000u | (seed >> 8)), 255);
    }
    layer->OnUpdate();
    int32_t made = -1;
    for (auto _ : state) {
        if (to1) {
            EventLayerConvert1(child.Event.OperationContext());
        } else {
            EventLayerConvert8(child.Event.OperationContext(), false);
        }
        state.PauseTiming();
        made = doc.ActiveLayer()->type;
        child.Undo.PopUndo(doc);
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = LayerBenchPeakRssMb();
    child.Undo.PopUndo(doc);
    if (made != (to1 ? kLayer1 : kLayer8)) state.SkipWithError("the conversion gave another kind");
}

void BM_HalftoneDigit(benchmark::State& state) {
    LayerBenchPrepare(false);
    CDidudEngine& doc = *BenchWindows().child->Engine();
    CDidudLayer* layer = nullptr;
    for (int i = doc.layers.count - 1; i >= 0 && !layer; --i) {
        if (doc.LayerAt(i)->type == kLayer8 && doc.LayerAt(i)->halftoneType != 0) layer = doc.LayerAt(i);
    }
    if (!layer) {
        state.SkipWithError("no screened 8-bit layer on the page");
        return;
    }
    const int kind = layer->halftoneType, lines = layer->halftoneLine;
    CImageViewWin32 sample;
    sample.Resize(220, 69);
    int n = 0;
    for (auto _ : state) {
        layer->SetHalftone(1, (n++ & 1) ? 65 : 6, false);
        sample.Fill(TBpp32{0xFFFFFFFFu});
        CDidudViewObject::DrawHalftonePreview(&sample, 0, 0, sample.width, sample.height, layer);
        benchmark::DoNotOptimize(sample.PixelGet(110, 34));
    }
    layer->SetHalftone(kind, lines, false);
    if (sample.PixelGet(2, 34).c == sample.PixelGet(217, 34).c) state.SkipWithError("the strip shows no ramp");
}

// Which: 0 the opacity arrow, 1 the picker's square.
void BM_PropertyDrag(benchmark::State& state, int which) {
    LayerBenchPrepare(false);
    CDidudEngine& doc = *BenchWindows().child->Engine();
    CDidudLayer* layer = nullptr;
    for (int i = doc.layers.count - 1; i >= 0 && !layer; --i) {
        if (doc.LayerAt(i)->type == kLayer8) layer = doc.LayerAt(i);
    }
    if (!layer) {
        state.SkipWithError("no 8-bit layer on the page");
        return;
    }
    TFormLayerProperty dialog(Application);
    int redraws = 0;
    TLayerPropertyRequest request;
    request.layer = layer;
    request.docWidth = doc.width;
    request.docHeight = doc.height;
    request.redraw = [&] { ++redraws; };
    dialog.Initialize(request);
    const TDidudLayerProp saved = TDidudLayerProp::Of(*layer);
    if (which == 0) dialog.AlphaMouseDown(10, 8);
    else dialog.PickerMouseDown(20, 20);
    int n = 0;
    for (auto _ : state) {
        const int x = (n++ & 1) ? 40 : 80;
        if (which == 0) dialog.AlphaMouseMove(x, 8);
        else dialog.PickerMouseMove(x / 2, x);
    }
    const double moved = dialog.AlphaTrackBar.Pos(0);
    layer->Prop() = saved;
    if (redraws != 0) state.SkipWithError("a drag step redrew the document");
    if (which == 0 && moved == 0.0) state.SkipWithError("the arrow did not follow");
}

void LayerBenchRegister() {
    benchmark::RegisterBenchmark("LayerProperty/OpacityDrag/B4", [](benchmark::State& s) { BM_PropertyDrag(s, 0); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayerProperty/PickerDrag/B4", [](benchmark::State& s) { BM_PropertyDrag(s, 1); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayerHalftone/TypedDigit/B4", BM_HalftoneDigit)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayerWindow/RasterizeFolder/B4", BM_RasterizeFolder)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayerWindow/Convert1/B4", [](benchmark::State& s) { BM_Convert(s, true); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LayerWindow/Convert8/B4", [](benchmark::State& s) { BM_Convert(s, false); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const bool deep : {false, true}) {
        const std::string tail = deep ? "/Deep1024" : "/B4";
        benchmark::RegisterBenchmark(("LayerWindow/Refresh" + tail).c_str(), [deep](benchmark::State& s) { BM_Refresh(s, deep); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LayerWindow/Press" + tail).c_str(), [deep](benchmark::State& s) { BM_Press(s, deep); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LayerWindow/VisDrag" + tail).c_str(), [deep](benchmark::State& s) { BM_VisDrag(s, deep); })
            ->Unit(benchmark::kMillisecond);
    }
}

void LayerBenchTearDown() {
    delete BenchLayerWindow();
    BenchLayerWindow() = nullptr;
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::LayerBenchRegister, .tearDown = vuvo::LayerBenchTearDown});
}
