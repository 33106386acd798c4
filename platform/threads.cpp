// The worker pool: a queue of operations; pool threads join the first operation they may serve and claim
// its bands one by one with atomic flags, as the caller does.
//
// An operation's record lives on the caller's stack. A pool thread enters it under the pool lock (counted in
// `users`) and leaves it under the lock; the caller, once it finds no band left to claim, takes the record
// off the queue and waits under the lock until no pool thread is inside. Every band was claimed by then and
// each claimed band is finished before its thread leaves, so all bands are done when the caller returns.
//
// Idle pool threads and a caller waiting for the last bands spin for a few tens of microseconds before they
// sleep: brush strokes stamp disc after disc, and waking a sleeping thread costs about as much as a band of
// a radius-100 disc.
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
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

// One operation. Bands are claimed by setting their bit; worker w first takes its own bands w, w + M, ...
// (M the operation's worker count), then any left. Pool thread k always serves as worker k, so a brush
// stamping disc after disc hands each band to the same thread every time, whose cache still holds the
// band's tiles: moving them between cores cost more than drawing a radius-100 disc.
struct TJob {
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int maxWorkers = 1;
    std::vector<std::atomic<uint64_t>> claimed;  // bit b: band b taken; bits past count preset
    std::atomic<int> users{0};                    // pool threads inside; changed under the pool lock
    bool queued = false;                          // under the pool lock

    void Prepare(const std::function<void(int, int)>* w, int n, int workers) {
        work = w;
        count = n;
        maxWorkers = workers;
        claimed = std::vector<std::atomic<uint64_t>>(static_cast<size_t>((n + 63) / 64));
        if (n % 64 != 0) claimed.back().store(~uint64_t{0} << (n % 64), std::memory_order_relaxed);
        claimed[0].fetch_or(1, std::memory_order_relaxed);  // band 0: the caller's own, never handed out
    }

    bool Claim(int band) {
        const uint64_t bit = uint64_t{1} << (band & 63);
        return (claimed[static_cast<size_t>(band >> 6)].fetch_or(bit, std::memory_order_relaxed) & bit) == 0;
    }

    // An unclaimed band, or -1.
    int Free() const {
        for (size_t i = 0; i < claimed.size(); ++i) {
            const uint64_t open = ~claimed[i].load(std::memory_order_relaxed);
            if (open != 0) return static_cast<int>(i * 64) + std::countr_zero(open);
        }
        return -1;
    }

    bool Exhausted() const { return Free() < 0; }

    void RunBands(int worker) {
        if (worker == 0) (*work)(0, 0);
        for (int band = worker == 0 ? maxWorkers : worker; band < count; band += maxWorkers)
            if (Claim(band)) (*work)(band, worker);
        for (int band; (band = Free()) >= 0;)
            if (Claim(band)) (*work)(band, worker);
    }
};

// How a sleeping pool thread is woken: its own bell, so that an operation wakes only the threads it wants.
struct THelper {
    std::atomic<uint32_t> bell{0};
    bool sleeping = false;  // under the pool lock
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
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
            job->queued = true;
            generation_.fetch_add(1, std::memory_order_release);
            // Wake only the threads that may serve it: waking the others costs the caller time for nothing.
            const int last = std::min(job->maxWorkers - 1, static_cast<int>(helpers_.size()));
            for (int id = 1; id <= last; ++id) Ring(*helpers_[static_cast<size_t>(id - 1)]);
        }
        tInsideBand = true;
        tWorker = 0;
        job->RunBands(0);
        tInsideBand = false;
        SpinUntil([&] { return job->users.load(std::memory_order_acquire) == 0; });
        std::unique_lock lock(mutex_);
        Dequeue(job);
        done_.wait(lock, [&] { return job->users.load(std::memory_order_relaxed) == 0; });
    }

private:
    static CWorkerPool& Instance() {
        static CWorkerPool* pool = new CWorkerPool;
        return *pool;
    }

    void StopThreads() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
            for (auto& h : helpers_) Ring(*h);
        }
        for (auto& t : threads) t.join();
        std::lock_guard lock(mutex_);
        helpers_.clear();
        stopping_ = false;
        started_ = false;
        threadCount_.store(0, std::memory_order_relaxed);
    }

    void StartOnce() {
        if (started_.load(std::memory_order_acquire)) return;
        std::lock_guard lock(mutex_);
        if (started_.load(std::memory_order_relaxed)) return;
        const int limit = gThreadStartLimit.load();
        int wanted = NProcessorNum() - 1;
        if (limit >= 0) wanted = std::min(wanted, limit);
        helpers_.reserve(static_cast<size_t>(std::max(wanted, 0)));
        for (int i = 0; i < wanted; ++i) {
            helpers_.push_back(std::make_unique<THelper>());
            THelper* helper = helpers_.back().get();
            try {
                const int id = static_cast<int>(threads_.size()) + 1;
                threads_.emplace_back([this, id, helper] { Loop(id, *helper); });
            } catch (const std::system_error&) {
                helpers_.pop_back();
                break;  // fewer threads: the callers run the bands nobody takes
            }
        }
        threadCount_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
        started_.store(true, std::memory_order_release);
    }

    void Dequeue(TJob* job) {
        if (!job->queued) return;
        queue_.erase(std::find(queue_.begin(), queue_.end(), job));
        job->queued = false;
    }

    // The first queued operation that pool thread `id` may serve and that has bands left.
    TJob* Find(int id) {
        for (TJob* job : queue_)
            if (id < job->maxWorkers && !job->Exhausted()) return job;
        return nullptr;
    }

    // Under the lock.
    static void Ring(THelper& h) {
        if (!h.sleeping) return;
        h.bell.fetch_add(1, std::memory_order_release);
        h.bell.notify_one();
    }

    void Loop(int id, THelper& me) {
        tInsideBand = true;
        tWorker = id;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_) return;
            if (TJob* job = Find(id)) {
                job->users.fetch_add(1, std::memory_order_relaxed);
                lock.unlock();
                job->RunBands(id);
                lock.lock();
                Dequeue(job);  // nothing left to hand out
                if (job->users.fetch_sub(1, std::memory_order_release) == 1) done_.notify_all();
                continue;
            }
            // Nothing for this thread: wait for the next operation, spinning first.
            const uint64_t seen = generation_.load(std::memory_order_relaxed);
            lock.unlock();
            const bool changed = SpinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; });
            lock.lock();
            if (!changed && !stopping_ && generation_.load(std::memory_order_relaxed) == seen) {
                // Every later operation rings the bell of a sleeping thread it wants, under the lock.
                me.sleeping = true;
                const uint32_t bell = me.bell.load(std::memory_order_relaxed);
                lock.unlock();
                me.bell.wait(bell, std::memory_order_acquire);
                lock.lock();
                me.sleeping = false;
            }
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<THelper>> helpers_;  // helpers_[id - 1]: pool thread id
    std::condition_variable done_;  // callers wait here for the last pool thread to leave their operation
    std::vector<TJob*> queue_;
    std::vector<std::thread> threads_;
    std::atomic<uint64_t> generation_{0};  // operations queued so far; changed under the lock
    std::atomic<int> threadCount_{0};
    std::atomic<bool> started_{false};
    bool stopping_ = false;
};

}  // namespace

void LimitThreadStartsForTesting(int starts) {
    gThreadStartLimit = starts;
    CWorkerPool::Stop();
}

void SetWorkerLimit(int workers) { gWorkerLimit = workers; }

int NProcessorNum() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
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
