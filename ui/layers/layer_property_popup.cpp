// The layer window's property pop-up: the property dialog for the layer at an index, its preview put back
// on Cancel, its result kept with one undo step on OK.
#include "core/text/text_encoding.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/update_flags.h"
#include "platform/clock.h"
#include "platform/ui_services.h"
#include "platform/wait_cursor.h"
#include "toolkit/keys.h"
#include "ui/devtools/debug_log.h"
#include "ui/layers/layer_form.h"
#include "ui/layers/layer_property_form.h"
#include "ui/main/child_form.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"
#include "view/commands/view_event.h"

namespace vuvo {

void TFormLayer::OnProp() {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    const CDidudEngine& doc = *child->Engine();
    PopupProp(doc.layers.count > 0 ? doc.ActiveIndex() : -1);
}

// A text layer is edited in the text dialog, but its layer keeps no text of its own to edit yet: its
// property command stays off rather than doing nothing.
bool TFormLayer::PropertyBuilt() const {
    TMDIChild* child = ActiveDocument();
    const CDidudLayer* active = child ? child->Engine()->ActiveLayer() : nullptr;
    if (active && active->type == kLayerText) return false;
    return Windows().Form(u"FormLayerProperty") != nullptr;
}

void TFormLayer::PopupProp(int index) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    UiServices& ui = CurrentUiServices();
    if (ui.IsKeyDown(vk::Control) || ui.IsKeyDown(vk::Menu)) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = index >= 0 && index < doc.layers.count ? doc.LayerAt(index) : nullptr;
    auto* dialog = dynamic_cast<TFormLayerProperty*>(Windows().Form(u"FormLayerProperty"));
    if (!layer || !dialog) return;
    // Text layers are edited in the text dialog, which is not part of this window.
    if (layer->type == kLayerText) return;
    ClearLayerPreview();

    TLayerPropertyRequest request;
    request.layer = layer;
    request.docWidth = doc.width;
    request.docHeight = doc.height;
    if (MainForm)
        for (int i = 0; i < kLayerNameCandidates; ++i)
            request.names[static_cast<size_t>(i)] = MainForm->mainConfig.layerNames[i];
    request.redraw = [child] { child->FormResize(); };
    request.center = [child](int x, int y) {
        child->View.event->OnCenter(child->Handle(), x, y);
        if (MainForm) MainForm->FormUpdate(RefreshNaviView);
    };
    const int oldKind = layer->halftoneType, oldLines = layer->halftoneLine;
    TLayerPropertyChoice choice;
    // The dialog previews on the layer it was opened for, whichever layer is active, so the step below
    // covers what was previewed.
    dialog->SavedProp = TDidudLayerProp::Of(*layer);
    const bool ok = dialog->Ask(request, &choice);
    const CWaitCursor wait;
    if (!ok) {
        layer->Prop() = dialog->SavedProp;
        layer->OnUpdate();
        child->FormResize();
        // The live edits showed on the list and the panel too.
        UpdateControl();
        UpdateView();
        return;
    }
    child->Undo.PushUndoLayerProp(index, dialog->SavedProp, "Layer Property");
    layer->name = choice.name;
    dialog->ControlToProp(layer->Prop(), layer->TypeFolder());
    if (choice.halftoneLines && (choice.halftoneKind != oldKind || *choice.halftoneLines != oldLines)) {
        const uint64_t t0 = NTick();
        layer->SetHalftone(choice.halftoneKind, *choice.halftoneLines, true);
        layer->UpdateHalftone();
        if (FormDebugLog && FormDebugLog->Visible())
            FormDebugLog->PushString(std::to_string(TickElapsed(t0, NTick())) + " [ms]");
    }
    UpdateControl();
    UpdateView();
    if (MainForm) MainForm->FormUpdate(RefreshChildResize | RefreshObjectResize | RefreshNaviResize);
    if (IRefreshTarget* undo = Windows().Get<IRefreshTarget>(u"FormUndo")) undo->UpdateControl();
    doc.Edit();
}

}  // namespace vuvo
