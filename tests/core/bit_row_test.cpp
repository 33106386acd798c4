/*
 * Checks bit-level row operations, where bit 0 is the lowest bit of byte 0 and a run may start and
 * end inside a byte. The copy and fill sweeps apply each operation one bit at a time to a copy of
 * a random row, run the real routine on the row itself, and compare whole rows. Fixed cases cover
 * the lookup table, single bits, byte reversal and runs whose result can be worked out by hand.
 */
#include "core/buffer/bit_row.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "platform/random.h"

namespace vuvo {
namespace {

TEST(BitRow, TableLayout) {
    const uint32_t* t = BitFlags();
    for (int i = 0; i < 8; ++i) {
        // Four groups of eight share the start of the table: single bits, masks of the low i bits,
        // masks from bit i upwards, and masks of the low i + 1 bits. Entry 16 serves two of them,
        // as 0xFF is both the low mask for n = 8 and the high mask for i = 0.
        EXPECT_EQ(t[i], 1u << i);
        EXPECT_EQ(t[8 + i], (1u << i) - 1);
        EXPECT_EQ(t[16 + i], 0xFFu & (0xFFu << i));
        EXPECT_EQ(t[23 + i + 1], (1u << (i + 1)) - 1);
        EXPECT_EQ(t[8 + i + 1], (1u << (i + 1)) - 1) << "the low masks run on into the high masks at n = 8";
    }
    for (unsigned v = 0; v < 256; ++v) EXPECT_EQ(t[32 + v], static_cast<uint32_t>(std::popcount(v)));
    // Bit counts of 4-bit values follow the 256 byte counts (32 + 256 = 288), and those of 2-bit
    // values come after them at 304.
    for (unsigned v = 0; v < 16; ++v) EXPECT_EQ(t[288 + v], static_cast<uint32_t>(std::popcount(v)));
    EXPECT_EQ(t[304 + 0], 0u);
    EXPECT_EQ(t[304 + 1], 1u);
    EXPECT_EQ(t[304 + 2], 1u);
    EXPECT_EQ(t[304 + 3], 2u);
}

TEST(BitRow, SingleBitsAndByteReversal) {
    uint8_t row[2] = {0, 0};
    BitPut(row, 9, true);
    BitPut(row, 0, true);
    EXPECT_EQ(row[0], 0x01);
    EXPECT_EQ(row[1], 0x02);
    EXPECT_TRUE(BitGet(row, 9));
    EXPECT_FALSE(BitGet(row, 8));
    BitPut(row, 9, false);
    EXPECT_EQ(row[1], 0x00);

    uint8_t b = 0x01;
    BitUpsideDown8(&b);
    EXPECT_EQ(b, 0x80);
    b = 0x0F;
    BitUpsideDown8(&b);
    EXPECT_EQ(b, 0xF0);
    b = 0x35;  // 00110101
    BitUpsideDown8(&b);
    EXPECT_EQ(b, 0xAC);  // 10101100
}

// One-bit model of the operations. A value without a case leaves the destination as it was, which
// the sweeps expect of the real routines too, since they run six values over five named
// operations.
bool ApplyRop(bool d, bool s, int op) {
    switch (op) {
        case kRopCopy: return s;
        case kRopAnd: return d && s;
        case kRopOr: return d || s;
        case kRopAndNot: return d && !s;
        case kRopXor: return d != s;
        default: return d;
    }
}

std::vector<uint8_t> RandomRow(CRandom& rnd, int bytes) {
    std::vector<uint8_t> row(bytes);
    for (auto& b : row) b = static_cast<uint8_t>(rnd.Next());
    return row;
}

// Every operation, offset and length against a bit-by-bit reference; the guard bytes around the run must
// come out unchanged.
TEST(BitRow, CopyMatchesBitByBitReference) {
    CRandom rnd(7);
    for (int op = 0; op <= 5; ++op)
        for (int srcBit = 0; srcBit < 16; ++srcBit)
            for (int dstBit = 0; dstBit < 16; ++dstBit)
                for (int n : {0, 1, 2, 5, 7, 8, 9, 13, 16, 17, 31, 40}) {
                    // The longest run starts at bit 15 and covers 40 bits, so it ends at bit 54,
                    // in byte 6. Bytes 7 to 11 of the row are there to reveal a write that goes
                    // too far.
                    std::vector<uint8_t> src = RandomRow(rnd, 12), dst = RandomRow(rnd, 12);
                    std::vector<uint8_t> expected = dst;
                    for (int i = 0; i < n; ++i)
                        BitPut(expected.data(), dstBit + i,
                               ApplyRop(BitGet(dst.data(), dstBit + i), BitGet(src.data(), srcBit + i), op));
                    BitCopy(src.data(), srcBit, n, dst.data(), dstBit, static_cast<TRop>(op));
                    ASSERT_EQ(dst, expected)
                        << "op " << op << " src bit " << srcBit << " dst bit " << dstBit << " n " << n;
                }
}

TEST(BitRow, FillMatchesBitByBitReference) {
    CRandom rnd(11);
    for (int op = 0; op <= 5; ++op)
        for (bool v : {false, true})
            for (int bit = 0; bit < 16; ++bit)
                for (int n : {0, 1, 3, 7, 8, 9, 15, 16, 23, 40}) {
                    std::vector<uint8_t> row = RandomRow(rnd, 10);
                    std::vector<uint8_t> expected = row;
                    for (int i = 0; i < n; ++i)
                        BitPut(expected.data(), bit + i, ApplyRop(BitGet(row.data(), bit + i), v, op));
                    BitFill(row.data(), bit, n, v, static_cast<TRop>(op));
                    ASSERT_EQ(row, expected) << "op " << op << " v " << v << " bit " << bit << " n " << n;
                }
}

TEST(BitRow, ExactRuns) {
    uint8_t src[2] = {0xFF, 0xFF};
    uint8_t dst[3] = {0, 0, 0};
    BitCopy(src, 3, 10, dst, 6, kRopCopy);
    EXPECT_EQ(dst[0], 0xC0);  // bits 6, 7
    EXPECT_EQ(dst[1], 0xFF);  // bits 8 .. 15
    EXPECT_EQ(dst[2], 0x00);

    uint8_t row[2] = {0x0F, 0xF0};
    BitFill(row, 5, 1, true, kRopXor);
    EXPECT_EQ(row[0], 0x2F);
    // AND with ones changes nothing, while AND with zeros clears: bits 2 to 13 go, which leaves
    // 0x03 and 0xC0.
    BitFill(row, 0, 16, true, kRopAnd);
    EXPECT_EQ(row[0], 0x2F);
    EXPECT_EQ(row[1], 0xF0);
    BitFill(row, 2, 12, false, kRopAnd);
    EXPECT_EQ(row[0], 0x03);
    EXPECT_EQ(row[1], 0xC0);

    // The one-byte forms never leave their source byte.
    uint8_t one[2] = {0, 0};
    // Eight bits are asked for, but only bits 5 to 7 remain in the source byte, so three are
    // copied.
    BitCopyBase(src, 5, 8, one, 0, kRopCopy);
    EXPECT_EQ(one[0], 0x07);
    EXPECT_EQ(one[1], 0x00);
    // Likewise only bits 6 and 7 are filled: 0x07 becomes 0xC7.
    BitFillBase(one, 6, 8, true, kRopCopy);
    EXPECT_EQ(one[0], 0xC7);
    EXPECT_EQ(one[1], 0x00);
}

}  // namespace
}  // namespace vuvo
