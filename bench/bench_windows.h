// The benchmarks that run the program's windows: offscreen, inside the program's application; a main window
// with one document window made once for those that draw through it, and their main.
#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

#include "bench/bench_files.h"
#include "toolkit/application.h"
#include "toolkit/install.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"

namespace vuvo {

// The document window's view: a full HD screen.
constexpr int kBenchViewW = 1920, kBenchViewH = 1080;

// The main window, shown, and one document window with a view of kBenchViewW x kBenchViewH; gone before
// the application.
struct TBenchWindows {
    TBenchWindows() {
        Application->CreateForm(main);
        main->SetClientWidth(kBenchViewW + 60);
        main->SetClientHeight(kBenchViewH + 120);
        main->Show();
        child = CreateDocument(600, 400, 350, 2, true, TBpp32{0xFFFFFFFFu}, -1);
        child->SetBounds(0, 0, kBenchViewW + 19 + 16, kBenchViewH + 18 + 60);
        QCoreApplication::processEvents();
    }
    ~TBenchWindows() {
        delete child;
        delete main;
    }
    TBenchWindows(const TBenchWindows&) = delete;
    TBenchWindows& operator=(const TBenchWindows&) = delete;
    TMainForm* main = nullptr;
    TMDIChild* child = nullptr;
};

inline std::unique_ptr<TBenchWindows>& BenchWindowsSlot() {
    static std::unique_ptr<TBenchWindows> windows;
    return windows;
}

// Made on first use.
inline TBenchWindows& BenchWindows() {
    std::unique_ptr<TBenchWindows>& windows = BenchWindowsSlot();
    if (!windows) windows = std::make_unique<TBenchWindows>();
    return *windows;
}

// What a main adds to the run around the application.
struct TBenchMain {
    void (*setUp)() = nullptr;     // once the application (and its Qt services) exists: registers, makes windows
    void (*tearDown)() = nullptr;  // after the run: lets go of the bench's own windows
    bool privateConfig = false;    // the main window's configuration folder in the bench folder, not the user's
    bool qtServices = true;
};

// The main of a window benchmark: the benchmarks named on the command line run offscreen; the shared windows
// and the Qt services go before the application.
inline int BenchWindowsMain(int argc, char** argv, const TBenchMain& how) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (how.privateConfig) setenv("PIMOLA_CONFIG_DIR", (BenchFolder() + "config/").c_str(), 1);
    TApplication application(argc, argv);
    if (how.qtServices) InstallQtServices();
    if (how.setUp) how.setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (how.tearDown) how.tearDown();
    BenchWindowsSlot().reset();
    if (how.qtServices) UninstallQtServices();
    return 0;
}

}  // namespace vuvo
