// Speed of the filters on a 4096 x 4096 32-bit layer (1024 x 1024 in the test command's smoke run, with
// checksums of its own), in layer pixels per second, on one worker and on
// all: the Gaussian blur at radius 3, 8.9 (the largest true Gaussian), 9 and 50 (box passes, whose cost does
// not grow with the radius), the motion blur of length 100, the noise, the mosaic, the levels and the
// hue/saturation/value filters, and the radial blur of strength 25.
//
// Every entry first filters a fresh copy once and compares an FNV-1a checksum of the result with the
// recorded one, the same for one worker and for all, so a fast wrong path (or a result that depends on the
// worker count) stops with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/blur/motion_blur.h"
#include "algorithms/effect/mosaic.h"
#include "algorithms/effect/noise.h"
#include "algorithms/filter_frame.h"
#include "algorithms/tone/color_adjust.h"
#include "algorithms/tone/tone_table.h"
#include "bench/bench_checksum.h"
#include "bench/bench_filter_layer.h"
#include "bench/bench_smoke.h"
#include "platform/random.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {
namespace {

const int kSide = BenchSmoke() ? 1024 : 4096;

// The recorded checksum of an entry at the layer's size.
uint64_t Expected(uint64_t full, uint64_t smoke) { return kSide == 4096 ? full : smoke; }

const CImageTile32& Layer() {
    static CImageTile32 img;
    if (img.width == 0) MakeFilterLayer(img, kSide);
    return img;
}

// state.range(1): workers (0 = all).
void Run(benchmark::State& state, uint64_t expected, const std::function<void(CFilterInfo*, CImageTile32&)>& filter) {
    SetFilterWorkerCount(static_cast<int>(state.range(1)));
    CFilterInfo info;
    info.area = NRECT(0, 0, kSide, kSide);
    CImageTile32 img;
    img.Copy(Layer());
    filter(&info, img);
    if (!VerifyChecksum(state, ChecksumAsPlain(img), expected)) return;
    for (auto _ : state) {
        state.PauseTiming();
        img.Copy(Layer());
        state.ResumeTiming();
        filter(&info, img);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
    state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide / 1e6,
                                                  benchmark::Counter::kIsRate);
    SetFilterWorkerCount(0);
}

void BM_GaussBlurBox(benchmark::State& state) {
    const double radius = state.range(0) / 10.0;
    uint64_t expected = 0;
    switch (state.range(0)) {
        case 30: expected = Expected(0xf0809526ded3cdd5ull, 0xa1927391d490bff0ull); break;
        case 89: expected = Expected(0x19e699ab28210f30ull, 0x55abd43d674216c4ull); break;
        case 90: expected = Expected(0xa57640a0e22114c1ull, 0x56c1e0994d281f5cull); break;
        case 500: expected = Expected(0xb29beccc43296c58ull, 0xa8a7b04c1504624aull); break;
    }
    Run(state, expected, [radius](CFilterInfo* info, CImageTile32& img) { GaussBlurBox(info, img, radius); });
}
BENCHMARK(BM_GaussBlurBox)
    ->ArgsProduct({{30, 89, 90, 500}, {1, 0}})
    ->ArgNames({"radius_x10", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MotionBlur(benchmark::State& state) {
    Run(state, Expected(0x87281696d820ca4full, 0x74108e871743a59full), [](CFilterInfo* info, CImageTile32& img) { MotionBlur(info, img, 100.0, 0.5); });
}
BENCHMARK(BM_MotionBlur)->ArgsProduct({{100}, {1, 0}})->ArgNames({"length", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Noise(benchmark::State& state) {
    Run(state, Expected(0xf74352be7b2cf03full, 0xc9b0dbc66f6ace85ull), [](CFilterInfo* info, CImageTile32& img) {
        NoiseSeed(1234);
        Noise(info, img, 60.0, 0);
    });
}
BENCHMARK(BM_Noise)->ArgsProduct({{60}, {1, 0}})->ArgNames({"amount", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mosaic(benchmark::State& state) {
    Run(state, Expected(0x4ab6af70f19b2d83ull, 0xc7bb9824b977c383ull), [](CFilterInfo* info, CImageTile32& img) {
        CImageTile32 src;
        src.Copy(img);
        Mosaic(info, src, img, 16, 16, 0);
    });
}
BENCHMARK(BM_Mosaic)->ArgsProduct({{16}, {1, 0}})->ArgNames({"block", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RadialBlur(benchmark::State& state) {
    Run(state, Expected(0x842341bf208a9c8dull, 0xcc4b817d57f99b7dull), [](CFilterInfo* info, CImageTile32& img) {
        RadialBlur(info, img, 25.0, kSide / 3, kSide / 2, 0);
    });
}
BENCHMARK(BM_RadialBlur)->ArgsProduct({{25}, {1, 0}})->ArgNames({"strength", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

// The tone filters of the levels and hue/saturation/value dialogs, as their apply steps call them.
void BM_FilterLevel(benchmark::State& state) {
    Run(state, Expected(0x52bf72a26b4b1a14ull, 0xb750779aa3a2c860ull), [](CFilterInfo* info, CImageTile32& img) {
        TLevelTableInfo levels;
        levels.inputLow = 30;
        levels.inputHigh = 225;
        levels.gamma = 1.4;
        FilterLevel(info, &img, &levels, &levels, &levels);
    });
}
BENCHMARK(BM_FilterLevel)->ArgsProduct({{1}, {1, 0}})->ArgNames({"levels", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterHSV(benchmark::State& state) {
    Run(state, Expected(0x9dcacc5860a9b944ull, 0x972cf9c16e039dbeull),
        [](CFilterInfo* info, CImageTile32& img) { FilterHSV(info, &img, 90, 1.2, 0.9); });
}
BENCHMARK(BM_FilterHSV)->ArgsProduct({{90}, {1, 0}})->ArgNames({"hue", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
