// Composed engines: partial sequences wait inside the link that holds them, flush travels down the chain,
// a mark adder gives its mark once per text, clear resets every link, and the links are owned.
#include "textcodec/composed_engines.h"

#include "textcodec/bom_engines.h"
#include "textcodec/jis_engines.h"
#include "textcodec/kana_maps.h"
#include "textcodec/sjis_euc_engines.h"
#include "textcodec/utf8_engines.h"
#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;

using Utf8ToSjis = twin_translate_engine<utf8_to_unicode_engine, unicode_to_sjis_cp932_engine>;
using SjisToUtf8WithMark =
    twin_translate_engine<twin_translate_engine<sjis_cp932_to_unicode_engine, unicode_to_utf8_engine>, enbom_engine<narrow_string>>;
using JisToUtf8 = twin_translate_engine<twin_translate_engine<jis_to_euc_engine, euc_to_unicode_engine>, unicode_to_utf8_engine>;

TEST(ComposedEngine, AnIncompleteSequenceWaitsInTheFirstLink) {
    Utf8ToSjis engine;
    // E3 81 82 is U+3042 in UTF-8, and its last byte is still to come.
    engine.input_buffer = Bytes({0x41, 0xE3, 0x81});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, "A");
    // An empty outer buffer does not mean that everything was converted; the unfinished bytes have
    // moved into the first link.
    EXPECT_TRUE(engine.input_buffer.empty());
    EXPECT_EQ(engine.first.engine->input_buffer, Bytes({0xE3, 0x81}));
    engine.input_buffer = Bytes({0x82});
    engine.translate();
    // The late byte completes the character, which becomes 82 A0 in Shift_JIS and is appended
    // after the earlier "A".
    EXPECT_EQ(engine.output_buffer, Bytes({0x41, 0x82, 0xA0}));

    engine.clear();
    engine.input_buffer = Bytes({0x41, 0xE3, 0x81});
    engine.translate();
    engine.flush();  // the first link turns each byte into "?", and the rest of the chain converts those
    EXPECT_EQ(engine.output_buffer, "A??");
}

TEST(ComposedEngine, FlushConvertsTextAppendedSinceTheLastTranslate) {
    Utf8ToSjis engine;
    engine.input_buffer = Bytes({0xE3, 0x81, 0x82, 0x41});
    // Flushing alone is enough here: the composed engine sends waiting input through both links,
    // unlike a pass-through engine, which leaves it.
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({0x82, 0xA0, 0x41}));
    EXPECT_TRUE(engine.input_buffer.empty());
}

TEST(ComposedEngine, AMarkAdderGivesItsMarkOncePerText) {
    // The mark adder is the last link, so its mark joins text that is already UTF-8 and is not
    // converted itself.
    SjisToUtf8WithMark engine;
    engine.input_buffer = "a";
    engine.translate();
    engine.input_buffer = "b";
    engine.translate();
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({0xEF, 0xBB, 0xBF, 'a', 'b'}));
    engine.clear();
    // clear gives the adder a new mark, and flush brings it out even though no text followed.
    engine.flush();
    EXPECT_EQ(engine.output_buffer, Bytes({0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(SjisToUtf8WithMark::ignite(""), Bytes({0xEF, 0xBB, 0xBF}));
}

TEST(ComposedEngine, ClearPutsAJisReaderBackIntoAscii) {
    JisToUtf8 engine;
    // The escape sequence switches the reader to two-byte characters, in which 24 22 is U+3042.
    engine.input_buffer = Bytes({0x1B, '$', 'B', 0x24, 0x22});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, Bytes({0xE3, 0x81, 0x82}));
    engine.clear();
    EXPECT_TRUE(engine.output_buffer.empty());
    // The same two bytes without the escape must now read as ASCII; had the first link kept its
    // mode, they would give U+3042 again.
    engine.input_buffer = Bytes({0x24, 0x22});
    engine.translate();
    engine.flush();
    EXPECT_EQ(engine.output_buffer, "$\"");
}

TEST(ComposedEngine, StreamingByteByByteMatchesTheOneShot) {
    init_textcodec();
    using Chain = twin_translate_engine<twin_translate_engine<sjis_to_jis_engine, jis_to_iso2022jp_engine>,
                                        twin_translate_engine<jis_to_euc_engine, euc_to_unicode_engine>>;
    // The bytes cover the cases that need waiting. B6 DE are a halfwidth letter and its voiced
    // mark, which join into one character; 82 20 is a broken pair that gives "?" and keeps the
    // space; the final 82 never gets its second byte and turns into "?" at flush.
    const std::string text = Bytes({0x82, 0xA0, 0x41, 0xB6, 0xDE, 0xFA, 0x40, 0x82, 0x20, 0x0A, 0xCA, 0xDF, 0x82});
    Chain engine;
    for (char b : text) {
        engine.input_buffer.push_back(b);
        engine.translate();
    }
    engine.flush();
    // The literal on the next line is needed as well, since both ways of converting could be wrong
    // alike.
    EXPECT_EQ(engine.output_buffer, Chain::ignite(text));
    EXPECT_EQ(engine.output_buffer, u"あAガⅰ? \nパ?");
}

// A link that counts how many of its kind are alive.
class CountedLink : public tc_engine<CountedLink, narrow_string, narrow_string> {
public:
    // The count is shared by all links, so it is exact only while no other test keeps one alive.
    CountedLink() { ++alive; }
    ~CountedLink() override { --alive; }
    void translate() override { tc_move_append(output_buffer, input_buffer); }
    static inline int alive = 0;
};

TEST(ComposedEngine, DroppingTheLastReferenceDeletesEveryLevelAndLink) {
    using L = CountedLink;
    using Five = twin_translate_engine<twin_translate_engine<twin_translate_engine<L, L>, twin_translate_engine<L, L>>, L>;
    {
        // Only the five innermost links are counted, not the twin engines that hold them.
        tc_translater<narrow_string, narrow_string> handle(Five::create());
        EXPECT_EQ(CountedLink::alive, 5);
        handle.put("xyz");
        handle.translate();
        handle.flush();
        EXPECT_EQ(handle.pook_buffer(), "xyz");
        // The casts are unchecked and rely on the handle holding a Five whose second link is a
        // CountedLink; they have to change together with that type.
        tc_smart_ptr<CountedLink> kept = tc_smart_ptr<CountedLink>(
            static_cast<CountedLink*>(static_cast<Five*>(handle.engine.get())->second.engine.get()));
        handle = {};
        EXPECT_EQ(CountedLink::alive, 1);  // held elsewhere, the last link outlives the chain
    }
    // The last link goes when kept leaves the block.
    EXPECT_EQ(CountedLink::alive, 0);
}

}  // namespace
}  // namespace vuvo::textcodec
