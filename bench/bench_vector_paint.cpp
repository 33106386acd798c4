// Painting a vector layer as the compositor does: a B4 page at 600 dpi (6071 x 8598) in bands of 128 rows,
// every band drawn by one worker into its own slice with its own outline caches and row-cache slot. The
// layer holds 1000 objects: panel frames (rectangular and slanted), polygons, pressure strokes, ellipses
// and speech balloons (text objects holding their rendered picture), anti-aliased or not.
//
// Arg: the number of workers (0: all of them, up to the compositor's kRasterMaxWorkers thread slots).
// Before timing, every band's checksum must equal the one painted on a single worker; a mismatch stops
// with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bench_checksum.h"
#include "engine/composite/raster.h"
#include "platform/threads.h"
#include "tests/vector/vector_fixture.h"

namespace vuvo {
namespace {

constexpr int kPageW = 6071, kPageH = 8598, kBand = 128, kObjects = 1000;

struct Layer {
    Layer() : doc(kPageW, kPageH, 600), objects(MixedObjects(&doc.core, kObjects, kPageW, kPageH, 3.0)) {}
    VectorDoc doc;
    std::vector<std::unique_ptr<CDidudVector>> objects;
    // The workers' slices live as long as the layer, as a compositor's would.
    std::vector<CImage32> slices = std::vector<CImage32>(kRasterMaxWorkers);
};

Layer& TheLayer() {
    static Layer* const layer = new Layer;
    return *layer;
}

// One checksum a band when asked (the check before timing), else nothing but the painting.
std::vector<uint64_t> PaintLayer(Layer& layer, int workers, bool check) {
    const int bands = (kPageH + kBand - 1) / kBand;
    std::vector<uint64_t> sums(static_cast<size_t>(bands));
    RunBands(bands, [&](int band, int worker) {
        CImage32& slice = layer.slices[static_cast<size_t>(worker)];
        if (slice.width != kPageW) slice.Resize(kPageW, kBand);
        slice.Fill(Bpp32(0));
        CRenderVectorInfo info;
        info.originY = -static_cast<double>(band) * kBand;
        for (const auto& o : layer.objects)
            if (o->prop.visible) o->RenderObjectWorker(&slice, &info, worker);
        if (check) sums[static_cast<size_t>(band)] = Checksum(slice);
        else benchmark::DoNotOptimize(slice.PixelGetNC(0, 0));
    }, workers > 0 ? workers : kRasterMaxWorkers);
    return sums;
}

void BM_VectorLayerBands(benchmark::State& state) {
    Layer& layer = TheLayer();
    const int workers = static_cast<int>(state.range(0));
    static const std::vector<uint64_t> reference = PaintLayer(layer, 1, true);
    if (PaintLayer(layer, workers, true) != reference) {
        state.SkipWithError("the bands differ from the single-worker painting");
        return;
    }
    // CPU time of every thread: on a machine shared with other work, the wall time shows the share of the
    // cores the run got, this shows whether splitting the page added work.
    timespec t0{}, t1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (auto _ : state) PaintLayer(layer, workers, false);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    const double cpuMs = (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) * 1e-6;
    state.counters["cpu_ms_all_threads"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["workers"] = WorkersFor((kPageH + kBand - 1) / kBand, workers > 0 ? workers : kRasterMaxWorkers);
}

BENCHMARK(BM_VectorLayerBands)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
