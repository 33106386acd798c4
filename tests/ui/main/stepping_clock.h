// A clock the window tests drive by hand through SetTickSourceForTesting: every read answers the time and
// then moves it on by stepMs.
#pragma once

#include <cstdint>

namespace vuvo {

struct TSteppingClock {
    static inline uint64_t now = 0;
    static inline uint64_t stepMs = 0;
    static uint64_t Read() {
        const uint64_t t = now;
        now += stepMs;
        return t;
    }
};

}  // namespace vuvo
