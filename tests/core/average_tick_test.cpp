/*
 * Drives a stopwatch from a fake clock that the tests move by hand, so the mean of the recent
 * durations can be checked exactly.
 */
#include "core/dialog/average_tick.h"

#include <gtest/gtest.h>

#include "tests/core/fake_clock.h"

namespace vuvo {
namespace {

TEST(AverageTick, MeanOfTheLastTenRoundedDown) {
    FakeClock clock(5000);
    CAverageTick t;
    EXPECT_EQ(t.ms(), 0u);
    // Durations 1, 2 .. 12 ms: the last ten are 3 .. 12, mean 7.5.
    for (uint64_t d = 1; d <= 12; ++d) {
        t.begin();
        clock.Advance(d);
        t.end();
    }
    EXPECT_EQ(t.Count(), 10);
    EXPECT_EQ(t.ms(), 7u);

    CAverageTick two;
    two.begin();
    clock.Advance(3);
    two.end();
    two.begin();
    clock.Advance(4);
    two.end();
    EXPECT_EQ(two.ms(), 3u);
}

TEST(AverageTick, DurationAcrossAClockWrap) {
    FakeClock clock(UINT64_MAX - 4);
    CAverageTick t;
    t.begin();
    // Five ticks lead from UINT64_MAX - 4 to 0 and five more to 5, so the wrapped unsigned
    // difference is 10.
    clock.Set(5);
    t.end();
    EXPECT_EQ(t.ms(), 10u);
}

}  // namespace
}  // namespace vuvo
