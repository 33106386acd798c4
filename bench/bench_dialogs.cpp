// The dialogs' own drawing.
//
// Dialogs/RotPreview: one redraw of the rotation dialog per mouse move: a 300 x 212 layer thumbnail turned
// with smoothing over the 300 x 300 checkerboard. Goal: under 8 ms.
// Dialogs/CanvasThumbnail: the canvas-size dialog's thumbnail of B4@600, made once per opening. Goal:
// under 50 ms. The page is built at a quarter in the smoke run.
// Dialogs/PaperChange: what the paper-colour dialog does at the mouse's release: the picker's colour, the
// swatch, the document's paper, and the whole 1920 x 1080 view of B4@600 (at 100 %, its middle shown)
// drawn again in the document window. Goal: under 30 ms. Gate: the releases changed the paper.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "core/image/image_view.h"
#include "engine/settings/system.h"
#include "tests/support/b4_page.h"
#include "ui/dialogs/bg_color_form.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/rot_form.h"
#include "ui/panels/color_palette.h"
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

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {}); }
