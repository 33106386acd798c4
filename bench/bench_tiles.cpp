// Speed of the tile blits over a 4096 x 4096 layer of which 10 % of the tiles are present (seeded random
// cells with random pixels; the rest absent with fill 0), in pixels per second of the whole layer.
//
//   BltTT/normalDA: the layer composited onto another tiled image (as a stroke buffer onto a layer, or a layer
//                   onto the merged image), destination sparse too.
//   BltP/normalDA:  the layer composited onto a plain 32-bit surface (a view drawing a layer).
//   BltP/copy:      the same with the copy operation, which may not skip empty rows.
//   BltP/normalDA/8 workers: BltP split into bands, one row cache per worker.
//
// Before timing, each entry draws once onto fresh images and compares an FNV-1a checksum of the result with
// the one the plain-image blit (CImage32::Blt over exported twins) gives: a fast but wrong path stops with an
// error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/bench_checksum.h"
#include "core/blit/blt_info.h"
#include "core/image/image32.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "tiles/tile/image_tile.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

constexpr int kSide = 4096;
constexpr int kCells = kSide / 128;

// Fills about `percent` % of the cells of a tiled image with random pixels (a quarter of them transparent).
void Scatter(CImageTile32& t, uint32_t seed, int percent) {
    CRandom rng(seed);
    for (int r = 0; r < kCells; ++r) {
        for (int c = 0; c < kCells; ++c) {
            if (rng.Next() % 100 >= percent) continue;
            CImage32* tile = t.TileAlloc(c, r);
            for (int y = 0; y < 128; ++y) {
                TBpp32* row = tile->PixelAddressNC(0, y);
                for (int x = 0; x < 128; ++x) {
                    const uint32_t a = (rng.Next() & 3) == 0 ? 0u : static_cast<uint32_t>(rng.Next() & 0xFF) | 0x80u;
                    const uint32_t rgb = (static_cast<uint32_t>(rng.Next()) << 9 ^ static_cast<uint32_t>(rng.Next())) &
                                         0xFFFFFFu;
                    row[x] = TBpp32{a << 24 | rgb};
                }
            }
        }
    }
}

struct Layers {
    CImageTile32 layer;   // the 10 % layer
    CImageTile32 under;   // a sparse destination layer
    CImage32 layerPlain, underPlain;
};

const Layers& TestLayers() {
    static const std::unique_ptr<Layers> layers = [] {
        auto l = std::make_unique<Layers>();
        l->layer.Resize(kSide, kSide);
        l->under.Resize(kSide, kSide);
        Scatter(l->layer, 1, 10);
        Scatter(l->under, 2, 10);
        l->layerPlain.Resize(kSide, kSide);
        l->underPlain.Resize(kSide, kSide);
        l->layer.Export(&l->layerPlain);
        l->under.Export(&l->underPlain);
        return l;
    }();
    return *layers;
}

// The plain-image answer: the source twin blended onto a copy of the destination twin.
uint64_t Expected(const CImage32& dst, const CImage32& src, TBltType op) {
    CImage32 d(dst);
    CBltInfo<TBpp32> info;
    info.operation = op;
    d.Blt(&info, 0, 0, &src);
    return Checksum(d);
}

void CopyTiled(CImageTile32& to, const CImageTile32& from) { to.Copy(from); }

void BM_BltTT(benchmark::State& state) {
    const Layers& l = TestLayers();
    CImageTile32 src, dst;
    CopyTiled(src, l.layer);
    CopyTiled(dst, l.under);
    CBltInfo<TBpp32> info;
    info.operation = kBltNormalDA;
    BltTT(&info, &dst, 0, 0, &src, 0, 0, kSide, kSide);
    if (ChecksumAsPlain(dst) != Expected(l.underPlain, l.layerPlain, kBltNormalDA)) {
        state.SkipWithError("BltTT result differs from the plain blit");
        return;
    }
    for (auto _ : state) {
        BltTT(&info, &dst, 0, 0, &src, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_BltTT)->Name("BltTT/normalDA")->Unit(benchmark::kMillisecond);

void BM_BltP(benchmark::State& state, TBltType op, int workers) {
    const Layers& l = TestLayers();
    CImageTile32 src;
    CopyTiled(src, l.layer);
    CImage32 view(l.underPlain);
    auto draw = [&] {
        if (workers <= 1) {
            CBltInfo<TBpp32> info;
            info.operation = op;
            BltP(&info, &view, 0, 0, &src, 0, 0, kSide, kSide);
            return;
        }
        RunWorkers(workers, [&](int k) {
            const int band = kSide / workers;
            CBltInfo<TBpp32> info;
            info.operation = op;
            info.cacheIndex = k;
            BltP(&info, &view, 0, k * band, &src, 0, k * band, kSide, band);
        });
    };
    draw();
    if (Checksum(view) != Expected(l.underPlain, l.layerPlain, op)) {
        state.SkipWithError("BltP result differs from the plain blit");
        return;
    }
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK_CAPTURE(BM_BltP, normalDA, kBltNormalDA, 1)->Name("BltP/normalDA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BltP, copy, kBltCopy, 1)->Name("BltP/copy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BltP, workers, kBltNormalDA, 8)
    ->Name("BltP/normalDA/8 workers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
