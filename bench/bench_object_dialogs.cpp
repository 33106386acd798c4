// The object dialogs' own drawing.
//
// ObjectDialogs/GearPreview: one track-bar step of the polygon dialog: the 100 x 100 checkerboard and the
// gear filled over it, into its paint box. Goal: under 2 ms. Gate: the preview holds the foreground colour.
#include <benchmark/benchmark.h>

#include "bench/bench_windows.h"
#include "toolkit/trackbar.h"
#include "ui/objects/dialogs/object_add_polygon_form.h"

namespace vuvo {
namespace {

void BM_GearPreview(benchmark::State& state) {
    TFormObjectAddPolygon dialog(nullptr);
    // Not shown: the step redraws the preview all the same, in the dialog's black.
    dialog.TrackBar->SetPosition(50);
    int position = 50;
    for (auto _ : state) {
        position = position == 50 ? 51 : 50;
        dialog.TrackBar->SetPosition(position);
        benchmark::DoNotOptimize(dialog.Preview().PixelGet(50, 50));
    }
    if (dialog.Preview().PixelGet(50, 50).c != 0xFF000000u) state.SkipWithError("the preview shows no gear");
}
BENCHMARK(BM_GearPreview)->Name("ObjectDialogs/GearPreview")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) { return vuvo::BenchWindowsMain(argc, argv, {}); }
