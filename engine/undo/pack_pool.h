// The memory of packed snapshots that an undo history has dropped, kept for the next snapshots to fill
// again. Packing a large layer writes tens of megabytes; into new memory every page costs a fault on first
// touch, which takes longer than the packing itself. A history keeps the blocks of the steps it drops here
// and trims the store after each push (CDidudUndo::CutBySize), so a push in the steady state fills pages it
// already had.
//
// Only blocks of a megabyte and more are kept. A block taken out holds whatever bytes it held before; its
// taker overwrites every byte it publishes. Safe to use from several threads at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/large_block.h"

namespace vuvo {

// Smaller blocks are not kept: malloc hands them out again cheaply.
inline constexpr size_t kCPackPoolMinBytes = size_t{1} << 20;

class CPackPool {
public:
    CPackPool() = default;
    CPackPool(const CPackPool&) = delete;
    CPackPool& operator=(const CPackPool&) = delete;

    // A kept block of at least `bytes` (the smallest that fits), or else a new one. False when memory
    // runs out.
    bool Take(size_t bytes, CLargeBlock* out);
    // Keeps a block of kCPackPoolMinBytes or more for a later Take; frees any other.
    void Give(CLargeBlock&& block);
    // Frees kept blocks until they hold at most maxBytes.
    void Trim(uint64_t maxBytes);
    // Bytes the kept blocks hold in memory.
    uint64_t Held() const;
    size_t Blocks() const;

private:
    mutable std::mutex mutex_;
    std::vector<CLargeBlock> blocks_;
    uint64_t held_ = 0;
};

}  // namespace vuvo
