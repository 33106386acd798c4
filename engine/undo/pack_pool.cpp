/*
 * Hands out and takes back large memory blocks under one mutex, with a running total of the bytes
 * they hold. Taking one falls back to a fresh allocation when no kept block fits. Blocks entering
 * or leaving the store adjust the total, so trimming compares against it without a scan.
 */
#include "engine/undo/pack_pool.h"

#include <new>
#include <utility>

namespace vuvo {

bool CPackPool::Take(size_t bytes, CLargeBlock* out) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t best = blocks_.size();
        // best equal to the size means nothing has fitted yet. With 2, 8 and 4 MiB kept, a request
        // for 3 settles on the 4.
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const size_t c = blocks_[i].Capacity();
            if (c >= bytes && (best == blocks_.size() || c < blocks_[best].Capacity())) best = i;
        }
        if (best < blocks_.size()) {
            held_ -= blocks_[best].Held();
            *out = std::move(blocks_[best]);
            blocks_[best] = std::move(blocks_.back());
            blocks_.pop_back();
            return true;
        }
    }
    // The lock is released by now, so a slow allocation holds up no other thread.
    return out->Allocate(bytes);
}

void CPackPool::Give(CLargeBlock&& block) {
    if (block.Capacity() < kCPackPoolMinBytes) {
        block.Free();
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        blocks_.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        block.Free();  // not kept: the block is freed as it would be without a store
        return;
    }
    held_ += blocks_.back().Held();
}

void CPackPool::Trim(uint64_t maxBytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (held_ > maxBytes && !blocks_.empty()) {
        held_ -= blocks_.back().Held();
        blocks_.pop_back();
    }
}

uint64_t CPackPool::Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

size_t CPackPool::Blocks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return blocks_.size();
}

}  // namespace vuvo
