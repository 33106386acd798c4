/*
 * Exercises allocating, shrinking, moving and freeing a large block, once with mapping allowed and
 * once with malloc only. The fixture sets that switch before each test, and the tests ask Mapped()
 * which path was taken, since shrinking differs: a mapped block keeps its capacity, a malloc block
 * is cut to the kept size.
 */
#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace vuvo {
namespace {

// Both ways of getting a block, whatever the machine offers: mapped (huge pages where allowed) and malloc.
class LargeBlockTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { SetLargeBlockMappingForTesting(GetParam()); }
    void TearDown() override { SetLargeBlockMappingForTesting(true); }
};

TEST_P(LargeBlockTest, ShrinkKeepsTheBytesInUseAndCountsWhatIsHeld) {
    struct Case {
        size_t bytes, keep;
    };
    // The first size stays under the mapping threshold, so it uses malloc in both runs. The last
    // keeps one byte past two huge pages, so the shrink has to cut inside a huge page to meet the
    // bound below.
    const Case cases[] = {{1000, 100}, {kLargeBlockMapped + 5, 70000}, {3 * kLargeBlockMapped, 2 * kLargeBlockHuge + 1}};
    for (const Case& c : cases) {
        CLargeBlock b;
        ASSERT_TRUE(b.Allocate(c.bytes));
        ASSERT_GE(b.Capacity(), c.bytes);
        EXPECT_EQ(b.Mapped(), GetParam() && c.bytes >= kLargeBlockMapped);
        if (b.Mapped()) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Data()) % kLargeBlockHuge, 0u);
        }
        std::memset(b.Data(), 0xA5, c.bytes);
        b.Shrink(c.keep);
        EXPECT_GE(b.Held(), c.keep);
        // Less than one 4096-byte page of slack is allowed: 70000 kept bytes round up to 18 pages,
        // 73728 bytes, under the limit of 74096.
        EXPECT_LT(b.Held(), c.keep + 4096) << "what lies past the kept bytes is given back";
        for (size_t i = 0; i < c.keep; i += 997) ASSERT_EQ(b.Data()[i], 0xA5) << i;
        // The stride of 997 can step over the last kept byte, where a shrink that cuts too early
        // would show, so it is checked separately.
        ASSERT_EQ(b.Data()[c.keep - 1], 0xA5);
        if (b.Mapped()) {
            // The capacity stays for the next fill; what was given back reads as zeros.
            EXPECT_GE(b.Capacity(), c.bytes);
            EXPECT_EQ(b.Data()[c.bytes - 1], 0);
            std::memset(b.Data(), 0x3C, c.bytes);
            b.Shrink(c.bytes);
            EXPECT_GE(b.Held(), c.bytes) << "filled again, the block holds its pages again";
        } else {
            EXPECT_EQ(b.Capacity(), c.keep);
        }
    }
}

TEST_P(LargeBlockTest, MovesAndFrees) {
    CLargeBlock a;
    ASSERT_TRUE(a.Allocate(kLargeBlockMapped));
    a.Data()[5] = 42;
    CLargeBlock b(std::move(a));
    // The source must give up its pointer, or both destructors would free the same block.
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(b.Data()[5], 42);
    CLargeBlock c;
    ASSERT_TRUE(c.Allocate(10));
    c = std::move(b);  // c's own block is freed
    EXPECT_EQ(c.Data()[5], 42);
    c.Free();
    EXPECT_EQ(c.Data(), nullptr);
    EXPECT_EQ(c.Held(), 0u);
    EXPECT_FALSE(c.Allocate(0));
}

INSTANTIATE_TEST_SUITE_P(MappedOrMalloc, LargeBlockTest, ::testing::Bool());

}  // namespace
}  // namespace vuvo
