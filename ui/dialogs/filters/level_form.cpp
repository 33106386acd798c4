/*
 * Adjusts tonal levels through an input slider with three arrows and an output slider with two,
 * drawn on the form together with a histogram. The form's mouse handlers offer each event to both
 * sliders, then refresh the number fields, the graph and the canvas preview from the new arrow
 * positions. Those positions are the only store of the settings: Gamma and Levels derive their
 * values from them on demand, and RunFilter passes the result to FilterLevel. Opening recounts the
 * histograms before anything is drawn from them.
 */
#include "ui/dialogs/filters/level_form.h"

#include <cmath>
#include <cstdio>

#include "algorithms/histogram/histogram.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/screen.h"
#include "ui/dialogs/filters/filter_sliders.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"
#include "ui/main/windows.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterLevel* FormFilterLevel = nullptr;

// Works on the midpoint's relative place t between low and high + 1. With low 0 and high 255, a
// midpoint of 64 gives t = 0.25 and gamma 0.5, and 192 gives t = 0.75 and gamma 3. The right half
// is steeper, so gamma runs up to 5 there, and both halves meet at 1.
double FilterLevelGamma(double low, double middle, double high) {
    const double top = high + 1.0;
    // Whole numbers are compared, so for 0 and 255 the midpoints 127, 128 and 129 all count as
    // centred. From 126 on the formula applies and gives about 0.98.
    if (std::fabs(std::trunc((top + low) * 0.5) - std::trunc(middle)) < 2) return 1.0;
    const double t = (middle - low) / (top - low);
    return t < 0.5 ? 2 * t : 1 + 8 * (t - 0.5);
}

std::u16string FilterLevelGammaText(double gamma) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", gamma);
    return FilterLevelStr(2) + u": " + utf8_to_unicode(text);
}

TFormFilterLevel::TFormFilterLevel(TComponent* owner) : TFormFilter(owner, u"FormFilterLevel") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterLevel", u"レベル補正", 380, 300});
    // The number fields are disabled because they only display: UpdateControl writes them, and
    // nothing here reads them back.
    const TControlProps shown{.flags = rfDisabled};
    BuildControls(*this, {
        {K::Label, u"LabelHistogram", {}, {12, 10, 80, 18}, u"ヒストグラム", Into(LabelHistogram)},
        {K::ComboBox, u"ComboBoxHist", {}, {188, 6, 80, 22}, {}, Into(ComboBoxHist),
         {.style = csDropDownList, .items = u"標準\nRGB", .itemIndex = 0}},
        {K::PaintBox, u"PaintBox3", {}, {12, 32, 256, 100}, {}, Into(PaintBox3), {.flags = rfHidden}},
        {K::Label, u"LabelInput", {}, {12, 138, 80, 18}, u"入力", Into(LabelInput)},
        {K::PaintBox, u"PaintBox1", {}, {12, 156, 256, 21}, {}, Into(PaintBox1), {.flags = rfHidden}},
        {K::Edit, u"EditLow", {}, {12, 180, 40, 22}, u"0", Into(EditLow), shown},
        {K::Edit, u"EditMid", {}, {120, 180, 40, 22}, u"128", Into(EditMid), shown},
        {K::Edit, u"EditHigh", {}, {228, 180, 40, 22}, u"255", Into(EditHigh), shown},
        {K::Label, u"LabelGamma", {}, {280, 182, 96, 18}, {}, Into(LabelGamma)},
        {K::Label, u"LabelOutput", {}, {12, 208, 80, 18}, u"出力", Into(LabelOutput)},
        {K::PaintBox, u"PaintBox2", {}, {12, 226, 256, 21}, {}, Into(PaintBox2), {.flags = rfHidden}},
        {K::Edit, u"EditLow2", {}, {12, 250, 40, 22}, u"0", Into(EditLow2), shown},
        {K::Edit, u"EditHigh2", {}, {228, 250, 40, 22}, u"255", Into(EditHigh2), shown},
    });
    BuildButtons(290, 10);
    BitBtnCancel->SetBounds(290, 42, 75, 25);
    // The designed items give way to texts from the message table. The selection is set again
    // after the refill, and item 0 must remain the combined graph, as UpdateView tests for it.
    ComboBoxHist->Items()->Clear();
    ComboBoxHist->Items()->Add(FilterLevelStr(0));
    ComboBoxHist->Items()->Add(FilterLevelStr(1));
    ComboBoxHist->SetItemIndex(0);
    FilterSliderPlace(input_, *PaintBox1);
    input_.InitRange(0, 255, 255);
    // The order of adding fixes the indexes used everywhere else: 0 is the black point, 1 the
    // midpoint, 2 the white point.
    for (const double v : {0.0, 128.0, 255.0}) {
        input_.AddPos(v);
        input_.AddArrow(&FilterArrowPicture(), 2);
    }
    // Levels passes both output positions on as they stand, without sorting them.
    output_.keepOrder = false;
    FilterSliderPlace(output_, *PaintBox2);
    output_.InitRange(0, 255, 255);
    for (const double v : {0.0, 255.0}) {
        output_.AddPos(v);
        output_.AddArrow(&FilterArrowPicture(), 2);
    }
    // The output track: black at the left edge to white at 256.
    for (int x = 0; x < output_.background.width; ++x) {
        // Equal red, green and blue under full alpha make an opaque grey; x = 128 gives 127.
        const uint32_t v = static_cast<uint32_t>(x * 255 / 256);
        for (int y = 0; y < output_.background.height; ++y)
            output_.background.PixelSet(x, y, TBpp32{0xFF000000u | v << 16 | v << 8 | v});
    }
    DrawTrackbarFrame(&output_.background);
    histogramImage_.Resize(PaintBox3->Width(), PaintBox3->Height());
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        input_.OnMouseDown(x, y);
        output_.OnMouseDown(x, y);
        // Has to come before the refreshes, so that the fields, the graph and the preview all see
        // the recentred midpoint.
        KeepMiddle();
        UpdateControl();
        UpdateView();
        UpdateChild();
    };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        input_.OnMouseMove(x, y);
        output_.OnMouseMove(x, y);
        KeepMiddle();
        // Plain pointer movement ends here; otherwise every move over the dialog would redraw the
        // graph and run a preview.
        if (!input_.dragging && !output_.dragging) return;
        UpdateControl();
        UpdateView();
        UpdateChild();
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        input_.OnMouseUp(x, y);
        output_.OnMouseUp(x, y);
        UpdateControl();
        UpdateView();
        UpdateChild();
    };
    OnPaint = [this](TObject*) {
        // The fill covers the whole surface, so it must come before the sliders and the graph. The
        // graph is only copied here; UpdateView has drawn it beforehand.
        Surface().Fill(FaceColourPixel());
        FilterSliderShow(input_, *this);
        FilterSliderShow(output_, *this);
        Surface().Blt(PaintBox3->Left(), PaintBox3->Top(), &histogramImage_);
    };
    // The choice of graph does not affect the filter, so the canvas is not previewed again.
    ComboBoxHist->OnSelect = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    UpdateControl();
    UpdateView();
}

TFormFilterLevel::~TFormFilterLevel() = default;

// Dragging the midpoint itself, index 1, is left alone, since that is how the user sets a gamma
// other than 1.
void TFormFilterLevel::KeepMiddle() {
    // Moving the black or the white point keeps the midpoint centred, so the gamma stays 1.
    if (input_.dragging && input_.dragIndex != 1) input_.SetMiddle(1);
}

double TFormFilterLevel::Gamma() const { return FilterLevelGamma(input_.Pos(0), input_.Pos(1), input_.Pos(2)); }

// Positions are cut to whole levels for the table, whereas the gamma is computed from the uncut
// positions.
TLevelTableInfo TFormFilterLevel::Levels() const {
    TLevelTableInfo info;
    info.inputLow = static_cast<int>(input_.Pos(0));
    info.inputMid = static_cast<int>(input_.Pos(1));
    info.inputHigh = static_cast<int>(input_.Pos(2));
    info.outputLow = static_cast<int>(output_.Pos(0));
    info.outputHigh = static_cast<int>(output_.Pos(1));
    info.gamma = Gamma();
    return info;
}

void FilterLevelCount(const CDidudLayer* layer, TFilterLevelHistograms& histograms) {
    // Clearing all four first keeps counts of an earlier layer from surviving where the new layer
    // fills only some of them or none.
    for (auto& h : histograms) h.fill(0);
    if (layer == nullptr) return;
    if (layer->type == kLayer32) {
        const int i = LayerHistogramLevel(layer->image32.width, layer->image32.height);
        // Level 0 means the full image. If the chosen reduced level does not exist, counting falls
        // back to the full image, which is slower but still gives a histogram.
        const CImageTile32* source = i == 0 ? &layer->image32 : layer->mipmap32.Level(i);
        if (source == nullptr) source = &layer->image32;
        GetHistBuf(histograms[0].data(), source);
        GetHistBuf(histograms[1].data(), histograms[2].data(), histograms[3].data(), source);
    } else if (layer->type == kLayer8) {
        const int i = LayerHistogramLevel(layer->image8.width, layer->image8.height);
        const CImageTile8* source = i == 0 ? &layer->image8 : layer->mipmap8.Level(i);
        if (source == nullptr) source = &layer->image8;
        GetHistBuf(histograms[0].data(), source);
    }
}

void TFormFilterLevel::UpdateHist() {
    TMDIChild* child = ActiveDocument();
    // Without a document, an engine or an active layer a null pointer goes in, and the counts come
    // out as zeros.
    FilterLevelCount(child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr, histograms_);
}

void TFormFilterLevel::UpdateControl() {
    const auto whole = [](double v) { return UiNumber(static_cast<int64_t>(v)); };
    EditLow->SetText(whole(input_.Pos(0)));
    EditMid->SetText(whole(input_.Pos(1)));
    EditHigh->SetText(whole(input_.Pos(2)));
    EditLow2->SetText(whole(output_.Pos(0)));
    EditHigh2->SetText(whole(output_.Pos(1)));
    LabelGamma->SetCaption(FilterLevelGammaText(Gamma()));
}

void TFormFilterLevel::UpdateView() {
    const int low = static_cast<int>(input_.Pos(0));
    // The upper mark is one past the white point, matching the high + 1 used for the gamma: 255
    // becomes 256.
    const int high = static_cast<int>(input_.Pos(2) + 1.0);
    // The colour graph uses histograms 1 to 3, which stay zero for an 8-bit layer; the combined
    // graph uses histogram 0.
    if (ComboBoxHist->ItemIndex() != 0) {
        DrawHistogram(histograms_[1].data(), histograms_[2].data(), histograms_[3].data(), &histogramImage_, 1.0, low,
                      high);
    } else {
        DrawHistogram(histograms_[0].data(), &histogramImage_, 1.0, TBpp32{0xFF000000u}, low, high);
    }
    Invalidate();
}

void TFormFilterLevel::ResetOnOpen(TMDIChild&, int argument) {
    // Counting comes first because UpdateView below draws from these counts.
    UpdateHist();
    input_.SetPosForce(0, 0);
    input_.SetPosForce(1, 128);
    input_.SetPosForce(2, 255);
    output_.SetPosForce(0, 0);
    output_.SetPosForce(1, 255);
    UpdateControl();
    // An argument of -1 keeps the graph chosen last time; any other value is taken as the item
    // index.
    if (argument != -1) ComboBoxHist->SetItemIndex(argument);
    UpdateView();
}

void TFormFilterLevel::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    const TLevelTableInfo levels = Levels();
    // The colour overload takes three sets of levels; passing the same one three times treats them
    // alike.
    if (target.image32) FilterLevel(&info, target.image32, &levels, &levels, &levels);
    if (target.image8) FilterLevel(&info, target.image8, &levels);
}

}  // namespace vuvo
