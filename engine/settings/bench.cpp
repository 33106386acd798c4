/*
 * Accumulates elapsed ticks per slot: Begin stamps the start and End adds the time since then to
 * the total, so repeated pairs sum up until a Clear method zeroes them.
 */
#include "engine/settings/bench.h"

#include "platform/clock.h"

namespace vuvo {

namespace {

bool Valid(int i) { return i >= 0 && i < kBenchSlots; }

}  // namespace

void CDidudBench::Begin(int i) {
    if (Valid(i)) start[i] = static_cast<int64_t>(NTick());
}

void CDidudBench::End(int i) {
    if (Valid(i)) total[i] += static_cast<int64_t>(TickElapsed(static_cast<uint64_t>(start[i]), NTick()));
}

int CDidudBench::Ms(int i) const { return Valid(i) ? static_cast<int>(static_cast<uint32_t>(total[i])) : 0; }

CDidudBench& DidudBench() {
    static CDidudBench bench;
    return bench;
}

}  // namespace vuvo
