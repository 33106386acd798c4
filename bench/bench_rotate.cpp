// Speed of the view's rotated blit and of the thumbnail stretch, in destination pixels per second.
//
// BltRot32 (one thread) and BltRot32MT (16 bands on the worker pool, limited to 1, 2, 4 or 8 workers): a
// 1920 x 1080 canvas-like source (large flat areas,
// a gradient, a noisy patch) drawn rotated by 30 degrees at scale 1 onto a 1920 x 1080 surface, with and
// without smoothing. Stretch32: a 4096 x 4096 source of the same make-up reduced to 256 x 256 with each
// type. Every entry first draws once and compares an FNV-1a checksum of the destination with the recorded
// one, so a fast wrong path stops with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>

#include "bench/bench_checksum.h"
#include "core/image/image32.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "tiles/transform/rot_blit32.h"
#include "tiles/transform/stretch.h"

namespace vuvo {
namespace {

// Flat paper, a band of ink strokes as a gradient, a noisy patch: the mix a canvas shows.
CImage32 Canvas(int w, int h, uint32_t seed) {
    CImage32 img(w, h);
    img.Fill(TBpp32{0xFFF4F0E8u});
    CRandom rnd(seed);
    for (int y = h / 4; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = static_cast<uint32_t>((x * 255) / w);
            img.PixelSetNC(x, y, TBpp32{0xFF000000u | v << 16 | (255 - v) << 8 | (y & 0xFF)});
        }
    for (int y = h * 2 / 3; y < h * 5 / 6; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x)
            img.PixelSetNC(x, y, TBpp32{static_cast<uint32_t>(rnd.Next()) << 17 ^ static_cast<uint32_t>(rnd.Next())});
    return img;
}

const CImage32& RotSource() {
    static const CImage32 img = Canvas(1920, 1080, 30);
    return img;
}

const CImage32& StretchSource() {
    static const CImage32 img = Canvas(4096, 4096, 4096);
    return img;
}

using RotFn = void (*)(CImage32*, const CImage32*, double, double, bool, const CVector2<double>*, int, int);

void BM_Rot(benchmark::State& state, RotFn fn, bool smooth, uint64_t expected) {
    SetWorkerLimit(static_cast<int>(state.range(0)));
    const CImage32& src = RotSource();
    CImage32 dst(1920, 1080);
    dst.Fill(TBpp32{0xFF808080u});
    const double angle = std::numbers::pi / 6;
    fn(&dst, &src, angle, 1.0, smooth, nullptr, 960, 540);
    if (!VerifyChecksum(state, Checksum(dst), expected)) return;
    for (auto _ : state) {
        fn(&dst, &src, angle, 1.0, smooth, nullptr, 960, 540);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

void BM_Stretch(benchmark::State& state, TStretchType type, uint64_t expected) {
    const CImage32& src = StretchSource();
    CImage32 dst(256, 256);
    Stretch32(&dst, &src, 0, 0, 256, 256, type, nullptr);
    if (!VerifyChecksum(state, Checksum(dst), expected)) return;
    for (auto _ : state) {
        Stretch32(&dst, &src, 0, 0, 256, 256, type, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}

constexpr uint64_t kRotNearest = 0x03298cc9cb205a06;
constexpr uint64_t kRotSmooth = 0x6179c64bdd9c8144;
constexpr uint64_t kStretchNear = 0xb999cb96df6ebd0b;
constexpr uint64_t kStretchArea = 0xe2c4b47b4e7fe46c;
constexpr uint64_t kStretchSix6 = 0x937ace993a460487;

BENCHMARK_CAPTURE(BM_Rot, BltRot32_nearest_1thread, BltRot32, false, kRotNearest)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rot, BltRot32MT_nearest, BltRot32MT, false, kRotNearest)
    ->ArgName("workers")
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Rot, BltRot32_smooth_1thread, BltRot32, true, kRotSmooth)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rot, BltRot32MT_smooth, BltRot32MT, true, kRotSmooth)
    ->ArgName("workers")
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Stretch, Stretch32_4096_to_256_nearest, kStretchNearest, kStretchNear)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stretch, Stretch32_4096_to_256_average, kStretchAverage, kStretchArea)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stretch, Stretch32_4096_to_256_six, kStretchSix, kStretchSix6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
