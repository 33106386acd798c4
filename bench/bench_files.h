// Files of the file-format benchmarks: one private temporary folder per process, removed at exit, and whole
// files read back for the byte-for-byte gates.
#pragma once

#include <stdlib.h>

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

}  // namespace vuvo
