// Pass-through engines and the byte-order-mark adder and remover.
#include "textcodec/bom_engines.h"

#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;
using test::Cat;
using test::Units;

// The UTF-8 form of U+FEFF.
const std::string kMark = Bytes({0xEF, 0xBB, 0xBF});

// Only translate moves text here. After flush "de" is still waiting in the input, so a caller who
// appends text has to translate before flushing.
TEST(ThroughEngine, MovesInputAtTranslateAndNothingAtFlush) {
    through_engine<narrow_string> engine;
    engine.input_buffer = "abc";
    engine.translate();
    EXPECT_EQ(engine.output_buffer, "abc");
    EXPECT_TRUE(engine.input_buffer.empty());
    engine.input_buffer = "de";
    engine.flush();
    EXPECT_EQ(engine.output_buffer, "abc");
    EXPECT_EQ(engine.input_buffer, "de");
    EXPECT_EQ(through_engine<narrow_string>::ignite(""), "");
    EXPECT_EQ(through_engine<wide_string>::ignite(u"x"), u"x");
}

// The mark is in the output from construction on, before any input arrives, which is why an empty
// text yields the mark alone. clear drops the pending "c" and the old output, then puts a new mark
// in place.
TEST(EnbomEngine, PutsTheMarkOncePerTextAndAgainAfterClear) {
    EXPECT_EQ(enbom_engine<wide_string>().output_buffer, Units({0xFEFF}));
    enbom_engine<narrow_string> engine;
    EXPECT_EQ(engine.output_buffer, kMark);
    engine.input_buffer.push_back('a');
    engine.translate();
    engine.input_buffer.push_back('b');
    engine.translate();
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Cat(kMark, "ab"));
    engine.input_buffer.push_back('c');
    engine.clear();
    EXPECT_TRUE(engine.input_buffer.empty());
    EXPECT_EQ(engine.output_buffer, kMark);
    EXPECT_EQ(enbom_engine<narrow_string>::ignite(""), kMark);
    EXPECT_EQ(enbom_engine<wide_string>::ignite(u"z"), u"\uFEFFz");
    EXPECT_EQ(enbom_engine<narrow_string>::create()->output_buffer, kMark);
}

TEST(DebomEngine, DeletesEveryMarkWithinOnePortion) {
    EXPECT_EQ(debom_engine<wide_string>::ignite(Units({0x41, 0xFEFF, 0x42, 0xFEFF})), u"AB");
    // The byte-swapped mark 0xFFFE is ordinary text to this engine and stays.
    EXPECT_EQ(debom_engine<wide_string>::ignite(Units({0xFFFE, 0x41})), Units({0xFFFE, 0x41}));
    EXPECT_EQ(debom_engine<narrow_string>::ignite(Cat(kMark, "A", kMark, "B")), "AB");
    // Taking out the inner mark joins the bytes around it into another one, which must go as well:
    // EF (EF BB BF) BB BF becomes EF BB BF, then nothing.
    EXPECT_EQ(debom_engine<narrow_string>::ignite(Bytes({0xEF, 0xEF, 0xBB, 0xBF, 0xBB, 0xBF})), "");  // nested
    // The beginning of a mark without its last byte is kept.
    EXPECT_EQ(debom_engine<narrow_string>::ignite(Bytes({0xEF, 0xBB, 0x41})), Bytes({0xEF, 0xBB, 0x41}));
    EXPECT_EQ(debom_engine<narrow_string>::ignite(Bytes({0xEF, 0xEF, 0xEF, 0xBB, 0xBF, 0xBB, 0xBF, 0xBB, 0xBF, 0x41})),
              "A");

    debom_engine<narrow_string> split;  // a mark split across two portions is not one
    split.input_buffer = Bytes({0xEF, 0xBB});
    // The two bytes go straight to the output instead of being held back for a possible third. The
    // next portion then completes a mark there that is no longer looked at.
    split.translate();
    split.input_buffer = Bytes({0xBF});
    split.translate();
    EXPECT_EQ(split.output_buffer, kMark);
}

}  // namespace
}  // namespace vuvo::textcodec
