// System code page engines and the engines that hold UTF-16 as bytes.
#include "textcodec/word_engines.h"

#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;
using test::Units;

TEST(AnsiEngines, PassAsciiAndReplaceTheRest) {
    EXPECT_EQ(ansi_to_unicode_engine::ignite(Bytes({0x41, 0xE9, 0x00, 0x7F})), Units({0x41, 0x3F, 0x00, 0x7F}));
    // Seven units give five bytes: 41 and 00 pass, and the five units between them yield only
    // three 3F, so replacement is not one for one. The zero neither ends the text nor gets lost.
    EXPECT_EQ(unicode_to_ansi_engine::ignite(Units({0x41, 0xE9, 0xE000, 0xF8FF, 0xD83D, 0xDE00, 0x00})),
              Bytes({0x41, 0x3F, 0x3F, 0x3F, 0x00}));
    EXPECT_EQ(ansi_to_unicode_engine::ignite(""), u"");
    EXPECT_EQ(unicode_to_ansi_engine::ignite(u""), "");
}

TEST(WordConversions, ByteOrderAndOddBytes) {
    // U+3042 is stored as 42 30 in the WORD form and as 30 42 in the cross form. The expected
    // bytes are lists because a string literal turned into std::string would end at its first
    // zero.
    EXPECT_EQ(unicode_to_WORD(u"A\u3042"), Bytes({0x41, 0x00, 0x42, 0x30}));
    EXPECT_EQ(unicode_to_cross_WORD(u"A\u3042"), Bytes({0x00, 0x41, 0x30, 0x42}));
    EXPECT_EQ(WORD_to_unicode(Bytes({0x41, 0x00, 0x42, 0x30})), u"A\u3042");
    EXPECT_EQ(cross_WORD_to_unicode(Bytes({0x00, 0x41, 0x30, 0x42})), u"A\u3042");
    EXPECT_EQ(WORD_to_unicode(Bytes({0x41, 0x00, 0x42})), u"A?");
    EXPECT_EQ(cross_WORD_to_unicode(Bytes({0x42})), u"?");
    EXPECT_EQ(WORD_to_unicode(""), u"");
}

TEST(WordEngines, AnOddByteWaitsForItsPartner) {
    WORD_to_unicode_engine engine;
    engine.input_buffer = Bytes({0x41, 0x00, 0x42});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, u"A");
    EXPECT_EQ(engine.input_buffer, Bytes({0x42}));
    // The 00 joins the waiting 42 to the unit 0042. The output was not taken, so "B" is appended
    // to "A".
    engine.input_buffer += Bytes({0x00});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, u"AB");

    engine.clear();
    engine.input_buffer = Bytes({0x41, 0x00, 0x42});
    engine.translate();
    engine.flush();
    EXPECT_EQ(engine.output_buffer, u"A?");
    EXPECT_TRUE(engine.input_buffer.empty());

    cross_WORD_to_unicode_engine cross;
    // The fifth byte has no partner. Though its value is 0, flush must still report it as "?" and
    // not drop it.
    cross.input_buffer = Bytes({0x00, 0x41, 0x00, 0x42, 0x00});
    cross.translate();
    cross.flush();
    EXPECT_EQ(cross.output_buffer, u"AB?");
}

TEST(WordEngines, WideToBytesConvertsEverythingAtTranslate) {
    unicode_to_WORD_engine engine;
    engine.input_buffer = u"abc";
    engine.translate();
    // Each unit yields both its bytes at once, so all six are there before flush, which then has
    // nothing to add.
    EXPECT_EQ(engine.output_buffer.size(), 6u);
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({'a', 0, 'b', 0, 'c', 0}));
    EXPECT_EQ(unicode_to_cross_WORD_engine::ignite(u"abc"), Bytes({0, 'a', 0, 'b', 0, 'c'}));
    EXPECT_EQ(unicode_to_WORD_engine::ignite(u""), "");
}

}  // namespace
}  // namespace vuvo::textcodec
