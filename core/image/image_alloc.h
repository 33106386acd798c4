// Pixel memory of the image containers. Every buffer comes from NImageMalloc and goes back with
// NImageFree; a failed allocation is remembered in a process-wide flag so that a caller far from the
// failing Resize can still tell the user that memory ran out.
//
// Byte counts are 64-bit: a 32760 x 32760 image of 32-bit pixels needs more than 4 GiB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuvo {

// Every buffer starts on a multiple of this many bytes (a cache line). Row copies between two images then
// see equal alignment on both sides: on some processors (this program's development machine among them)
// memcpy runs about thirty times slower when source and destination differ by 16 bytes modulo 64, which
// malloc's 16-byte alignment left to chance.
inline constexpr uint64_t kImageAlignment = 64;

// Requests above this are refused without asking the allocator: no image of the program comes near it,
// and a corrupt size must fail cleanly rather than reach malloc.
inline constexpr uint64_t kImageMaxBytes = uint64_t{1} << 36;

// size bytes aligned to kImageAlignment; null when it fails or size is 0 or above kImageMaxBytes, and then
// the failure flag is set. The buffer goes back with NImageFree (free).
void* NImageMalloc(uint64_t size);
void NImageFree(void* p);
// Some image allocation has failed since start-up (or since the test reset).
bool NImageMallocFailed();

// Tests only: the next `count` image allocations fail as if memory had run out.
void FailNextImageAllocationsForTesting(int count = 1);
// Tests only: clears the failure flag and any pending forced failures.
void ResetImageMallocForTesting();

}  // namespace vuvo
