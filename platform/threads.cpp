// The worker pool: a caller opens its operation in a slot of a small board that the idle pool threads
// watch, every worker draws bands from its own list first and then from the others', and each pool thread
// reports in a mailbox of its own.
//
// Nothing that every worker writes is shared: with eight workers, one state word that each thread changed
// to enter and leave an operation, and one word of band flags that each claim changed, moved between the
// cores twenty times and more per operation, a good part of a radius-100 disc. Now the caller writes one
// slot word (the operation's address and the count of pool threads it admits), which every idle thread
// reads; a thread that takes part marks its mailbox (a word on a cache line of its own) and sets it back to
// idle when done, and each worker's list of bands has its counter on a line of its own in the operation's
// record. Posting into each thread's mailbox instead cost the caller a locked exchange per thread, 2 us of
// a radius-100 stamp at eight workers before it could start its own bands.
//
// A thread takes an operation by marking its mailbox and then finding the slot still open; the caller,
// once it has no band left to claim, closes the slot and then waits for every mailbox that shows its
// operation (sequentially consistent on both sides, so that no thread enters after the caller looked). A
// thread that comes too late never touches the record, which lives on the caller's stack; the slots are
// never freed, so a thread may read one at any time. A slot's serial number tells a thread an operation it
// has served from a new one at the same address.
//
// Idle pool threads and a caller waiting for the last bands spin for a few tens of microseconds before they
// sleep: brush strokes stamp disc after disc, and waking a sleeping thread costs about as much as a band of
// a radius-100 disc. A sleeping thread marks its mailbox asleep before it looks at the board a last time;
// a caller that opens a slot wakes the first admitted thread if its mailbox says so, and every thread that
// takes the operation wakes the next two (a tree), so the caller pays for one wake instead of one per
// thread.
#include "platform/threads.h"

#include <sched.h>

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

// Calls ready() until it answers true or the spin time has passed; answers its last answer.
template <class Ready>
bool SpinUntil(Ready ready) {
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            SpinPause();
        }
        if (std::chrono::steady_clock::now() >= end) return ready();
    }
}

// Far enough apart that two lines never share a cache line or an adjacent-line prefetch pair.
constexpr size_t kLine = 128;

// The bands of one worker: w, w + W, w + 2W ... (W the operation's worker count). Its owner claims them
// from the front, a worker that has run out of its own from the back: a band that moves to another worker
// costs its rows' trip between caches (and back on the next operation), so the bands taken are the last
// ones of a list, which callers make the smallest, and the same ones whenever the same owner runs late.
// The front and back counts share one word, so a claim from either end is one compare-and-swap.
struct alignas(kLine) TLane {
    std::atomic<uint64_t> range{0};  // front in the low half, back (one past the last) in the high half

    static uint64_t Range(uint32_t front, uint32_t back) { return uint64_t{back} << 32 | front; }
    void Set(int front, int back) {
        range.store(Range(static_cast<uint32_t>(front), static_cast<uint32_t>(back)), std::memory_order_relaxed);
    }
    // The index in the list of the band claimed from the front (or the back), or -1 when none is left.
    template <bool kBack>
    int Claim() {
        uint64_t v = range.load(std::memory_order_relaxed);
        for (;;) {
            const auto front = static_cast<uint32_t>(v), back = static_cast<uint32_t>(v >> 32);
            if (front >= back) return -1;
            const uint64_t next = kBack ? Range(front, back - 1) : Range(front + 1, back);
            if (range.compare_exchange_weak(v, next, std::memory_order_relaxed))
                return static_cast<int>(kBack ? back - 1 : front);
        }
    }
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
        // Band 0 is the caller's own, never handed out.
        for (int i = 0; i < m; ++i) lanes[i].Set(i == 0 ? 1 : 0, (n - i + m - 1) / m);
    }

    // Claims the next band of worker `lane`'s list, from the front or the back; -1 when none is left.
    template <bool kBack>
    int Claim(int lane) {
        const int i = lanes[lane].Claim<kBack>();
        return i < 0 ? -1 : lane + i * workers;
    }

    void Run(int worker) {
        if (worker == 0) (*work)(0, 0);
        for (int band; (band = Claim<false>(worker)) >= 0;) (*work)(band, worker);
        for (int k = 1; k < workers; ++k) {
            const int lane = (worker + k) % workers;
            for (int band; (band = Claim<true>(lane)) >= 0;) (*work)(band, worker);
        }
    }
};

// A slot of the board: 0 when free, else the operation's address (line-aligned) with the count of pool
// threads it admits (1 .. kMaxAdmitted, threads 1 .. that count) in the low bits.
constexpr uintptr_t kAdmittedMask = 127;
constexpr int kMaxAdmitted = 127;
static_assert(alignof(TJob) > kAdmittedMask);
// Operations running at once beyond this run wholly on their callers.
constexpr int kSlots = 8;

TJob* JobOf(uintptr_t word) { return reinterpret_cast<TJob*>(word & ~kAdmittedMask); }
int AdmittedBy(uintptr_t word) { return static_cast<int>(word & kAdmittedMask); }

// Mailbox words without an operation, and the flags beside one.
constexpr uintptr_t kIdle = 0, kAsleep = 1, kStop = 2;
constexpr uintptr_t kTaken = 1, kCallerWaits = 2, kFlags = kTaken | kCallerWaits;
static_assert(alignof(TJob) > kFlags + 1 && kStop <= kFlags);

uintptr_t Address(const TJob* job) { return reinterpret_cast<uintptr_t>(job); }
TJob* JobIn(uintptr_t mail) { return reinterpret_cast<TJob*>(mail & ~kFlags); }

// A slot being opened: no operation yet.
constexpr uintptr_t kOpening = 1;

struct alignas(kLine) TSlot {
    std::atomic<uintptr_t> word{0};
    std::atomic<uint32_t> serial{0};  // raised for every operation the slot takes, before its word is set
};

// A pool thread's mailbox, on a line of its own. A sleeping thread waits on its bell, a 32-bit word the
// system's wait queue takes directly: waits and wakes on the 64-bit mailbox went through the C++ library's
// shared waiter table, and the first radius-100 stamp after a pause of the pool took 150-200 us instead of
// 115-150 (the rest is the system's wakes themselves, about 20 us each on a virtual machine).
struct alignas(kLine) THelper {
    std::atomic<uintptr_t> mail{kIdle};
    std::atomic<uint32_t> bell{0};

    void Ring() {
        bell.fetch_add(1, std::memory_order_seq_cst);
        bell.notify_one();
    }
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
        const int admitted = std::min({job->workers - 1, Threads(), kMaxAdmitted});
        const uintptr_t word = Address(job) | static_cast<uintptr_t>(admitted);
        TSlot* slot = admitted > 0 ? Open(word) : nullptr;
        // One store tells every spinning thread; only sleeping ones need their bell rung, and the caller
        // rings only the first: each thread that takes the operation rings the next ones.
        if (slot != nullptr) WakeChildren(0, admitted);

        tInsideBand = true;
        tWorker = 0;
        job->Run(0);
        tInsideBand = false;
        if (slot == nullptr) return;

        // Close the slot, then wait for the threads that took the operation: a thread takes it by marking
        // its mailbox and then finding the slot still open, so after the close every thread that will run
        // a band shows it in its mailbox.
        slot->word.store(0, std::memory_order_seq_cst);
        for (int id = 1; id <= admitted; ++id) Collect(helpers_[static_cast<size_t>(id - 1)], job);
    }

private:
    static CWorkerPool& Instance() {
        static CWorkerPool* pool = new CWorkerPool;
        return *pool;
    }

    TSlot* Open(uintptr_t word) {
        for (TSlot& slot : slots_) {
            uintptr_t free = 0;
            if (slot.word.load(std::memory_order_relaxed) == 0 &&
                slot.word.compare_exchange_strong(free, kOpening, std::memory_order_acquire)) {
                slot.serial.fetch_add(1, std::memory_order_relaxed);
                slot.word.store(word, std::memory_order_seq_cst);
                return &slot;
            }
        }
        return nullptr;  // every slot busy with other callers' operations: this one runs here
    }

    // Wakes thread id if it sleeps.
    void Wake(int id) {
        THelper& h = helpers_[static_cast<size_t>(id - 1)];
        uintptr_t asleep = kAsleep;
        if (h.mail.load(std::memory_order_seq_cst) == kAsleep &&
            h.mail.compare_exchange_strong(asleep, kIdle, std::memory_order_seq_cst))
            h.Ring();
    }

    // The wake-up tree of an operation admitting threads 1 .. admitted: the caller (0) wakes thread 1,
    // thread k wakes 2k and 2k + 1. A wake costs its ringer 10-20 us on a virtual machine; rung one after the
    // other by the caller, seven sleeping threads held its first band back by 100 us.
    void WakeChildren(int id, int admitted) {
        admitted = std::min(admitted, Threads());
        if (id == 0) {
            if (admitted >= 1) Wake(1);
            return;
        }
        for (int child : {2 * id, 2 * id + 1})
            if (child <= admitted) Wake(child);
    }

    // Waits until the thread has no band of the operation left to finish.
    static void Collect(THelper& h, TJob* job) {
        auto done = [&] { return JobIn(h.mail.load(std::memory_order_seq_cst)) != job; };
        if (done() || SpinUntil(done)) return;
        for (;;) {
            uintptr_t m = h.mail.load(std::memory_order_acquire);
            if (JobIn(m) != job) return;
            if ((m & kCallerWaits) == 0 &&
                !h.mail.compare_exchange_strong(m, m | kCallerWaits, std::memory_order_acquire))
                continue;
            h.mail.wait(m | kCallerWaits, std::memory_order_acquire);
        }
    }

    // Leaves the operation: its record may be gone once the caller sees the mailbox idle.
    static void Leave(std::atomic<uintptr_t>& mail) {
        if ((mail.exchange(kIdle, std::memory_order_acq_rel) & kCallerWaits) != 0) mail.notify_all();
    }

    void StopThreads() {
        std::lock_guard lock(startMutex_);
        for (int i = 0; i < Threads(); ++i) {
            THelper& h = helpers_[static_cast<size_t>(i)];
            h.mail.store(kStop, std::memory_order_seq_cst);
            h.Ring();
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

    // An open slot admitting thread `id` with an operation it has not served (by the slot's serial
    // number), or -1; its word in *word.
    int Find(int id, const uint32_t* served, std::memory_order order, uintptr_t* word) const {
        for (int i = 0; i < kSlots; ++i) {
            const TSlot& slot = slots_[static_cast<size_t>(i)];
            const uintptr_t w = slot.word.load(order);
            if (JobOf(w) == nullptr || id > AdmittedBy(w)) continue;
            if (slot.serial.load(std::memory_order_acquire) == served[i]) continue;
            *word = w;
            return i;
        }
        return -1;
    }

    void Loop(int id) {
        tInsideBand = true;
        tWorker = id;
        THelper& me = helpers_[static_cast<size_t>(id - 1)];
        std::atomic<uintptr_t>& mail = me.mail;
        // The word of the operation this thread last served in each slot: the slot shows it until its
        // caller closes it.
        std::array<uint32_t, kSlots> served{};  // serial numbers begin at 1
        uintptr_t w = 0;
        for (;;) {
            if (mail.load(std::memory_order_acquire) == kStop) return;
            const int i = Find(id, served.data(), std::memory_order_acquire, &w);
            if (i >= 0) {
                TSlot& slot = slots_[static_cast<size_t>(i)];
                const uint32_t serial = slot.serial.load(std::memory_order_acquire);
                // Mark the mailbox first, then make sure the slot is still open: its caller closes it
                // before it looks at the mailboxes.
                uintptr_t idle = kIdle;
                if (!mail.compare_exchange_strong(idle, Address(JobOf(w)) | kTaken, std::memory_order_seq_cst))
                    continue;  // kStop
                served[static_cast<size_t>(i)] = serial;
                if (slot.word.load(std::memory_order_seq_cst) == w) {
                    WakeChildren(id, AdmittedBy(w));
                    JobOf(w)->Run(id);
                }
                Leave(mail);
                continue;
            }
            // Nothing for this thread: wait for the next operation, spinning first.
            if (SpinUntil([&] {
                    return Find(id, served.data(), std::memory_order_relaxed, &w) >= 0 ||
                           mail.load(std::memory_order_relaxed) != kIdle;
                }))
                continue;
            uintptr_t idle = kIdle;
            const uint32_t rung = me.bell.load(std::memory_order_seq_cst);
            if (!mail.compare_exchange_strong(idle, kAsleep, std::memory_order_seq_cst)) continue;
            // A caller that opens a slot admitting this thread after this point sees it asleep and rings.
            if (Find(id, served.data(), std::memory_order_seq_cst, &w) < 0)
                me.bell.wait(rung, std::memory_order_acquire);
            uintptr_t asleep = kAsleep;
            mail.compare_exchange_strong(asleep, kIdle, std::memory_order_relaxed);
        }
    }

    std::array<TSlot, kSlots> slots_;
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

void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

void SetWorkerLimit(int workers) { gWorkerLimit = workers; }

int AllowedProcessorCount() {
    // The processors this process may run on, not all the machine's: a pool larger than its share of a
    // container or a pinned process spins threads that have no processor to run on.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0) return allowed;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

int NProcessorNum() {
    // Asked once: the C library asks the system on every call, and the automatic disc fills ask per stamp.
    static const int count = AllowedProcessorCount();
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
