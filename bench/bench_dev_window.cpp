// The developer bench's groups timed through the bench window (its button handlers, the memo filled and,
// for the stroke group, painted as the lines come) and headless, in the same run, alternately: one entry
// per group, "DevWindow/<group>", with the window's constants (Quick sizes in the smoke mode). The view
// groups redraw the shared document window of bench_windows.h, the active one.
//
// Five rounds (one in the smoke mode), each road first in turn. Counters: window_ms and headless_ms, the
// least sum of the group's result-line milliseconds over the rounds (the load of a shared machine only
// ever adds), and x_headless = window_ms / headless_ms (goal: within 0.95 .. 1.05). Gates (STYLE 5): the window's memo holds
// the headless group's lines (labels in order, a stage line where the headless group has one), and every
// timed step drew the same image in the window as headless. The heap group is left out: it measures the
// machine's free memory, not a road that the window could slow down.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/bench_windows.h"
#include "core/text/text_encoding.h"
#include "engine/tool/didud_tool.h"
#include "toolkit/memo.h"
#include "toolkit/string_list.h"
#include "ui/devtools/bench_groups.h"
#include "ui/devtools/dev_bench_form.h"
#include "ui/main/child_form.h"

namespace vuvo {
namespace {

std::unique_ptr<TFormDevBench>& DevWindowBench() {
    static std::unique_ptr<TFormDevBench> bench;
    return bench;
}

TDevBenchSize DevWindowSize() { return BenchSmoke() ? TDevBenchSize::Quick() : TDevBenchSize(); }

struct TDevWindowRun {
    std::vector<std::string> lines;
    std::map<std::string, uint64_t> drawn;
};

// A line as both roads must print it: a result's label, "<stage>" for a stage line, other lines whole.
std::string DevWindowShape(const std::string& line) {
    static const std::regex result("^(.*: )-?[0-9]+ ms$"), stage("^[0-9]+,[0-9]+,[0-9]+$");
    std::smatch m;
    if (std::regex_match(line, m, result)) return m[1].str();
    return std::regex_match(line, stage) ? "<stage>" : line;
}

double DevWindowMs(const std::vector<std::string>& lines) {
    static const std::regex result("^.*: (-?[0-9]+) ms$");
    double ms = 0.0;
    std::smatch m;
    for (const std::string& line : lines)
        if (std::regex_match(line, m, result)) ms += std::stod(m[1].str());
    return ms;
}

struct TDevWindowGroup {
    void (TFormDevBench::*click)();
    std::function<void(TDevBenchSink&, const TDevBenchSize&)> headless;
};

TDevBenchDocument DevWindowDocument() {
    TMDIChild& child = *BenchWindows().child;
    return {child.Engine(), &child.View, child.Handle()};
}

void BM_DevWindowGroup(benchmark::State& state, const TDevWindowGroup& group) {
    TFormDevBench& bench = *DevWindowBench();
    const TDevBenchSize size = DevWindowSize();
    bench.size = size;
    // The stroke groups draw with the application's tool: the brush, as at start-up.
    DidudTool() = CDidudTool{};
    const int rounds = BenchSmoke() ? 1 : 5;
    for (auto _ : state) {
        double windowMs = 1e300, headlessMs = 1e300;
        for (int round = 0; round < rounds; ++round) {
            TDevWindowRun headless, window;
            TDevBenchSink sink;
            sink.line = [&](const std::string& s) { headless.lines.push_back(s); };
            sink.drawn = [&](const std::string& label, uint64_t digest) { headless.drawn[label] = digest; };
            bench.drawn = [&](const std::string& label, uint64_t digest) { window.drawn[label] = digest; };
            // Alternately first, so that neither road always meets the caches the other left.
            const auto runHeadless = [&] { group.headless(sink, size); };
            const auto runWindow = [&] { (bench.*group.click)(); };
            if (round % 2 == 0) {
                runHeadless();
                runWindow();
            } else {
                runWindow();
                runHeadless();
            }
            state.PauseTiming();
            TStrings& memo = *bench.Memo->Lines();
            for (int i = 0; i < memo.Count(); ++i) window.lines.push_back(unicode_to_utf8(memo.Strings(i)));
            std::vector<std::string> windowShapes, headlessShapes;
            for (const std::string& line : window.lines) windowShapes.push_back(DevWindowShape(line));
            for (const std::string& line : headless.lines) headlessShapes.push_back(DevWindowShape(line));
            if (windowShapes != headlessShapes) {
                state.SkipWithError("the window's memo differs from the headless group's lines");
                return;
            }
            if (window.drawn != headless.drawn) {
                state.SkipWithError("a step drew another image in the window than headless");
                return;
            }
            windowMs = std::min(windowMs, DevWindowMs(window.lines));
            headlessMs = std::min(headlessMs, DevWindowMs(headless.lines));
            state.ResumeTiming();
        }
        state.counters["window_ms"] = windowMs;
        state.counters["headless_ms"] = headlessMs;
        state.counters["x_headless"] = headlessMs > 0.0 ? windowMs / headlessMs : 1.0;
    }
    bench.drawn = nullptr;
}

void DevWindowSetUp() {
    BenchWindows();
    DevWindowBench() = std::make_unique<TFormDevBench>(nullptr);
    DevWindowBench()->Show();
    const auto add = [](const char* name, TDevWindowGroup group) {
        benchmark::RegisterBenchmark(name, [group](benchmark::State& s) { BM_DevWindowGroup(s, group); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    using B = TFormDevBench;
    add("DevWindow/Fill1", {&B::ButtonFillTest1Click, DevBenchFill1});
    add("DevWindow/Fill8", {&B::ButtonFillTest8Click, DevBenchFill8});
    add("DevWindow/Mipmap", {&B::ButtonMipmapClick, DevBenchMipmap});
    add("DevWindow/Circle", {&B::ButtonCircleClick, DevBenchCircle});
    add("DevWindow/Rot", {&B::ButtonRotClick, DevBenchRot});
    add("DevWindow/Alloc", {&B::ButtonAllocClick, DevBenchAlloc});
    add("DevWindow/Line", {&B::ButtonLineClick, static_cast<void (*)(TDevBenchSink&, const TDevBenchSize&)>(DevBenchLine)});
    add("DevWindow/Stroke", {&B::ButtonStrokeClick, [](TDevBenchSink& sink, const TDevBenchSize& size) {
                                 DevBenchStroke(sink, nullptr, size);
                             }});
    add("DevWindow/UpdateViewM", {&B::ButtonUVClick, [](TDevBenchSink& sink, const TDevBenchSize&) {
                                      DevBenchUpdateViewM(sink, DevWindowDocument());
                                  }});
    add("DevWindow/UpdateViewSC", {&B::ButtonUV2Click, [](TDevBenchSink& sink, const TDevBenchSize&) {
                                       DevBenchUpdateViewSC(sink, DevWindowDocument());
                                   }});
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    vuvo::TBenchMain how;
    how.setUp = vuvo::DevWindowSetUp;
    how.tearDown = [] { vuvo::DevWindowBench().reset(); };
    how.privateConfig = true;
    return vuvo::BenchWindowsMain(argc, argv, how);
}
