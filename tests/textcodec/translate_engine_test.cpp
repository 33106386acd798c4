// The engine frame: counted references, the default flush and clear, pook_buffer, ignite and the block
// converters of the word engines.
#include "textcodec/translate_engine.h"

#include "textcodec/utf8_engines.h"
#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;

// Copies its input and counts how many of its kind are alive.
class CountingEngine : public tc_engine<CountingEngine, narrow_string, narrow_string> {
public:
    // The constructor and destructor move the counter in step, so alive tells whether the last
    // reference really deleted the engine. It is shared by the whole test program and must be back
    // at 0 when a test ends.
    CountingEngine() { ++alive; }
    ~CountingEngine() override { --alive; }
    void translate() override { tc_move_append(output_buffer, input_buffer); }
    static inline int alive = 0;
};

TEST(TranslateEngine, CountedReferencesDeleteWithTheLastOne) {
    // Stops the test at once if an engine is still alive, because every later count assumes a
    // start from 0.
    ASSERT_EQ(CountingEngine::alive, 0);
    {
        tc_smart_ptr<CountingEngine> a = CountingEngine::create();
        EXPECT_EQ(a->ref_count, 1);
        {
            tc_smart_ptr<CountingEngine> b = a;
            tc_smart_ptr<tc_translate_engine<narrow_string, narrow_string>> base = a;
            // The first pointer holds 1, and b and the pointer to the base class add one each on
            // the same counter: 3.
            EXPECT_EQ(a->ref_count, 3);
            tc_translater<narrow_string, narrow_string> handle(base);
            tc_translater<narrow_string, narrow_string> copy = handle;
            // handle and its copy each hold a reference of their own, so 3 becomes 5. All four
            // extra references end with this block.
            EXPECT_EQ(a->ref_count, 5);
        }
        EXPECT_EQ(a->ref_count, 1);
        EXPECT_EQ(CountingEngine::alive, 1);
        a = tc_smart_ptr<CountingEngine>();  // reassignment drops the reference
        EXPECT_EQ(CountingEngine::alive, 0);
    }
    EXPECT_EQ(CountingEngine::alive, 0);
    EXPECT_EQ(CountingEngine::ignite("abc"), "abc");  // built on the stack, never counted
    EXPECT_EQ(CountingEngine::alive, 0);
}

TEST(TranslateEngine, DefaultFlushReplacesEachLeftoverElementAndClearEmptiesBoth) {
    utf8_to_unicode_engine engine;
    engine.flush();
    EXPECT_TRUE(engine.output_buffer.empty());

    // F0 opens a sequence of four bytes, but only three are there. translate therefore gives "A"
    // and leaves three bytes, and flush turns each of them into one "?".
    engine.input_buffer = Bytes({0x41, 0xF0, 0x9F, 0x98});
    engine.translate();
    EXPECT_EQ(engine.input_buffer.size(), 3u);
    engine.flush();
    EXPECT_EQ(engine.output_buffer, u"A???");
    EXPECT_TRUE(engine.input_buffer.empty());

    engine.input_buffer = Bytes({0xE3});
    engine.clear();
    EXPECT_TRUE(engine.input_buffer.empty());
    EXPECT_TRUE(engine.output_buffer.empty());
}

TEST(TranslateEngine, PookBufferTakesTheOutputOnceAndKeepsTheTail) {
    tc_translater<narrow_string, wide_string> handle(utf8_to_unicode_engine::create());
    // E3 81 are the first two of the three bytes of U+3042, so only "ab" can be converted yet.
    handle.put(Bytes({0x61, 0x62, 0xE3, 0x81}));
    handle.translate();
    EXPECT_EQ(handle.pook_buffer(), u"ab");
    EXPECT_EQ(handle.pook_buffer(), u"");
    EXPECT_EQ(handle.engine->input_buffer, Bytes({0xE3, 0x81}));
    // Completes E3 81 82. Had pook_buffer dropped the tail along with the output, 82 would stand
    // alone and become "?".
    handle.put(Bytes({0x82}));
    handle.translate();
    EXPECT_EQ(handle.pook_buffer(), u"\u3042");
}

TEST(TranslateEngine, IgniteOfAnEmptyTextIsEmpty) {
    EXPECT_EQ(unicode_to_utf8_engine::ignite(u""), "");
    EXPECT_EQ(utf8_to_unicode_engine::ignite(""), u"");
}

TEST(TranslateEngine, BlockConvertersKeepAnOddByteAndReplaceItAtFlush) {
    // Joins bytes to units, low byte first. Testing i + 1 skips an odd last byte and also copes
    // with an empty input, where size() - 1 would wrap around.
    auto pairs = [](const std::string& bytes) {
        std::u16string out;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
        return out;
    };
    std::string input = Bytes({0x41, 0, 0x42, 0, 0x43});
    std::u16string output;
    binary_engine_translate(1, input, output, pairs);
    EXPECT_EQ(output, u"AB");
    EXPECT_EQ(input, Bytes({0x43}));
    // Only 43 is left, which makes no unit, so flush appends "?" behind the "AB" already there.
    binary_engine_flush(1, input, output, pairs);
    EXPECT_EQ(output, u"AB?");
    EXPECT_TRUE(input.empty());

    input = Bytes({0x44, 0, 0x45, 0, 0x46});  // flush alone converts the whole units first
    binary_engine_flush(1, input, output, pairs);
    EXPECT_EQ(output, u"AB?DE?");
}

}  // namespace
}  // namespace vuvo::textcodec
