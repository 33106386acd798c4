/*
 * Replaces a layer's pixels by cells whose width and height come from two up-down fields. Edits go
 * through Changed, which notes the time and, if the proportions are locked, copies the edited side
 * to the other. The timer compares the sizes with those it previewed last and calls UpdateChild
 * once FilterTimerDue agrees. RunFilter reads the controls afresh and scales the cell to its
 * target, so a reduced preview and a full-size run share one path.
 */
#include "ui/dialogs/filters/mosaic_form.h"

#include <algorithm>
#include <cmath>

#include "algorithms/effect/mosaic.h"
#include "engine/document/engine.h"
#include "engine/selection/select.h"
#include "platform/clock.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/timer.h"
#include "toolkit/updown.h"
#include "ui/languages/message_tables.h"
#include "ui/main/child_form.h"

namespace vuvo {

TFormFilterMosaic* FormFilterMosaic = nullptr;

// At scale 0.25 a side of 10 gives 2.5 and so 2, while a side of 2 gives 0.5, which truncates to 0
// and is raised to 1. A cell of zero pixels can therefore not reach the filter.
int FilterMosaicCell(int side, double scale) { return std::max(1, static_cast<int>(std::trunc(side * scale))); }

TFormFilterMosaic::TFormFilterMosaic(TComponent* owner) : TFormFilter(owner, u"FormFilterMosaic") {
    using K = TControlKind;
    DesignForm(*this, {u"FormFilterMosaic", u"モザイク", 300, 168});
    BuildControls(*this, {
        {K::Label, u"LabelWidth", {}, {12, 16, 50, 18}, u"幅", Into(LabelWidth)},
        {K::Edit, u"EditX", {}, {66, 14, 50, 22}, u"2", Into(EditX)},
        {K::UpDown, u"UpDownX", {}, {116, 14, 17, 22}, {}, Into(UpDownX),
         {.min = 2, .max = 255, .position = 2, .associate = u"EditX"}},
        {K::Label, u"LabelUnitX", {}, {138, 16, 40, 18}, u"pixel"},
        {K::Label, u"LabelHeight", {}, {12, 44, 50, 18}, u"高さ", Into(LabelHeight)},
        {K::Edit, u"EditY", {}, {66, 42, 50, 22}, u"2", Into(EditY)},
        {K::UpDown, u"UpDownY", {}, {116, 42, 17, 22}, {}, Into(UpDownY),
         {.min = 2, .max = 255, .position = 2, .associate = u"EditY"}},
        {K::Label, u"LabelUnitY", {}, {138, 44, 40, 18}, u"pixel"},
        {K::CheckBox, u"CheckBoxSync", {}, {180, 28, 110, 18}, u"縦横比を固定", Into(CheckBoxSync),
         {.flags = rfChecked}},
        {K::Label, u"LabelShape", {}, {12, 76, 50, 18}, u"形状", Into(LabelShape)},
        {K::ComboBox, u"ComboBoxType", {}, {66, 72, 180, 22}, {}, Into(ComboBoxType),
         {.style = csDropDownList, .items = u"選択範囲を優先\n正方形を保持", .itemIndex = 1}},
        {K::CheckBox, u"CheckBoxPreview", {}, {12, 136, 100, 18}, u"プレビュー", Into(CheckBoxPreview),
         {.flags = rfChecked}},
    });
    BuildButtons(136, 132);
    // The item index goes straight to Mosaic as the shape, so the order of these two entries
    // carries meaning and must not be swapped.
    ComboBoxType->Items()->Clear();
    ComboBoxType->Items()->Add(FilterMosaicStr(0));
    ComboBoxType->Items()->Add(FilterMosaicStr(1));
    ComboBoxType->SetItemIndex(1);
    TimerUpdate = new TTimer(this);
    TimerUpdate->SetName(u"TimerUpdate");
    TimerUpdate->SetInterval(100);
    TimerUpdate->OnTimer = [this](TObject*) { TimerUpdateTimer(); };
    TimerUpdate->SetEnabled(true);
    // The argument tells which side was edited: true copies width to height, false height to
    // width. Clicks and typed keys take the same route.
    UpDownX->OnClick = [this](TObject*, TUDBtnType) { Changed(true); };
    UpDownY->OnClick = [this](TObject*, TUDBtnType) { Changed(false); };
    EditX->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { Changed(true); };
    EditY->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { Changed(false); };
    OnShow = [this](TObject*) { UpdateChild(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormFilterMosaic::~TFormFilterMosaic() = default;

void TFormFilterMosaic::Changed(bool width) {
    // The time is noted before the lock is looked at, so an edit restarts the wait whether or not
    // the other side follows.
    lastChange_ = static_cast<uint32_t>(NTick());
    if (!CheckBoxSync->Checked()) return;
    if (width) {
        UpDownY->SetPosition(UpDownX->Position());
    } else {
        UpDownX->SetPosition(UpDownY->Position());
    }
}

void TFormFilterMosaic::TimerUpdateTimer() {
    const int w = UpDownX->Position(), h = UpDownY->Position();
    // The change is kept as a 32-bit tick: the wait is the 32-bit difference, however the clock wrapped.
    const uint32_t now = static_cast<uint32_t>(NTick());
    // The elapsed time goes in as the current time with 0 as the last change. Unsigned subtraction
    // survives a wrap: now 5 and last change 0xFFFFFFFB give 10.
    if (!FilterTimerDue(Visible(), CheckBoxPreview->Checked(), static_cast<uint32_t>(now - lastChange_), 0,
                        w != lastWidth_ || h != lastHeight_))
        return;
    // Recording both sizes makes the following ticks see no change until a side differs again.
    lastWidth_ = w;
    lastHeight_ = h;
    UpdateChild();
}

void TFormFilterMosaic::UpdateChild() {
    // Lives until the function returns, so it spans the whole preview.
    const CWaitCursor wait;
    PreviewCanvas(FilterPreviewArea::ShownInSelection);
}

// Needs a child that has an engine. A selection counts only if its mask holds at least one tile.
// Without one the shape controls are disabled, but the chosen item stays and RunFilter still
// passes it on.
void TFormFilterMosaic::ResetOnOpen(TMDIChild& child, int) {
    const CDidudSelect* select = child.Engine()->ActiveSelect();
    const bool selection = select && select->mask.HasAnyTile();
    LabelShape->SetEnabled(selection);
    ComboBoxType->SetEnabled(selection);
}

void TFormFilterMosaic::RunFilter(const CFilterInfo& info, const TFilterTarget& target) {
    const int w = FilterMosaicCell(UpDownX->Position(), target.scale);
    const int h = FilterMosaicCell(UpDownY->Position(), target.scale);
    const int shape = ComboBoxType->ItemIndex();
    if (target.image32) {
        // The filter reads from this copy while writing into the target; reading the target itself
        // would mix finished cells into later ones.
        CImageTile32 copy;
        copy.Copy(*target.image32);
        Mosaic(&info, copy, *target.image32, w, h, shape);
    }
    if (target.image8) {
        CImageTile8 copy;
        copy.Copy(*target.image8);
        Mosaic(&info, copy, *target.image8, w, h, shape);
    }
}

}  // namespace vuvo
