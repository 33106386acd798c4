// Speed of the mask operations, in image pixels per second: growing a 4096 x 4096 selection of scattered
// discs by 1 and 20 pixels, round and square (round by 20 should cost at most three times round by 1, since
// the disc is evaluated only where the square and the cross differ), and the gap-closing bucket fill of an
// 8000 x 8000 line-art layer.
//
// Every entry first runs once on a fresh copy and compares an FNV-1a checksum of the result with the
// recorded one, so a fast wrong path stops with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>

#include "algorithms/fill/bucket_fill.h"
#include "algorithms/mask/mask_grow.h"
#include "core/blit/blt_info.h"
#include "platform/random.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_pixel_write.h"

namespace vuvo {
namespace {

constexpr int kMaskSide = 4096;

// Discs of radius 10 to 200 at random places: a selection made of many lasso and ellipse parts.
const CImageTile8& Selection() {
    static CImageTile8 img;
    if (img.width == 0) {
        img.Resize(kMaskSide, kMaskSide);
        CRandom rnd(7);
        for (int i = 0; i < 300; ++i) {
            const int cx = rnd.Next() % kMaskSide, cy = rnd.Next() % kMaskSide, r = 10 + rnd.Next() % 190;
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= kMaskSide) continue;
                int h = 0;
                while ((h + 1) * (h + 1) + (y - cy) * (y - cy) <= r * r) ++h;
                img.DrawXLine(cx - h, cx + h, y, TBpp8{255}, 255);
            }
        }
    }
    return img;
}

template <class T>
uint64_t Checksum(const T& img) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) h = (h ^ img.PixelGet(x, y).c) * 1099511628211ull;
    return h;
}

bool CheckSum(benchmark::State& state, uint64_t sum, uint64_t expected) {
    if (sum == expected) return true;
    char msg[96];
    std::snprintf(msg, sizeof msg, "checksum 0x%016llx, expected 0x%016llx", static_cast<unsigned long long>(sum),
                  static_cast<unsigned long long>(expected));
    state.SkipWithError(msg);
    return false;
}

void Rate(benchmark::State& state, double pixels) {
    state.counters["Mpix/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pixels / 1e6, benchmark::Counter::kIsRate);
}

void RunGrow(benchmark::State& state, uint64_t expected, const std::function<void(CImageTile8&)>& op) {
    CImageTile8 img;
    img.Copy(Selection());
    op(img);
    if (!CheckSum(state, Checksum(img), expected)) return;
    for (auto _ : state) {
        state.PauseTiming();
        img.Copy(Selection());
        state.ResumeTiming();
        op(img);
    }
    Rate(state, double{kMaskSide} * kMaskSide);
}

void BM_GrowRound(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    RunGrow(state, r == 1 ? 0x885adcc7798b2809ull : 0xe32e2311fce81bdcull, [r](CImageTile8& m) { ExtendRound(&m, r, nullptr); });
}
BENCHMARK(BM_GrowRound)->Arg(1)->Arg(20)->ArgName("radius")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrowSquare(benchmark::State& state) {
    const int r = static_cast<int>(state.range(0));
    RunGrow(state, r == 1 ? 0x416da37f23fad2adull : 0x4a885c983480b219ull, [r](CImageTile8& m) { ExtendSquare(&m, r, nullptr); });
}
BENCHMARK(BM_GrowSquare)->Arg(1)->Arg(20)->ArgName("count")->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kArtSide = 8000;
constexpr int kMazeCell = 50;

// Line art as the bucket fill sees it (distance from the clicked paper: lines 255, paper 0): a grid maze of
// 3-pixel lines; of each wall segment between crossings a third is open, a third broken by a gap of 1 to 5
// pixels (closed by a gap size of 3) and a third whole.
const CImageTile8& LineArt() {
    static CImageTile8 img;
    if (img.width == 0) {
        img.Resize(kArtSide, kArtSide);
        CFillInfo<TBpp8> ink;
        ink.operation = 0;
        ink.color = TBpp8{255};
        CRandom rnd(11);
        for (int gy = 0; gy < kArtSide; gy += kMazeCell)
            for (int gx = 0; gx < kArtSide; gx += kMazeCell)
                for (int vertical = 0; vertical < 2; ++vertical) {
                    const int kind = rnd.Next() % 3;
                    if (kind == 0) continue;
                    const int gap = kind == 1 ? 1 + rnd.Next() % 5 : 0;
                    const int at = 10 + rnd.Next() % 30;
                    // The segment from (gx, gy) along x or y, 3 pixels thick, minus the gap.
                    const int len = kMazeCell + 3;
                    auto part = [&](int from, int to) {
                        if (to <= from) return;
                        if (vertical)
                            img.Fill(&ink, gx, gy + from, 3, to - from);
                        else
                            img.Fill(&ink, gx + from, gy, to - from, 3);
                    };
                    part(0, at);
                    part(at + gap, len);
                }
    }
    return img;
}

void BM_BucketGapClosing(benchmark::State& state) {
    const int gap = static_cast<int>(state.range(0));
    auto fill = [gap](CImageTile8& out) {
        out.Resize(kArtSide, kArtSide);
        FillBucketGapClosing(LineArt(), gap, &out, kMazeCell * 40 + 25, kMazeCell * 40 + 25, TBpp8{255}, nullptr);
    };
    CImageTile8 out;
    fill(out);
    if (!CheckSum(state, Checksum(out), 0x82ad24d226ac607aull)) return;
    for (auto _ : state) fill(out);
    Rate(state, double{kArtSide} * kArtSide);
}
BENCHMARK(BM_BucketGapClosing)->Arg(3)->ArgName("gap")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketPlain(benchmark::State& state) {
    auto fill = [](CImageTile8& out) {
        out.Resize(kArtSide, kArtSide);
        FillBucket(LineArt(), &out, kMazeCell * 40 + 25, kMazeCell * 40 + 25, TBpp8{255}, nullptr);
    };
    CImageTile8 out;
    fill(out);
    if (!CheckSum(state, Checksum(out), 0x4cb28c2fe10c0f72ull)) return;
    for (auto _ : state) fill(out);
    Rate(state, double{kArtSide} * kArtSide);
}
BENCHMARK(BM_BucketPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
