// The dialogs' own drawing.
//
// Dialogs/RotPreview: one redraw of the rotation dialog per mouse move: a 300 x 212 layer thumbnail turned
// with smoothing over the 300 x 300 checkerboard. Goal: under 8 ms.
// Dialogs/CanvasThumbnail: the canvas-size dialog's thumbnail of B4@600, made once per opening. Goal:
// under 50 ms. The page is built at a quarter in the smoke run.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_smoke.h"
#include "core/image/image_view.h"
#include "tests/support/b4_page.h"
#include "ui/dialogs/canvas_dialogs.h"
#include "ui/dialogs/rot_form.h"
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

void BM_CanvasThumbnail(benchmark::State& state) {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.derived = true;  // the mipmaps an open document has
        if (BenchSmoke()) options.scale = 0.25;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    CDidudEngine& doc = page->Doc();
    for (auto _ : state) {
        const TCanvasThumbnail place = CanvasThumbnailPlace(doc.width, doc.height);
        CImage32 thumbnail(place.rect.w, place.rect.h);
        DrawThumbnail(&doc, &thumbnail);
        benchmark::DoNotOptimize(thumbnail.PixelGet(0, 0));
    }
}
BENCHMARK(BM_CanvasThumbnail)->Name("Dialogs/CanvasThumbnail")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
