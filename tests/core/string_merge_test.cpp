/*
 * Exercises a growing byte buffer that can be read as a C string at any time. Appends double the
 * capacity as needed, the unused tail stays zero, and a failed allocation leaves the old content
 * readable but blocks appends until Clear. The allocation limit is global, so the guard has to
 * lift it before other tests run.
 */
#include "core/buffer/string_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/buffer/byte_alloc.h"

namespace vuvo {
namespace {

struct AllocationLimit {
    explicit AllocationLimit(size_t bytes) { LimitByteAllocationsForTesting(bytes); }
    ~AllocationLimit() { LimitByteAllocationsForTesting(SIZE_MAX); }
};

// The zero tail is what terminates c_str(), so it must hold after each kind of growth.
bool ZeroFromLengthToCapacity(const CStringMerge& m) {
    for (uint64_t i = m.Length(); i < m.Capacity(); ++i)
        if (m.Buffer()[i] != 0) return false;
    return true;
}

// Fifteen characters and the terminator just fill 16 bytes; the sixteenth character forces 32.
// Adding 100 more makes 116 + 1 bytes, so the capacity goes past 64 to 128. Clear returns to the
// initial 16.
TEST(StringMerge, CapacityDoublesBeforeTheTerminatorIsNeeded) {
    CStringMerge m;
    EXPECT_EQ(m.Capacity(), 16u);
    EXPECT_STREQ(m.c_str(), "");
    EXPECT_TRUE(m.Add("0123456789abcde"));
    EXPECT_EQ(m.Capacity(), 16u);
    EXPECT_TRUE(m.AddBYTE('f'));
    EXPECT_EQ(m.Capacity(), 32u);
    EXPECT_STREQ(m.c_str(), "0123456789abcdef");
    EXPECT_TRUE(ZeroFromLengthToCapacity(m));
    std::string big(100, 'x');
    EXPECT_TRUE(m.Add(big.data(), big.size()));
    EXPECT_EQ(m.Capacity(), 128u);
    EXPECT_EQ(m.Length(), 116u);
    EXPECT_TRUE(ZeroFromLengthToCapacity(m));
    EXPECT_TRUE(m.Extend());
    EXPECT_EQ(m.Capacity(), 256u);
    EXPECT_TRUE(ZeroFromLengthToCapacity(m));
    m.Clear();
    EXPECT_EQ(m.Length(), 0u);
    EXPECT_EQ(m.Capacity(), 16u);
}

TEST(StringMerge, ValuesAndAlignment) {
    CStringMerge m;
    m.AddWORD(0x1234);
    m.AddDWORD(0xA1B2C3D4);
    m.AddCRLF();
    // The length is 2 + 4 + 2 = 8 here. Align(3) succeeds but adds nothing, although 8 is not a
    // multiple of 3.
    EXPECT_TRUE(m.Align(3));
    EXPECT_TRUE(m.Align(8));
    EXPECT_EQ(m.Length(), 8u);
    m.AddBYTE(9);
    EXPECT_TRUE(m.Align(2));
    EXPECT_EQ(m.Length(), 10u);
    m.AddBYTE(9);
    EXPECT_TRUE(m.Align(4));
    std::vector<uint8_t> bytes(m.Buffer(), m.Buffer() + m.Length());
    // Words and double words are stored low byte first, and the padding bytes are zero.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x0D, 0x0A, 9, 0, 9, 0}));

    CStringMerge five;
    five.Add("abcde");
    five.Align(4);
    EXPECT_EQ(five.Length(), 8u);
}

TEST(StringMerge, FailedGrowthIsReportedAndSticky) {
    AllocationLimit limit(64);
    CStringMerge m;
    EXPECT_TRUE(m.Add("hello"));
    std::string big(100, 'x');
    // The append needs 5 + 100 + 1 bytes, more than the limit of 64.
    EXPECT_FALSE(m.Add(big.data(), big.size()));
    EXPECT_TRUE(m.Failed());
    EXPECT_STREQ(m.c_str(), "hello") << "nothing of the failed append is kept";
    EXPECT_FALSE(m.Add("!")) << "later appends fail too, so the text is never silently incomplete";
    EXPECT_FALSE(m.AddCRLF());
    EXPECT_STREQ(m.c_str(), "hello");
    m.Clear();
    EXPECT_FALSE(m.Failed());
    EXPECT_TRUE(m.Add("again"));

    // Eight bytes are less than the initial capacity, so even construction fails; c_str() must
    // still give a valid empty string.
    LimitByteAllocationsForTesting(8);
    CStringMerge none;
    EXPECT_TRUE(none.Failed());
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_FALSE(none.Add("x"));
    EXPECT_EQ(none.Length(), 0u);
}

}  // namespace
}  // namespace vuvo
