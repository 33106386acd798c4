#include "ui/dialogs/filters/filter_table.h"

namespace vuvo {

namespace {

constexpr uint8_t k32 = kFilterOn32, k32And8 = kFilterOn32 | kFilterOn8, kAll = kFilterOn32 | kFilterOn8 | kFilterOn1;
using R = FilterRun;

constexpr FilterRow kFilterRows[] = {
    {1, u"ActionFilterColorLevel", R::Dialog, u"FormFilterLevel", -1, "Filter (Level)", k32And8},
    {2, u"ActionFilterColorTonecurve", R::Dialog, u"FormFilterTonecurve", 0, "Filter (Tonecurve)", k32And8},
    {3, u"ActionFilterColorChannel", R::Dialog, u"FormFilterChannel", 0, "Filter (Channel)", k32},
    {4, u"ActionFilterColorARGB", R::Dialog, u"FormFilterARGB", 0, "Filter (ARGB)", k32},
    {5, u"ActionFilterColorHSV", R::Dialog, u"FormFilterHSV", 0, "Filter (HSV)", k32},
    {6, u"ActionFilterColorBalance", R::Dialog, u"FormFilterBalance", 0, "Filter (Balance)", k32},
    {7, u"ActionFilterColorMonoY", R::MonoLuminance, nullptr, 0, "Filter (Mono/Y)", k32},
    {8, u"ActionFilterColorMonoRGB", R::MonoAverage, nullptr, 0, "Filter (Mono/RGB)", k32},
    {9, u"ActionFilterColorPoster", R::Dialog, u"FormFilterPoster", 0, "Filter (Poster)", k32And8},
    {10, u"ActionFilterBlurGauss", R::Dialog, u"FormFilterGauss", 0, "Filter (Gauss)", k32And8},
    {11, u"ActionFilterBlurMotion", R::Dialog, u"FormFilterMotion", 0, "Filter (MotionBlur)", k32And8},
    {12, u"ActionFilterBlurRadial", R::Dialog, u"FormFilterRadial", 0, "Filter (RadialBlur)", k32And8},
    {13, u"ActionFilterPixelMosaic", R::Dialog, u"FormFilterMosaic", 0, "Filter (Mosaic)", k32And8},
    {14, u"ActionFilterPixelNoise", R::Dialog, u"FormFilterNoise", 0, "Filter (Noise)", kAll},
    {15, u"ActionFilterDrawConcent", R::Dialog, u"FormFilterConcent", 0, "Filter (Line)", kAll},
    {16, u"ActionFilterDrawRyusen", R::Dialog, u"FormFilterRyusen", 0, "Filter (Line)", kAll},
    {17, u"ActionFilterDrawUni", R::Dialog, u"FormFilterUni", 0, "Filter (Uni)", kAll},
    {18, u"ActionFilterDrawCloud", R::OtherAction, nullptr, 0, "", k32And8},
    {19, u"ActionFilterDrawSand", R::OtherAction, nullptr, 0, "", k32And8},
};

}  // namespace

std::span<const FilterRow> FilterRows() { return kFilterRows; }

const FilterRow* FilterRowByNumber(int number) {
    for (const FilterRow& row : kFilterRows)
        if (row.number == number) return &row;
    return nullptr;
}

const FilterRow* FilterRowByForm(std::u16string_view form) {
    for (const FilterRow& row : kFilterRows)
        if (row.form && form == row.form) return &row;
    return nullptr;
}

bool FilterHandles(const FilterRow& row, int32_t layerType) {
    switch (layerType) {
        case kLayer32: return (row.kinds & kFilterOn32) != 0;
        case kLayer8: return (row.kinds & kFilterOn8) != 0;
        case kLayer1: return (row.kinds & kFilterOn1) != 0;
        default: return false;
    }
}

}  // namespace vuvo
