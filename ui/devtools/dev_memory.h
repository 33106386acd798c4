// The developer windows' heap tests: how many blocks of a size the process can take ("Memory" of the
// bench, freed at once), and taking memory for good ("Leak" of the test window). Both stop at a cap (the
// memory the system reports available less a margin, AllocationCap) as well as at a failed allocation:
// under Linux overcommit malloc rarely fails, and the kernel would kill this or another program first,
// unsaved documents and all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuvo {

// Where the tests take their blocks and how they touch them: malloc, memset and free by default; tests
// script one. Every byte is written so that the memory is really taken, not only promised.
class DevHeap {
public:
    virtual ~DevHeap() = default;
    virtual void* Allocate(size_t bytes) = 0;
    virtual void Fill(void* block, unsigned char byte, size_t bytes);
    virtual void Free(void* block) = 0;
    // The heap of malloc and free.
    static DevHeap& System();
};

// The block addresses the heap test keeps at most.
inline constexpr int kMallocTableSize = 65536;
// The time after which the heap test stops, in NTick milliseconds.
inline constexpr uint64_t kMallocTimeLimit = 10000;

struct TMallocTestResult {
    int count = 0;           // blocks taken (and given back)
    bool timedOut = false;   // stopped after kMallocTimeLimit
    bool limited = false;    // stopped at the cap or with the table full, before any allocation failed
};

// Takes blocks of size bytes, zeroing each, until one fails, the next would pass cap bytes in all, the
// table is full or the time runs out; frees them all before it returns. A size of 0 or less takes none.
TMallocTestResult MallocTest(int size, uint64_t cap, DevHeap& heap = DevHeap::System());

// Takes blocks of 10,000,000 bytes filled with 0x80 (10 counted each) until one fails or the next would
// pass cap; with possible, then blocks of 1,000,000 (1 each) likewise. The blocks are appended to kept and
// never freed here. Answers the count, in millions of bytes.
int LeakTest(bool possible, uint64_t cap, std::vector<void*>* kept, DevHeap& heap = DevHeap::System());

}  // namespace vuvo
