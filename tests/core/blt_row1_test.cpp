// Row functions onto bit rows: raster operations between bit rows at any bit offset, thresholded colour
// and 8-bit sources, the masked row and the fills.
#include <gtest/gtest.h>

#include <vector>

#include "core/blit/blt_row.h"

namespace vuvo {
namespace {

// Checks the row functions that write bit rows by working out the wanted value of each destination
// bit in plain code and comparing. Pattern makes repeatable bytes, Src and Dst pass byte buffers
// off as TBpp1 rows, and Bit reads single bits back, counting from the lowest bit of each byte.
// The tests keep the starting row or byte, run one operation on a copy, and derive the wanted bits
// from that start. Bits for which no rule applies must keep their old value.
bool Bit(const std::vector<uint8_t>& row, int i) { return (row[i >> 3] >> (i & 7)) & 1; }

// Steps a linear congruential generator; the unsigned arithmetic wraps by definition, so a seed
// gives the same bytes on every platform. Bits 16 to 23 are taken because the low bits of such a
// generator repeat after a few steps.
std::vector<uint8_t> Pattern(int bytes, uint32_t seed) {
    std::vector<uint8_t> v(bytes);
    for (auto& b : v) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return v;
}

const TBpp1* Src(const std::vector<uint8_t>& v) { return reinterpret_cast<const TBpp1*>(v.data()); }
TBpp1* Dst(std::vector<uint8_t>& v) { return reinterpret_cast<TBpp1*>(v.data()); }

TEST(BltRow1, BitRowsCombineByCode) {
    const std::vector<uint8_t> src = Pattern(12, 7), before = Pattern(12, 99);
    // Source bits 3 to 63 land on destination bits 13 to 73. The offsets within a byte differ (3
    // and 5), so the bits must be shifted across byte borders, and destination bits 0 to 12 and 74
    // to 95 act as guards.
    const int kSrcBit = 3, kDstBit = 13, kCount = 61;
    // Both ends of the loop lie outside the valid codes, so the default case also covers codes out
    // of range: the row must stay as it was.
    for (int code = -1; code <= kBltTypeCount; ++code) {
        CBltInfo<TBpp1> info;
        info.operation = code;
        std::vector<uint8_t> dst = before;
        Blt(&info, Src(src), kSrcBit, Dst(dst), kDstBit, kCount);
        for (int i = 0; i < 12 * 8; ++i) {
            const bool d = Bit(before, i);
            bool want = d;
            if (i >= kDstBit && i < kDstBit + kCount) {
                const bool s = Bit(src, kSrcBit + i - kDstBit);
                switch (code) {
                    case 0: want = s; break;
                    case 1:
                    case 35: want = d && s; break;
                    case 2:
                    case 34: want = d || s; break;
                    case 3: want = d != s; break;
                    case 4: want = d && !s; break;
                    default: break;
                }
            }
            ASSERT_EQ(Bit(dst, i), want) << "code " << code << " bit " << i;
        }
    }
}

TEST(BltRow1, ExclusiveOrTwiceRestores) {
    const std::vector<uint8_t> src = Pattern(9, 3), before = Pattern(9, 4);
    CBltInfo<TBpp1> info;
    info.operation = kBltInvert;
    std::vector<uint8_t> dst = before;
    Blt(&info, Src(src), 5, Dst(dst), 2, 60);
    // Without this check an operation that did nothing would pass the test, since the last
    // comparison only asks for the starting row.
    EXPECT_NE(dst, before);
    Blt(&info, Src(src), 5, Dst(dst), 2, 60);
    EXPECT_EQ(dst, before);
}

TEST(BltRow1, ColourSourcesThresholdLightAndDark) {
    // Light is R + G + B >= 384; only pixels with alpha 128 or more count.
    const TBpp32 src[6] = {{0xFF808080}, {0xFF80807F}, {0x80000000}, {0x7F000000}, {0xFFFFFFFF}, {0x7FFFFFFF}};
    // The first two pixels sit on either side of the limit: 3 * 128 = 384 is light, 128 + 128 +
    // 127 = 383 is dark. The next two do the same for alpha, 128 against 127.
    const bool light[6] = {true, false, false, false, true, true};
    const bool counts[6] = {true, true, true, false, true, false};
    // Codes 0 and 37 have no rule below, so they must leave the row alone with a colour source,
    // although code 0 copies between bit rows.
    for (int code : {6, 4, 0, 37})
        for (uint8_t start : {uint8_t{0x00}, uint8_t{0xFF}}) {
            CBltInfo<TBpp1> info;
            info.operation = code;
            std::vector<uint8_t> dst = {start, start};
            // The six pixels go to bits 4 to 9, so the run crosses from the first byte into the
            // second.
            Blt(&info, src, 0, Dst(dst), 4, 6);
            for (int i = 0; i < 6; ++i) {
                bool want = start != 0;
                // Code 6 writes both ways, setting the bit for dark and clearing it for light.
                // Code 4 can only clear, so its effect shows only on the row that starts as 0xFF.
                if (counts[i] && code == 6) want = !light[i];
                if (counts[i] && code == 4 && !light[i]) want = false;
                EXPECT_EQ(Bit(dst, 4 + i), want) << "code " << code << " start " << int(start) << " pixel " << i;
            }
            EXPECT_EQ(dst[0] & 0x0F, start & 0x0F);
            EXPECT_EQ(dst[1] & 0xFC, start & 0xFC);
        }
}

TEST(BltRow1, EightBitSourcesThresholdAt128) {
    const TBpp8 src[6] = {{0}, {127}, {128}, {255}, {1}, {200}};
    // Code 2 sets bits at 128 and above, code 4 clears them there, and code 5 clears them below
    // 128. Codes 0 and 6 must change nothing.
    for (int code : {2, 4, 5, 0, 6})
        for (uint8_t start : {uint8_t{0x00}, uint8_t{0xFF}}) {
            CBltInfo<TBpp1> info;
            info.operation = code;
            std::vector<uint8_t> dst = {start, start};
            Blt(&info, src, 0, Dst(dst), 6, 6);
            for (int i = 0; i < 6; ++i) {
                const bool on = src[i].c >= 128;
                bool want = start != 0;
                if (code == 2 && on) want = true;
                if (code == 4 && on) want = false;
                if (code == 5 && !on) want = false;
                EXPECT_EQ(Bit(dst, 6 + i), want) << "code " << code << " pixel " << i;
            }
        }
}

TEST(BltRow1, MaskedRowNeedsBothAt128) {
    // Pixel 1 fails by its mask (127) and pixel 2 by its source (100), so only pixels 0 and 3 act.
    // Code 2 on a zero byte therefore sets bits 2 and 5.
    const TBpp8 src[4] = {{200}, {200}, {100}, {128}};
    const TBpp8 mask[4] = {{128}, {127}, {255}, {255}};
    for (int code : {2, 4, 6})
        for (uint8_t start : {uint8_t{0x00}, uint8_t{0xFF}}) {
            CBltInfo<TBpp1> info;
            info.operation = code;
            std::vector<uint8_t> dst = {start};
            BltMask(&info, src, 0, Dst(dst), 2, 4, mask);
            for (int i = 0; i < 4; ++i) {
                const bool both = src[i].c >= 128 && mask[i].c >= 128;
                bool want = start != 0;
                if (both && code == 2) want = true;
                if (both && code == 4) want = false;
                EXPECT_EQ(Bit(dst, 2 + i), want) << "code " << code << " pixel " << i;
            }
        }
}

TEST(BltRow1, FillCombinesTheColourBit) {
    const std::vector<uint8_t> before = Pattern(4, 11);
    for (int op : {0, 2, 3, 4, 5, 1, 6})
        for (uint8_t colour : {uint8_t{0}, uint8_t{1}, uint8_t{3}}) {
            CFillInfo<TBpp1> info;
            info.operation = op;
            info.color.c = colour;
            std::vector<uint8_t> dst = before;
            Fill(&info, Dst(dst), 5, 20);
            const bool v = colour & 1;
            for (int i = 0; i < 32; ++i) {
                const bool d = Bit(before, i);
                bool want = d;
                if (i >= 5 && i < 25) {
                    // The numbers differ from those of Blt: AND, OR and exclusive or are 3, 4 and
                    // 5 here but 1, 2 and 3 there. Ops 1 and 6 leave the row alone.
                    if (op == 0 || op == 2) want = v;
                    if (op == 3) want = d && v;
                    if (op == 4) want = d || v;
                    if (op == 5) want = d != v;
                }
                EXPECT_EQ(Bit(dst, i), want) << "op " << op << " colour " << int(colour) << " bit " << i;
            }
        }
}

TEST(BltRow1, FillAASetsWholeBits) {
    struct Case {
        double x1, x2;
        int first, count;
    };
    const Case cases[] = {
        {2.0, 2.0, 2, 1},     // one bit
        {2.7, 5.2, 2, 3},     // (int)(5.2 - 2.7 + 1) = 3 bits from 2
        {5.2, 2.7, 2, 3},     // ends swapped
        {-3.0, 2.0, 0, 3},    // cut at the start of the row
        {10.0, 99.0, 10, 6},  // cut at the end of the 16-bit row
        {20.0, 30.0, 0, 0},   // wholly past the row
    };
    for (const Case& k : cases) {
        CFillInfo<TBpp1> info;
        info.color.c = 1;
        // The row is 16 bits wide, so the third byte is a guard; its mix of set and clear bits
        // shows stray writes of either value.
        std::vector<uint8_t> row = {0, 0, 0xA0};
        FillAA(&info, Dst(row), 16, k.x1, k.x2);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Bit(row, i), i >= k.first && i < k.first + k.count) << k.x1 << " .. " << k.x2 << " bit " << i;
        EXPECT_EQ(row[2], 0xA0) << "a bit beyond the row changed";
    }
}

}  // namespace
}  // namespace vuvo
