// The bucket fill through its operation, as the fill tool commits it: an 8000 x 8000 8-bit line-art layer
// (a maze of 3-pixel walls with open and broken segments), one click with spread 3, the undo record
// included. The layer's own pixels are the reference (the fill tool's "Active Layer"), and the merged
// picture as a second entry (the composited rows come through the engine's line cache). The smoke run
// uses a 2000 x 2000 layer.
//
// Each entry first fills once and compares an FNV-1a checksum of the layer with the recorded one, so a
// fast wrong path stops with an error instead of reporting a time. Between timed fills the step is undone
// outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/undo.h"
#include "operations/bucket/bucket_fill.h"
#include "platform/random.h"

namespace vuvo {
namespace {

constexpr int kMazeCell = 50;

int Side() { return BenchSmoke() ? 2000 : 8000; }

struct BucketDocument {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudUndo undo;
    CDidudControl control;
    COperationContext context;
};

// Line art in ink density: of each wall segment between crossings a third is open, a third broken by a
// gap of 1 to 5 pixels and a third whole.
void DrawMaze(CImageTile8& img) {
    CFillInfo<TBpp8> ink;
    ink.color = TBpp8{255};
    CRandom rnd(11);
    const int side = img.width;
    for (int gy = 0; gy < side; gy += kMazeCell)
        for (int gx = 0; gx < side; gx += kMazeCell)
            for (int vertical = 0; vertical < 2; ++vertical) {
                const int kind = rnd.Next() % 3;
                if (kind == 0) continue;
                const int gap = kind == 1 ? 1 + rnd.Next() % 5 : 0;
                const int at = 10 + rnd.Next() % 30;
                auto part = [&](int from, int to) {
                    if (to <= from) return;
                    if (vertical) {
                        img.Fill(&ink, gx, gy + from, 3, to - from);
                    } else {
                        img.Fill(&ink, gx + from, gy, to - from, 3);
                    }
                };
                part(0, at);
                part(at + gap, kMazeCell + 3);
            }
}

std::unique_ptr<BucketDocument> MakeDocument(int32_t reference) {
    auto d = std::make_unique<BucketDocument>();
    d->doc.Initialize(Side(), Side(), kLayer8);
    DrawMaze(d->doc.ActiveLayer()->image8);
    d->doc.UpdateCopy();
    d->control.bucketRef = reference;
    d->control.bucketProtect = true;
    d->context.engine = &d->doc;
    d->context.undo = &d->undo;
    d->context.control = &d->control;
    return d;
}

void Click(BucketDocument& d) {
    const int seed = kMazeCell * (Side() / kMazeCell / 2) + 25;
    EventFillBucket(d.context, seed, seed, Bpp32(0xFF000000), 255, 3, nullptr);
}

void RunBucket(benchmark::State& state, int32_t reference, uint64_t expected, uint64_t expectedSmoke) {
    const std::unique_ptr<BucketDocument> d = MakeDocument(reference);
    Click(*d);
    if (d->undo.Count() != 1) {
        state.SkipWithError("the fill pushed no undo step");
        return;
    }
    if (!VerifyChecksum(state, Checksum(d->doc.ActiveLayer()->image8), BenchSmoke() ? expectedSmoke : expected))
        return;
    d->undo.PopUndo(d->doc);
    for (auto _ : state) {
        Click(*d);
        state.PauseTiming();
        d->undo.PopUndo(d->doc);
        state.ResumeTiming();
    }
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Side() * Side() / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void BM_BucketFillLayer(benchmark::State& state) {
    RunBucket(state, kBucketActiveLayer, 0x68a189a7736dbb8eull, 0x07879d1c2a665818ull);
}
BENCHMARK(BM_BucketFillLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketFillMerged(benchmark::State& state) {
    // Same region as the layer reference: the merged rows show the layer's ink as black on white.
    RunBucket(state, kBucketMerged, 0x68a189a7736dbb8eull, 0x07879d1c2a665818ull);
}
BENCHMARK(BM_BucketFillMerged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
