// The panel views on their hot paths.
//
// LayerList/UpdateView/mag{1,2}: one rendering of a 300 x 800 layer list over 1024 layers (51 groups of ten
// nested folders, each folder holding a 32-bit layer, plus 4 root layers), every folder open, during a row
// drag with the pointer over a row (hover, drop marker and active-row wash drawn). Goal: under 16 ms.
// LayerList/MoveHitTests/mag{1,2}: what one pointer move of that drag costs besides the repaint: the move
// handler (hover and visibility drag), CurrentRegion and InsertPos with CanInsert, as the host asks them to
// pick its cursor. The pointer runs down and up the list in 64 steps. Goal: under 1 ms.
// Palette/HueDragStep: one hue-drag move of the bar picker over a 256 x 256 square (the square re-rendered
// for the new hue) and the composition of the picker's image. Goal: 2 ms.
// Palette/RingResize/300: the ring picker laid out for a 300 x 300 box (ring mask, ring colours, square).
// Goal: 2 ms.
// Gates: the list's image and the hit-test answers of the 64 steps, the picker's image after a fixed drag,
// and the ring and picker images, each against its recorded FNV-1a checksum (text drawn with IPA P Gothic
// through FreeType, as bench_text records it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/settings/ui_helpers.h"
#include "engine/snap/align.h"
#include "ui/panels/color_palette.h"
#include "ui/panels/layer_list_view.h"
#include "view/view.h"

namespace vuvo {
namespace {

constexpr int kListW = 300, kListH = 800;
constexpr int kMoveSteps = 64;

// The document of the list entries, built once.
struct BenchLayerDocument {
    BenchLayerDocument() {
        doc.Initialize(1000, 700);
        cview.Initialize(&doc);
        for (int k = 0; k < 4; ++k) Put(kLayer32, -1, k);
        int serial = 4;
        for (int group = 0; group < 51; ++group) {
            // Bottom up: L10, F10, L9, F9, ..., L1, F1; L_k and F_{k+1} lie in F_k.
            std::vector<int32_t> folders(11, -1);
            const int32_t firstId = doc.NextLayerID();
            for (int k = 1; k <= 10; ++k) folders[static_cast<size_t>(k)] = firstId + 2 * (10 - k) + 1;
            for (int k = 10; k >= 1; --k) {
                Put(kLayer32, folders[static_cast<size_t>(k)], serial++);
                Put(kLayerFolder, k > 1 ? folders[static_cast<size_t>(k - 1)] : -1, serial++);
            }
        }
        doc.SetActive(doc.layers.count - 3);
    }
    void Put(int32_t type, int32_t parentId, int serial) {
        auto layer = std::make_unique<CDidudLayer>();
        layer->Initialize(doc.width, doc.height);
        layer->type = type;
        layer->id = doc.NextLayerID();
        layer->parentId = parentId;
        layer->name = u"Layer " + std::u16string(1, static_cast<char16_t>(u'A' + serial % 26)) +
                      std::u16string(1, static_cast<char16_t>(u'0' + serial % 10));
        layer->alpha = static_cast<uint8_t>(serial % 5 == 0 ? 128 : 255);
        layer->clipping = serial % 7 == 3;
        CDidudLayer* raw = layer.get();
        doc.InsertLayerAt(doc.layers.count, std::move(layer));
        raw->ResizeThumb();
        for (int y = 0; y < raw->thumb32.height; ++y)
            for (int x = 0; x < raw->thumb32.width; ++x)
                raw->thumb32.PixelSetNC(x, y, TBpp32{0xFF000000u | static_cast<uint32_t>((x * 7 + y * 5 + serial) * 0x010203)});
    }

    CDidudAlign align;
    CDidudSystem system;
    CDidudEngine doc{&align, &system};
    CDidudView cview;
};

BenchLayerDocument& LayerDocument() {
    static BenchLayerDocument d;
    return d;
}

// A list in a row drag of a layer (row 3) or a folder (row 2, with its eight nested folders), the pointer
// now over the middle third of row 9 (the layer) or row 0 (the folder: its own member rows forbid a drop).
std::unique_ptr<CDidudViewLayer> DraggingList(double mag, bool folder) {
    SetUIMag(mag);
    BenchLayerDocument& d = LayerDocument();
    auto list = std::make_unique<CDidudViewLayer>();
    list->Initialize(nullptr, 0);
    list->OnResize(nullptr, &d.cview, kListW, kListH);
    const int h = CDidudViewLayer::H();
    CDidudViewLayerEvent ev;
    const int pressY = (folder ? 2 : 3) * h + h / 2;
    list->OnMouseMove(&d.cview, 200, pressY, TShiftState());
    list->OnMouseDown(nullptr, &d.cview, 200, pressY, kLayerButtonLeft, TShiftState(), &ev);
    list->OnMouseMove(&d.cview, 200, (folder ? 0 : 9) * h + h / 2, TShiftState());
    return list;
}

int64_t BenchMoveY(int step) {
    const int k = step % (2 * kMoveSteps);
    const int down = k < kMoveSteps ? k : 2 * kMoveSteps - 1 - k;
    return 4 + down * (kListH - 8) / (kMoveSteps - 1);
}

// One move's hit tests; answers what the host would act on, folded into one number.
int64_t BenchMoveHitTests(CDidudViewLayer& list, CDidudView* cview, int step) {
    const int y = static_cast<int>(BenchMoveY(step));
    const int x = 10 + (step * 37) % (kListW - 20);
    const int flags = list.OnMouseMove(cview, x, y, TShiftState());
    const int region = list.CurrentRegion(cview);
    bool into = false;
    const int pos = list.InsertPos(cview, &into);
    bool forbidden = true;
    bool allowed = false;
    if (pos >= 0) {
        const bool insertable = list.CanInsert(cview, list.AbsIndex(cview, pos), list.dragSource, &forbidden);
        allowed = (into || insertable) && !forbidden;
    }
    return ((((int64_t{flags} * 8 + region + 1) * 2048 + pos + 1) * 2 + into) * 2 + allowed) * 2048 + list.hoverPos + 1;
}

// Recorded on this program's build with IPA P Gothic 003.03 on FreeType 2.12.1.
// By what is dragged (layer, folder), then magnification.
constexpr uint64_t kListImage[2][2] = {{0xcab94658293ea1a4ull, 0x1688ad5657a10a53ull}, {0xb31a9fb4767216e3ull, 0x480aec687e86f631ull}};
constexpr uint64_t kListHits[2][2] = {{0xc46d6372ec4a2f59ull, 0x9ae5f8c926a5e45dull}, {0x0c6f916eddf9f359ull, 0x3f6e73026ee78f8dull}};

void BM_LayerListUpdateView(benchmark::State& state) {
    const int magIndex = static_cast<int>(state.range(0)) - 1;
    auto list = DraggingList(magIndex + 1.0, state.range(1) != 0);
    CDidudView* cview = &LayerDocument().cview;
    list->UpdateView(nullptr, cview);
    if (!list->dropShown) state.SkipWithError("no drop marker shown");
    if (!VerifyChecksum(state, Checksum(list->view), kListImage[state.range(1)][magIndex])) return;
    for (auto _ : state) {
        list->UpdateView(nullptr, cview);
        benchmark::DoNotOptimize(list->view.PixelAddressNC(0, 0));
    }
    SetUIMag(1.0);
}

void BM_LayerListMoveHitTests(benchmark::State& state) {
    const int magIndex = static_cast<int>(state.range(0)) - 1;
    auto list = DraggingList(magIndex + 1.0, state.range(1) != 0);
    CDidudView* cview = &LayerDocument().cview;
    std::vector<int64_t> answers;
    for (int step = 0; step < 2 * kMoveSteps; ++step) answers.push_back(BenchMoveHitTests(*list, cview, step));
    if (!VerifyChecksum(state, Checksum(answers), kListHits[state.range(1)][magIndex])) return;
    int step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BenchMoveHitTests(*list, cview, step++));
    SetUIMag(1.0);
}

constexpr uint64_t kHueDrag = 0x798ed81342c338e7ull;
constexpr uint64_t kRing = 0xa284ee801216db8dull;

// A bar picker whose square is 256 x 256, in a hue drag.
std::unique_ptr<CColorPalette> HueDraggingPalette() {
    auto palette = std::make_unique<CColorPalette>();
    palette->SetType(kPaletteBar);
    palette->Initialize();
    palette->OnResize(256 + 24, 256);
    palette->OnMouseDown(256 + 10, 40, 1);
    return palette;
}

void BenchHueStep(CColorPalette& palette, int step) {
    palette.OnMouseMove(256 + 10, (step * 29) % 256, 1);
    palette.UpdateView(TBpp32{0xFFF0F0F0u});
}

void BM_PaletteHueDragStep(benchmark::State& state) {
    auto palette = HueDraggingPalette();
    for (int step = 0; step < 16; ++step) BenchHueStep(*palette, step);
    const uint64_t sum = Checksum(palette->view, Checksum(palette->square));
    if (!VerifyChecksum(state, sum ^ palette->GetColor().c, kHueDrag)) return;
    int step = 0;
    for (auto _ : state) {
        BenchHueStep(*palette, step++);
        benchmark::DoNotOptimize(palette->view.PixelAddressNC(0, 0));
    }
}

void BM_PaletteRingResize(benchmark::State& state) {
    const int d = static_cast<int>(state.range(0));
    CColorPalette palette;
    palette.SetType(kPaletteRing);
    palette.Initialize();
    palette.OnResize(d, d);
    palette.UpdateView(TBpp32{0xFFF0F0F0u});
    if (!VerifyChecksum(state, Checksum(palette.view, Checksum(palette.ring)), kRing)) return;
    for (auto _ : state) {
        palette.OnResize(d, d);
        benchmark::DoNotOptimize(palette.ring.PixelAddressNC(0, 0));
    }
}

BENCHMARK(BM_LayerListUpdateView)->Name("LayerList/UpdateView")->ArgNames({"mag", "folder"})
    ->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerListMoveHitTests)->Name("LayerList/MoveHitTests")->ArgNames({"mag", "folder"})
    ->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteHueDragStep)->Name("Palette/HueDragStep")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteRingResize)->Name("Palette/RingResize")->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo


BENCHMARK_MAIN();
