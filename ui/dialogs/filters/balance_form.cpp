/*
 * Lets the user shift the colour balance of a 32-bit layer with three sliders and a mixing type.
 * The mouse handlers move the positions held in sliders_; the read-only edits are refreshed from
 * them, and GetBalance reads them afresh for each filter run, so the preview and the run after OK
 * use the same path. Moving the mouse only repaints the dialog, while the canvas preview waits for
 * the button's release.
 */
#include "ui/dialogs/filters/balance_form.h"

#include <cmath>

#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/screen.h"
#include "toolkit/statusbar.h"
#include "ui/dialogs/filters/filter_sliders.h"
#include "ui/languages/message_tables.h"
#include "ui/ui_helpers.h"

namespace vuvo {

TFormFilterBalance* FormFilterBalance = nullptr;

// A value of 0 writes neither field of its pair, so both keep what TColorBalance starts them with;
// any other value writes one side only. For example, cyanRed -30.7 stores 30 in cyan and leaves
// red alone, and magentaGreen 12.9 stores 12 in green.
TColorBalance FilterBalanceRecord(double cyanRed, double magentaGreen, double yellowBlue, int type) {
    TColorBalance b;
    const auto split = [](double v, int& positive, int& negative) {
        if (v > 0) positive = static_cast<int>(std::trunc(v));
        if (v < 0) negative = static_cast<int>(std::trunc(-v));
    };
    split(cyanRed, b.red, b.cyan);
    split(magentaGreen, b.green, b.magenta);
    split(yellowBlue, b.blue, b.yellow);
    b.mode = type;
    return b;
}

std::u16string FilterBalanceEditText(double value) { return UiNumber(static_cast<int64_t>(std::trunc(value))); }

TFormFilterBalance::TFormFilterBalance(TComponent* owner) : TFormFilter(owner, u"FormFilterBalance") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterBalance", u"カラーバランス", 470, 210});
    const TControlProps edit{.flags = rfReadOnly | rfDisabled};
    BuildControls(*this, {
        {K::Label, u"LabelCyan", {}, {8, 16, 70, 18}, u"シアン", Into(LabelCyan)},
        {K::PaintBox, u"PaintBox1", {}, {80, 12, 256, 21}, {}, Into(PaintBox1), {.flags = rfHidden}},
        {K::Label, u"LabelRed", {}, {342, 16, 50, 18}, u"レッド", Into(LabelRed)},
        {K::Edit, u"Edit1", {}, {400, 14, 56, 22}, u"0", Into(Edit1), edit},
        {K::Label, u"LabelMazenda", {}, {8, 48, 70, 18}, u"マゼンタ", Into(LabelMazenda)},
        {K::PaintBox, u"PaintBox2", {}, {80, 44, 256, 21}, {}, Into(PaintBox2), {.flags = rfHidden}},
        {K::Label, u"LabelGreen", {}, {342, 48, 50, 18}, u"グリーン", Into(LabelGreen)},
        {K::Edit, u"Edit2", {}, {400, 46, 56, 22}, u"0", Into(Edit2), edit},
        {K::Label, u"LabelYellow", {}, {8, 80, 70, 18}, u"イエロー", Into(LabelYellow)},
        {K::PaintBox, u"PaintBox3", {}, {80, 76, 256, 21}, {}, Into(PaintBox3), {.flags = rfHidden}},
        {K::Label, u"LabelBlue", {}, {342, 80, 50, 18}, u"ブルー", Into(LabelBlue)},
        {K::Edit, u"Edit3", {}, {400, 78, 56, 22}, u"0", Into(Edit3), edit},
        {K::CheckBox, u"CheckBox", {}, {80, 110, 170, 18}, u"複数チャンネル操作", Into(CheckBox)},
        {K::ComboBox, u"ComboBoxType", {}, {260, 108, 90, 22}, {}, Into(ComboBoxType),
         {.style = csDropDownList, .items = u"通常\n加算\n減算", .itemIndex = 0}},
        {K::Button, u"ButtonReset", {}, {360, 106, 75, 25}, u"リセット", Into(ButtonReset)},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar)},
    });
    BuildButtons(300, 146);
    // The designed entries give way to the message table's texts, and the index is set again
    // because the entry it stood for is gone. The order matters: GetBalance passes the index on as
    // the mode.
    ComboBoxType->Items()->Clear();
    for (int i = 0; i < 3; ++i) ComboBoxType->Items()->Add(FilterBalanceStr(i));
    ComboBoxType->SetItemIndex(0);
    TPaintBox* boxes[3] = {PaintBox1, PaintBox2, PaintBox3};
    for (int i = 0; i < 3; ++i) {
        // BuildControls must have run by now, as the hidden paint boxes supply each slider's
        // place. Each slider gets one position, the index 0 that Pos and SetPos take throughout.
        FilterSliderPlace(sliders_[i], *boxes[i]);
        sliders_[i].InitRange(-255, 255, 255);
        sliders_[i].AddPos(0);
        sliders_[i].AddArrow(&FilterArrowPicture(), 2);
    }
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        for (CMultiTrackBar& s : sliders_) s.OnMouseDown(x, y);
        DrawSliders();
    };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        // The others are zeroed before the move below, so the edits and the repaint show them at 0
        // in the same step. With the box clear, dragging the second slider to 40 leaves 0, 40, 0.
        if (!CheckBox->Checked()) {
            for (int i = 0; i < 3; ++i) {
                if (!sliders_[i].dragging) continue;
                for (int k = 0; k < 3; ++k)
                    if (k != i) sliders_[k].SetPos(0, 0);
            }
        }
        for (CMultiTrackBar& s : sliders_) s.OnMouseMove(x, y);
        DrawSliders();
        UpdateControl();
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        for (CMultiTrackBar& s : sliders_) s.OnMouseUp(x, y);
        DrawSliders();
        // Any release on the form comes here, and a whole drag costs one filter run, at its end.
        UpdateChild();
    };
    OnPaint = [this](TObject*) {
        // The fill wipes the last picture, so a moved arrow leaves no trace; it has to come before
        // the sliders are drawn.
        Surface().Fill(FaceColourPixel());
        for (CMultiTrackBar& s : sliders_) FilterSliderShow(s, *this);
    };
    ComboBoxType->OnSelect = [this](TObject*) { UpdateChild(); };
    ButtonReset->OnClick = [this](TObject*) {
        // Only the type and the slider values go back; the check box keeps its state.
        ComboBoxType->SetItemIndex(0);
        for (CMultiTrackBar& s : sliders_) s.SetPos(0, 0);
        UpdateControl();
        DrawSliders();
        UpdateChild();
    };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterBalance::~TFormFilterBalance() = default;

TColorBalance TFormFilterBalance::GetBalance() const {
    return FilterBalanceRecord(sliders_[0].Pos(0), sliders_[1].Pos(0), sliders_[2].Pos(0), ComboBoxType->ItemIndex());
}

void TFormFilterBalance::UpdateControl() {
    Edit1->SetText(FilterBalanceEditText(sliders_[0].Pos(0)));
    Edit2->SetText(FilterBalanceEditText(sliders_[1].Pos(0)));
    Edit3->SetText(FilterBalanceEditText(sliders_[2].Pos(0)));
}

void TFormFilterBalance::DrawSliders() { Invalidate(); }

void TFormFilterBalance::UpdateChild() {
    const CWaitCursor wait;
    PreviewCanvas();
}

// The check box is left alone, so a tick lasts from one opening to the next. The edits must be
// refreshed here because setting a slider does not touch them.
void TFormFilterBalance::ResetOnOpen(TMDIChild&, int) {
    ComboBoxType->SetItemIndex(0);
    for (CMultiTrackBar& s : sliders_) s.SetPos(0, 0);
    UpdateControl();
}

void TFormFilterBalance::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    // The target's scale plays no part, as the balance has no size in pixels.
    if (target.image32) FilterBalance(&info, target.image32, GetBalance());
}

}  // namespace vuvo
