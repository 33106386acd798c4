// TFormFilterARGB: each output channel of a 32-bit colour layer taken from one of twelve sources. Nothing
// is reset at an opening; the first preview runs before the dialog shows, then one per choice and Reset.
#pragma once

#include <array>

#include "ui/dialogs/filters/filter_form.h"

namespace vuvo {

class TButton;
class TComboBox;
class TLabel;

// The sources each list starts at: A, R, G, B.
inline constexpr std::array<int, 4> kFilterARGBDefaults{0, 1, 2, 3};
// Reset is offered exactly while some list differs from its default.
bool FilterARGBResetEnabled(const std::array<int, 4>& choice);

class TFormFilterARGB : public TFormFilter {
public:
    explicit TFormFilterARGB(TComponent* owner);
    ~TFormFilterARGB() override;

    void UpdateView() { PreviewCanvas(); }
    std::array<int, 4> Choice() const;

    TComboBox* ComboBoxA = nullptr;
    TComboBox* ComboBoxR = nullptr;
    TComboBox* ComboBoxG = nullptr;
    TComboBox* ComboBoxB = nullptr;
    TButton* ButtonReset = nullptr;

protected:
    void ResetOnOpen(TMDIChild& child, int argument) override;
    void RunFilter(const CFilterInfo& info, const TFilterTarget& target) override;
};

extern TFormFilterARGB* FormFilterARGB;

}  // namespace vuvo
