// Script brushes: the stamps per second of each built-in script at brush size 50 on a 4096 x 4096 32-bit
// layer (a 400-point wavy stroke drawn with one incremental Update per point, as the input handler drives
// it; stamps counted are those the engine offers the script), and the time to start a stroke: a new Lua
// state with its sandbox and interface, the script file read and run, the parameters copied (InitLua),
// which must stay under a tenth of a 120 Hz frame (0.83 ms). SetParam (the brush window's reading of a
// script's declarations, twelve loads) is timed beside it.
//
// Gate: the stroke must paint, and a second stroke with the same generator seed must leave the same
// checksum (the preview flag is set so that the scripts that seed from the clock keep the given seed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "brush/didud_brush.h"
#include "brush/script/script_host.h"
#include "core/text/text_encoding.h"
#include "platform/random.h"

namespace vuvo {
namespace {

constexpr int kSide = 4096;
constexpr int kPoints = 400;

const std::string& Folder() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/pimola_bench_script_XXXXXX";
        std::string d = mkdtemp(tmpl);
        for (const TBuiltinScript& s : BuiltinBrushScripts()) std::ofstream(d + "/" + s.file) << s.text;
        CBrushScript::SetRoot(DecodeUtf8(d + "/", false));
        return d;
    }();
    return dir;
}

struct Canvas {
    CImageTile32 layer, before, colour, work;
    CImageTile8 strokeA, strokeB;
    Canvas() {
        for (auto* t : {&layer, &before, &colour, &work}) t->Resize(kSide, kSide);
        for (auto* t : {&strokeA, &strokeB}) t->Resize(kSide, kSide);
    }
    void Clear() {
        for (auto* t : {&layer, &before, &colour, &work}) t->Clear();
        for (auto* t : {&strokeA, &strokeB}) t->Clear();
    }
};

// One stroke; answers the stamps offered to the script.
int64_t Stroke(Canvas& canvas, CBrushInfo& brush) {
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CDidudBrush engine;
    engine.SetType(btProgram);
    engine.ScriptHost().SetPreview(true);
    int64_t stamps = 0;
    engine.SetStampObserver([&stamps](const CDidudBrushParam&, double) { ++stamps; });
    CDidudBrushUpdateInfo info;
    info.width = brush.size;
    vuvo::srand(1234);
    for (int i = 0; i < kPoints; ++i) {
        TStrokePoint p;
        p.x = 200.0 + i * 9.0;
        p.y = 2048.0 + 300.0 * std::sin(i * 0.03);
        p.pressure = 0.5 + 0.5 * std::sin(i * 0.05);
        stroke.points.push_back(p);
        engine.Set32(&stroke, &canvas.layer, &canvas.before, &canvas.strokeA, &canvas.strokeB, &canvas.colour,
                     nullptr, &canvas.work);
        NRECT rect;
        engine.Update(&stroke, rect, info, true);
    }
    return stamps;
}

uint64_t LayerChecksum(const CImageTile32& layer) {
    uint64_t h = kChecksumSeed;
    const NRECT r = layer.AllocatedRect();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const TBpp32 c = layer.PixelGet(x, y);
            h = Checksum(&c, sizeof c, h);
        }
    return h;
}

CBrushInfo ScriptBrush(const char* file) {
    Folder();
    CBrushInfo brush;
    brush.SetType(btProgram);
    brush.scriptFile = DecodeUtf8(file, false);
    CBrushScript::SetParam(&brush, true);
    brush.size = 50;
    brush.storedSize = 50;
    return brush;
}

void BM_ScriptStamps(benchmark::State& state, const char* file) {
    CBrushInfo brush = ScriptBrush(file);
    Canvas canvas;
    Stroke(canvas, brush);
    const uint64_t first = LayerChecksum(canvas.layer);
    canvas.Clear();
    Stroke(canvas, brush);
    if (canvas.layer.AllocatedRect().IsNull() || LayerChecksum(canvas.layer) != first) {
        state.SkipWithError("the stroke painted nothing or differs between two runs of one seed");
        return;
    }
    int64_t stamps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.Clear();
        state.ResumeTiming();
        stamps += Stroke(canvas, brush);
    }
    state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
}

void BM_StartStroke(benchmark::State& state, const char* file) {
    CBrushInfo brush = ScriptBrush(file);
    CBrushStroke stroke;
    stroke.SetInfo(&brush);
    CDidudBrush engine;
    for (auto _ : state) {
        if (!engine.ScriptHost().InitLua(&stroke)) {
            state.SkipWithError(engine.ScriptHost().Error().c_str());
            return;
        }
    }
}

void BM_SetParam(benchmark::State& state, const char* file) {
    CBrushInfo brush = ScriptBrush(file);
    for (auto _ : state) benchmark::DoNotOptimize(CBrushScript::SetParam(&brush, true));
}

const char* const kScripts[] = {"bichu.bs",     "fluffy.bs",   "kakeami.bs",   "marker.bs", "osage.bs",
                                "polka-dot.bs", "symm_rot.bs", "symm_rot2.bs", "symm_x.bs", "thorn.bs"};

[[maybe_unused]] const bool registered = [] {
    for (const char* file : kScripts) {
        const std::string name(file);
        benchmark::RegisterBenchmark(("ScriptStamps/" + name).c_str(),
                                     [file](benchmark::State& s) { BM_ScriptStamps(s, file); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StartStroke/" + name).c_str(),
                                     [file](benchmark::State& s) { BM_StartStroke(s, file); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("SetParam/thorn.bs", [](benchmark::State& s) { BM_SetParam(s, "thorn.bs"); })
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
