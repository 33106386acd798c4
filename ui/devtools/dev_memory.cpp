// The capped heap tests of the developer windows.
#include "ui/devtools/dev_memory.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/clock.h"

namespace vuvo {

namespace {

// A null from malloc is passed on unchanged; the loops below take it as the end of the memory.
class SystemDevHeap : public DevHeap {
public:
    void* Allocate(size_t bytes) override { return std::malloc(bytes); }
    void Free(void* block) override { std::free(block); }
};

// Takes blocks of one size filled with the byte until one fails or cap would be passed; answers how many.
int LeakBlocks(size_t size, unsigned char fill, uint64_t cap, uint64_t* taken, std::vector<void*>* kept,
               DevHeap& heap) {
    int n = 0;
    // The total is shared by successive calls through taken, so a second pass gets only what the
    // first left under the cap. A block that reaches the cap exactly is still taken.
    while (*taken + size <= cap) {
        void* block = heap.Allocate(size);
        if (block == nullptr) break;
        heap.Fill(block, fill, size);
        kept->push_back(block);
        *taken += size;
        ++n;
    }
    return n;
}

}  // namespace

void DevHeap::Fill(void* block, unsigned char byte, size_t bytes) { std::memset(block, byte, bytes); }

DevHeap& DevHeap::System() {
    static SystemDevHeap heap;
    return heap;
}

TMallocTestResult MallocTest(int size, uint64_t cap, DevHeap& heap) {
    TMallocTestResult result;
    if (size <= 0) return result;
    const size_t bytes = static_cast<size_t>(size);
    // If even the table cannot be had, the result is a count of 0 with both flags false.
    std::unique_ptr<void*[]> table(new (std::nothrow) void*[kMallocTableSize]());
    if (!table) return result;
    const uint64_t start = NTick();
    uint64_t taken = 0;
    while (true) {
        // Tested before allocating, so limited stays false when the heap itself gives out, and
        // count is always a valid index below.
        if (result.count >= kMallocTableSize || taken + bytes > cap) {
            result.limited = true;
            break;
        }
        void* block = heap.Allocate(bytes);
        if (block == nullptr) break;
        // Recorded before the fill and the time check, so a block taken just as the time runs out
        // is still counted and freed.
        table[result.count++] = block;
        heap.Fill(block, 0, bytes);
        taken += bytes;
        if (TickElapsed(start, NTick()) > kMallocTimeLimit) {
            result.timedOut = true;
            break;
        }
    }
    for (int i = 0; i < result.count; ++i) {
        heap.Free(table[i]);
        table[i] = nullptr;
    }
    return result;
}

int LeakTest(bool possible, uint64_t cap, std::vector<void*>* kept, DevHeap& heap) {
    if (kept == nullptr) return 0;
    uint64_t taken = 0;
    // With a cap of 25,000,000, two large blocks fit and count 20; with possible, five small ones
    // fill the rest, giving 25.
    int count = 10 * LeakBlocks(10000000, 0x80, cap, &taken, kept, heap);
    if (possible) count += LeakBlocks(1000000, 0x80, cap, &taken, kept, heap);
    return count;
}

}  // namespace vuvo
