// The dialogs' own drawing.
//
// Dialogs/RotPreview: one redraw of the rotation dialog per mouse move: a 300 x 212 layer thumbnail turned
// with smoothing over the 300 x 300 checkerboard. Goal: under 8 ms.
// Dialogs/CanvasThumbnail: the canvas-size dialog's thumbnail of B4@600, made once per opening. Goal:
// under 50 ms. The page is built at a quarter in the smoke run.
// Dialogs/PaperChange: what the paper-colour dialog does at the mouse's release: the picker's colour, the
// swatch, the document's paper, and the whole 1920 x 1080 view of B4@600 (at 100 %, its middle shown)
// drawn again in the document window. Goal: under 30 ms. Gate: the releases changed the paper.
//
// EffectLines/Preview/<kind>/z<zoom>: a full preview of each effect-line dialog's default lines on B4@600 in
// the 1920 x 1080 view: the work copy refreshed, the lines rasterised at the view's reduction scale over the
// shown area, and the view drawn again. Reported at zoom 1 and 0.25 (the quick-mode rule hangs on it).
// EffectLines/Fast/Concent/z1: the same in the fast form during a slider drag (one-pixel strokes after a
// slow full preview). Goal: under 50 ms.
// EffectLines/Commit and EffectLines/Direct: the radial lines committed to B4@600's active layer through the
// dialogs' commit (coverage, seed, fill with its undo step, the layer's refresh), and the generator's
// rasterisation into the coverage plus the fill called directly, in the same run. Goal: the commit at most
// 1.2x the direct road (counter x_direct). Gate: the commit pushed its step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "core/image/image_view.h"
#include "core/pixel/pixel.h"
#include "engine/settings/system.h"
#include "tests/support/b4_page.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/rot_form.h"
#include "engine/layer/layer.h"
#include "engine/undo/after.h"
#include "engine/undo/undo.h"
#include "platform/random.h"
#include "ui/dialogs/effects/effect_line_rules.h"
#include "ui/panels/color_palette.h"
#include "view/draw/view_filter.h"
#include "view/geometry/view_info.h"
#include "view/preview/view_preview.h"

namespace vuvo {
namespace {

void BM_RotPreview(benchmark::State& state) {
    CImage32 source(300, 212);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            source.PixelSetNC(x, y, TBpp32{0xFF000000u | static_cast<uint32_t>((x * 7) << 8 | (y * 3))});
        }
    }
    CImageViewWin32 preview(kRotPreviewSize, kRotPreviewSize);
    double angle = 0.1;
    for (auto _ : state) {
        RotDrawPreview(preview, source, angle, true);
        angle += 0.01;
        benchmark::DoNotOptimize(preview.PixelGet(150, 150));
    }
}
BENCHMARK(BM_RotPreview)->Name("Dialogs/RotPreview")->Unit(benchmark::kMillisecond);

fixture::CB4Page& DialogBenchPage() {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.derived = true;  // the mipmaps an open document has
        if (BenchSmoke()) options.scale = 0.25;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    return *page;
}

void BM_CanvasThumbnail(benchmark::State& state) {
    CDidudEngine& doc = DialogBenchPage().Doc();
    for (auto _ : state) {
        const TCanvasThumbnail place = CanvasThumbnailPlace(doc.width, doc.height);
        CImage32 thumbnail(place.rect.w, place.rect.h);
        DrawThumbnail(&doc, &thumbnail);
        benchmark::DoNotOptimize(thumbnail.PixelGet(0, 0));
    }
}
BENCHMARK(BM_CanvasThumbnail)->Name("Dialogs/CanvasThumbnail")->Unit(benchmark::kMillisecond);

void BM_PaperChange(benchmark::State& state) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = DialogBenchPage().Doc();
    const TBpp32 paper = doc.bgColor;
    const bool rulers = doc.system->rulerShow;
    const bool threads = doc.system->multiThread;
    doc.system->rulerShow = false;
    doc.system->multiThread = true;  // as the main window sets it on a machine of several processors
    child.View.Initialize(&doc);
    child.FormResize();
    child.View.info->SetZoom(1.0);
    child.View.SetViewCenter(doc.width / 2.0, doc.height / 2.0);
    child.View.info->AlignView();
    child.View.UpdateView(child.Handle());
    CColorPalette picker;
    picker.Initialize();
    picker.OnResize(kBgPickerWidth, kBgPickerHeight);
    CImage32 swatch(32, 32);
    int i = 0;
    for (auto _ : state) {
        // A release somewhere else in the square each time, so that the colour always changes.
        const int x = 10 + (i * 37) % 100, y = 10 + (i * 53) % 100;
        ++i;
        picker.OnMouseDown(x, y, 0);
        picker.OnMouseUp(x, y, 0);
        const TBpp32 colour = picker.GetColor();
        BgColorDrawSwatch(swatch, colour);
        doc.bgColor = colour;
        child.View.AddDirtyPaper();
        child.View.UpdateView(child.Handle());
    }
    const TBpp32 last = doc.bgColor;
    doc.bgColor = paper;
    doc.system->rulerShow = rulers;
    doc.system->multiThread = threads;
    child.View.Initialize(child.Engine());
    child.FormResize();
    if (state.iterations() > 0 && last == paper) state.SkipWithError("the paper never changed");
}
BENCHMARK(BM_PaperChange)->Name("Dialogs/PaperChange")->Unit(benchmark::kMillisecond);

// The reference page in the window's view at the zoom, its middle shown; its topmost 32-bit layer active.
CDidudEngine* EffectBenchShow(benchmark::State& state, TMDIChild& child, double zoom) {
    CDidudEngine& doc = DialogBenchPage().Doc();
    int slot = -1;
    for (int i = doc.layers.count - 1; i >= 0 && slot < 0; --i)
        if (doc.layers.items[i]->type == kLayer32 && doc.layers.items[i]->visible) slot = i;
    if (slot < 0) {
        state.SkipWithError("the page has no visible 32-bit layer");
        return nullptr;
    }
    doc.SetActive(slot);
    doc.system->rulerShow = false;
    doc.system->multiThread = true;
    child.View.Initialize(&doc);
    child.FormResize();
    child.View.info->SetZoom(zoom);
    child.View.SetViewCenter(doc.width / 2.0, doc.height / 2.0);
    child.View.info->AlignView();
    child.View.UpdateView(child.Handle());
    return &doc;
}

void EffectBenchHide(TMDIChild& child) {
    if (child.View.filter) child.View.filter->WorkClear();
    child.View.Initialize(child.Engine());
    child.FormResize();
}

// One preview as the dialogs draw it: the work copy, the lines at the work copy's scale, the view.
template <class Generator>
void EffectBenchPreview(TMDIChild& child, CDidudEngine& doc, Generator& lines, bool quick) {
    CDidudViewFilter& filter = *child.View.filter;
    filter.WorkUpdate();
    const CDidudLayer* layer = doc.ActiveLayer();
    lines.clip = child.View.ShownClient();
    lines.offsetX = layer->ofsx;
    lines.offsetY = layer->ofsy;
    lines.simpleLines = quick;
    NRECT rect(0, 0, doc.width, doc.height);
    srand(1234);
    if constexpr (std::is_same_v<Generator, CFilterRyusen>) {
        lines.Rasterlize(filter.work32, &rect, filter.scale, TBpp32{0xFF000000u});
    } else {
        lines.Rasterlize(filter.work32, &rect, filter.scale, doc.width / 2.0, doc.height / 2.0, TBpp32{0xFF000000u});
    }
    child.View.AddDirty();
    child.View.UpdateView(child.Handle());
}

template <class Generator>
void BM_EffectPreview(benchmark::State& state, double zoom, bool fast) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine* doc = EffectBenchShow(state, child, zoom);
    if (!doc || !child.View.filter) return;
    Generator lines;
    if constexpr (std::is_same_v<Generator, CFilterLine> || std::is_same_v<Generator, CFilterUni>) {
        EffectLineRecord(TEffectLinePositions{}, &lines);
    } else {
        EffectLineRecord(EffectRyusenPreset(0).positions, Rad(90), &lines);
    }
    for (auto _ : state) EffectBenchPreview(child, *doc, lines, fast);
    EffectBenchHide(child);
}

double gEffectDirectMs = 0.0;

void BM_EffectCommit(benchmark::State& state, bool direct) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine* doc = EffectBenchShow(state, child, 0.25);
    if (!doc) return;
    CFilterLine lines;
    EffectLineRecord(TEffectLinePositions{}, &lines);
    const auto rasterise = [&lines, doc](CImageTile8& coverage, NRECT* rect) {
        lines.Rasterlize(coverage, rect, 1.0, doc->width / 2.0, doc->height / 2.0, Bpp8(255));
    };
    std::vector<double> times;
    bool pushed = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto undo = std::make_unique<CDidudUndo>();
        undo->Bind(doc);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (direct) {
            CImageTile8 coverage;
            coverage.Resize(doc->width, doc->height);
            srand(77);
            NRECT rect(0, 0, doc->width, doc->height);
            rasterise(coverage, &rect);
            CDidudAfter::Fill32_(TBpp32{0xFF000000u}, coverage, *doc, *undo, "Filter (Line)");
        } else {
            const NRECT changed =
                EffectLinesCommit(*doc, *undo, nullptr, TBpp32{0xFF000000u}, 77, "Filter (Line)", rasterise);
            pushed = pushed && !changed.IsNull() && undo->Count() == 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        undo.reset();
        state.ResumeTiming();
    }
    EffectBenchHide(child);
    if (!pushed) {
        state.SkipWithError("the commit pushed no step");
        return;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["p50_ms"] = median;
    if (direct) gEffectDirectMs = median;
    if (!direct && gEffectDirectMs > 0) state.counters["x_direct"] = median / gEffectDirectMs;
}

void EffectBenchRegister() {
    for (const double zoom : {1.0, 0.25}) {
        const std::string z = zoom == 1.0 ? "z1" : "z0.25";
        benchmark::RegisterBenchmark(("EffectLines/Preview/Concent/" + z).c_str(),
                                     [zoom](benchmark::State& s) { BM_EffectPreview<CFilterLine>(s, zoom, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EffectLines/Preview/Uni/" + z).c_str(),
                                     [zoom](benchmark::State& s) { BM_EffectPreview<CFilterUni>(s, zoom, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EffectLines/Preview/Ryusen/" + z).c_str(),
                                     [zoom](benchmark::State& s) { BM_EffectPreview<CFilterRyusen>(s, zoom, false); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("EffectLines/Fast/Concent/z1",
                                 [](benchmark::State& s) { BM_EffectPreview<CFilterLine>(s, 1.0, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EffectLines/Direct", [](benchmark::State& s) { BM_EffectCommit(s, true); })
        ->Iterations(BenchSmoke() ? 1 : 8)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EffectLines/Commit", [](benchmark::State& s) { BM_EffectCommit(s, false); })
        ->Iterations(BenchSmoke() ? 1 : 8)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::EffectBenchRegister});
}
