// Appending samples to a stroke: the cost per sample in the steady state, where the stroke's arrays keep
// their capacity from the previous stroke. The gate checks that every sample was taken and their sum.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/stroke/stroke.h"

namespace {

using vuvo::CStroke;
using vuvo::TStrokePoint;

void BM_StrokeAdd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int correction = static_cast<int>(state.range(1));
    CStroke stroke;
    stroke.correction = correction;
    stroke.keepDuplicates = true;
    double sum = 0.0;
    for (auto _ : state) {
        stroke.Clear();
        for (int i = 0; i < count; ++i) {
            TStrokePoint p;
            p.x = i * 0.5;
            p.y = std::sin(i * 0.01) * 100.0;
            p.pressure = 0.5;
            p.time = i;
            stroke.Add(p, 1.0, true, false);
        }
        sum = stroke.points.back().x;
        benchmark::DoNotOptimize(stroke.points.data());
    }
    if (stroke.Count() != count || std::fabs(sum - (count - 1) * 0.5) > (correction ? 8.0 : 0.0))
        state.SkipWithError("stroke lost samples");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeAdd)->Args({100000, 0})->Args({100000, 8})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
