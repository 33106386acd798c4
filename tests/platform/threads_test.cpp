#include "platform/clock.h"
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace vuvo {
namespace {

TEST(Threads, ProcessorCountIsAtLeastOne) { EXPECT_GE(NProcessorNum(), 1); }

TEST(Threads, EveryShareRunsOnce) {
    for (int count : {0, 1, 2, 8, 16}) {
        std::vector<std::atomic<int>> runs(count);
        RunWorkers(count, [&](int i) { runs[i]++; });
        for (int i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " workers, share " << i;
    }
}

TEST(Threads, SharesOfThreadsThatCannotStartRunOnTheCaller) {
    LimitThreadStartsForTesting(2);
    std::vector<std::atomic<int>> runs(6);
    RunWorkers(6, [&](int i) { runs[i]++; });
    LimitThreadStartsForTesting(-1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(runs[i].load(), 1) << "share " << i;
}

TEST(Clock, ElapsedNeverNegativeAcrossAWrap) {
    EXPECT_EQ(TickElapsed(0xFFFFFFFFFFFFFFF0ull, 0x10ull), 0x20u);
    uint64_t a = NTick();
    uint64_t b = NTick();
    EXPECT_LE(TickElapsed(a, b), 1000u);
}

}  // namespace
}  // namespace vuvo
