// The developer bench's groups run headless, with the window's constants (5000 x 5000 images, ten passes,
// fifty discs of radius 500, a 3000 x 3000 stroke canvas): one entry per group, one iteration each. The
// counters are the group's own result lines, in milliseconds of NTick; the entry's time is the whole group.
//
// Gates (STYLE 5): the group's labels come out in their order, and what its variants drew agrees: the
// production 8-bit disc, its threaded form and the bench's row-by-row disc give the same image, as do the
// threaded and single-threaded 32-bit and 1-bit discs, the threaded and plain rotations, the tiled and plain
// lines, a pixel-by-pixel fill and a whole-image fill; each stroke test paints something.
// The memory group ("DevBench/Memory", capped at the available memory less a margin) is registered only
// outside the smoke mode, so CI never runs it.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_smoke.h"
#include "engine/tool/didud_tool.h"
#include "platform/memory_status.h"
#include "ui/devtools/bench_groups.h"
#include "ui/devtools/bench_timing.h"
#include "ui/devtools/dev_memory.h"

namespace vuvo {
namespace {

TDevBenchSize BenchGroupSize() { return BenchSmoke() ? TDevBenchSize::Quick() : TDevBenchSize(); }

struct TBenchGroupRun {
    std::vector<std::string> lines;
    std::map<std::string, uint64_t> drawn;
};

// Pairs of steps whose images must agree (true) or differ (false).
struct TBenchGroupPair {
    const char* a;
    const char* b;
    bool equal;
};

// Every one of the nine stroke tests left its canvas other than a blank one.
bool StrokesPainted(const TBenchGroupRun& run) {
    const int side = BenchGroupSize().strokeSide;
    CImageTile32 blank32;
    blank32.Resize(side, side);
    CImageTile1 blank1;
    blank1.Resize(side, side);
    const uint64_t blank[2] = {DevBenchDigest(blank32), DevBenchDigest(blank1)};
    for (const auto& [label, digest] : run.drawn)
        if (digest == blank[label.find("1bpp") != std::string::npos ? 1 : 0]) return false;
    return run.drawn.size() == 9;
}

void BM_DevBenchGroup(benchmark::State& state, std::function<void(TDevBenchSink&)> group, size_t lines,
                      std::vector<TBenchGroupPair> pairs, bool strokes) {
    for (auto _ : state) {
        TBenchGroupRun run;
        TDevBenchSink sink;
        sink.line = [&](const std::string& s) { run.lines.push_back(s); };
        sink.drawn = [&](const std::string& label, uint64_t digest) { run.drawn[label] = digest; };
        group(sink);
        state.PauseTiming();
        if (run.lines.size() != lines) {
            state.SkipWithError("the group printed another number of lines");
            break;
        }
        for (const TBenchGroupPair& p : pairs) {
            if (!run.drawn.count(p.a) || !run.drawn.count(p.b) || (run.drawn[p.a] == run.drawn[p.b]) != p.equal) {
                state.SkipWithError((std::string(p.a) + (p.equal ? " differs from " : " equals ") + p.b).c_str());
                break;
            }
        }
        if (strokes && !StrokesPainted(run)) {
            state.SkipWithError("a stroke test left its canvas blank");
            break;
        }
        for (const std::string& line : run.lines) {
            const size_t colon = line.rfind(": ");
            if (colon == std::string::npos || !line.ends_with(" ms")) continue;
            state.counters[line.substr(0, colon)] = std::stod(line.substr(colon + 2));
        }
        state.ResumeTiming();
    }
}

void Register() {
    const TDevBenchSize size = BenchGroupSize();
    const auto add = [&](const char* name, void (*group)(TDevBenchSink&, const TDevBenchSize&), size_t lines,
                         std::vector<TBenchGroupPair> pairs) {
        benchmark::RegisterBenchmark(name, [=](benchmark::State& s) {
            BM_DevBenchGroup(s, [=](TDevBenchSink& sink) { group(sink, size); }, lines, pairs, false);
        })->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    add("DevBench/Fill1", DevBenchFill1, 2, {{"Fill Once: ", "Fill Pixels: ", true}});
    add("DevBench/Fill8", DevBenchFill8, 2, {{"Fill Once: ", "Fill Pixels: ", true}});
    add("DevBench/Mipmap", DevBenchMipmap, 5, {{"Mipmap 32: ", "Mipmap 32 (Part): ", true},
                                               {"Mipmap 8: ", "Mipmap 8 (Part): ", true}});
    add("DevBench/Circle", DevBenchCircle, 19,
        {{"Circle 8: ", "Circle 8 (Test): ", true},
         {"Circle 8: ", "Circle 8 (MT): ", true},
         {"Circle 8 (Abo): ", "Circle 8 (Test/Abo): ", true},
         {"Circle 32 (AB): ", "Circle 32 (AB/MT): ", true},
         {"Circle 1: ", "Circle 1 (MT): ", true},
         {"Circle 8: ", "Circle 8 (Fast): ", false}});
    add("DevBench/Rot", DevBenchRot, 3, {{"Rot: ", "Rot MT: ", true}, {"Rot: ", "Rot (NA): ", false}});
    add("DevBench/Alloc", DevBenchAlloc, 4, {{"Alloc T: ", "Alloc T (NC): ", true}});
    add("DevBench/Line", static_cast<void (*)(TDevBenchSink&, const TDevBenchSize&)>(DevBenchLine), 4,
        {{"Line T: ", "Line P: ", true}});
    benchmark::RegisterBenchmark("DevBench/Stroke", [=](benchmark::State& s) {
        // The facade's dispatcher draws with the application's tool: the brush, as at start-up.
        DidudTool() = CDidudTool{};
        BM_DevBenchGroup(s, [=](TDevBenchSink& sink) { DevBenchStroke(sink, nullptr, size); }, 14, {}, true);
    })->Iterations(1)->Unit(benchmark::kMillisecond);
    if (!BenchSmoke()) {
        benchmark::RegisterBenchmark("DevBench/Memory", [](benchmark::State& s) {
            BM_DevBenchGroup(s, [](TDevBenchSink& sink) { DevBenchMemory(sink, AllocationCap(), DevHeap::System()); },
                             6, {}, false);
        })->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

const int registered = (Register(), 0);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
