// Saving the reference page B4@600 as ".pmp" through the document window's save road (TChildSave:
// the progress bracket, the view's images released for the write and rebuilt after it, the bookkeeping)
// against the bare writer that bench_pmp times (SavePMPProject), in the same run and on the same document.
//
// Counters: seconds per save (the best of the iterations), file_MB, and on the window's entry x_bare = its
// best over the bare writer's best (target at most 1.1). Gates: the window's road reports the save and the
// file it wrote opens back and composes like the page.
//
// Run: build/release/bench/bench_save_project. PIMOLA_BENCH_SMOKE=1 uses a quarter-size page.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_page.h"
#include "bench/bench_windows.h"
#include "core/files/native_path.h"
#include "engine/document/engine.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/support/b4_page.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/files/save_project.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

struct SaveBenchWhite final : ThumbnailRenderer {
    bool Render(CDidudEngine*, CImage32* dst) override {
        dst->Fill(Bpp32(0xFFFFFFFF));
        return true;
    }
};

// The main window and one document window holding the page's layers (moved in, not copied).
struct SaveBenchWindows {
    SaveBenchWindows() {
        Application->CreateForm(main);
        main->SetClientWidth(1700);
        main->SetClientHeight(1100);
        child = CreateDocument(64, 64, 600, 2, false, TBpp32{0xFFFFFFFFu}, -1);
        child->SetBounds(0, 0, 1600, 1000);
        CDidudEngine& page = ReferencePage().Doc();
        CDidudEngine* doc = child->Engine();
        doc->CopyProp(page);
        doc->AdoptLayers(page);
        doc->SetActive(0);
        child->View.Initialize(doc);
        child->FormResize();
        QCoreApplication::processEvents();
    }
    ~SaveBenchWindows() {
        delete child;
        delete main;
    }
    TMainForm* main = nullptr;
    TMDIChild* child = nullptr;
};
std::unique_ptr<SaveBenchWindows> gSaveBenchWindows;

SaveBenchWindows& Windows() {
    if (!gSaveBenchWindows) {
        InstallVectorObjectServices();
        static SaveBenchWhite white;
        ThumbnailRendererSlot::Install(&white);
        gSaveBenchWindows = std::make_unique<SaveBenchWindows>();
    }
    return *gSaveBenchWindows;
}

double gBareBest = 0.0;

double FileMB(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)) / 1e6; }

void BM_SaveBare(benchmark::State& state) {
    CDidudEngine* doc = Windows().child->Engine();
    const std::string path = BenchFolder() + "bare.pmp";
    double best = 1e30, total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CPMISaveInfo info;
        const bool ok = SavePMPProject(doc, WidePath(path), info);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        best = std::min(best, s);
        if (!ok) state.SkipWithError("save failed");
    }
    gBareBest = best;
    state.counters["best_s"] = best;
    state.counters["file_MB"] = FileMB(path);
}

void BM_SaveWindow(benchmark::State& state) {
    TMDIChild& child = *Windows().child;
    const std::string path = BenchFolder() + "window.pmp";
    double best = 1e30;
    for (auto _ : state) {
        child.Engine()->edited = true;
        const auto t0 = std::chrono::steady_clock::now();
        bool cancelled = false;
        const bool ok = TChildSave(child).SaveProject(WidePath(path), false, &cancelled);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        best = std::min(best, s);
        if (!ok) state.SkipWithError("the window's save failed");
    }
    state.counters["best_s"] = best;
    state.counters["file_MB"] = FileMB(path);
    if (gBareBest > 0) state.counters["x_bare"] = best / gBareBest;
    // Gate: the window's file composes like the page it saved.
    CDidudEngine back(child.Engine()->align, child.Engine()->system);
    CPMIOpenInfo info;
    if (!OpenPMPProject(&back, WidePath(path), nullptr, &info, nullptr)) {
        state.SkipWithError(("open failed: " + info.message).c_str());
        return;
    }
    if (CompositeChecksum(back) != CompositeChecksum(*child.Engine())) state.SkipWithError("the saved page composes differently");
}

BENCHMARK(BM_SaveBare)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvo

// The main window makes its configuration folder: a private one, not the user's.
int main(int argc, char** argv) {
    return vuvo::BenchWindowsMain(argc, argv, {.tearDown = [] { vuvo::gSaveBenchWindows.reset(); },
                                               .privateConfig = true,
                                               .qtServices = false});
}
