// The text dialog's rules on typed values: steps, the size check, the OK rule, whole degrees and the
// deferred preview's delay across a wrapping clock.
#include <gtest/gtest.h>

#include <numbers>

#include "ui/objects/dialogs/object_text_rules.h"

namespace vuvo {
namespace {

// Table-driven checks feed typed strings and numbers to the text dialog's free functions and
// compare the results. The step functions edit the string in place and report whether they could,
// so both the return value and the text are checked. The pixel size computed from a typed value is
// passed on to the status check, as a chain. No state is shared between the tests.
TEST(ObjectTextRules, Steps) {
    struct Case {
        const char16_t* before;
        bool up;
        bool size;
        bool stepped;
        const char16_t* after;
    } const cases[] = {
        {u"10", true, true, true, u"10.5"},      {u"10.5", true, true, true, u"11.0"},
        {u"0.7", false, true, true, u"0.5"},     {u"0.5", false, true, true, u"0.5"},
        {u"0", false, false, true, u"-0.5"},     {u"1", true, false, true, u"1.5"},
        {u"1.5", true, false, true, u"2"},       {u"abc", true, true, false, u"abc"},
        {u"", false, false, false, u""},         {u"nan", true, true, false, u"nan"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.before;
        // A size stops at 0.5 and keeps one decimal ("11.0"), while a margin may go negative and
        // drops a zero fraction ("2"). Text that is no number stays untouched.
        const bool stepped = c.size ? ObjectTextStepSize(text, c.up) : ObjectTextStepMargin(text, c.up);
        EXPECT_EQ(stepped, c.stepped) << std::string(text.begin(), text.end());
        EXPECT_EQ(text, c.after);
    }
}

TEST(ObjectTextRules, SizeCheck) {
    struct Case {
        const char16_t* size;
        int unit;
        int dpi;
        double pixels;
        bool warned;
    } const cases[] = {
        {u"10", 0, 350, 48.61, false}, {u"150", 0, 300, 625.0, true}, {u"512", 1, 300, 512.0, false},
        {u"513", 1, 300, 513.0, true}, {u"x", 1, 300, 10.0, false},   {u"x", 0, 72, 10.0, false},
    };
    for (const Case& c : cases) {
        // Unit 0 scales by dpi / 72, so 10 at 350 dpi gives 48.61; unit 1 is taken as pixels.
        // Unreadable text gives 10 pixels at either dpi.
        const double px = ObjectTextPixelSize(c.size, c.unit, c.dpi);
        EXPECT_NEAR(px, c.pixels, 0.01);
        EXPECT_EQ(ObjectTextSizeStatus(px).empty(), !c.warned) << px;
    }
}

TEST(ObjectTextRules, OkNeedsTextWhileTheMemoIsShown) {
    EXPECT_FALSE(ObjectTextOkEnabled(true, {}));
    EXPECT_FALSE(ObjectTextOkEnabled(true, {u"", u""}));
    EXPECT_TRUE(ObjectTextOkEnabled(true, {u"", u"a"}));
    EXPECT_TRUE(ObjectTextOkEnabled(false, {}));
}

TEST(ObjectTextRules, EveryWholeAngleReadsBackUnchanged) {
    for (int d = -180; d <= 180; ++d) EXPECT_EQ(ObjectTextDegrees(ObjectTextRadians(d)), d);
    EXPECT_NEAR(ObjectTextRadians(45), std::numbers::pi / 4, 1e-12);
    // Degrees round to the nearest whole number; truncating would give 89 here.
    EXPECT_EQ(ObjectTextDegrees(89.6 * std::numbers::pi / 180), 90);
}

TEST(ObjectTextRules, ThePreviewWaitsMoreThanHalfASecond) {
    EXPECT_FALSE(ObjectTextPreviewDue(1500, 1000));
    EXPECT_TRUE(ObjectTextPreviewDue(1501, 1000));
    EXPECT_FALSE(ObjectTextPreviewDue(100, 0xFFFFFF00u)) << "356 ms across the wrap";
    // Unsigned subtraction carries across the wrap: 256 + 300 = 556 ms, over the 500 limit.
    EXPECT_TRUE(ObjectTextPreviewDue(300, 0xFFFFFF00u));
}

}  // namespace
}  // namespace vuvo
