/*
 * Turns the whole canvas by a code, or the active layer by a fixed turn or a free angle. The
 * canvas path leaves the work to EventRotate and passes the flags it answers to the main window.
 * The layer paths share one sequence: RotateTurnableLayer picks the layer, progress starts, the
 * layer is pushed for undo, the pixels are turned and RotateLayerClose finishes. That last call
 * also ends the progress, so a layer path that has begun it must not return earlier.
 */
#include "ui/main/document/document_rotate.h"

#include <algorithm>

#include "core/blit/blt_info.h"
#include "core/geometry/rect.h"
#include "core/image/image8.h"
#include "engine/document/engine.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer_kind.h"
#include "engine/settings/progress_glue.h"
#include "engine/undo/after.h"
#include "operations/mirror/canvas_commands.h"
#include "tiles/tile/tile_blit.h"
#include "ui/main/child_form.h"
#include "ui/main/document/document_common.h"
#include "ui/main/main_form.h"
#include "ui/main/windows.h"

namespace vuvo {

namespace {

constexpr const char* kRotateLayerLabel = "Layer (Rotate)";

// The layer a layer turn may change: an unlocked bitmap layer. Other kinds would only get an undo step
// that changes nothing.
CDidudLayer* RotateTurnableLayer(CDidudEngine& doc) {
    CDidudLayer* layer = doc.ActiveLayer();
    if (!layer || !layer->TypeBitmap() || layer->locked) return nullptr;
    return layer;
}

// The closing steps of every layer turn.
void RotateLayerClose(TMDIChild* child, CDidudLayer* layer) {
    CDidudEngine& doc = *child->Engine();
    // Set again for a grey layer once its pixels have moved, ahead of the calls that pass the edit
    // on to the document.
    if (layer->type == kLayer8) layer->SetHalftone();
    CDidudAfter::LayerEdit(nullptr, doc, layer);
    doc.UpdateCopy();
    // Ends the progress that the calling function began.
    AfterProgress();
    child->FormResize();
    doc.Edit();
    DocumentRefreshNaviResize();
    DocumentRefreshLayerResize();
    DocumentRefreshUndoControl();
}

// The dialog's preview: the layer drawn at the size of the box, over white as black ink for the grey and
// bit kinds.
CImage32 RotatePreview(CDidudLayer& layer, int box) {
    // The lower limit of 1 keeps a layer without width or height from giving the fit a zero side.
    NRECT fit;
    FitRect(box, box, std::max(1, layer.Width()), std::max(1, layer.Height()), &fit);
    const int w = std::max(1, fit.w), h = std::max(1, fit.h);
    CImage32 colour;
    CImage8 density;
    colour.Resize(w, h);
    density.Resize(w, h);
    colour.Fill(Bpp32(0));
    density.Fill(Bpp8(0));
    // Both images are handed over, and the layer's kind then decides which of them is shown.
    layer.UpdateThumb(&colour, &density);
    CImage32 preview;
    preview.Resize(w, h);
    if (layer.type == kLayer1 || layer.type == kLayer8) {
        preview.Fill(Bpp32(0xFFFFFFFFu));
        CBltInfo<TBpp32> ink;
        ink.operation = kBltNormal;
        // The 8-bit source carries no colour of its own, so the ink is set here.
        ink.color = Bpp32(0xFF000000u);
        BltPP(&ink, &preview, 0, 0, &density, 0, 0, w, h);
    } else {
        preview.Copy(colour);
    }
    return preview;
}

}  // namespace

void Rotate(int code) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    BeforeProgress(false);
    const int flags = EventRotate(child->Event.OperationContext(), code);
    if (MainForm) MainForm->FormUpdate(static_cast<uint32_t>(flags));
    AfterProgress();
}

void RotateLayer(int kind) {
    TMDIChild* child = ActiveDocument();
    // The range test relies on the turn codes lying between these two constants; a kind outside
    // them is ignored.
    if (!child || kind < kLayerTurnRight || kind > kLayerTurn180) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = RotateTurnableLayer(doc);
    if (!layer) return;
    BeforeProgress(false);
    // The step takes the layer before LayerTurn changes it.
    child->Undo.PushUndoLayer(layer, doc.ActiveIndex(), kRotateLayerLabel);
    LayerTurn(layer, kind, DidudCallback());
    RotateLayerClose(child, layer);
}

void RotateLayerRad() {
    TMDIChild* child = ActiveDocument();
    IRotateDialog* dialog = Windows().Get<IRotateDialog>();
    if (!child || !dialog) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = RotateTurnableLayer(doc);
    if (!layer) return;
    const CImage32 preview = RotatePreview(*layer, std::max(1, dialog->PreviewBoxSize()));
    TRotateChoice choice;
    // An angle of exactly 0, where the dialog starts, is treated like Cancel, so OK without a turn
    // leaves no undo step.
    if (!dialog->Ask(preview, &choice) || choice.angle == 0.0) return;
    BeforeProgress(false);
    child->Undo.PushUndoLayer(layer, doc.ActiveIndex(), kRotateLayerLabel);
    LayerRotate(layer, choice.angle, choice.highQuality, DidudCallback());
    RotateLayerClose(child, layer);
}

// Turns by a given angle without the dialog, in the radians LayerRotate also gets from it, and
// passes false for high quality.
void RotateLayerRad(double angle) {
    TMDIChild* child = ActiveDocument();
    if (!child) return;
    CDidudEngine& doc = *child->Engine();
    CDidudLayer* layer = RotateTurnableLayer(doc);
    if (!layer) return;
    BeforeProgress(false);
    child->Undo.PushUndoLayer(layer, doc.ActiveIndex(), kRotateLayerLabel);
    LayerRotate(layer, angle, false, DidudCallback());
    RotateLayerClose(child, layer);
}

}  // namespace vuvo
