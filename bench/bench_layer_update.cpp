// Speed of the refreshes that follow a pen: per stroke segment (a radius-50 stamp), the working copy's
// refresh over the segment, the fast mipmap update, the watercolour edge and the edit mark, on a
// 4096 x 4096 and on a 16384 x 16384 32-bit layer. Both sizes must cost the same: the work follows the
// segment, never the layer. Before timing, the segment's watercolour result is compared with a whole
// refresh of the layer; a mismatch stops with an error instead of reporting a time.
//
// Also the halftone dots of a full 4096 x 4096 8-bit layer on one worker and on all of them (at most 12);
// each run's set pixels are counted and must agree with the first run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/update/halftone_render.h"
#include "platform/threads.h"

namespace vuvo {
namespace {

constexpr int kRadius = 50;

void DrawStamp(CImageTile32& layer, int cx, int cy) {
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
        const int half = static_cast<int>(std::sqrt(static_cast<double>(kRadius * kRadius - dy * dy)));
        layer.DrawXLine(cx - half, cx + half, cy + dy, TBpp32{0xFF3060C0u}, 255);
    }
}

struct Document {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
};

void Segment(CDidudEngine& doc, CDidudLayer* layer, int i, bool draw) {
    const int cx = 1000 + (i * 7) % 2000, cy = 1000 + (i * 3) % 2000;
    if (draw) DrawStamp(layer->image32, cx, cy);
    const int x = cx - kRadius - 1, y = cy - kRadius - 1, w = 2 * kRadius + 3;
    doc.UpdateCopy(x, y, w, w);
    layer->OnUpdateBrush(x, y, w, w);
    layer->Edit();
}

void BM_SegmentUpdate(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    auto d = std::make_unique<Document>();
    CDidudEngine& doc = d->doc;
    doc.Initialize(side, side, kLayer32);
    CDidudLayer* layer = doc.ActiveLayer();
    layer->effect = 1;
    layer->wcEdgePx = 3;

    // Check: the segment refresh agrees with a whole refresh over the segment.
    DrawStamp(layer->image32, 1500, 1500);
    layer->OnUpdateBrush(1449, 1449, 103, 103);
    uint64_t partial = 1469598103934665603ull, whole = partial;
    for (int y = 1440; y < 1560; ++y)
        for (int x = 1440; x < 1560; ++x) partial = (partial ^ layer->wcImage.PixelGet(x, y).c) * 1099511628211ull;
    layer->UpdateWcEdge(nullptr);
    for (int y = 1440; y < 1560; ++y)
        for (int x = 1440; x < 1560; ++x) whole = (whole ^ layer->wcImage.PixelGet(x, y).c) * 1099511628211ull;
    if (partial != whole) {
        state.SkipWithError("segment refresh differs from the whole refresh");
        return;
    }
    for (int i = 0; i < 64; ++i) Segment(doc, layer, i, true);  // warm: tiles along the path exist

    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DrawStamp(layer->image32, 1000 + (i * 7) % 2000, 1000 + (i * 3) % 2000);
        state.ResumeTiming();
        Segment(doc, layer, i, false);
        ++i;
    }
    state.counters["us_per_segment"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_SegmentUpdate)->Arg(4096)->Arg(16384)->Unit(benchmark::kMicrosecond)->UseRealTime();

int CountDots(const CImageTile1& dots) {
    int n = 0;
    for (int r = 0; r < dots.TilesY(); ++r)
        for (int c = 0; c < dots.TilesX(); ++c)
            if (const CImage1* tile = dots.Tile(c, r))
                for (int y = 0; y < 128; ++y) {
                    const TBpp1* row = tile->PixelAddressY(y);
                    for (int b = 0; b < 16; ++b) n += __builtin_popcount(row[b].c);
                }
    return n;
}

void BM_HalftoneFullLayer(benchmark::State& state) {
    const int workers = state.range(0) == 0 ? std::min(NProcessorNum(), kHalftoneBatch) : static_cast<int>(state.range(0));
    constexpr int kSide = 4096;
    CHalftoneData screen;
    screen.Create(kHalftoneCircle, 60, 600);
    CImageTile8 density;
    CImageTile1 dots;
    density.Resize(kSide, kSide);
    dots.Resize(kSide, kSide);
    for (int y = 0; y < kSide; ++y) density.DrawXLine(0, kSide - 1, y, TBpp8{static_cast<uint8_t>(1 + (y * 254) / kSide)}, 255);
    RenderHalftone(screen, &dots, &density, 0, 0, kSide, kSide, -128, -128, 1);
    const int expected = CountDots(dots);
    for (auto _ : state) {
        RenderHalftone(screen, &dots, &density, 0, 0, kSide, kSide, -128, -128, workers);
    }
    if (CountDots(dots) != expected) state.SkipWithError("dots differ between worker counts");
    state.counters["workers"] = workers;
}
BENCHMARK(BM_HalftoneFullLayer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
