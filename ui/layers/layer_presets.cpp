// The layer window's eight custom presets (a layer added from one, the active layer stored into one through
// the preset dialog) and its halftone pop-up.
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/update_flags.h"
#include "platform/wait_cursor.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
#include "ui/layers/custom_layer_form.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_halftone_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

// Null when the form is not available or has another type; the caller then does nothing.
TFormCustomLayer* LayerPresetDialog() { return dynamic_cast<TFormCustomLayer*>(Windows().Form(u"FormCustomLayer")); }

}  // namespace

void TFormLayer::AddCustomLayer(int index) {
    TMDIChild* child = ActiveDocument();
    if (index < 0 || index >= kLayerPresetCount || !child) return;
    CDidudEngine& doc = *child->Engine();
    const CustomLayerPreset& p = CustomLayers[static_cast<size_t>(index)];
    int slot = -1;
    CDidudLayer* layer = nullptr;
    // The preset types are 0 for 1-bit, 1 for 8-bit, 2 for 32-bit, 3 for vector and 4 for folder.
    // Any other value leaves layer null, so nothing is added or recorded.
    switch (p.Type) {
        case 0: layer = doc.AddLayer1(&slot, true); break;
        case 1: layer = doc.AddLayer8(&slot, true); break;
        case 2: layer = doc.AddLayer32(&slot, true, false); break;
        case 3: layer = doc.AddLayerVector(&slot, true); break;
        case 4: layer = doc.AddLayerFolder(&slot, true); break;
        default: break;
    }
    if (layer) {
        // An add is recorded after the layer exists, because the step takes the active index as it
        // is after the addition. Property steps elsewhere are pushed before their change.
        child->Undo.PushUndoLayerAdd(doc.layers.count > 0 ? doc.ActiveIndex() : -1, "Layer Add");
        // A negative result means the preset's mode has no layer mode, and the new layer keeps the
        // one it was created with.
        if (const int mode = CustomPresetLayerMode(p.Mode); mode >= 0) layer->mode = mode;
        layer->name = p.Name;
        layer->alpha = p.Alpha;
        layer->draft = p.Draft;
        if (p.Type == 0 || p.Type == 1) layer->color = TBpp32{p.Color};
        // The screen is set as kind 1, dots, whatever kind the stored layer had: the preset takes
        // over only whether there was a screen and its line count.
        if (p.Type == 1 && p.HalftoneEnabled) layer->SetHalftone(1, p.HalftoneLine, true);
        doc.Edit();
    }
    // The windows are refreshed even when no layer was added.
    if (MainForm) MainForm->FormUpdate(RefreshLayerResize | RefreshChildResize | RefreshObjectResize | RefreshNaviResize);
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
}

void TFormLayer::LayerAddCustomCurrentItemClick() {
    TMDIChild* child = ActiveDocument();
    TFormCustomLayer* dialog = LayerPresetDialog();
    const CDidudLayer* layer = child ? child->Engine()->ActiveLayer() : nullptr;
    if (!layer || !dialog) return;
    TCustomLayerRequest request;
    // The dialog gets the current name of every slot along with the active layer's name and
    // description.
    for (int i = 0; i < kLayerPresetCount; ++i) request.names[static_cast<size_t>(i)] = CustomLayers[static_cast<size_t>(i)].Name;
    request.layerName = layer->name;
    request.description = CustomLayerDescription(*layer);
    TCustomLayerChoice choice;
    // Cancel leaves all the presets as they were.
    if (!dialog->Ask(request, &choice)) return;
    CustomLayerPreset p;
    // Type and mode are stored as the preset's own small numbers, not the engine's values;
    // AddCustomLayer reads them back through its switch and CustomPresetLayerMode.
    p.Type = static_cast<uint8_t>(CustomPresetType(layer->type));
    p.Mode = static_cast<uint8_t>(CustomPresetMode(layer->mode));
    p.Name = choice.name;
    p.Alpha = layer->alpha;
    p.Draft = layer->draft;
    p.Color = layer->color.c;
    // Only 8-bit layers carry a screen; for the others the preset keeps its default halftone
    // fields.
    if (layer->type == kLayer8) {
        p.HalftoneEnabled = layer->halftoneType != kHalftoneNone;
        p.HalftoneLine = layer->halftoneLine;
    }
    // The slot is replaced whole, so nothing of its former preset remains.
    CustomLayers[static_cast<size_t>(choice.slot)] = p;
}

void TFormLayer::SpeedButtonAddCustomClick() {
    if (!LayerCommandDocument()) return;
    // The menu items are refilled just before the menu opens, so they follow any preset stored
    // since the last time.
    SetPresetItems(CustomItems);
    const TPoint at = Mouse->CursorPos();
    PopupMenuCustom->Popup(at.x, at.y);
}

}  // namespace vuvo

namespace vuvo {

// Opens the halftone dialog for one layer. The dialog changes that layer while it is open, so this
// method either makes the choice final with an undo step or puts the old screen back.
void TFormLayer::PopupHalftone(int index) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = index >= 0 && index < doc.layers.count ? doc.LayerAt(index) : nullptr;
    auto* dialog = dynamic_cast<TFormLayerHalftone*>(Windows().Form(u"FormLayerHalftone"));
    if (!layer || !dialog) return;
    ClearLayerPreview();
    // The old screen and the undo copy must both be taken before Ask, since the dialog writes its
    // trial values straight to the layer.
    const int oldKind = layer->halftoneType, oldLines = layer->halftoneLine;
    const TDidudLayerProp saved = TDidudLayerProp::Of(*layer);
    THalftoneChoice choice;
    // The dialog previews on the layer it is opened for, whichever layer is active.
    const bool ok = dialog->Ask({layer, oldKind, oldLines}, &choice);
    bool applied = false;
    if (ok) {
        const CWaitCursor wait;
        // The saved copy goes into the step, not the layer's present state, which already holds
        // the trial screen.
        child->Undo.PushUndoLayerProp(index, saved, "Layer Property (Halftone)");
        // The choice is compared with the values from before the dialog, not with the layer, which
        // may already match it. A line text that is not an integer counts as no change.
        if (choice.lines && (choice.kind != oldKind || *choice.lines != oldLines)) {
            // The dialog's trial calls pass false here and leave the 1-bit image alone; the final
            // one passes true, and UpdateHalftone follows.
            layer->SetHalftone(choice.kind, *choice.lines, true);
            layer->UpdateHalftone();
            applied = true;
        }
        UpdateControl();
        UpdateView();
        if (MainForm) MainForm->FormUpdate(RefreshChildResize | RefreshObjectResize | RefreshNaviResize);
        if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
        doc.Edit();
    }
    // Reached after Cancel, but also after OK with an unchanged or unreadable choice. A layer at
    // 60 lines that was tried at 45 and then cancelled goes back to 60 here.
    if (!applied) {
        const CWaitCursor wait;
        layer->SetHalftone(oldKind, oldLines, false);
        if (IRefreshTarget* objects = Windows().Get<IRefreshTarget>(u"FormObject")) objects->FormResize();
    }
}

}  // namespace vuvo
