// Saving and opening the reference page B4@600 (6071 x 8598, 50 raster layers in 5 folders) as a native
// ".pmp", at 1 worker and at all workers, and reading only its thumbnail.
//
// Reports, per entry: seconds per run (the manual time), MB_s (the file's megabytes per second), file_MB,
// and peak_MB / base_MB: the process's peak resident memory during the run and its resident memory before
// it (the page itself lives in memory throughout). The thumbnail entries read the page's file and a file of
// one small layer: the two times should be alike. Gates before timing: the files written at 1 and at all
// workers differ only in the pair identifier; the document opened back composes to the same canvas.
//
// Run: taskset -c 0-7 build/release/bench/bench_pmp. PIMOLA_BENCH_SMOKE=1 uses a quarter-size page.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_page.h"
#include "core/files/native_path.h"
#include "engine/composite/raster.h"
#include "fileformats/pmp/pmp_document.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {




// Resident memory in MB: the current figure, and the peak since the last reset.
double StatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0.0;
}
// Freed heap pages go back to the system first, so the peak counts what the run itself needs.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

int64_t FixedClock() { return 1700000000; }

struct WhiteThumbnail final : ThumbnailRenderer {
    bool Render(CDidudEngine*, CImage32* dst) override {
        dst->Fill(Bpp32(0xFFFFFFFF));
        return true;
    }
};

bool Save(CDidudEngine& doc, const std::string& name) {
    CPMISaveInfo info;
    info.stamp = false;
    return SavePMPProject(&doc, WidePath(BenchFolder() + name), info);
}

const std::string& Gate() {
    static const std::string error = [] {
        InstallVectorObjectServices();
        SetPmpClockForTesting(&FixedClock);
        static WhiteThumbnail white;
        ThumbnailRendererSlot::Install(&white);
        CDidudEngine& doc = ReferencePage().Doc();
        SetWorkerLimit(1);
        const bool one = Save(doc, "one.pmp");
        SetWorkerLimit(0);
        const bool all = Save(doc, "page.pmp");
        if (!one || !all) return std::string("save failed");
        const std::vector<uint8_t> a = ReadBenchFile(BenchFolder() + "one.pmp"), b = ReadBenchFile(BenchFolder() + "page.pmp");
        size_t differ = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
        // The pair identifier (16 bytes and its 32 hex digits) and the two checksums of the header.
        if (a.size() != b.size() || differ > 56) return std::string("the file depends on the number of workers");
        CDidudEngine small(doc.align, doc.system);
        small.Initialize(doc.width, doc.height, kLayer8);
        if (!Save(small, "small.pmp")) return std::string("save failed");
        CDidudEngine back(doc.align, doc.system);
        CPMIOpenInfo info;
        if (!OpenPMPProject(&back, WidePath(BenchFolder() + "page.pmp"), nullptr, &info, nullptr))
            return "open failed: " + info.message;
        if (CompositeChecksum(back) != CompositeChecksum(doc))
            return std::string("the opened page composes differently");
        return std::string();
    }();
    return error;
}

double FileMB(const std::string& name) {
    return static_cast<double>(std::filesystem::file_size(BenchFolder() + name)) / 1e6;
}

void BM_SavePmp(benchmark::State& state) {
    if (!Gate().empty()) {
        state.SkipWithError(Gate().c_str());
        return;
    }
    SetWorkerLimit(static_cast<int>(state.range(0)));
    double seconds = 0;
    ResetPeak();
    const double base = StatusMB("VmRSS:");
    for (auto _ : state) {
        const bool ok = TimedRun(state, &seconds, [] { return Save(ReferencePage().Doc(), "timed.pmp"); });
        if (!ok) state.SkipWithError("save failed");
    }
    state.counters["peak_MB"] = StatusMB("VmHWM:");
    state.counters["base_MB"] = base;
    SetWorkerLimit(0);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["file_MB"] = FileMB("timed.pmp");
    state.counters["MB_s"] = FileMB("timed.pmp") / perRun;
}

void BM_OpenPmp(benchmark::State& state) {
    if (!Gate().empty()) {
        state.SkipWithError(Gate().c_str());
        return;
    }
    SetWorkerLimit(static_cast<int>(state.range(0)));
    double seconds = 0;
    int layers = 0;
    double docMB = 0;
    ResetPeak();
    const double base = StatusMB("VmRSS:");
    for (auto _ : state) {
        auto doc = std::make_unique<CDidudEngine>(ReferencePage().Doc().align, ReferencePage().Doc().system);
        CPMIOpenInfo info;
        const bool ok = TimedRun(state, &seconds, [&] {
            return OpenPMPProject(doc.get(), WidePath(BenchFolder() + "page.pmp"), nullptr, &info, nullptr);
        });
        layers = doc->layers.count;
        docMB = static_cast<double>(doc->Size()) / 1e6;
        if (!ok) state.SkipWithError("open failed");
    }
    state.counters["peak_MB"] = StatusMB("VmHWM:");
    state.counters["base_MB"] = base;
    state.counters["doc_MB"] = docMB;
    SetWorkerLimit(0);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["layers"] = layers;
    state.counters["file_MB"] = FileMB("page.pmp");
    state.counters["MB_s"] = FileMB("page.pmp") / perRun;
}

// range(0): 1 the page's file, 0 the file of one empty layer.
void BM_OpenPmpThumb(benchmark::State& state) {
    if (!Gate().empty()) {
        state.SkipWithError(Gate().c_str());
        return;
    }
    const std::string name = state.range(0) ? "page.pmp" : "small.pmp";
    int w = 0;
    for (auto _ : state) {
        CImage32 thumb;
        int h = 0;
        if (!OpenPMPThumb(&thumb, WidePath(BenchFolder() + name), &w, &h)) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(thumb.width);
    }
    state.counters["file_MB"] = FileMB(name);
}

BENCHMARK(BM_SavePmp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OpenPmp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OpenPmpThumb)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
