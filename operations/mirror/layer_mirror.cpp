/*
 * Turns the active layer's content left to right or upside down, as a whole or within the
 * selection. Both commands go through MirrorLayer, which finds the layer and the selection and
 * hands a bitmap to MirrorBitmap in its own pixel type; the selected objects of a vector layer
 * turn themselves. MirrorBitmap records its undo step before it changes pixels. With a shape
 * selection the pixels must turn before the mask does, because the unturned mask decides which
 * pixels are lifted.
 */
#include "operations/mirror/layer_mirror.h"

#include <type_traits>

#include "algorithms/geometry/flip_image.h"
#include "algorithms/geometry/mirror_rect.h"
#include "engine/layer/layer_kind.h"
#include "engine/undo/after.h"
#include "engine/update_flags.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

constexpr int kMirrorFlags = RefreshLayerView | RefreshNaviResize | RefreshChildView;  // 0x121

template <class P>
CBltInfo<P> Op(TBltType operation) {
    CBltInfo<P> info;
    info.operation = operation;
    info.opacity = 255;
    return info;
}

template <class TTiles>
bool Turn(TTiles* image, const NRECT& rect, bool mirror) {
    return mirror ? Mirror(image, rect, nullptr) : UpsideDown(image, rect, nullptr);
}

template <class TTiles>
bool TurnWhole(TTiles* image, bool mirror) {
    return mirror ? MirrorTile(image, nullptr) : UpsideDownTile(image, nullptr);
}

// One family by depth: cut is applied to the layer, keep to the copy, merge lays the copy back.
template <class TTiles>
void MirrorSelected(TTiles* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror, TBltType cut,
                    TBltType keep, TBltType merge) {
    using P = typename TTiles::PixelType;
    // Copied while the image is still whole; after the cut the pixels to turn would be gone. If
    // the copy fails, the image stays untouched.
    TTiles part;
    if (!part.Copy(*image)) return;
    const CBltInfo<P> cutInfo = Op<P>(cut);
    const CBltInfo<P> keepInfo = Op<P>(keep);
    // The same mask works twice: here it takes the selected pixels out of the image, and in the
    // next call it leaves nothing but them in the copy.
    BltTT(&cutInfo, image, ox, oy, mask, 0, 0, mask->width, mask->height);
    BltTT(&keepInfo, &part, ox, oy, mask, 0, 0, mask->width, mask->height);
    // Canvas bounds become layer bounds: for a layer offset of 10 MirrorBitmap passes ox = -10, so
    // bounds that start at 50 are turned at 40.
    Turn(&part, NRECT(rect.x + ox, rect.y + oy, rect.w, rect.h), mirror);
    const CBltInfo<P> mergeInfo = Op<P>(merge);
    image->Blt(&mergeInfo, 0, 0, &part, 0, 0, part.width, part.height);
}

template <class TTiles>
void MirrorBitmap(const TOperationTarget& t, TTiles* image, bool mirror,
                  const char* label) {
    CDidudLayer* layer = t.layer;
    CDidudSelect* select = t.select;
    if (select != nullptr && select->mask.HasAnyTile()) {
        const NRECT bounds = select->mask.AllocatedRectDetail();
        if (select->selectType == kSelectShape) {
            // Pixels and mask both change below, so one step holds both; undoing the pixels alone
            // would leave the selection turned.
            t.undo->PushUndoLayerSelect(layer, t.layerIndex, select, label);
            if constexpr (std::is_same_v<TTiles, CImageTile32>) {
                MirrorSelected32(image, &select->mask, bounds, -layer->ofsx, -layer->ofsy, mirror);
            } else if constexpr (std::is_same_v<TTiles, CImageTile8>) {
                MirrorSelected8(image, &select->mask, bounds, -layer->ofsx, -layer->ofsy, mirror);
            } else {
                MirrorSelected1(image, &select->mask, bounds, -layer->ofsx, -layer->ofsy, mirror);
            }
            // The mask turns inside the same bounds as the pixels, so it covers them again. The
            // outline is then rebuilt from the turned mask.
            Turn(&select->mask, bounds, mirror);
            select->ants.GetRegion(&select->mask);
            select->OnUpdate();
            t.engine->UpdateCopySelect();
            select->Edit();
            return;
        }
        const NRECT inLayer(bounds.x - layer->ofsx, bounds.y - layer->ofsy, bounds.w, bounds.h);
        // The selection itself does not change here, so recording the turned rectangle of the
        // image is enough.
        t.undo->PushUndoRect(*image, &inLayer, t.layerIndex, label);
        Turn(image, inLayer, mirror);
        return;
    }
    t.undo->PushUndoLayer(layer, t.layerIndex, label);
    TurnWhole(image, mirror);
}

int MirrorLayer(const COperationContext& context, bool mirror, const char* label) {
    if (context.engine == nullptr || context.undo == nullptr) return 0;
    CDidudEngine& doc = *context.engine;
    TOperationTarget t;
    t.engine = &doc;
    t.undo = context.undo;
    t.layerIndex = doc.ActiveIndex();
    t.layer = doc.LayerAt(t.layerIndex);
    t.selectIndex = doc.selects.count > 0 ? doc.selects.current : -1;
    t.select = doc.SelectAt(t.selectIndex);
    CDidudLayer* layer = t.layer;
    // Menu commands do not wait for the edit lock; a locked layer is still never turned.
    if (layer == nullptr || layer->locked) return 0;
    // The generic lambda is built for each pixel type, so MirrorBitmap receives the typed image. A
    // false answer leaves the layer to the vector branch.
    const bool bitmap =
        DispatchByLayerKind(*layer, [&](auto kind) { MirrorBitmap(t, &kind.Image(*layer), mirror, label); });
    if (!bitmap && layer->type == kLayerVector) {
        for (int i = 0; i < layer->VectorNum(); ++i) {
            if (!layer->vectors.selected(i)) continue;
            // Objects are given the canvas size, not the selection's bounds, so a selection mask
            // plays no part for vector layers.
            if (CVectorObject* object = layer->Vector(i)) {
                if (mirror) object->Mirror(doc.width, doc.height); else object->UpsideDown(doc.width, doc.height);
            }
        }
    }
    CDidudAfter::LayerEdit(context.view, doc, layer);
    return kMirrorFlags;
}

}  // namespace

void MirrorSelected32(CImageTile32* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror) {
    MirrorSelected(image, mask, rect, ox, oy, mirror, kBltErase, kBltEraseInverse, kBltNormalDA);
}

// The 8-bit and 1-bit images share one set of operations, while the 32-bit image has an erase pair
// and a merge of its own.
void MirrorSelected8(CImageTile8* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror) {
    MirrorSelected(image, mask, rect, ox, oy, mirror, kBltSub, kBltSubInverse, kBltOr);
}

void MirrorSelected1(CImageTile1* image, CImageTile8* mask, const NRECT& rect, int ox, int oy, bool mirror) {
    MirrorSelected(image, mask, rect, ox, oy, mirror, kBltSub, kBltSubInverse, kBltOr);
}

int EventLayerMirror(const COperationContext& context) {
    return MirrorLayer(context, true, "Layer Edit (Mirror)");
}

int EventLayerUpsideDown(const COperationContext& context) {
    return MirrorLayer(context, false, "Layer Edit (Upside Down)");
}

}  // namespace vuvo
