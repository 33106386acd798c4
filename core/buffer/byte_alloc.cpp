/*
 * Puts one process-wide size limit in front of realloc.
 */
#include "core/buffer/byte_alloc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace vuvo {

namespace {

std::atomic<size_t> gLimit{SIZE_MAX};

}  // namespace

void* ByteRealloc(void* p, size_t n) {
    // Zero is refused before the call because realloc(p, 0) may free p, while callers still own p
    // after null.
    if (n == 0 || n > gLimit.load(std::memory_order_relaxed)) return nullptr;
    return std::realloc(p, n);
}

void ByteFree(void* p) { std::free(p); }

void LimitByteAllocationsForTesting(size_t maxBytes) { gLimit.store(maxBytes, std::memory_order_relaxed); }

}  // namespace vuvo
