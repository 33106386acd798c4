// Speed of the layer compositor on the reference page "B4@600" (6071 x 8598, 50 raster layers in 5
// folders, built in memory from a fixed seed):
// - RasterizeFast of the whole page on 1, 2, 4 and all workers (at most 12): layer pixels blended per
//   second, and the ratio to a memcpy of as many bytes (4 per layer pixel) timed in the same run;
// - recompositing a 256 x 256 dirty rectangle on the calling thread, as the view does after a stamp, and
//   its cost per pixel against the one-worker whole-page composite;
// - the peak resident memory after a full composite.
// Before timing, the banded result must equal the single-threaded band routine byte for byte (checksum).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_page.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

CRasterizeOption PageOption() {
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    return opt;
}

// The page composed band by band on the calling thread, as a checksum of the tiled result.
uint64_t SingleThreadedChecksum(CDidudEngine& doc) {
    const CRasterizeOption opt = PageOption();
    CImageTile32 out;
    out.Resize(doc.width, doc.height);
    CImage32 band(doc.width, kRasterBandHeight);
    for (int b = 0; b * kRasterBandHeight < doc.height; ++b) {
        doc.raster->RasterizeSlice(&band, &opt, b, 0);
        for (int c = 0; c < out.TilesX(); ++c) {
            CImage32* tile = out.TileAllocUnfilled(c, b);
            for (int y = 0; y < 128; ++y) {
                TBpp32* row = tile->PixelAddressNC(0, y);
                const int n = b * 128 + y < doc.height ? std::min(128, doc.width - c * 128) : 0;
                std::memcpy(row, band.PixelAddressNC(c * 128, y), static_cast<size_t>(n) * 4);
                std::memset(row + n, 0, static_cast<size_t>(128 - n) * 4);
            }
        }
    }
    return Checksum(out);
}

double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Seconds a memcpy of `bytes` takes, through two 64 MiB buffers.
double MemcpySeconds(int64_t bytes) {
    constexpr size_t kChunk = size_t{64} << 20;
    static std::vector<unsigned char> a(kChunk, 1), b(kChunk, 2);
    const auto t0 = Clock::now();
    for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(kChunk)) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(kChunk)));
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        std::swap(a, b);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double g_pageSecondsPerPixel = 0.0;

// Processor time of the whole process (every thread), in seconds.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_RasterizeFastPage(benchmark::State& state) {
    fixture::CB4Page& page = ReferencePage();
    CDidudEngine& doc = page.Doc();
    const int workers = static_cast<int>(state.range(0));
    const CRasterizeOption opt = PageOption();
    static const uint64_t expected = SingleThreadedChecksum(doc);
    SetWorkerLimit(workers);
    CImageTile32 out;
    double seconds = 0.0, cpu = 0.0;
    for (auto _ : state) {
        out.Resize(doc.width, doc.height);
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        RasterizeFast(&out, nullptr, &doc, &opt, nullptr);
        const double run = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += ProcessCpuSeconds() - c0;
        seconds += run;
        state.SetIterationTime(run);
    }
    SetWorkerLimit(0);
    if (Checksum(out) != expected) {
        state.SkipWithError("banded composite differs from the single-threaded band routine");
        return;
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    const int64_t layerPixels = page.LayerPixels();
    if (workers == 1) g_pageSecondsPerPixel = perRun / (static_cast<double>(doc.width) * doc.height);
    const double copy = MemcpySeconds(layerPixels * 4);
    state.counters["workers"] = WorkersFor((doc.height + 127) / 128, std::min(workers > 0 ? workers : 99, 12));
    state.counters["Glayer_px_per_s"] = static_cast<double>(layerPixels) / perRun / 1e9;
    state.counters["x_memcpy"] = copy / perRun;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    // Processor seconds per composite over all threads: what the page costs apart from waiting for a
    // processor on a shared machine.
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RasterizeFastPage)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(0)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bands alone, composed in strips as RasterizeFast does but not stored: how the compositor itself
// scales, apart from writing a 200 MB output.
void BM_ComposeBandsOnly(benchmark::State& state) {
    fixture::CB4Page& page = ReferencePage();
    CDidudEngine& doc = page.Doc();
    const int workers = static_cast<int>(state.range(0));
    const CRasterizeOption opt = PageOption();
    const int bands = (doc.height + kRasterBandHeight - 1) / kRasterBandHeight;
    SetWorkerLimit(workers);
    const int used = WorkersFor(bands, kRasterMaxWorkers);
    std::vector<CImage32> buffers(static_cast<size_t>(used));
    const int stripWidth = std::min(doc.width, kRasterStripWidth);
    for (CImage32& b : buffers) b.Resize(stripWidth, kRasterBandHeight);
    std::vector<uint64_t> sums(static_cast<size_t>(bands));
    double cpu = 0.0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        RunBands(
            bands,
            [&](int b, int w) {
                for (int x = 0; x < doc.width; x += stripWidth) {
                    doc.raster->RasterizeSliceMT(&buffers[w], &opt, b, -x, w);
                    sums[b] += buffers[w].PixelGetNC(b % stripWidth, 0).c;
                }
            },
            kRasterMaxWorkers);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        cpu += ProcessCpuSeconds() - c0;
    }
    SetWorkerLimit(0);
    benchmark::DoNotOptimize(sums.data());
    state.counters["workers"] = used;
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComposeBandsOnly)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(0)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_DirtyRect256(benchmark::State& state) {
    fixture::CB4Page& page = ReferencePage();
    CDidudEngine& doc = page.Doc();
    const CRasterizeOption opt = PageOption();
    CImage32 rect(256, 256);
    // Check: a rectangle equals the same pixels of a whole band.
    CImage32 band(doc.width, 256);
    doc.raster->RasterizeSlice(&band, &opt, 8, 0);
    doc.raster->RasterizeRect(&rect, &opt, 1000, 8 * 256, -1);
    CImage32 cut(256, 256);
    cut.Blt(0, 0, &band, 1000, 0, 256, 256);
    if (Checksum(rect) != Checksum(cut)) {
        state.SkipWithError("dirty rectangle differs from the band");
        return;
    }
    int i = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const int x = (i * 1237) % (doc.width - 256), y = (i * 2011) % (doc.height - 256);
        const auto t0 = Clock::now();
        doc.raster->RasterizeRect(&rect, &opt, x, y, -1);
        benchmark::DoNotOptimize(rect.PixelAddressNC(0, 0));
        const double run = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += run;
        state.SetIterationTime(run);
        ++i;
    }
    const double nsPerPixel = seconds / static_cast<double>(state.iterations()) / 65536.0 * 1e9;
    state.counters["ns_per_px"] = nsPerPixel;
    // Against the one-worker whole-page composite of this run (per canvas pixel).
    if (g_pageSecondsPerPixel > 0.0) {
        state.counters["page_ns_per_px"] = g_pageSecondsPerPixel * 1e9;
        state.counters["x_page_cost"] = nsPerPixel / (g_pageSecondsPerPixel * 1e9);
    }
}
BENCHMARK(BM_DirtyRect256)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
