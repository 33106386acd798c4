/*
 * Checks the conversions between a size in pixels and the text that shows it in pixels,
 * centimetres, inches or percent. SizeUnitText and its truncating variant turn pixels into text.
 * On the way back ReadSizeNumber parses the text and SizeUnitToPixels scales the number by the
 * resolution or the percent base.
 */
#include "core/dialog/size_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vuvo {
namespace {

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, while truncation cuts towards
// zero. -0.3 must come out as a plain 0 without a minus sign, and 1e12 must not pass through a
// 32-bit integer.
TEST(SizeField, PixelsRoundOrTruncate) {
    struct Case {
        double pixels;
        const char16_t* rounded;
        const char16_t* truncated;
    } cases[] = {
        {2.5, u"3", u"2"},      {-2.5, u"-3", u"-2"},     {99.7, u"100", u"99"}, {-0.3, u"0", u"0"},
        {1024.0, u"1024", u"1024"}, {1e12, u"1000000000000", u"1000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeUnitText(c.pixels, 350, kSizeUnitPixel, 512), c.rounded) << c.pixels;
        EXPECT_EQ(SizeUnitTextTruncated(c.pixels, 350, kSizeUnitPixel, 512), c.truncated) << c.pixels;
    }
}

// Inches are pixels / dpi, centimetres are that times 2.54, and percent is pixels / base * 100:
// 1024 / 350 * 2.54 = 7.431 shows as 7.43. An unknown unit such as 4 gives an empty text.
TEST(SizeField, UnitsShowAtMostTwoDecimals) {
    struct Case {
        double pixels;
        int dpi, unit;
        double base;
        const char16_t* text;
    } cases[] = {
        {1024, 350, kSizeUnitCm, 0, u"7.43"},
        {1024, 350, kSizeUnitInch, 0, u"2.93"},
        {1024, 350, kSizeUnitPercent, 1024, u"100"},
        {35, 350, kSizeUnitInch, 0, u"0.1"},
        {525, 350, kSizeUnitInch, 0, u"1.5"},
        {-525, 350, kSizeUnitInch, 0, u"-1.5"},
        {700.14, 350, kSizeUnitInch, 0, u"2"},         // 2.0004: a fraction below 0.001 is dropped
        {701.4, 350, kSizeUnitInch, 0, u"2.00"},       // 2.004: kept, then rounded away by the format
        {100, 0, kSizeUnitCm, 0, u"0"},                // no resolution
        {100, 350, kSizeUnitPercent, 0, u""},          // no base
        {100, 350, 4, 512, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeUnitText(c.pixels, c.dpi, c.unit, c.base), c.text) << c.pixels << " unit " << c.unit;
    }
    // Beyond the 32-bit range the text keeps two decimals instead of failing.
    const std::u16string huge = SizeUnitText(5e9, 1, kSizeUnitInch, 0);
    EXPECT_EQ(huge, u"5000000000.00");
    EXPECT_EQ(SizeUnitText(std::numeric_limits<double>::infinity(), 1, kSizeUnitInch, 0), u"");
}

TEST(SizeField, ValuesToPixels) {
    EXPECT_DOUBLE_EQ(SizeUnitToPixels(10, 350, kSizeUnitCm, 0), 10 * 350 / 2.54);
    EXPECT_DOUBLE_EQ(SizeUnitToPixels(2, 350, kSizeUnitInch, 0), 700);
    EXPECT_DOUBLE_EQ(SizeUnitToPixels(50, 350, kSizeUnitPercent, 1000), 500);
    EXPECT_DOUBLE_EQ(SizeUnitToPixels(7, 350, kSizeUnitPixel, 0), 7);
    // Unit 9 is unknown and counts as pixels here, whereas SizeUnitText answers an unknown unit
    // with an empty text.
    EXPECT_DOUBLE_EQ(SizeUnitToPixels(7, 350, 9, 0), 7);
}

// Blanks around the number are ignored, but the rest must be one complete number: 12abc and 1,5
// are refused instead of being read as 12 or 1. A value too large for a double, hexadecimal and
// full-width digits are refused too.
TEST(SizeField, ReadsNumbersOnly) {
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
    } cases[] = {
        {u"10", true, 10},     {u" 7.5 ", true, 7.5}, {u"+5", true, 5},    {u"-2.5", true, -2.5},
        {u".5", true, 0.5},    {u"1e3", true, 1000},  {u"", false, 0},     {u"  ", false, 0},
        {u"abc", false, 0},    {u"12abc", false, 0},  {u"1,5", false, 0},  {u"+-5", false, 0},
        {u"5-", false, 0},     {u"inf", false, 0},    {u"nan", false, 0},  {u"1e999", false, 0},
        {u"\uFF11", false, 0}, {u"0x10", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ReadSizeNumber(c.text, &v), c.ok) << std::u16string(c.text).size();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, -1) << "a refused text leaves the value alone";
        }
    }
}

}  // namespace
}  // namespace vuvo
