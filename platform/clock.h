// Milliseconds of a monotonic clock. Durations are taken by unsigned subtraction of two ticks, so
// they never come out negative.
#pragma once

#include <cstdint>

namespace vuvo {

uint64_t NTick();

// Milliseconds from start to now, never negative even if the tick wrapped in between.
inline uint64_t TickElapsed(uint64_t start, uint64_t now) { return now - start; }

// Tests only: while a source is set, NTick answers source() instead of reading the clock, so that timing
// rules (progress throttling, averages) can be checked without sleeping. Null restores the clock.
void SetTickSourceForTesting(uint64_t (*source)());

}  // namespace vuvo
