/*
 * Ties each filter command to the way it runs, its undo label and the layer kinds it changes, in
 * one constant table. The lookups by number and by form walk the rows from the top and return a
 * pointer into the table, or null when nothing fits. That pointer stays valid for the whole run of
 * the program, so a caller may keep it. FilterHandles then answers from the kinds of a row already
 * found.
 */
#include "ui/dialogs/filters/filter_table.h"

namespace vuvo {

namespace {

// Bit sets with 1 for 32-bit, 2 for 8-bit and 4 for 1-bit layers, which makes these three 1, 3 and
// 7.
constexpr uint8_t kFilterRow32 = kFilterOn32, kFilterRow32And8 = kFilterOn32 | kFilterOn8,
                  kFilterRowAll = kFilterOn32 | kFilterOn8 | kFilterOn1;
using FilterRowRun = FilterRun;
constexpr FilterRowRun kFilterRowDialog = FilterRowRun::Dialog;

// Rows 15 and 16 share an undo label, so a label does not identify a filter. Numbers and form
// names must stay unique, as a search stops at its first match.
constexpr FilterRow kFilterRows[] = {
    {1, u"ActionFilterColorLevel", kFilterRowDialog, u"FormFilterLevel", -1, "Filter (Level)", kFilterRow32And8},
    {2, u"ActionFilterColorTonecurve", kFilterRowDialog, u"FormFilterTonecurve", 0, "Filter (Tonecurve)",
     kFilterRow32And8},
    {3, u"ActionFilterColorChannel", kFilterRowDialog, u"FormFilterChannel", 0, "Filter (Channel)", kFilterRow32},
    {4, u"ActionFilterColorARGB", kFilterRowDialog, u"FormFilterARGB", 0, "Filter (ARGB)", kFilterRow32},
    {5, u"ActionFilterColorHSV", kFilterRowDialog, u"FormFilterHSV", 0, "Filter (HSV)", kFilterRow32},
    {6, u"ActionFilterColorBalance", kFilterRowDialog, u"FormFilterBalance", 0, "Filter (Balance)", kFilterRow32},
    {7, u"ActionFilterColorMonoY", FilterRowRun::MonoLuminance, nullptr, 0, "Filter (Mono/Y)", kFilterRow32},
    {8, u"ActionFilterColorMonoRGB", FilterRowRun::MonoAverage, nullptr, 0, "Filter (Mono/RGB)", kFilterRow32},
    {9, u"ActionFilterColorPoster", kFilterRowDialog, u"FormFilterPoster", 0, "Filter (Poster)", kFilterRow32And8},
    {10, u"ActionFilterBlurGauss", kFilterRowDialog, u"FormFilterGauss", 0, "Filter (Gauss)", kFilterRow32And8},
    {11, u"ActionFilterBlurMotion", kFilterRowDialog, u"FormFilterMotion", 0, "Filter (MotionBlur)", kFilterRow32And8},
    {12, u"ActionFilterBlurRadial", kFilterRowDialog, u"FormFilterRadial", 0, "Filter (RadialBlur)", kFilterRow32And8},
    {13, u"ActionFilterPixelMosaic", kFilterRowDialog, u"FormFilterMosaic", 0, "Filter (Mosaic)", kFilterRow32And8},
    {14, u"ActionFilterPixelNoise", kFilterRowDialog, u"FormFilterNoise", 0, "Filter (Noise)", kFilterRowAll},
    {15, u"ActionFilterDrawConcent", kFilterRowDialog, u"FormFilterConcent", 0, "Filter (Line)", kFilterRowAll},
    {16, u"ActionFilterDrawRyusen", kFilterRowDialog, u"FormFilterRyusen", 0, "Filter (Line)", kFilterRowAll},
    {17, u"ActionFilterDrawUni", kFilterRowDialog, u"FormFilterUni", 0, "Filter (Uni)", kFilterRowAll},
    {18, u"ActionFilterDrawCloud", FilterRowRun::OtherAction, nullptr, 0, "", kFilterRow32And8},
    {19, u"ActionFilterDrawSand", FilterRowRun::OtherAction, nullptr, 0, "", kFilterRow32And8},
};

}  // namespace

std::span<const FilterRow> FilterRows() { return kFilterRows; }

// The stored number is compared, not used as an index, so 0 or 20 gives null.
const FilterRow* FilterRowByNumber(int number) {
    for (const FilterRow& row : kFilterRows)
        if (row.number == number) return &row;
    return nullptr;
}

const FilterRow* FilterRowByForm(std::u16string_view form) {
    // The null test must come first, since rows without a dialog have no form and a string view
    // cannot be compared with a null pointer.
    for (const FilterRow& row : kFilterRows)
        if (row.form && form == row.form) return &row;
    return nullptr;
}

bool FilterHandles(const FilterRow& row, int32_t layerType) {
    // A row with kinds 1 refuses an 8-bit layer, as 1 & 2 is 0, while one with kinds 3 takes it.
    // An unlisted layer type is refused.
    switch (layerType) {
        case kLayer32: return (row.kinds & kFilterOn32) != 0;
        case kLayer8: return (row.kinds & kFilterOn8) != 0;
        case kLayer1: return (row.kinds & kFilterOn1) != 0;
        default: return false;
    }
}

}  // namespace vuvo
