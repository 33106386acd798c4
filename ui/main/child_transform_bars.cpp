/*
 * Runs a transform of the floating selection from opening its bar to applying or cancelling it.
 * Build must come first, since the other methods use the controls it creates. BeginTransforming
 * starts the transform and shows one bar, AfterRelease keeps its buttons in step with the canvas,
 * and ApplyTransform or CancelTransform hides the bar again. Whether a panel is visible is the
 * shared state: it tells the methods that a transform is open and which filter list counts.
 */
#include "ui/main/child_transform_bars.h"

#include "core/dialog/dialog.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "operations/transform/layer_transform.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/panel.h"
#include "core/text/text_encoding.h"
#include "ui/devtools/debug_log.h"
#include "ui/main/child_form.h"
#include "ui/main/child_rules.h"
#include "ui/main/main_form.h"
#include "view/commands/view_event.h"
#include "view/draw/view_draw.h"
#include "view/floating/floating.h"
#include "view/overlay/view_aux.h"

namespace vuvo {

void CChildTransformBars::Build() {
    PanelTransform = new TPanel(&owner_);
    PanelTransform->SetName(u"PanelTransform");
    PanelTransform->SetParent(&owner_);
    PanelTransform->SetAlign(alBottom);
    PanelTransform->SetHeight(64);
    PanelTransform->SetVisible(false);
    BitBtnOk = new TBitBtn(&owner_);
    BitBtnOk->SetName(u"BitBtnOk");
    BitBtnOk->SetParent(PanelTransform);
    BitBtnOk->SetEnabled(false);
    PanelMesh = new TPanel(&owner_);
    PanelMesh->SetName(u"PanelMesh");
    PanelMesh->SetParent(&owner_);
    PanelMesh->SetAlign(alBottom);
    PanelMesh->SetHeight(64);
    PanelMesh->SetVisible(false);
    BitBtnOk2 = new TBitBtn(&owner_);
    BitBtnOk2->SetName(u"BitBtnOk2");
    BitBtnOk2->SetParent(PanelMesh);
    BitBtnOk2->SetEnabled(false);
    ComboBoxFilter = new TComboBox(&owner_);
    ComboBoxFilter->SetName(u"ComboBoxFilter");
    ComboBoxFilter->SetParent(PanelTransform);
    ComboBoxFilter2 = new TComboBox(&owner_);
    ComboBoxFilter2->SetName(u"ComboBoxFilter2");
    ComboBoxFilter2->SetParent(PanelMesh);
    for (TComboBox* box : {ComboBoxFilter, ComboBoxFilter2}) {
        box->SetStyle(csDropDownList);
        // The position in the list is what gets stored in the configuration and passed on as the
        // sampling value, so the order of these entries matters.
        for (int entry : {35, 36, 37}) box->Items()->Add(owner_.NStr(entry));
        // One handler serves both lists, and the captured box decides which setting is remembered.
        // The view's sampling is updated at once, so the choice does not wait for OK.
        box->OnSelect = [this, box](TObject*) {
            if (MainForm) (box == ComboBoxFilter ? MainForm->mainConfig.TransformFilter : MainForm->mainConfig.MeshFilter) = box->ItemIndex();
            UpdateDrawFilter();
            owner_.FormResize();
        };
    }
    CheckBoxPersp = new TCheckBox(&owner_);
    CheckBoxPersp->SetName(u"CheckBoxPersp");
    CheckBoxPersp->SetParent(PanelTransform);
    CheckBoxPersp->SetCaption(owner_.NStr(31));
    CheckBoxPersp->SetChecked(true);
    CheckBoxLock = new TCheckBox(&owner_);
    CheckBoxLock->SetName(u"CheckBoxLock");
    CheckBoxLock->SetParent(PanelMesh);
    CheckBoxLock->SetCaption(owner_.NStr(40));
    BitBtnOk->OnClick = [this](TObject*) { ApplyTransform(); };
    BitBtnOk2->OnClick = [this](TObject*) { ApplyTransform(); };
    for (TPanel* panel : {PanelTransform, PanelMesh}) {
        // The cancel buttons are kept in a local variable only, as no other method here enables or
        // changes them.
        auto* cancel = new TBitBtn(&owner_);
        cancel->SetName(panel == PanelTransform ? u"BitBtnCancel" : u"BitBtnCancel2");
        cancel->SetParent(panel);
        cancel->SetCaption(owner_.NStr(34));
        cancel->OnClick = [this](TObject*) { CancelTransform(); };
    }
    BitBtnOk->SetCaption(owner_.NStr(33));
    BitBtnOk2->SetCaption(owner_.NStr(33));
    ComboBoxMeshX = new TComboBox(&owner_);
    ComboBoxMeshX->SetName(u"ComboBoxMeshX");
    ComboBoxMeshX->SetParent(PanelMesh);
    ComboBoxMeshY = new TComboBox(&owner_);
    ComboBoxMeshY->SetName(u"ComboBoxMeshY");
    ComboBoxMeshY->SetParent(PanelMesh);
    for (TComboBox* box : {ComboBoxMeshX, ComboBoxMeshY}) {
        box->SetStyle(csDropDownList);
        box->SetDropDownCount(20);
        // Item index i stands for the number i + 1, which the index arithmetic in
        // BeginTransforming and ChildMeshLists relies on.
        for (int i = 1; i <= 12; ++i) box->Items()->Add(utf8_to_unicode(std::to_string(i)));
    }
    for (TComboBox* box : {ComboBoxMeshX, ComboBoxMeshY}) {
        const bool xChosen = box == ComboBoxMeshX;
        box->OnSelect = [this, xChosen](TObject*) {
            int x = ComboBoxMeshX->ItemIndex(), y = ComboBoxMeshY->ItemIndex();
            ChildMeshLists(xChosen, &x, &y);
            // Both lists are written back because ChildMeshLists may have moved the one the user
            // did not touch.
            ComboBoxMeshX->SetItemIndex(x);
            ComboBoxMeshY->SetItemIndex(y);
        };
    }
}

void CChildTransformBars::HookKeys() {
    TWinControl* hooked[4] = {ComboBoxFilter, ComboBoxFilter2, CheckBoxPersp, CheckBoxLock};
    // The array length matches hooks_, so another hooked control needs both enlarged. The two mesh
    // size lists are not hooked.
    for (int i = 0; i < 4; ++i) hooks_[i].Set(&owner_, hooked[i], 7);
}

// No separate flag exists: hiding both panels is what ends the transforming state for callers.
bool CChildTransformBars::Transforming() const { return PanelTransform->Visible() || PanelMesh->Visible(); }

int CChildTransformBars::ShownHeight() const {
    int height = 0;
    if (PanelTransform->Visible()) height += PanelTransform->Height();
    if (PanelMesh->Visible()) height += PanelMesh->Height();
    return height;
}

void CChildTransformBars::AfterRelease() {
    if (PanelTransform->Visible() && owner_.View.floating) BitBtnOk->SetEnabled(owner_.View.floating->TransformEnabled());
    if (PanelMesh->Visible() && owner_.View.floating) {
        BitBtnOk2->SetEnabled(owner_.View.floating->TransformEnabled());
        // The size lists are locked at the first release while the mesh bar is open, whatever
        // TransformEnabled says; BeginTransforming unlocks them for the next mesh.
        ComboBoxMeshX->SetEnabled(false);
        ComboBoxMeshY->SetEnabled(false);
    }
}

void CChildTransformBars::BeginTransforming(int kind) {
    // Without an engine, a floating part or an active layer the call does nothing and no bar
    // opens, so callers can't take an open bar for granted.
    if (!owner_.Engine() || !owner_.View.floating || !owner_.Engine()->ActiveLayer()) return;
    const bool oneBit = owner_.Engine()->ActiveLayer()->type == 0;
    if (kind == 1) {
        owner_.View.floating->BeginTransformMesh();
        PanelMesh->SetVisible(true);
        ComboBoxFilter2->SetEnabled(!oneBit);
        ComboBoxFilter2->SetItemIndex(MainForm ? MainForm->mainConfig.MeshFilter : 1);
        // OK starts disabled because nothing has been changed yet; AfterRelease enables it once
        // the transform has an effect.
        BitBtnOk2->SetEnabled(false);
        ComboBoxMeshX->SetEnabled(true);
        ComboBoxMeshY->SetEnabled(true);
        // The lists show one less than the mesh's own width and height: a MeshWidth of 4 selects
        // index 2, which is the item "3". The values are read after BeginTransformMesh so that
        // they belong to the mesh just begun.
        ComboBoxMeshX->SetItemIndex(owner_.View.floating->MeshWidth() - 2);
        ComboBoxMeshY->SetItemIndex(owner_.View.floating->MeshHeight() - 2);
    } else {
        owner_.View.floating->BeginTransform();
        PanelTransform->SetVisible(true);
        ComboBoxFilter->SetEnabled(!oneBit);
        ComboBoxFilter->SetItemIndex(MainForm ? MainForm->mainConfig.TransformFilter : 1);
        BitBtnOk->SetEnabled(false);
    }
    // This has to follow the panel and list changes above, since it reads the visible bar's
    // selected entry.
    UpdateDrawFilter();
    owner_.FormResize();
}

// With no bar open the view keeps the sampling it last had.
void CChildTransformBars::UpdateDrawFilter() {
    if (!owner_.View.draw) return;
    if (PanelTransform->Visible()) owner_.View.draw->sampling = ComboBoxFilter->ItemIndex();
    if (PanelMesh->Visible()) owner_.View.draw->sampling = ComboBoxFilter2->ItemIndex();
}

void CChildTransformBars::CancelTransform() {
    // The panels go first, so Transforming is already false and ShownHeight already 0 when the
    // window is laid out again below.
    PanelTransform->SetVisible(false);
    PanelMesh->SetVisible(false);
    if (owner_.Engine() && owner_.View.floating) {
        // The floating part is restored while its transform is still open, and only then is the
        // transform ended.
        owner_.View.floating->RestoreFloating(owner_.Engine()->ActiveLayer());
        owner_.View.floating->EndTransform();
    }
    owner_.FormResize();
    if (MainForm) MainForm->FormUpdate(0x23);
}

void CChildTransformBars::ApplyTransform() {
    int sampling = 1;
    // The filter must be read before the panels are hidden, because their visibility picks the
    // list. If neither shows, sampling stays 1.
    if (PanelTransform->Visible()) sampling = ComboBoxFilter->ItemIndex();
    if (PanelMesh->Visible()) sampling = ComboBoxFilter2->ItemIndex();
    PanelTransform->SetVisible(false);
    PanelMesh->SetVisible(false);
    if (FormDebugLog) FormDebugLog->BeginProc();
    // The operation's result flags tell the main window what to refresh; with no floating part
    // there is no operation and the flags are 0. The view keeps ownership of the floating part, as
    // only a raw pointer is handed over.
    const int flags = owner_.View.floating ? EventLayerTransform(owner_.Event.OperationContext(), owner_.View.floating.get(), sampling) : 0;
    if (FormDebugLog) FormDebugLog->EndProc("Transform: ");
    owner_.FormResize();
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
}

// True means the caller may go on, whether the transform was applied, dropped or not open at all.
// An open transform that changed nothing is cancelled without a question.
bool CChildTransformBars::EndTransforming() {
    if (!Transforming() || !owner_.View.floating) return true;
    if (!owner_.View.floating->TransformEnabled()) {
        CancelTransform();
        return true;
    }
    const int answer = ShowDialog(MainForm ? MainForm->Handle() : owner_.Handle(),
                                  MainForm ? MainForm->Str(28) : std::u16string(u"Apply Transform?"),
                                  kDialogInformation, kDialogYesNoCancel);
    if (answer == kAnswerYes) {
        ApplyTransform();
        return true;
    }
    if (answer == kAnswerNo) {
        CancelTransform();
        return true;
    }
    // Cancel leaves the bar and the transform as they were, so the caller must give up what it was
    // about to do.
    return false;
}

void CChildTransformBars::TransformRot(bool right) {
    if (!owner_.View.floating) return;
    double a = 15.0 / 180.0 * 3.14159265358979323846;
    // A mirrored view shows turns reversed, so the sign is flipped to make "right" look right on
    // screen. Turning left in a mirrored view flips it twice and gives +15 degrees again.
    if (owner_.View.info->UseMirror()) a = -a;
    if (!right) a = -a;
    if (owner_.View.floating->TypeFree()) {
        double cx = 0, cy = 0;
        owner_.View.floating->FreeCenter(&cx, &cy);
        owner_.View.floating->FreeRotate(cx, cy, a);
    } else if (owner_.View.floating->TypeRotZoom()) {
        // The step is added to the rotation reached so far, so six presses to one side make 90
        // degrees. OK is refreshed here because a button press brings no canvas release to do it.
        owner_.View.floating->SetTransformRot(owner_.View.floating->TransformRot() + a);
        BitBtnOk->SetEnabled(owner_.View.floating->TransformEnabled());
    }
    owner_.FormResize();
}

}  // namespace vuvo
