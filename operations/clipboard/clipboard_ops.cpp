/*
 * Moves pixels between a document and the system clipboard, and turns flat images into new layers
 * or image objects. Copy and cut find their target with ClipTarget, trim the source to the
 * selection through Piece, hand the result to SetClipboard and note the source document and
 * position with RecordSource. Going the other way, AddImageAtCopy looks that position up, and
 * AddImage chooses between a vector object and a new layer by the active layer's type. The copy
 * fields of the engine's system object are the state both directions share. A cut or an added
 * image pushes one undo step; a copy pushes none.
 */
#include "operations/clipboard/clipboard_ops.h"

#include <algorithm>
#include <cstdint>

#include "core/bridge/clipboard.h"
#include "core/dialog/dialog.h"
#include "engine/composite/raster.h"
#include "engine/document/canvas_size.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "engine/text/engine_strings.h"
#include "engine/undo/after.h"
#include "operations/frame/operation_frame.h"
#include "platform/clipboard_own.h"
#include "platform/wait_cursor.h"
#include "tiles/tile/clipboard_image.h"
#include "tiles/tile/selected_pixels.h"
#include "tiles/tile/tile_blit.h"
#include "vector/object/vector_limits.h"
#include "vector/object/vector_object.h"

namespace vuvo {

namespace {

// Text ids for S(): the first is the question EventPaste asks about opacity, the second names an
// object pasted on a vector layer.
constexpr TDidudString kTextKeepOpacity = 0;
constexpr TDidudString kTextPaste = 24;


// The canvas rectangle r of an image whose pixel (0, 0) lies at (ofsx, ofsy), as a new image of r's size
// keeping only the selected share when a mask is given. False when the piece cannot be made.
template <class TTile>
bool Piece(TTile* piece, TTile* image, const NRECT& r, int ofsx, int ofsy, CImageTile8* mask) {
    if (!piece->Resize(r.w, r.h)) return false;
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltCopy;
    // The destination offset turns canvas coordinates into piece coordinates. With r.x = 100 and a
    // layer at ofsx = 30 the image starts at column -70 of the piece, so image column 70, which
    // lies at canvas column 100, becomes piece column 0.
    piece->Blt(&info, ofsx - r.x, ofsy - r.y, image, 0, 0, image->width, image->height);
    // The mask is in canvas coordinates, so it is shifted by the rectangle's corner alone; the
    // layer offset plays no part. This has to follow the copy, because it reduces pixels already
    // in the piece to their selected share.
    if (mask != nullptr) BltMaskInto(piece, *mask, -r.x, -r.y, TSelectedPixelOps<TTile>::keep);
    return true;
}

// The selection's exact bounds; false for a selection without content.
bool SelectedArea(const TOperationTarget& t, NRECT* r) {
    // Testing for content first keeps the bounds from being read off a missing or empty selection.
    // Callers treat false as "no selection", and *r is then not to be used.
    if (!SelectHasContent(t.select)) return false;
    *r = t.select->mask.AllocatedRectDetail();
    return r->w > 0 && r->h > 0;
}

// Notes where the clipboard's pixels came from, for AddImageAtCopy to look up later. With
// setPosition false the source document and resolution change but copyX and copyY keep the values
// of an earlier copy. An engine without a system object records nothing.
void RecordSource(const TOperationTarget& t, int x, int y, bool setPosition) {
    CDidudSystem* system = t.engine->system;
    if (system == nullptr) return;
    if (setPosition) {
        system->copyX = x;
        system->copyY = y;
    }
    system->copySource = t.engine;
    // The serial is stored beside the pointer because AddImageAtCopy looks the position up by
    // serial, which does not depend on the address of the source document.
    system->copySerial = t.engine->Serial();
    system->SetCopyDpi(t.engine->Dpi());
}

// A whole layer image onto the clipboard; cropped at the left and top to its content when the layer was
// moved up or left beyond the canvas.
template <class TTile>
bool CopyWhole(TTile* image, const CDidudLayer* layer) {
    // A layer offset to the right or down, or not moved at all, goes out at its full image size.
    // One negative offset is enough to reach the crop below, which then trims both the left and
    // the top.
    if (layer->ofsx >= 0 && layer->ofsy >= 0) return SetClipboard(image);
    const NRECT content = image->AllocatedRectDetail();
    const int left = std::max(content.x, 0), top = std::max(content.y, 0);
    TTile cropped;
    // Only the left and top margins go; the right and bottom edges stay. An image 1000 wide whose
    // content starts at column 200 gives a crop 800 wide, and the blit at -200 puts column 200 at
    // column 0.
    if (!cropped.Resize(image->width - left, image->height - top)) return false;
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltCopy;
    cropped.Blt(&info, -left, -top, image, 0, 0, image->width, image->height);
    return SetClipboard(&cropped);
}

// Works on a separate piece, so the layer's own image is only read. The && order means that a
// piece which could not be made never reaches the clipboard.
template <class TTile>
bool CopySelected(TTile* image, const CDidudLayer* layer, const NRECT& r, CImageTile8* mask) {
    TTile piece;
    return Piece(&piece, image, r, layer->ofsx, layer->ofsy, mask) && SetClipboard(&piece);
}

// Cuts the selected share of a layer image: the piece goes to the clipboard first, and only when the
// clipboard took it is the layer recorded and erased.
template <class TTile>
bool CutSelected(const TOperationTarget& t, TTile* image, const NRECT& r, const NRECT& l, CImageTile8* mask) {
    CDidudLayer* layer = t.layer;
    TTile piece;
    if (!Piece(&piece, image, r, layer->ofsx, layer->ofsy, mask) || !SetClipboard(&piece)) return false;
    // The undo record must be taken before the erase below, since it has to hold the pixels as
    // they were. It uses l, the selection in layer coordinates, while the piece above was cut with
    // the canvas rectangle r.
    t.undo->PushUndoRect(*image, &l, t.layerIndex, "Cut");
    // The mask is moved from canvas to layer coordinates: with ofsx = 30, mask column 100 acts on
    // image column 70. The remove operation is the counterpart of the keep operation in Piece, so
    // what leaves the layer is the share that went to the clipboard.
    BltMaskInto(image, *mask, -layer->ofsx, -layer->ofsy, TSelectedPixelOps<TTile>::remove);
    layer->Edit();
    return true;
}

// ---- Adding an image -------------------------------------------------------------------------------------

template <class TImage>
struct TDepth;
// Each specialisation ties a flat image type to its tile image, its way of adding a layer, the
// layer field that holds the pixels and the setter of a vector object. That lets AddImageObject
// and AddImageLayer be written once. The primary template has no definition, so an image type
// without a specialisation does not compile.
template <>
struct TDepth<CImage32> {
    using Tile = CImageTile32;
    static CDidudLayer* Add(CDidudEngine& e, int* index) { return e.AddLayer32(index, true, false); }
    static Tile& Of(CDidudLayer* l) { return l->image32; }
    static bool SetObject(CDidudVector* v, const CImage32* image) { return v->SetImg32(image, kVectorImageObject); }
};
template <>
struct TDepth<CImage8> {
    using Tile = CImageTile8;
    static CDidudLayer* Add(CDidudEngine& e, int* index) { return e.AddLayer8(index, true); }
    static Tile& Of(CDidudLayer* l) { return l->image8; }
    static bool SetObject(CDidudVector* v, const CImage8* image) { return v->SetImg8(image, kVectorImageObject); }
};
template <>
struct TDepth<CImage1> {
    using Tile = CImageTile1;
    static CDidudLayer* Add(CDidudEngine& e, int* index) { return e.AddLayer1(index, true); }
    static Tile& Of(CDidudLayer* l) { return l->image1; }
    static bool SetObject(CDidudVector* v, const CImage1* image) { return v->SetImg1(image, kVectorImageObject); }
};

// The shared gate for every added image, applied in AddImage before either path reads the size or
// touches the document.
bool UsableImage(const CImageBase* image) {
    return image != nullptr && ImageSizeAllowed(image->width, image->height);
}

// Adds the image as an object of the active vector layer. No layer is made and the canvas size
// sets no limit here; the image is placed by the object's offset instead of being blitted into
// tiles.
template <class TImage>
bool AddImageObject(const COperationContext& context, const TOperationTarget& t, const TImage* image, int x, int y,
                    const std::string& label) {
    CDidudLayer* layer = t.layer;
    // The insertion index is read before the object is added, because the same number must go to
    // both AddVector and the undo record.
    const int position = layer->VectorAddIndex();
    CVectorObject* object = t.engine->AddVector(layer, position);
    if (object == nullptr) return false;
    t.undo->PushUndoVectorAdd(t.layerIndex, position, label);
    if (auto* v = dynamic_cast<CDidudVector*>(object)) {
        TDepth<TImage>::SetObject(v, image);
        v->prop.name = S(kTextPaste);
        v->SetOffset(x, y);
        v->prop.dpi = t.engine->Dpi();
    }
    // The thumbnail is made after the image, offset and resolution are set, so that it is drawn
    // from the finished object.
    object->ResizeThumb();
    object->UpdateThumb();
    // The new object shows and the document counts as changed, as after any other object added.
    ViewServices& view = OperationViews(context);
    view.UpdateCanvas(t.layerIndex);
    view.AddDirty();
    layer->Edit();
    t.engine->Edit();
    return true;
}

// The new layer's image, grown to hold the whole image at (x, y), is made and filled before the layer is
// added: a size past the canvas limit or memory that runs out leaves the document as it was.
template <class TImage>
bool AddImageLayer(const COperationContext& context, const TOperationTarget& t, const TImage* image, int x, int y,
                   const std::string& label) {
    using Tile = typename TDepth<TImage>::Tile;
    CDidudEngine& doc = *t.engine;
    if (!doc.CanAddLayer()) return false;
    // The sums are made in 64 bits so that a large x plus a large width cannot overflow before the
    // limit test. On a canvas 1000 wide, an image 500 wide at x = 800 asks for 1300; at x = -100
    // it ends at 400 and the width stays 1000.
    const int64_t w = std::max<int64_t>(doc.width, int64_t{x} + image->width);
    const int64_t h = std::max<int64_t>(doc.height, int64_t{y} + image->height);
    if (w > kCanvasMaxSide || h > kCanvasMaxSide) return false;
    Tile grown;
    if (!grown.Resize(static_cast<int>(w), static_cast<int>(h))) return false;
    // The range of tiles the image will touch, clamped to the canvas at the left and top. The -1
    // below addresses the last covered pixel, so an image that ends exactly on a tile border does
    // not claim the next tile.
    const int t0x = std::max(x, 0) / Tile::kTileSize, t0y = std::max(y, 0) / Tile::kTileSize;
    const int t1x = static_cast<int>(std::min<int64_t>(int64_t{x} + image->width, w) - 1) / Tile::kTileSize;
    const int t1y = static_cast<int>(std::min<int64_t>(int64_t{y} + image->height, h) - 1) / Tile::kTileSize;
    // Every tile is allocated up front because TileAlloc reports a failure that can still be
    // answered with false here, while nothing in the document has changed. The blit below gives no
    // result to test.
    for (int row = t0y; row <= t1y; ++row)
        for (int col = t0x; col <= t1x; ++col)
            if (grown.TileAlloc(col, row) == nullptr) return false;
    CBltInfo<typename Tile::PixelType> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    BltT(&info, &grown, x, y, image, 0, 0, image->width, image->height);

    int index = -1;
    CDidudLayer* layer = TDepth<TImage>::Add(doc, &index);
    if (layer == nullptr) return false;
    t.undo->PushUndoLayerAdd(doc.ActiveIndex(), label);
    // The filled image replaces the new layer's own one by a move, so the pixels are not copied
    // again. OnLayerResize has to come after it, as the new image may be larger than the canvas.
    TDepth<TImage>::Of(layer) = std::move(grown);
    doc.OnLayerResize(layer);
    CDidudAfter::LayerEdit(context.view, doc, layer, true);
    return true;
}

// The common end of all adding functions. All checks come before the wait cursor and before any
// change, so a false from here leaves the document alone; a missing active layer is refused
// because its type decides the path.
template <class TImage>
bool AddImage(const COperationContext& context, const TImage* image, int x, int y, const std::string& label) {
    TOperationTarget t;
    if (context.engine == nullptr || context.undo == nullptr || !UsableImage(image)) return false;
    // The clipboard and imports do not wait for the edit lock: find the target directly.
    CDidudEngine& doc = *context.engine;
    t.engine = &doc;
    t.undo = context.undo;
    t.layerIndex = doc.ActiveIndex();
    t.layer = doc.ActiveLayer();
    if (t.layer == nullptr) return false;
    CWaitCursor wait;
    if (t.layer->TypeVector()) return AddImageObject(context, t, image, x, y, label);
    return AddImageLayer(context, t, image, x, y, label);
}

// The position stays (0, 0) when there is no engine or no system object to ask. A missing engine
// is left for AddImage to refuse.
template <class TImage>
bool AddImageAtCopy(const COperationContext& context, const TImage* image, const std::string& label) {
    int x = 0, y = 0;
    if (context.engine != nullptr && context.engine->system != nullptr)
        context.engine->system->GetCopyPosBySerial(&x, &y, context.engine->Serial());
    return AddImage(context, image, x, y, label);
}

// The document and its active layer and selection, without the edit lock test.
bool ClipTarget(const COperationContext& context, TOperationTarget* t) {
    if (context.engine == nullptr || context.undo == nullptr) return false;
    CDidudEngine& doc = *context.engine;
    t->engine = &doc;
    t->undo = context.undo;
    t->layerIndex = doc.ActiveIndex();
    t->layer = doc.ActiveLayer();
    // Without selections the index is -1 and goes to SelectAt like any other; the callers then go
    // through SelectedArea instead of using the selection directly. The layer may be null too,
    // which each caller that needs one tests for itself.
    t->selectIndex = doc.selects.count > 0 ? doc.selects.current : -1;
    t->select = doc.SelectAt(t->selectIndex);
    return true;
}

}  // namespace

// A missing target or layer answers true, since false is kept for a clipboard image that could not
// be delivered.
bool EventCopy(const COperationContext& context) {
    TOperationTarget t;
    if (!ClipTarget(context, &t) || t.layer == nullptr) return true;
    CWaitCursor wait;
    CDidudLayer* layer = t.layer;
    NRECT r;
    const bool selected = SelectedArea(t, &r);
    CImageTile8* mask = selected ? &t.select->mask : nullptr;
    bool written = true;
    // A text layer goes out whole even when there is a selection, which is why its position is
    // recorded as the origin.
    if (layer->type == kLayerText) {
        written = SetClipboard(&layer->image32);
        RecordSource(t, 0, 0, true);
    } else if (layer->TypeFolder()) {
        // The folder is drawn into a canvas-sized image, so Piece is called with a zero offset:
        // composite and mask share the same coordinates.
        CImageTile32 composite;
        written = composite.Resize(t.engine->width, t.engine->height);
        if (written) {
            t.engine->Raster()->RasterizeFolder(&composite, layer);
            if (selected) {
                CImageTile32 piece;
                written = Piece(&piece, &composite, r, 0, 0, mask) && SetClipboard(&piece);
            } else {
                written = SetClipboard(&composite);
            }
        }
        RecordSource(t, selected ? r.x : 0, selected ? r.y : 0, true);
    } else if (layer->TypeBitmap()) {
        DispatchByLayerKind(*layer, [&](auto kind) {
            auto* image = &kind.Image(*layer);
            written = selected ? CopySelected(image, layer, r, mask) : CopyWhole(image, layer);
        });
        RecordSource(t, selected ? r.x : 0, selected ? r.y : 0, true);
    } else {
        // Nothing was put on the clipboard here, so only the source document is noted and the
        // earlier copy position stays.
        RecordSource(t, 0, 0, false);
    }
    return written;
}

bool EventCopyCombined(const COperationContext& context) {
    TOperationTarget t;
    // The active layer is not tested, because the composite does not depend on it.
    if (!ClipTarget(context, &t)) return true;
    CWaitCursor wait;
    CDidudEngine& doc = *t.engine;
    NRECT r;
    const bool selected = SelectedArea(t, &r);
    CRasterizeOption option;
    option.bgColor = Bpp32(0);
    CImageTile32 composite;
    bool written = composite.Resize(doc.width, doc.height);
    if (written) {
        if (selected) {
            // Only the rows the selection spans are composited; the others are never read, since
            // Piece takes just rectangle r out of the image.
            doc.Raster()->Rasterize(&composite, &option, r.y, r.h, nullptr);
            CImageTile32 piece;
            written = Piece(&piece, &composite, r, 0, 0, &t.select->mask) && SetClipboard(&piece);
        } else {
            doc.Raster()->Rasterize(&composite, &option, 0, doc.height, nullptr);
            written = SetClipboard(&composite);
        }
    }
    RecordSource(t, selected ? r.x : 0, selected ? r.y : 0, true);
    return written;
}

int EventCut(const COperationContext& context, bool* written) {
    if (written != nullptr) *written = true;
    TOperationTarget t;
    if (!ClipTarget(context, &t) || t.layer == nullptr) return 0;
    NRECT r;
    // Without selected content nothing is cut, not even the whole layer, unlike EventCopy, which
    // then copies everything.
    if (!SelectedArea(t, &r)) {
        RecordSource(t, 0, 0, false);
        return 0;
    }
    CDidudLayer* layer = t.layer;
    if (!layer->TypeBitmap()) {
        RecordSource(t, r.x, r.y, true);
        return layer->TypeVector() ? 0 : kUpdateAfterCut;
    }
    CWaitCursor wait;
    // The selection in layer coordinates, for the undo record and the redraw: with r.x = 300 and
    // ofsx = -20, l starts at column 320.
    const NRECT l(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
    CImageTile8* mask = &t.select->mask;
    bool cut = false;
    const auto cutFrom = [&](auto kind) { cut = CutSelected(t, &kind.Image(*layer), r, l, mask); };
    // When the dispatch answers false the cut runs with the 1-bit kind. The lambda writes its
    // outcome to cut, because the dispatch's own result does not tell whether the cut worked.
    if (!DispatchByLayerKind(*layer, cutFrom)) cutFrom(TLayerKind1{});
    RecordSource(t, r.x, r.y, true);
    if (!cut) {
        if (written != nullptr) *written = false;
        return 0;
    }
    CDidudAfter::LayerEdit(context.view, *t.engine, layer, l);
    return kUpdateAfterCut;
}

int EventPaste(const COperationContext& context, HWND owner) {
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int depth = 0;
    // One of the three images is filled, and depth tells which. The question below comes before
    // the document is touched, so the answer only alters the local image.
    if (!GetClipImage(&image32, &image8, &image1, &depth)) return 0;
    bool added = false;
    switch (depth) {
        case 32:
            // The test order matters: for a bitmap this program put on the clipboard itself, the
            // dialog is skipped and the opacity kept.
            if (!IsLocalClippedBitmap() &&
                ShowDialog(owner, S(kTextKeepOpacity), kDialogInformation, kDialogYesNo) != kAnswerYes)
                image32.Filter(kFilterOr, Bpp32(0xFF000000));
            added = EventAddImage(context, &image32, "Paste (32bpp)");
            break;
        case 8: added = EventAddImage(context, &image8, "Paste (8bpp)"); break;
        case 1: added = EventAddImage(context, &image1, "Paste (1bpp)"); break;
        default: break;
    }
    return added ? kUpdateAfterPaste : 0;
}

// The overloads without a position take it from the copy record; those further down use the
// caller's x and y and never consult the record.
bool EventAddImage(const COperationContext& context, const CImage32* image, const std::string& label) {
    return AddImageAtCopy(context, image, label);
}
bool EventAddImage(const COperationContext& context, const CImage8* image, const std::string& label) {
    return AddImageAtCopy(context, image, label);
}
bool EventAddImage(const COperationContext& context, const CImage1* image, const std::string& label) {
    return AddImageAtCopy(context, image, label);
}
bool EventAddImage(const COperationContext& context, const CImage32* image, int x, int y, const std::string& label) {
    return AddImage(context, image, x, y, label);
}
bool EventAddImage(const COperationContext& context, const CImage8* image, int x, int y, const std::string& label) {
    return AddImage(context, image, x, y, label);
}
bool EventAddImage(const COperationContext& context, const CImage1* image, int x, int y, const std::string& label) {
    return AddImage(context, image, x, y, label);
}

}  // namespace vuvo
