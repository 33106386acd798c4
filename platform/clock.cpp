/*
 * Answers milliseconds from the steady clock, or from a test's function while one is set, through
 * an atomic pointer that each NTick call reads first.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace vuvo {

namespace {

std::atomic<uint64_t (*)()> gTickSource{nullptr};

}  // namespace

uint64_t NTick() {
    if (auto source = gTickSource.load(std::memory_order_relaxed)) return source();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSourceForTesting(uint64_t (*source)()) { gTickSource.store(source, std::memory_order_relaxed); }

}  // namespace vuvo
