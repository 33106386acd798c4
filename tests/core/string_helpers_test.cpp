/*
 * Fixes the exact text forms that numbers, booleans, byte strings and path parts take, mostly as
 * tables of input and expected output. Many rows are there for an edge: the smallest int, values
 * beyond 32 bits, empty text, embedded zeros, dots in folder names. Helpers that look alike differ
 * on purpose in letter case, precision or fallback, so one cannot stand in for another.
 */
#include "core/text/string_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/files/file_name.h"

namespace vuvo {
namespace {

// DoubleToString without a digit count keeps six significant digits and changes to exponent form
// for large and tiny values, as printf's %g does. DoubleToStringN keeps 17, enough to read the
// same double back, which is why 0.1 shows its binary error.
TEST(StringHelpers, IntegersAndGeneralReals) {
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(IntToStringN(-7), u"-7");
    struct {
        double v;
        const char* text;
    } general[] = {{0.5, "0.5"}, {1234567.0, "1.23457e+06"}, {0.00001, "1e-05"}, {0.0001, "0.0001"},
                   {1.0 / 3, "0.333333"}, {100000.0, "100000"}, {-2.5, "-2.5"}, {0.1, "0.1"}};
    for (auto& c : general) EXPECT_EQ(DoubleToString(c.v), c.text) << c.v;
    EXPECT_EQ(DoubleToStringN(0.1), u"0.10000000000000001");
    EXPECT_EQ(DoubleToStringN(-std::numeric_limits<double>::infinity()), u"-inf");
    EXPECT_EQ(DoubleToStringN(std::nan("")), u"nan");
}

// The digit count is an upper limit, so 1.25 with 3 digits stays 1.25. A tiny fraction is dropped
// before formatting: at 3 digits 2.00001 gives 2, but 2.0004 is still large enough to be kept and
// then rounds to 2.000. Values beyond the int range, like 3e9, are written with all the requested
// decimals.
TEST(StringHelpers, RealsWithDigits) {
    struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {0.1, 2, "0.1"},       {3.0000001, 2, "3"}, {2.0004, 3, "2.000"}, {7.25, 0, "7"},
        {1.25, 3, "1.25"},     {1.5, 2, "1.5"},     {-1.5, 2, "-1.5"},    {2.0, 2, "2"},
        {2.00001, 3, "2"},     {-0.00001, 2, "0"},  {12.5, 1, "12.5"},    {3e9, 2, "3000000000.00"},
        {-3e9, 0, "-3000000000"},
    };
    for (auto& c : cases) EXPECT_EQ(DoubleToString(c.v, c.digits), c.text) << c.v << " " << c.digits;
    EXPECT_EQ(DoubleToStringN(1.25, 3), u"1.25");
    EXPECT_EQ(DoubleToString(std::nan(""), 2), "nan") << "no integer form for a value without one";
}

// Matching is exact and case-sensitive. Without a second argument only "true" counts as true; the
// second argument is the answer for a text that is neither word, so "yes" with true gives true
// while "false" still gives false.
TEST(StringHelpers, Booleans) {
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    EXPECT_TRUE(ToBool("true"));
    for (const char* no : {"True", "TRUE", "1", "", "false"}) EXPECT_FALSE(ToBool(no)) << no;
    EXPECT_TRUE(ToBool("yes", true));
    EXPECT_FALSE(ToBool("false", true));
    EXPECT_TRUE(ToBool("true", false));
    EXPECT_FALSE(ToBool("False", false));
}

// IntToHexStr writes lower case, two digits per byte, in memory order. NumToHexStr writes upper
// case and pads to a minimum width, so 0x12345678 at width 4 keeps its eight digits.
TEST(StringHelpers, Hexadecimal) {
    EXPECT_EQ(IntToHexStr(uint8_t{10}), "0a");
    EXPECT_EQ(IntToHexStr(uint8_t{255}), "ff");
    const uint8_t bytes[] = {0x01, 0xAB, 0x00};
    EXPECT_EQ(IntToHexStr(bytes, 3), "01ab00");
    EXPECT_EQ(IntToHexStr(bytes, 0), "");
    EXPECT_EQ(NumToHexStr(255, 8), "000000FF");
    EXPECT_EQ(NumToHexStr(0, 0), "0");
    EXPECT_EQ(NumToHexStr(31, 1), "1F");
    EXPECT_EQ(NumToHexStr(10, 2), "0A");
    EXPECT_EQ(NumToHexStr(0x12345678, 4), "12345678");
    EXPECT_EQ(NumToHexStr(1, 40), std::string(31, '0').append("1")) << "width capped at 32";
    // The empty text passes as hexadecimal and reads as 0, so a caller that needs a digit has to
    // test for emptiness itself.
    EXPECT_TRUE(IsHexStr(""));
    EXPECT_TRUE(IsHexStr("09afAF"));
    EXPECT_FALSE(IsHexStr("12G4"));
    EXPECT_EQ(HexStrToNum("ff"), 255u);
    EXPECT_EQ(HexStrToNum("FF"), 255u);
    EXPECT_EQ(HexStrToNum(""), 0u);
    EXPECT_EQ(HexStrToNum("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexStrToNum("123456789"), 0x23456789u) << "modulo 2^32";
}

// Only ASCII letters change case; U+00C4 and the full-width U+FF21 stay as they are in both
// directions.
TEST(StringHelpers, CaseLeadBytesAndSplit) {
    std::u16string s = u"AbZ.PNG\u00C4\uFF21";
    ToLower(s);
    EXPECT_EQ(s, u"abz.png\u00C4\uFF21");
    ToHigher(s);
    EXPECT_EQ(s, u"ABZ.PNG\u00C4\uFF21");
    EXPECT_TRUE(IsSingleChar('a'));
    EXPECT_TRUE(IsSingleChar(static_cast<char>(0xB1)));  // half-width katakana
    // 0x82 and 0xE0 are Shift_JIS lead bytes, so each needs the byte after it to make a character.
    EXPECT_FALSE(IsSingleChar(static_cast<char>(0x82)));
    EXPECT_FALSE(IsSingleChar(static_cast<char>(0xE0)));
    EXPECT_FALSE(IncludeMultiByte("plain"));
    EXPECT_TRUE(IncludeMultiByte("a\x82\xA0"));

    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a,b", ","), (V{"a", "b"}));
    // Empty pieces at the start and in the middle are kept, but one after a final separator is
    // dropped, so joining the pieces again can lose that separator. An empty separator leaves the
    // text whole.
    EXPECT_EQ(Split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(Split(",a", ","), (V{"", "a"}));
    EXPECT_EQ(Split("a,b,", ","), (V{"a", "b"}));
    EXPECT_EQ(Split("", ","), V{});
    EXPECT_EQ(Split("abc", ","), V{"abc"});
    EXPECT_EQ(Split("a--b", "--"), (V{"a", "b"}));
    EXPECT_EQ(Split("abc", ""), V{"abc"});
}

TEST(FileName, GoodNames) {
    for (const char16_t* bad : {u"", u"a/b", u"a\\b", u"c:", u"*", u"?", u"<", u">", u"|", u".", u".."})
        EXPECT_FALSE(IsGoodFilename(bad)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    // The explicit length is needed: built from the pointer alone, the string would end at the
    // zero and be the good name "a".
    EXPECT_FALSE(IsGoodFilename(std::u16string(u"a\0b", 3)));
    for (const char16_t* bad : {u"a\nb", u"tab\t", u"\x1f", u"del\x7f"}) EXPECT_FALSE(IsGoodFilename(bad));
    // Only the exact names "." and ".." are refused for their dots, and double quotes are allowed.
    for (const char16_t* good : {u"page 1", u"say \"hi\"", u"..a", u"a.", u"ページ"})
        EXPECT_TRUE(IsGoodFilename(good));
}

// Both slashes separate, and the folder keeps its last one, so folder + name gives the path back
// in each row. The extension runs from the last dot of the name alone: /a.b/file has none, while
// .lock is all extension.
TEST(FileName, PartsOfPaths) {
    struct {
        const char16_t* path;
        const char16_t* name;
        const char16_t* folder;
        const char16_t* ext;
    } cases[] = {
        {u"/a/b.png", u"b.png", u"/a/", u".png"},
        {u"C:\\a\\b.png", u"b.png", u"C:\\a\\", u".png"},
        {u"bare.txt", u"bare.txt", u"", u".txt"},
        {u"/a.b/file", u"file", u"/a.b/", u""},
        {u"C:\\a.b\\file", u"file", u"C:\\a.b\\", u""},
        {u"/x/.lock", u".lock", u"/x/", u".lock"},
        {u"/x/name.", u"name.", u"/x/", u"."},
        {u"/x/a.tar.gz", u"a.tar.gz", u"/x/", u".gz"},
        {u"/x/", u"", u"/x/", u""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name);
        EXPECT_EQ(GetFileFolder(c.path), c.folder);
        EXPECT_EQ(GetFileExt(c.path), c.ext);
    }
    // The new ending replaces everything from the last dot as given, with no dot added: b.pmp with
    // _t.png becomes b_t.png. A path without an extension comes back unchanged, so this cannot be
    // used to append one.
    EXPECT_EQ(ChangeFileExt(u"C:\\a\\b.pmp", u"_t.png"), u"C:\\a\\b_t.png");
    EXPECT_EQ(ChangeFileExt(u"/a/b.pmp", u".bak"), u"/a/b.bak");
    EXPECT_EQ(ChangeFileExt(u"/a.b/file", u".png"), u"/a.b/file");
    EXPECT_EQ(ChangeFileExt(u"/a.b/", u".png"), u"/a.b/");
    EXPECT_EQ(ChangeFileExt(u"C:\\a.b\\", u".png"), u"C:\\a.b\\");
}

}  // namespace
}  // namespace vuvo
