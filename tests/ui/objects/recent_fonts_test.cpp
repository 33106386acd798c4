// The recent-font list: a known name moves to the front keeping the order of the rest, a new one pushes the
// oldest out, and names compare exactly.
#include <gtest/gtest.h>

#include "ui/objects/recent_fonts.h"

namespace vuvo {
namespace {

// Each case fills a font array, lets UpdateRecentFont reorder it in place and compares the whole
// list as one string. Joined builds that string, ending each name with a comma and writing an
// empty slot as "_", so order, eviction and unused slots all show in a single comparison.
std::u16string Joined(const std::u16string (&fonts)[kRecentFontCount]) {
    std::u16string s;
    for (const std::u16string& f : fonts) s += (f.empty() ? u"_" : f) + u",";
    return s;
}

TEST(RecentFonts, TheNameGoesToTheFront) {
    // With A,B,A,C at the front and A chosen, the entry at index 2 is the one removed; the first A
    // shifts to index 1, so the duplicate survives.
    struct Case {
        const char* what;
        const char16_t* before[kRecentFontCount];
        const char16_t* name;
        const char16_t* after;
    } const cases[] = {
        {"second", {u"B", u"A", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"}, u"A", u"A,B,C,D,E,F,G,H,I,J,"},
        {"already first", {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"}, u"A",
         u"A,B,C,D,E,F,G,H,I,J,"},
        {"new pushes the tenth out", {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"}, u"Z",
         u"Z,A,B,C,D,E,F,G,H,I,"},
        {"last", {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"}, u"J", u"J,A,B,C,D,E,F,G,H,I,"},
        {"case counts", {u"a", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J"}, u"A",
         u"A,a,B,C,D,E,F,G,H,I,"},
        {"the last equal entry counts", {u"A", u"B", u"A", u"C", u"D", u"E", u"F", u"G", u"H", u"I"}, u"A",
         u"A,A,B,C,D,E,F,G,H,I,"},
        {"empty list", {u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}, u"A", u"A,_,_,_,_,_,_,_,_,_,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh array per case, since the update changes it in place.
        std::u16string fonts[kRecentFontCount];
        for (int i = 0; i < kRecentFontCount; ++i) fonts[i] = c.before[i];
        UpdateRecentFont(fonts, c.name);
        EXPECT_EQ(Joined(fonts), c.after);
    }
}

}  // namespace
}  // namespace vuvo
