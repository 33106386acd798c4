// Speed of the blend functions over one 4096-pixel row, in pixels per second.
//
// Each function runs as a row loop with the function as a template argument, the way the row blit engine
// calls it, so the per-pixel call inlines. The "pure/" entries run the branch-free BlendPixel form on every
// pixel (no weight test), the candidate for vectorised row loops. Every entry first blends the row once and
// compares a checksum of the result with the recorded one: a wrong fast path stops with an error instead of
// reporting a good time. Pure entries share the checksums of their in-place function, since both must give
// identical bytes.
//
// Rows: seeded random colours; source alphas a quarter 0, a quarter 255, the rest anything; destination
// alphas a quarter 0, half 255, the rest anything. Opacity 255 (the opaque shortcuts apply) and 160.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "core/pixel/blend.h"
#include "platform/random.h"

namespace vuvo {
namespace {

constexpr int kWidth = 4096;

struct Rows {
    std::vector<TBpp32> src, dst;
    std::vector<TBpp8> src8, dst8;
};

const Rows& TestRows() {
    static const Rows rows = [] {
        Rows r;
        CRandom rng(20240611);
        auto colour = [&] {
            return (static_cast<uint32_t>(rng.Next()) << 9 ^ static_cast<uint32_t>(rng.Next())) & 0xFFFFFFu;
        };
        auto alpha = [&](int zeroShare, int fullShare) {
            int pick = rng.Next() & 3;
            if (pick < zeroShare) return 0u;
            if (pick < zeroShare + fullShare) return 255u;
            return static_cast<uint32_t>(rng.Next() & 0xFF);
        };
        for (int i = 0; i < kWidth; ++i) {
            r.src.push_back(TBpp32{alpha(1, 1) << 24 | colour()});
            r.dst.push_back(TBpp32{alpha(1, 2) << 24 | colour()});
            r.src8.push_back(TBpp8{static_cast<uint8_t>(rng.Next() & 0xFF)});
            r.dst8.push_back(TBpp8{static_cast<uint8_t>(rng.Next() & 0xFF)});
        }
        return r;
    }();
    return rows;
}

using BlendFn32 = void (*)(TBpp32*, const TBpp32*, unsigned char);
using BlendFn8 = void (*)(TBpp8*, const TBpp8*, unsigned char);

template <class P, void (*F)(P*, const P*, unsigned char)>
void BlendRow(const P* src, P* dst, int count, unsigned char o) {
    for (int i = 0; i < count; ++i) F(dst + i, src + i, o);
}

template <class Mode>
void PureRow(const TBpp32* src, TBpp32* dst, int count, unsigned char o) {
    for (int i = 0; i < count; ++i) dst[i] = BlendPixel<Mode>(dst[i], src[i], Div255(src[i].A() * o));
}

// Times `row` on a fresh copy of the destination each iteration (a 16 KB copy, small beside the blends).
template <class P>
void RunRow(benchmark::State& state, void (*row)(const P*, P*, int, unsigned char), const std::vector<P>& src,
            const std::vector<P>& pristine, uint64_t expected) {
    const auto o = static_cast<unsigned char>(state.range(0));
    std::vector<P> dst = pristine;
    row(src.data(), dst.data(), kWidth, o);
    if (!VerifyChecksum(state, Checksum(dst), expected)) return;
    for (auto _ : state) {
        std::memcpy(dst.data(), pristine.data(), sizeof(P) * kWidth);
        row(src.data(), dst.data(), kWidth, o);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth);
}

struct Entry32 {
    const char* name;
    void (*row)(const TBpp32*, TBpp32*, int, unsigned char);
    uint64_t sum255, sum160;
};

#define ROW(fn) #fn, BlendRow<TBpp32, fn>
#define PURE(mode) "pure/" #mode, PureRow<mode>

// Recorded checksums at opacity 255 and 160.
const Entry32 kEntries32[] = {
    {ROW(PixelSet), 0xcc5b4913bee2befc, 0x0126cba60b7be124},
    {ROW(PixelSetAdd), 0x2db77da94abf0277, 0x5c8c8c8cbbe372d5},
    {ROW(PixelSetSub), 0xd7f5ef520d9e07c3, 0xd12db21311c74d4a},
    {ROW(PixelSetMul), 0xee997e8bef540f0c, 0xfd58b55078993a26},
    {ROW(PixelSetOverlay), 0x5ad9fa688fe60bc7, 0x06ae839f416462fc},
    {ROW(PixelSetScreen), 0xb73d249ba953dccc, 0x8272ca2c7ff77d60},
    {ROW(PixelSetLight), 0x7fe8cba16cee7bab, 0x99e692ddd482ddf5},
    {ROW(PixelSetDark), 0x3288e19c87b2374a, 0x291145911cfc550c},
    {ROW(PixelSetDiff), 0xc2162896ac9718a3, 0xfd92f3e081bfb32c},
    {ROW(PixelSetDodge), 0x799c7e0d0469091f, 0x502e3e74fb9f0e19},
    {ROW(PixelSetBurn), 0xa565f0c1ed202825, 0x36d9ae7fc3cff2ed},
    {ROW(PixelSetSoftLight), 0xf2ed9ddf49795a37, 0x1b680ebbb56e67a2},
    {ROW(PixelSetHardLight), 0x7317766fd115c64c, 0xdac96fdab63a6079},
    {ROW(PixelSetHslHue), 0x5f1c1440a87935f3, 0xb10a9d7441be1b46},
    {ROW(PixelSetHslSaturation), 0x847febf6a2e1cd3c, 0x7a664a3411d7d546},
    {ROW(PixelSetHslColor), 0xa6730bdac8a1a078, 0xc1a4fc8da5894245},
    {ROW(PixelSetHslLuminosity), 0x9de715cfac79b5b0, 0xdf90fd0971a1ced6},
    {ROW(PixelSetDA), 0x6b2ca397f7c71a68, 0xbc4fc1d2266885d1},
    {ROW(PixelSetAddDA), 0x96f532309babd374, 0x0a71512259b1d12b},
    {ROW(PixelSetMulDA), 0x4fe474ab62e0368e, 0x4be08dd7ed4caf55},
    {ROW(PixelSetOverlayDA), 0xbaeed9fbabfb9f46, 0x28cfec6ca46e92f7},
    {ROW(PixelSetScreenDA), 0xa1952d6d5ef1ef58, 0x6b40ea90dbac6cd5},
    {ROW(PixelSetLightDA), 0xa3a707a05ad72a2a, 0xbee18892842b17d4},
    {ROW(PixelSetDarkDA), 0x92e97eed472b9428, 0x3a2b2667f9928d6a},
    {ROW(PixelSetDiffDA), 0x5e269f817fe1e2c6, 0xfa67ccca05100a70},
    {ROW(PixelSetDodgeDA), 0x3ae671f2b22230c7, 0x721735b63acba002},
    {ROW(PixelSetBurnDA), 0x467c0ce6e8ad83d2, 0xc453987f760f5af5},
    {ROW(PixelSetSoftLightDA), 0xc7ec4e893b5c15e1, 0x4169e131ef3f9090},
    {ROW(PixelSetHardLightDA), 0x2bd7814ab3b0944d, 0x67e2540f3760b590},
    {ROW(PixelSetHslHueDA), 0x3d00648186124d4e, 0xd9dcb74390323331},
    {ROW(PixelSetHslSaturationDA), 0x254c334ca19fd5f6, 0x2f8c52bd426fb324},
    {ROW(PixelSetHslColorDA), 0x128f19f060733ce6, 0x894e4429d31a5e1a},
    {ROW(PixelSetHslLuminosityDA), 0xf07fd8dd63f43421, 0x01de2c36c3cc8c01},
    {ROW(PixelSetInvDA), 0xccfbe3ab1fc1f13a, 0x34fde995990553d4},
    {PURE(BlendNormal), 0xcc5b4913bee2befc, 0x0126cba60b7be124},
    {PURE(BlendAdd), 0x2db77da94abf0277, 0x5c8c8c8cbbe372d5},
    {PURE(BlendMultiply), 0xee997e8bef540f0c, 0xfd58b55078993a26},
    {PURE(BlendScreen), 0xb73d249ba953dccc, 0x8272ca2c7ff77d60},
    {PURE(BlendOverlay), 0x5ad9fa688fe60bc7, 0x06ae839f416462fc},
    {PURE(BlendSoftLight), 0xf2ed9ddf49795a37, 0x1b680ebbb56e67a2},
};

struct Entry8 {
    const char* name;
    void (*row)(const TBpp8*, TBpp8*, int, unsigned char);
    uint64_t sum255, sum160;
};

const Entry8 kEntries8[] = {
    {"PixelSet8", BlendRow<TBpp8, static_cast<BlendFn8>(PixelSet)>, 0x9a2952cbcb2cf1ea, 0x171156c625056f82},
    {"PixelSetAdd8", BlendRow<TBpp8, static_cast<BlendFn8>(PixelSetAdd)>, 0xff793cbad6e6f77a, 0xd7a9bc9a062f2076},
    {"PixelSetSub8", BlendRow<TBpp8, static_cast<BlendFn8>(PixelSetSub)>, 0xd457aad5b8747790, 0x60afd25d74c19648},
};

#undef ROW
#undef PURE

void RegisterAll() {
    for (const Entry32& e : kEntries32) {
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& state) {
            const Rows& rows = TestRows();
            RunRow<TBpp32>(state, e.row, rows.src, rows.dst, state.range(0) == 255 ? e.sum255 : e.sum160);
        })->Arg(255)->Arg(160);
    }
    for (const Entry8& e : kEntries8) {
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& state) {
            const Rows& rows = TestRows();
            RunRow<TBpp8>(state, e.row, rows.src8, rows.dst8, state.range(0) == 255 ? e.sum255 : e.sum160);
        })->Arg(255)->Arg(160);
    }
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    vuvo::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
