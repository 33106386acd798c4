// What the canvas shows of the dispatcher's state: the status texts and the cursor, read from the parts, the
// view and the active layer.
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/tool/didud_tool.h"
#include "engine/working/edit_lock.h"
#include "input/event.h"
#include "input/snap/brush_ruler.h"
#include "view/view.h"

namespace vuvo {

namespace {

// The tests run in order: folder and vector are asked before the text type, and whatever matches
// none of them counts as raster.
TCursorLayer CursorLayerOf(const CDidudLayer& layer) {
    if (layer.TypeFolder()) return TCursorLayer::Folder;
    if (layer.TypeVector()) return TCursorLayer::Vector;
    if (layer.type == kLayerText) return TCursorLayer::Text;
    return TCursorLayer::Raster;
}

}  // namespace

// Without a document the answer holds just the key mode and the held keys; the other fields keep
// their defaults. The mode is the current one, not the one latched at a press, so the texts follow
// the keys even during a drag.
THintState CDidudEvent::HintState() const {
    THintState state;
    state.keyMode = static_cast<TKeyMode>(keyMode);
    state.keys = keyState.HeldKeys();
    const CDidudEngine* doc = Engine();
    if (doc == nullptr) return state;
    const int active = doc->ActiveIndex();
    if (const CDidudLayer* layer = doc->ActiveLayer()) {
        state.layerLocked = doc->LayerLocked(active);
        state.vectorLayer = layer->TypeVector();
        state.layerMaterials = layer->materials != nullptr;
    }
    // With no view, or a view without its info, the view counts as unturned.
    state.viewTurned = view_ != nullptr && view_->info != nullptr && view_->info->UseRM();
    if (doc->system != nullptr) state.dragZoomDir = doc->system->dragZoomSense;
    if (doc->align != nullptr) {
        state.rulerSetup = doc->align->editing;
        state.ruler = doc->align->Brush();
    }
    return state;
}

TCursorState CDidudEvent::CursorState() const {
    TCursorState state;
    // While a drag runs, the mode of its press counts: letting go of Space during a hand drag
    // keeps KeyHand here, and the current mode returns once drag is None.
    state.keyMode = static_cast<TKeyMode>(mouse.drag != TDragKind::None ? mouse.latchedMode : keyMode);
    state.keys = keyState.HeldKeys();
    state.handMode = static_cast<THandMode>(mouse.HandMode());
    state.stampPicked = mouse.stampPicked;
    const CDidudEngine* doc = Engine();
    if (doc == nullptr) return state;
    // An edit lock shows as busy too, even when the document itself is not.
    state.busy = doc->busy || EventLocked();
    if (doc->align != nullptr && tool_ != nullptr) {
        state.rulerSetup = doc->align->editing;
        state.brushRuler = BrushRulerApplies(*tool_, *doc->align);
    }
    const int active = doc->ActiveIndex();
    if (const CDidudLayer* layer = doc->ActiveLayer()) {
        state.layer = CursorLayerOf(*layer);
        state.layerLocked = doc->LayerLocked(active);
        state.layerHidden = !doc->LayerVisible(active);
        state.layerMaterials = layer->materials != nullptr;
        state.layerGroup = layer->TypeFolder();
    } else {
        // Set explicitly, so that a missing active layer is told apart from a raster one.
        state.layer = TCursorLayer::None;
    }
    return state;
}

TToolCursor CDidudEvent::Cursor() const {
    // Both are dereferenced below, so either one missing gives the default cursor.
    if (tool_ == nullptr || control_ == nullptr) return CurDefault;
    return DidudCursor(*tool_, *control_, CursorState());
}

void CDidudEvent::SetCaptionDefault() {
    if (tool_ == nullptr || control_ == nullptr) return;
    caption.SetCaptionDefault(*tool_, *control_, HintState());
}

}  // namespace vuvo
