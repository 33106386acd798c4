// The layer window's commands: adding layers of each kind, importing files as layers, deleting the active
// layer, and the opacity, blend mode, flags, mask and colour commands of its top panel and menus.
#include <cmath>

#include "core/dialog/dialog.h"
#include "core/files/file_name.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/tool/didud_control.h"
#include "engine/update_flags.h"
#include "fileformats/pmp/pmp_document.h"
#include "operations/stack/layer_stack_ops.h"
#include "platform/wait_cursor.h"
#include "toolkit/checkbox.h"
#include "toolkit/combobox.h"
#include "toolkit/dialogs.h"
#include "toolkit/label.h"
#include "ui/languages/message_tables.h"
#include "ui/languages/own_texts.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/child_form.h"
#include "ui/main/files/open_project.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

constexpr uint32_t kLayerStackFlags = RefreshLayerResize | RefreshChildResize | RefreshObjectResize | RefreshNaviResize;

void LayerCommandsUndoBar() {
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

void LayerCommandsUpdate(uint32_t flags) {
    if (MainForm) MainForm->FormUpdate(flags);
}

}  // namespace

// ---- Adding, importing, removing ----

void TFormLayer::AddLayer(int kind) {
    // The change itself is left to EventLayerAdd. Afterwards the layer, document, object and
    // navigator windows are refreshed through the main form, and the undo window separately, since
    // it is not reached by these flags.
    TMDIChild* child = LayerCommandDocument();
    if (!child) return;
    EventLayerAdd(child->Event.OperationContext(), kind, &child->View);
    LayerCommandsUpdate(kLayerStackFlags);
    LayerCommandsUndoBar();
}

// The extension is lower-cased first, so "A.PMP" is imported natively like "a.pmp". Files with
// other extensions go to the document window's own AddLayerFile.
void TFormLayer::AddLayerFile(const std::u16string& path) {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()) return;
    std::u16string ext = GetFileExt(path);
    ToLower(ext);
    if (ext == u".pmp") {
        ImportNative(*child, path);
    } else {
        child->AddLayerFile(path);
    }
}

// Appends the layers of a native file to the open document. The reader writes straight into the
// document, so the undo step has to be pushed before it runs: that step is also what a failed read
// is rolled back with.
void TFormLayer::ImportNative(TMDIChild& child, const std::u16string& path) {
    CDidudEngine& doc = *child.Engine();
    CPMIOpenInfo info;
    info.importLayers = true;
    bool ok = false;
    {
        // The wait cursor lives for this block alone, so it is gone before the failure dialog
        // opens.
        const CWaitCursor wait;
        child.Undo.PushUndoCore(doc, "Import Layers");
        ok = OpenPMPProject(&doc, path, MainForm && MainForm->files ? &MainForm->files->Fonts() : nullptr, &info, nullptr);
        // Nothing half-imported stays: the document goes back to the step's state, and the step goes.
        if (!ok && child.Undo.PopUndo(doc)) child.Undo.DropRedo();
    }
    // Runs after a failure too, because the rollback has also rewritten the document.
    if (MainForm) MainForm->RefreshAll();
    LayerCommandsUndoBar();
    if (!ok) {
        // The warning holds the general text, a blank line and the path; the reader's own message
        // follows on a new line when there is one.
        std::u16string text = OwnStr(kOwnLayerImportFailed) + u"\n\n" + path;
        if (!info.message.empty()) {
            text += u'\n';
            text += utf8_to_unicode(info.message);
        }
        ShowDialog(Handle(), text, kDialogWarning, kDialogOk);
    }
}

void TFormLayer::LayerAddFileItemClick() {
    TOpenPictureDialog dialog(this);
    dialog.SetFilter(u"pimola+ (*.pmp)|*.pmp");
    if (dialog.Execute()) AddLayerFile(dialog.FileName());
}

void TFormLayer::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) {
        // Without a document the paths are let go.
        if (!ActiveDocument()) return;
        // Each dropped path is handled on its own, so three native files make three undo steps,
        // and one that fails does not stop the rest.
        for (const UnicodeString& path : DragQueryFiles(message)) AddLayerFile(path);
        return;
    }
    TToolWindow::Dispatch(message);
}

// With ask false the layer goes without a question. CanRemoveLayer is tested before the dialog, so
// the user is not asked about a removal that would then be refused.
void TFormLayer::RemoveLayer(bool ask) {
    TMDIChild* child = LayerCommandDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    if (!doc.CanRemoveLayer()) return;
    if (ask) {
        const CDidudLayer* layer = doc.ActiveLayer();
        const std::u16string text = LayerStr(7) + u"\n\n" + (layer ? layer->name : std::u16string());
        if (ShowDialog(Handle(), text, kDialogInformation, kDialogOkCancel) != kAnswerOk) return;
    }
    EventLayerRemove(child->Event.OperationContext());
    LayerCommandsUpdate(kLayerStackFlags);
    LayerCommandsUndoBar();
}

// ---- Opacity and blend mode ----

void TFormLayer::PushProp(TMDIChild& child, int index, const char* label) {
    // Records the layer's properties as they are now, so callers must call this before they change
    // anything. An empty stack is recorded as index -1, and a missing layer as default properties.
    CDidudEngine& doc = *child.Engine();
    const CDidudLayer* layer = doc.LayerAt(index);
    child.Undo.PushUndoLayerProp(doc.layers.count > 0 ? index : -1, layer ? TDidudLayerProp::Of(*layer) : TDidudLayerProp{},
                                 label);
}

// The move handler is run at once, so a plain click already moves the slider and its label without
// waiting for a drag.
void TFormLayer::PaintBoxAlphaMouseDown(int x, int y) {
    if (!ActiveDocument()) return;
    AlphaTrackBar.OnMouseDown(x, y);
    PaintBoxAlphaMouseMove(x, y);
}

// A drag updates the slider and the percentage label and leaves the layer alone. The opacity is
// written on release, so a whole drag costs one undo step.
void TFormLayer::PaintBoxAlphaMouseMove(int x, int y) {
    AlphaTrackBar.OnMouseMove(x, y);
    if (!AlphaTrackBar.dragging) return;
    ShowAlpha();
    LabelAlphaValue->SetCaption(utf8_to_unicode(Per(static_cast<int>(AlphaTrackBar.Pos(0)))));
}

void TFormLayer::PaintBoxAlphaMouseUp(int x, int y) {
    TMDIChild* child = ActiveDocument();
    // The new opacity is taken before OnMouseUp is called below, while the track bar still reports
    // the drag and its position.
    if (AlphaTrackBar.dragging && child && child->Engine()->ActiveLayer()) {
        const CWaitCursor wait;
        CDidudEngine& doc = *child->Engine();
        const double v = AlphaTrackBar.Pos(0);
        PushProp(*child, doc.ActiveIndex(), "Layer Property (Opacity)");
        // The fraction is dropped and the result held to the byte's range: 127.9 becomes 127, and
        // 300 would become 255.
        doc.ActiveLayer()->alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
        child->View.AddDirty();
        child->UpdateViewDirty();
        doc.Edit();
        UpdateView();
        LayerCommandsUpdate(RefreshNaviResize);
        LayerCommandsUndoBar();
    }
    AlphaTrackBar.OnMouseUp(x, y);
    ShowAlpha();
}

void TFormLayer::ComboBoxModeSelect() {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()->ActiveLayer()) return;
    const CWaitCursor wait;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer& layer = *doc.ActiveLayer();
    PushProp(*child, doc.ActiveIndex(), "Layer Property (Blend)");
    // The mapping from row to mode is told whether the layer is a folder, so a row index must not
    // be used as a mode value directly.
    layer.mode = Index2LayerMode(ComboBoxMode->ItemIndex(), layer.TypeFolder());
    child->View.AddDirty();
    child->UpdateViewDirty();
    doc.Edit();
    LayerCommandsUpdate(RefreshNaviResize);
    UpdateView();
    LayerCommandsUndoBar();
}

// ---- Flags ----

void TFormLayer::CheckBoxProtectClick() {
    // While updating_ is set a click is ignored, so filling the panel does not write back to the
    // layer or mark the document as edited.
    if (updating_) return;
    TMDIChild* child = ActiveDocument();
    CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
    if (!layer) return;
    layer->protectAlpha = CheckBoxProtect->Checked();
    // Kept with the document: closing must not lose it.
    child->Engine()->Edit();
}

// With fromBox true the box has already changed and its state is copied to the layer. With false
// the command came from elsewhere, so the box is flipped first and the copying follows from that.
// A disabled box blocks both ways.
void TFormLayer::OnProtectAlpha(bool fromBox) {
    if (!ActiveDocument() || !CheckBoxProtect->Enabled()) return;
    if (!fromBox) {
        CheckBoxProtect->SetChecked(!CheckBoxProtect->Checked());
        return;  // the box's own handler copies it
    }
    CheckBoxProtectClick();
}

// Copies the box into the layer and marks the document edited, as for alpha protection, but also
// updates the window's view. No undo step is recorded for the lock.
void TFormLayer::CheckBoxLockClick() {
    if (updating_) return;
    TMDIChild* child = ActiveDocument();
    CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
    if (!layer) return;
    layer->locked = CheckBoxLock->Checked();
    child->Engine()->Edit();
    UpdateView();
}

// Works like OnProtectAlpha: the box holds the state, and a call from outside it flips the box
// instead of writing to the layer.
void TFormLayer::OnLock(bool fromBox) {
    if (!ActiveDocument() || !CheckBoxLock->Enabled()) return;
    if (!fromBox) {
        CheckBoxLock->SetChecked(!CheckBoxLock->Checked());
        return;
    }
    CheckBoxLockClick();
}

// The argument is ignored because the new value comes from the layer itself: each call inverts the
// clipping flag, whoever made it.
void TFormLayer::OnClipping(bool) {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()->ActiveLayer()) return;
    const CWaitCursor wait;
    CDidudEngine& doc = *child->Engine();
    PushProp(*child, doc.ActiveIndex(), "Clipping");
    doc.ActiveLayer()->clipping = !doc.ActiveLayer()->clipping;
    child->View.AddDirty();
    doc.Edit();
    LayerCommandsUpdate(RefreshChildView | RefreshNaviResize | RefreshLayerView);
    LayerCommandsUndoBar();
}

// LayerMaskSwitch works out the next state from the current masking flag, its type and the
// requested kind. Both fields are then written together, after the old pair has gone into the undo
// step, and UpdateControl brings the panel in line.
void TFormLayer::SwitchMask(bool stencil) {
    TMDIChild* child = ActiveDocument();
    if (!child || !child->Engine()->ActiveLayer()) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer& layer = *doc.ActiveLayer();
    PushProp(*child, doc.ActiveIndex(), "Mask");
    const TLayerMaskState next = LayerMaskSwitch({layer.masking, layer.maskingType}, stencil);
    layer.masking = next.masking;
    layer.maskingType = next.type;
    UpdateControl();
    child->View.AddDirty();
    doc.Edit();
    LayerCommandsUpdate(RefreshChildView | RefreshNaviResize);
    LayerCommandsUndoBar();
}

// ---- Layer colour and foreground colour ----

void TFormLayer::SetLayerFromFore(TMDIChild& child, int index) {
    CDidudEngine& doc = *child.Engine();
    CDidudLayer* layer = doc.LayerAt(index);
    // Rejects a negative index, one past the end and an empty slot, as well as a missing main form
    // or tool control, before an undo step is pushed. A refused call therefore leaves no empty
    // step behind.
    if (index < 0 || index >= doc.layers.count || !layer || !MainForm || !MainForm->DidudControl) return;
    PushProp(child, index, "LayerColor");
    layer->color = MainForm->DidudControl->Color();
    doc.Edit();
    LayerCommandsUpdate(RefreshChildResize | RefreshNaviResize | RefreshLayerView);
    LayerCommandsUndoBar();
}

// The foreground colour belongs to the tool control and not to the document, so there is no undo
// step and no Edit call. The colour window, if present, is told through OnSpoit.
void TFormLayer::SetForeFromLayer(const CDidudLayer& layer) {
    if (!MainForm || !MainForm->DidudControl) return;
    MainForm->DidudControl->SetColor(layer.color);
    if (IRefreshTarget* colour = Windows().Get<IRefreshTarget>(u"FormColor")) colour->OnSpoit();
}

// This command and OnLayer2Fore act on the active layer; the two popup commands further down act
// on the layer of the list's current row, which may be a different one.
void TFormLayer::OnFore2Layer() {
    if (TMDIChild* child = ActiveDocument()) SetLayerFromFore(*child, child->Engine()->ActiveIndex());
}

void TFormLayer::OnLayer2Fore() {
    TMDIChild* child = ActiveDocument();
    if (const CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr) SetForeFromLayer(*layer);
}

// Turns the list's current row into an index in the document's layer stack. The result is -1
// without a document, list or row, or when the index has no layer behind it. Callers rely on this:
// a result of 0 or more means LayerAt gives a layer, so they use it without a null test.
int TFormLayer::RowLayerIndex() const {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerView) return -1;
    const int pos = LayerView->CurrentPos(&child->View);
    if (pos == -1) return -1;
    const int index = LayerView->AbsIndex(&child->View, pos);
    return index >= 0 && index < child->Engine()->layers.count && child->Engine()->LayerAt(index) ? index : -1;
}

void TFormLayer::PopupFore2LayerClick() {
    TMDIChild* child = ActiveDocument();
    const int index = RowLayerIndex();
    if (child && index >= 0) SetLayerFromFore(*child, index);
}

// Reads the colour of the row's layer without making that layer active.
void TFormLayer::PopupLayer2ForeClick() {
    TMDIChild* child = ActiveDocument();
    const int index = RowLayerIndex();
    if (child && index >= 0) SetForeFromLayer(*child->Engine()->LayerAt(index));
}

}  // namespace vuvo
