/*
 * Runs the modal dialog that edits one layer's halftone screen, using the layer itself as the live
 * model. Ask fills the controls from the request and shows the form; a change in a control goes
 * through UpdateHalftone to the layer and then through UpdateView, which draws the sample strip
 * from that layer. filling_ keeps the handlers quiet while Ask sets the controls. layer_ is set
 * only while Ask runs, so at other times both updates do nothing. Putting the old screen back
 * after Cancel is left to the caller.
 */
#include "ui/layers/layer_halftone_form.h"

#include "core/text/text_encoding.h"
#include "engine/layer/layer.h"
#include "platform/wait_cursor.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/label.h"
#include "toolkit/paintbox.h"
#include "toolkit/string_list.h"
#include "ui/dialogs/new_form.h"
#include "ui/languages/message_tables.h"
#include "ui/panels/object_list_view.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {

TFormLayerHalftone* FormLayerHalftone = nullptr;

// Index 2 gives kind 3, index 1 gives 2, and any other index, a negative one included, falls to 1.
// HalftoneTypeIndex reverses this, but it sends kind 0 to index 0 as well, so the check box has to
// tell "none" from dots.
int HalftoneKindOf(bool apply, int typeIndex) {
    if (!apply) return 0;
    return typeIndex == 2 ? 3 : typeIndex == 1 ? 2 : 1;
}

int HalftoneTypeIndex(int kind) { return kind == 3 ? 2 : kind == 2 ? 1 : 0; }

TFormLayerHalftone::TFormLayerHalftone(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormLayerHalftone", u"ハーフトーンの設定", 230, 194, bsDialog, poScreenCenter});
    using K = TControlKind;
    BuildControls(*this, {
        {K::PaintBox, u"PaintBox", {}, {4, 4, 220, 69}, {}, Into(PaintBox)},
        {K::Label, u"LabelHalftone", {}, {12, 84, 90, 14}, u"ハーフトーン", Into(LabelHalftone)},
        {K::CheckBox, u"CheckBoxHalftone", {}, {112, 80, 100, 17}, u"適用", Into(CheckBoxHalftone)},
        {K::ComboBox, u"ComboBoxHalftoneLine", {}, {112, 104, 57, 21}, {}, Into(ComboBoxHalftoneLine),
         {.style = csDropDown, .items = u"80\n70\n60\n50\n40\n30\n20\n10"}},
        {K::Label, u"LabelLine", {}, {172, 108, 40, 14}, u"線", Into(LabelLine)},
        {K::ComboBox, u"ComboBoxHalftoneType", {}, {112, 131, 105, 21}, {}, Into(ComboBoxHalftoneType),
         {.style = csDropDownList}},
        {K::BitBtn, u"BitBtnOk", {}, {20, 164, 90, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {116, 164, 90, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
    });
    for (int i = 0; i < 3; ++i) ComboBoxHalftoneType->Items()->Add(LayerHalftoneStr(i));
    ComboBoxHalftoneType->SetItemIndex(0);
    SampleImage.Resize(PaintBox->Width(), PaintBox->Height());
    const auto changed = [this] {
        // Changes made while Ask fills the controls, or before the form is visible, must not be
        // written to the layer.
        if (filling_ || !Visible()) return;
        UpdateHalftone();
        UpdateView();
    };
    CheckBoxHalftone->OnClick = [this, changed](TObject*) {
        changed();
        EnableLists();
    };
    ComboBoxHalftoneLine->OnSelect = [changed](TObject*) { changed(); };
    // A typed line count takes effect at each key release, not only when an entry is picked from
    // the list.
    ComboBoxHalftoneLine->OnKeyUp = [changed](TObject*, uint16_t&, TShiftState) { changed(); };
    ComboBoxHalftoneType->OnSelect = [this](TObject*) {
        if (filling_) return;
        UpdateHalftone();
        UpdateView();
    };
    OnPaint = [this](TObject*) { UpdateView(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormLayerHalftone::~TFormLayerHalftone() {
    // Cleared only when the global points at this form, so destroying another instance leaves it
    // alone.
    if (FormLayerHalftone == this) FormLayerHalftone = nullptr;
}

void TFormLayerHalftone::EnableLists() {
    ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
    ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
}

THalftoneChoice TFormLayerHalftone::Choice() const {
    return {HalftoneKindOf(CheckBoxHalftone->Checked(), ComboBoxHalftoneType->ItemIndex()),
            NewFormInteger(ComboBoxHalftoneLine->Text())};
}

void TFormLayerHalftone::UpdateHalftone() {
    if (!layer_) return;
    const THalftoneChoice c = Choice();
    // Text such as "abc" gives no line count, and the layer then keeps its last screen.
    if (!c.lines) return;
    const CWaitCursor wait;
    layer_->SetHalftone(c.kind, *c.lines, false);
}

void TFormLayerHalftone::UpdateView() {
    if (!layer_) return;
    SampleImage.Fill(TBpp32{0xFFFFFFFFu});
    CDidudViewObject::DrawHalftonePreview(&SampleImage, 0, 0, SampleImage.width, SampleImage.height, layer_);
    // The frame takes the last pixel's coordinates, not the size, hence the - 1.
    PanelFrame(&SampleImage, 0, 0, SampleImage.width - 1, SampleImage.height - 1, TBpp32{0xFF000000u}, 128);
    PaintBox->Surface().Blt(0, 0, &SampleImage, 0, 0, SampleImage.width, SampleImage.height);
    PaintBox->Invalidate();
}

bool TFormLayerHalftone::Ask(const THalftoneRequest& request, THalftoneChoice* choice) {
    layer_ = request.layer;
    filling_ = true;
    CheckBoxHalftone->SetChecked(request.kind != 0);
    ComboBoxHalftoneLine->SetText(utf8_to_unicode(std::to_string(request.lines)));
    ComboBoxHalftoneType->SetItemIndex(HalftoneTypeIndex(request.kind));
    EnableLists();
    filling_ = false;
    UpdateView();
    const bool ok = ShowModal() == mrOk;
    // On Cancel the caller's choice is left untouched.
    if (ok) *choice = Choice();
    layer_ = nullptr;
    return ok;
}

}  // namespace vuvo
