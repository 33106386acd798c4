// Undo snapshots: push (pack) and pop (restore) of a 4096 x 4096 32-bit layer, fully covered with varied
// content and with 5 % of its tiles present, in MB/s of raw pixels of the tiles present, by wall time (both
// run on the worker pool).
//
// Two pushes: "first", a packer of its own each time, whose blocks are new memory that every write touches
// for the first time (the first push of a session); "steady", a history pushing the layer again and again,
// which fills the blocks of the steps it dropped. Beside them snappy alone on one thread on the same tiles,
// into one reused buffer and into output it keeps (a block per tile, freed after the layer): the
// yardsticks of the push.
//
// Then two steps of a whole page's history, undone and redone: a layer's property (a rename, which
// rebuilds nothing) and a layer move (a copy packed, moved and placed back where the image lay).
#include <benchmark/benchmark.h>
#include <snappy-c.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/bench_checksum.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/settings/system.h"
#include "engine/undo/tile_packer.h"
#include "engine/undo/undo.h"
#include "engine/undo/undo_apply.h"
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

template <class T>
uint64_t StreamChecksum(const CTilePacker<T>& packer) {
    CBitStream s(1 << 20);
    if (!packer.WriteTo(s)) return 0;
    return Checksum(s.Buffer(), static_cast<size_t>(s.Length()));
}

// The stream a plain packer makes of the layer: every push must produce the same bytes.
uint64_t ReferenceChecksum(const CImageTile32& layer) {
    CTilePacker32 plain;
    return plain.Inflate(layer, nullptr) ? StreamChecksum(plain) : 0;
}

void BM_UndoPushFirst(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    const uint64_t want = ReferenceChecksum(layer);
    for (auto _ : state) {
        CTilePacker32 packer;
        if (!packer.Inflate(layer, nullptr)) state.SkipWithError("pack failed");
        benchmark::DoNotOptimize(packer.Length());
    }
    CTilePacker32 packer;
    if (!packer.Inflate(layer, nullptr) || StreamChecksum(packer) != want) state.SkipWithError("stream differs");
    state.SetBytesProcessed(state.iterations() * int64_t{TilesPresent(layer)} * 65536);
    state.counters["packed_MB"] = static_cast<double>(packer.Length()) / 1e6;
}
BENCHMARK(BM_UndoPushFirst)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoPushSteady(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    const uint64_t want = ReferenceChecksum(layer);
    const NRECT whole(0, 0, kSide, kSide);
    CDidudUndo undo;
    // The steady state: the budget is full, so that every push drops a step (two pushes more: the
    // dropped blocks are the ones refilled).
    for (int held = -1, extra = 2; extra > 0 && held < kUndoSteps;) {
        undo.PushUndoRect(layer, &whole, 0, "warm");
        if (undo.Count() == held) --extra;
        held = undo.Count();
    }
    for (auto _ : state) undo.PushUndoRect(layer, &whole, 0, "bench");
    const TUndoData* newest = undo.NextUndo();
    if (!newest || !newest->packed32 || newest->incomplete || StreamChecksum(*newest->packed32) != want)
        state.SkipWithError("stream differs");
    state.SetBytesProcessed(state.iterations() * int64_t{TilesPresent(layer)} * 65536);
    state.counters["steps"] = undo.Count();
    state.counters["kept_MB"] = undo.Pool() ? static_cast<double>(undo.Pool()->Held()) / 1e6 : 0.0;
}
BENCHMARK(BM_UndoPushSteady)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoPop(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    CTilePacker32 packer;
    packer.Inflate(layer, nullptr);
    CImageTile32 target;
    target.Resize(kSide, kSide);
    // The layer an undo restores into has its tiles already: the first restore allocates them, untimed.
    if (!packer.Deflate(target)) state.SkipWithError("restore failed");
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

std::vector<const char*> TilesOf(const CImageTile32& layer) {
    std::vector<const char*> tiles;
    for (int r = 0; r < kSide / 128; ++r)
        for (int c = 0; c < kSide / 128; ++c)
            if (const CImage32* tile = layer.Tile(c, r))
                tiles.push_back(reinterpret_cast<const char*>(tile->PixelAddress(0, 0)));
    return tiles;
}

// snappy by itself on the same tiles, into one reused buffer.
void BM_SnappyReused(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    const std::vector<const char*> tiles = TilesOf(layer);
    std::vector<char> out(snappy_max_compressed_length(65536));
    uint64_t h = kChecksumSeed;
    for (auto _ : state) {
        h = kChecksumSeed;
        for (const char* tile : tiles) {
            size_t n = out.size();
            snappy_compress(tile, 65536, out.data(), &n);
            h = Checksum(&n, sizeof n, h);
        }
    }
    benchmark::DoNotOptimize(h);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(tiles.size()) * 65536);
}
BENCHMARK(BM_SnappyReused)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

// snappy by itself on the same tiles, each into a block of its own that is kept until the layer is done.
void BM_SnappyKept(benchmark::State& state) {
    CImageTile32 layer;
    Paint(layer, static_cast<int>(state.range(0)));
    const std::vector<const char*> tiles = TilesOf(layer);
    const size_t worst = snappy_max_compressed_length(65536);
    std::vector<char*> kept(tiles.size(), nullptr);
    for (auto _ : state) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            kept[i] = static_cast<char*>(std::malloc(worst));
            size_t n = worst;
            if (kept[i]) snappy_compress(tiles[i], 65536, kept[i], &n);
        }
        benchmark::DoNotOptimize(kept.data());
        for (char*& p : kept) std::free(std::exchange(p, nullptr));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(tiles.size()) * 65536);
}
BENCHMARK(BM_SnappyKept)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

// A page-sized document whose one 32-bit layer holds the painted content, its derived images made.
struct UndoPage {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudUndo undo;

    explicit UndoPage(int percent) {
        doc.Initialize(kSide, kSide, kLayer32);
        undo.Bind(&doc);
        Paint(doc.LayerAt(0)->image32, percent);
        doc.LayerAt(0)->OnUpdate();
    }
    // The layer's pixels as they lie on the canvas, with its first level and thumbnail.
    uint64_t Sum() const {
        const CDidudLayer& l = *doc.LayerAt(0);
        uint64_t h = kChecksumSeed;
        h = Checksum(&l.ofsx, sizeof l.ofsx, h);
        h = Checksum(&l.ofsy, sizeof l.ofsy, h);
        h = Checksum(l.name.data(), l.name.size() * sizeof(char16_t), h);
        for (int i = 0; i < 4000; ++i) {
            const int x = (i * 7919) % kSide, y = (i * 104729) % kSide;
            const uint32_t v = l.image32.PixelGet(x - l.ofsx, y - l.ofsy).c;
            const uint32_t m = l.mipmap32.Level(1)->PixelGet(x / 2 % l.mipmap32.Level(1)->width, y / 2 % l.mipmap32.Level(1)->height).c;
            h = Checksum(&v, sizeof v, h);
            h = Checksum(&m, sizeof m, h);
        }
        return h;
    }
};

// One undo and one redo of the page's last step per iteration; the document after the run must be as it was
// after the step, byte for byte.
void UndoRedoLoop(benchmark::State& state, UndoPage& page, uint64_t want) {
    for (auto _ : state) {
        if (!UndoRedoApply(kUndoModeUndo, page.doc, page.undo).applied ||
            !UndoRedoApply(kUndoModeRedo, page.doc, page.undo).applied)
            state.SkipWithError("step refused");
    }
    VerifyChecksum(state, page.Sum(), want);
}

// One undo and one redo of a rename: the document after both is the renamed one, byte for byte.
void BM_UndoLayerProperty(benchmark::State& state) {
    UndoPage page(static_cast<int>(state.range(0)));
    CDidudLayer* layer = page.doc.LayerAt(0);
    page.undo.PushUndoLayerProp(0, TDidudLayerProp::Of(*layer), "Layer (Property)");
    layer->name = u"Renamed";
    const uint64_t want = page.Sum();
    UndoRedoLoop(state, page, want);
}
BENCHMARK(BM_UndoLayerProperty)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// One undo and one redo of a layer moved by a drag.
void BM_UndoLayerMove(benchmark::State& state) {
    UndoPage page(static_cast<int>(state.range(0)));
    page.undo.PushUndoLayerMove(page.doc.LayerAt(0), 0, 37, -21, "Move Layer");
    LayerMove(page.doc.LayerAt(0), 37, -21);
    const uint64_t want = page.Sum();
    UndoRedoLoop(state, page, want);
}
BENCHMARK(BM_UndoLayerMove)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
