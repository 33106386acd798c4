// The worker pool: a fixed set of operation slots; pool threads join an open operation they may serve and
// claim its bands one by one with atomic flags, as the caller does.
//
// Entering and leaving an operation takes no lock: a slot's state word holds its open flag, the workers it
// admits and the count of pool threads inside. A pool thread enters by raising the count while the slot is
// open (compare-and-swap) and lowers it when it leaves. The caller, once it finds no band left to claim,
// clears the open flag and waits until the count is 0; every band was claimed by then and each claimed band
// is finished before its thread leaves, so all bands are done when the caller returns. The operation's
// record lives on the caller's stack and is read only by threads inside the slot; the slots themselves are
// never freed, so a thread may look at one at any time. A lock guarded enter and leave before: with eight
// workers arriving together they queued on it for most of a radius-100 disc's time.
//
// Idle pool threads and a caller waiting for the last bands spin for a few tens of microseconds before they
// sleep: brush strokes stamp disc after disc, and waking a sleeping thread costs about as much as a band of
// a radius-100 disc.
#include "platform/threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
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

// One operation. Bands are claimed by setting their bit; worker w first takes its own bands w, w + M, ...
// (M the operation's worker count), then any left. Pool thread k always serves as worker k, so a brush
// stamping disc after disc hands each band to the same thread every time, whose cache still holds the
// band's tiles: moving them between cores cost more than drawing a radius-100 disc.
struct TJob {
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int maxWorkers = 1;
    std::vector<std::atomic<uint64_t>> claimed;  // bit b: band b taken; bits past count preset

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

    void RunBands(int worker) {
        if (worker == 0) (*work)(0, 0);
        for (int band = worker == 0 ? maxWorkers : worker; band < count; band += maxWorkers)
            if (Claim(band)) (*work)(band, worker);
        for (int band; (band = Free()) >= 0;)
            if (Claim(band)) (*work)(band, worker);
    }
};

// A place for one running operation. state: kOpen | admitted workers << kWorkerShift | threads inside.
struct alignas(64) TSlot {
    static constexpr uint32_t kOpen = 1u << 31;
    static constexpr int kWorkerShift = 16;
    static constexpr uint32_t kUsers = (1u << kWorkerShift) - 1;

    std::atomic<uint32_t> state{0};
    std::atomic<uint32_t> serial{0};  // raised for every operation the slot takes
    std::atomic<TJob*> job{nullptr};
    std::atomic<bool> taken{false};  // owned by a caller

    static int Admitted(uint32_t s) { return static_cast<int>((s & ~kOpen) >> kWorkerShift); }
};

// Operations running at once beyond this run wholly on their callers.
constexpr int kSlots = 16;

// How a sleeping pool thread is woken: its own bell, so that an operation wakes only the threads it wants.
struct alignas(64) THelper {
    std::atomic<uint32_t> bell{0};
    std::atomic<bool> sleeping{false};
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
        TSlot* slot = Take();
        if (slot == nullptr) {
            // Every slot is busy with other callers' operations: this one runs here.
            RunInline(job);
            return;
        }
        slot->job.store(job, std::memory_order_relaxed);
        slot->serial.fetch_add(1, std::memory_order_relaxed);
        slot->state.store(TSlot::kOpen | static_cast<uint32_t>(job->maxWorkers) << TSlot::kWorkerShift,
                          std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_seq_cst);
        // Wake only the threads that may serve it: waking the others costs the caller time for nothing.
        const int last = std::min(job->maxWorkers - 1, Threads());
        for (int id = 1; id <= last; ++id) Ring(helpers_[static_cast<size_t>(id - 1)]);

        tInsideBand = true;
        tWorker = 0;
        job->RunBands(0);
        tInsideBand = false;

        // Close the slot, then wait for the threads inside to leave.
        uint32_t s = slot->state.fetch_and(~TSlot::kOpen, std::memory_order_acq_rel) & ~TSlot::kOpen;
        if ((s & TSlot::kUsers) != 0) {
            SpinUntil([&] { return (slot->state.load(std::memory_order_acquire) & TSlot::kUsers) == 0; });
            while (((s = slot->state.load(std::memory_order_acquire)) & TSlot::kUsers) != 0)
                slot->state.wait(s, std::memory_order_acquire);
        }
        slot->state.store(0, std::memory_order_relaxed);
        slot->job.store(nullptr, std::memory_order_relaxed);
        slot->taken.store(false, std::memory_order_release);
    }

private:
    static CWorkerPool& Instance() {
        static CWorkerPool* pool = new CWorkerPool;
        return *pool;
    }

    static void RunInline(TJob* job) {
        tInsideBand = true;
        tWorker = 0;
        for (int band = 0; band < job->count; ++band) (*job->work)(band, 0);
        tInsideBand = false;
    }

    TSlot* Take() {
        for (TSlot& slot : slots_)
            if (!slot.taken.load(std::memory_order_relaxed) && !slot.taken.exchange(true, std::memory_order_acquire))
                return &slot;
        return nullptr;
    }

    void StopThreads() {
        std::lock_guard lock(startMutex_);
        stopping_.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < Threads(); ++i) {
            THelper& h = helpers_[static_cast<size_t>(i)];
            h.bell.fetch_add(1, std::memory_order_seq_cst);
            h.bell.notify_one();
        }
        for (auto& t : threads_) t.join();
        threads_.clear();
        stopping_.store(false, std::memory_order_relaxed);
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

    // A sleeping thread's bell is rung; one that is awake sees the new generation by itself.
    static void Ring(THelper& h) {
        if (!h.sleeping.load(std::memory_order_seq_cst)) return;
        h.bell.fetch_add(1, std::memory_order_seq_cst);
        h.bell.notify_one();
    }

    // Serves every open operation that admits worker `id` and that this thread has not served yet (serial
    // numbers in `served`); answers whether it entered one.
    bool Serve(int id, std::array<uint32_t, kSlots>& served) {
        bool entered = false;
        for (int i = 0; i < kSlots; ++i) {
            TSlot& slot = slots_[static_cast<size_t>(i)];
            uint32_t s = slot.state.load(std::memory_order_acquire);
            if ((s & TSlot::kOpen) == 0 || id >= TSlot::Admitted(s)) continue;
            if (slot.serial.load(std::memory_order_relaxed) == served[static_cast<size_t>(i)]) continue;
            bool in = false;
            while ((s & TSlot::kOpen) != 0 && id < TSlot::Admitted(s))
                if (slot.state.compare_exchange_weak(s, s + 1, std::memory_order_acquire)) {
                    in = true;
                    break;
                }
            if (!in) continue;
            // Inside: the slot holds the same operation until this thread leaves.
            served[static_cast<size_t>(i)] = slot.serial.load(std::memory_order_relaxed);
            TJob* job = slot.job.load(std::memory_order_relaxed);
            job->RunBands(id);
            const uint32_t before = slot.state.fetch_sub(1, std::memory_order_release);
            if (before == (static_cast<uint32_t>(TSlot::Admitted(before)) << TSlot::kWorkerShift | 1u))
                slot.state.notify_all();  // the last one out of a closed slot
            entered = true;
        }
        return entered;
    }

    void Loop(int id) {
        tInsideBand = true;
        tWorker = id;
        THelper& me = helpers_[static_cast<size_t>(id - 1)];
        // Nothing served yet: an operation opened while this thread was still starting (serials begin at 1)
        // is served too, not taken for one served before.
        std::array<uint32_t, kSlots> served{};
        for (;;) {
            if (stopping_.load(std::memory_order_acquire)) return;
            const uint64_t seen = generation_.load(std::memory_order_acquire);
            if (Serve(id, served)) continue;
            // Nothing for this thread: wait for the next operation, spinning first.
            if (SpinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; })) continue;
            const uint32_t bell = me.bell.load(std::memory_order_seq_cst);
            me.sleeping.store(true, std::memory_order_seq_cst);
            // Every later operation that wants this thread sees it asleep and rings its bell.
            if (generation_.load(std::memory_order_seq_cst) == seen && !stopping_.load(std::memory_order_seq_cst))
                me.bell.wait(bell, std::memory_order_seq_cst);
            me.sleeping.store(false, std::memory_order_seq_cst);
        }
    }

    std::array<TSlot, kSlots> slots_;
    std::vector<THelper> helpers_;  // helpers_[id - 1]: pool thread id
    std::vector<std::thread> threads_;
    std::mutex startMutex_;                // starting and stopping the threads
    std::atomic<uint64_t> generation_{0};  // operations opened so far
    std::atomic<int> threadCount_{0};
    std::atomic<bool> started_{false};
    std::atomic<bool> stopping_{false};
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
