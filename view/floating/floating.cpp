// Lifting, restoring, moving and stamping the floating selection.
#include "view/floating/floating.h"

#include <cmath>

#include "core/blit/blt_info.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "engine/selection/select.h"
#include "tiles/tile/tile_blit.h"
#include "tiles/tile/selected_pixels.h"
#include "view/floating/folder_raster.h"
#include "view/view.h"

namespace vuvo {

namespace {

template <class TTile>
void FillEmpty(TTile* image, int x, int y, int w, int h) {
    CFillInfo<typename TTile::PixelType> fill;
    fill.operation = 0;
    fill.opacity = 255;
    image->Fill(&fill, x, y, w, h);
}

// Draws the whole of src with its top-left at (dx, dy). Lifting passes negative offsets to bring
// an inner part of src to the origin of dst.
template <class TTile>
void BltSame(TTile* dst, int dx, int dy, TTile* src, TBltType op) {
    CBltInfo<typename TTile::PixelType> info;
    info.operation = op;
    dst->Blt(&info, dx, dy, src, 0, 0, src->width, src->height);
}

// Lifts the rectangle r (canvas) of a layer image whose pixel (0, 0) lies at (ofsx, ofsy) into piece,
// keeping only the selected pixels when a mask is given.
template <class TTile>
void LiftPiece(TTile* piece, TTile* image, const NRECT& r, int ofsx, int ofsy, CImageTile8* mask) {
    // With r.x = 100 and ofsx = 30 the image is drawn at -70, so layer column 70 lands in piece
    // column 0. The mask has no layer offset and is therefore shifted by r alone, here by -100.
    piece->Resize(r.w, r.h);
    BltSame(piece, -(r.x - ofsx), -(r.y - ofsy), image, kBltOr);
    if (mask != nullptr) BltMaskInto(piece, *mask, -r.x, -r.y, TSelectedPixelOps<TTile>::keep);
}

// Takes the lifted pixels out of a layer image: the selected ones, or the whole rectangle without a mask.
template <class TTile>
void RemovePiece(TTile* image, const NRECT& r, int ofsx, int ofsy, CImageTile8* mask) {
    // With a mask, r plays no part: pixels go wherever the mask selects them. The mask is shifted
    // by minus the layer offset because its origin is the canvas origin while the image's lies at
    // (ofsx, ofsy).
    if (mask != nullptr)
        BltMaskInto(image, *mask, -ofsx, -ofsy, TSelectedPixelOps<TTile>::remove);
    else
        FillEmpty(image, r.x - ofsx, r.y - ofsy, r.w, r.h);
}

}  // namespace

// The 25 vertices match the default 5 by 5 mesh. The mipmaps keep pointers to the floating images
// of this same object, so a member-wise copy would read the images of the object it came from; the
// deleted copy operations prevent that.
CDidudViewFloating::CDidudViewFloating(CDidudView* owner) : view(owner), mesh(25) {
    mip32.base = &floating32;
    mip8.base = &floating8;
    mip1.base = &floating1;
    mip32.Resize();
    mip8.Resize();
    mip1.Resize();
}

// Defined here because the header only forward-declares CDidudLayer, and destroying the unique_ptr
// backups needs the complete type.
CDidudViewFloating::~CDidudViewFloating() = default;

CDidudEngine* CDidudViewFloating::Engine() const { return view != nullptr ? view->engine : nullptr; }

void CDidudViewFloating::RebuildMipmaps(int32_t layerType) {
    switch (layerType) {
        case kLayer8:
            mip8.Resize();
            mip8.Update(0, 0, floating8.width, floating8.height, CMipmapTile8::kLevelCount);
            break;
        case kLayer1:
            mip1.Resize();
            mip1.Update();
            break;
        // Covers folders as well as 32-bit layers, since a folder is lifted as one 32-bit image.
        default:
            mip32.Resize();
            mip32.Update(0, 0, floating32.width, floating32.height, CMipmapTile32::kLevelCount);
            break;
    }
}

void CDidudViewFloating::CreateFloating(CDidudLayer* layer, CDidudSelect* select, bool cut, bool forTransform) {
    cutFlag = cut;
    transformOfsX = transformOfsY = 0.0;
    transformRot = 0.0;
    transformZoomX = transformZoomY = 1.0;
    transformType = kTransformRotZoom;
    moveOfsX = moveOfsY = 0.0;
    liftedType = layer != nullptr ? layer->type : -1;
    if (layer == nullptr) return;

    // A selection without any tile counts as no selection, so the whole content is lifted rather
    // than nothing.
    const bool hasSelect = select != nullptr && select->mask.HasAnyTile();
    CImageTile8* mask = hasSelect ? &select->mask : nullptr;
    NRECT r;
    if (hasSelect) {
        r = select->mask.AllocatedRectDetail();
    } else {
        DispatchByLayerKind(*layer, [&](auto kind) { r = kind.Image(*layer).AllocatedRectDetail(); });
        // The bounds of the image are in layer pixels and become canvas pixels here. A null
        // rectangle stays as it is, so an empty layer does not gain a position from its offset.
        if (layer->TypeBitmap() && !r.IsNull()) {
            r.x += layer->ofsx;
            r.y += layer->ofsy;
        }
        if (layer->TypeFolder() && Engine() != nullptr) r = Engine()->FolderRect(true);
        if (!layer->TypeBitmap() && !layer->TypeFolder()) r.Set(r.x, r.y, 0, 0);
    }
    if (forTransform) {
        r.Extend(1, 1);
        r.Align(2, 2);
    }
    // Set before the switch because LiftFolder reads rect instead of taking it as a parameter.
    rect = r;
    srcX = r.x - layer->ofsx;
    srcY = r.y - layer->ofsy;

    switch (layer->type) {
        case kLayer32:
            // The mask is withheld from this first lift so that the saved copy gets every pixel of
            // the rectangle. RestoreFloating writes the whole rectangle back, and a masked copy
            // would lose the unselected pixels around the part. Only then is the floating image
            // masked and its mipmaps built, and the layer is cut last, once its pixels are held
            // elsewhere. The 8-bit and 1-bit cases keep the same order.
            LiftPiece(&floating32, &layer->image32, r, layer->ofsx, layer->ofsy, nullptr);
            saved32.Copy(floating32);
            if (mask != nullptr) BltMaskInto(&floating32, *mask, -r.x, -r.y, TSelectedPixelOps<CImageTile32>::keep);
            RebuildMipmaps(kLayer32);
            if (cut) RemovePiece(&layer->image32, r, layer->ofsx, layer->ofsy, mask);
            break;
        case kLayer8:
            LiftPiece(&floating8, &layer->image8, r, layer->ofsx, layer->ofsy, nullptr);
            saved8.Copy(floating8);
            if (mask != nullptr) BltMaskInto(&floating8, *mask, -r.x, -r.y, TSelectedPixelOps<CImageTile8>::keep);
            RebuildMipmaps(kLayer8);
            if (cut) RemovePiece(&layer->image8, r, layer->ofsx, layer->ofsy, mask);
            break;
        case kLayer1:
            LiftPiece(&floating1, &layer->image1, r, layer->ofsx, layer->ofsy, nullptr);
            saved1.Copy(floating1);
            if (mask != nullptr) BltMaskInto(&floating1, *mask, -r.x, -r.y, TSelectedPixelOps<CImageTile1>::keep);
            RebuildMipmaps(kLayer1);
            if (cut) RemovePiece(&layer->image1, r, layer->ofsx, layer->ofsy, mask);
            break;
        // Returns at once because LiftFolder reports the change of each layer it cuts by itself.
        case kLayerFolder: LiftFolder(layer, select, hasSelect, cut); return;
        default: return;
    }
    if (cut) layer->OnUpdate(srcX, srcY, r.w, r.h);
}

void CDidudViewFloating::LiftFolder(CDidudLayer* folder, CDidudSelect* select, bool hasSelect, bool cut) {
    // Renders the folder into a single floating image, then cuts its layers one by one. The
    // rendering has to come first, or it would show the holes left by the cut. The range is looked
    // up from the active index and not from the folder argument, so the folder passed in must be
    // the active layer.
    CDidudEngine* engine = Engine();
    backups.clear();
    if (engine == nullptr) return;
    CImageTile8* mask = hasSelect ? &select->mask : nullptr;
    CImageTile32 rendered;
    RasterizeFolderForTransform(*engine, folder, &rendered);
    floating32.Resize(rect.w, rect.h);
    BltSame(&floating32, -rect.x, -rect.y, &rendered, kBltOr);
    if (mask != nullptr) BltMaskInto(&floating32, *mask, -rect.x, -rect.y, kBltEraseInverse);
    RebuildMipmaps(kLayer32);
    int first = -1, last = -1;
    // Backups are made only for a cut. After a copy the list stays empty and RestoreFloating has
    // nothing to put back into the folder, whose layers were not changed.
    if (cut && engine->FolderRange(engine->ActiveIndex(), &first, &last)) {
        for (int i = first; i <= last; ++i) {
            CDidudLayer* l = engine->layers.get(i);
            if (l == nullptr) continue;
            auto backup = std::make_unique<CDidudLayer>();
            backup->type = l->type;
            backup->id = l->id;
            backup->image32.Copy(l->image32);
            backup->image8.Copy(l->image8);
            backup->image1.Copy(l->image1);
            backups.push_back(std::move(backup));
            if (!l->TypeBitmap()) continue;
            if (mask != nullptr) {
                switch (l->type) {
                    case kLayer32: BltMaskInto(&l->image32, *mask, -l->ofsx, -l->ofsy, kBltErase); break;
                    case kLayer8: BltMaskInto(&l->image8, *mask, -l->ofsx, -l->ofsy, kBltSub); break;
                    default: BltMaskInto(&l->image1, *mask, -l->ofsx, -l->ofsy, kBltSub); break;
                }
            } else {
                // Without a mask the layer loses all its pixels, not just those inside rect, which
                // is why the backup holds complete images rather than a rectangle.
                l->image32.Clear();
                l->image8.Clear();
                l->image1.Clear();
            }
            l->OnUpdate(rect.x - l->ofsx, rect.y - l->ofsy, rect.w, rect.h);
        }
    }
}

void CDidudViewFloating::RestoreFloating(CDidudLayer* layer) {
    if (layer == nullptr) return;
    // Worked out from the layer's present offset, not taken from srcX and srcY, so the pixels
    // return to the same canvas place even if the offset has changed since the lift.
    const int x = rect.x - layer->ofsx, y = rect.y - layer->ofsy;
    switch (layer->type) {
        case kLayer32: BltSame(&layer->image32, x, y, &saved32, kBltCopy); break;
        case kLayer8: BltSame(&layer->image8, x, y, &saved8, kBltCopy); break;
        case kLayer1: BltSame(&layer->image1, x, y, &saved1, kBltCopy); break;
        case kLayerFolder: {
            CDidudEngine* engine = Engine();
            if (engine == nullptr) return;
            for (const auto& b : backups)
                for (int i = 0; i < engine->layers.count; ++i) {
                    CDidudLayer* l = engine->layers.get(i);
                    // Matched by id and not by slot, so a layer that has changed its place in the
                    // stack still gets its own pixels back, and the backup of one that is gone is
                    // passed over.
                    if (l == nullptr || l->id != b->id) continue;
                    DispatchByLayerKind(*l, [&](auto kind) { kind.Image(*l).Copy(kind.Image(*b)); });
                    l->OnUpdate();
                }
            return;
        }
        default: return;
    }
    layer->OnUpdate(x, y, rect.w, rect.h);
}

// The saved images and backups go too, so RestoreFloating has to run before this if the original
// pixels are still wanted.
void CDidudViewFloating::ClearFloatingData() {
    floating32.Clear();
    floating8.Clear();
    floating1.Clear();
    saved32.Clear();
    saved8.Clear();
    saved1.Clear();
    mip32.Clear();
    mip8.Clear();
    mip1.Clear();
    backups.clear();
    moveFlag = false;
    transformFlag = false;
}

// ---- Moving a part --------------------------------------------------------------------------------------------

void CDidudViewFloating::BeginMovePart(bool cut) {
    CDidudEngine* engine = Engine();
    if (engine == nullptr) return;
    CreateFloating(engine->ActiveLayer(), engine->ActiveSelect(), cut, false);
    moveFlag = true;
}

double CDidudViewFloating::MovePartOfsX(bool constrain) const {
    // A drag of (3, -7) under constrain gives 0 here and -7 from MovePartOfsY. With equal lengths,
    // such as (5, 5), neither test holds and both axes keep their values.
    return constrain && std::fabs(moveOfsY) > std::fabs(moveOfsX) ? 0.0 : moveOfsX;
}

double CDidudViewFloating::MovePartOfsY(bool constrain) const {
    return constrain && std::fabs(moveOfsX) > std::fabs(moveOfsY) ? 0.0 : moveOfsY;
}

NRECT CDidudViewFloating::RangeMovePart(const CDidudLayer* layer, bool constrain) const {
    NRECT r = rect;
    if (layer != nullptr && !r.IsNull()) {
        r.x -= layer->ofsx;
        r.y -= layer->ofsy;
    }
    const double dx = MovePartOfsX(constrain), dy = MovePartOfsY(constrain);
    if (cutFlag) {
        // The rectangle grows on both sides by the length of the drag, which covers source and
        // destination for either direction. With x = 70, w = 50 and dx = 12.7 it becomes 58 to
        // 132, and the margin below makes that 56 to 134. EndMovePart rounds the offset to 13 and
        // stamps at 83 to 133, so the margin also takes up the difference between truncating here
        // and rounding there.
        r.Extend(static_cast<int>(std::fabs(dx)), static_cast<int>(std::fabs(dy)));
    } else if (!r.IsNull()) {
        r.x += static_cast<int>(dx);
        r.y += static_cast<int>(dy);
    }
    r.Extend(2, 2);
    return r;
}

std::vector<int> CDidudViewFloating::MovePartLayers() const {
    std::vector<int> out;
    const CDidudEngine* engine = Engine();
    if (engine == nullptr || engine->ActiveIndex() < 0) return out;
    const CDidudLayer* active = engine->ActiveLayer();
    int first = -1, last = -1;
    // For a folder both ends of the range are included. If the range cannot be found, the active
    // index alone is answered.
    if (active != nullptr && active->TypeFolder() && engine->FolderRange(engine->ActiveIndex(), &first, &last)) {
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    out.push_back(engine->ActiveIndex());
    return out;
}

void CDidudViewFloating::EndMovePart() {
    CDidudEngine* engine = Engine();
    if (engine == nullptr) return;
    const bool shift = engine->IsShiftKeyDown();
    // Rounds halves upward: 2.5 gives 3 and -2.5 gives -2. The shift key is read now, at the
    // commit, and applies the same rule as MovePartOfsX and MovePartOfsY with constrain.
    const int dx = shift && std::fabs(moveOfsY) > std::fabs(moveOfsX) ? 0 : static_cast<int>(std::floor(moveOfsX + 0.5));
    const int dy = shift && std::fabs(moveOfsX) > std::fabs(moveOfsY) ? 0 : static_cast<int>(std::floor(moveOfsY + 0.5));
    CDidudLayer* layer = engine->ActiveLayer();
    // A drag that rounds to zero on both axes stamps and removes nothing, so the layer stays as it
    // was restored and only the floating data is dropped.
    if ((dx != 0 || dy != 0) && layer != nullptr) {
        CDidudSelect* select = engine->ActiveSelect();
        CImageTile8* mask = select != nullptr && select->mask.HasAnyTile() ? &select->mask : nullptr;
        const int tx = srcX + dx, ty = srcY + dy;
        switch (layer->type) {
            case kLayer32:
                // The restored layer holds its original pixels again, so a cut has to remove them
                // anew. This comes before the stamp: where source and destination overlap, the
                // reverse order would erase pixels just stamped.
                if (cutFlag) RemovePiece(&layer->image32, rect, layer->ofsx, layer->ofsy, mask);
                BltSame(&layer->image32, tx, ty, &floating32, TSelectedPixelOps<CImageTile32>::stamp);
                break;
            case kLayer8:
                if (cutFlag) RemovePiece(&layer->image8, rect, layer->ofsx, layer->ofsy, mask);
                BltSame(&layer->image8, tx, ty, &floating8, TSelectedPixelOps<CImageTile8>::stamp);
                break;
            case kLayer1:
                if (cutFlag) RemovePiece(&layer->image1, rect, layer->ofsx, layer->ofsy, mask);
                BltSame(&layer->image1, tx, ty, &floating1, TSelectedPixelOps<CImageTile1>::stamp);
                break;
            case kLayerFolder:
                // The lifted type is checked as well as the active layer's, because StampFolder
                // relies on the rect and cut flag left by the last lift, which must have been that
                // of a folder.
                if (liftedType == kLayerFolder) StampFolder(dx, dy);
                break;
            default: break;
        }
    }
    ClearFloatingData();
}

// Each raster layer of the folder, restored beforehand, moves its own selected pixels: lifted, removed
// when cut, and stamped at the offset, as a layer of its depth would be.
void CDidudViewFloating::StampFolder(int dx, int dy) {
    CDidudEngine* engine = Engine();
    int first = -1, last = -1;
    if (engine == nullptr || !engine->FolderRange(engine->ActiveIndex(), &first, &last)) return;
    CDidudSelect* select = engine->ActiveSelect();
    CImageTile8* mask = select != nullptr && select->mask.HasAnyTile() ? &select->mask : nullptr;
    for (int i = first; i < last; ++i) {
        CDidudLayer* l = engine->layers.get(i);
        if (l == nullptr || !l->TypeBitmap()) continue;
        const int tx = rect.x - l->ofsx + dx, ty = rect.y - l->ofsy + dy;
        // Lifts from each layer afresh because floating32 holds only the merged rendering, which
        // cannot be split back into layers. The piece is taken before the removal, and the removal
        // comes before the stamp, so overlapping areas keep the moved pixels.
        DispatchByLayerKind(*l, [&](auto kind) {
            using Tiled = typename decltype(kind)::Tiled;
            Tiled& image = kind.Image(*l);
            Tiled piece;
            LiftPiece(&piece, &image, rect, l->ofsx, l->ofsy, mask);
            if (cutFlag) RemovePiece(&image, rect, l->ofsx, l->ofsy, mask);
            BltSame(&image, tx, ty, &piece, TSelectedPixelOps<Tiled>::stamp);
        });
        // Reports one rectangle over source and destination: 70 to 120 moved by 13 gives 70 to
        // 133.
        NRECT changed(rect.x - l->ofsx, rect.y - l->ofsy, rect.w, rect.h);
        const NRECT moved(tx, ty, rect.w, rect.h);
        changed.Add(&moved);
        l->OnUpdate(changed.x, changed.y, changed.w, changed.h);
    }
}

void CDidudViewFloating::CancelMovePart() {
    CDidudEngine* engine = Engine();
    // Restoring has to precede the clearing, which drops the saved pixels. Without an engine there
    // is no layer to restore, but the floating data and both modes are still cleared.
    if (engine != nullptr) RestoreFloating(engine->ActiveLayer());
    ClearFloatingData();
}

}  // namespace vuvo
