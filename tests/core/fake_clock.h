// A hand-driven tick for tests of timing rules: NTick answers Now() while a FakeClock lives.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace vuvo {

class FakeClock {
public:
    explicit FakeClock(uint64_t start) {
        now_ = start;
        SetTickSourceForTesting(&Now);
    }
    ~FakeClock() { SetTickSourceForTesting(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint64_t ms) { now_ += ms; }
    void Set(uint64_t tick) { now_ = tick; }
    static uint64_t Now() { return now_; }

private:
    static inline uint64_t now_ = 0;
};

}  // namespace vuvo
