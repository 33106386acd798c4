// Undo snapshots: push (pack) and pop (restore) of a 4096 x 4096 32-bit layer, fully covered with varied
// content and with 5 % of its tiles present, in MB/s of raw pixels of the tiles present, by wall time (both
// run on the worker pool). Beside them, snappy alone on one thread on the same tiles, into one reused
// buffer: the yardstick for the push, which also has to touch the new memory it keeps.
#include <benchmark/benchmark.h>
#include <snappy-c.h>

#include <cmath>
#include <vector>

#include "engine/undo/tile_packer.h"
#include "platform/random.h"

namespace {

using namespace vuvo;

constexpr int kSide = 4096;

// Smooth gradients with noise, like painted content: compressible, but not trivially.
void Paint(CImageTile32& layer, int percent) {
    layer.Resize(kSide, kSide);
    vuvo::srand(1);
    for (int r = 0; r < kSide / 128; ++r) {
        for (int c = 0; c < kSide / 128; ++c) {
            if (vuvo::rand() % 100 >= percent) continue;
            CImage32* tile = layer.TileAlloc(c, r);
            for (int y = 0; y < 128; ++y) {
                TBpp32* row = tile->PixelAddressNC(0, y);
                for (int x = 0; x < 128; ++x) {
                    const int g = (x + y + c * 7) & 255;
                    row[x] = MakeBpp32(255, g, (g + (vuvo::rand() & 7)) & 255, (r * 9 + y) & 255);
                }
            }
        }
    }
}

int TilesPresent(const CImageTile32& layer) {
    int n = 0;
    for (int r = 0; r < kSide / 128; ++r)
        for (int c = 0; c < kSide / 128; ++c) n += layer.Tile(c, r) != nullptr;
    return n;
}

void BM_UndoPush(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CTilePacker32 packer;
        if (!packer.Inflate(layer, nullptr)) state.SkipWithError("pack failed");
        benchmark::DoNotOptimize(packer.stream->Buffer());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{TilesPresent(layer)} * 65536);
}
BENCHMARK(BM_UndoPush)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoPop(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    CTilePacker32 packer;
    packer.Inflate(layer, nullptr);
    CImageTile32 target;
    target.Resize(kSide, kSide);
    for (auto _ : state)
        if (!packer.Deflate(target)) state.SkipWithError("restore failed");
    // The gate: the restored layer equals the original at sample points.
    for (int i = 0; i < 1000; ++i) {
        const int x = (i * 7919) % kSide, y = (i * 104729) % kSide;
        if (target.PixelGet(x, y) != layer.PixelGet(x, y)) state.SkipWithError("restored pixels differ");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{TilesPresent(layer)} * 65536);
}
BENCHMARK(BM_UndoPop)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// snappy by itself on the same tiles: the yardstick for the push.
void BM_SnappyAlone(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    std::vector<char> out(snappy_max_compressed_length(65536));
    for (auto _ : state) {
        for (int r = 0; r < kSide / 128; ++r)
            for (int c = 0; c < kSide / 128; ++c)
                if (const CImage32* tile = layer.Tile(c, r)) {
                    size_t n = out.size();
                    snappy_compress(reinterpret_cast<const char*>(tile->PixelAddress(0, 0)), 65536, out.data(), &n);
                    benchmark::DoNotOptimize(n);
                }
    }
    state.SetBytesProcessed(state.iterations() * int64_t{TilesPresent(layer)} * 65536);
}
BENCHMARK(BM_SnappyAlone)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
