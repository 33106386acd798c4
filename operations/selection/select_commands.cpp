/*
 * Edits the selection mask as a whole: clearing, filling, inverting, growing, shrinking, blurring,
 * boxing and moving it. Each command resolves its target, records the mask while it is still
 * unchanged, edits it, and then passes the new kind and the area to refresh to the shared update
 * code. The commands that take a progress callback also hold the edit lock while they work.
 */
#include "operations/selection/select_commands.h"

#include "algorithms/blur/gauss_blur.h"
#include "algorithms/filter_frame.h"
#include "algorithms/mask/mask_grow.h"
#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"
#include "operations/frame/operation_frame.h"
#include "platform/wait_cursor.h"

namespace vuvo {

namespace {

// The target of a selection command, or false when there is none to work on.
bool SelectTarget(const COperationContext& context, TOperationTarget* t) {
    // The order matters: t is filled in by OperationTarget, so its select pointer is read only
    // after that succeeded.
    return OperationTarget(context, t) && t->select != nullptr;
}

NRECT WholeCanvas(const TOperationTarget& t) { return NRECT(0, 0, t.engine->width, t.engine->height); }

void OptimizeAll(CImageTile8& mask) {
    for (int row = 0; row < mask.TilesY(); ++row)
        for (int column = 0; column < mask.TilesX(); ++column) mask.Optimize(column, row);
}

}  // namespace

void EventSelectClear(const COperationContext& context) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    // Recorded before the mask and its kind are touched; afterwards the step would hold the
    // cleared state.
    PushSelectRecord(t, "Select (Clear)");
    t.select->Clear();
    t.select->selectType = kSelectNone;
    CDidudAfter::SelectEditClear(context.view, *t.engine, t.select);
}

void EventSelectAll(const COperationContext& context) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    PushSelectRecord(t, "Select (All)");
    CDidudSelect* s = t.select;
    s->mask.Fill(TBpp8{255});
    // The outline is given as the canvas rectangle, since a completely filled mask has no other
    // edge to trace.
    s->ants.GetRegionRect(&s->mask, 0, 0, t.engine->width, t.engine->height);
    s->selectType = kSelectAll;
    CDidudAfter::SelectEditFill(context.view, *t.engine, s);
}

void EventSelectInverse(const COperationContext& context) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    PushSelectRecord(t, "Select (Inverse)");
    CImageTile8& mask = t.select->mask;
    for (int row = 0; row < mask.TilesY(); ++row) {
        for (int column = 0; column < mask.TilesX(); ++column) {
            // A uniform cell has no pixels of its own, so it gets a tile first and is then
            // inverted like the others. Partly selected pixels stay partial: 200 becomes 55.
            CImage8* tile = mask.TileAlloc(column, row);
            if (tile != nullptr) {
                tile->Filter(kFilterNot, TBpp8{0});
            } else {
                // No memory for the tile: the uniform cell still inverts exactly.
                mask.SetFillValue(column, row, TBpp8{static_cast<uint8_t>(255 - mask.FillValue(column, row).c)});
            }
        }
    }
    // The whole canvas is refreshed because cells outside the old selection change too.
    SelectChanged(context, t, kSelectShape, WholeCanvas(t));
}

void EventSelectExtend(const COperationContext& context, int pixels, bool rounded, TProgressCallback progress) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    // Taken only after the target is resolved, because the target lookup refuses to work while the
    // lock is set.
    CEditLock lock;
    PushSelectRecord(t, "Select (Extend)");
    CImageTile8& mask = t.select->mask;
    if (rounded) {
        ExtendRound(&mask, pixels, progress);
    } else {
        CImageTile8 rows;
        // The square is made in two passes, along the rows into a scratch mask and then along the
        // columns back into the selection. When the first pass fails the second is skipped, so
        // incomplete rows never replace the mask.
        if (ExtendX(&mask, &rows, pixels, progress)) ExtendY(&rows, &mask, pixels, progress);
    }
    // Measured after growing, so the refreshed area includes the newly selected border; shrinking
    // measures beforehand for the opposite reason.
    SelectChanged(context, t, kSelectShape, mask.AllocatedRect());
}

void EventSelectShrink(const COperationContext& context, int pixels, bool rounded, TProgressCallback progress) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    CEditLock lock;
    PushSelectRecord(t, "Select (Shrink)");
    CImageTile8& mask = t.select->mask;
    // The area to refresh is where the selection was.
    const NRECT before = mask.AllocatedRect();
    if (rounded) {
        ShrinkRound(&mask, pixels, progress);
    } else {
        CImageTile8 rows;
        if (ShrinkX(&mask, &rows, pixels, progress)) ShrinkY(&rows, &mask, pixels, progress);
    }
    SelectChanged(context, t, kSelectShape, before);
}

void EventSelectGauss(const COperationContext& context, int radius, TProgressCallback progress) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    CEditLock lock;
    PushSelectRecord(t, "Select (Gauss)");
    CImageTile8& mask = t.select->mask;
    CFilterInfo info;
    info.callback = progress;
    // The blur spreads past the old edge, so it works on the canvas and not just on the
    // selection's own rectangle.
    info.area = WholeCanvas(t);
    GaussBlurBox(&info, mask, static_cast<double>(radius));
    SelectChanged(context, t, kSelectShape, mask.AllocatedRect());
}

void EventSelectRectize(const COperationContext& context, TProgressCallback) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    CEditLock lock;
    PushSelectRecord(t, "Select (to Rect)");
    CImageTile8& mask = t.select->mask;
    NRECT r = mask.AllocatedRectDetail();
    // Cells that are present but hold only zeros answer a one-pixel rectangle at the origin; that pixel is
    // not selected, so the bounding rectangle is empty.
    if (r.w > 0 && r.h > 0 && r.w == 1 && r.h == 1 && mask.PixelGet(r.x, r.y).c == 0) r = NRECT();
    // Selected pixels at (10,10) and (40,30) alone give a rectangle of 31 by 21 at (10,10). With
    // an empty rectangle the mask simply stays cleared.
    mask.Clear();
    if (r.w > 0 && r.h > 0) {
        CFillInfo<TBpp8> fill;
        fill.operation = 1;
        fill.opacity = 255;
        fill.color = TBpp8{255};
        mask.Fill(&fill, r.x, r.y, r.w, r.h);
    }
    SelectChangedRect(context, t, r);
}

void EventSelectMove(const COperationContext& context, int dx, int dy) {
    TOperationTarget t;
    if (!SelectTarget(context, &t)) return;
    const CWaitCursor wait;
    PushSelectRecord(t, "Select (Move)");
    CDidudSelect* s = t.select;
    CImageTile8& mask = s->mask;
    CImageTile8 copy;
    // The source must be a separate copy, as the old and new positions can overlap. If copying
    // fails, the mask keeps its place.
    if (copy.Copy(mask)) {
        // Without this the old position would stay selected, because the copy is combined by OR.
        mask.Clear();
        CBltInfo<TBpp8> blt;
        blt.operation = kBltOr;
        blt.opacity = 255;
        mask.Blt(&blt, dx, dy, &copy, 0, 0, copy.width, copy.height);
        OptimizeAll(mask);
    }
    // The kind is passed on unchanged: moving does not turn a rectangle into a free shape.
    SelectChangedNew(context, t, s->selectType, mask.AllocatedRect());
}

}  // namespace vuvo
