// The process's own memory figures, for the benchmarks that report peaks.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vuvo {

// A line of /proc/self/status in MB ("VmRSS:", "VmHWM:"); 0 when the line is missing.
inline double BenchStatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0.0;
}

}  // namespace vuvo
