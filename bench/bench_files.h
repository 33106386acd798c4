// Files of the file-format benchmarks: one private temporary folder per process, removed at exit, whole
// files read back for the byte-for-byte gates, and the timing of one save or open.
#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace vuvo {

// The folder's path with a trailing slash.
inline const std::string& BenchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimola-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(BenchFolder(), ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

inline std::vector<uint8_t> ReadBenchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Times one call of save_or_open as the iteration's time, adds it to *seconds and answers its result.
template <class F>
bool TimedRun(benchmark::State& state, double* seconds, F save_or_open) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = save_or_open();
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(run);
    *seconds += run;
    return ok;
}

}  // namespace vuvo
