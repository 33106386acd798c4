// The arithmetic the brush windows share: the size steps over the candidates, the size editor's lines, the
// picker's cells and labels, the brush control window's status texts, height and picker place.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/text/text_encoding.h"
#include "engine/brush_info/brush_info.h"
#include "engine/text/engine_strings.h"
#include "ui/brushes/brush_control_form.h"
#include "ui/brushes/brush_sizes.h"

namespace vuvo {
namespace {

// The tests use these positions: index 0 is 1, index 10 is 12, index 11 is 15 and index 29, the
// last, is 2000.
std::vector<double> Defaults() {
    std::vector<double> list;
    InitSizeList(list);
    return list;
}

TEST(BrushSizeSteps, LargerAndSmallerFollowTheListOrder) {
    struct Case {
        std::vector<double> list;
        double from;
        int nearest;
        double larger;
        double smaller;
    };
    // A step starts at the nearest candidate and takes it if it already lies in the wanted
    // direction; otherwise it moves to the neighbour. From 17 the nearest is 15, so smaller gives
    // 15 and larger gives 20. Steps stop at the ends: 5 in {10, 20} gives 10 both ways. A tie such
    // as 17.5 between 15 and 20 goes to the earlier entry, and an empty list returns the size
    // unchanged with index -1.
    const Case cases[] = {
        {Defaults(), 15, 11, 20, 12},    {Defaults(), 17, 11, 20, 15},   {Defaults(), 2000, 29, 2000, 1700},
        {Defaults(), 13, 10, 15, 12},    {Defaults(), 1, 0, 2, 1},       {{10, 20}, 30, 1, 20, 20},
        {{10, 20}, 5, 0, 10, 10},        {{15, 20}, 17.5, 0, 20, 15},    {{}, 15, -1, 15, 15},
        // Unordered: the steps walk the list, not the values.
        {{20, 10, 30}, 10, 1, 30, 20},   {{20, 10, 30}, 12, 1, 30, 10},  {{1e6}, 5, 0, 1e6, 1e6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestBrushSizeIndex(c.list, c.from), c.nearest) << c.from;
        EXPECT_EQ(LargerBrushSize(c.list, c.from), c.larger) << c.from;
        EXPECT_EQ(SmallerBrushSize(c.list, c.from), c.smaller) << c.from;
    }
    // Nothing nearer than 99999: the first candidate.
    EXPECT_EQ(NearestBrushSizeIndex({1e6, 2e6}, 0), 0);
    EXPECT_EQ(Defaults().size(), 30u);
}

TEST(BrushSizeEditor, LinesAreWrittenAndReadWithAPointWhateverTheLocale) {
    // A desktop whose numbers use a comma must still read back what it wrote.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Where the machine has no such locale the checks still hold the C locale's reading.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(BrushSizeLine(10), u"10");
    EXPECT_EQ(BrushSizeLine(2.5), u"2.5");
    EXPECT_EQ(BrushSizeLine(0.1), u"0.1");
    // A line counts only if all of it, apart from surrounding spaces, is a number with a point:
    // "1,5", "nan" and "2x" are dropped. Numbers out of range are kept but limited, 3000 to 2000
    // and 0.5 to 1, and the order stays as typed.
    const std::vector<double> read = ReadBrushSizeLines({u"5", u"abc", u"", u"3000", u"0.5", u" 7.25 ", u"1,5", u"nan", u"2x"});
    EXPECT_EQ(read, (std::vector<double>{5, 2000, 1, 7.25}));
    EXPECT_EQ(ReadBrushSizeLines({}), Defaults()) << "no number: the defaults";
    EXPECT_EQ(ReadBrushSizeLines({u"", u"x"}), Defaults());
    EXPECT_EQ(ReadBrushSizeLines({u"10", u"10"}), (std::vector<double>{10, 10})) << "duplicates stay";
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(BrushSizePicker, CellsRowsAndLabels) {
    // Five sizes share a row 50 high: 12 sizes need three rows, 150. For 55 sizes, eleven rows
    // would be 550, but the height stops at 500.
    EXPECT_EQ(BrushSizePickerHeight(12), 150);
    EXPECT_EQ(BrushSizePickerHeight(55), 500);
    EXPECT_EQ(BrushSizePickerHeight(0), 0);
    struct Hit {
        int x, y, index;
    };
    // The point (45, 60) is column 1 of row 1, hence 5 + 1 = 6. The function does not know the
    // list's length, so y 600 yields index 60 and the caller has to compare it with the list.
    for (const Hit& h : {Hit{210, 10, -1}, Hit{-1, 10, -1}, Hit{10, -1, -1}, Hit{45, 60, 6}, Hit{199, 49, 4},
                         Hit{10, 600, 60}}) {
        EXPECT_EQ(BrushSizePickerIndex(h.x, h.y), h.index) << h.x << "," << h.y;
    }
    EXPECT_EQ(BrushSizePickerLabel(2.5), u"2.5");
    EXPECT_EQ(BrushSizePickerLabel(150.5), u"150");
    EXPECT_EQ(BrushSizePickerLabel(10), u"10");
}

TEST(BrushControlRules, StatusTextsHeightAndPickerPlace) {
    SetSLocale(kLanguageEnglish);
    struct Case {
        int index;
        double size, minR, alpha;
        int dpi;
        const char* text;
    };
    // Millimetres come from the unrounded size: 150.7 / 600 * 25.4 is 6.38, whereas the displayed
    // 151 would give 6.39. A dpi of 0 leaves that part out. The width 0.125 is 12.5 percent and
    // rounds up to 13.
    const Case cases[] = {
        {0, 99.95, 0, 1, 0, "Diameter: 99.9 [px]"},
        {0, 100, 0, 1, 0, "Diameter: 100 [px]"},
        {0, 150.7, 0, 1, 600, "Diameter: 151 [px]  6.38 [mm]"},
        {0, 10, 0, 1, 600, "Diameter: 10.0 [px]  0.42 [mm]"},
        {1, 10, 0.125, 1, 600, "Min Width: 13 [%]"},
        {2, 10, 0, 0.004, 600, "Opacity: 0 [%]"},
        {3, 10, 0, 1, 600, ""},
    };
    for (const Case& c : cases) {
        CBrushInfo b;
        b.size = c.size;
        b.minR = c.minR;
        b.alpha = c.alpha;
        EXPECT_EQ(unicode_to_utf8(BrushControlCaption(c.index, b, c.dpi)), c.text);
    }
    SetSLocale(kLanguageJapanese);
    EXPECT_EQ(BrushControlClientHeight(3, 19), 132);
    EXPECT_EQ(BrushControlClientHeight(0, 19), 83);
    // The place on the left is x - 200 - 10 and is used only when above 0: 400 gives 190, while
    // 150 gives -60. Below means y 300 + 140 + 10 = 450, with x unchanged.
    EXPECT_EQ(BrushSizePickerPlace(150, 300, 140, 200), (TPoint{150, 450})) << "no room on the left: below";
    EXPECT_EQ(BrushSizePickerPlace(400, 300, 140, 200), (TPoint{190, 300}));
    EXPECT_EQ(BrushSizePickerPlace(210, 300, 140, 200), (TPoint{210, 450})) << "0 is not room";
}

}  // namespace
}  // namespace vuvo
