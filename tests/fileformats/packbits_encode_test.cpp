// PackBits packing, which skips from run to run with a vector search: the same packets as the plain
// byte-by-byte rule on rows of every length up to a few hundred bytes, over few and many byte values,
// with runs near the 128-byte packet limits and at the row's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fileformats/psd/packbits.h"

namespace vuvo {
namespace {

// The rule itself: at each position the run of equal bytes (at most 128); 3 or more are a repeat packet,
// anything shorter joins the literal bytes, written in packets of at most 128.
std::vector<uint8_t> PackBitsByTheRule(const std::vector<uint8_t>& row) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> literal;
    auto flush = [&] {
        for (size_t k = 0; k < literal.size(); k += 128) {
            const size_t n = std::min<size_t>(128, literal.size() - k);
            out.push_back(static_cast<uint8_t>(n - 1));
            out.insert(out.end(), literal.begin() + static_cast<long>(k), literal.begin() + static_cast<long>(k + n));
        }
        literal.clear();
    };
    for (size_t i = 0; i < row.size();) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            flush();
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(row[i]);
        } else {
            literal.insert(literal.end(), row.begin() + static_cast<long>(i), row.begin() + static_cast<long>(i + run));
        }
        i += run;
    }
    flush();
    return out;
}

TEST(PackBitsEncode, SamePacketsAsTheByteRule) {
    std::mt19937 rng(58);
    for (int values : {2, 3, 256}) {
        for (size_t w = 0; w <= 300; ++w) {
            for (int trial = 0; trial < 12; ++trial) {
                // Runs of random lengths, some around 128 and 256.
                std::vector<uint8_t> row;
                while (row.size() < w) {
                    const int pick = static_cast<int>(rng() % 8);
                    const size_t len = pick == 0 ? 126 + rng() % 5 : pick == 1 ? 1 + rng() % 3 : 1 + rng() % 12;
                    const uint8_t v = static_cast<uint8_t>(rng() % static_cast<unsigned>(values));
                    for (size_t k = 0; k < len && row.size() < w; ++k) row.push_back(v);
                }
                std::vector<uint8_t> out(PackBitsBound(w) + 1);
                out.resize(PackBitsEncode(row.data(), w, out.data()));
                ASSERT_EQ(out, PackBitsByTheRule(row)) << "width " << w << ", " << values << " values";
            }
        }
    }
}

}  // namespace
}  // namespace vuvo
