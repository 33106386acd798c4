// Saving and opening the reference page B4@600 (6071 x 8598, 50 raster layers in 5 folders) as a PackBits
// PSD, at 1 worker and at all workers.
//
// Reports, per entry: seconds per run (the manual time), MB_s (the PSD file's megabytes per second) and
// file_MB (its size). Before timing, the gates: the file written at 1 worker and at all workers must be
// byte-identical; the document opened back (with reduceLayerKinds, as the program opens a PSD) must
// compose to the same canvas as the page it came from.
//
// Run: taskset -c 0-7 build/release/bench/bench_psd (about a minute).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"

namespace vuvo {
namespace {



uint64_t FileChecksum(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBenchFile(path);
    return Checksum(bytes.data(), bytes.size());
}

bool Save(CDidudEngine& doc, const std::string& name) {
    CSavePSDInfo info;
    info.compress = true;
    return SavePSD(WidePath(BenchFolder() + name), &doc, info, nullptr, nullptr, nullptr);
}

// The page saved at 1 and at all workers: the same bytes, or an empty string.
const std::string& Gate() {
    static const std::string error = [] {
        CDidudEngine& doc = ReferencePage().Doc();
        SetWorkerLimit(1);
        const bool one = Save(doc, "one.psd");
        SetWorkerLimit(0);
        const bool all = Save(doc, "page.psd");
        if (!one || !all) return std::string("save failed");
        if (FileChecksum(BenchFolder() + "one.psd") != FileChecksum(BenchFolder() + "page.psd"))
            return std::string("the file depends on the number of workers");
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine back(&align, &system);
        if (!OpenPSD(WidePath(BenchFolder() + "page.psd"), &back, true, false, nullptr)) return std::string("open failed");
        if (CompositeChecksum(back) != CompositeChecksum(doc))
            return std::string("the opened page composes differently");
        return std::string();
    }();
    return error;
}

double FileMB() { return static_cast<double>(std::filesystem::file_size(BenchFolder() + "page.psd")) / 1e6; }

void BM_SavePsd(benchmark::State& state) {
    if (!Gate().empty()) {
        state.SkipWithError(Gate().c_str());
        return;
    }
    SetWorkerLimit(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const bool ok = TimedRun(state, &seconds, [] { return Save(ReferencePage().Doc(), "timed.psd"); });
        if (!ok) state.SkipWithError("save failed");
    }
    SetWorkerLimit(0);
    if (FileChecksum(BenchFolder() + "timed.psd") != FileChecksum(BenchFolder() + "page.psd"))
        state.SkipWithError("timed file differs");
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["file_MB"] = FileMB();
    state.counters["MB_s"] = FileMB() / perRun;
}

void BM_OpenPsd(benchmark::State& state) {
    if (!Gate().empty()) {
        state.SkipWithError(Gate().c_str());
        return;
    }
    SetWorkerLimit(static_cast<int>(state.range(0)));
    double seconds = 0;
    int layers = 0;
    for (auto _ : state) {
        CDidudAlign align;
        CDidudSystem system;
        auto doc = std::make_unique<CDidudEngine>(&align, &system);
        const bool ok = TimedRun(state, &seconds, [&] {
            return OpenPSD(WidePath(BenchFolder() + "page.psd"), doc.get(), true, false, nullptr);
        });
        layers = doc->layers.count;
        if (!ok) state.SkipWithError("open failed");
    }
    SetWorkerLimit(0);
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["layers"] = layers;
    state.counters["file_MB"] = FileMB();
    state.counters["MB_s"] = FileMB() / perRun;
}

BENCHMARK(BM_SavePsd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OpenPsd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace vuvo

BENCHMARK_MAIN();
