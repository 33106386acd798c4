// CDidudBench: developer timing of the hot paths in 24 tick slots: brush 0 to 3, view update 4 to 10 and
// 18 to 20, merge 11 and 12, watercolour edge 13 to 17, bucket fill 21 to 23.
#pragma once

#include <array>
#include <cstdint>

namespace vuvo {

inline constexpr int kBenchSlots = 24;

class CDidudBench {
public:
    // Slots outside 0 .. 23 are ignored (Ms answers 0).
    void Begin(int i);
    void End(int i);
    int Ms(int i) const;
    void ClearBrush() { Zero(0, 3); }
    void ClearUV() {
        Zero(4, 10);
        Zero(18, 20);
    }
    void ClearMB() { Zero(11, 12); }
    void ClearWCE() { Zero(13, 17); }
    void ClearBucket() { Zero(21, 23); }

    std::array<int64_t, kBenchSlots> start{};
    std::array<int64_t, kBenchSlots> total{};

private:
    void Zero(int first, int last) {
        for (int i = first; i <= last; ++i) total[i] = 0;
    }
};

CDidudBench& DidudBench();

}  // namespace vuvo
