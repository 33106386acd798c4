// Opening and saving the reference page B4@600 as a whole process does it: each run is a fresh process
// (this program started again with --child), so that the figures hold the first-use costs (the pool's
// start, fresh memory) and the process's own peak memory, without the page this parent keeps.
//
// Entries (3 processes each, 1 in the smoke run):
//   open/pmp, open/psd   the child opens the file: seconds of the open, peak_MB its peak resident memory
//                        right after the open (VmHWM).
//   first_save/psd       the child opens the ".pmp" (untimed) and saves it as a PackBits PSD once: seconds of
//                        that first save of the process.
// Counters: s_min / s_median / s_max, cpu_s_median (processor time of the timed step over every thread,
// steadier than the time on a busy machine) and peak_MB_median (the targets: open peak at most 1536 MB, the first
// PSD save at most 2.5 s). Gates: every child's opened page composes to the page's checksum, and the PSD
// it saves is byte for byte the one this process saves.
//
// Run: build/release/bench/bench_open_page (about a minute). For a profile of one child:
// bench_open_page --keep DIR, then bench_open_page --child first_save DIR/page.pmp DIR/out.psd.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_checksum.h"
#include "bench/bench_files.h"
#include "bench/bench_memory.h"
#include "bench/bench_page.h"
#include "bench/bench_smoke.h"
#include "core/files/native_path.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_writer.h"
#include "platform/threads.h"
#include "tests/support/b4_page.h"
#include "vector/service/vector_object_services.h"

namespace vuvo {
namespace {

using Clock = std::chrono::steady_clock;

uint64_t OpenPageFileChecksum(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBenchFile(path);
    return Checksum(bytes.data(), bytes.size());
}

bool OpenPageSavePsd(CDidudEngine& doc, const std::string& path) {
    CSavePSDInfo info;
    info.compress = true;
    return SavePSD(WidePath(path), &doc, info, nullptr, nullptr, nullptr);
}

bool OpenPageOpen(CDidudEngine* doc, const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".psd") == 0)
        return OpenPSD(WidePath(path), doc, true, false, nullptr);
    CPMIOpenInfo info;
    return OpenPMPProject(doc, WidePath(path), nullptr, &info, nullptr);
}

// Processor seconds of the whole process so far, every thread, user and system.
double OpenPageCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The child: prints "seconds peak_MB checksum cpu_seconds" (the composite's checksum after an open, the
// saved file's after a save; the processor time of the timed step) and answers the exit status.
int Child(const std::string& mode, const std::string& path, const std::string& out) {
    InstallVectorObjectServices();
    CDidudAlign align;
    CDidudSystem system;
    auto doc = std::make_unique<CDidudEngine>(&align, &system);
    const bool save = mode == "first_save";
    double cpu = OpenPageCpuSeconds();
    const auto t0 = Clock::now();
    if (!OpenPageOpen(doc.get(), path)) return 2;
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double peak = BenchStatusMB("VmHWM:");
    cpu = OpenPageCpuSeconds() - cpu;
    uint64_t sum = 0;
    if (save) {
        cpu = OpenPageCpuSeconds();
        const auto t1 = Clock::now();
        if (!OpenPageSavePsd(*doc, out)) return 3;
        seconds = std::chrono::duration<double>(Clock::now() - t1).count();
        cpu = OpenPageCpuSeconds() - cpu;
        sum = OpenPageFileChecksum(out);
    } else {
        sum = CompositeChecksum(*doc);
    }
    std::printf("%.6f %.3f %" PRIu64 " %.6f\n", seconds, peak, sum, cpu);
    return 0;
}

// This program's path (for the shell that starts the child, /proc/self/exe would be the shell).
std::string OpenPageSelf() {
    char path[4096] = {};
    if (::readlink("/proc/self/exe", path, sizeof path - 1) <= 0) return std::string();
    return std::string(path);
}

struct TFiles {
    std::string error;
    uint64_t composite = 0, psd = 0;
};

const TFiles& Files() {
    static const TFiles files = [] {
        TFiles f;
        InstallVectorObjectServices();
        CDidudEngine& doc = ReferencePage().Doc();
        CPMISaveInfo info;
        info.stamp = false;
        if (!SavePMPProject(&doc, WidePath(BenchFolder() + "page.pmp"), info) ||
            !OpenPageSavePsd(doc, BenchFolder() + "page.psd")) {
            f.error = "save failed";
            return f;
        }
        f.composite = CompositeChecksum(doc);
        f.psd = OpenPageFileChecksum(BenchFolder() + "page.psd");
        return f;
    }();
    return files;
}

void Run(benchmark::State& state, const std::string& mode, const std::string& file) {
    const TFiles& f = Files();
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    std::vector<double> times, peaks, cpus;
    for (auto _ : state) {
        std::string command = "'";
        for (const std::string& piece : {OpenPageSelf(), std::string("' --child "), mode, std::string(" '"),
                                         BenchFolder(), file, std::string("' '"), BenchFolder(), std::string("child.psd'")})
            command += piece;
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0, peak = 0, cpu = 0;
        uint64_t sum = 0;
        const bool read = pipe && std::fscanf(pipe, "%lf %lf %" SCNu64 " %lf", &seconds, &peak, &sum, &cpu) == 4;
        const int status = pipe ? ::pclose(pipe) : -1;
        if (!read || status != 0) {
            state.SkipWithError("the child failed");
            return;
        }
        if (sum != (mode == "first_save" ? f.psd : f.composite)) {
            state.SkipWithError(mode == "first_save" ? "the child's PSD differs" : "the opened page composes differently");
            return;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        peaks.push_back(peak);
        cpus.push_back(cpu);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    std::sort(cpus.begin(), cpus.end());
    state.counters["s_min"] = times.front();
    state.counters["s_median"] = times[times.size() / 2];
    state.counters["s_max"] = times.back();
    state.counters["peak_MB_median"] = peaks[peaks.size() / 2];
    state.counters["cpu_s_median"] = cpus[cpus.size() / 2];
}

}  // namespace
}  // namespace vuvo

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) return vuvo::Child(argv[2], argv[3], argv[4]);
    // --keep FOLDER: the page's ".pmp" and PSD copied there, for running a child by hand (under a profiler).
    if (argc >= 3 && std::strcmp(argv[1], "--keep") == 0) {
        if (!vuvo::Files().error.empty()) return 1;
        for (const char* name : {"page.pmp", "page.psd"})
            std::filesystem::copy_file(vuvo::BenchFolder() + name, std::string(argv[2]) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return 0;
    }
    const int processes = vuvo::BenchSmoke() ? 1 : 3;
    struct TEntry {
        const char* name;
        const char* mode;
        const char* file;
    };
    static const TEntry kEntries[] = {
        {"open/pmp", "open", "page.pmp"},
        {"open/psd", "open", "page.psd"},
        {"first_save/psd", "first_save", "page.pmp"},
    };
    for (const TEntry& e : kEntries)
        benchmark::RegisterBenchmark(e.name, [e](benchmark::State& s) { vuvo::Run(s, e.mode, e.file); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(processes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
