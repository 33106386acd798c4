// The debug log: hidden it takes nothing; EndProc reports the time since the last BeginProc.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "ui/devtools/debug_log.h"

namespace vuvo {
namespace {

uint64_t gDebugLogTestNow = 1000;
uint64_t DebugLogTestTick() { return gDebugLogTestNow; }

TEST(DebugLog, HiddenWritesLeaveNoTraceAndOneClockServesAll) {
    SetTickSourceForTesting(DebugLogTestTick);
    gDebugLogTestNow = 1000;
    TFormDebugLog log(nullptr);
    gDebugLogTestNow = 1005;
    log.Show();
    log.EndProc();
    gDebugLogTestNow = 1010;
    log.Hide();
    log.BeginProc();  // a hidden BeginProc still restarts the clock
    log.PushString("hidden");
    log.UpdateLabel("hidden");
    log.EndProc("hidden ");
    gDebugLogTestNow = 1022;
    log.Show();
    log.EndProc("Extend: ");
    gDebugLogTestNow = 1030;
    log.EndProc("Again: ");
    log.PushString("line");
    log.UpdateLabel("SC: 1");
    ASSERT_EQ(log.Memo->Lines()->Count(), 4);
    EXPECT_EQ(log.Memo->Lines()->Strings(0), u"5 [ms]");
    EXPECT_EQ(log.Memo->Lines()->Strings(1), u"Extend: 12 [ms]");
    EXPECT_EQ(log.Memo->Lines()->Strings(2), u"Again: 20 [ms]");
    EXPECT_EQ(log.Memo->Lines()->Strings(3), u"line");
    EXPECT_EQ(log.Label1->Caption(), u"SC: 1");
    log.Button1Click();
    EXPECT_EQ(log.Memo->Lines()->Count(), 0);
    EXPECT_EQ(log.Label1->Caption(), u"SC: 1");
    // Across the 32-bit wrap of the tick the difference still comes out right.
    gDebugLogTestNow = 0xFFFFFFF0ull;
    log.BeginProc();
    gDebugLogTestNow = 0x100000005ull;
    log.EndProc();
    EXPECT_EQ(log.Memo->Lines()->Strings(0), u"21 [ms]");
    SetTickSourceForTesting(nullptr);
}

}  // namespace
}  // namespace vuvo
