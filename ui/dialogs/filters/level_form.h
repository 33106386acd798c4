// TFormFilterLevel: levels of a 32-bit colour or 8-bit layer. A histogram of the layer (counted at each
// opening on its first reduced image no larger than 1536 a side), an input slider with black point,
// midpoint and white point, and an output slider with two arrows; the midpoint gives the gamma. The sliders
// take the dialog's own mouse events; each press, drag step and release previews on the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "algorithms/tone/tone_table.h"
#include "core/image/image32.h"
#include "ui/dialogs/filters/filter_form.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

class CDidudLayer;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;

// The gamma of the input arrows (low, middle, high): 0 .. 1 on the left half of the range, 1 .. 5 on the
// right, exactly 1 when the midpoint is within one step of the centre of low and high + 1.
double FilterLevelGamma(double low, double middle, double high);
// The gamma label: "Gamma: 1.00" in English.
std::u16string FilterLevelGammaText(double gamma);

// Combined, red, green and blue counts.
using TFilterLevelHistograms = std::array<std::array<uint32_t, 256>, 4>;
// Counts the layer's histograms afresh: a 32-bit layer all four on its first reduced image no larger than
// 1536 a side, an 8-bit layer the combined one; other kinds (and no layer) leave all four empty.
void FilterLevelCount(const CDidudLayer* layer, TFilterLevelHistograms& histograms);

class TFormFilterLevel : public TFormFilter {
public:
    explicit TFormFilterLevel(TComponent* owner);
    ~TFormFilterLevel() override;

    void UpdateHist();
    void UpdateControl();
    void UpdateView();
    void UpdateChild() { PreviewCanvas(); }
    double Gamma() const;
    TLevelTableInfo Levels() const;

    CMultiTrackBar& Input() { return input_; }
    CMultiTrackBar& Output() { return output_; }
    const CImage32& HistogramImage() const { return histogramImage_; }
    const std::array<uint32_t, 256>& Histogram(int i) const { return histograms_[i]; }

    TLabel* LabelHistogram = nullptr;
    TComboBox* ComboBoxHist = nullptr;
    TPaintBox* PaintBox3 = nullptr;
    TLabel* LabelInput = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    TEdit* EditLow = nullptr;
    TEdit* EditMid = nullptr;
    TEdit* EditHigh = nullptr;
    TLabel* LabelGamma = nullptr;
    TLabel* LabelOutput = nullptr;
    TPaintBox* PaintBox2 = nullptr;
    TEdit* EditLow2 = nullptr;
    TEdit* EditHigh2 = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;

private:
    void KeepMiddle();
    CMultiTrackBar input_;
    CMultiTrackBar output_;
    CImage32 histogramImage_;
    TFilterLevelHistograms histograms_{};
};

extern TFormFilterLevel* FormFilterLevel;

}  // namespace vuvo
