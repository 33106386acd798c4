// Adding a text object: the text dialog previews into a placeholder that is the layer's current object
// while it is open; the placeholder goes again whatever the answer, so the history only sees the final
// object.
#include <algorithm>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "platform/wait_cursor.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/memo.h"
#include "toolkit/speedbutton.h"
#include "toolkit/string_list.h"
#include "toolkit/timer.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "ui/objects/dialogs/object_text_form.h"
#include "ui/objects/object_form.h"
#include "ui/objects/recent_fonts.h"
#include "ui/toolwindows/tool_option_form.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

constexpr TDidudString kStrEditing = 2, kStrAddText = 94;

// False while the tool option window or its check box does not exist.
bool TextAntiAliasOption() { return FormControl && FormControl->CheckBoxTextAA && FormControl->CheckBoxTextAA->Checked(); }

}  // namespace

TFormObjectText* TFormObject::TextDialog() {
    if (FormObjectText) return FormObjectText;
    if (!textDialog_) textDialog_ = new TFormObjectText(this);
    return textDialog_;
}

// The view's centre, held to the canvas, becomes the text's top-left corner: AddText takes x and y
// as the object's position and does not centre it.
bool TFormObject::ObjectAddTextItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()) return false;
    double cx = 0.0, cy = 0.0;
    child->View.GetViewCenter(&cx, &cy);
    const CDidudEngine* doc = child->Engine();
    return AddText(std::clamp(static_cast<int>(cx), 0, doc->width), std::clamp(static_cast<int>(cy), 0, doc->height));
}

// Runs in three stages: insert a placeholder for the preview, show the dialog, then take the
// placeholder out and restore the list. Only after OK is a second, final object inserted, and the
// undo step belongs to that one. False means no vector layer, a refused add or a cancel.
bool TFormObject::AddText(int x, int y) {
    TMDIChild* child = ActiveDocument();
    CDidudEngine* doc = child ? child->Engine() : nullptr;
    CDidudLayer* layer = doc ? doc->ActiveLayer() : nullptr;
    if (!layer || !layer->TypeVector()) return false;
    const int layerIndex = doc->layers.count > 0 ? doc->layers.current : -1;
    auto& list = layer->vectors;
    const int oldCurrent = list.count > 0 ? list.current : -1;
    // Current object and selection flags are saved by value, because the placeholder takes part in
    // both while the dialog is open.
    const std::vector<bool> oldFlags = [&] {
        std::vector<bool> flags;
        for (int i = 0; i < list.count; ++i) flags.push_back(list.selected(i));
        return flags;
    }();
    TFormObjectText* dialog = TextDialog();
    const CDidudControl* control = child->Event.Control();
    const bool aa = TextAntiAliasOption();
    int placeholder = -1;
    {
        const CWaitCursor wait;
        dialog->CheckBoxAA->SetChecked(aa);
        dialog->Memo->SetVisible(true);
        dialog->SetCaption(S(kStrAddText));
        dialog->Memo->Lines()->Clear();
        dialog->UpdateFontList();
        dialog->UpdateColumnCheck();
        // The control's drawing and background colours are the starting text and edge colours;
        // without a control, opaque black and white.
        dialog->textColor = control ? control->Color() : TBpp32{0xFF000000u};
        dialog->edgeColor = control ? control->ColorBG() : TBpp32{0xFFFFFFFFu};
        dialog->SpeedButton->SetEnabled(TFormObjectText::EnabledRecentFont());
        placeholder = layer->VectorAddIndex();
        auto* temp = dynamic_cast<CDidudVector*>(doc->AddVector(layer, placeholder));
        if (!temp) return false;
        temp->prop.aa = aa;
        temp->SetText(S(kStrEditing));
        temp->SetParent(doc);
        temp->UpdateText();
        temp->rect.x = x;
        temp->rect.y = y;
        // Copied last, when text, parent and position are set, so the spare holds the placeholder
        // as it was before the dialog wrote into it.
        dialog->spare.Copy(temp, doc);
    }
    FormResize();
    dialog->UpdateView();
    // Started before ShowModal, which does not return until the dialog closes; changes made in
    // between need the timer for their deferred preview.
    dialog->Timer->SetEnabled(true);
    const bool ok = dialog->ShowModal() == mrOk;

    // The placeholder goes with its flag; the old current object and selection come back.
    list.flags.erase(placeholder);
    list.erase(placeholder);
    // Valid only after the erase: a placeholder at 2 had moved the old object 2 to 3, and now the
    // saved indexes fit again. Both sizes bound the loop.
    for (int i = 0; i < list.count && i < static_cast<int>(oldFlags.size()); ++i) *list.flags.items[i] = oldFlags[static_cast<size_t>(i)];
    // An empty list was saved as -1 and is skipped. The flags' own current index follows only if
    // that object was selected.
    if (oldCurrent >= 0 && oldCurrent < list.count) {
        list.current = oldCurrent;
        if (list.selected(oldCurrent)) list.flags.current = oldCurrent;
    }
    list.select_adjust();
    if (!ok) {
        Refresh(child, layer);
        return false;
    }
    // Asked again on the restored list, so the text lands above the user's selection and not in
    // relation to the placeholder.
    const int index = layer->VectorAddIndex();
    auto* added = dynamic_cast<CDidudVector*>(doc->AddVector(layer, index));
    if (!added) {
        Refresh(child, layer);
        return false;
    }
    child->Undo.PushUndoVectorAdd(layerIndex, index, "Vector (Add Text)");
    added->SetText(dialog->Memo->Text());
    added->SetParent(doc);
    // With replace set, the memo supplies text and name along with the style, so UpdateText has to
    // come after this.
    dialog->SetStyle(added, true);
    added->UpdateText();
    added->rect.x = x;
    added->rect.y = y;
    doc->Edit();
    Refresh(child, layer);
    // Without any font listed there is no name worth remembering, and a blank one would push out a real one.
    const std::u16string font = dialog->ComboBoxFont->Text();
    if (MainForm && !font.empty()) UpdateRecentFont(MainForm->mainConfig.recentFonts, font);
    return true;
}

}  // namespace vuvo
