// A heap for the developer windows' memory tests that costs nothing: whatever size is asked, each block
// is at most kRealBytes real bytes (and only those are written); it fails from block `failAt` on and
// checks that only its own live blocks are given back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "ui/devtools/dev_memory.h"

namespace vuvo {

class ScriptedHeap : public DevHeap {
public:
    static constexpr size_t kRealBytes = 4096;
    explicit ScriptedHeap(int failAt = 1 << 30) : failAt_(failAt) {}
    void* Allocate(size_t bytes) override {
        if (allocated >= failAt_) return nullptr;
        ++allocated;
        asked += bytes;
        void* block = std::malloc(std::min(bytes, kRealBytes));
        live.insert(block);
        return block;
    }
    void Fill(void* block, unsigned char byte, size_t bytes) override {
        std::memset(block, byte, std::min(bytes, kRealBytes));
    }
    void Free(void* block) override {
        EXPECT_EQ(live.erase(block), 1u) << "freed a block it never gave out";
        std::free(block);
    }
    int allocated = 0;
    uint64_t asked = 0;
    std::set<void*> live;

private:
    int failAt_;
};

}  // namespace vuvo
