// The navigator on the reference page B4@600.
//
// Navi/Draw/320 and /600: the reduced rendering resampled into the preview of a 320 x 320 and a 600 x 600
// navigator (225 x 320 averaged, 423 x 600 stretched by the nearest pixel: both sides of the switch at
// 102,400 pixels). Goal: within 8 ms.
// Navi/DragMove/fastpan:{1,0}: one move of a left drag on the 320 x 320 navigator, the pointer stepping two
// navigator pixels down and right: the pan of a 1280 x 800 document window at 50 % and the navigator's own
// redraw. With the fast-pan image (as the dispatcher drags) and, for comparison, with full redraws.
// The page is built at a quarter in the test command's smoke run, which has checksums of its own.
// Gates: the preview images and, after a fixed drag of 24 moves, the document window and the navigator,
// against their recorded FNV-1a checksums.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/undo/undo.h"
#include "input/event.h"
#include "input/tablet.h"
#include "tests/support/b4_page.h"
#include "ui/panels/navi_view.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr int kNaviWindowW = 1280, kNaviWindowH = 800;
constexpr int kNaviDragMoves = 24;

fixture::CB4Page& NaviPage() {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.derived = true;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    return *page;
}

// The document window, its dispatcher and a navigator of side n laid out on the page.
struct NaviBenchWorld {
    explicit NaviBenchWorld(int n) {
        CDidudEngine& doc = NaviPage().Doc();
        doc.system->multiThread = true;
        cview.Initialize(&doc);
        cview.ResizeView(kNaviWindowW, kNaviWindowH);
        cview.info->SetZoom(0.5);
        cview.SetViewCenter(2000, 3000);
        cview.info->AlignView();
        event.Initialize(&cview, &tool, &undo, &control, &tablet);
        navi.OnResize(&cview, n, n, false);
    }
    CDidudView cview;
    CDidudTool tool;
    CDidudUndo undo;
    CDidudControl control;
    CTablet tablet;
    CDidudEvent event;
    CDidudNaviView navi;
};

uint64_t NaviImageSum(const CImage32& image, uint64_t h = kChecksumSeed) {
    for (int y = 0; y < image.height; ++y)
        h = Checksum(image.PixelAddressNC(0, y), static_cast<size_t>(image.width) * 4, h);
    return h;
}

// Recorded on this program's build: the full page, and the quarter page of the test command's smoke run.
constexpr uint64_t kNaviPreview320[2] = {0x927b665b4b7168f3ull, 0x397fd7f48c79a325ull};
constexpr uint64_t kNaviPreview600[2] = {0x3c0d131e8ed0cefbull, 0x824d93865b3a1c1aull};
constexpr uint64_t kNaviDragFast[2] = {0x23c5885632f4ef44ull, 0xb55cc99c94986c02ull};
constexpr uint64_t kNaviDragFull[2] = {0x8121348fc5123648ull, 0x59551af73ab8e089ull};

void BM_NaviDraw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NaviBenchWorld w(n);
    CDidudEngine& doc = NaviPage().Doc();
    CDidudNaviView::Draw(doc.preview.get(), doc.previewSmall.get(), false);
    if (!VerifyChecksum(state, NaviImageSum(*doc.preview), (n == 320 ? kNaviPreview320 : kNaviPreview600)[BenchSmoke() ? 1 : 0])) return;
    for (auto _ : state) {
        CDidudNaviView::Draw(doc.preview.get(), doc.previewSmall.get(), false);
        benchmark::DoNotOptimize(doc.preview->PixelAddressNC(0, 0));
    }
    state.counters["preview_px"] = static_cast<double>(doc.preview->width) * doc.preview->height;
}

void NaviDragStep(NaviBenchWorld& w, int step) {
    const int k = step % (2 * kNaviDragMoves);
    const int along = k < kNaviDragMoves ? k : 2 * kNaviDragMoves - 1 - k;
    w.navi.OnMouseMove(nullptr, nullptr, &w.event, 100 + 2 * along, 120 + 2 * along, 1);
}

void BM_NaviDragMove(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    NaviBenchWorld w(320);
    w.cview.fastPan.enabled = fast;
    w.navi.OnMouseDown(nullptr, nullptr, &w.event, 100, 120, 1);
    for (int step = 1; step < kNaviDragMoves; ++step) NaviDragStep(w, step);
    const uint64_t sum = NaviImageSum(w.navi.view, NaviImageSum(*w.cview.Window()));
    if (!VerifyChecksum(state, sum, (fast ? kNaviDragFast : kNaviDragFull)[BenchSmoke() ? 1 : 0])) return;
    int step = kNaviDragMoves;
    for (auto _ : state) {
        NaviDragStep(w, step++);
        benchmark::DoNotOptimize(w.cview.Window()->PixelAddressNC(0, 0));
    }
    w.navi.OnMouseUp(nullptr, nullptr, &w.event, 0, 0, 1);
}

}  // namespace

BENCHMARK(BM_NaviDraw)->Name("Navi/Draw")->Arg(320)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaviDragMove)->Name("Navi/DragMove")->ArgName("fastpan")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace vuvo

BENCHMARK_MAIN();
