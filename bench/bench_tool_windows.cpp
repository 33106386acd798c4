// The tool window and the option panel, offscreen inside the program's main window:
//   BM_OptionCopy           the 250 ms copy of every control into the current settings (target: under
//                           20 us, no allocation; "allocations" must stay 0);
//   BM_OptionCopyPattern    the same with the pattern stamp as the tool, whose copy also redraws the
//                           pattern preview from a 256 x 256 32-bit pattern (target: under 1 ms);
//   BM_SetActiveTool        a tool change with a B4@600 document open in a 1920 x 1080 window: the tool
//                           windows' refresh, the document's redraw left out (target: under 16 ms);
//   BM_LeaveSelectionPen    leaving the selection pen with a 10000 x 10000 selection whose every tile is
//                           allocated: the uniform tiles dropped and the outline rebuilt (reported; target
//                           100 ms).
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/bench_alloc_count.h"
#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/combobox.h"
#include "ui/main/windows.h"
#include "ui/toolwindows/tool_form.h"
#include "ui/toolwindows/tool_option_form.h"


namespace vuvo {
namespace {

struct TToolBenchWindows {
    TToolBenchWindows() {
        TBenchWindows& shared = BenchWindows();
        (void)shared;
        tools = BindWindow(new TFormToolbar(Application));
        options = BindWindow(new TFormControl(Application));
    }
    ~TToolBenchWindows() {
        delete options;
        delete tools;
    }
    TFormToolbar* tools = nullptr;
    TFormControl* options = nullptr;
};

std::unique_ptr<TToolBenchWindows>& ToolBenchSlot() {
    static std::unique_ptr<TToolBenchWindows> slot;
    return slot;
}
TToolBenchWindows& ToolBench() {
    if (!ToolBenchSlot()) ToolBenchSlot() = std::make_unique<TToolBenchWindows>();
    return *ToolBenchSlot();
}

void BM_OptionCopy(benchmark::State& state) {
    TToolBenchWindows& w = ToolBench();
    w.tools->SetActiveTool(0, false);
    w.options->UpdateTimer();
    const long before = gBenchNews.load();
    for (auto _ : state) w.options->UpdateTimer();
    const long allocations = gBenchNews.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("the copy allocated");
}

void BM_OptionCopyPattern(benchmark::State& state) {
    TToolBenchWindows& w = ToolBench();
    w.tools->SetActiveTool(3, false);
    CDidudControl* control = BenchWindows().main->DidudControl.get();
    CImage32 pattern(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) pattern.PixelSetNC(x, y, TBpp32{0x80000000u | static_cast<uint32_t>(x * 256 + y)});
    }
    w.options->ComboBoxStampMode->SetItemIndex(1);
    // The pattern the brush window's store keeps; the copy's pattern step redraws its preview.
    control->stampImage32 = &pattern;
    for (auto _ : state) w.options->UpdateTimer();
    control->stampImage32 = nullptr;
    w.tools->SetActiveTool(0, false);
}

void BM_SetActiveTool(benchmark::State& state) {
    TToolBenchWindows& w = ToolBench();
    TMDIChild* page = CreateDocument(BenchSmoke() ? 1517 : 6071, BenchSmoke() ? 2149 : 8598, 600, 2, true,
                                     TBpp32{0xFFFFFFFFu}, -1);
    if (!page) {
        state.SkipWithError("no B4 document");
        return;
    }
    page->SetBounds(0, 0, kBenchViewW + 19 + 16, kBenchViewH + 18 + 60);
    int i = 0;
    static constexpr int kCells[] = {0, 4, 12, 13, 16, 3, 1, 15};
    for (auto _ : state) w.tools->SetActiveTool(kCells[i++ & 7], false);
    delete page;
}

void BM_LeaveSelectionPen(benchmark::State& state) {
    TToolBenchWindows& w = ToolBench();
    const int side = BenchSmoke() ? 2000 : 10000;
    TMDIChild* doc = CreateDocument(side, side, 350, 2, true, TBpp32{0xFFFFFFFFu}, -1);
    if (!doc) {
        state.SkipWithError("no document");
        return;
    }
    CDidudSelect* select = doc->Engine()->ActiveSelect();
    for (auto _ : state) {
        state.PauseTiming();
        w.tools->SetActiveTool(0, false);
        // Every tile allocated and selected: the pen's work before it is left.
        for (int row = 0; row < select->mask.TilesY(); ++row) {
            for (int column = 0; column < select->mask.TilesX(); ++column) {
                if (CImage8* tile = select->mask.TileAlloc(column, row)) tile->Fill(TBpp8{255});
            }
        }
        w.tools->SetActiveTool(21, false);
        const bool allTiles = select->mask.Tile(0, 0) && select->mask.Tile(select->mask.TilesX() - 1, select->mask.TilesY() - 1);
        state.ResumeTiming();
        w.tools->SetActiveTool(0, false);
        if (!allTiles || select->mask.Tile(0, 0)) {
            state.SkipWithError("the selection's tiles were not allocated, or not dropped");
            break;
        }
    }
    delete doc;
}

void ToolBenchRegister() {
    benchmark::RegisterBenchmark("BM_OptionCopy", BM_OptionCopy);
    benchmark::RegisterBenchmark("BM_OptionCopyPattern", BM_OptionCopyPattern)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SetActiveTool", BM_SetActiveTool)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LeaveSelectionPen", BM_LeaveSelectionPen)->Unit(benchmark::kMillisecond)->Iterations(
        BenchSmoke() ? 1 : 5);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv,
                                  {.setUp = vuvo::ToolBenchRegister,
                                   .tearDown = [] { vuvo::ToolBenchSlot().reset(); },
                                   .privateConfig = true});
}
