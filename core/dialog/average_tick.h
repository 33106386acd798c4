// CAverageTick: a rolling average of the last ten durations, in milliseconds, measured between begin()
// and end() on the program's monotonic tick.
#pragma once

#include <cstdint>

namespace vuvo {

class CAverageTick {
public:
    static constexpr int kMaxSamples = 10;

    void begin();
    // Appends the time since begin(); past ten samples the oldest is dropped.
    void end();
    // Integer mean of the samples, rounded down; 0 when there are none.
    uint64_t ms() const;
    int Count() const { return count_; }

private:
    uint64_t samples_[kMaxSamples] = {};  // oldest first
    int count_ = 0;
    uint64_t start_ = 0;
};

}  // namespace vuvo
