// The view's overlays over a 1920 x 1080 window.
//
// AntsTick/z{1,8}: one marching-ants tick over an outline of 100 000 pieces (250 squares of 100 x 100
// pixels on a 4000 x 3000 document): the window image copied, the ants painted into it, the copy shown.
// Goal: under 100 ms on one core, so the ant timer keeps its 200 ms interval.
// GridAndRulers/z8: the pixel grid at zoom 8 into a window-sized render-scale image, then both rulers drawn
// (numbers through the text renderer) and copied into the window.
// Gates: checksums of the painted pictures.
#include <benchmark/benchmark.h>

#include "bench/bench_checksum.h"
#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "view/ants/view_ants.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr int kWindowW = 1920, kWindowH = 1080;

struct Scene {
    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView view;
    bool ok = false;
    Scene() {
        ok = doc.Initialize(4000, 3000, kLayer32);
        doc.SetDpi(600);
        view.Initialize(&doc);
        view.ResizeView(kWindowW, kWindowH);
        view.Window()->Fill(Bpp32(0xFF808080u));
    }
};

HWND BenchWindow() { return reinterpret_cast<HWND>(0x5151); }

void BM_AntsTick(benchmark::State& state, double zoom, uint64_t expected) {
    Scene s;
    CDidudSelect* select = s.ok ? s.doc.ActiveSelect() : nullptr;
    if (select == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    CAnts<CImageTile8>& ants = select->ants;
    ants.segments.clear();
    for (int i = 0; i < 250; ++i) {
        const int x0 = (i % 25) * 150, y0 = (i / 25) * 150;
        for (int k = 0; k < 100; ++k) {
            ants.segments.push_back({x0 + k, y0, false});
            ants.segments.push_back({x0 + k, y0 + 100, false});
            ants.segments.push_back({x0, y0 + k, true});
            ants.segments.push_back({x0 + 100, y0 + k, true});
        }
    }
    ants.width = 4000;
    ants.height = 3000;
    s.view.info->zoom = zoom;
    s.view.SetViewAt(0, 0, 40, 40);
    s.view.ants->OnAnts(BenchWindow(), 3, 0, 0, false, false);
    if (!VerifyChecksum(state, Checksum(*s.view.ViewCache()), expected)) return;
    int phase = 0;
    for (auto _ : state) {
        s.view.ants->OnAnts(BenchWindow(), phase++, 0, 0, false, false);
        benchmark::ClobberMemory();
    }
    state.counters["pieces"] = static_cast<double>(ants.segments.size());
}

void BM_GridAndRulers(benchmark::State& state, uint64_t expected) {
    Scene s;
    if (!s.ok) {
        state.SkipWithError("no document");
        return;
    }
    s.view.info->zoom = 8.0;
    s.view.cz = 8.0;
    s.view.SetViewAt(100, 100, 0, 0);
    s.view.images.overlayOriginX = s.view.images.overlayOriginY = -800.0;
    CImage32 piece(kWindowW, kWindowH);
    const NRECT clip(0, 0, kWindowW, kWindowH);
    auto run = [&] {
        piece.Fill(Bpp32(0xFF808080u));
        s.view.aux->DrawGrid(&piece, &clip);
        s.view.DrawRulerAll();
    };
    run();
    if (!VerifyChecksum(state, Checksum(*s.view.Window(), Checksum(piece)), expected)) return;
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(BM_AntsTick, z1, 1.0, 0xf6ee4e77e5d474e3ull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AntsTick, z8, 8.0, 0x6a18366b127cfd03ull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GridAndRulers, z8, 0x573d6dc5e9c8c2deull)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
