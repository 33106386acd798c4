// Exporting a 7000 x 10000 document of four layers (an opaque 32-bit paint layer, two 8-bit ink layers and a
// 32-bit layer of colour patches, over white paper) through the save road's flattened export, as PNG, TIFF
// and JPEG; and a one-layer 8-bit document of the same size as TIFF straight from its aligned layer.
//
// Counters: seconds per export, file_MB, and peak_MB / base_MB: the process's peak resident memory during
// the export and its resident memory before it (the document lives in memory throughout). The flattened
// exports compose into tiles (PNG, TIFF) or one plain image (JPEG), so each holds one canvas more than the
// document; the aligned one-layer save copies no canvas. Gates: the PNG read back equals the document
// composed over white; the TIFF is 24-bit and the one-layer TIFF 8-bit, both of the canvas size.
//
// Run: build/release/bench/bench_export. PIMOLA_BENCH_SMOKE=1 uses a 700 x 1000 document.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_memory.h"
#include "bench/bench_smoke.h"
#include "core/files/native_path.h"
#include "core/text/text_encoding.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/png_codec.h"
#include "fileformats/tiff_codec.h"
#include "platform/scripted_ui_services.h"
#include "platform/ui_services.h"
#include "toolkit/application.h"
#include "ui/main/files/export_render.h"

namespace vuvo {
namespace {

void ExportResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

int ExportWidth() { return BenchSmoke() ? 700 : 7000; }
int ExportHeight() { return BenchSmoke() ? 1000 : 10000; }

struct ExportDocs {
    ExportDocs() : four(&align, &system), one(&align, &system) {
        const int w = ExportWidth(), h = ExportHeight();
        four.Initialize(w, h, kLayer32);
        four.checkerBG = false;
        four.bgColor = Bpp32(0xFFFFFFFFu);
        std::mt19937 rng(0xE7u);
        CImageTile32& paint = four.LayerAt(0)->image32;
        for (int r = 0; r < paint.TilesY(); ++r) {
            for (int c = 0; c < paint.TilesX(); ++c) {
                CImage32* tile = paint.TileAlloc(c, r);
                for (int y = 0; y < 128; ++y) {
                    TBpp32* row = tile->PixelAddressNC(0, y);
                    const uint32_t base = 0xFF000000u | ((static_cast<uint32_t>(r * 128 + y) & 0xFF) << 8);
                    for (int x = 0; x < 128; ++x) row[x].c = base | ((static_cast<uint32_t>(c * 128 + x) & 0xFF) << 16) | (rng() & 0x1F);
                }
            }
        }
        for (int k = 0; k < 2; ++k) {
            int index = 0;
            CDidudLayer* ink = four.AddLayer8(&index, false);
            for (int r = 0; r < ink->image8.TilesY(); ++r)
                for (int c = 0; c < ink->image8.TilesX(); ++c)
                    if ((rng() % 5) == 0) ink->image8.TileAlloc(c, r)->Fill(TBpp8{static_cast<uint8_t>(60 + 90 * k)});
        }
        int index = 0;
        CDidudLayer* patches = four.AddLayer32(&index, false);
        patches->alpha = 180;
        for (int r = 0; r < patches->image32.TilesY(); r += 3)
            for (int c = 0; c < patches->image32.TilesX(); c += 3) patches->image32.TileAlloc(c, r)->Fill(Bpp32(0xFFCC3366u));
        one.Initialize(w, h, kLayer8);
        CImageTile8& ink = one.LayerAt(0)->image8;
        for (int r = 0; r < ink.TilesY(); ++r)
            for (int c = 0; c < ink.TilesX(); ++c) ink.TileAlloc(c, r)->Fill(TBpp8{static_cast<uint8_t>((r * 7 + c * 3) & 0xFF)});
    }
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine four;
    CDidudEngine one;
};

ExportDocs& Docs() {
    static ExportDocs docs;
    return docs;
}

// The confirmation before flattening several layers is answered OK; no dialog is built, so nothing else asks.
ScriptedUiServices& ExportAnswers() {
    static ScriptedUiServices answers;
    return answers;
}

void ExportRun(benchmark::State& state, CDidudEngine& doc, const char* ext) {
    const std::string path = BenchFolder() + "export" + ext;
    double seconds = 0;
    ExportResetPeak();
    const double base = BenchStatusMB("VmRSS:");
    for (auto _ : state) {
        ExportAnswers().ScriptAnswer(MessageResult::Ok);
        int quality = 80;
        const auto t0 = std::chrono::steady_clock::now();
        const std::u16string wide = WidePath(path);
        const TSaveResult result = doc.layers.count == 1 ? SaveSingleLayer(doc, wide, utf8_to_unicode(ext))
                                                         : SaveFlattened(doc, wide, utf8_to_unicode(ext), &quality);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        if (result != TSaveResult::Saved) state.SkipWithError("export failed");
    }
    state.counters["peak_MB"] = BenchStatusMB("VmHWM:");
    state.counters["base_MB"] = base;
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_ExportPng(benchmark::State& state) {
    ExportRun(state, Docs().four, ".png");
    CPngDecoder png;
    CImageTile32 back;
    if (!png.OpenFile(WidePath(BenchFolder() + "export.png")) || !DecodePng32(png, back, nullptr)) {
        state.SkipWithError("the PNG does not read back");
        return;
    }
    CImageTile32 expected;
    expected.Resize(ExportWidth(), ExportHeight());
    CRasterizeOption opt;
    opt.bgColor = Docs().four.bgColor;
    RasterizeFast(&expected, nullptr, &Docs().four, &opt, nullptr);
    if (ChecksumAsPlain(back) != ChecksumAsPlain(expected)) state.SkipWithError("the PNG differs from the composite");
}

void BM_ExportTiff(benchmark::State& state) {
    const bool single = state.range(0) == 1;
    ExportRun(state, single ? Docs().one : Docs().four, single ? ".tiff" : ".tif");
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    int dpi = 0, depth = 0;
    const std::string path = BenchFolder() + (single ? "export.tiff" : "export.tif");
    if (!OpenTiff(&i32, &i8, &i1, &dpi, &depth, WidePath(path), nullptr) || depth != (single ? 8 : 24)) {
        state.SkipWithError("the TIFF does not read back at its depth");
        return;
    }
    const int w = single ? i8.width : i32.width;
    if (w != ExportWidth()) state.SkipWithError("the TIFF has another size");
}

void BM_ExportJpeg(benchmark::State& state) {
    ExportRun(state, Docs().four, ".jpg");
    std::ifstream in(BenchFolder() + "export.jpg", std::ios::binary);
    const int a = in.get(), b = in.get();
    if (a != 0xFF || b != 0xD8) state.SkipWithError("no JPEG written");
}

BENCHMARK(BM_ExportPng)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTiff)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vuvo::TApplication application(argc, argv);
    vuvo::ScopedUiServices answers(&vuvo::ExportAnswers());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
