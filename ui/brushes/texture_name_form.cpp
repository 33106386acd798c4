/*
 * Asks for a new name for a pattern file and lets OK through just for an acceptable one. Ask
 * stores the request, fills the controls and shows the dialog modally; UpdateControl judges the
 * typed text against the request's folder and extension on the way in, after a key is released,
 * and once more after OK.
 */
#include "ui/brushes/texture_name_form.h"

#include "core/files/file_name.h"
#include "core/files/file_system.h"
#include "toolkit/button.h"
#include "toolkit/control_rows.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/statusbar.h"
#include "ui/languages/message_tables.h"

namespace vuvo {

TFormTextureName* FormTextureName = nullptr;

TFormTextureName::TFormTextureName(TComponent* owner) : TForm(owner) {
    using K = TControlKind;
    DesignForm(*this, {u"FormTextureName", u"パターン名の変更", 188, 97, bsDialog, poScreenCenter});
    BuildControls(*this, {
        {K::Edit, u"EditName", {}, {8, 16, 137, 21}, {}, Into(EditName)},
        {K::Label, u"LabelExt", {}, {151, 19, 34, 16}, {}, Into(LabelExt)},
        {K::BitBtn, u"BitBtnOk", {}, {8, 48, 85, 25}, {}, Into(BitBtnOk), {.style = bkOK}},
        {K::BitBtn, u"BitBtnCancel", {}, {95, 48, 84, 25}, u"キャンセル", Into(BitBtnCancel), {.style = bkCancel}},
        {K::StatusBar, u"StatusBar", {}, {}, {}, Into(StatusBar), {.flags = rfSimplePanel}},
    });
    EditName->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateControl(); };
    // Focus goes to the name with its whole text selected, so typing replaces it at once.
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
}

TFormTextureName::~TFormTextureName() = default;

// The request is stored first because UpdateControl reads the folder and extension from it. The
// output name is written on success alone; after a cancel or a failed recheck it keeps its old
// value.
bool TFormTextureName::Ask(const TTextureNameRequest& request, std::u16string* name) {
    request_ = request;
    EditName->SetText(request.name);
    LabelExt->SetCaption(request.ext);
    UpdateControl();
    if (ShowModal() != mrOk) return false;
    // OK could only be pressed on an acceptable name; the file system may have changed meanwhile.
    UpdateControl();
    // The button's state carries the verdict of the check just made, so the rule is kept in one
    // place.
    if (!BitBtnOk->Enabled()) return false;
    *name = EditName->Text();
    return true;
}

// Without a folder OK stays off even for a valid name. The unchanged old name is refused as well
// while its file exists, since it names a file of the folder.
void TFormTextureName::UpdateControl() {
    const std::u16string text = EditName->Text();
    std::u16string message;
    const bool valid = IsGoodFilename(text);
    if (!valid) message = TextureNameStr(0);
    bool enable = false;
    if (!request_.folder.empty()) {
        enable = valid;
        if (valid && IsFileExists(request_.folder + text + request_.ext)) {
            message = TextureNameStr(1);
            enable = false;
        }
    }
    BitBtnOk->SetEnabled(enable);
    // Set just on a change, so that typing does not rewrite an unchanged message.
    if (StatusBar->SimpleText() != message) StatusBar->SetSimpleText(message);
}

}  // namespace vuvo
