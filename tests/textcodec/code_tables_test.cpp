// The generated code tables and detection weights: entry counts, known values, lookups of absent keys and
// the consistency of each table with its inverse.
#include "textcodec/code_tables.h"

#include "textcodec/kana_maps.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

// A value of 0 counts as no entry. The key is wider than 16 bits because a 16-bit counter would
// wrap after 0xFFFF and never end the loop.
int Entries(const tc_table& table) {
    int n = 0;
    for (uint32_t key = 0; key <= 0xFFFF; ++key) n += table[key] != 0;
    return n;
}

TEST(CodeTables, EntryCounts) {
    // The decoder cp932_unicode has more entries than its inverse because several codes can share
    // one character, while the two tables between Shift_JIS and EUC match one to one and have
    // equal counts.
    const struct {
        const char* name;
        const tc_table& table;
        int entries;
    } cases[] = {
        {"cp932_unicode", tc_transmap::cp932_unicode_table, 7787},
        {"unicode_cp932", tc_transmap::unicode_cp932_table, 7396},
        {"euc2_unicode", tc_transmap::euc2_unicode_table, 7389},
        {"euc3_unicode", tc_transmap::euc3_unicode_table, 6067},
        {"unicode_euc", tc_transmap::unicode_euc_table, 13176},
        {"sjis_euc", tc_transmap::sjis_euc_table, 388},
        {"euc_sjis", tc_transmap::euc_sjis_table, 388},
    };
    for (const auto& c : cases) EXPECT_EQ(Entries(c.table), c.entries) << c.name;
}

TEST(CodeTables, KnownValues) {
    // The tables are static members; the reference to a temporary only gives them a shorter name.
    const auto& t = tc_transmap{};
    // Some rows belong together. 0xED40 and 0xFA5C both decode to U+7E8A, and the encoder chooses
    // 0xED40. U+2014 encodes to 0x815C, which decodes to U+2015, so that character does not come
    // back. An EUC value above 0xFFFF is a three-byte code: 0x8FA2B7 is the prefix 0x8F followed
    // by 0xA2B7, the key in the euc3 table.
    const struct {
        const tc_table& table;
        uint32_t key;
        int32_t value;
    } cases[] = {
        {t.cp932_unicode_table, 0xA1, 0xFF61},
        {t.cp932_unicode_table, 0xDF, 0xFF9F},
        {t.cp932_unicode_table, 0xF040, 0},       // user-defined area
        {t.cp932_unicode_table, 0x8754, 0x2160},  // NEC row 13
        {t.cp932_unicode_table, 0xED40, 0x7E8A},  // NEC-selected IBM extension
        {t.cp932_unicode_table, 0xFA5C, 0x7E8A},  // IBM extension
        {t.cp932_unicode_table, 0x815C, 0x2015},
        {t.unicode_cp932_table, 0x7E8A, 0xED40},
        {t.unicode_cp932_table, 0x2160, 0x8754},
        {t.unicode_cp932_table, 0xFFE2, 0x81CA},
        {t.unicode_cp932_table, 0x2014, 0x815C},  // one-way
        {t.unicode_cp932_table, 0x301C, 0x8160},  // one-way
        {t.unicode_cp932_table, 0xFF61, 0xA1},
        {t.euc2_unicode_table, 0xADF0, 0},
        {t.euc2_unicode_table, 0xFCFB, 0},
        {t.euc2_unicode_table, 0xA4A2, 0x3042},
        {t.euc2_unicode_table, 0x8EA1, 0xFF61},
        {t.euc2_unicode_table, 0xADB5, 0x2160},
        {t.euc3_unicode_table, 0xA2B7, 0x7E},
        {t.unicode_euc_table, 0x3042, 0xA4A2},
        {t.unicode_euc_table, 0xFF61, 0x8EA1},
        {t.unicode_euc_table, 0x7E, 0x8FA2B7},
        {t.unicode_euc_table, 0x2014, 0},
        {t.sjis_euc_table, 0xFA40, 0xFCF1},
        {t.sjis_euc_table, 0xFA54, 0xA2CC},
        {t.sjis_euc_table, 0xFA5B, 0xA2E8},
        {t.euc_sjis_table, 0xFCF1, 0xFA40},
        {t.euc_sjis_table, 0xF9A1, 0xFA5C},
    };
    for (const auto& c : cases) EXPECT_EQ(c.table[c.key], c.value) << std::hex << "key 0x" << c.key;
}

// The high byte of a key selects a wire, and a wire holds lines of values. A null at either level
// reads as 0, just like a stored zero, so callers can look up a key without checking first but
// cannot tell these cases apart.
TEST(CodeTables, AbsentWiresLinesAndValuesReadAsUnmapped) {
    const tc_table& t = tc_transmap::cp932_unicode_table;
    EXPECT_EQ(t.wire[0x20], nullptr);
    EXPECT_EQ(t[0x2041], 0);  // no wire
    // This has to be an assertion that stops the test, because the next check follows the pointer.
    ASSERT_NE(t.wire[0x81], nullptr);
    EXPECT_EQ(t.wire[0x81]->line[0], nullptr);
    EXPECT_EQ(t[0x8110], 0);  // no line
    EXPECT_EQ(t[0x817F], 0);  // a zero inside a present line
    // 0x82A0 is the code of U+3042; a key with a higher bit set must not be cut down to it.
    EXPECT_EQ(t[0x10000 | 0x82A0], 0);
}

TEST(CodeTables, InverseTablesAgreeWithTheirDecoders) {
    const auto& t = tc_transmap{};
    // Counts characters whose cp932 code decodes to a different character, as U+2014 does by way
    // of 0x815C. The EUC tables are allowed none.
    int one_way = 0;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        if (int32_t code = t.unicode_cp932_table[u]) {
            if (t.cp932_unicode_table[static_cast<uint32_t>(code)] != static_cast<int32_t>(u)) ++one_way;
        }
        if (int32_t code = t.unicode_euc_table[u]) {
            // The mask removes the 0x8F prefix: 0x8FA2B7 is looked up as 0xA2B7 and gives U+007E.
            int32_t back = code > 0xFFFF ? t.euc3_unicode_table[static_cast<uint32_t>(code) & 0xFFFF]
                                         : t.euc2_unicode_table[static_cast<uint32_t>(code)];
            ASSERT_EQ(back, static_cast<int32_t>(u)) << std::hex << "U+" << u;
        }
    }
    EXPECT_EQ(one_way, 7);
    // Each mapped code must return from EUC to itself, and both codes must decode to the same
    // character: 0xFA40 goes to 0xFCF1 and back.
    for (uint32_t code = 0xFA40; code <= 0xFC4B; ++code) {
        if (int32_t euc = t.sjis_euc_table[code]) {
            ASSERT_EQ(t.euc_sjis_table[static_cast<uint32_t>(euc)], static_cast<int32_t>(code));
            ASSERT_EQ(t.euc2_unicode_table[static_cast<uint32_t>(euc)], t.cp932_unicode_table[code]);
        }
    }
}

TEST(CodeTables, HalfwidthKatakanaTableGivesTheFullwidthForms) {
    const std::u16string fullwidth =
        u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
    // The loop below indexes the string up to 62, so a wrong length has to stop the test here.
    ASSERT_EQ(fullwidth.size(), 63u);
    for (int i = 0; i < 63; ++i) {
        // The table holds 7-bit JIS codes, and setting the high bit of both bytes makes them EUC.
        // The first entry, 0x2123, becomes 0xA1A3, the code of U+3002.
        const uint32_t euc = static_cast<uint32_t>(halfwidth_katakana_table[i]) | 0x8080;
        EXPECT_EQ(tc_transmap::euc2_unicode_table[euc], fullwidth[static_cast<size_t>(i)]) << "code 0x" << std::hex << i + 0x21;
    }
}

// Walks the weights by Unicode character and finds each again under the character's Shift_JIS and
// EUC codes. Characters below U+0100 carry no weight, and the smallest weight is 100.
TEST(ScoreTables, SameCharactersAndWeightsUnderAllThreeKeys) {
    const auto& s = tc_scoremap{};
    int characters = 0;
    int32_t heaviest = 0;
    uint32_t heaviest_char = 0;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        const int32_t w = s.unicode_score_table[u];
        if (w == 0) continue;
        ++characters;
        ASSERT_GE(u, 0x100u);
        ASSERT_GE(w, 100);
        if (w > heaviest) heaviest = w, heaviest_char = u;
        // A character without a Shift_JIS code gives key 0, whose weight is 0 as the last loop
        // shows, so the comparison fails for it: each weighted character must have a code.
        const uint32_t sjis = static_cast<uint32_t>(tc_transmap::unicode_cp932_table[u]);
        const uint32_t euc = static_cast<uint32_t>(tc_transmap::unicode_euc_table[u]);
        ASSERT_EQ(s.sjis_score_table[sjis], w) << std::hex << "U+" << u;
        ASSERT_EQ(s.euc_score_table[euc], w) << std::hex << "U+" << u;
    }
    // The loop starts from Unicode only and would miss a stray weight under another key; comparing
    // the counts catches it.
    EXPECT_EQ(Entries(s.sjis_score_table), characters);
    EXPECT_EQ(Entries(s.euc_score_table), characters);
    EXPECT_EQ(heaviest_char, 0x3000u);
    EXPECT_EQ(heaviest, 395578);
    for (uint32_t b = 0; b < 0x80; ++b) EXPECT_EQ(s.sjis_score_table[b], 0);
}

TEST(ScoreTables, ReferenceWeights) {
    // Each row is one character under its three keys. The halfwidth forms such as U+FF9E have one
    // byte in Shift_JIS, 0xDE, and the same byte after 0x8E in EUC. The last row has the smallest
    // weight.
    const struct {
        uint32_t u, sjis, euc;
        int32_t weight;
    } rows[] = {
        {0x3000, 0x8140, 0xA1A1, 395578}, {0x306E, 0x82CC, 0xA4CE, 150324}, {0x30FC, 0x815B, 0xA1BC, 122124},
        {0x3044, 0x82A2, 0xA4A4, 109859}, {0x3057, 0x82B5, 0xA4B7, 102815}, {0x3002, 0x8142, 0xA1A3, 91442},
        {0x3067, 0x82C5, 0xA4C7, 90858},  {0x3001, 0x8141, 0xA1A2, 84908},  {0xFF1A, 0x8146, 0xA1A7, 62256},
        {0x540D, 0x96BC, 0xCCBE, 35408},  {0x65E5, 0x93FA, 0xC6FC, 29567},  {0x3042, 0x82A0, 0xA4A2, 27572},
        {0xFF9E, 0xDE, 0x8EDE, 8524},     {0xFF64, 0xA4, 0x8EA4, 3752},     {0xFF62, 0xA2, 0x8EA2, 276},
        {0x718A, 0x8C46, 0xB7A7, 100},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(tc_scoremap::unicode_score_table[r.u], r.weight) << std::hex << "U+" << r.u;
        EXPECT_EQ(tc_scoremap::sjis_score_table[r.sjis], r.weight) << std::hex << "U+" << r.u;
        EXPECT_EQ(tc_scoremap::euc_score_table[r.euc], r.weight) << std::hex << "U+" << r.u;
    }
}

}  // namespace
}  // namespace vuvo::textcodec
