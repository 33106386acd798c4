/*
 * Fills the area around a clicked canvas point with a colour. EventFillBucket checks target, lock
 * and selection, builds an 8-bit region mask from the merged canvas or the active layer's own
 * pixels, optionally spreads and smooths it, and hands it to Commit. A merged fill with a gap
 * setting goes to BucketCanvasLeak instead, which searches a rasterised distance image and commits
 * by itself. The region is canvas-sized, so SearchLayer first puts a shifted layer's pixels at
 * canvas positions.
 */
#include "operations/bucket/bucket_fill.h"

#include "algorithms/fill/bucket_fill.h"
#include "algorithms/mask/mask_aa.h"
#include "algorithms/mask/mask_grow.h"
#include "core/dialog/message_pump.h"
#include "engine/composite/raster.h"
#include "engine/material/material.h"
#include "engine/settings/bench.h"
#include "engine/settings/progress_glue.h"
#include "engine/tool/didud_control.h"
#include "engine/undo/after.h"
#include "engine/working/edit_lock.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

constexpr const char* kLabel = "Fill (Bucket)";
constexpr uint16_t kKeyControl = 17;

struct TBucketOptions {
    int32_t reference = kBucketMerged;
    bool aa = false;
    bool protect = false;
    int32_t gap = 0;
};

// Without a tool control the defaults hold: merged reference, no smoothing, no protection, no gap.
TBucketOptions Options(const COperationContext& c) {
    TBucketOptions o;
    if (c.control != nullptr) {
        o.reference = c.control->bucketRef;
        o.aa = c.control->bucketAA;
        o.protect = c.control->bucketProtect;
        o.gap = c.control->bucketGap;
    }
    return o;
}

// Black line art, whatever its alpha.
bool IsBlack(TBpp32 c) { return c.R() == 0 && c.G() == 0 && c.B() == 0; }

// The layer's pixels laid into a canvas-sized image at its offset (transparent, empty or unset elsewhere).
template <class TTiles>
bool CanvasCopy(const TTiles& layerImage, const CDidudLayer& layer, int width, int height, TTiles* out) {
    if (!out->Resize(width, height)) return false;
    CBltInfo<typename TTiles::PixelType> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    out->Blt(&info, layer.ofsx, layer.ofsy, const_cast<TTiles*>(&layerImage), 0, 0, layerImage.width,
             layerImage.height);
    return true;
}

// The region of the seed in the active layer's pixels, in canvas positions.
bool SearchLayer(const CDidudEngine& doc, const CDidudLayer& layer, CImageTile8* region, int x, int y,
                 const NRECT* limit) {
    // Only a layer that covers the canvas exactly shares its coordinates and can be searched in
    // place, without a copy.
    const bool aligned = layer.ofsx == 0 && layer.ofsy == 0 && layer.Width() == doc.width &&
                         layer.Height() == doc.height;
    switch (layer.type) {
        case kLayer32: {
            const bool materials = layer.materials != nullptr && layer.materials->Exists();
            // Materials must be drawn over a copy, because blending them into image32 would change
            // the layer itself.
            if (aligned && !materials) return FillBucket32(layer.image32, region, x, y, TBpp8{255}, limit);
            CImageTile32 reference;
            if (!CanvasCopy(layer.image32, layer, doc.width, doc.height, &reference)) return false;
            if (materials) {
                CBltInfo<TBpp32> info;
                info.operation = kBltNormalDA;
                info.opacity = 255;
                CImageTile32& drawn = layer.materials->image;
                // The materials go in at 0, 0 and not at the layer's offset: their image is taken
                // as being in canvas positions.
                reference.Blt(&info, 0, 0, &drawn, 0, 0, drawn.width, drawn.height);
            }
            return FillBucket32(reference, region, x, y, TBpp8{255}, limit);
        }
        case kLayer8: {
            if (aligned) return FillBucket(layer.image8, region, x, y, TBpp8{255}, limit);
            CImageTile8 reference;
            return CanvasCopy(layer.image8, layer, doc.width, doc.height, &reference) &&
                   FillBucket(reference, region, x, y, TBpp8{255}, limit);
        }
        case kLayer1: {
            if (aligned) return FillBucket(layer.image1, region, x, y, TBpp8{255}, limit);
            CImageTile1 reference;
            return CanvasCopy(layer.image1, layer, doc.width, doc.height, &reference) &&
                   FillBucket(reference, region, x, y, TBpp8{255}, limit);
        }
        default: return false;
    }
}

// Commits the region to the active layer through the selection, with the layer's refresh.
void Commit(const COperationContext& context, CDidudLayer* layer, CImageTile8& region, TBpp32 colour) {
    CDidudEngine& doc = *context.engine;
    NRECT r;
    // The Fill calls take the document, not the layer, so the layer passed in must be the
    // document's active one.
    switch (layer->type) {
        case kLayer32: r = CDidudAfter::Fill32_(colour, region, doc, *context.undo, kLabel); break;
        case kLayer8: r = CDidudAfter::Fill8_(colour, region, doc, *context.undo, kLabel); break;
        case kLayer1: r = CDidudAfter::Fill1_(colour, region, doc, *context.undo, kLabel); break;
        default: return;
    }
    if (r.w > 0 && r.h > 0) CDidudAfter::LayerEdit(context.view, doc, layer, r);
}

// Only the allocated part is filtered; a mask with none is left alone.
void SmoothEdge(CImageTile8* region) {
    const NRECT area = region->AllocatedRect();
    if (!area.IsNull()) FilterAA(region, &area);
}

}  // namespace

void EventFillBucket(const COperationContext& context, int x, int y, TBpp32 colour, uint8_t /*opacity*/,
                     int spread, TProgressCallback progress) {
    if (context.engine == nullptr || context.undo == nullptr) return;
    const TBucketOptions options = Options(context);
    CDidudEngine& doc = *context.engine;
    // A click on black line art does nothing unless Ctrl is held; transparency reads as the white beneath.
    if (options.protect && !IsKeydown(kKeyControl) && IsBlack(doc.PixelGetBucketProtect(x, y))) return;
    TOperationTarget t;
    if (!OperationTarget(context, &t)) return;
    // The lock lasts until the function returns, so it also covers BucketCanvasLeak and Commit.
    const CEditLock lock;
    if (!lock) return;
    // No layer at all (an empty stack) is refused like a hidden or locked one.
    CDidudLayer* layer = t.layer;
    if (!LayerEditable(layer)) return;
    NRECT limit;
    const NRECT* limitPtr = nullptr;
    // A selection without tiles sets no limit. Otherwise the click must hit a selected pixel, and
    // the search is given a rectangle taken from the mask.
    if (t.select != nullptr && t.select->mask.HasAnyTile()) {
        const CImageTile8& mask = t.select->mask;
        // The unsigned casts also catch negative coordinates: -1 turns into 4294967295, beyond the
        // width. The test has to precede PixelGet.
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(mask.width) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(mask.height) || mask.PixelGet(x, y).c == 0)
            return;
        limit = mask.AllocatedRectDetail();
        limitPtr = &limit;
    }
    const CProgressBracket bracket(doc, true);
    if (!layer->TypeBitmap()) return;
    if (options.reference != kBucketMerged && options.reference != kBucketActiveLayer) return;
    // Gap closing works only on the merged picture; with the active layer as reference the gap
    // setting has no effect.
    if (options.reference == kBucketMerged && options.gap > 0) {
        BucketCanvasLeak(context, x, y, colour, layer, limitPtr);
        return;
    }
    CImageTile8 region;
    if (!region.Resize(doc.width, doc.height)) return;
    bool found;
    if (options.reference == kBucketMerged) {
        found = FillBucketRows(
            doc.width, doc.height, [&doc](int row) -> const TBpp32* { return doc.CacheLine(row, false); },
            &region, x, y, TBpp8{255}, limitPtr);
        // The search reads rows through the pointers CacheLine returned, so clearing has to wait
        // until it is over.
        doc.ClearCache();
    } else {
        found = SearchLayer(doc, *layer, &region, x, y, limitPtr);
    }
    if (spread > 0) {
        CImageTile8 rows;
        // Spreading goes through a second mask: ExtendX writes into rows and ExtendY writes the
        // result back into region. A failure in either leaves found false, so no half-spread
        // region is committed.
        found = ExtendX(&region, &rows, spread, progress) && ExtendY(&rows, &region, spread, progress);
    }
    DisableCancelProgress();
    if (!found) return;
    // Smoothing comes last so that it works on the edge of the spread region.
    if (options.aa) SmoothEdge(&region);
    Commit(context, layer, region, colour);
}

// Repeats the null checks for a direct call; the lock, the layer's editability and the selection
// test remain the caller's task.
void BucketCanvasLeak(const COperationContext& context, int x, int y, TBpp32 colour, CDidudLayer* layer,
                      const NRECT* limit) {
    if (context.engine == nullptr || context.undo == nullptr || layer == nullptr || context.control == nullptr)
        return;
    CDidudEngine& doc = *context.engine;
    const TBpp32 seed = doc.PixelGetDetail(x, y, false, true);
    // The seed's ARGB2Y value is inverted: 255 gives density 0 and 55 gives 200.
    const int density = 255 - ARGB2Y(seed);
    CImageTile8 distance;
    if (!distance.Resize(doc.width, doc.height)) return;
    DidudBench().Begin(21);
    CRasterizeOption opt;
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    doc.Raster()->RasterizeBucket(&distance, &opt, density);
    const NRECT whole(0, 0, distance.width, distance.height);
    distance.Optimize(&whole);
    DidudBench().End(21);
    CImageTile8 region;
    if (!region.Resize(doc.width, doc.height)) return;
    // The distance image is the search source and region receives the result; a search that
    // answers false commits nothing.
    if (!FillBucketGapClosing(distance, context.control->bucketGap, &region, x, y, TBpp8{255}, limit)) return;
    if (context.control->bucketAA) SmoothEdge(&region);
    Commit(context, layer, region, colour);
}

}  // namespace vuvo
