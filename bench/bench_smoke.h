// The test command runs every benchmark once as a check of its set-up and checksum gates
// (scripts/run-benchmarks sets PIMOLA_BENCH_SMOKE=1); benchmarks whose inputs take long to build or to run
// use smaller ones then. Their figures mean nothing in that mode.
#pragma once

#include <cstdlib>

namespace vuvo {

inline bool BenchSmoke() {
    const char* v = std::getenv("PIMOLA_BENCH_SMOKE");
    return v != nullptr && v[0] != '\0' && v[0] != '0';
}

}  // namespace vuvo
