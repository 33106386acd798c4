// Shift_JIS (CP932) and EUC-JP engines: known conversions, what bad input becomes and how much of it each
// engine consumes, kept tails, and round trips over a table of characters.
#include "textcodec/sjis_euc_engines.h"

#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;
using test::Units;

struct NarrowCase {
    std::string in, out;
};

TEST(SjisToEuc, ConvertsAndConsumesBadInputByTheRules) {
    const NarrowCase cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {Bytes({0x82, 0xA0}), Bytes({0xA4, 0xA2})},  // あ
        {Bytes({0x88, 0x9F}), Bytes({0xB0, 0xA1})},  // 亜
        {Bytes({0xB1}), Bytes({0x8E, 0xB1})},        // ｱ
        {Bytes({0x87, 0x54}), Bytes({0xAD, 0xB5})},  // Ⅰ, NEC row 13
        {Bytes({0xED, 0x40}), Bytes({0xF9, 0xA1})},  // NEC-selected IBM extension
        {Bytes({0xFA, 0x40}), Bytes({0xFC, 0xF1})},  // IBM extension
        {Bytes({0xFA, 0x54}), Bytes({0xA2, 0xCC})},  // ￢ goes to row 2
        {Bytes({0x82}), "?"},
        {Bytes({0x82, 0x20}), "? "},       // invalid trail: only the lead is consumed
        {Bytes({0xFC, 0x4C}), "?L"},       // no table value: one byte consumed, the trail read afresh
        {Bytes({0xF0, 0x40, 0x41}), "?A"},  // the user-defined area has no EUC-JP code
        {Bytes({0x61, 0, 0x62}), Bytes({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) EXPECT_EQ(sjis_to_euc_engine::ignite(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(EucToSjis, ConvertsAndConsumesBadInputByTheRules) {
    const NarrowCase cases[] = {
        {"plain ASCII", "plain ASCII"},
        {Bytes({0xA4, 0xA2}), Bytes({0x82, 0xA0})},
        {Bytes({0xB0, 0xA1}), Bytes({0x88, 0x9F})},
        {Bytes({0x8E, 0xB1}), Bytes({0xB1})},
        {Bytes({0xAD, 0xB5}), Bytes({0x87, 0x54})},
        {Bytes({0xFC, 0xF1}), Bytes({0xFA, 0x40})},
        {Bytes({0xF9, 0xA1}), Bytes({0xFA, 0x5C})},  // rows 89 to 92 become the IBM extension codes
        {Bytes({0x8F, 0xA2, 0xB7}), "?"},            // JIS X 0212: three bytes, one "?"
        {Bytes({0xA4, 0x41}), "?A"},
        {Bytes({0xFA, 0x90, 0x41}), "??A"},  // rows 89 to 92 without a value: one byte consumed
        {Bytes({0xA4}), "?"},
        {Bytes({0x8F, 0xA2}), "??"},
        {Bytes({0x61, 0, 0x62}), Bytes({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) EXPECT_EQ(euc_to_sjis_engine::ignite(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(Cp932ToUnicode, ConvertsAndConsumesBadInputByTheRules) {
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {Bytes({0x82, 0xA0}), u"あ"},
        {Bytes({0xB1, 0xDF}), u"ｱﾟ"},
        {Bytes({0x80, 0xA0}), Units({0x80, 0xA0})},  // bytes outside the table keep their value
        {Bytes({0x81, 0x60}), u"\uFF5E"},
        {Bytes({0xFA, 0x5C}), u"\u7E8A"},
        {Bytes({0x82, 0x20}), u"? "},
        {Bytes({0xFC, 0x4C}), u"?"},  // no table value: both bytes consumed
        {Bytes({0xF0, 0x40}), u"?"},
        {Bytes({0x82}), u"?"},
        {Bytes({0x61, 0, 0x62}), Units({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(c.in), c.out) << testing::PrintToString(c.in);
    }
}

TEST(EucToUnicode, ConvertsAndConsumesBadInputByTheRules) {
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"abc", u"abc"},
        {Bytes({0xA4, 0xA2}), u"あ"},
        {Bytes({0x8E, 0xB1}), u"ｱ"},
        {Bytes({0x8F, 0xA2, 0xB7}), u"~"},
        {Bytes({0x8F, 0xB0, 0xA1}), u"\u4E02"},  // JIS X 0212
        {Bytes({0xA4, 0x41}), u"?"},            // an accepted trail byte without a value: both consumed
        {Bytes({0xA4, 0x20}), u"? "},           // trail below 0x40: only the lead consumed
        {Bytes({0xAD, 0xF0}), u"?"},
        {Bytes({0x8F, 0xA2}), u"??"},
        {Bytes({0x61, 0, 0x62}), Units({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) EXPECT_EQ(euc_to_unicode_engine::ignite(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(UnicodeToSjisAndEuc, DropPrivateUseAndReplaceWhatHasNoCode) {
    EXPECT_EQ(unicode_to_sjis_cp932_engine::ignite(u"a\uE000b\u00E9"), "ab?");
    EXPECT_EQ(unicode_to_euc_engine::ignite(u"a\uE000b\u0E01"), "ab?");
    EXPECT_EQ(unicode_to_euc_engine::ignite(u"\u00E9"), Bytes({0x8F, 0xAB, 0xB1}));  // é is in JIS X 0212
    EXPECT_EQ(unicode_to_sjis_cp932_engine::ignite(u"\u2014"), Bytes({0x81, 0x5C}));
    EXPECT_EQ(unicode_to_euc_engine::ignite(u"\u2014"), "?");
    EXPECT_EQ(unicode_to_euc_engine::ignite(u"~"), "~");  // ASCII before the table's 0x8FA2B7
    EXPECT_EQ(unicode_to_euc_engine::ignite(u"\u4E02"), Bytes({0x8F, 0xB0, 0xA1}));
    EXPECT_EQ(unicode_to_sjis_cp932_engine::ignite(u"\U0001F600"), "??");
    EXPECT_EQ(unicode_to_sjis_cp932_engine::ignite(Units({0x61, 0, 0x62})), Bytes({0x61, 0, 0x62}));
    EXPECT_EQ(unicode_to_euc_engine::ignite(u""), "");
}

TEST(SjisEucEngines, IncompleteCharactersWaitForTheNextInput) {
    sjis_to_euc_engine sjis;
    sjis.input_buffer = Bytes({0x41, 0x82});
    sjis.translate();
    EXPECT_EQ(sjis.output_buffer, "A");
    EXPECT_EQ(sjis.input_buffer, Bytes({0x82}));
    sjis.input_buffer += Bytes({0xA0});
    sjis.translate();
    EXPECT_EQ(sjis.output_buffer, Bytes({0x41, 0xA4, 0xA2}));

    euc_to_unicode_engine euc;
    euc.input_buffer = Bytes({0x8F, 0xA2});
    euc.translate();
    EXPECT_EQ(euc.input_buffer, Bytes({0x8F, 0xA2}));
    euc.input_buffer += Bytes({0xB7});
    euc.translate();
    EXPECT_EQ(euc.output_buffer, u"~");
    EXPECT_TRUE(euc.input_buffer.empty());
}

// Hiragana, katakana, kanji of both levels, half-width katakana, NEC row 13, the IBM extensions, the
// look-alikes that differ between mappings and a JIS X 0212 character.
const std::u16string kSample = u"あがアヴ亜腕熊ｱｶﾞﾊﾟｰ｡①⑳Ⅰ㈱№≒∵∮纊褜髙﨑ⅰ￢￤～∥－＼￠";

TEST(SjisEucEngines, RoundTripsBetweenCp932EucJpAndUtf16) {
    for (char16_t u : kSample) {
        const std::u16string one(1, u);
        const std::string sjis = unicode_to_sjis_cp932_engine::ignite(one);
        const std::string euc = unicode_to_euc_engine::ignite(one);
        ASSERT_FALSE(sjis.empty());
        EXPECT_NE(sjis, "?") << std::hex << "U+" << int(u);
        EXPECT_NE(euc, "?") << std::hex << "U+" << int(u);
        EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(sjis), one) << std::hex << "U+" << int(u);
        EXPECT_EQ(euc_to_unicode_engine::ignite(euc), one) << std::hex << "U+" << int(u);
        EXPECT_EQ(sjis_to_euc_engine::ignite(sjis), euc) << std::hex << "U+" << int(u);
        // EUC-JP rows 89 to 92 come back as the IBM extension codes, which decode to the same character.
        EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(euc_to_sjis_engine::ignite(euc)), one) << std::hex << "U+" << int(u);
    }
    const std::string sjis = unicode_to_sjis_cp932_engine::ignite(kSample);
    EXPECT_EQ(euc_to_unicode_engine::ignite(sjis_to_euc_engine::ignite(sjis)), kSample);
}

TEST(SjisEucEngines, LongTextsCrossChunkBoundariesIntact) {
    std::u16string text;
    for (int i = 0; i < 700; ++i) text += kSample;
    const std::string sjis = unicode_to_sjis_cp932_engine::ignite(text);
    const std::string euc = sjis_to_euc_engine::ignite(sjis);
    EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(sjis), text);
    EXPECT_EQ(euc_to_unicode_engine::ignite(euc), text);
    EXPECT_EQ(unicode_to_euc_engine::ignite(text), euc);
}

}  // namespace
}  // namespace vuvo::textcodec
