// The layer window's conversions: the Convert menu (to 1, 8 and 32 bits, fixing a halftone, opaque, line
// art) and Rasterize. Each conversion asks first and records one undo step.
#include "core/dialog/dialog.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/settings/progress_glue.h"
#include "engine/text/engine_strings.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/update_flags.h"
#include "operations/stack/layer_stack_ops.h"
#include "platform/wait_cursor.h"
#include "toolkit/menu.h"
#include "ui/languages/message_tables.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_rules.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/view_engine_services.h"

namespace vuvo {

namespace {

// Row numbers in the table LayerStr reads, so they must follow that table's order and not the
// order of the menu.
enum : int {
    kConvertTo1Question = 0,
    kConvertTo8Question = 1,
    kConvertApplyColourQuestion = 2,
    kConvertTo32Question = 3,
    kConvertOpaqueQuestion = 4,
    kConvertLineartQuestion = 5,
    kConvertHalftoneQuestion = 6,
};

// The question with the active layer's name for "%0", owned by the document window; true on OK.
bool LayerConvertAsk(TMDIChild& child, int question) {
    // The name has to be set with SParam before SReplace puts it into the text. Without an active
    // layer an empty name is used.
    const CDidudLayer* layer = child.Engine()->ActiveLayer();
    SParam(0, layer ? layer->name : std::u16string());
    std::u16string text = LayerStr(question);
    SReplace(text);
    return ShowDialog(child.Handle(), text, kDialogInformation, kDialogOkCancel) == kAnswerOk;
}

void LayerConvertRefreshAll() {
    if (MainForm) MainForm->RefreshAll();
}

}  // namespace

// Decides which conversions the active layer can take. Without a document, during a
// transformation, without an active layer or with a locked one, every flag stays false. A layer is
// not offered its own depth: an 8-bit layer gets 1 and 32 bits, plus the halftone fix if it has a
// halftone. A text layer gets 32 bits alone, and types not listed get nothing.
TLayerConvertState LayerConvertState(const CDidudEngine* doc, bool transforming) {
    TLayerConvertState s;
    const CDidudLayer* layer = doc && !transforming ? doc->ActiveLayer() : nullptr;
    if (!layer || layer->locked) return s;
    switch (layer->type) {
        case kLayer1: s.to8 = s.to32 = true; break;
        case kLayer8:
            s.to1 = s.to32 = true;
            s.halftone = layer->halftoneType != kHalftoneNone;
            break;
        case kLayer32: s.to1 = s.to8 = s.opaque = s.lineart = true; break;
        case kLayerText: s.to32 = true; break;
        default: break;
    }
    return s;
}

// Sets the menu from a state computed once. With no document the state is all false, so every item
// that is found is disabled.
void TFormLayer::ConvertItemClick() {
    TMDIChild* child = LayerCommandDocument();
    const TLayerConvertState s = LayerConvertState(child ? child->Engine() : nullptr, false);
    const std::pair<const char16_t*, bool> items[] = {
        {u"Convert1bppItem", s.to1},        {u"Convert8bppItem", s.to8},   {u"Convert32bppItem", s.to32},
        {u"ConvertHalftoneItem", s.halftone}, {u"ConvertAlphaItem", s.opaque}, {u"ConvertBrightItem", s.lineart},
    };
    for (const auto& [name, enabled] : items) {
        // Items are looked up by component name; one that is missing, or is not a menu item, is
        // passed over.
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(enabled);
    }
}

// The undo step is left to the event call here and in the 8- and 32-bit commands, while
// FixHalftone and ConvertPixels push their own.
void TFormLayer::Convert1bppItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerConvertAsk(*child, kConvertTo1Question) || !ActiveDocument()) return;
    EventLayerConvert1(child->Event.OperationContext());
    UpdateControl();
    LayerConvertRefreshAll();
}

void TFormLayer::Convert8bppItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerConvertAsk(*child, kConvertTo8Question) || !ActiveDocument()) return;
    const CDidudLayer* layer = child->Engine()->ActiveLayer();
    bool applyColour = false;
    // The second question concerns the layer's own colour, so it is asked just for a 1-bit layer
    // whose colour is not 0xFF000000. In other cases applyColour stays false.
    if (layer && layer->type == kLayer1 && layer->color.c != 0xFF000000u) {
        // Any answer except No applies the colour.
        applyColour = ShowDialog(child->Handle(), LayerStr(kConvertApplyColourQuestion), kDialogInformation,
                                 kDialogYesNo) != kAnswerNo;
    }
    EventLayerConvert8(child->Event.OperationContext(), applyColour);
    UpdateControl();
    LayerConvertRefreshAll();
}

void TFormLayer::Convert32bppItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerConvertAsk(*child, kConvertTo32Question) || !ActiveDocument()) return;
    EventLayerConvert32(child->Event.OperationContext());
    UpdateControl();
    LayerConvertRefreshAll();
}

// Does the work without asking; the question is in ConvertHalftoneItemClick, so other callers must
// ask for themselves if they need to.
void TFormLayer::FixHalftone() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    const CWaitCursor wait;
    CDidudEngine& doc = *child->Engine();
    BeforeProgress(doc, false);
    // The whole layer is saved, and before the engine call, because the conversion rewrites its
    // pixels. The index is -1 when the stack is empty.
    child->Undo.PushUndoLayer(doc.ActiveLayer(), doc.layers.count > 0 ? doc.ActiveIndex() : -1, "Layer (fix)");
    doc.ConvertFixHalftone(DidudCallback());
    AfterProgress();
    UpdateControl();
}

void TFormLayer::ConvertHalftoneItemClick() {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerConvertAsk(*child, kConvertHalftoneQuestion)) return;
    FixHalftone();
    LayerConvertRefreshAll();
}

// Serves both the opaque and the line art command, which differ in their question, undo label and
// engine call. The order around that call matters: progress is opened, the layer saved, the pixels
// changed, and the progress closed.
void TFormLayer::ConvertPixels(bool lineart) {
    TMDIChild* child = ActiveDocument();
    if (!child || !LayerConvertAsk(*child, lineart ? kConvertLineartQuestion : kConvertOpaqueQuestion)) return;
    {
        const CWaitCursor wait;
        CDidudEngine& doc = *child->Engine();
        BeforeProgress(doc, false);
        child->Undo.PushUndoLayer(doc.ActiveLayer(), doc.layers.count > 0 ? doc.ActiveIndex() : -1,
                                  lineart ? "Layer (Lineart)" : "Layer (Opaque)");
        if (lineart) {
            // Line art is drawn in the current foreground colour, with 0xFF000000 standing in when
            // there is no main form or tool control.
            const TBpp32 colour = MainForm && MainForm->DidudControl ? MainForm->DidudControl->Color() : TBpp32{0xFF000000u};
            doc.ConvertLayerBright(colour, DidudCallback());
        } else {
            doc.ConvertLayerDisableAlpha(DidudCallback());
        }
        AfterProgress();
    }
    LayerConvertRefreshAll();
}

// Draws a vector layer or a folder into a new 32-bit layer and keeps the source. For other layers
// nothing is added, and the method ends without an undo step or refresh.
void TFormLayer::OnRasterize() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* source = doc.ActiveLayer();
    if (!source) return;
    CImageTile32 image;
    CDidudLayer* added = nullptr;
    int index = -1;
    {
        const CWaitCursor wait;
        if (source->TypeVector()) {
            image.Resize(doc.width, doc.height);
            // The picture is drawn into a separate image before the layer is added, so the source
            // pointer is not needed once the stack has changed.
            source->RenderObjects(&image, nullptr);
            added = doc.AddLayer32(&index, true, false);
        } else if (source->TypeFolder() && doc.Raster()) {
            // Saved before the stack changes. The new layer gets the folder's own parent, which
            // places it beside the folder and not inside it.
            const int32_t parent = source->parentId;
            doc.Raster()->RasterizeFolder(&image, source);
            added = doc.AddLayer32(&index, false, false);
            if (added) added->parentId = parent;
        }
    }
    // Covers both a source that cannot be rasterized and a layer that could not be added.
    if (!added) return;
    // Unlike the steps that save a layer before changing it, this one records an addition, so it
    // comes after the layer exists and reads the active index as it is then.
    child->Undo.PushUndoLayerAdd(doc.layers.count > 0 ? doc.ActiveIndex() : -1, "Layer (Rasterize)");
    added->image32.Copy(image);
    CViewEngineServices marks(&child->View);
    CDidudAfter::LayerEdit(&marks, doc, added);
    if (MainForm) MainForm->FormUpdate(RefreshLayerResize | RefreshChildResize | RefreshObjectResize | RefreshNaviResize);
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

}  // namespace vuvo
