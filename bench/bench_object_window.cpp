// The object window, offscreen, inside a real main window, on a vector layer of 1024 shape objects
// (rectangles, ellipses, polygons, frames, frame rectangles and lines).
//
// ObjectWindow/UpdateView1024: the list redrawn in a 212 x 600 window, what every 50 ms tick of a drag asks.
// Goal: under 5 ms. Gate: the list shows objects.
//
// ObjectWindow/Paste1024: Edit > Paste of all 1024 objects copied in another document, into an empty vector
// layer, with its undo record, the refreshes of both windows included. Goal: under 50 ms. Gate: 1024 objects
// pasted, the first of them current.
//
// Rvl/Bare/Export, Rvl/Bare/Import, Rvl/Window/Export, Rvl/Window/Import: the ".rvl" writer and reader on
// the same layer and file, bare and through the window's commands (the scratch layer, the undo record,
// thumbnails and refreshes), in the same run. Counter x_bare on the window's: its time over the bare one.
// Goal: at most 1.1. Gate: the import gives back 1024 objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "bench/bench_files.h"
#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/undo/undo.h"
#include "ui/main/child_form.h"
#include "ui/main/window_table.h"
#include "ui/main/windows.h"
#include "ui/objects/object_form.h"
#include "ui/objects/vector_clipboard.h"
#include "vector/object/vector_object.h"
#include "vector/serialize/vector_layer_io.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

constexpr int kObjectBenchCount = 1024;

double gBareExportMs = 0.0, gBareImportMs = 0.0;

void FillShapes(CDidudEngine& doc, CDidudLayer* layer) {
    for (int i = 0; i < kObjectBenchCount; ++i) {
        auto* o = dynamic_cast<CDidudVector*>(layer->vectors.add()->object.get());
        o->SetParent(&doc);
        const double x = (i * 37) % 1800, y = (i * 91) % 1200;
        switch (i % 6) {
            case 0: o->SetRect(x, y, 120, 80); break;
            case 1: o->SetEllipse(x, y, 60, 60); break;
            case 2: o->SetFrameRect(x, y, 300, 200, 4); break;
            case 3: o->SetPolygon({{x, y}, {x + 40, y}, {x + 20, y + 30}}, false, 1.0); break;
            case 4: o->SetFrame({{x, y}, {x + 90, y}, {x + 90, y + 60}, {x, y + 60}}, 5); break;
            default: o->SetLine({{x, y}, {x + 100, y + 33}}, false, 0.5, 3); break;
        }
        o->prop.name = u"shape";
        o->ResizeThumb();
        o->UpdateThumb();
    }
    for (int i = 0; i < layer->vectors.count; ++i) *layer->vectors.flags.items[i] = true;
}

struct TObjectBench {
    TObjectBench() {
        TBenchWindows& w = BenchWindows();
        window = BindWindow(new TFormObject(w.main));
        window->Show();
        window->SetBounds(0, 0, 212, 600);
        source = CreateDocument(2000, 1400, 350, kLayerVector, true, TBpp32{0xFFFFFFFFu}, -1);
        FillShapes(*source->Engine(), source->Engine()->ActiveLayer());
        target = CreateDocument(2000, 1400, 350, kLayerVector, true, TBpp32{0xFFFFFFFFu}, -1);
        path = utf8_to_unicode(BenchFolder() + "objects.rvl");
    }
    ~TObjectBench() {
        delete target;
        delete source;
        delete window;
    }
    TMainForm& main() { return *BenchWindows().main; }
    ScopedVectorServices services{&TheVectorObjectServices()};
    TFormObject* window = nullptr;
    TMDIChild* source = nullptr;
    TMDIChild* target = nullptr;
    std::u16string path;
};

std::unique_ptr<TObjectBench>& ObjectBenchSlot() {
    static std::unique_ptr<TObjectBench> bench;
    return bench;
}

TObjectBench& ObjectBench() {
    auto& slot = ObjectBenchSlot();
    if (!slot) slot = std::make_unique<TObjectBench>();
    return *slot;
}

void ClearTarget(TObjectBench& b) {
    b.target->Engine()->ActiveLayer()->vectors.clear();
    b.target->Undo.Clear();
}

void BM_UpdateView(benchmark::State& state) {
    TObjectBench& b = ObjectBench();
    b.window->FormResize();
    if (b.window->Shown() != 1 || !b.window->Visible()) {
        state.SkipWithError("the list shows no objects");
        return;
    }
    for (auto _ : state) b.window->UpdateView();
}

// The paste through the clipboard module with the destination named (the commands take the window in
// front, which the offscreen platform does not switch), then the window's refits as the command does them.
void BM_Paste(benchmark::State& state) {
    TObjectBench& b = ObjectBench();
    WriteVectorClipboard(kClipKindObjectsCopied, *b.source);
    ClearTarget(b);
    PasteVectorClipboard(*b.target);
    CDidudLayer* layer = b.target->Engine()->ActiveLayer();
    if (layer->VectorNum() != kObjectBenchCount || layer->vectors.current != 0 || b.target->Undo.Count() != 1) {
        state.SkipWithError("the paste did not give 1024 objects");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ClearTarget(b);
        state.ResumeTiming();
        PasteVectorClipboard(*b.target);
        b.window->UpdateView();
        b.main().FormUpdate(RefreshNaviResize | RefreshObjectResize | RefreshLayerResize);
    }
}

// Everything on the target document, the one in front (made last): the file written from the source first.
template <bool Window, bool Export>
void BM_Rvl(benchmark::State& state) {
    TObjectBench& b = ObjectBench();
    CDidudEngine& source = *b.source->Engine();
    CDidudEngine& doc = *b.target->Engine();
    SaveVectorLayer(source.width, source.height, source.ActiveLayer(), b.path, false);
    CDidudLayer scratch;
    scratch.type = kLayerVector;
    scratch.engine = &doc;
    ClearTarget(b);
    if (ActiveDocument() != b.target || !b.window->ImportRVL(b.path) ||
        doc.ActiveLayer()->VectorNum() != kObjectBenchCount) {
        state.SkipWithError("the import did not give 1024 objects");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        if (!Export) {
            state.PauseTiming();
            ClearTarget(b);
            scratch.vectors.clear();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (Export && Window) b.window->ExportRVL(b.path);
        if (Export && !Window) SaveVectorLayer(doc.width, doc.height, doc.ActiveLayer(), b.path, false);
        if (!Export && Window) b.window->ImportRVL(b.path);
        if (!Export && !Window) OpenVectorLayer(&scratch, b.path, nullptr, nullptr);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double ms = total / static_cast<double>(state.iterations());
    double& bare = Export ? gBareExportMs : gBareImportMs;
    if (!Window) bare = ms;
    if (Window && bare > 0.0) state.counters["x_bare"] = ms / bare;
}

void ObjectBenchRegister() {
    benchmark::RegisterBenchmark("ObjectWindow/UpdateView1024", BM_UpdateView)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ObjectWindow/Paste1024", BM_Paste)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rvl/Bare/Export", BM_Rvl<false, true>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rvl/Window/Export", BM_Rvl<true, true>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rvl/Bare/Import", BM_Rvl<false, false>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rvl/Window/Import", BM_Rvl<true, false>)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv,
                                  {.setUp = vuvo::ObjectBenchRegister, .tearDown = [] { vuvo::ObjectBenchSlot().reset(); }});
}
