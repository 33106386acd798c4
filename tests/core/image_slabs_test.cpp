/*
 * Checks an allocator that serves image blocks of 2048 to 65536 bytes, in powers of two, out of
 * larger chunks. ImageSlabAlloc answers null for other sizes, and ImageSlabFree answers false for
 * pointers it does not own, so a caller can fall back on another allocator in both directions. The
 * fixture first probes whether slabs are available and skips the test if not. The tests then cover
 * block contents, the return of empty chunks, use from several threads and the image memory calls
 * built on top. Chunk state is shared by the whole process, so counts are compared with a starting
 * value.
 */
#include "core/image/image_slabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "core/image/image_alloc.h"

namespace vuvo {
namespace {

class ImageSlabs : public ::testing::Test {
protected:
    void SetUp() override {
        // The address-sanitizer build, or a system refusing the range, gives every block to the general
        // allocator.
        void* probe = ImageSlabAlloc(2048);
        // GTEST_SKIP returns from SetUp at once and keeps the test body from running, so the
        // bodies may count on slabs being available.
        if (probe == nullptr) GTEST_SKIP() << "no slabs in this build or on this system";
        ImageSlabFree(probe);
    }
};

TEST_F(ImageSlabs, OnlyTileSizesComeFromSlabsAndForeignPointersAreLeftAlone) {
    // The sizes lie below the smallest class, between two classes, just above the largest and at
    // the next power of two.
    for (uint64_t size : {uint64_t{0}, uint64_t{64}, uint64_t{1024}, uint64_t{3000}, uint64_t{65600}, uint64_t{1} << 17})
        EXPECT_EQ(ImageSlabAlloc(size), nullptr) << size;
    int onStack = 0;
    // The buffer has the size of a slab class, so only its address can tell it apart from a slab
    // block.
    std::vector<uint8_t> heap(4096);
    EXPECT_FALSE(ImageSlabFree(&onStack));
    EXPECT_FALSE(ImageSlabFree(heap.data()));
    EXPECT_FALSE(ImageSlabFree(nullptr));
}

TEST_F(ImageSlabs, BlocksAreAlignedDisjointAndKeepTheirBytes) {
    // Every size class, more blocks than one chunk holds, freed in a mixed order and made again.
    for (int shift = 11; shift <= 16; ++shift) {
        const uint64_t size = uint64_t{1} << shift;
        // Five MiB is 2560 blocks of 2048 bytes or 80 of 65536. A chunk holds 32 of the largest
        // blocks, 2 MiB, so more than two chunks are needed.
        const int count = static_cast<int>((uint64_t{5} << 20) / size);
        std::vector<uint8_t*> blocks;
        for (int i = 0; i < count; ++i) {
            auto* p = static_cast<uint8_t*>(ImageSlabAlloc(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % size, 0u);
            std::memset(p, i & 0xFF, size);
            blocks.push_back(p);
        }
        std::set<uint8_t*> distinct(blocks.begin(), blocks.end());
        EXPECT_EQ(distinct.size(), blocks.size());
        // Freeing every third block leaves holes between live ones. The refill reuses the same
        // patterns, so the final scan finds any new block that overlaps a neighbour.
        for (int i = 0; i < count; i += 3) ASSERT_TRUE(ImageSlabFree(blocks[static_cast<size_t>(i)]));
        for (int i = 0; i < count; i += 3) {
            blocks[static_cast<size_t>(i)] = static_cast<uint8_t*>(ImageSlabAlloc(size));
            std::memset(blocks[static_cast<size_t>(i)], i & 0xFF, size);
        }
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = blocks[static_cast<size_t>(i)];
            ASSERT_TRUE(std::all_of(p, p + size, [&](uint8_t b) { return b == (i & 0xFF); })) << size << " " << i;
        }
        for (uint8_t* p : blocks) ASSERT_TRUE(ImageSlabFree(p));
    }
}

TEST_F(ImageSlabs, EmptyChunksGoBackToTheSystemBeyondAFewSpares) {
    // Earlier tests may have left spare chunks behind, so the limits are relative to this count.
    const int before = ImageSlabChunksForTesting();
    std::vector<void*> blocks;
    for (int i = 0; i < 32 * 20; ++i) blocks.push_back(ImageSlabAlloc(65536));  // twenty chunks
    // Spares already counted in the starting value can serve some of the twenty chunks, so the
    // rise may be less than 20.
    EXPECT_GE(ImageSlabChunksForTesting(), before + 16);
    for (void* p : blocks) ImageSlabFree(p);
    EXPECT_LE(ImageSlabChunksForTesting(), before + 4);
}

TEST_F(ImageSlabs, ThreadsMakingAndFreeingAtOnceNeverShareABlock) {
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the vector is read after the joins, so no lock
    // is needed.
    std::vector<int> faults(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<uint8_t*> mine;
            for (int round = 0; round < 200; ++round) {
                // Six shifts, 0 to 5, take the threads through all size classes from 2048 to
                // 65536.
                const uint64_t size = uint64_t{2048} << (round % 6);
                auto* p = static_cast<uint8_t*>(ImageSlabAlloc(size));
                std::memset(p, t + 1, 64);
                mine.push_back(p);
                // Blocks are held for three rounds before the check, which gives other threads
                // time to overwrite the tag if a block were handed out twice.
                if (round % 3 == 2) {
                    for (uint8_t* q : mine)
                        if (q[0] != t + 1 || q[63] != t + 1) ++faults[static_cast<size_t>(t)];
                    for (uint8_t* q : mine) ImageSlabFree(q);
                    mine.clear();
                }
            }
            // Round 199 is not the third of its group, so two blocks are still held here.
            for (uint8_t* q : mine) ImageSlabFree(q);
        });
    }
    for (auto& th : threads) th.join();
    for (int f : faults) EXPECT_EQ(f, 0);
}

TEST_F(ImageSlabs, ImageMemoryUsesThemAndFreesThroughTheSameCall) {
    void* tile = NImageMalloc(65536);
    void* odd = NImageMalloc(5000);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(odd, nullptr);
    // A slab block is recognised by its owner; the odd size came from the general allocator.
    EXPECT_TRUE(ImageSlabFree(tile));
    // The tile was already released by the check above; only the odd block is still owned here.
    NImageFree(odd);
}

}  // namespace
}  // namespace vuvo
