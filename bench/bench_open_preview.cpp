// The open dialog's preview of PNG files, as the picture registry runs it when a file is selected.
//
// Entries: Preview/20000x20000 (a grey file over the pixel cap: its header is read, no pixel is decoded;
// target under 200 ms with bounded memory) and Preview/8000x8000 (a colour file just under the cap: every
// row is inflated and sampled into the 200-pixel preview, no full-size copy). Counters: ms per preview,
// peak_MB / base_MB (the process's peak resident memory during the run and its resident memory before).
// Gates: the large file gives its size and no pixels; the capped one gives the 200 x 200 preview of its
// colour over white, checked by checksum.
//
// Run: build/release/bench/bench_open_preview (writing the two files takes a few seconds first).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_memory.h"
#include "core/files/native_path.h"
#include "fileformats/png_codec.h"
#include "fileformats/row_sink.h"
#include "tiles/tile/image_tile.h"
#include "toolkit/picture_registry.h"
#include "ui/main/files/open_preview.h"

namespace vuvo {
namespace {

void PreviewBenchResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

constexpr uint32_t kPreviewBenchColour = 0x80FF0000u;  // half-transparent red: pink over white

const std::string& PreviewBenchFiles() {
    static const std::string error = []() -> std::string {
        RegistOpenPicturePreiew();
        CImageTile8 grey;
        if (!grey.Resize(20000, 20000)) return "no memory for the large file";
        grey.Fill(Bpp8(40));
        if (!SavePng8(WidePath(BenchFolder() + "large.png"), grey, nullptr)) return "the large file was not written";
        CImageTile32 colour;
        if (!colour.Resize(8000, 8000)) return "no memory for the capped file";
        colour.Fill(Bpp32(kPreviewBenchColour));
        if (!SavePng32(WidePath(BenchFolder() + "capped.png"), colour, nullptr)) return "the capped file was not written";
        return {};
    }();
    return error;
}

void BM_Preview(benchmark::State& state, const char* name, int side) {
    if (!PreviewBenchFiles().empty()) {
        state.SkipWithError(PreviewBenchFiles().c_str());
        return;
    }
    const std::u16string path = WidePath(BenchFolder() + name);
    PreviewBenchResetPeak();
    const double base = BenchStatusMB("VmRSS:");
    TPicturePreview preview;
    for (auto _ : state) {
        if (!TPicture::LoadPreview(path, 200, &preview)) {
            state.SkipWithError("no preview");
            return;
        }
    }
    state.counters["peak_MB"] = BenchStatusMB("VmHWM:");
    state.counters["base_MB"] = base;
    if (preview.width != side || preview.height != side) {
        state.SkipWithError("the preview names another size");
        return;
    }
    const bool overCap = uint64_t(side) * uint64_t(side) > kPreviewMaxPixels;
    if (overCap) {
        if (preview.hasImage) state.SkipWithError("a file over the cap was decoded");
        return;
    }
    CImage32 expected(200, 200);
    uint8_t bgr[3] = {};
    OverWhite(Bpp32(kPreviewBenchColour), bgr);
    expected.Fill(MakeBpp32(255, bgr[2], bgr[1], bgr[0]));
    if (!preview.hasImage || Checksum(preview.image) != Checksum(expected)) state.SkipWithError("wrong preview pixels");
}

BENCHMARK_CAPTURE(BM_Preview, 20000x20000, "large.png", 20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, 8000x8000, "capped.png", 8000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
