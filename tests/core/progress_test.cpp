/*
 * Checks that progress reports reach a callback at most once per 100 ms and carry the right
 * figures. Percent and step reports pass through the same gate, ShouldCallback, whose last report
 * time outlives a single test, so the fixture resets it through a fake clock. RecordProgress
 * stores what gets through in gReports and answers gAnswer, which stands for the user continuing
 * or stopping.
 */
#include "core/dialog/progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/fake_clock.h"

namespace vuvo {
namespace {

// Globals, because the callback receives nothing but the record and has no room for a context.
std::vector<CProgressCallbackInfo> gReports;
bool gAnswer = true;

bool RecordProgress(CProgressCallbackInfo info) {
    gReports.push_back(info);
    return gAnswer;
}

// Starts every test with the last report exactly at the fake clock's start, whatever earlier tests did.
class Progress : public testing::Test {
protected:
    void SetUp() override {
        gReports.clear();
        gAnswer = true;
        // After the first call the last report lies within 100 ms of kStart + 500. Stepping back
        // to kStart then makes the unsigned gap wrap to a huge value, so the second call is due
        // and moves the last report to exactly kStart. The third call, at the same time, must be
        // held back.
        uint64_t now = 0;
        ShouldCallback(&now);
        clock_.Set(kStart);
        ShouldCallback(&now);
        ASSERT_EQ(now, kStart);
        ASSERT_FALSE(ShouldCallback(&now));
    }

    static constexpr uint64_t kStart = 1'000'000;
    FakeClock clock_{kStart + 500};
};

TEST_F(Progress, ReportsAreThrottledTo100Ms) {
    clock_.Advance(100);
    EXPECT_TRUE(CallbackPercent(RecordProgress, 10.0));
    ASSERT_EQ(gReports.size(), 1u);
    clock_.Advance(50);
    EXPECT_TRUE(CallbackPercent(RecordProgress, 20.0));
    EXPECT_EQ(gReports.size(), 1u) << "50 ms after the first report";
    // Held-back calls do not restart the interval, and a step report waits for an earlier percent
    // report: 50 + 49 + 1 ms reach the limit counted from the first one.
    clock_.Advance(49);
    EXPECT_TRUE(CallbackStep(RecordProgress, 1, 2));
    EXPECT_EQ(gReports.size(), 1u) << "99 ms after the first report";
    clock_.Advance(1);
    EXPECT_TRUE(CallbackPercent(RecordProgress, 30.0));
    ASSERT_EQ(gReports.size(), 2u) << "100 ms after the first report";
    EXPECT_EQ(gReports[1].percent, 30.0);
}

TEST_F(Progress, ReportRecords) {
    // Each report needs its own 100 ms, otherwise it would be dropped and the indices below would
    // shift.
    clock_.Advance(100);
    CallbackPercent(RecordProgress, 3, 4);
    clock_.Advance(100);
    CallbackStep(RecordProgress, 2, 10);
    clock_.Advance(100);
    CallbackPercent(RecordProgress, 7, 5);
    ASSERT_EQ(gReports.size(), 3u);
    EXPECT_EQ(gReports[0].kind, kProgressPercent);
    EXPECT_EQ(gReports[0].percent, 75.0);
    EXPECT_EQ(gReports[0].step, 0);
    EXPECT_EQ(gReports[0].total, 0);
    EXPECT_EQ(gReports[1].kind, kProgressStep);
    EXPECT_EQ(gReports[1].percent, 0.0);
    EXPECT_EQ(gReports[1].step, 2);
    EXPECT_EQ(gReports[1].total, 10);
    EXPECT_EQ(gReports[2].percent, 140.0) << "not clamped";
}

TEST_F(Progress, ZeroTotalConsumesTheReport) {
    clock_.Advance(100);
    // No percentage exists for a total of 0, so the callback is not called, but the time of this
    // attempt is still recorded as the last report.
    EXPECT_TRUE(CallbackPercent(RecordProgress, 5, 0));
    EXPECT_TRUE(gReports.empty());
    clock_.Advance(60);
    EXPECT_TRUE(CallbackPercent(RecordProgress, 50.0));
    EXPECT_TRUE(gReports.empty()) << "the consumed report still holds others back";
    clock_.Advance(40);
    CallbackPercent(RecordProgress, 50.0);
    EXPECT_EQ(gReports.size(), 1u);
}

TEST_F(Progress, StopRequestsAndNullCallbacks) {
    gAnswer = false;
    clock_.Advance(100);
    EXPECT_FALSE(CallbackStep(RecordProgress, 1, 3));
    // The clock has not moved, so the callback is not asked and its false answer cannot show; true
    // lets the work go on.
    EXPECT_TRUE(CallbackStep(RecordProgress, 2, 3)) << "a held-back report answers true";
    clock_.Advance(100);
    EXPECT_FALSE(CallbackPercent(RecordProgress, 1, 3));
    clock_.Advance(100);
    EXPECT_TRUE(CallbackPercent(nullptr, 1, 3));
    EXPECT_TRUE(CallbackStep(nullptr, 1, 3));
    EXPECT_TRUE(CallbackPercent(nullptr, 1.0));
    // A null callback does not consume the report.
    EXPECT_FALSE(CallbackPercent(RecordProgress, 50.0));
    // The three are the step report, the 1 of 3 percent report and the final 50.
    EXPECT_EQ(gReports.size(), 3u);
}

TEST_F(Progress, ShouldCallbackAcrossAClockWrap) {
    uint64_t now = 0;
    clock_.Set(UINT64_MAX - 49);
    EXPECT_TRUE(ShouldCallback(&now));
    EXPECT_EQ(now, UINT64_MAX - 49);
    clock_.Set(49);  // 99 ms later, across the wrap
    EXPECT_FALSE(ShouldCallback(&now));
    // The current time is handed back even when the answer is false.
    EXPECT_EQ(now, 49u);
    clock_.Set(50);
    EXPECT_TRUE(ShouldCallback(&now));
}

}  // namespace
}  // namespace vuvo
