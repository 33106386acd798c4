#include "platform/clock.h"
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace vuvo {
namespace {

// Bands that last long enough for pool threads to pick some of them up.
void Busy() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

TEST(Threads, ProcessorCountIsAtLeastOne) { EXPECT_GE(NProcessorNum(), 1); }

// A process pinned to fewer processors (taskset, a container's share) sizes its pool to them.
TEST(Threads, ProcessorCountFollowsTheAffinityMask) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof(one), &one) != 0) _exit(3);
        _exit(AllowedProcessorCount() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Threads, EveryBandRunsOnceAndTheCallerRunsOne) {
    const auto caller = std::this_thread::get_id();
    for (int count : {0, 1, 2, 8, 16, 100}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> byCaller{0};
        RunWorkers(count, [&](int i) {
            runs[i]++;
            if (std::this_thread::get_id() == caller) byCaller++;
            if (count <= 16) Busy();
        });
        for (int i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " bands, band " << i;
        if (count > 0) {
            EXPECT_GE(byCaller.load(), 1) << count << " bands";
        }
    }
}

TEST(Threads, BandsAreSharedWithPoolThreadsUnderUniqueWorkerIndices) {
    if (NProcessorNum() < 2) GTEST_SKIP() << "one processor: no pool threads";
    const int workers = WorkersFor(16);
    EXPECT_EQ(workers, std::min(16, NProcessorNum()));
    std::mutex m;
    std::vector<std::set<std::thread::id>> threadsOfWorker(16);
    std::set<std::thread::id> threads;
    bool inRange = true;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> poolTookOne{false};
    RunBands(16, [&](int band, int worker) {
        Busy();
        if (std::this_thread::get_id() != caller) poolTookOne = true;
        // On a loaded machine the caller could finish every band before a pool thread wakes: hold band 0
        // until one has (bounded, so a broken pool fails the check below instead of hanging).
        for (int i = 0; band == 0 && !poolTookOne && i < 10000; ++i) Busy();
        std::lock_guard lock(m);
        if (worker < 0 || worker >= workers) {
            inRange = false;
            return;
        }
        threadsOfWorker[worker].insert(std::this_thread::get_id());
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(inRange);
    EXPECT_GT(threads.size(), 1u);
    for (int w = 0; w < 16; ++w) EXPECT_LE(threadsOfWorker[w].size(), 1u) << "worker " << w;
    EXPECT_EQ(threadsOfWorker[0].count(std::this_thread::get_id()), 1u);
}

// Sleeping pool threads are woken in a tree (each taker rings the next ones), so an operation after a pause
// must still reach every one of them: each worker's own band waits until all workers have arrived, which
// only happens if every sleeping thread was rung by someone (bounded, so a lost wake fails instead of
// hanging).
TEST(Threads, AnOperationAfterAPauseWakesEverySleepingThread) {
    if (NProcessorNum() < 2) GTEST_SKIP() << "one processor: no pool threads";
    for (int round = 0; round < 3; ++round) {
        const int workers = WorkersFor(64);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the pool threads go to sleep
        std::vector<std::atomic<int>> arrived(static_cast<size_t>(workers));
        std::atomic<int> seen{0};
        RunBands(workers, [&](int, int worker) {
            if (arrived[static_cast<size_t>(worker)]++ == 0) seen++;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (seen.load() < workers && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        });
        EXPECT_EQ(seen.load(), workers) << "round " << round;
    }
}

TEST(Threads, WorkerLimitAndMaxWorkersCapConcurrency) {
    struct Case {
        int limit, maxWorkers, expected;
    };
    for (const Case c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{0, 2, 2}, Case{3, 2, 2}, Case{2, 3, 2}}) {
        SetWorkerLimit(c.limit);
        const int workers = WorkersFor(12, c.maxWorkers);
        EXPECT_EQ(workers, std::min(c.expected, NProcessorNum())) << c.limit << " " << c.maxWorkers;
        std::atomic<int> inside{0}, most{0};
        std::vector<std::atomic<int>> runs(12);
        RunBands(
            12,
            [&](int band, int worker) {
                const int now = ++inside;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                EXPECT_LT(worker, workers);
                runs[band]++;
                Busy();
                --inside;
            },
            c.maxWorkers);
        EXPECT_LE(most.load(), workers);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(runs[i].load(), 1) << "band " << i;
    }
    SetWorkerLimit(0);
}

TEST(Threads, APoolThatCannotStartThreadsStillCompletes) {
    for (int starts : {0, 2}) {
        LimitThreadStartsForTesting(starts);
        EXPECT_LE(WorkersFor(16), starts + 1);
        std::vector<std::atomic<int>> runs(16);
        RunWorkers(16, [&](int i) { runs[i]++; });
        for (int i = 0; i < 16; ++i) EXPECT_EQ(runs[i].load(), 1) << starts << " threads, band " << i;
    }
    LimitThreadStartsForTesting(-1);
}

TEST(Threads, NestedOperationsRunInlineOnTheirBand) {
    std::vector<std::atomic<int>> runs(8 * 8);
    RunBands(8, [&](int outer, int worker) {
        const auto self = std::this_thread::get_id();
        RunBands(8, [&](int inner, int innerWorker) {
            EXPECT_EQ(std::this_thread::get_id(), self);
            EXPECT_EQ(innerWorker, worker);
            runs[outer * 8 + inner]++;
        });
    });
    for (int i = 0; i < 64; ++i) EXPECT_EQ(runs[i].load(), 1) << "band " << i;
}

TEST(Threads, ConcurrentCallersAllComplete) {
    // Two callers sharing the pool, and more callers than the pool keeps operations in flight (the rest run
    // on their callers): every band once, and within one operation each worker index on one thread.
    for (const int callers : {2, 24}) {
        constexpr int kRounds = 200, kBands = 16;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(callers) * kRounds * kBands);
        std::atomic<bool> sharedIndex{false};
        auto caller = [&](int who) {
            for (int round = 0; round < kRounds; ++round) {
                std::vector<std::atomic<std::thread::id>> owner(kBands);
                RunBands(kBands, [&](int band, int worker) {
                    runs[(static_cast<size_t>(who) * kRounds + round) * kBands + band]++;
                    std::thread::id none{};
                    const auto self = std::this_thread::get_id();
                    if (!owner[worker].compare_exchange_strong(none, self) && none != self) sharedIndex = true;
                });
            }
        };
        std::vector<std::thread> others;
        for (int who = 1; who < callers; ++who) others.emplace_back(caller, who);
        caller(0);
        for (auto& t : others) t.join();
        for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << callers << " callers, band " << i;
        EXPECT_FALSE(sharedIndex.load()) << callers << " callers";
    }
}

TEST(Threads, AHeldUpWorkersBandsAreTakenByTheOthers) {
    // Band 1 (the first of worker 1's own list) holds its thread until every other band is done: the
    // rest of that list must be taken by the other workers. Bounded, so a pool that waits for the owner
    // fails instead of hanging.
    if (NProcessorNum() < 2) GTEST_SKIP() << "one processor: no pool threads";
    for (int round = 0; round < 20; ++round) {
        const int workers = WorkersFor(64);
        const int count = 4 * workers + 3;
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> done{0};
        std::atomic<bool> othersFinished{false};
        RunBands(count, [&](int band, int) {
            if (band == 1) {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (done.load() < count - 1 && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                othersFinished = done.load() == count - 1;
            }
            runs[band]++;
            ++done;
        });
        ASSERT_TRUE(othersFinished.load()) << "round " << round;
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "round " << round << ", band " << i;
    }
}

TEST(Threads, OthersTakeALateOwnersListFromItsEnd) {
    // Worker 1 is held in its first band (band 1) until another worker has taken a band of its list (or a
    // time has passed): the bands the others take must be the last ones of the list, and the owner, once
    // free, goes on from the front, so that its own bands form the start of the list.
    if (NProcessorNum() < 2) GTEST_SKIP() << "one processor: no pool threads";
    for (int round = 0; round < 20; ++round) {
        const int workers = WorkersFor(64);
        const int count = 6 * workers;
        std::vector<std::atomic<int>> by(count);
        std::atomic<bool> taken{false};
        RunBands(count, [&](int band, int worker) {
            by[band] = worker;
            if (band % workers == 1 && worker != 1) taken = true;
            if (band == 1) {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                while (!taken.load() && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        bool others = false;
        for (int band = 1; band < count; band += workers) {
            if (by[band].load() != 1) others = true;
            else
                ASSERT_FALSE(others) << "round " << round << ": band " << band << " ran on its owner after a later one "
                                     << "was taken";
        }
    }
}

TEST(Threads, CallersOnSeveralThreadsWithNestedOperations) {
    // Four callers at once, each with operations of other sizes and worker caps (fewer bands than
    // workers, lists of unequal length, more bands than fit one word), some bands starting operations of
    // their own: every band once, every worker index below the operation's count and held by one thread,
    // nested bands inline on the outer band's thread and index.
    struct Case {
        int count, maxWorkers;
    };
    const Case cases[] = {{2, 0}, {3, 2}, {7, 0}, {9, 4}, {33, 0}, {130, 0}, {64, 3}};
    constexpr int kCallers = 4, kRounds = 60;
    std::atomic<int> faults{0};
    auto caller = [&](int who) {
        for (int round = 0; round < kRounds; ++round) {
            const Case c = cases[(round + who) % std::size(cases)];
            const int workers = WorkersFor(c.count, c.maxWorkers);
            std::vector<std::atomic<int>> runs(c.count);
            std::vector<std::atomic<std::thread::id>> owner(static_cast<size_t>(workers));
            RunBands(
                c.count,
                [&](int band, int worker) {
                    const auto self = std::this_thread::get_id();
                    if (worker < 0 || worker >= workers) {
                        ++faults;
                        return;
                    }
                    std::thread::id none{};
                    if (!owner[static_cast<size_t>(worker)].compare_exchange_strong(none, self) && none != self)
                        ++faults;
                    if (band % 5 == 0) {
                        std::atomic<int> inner{0};
                        RunBands(4, [&](int, int innerWorker) {
                            if (std::this_thread::get_id() != self || innerWorker != worker) ++faults;
                            ++inner;
                        });
                        if (inner.load() != 4) ++faults;
                    }
                    runs[band]++;
                },
                c.maxWorkers);
            for (int i = 0; i < c.count; ++i)
                if (runs[i].load() != 1) ++faults;
        }
    };
    std::vector<std::thread> others;
    for (int who = 1; who < kCallers; ++who) others.emplace_back(caller, who);
    caller(0);
    for (auto& t : others) t.join();
    EXPECT_EQ(faults.load(), 0);
}

TEST(Threads, OperationsFromSeveralThreadsRightAfterThePoolStarts) {
    // The pool is stopped and then started by whichever of three callers comes first, the others
    // posting to threads that may still be starting.
    for (int round = 0; round < 30; ++round) {
        LimitThreadStartsForTesting(-1);
        std::atomic<bool> go{false};
        std::atomic<int> bands{0};
        auto caller = [&] {
            while (!go.load()) std::this_thread::yield();
            for (int k = 0; k < 5; ++k) RunBands(24, [&](int, int) { ++bands; });
        };
        std::vector<std::thread> callers;
        for (int i = 0; i < 3; ++i) callers.emplace_back(caller);
        go = true;
        for (auto& t : callers) t.join();
        ASSERT_EQ(bands.load(), 3 * 5 * 24) << "round " << round;
    }
}

TEST(Clock, ElapsedNeverNegativeAcrossAWrap) {
    EXPECT_EQ(TickElapsed(0xFFFFFFFFFFFFFFF0ull, 0x10ull), 0x20u);
    uint64_t a = NTick();
    uint64_t b = NTick();
    EXPECT_LE(TickElapsed(a, b), 1000u);
}

}  // namespace
}  // namespace vuvo
