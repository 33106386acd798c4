// Seeds of the bucket fill: the points from which the scan-line fill still has to spread. The fill reads
// them from the front by an index, so they stay in the order they were found; the gap-closing fill keeps
// beside them one flag per seed, set when the seed was found from a bridge pixel.
#pragma once

#include <vector>

namespace vuvo {

struct IPOINT {
    int x = 0;
    int y = 0;

    friend bool operator==(const IPOINT&, const IPOINT&) = default;
};

inline void BucketPushSeed(std::vector<IPOINT>& seeds, int x, int y) { seeds.push_back(IPOINT{x, y}); }

// The seed and its flag are appended together, so the two arrays stay the same length.
inline void BucketPushSeedLeak(std::vector<IPOINT>& seeds, int x, int y, std::vector<bool>& leaks, bool leak) {
    seeds.push_back(IPOINT{x, y});
    leaks.push_back(leak);
}

}  // namespace vuvo
