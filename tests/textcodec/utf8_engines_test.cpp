// UTF-16 <-> UTF-8 engines: every length class, surrogates, malformed input and streaming.
#include "textcodec/utf8_engines.h"

#include "platform/random.h"
#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using test::Bytes;
using test::Units;

// One pair serves both directions: the encoder test feeds units and expects bytes, the decoder
// test feeds bytes and expects units.
struct EncodeCase {
    std::u16string units;
    std::string bytes;
};

TEST(Utf8Encoder, EncodesEveryLengthClassAndLoneSurrogates) {
    // The values sit on both sides of each length change: 7F and 80, 7FF and 800, FFFF and the
    // pair for U+10000. In D800 D800 DC00 the first half is followed by another high half, so it
    // is encoded alone in three bytes, while the second joins DC00 to U+10000.
    const EncodeCase cases[] = {
        {u"", ""},
        {u"A", "A"},
        {Units({0x7F}), Bytes({0x7F})},
        {Units({0x80}), Bytes({0xC2, 0x80})},
        {Units({0xE9}), Bytes({0xC3, 0xA9})},
        {Units({0x7FF}), Bytes({0xDF, 0xBF})},
        {Units({0x800}), Bytes({0xE0, 0xA0, 0x80})},
        {Units({0x3042}), Bytes({0xE3, 0x81, 0x82})},
        {Units({0xFFFF}), Bytes({0xEF, 0xBF, 0xBF})},
        {Units({0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {Units({0xD800, 0xDC00}), Bytes({0xF0, 0x90, 0x80, 0x80})},
        {Units({0xDBFF, 0xDFFF}), Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {Units({0xDC00}), Bytes({0xED, 0xB0, 0x80})},
        {Units({0xD800, 0x41}), Bytes({0xED, 0xA0, 0x80, 0x41})},
        {Units({0xD800, 0xD800, 0xDC00}), Bytes({0xED, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80})},
        {Units({0x41, 0xD800}), Bytes({0x41, 0x3F})},  // a final high surrogate never found its partner
        {Units({0x61, 0, 0x62}), Bytes({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) {
        // ignite also covers the end of the text: the final D800 comes out as 3F, which a lone
        // half inside the text does not.
        EXPECT_EQ(unicode_to_utf8_engine::ignite(c.units), c.bytes) << "input length " << c.units.size();
    }
}

TEST(Utf8Decoder, DecodesEveryLengthClassAndReplacesMalformedInput) {
    // The decoder is lenient. C3 41 gives C1 because 3 << 6 is C0 and the low six bits of 41 are
    // 1. F4 90 80 80 would be U+110000, so the whole sequence becomes a single "?", whereas a
    // sequence cut off at the end gives one "?" per byte. Forms of five and six bytes are consumed
    // whole too.
    const EncodeCase cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {Units({0xE9}), Bytes({0xC3, 0xA9})},
        {Units({0x3042}), Bytes({0xE3, 0x81, 0x82})},
        {Units({0xD83D, 0xDE00}), Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {Units({0xDBFF, 0xDFFF}), Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {u"?", Bytes({0x80})},
        {u"?", Bytes({0xFE})},
        {u"?", Bytes({0xFF})},
        {u"?A", Bytes({0xBF, 0x41})},
        {u"??", Bytes({0xE3, 0x81})},             // incomplete at the end: one "?" per byte
        {Units({0xC1}), Bytes({0xC3, 0x41})},     // continuation bytes are not checked
        {Units({0x2F}), Bytes({0xC0, 0xAF})},     // overlong forms decode
        {Units({0x2F}), Bytes({0xFC, 0x80, 0x80, 0x80, 0x80, 0xAF})},
        {Units({0}), Bytes({0xF8, 0x80, 0x80, 0x80, 0x80})},
        {u"?", Bytes({0xF4, 0x90, 0x80, 0x80})},  // above U+10FFFF
        {u"?", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {Units({0xD800}), Bytes({0xED, 0xA0, 0x80})},
        {Units({0x61, 0, 0x62}), Bytes({0x61, 0, 0x62})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_unicode_engine::ignite(c.bytes), c.units) << "input length " << c.bytes.size();
    }
}

TEST(Utf8Engines, RoundTripKeepsEveryUnitIncludingLoneSurrogates) {
    CRandom random(77);
    for (int round = 0; round < 200; ++round) {
        std::u16string text;
        const int length = 1 + random.Next() % 40;
        for (int i = 0; i < length; ++i) {
            // Mix the ranges, so that pairs, lone halves and every length class occur.
            int kind = random.Next() % 4;
            // Kind 0 gives 1 to 7F, kind 1 gives D800 to DFFF, and kinds 2 and 3 share the range 1
            // to FFFF.
            uint32_t u = kind == 0   ? 1 + random.Next() % 0x7F
                         : kind == 1 ? 0xD800 + random.Next() % 0x800
                                     : 1 + ((random.Next() << 1) ^ random.Next()) % 0xFFFF;
            text.push_back(static_cast<char16_t>(u));
        }
        // A high half at the very end would be flushed as "?" and could not come back. With an x
        // behind it, it is a lone half inside the text and survives in its three-byte form.
        if (text.back() >= 0xD800 && text.back() <= 0xDBFF) text.push_back(u'x');
        ASSERT_EQ(utf8_to_unicode_engine::ignite(unicode_to_utf8_engine::ignite(text)), text) << "round " << round;
    }
}

TEST(Utf8Encoder, TrailingHighSurrogateWaitsForItsPartner) {
    unicode_to_utf8_engine engine;
    engine.input_buffer = Units({0x41, 0xD83D});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, "A");
    // The high half stays in the input, since the next unit decides between a pair and a lone
    // half.
    EXPECT_EQ(engine.input_buffer, Units({0xD83D}));
    engine.input_buffer += Units({0xDE00});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, Bytes({0x41, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_TRUE(engine.input_buffer.empty());

    // Empties the output of the first part, so that the comparisons below see only what the lone
    // D83D produces.
    engine.clear();
    engine.input_buffer = Units({0xD83D});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, "");
    engine.flush();
    EXPECT_EQ(engine.output_buffer, "?");
    EXPECT_TRUE(engine.input_buffer.empty());
}

TEST(Utf8Decoder, IncompleteSequenceWaitsAndByteWiseFeedingMatchesOneShot) {
    utf8_to_unicode_engine engine;
    engine.input_buffer = Bytes({0x41, 0xE3, 0x81});
    engine.translate();
    EXPECT_EQ(engine.output_buffer, u"A");
    EXPECT_EQ(engine.input_buffer, Bytes({0xE3, 0x81}));

    // Sequences of one to four bytes, then a stray 80 and an E3 whose continuation never comes.
    const std::string text = Bytes({0x61, 0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9F, 0x98, 0x80, 0x80, 0xE3});
    engine.clear();
    // Translating after every byte stops each longer sequence at each of its inner positions.
    for (char b : text) {
        engine.input_buffer.push_back(b);
        engine.translate();
    }
    engine.flush();
    EXPECT_EQ(engine.output_buffer, utf8_to_unicode_engine::ignite(text));
    // The written-out result guards against both ways of feeding being wrong alike. The last two
    // 3F stand for the stray 80 and the unfinished E3.
    EXPECT_EQ(engine.output_buffer, Units({0x61, 0xE9, 0x3042, 0xD83D, 0xDE00, 0x3F, 0x3F}));
}

TEST(Utf8Engines, LongTextsCrossChunkBoundariesIntact) {
    std::u16string text;
    for (int i = 0; i < 3001; ++i) text += (i % 3 == 0) ? u"\u3042" : (i % 3 == 1) ? u"z" : u"\U0001F600";
    std::string bytes = unicode_to_utf8_engine::ignite(text);
    // Of the indices 0 to 3000, 1001 leave remainder 0 and 1000 each leave 1 and 2, which makes
    // 8003 bytes. A surrogate pair torn apart would show here, as two lone halves take six bytes
    // instead of four.
    EXPECT_EQ(bytes.size(), 1001u * 3 + 1000u * 1 + 1000u * 4);
    EXPECT_EQ(utf8_to_unicode_engine::ignite(bytes), text);
}

}  // namespace
}  // namespace vuvo::textcodec
