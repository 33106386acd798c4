// 7-bit JIS and ISO-2022-JP engines: escapes written and read, modes across calls and after clear, kept
// escapes and kana, half-width katakana made full-width, and round trips.
#include "textcodec/jis_engines.h"

#include "textcodec/kana_maps.h"
#include "textcodec/sjis_euc_engines.h"
#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;

// Runs the JIS engines in two ways: one-shot through ignite, with tables of input and expected
// output, and step by step through input_buffer, translate and flush, where the mode and
// unfinished bytes must survive between calls. Writers emit an escape only when the character set
// changes and go back to ASCII at the end. The ISO-2022-JP tests also depend on init_textcodec,
// which fills the maps used to join a kana with its sound mark.
constexpr int E = 0x1B;  // ESC
constexpr int SO = 0x0E;
constexpr int SI = 0x0F;

// Gives every engine the same plain function signature, so one table can hold rows for different
// engine classes.
template <class Engine>
std::string Ignite(const std::string& in) {
    return Engine::ignite(in);
}

struct Case {
    std::string (*convert)(const std::string&);
    std::string in, out;
};

TEST(JisEngines, WritersAndReadersFollowTheEscapeRules) {
    // 7-bit JIS is EUC-JP without the top bits: A4 A2 becomes 24 22 after ESC $ B. A replacement
    // "?" is ASCII, so a writer in kanji mode escapes back first, as the row with 82 20 shows.
    // Text that never leaves ASCII gets no escape at all. For the readers, an unknown escape
    // counts as three bytes, so 1B 4B 78 vanishes whole.
    const Case cases[] = {
        {Ignite<sjis_to_jis_engine>, "", ""},
        {Ignite<sjis_to_jis_engine>, "ASCII only", "ASCII only"},
        {Ignite<sjis_to_jis_engine>, Bytes({0x82, 0xA0, 0x41}), Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'B', 0x41})},
        {Ignite<sjis_to_jis_engine>, Bytes({0xB1}), Bytes({E, '(', 'I', 0x31, E, '(', 'B'})},
        {Ignite<sjis_to_jis_engine>, Bytes({0x88, 0x9F, 0x82, 0x20}),
         Bytes({E, '$', 'B', 0x30, 0x21, E, '(', 'B', '?', ' '})},
        {Ignite<sjis_to_jis_engine>, Bytes({0xFA, 0x40}), Bytes({E, '$', 'B', 0x7C, 0x71, E, '(', 'B'})},
        {Ignite<sjis_to_jis_engine>, Bytes({0xF0, 0x40}), "?"},
        {Ignite<euc_to_jis_engine>, Bytes({0xA4, 0xA2}), Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'B'})},
        {Ignite<euc_to_jis_engine>, Bytes({0x8E, 0xB1}), Bytes({E, '(', 'I', 0x31, E, '(', 'B'})},
        {Ignite<euc_to_jis_engine>, Bytes({0x8F, 0xA2, 0xB7}), Bytes({E, '$', '(', 'D', 0x22, 0x37, E, '(', 'B'})},
        {Ignite<euc_to_jis_engine>, Bytes({0xA4, 0x41}), "?A"},
        {Ignite<jis_to_sjis_engine>, Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'B'}), Bytes({0x82, 0xA0})},
        {Ignite<jis_to_sjis_engine>, Bytes({SO, 0x31, SI, 0x41}), Bytes({0xB1, 0x41})},
        {Ignite<jis_to_sjis_engine>, Bytes({E, '(', 'I', 0x31, E, '(', 'J', 0x41}), Bytes({0xB1, 0x41})},
        {Ignite<jis_to_sjis_engine>, Bytes({E, '$', 'B', 0x79, 0x21}), Bytes({0xFA, 0x5C})},
        {Ignite<jis_to_sjis_engine>, Bytes({E, '$', '(', 'D', 0x22, 0x37}), "?"},
        {Ignite<jis_to_sjis_engine>, Bytes({E, '$', 'B', 0x24, 0x22, E, 0x4B, 0x78, 0x24, 0x24}),
         Bytes({0x82, 0xA0, 0x82, 0xA2})},  // an unknown escape is dropped and the mode stays
        {Ignite<jis_to_euc_engine>, Bytes({E, '$', 'B', 0x24, 0x22}), Bytes({0xA4, 0xA2})},
        {Ignite<jis_to_euc_engine>, Bytes({E, '$', '(', 'D', 0x22, 0x37}), Bytes({0x8F, 0xA2, 0xB7})},
        {Ignite<jis_to_euc_engine>, Bytes({SO, 0x31}), Bytes({0x8E, 0xB1})},
        {Ignite<jis_to_euc_engine>, Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'J', 0x41}), Bytes({0xA4, 0xA2, 0x41})},
        {Ignite<jis_to_euc_engine>, Bytes({0x61, E, 0x4B, 0x78, 0x62}), "ab"},
        {Ignite<jis_to_euc_engine>, Bytes({0x61, E, 0x4B}), "a??"},  // an unfinished escape at the end
        {Ignite<jis_to_euc_engine>, Bytes({E, '$', 'B', 0x24}), "?"},
        {Ignite<jis_to_euc_engine>, Bytes({0x61, 0, 0x62}), Bytes({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(JisEngines, WriterModeCarriesOverCallsAndFlushReturnsToAscii) {
    sjis_to_jis_engine engine;
    engine.input_buffer = Bytes({0x82, 0xA0});
    // No ESC ( B follows here: translate leaves the mode open because more kanji may come.
    engine.translate();
    EXPECT_EQ(engine.output_buffer, Bytes({E, '$', 'B', 0x24, 0x22}));
    engine.input_buffer = Bytes({0x82, 0xA2, 0x82});
    engine.translate();
    // 82 A2 adds only 24 24, with no second ESC $ B, because the engine remembers its mode from
    // the first call.
    EXPECT_EQ(engine.output_buffer, Bytes({E, '$', 'B', 0x24, 0x22, 0x24, 0x24}));
    EXPECT_EQ(engine.input_buffer, Bytes({0x82}));
    // The lone lead byte 82 can no longer be completed and becomes "?". The return to ASCII has to
    // come before it, or a reader would take the "?" as half of a kanji.
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({E, '$', 'B', 0x24, 0x22, 0x24, 0x24, E, '(', 'B', '?'}));
    EXPECT_EQ(engine.output_mode, 0);
}

TEST(JisEngines, ReadersKeepPartialEscapesAndClearResetsTheMode) {
    jis_to_euc_engine engine;
    engine.input_buffer = Bytes({0x41, E, '$'});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, "A");
    EXPECT_EQ(engine.input_buffer, Bytes({E, '$'}));
    // Appends rather than assigns: the buffer still holds ESC $, and overwriting it would lose the
    // start of the escape.
    engine.input_buffer += Bytes({'('});
    engine.translate();
    EXPECT_EQ(engine.input_buffer, Bytes({E, '$', '('}));  // ESC $ ( D needs its fourth byte
    engine.input_buffer += Bytes({'D', 0x22, 0x37});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, Bytes({0x41, 0x8F, 0xA2, 0xB7}));
    EXPECT_EQ(engine.input_mode, 3);

    // Also empties the output, as the comparison below relies on. With the mode back at 0, the
    // bytes 24 22 are read as plain ASCII and not as a kanji.
    engine.clear();
    EXPECT_EQ(engine.input_mode, 0);
    engine.input_buffer = Bytes({0x24, 0x22});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, Bytes({0x24, 0x22}));

    jis_to_sjis_engine reader;
    reader.input_buffer = Bytes({0x41, E, 0x28});
    reader.translate();
    EXPECT_EQ(reader.input_buffer, Bytes({E, 0x28}));
    // Each of the two leftover bytes gets its own "?".
    reader.flush();
    EXPECT_EQ(reader.output_buffer, "A??");
}

TEST(Iso2022Jp, HalfwidthKatakanaBecomeFullwidthAndJoinTheirMarks) {
    init_textcodec();
    // A mark joins the kana before it if the maps have the pair: 36 alone is 25 2B, and with 5E it
    // is 25 2C. Otherwise both are written, as 25 22 and 21 2C for 31 5F. 0x20 is below the
    // katakana range and becomes "?".
    const Case cases[] = {
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '(', 'I', 0x36, 0x5E, E, '(', 'B'}),
         Bytes({E, '$', 'B', 0x25, 0x2C, E, '(', 'B'})},  // ｶﾞ -> ガ
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '(', 'I', 0x4A, 0x5F}), Bytes({E, '$', 'B', 0x25, 0x51, E, '(', 'B'})},
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '(', 'I', 0x31, 0x5F}),  // ｱﾟ has no joined form
         Bytes({E, '$', 'B', 0x25, 0x22, 0x21, 0x2C, E, '(', 'B'})},
        {Ignite<jis_to_iso2022jp_engine>, Bytes({SO, 0x31, SI, 0x41}), Bytes({E, '$', 'B', 0x25, 0x22, E, '(', 'B', 0x41})},
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '(', 'I', 0x20}), "?"},
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'B', 0x41}),
         Bytes({E, '$', 'B', 0x24, 0x22, E, '(', 'B', 0x41})},
        {Ignite<jis_to_iso2022jp_engine>, Bytes({E, '$', '(', 'D', 0x22}), "D\""},  // JIS X 0212 is not ISO-2022-JP
        {Ignite<jis_to_iso2022jp_engine>, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.convert(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(Iso2022Jp, AKanaAtTheEndWaitsForItsMarkAndFlushWritesIt) {
    init_textcodec();
    jis_to_iso2022jp_engine engine;
    engine.input_buffer = Bytes({E, '(', 'I', 0x36});
    engine.translate();
    // The escape is consumed and lives on in input_mode; only the kana waits, since the next byte
    // may be its mark.
    EXPECT_EQ(engine.input_buffer, Bytes({0x36}));
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({E, '$', 'B', 0x25, 0x2B, E, '(', 'B'}));
    EXPECT_EQ(engine.input_mode, 0);
    EXPECT_EQ(engine.output_mode, 0);

    engine.clear();
    engine.input_buffer = Bytes({SO, 0x36});
    engine.translate();
    // The mark arrives in a later call and still joins the waiting 36, giving 25 2C.
    engine.input_buffer += Bytes({0x5E, SI});
    engine.translate();
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({E, '$', 'B', 0x25, 0x2C, E, '(', 'B'}));
}

TEST(Iso2022Jp, WithoutInitTheMarksStaySeparate) {
    // CTest runs this case in a process of its own (OWN_PROCESS); run with the others, an earlier case has
    // set up the maps.
    if (!voiced_mark_map().empty()) GTEST_SKIP() << "init_textcodec already ran in this process";
    // With empty maps the pair 36 5E stays two characters, 25 2B and the separate voiced mark 21
    // 2B.
    EXPECT_EQ(jis_to_iso2022jp_engine::ignite(Bytes({E, '(', 'I', 0x36, 0x5E})),
              Bytes({E, '$', 'B', 0x25, 0x2B, 0x21, 0x2B, E, '(', 'B'}));
}

TEST(Iso2022Jp, RoundTripThroughEucJpAndShiftJis) {
    init_textcodec();
    const std::u16string sample = u"あがアヴ亜腕熊①Ⅰ㈱≒∵纊褜髙﨑ⅰ￢～－ｱｶﾞﾊﾟｰ｡ok";
    // The seven half-width characters become five, because the two sound marks merge into their
    // kana. A character added to the sample must not come from JIS X 0212, which the ISO-2022-JP
    // engine does not accept.
    const std::u16string fullwidth = u"あがアヴ亜腕熊①Ⅰ㈱≒∵纊褜髙﨑ⅰ￢～－アガパー。ok";
    const std::string iso = jis_to_iso2022jp_engine::ignite(euc_to_jis_engine::ignite(unicode_to_euc_engine::ignite(sample)));
    for (size_t i = 0; i < iso.size(); ++i) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass the check.
        ASSERT_LT(static_cast<uint8_t>(iso[i]), 0x80) << i;
        if (iso[i] == E) {
            const std::string escape = iso.substr(i, 3);
            EXPECT_TRUE(escape == Bytes({E, '$', 'B'}) || escape == Bytes({E, '(', 'B'})) << i;
        }
    }
    EXPECT_EQ(euc_to_unicode_engine::ignite(jis_to_euc_engine::ignite(iso)), fullwidth);
    EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(jis_to_sjis_engine::ignite(iso)), fullwidth);

    const std::string sjis = unicode_to_sjis_cp932_engine::ignite(sample);
    const std::string jis = sjis_to_jis_engine::ignite(sjis);
    EXPECT_EQ(sjis_cp932_to_unicode_engine::ignite(jis_to_sjis_engine::ignite(jis)), sample);
    EXPECT_EQ(euc_to_unicode_engine::ignite(jis_to_euc_engine::ignite(jis)), sample);
}

}  // namespace
}  // namespace vuvo::textcodec
