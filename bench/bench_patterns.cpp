// The pattern pane and the pattern fill, offscreen, inside a real main window with a full HD document window.
//
// Patterns/List200/Warm: listing a folder of 200 patterns (256 x 256 PNG screen tones) whose caches exist
// (goal: under 200 ms). Patterns/List200/Cold: the same with the caches made afresh (one decode serves both;
// report). The Noise forms list pictures of noise, which no codec compresses: the worst case of the decode.
// Patterns/Load4096/First: UpdateCurrentTexture of a 4096 x 4096 colour pattern (a screen tone): decode,
// tiled copy and levels (goal: under 500 ms); FirstNoise the same of noise, the decode's worst case.
// Patterns/Load4096/Again: the same path again (goal: under 1 us).
// Patterns/Preview/<zoom>/<kind>: UpdateChildTexture on the reference page "B4@600" in the 1920 x 1080 view
// at view zoom 1, 0.5, 0.25, with a 256 x 256 colour pattern: the draft step at angle 0 (goal: under 33 ms),
// the draft step at 30 degrees and the full-quality step (report); the draft step through a selection of a
// quarter of the view. Counters: fill_ms (the fresh copy of the layer and the fill into it) and redraw_ms.
// Patterns/Paste8: the fill of a full-page 8-bit layer of B4@600 with that pattern (report seconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/bench_files.h"
#include "bench/bench_smoke.h"
#include "bench/bench_stroke_page.h"
#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/selection/select.h"
#include "engine/tool/didud_tool.h"
#include "fileformats/png_codec.h"
#include "toolkit/checkbox.h"
#include "ui/brushes/brush_form.h"
#include "ui/brushes/brush_script_check.h"
#include "ui/brushes/texture_property_form.h"
#include "ui/main/window_table.h"
#include "view/draw/view_filter.h"
#include "view/view.h"

namespace vuvo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The smoke run lists and loads less (bench/bench_smoke.h).
int ListCount() { return BenchSmoke() ? 20 : 200; }
int LargeSide() { return BenchSmoke() ? 512 : 4096; }
int Runs(int n) { return BenchSmoke() ? 1 : n; }

struct TPatternBench {
    TFormBrush* brush = nullptr;
    TFormTextureProperty* dialog = nullptr;
};

TPatternBench& Windows2() {
    static TPatternBench windows = [] {
        BenchWindows();
        InstallBrushScriptCheck();
        TPatternBench w;
        w.brush = BindWindow(new TFormBrush(Application));
        w.dialog = BindWindow(new TFormTextureProperty(Application));
        DidudTool().SetBrushStamp();
        w.brush->ChangeMode();
        return w;
    }();
    return windows;
}

// A picture with detail everywhere, so that no tile is uniform and the codec has work.
CImage32 Noise(int w, int h, uint32_t seed) {
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.PixelSetNC(x, y, TBpp32{0xFF000000u | (seed >> 8)});
        }
    return image;
}

// A screen tone: black dots of a 6-pixel pitch on transparency, what most patterns are.
CImage32 Dots(int w, int h) {
    CImage32 image(w, h);
    image.Fill(TBpp32{0x00000000u});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x % 6 - 3, dy = y % 6 - 3;
            if (dx * dx + dy * dy <= 4) image.PixelSetNC(x, y, TBpp32{0xFF000000u});
        }
    return image;
}

// A pattern folder of n pictures of side x side (noise or dots), chosen in the combo; its index.
int MakeFolder(TPatternBench& w, const std::u16string& name, int n, int side, bool noise = true) {
    const std::u16string folder = w.brush->PatternRoot() + name + u"/";
    fs::create_directories(unicode_to_utf8(folder));
    const CImage32 image = noise ? Noise(side, side, 7) : Dots(side, side);
    for (int i = 0; i < n; ++i) {
        const std::u16string file = folder + u"p" + utf8_to_unicode(std::to_string(1000 + i)) + u".png";
        if (!fs::exists(unicode_to_utf8(file))) SavePng32(file, image, nullptr);
    }
    w.brush->CreateTextureFolder(name, true);
    w.brush->ListUpTextureFolder(false);
    for (int i = 0; i < static_cast<int>(w.brush->TextureFolders.size()); ++i)
        if (w.brush->TextureFolders[i] == name) return i;
    return -1;
}

void BM_List200(benchmark::State& state, bool cold, bool noise) {
    TPatternBench& w = Windows2();
    const int index = noise ? MakeFolder(w, u"bench200noise", ListCount(), 256)
                            : MakeFolder(w, u"bench200", ListCount(), 256, false);
    if (index < 0) {
        state.SkipWithError("the folder was not listed");
        return;
    }
    const std::string folder = unicode_to_utf8(w.brush->TextureFolder(index));
    w.brush->ListUpTexture(index);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (const char* kind : {"thumb", "loop"}) {
                fs::remove_all(folder + kind);
                fs::create_directories(folder + kind);
            }
            state.ResumeTiming();
        }
        w.brush->ListUpTexture(index);
    }
    if (static_cast<int>(w.brush->Textures.size()) != ListCount()) state.SkipWithError("not every pattern was listed");
}

void BM_Load4096(benchmark::State& state, bool again, bool noise) {
    TPatternBench& w = Windows2();
    const int index = noise ? MakeFolder(w, u"bench4096noise", 1, LargeSide())
                            : MakeFolder(w, u"bench4096", 1, LargeSide(), false);
    w.brush->ListUpTexture(index);
    w.brush->TextureView.SetActiveIndex(0);
    w.brush->UpdateCurrentTexture();
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            w.brush->PatternStore.Clear();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(w.brush->UpdateCurrentTexture());
    }
    if (w.brush->PatternStore.TextureBpp != 32 || w.brush->PatternStore.TextureTile32.width != LargeSide())
        state.SkipWithError("the pattern was not loaded");
    // The file's decode alone, what the load cannot go below.
    CImage32 decoded;
    const auto t0 = Clock::now();
    TFormBrush::OpenImage(&decoded, w.brush->Textures[0].path);
    state.counters["decode_ms"] = Ms(t0);
}

// The page in the document window at a zoom, the 256 x 256 pattern loaded; null when skipped.
TMDIChild* PageWithPattern(benchmark::State& state, TPatternBench& w, double zoom, bool layer8) {
    TMDIChild& child = *BenchWindows().child;
    CDidudEngine& doc = StrokeRoadPage().Doc();
    if (!layer8 && !StrokeRoadActivateLayer(state, doc)) return nullptr;
    child.View.Initialize(&doc);
    child.FormResize();
    child.View.info->SetZoom(zoom);
    child.View.UpdateView(child.Handle());
    const int index = MakeFolder(w, u"bench256", 1, 256);
    w.brush->ListUpTexture(index);
    w.brush->TextureView.SetActiveIndex(0);
    if (!w.brush->UpdateCurrentTexture()) {
        state.SkipWithError("the pattern was not loaded");
        return nullptr;
    }
    return &child;
}

void GiveBack(TMDIChild& child) {
    child.View.filter->WorkClear();
    child.View.Initialize(child.Engine());
    child.FormResize();
}

void BM_Preview(benchmark::State& state, double zoom, int degree, bool draft, bool selection) {
    TPatternBench& w = Windows2();
    TMDIChild* child = PageWithPattern(state, w, zoom, false);
    if (!child) return;
    // The page the view shows (the window's own document stays behind it).
    CDidudSelect& select = *child->View.engine->ActiveSelect();
    select.mask.Clear();
    if (selection) {
        // A quarter of the view, about its middle, in a mask of the page's size with its levels.
        const CDidudEngine& doc = *child->View.engine;
        if (select.mask.width != doc.width || select.mask.height != doc.height) select.Initialize(doc.width, doc.height);
        const NRECT shown = child->View.ShownClient();
        CFillInfo<TBpp8> fill;
        fill.color = TBpp8{255};
        const NRECT quarter(shown.x + shown.w / 4, shown.y + shown.h / 4, shown.w / 2, shown.h / 2);
        select.mask.Fill(&fill, quarter.x, quarter.y, quarter.w, quarter.h);
        select.OnUpdate(quarter.x, quarter.y, quarter.w, quarter.h);
        if (!select.mask.HasAnyTile()) state.SkipWithError("the selection was not made");
    }
    w.dialog->Degree = degree;
    w.dialog->ZoomPercent = 100;
    w.dialog->CheckBoxSelect->SetChecked(true);
    double total = 0, fill = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.brush->UpdateChildTexture(draft);
        total += Ms(t0);
        state.PauseTiming();
        const auto t1 = Clock::now();
        w.brush->DrawChildTexture(*child, draft);
        fill += Ms(t1);
        state.ResumeTiming();
        ++n;
    }
    // The step's parts: the fill into the view's fresh copy of the layer, and the view's redraw.
    if (!child->View.filter->work32.HasAnyTile()) state.SkipWithError("the preview drew nothing");
    state.counters["fill_ms"] = fill / n;
    state.counters["redraw_ms"] = (total - fill) / n;
    w.dialog->Degree = 0;
    select.mask.Clear();
    GiveBack(*child);
}

void BM_Paste8(benchmark::State& state) {
    TPatternBench& w = Windows2();
    CDidudEngine& doc = StrokeRoadPage().Doc();
    int slot = -1;
    CDidudLayer* layer = doc.AddLayer8(&slot, false);
    if (!layer) {
        state.SkipWithError("no 8-bit layer could be added");
        return;
    }
    TMDIChild* child = PageWithPattern(state, w, 0.25, true);
    if (!child) return;
    doc.ActiveSelect()->mask.Clear();
    for (auto _ : state) w.brush->FillTexture(*child, *w.dialog);
    state.counters["pixels"] = static_cast<double>(layer->Width()) * layer->Height();
    if (!layer->image8.HasAnyTile()) state.SkipWithError("the layer was not filled");
    GiveBack(*child);
}

void Register() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("Patterns/List200/Warm", BM_List200, false, false)->Iterations(Runs(5))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/List200/Cold", BM_List200, true, false)->Iterations(Runs(3))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/List200/WarmNoise", BM_List200, false, true)->Iterations(Runs(5))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/List200/ColdNoise", BM_List200, true, true)->Iterations(Runs(3))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/Load4096/First", BM_Load4096, false, false)->Iterations(Runs(3))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/Load4096/FirstNoise", BM_Load4096, false, true)->Iterations(Runs(3))->Unit(benchmark::kMillisecond);
    RegisterBenchmark("Patterns/Load4096/Again", BM_Load4096, true, false)->Unit(benchmark::kNanosecond);
    for (const double zoom : {1.0, 0.5, 0.25}) {
        const std::string z = zoom == 1.0 ? "1" : zoom == 0.5 ? "0.5" : "0.25";
        RegisterBenchmark(("Patterns/Preview/" + z + "/draft0").c_str(), BM_Preview, zoom, 0, true, false)
            ->Iterations(Runs(10))->Unit(benchmark::kMillisecond);
        RegisterBenchmark(("Patterns/Preview/" + z + "/draft30").c_str(), BM_Preview, zoom, 30, true, false)
            ->Iterations(Runs(5))->Unit(benchmark::kMillisecond);
        RegisterBenchmark(("Patterns/Preview/" + z + "/smooth0").c_str(), BM_Preview, zoom, 0, false, false)
            ->Iterations(Runs(5))->Unit(benchmark::kMillisecond);
        RegisterBenchmark(("Patterns/Preview/" + z + "/draft0_selection").c_str(), BM_Preview, zoom, 0, true, true)
            ->Iterations(Runs(10))->Unit(benchmark::kMillisecond);
    }
    RegisterBenchmark("Patterns/Paste8", BM_Paste8)->Iterations(Runs(2))->Unit(benchmark::kSecond);
}

void TearDown() {
    TPatternBench& w = Windows2();
    delete w.dialog;
    delete w.brush;
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::Register, .tearDown = vuvo::TearDown, .privateConfig = true});
}
