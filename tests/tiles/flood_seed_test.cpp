/*
 * Pins down that pushing a seed appends it unfiltered, and that the leak variant grows two
 * parallel vectors sharing one index.
 */
#include "tiles/draw/flood_seed.h"

#include <gtest/gtest.h>

namespace vuvo {
namespace {

TEST(FloodSeed, SeedsKeepTheirOrderAndLeakFlagsStayInStep) {
    std::vector<IPOINT> seeds;
    BucketPushSeed(seeds, 3, 4);
    BucketPushSeed(seeds, -1, 0);
    EXPECT_EQ(seeds, (std::vector<IPOINT>{{3, 4}, {-1, 0}}));

    std::vector<IPOINT> leakSeeds;
    std::vector<bool> leaks;
    BucketPushSeedLeak(leakSeeds, 7, 8, leaks, true);
    BucketPushSeedLeak(leakSeeds, 9, 10, leaks, false);
    BucketPushSeedLeak(leakSeeds, 7, 8, leaks, false);  // a point may be pushed again
    EXPECT_EQ(leakSeeds, (std::vector<IPOINT>{{7, 8}, {9, 10}, {7, 8}}));
    // Entries 0 and 2 are the same point with different flags, so a flag belongs to its push.
    EXPECT_EQ(leaks, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace vuvo
