// Speed of keeping a layer's mipmaps current during a brush stroke: one UpdateMipmapFast over the rectangle
// of a radius-50 stamp on a 4096 x 4096 layer. For comparison the per-pixel rebuild Update(x, y, w, h, 7)
// over the same rectangle.
//
// Places: "corner" centres the stamp on (1024, 1024), where it straddles a tile corner at levels 0 to 3
// (four source tiles each, the costly case); "inside" centres it on (1088, 1088), inside one tile at every
// level.
//
// Stamps: "solid" is an opaque disc drawn with DrawXLine rows (reductions mostly of four equal pixels);
// "soft" is a dab whose alpha falls off with the distance from the centre (every block has unequal alphas,
// the division path). Before timing, each entry compares a checksum of the levels it built with one of a
// chain rebuilt whole, level by level: a wrong fast path stops with an error instead of reporting a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "bench/bench_checksum.h"
#include "tiles/mipmap/mipmap_fast.h"

namespace vuvo {
namespace {

constexpr int kSide = 4096;
constexpr int kRadius = 50;
constexpr int kW = 2 * kRadius + 1;

int Centre(bool corner) { return corner ? 1024 : 1088; }

void DrawStamp(CImageTile32& layer, bool soft, int cx, int cy) {
    for (int dy = -kRadius; dy <= kRadius; ++dy) {
        const int half = static_cast<int>(std::sqrt(static_cast<double>(kRadius * kRadius - dy * dy)));
        if (!soft) {
            layer.DrawXLine(cx - half, cx + half, cy + dy, TBpp32{0xFF3060C0u}, 255);
            continue;
        }
        for (int dx = -half; dx <= half; ++dx) {
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy)) / kRadius;
            const uint32_t a = static_cast<uint32_t>(255.0 * (1.0 - d));
            const int x = cx + dx, y = cy + dy;
            if (CImage32* tile = layer.TileAlloc(x / 128, y / 128))
                tile->PixelSetNC(x % 128, y % 128, TBpp32{a << 24 | 0x3060C0u});
        }
    }
}

// Every pixel of every level (those past a level's edge are not compared).
uint64_t Checksum(const CMipmapTile32& chain) {
    uint64_t h = kChecksumSeed;
    for (int k = 1; k <= kMipmapLevels; ++k) h = ChecksumAsPlain(*chain.Level(k), h);
    return h;
}

struct Scene {
    CImageTile32 layer;
    CMipmapTile32 chain;
    uint64_t expected = 0;
};

// The layer with one stamp and its chain rebuilt whole, once per kind and place of stamp.
Scene& GetScene(bool soft, bool corner) {
    static Scene scenes[4];
    Scene& s = scenes[(soft ? 2 : 0) + (corner ? 1 : 0)];
    if (s.chain.base == nullptr) {
        s.layer.Resize(kSide, kSide);
        DrawStamp(s.layer, soft, Centre(corner), Centre(corner));
        s.chain.base = &s.layer;
        s.chain.Resize();
        for (int k = 1; k <= kMipmapLevels; ++k)
            s.chain.CreateMipmap(s.chain.Level(k), k == 1 ? &s.layer : s.chain.Level(k - 1));
        s.expected = Checksum(s.chain);
    }
    return s;
}

void SetLabel(benchmark::State& state) {
    state.SetLabel(std::string(state.range(0) != 0 ? "soft" : "solid") + (state.range(1) != 0 ? " corner" : " inside"));
}

void BM_UpdateMipmapFastStamp(benchmark::State& state) {
    Scene& s = GetScene(state.range(0) != 0, state.range(1) != 0);
    const int x0 = Centre(state.range(1) != 0) - kRadius, y0 = x0;
    s.chain.Resize();
    UpdateMipmapFast(&s.chain, x0, y0, kW, kW);
    if (Checksum(s.chain) != s.expected) {
        state.SkipWithError("levels differ from the whole rebuild");
        return;
    }
    for (auto _ : state) UpdateMipmapFast(&s.chain, x0, y0, kW, kW);
    SetLabel(state);
}
BENCHMARK(BM_UpdateMipmapFastStamp)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_UpdateStamp(benchmark::State& state) {
    Scene& s = GetScene(state.range(0) != 0, state.range(1) != 0);
    const int x0 = Centre(state.range(1) != 0) - kRadius, y0 = x0;
    s.chain.Resize();
    s.chain.Update(x0, y0, kW, kW, kMipmapLevels);
    if (Checksum(s.chain) != s.expected) {
        state.SkipWithError("levels differ from the whole rebuild");
        return;
    }
    for (auto _ : state) s.chain.Update(x0, y0, kW, kW, kMipmapLevels);
    SetLabel(state);
}
BENCHMARK(BM_UpdateStamp)->ArgsProduct({{0, 1}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
