// The layer window's edits of the active layer as a whole: merging, duplicating, flips and turns, scaling
// to a new size, growing and shrinking the painted area and homogenizing, and the state of the Edit menu.
#include "core/dialog/dialog.h"
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer.h"
#include "engine/settings/progress_glue.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/update_flags.h"
#include "operations/layer_grow/layer_grow.h"
#include "operations/mirror/layer_mirror.h"
#include "operations/stack/layer_stack_ops.h"
#include "platform/wait_cursor.h"
#include "toolkit/menu.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_rotate.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/view_engine_services.h"

namespace vuvo {

namespace {

// The first set is for edits such as merging and duplicating and also refreshes the object window.
// The second is for scaling, which keeps the same layers and asks for a layer view refresh instead
// of a layer resize.
constexpr uint32_t kLayerEditStackFlags = RefreshLayerResize | RefreshChildResize | RefreshObjectResize | RefreshNaviResize;
constexpr uint32_t kLayerEditSizeFlags = RefreshChildResize | RefreshNaviResize | RefreshLayerView;
enum : TDidudString { kStrScaleLayer = 8, kStrExpandArea = 35, kStrContractArea = 36, kStrProceedExpand = 37 };

void LayerEditsAfter(uint32_t flags) {
    if (MainForm) MainForm->FormUpdate(flags);
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

// Null when the window does not exist or is of another type. The menu state and the command both
// use this test, so the item is enabled just when the dialog can be opened.
TFormHomo* LayerEditsHomoDialog() { return dynamic_cast<TFormHomo*>(Windows().Form(u"FormHomo")); }

}  // namespace

// An item is enabled when the layer allows the edit and, where the command has to ask something,
// its dialog is also present. The state comes from LayerEditState, which is given null when there
// is no document.
void TFormLayer::EditItemClick() {
    TMDIChild* child = LayerCommandDocument();
    const TLayerEditState s = LayerEditState(child ? child->Engine() : nullptr, false);
    const bool rotateDialog = Windows().Get<IRotateDialog>() != nullptr;
    const std::pair<const char16_t*, bool> items[] = {
        {u"EditMergeItem", s.merge},
        {u"EditMergeFolderItem", s.mergeFolder},
        {u"EditStretchItem", s.stretch && Windows().Get<ICanvasResoDialog>() != nullptr},
        {u"EditRotateItem", s.rotate},
        {u"EditRotateMirrorItem", s.flips},
        {u"EditRotateUpsideItem", s.flips},
        {u"EditRotateRightItem", s.turns},
        {u"EditRotateLeftItem", s.turns},
        {u"EditRotate180Item", s.turns},
        // The free angle is asked in the rotation dialog.
        {u"EditRotateRadItem", s.turns && rotateDialog},
        {u"EditExpandItem", s.expand && Windows().Get<ISelectExtendDialog>() != nullptr},
        {u"EditContractItem", s.expand && Windows().Get<ISelectExtendDialog>() != nullptr},
        {u"EditHomogenItem", s.homogenize && LayerEditsHomoDialog() != nullptr},
        {u"EditFore2LayerItem", s.colours},
        {u"EditLayer2ForeItem", s.colours},
    };
    for (const auto& [name, enabled] : items) {
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(enabled);
    }
    // This item is a view setting and not an edit, so it gets a check mark and its enabled state
    // is left alone.
    if (auto* detail = dynamic_cast<TMenuItem*>(FindComponent(u"EtcDetailViewItem"))) {
        detail->SetChecked(LayerView && LayerView->detailView);
    }
}

void TFormLayer::OnMergeDown() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    EventLayerMergeDown(child->Event.OperationContext());
    LayerEditsAfter(kLayerEditStackFlags);
}

void TFormLayer::OnMergeFolder() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    EventLayerMergeFolder(child->Event.OperationContext());
    LayerEditsAfter(kLayerEditStackFlags);
}

void TFormLayer::OnDuplicate() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    EventLayerDuplicate(child->Event.OperationContext());
    LayerEditsAfter(kLayerEditStackFlags);
}

// The flip events return the refresh flags they need, and these are passed on instead of a fixed
// set.
void TFormLayer::FlipLayer(bool vertical) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    int bits = 0;
    {
        const CWaitCursor wait;
        const COperationContext context = child->Event.OperationContext();
        bits = vertical ? EventLayerUpsideDown(context) : EventLayerMirror(context);
    }
    LayerEditsAfter(static_cast<uint32_t>(bits));
}

// A negative direction stands for the free angle, which RotateLayerRad handles; zero and above are
// passed to RotateLayer as they are.
void TFormLayer::TurnLayer(int direction) {
    if (!ActiveDocument()) return;
    if (direction < 0) {
        RotateLayerRad();
    } else {
        RotateLayer(direction);
    }
}

// Scales the active layer to a size asked in the resolution dialog. Every way out, whether by
// cancelling, refusing the enlargement or keeping the size, lies before BeforeProgress and the
// undo step, so an abandoned call leaves no trace.
void TFormLayer::EditStretchItemClick() {
    TMDIChild* child = ActiveDocument();
    ICanvasResoDialog* dialog = Windows().Get<ICanvasResoDialog>();
    if (!child || !dialog) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = doc.ActiveLayer();
    if (!layer) return;
    const int w = layer->Width(), h = layer->Height();
    // A layer that holds no size has nothing to scale by.
    if (w <= 0 || h <= 0) return;
    TCanvasRequest request;
    request.caption = S(kStrScaleLayer);
    request.engine = &doc;
    request.width = w;
    request.height = h;
    request.dpi = doc.dpi;
    // The document's resolution is there for converting units; scaling one layer must not change
    // it.
    request.dpiEditable = false;
    TResampleChoice choice;
    if (!dialog->Ask(request, &choice)) return;
    int W = 0, H = 0;
    LayerStretchSize(choice.width, choice.height, &W, &H);
    // Areas are compared, not sides: from 100 x 100, a size of 200 x 50 passes without a question,
    // while 200 x 60 asks. The 64-bit product is needed because 50000 x 50000 is 2,500,000,000,
    // more than a 32-bit int can hold.
    if (int64_t{W} * H > int64_t{w} * h) {
        const std::u16string text = S(kStrProceedExpand) + u"\n\n" + utf8_to_unicode(std::to_string(W)) + u" px * " +
                                    utf8_to_unicode(std::to_string(H)) + u" px";
        if (ShowDialog(child->Handle(), text, kDialogInformation, kDialogOkCancel) != kAnswerOk) return;
    }
    // An unchanged size ends here without an undo step.
    if (W == w && H == h) return;
    BeforeProgress(doc, false);
    child->Undo.PushUndoLayer(layer, doc.layers.count > 0 ? doc.ActiveIndex() : -1, "Layer (Resize)");
    // The factors are ratios of the rounded whole-pixel size to the old one, so 300 to 450 gives
    // 1.5. The cast keeps the division from being an integer one, which would give 1.
    LayerResample(layer, static_cast<double>(W) / w, static_cast<double>(H) / h, false, DidudCallback());
    CViewEngineServices marks(&child->View);
    CDidudAfter::LayerEdit(&marks, doc, layer);
    LayerEditsAfter(kLayerEditSizeFlags);
    AfterProgress();
}

// Growing and shrinking share one dialog and one request, and shrink picks the caption and the
// event. A cancelled dialog returns before BeforeProgress, so the progress window is not opened
// without its matching AfterProgress.
void TFormLayer::GrowLayer(bool shrink) {
    TMDIChild* child = ActiveDocument();
    ISelectExtendDialog* dialog = Windows().Get<ISelectExtendDialog>();
    if (!child || !dialog) return;
    TSelectRequest request;
    request.caption = S(shrink ? kStrContractArea : kStrExpandArea);
    request.dpi = child->Engine()->dpi;
    request.roundEnabled = true;
    TSelectExtendChoice choice;
    if (!dialog->Ask(request, &choice)) return;
    // The progress window's own flag, as every other command passes it; the round corners are the grow's.
    BeforeProgress(*child->Engine(), false);
    const COperationContext context = child->Event.OperationContext();
    if (shrink) {
        EventLayerShrink(context, choice.pixels, choice.round, DidudCallback());
    } else {
        EventLayerExtend(context, choice.pixels, choice.round, DidudCallback());
    }
    LayerEditsAfter(kLayerEditStackFlags);
    AfterProgress();
}

void TFormLayer::EditHomogenItemClick() {
    TMDIChild* child = ActiveDocument();
    TFormHomo* dialog = LayerEditsHomoDialog();
    if (!child || !dialog) return;
    int value = 255;
    // The dialog gets the current foreground colour, or 0xFF000000 without a main form or tool
    // control.
    const TBpp32 fore = MainForm && MainForm->DidudControl ? MainForm->DidudControl->Color() : TBpp32{0xFF000000u};
    if (!dialog->Ask(fore, &value)) return;
    BeforeProgress(*child->Engine(), false);
    // The clamp comes before the narrowing cast: 300 becomes 255, where the cast alone would wrap
    // it to 44.
    EventLayerHomogen(child->Event.OperationContext(), static_cast<uint8_t>(std::clamp(value, 0, 255)), DidudCallback());
    child->FormResize();
    AfterProgress();
}

}  // namespace vuvo
