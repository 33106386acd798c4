// The comic project's page numbers and export on the reference page "B4@600".
//
// Projects/SetNombre: SetNombre on the open B4@600 page with a white edge (each adjustment key runs it).
// Goal: under 10 ms. Gate: one overlay, inside the canvas.
// Projects/Export/PSD, /PNG1500 and /JPEG: the export of a project whose pages all name the one B4@600
// document (one page, then 24 pages), to grey PSD, to 8-bit PNG fitted into 1500 px and to JPEG. Counters:
// s_per_page, and peak_MB: the process's peak resident memory during the export over the resident memory
// before it; the 24-page run's peak must stay within 1.1x of the one-page run's (pages are exported one at a
// time). Gate: one file per page.
//
// Run: build/release/bench/bench_project_export. PIMOLA_BENCH_SMOKE=1 uses the page at a tenth of its size
// and 3 pages.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_files.h"
#include "bench/bench_memory.h"
#include "bench/bench_smoke.h"
#include "core/text/text_encoding.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "tests/support/b4_page.h"
#include "ui/projects/page_numbers.h"
#include "ui/projects/project_export.h"
#include "vector/text/font_list.h"

namespace vuvo {
namespace {

int ExportBenchPages() { return BenchSmoke() ? 3 : 24; }

fixture::CB4Page& BenchPage() {
    static std::unique_ptr<fixture::CB4Page> page = [] {
        fixture::TB4PageOptions options;
        options.scale = BenchSmoke() ? 0.1 : 1.0;
        return std::make_unique<fixture::CB4Page>(options);
    }();
    return *page;
}

// The page document on disk, once.
bool BenchPageFile() {
    static const bool written = [] {
        CPMISaveInfo info;
        info.stamp = false;
        return SavePMPProject(&BenchPage().Doc(), ToUnicodeString((std::filesystem::path(BenchFolder()) / "page.pmp").string()), info);
    }();
    return written;
}

void BenchProject(CDidudProjectView& p, int pages) {
    p.projectPath = ToUnicodeString((std::filesystem::path(BenchFolder()) / "book.pmps").string());
    p.SetPageNum(pages);
    for (CDidudPage& page : p.pages) {
        page.fileName = u"page.pmp";
        page.hasComicTemplate = true;
    }
    p.nombreStyle.edgeEnabled = true;
    p.nombreStyle.size = 12;
}

void BM_SetNombre(benchmark::State& state) {
    CFontList fonts;
    fonts.ListUpFonts(true);
    CDidudProjectView p;
    BenchProject(p, 4);
    CDidudEngine& doc = BenchPage().Doc();
    SetNombre(p, &p.pages[0], &doc, 0, &fonts);
    const COverlayImage* overlay = doc.Overlays()->Overlay(0);
    // The smoke run's page is smaller than the template's frame: its number lies off the canvas.
    const bool inside = overlay && overlay->x >= 0 && overlay->y >= 0 &&
                        overlay->x + overlay->image.width <= doc.width && overlay->y + overlay->image.height <= doc.height;
    if (doc.Overlays()->OverlayNum() != 1 || !overlay || (!inside && !BenchSmoke())) {
        state.SkipWithError("the number is not one overlay on the canvas");
        return;
    }
    for (auto _ : state) {
        SetNombre(p, &p.pages[0], &doc, 0, &fonts);
        benchmark::DoNotOptimize(doc.Overlays()->OverlayNum());
    }
    ClearNombre(&doc);
}

enum ExportKind { kBenchPsd, kBenchPng, kBenchJpeg };

void BM_Export(benchmark::State& state) {
    const auto kind = static_cast<ExportKind>(state.range(0));
    const int pages = static_cast<int>(state.range(1)) == 1 ? 1 : ExportBenchPages();
    if (!BenchPageFile()) {
        state.SkipWithError("the page could not be written");
        return;
    }
    CFontList fonts;
    fonts.ListUpFonts(true);
    CDidudAlign align;
    CDidudSystem system;
    CDidudProjectView p;
    BenchProject(p, pages);
    const std::filesystem::path out = std::filesystem::path(BenchFolder()) / ("out" + std::to_string(kind) + "_" + std::to_string(pages));
    const std::u16string folder = ToUnicodeString(out.string() + "/");
    const TProjectExportContext context{&align, &system, &fonts, false};
    double seconds = 0.0, peak = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double base = BenchStatusMB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        TExportFailures failed;
        if (kind == kBenchPsd) {
            TProjectPSDOptions o;
            o.from = 1;
            o.to = pages;
            failed = ExportProjectPSD(p, folder, o, context);
        } else {
            TProjectWebOptions o;
            o.width = o.height = 1500;
            o.jpeg = kind == kBenchJpeg;
            o.from = 1;
            o.to = pages;
            failed = ExportProjectWeb(p, folder, o, context);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = BenchStatusMB("VmHWM:") - base;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) files += entry.is_regular_file();
        if (!failed.empty() || files != pages) {
            state.SkipWithError("not one file per page");
            return;
        }
    }
    state.counters["s_per_page"] = seconds / pages;
    state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(BM_SetNombre)->Name("Projects/SetNombre")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Name("Projects/Export/PSD")->Args({kBenchPsd, 1})->Args({kBenchPsd, 24})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export)->Name("Projects/Export/PNG1500")->Args({kBenchPng, 1})->Args({kBenchPng, 24})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export)->Name("Projects/Export/JPEG")->Args({kBenchJpeg, 1})->Args({kBenchJpeg, 24})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace vuvo

BENCHMARK_MAIN();
