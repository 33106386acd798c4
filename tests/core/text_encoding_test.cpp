/*
 * Covers conversion between UTF-16, UTF-8, code page 932 and native path bytes, with the stress on
 * input that is not well formed. The encoder and decoder carry lone surrogates across, IsValidUtf8
 * refuses them, and the path functions bring back arbitrary bytes. Changing how one function
 * treats such units can therefore break the round trip of another.
 */
#include "core/text/text_encoding.h"

#include <gtest/gtest.h>

#include "core/files/native_path.h"

namespace vuvo {
namespace {

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    // The unsigned type matters: a negative char would be widened to int and print as FFFFFFxx,
    // which buf cannot hold. Its four bytes are two digits, the blank and the terminator.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(TextEncoding, Utf16ToUtf8) {
    EXPECT_EQ(Hex(unicode_to_utf8(u"A")), "41");
    EXPECT_EQ(Hex(unicode_to_utf8(u"\u00E9")), "C3 A9");
    EXPECT_EQ(Hex(unicode_to_utf8(u"\u3042")), "E3 81 82");
    EXPECT_EQ(Hex(unicode_to_utf8(u"\U0001F600")), "F0 9F 98 80");
    EXPECT_EQ(Hex(unicode_to_utf8(std::u16string(1, char16_t(0xDC00)))), "ED B0 80");
    // An unpaired surrogate is encoded like any other unit of three bytes: D83D gives ED A0 BD.
    // Only a high surrogate at the very end becomes '?'.
    EXPECT_EQ(Hex(unicode_to_utf8(std::u16string{u'a', char16_t(0xD83D), u'b'})), "61 ED A0 BD 62");
    EXPECT_EQ(Hex(unicode_to_utf8(std::u16string{u'A', char16_t(0xD83D)})), "41 3F") << "a trailing high surrogate";
    EXPECT_EQ(unicode_to_utf8(u""), "");
}

TEST(TextEncoding, Utf8ToUtf16) {
    EXPECT_EQ(utf8_to_unicode("A\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"), u"A\u00E9\u3042\U0001F600");
    // Lone surrogates written by the encoder come back as they were.
    std::u16string lone{u'x', char16_t(0xDC00), char16_t(0xD800), u'y'};
    // The low surrogate stands first so that the two do not form a pair, and the final y keeps the
    // high one from being last, where it would turn into '?'.
    EXPECT_EQ(utf8_to_unicode(unicode_to_utf8(lone)), lone);
    // Malformed input: one replacement per bad byte, never a crash or a read past the end.
    EXPECT_EQ(utf8_to_unicode("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(utf8_to_unicode("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong";
    EXPECT_EQ(utf8_to_unicode("\xE3\x81"), u"\uFFFD\uFFFD") << "cut short";
    // These bytes would decode to U+110000, one past the last code point.
    EXPECT_EQ(utf8_to_unicode("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD") << "beyond U+10FFFF";
    EXPECT_EQ(ToUnicodeString("\xE3\x81\x82"), u"\u3042");
}

TEST(TextEncoding, ShiftJisGoesThroughCodePage932) {
    EXPECT_EQ(sjis_to_unicode(""), u"");
    EXPECT_EQ(sjis_to_unicode("Layer 1"), u"Layer 1");
    EXPECT_EQ(sjis_to_unicode("a\x82\xA0z"), u"a\u3042z");
    EXPECT_EQ(sjis_to_unicode("\xB1\x87\x40"), u"\uFF71\u2460") << "half-width katakana, NEC row 13";
    EXPECT_EQ(unicode_to_sjis(u"ab\u3042\u30EC\u30A4\u30E4"), "ab\x82\xA0\x83\x8C\x83\x43\x83\x84");
    EXPECT_EQ(utf8_to_sjis("x\xE3\x81\x82"), "x\x82\xA0");
    EXPECT_EQ(sjis_to_utf8("\x8A\xBF\x8E\x9A"), "\xE6\xBC\xA2\xE5\xAD\x97");
    // Only the first character is checked, so the test leaves open how many '?' a surrogate pair
    // yields.
    EXPECT_EQ(unicode_to_sjis(u"\U0001F600").find('?'), 0u) << "unmappable characters become '?'";
}

TEST(TextEncoding, PassThroughsAndConsole) {
    std::u16string odd{u'a', char16_t(0xD800), u'b'};
    EXPECT_EQ(ConvertStr(odd), odd);
    EXPECT_EQ(utf16_to_mbs(u""), "");
    EXPECT_EQ(mbs_to_utf16(""), u"");
    // Conversion to the multibyte form stops at the first zero, even though the string is longer.
    EXPECT_EQ(utf16_to_mbs(std::u16string(u"ab\0cd", 5)), "ab");
    EXPECT_EQ(mbs_to_utf16("\xC3\xA9"), u"\u00E9");
}

TEST(NativePath, RawBytesSurviveTheRoundTrip) {
    std::string native;
    ASSERT_TRUE(NativePath(u"/tmp/\u3042\U0001F600.png", native));
    EXPECT_EQ(native, "/tmp/\xE3\x81\x82\xF0\x9F\x98\x80.png");
    // None of E9, the surrogate form ED A0 80 and FF is valid UTF-8 here, yet a file name may hold
    // them, so the wide path has to carry each byte back unchanged.
    std::string raw = "/data/caf\xE9/\xED\xA0\x80/\xFF";
    std::u16string wide = WidePath(raw);
    ASSERT_TRUE(NativePath(wide, native));
    EXPECT_EQ(native, raw);
    // A native path ends at its first zero, so this one would name the file "a" instead; it is
    // refused.
    EXPECT_FALSE(NativePath(std::u16string(u"a\0b", 3), native));
    // In UTF-16 this is D800 DC80. NativePath has to recognise the pair before it takes DC80 for
    // an escaped byte.
    std::string low = "\xF0\x90\x82\x80";  // U+10080: its low surrogate looks like an escaped byte
    ASSERT_TRUE(NativePath(WidePath(low), native));
    EXPECT_EQ(native, low);
}

TEST(TextEncoding, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"));
    // ED A0 80 encodes a surrogate and is invalid here, although utf8_to_unicode accepts that
    // form.
    for (const char* bad : {"\xFF", "\xC0\xAF", "\xE3\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

}  // namespace
}  // namespace vuvo
