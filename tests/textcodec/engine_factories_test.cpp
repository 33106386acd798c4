// The factories: every routed pair converts a sample text correctly, one-shot and streamed; marks are added
// and removed by the BOM-aware routes only; unrouted pairs and odd ids get the fallbacks.
#include "textcodec/textcodec.h"

#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

#include <map>

namespace vuvo::textcodec {
namespace {

using namespace base_encoding;
using test::Bytes;
using test::Cat;

using Plain = manual_translate_engine<narrow_string, narrow_string>;
using Binary = translate_to_string_engine<narrow_string>;
using PlainToWide = manual_translate_engine<narrow_string, wide_string>;
using PlainFromWide = manual_translate_engine<wide_string, narrow_string>;

// Characters whose code is the same whichever way they reach Shift_JIS (rows 89 to 92 come back as IBM codes).
const std::u16string kSample = u"Aあ亜ー。①≒\n";

// The sample in each encoding, and the mark of each Unicode form.
std::map<int, std::string> Forms() {
    const std::string euc_form = unicode_to_euc_engine::ignite(kSample);
    return {{sjis, unicode_to_sjis_cp932_engine::ignite(kSample)},
            {euc, euc_form},
            {jis, euc_to_jis_engine::ignite(euc_form)},
            {iso2022jp, euc_to_jis_engine::ignite(euc_form)},  // no half-width katakana: JIS is ISO-2022-JP
            {utf8, unicode_to_utf8_engine::ignite(kSample)},
            {utf16be, unicode_to_cross_WORD(kSample)},
            {utf16le, unicode_to_WORD(kSample)}};
}
std::string Mark(int form) {
    return form == utf8 ? Bytes({0xEF, 0xBB, 0xBF}) : form == utf16be ? Bytes({0xFE, 0xFF}) : Bytes({0xFF, 0xFE});
}
bool IsUnicodeForm(int id) { return id == utf8 || id == utf16be || id == utf16le; }

// Feeds an engine the text in pieces of three bytes, translating after each, then flushes.
std::string Stream(narrow_narrow handle, const std::string& text) {
    for (size_t i = 0; i < text.size(); i += 3) {
        handle.put(text.substr(i, 3));
        handle.translate();
    }
    handle.flush();
    return handle.pook_buffer();
}

TEST(EngineFactories, EveryNarrowRouteConvertsTheSample) {
    init_textcodec();
    auto forms = Forms();
    for (const auto& [from, source] : forms) {
        for (const auto& [to, target] : forms) {
            if (from == to) continue;
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            EXPECT_EQ(Plain::ignite(source, from, to), target);
            EXPECT_EQ(Stream(Plain::order(from, to), source), target);

            // BOM-aware: a mark in front of Unicode output from a byte encoding; marks deleted from Unicode
            // input going to a byte encoding; between Unicode forms the mark is converted like any character.
            std::string binary_source = source, binary_target = target;
            if (IsUnicodeForm(to) && !IsUnicodeForm(from)) binary_target = Cat(Mark(to), target);
            if (IsUnicodeForm(from)) binary_source = Cat(Mark(from), source);
            if (IsUnicodeForm(from) && IsUnicodeForm(to)) binary_target = Cat(Mark(to), target);
            EXPECT_EQ(Binary::ignite(binary_source, from, to), binary_target);
            EXPECT_EQ(Stream(translate_to_binary_engine<narrow_string>::order(from, to), binary_source), binary_target);
        }
    }
}

TEST(EngineFactories, WideRoutes) {
    init_textcodec();
    auto forms = Forms();
    for (const auto& [id, form] : forms) {
        SCOPED_TRACE(testing::Message() << "encoding " << id);
        EXPECT_EQ((PlainToWide::ignite(form, id, utf16le)), kSample);
        EXPECT_EQ((PlainFromWide::ignite(kSample, utf16le, id)), form);
        auto handle = PlainToWide::order(id, utf16le);
        handle.put(form);
        handle.translate();
        handle.flush();
        EXPECT_EQ(handle.pook_buffer(), kSample);
        // BOM-aware: a byte encoding gets the mark; UTF-8 and UTF-16 pass their own mark on as a character.
        const bool unicode = IsUnicodeForm(id);
        const std::string source = unicode ? Cat(Mark(id), form) : form;
        EXPECT_EQ(translate_to_string_engine<wide_string>::ignite(source, id, utf16le), u"\uFEFF" + kSample);
    }
    EXPECT_EQ((PlainToWide::ignite("AB", ansi, utf16le)), u"AB");
    EXPECT_EQ((translate_to_binary_engine<wide_string>::ignite("AB", ansi, utf16le)), u"\uFEFFAB");
    EXPECT_EQ((PlainFromWide::ignite(u"Aé\uE000", utf16le, ansi)), "A?");
}

TEST(EngineFactories, MarksOnEmptyTextsAndTheExceptionalRoutes) {
    EXPECT_EQ(Binary::ignite("", sjis, utf8), Bytes({0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(Binary::ignite("", sjis, utf16le), Bytes({0xFF, 0xFE}));
    EXPECT_EQ(Plain::ignite("", sjis, utf8), "");
    EXPECT_EQ(Plain::ignite("", sjis, utf16le), "");
    EXPECT_EQ(Stream(Binary::order(sjis, utf16be), ""), Bytes({0xFE, 0xFF}));

    const std::string marked_a = Bytes({0xEF, 0xBB, 0xBF, 0x41});
    EXPECT_EQ(Binary::ignite(marked_a, utf8, sjis), "A");
    EXPECT_EQ(Plain::ignite(marked_a, utf8, sjis), "?A");
    EXPECT_EQ(Binary::ignite(marked_a, utf8, ansi), "?A");  // no mark remover on this route
    EXPECT_EQ(Binary::ignite(Bytes({0xFF, 0xFE, 0x41, 0x00}), utf16le, utf8), marked_a);
    EXPECT_EQ(Binary::ignite(Bytes({0x41, 0x00}), utf16le, utf8), "A");

    const std::string high = Bytes({0x41, 0xE9});
    EXPECT_EQ(Plain::ignite(high, ansi, utf8), high);  // passed unchanged
    EXPECT_EQ(Binary::ignite(high, ansi, utf8), Bytes({0xEF, 0xBB, 0xBF, 0x41, 0xE9}));
    EXPECT_EQ(Plain::ignite(high, ansi, sjis), high);
    EXPECT_EQ(Plain::ignite(Bytes({0x82, 0xA0}), sjis, ansi), "?");
}

TEST(EngineFactories, UnroutedPairsAndOddIdsFallBack) {
    const std::string text = Bytes({0x1B, '(', 'I', 0x31, 0x82, 0xA0, 0xEF, 0xBB, 0xBF});
    const int pairs[][2] = {{sjis, sjis}, {utf8, utf8}, {unknown, utf8}, {unconfirmed, sjis}, {sjis, utf32be},
                            {utf32le, utf8}, {iso2022jp, jis}, {iso2022jp, ansi}, {ansi, euc}, {256 + sjis, utf8},
                            {-1, utf8}, {sjis, 1 << 24}};
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
        EXPECT_EQ(Plain::ignite(text, from, to), text);
        EXPECT_EQ(Binary::ignite(text, from, to), text);
        auto handle = Plain::order(from, to);
        EXPECT_NE(dynamic_cast<through_engine<narrow_string>*>(handle.engine.get()), nullptr);
    }
    init_textcodec();
    EXPECT_EQ(Plain::ignite(Bytes({0x1B, '(', 'I', 0x31, 0x1B, '(', 'B', 'x'}), jis, iso2022jp),
              Bytes({0x1B, '$', 'B', 0x25, 0x22, 0x1B, '(', 'B', 'x'}));

    // Narrow to wide with a target other than the wide string reads UTF-16 bytes; wide to narrow writes them.
    EXPECT_EQ((PlainToWide::ignite(Bytes({0x41, 0x00, 0x42}), sjis, utf8)), u"A?");
    EXPECT_EQ((translate_to_string_engine<wide_string>::ignite(Bytes({0x41, 0x00}), euc, euc)), u"A");
    EXPECT_EQ((PlainFromWide::ignite(u"A", sjis, utf8)), Bytes({0x41, 0x00}));

    auto wide = manual_translate_engine<wide_string, wide_string>::order(sjis, euc);
    EXPECT_NE(dynamic_cast<through_engine<wide_string>*>(wide.engine.get()), nullptr);
    EXPECT_EQ((manual_translate_engine<wide_string, wide_string>::ignite(u"\uFEFFx", 77, -3)), u"\uFEFFx");
}

}  // namespace
}  // namespace vuvo::textcodec
