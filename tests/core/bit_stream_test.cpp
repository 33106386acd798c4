/*
 * Exercises a growable memory stream that has one cursor, a byte position plus a bit offset,
 * shared by reads and writes. Values are written, the cursor is set back to the start, and the
 * same widths are read in the same order. With a bit offset of zero values land on whole bytes;
 * otherwise they continue inside the partial byte. Other tests cover the end of the written data,
 * growth, seeking and alignment, and a failed allocation, which leaves the stream unusable for
 * good.
 */
#include "core/buffer/bit_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/buffer/byte_alloc.h"

namespace vuvo {
namespace {

// Lifts the allocation limit again when a test ends, whatever happened.
struct AllocationLimit {
    // The limit is global to the allocator, so the object's scope decides which allocations it
    // affects.
    explicit AllocationLimit(size_t bytes) { LimitByteAllocationsForTesting(bytes); }
    ~AllocationLimit() { LimitByteAllocationsForTesting(SIZE_MAX); }
};

// Takes Length() bytes rather than Capacity(), so spare room does not enter the comparison.
std::vector<uint8_t> Bytes(const CBitStream& s) { return {s.Buffer(), s.Buffer() + s.Length()}; }

TEST(BitStream, BytewiseValuesAreLittleEndian) {
    CBitStream s(16);
    EXPECT_TRUE(s.WriteDWORD(0x12345678));
    EXPECT_TRUE(s.WriteWORD(0xABCD));
    EXPECT_TRUE(s.WriteBYTE(0xEF));
    const uint8_t data[3] = {1, 2, 3};
    EXPECT_TRUE(s.WriteBufferByte(data, 3));
    // A write of zero bytes succeeds and adds nothing.
    EXPECT_TRUE(s.WriteBufferByte(data, 0));
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0xEF, 1, 2, 3}));
    EXPECT_EQ(s.Pos(), 10);
    EXPECT_TRUE(s.SeekSet());
    EXPECT_EQ(s.ReadDWORD(), 0x12345678u);
    EXPECT_EQ(s.ReadWORD(), 0xABCD);
    EXPECT_EQ(s.ReadBYTE(), 0xEF);
    uint8_t back[3] = {};
    EXPECT_TRUE(s.ReadBufferByte(back, 3));
    EXPECT_EQ(back[2], 3);
}

TEST(BitStream, BitwiseValuesFollowThePartialByte) {
    CBitStream s(16);
    EXPECT_TRUE(s.WriteBit(5, 3));
    EXPECT_EQ(s.Bit(), 3);
    EXPECT_TRUE(s.WriteDWORD(0xDEADBEEF));
    // 3 + 32 bits are 4 whole bytes and 3 bits. The partly filled byte counts towards the length,
    // hence 5.
    EXPECT_EQ(s.Pos(), 4);
    EXPECT_EQ(s.Bit(), 3);
    EXPECT_EQ(s.Length(), 5);
    // 101 then 0xDEADBEEF from bit 3: the first byte is (0xEF << 3 | 5) & 0xFF.
    EXPECT_EQ(s.Buffer()[0], 0x7D);
    EXPECT_TRUE(s.WriteWORD(0x1234));
    EXPECT_TRUE(s.WriteBYTE(0x9C));
    s.SeekSet();
    EXPECT_EQ(s.ReadBit(3), 5u);
    EXPECT_EQ(s.ReadDWORD(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadWORD(), 0x1234);
    EXPECT_EQ(s.ReadBYTE(), 0x9C);
}

TEST(BitStream, SignedFields) {
    struct Case {
        uint32_t bits;
        int count;
        int32_t value;
    } cases[] = {{0xF, 4, -1}, {0x7, 4, 7}, {0x8, 4, -8}, {0x1, 1, -1}, {0xFFFFFFFF, 32, -1}, {0x7FFF, 16, 32767}};
    for (const Case& c : cases) {
        CBitStream s(8);
        // The top bit of the field is its sign: 0x8 in 4 bits reads as -8, and a single set bit as
        // -1, while 0x7FFF in 16 bits stays positive.
        s.WriteBit(c.bits, c.count);
        s.SeekSet();
        EXPECT_EQ(s.ReadBitS(c.count), c.value) << c.bits << " in " << c.count << " bits";
    }
}

TEST(BitStream, ReadsStopAtWhatWasWritten) {
    CBitStream s(1024);
    s.WriteBYTE(1);
    s.WriteBYTE(2);
    s.WriteBYTE(3);
    EXPECT_EQ(s.Capacity(), 1024);
    s.SeekSet();
    // A refused read returns 0, which looks the same as a stored zero, so the cursor is checked as
    // well.
    EXPECT_EQ(s.ReadDWORD(), 0u);
    EXPECT_EQ(s.Pos(), 0) << "a failed read leaves the cursor";
    uint8_t buf[4] = {9, 9, 9, 9};
    // Four bytes are wanted and three exist: the read is refused as a whole and the caller's
    // buffer keeps its contents.
    EXPECT_FALSE(s.ReadBufferByte(buf, 4));
    EXPECT_EQ(buf[3], 9);
    EXPECT_EQ(s.ReadWORD(), 0x0201);
    // One byte is left, too few for a word, so the cursor stays at 2 and that byte can still be
    // read.
    EXPECT_EQ(s.ReadWORD(), 0);
    EXPECT_EQ(s.Pos(), 2);
    EXPECT_EQ(s.ReadBYTE(), 3);
    EXPECT_EQ(s.ReadBYTE(), 0);
    EXPECT_EQ(s.Pos(), 3);

    // Bitwise, the bound is the last bit of the last written byte.
    s.SeekSet();
    EXPECT_EQ(s.ReadBit(20), 0x30201u);
    EXPECT_EQ(s.ReadBit(5), 0u) << "only 4 bits remain";
    EXPECT_EQ(s.Bit(), 4);
    EXPECT_EQ(s.ReadBit(4), 0u);
    // A buffer read in bit mode that runs off the end is refused, not reported as done.
    s.SeekSet();
    s.SeekBit(1);
    // From bit 1, three bytes would need 25 of the 24 written bits, while two end at bit 17.
    EXPECT_FALSE(s.ReadBufferByte(buf, 3));
    EXPECT_TRUE(s.ReadBufferByte(buf, 2));
    // A count of zero is refused here, unlike the empty bytewise write, which succeeds.
    EXPECT_FALSE(s.ReadBufferBit(buf, 0));
    EXPECT_EQ(s.ReadBit(0), 0u);
    EXPECT_EQ(s.ReadBit(33), 0u);

    CBitStream empty(16);
    EXPECT_EQ(empty.ReadBYTE(), 0);
    EXPECT_FALSE(empty.ReadBufferBit(buf, 1));
}

TEST(BitStream, GrowthStepsAndZeroFilledRoom) {
    CBitStream s(16);
    s.WriteBYTE(0xAA);
    EXPECT_EQ(s.Capacity(), 16);
    std::vector<uint8_t> big(20, 0xAA);
    s.WriteBufferByte(big.data(), 20);  // 21 needed: grows by 16 * (20 / 16 + 1)
    EXPECT_EQ(s.Capacity(), 48);
    // Free gives up the buffer but not the stream: the seek and write below allocate again.
    s.Free();
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Length(), 0);

    // Room skipped over and then written behind reads as zeros, never as old heap contents.
    EXPECT_TRUE(s.SeekByte(100));
    EXPECT_TRUE(s.WriteBYTE(7));
    s.SeekSet();
    std::vector<uint8_t> gap(100, 0x55);
    EXPECT_TRUE(s.ReadBufferByte(gap.data(), 100));
    EXPECT_EQ(gap, std::vector<uint8_t>(100, 0));
    EXPECT_EQ(s.ReadBYTE(), 7);
    // The spare room behind the last written byte has to be zero as well.
    for (int i = s.Length(); i < s.Capacity(); ++i) ASSERT_EQ(s.Buffer()[i], 0) << i;
}

TEST(BitStream, FailedGrowthIsStickyAndReported) {
    {
        AllocationLimit limit(64);
        CBitStream s(16);
        std::vector<uint8_t> data(64, 1);
        // From empty, 61 bytes grow the buffer by 16 * (61 / 16 + 1) = 64, exactly the limit. Four
        // more bytes end at 65, one past it.
        EXPECT_TRUE(s.WriteBufferByte(data.data(), 61));
        EXPECT_EQ(s.Capacity(), 64);
        EXPECT_FALSE(s.WriteDWORD(1)) << "64 bytes fit, 80 do not";
        EXPECT_TRUE(s.Failed());
        EXPECT_EQ(s.Buffer(), nullptr);
        EXPECT_FALSE(s.WriteBYTE(1));
        EXPECT_FALSE(s.SeekByte(1));
        // Reading after the failure still has to be harmless, although there is no buffer any
        // more.
        s.SeekSet();
        EXPECT_EQ(s.ReadBYTE(), 0);
        // Free does not clear the failure, so a caller may check Failed() once at the end and
        // still learn that data was lost.
        s.Free();
        EXPECT_TRUE(s.Failed());
        EXPECT_FALSE(s.WriteBYTE(1));
    }
    // A request past the int range fails before any allocation, whatever the step: with step 1 the
    // growth rounding itself once passed the int range and asked for 2 GB.
    for (int step : {1, 3, 1 << 20}) {
        SCOPED_TRACE(step);
        CBitStream empty(step);
        EXPECT_FALSE(empty.SeekByte(INT_MAX));
        EXPECT_TRUE(empty.Failed());
        EXPECT_EQ(empty.Capacity(), 0);
        CBitStream s(step);
        s.WriteBit(1, 3);
        EXPECT_FALSE(s.SeekByte(INT_MAX - 1)) << "the partly written byte needs one more";
        EXPECT_TRUE(s.Failed());
        CBitStream bits(step);
        bits.WriteBYTE(1);
        // Position 1 rounded up to a multiple of INT_MAX is INT_MAX itself, so aligning must
        // refuse just as the byte seek does.
        EXPECT_FALSE(bits.SeekAlign(INT_MAX));
        EXPECT_TRUE(bits.Failed());
    }
    // The failure belongs to the stream that met it, and the limit ended with the block above, so
    // a new stream works.
    CBitStream fresh(1 << 20);
    EXPECT_TRUE(fresh.WriteBYTE(1));
}

TEST(BitStream, Seeks) {
    CBitStream s(16);
    s.WriteBYTE(1);
    s.WriteBit(1, 2);
    // Seeks are relative to the cursor. Going back past the start stops at 0, drops the bit offset
    // and still counts as success.
    EXPECT_TRUE(s.SeekByte(-100));
    EXPECT_EQ(s.Pos(), 0);
    EXPECT_EQ(s.Bit(), 0);
    EXPECT_TRUE(s.SeekBit(19));
    EXPECT_EQ(s.Pos(), 2);
    EXPECT_EQ(s.Bit(), 3);
    // The bit seek borrows from the byte position: 19 - 4 = 15, which is byte 1, bit 7.
    EXPECT_TRUE(s.SeekBit(-4));
    EXPECT_EQ(s.Pos(), 1);
    EXPECT_EQ(s.Bit(), 7);
    EXPECT_TRUE(s.SeekBit(-100));
    EXPECT_EQ(s.Pos(), 0);
    EXPECT_EQ(s.Bit(), 0);
    s.SeekBit(3);
    EXPECT_TRUE(s.SeekAlign(4));
    EXPECT_EQ(s.Pos(), 4);
    EXPECT_EQ(s.Bit(), 0);
    EXPECT_TRUE(s.SeekAlign(4));
    EXPECT_EQ(s.Pos(), 4);
    s.SeekBit(1);
    // Even an alignment of 1 has work to do when a byte is partly used: it moves on to the next
    // whole byte.
    EXPECT_TRUE(s.SeekAlign(1));
    EXPECT_EQ(s.Pos(), 5);
    // An alignment of 0 is accepted and leaves the cursor alone.
    EXPECT_TRUE(s.SeekAlign(0));
    EXPECT_EQ(s.Pos(), 5);
}

TEST(BitStream, AlignmentWrites) {
    CBitStream s(16);
    for (int i = 0; i < 5; ++i) s.WriteBYTE(0xAB);
    EXPECT_TRUE(s.WriteAlignDWORD(false));
    EXPECT_EQ(s.Pos(), 8);
    EXPECT_EQ(s.Length(), 8);
    // Already on a multiple of four, so the second call writes nothing.
    EXPECT_TRUE(s.WriteAlignDWORD(false));
    EXPECT_EQ(s.Pos(), 8);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0, 0, 0}));

    // A partial byte is completed with fill bits first, then whole fill bytes.
    s.WriteBit(0, 3);
    EXPECT_TRUE(s.WriteAlignWORD(true));
    EXPECT_EQ(s.Pos(), 10);
    EXPECT_EQ(s.Bit(), 0);
    // Three zero bits and then five one bits give 0xF8. Byte 9 is filled whole to reach the even
    // position 10.
    EXPECT_EQ(s.Buffer()[8], 0xF8);
    EXPECT_EQ(s.Buffer()[9], 0xFF);
    s.WriteBit(1, 1);
    EXPECT_TRUE(s.WriteAlignBYTE(false));
    EXPECT_EQ(s.Buffer()[10], 0x01);
    EXPECT_EQ(s.Pos(), 11);
    EXPECT_TRUE(s.WriteAlignBYTE(true));
    EXPECT_EQ(s.Pos(), 11);
}

}  // namespace
}  // namespace vuvo
