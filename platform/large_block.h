// Blocks of memory for large buffers that are filled once and then kept (packed undo snapshots).
//
// The first write to new memory costs a page fault per 4 KiB page, which for tens of megabytes takes longer
// than filling them. A block of at least kLargeBlockMapped bytes is therefore mapped at a 2 MiB boundary,
// rounded up to whole 2 MiB, and marked for transparent huge pages, so that where the system allows it the
// first touch faults once per 2 MiB. Smaller blocks, and any block when mapping fails, come from malloc,
// which recycles freed blocks of a few megabytes without new faults once it has seen one freed.
//
// A block may hold less memory than its capacity: pages never written take none, and Shrink gives back
// what lies past the bytes still in use while keeping the capacity, so that a kept block can be filled
// again. Failures come back as false, never as an exception.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuvo {

inline constexpr size_t kLargeBlockHuge = size_t{2} << 20;
inline constexpr size_t kLargeBlockMapped = 2 * kLargeBlockHuge;

class CLargeBlock {
public:
    CLargeBlock() = default;
    ~CLargeBlock() { Free(); }
    CLargeBlock(const CLargeBlock&) = delete;
    CLargeBlock& operator=(const CLargeBlock&) = delete;
    CLargeBlock(CLargeBlock&& o) noexcept;
    CLargeBlock& operator=(CLargeBlock&& o) noexcept;

    // Frees what the block had, then takes room for at least `bytes` (> 0). False when memory runs out.
    bool Allocate(size_t bytes);
    // After the block was filled again, with nothing written past its first `keep` bytes: gives back the
    // memory past them, which stay as they are. A mapped block keeps its capacity (the released pages read
    // as zeros when written again); a malloc block is cut to `keep`.
    void Shrink(size_t keep);
    void Free();

    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }
    size_t Capacity() const { return capacity_; }
    // Bytes the block may hold in memory: its capacity until Shrink, then the kept bytes rounded up to
    // whole pages.
    size_t Held() const { return held_; }
    // Mapped (and offered huge pages), as opposed to taken from malloc.
    bool Mapped() const { return mapped_; }

private:
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    size_t held_ = 0;
    bool mapped_ = false;
};

// Tests only: whether blocks of kLargeBlockMapped bytes and more are mapped (true, the default) or always
// taken from malloc, so that both ways can be exercised on any machine.
void SetLargeBlockMappingForTesting(bool on);

}  // namespace vuvo
