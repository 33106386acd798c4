// Auto-save of the reference page B4@600 (50 raster layers in 5 folders) through the main window, as the
// ant timer runs it: one pass from its beginning to the finished packed copy and its backup.
//
// AutoSave/Pass/B4: counters longest_tick_ms (the longest tick of the pass), longest_step_ms (its longest
// layer step), final_tick_ms (the tick that writes the description and the path record), merge_tick_ms
// (the next one: the packed copy and the backup), ticks, and budget_ms = 100 + longest_step_ms. Goal: longest_tick_ms <= budget_ms.
// Gate: the packed copy opens and composes to the page's canvas.
//
// Run: build/release/bench/bench_auto_save. PIMOLA_BENCH_SMOKE=1 uses a quarter-size page; AUTOSAVE_BENCH_LOG=1
// prints the pass's debug-log lines (each tick's steps with their milliseconds).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_page.h"
#include "bench/bench_windows.h"
#include "core/files/native_path.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/clock.h"
#include "tests/support/b4_page.h"
#include "toolkit/memo.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/child_form.h"
#include "ui/main/files/auto_save.h"
#include "ui/main/main_form.h"
#include "ui/main/startup/startup.h"
#include "ui/main/window_table.h"

namespace vuvo {
namespace {

using AutoSaveBenchClock = std::chrono::steady_clock;

// The real clock moved on by a minute whenever the bench needs a pass to be due.
uint64_t gAutoSaveBenchOffset = 0;
uint64_t AutoSaveBenchTick() {
    const auto now = AutoSaveBenchClock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           gAutoSaveBenchOffset;
}

struct AutoSaveBenchWindows {
    AutoSaveBenchWindows() {
        setenv("PIMOLA_CONFIG_DIR", (BenchFolder() + "config/").c_str(), 1);
        InstallProgramServices();
        {
            // The page goes through its own file into the window, so that one copy is in memory.
            fixture::CB4Page page;
            expected = CompositeChecksum(page.Doc());
            CPMISaveInfo info;
            ok = SavePMPProject(&page.Doc(), WidePath(BenchFolder() + "page.pmp"), info);
        }
        Application->CreateForm(main);
        log = BindWindow(new TFormDebugLog(Application));
        log->Show();
        child = CreateDocument(64, 64, 600, 2, false, TBpp32{0xFFFFFFFFu}, -1);
        CPMIOpenInfo info;
        ok = ok && OpenPMPProject(child->Engine(), WidePath(BenchFolder() + "page.pmp"), nullptr, &info, nullptr);
        child->Engine()->name = WidePath(BenchFolder() + "page.pmp");
        QCoreApplication::processEvents();
    }
    ~AutoSaveBenchWindows() {
        delete child;
        delete log;
        delete main;
    }
    TMainForm* main = nullptr;
    TMDIChild* child = nullptr;
    TFormDebugLog* log = nullptr;
    uint64_t expected = 0;
    bool ok = false;
};
std::unique_ptr<AutoSaveBenchWindows> gAutoSaveWindows;

// The step times of the debug log's step lines ("index : ms [ms], ...").
uint64_t AutoSaveBenchLongestStep(TFormDebugLog& log) {
    uint64_t longest = 0;
    for (int i = 0; i < log.Memo->Lines()->Count(); ++i) {
        const std::string line = unicode_to_utf8(log.Memo->Lines()->Strings(i));
        if (line.find(" [ms], ") == std::string::npos) continue;
        for (size_t at = line.find(" : "); at != std::string::npos; at = line.find(" : ", at + 1))
            longest = std::max<uint64_t>(longest, std::stoull(line.substr(at + 3)));
    }
    return longest;
}

void BM_AutoSavePass(benchmark::State& state) {
    if (!gAutoSaveWindows) gAutoSaveWindows = std::make_unique<AutoSaveBenchWindows>();
    AutoSaveBenchWindows& w = *gAutoSaveWindows;
    if (!w.ok) {
        state.SkipWithError("the page could not be saved or opened");
        return;
    }
    SetTickSourceForTesting(&AutoSaveBenchTick);
    TMDIChild& child = *w.child;
    double longestTick = 0, finalTick = 0, mergeTick = 0, longestStep = 0;
    int ticks = 0;
    for (auto _ : state) {
        w.log->Memo->Lines()->Clear();
        child.Undo.PushUndoLayerMove(0, 1, 1, "move");
        child.Engine()->edited = true;
        child.fileState.AutoSaveState.NeedProcess(child.Engine(), &child.Undo);  // the minute starts
        gAutoSaveBenchOffset += 70000;
        w.main->StatusBar()->Panels(0)->SetText(u"");
        ticks = 0;
        for (int i = 0; i < 10000; ++i) {
            const auto t0 = AutoSaveBenchClock::now();
            w.main->autoSave->AutoSave(&child);
            const double ms = std::chrono::duration<double, std::milli>(AutoSaveBenchClock::now() - t0).count();
            ++ticks;
            longestTick = std::max(longestTick, ms);
            if (w.main->StatusBar()->Panels(0)->Text() == UnicodeString(w.main->Str(51))) {
                finalTick = ms;
                // The next tick packs the copy and backs it up.
                const auto t1 = AutoSaveBenchClock::now();
                w.main->autoSave->AutoSave(&child);
                mergeTick = std::chrono::duration<double, std::milli>(AutoSaveBenchClock::now() - t1).count();
                longestTick = std::max(longestTick, mergeTick);
                ++ticks;
                break;
            }
        }
        longestStep = static_cast<double>(AutoSaveBenchLongestStep(*w.log));
        if (std::getenv("AUTOSAVE_BENCH_LOG"))
            for (int i = 0; i < w.log->Memo->Lines()->Count(); ++i)
                std::fprintf(stderr, "%s\n", unicode_to_utf8(w.log->Memo->Lines()->Strings(i)).c_str());
    }
    SetTickSourceForTesting(nullptr);
    if (finalTick == 0) {
        state.SkipWithError("the pass did not finish");
        return;
    }
    const std::filesystem::path copy =
        std::filesystem::path(unicode_to_utf8(w.main->autoSave->AutoSaveFolder)) / child.fileState.AutoSaveId / "auto_save.pmp";
    CDidudEngine back(child.Engine()->align, child.Engine()->system);
    CPMIOpenInfo info;
    if (!OpenPMPProject(&back, WidePath(copy.string()), nullptr, &info, nullptr) ||
        CompositeChecksum(back) != w.expected) {
        state.SkipWithError("the auto-saved copy does not give the page back");
        return;
    }
    state.counters["longest_tick_ms"] = longestTick;
    state.counters["longest_step_ms"] = longestStep;
    state.counters["final_tick_ms"] = finalTick;
    state.counters["merge_tick_ms"] = mergeTick;
    state.counters["budget_ms"] = 100.0 + longestStep;
    state.counters["ticks"] = ticks;
}

void AutoSaveBenchRegister() {
    benchmark::RegisterBenchmark("AutoSave/Pass/B4", BM_AutoSavePass)->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.setUp = vuvo::AutoSaveBenchRegister,
                                               .tearDown = [] { vuvo::gAutoSaveWindows.reset(); }});
}
