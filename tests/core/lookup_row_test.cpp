// Rows expanded through a table: the vector loops give the plain loop's pixels for every length and
// alignment, over runs of one index (stored a vector at a time) and mixed ones, and copy exactly the
// indices they read when asked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/blit/blt_row_paths.h"
#include "core/blit/lookup_row.h"
#include "tests/core/blt_forms.h"

namespace vuvo {
namespace {

TEST(LookupRow, EqualsThePlainLoopOverRunsAndMixedIndices) {
    std::mt19937 rng(20261218);
    TBpp32 table32[256];
    TBpp8 table8[256];
    for (int i = 0; i < 256; ++i) {
        table32[i].c = static_cast<uint32_t>(rng());
        table8[i].c = static_cast<uint8_t>(rng());
    }
    ForEachBltForm([&](const char* form) {
        std::vector<uint8_t> index(300);
        for (int round = 0; round < 300; ++round) {
            // Runs of one index, some longer than a vector, between random bytes (the top bit too).
            for (size_t i = 0; i < index.size();) {
                const uint8_t v = static_cast<uint8_t>(rng());
                const size_t n = 1 + rng() % (round % 2 == 0 ? 40 : 3);
                for (size_t k = 0; k < n && i < index.size(); ++k, ++i) index[i] = v;
            }
            const int offset = static_cast<int>(rng() % 17);
            const int count = static_cast<int>(rng() % (300 - offset));
            // Every other round also copies the indices on the way, into a row with a guard byte each side.
            const bool copying = round % 2 == 1;
            std::vector<uint8_t> copy(static_cast<size_t>(count) + 2, 0xA5);
            std::vector<uint8_t> wantCopy = copy;
            std::copy_n(index.begin() + offset, count, wantCopy.begin() + 1);
            std::vector<TBpp32> got32(static_cast<size_t>(count) + 2, TBpp32{0xDEADBEEFu});
            std::vector<TBpp32> want32 = got32;
            LookupRow32(index.data() + offset, table32, got32.data() + 1, count, copying ? copy.data() + 1 : nullptr);
            lookup_plain::LookupRow32(index.data() + offset, table32, want32.data() + 1, count);
            ASSERT_TRUE(got32 == want32) << form << ", round " << round << ", " << count << " pixels";
            if (copying) {
                ASSERT_TRUE(copy == wantCopy) << form << ", round " << round << ", " << count << " pixels";
            }
            std::fill(copy.begin(), copy.end(), uint8_t{0xA5});
            std::vector<TBpp8> got8(static_cast<size_t>(count) + 2, TBpp8{0x5A});
            std::vector<TBpp8> want8 = got8;
            LookupRow8(index.data() + offset, table8, got8.data() + 1, count, copying ? copy.data() + 1 : nullptr);
            lookup_plain::LookupRow8(index.data() + offset, table8, want8.data() + 1, count);
            ASSERT_TRUE(got8 == want8) << form << ", round " << round << ", " << count << " pixels";
            if (copying) {
                ASSERT_TRUE(copy == wantCopy) << form << ", round " << round << ", " << count << " pixels";
            }
        }
    });
}

}  // namespace
}  // namespace vuvo
