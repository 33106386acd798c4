// The developer windows' heap tests against a scripted heap: they stop at a failed block, at the cap, at
// the full table and at the time limit, give back (or keep) every block, and report so in their lines.
#include "ui/devtools/dev_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/ui/devtools/scripted_heap.h"
#include "ui/devtools/bench_groups.h"

namespace vuvo {
namespace {

uint64_t gDevMemoryNow = 0;
uint64_t DevMemoryTick() { return gDevMemoryNow += 3001; }

struct DevMemoryClock {
    DevMemoryClock() { SetTickSourceForTesting(DevMemoryTick); }
    ~DevMemoryClock() { SetTickSourceForTesting(nullptr); }
};

TEST(DevMemory, MallocTestStopsAtTheFirstOfFailureCapTableAndTimeAndFreesAll) {
    const struct {
        const char* name;
        int size;
        uint64_t cap;
        int failAt;
        int count;
        bool limited;
    } cases[] = {
        {"allocation fails", 1000, 1 << 30, 7, 7, false},
        {"cap reached", 1000, 5500, 1 << 30, 5, true},
        {"cap below one block", 1000, 999, 1 << 30, 0, true},
        {"table full", 1, uint64_t{1} << 40, 1 << 30, kMallocTableSize, true},
        {"no size", 0, 1 << 30, 1 << 30, 0, false},
    };
    for (const auto& c : cases) {
        ScriptedHeap heap(c.failAt);
        const TMallocTestResult r = MallocTest(c.size, c.cap, heap);
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_EQ(r.limited, c.limited) << c.name;
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_TRUE(heap.live.empty()) << c.name;
        EXPECT_LE(heap.asked, c.cap) << c.name;
    }
}

TEST(DevMemory, MallocTestEndsAfterTenSecondsAndTheLineSaysSo) {
    const DevMemoryClock clock;
    ScriptedHeap heap;
    // Each tick read moves 3001 ms: the fourth block passes 10000 ms after the start. The group's line
    // spans six reads: its own two around the test, the test's start and its four blocks.
    const TMallocTestResult r = MallocTest(4096, uint64_t{1} << 40, heap);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.count, 4);
    EXPECT_TRUE(heap.live.empty());

    std::vector<std::string> lines;
    TDevBenchSink sink;
    sink.line = [&](const std::string& s) { lines.push_back(s); };
    ScriptedHeap groupHeap;
    DevBenchMemory(sink, uint64_t{1} << 40, groupHeap);
    ASSERT_EQ(lines.size(), 6u);
    const char* sizes[] = {"1", "10", "100", "256", "512", "1024"};
    for (int i = 0; i < 6; ++i) {
        const std::string mib = sizes[i];
        EXPECT_EQ(lines[i], std::to_string(4 * std::stoi(mib)) + " [MB] (malloc/" + mib + "MB) 18006 [ms] (timeout)");
    }
    EXPECT_TRUE(groupHeap.live.empty());
}

TEST(DevMemory, MemoryGroupLinesAtTheCapAndAtFailure) {
    std::vector<std::string> lines;
    TDevBenchSink sink;
    sink.line = [&](const std::string& s) { lines.push_back(s); };
    ScriptedHeap heap;
    DevBenchMemory(sink, uint64_t{300} << 20, heap);
    ASSERT_EQ(lines.size(), 6u);
    const std::string expected[] = {"300 [MB] (malloc/1MB) ", "300 [MB] (malloc/10MB) ", "300 [MB] (malloc/100MB) ",
                                    "256 [MB] (malloc/256MB) ", "0 [MB] (malloc/512MB) ", "0 [MB] (malloc/1024MB) "};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(" [ms] (limit)")) << lines[i];
    }
    lines.clear();
    ScriptedHeap failing(3);
    DevBenchMemory(sink, uint64_t{1} << 40, failing);
    EXPECT_EQ(lines[0].rfind("3 [MB] (malloc/1MB) ", 0), 0u);
    EXPECT_TRUE(lines[0].ends_with(" [ms]")) << lines[0];
}

TEST(DevMemory, LeakKeepsEveryBlockAndStopsAtTheCap) {
    const struct {
        bool possible;
        uint64_t cap;
        int failAt;
        int megabytes;
        size_t blocks;
    } cases[] = {
        {false, 25500000, 1 << 30, 20, 2},
        {true, 25500000, 1 << 30, 25, 7},
        {true, 1 << 30, 3, 30, 3},  // the heap fails at the fourth large block, and then at once
        {false, 9999999, 1 << 30, 0, 0},
    };
    for (const auto& c : cases) {
        ScriptedHeap heap(c.failAt);
        std::vector<void*> kept;
        EXPECT_EQ(LeakTest(c.possible, c.cap, &kept, heap), c.megabytes);
        EXPECT_EQ(kept.size(), c.blocks);
        EXPECT_EQ(heap.live.size(), kept.size());
        for (void* block : kept) {
            EXPECT_EQ(static_cast<unsigned char*>(block)[0], 0x80);
            heap.Free(block);
        }
    }
}

}  // namespace
}  // namespace vuvo
