// Opening the reference page B4@600 (a native ".pmp") through the main window's opener, against the bare
// reader that bench_pmp times, in the same run: the opener's part is the window, the view's first draw, the
// recent lists and the bookkeeping around the read.
//
// Entries (3 runs each, timed by hand): OpenProject/Bare (OpenPMPProject into a new engine) and
// OpenProject/Window (TMainForm::OpenProject, a new document window included). Counters: s_median, and on
// the window's road x_bare = its median over the bare road's (target at most 1.1). Gates: both documents
// compose to the page's checksum; the window's road makes exactly one window named by the path.
//
// Run: build/release/bench/bench_open_project. PIMOLA_BENCH_SMOKE=1 uses a quarter-size page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_page.h"
#include "bench/bench_windows.h"
#include "core/files/native_path.h"
#include "engine/document/engine.h"
#include "fileformats/pmp/pmp_document.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/startup/startup.h"

namespace vuvo {
namespace {

constexpr int kOpenProjectRuns = 3;
double gOpenProjectBareMedian = 0.0;
TMainForm* gOpenProjectMain = nullptr;

std::u16string OpenProjectBenchPath() { return WidePath(BenchFolder() + "page.pmp"); }

double OpenProjectMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

const std::string& OpenProjectGate() {
    static const std::string error = []() -> std::string {
        CDidudEngine& page = ReferencePage().Doc();
        CPMISaveInfo info;
        info.stamp = false;
        if (!SavePMPProject(&page, OpenProjectBenchPath(), info)) return "save failed";
        const uint64_t expected = CompositeChecksum(page);
        CDidudEngine bare(page.align, page.system);
        CPMIOpenInfo open;
        if (!OpenPMPProject(&bare, OpenProjectBenchPath(), nullptr, &open, nullptr)) return "open failed: " + open.message;
        if (CompositeChecksum(bare) != expected) return "the bare open composes differently";
        gOpenProjectMain->files->Fonts();  // listed at start-up in the program, not per open
        if (!gOpenProjectMain->files->OpenProject(OpenProjectBenchPath(), true, false)) return "OpenProject failed";
        TMDIChild* child = ActiveChild();
        if (gOpenProjectMain->MDIChildCount() != 1 || !child || child->Engine()->name != OpenProjectBenchPath())
            return "OpenProject made no window of the path";
        if (CompositeChecksum(*child->Engine()) != expected) return "the window's document composes differently";
        delete child;
        return {};
    }();
    return error;
}

void BM_OpenProject(benchmark::State& state, bool window) {
    if (!OpenProjectGate().empty()) {
        state.SkipWithError(OpenProjectGate().c_str());
        return;
    }
    std::vector<double> times;
    double seconds = 0;
    for (auto _ : state) {
        if (window) {
            const bool ok = TimedRun(state, &seconds, [] {
                return gOpenProjectMain->files->OpenProject(OpenProjectBenchPath(), true, false);
            });
            TMDIChild* child = ActiveChild();
            if (!ok || !child || gOpenProjectMain->MDIChildCount() != 1) {
                state.SkipWithError("OpenProject failed");
                return;
            }
            delete child;
            QCoreApplication::processEvents();
        } else {
            CDidudEngine& page = ReferencePage().Doc();
            auto doc = std::make_unique<CDidudEngine>(page.align, page.system);
            CPMIOpenInfo info;
            const bool ok = TimedRun(state, &seconds, [&] {
                return OpenPMPProject(doc.get(), OpenProjectBenchPath(), nullptr, &info, nullptr);
            });
            if (!ok) {
                state.SkipWithError("open failed");
                return;
            }
        }
        times.push_back(seconds - std::accumulate(times.begin(), times.end(), 0.0));
    }
    const double median = OpenProjectMedian(times);
    state.counters["s_median"] = median;
    if (!window) gOpenProjectBareMedian = median;
    if (window && gOpenProjectBareMedian > 0) state.counters["x_bare"] = median / gOpenProjectBareMedian;
}

// The main window stays for the whole run; each open makes its document window.
void OpenProjectBenchSetUp() {
    InstallProgramServices();
    Application->CreateForm(gOpenProjectMain);
    gOpenProjectMain->Show();
    for (const bool window : {false, true}) {
        benchmark::RegisterBenchmark(window ? "OpenProject/Window" : "OpenProject/Bare",
                                     [window](benchmark::State& s) { BM_OpenProject(s, window); })
            ->Iterations(kOpenProjectRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::OpenProjectBenchSetUp,
                                               .tearDown = [] { delete vuvo::gOpenProjectMain; },
                                               .privateConfig = true});
}
