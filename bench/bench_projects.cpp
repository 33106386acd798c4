// The comic project's hot paths: the page view's redraw (each mouse move redraws), saving the ".pmps"
// (after every change of the page list) and opening a project against the page reads it is made of.
//
// Projects/Redraw/500: UpdateView of 500 pages at thumbnail size 256 in a 230 x 900 view, every other page
// with a document thumbnail, the pointer over a page. Goal: under 8 ms.
// Projects/Save/500: Save of a 500-page project with file names and nombre settings. Goal: under 20 ms.
// Projects/Reads/500 and Projects/Open/500: the 500 thumbnail and summary reads of the pages alone (the
// thumbnails kept until the next round, as a project keeps them), then Open of the project naming those
// pages; Open's counter x_reads is its time over the reads' (goal at most 1.1). Run in this order in one
// process.
// Gates: the view image against its recorded FNV-1a checksum (fixed text back end); the saved file reads
// back to 500 pages; the opened project has every page's thumbnail.
//
// Run: build/release/bench/bench_projects. PIMOLA_BENCH_SMOKE=1 writes 50 page documents instead of 500.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_smoke.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/text_fixed_backend.h"
#include "ui/projects/project_view.h"

namespace vuvo {
namespace {

constexpr int kProjectPages = 500;

int ProjectBenchReadPages() { return BenchSmoke() ? 50 : kProjectPages; }

// A temporary folder, removed when the process ends.
struct ProjectBenchFolder {
    ProjectBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-bench-project-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ProjectBenchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::u16string File(const std::string& name) const { return ToUnicodeString((path / name).string()); }
    std::filesystem::path path;
};

ProjectBenchFolder& ProjectFolder() {
    static ProjectBenchFolder folder;
    return folder;
}

std::string ProjectPageName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.pmp", i + 1);
    return name;
}

void ProjectBenchFill(CDidudProjectView& p, int pages) {
    p.SetPageNum(pages);
    p.pageWidth = 25.8;
    p.pageHeight = 36.4;
    p.unitX = p.unitY = kProjectUnitCm;
    p.nombreStyle.font = u"IPAGothic";
    for (int i = 0; i < pages; ++i) {
        CDidudPage& page = p.pages[static_cast<size_t>(i)];
        page.fileName = ToUnicodeString(ProjectPageName(i));
        page.spread = i % 7 == 3;
        page.nombrePos = i % 5 - 1;
    }
}

void BM_ProjectRedraw(benchmark::State& state) {
    FixedTextBackend text;
    ScopedTextBackend scoped(&text);
    CDidudProjectView p;
    p.SetH(256);
    ProjectBenchFill(p, kProjectPages);
    for (int i = 0; i < kProjectPages; i += 2) p.pages[static_cast<size_t>(i)].fileName.clear();
    CImage32 thumb(181, 256);
    for (int y = 0; y < thumb.height; ++y)
        for (int x = 0; x < thumb.width; ++x) thumb.PixelSet(x, y, Bpp32(0xFF000000u | static_cast<uint32_t>(x * 977 + y * 131)));
    for (int i = 1; i < kProjectPages; i += 2) p.SetThumbnail(&p.pages[static_cast<size_t>(i)], &thumb);
    p.currentPage = 2;
    p.OnResize(nullptr, 230, 900);
    p.OnMouseMove(150, 400);
    p.UpdateView(nullptr);
    // Recorded on this program's build.
    constexpr uint64_t kRedraw = 0x2179c38edf0e811aull;
    if (!VerifyChecksum(state, Checksum(p.view), kRedraw)) return;
    for (auto _ : state) {
        p.UpdateView(nullptr);
        benchmark::DoNotOptimize(p.view.PixelAddressNC(0, 0));
    }
}

void BM_ProjectSave(benchmark::State& state) {
    CDidudProjectView p;
    ProjectBenchFill(p, kProjectPages);
    p.projectPath = ProjectFolder().File("save.pmps");
    if (!p.Save()) {
        state.SkipWithError("the project could not be saved");
        return;
    }
    CDidudProjectView back;
    if (!back.Open(p.projectPath, nullptr) || back.PageNum() != kProjectPages) {
        state.SkipWithError("the saved project does not read back");
        return;
    }
    for (auto _ : state) {
        if (!p.Save()) state.SkipWithError("a save failed");
    }
}

// The page documents and the project naming them, written once per process.
const std::u16string& ProjectOpenPath() {
    static const std::u16string path = []() -> std::u16string {
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        if (!doc.Initialize(181, 256)) return {};
        int index = 0;
        doc.AddLayer32(&index, false);
        CImage32 thumb(181, 256);
        thumb.Fill(TBpp32{0xFF336699u});
        CPMISaveInfo info;
        info.stamp = false;
        info.thumbnail = &thumb;
        for (int i = 0; i < ProjectBenchReadPages(); ++i)
            if (!SavePMPProject(&doc, ProjectFolder().File(ProjectPageName(i)), info)) return {};
        CDidudProjectView p;
        ProjectBenchFill(p, ProjectBenchReadPages());
        p.projectPath = ProjectFolder().File("open.pmps");
        return p.Save() ? p.projectPath : std::u16string();
    }();
    return path;
}

double gProjectReadsSeconds = 0.0;

void BM_ProjectReads(benchmark::State& state) {
    if (ProjectOpenPath().empty()) {
        state.SkipWithError("the page documents could not be written");
        return;
    }
    double seconds = 0.0;
    int64_t runs = 0;
    // The thumbnails read are kept until the next round, as the project keeps its pages'.
    std::vector<CImage32> kept(static_cast<size_t>(ProjectBenchReadPages()));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<CImage32> images(kept.size());
        kept.clear();
        for (int i = 0; i < ProjectBenchReadPages(); ++i) {
            const std::u16string page = ProjectFolder().File(ProjectPageName(i));
            int w = 0, h = 0;
            CPMIDocumentInfo summary;
            if (!OpenPMPThumb(&images[static_cast<size_t>(i)], page, &w, &h) || !OpenPMPDocumentInfo(page, &summary))
                state.SkipWithError("a page did not read");
        }
        kept = std::move(images);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    gProjectReadsSeconds = runs > 0 ? seconds / runs : 0.0;
}

void BM_ProjectOpen(benchmark::State& state) {
    if (ProjectOpenPath().empty()) {
        state.SkipWithError("the page documents could not be written");
        return;
    }
    CDidudProjectView p;
    bool changed = false;
    if (!p.Open(ProjectOpenPath(), &changed) || changed || p.PageNum() != ProjectBenchReadPages() ||
        p.pages.back().docWidth != 181 || p.pages.back().sourceThumb.height != 256) {
        state.SkipWithError("the project did not open with its pages");
        return;
    }
    double seconds = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        p.Open(ProjectOpenPath(), &changed);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    if (gProjectReadsSeconds > 0.0 && runs > 0) state.counters["x_reads"] = seconds / runs / gProjectReadsSeconds;
}

}  // namespace

BENCHMARK(BM_ProjectRedraw)->Name("Projects/Redraw/500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Name("Projects/Save/500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectReads)->Name("Projects/Reads/500")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectOpen)->Name("Projects/Open/500")->Unit(benchmark::kMillisecond);

}  // namespace vuvo

BENCHMARK_MAIN();
