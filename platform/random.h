// The program's pseudo-random generator.
//
// Seeded noise, effect lines, random brush jitter and script random numbers must repeat exactly for one
// seed on every machine, so the C library's rand is never used. The state is kept per thread.
#pragma once

#include <cstdint>

namespace vuvo {

// Largest value rand() returns.
inline constexpr int kRandMax = 32767;

// A linear congruential generator: s = s * 22695477 + 1 (32-bit wrap), result (s >> 16) & 0x7FFF.
class CRandom {
public:
    explicit CRandom(uint32_t seed = 1) { Seed(seed); }

    // Sets the state to seed and advances it once.
    void Seed(uint32_t seed) {
        state_ = seed;
        Step();
    }
    // 0 .. 32767.
    int Next() { return static_cast<int>((Step() >> 16) & 0x7FFF); }
    uint32_t State() const { return state_; }

private:
    uint32_t Step() {
        state_ = state_ * 22695477u + 1u;
        return state_;
    }
    uint32_t state_ = 1;
};

// The calling thread's generator. A thread that never seeds starts as if seeded with 1.
void srand(uint32_t seed);
int rand();
CRandom& ThreadRandom();

}  // namespace vuvo
