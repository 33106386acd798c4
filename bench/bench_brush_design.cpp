// The brush design dialog and the bitmap brushes' import, offscreen inside a real main window.
//
// BrushDesign/UpdatePreview: the sample stroke of a 500-pixel pen, drawn at the capped size 100 (goal:
// under 30 ms). BrushDesign/PressDragStep: one step of a drag on the pressure curve, which redraws the
// curve, the sliders and the picture copies (goal: under 1 ms).
// BrushBitmap/LoadPng2048: the tip of a 2048 x 2048 PNG (goal: under 150 ms). BrushBitmap/LoadNative32:
// the 32 tips of a 32-layer native document at 2048 x 2048 (reported).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_types.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "ui/brushes/brush_design_form.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_script_check.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {

struct TDesignBench {
    TFormBrush* brush = nullptr;
    TFormBrushDesign* design = nullptr;
    std::u16string png, native;
};

std::u16string Temp(const char* name) {
    return utf8_to_unicode((std::filesystem::temp_directory_path() / name).string());
}

TDesignBench& Bench() {
    static TDesignBench bench = [] {
        BenchWindows();
        InstallBrushScriptCheck();
        TDesignBench b;
        b.brush = BindWindow(new TFormBrush(Application));
        b.design = BindWindow(new TFormBrushDesign(Application));
        CImage32 image(2048, 2048);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) image.PixelSetNC(x, y, TBpp32{0xFF000000u | uint32_t((x ^ y) & 0xFF)});
        }
        b.png = Temp("bench_brush_tip.png");
        SavePng32(b.png, image, nullptr);
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        doc.Initialize(2048, 2048, kLayer32);
        for (int i = 1; i < 32; ++i) {
            int index = 0;
            doc.AddLayer32(&index, false);
        }
        for (int i = 0; i < 32; ++i) {
            for (int t = 0; t < 8; ++t) doc.LayerAt(i)->image32.TileAlloc(t, t)->Fill(TBpp32{0xFF000000u});
        }
        b.native = Temp("bench_brush_tips.pmp");
        CPMISaveInfo info;
        SavePMPProject(&doc, b.native, info);
        return b;
    }();
    return bench;
}

void BM_UpdatePreview(benchmark::State& state) {
    TDesignBench& b = Bench();
    CBrushInfo pen;
    pen.size = pen.storedSize = 500;
    b.design->GetBrushInfo(&pen);
    for (auto _ : state) b.design->UpdatePreview();
}

void BM_PressDragStep(benchmark::State& state) {
    TDesignBench& b = Bench();
    CBrushInfo pen;
    b.design->GetBrushInfo(&pen);
    for (auto _ : state) b.design->UpdateView();
}

void BM_LoadPng(benchmark::State& state) {
    TDesignBench& b = Bench();
    for (auto _ : state) benchmark::DoNotOptimize(b.brush->LoadBitmapBrush(b.png));
}

void BM_LoadNative(benchmark::State& state) {
    TDesignBench& b = Bench();
    for (auto _ : state) benchmark::DoNotOptimize(b.brush->LoadBitmapBrush(b.native));
}

void Register() {
    benchmark::RegisterBenchmark("BrushDesign/UpdatePreview", BM_UpdatePreview)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushDesign/PressDragStep", BM_PressDragStep)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushBitmap/LoadPng2048", BM_LoadPng)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrushBitmap/LoadNative32", BM_LoadNative)->Iterations(3)->Unit(benchmark::kMillisecond);
}

void TearDown() {
    TDesignBench& b = Bench();
    delete b.design;
    delete b.brush;
    std::filesystem::remove(unicode_to_utf8(b.png));
    std::filesystem::remove(unicode_to_utf8(b.native));
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::Register, .tearDown = vuvo::TearDown, .privateConfig = true});
}
