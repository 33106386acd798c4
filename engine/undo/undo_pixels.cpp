// Undo of pixels and the selection: rectangles of a layer's tiles or of a selection mask, and parts moved or
// copied within a layer.
#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/blit/blt_info.h"
#include "engine/layer/layer_kind.h"
#include "engine/undo/after.h"
#include "engine/undo/undo_step.h"

namespace vuvo {

namespace {

// ---- Staging and committing cells --------------------------------------------------------------------------

template <class TTiles>
bool CellSpan(const TTiles& img, const NRECT& cells, int* c0, int* r0, int* c1, int* r1) {
    *c0 = std::max(cells.x / 128, 0);
    *r0 = std::max(cells.y / 128, 0);
    *c1 = std::min((cells.x + cells.w) / 128, img.TilesX()) - 1;
    *r1 = std::min((cells.y + cells.h) / 128, img.TilesY()) - 1;
    // Both ends are inclusive. With 3 tiles across, x = 128 and w = 256 give c0 = 1 and c1 =
    // min(384 / 128, 3) - 1 = 2. A rectangle wholly outside the image leaves an end before its
    // start, and the span is reported as empty.
    return *c0 <= *c1 && *r0 <= *r1;
}

// A scratch image of dst's size holding dst's cells inside `cells` (whole cells); false when memory ran out.
template <class TTiles>
bool StageCells(const TTiles& dst, const NRECT& cells, TTiles* staging) {
    if (!staging->Resize(std::max(dst.width, 1), std::max(dst.height, 1))) return false;
    int c0, r0, c1, r1;
    // No cell in common is a success with nothing staged; CommitCells meets the same empty span
    // and leaves dst alone.
    if (!CellSpan(dst, cells, &c0, &r0, &c1, &r1)) return true;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            staging->CopyTile(c, r, &dst);
            // A cell without a tile in dst is normal and stays without one here. A tile that dst
            // has and staging lacks after the copy means its allocation failed.
            if (dst.Tile(c, r) != nullptr && staging->Tile(c, r) == nullptr) return false;
        }
    return true;
}

// Makes dst's cells inside `cells` identical to staging's. Every tile it needs is allocated first, so on
// failure dst is left exactly as it was.
template <class TTiles>
bool CommitCells(TTiles& dst, const TTiles& staging, const NRECT& cells) {
    // Cells are matched by column and row, so both images must have the same size.
    if (staging.width != dst.width || staging.height != dst.height) return false;
    int c0, r0, c1, r1;
    if (!CellSpan(dst, cells, &c0, &r0, &c1, &r1)) return true;
    // Cells that get a tile here, kept as one number for the rollback: with 5 tiles across, column
    // 3 of row 2 is 3 + 2 * 5 = 13, and 13 % 5 = 3, 13 / 5 = 2 lead back to it.
    std::vector<int> made;
    // Reserved for the whole span before dst changes, so that noting a new tile never needs memory
    // halfway through.
    made.reserve(static_cast<size_t>((c1 - c0 + 1) * (r1 - r0 + 1)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (staging.Tile(c, r) == nullptr || dst.Tile(c, r) != nullptr) continue;
            if (dst.TileAlloc(c, r) == nullptr) {
                // Tiles that dst had before are not in the list and keep their pixels, which
                // nothing has overwritten yet.
                for (int cell : made) dst.TileFree(cell % dst.TilesX(), cell / dst.TilesX());
                return false;
            }
            made.push_back(c + r * dst.TilesX());
        }
    dst.Sync(&staging, &cells);
    return true;
}

// CellSpan divides by 128 and drops the remainder, so it needs whole cells. Unaligned, x = 100 and
// w = 50 would give 100 / 128 = 0 and 150 / 128 - 1 = 0, losing the pixels from 128 on in column
// 1.
NRECT Widened(const NRECT& r) {
    NRECT w = r;
    w.Align(128);
    return w;
}

// Unpacks a rectangle record into dst, all or nothing, dropping the uniform tiles it leaves.
template <class TTiles, class TPacker>
bool RestoreRect(TTiles& dst, const TPacker* packer, const NRECT& rect) {
    if (packer == nullptr || !packer->packed) return false;
    const NRECT cells = Widened(rect);
    TTiles staging;
    // Staging starts from dst's present cells and takes the unpacked ones on top, so a failure in
    // Deflate spoils the scratch image and not dst.
    if (!StageCells(dst, cells, &staging)) return false;
    if (!packer->Deflate(staging)) return false;
    // Done before the commit: a cell whose tile is dropped here makes CommitCells allocate nothing
    // for it in dst.
    staging.Optimize(&cells);
    return CommitCells(dst, staging, cells);
}

// Blits a stored rectangle copy onto dst at (x, y), all or nothing.
template <class TTiles>
bool BlitBack(TTiles& dst, const TTiles& image, const NRECT& rect) {
    // The rectangle may start or end inside a cell, while the commit replaces whole cells. Staging
    // therefore has to carry the surrounding pixels of the edge cells too, or they would be lost.
    const NRECT cells = Widened(rect);
    TTiles staging;
    if (!StageCells(dst, cells, &staging)) return false;
    CBltInfo<typename TTiles::PixelType> info;
    info.operation = kBltCopy;
    // The source starts at (0, 0) because PixelStepCapture stores the part with the rectangle's
    // corner as its origin. The cast is there because Blt takes a non-const source.
    if (!staging.Blt(&info, rect.x, rect.y, const_cast<TTiles*>(&image), 0, 0, rect.w, rect.h)) return false;
    for (int r = 0; r < staging.TilesY(); ++r)
        for (int c = 0; c < staging.TilesX(); ++c) staging.Optimize(c, r);
    return CommitCells(dst, staging, cells);
}

// Expects a record that passed PixelStepValid, since the layer is used without a null check. The
// type picks the image and its packed cells; with any other type ok stays false and nothing is
// refreshed.
bool ApplyRect(CDidudEngine& doc, ViewServices& view, const TUndoData& d) {
    CDidudLayer* layer = doc.LayerAt(StepLayer(d));
    bool ok = false;
    if (d.type == kUndoRect32) ok = RestoreRect(layer->image32, d.packed32.get(), d.rect);
    if (d.type == kUndoRect8) ok = RestoreRect(layer->image8, d.packed8.get(), d.rect);
    if (d.type == kUndoRect1) ok = RestoreRect(layer->image1, d.packed1.get(), d.rect);
    if (!ok) return false;
    const NRECT w = Widened(d.rect);
    CDidudAfter::LayerEdit(&view, doc, layer, w);
    // The rectangle is in the layer's own pixels, and the layer's offset takes it to the document:
    // x = 128 with ofsx = -20 marks from 108.
    view.AddDirty(w.x + layer->ofsx, w.y + layer->ofsy, w.w, w.h);
    doc.InitCutState();
    return true;
}

// Cells are written first, then one of three ways brings the rest of the selection in line: fill
// the whole mask, clear it, or refresh the part that changed.
bool ApplySelect(CDidudEngine& doc, const TUndoData& d) {
    CDidudSelect* sel = doc.SelectAt(StepSelection(d));
    // Recorded cells win over the type: a "whole canvas" selection whose mask no longer covers the canvas
    // (the canvas grew after Select All) must come back as it was, not as the whole canvas.
    if (d.packed8 && !RestoreRect(sel->mask, d.packed8.get(), d.rect)) return false;
    if (!d.packed8 && d.selectType == kSelectAll) {
        // Select All without cells needs no tile memory: each tile is freed and its cell stands
        // for 255 through the fill value.
        for (int r = 0; r < sel->mask.TilesY(); ++r)
            for (int c = 0; c < sel->mask.TilesX(); ++c) {
                sel->mask.TileFree(c, r);
                sel->mask.SetFillValue(c, r, TBpp8{255});
            }
        sel->ants.segments.clear();
        sel->ants.GetRegionRect(&sel->mask, 0, 0, doc.width, doc.height);
        sel->OnUpdateFill();
        doc.UpdateCopySelect();
    } else if (!d.packed8 || (d.selectType == kSelectNone && !sel->mask.HasContent())) {
        sel->Clear();
        sel->OnUpdateClear();
        doc.UpdateCopySelect();
    } else {
        // A record over the whole mask may have changed its extent anywhere, so the refresh goes
        // by the tiles the mask now has; a smaller one refreshes just its own rectangle.
        if (d.rect.x == 0 && d.rect.y == 0 && d.rect.w == sel->mask.width && d.rect.h == sel->mask.height) {
            const NRECT a = sel->mask.AllocatedRect();
            sel->OnUpdateNew(a.x, a.y, a.w, a.h);
        } else {
            sel->OnUpdate(d.rect.x, d.rect.y, d.rect.w, d.rect.h);
        }
        sel->ants.segments.clear();
        sel->ants.GetRegion(&sel->mask);
        doc.UpdateCopySelect(d.rect.x, d.rect.y, d.rect.w, d.rect.h);
    }
    sel->selectType = d.selectType;
    sel->Edit();
    return true;
}

bool ApplyMovePart(CDidudEngine& doc, ViewServices& view, const TUndoData& d) {
    CDidudLayer* layer = doc.LayerAt(StepLayer(d));
    CImageTile8 mask;
    // The mask is copied before the layer is touched: running out of memory here leaves both as
    // they were, and the later move into the selection has no copy left to fail.
    if (d.type == kUndoLayerMovePart && !mask.Copy(*d.selectionCopy)) return false;
    bool ok = true;
    DispatchByLayerKind(*layer, [&](auto kind) { ok = BlitBack(kind.Image(*layer), *kind.Image(d), d.rect); });
    if (!ok) return false;
    if (d.type == kUndoLayerMovePart) {
        CDidudSelect* sel = doc.SelectAt(0);
        // A selection of another size is set up anew for the recorded mask's size before it takes
        // that mask over.
        if (sel->mask.width != mask.width || sel->mask.height != mask.height) sel->Initialize(mask.width, mask.height);
        sel->mask = std::move(mask);
        sel->selectType = d.selectType;
        const NRECT a = sel->mask.AllocatedRect();
        sel->OnUpdateNew(a.x, a.y, a.w, a.h);
        sel->ants.segments.clear();
        sel->ants.GetRegion(&sel->mask);
    }
    CDidudAfter::LayerEdit(&view, doc, layer, Widened(d.rect));
    return true;
}

}  // namespace

// Looks without changing anything, and checks what the apply functions later use unchecked: the
// layer or selection, and the stored data that fits the layer's type.
bool PixelStepValid(const CDidudEngine& doc, const TUndoData& d, bool /*redo*/) {
    switch (d.type) {
        case kUndoRect32: {
            const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
            return l && l->Type32() && d.packed32;
        }
        case kUndoRect8: {
            const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
            return l && l->type == kLayer8 && d.packed8;
        }
        case kUndoRect1: {
            const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
            return l && l->type == kLayer1 && d.packed1;
        }
        case kUndoSelectRect:
            // A shape can be rebuilt only from its cells, while "all" and "none" can be applied by
            // type alone.
            return doc.SelectAt(StepSelection(d)) &&
                   (d.selectType == kSelectAll || d.selectType == kSelectNone || d.packed8);
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: {
            const CDidudLayer* l = NamedLayer(doc, StepLayer(d), d.layerId);
            if (l == nullptr) return false;
            // A moved part also gives back selection 0, so it needs the recorded mask and that
            // selection; a copied part leaves the selection alone.
            if (d.type == kUndoLayerMovePart && (!d.selectionCopy || !doc.SelectAt(0))) return false;
            bool stored = true;
            // The layer's present kind chooses which image of the record is looked at, so a part
            // stored for another kind of layer counts as missing.
            DispatchByLayerKind(*l, [&](auto kind) { stored = kind.Image(d) != nullptr; });
            return stored;
        }
        default: return false;
    }
}

// Must run before the step is applied, as it reads the state the step will overwrite. It takes the
// same rectangle as the source record, so the new record covers the same area.
bool PixelStepCapture(const TUndoStep& step, const TUndoData& from, TUndoData* into) {
    const CDidudEngine& doc = step.doc;
    const TUndoPacking& pack = step.packing;
    switch (from.type) {
        case kUndoRect32: return pack.Rect(into->packed32, doc.LayerAt(StepLayer(from))->image32, &from.rect);
        case kUndoRect8: return pack.Rect(into->packed8, doc.LayerAt(StepLayer(from))->image8, &from.rect);
        case kUndoRect1: return pack.Rect(into->packed1, doc.LayerAt(StepLayer(from))->image1, &from.rect);
        case kUndoSelectRect: {
            const CDidudSelect* sel = doc.SelectAt(StepSelection(from));
            // Judged by the mask alone: any content comes back as a shape from its packed cells (a redone
            // Select All too), no content as no selection.
            into->selectType = sel->mask.HasContent() ? kSelectShape : kSelectNone;
            return pack.Rect(into->packed8, sel->mask, &from.rect);
        }
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: {
            const CDidudLayer* l = doc.LayerAt(StepLayer(from));
            // Stores the exact rectangle rather than whole cells, moved to origin (0, 0), which is
            // where BlitBack reads it from.
            auto copy = [&from](auto& out, const auto& tiles) {
                using TTiles = typename std::remove_reference_t<decltype(out)>::element_type;
                out.reset(new (std::nothrow) TTiles());
                // An empty rectangle still gets an image of at least 1 by 1 pixel, so the stored
                // pointer is set and PixelStepValid finds it.
                if (!out || !out->Resize(std::max(from.rect.w, 1), std::max(from.rect.h, 1))) return false;
                CBltInfo<typename TTiles::PixelType> info;
                info.operation = kBltCopy;
                return out->Blt(&info, 0, 0, const_cast<TTiles*>(&tiles), from.rect.x, from.rect.y, from.rect.w,
                                from.rect.h);
            };
            bool ok = true;
            if (l->type == kLayer32) ok = copy(into->image32, l->image32);
            if (l->type == kLayer8) ok = copy(into->image8, l->image8);
            if (l->type == kLayer1) ok = copy(into->image1, l->image1);
            if (ok && from.type == kUndoLayerMovePart) {
                const CDidudSelect* sel = doc.SelectAt(0);
                // The selection's own type: judged by its tiles, a mask of whole uniform cells would come
                // back as no selection.
                into->selectType = sel->selectType;
                into->selectionCopy.reset(new (std::nothrow) CImageTile8());
                ok = into->selectionCopy && into->selectionCopy->Copy(sel->mask);
            }
            return ok;
        }
        default: return false;
    }
}

// Undo and redo run the same way here: each record holds the state to be written, so the direction
// does not matter.
bool PixelStepApply(const TUndoStep& step, const TUndoData& d, bool /*redo*/) {
    switch (d.type) {
        case kUndoRect32:
        case kUndoRect8:
        case kUndoRect1: return ApplyRect(step.doc, step.view, d);
        case kUndoSelectRect: return ApplySelect(step.doc, d);
        case kUndoLayerMovePart:
        case kUndoLayerMovePartCopy: return ApplyMovePart(step.doc, step.view, d);
        default: return false;
    }
}

}  // namespace vuvo
