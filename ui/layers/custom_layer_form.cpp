/*
 * Runs a modal dialog that asks for one of eight preset slots and a name to store there. The
 * constructor builds the controls and their handlers once; each Ask then refills them from its
 * request and shows the form. The answer is copied out on OK with a name present, and otherwise
 * the caller's choice stays untouched. Nothing is stored here: writing the preset is left to the
 * caller.
 */
#include "ui/layers/custom_layer_form.h"

#include "core/text/text_encoding.h"
#include "toolkit/button.h"
#include "toolkit/combobox.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "toolkit/string_list.h"
#include "ui/layers/layer_rules.h"

namespace vuvo {

TFormCustomLayer* FormCustomLayer = nullptr;

// An empty name marks a free slot: names "A", "B", "" give 2. With all eight taken the result is
// 0, so the first preset is proposed for replacement.
int CustomLayerFirstFreeSlot(const std::array<std::u16string, 8>& names) {
    for (int i = 0; i < 8; ++i) {
        if (names[static_cast<size_t>(i)].empty()) return i;
    }
    return 0;
}

TFormCustomLayer::TFormCustomLayer(TComponent* owner) : TForm(owner) {
    DesignForm(*this, {u"FormCustomLayer", u"カスタムレイヤーの設定", 260, 111, bsDialog, poScreenCenter});
    using K = TControlKind;
    BuildControls(*this, {
        {K::Label, u"LabelUpdate", {}, {8, 12, 56, 14}, u"保存先", Into(LabelUpdate)},
        {K::ComboBox, u"ComboBox", {}, {72, 8, 180, 22}, {}, Into(ComboBox), {.style = csDropDownList}},
        {K::Label, u"LabelName", {}, {8, 40, 56, 14}, u"名前", Into(LabelName)},
        {K::Edit, u"EditName", {}, {72, 36, 180, 22}, {}, Into(EditName)},
        {K::BitBtn, u"BitBtnOk", {}, {96, 64, 75, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {177, 64, 75, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    // A preset is only ever stored with a name.
    EditName->OnChange = [this](TObject*) { BitBtnOk->SetEnabled(!EditName->Text().empty()); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormCustomLayer::~TFormCustomLayer() {
    if (FormCustomLayer == this) FormCustomLayer = nullptr;
}

bool TFormCustomLayer::Ask(const TCustomLayerRequest& request, TCustomLayerChoice* choice) {
    EditName->SetText(request.layerName);
    // Set here as well, so the button fits the opening name without relying on SetText to raise
    // OnChange.
    BitBtnOk->SetEnabled(!EditName->Text().empty());
    ComboBox->Items()->Clear();
    for (int i = 0; i < 8; ++i) {
        const std::u16string& name = request.names[static_cast<size_t>(i)];
        // One row per slot, in slot order, so the row index is the slot number; a free slot 3
        // reads "Undefined3".
        ComboBox->Items()->Add(name.empty() ? u"Undefined" + utf8_to_unicode(std::to_string(i)) : name);
    }
    ComboBox->SetItemIndex(CustomLayerFirstFreeSlot(request.names));
    StatusBar->SetSimpleText(request.description);
    if (ShowModal() != mrOk || EditName->Text().empty()) return false;
    // With no row selected the index is -1, which the clamp turns into slot 0.
    choice->slot = std::clamp(ComboBox->ItemIndex(), 0, 7);
    choice->name = EditName->Text();
    return true;
}

}  // namespace vuvo
