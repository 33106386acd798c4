/*
 * Fills, clears or outlines the selected area of the active layer, each as one undo step. Every
 * operation finds its target, works out the affected rectangle in canvas coordinates, shifts it
 * into layer coordinates, pushes the undo record, changes the pixels and then reports the edit
 * through CDidudAfter. The selection mask, or a band derived from it, serves as the coverage image
 * that BlitCoverage draws in a way suited to the layer's depth. Fill and clear take the whole
 * layer when the mask has no tiles, while the border needs a selection. The record must always
 * precede the drawing, as it keeps the old pixels.
 */
#include "operations/fill/select_fill.h"

#include "algorithms/mask/mask_grow.h"
#include "engine/layer/layer_kind.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/update_flags.h"
#include "engine/working/edit_lock.h"
#include "operations/frame/operation_frame.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

constexpr int kFillFlags = RefreshLayerView | RefreshNaviResize | RefreshChildResize;  // 0x221

// Turns a colour into the value an 8-bit layer stores, where dark means high: an ARGB2Y result of
// 40 gives 215, and 255 gives 0.
TBpp8 Density(TBpp32 c) { return TBpp8{static_cast<uint8_t>(255 - ARGB2Y(c))}; }

template <class P>
CBltInfo<P> Coverage(TBltType op, P colour) {
    CBltInfo<P> info;
    info.operation = op;
    info.opacity = 255;
    info.color = colour;
    return info;
}

// Draws the coverage image from canvas rectangle r onto the layer at r minus its offset.
void BlitCoverage(CDidudLayer* layer, CImageTile8& coverage, const NRECT& r, TBpp32 colour, bool erase,
                  bool keepAlpha) {
    const int lx = r.x - layer->ofsx, ly = r.y - layer->ofsy;
    switch (layer->type) {
        case kLayer32: {
            // Erasing wins over keepAlpha; the flag only chooses between the two drawing
            // operations of a 32-bit layer and has no effect at the other depths.
            const TBltType op = erase ? kBltErase : keepAlpha ? kBltNormal : kBltNormalDA;
            const CBltInfo<TBpp32> info = Coverage<TBpp32>(op, colour);
            BltTT(&info, &layer->image32, lx, ly, &coverage, r.x, r.y, r.w, r.h);
            break;
        }
        case kLayer8: {
            // The colour counts for an erase as well: it goes through Density and becomes the
            // value handed to kBltSub.
            const CBltInfo<TBpp8> info = Coverage<TBpp8>(erase ? kBltSub : kBltPaint, Density(colour));
            BltTT(&info, &layer->image8, lx, ly, &coverage, r.x, r.y, r.w, r.h);
            break;
        }
        case kLayer1: {
            // The colour is ignored on a 1-bit layer: filling sets the covered pixels and erasing
            // removes them, whatever colour was asked for.
            const CBltInfo<TBpp1> info = Coverage<TBpp1>(erase ? kBltSub : kBltOr, TBpp1{1});
            BltTT(&info, &layer->image1, lx, ly, &coverage, r.x, r.y, r.w, r.h);
            break;
        }
        default: break;
    }
}

// Has to be called before the pixels change. The rectangle is in layer coordinates, as ToLayer
// returns it.
void PushLayerRect(const TOperationTarget& t, const NRECT& l, const char* label) {
    CDidudLayer* layer = t.layer;
    DispatchByLayerKind(*layer, [&](auto kind) { t.undo->PushUndoRect(kind.Image(*layer), &l, t.layerIndex, label); });
}

NRECT ToLayer(const CDidudLayer* layer, const NRECT& r) {
    return NRECT(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
}

// The target of fill and clear: a visible, unlocked layer and no drag in progress.
bool PixelTarget(const COperationContext& context, TOperationTarget* t) {
    return OperationTarget(context, t) && t->select != nullptr && LayerEditable(t->layer) && !context.dragging;
}

void OptimizeRect(CDidudLayer* layer, const NRECT& l) {
    DispatchByLayerKind(*layer, [&](auto kind) { kind.Image(*layer).Optimize(&l); });
}

// The part of the layer's image that has tiles, in layer coordinates; EventClearSelect needs it
// before the clear removes them.
NRECT LayerAllocated(const CDidudLayer* layer) {
    NRECT r;
    DispatchByLayerKind(*layer, [&](auto kind) { r = kind.Image(*layer).AllocatedRect(); });
    return r;
}

// Grows (or shrinks) a copy of the mask by n pixels; the copy stays a plain copy when a pass is cancelled.
void Grown(const CImageTile8& mask, CImageTile8* out, int n, bool rounded, bool grow, TProgressCallback progress) {
    if (!out->Copy(mask)) return;
    if (rounded) {
        if (grow) ExtendRound(out, n, progress); else ShrinkRound(out, n, progress);
        return;
    }
    // The square shape is made in two passes, along the rows and then along the columns of that
    // result: growing a single pixel by 3 gives a 7 by 7 square. Only when both passes finish does
    // the result replace the plain copy in out.
    CImageTile8 rows;
    const bool ok = grow ? ExtendX(out, &rows, n, progress) : ShrinkX(out, &rows, n, progress);
    if (!ok) return;
    CImageTile8 result;
    if (grow ? ExtendY(&rows, &result, n, progress) : ShrinkY(&rows, &result, n, progress)) *out = std::move(result);
}

void Subtract(CImageTile8& from, CImageTile8& what) {
    CBltInfo<TBpp8> info;
    info.operation = kBltSub;
    info.opacity = 255;
    // Both images are in canvas coordinates, so they are laid on each other at the origin without
    // a shift.
    from.Blt(&info, 0, 0, &what, 0, 0, what.width, what.height);
}

}  // namespace

int EventFillSelect(const COperationContext& context, TBpp32 colour) {
    TOperationTarget t;
    if (!PixelTarget(context, &t)) return 0;
    CDidudLayer* layer = t.layer;
    // Layers without a bitmap are left unchanged and get no undo step, yet the caller still
    // receives the refresh flags.
    if (!layer->TypeBitmap()) return kFillFlags;
    CImageTile8& mask = t.select->mask;
    if (mask.HasAnyTile()) {
        // AllocatedRect works from the mask's tiles, so it may be wider than the selected pixels.
        // That costs only a larger record, because the mask itself decides what is drawn.
        const NRECT r = mask.AllocatedRect();
        const NRECT l = ToLayer(layer, r);
        PushLayerRect(t, l, "Fill (Selected)");
        BlitCoverage(layer, mask, r, colour, false, layer->protectAlpha);
        CDidudAfter::LayerEdit(context.view, *t.engine, layer, l);
        return kFillFlags;
    }
    NRECT whole;
    // Without a selection the extent is the layer image's own size, which can differ from the
    // canvas, and it starts at the image's corner, so no offset is applied.
    const auto size = [&](auto kind) { whole = NRECT(0, 0, kind.Image(*layer).width, kind.Image(*layer).height); };
    if (!DispatchByLayerKind(*layer, size)) size(TLayerKind1{});
    PushLayerRect(t, whole, "Fill (Selected)");
    switch (layer->type) {
        case kLayer32:
            // Protected alpha needs the fill that takes an operation and a rectangle; otherwise
            // the whole image is simply set to the colour.
            if (layer->protectAlpha) {
                CFillInfo<TBpp32> fill;
                fill.operation = 1;
                fill.opacity = 255;
                fill.color = colour;
                layer->image32.Fill(&fill, whole.x, whole.y, whole.w, whole.h);
            } else {
                layer->image32.Fill(colour);
            }
            break;
        case kLayer8: layer->image8.Fill(Density(colour)); break;
        default: layer->image1.Fill(TBpp8{1}); break;
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer, whole);
    return kFillFlags;
}

// Fills with the current colour of the tool control, and does nothing when there is no control.
int EventFillSelect(const COperationContext& context) {
    if (context.control == nullptr) return 0;
    return EventFillSelect(context, context.control->color);
}

int EventClearSelect(const COperationContext& context) {
    TOperationTarget t;
    if (!PixelTarget(context, &t)) return 0;
    CDidudLayer* layer = t.layer;
    if (!layer->TypeBitmap()) return kFillFlags;
    CImageTile8& mask = t.select->mask;
    if (mask.HasAnyTile()) {
        const NRECT r = mask.AllocatedRect();
        const NRECT l = ToLayer(layer, r);
        PushLayerRect(t, l, "Clear (Selected)");
        BlitCoverage(layer, mask, r, TBpp32{}, true, false);
        // Done after the erase, as only then can tiles in this rectangle have lost their content.
        OptimizeRect(layer, l);
        CDidudAfter::LayerEdit(context.view, *t.engine, layer, l);
        return kFillFlags;
    }
    // Recording the allocated part is enough for undo, since the image holds no pixels outside its
    // tiles.
    const NRECT used = LayerAllocated(layer);
    PushLayerRect(t, used, "Clear (Selected)");
    if (!DispatchByLayerKind(*layer, [&](auto kind) { kind.Image(*layer).Clear(); })) layer->image1.Clear();
    CDidudAfter::LayerEditClear(context.view, *t.engine, layer);
    return kFillFlags;
}

int EventFillSelectBorder(const COperationContext& context, TBpp32 colour, int position, int width, bool rounded,
                          TProgressCallback progress) {
    TOperationTarget t;
    if (!OperationTarget(context, &t) || t.select == nullptr || !LayerEditable(t.layer)) return 0;
    CDidudLayer* layer = t.layer;
    if (layer->TypeVector() || !t.select->mask.HasAnyTile()) return 0;
    // Held until the function returns, and so also while the progress callback runs during the
    // grow and shrink passes.
    CEditLock lock;
    CImageTile8& mask = t.select->mask;
    CImageTile8 band;
    if (!band.Resize(mask.width, mask.height)) return 0;
    // The band is the larger shape minus the smaller one. Any other position value leaves it
    // without content, so no pixels are drawn.
    if (position == kBorderInside || position == kBorderOutside || position == kBorderLine) {
        CImageTile8 cut;
        if (position == kBorderInside) {
            // Inside keeps the mask and takes away its shrunken copy. If a square shrink is
            // cancelled, the copy equals the mask and the subtraction leaves nothing to draw.
            band.Copy(mask);
            Grown(mask, &cut, width, rounded, false, progress);
        } else if (position == kBorderOutside) {
            Grown(mask, &band, width, rounded, true, progress);
            cut.Copy(mask);
        } else {
            // The line straddles the selection's edge, and an odd width puts the extra pixel
            // outside: width 5 grows by 3 and shrinks by 2, width 4 uses 2 and 2.
            const int half = width / 2;
            Grown(mask, &band, half + width % 2, rounded, true, progress);
            Grown(mask, &cut, half, rounded, false, progress);
        }
        // Grown leaves its output untouched when the mask cannot be copied, so the sizes are
        // compared before the subtraction.
        if (cut.width == band.width && cut.height == band.height) Subtract(band, cut);
    }
    const NRECT r = band.AllocatedRect();
    const NRECT l = ToLayer(layer, r);
    // Text and folder layers get no record and no pixels, but the same redraw and edit marks.
    if (layer->TypeBitmap()) {
        PushLayerRect(t, l, "Fill (Border)");
        // An empty band has nothing to blit, so the size is tested first; the undo step has
        // already been pushed by then.
        if (r.w > 0 && r.h > 0) BlitCoverage(layer, band, r, colour, false, false);
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer, l);
    return kFillFlags;
}

}  // namespace vuvo
