#include "platform/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

namespace vuvo {

namespace {

std::atomic<bool> gMapping{true};

size_t PageSize() {
    static const size_t page = [] {
        const long p = sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<size_t>(p) : size_t{4096};
    }();
    return page;
}

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// `bytes` (a multiple of kLargeBlockHuge) at a kLargeBlockHuge boundary: map one huge page more, then cut
// off the unaligned ends.
uint8_t* MapAligned(size_t bytes) {
    const size_t span = bytes + kLargeBlockHuge;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kLargeBlockHuge - 1) & ~uintptr_t{kLargeBlockHuge - 1};
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + span, used = aligned + bytes;
    if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
    auto* p = reinterpret_cast<uint8_t*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(p, bytes, MADV_HUGEPAGE);  // only advice: without it the block works with small pages
#endif
    return p;
}

}  // namespace

CLargeBlock::CLargeBlock(CLargeBlock&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), capacity_(std::exchange(o.capacity_, 0)),
      held_(std::exchange(o.held_, 0)), mapped_(std::exchange(o.mapped_, false)) {}

CLargeBlock& CLargeBlock::operator=(CLargeBlock&& o) noexcept {
    if (this != &o) {
        Free();
        data_ = std::exchange(o.data_, nullptr);
        capacity_ = std::exchange(o.capacity_, 0);
        held_ = std::exchange(o.held_, 0);
        mapped_ = std::exchange(o.mapped_, false);
    }
    return *this;
}

bool CLargeBlock::Allocate(size_t bytes) {
    Free();
    if (bytes == 0) return false;
    if (bytes >= kLargeBlockMapped && bytes <= SIZE_MAX / 2 && gMapping.load(std::memory_order_relaxed)) {
        const size_t rounded = RoundUp(bytes, kLargeBlockHuge);
        if (uint8_t* p = MapAligned(rounded)) {
            data_ = p;
            capacity_ = held_ = rounded;
            mapped_ = true;
            return true;
        }
    }
    data_ = static_cast<uint8_t*>(std::malloc(bytes));
    if (!data_) return false;
    capacity_ = held_ = bytes;
    return true;
}

void CLargeBlock::Shrink(size_t keep) {
    if (!data_) return;
    if (mapped_) {
        // Only the first `keep` bytes were written since the last Shrink: pages past them hold memory only
        // if they did before. They stay mapped, go back to the system and read as zeros after.
        const size_t from = std::min(RoundUp(keep, PageSize()), capacity_);
        if (from < held_ && madvise(data_ + from, held_ - from, MADV_DONTNEED) != 0) return;
        held_ = from;
        return;
    }
    if (keep >= capacity_) return;
    if (keep == 0) {
        Free();
        return;
    }
    if (auto* p = static_cast<uint8_t*>(std::realloc(data_, keep))) data_ = p;  // a failed cut keeps the block
    capacity_ = held_ = keep;
}

void CLargeBlock::Free() {
    if (data_) {
        if (mapped_)
            munmap(data_, capacity_);
        else
            std::free(data_);
    }
    data_ = nullptr;
    capacity_ = held_ = 0;
    mapped_ = false;
}

void SetLargeBlockMappingForTesting(bool on) { gMapping.store(on, std::memory_order_relaxed); }

}  // namespace vuvo
