/*
 * Changes the painted area of the active layer under the edit lock, recording the affected
 * rectangle before any pixel is touched. Growing and shrinking share one path, which picks the
 * image by depth and runs either on the whole image in place or, with a selection, on a working
 * copy that is then masked back into the layer. Evening out the density needs no such copy,
 * because its filter takes the mask itself.
 */
#include "operations/layer_grow/layer_grow.h"

#include "algorithms/filter_frame.h"
#include "algorithms/mask/mask_grow.h"
#include "algorithms/tone/tone_table.h"
#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"

namespace vuvo {

namespace {

// Grows or shrinks the image in place; a cancelled first pass of the square form skips the second.
template <class TTiles>
void Morph(TTiles* image, int n, bool rounded, bool grow, TProgressCallback progress) {
    // The disc form is done by one call on the image itself. The square form is split into a pass
    // along x into a temporary and a pass along y back into the image, so the image is written
    // only by the second pass.
    if (rounded) {
        if (grow) ExtendRound(image, n, progress); else ShrinkRound(image, n, progress);
        return;
    }
    TTiles rows;
    if (grow) {
        if (ExtendX(image, &rows, n, progress)) ExtendY(&rows, image, n, progress);
    } else {
        if (ShrinkX(image, &rows, n, progress)) ShrinkY(&rows, image, n, progress);
    }
}

// The two overloads let the template below call one name for both depths.
void Apply(const NRECT& r, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask, int mx, int my) {
    CDidudAfter::ApplyWithMask1(r, src, dst, mask, mx, my);
}
void Apply(const NRECT& r, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask, int mx, int my) {
    CDidudAfter::ApplyWithMask8(r, src, dst, mask, mx, my);
}

template <class TTiles>
void GrowImage(const TOperationTarget& t, TTiles& image, int n, bool rounded, bool grow, const char* label,
               TProgressCallback progress) {
    const CDidudLayer* layer = t.layer;
    if (t.select != nullptr && t.select->mask.HasAnyTile()) {
        NRECT r = t.select->mask.AllocatedRect();
        // A pixel near the edge of the selection takes its result from neighbours up to n pixels
        // away, so the copied area has to reach beyond the selected cells. The margin itself stays
        // as it was, since the mask selects nothing there.
        r.Extend(n, n);
        r.x -= layer->ofsx;
        r.y -= layer->ofsy;
        // Only what the image holds can be recorded or changed.
        const NRECT bounds(0, 0, image.width, image.height);
        // With the selection wholly beside the layer this comes out null, and no pixel is changed.
        NRECT inside;
        inside.GetAnd(&r, &bounds);
        t.undo->PushUndoRect(image, &inside, t.layerIndex, label);
        if (inside.IsNull()) return;
        // The result is built apart from the layer because the masking step needs the unchanged
        // pixels next to the new ones.
        TTiles work;
        if (!work.Resize(image.width, image.height)) return;
        work.Sync(&image, &inside);
        Morph(&work, n, rounded, grow, progress);
        // The offsets lead back from layer to mask coordinates: with ofsx 100, layer x 156 is
        // governed by mask x 256, the reverse of the subtraction above.
        Apply(inside, work, image, t.select->mask, layer->ofsx, layer->ofsy);
        return;
    }
    const NRECT whole(0, 0, image.width, image.height);
    t.undo->PushUndoRect(image, &whole, t.layerIndex, label);
    Morph(&image, n, rounded, grow, progress);
}

void Grow(const COperationContext& context, int n, bool rounded, bool grow, const char* label,
          TProgressCallback progress) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // Taken only after OperationTarget, which refuses while the edit lock is set and would
    // otherwise refuse because of this very lock. It is held until the function returns, through
    // the refresh.
    const CEditLock lock;
    // The lock guards a layer against every edit, these menu commands included.
    if (!lock || t.layer == nullptr || t.layer->locked) return;
    CDidudLayer* layer = t.layer;
    if (layer->type == kLayer1) {
        GrowImage(t, layer->image1, n, rounded, grow, label, progress);
    } else if (layer->type == kLayer8) {
        GrowImage(t, layer->image8, n, rounded, grow, label, progress);
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer);
}

}  // namespace

void EventLayerExtend(const COperationContext& context, int n, bool rounded, TProgressCallback progress) {
    Grow(context, n, rounded, true, "Layer (Extend)", progress);
}

void EventLayerShrink(const COperationContext& context, int n, bool rounded, TProgressCallback progress) {
    Grow(context, n, rounded, false, "Layer (Shrink)", progress);
}

void EventLayerHomogen(const COperationContext& context, uint8_t density, TProgressCallback progress) {
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    const CEditLock lock;
    // The lock guards a layer against every edit, these menu commands included.
    if (!lock || t.layer == nullptr || t.layer->locked) return;
    CDidudLayer* layer = t.layer;
    if (layer->type == kLayer8) {
        CImageTile8& image = layer->image8;
        CFilterInfo info;
        info.callback = progress;
        // The filter area stays the whole image even with a selection, as the mask does the
        // limiting. Only the undo rectangle is narrowed to the selected cells.
        info.area = NRECT(0, 0, image.width, image.height);
        NRECT r = info.area;
        if (t.select != nullptr && t.select->mask.HasAnyTile()) {
            info.mask = &t.select->mask;
            info.maskOffsetX = layer->ofsx;
            info.maskOffsetY = layer->ofsy;
            const NRECT s = t.select->mask.AllocatedRect();
            // Moved into layer coordinates for the record, while the mask handed to the filter
            // stays in place and is reached through the offsets.
            r = NRECT(s.x - layer->ofsx, s.y - layer->ofsy, s.w, s.h);
        }
        t.undo->PushUndoRect(image, &r, t.layerIndex, "Layer (Homogenize)");
        FilterHomogen(&info, &image, density);
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer);
}

}  // namespace vuvo
