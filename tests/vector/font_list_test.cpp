/*
 * Checks the font list against the two families of the fixed text back end: their order, their
 * charsets and how names are looked up.
 */
#include "vector/text/font_list.h"

#include <gtest/gtest.h>

#include "fixed_backend_fixture.h"

namespace vuvo {
namespace {

using FontListTest = FixedTextTest;

TEST_F(FontListTest, JapaneseFamiliesComeFirstWithShiftJis) {
    CFontList list;
    list.ListUpFonts(true);
    ASSERT_EQ(list.FontNum(), 2);
    EXPECT_EQ(list.FontName(0), u"Fixed Gothic");
    EXPECT_EQ(list.Charset(u"Fixed Gothic"), kCharsetShiftJis);
    EXPECT_EQ(list.Charset(u"Fixed Sans"), kCharsetAnsi);
    // An unknown name gives 0 instead of failing.
    EXPECT_EQ(list.Charset(u"Nowhere"), 0);

    // Listing again replaces the old entries: the count stays 2, and the flag now gives the Gothic
    // ANSI.
    list.ListUpFonts(false);
    ASSERT_EQ(list.FontNum(), 2);
    EXPECT_EQ(list.Charset(u"Fixed Gothic"), kCharsetAnsi);
}

TEST_F(FontListTest, NamesAreUniqueAndMatchExactly) {
    CFontList list;
    list.ListUpFonts(true);
    // A name already listed is refused and the first charset stays.
    EXPECT_FALSE(list.AddFont(u"Fixed Sans", {u"Fixed Sans", kCharsetShiftJis}));
    EXPECT_EQ(list.Charset(u"Fixed Sans"), kCharsetAnsi);
    // Starts at a value no lookup returns, to show that the index is written on success and set to
    // -1 on failure.
    int index = 7;
    EXPECT_TRUE(list.FontExists(u"Fixed Sans", &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.FontExists(u"fixed sans", &index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(list.FontExists(u"Fixed", &index));
    for (int bad : {-1, 2}) {
        EXPECT_EQ(list.FontName(bad), u"");
        EXPECT_EQ(list.FontEx(bad), nullptr);
    }
    ASSERT_NE(list.FontEx(0), nullptr);
    EXPECT_EQ(list.FontEx(0)->charset, kCharsetShiftJis);
}

}  // namespace
}  // namespace vuvo
