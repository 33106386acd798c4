/*
 * Paints a gradient or a texture over a rectangle of the active bitmap layer, limited by the
 * selection mask when that holds a tile. Both entry points convert canvas positions to layer
 * positions by subtracting the layer offset, while the mask stays in canvas coordinates and is
 * passed along with that offset. The gradient is drawn in the working copy and reaches the layer
 * only when finished. The texture is painted straight into the layer, so its undo step must be
 * recorded first.
 */
#include "operations/shape_brush/gradient_fill.h"

#include "algorithms/effect/gradation.h"
#include "engine/settings/progress_glue.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"

namespace vuvo {

namespace {

// Canvas to layer coordinates: with a layer offset of 10, canvas x 25 is layer x 15. The size does
// not change.
NRECT Shifted(const NRECT& r, const CDidudLayer* layer) {
    return NRECT(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
}

// The gradient is drawn into the working copy so that a cancel costs one copy back; the layer takes the
// finished rectangle. A copy that lost step with its layer is rebuilt first.
template <class TTiles, class Draw>
void GradientOn(const COperationContext& context, const TOperationTarget& t, TTiles& image, TTiles& copy,
                const NRECT& r, Draw draw) {
    if (copy.width != image.width || copy.height != image.height) t.engine->UpdateCopy();
    // If the rebuild did not bring the sizes together, the gradient is given up, because copying a
    // rectangle between images of different sizes would not line up.
    if (copy.width != image.width || copy.height != image.height) return;
    const bool finished = draw(copy);
    DisableCancelProgress();
    if (!finished) {
        // Takes the untouched layer pixels back into the copy, so the two match again for the next
        // operation.
        copy.Sync(&image, &r);
        return;
    }
    // The undo step must be taken while the layer still holds the old pixels; the next line
    // overwrites them with the finished gradient.
    t.undo->PushUndoRect(image, &r, t.layerIndex, "Gradation");
    image.Sync(&copy, &r);
    CDidudAfter::LayerEdit(context.view, *t.engine, t.layer, r);
}

}  // namespace

void EventFillGrad(const COperationContext& context, int x0, int y0, int x1, int y1, TProgressCallback progress) {
    if (x0 == x1 && y0 == y1) return;
    TOperationTarget t;
    if (!OperationTarget(context, &t) || context.control == nullptr) return;
    // Held until the function returns, so the lock also covers the drawing, during which the
    // progress callback can run.
    const CEditLock lock;
    if (!lock || !LayerEditable(t.layer) || !t.layer->TypeBitmap()) return;
    CDidudEngine& doc = *t.engine;
    CDidudLayer* layer = t.layer;
    const CDidudControl& control = *context.control;
    // Already in layer coordinates, so it is not shifted. The selection's rectangle below is in
    // canvas coordinates and has to be.
    NRECT r(0, 0, layer->Width(), layer->Height());
    CImageTile8* mask = nullptr;
    if (t.select != nullptr && t.select->mask.HasAnyTile()) {
        mask = &t.select->mask;
        r = Shifted(mask->AllocatedRect(), layer);
    }
    const TBpp32 c0 = control.Color(), c1 = control.ColorBG();
    // Density runs against brightness: a luma of 0 gives 255 and a luma of 255 gives 0. The 8-bit
    // and 1-bit layers use these in place of the colours.
    const uint8_t d0 = static_cast<uint8_t>(255 - ARGB2Y(c0)), d1 = static_cast<uint8_t>(255 - ARGB2Y(c1));
    const auto type = static_cast<TGradationType>(control.gradType);
    const auto wrap = static_cast<TGradationWrap>(control.gradWrap);
    const auto fill = static_cast<TGradationFill>(control.gradFill);
    const CProgressBracket bracket(doc, true);
    const int ox = layer->ofsx, oy = layer->ofsy;
    // The end points move into the layer's frame to match r and the target image. The offset is
    // still passed to the drawing calls, which need it to look up the canvas-based mask.
    x0 -= ox;
    y0 -= oy;
    x1 -= ox;
    y1 -= oy;
    const bool protect = layer->protectAlpha;
    switch (layer->type) {
        case kLayer32:
            GradientOn(context, t, layer->image32, doc.copy32, r, [&](CImageTile32& target) {
                return DrawGrad(target, mask, &r, x0, y0, c0, 0, x1, y1, c1, 0, ox, oy, type, wrap, fill, protect,
                                progress);
            });
            break;
        case kLayer8:
            GradientOn(context, t, layer->image8, doc.copy8, r, [&](CImageTile8& target) {
                return DrawGrad(target, mask, &r, x0, y0, TBpp8{d0}, 0, x1, y1, TBpp8{d1}, 0, ox, oy, type, wrap,
                                fill, protect, progress);
            });
            break;
        default: {
            // The dither screen belongs to the system settings; a document without them passes
            // null.
            const CDither* screen = doc.system != nullptr ? &doc.system->dither : nullptr;
            GradientOn(context, t, layer->image1, doc.copy1, r, [&](CImageTile1& target) {
                return DrawGrad1(target, mask, &r, x0, y0, d0, x1, y1, d1, ox, oy, type, wrap, fill, screen,
                                 progress);
            });
            break;
        }
    }
}

void EventFillTexture(const COperationContext& context, const CImageTile32* texture32, const CImageTile8* texture8,
                      const CImageTile1* texture1, CFilterTextureInfo* info) {
    TOperationTarget t;
    if (info == nullptr || !OperationTarget(context, &t) || t.layer == nullptr || t.select == nullptr) return;
    CDidudLayer* layer = t.layer;
    const CImageTile8& selection = t.select->mask;
    const CImageTile8* mask = nullptr;
    // Starts as the full canvas area, in canvas coordinates like the mask, so that one shift below
    // serves both cases.
    NRECT r(0, 0, selection.width, selection.height);
    if (selection.HasAnyTile()) {
        mask = &selection;
        r = selection.AllocatedRect();
    }
    r = Shifted(r, layer);
    // Written before the layer test, so the caller's info carries the offset even when nothing is
    // painted.
    info->maskOffsetX = layer->ofsx;
    info->maskOffsetY = layer->ofsy;
    if (!LayerEditable(layer) || !layer->TypeBitmap()) return;
    // Exactly one of the three targets is set for a bitmap layer. The undo calls and the filters
    // rely on the others being null.
    CImageTile32* dst32 = layer->type == kLayer32 ? &layer->image32 : nullptr;
    CImageTile8* dst8 = layer->type == kLayer8 ? &layer->image8 : nullptr;
    CImageTile1* dst1 = layer->type == kLayer1 ? &layer->image1 : nullptr;
    const char* label = "Fill (Texture)";
    if (dst32 != nullptr) t.undo->PushUndoRect(*dst32, &r, t.layerIndex, label);
    if (dst8 != nullptr) t.undo->PushUndoRect(*dst8, &r, t.layerIndex, label);
    if (dst1 != nullptr) t.undo->PushUndoRect(*dst1, &r, t.layerIndex, label);
    // A default screen stands in when the document has no system settings, as the filters take the
    // screen by reference.
    static const CDither kNoScreen;
    const CDither& screen = t.engine->system != nullptr ? t.engine->system->dither : kNoScreen;
    // The textures are painted one after another into the same rectangle, so several given at once
    // share a single undo step.
    if (texture32 != nullptr)
        FilterTexture32(dst32, dst8, dst1, r, mask, *texture32, texture32->width, texture32->height, info, screen);
    if (texture8 != nullptr)
        FilterTexture8(dst32, dst8, dst1, r, mask, *texture8, texture8->width, texture8->height, info, screen);
    if (texture1 != nullptr)
        FilterTexture1(dst32, dst8, dst1, r, mask, *texture1, texture1->width, texture1->height, info);
    CDidudAfter::LayerEdit(context.view, *t.engine, layer, r);
}

}  // namespace vuvo
