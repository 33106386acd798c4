// Encoding detection: marks, zero patterns, JIS escapes, the statistical verdict with its penalty and tie
// rule, the bounds of what is read, and Japanese samples in each encoding.
#include "textcodec/encoding_detection.h"

#include "textcodec/jis_engines.h"
#include "textcodec/sjis_euc_engines.h"
#include "textcodec/utf8_engines.h"
#include "tests/textcodec/test_strings.h"

#include <gtest/gtest.h>

namespace vuvo::textcodec {
namespace {

using namespace base_encoding;
using test::Bytes;
using test::Cat;

// Checks analyze_base_encoding on byte strings built by hand: marks at the start, zero bytes, JIS
// escapes, and text that has to be scored as Shift_JIS, EUC-JP or UTF-8. The result is a pair: the
// guess, then the same value again if it is confirmed, or unconfirmed if not. Later tests pin how
// much of the text is read, and the last one gets its input from the conversion engines.
constexpr uint32_t kAll = 0xFFFFFFFF;

struct Case {
    std::string text;
    // Limits the bytes examined, whatever the length of text: FF FE 00 00 starts UTF-32LE, but
    // with a limit of 2 it is a UTF-16LE mark.
    uint32_t max_length;
    encoding_pair expected;
};


TEST(EncodingDetection, MarksZerosAndEscapes) {
    // Zero bytes without a mark give a guess that stays unconfirmed. ESC ( B alone leaves a text
    // ansi, while the same escape followed by the shift code 0x0F makes it jis.
    const Case cases[] = {
        {"", kAll, {unknown, unconfirmed}},
        {"abc", 0, {unknown, unconfirmed}},
        {Bytes({0x00, 0x00, 0xFE, 0xFF, 0, 0, 0, 0x41}), kAll, {utf32be, utf32be}},
        {Bytes({0xFF, 0xFE, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00}), kAll, {utf32le, utf32le}},
        {Bytes({0xFF, 0xFE, 0x41, 0x00}), kAll, {utf16le, utf16le}},
        {Bytes({0xFF, 0xFE, 0x00, 0x00}), 2, {utf16le, utf16le}},  // only FF FE is examined
        {Bytes({0xFE, 0xFF, 0x00, 0x41}), kAll, {utf16be, utf16be}},
        {Bytes({0xEF, 0xBB, 0xBF, 0x82, 0xA0}), kAll, {utf8, utf8}},
        {Bytes({0x41, 0xFE, 0xFF}), kAll, {euc, euc}},  // a mark elsewhere is no mark
        {Bytes({0x00, 0x00, 0x00, 0x41}), kAll, {utf32be, unconfirmed}},
        {Bytes({0x42, 0x30, 0x00, 0x00}), kAll, {utf32le, unconfirmed}},
        {Bytes({0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00}), kAll, {utf16le, unconfirmed}},
        {Bytes({0x41, 0x00, 0x42, 0x00}), kAll, {utf16le, unconfirmed}},
        {Bytes({0x00, 0x41, 0x00, 0x42}), kAll, {utf16be, unconfirmed}},
        {Bytes({0x00, 0x41, 0x42, 0x00}), kAll, {utf16be, unconfirmed}},
        {Bytes({'a', 'b', 0x1B, '$', 'B', 0x24, 0x22, 0x82}), kAll, {jis, jis}},
        {Bytes({0x1B, '(', 'I', 0x31}), kAll, {jis, jis}},
        {Bytes({0x1B, '$', '(', 'D', 0x22, 0x37}), kAll, {jis, jis}},
        {Bytes({'a', 0x1B, '(', 'B', 'b'}), kAll, {ansi, ansi}},
        {Bytes({'a', 0x1B, '(', 'B', 0x0F}), kAll, {jis, jis}},
        {"Plain 7-bit text.\r\n", kAll, {ansi, ansi}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analyze_base_encoding(c.text, c.max_length), c.expected) << testing::PrintToString(c.text);
    }
}

TEST(EncodingDetection, StatisticalVerdict) {
    // Twenty valid pairs, then 82 20, whose second byte cannot be a trail byte: 42 bytes with one
    // error.
    std::string penalised;
    for (int i = 0; i < 20; ++i) penalised += Bytes({0x82, 0xCC});
    penalised += Bytes({0x82, 0x20});
    // Pads with ASCII to n bytes in total, so only the divisor changes. n must be at least 42, or
    // the unsigned subtraction wraps to a huge length.
    auto padded = [&](size_t n) { return Cat(penalised, std::string(n - penalised.size(), 'x')); };

    // One error in 100 bytes withholds the confirmation, one in 101 does not. When the totals tie,
    // a name in the text decides: EUC-JP goes before shift-jis, and shift-jis before UTF-8.
    // Without a name, a lone LF gives euc, and the other line ends, or none, give sjis.
    const Case cases[] = {
        {Bytes({0x82, 0xA0, 0x82, 0xA2}), kAll, {sjis, sjis}},
        {Bytes({0xA4, 0xA2, 0xA4, 0xA4}), kAll, {euc, euc}},
        {Bytes({0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84}), kAll, {utf8, utf8}},
        {padded(100), kAll, {sjis, unconfirmed}},  // one error in 100 bytes
        {padded(101), kAll, {sjis, sjis}},
        // U+0800 weighs nothing and is an error for nobody: the totals tie.
        {Bytes({0xE0, 0xA0, 0x80, 0x0A}), kAll, {euc, euc}},
        {Bytes({0xE0, 0xA0, 0x80, 0x0D, 0x0A}), kAll, {sjis, sjis}},
        {Bytes({0xE0, 0xA0, 0x80, 0x0A, 0x0D}), kAll, {sjis, sjis}},
        {Bytes({0xE0, 0xA0, 0x80, 0x0D}), kAll, {sjis, sjis}},
        {Cat(Bytes({0xE0, 0xA0, 0x80}), " charset=EUC-JP, not shift-jis"), kAll, {euc, euc}},
        {Cat(Bytes({0xE0, 0xA0, 0x80}), " shift-jis or UTF-8"), kAll, {sjis, sjis}},
        {Cat(Bytes({0xE0, 0xA0, 0x80}), " UTF-8"), kAll, {utf8, utf8}},
        {Cat(Bytes({0xE0, 0xA0, 0x80}), " no name"), kAll, {sjis, sjis}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analyze_base_encoding(c.text, c.max_length), c.expected) << testing::PrintToString(c.text);
    }
}

TEST(EncodingDetection, ReadsNothingBeyondTheExaminedPrefix) {
    // The window starts at 60 and ends at max_length 100, so the errors after it do not count, and the
    // divisor is 100: 20 hiragana, no error, confirmed.
    std::string text(60, 'a');
    // Adds 40 bytes to the 60, so the first FF lands at index 100, just past the limit.
    for (int i = 0; i < 20; ++i) text += Bytes({0x82, 0xCC});
    text += std::string(10000 - text.size(), static_cast<char>(0xFF));
    EXPECT_EQ(analyze_base_encoding(text, 100), encoding_pair(sjis, sjis));
    EXPECT_EQ(analyze_base_encoding(text, kAll), encoding_pair(euc, euc));  // FF is an error for all but EUC-JP

    // A window of at most 256 bytes: errors after it are never seen.
    std::string hiragana;
    // 128 pairs are 256 bytes and fill the window exactly; one byte more would reach an FF.
    for (int i = 0; i < 128; ++i) hiragana += Bytes({0x82, 0xA0});
    EXPECT_EQ(analyze_base_encoding(Cat(hiragana, std::string(100, static_cast<char>(0xFF))), kAll), encoding_pair(sjis, sjis));
}

TEST(EncodingDetection, AspectPosition) {
    // 0x80 is at index 5 and gives 4; below, ESC at index 2 gives 0. Both fit rounding down to a
    // multiple of four.
    EXPECT_EQ(get_aspect_position(Bytes({0x61, 0x62, 0x63, 0x64, 0x65, 0x80})), 4u);
    EXPECT_EQ(get_aspect_position(Bytes({0x61, 0x62, 0x1B})), 0u);
    EXPECT_EQ(get_aspect_position("abc"), narrow_string::npos);
    EXPECT_EQ(get_aspect_position(""), narrow_string::npos);
}

TEST(EncodingDetection, JapaneseSamplesInEveryEncoding) {
    // Each sample needs characters outside ASCII: pure ASCII has the same bytes in all these
    // encodings and is reported as ansi.
    const std::u16string samples[] = {
        u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。",
        u"今日は天気がいいので、公園まで散歩に行きました。",
        u"ファイルを保存できませんでした。ディスクの空き容量を確認してください。",
        u"新しいレイヤーを作成",
        u"ブラシの太さ：１０ピクセル",
        u"東京都千代田区",
        u"「こんにちは」と彼女は言った。",
        u"設定ファイル（config.xml）を読み込みます。",
        u"ｺﾝﾋﾟｭｰﾀ の テスト です。",
    };
    for (const auto& text : samples) {
        const std::string sjis_text = unicode_to_sjis_cp932_engine::ignite(text);
        const std::string euc_text = unicode_to_euc_engine::ignite(text);
        const std::string utf8_text = unicode_to_utf8_engine::ignite(text);
        EXPECT_EQ(analyze_base_encoding(sjis_text, kAll), encoding_pair(sjis, sjis)) << testing::PrintToString(utf8_text);
        EXPECT_EQ(analyze_base_encoding(euc_text, kAll), encoding_pair(euc, euc)) << testing::PrintToString(utf8_text);
        EXPECT_EQ(analyze_base_encoding(utf8_text, kAll), encoding_pair(utf8, utf8)) << testing::PrintToString(utf8_text);
        EXPECT_EQ(analyze_base_encoding(euc_to_jis_engine::ignite(euc_text), kAll), encoding_pair(jis, jis));
    }
}

}  // namespace
}  // namespace vuvo::textcodec
