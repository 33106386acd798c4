// The worker pool: the caller posts an operation into the mailbox of each pool thread it wants, every
// worker draws bands from its own list first and then from the others', and each pool thread reports back
// in its own mailbox.
//
// Nothing that every worker writes is shared: with eight workers, one state word that each thread changed
// to enter and leave an operation, and one word of band flags that each claim changed, moved between the
// cores twenty times and more per operation, a good part of a radius-100 disc. Now a pool thread's mailbox
// holds the posted operation and the thread's progress in one word on a cache line of its own, and each
// worker's list of bands has its counter on a line of its own in the operation's record.
//
// A mailbox word is kIdle, kAsleep or kStop, or the address of an operation record (line-aligned)
// with two flags: kTaken once the pool thread has picked it up, kCallerWaits once the caller sleeps until
// it is done. A caller posts only into an idle or sleeping mailbox: a thread busy with another caller's
// operation is left out, and its bands are taken by the others. When the caller has no band left to take,
// it withdraws every post not yet picked up (a thread that is not running, on a busy machine, would hold the
// operation up only to find nothing to do) and waits for the others to set their mailbox back to kIdle;
// each of them finishes every band it claimed first. The record lives on the caller's stack and is read
// only by a thread that picked it up.
//
// Idle pool threads and a caller waiting for the last bands spin for a few tens of microseconds before they
// sleep: brush strokes stamp disc after disc, and waking a sleeping thread costs about as much as a band of
// a radius-100 disc.
#include "platform/threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vuvo {

namespace {

constexpr auto kSpinTime = std::chrono::microseconds(50);

std::atomic<int> gThreadStartLimit{-1};
std::atomic<int> gWorkerLimit{0};

// Set while this thread runs a band: an operation started from inside a band runs inline.
thread_local bool tInsideBand = false;
thread_local int tWorker = 0;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Calls ready() until it answers true or the spin time has passed; answers its last answer.
template <class Ready>
bool SpinUntil(Ready ready) {
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= end) return ready();
    }
}

// Far enough apart that two lines never share a cache line or an adjacent-line prefetch pair.
constexpr size_t kLine = 128;

// The bands of one worker: w, w + W, w + 2W ... (W the operation's worker count), claimed in order by
// raising `next`; its owner takes them from the front, and so does a worker that has run out of its own.
struct alignas(kLine) TLane {
    std::atomic<int> next{0};
    int end = 0;          // bands in the list
    bool posted = false;  // the caller's: pool thread `lane` took the post
};

// One operation. Pool thread k always serves as worker k, so a brush stamping disc after disc hands each
// band to the same thread every time, whose cache still holds the band's tiles: moving them between cores
// cost more than drawing a radius-100 disc.
struct alignas(kLine) TJob {
    static constexpr int kInlineLanes = 16;

    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int workers = 1;
    TLane* lanes = nullptr;
    std::unique_ptr<TLane[]> moreLanes;  // more workers than fit inline
    std::array<TLane, kInlineLanes> inlineLanes;

    void Prepare(const std::function<void(int, int)>* w, int n, int m) {
        work = w;
        count = n;
        workers = m;
        if (m > kInlineLanes) moreLanes.reset(new TLane[static_cast<size_t>(m)]);
        lanes = m > kInlineLanes ? moreLanes.get() : inlineLanes.data();
        for (int i = 0; i < m; ++i) lanes[i].end = (n - i + m - 1) / m;
        lanes[0].next.store(1, std::memory_order_relaxed);  // band 0: the caller's own, never handed out
    }

    // Claims the next band of worker `lane`'s list; -1 when none is left.
    int Claim(int lane) {
        TLane& l = lanes[lane];
        if (l.next.load(std::memory_order_relaxed) >= l.end) return -1;
        const int i = l.next.fetch_add(1, std::memory_order_relaxed);
        return i < l.end ? lane + i * workers : -1;
    }

    void Run(int worker) {
        if (worker == 0) (*work)(0, 0);
        for (int band; (band = Claim(worker)) >= 0;) (*work)(band, worker);
        for (int k = 1; k < workers; ++k) {
            const int lane = (worker + k) % workers;
            for (int band; (band = Claim(lane)) >= 0;) (*work)(band, worker);
        }
    }
};

// Mailbox words without an operation, and the flags beside one.
constexpr uintptr_t kIdle = 0, kAsleep = 1, kStop = 2;
constexpr uintptr_t kTaken = 1, kCallerWaits = 2, kFlags = kTaken | kCallerWaits;
static_assert(alignof(TJob) > kFlags + 1 && kStop <= kFlags);

uintptr_t Address(const TJob* job) { return reinterpret_cast<uintptr_t>(job); }
TJob* JobIn(uintptr_t mail) { return reinterpret_cast<TJob*>(mail & ~kFlags); }
bool HoldsJob(uintptr_t mail) { return (mail & ~kFlags) != 0; }

// A pool thread's mailbox, on a line of its own.
struct alignas(kLine) THelper {
    std::atomic<uintptr_t> mail{kIdle};
};

class CWorkerPool {
public:
    // The pool, started on first use. Never destroyed: pool threads sleep through the end of the process.
    static CWorkerPool& Get() {
        CWorkerPool& pool = Instance();
        pool.StartOnce();
        return pool;
    }

    // Joins the pool's threads; the next Get starts them again.
    static void Stop() { Instance().StopThreads(); }

    int Threads() const { return threadCount_.load(std::memory_order_relaxed); }

    void Run(TJob* job) {
        const int last = std::min(job->workers - 1, Threads());
        for (int id = 1; id <= last; ++id) {
            // Marked before the post, while the lane's line is still the caller's alone.
            job->lanes[id].posted = true;
            if (!Post(helpers_[static_cast<size_t>(id - 1)], job)) job->lanes[id].posted = false;
        }

        tInsideBand = true;
        tWorker = 0;
        job->Run(0);
        tInsideBand = false;

        for (int id = 1; id <= last; ++id)
            if (job->lanes[id].posted) Collect(helpers_[static_cast<size_t>(id - 1)], job);
    }

private:
    static CWorkerPool& Instance() {
        static CWorkerPool* pool = new CWorkerPool;
        return *pool;
    }

    // Puts the operation into an idle or sleeping mailbox; false when the thread is busy elsewhere.
    static bool Post(THelper& h, TJob* job) {
        uintptr_t m = h.mail.load(std::memory_order_relaxed);
        while (m == kIdle || m == kAsleep) {
            if (h.mail.compare_exchange_weak(m, Address(job), std::memory_order_release,
                                             std::memory_order_relaxed)) {
                if (m == kAsleep) h.mail.notify_all();
                return true;
            }
        }
        return false;
    }

    // Withdraws the post if it was not picked up, else waits until the thread is done with the operation.
    static void Collect(THelper& h, TJob* job) {
        uintptr_t m = Address(job);
        if (h.mail.compare_exchange_strong(m, kIdle, std::memory_order_acquire))
            return;
        auto done = [&] { return JobIn(h.mail.load(std::memory_order_acquire)) != job; };
        if (SpinUntil(done)) return;
        for (;;) {
            m = h.mail.load(std::memory_order_acquire);
            if (JobIn(m) != job) return;
            if ((m & kCallerWaits) == 0 &&
                !h.mail.compare_exchange_strong(m, m | kCallerWaits, std::memory_order_acquire))
                continue;
            h.mail.wait(m | kCallerWaits, std::memory_order_acquire);
        }
    }

    void StopThreads() {
        std::lock_guard lock(startMutex_);
        for (int i = 0; i < Threads(); ++i) {
            THelper& h = helpers_[static_cast<size_t>(i)];
            h.mail.store(kStop, std::memory_order_seq_cst);
            h.mail.notify_all();
        }
        for (auto& t : threads_) t.join();
        threads_.clear();
        for (THelper& h : helpers_) h.mail.store(kIdle, std::memory_order_relaxed);
        threadCount_.store(0, std::memory_order_relaxed);
        started_.store(false, std::memory_order_release);
    }

    void StartOnce() {
        if (started_.load(std::memory_order_acquire)) return;
        std::lock_guard lock(startMutex_);
        if (started_.load(std::memory_order_relaxed)) return;
        const int limit = gThreadStartLimit.load();
        int wanted = NProcessorNum() - 1;
        if (limit >= 0) wanted = std::min(wanted, limit);
        wanted = std::max(wanted, 0);
        if (helpers_.size() < static_cast<size_t>(wanted)) helpers_ = std::vector<THelper>(static_cast<size_t>(wanted));
        for (int i = 0; i < wanted; ++i) {
            try {
                const int id = i + 1;
                threads_.emplace_back([this, id] { Loop(id); });
            } catch (const std::system_error&) {
                break;  // fewer threads: the callers run the bands nobody takes
            }
        }
        threadCount_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
        started_.store(true, std::memory_order_release);
    }

    void Loop(int id) {
        tInsideBand = true;
        tWorker = id;
        std::atomic<uintptr_t>& mail = helpers_[static_cast<size_t>(id - 1)].mail;
        for (;;) {
            uintptr_t m = mail.load(std::memory_order_acquire);
            if (m == kStop) return;
            if (HoldsJob(m)) {
                // Picking it up fails only when the caller has withdrawn it (it then holds kIdle).
                if (mail.compare_exchange_strong(m, m | kTaken, std::memory_order_acquire)) {
                    JobIn(m)->Run(id);
                    // The record may be gone once the caller sees this.
                    if ((mail.exchange(kIdle, std::memory_order_acq_rel) & kCallerWaits) != 0) mail.notify_all();
                }
                continue;
            }
            // Nothing for this thread: wait for the next post, spinning first.
            if (SpinUntil([&] { return mail.load(std::memory_order_relaxed) != kIdle; })) continue;
            uintptr_t idle = kIdle;
            if (mail.compare_exchange_strong(idle, kAsleep, std::memory_order_relaxed))
                mail.wait(kAsleep, std::memory_order_acquire);
        }
    }

    std::vector<THelper> helpers_;  // helpers_[id - 1]: pool thread id
    std::vector<std::thread> threads_;
    std::mutex startMutex_;  // starting and stopping the threads
    std::atomic<int> threadCount_{0};
    std::atomic<bool> started_{false};
};

}  // namespace

void LimitThreadStartsForTesting(int starts) {
    gThreadStartLimit = starts;
    CWorkerPool::Stop();
}

void SetWorkerLimit(int workers) { gWorkerLimit = workers; }

int NProcessorNum() {
    // Asked once: the C library asks the system on every call, and the automatic disc fills ask per stamp.
    static const int count = [] {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(n);
    }();
    return count;
}

int WorkersFor(int count, int maxWorkers) {
    if (count <= 1 || tInsideBand) return 1;
    int n = std::min(count, CWorkerPool::Get().Threads() + 1);
    if (maxWorkers > 0) n = std::min(n, maxWorkers);
    const int limit = gWorkerLimit.load(std::memory_order_relaxed);
    if (limit > 0) n = std::min(n, limit);
    return n;
}

void RunBands(int count, const std::function<void(int band, int worker)>& work, int maxWorkers) {
    if (count <= 0) return;
    const int workers = WorkersFor(count, maxWorkers);
    if (workers <= 1) {
        // Nested operations keep the index of the worker that runs them.
        const int worker = tInsideBand ? tWorker : 0;
        for (int band = 0; band < count; ++band) work(band, worker);
        return;
    }
    TJob job;
    job.Prepare(&work, count, workers);
    CWorkerPool::Get().Run(&job);
}

void RunWorkers(int count, const std::function<void(int index)>& work) {
    RunBands(count, [&](int band, int) { work(band); });
}

}  // namespace vuvo
