/*
 * Lets the user choose what fills each channel of a 32-bit image: a channel, its inverse, a
 * constant, or the grey average or its inverse. Choice() reads the four list indices in A, R, G, B
 * order; they decide whether Reset is enabled and are passed to FilterARGB. Selecting or resetting
 * calls UpdateView, and RunFilter reads the boxes afresh, so no copy of the choice is kept.
 */
#include "ui/dialogs/filters/argb_form.h"

#include "algorithms/tone/color_adjust.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"

namespace vuvo {

TFormFilterARGB* FormFilterARGB = nullptr;

namespace {
// The same in every language.
constexpr std::u16string_view kFilterARGBSources =
    u"A\nR\nG\nB\n255 - A\n255 - R\n255 - G\n255 - B\n0\n255\n(R + G + B) / 3\n255 - (R + G + B) / 3";
}  // namespace

bool FilterARGBResetEnabled(const std::array<int, 4>& choice) { return choice != kFilterARGBDefaults; }

TFormFilterARGB::TFormFilterARGB(TComponent* owner) : TFormFilter(owner, u"FormFilterARGB") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterARGB", u"ARGB変換", 300, 178});
    const auto list = [](int index) {
        return TControlProps{.style = csDropDownList, .items = kFilterARGBSources, .itemIndex = index,
                             .dropDownCount = 12};
    };
    // The starting indices 0 to 3 and the disabled Reset button must agree with
    // kFilterARGBDefaults.
    BuildControls(*this, {
        {K::Label, u"LabelA", {}, {12, 14, 40, 18}, u"A = "},
        {K::ComboBox, u"ComboBoxA", {}, {52, 12, 150, 22}, {}, Into(ComboBoxA), list(0)},
        {K::Label, u"LabelR", {}, {12, 42, 40, 18}, u"R = "},
        {K::ComboBox, u"ComboBoxR", {}, {52, 40, 150, 22}, {}, Into(ComboBoxR), list(1)},
        {K::Label, u"LabelG", {}, {12, 70, 40, 18}, u"G = "},
        {K::ComboBox, u"ComboBoxG", {}, {52, 68, 150, 22}, {}, Into(ComboBoxG), list(2)},
        {K::Label, u"LabelB", {}, {12, 98, 40, 18}, u"B ="},
        {K::ComboBox, u"ComboBoxB", {}, {52, 96, 150, 22}, {}, Into(ComboBoxB), list(3)},
        {K::Button, u"ButtonReset", {}, {212, 12, 75, 25}, u"リセット", Into(ButtonReset),
         {.flags = rfDisabled}},
    });
    BuildButtons(136, 140);
    const auto chosen = [this](TObject*) {
        ButtonReset->SetEnabled(FilterARGBResetEnabled(Choice()));
        UpdateView();
    };
    for (TComboBox* box : {ComboBoxA, ComboBoxR, ComboBoxG, ComboBoxB}) box->OnSelect = chosen;
    ButtonReset->OnClick = [this](TObject*) {
        ComboBoxA->SetItemIndex(kFilterARGBDefaults[0]);
        ComboBoxR->SetItemIndex(kFilterARGBDefaults[1]);
        ComboBoxG->SetItemIndex(kFilterARGBDefaults[2]);
        ComboBoxB->SetItemIndex(kFilterARGBDefaults[3]);
        // Called after all four boxes are set, so it works from the complete choice.
        UpdateView();
    };
}

TFormFilterARGB::~TFormFilterARGB() = default;

std::array<int, 4> TFormFilterARGB::Choice() const {
    return {ComboBoxA->ItemIndex(), ComboBoxR->ItemIndex(), ComboBoxG->ItemIndex(), ComboBoxB->ItemIndex()};
}

// Nothing is reset here: the last selections stay and only the view is renewed.
void TFormFilterARGB::ResetOnOpen(TMDIChild&, int) { UpdateView(); }

void TFormFilterARGB::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // A target without a 32-bit image is left as it is.
    if (target.image32 == nullptr) return;
    const std::array<int, 4> c = Choice();
    // List positions are passed on as they are, so reordering kFilterARGBSources would change
    // their meaning: 4 is "255 - A".
    FilterARGB(&info, target.image32, c[0], c[1], c[2], c[3]);
}

}  // namespace vuvo
