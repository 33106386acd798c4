/*
 * Commits a floating transform (move, scale and rotate, a free quadrilateral or a mesh) into the
 * active raster layer or into the visible, unlocked raster layers of an active folder.
 * EventLayerTransform first puts the lifted pixels back, so that the undo record holds the layer
 * as it was before the lift; then the source area is emptied and the image is mapped to its new
 * place. A single layer is drawn from the floating image, a folder's layers from the backups taken
 * at the lift. Map picks the texture mapper by the type of transform and reads a reduced mipmap
 * level when the image shrinks.
 */
#include "operations/transform/layer_transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "algorithms/transform/texmap.h"
#include "algorithms/warp/free_transform.h"
#include "core/blit/blt_info.h"
#include "engine/geometry/layer_geometry.h"
#include "engine/layer/layer_kind.h"
#include "engine/undo/after.h"
#include "operations/fill/select_fill.h"
#include "operations/frame/operation_frame.h"
#include "tiles/mipmap/mipmap_tile.h"
#include "tiles/tile/selected_pixels.h"
#include "tiles/tile/tile_blit.h"
#include "view/floating/floating.h"

namespace vuvo {

namespace {

constexpr int kTransformFlags = 0x123;
constexpr int kPerspectiveDepth = 6;
constexpr int kMeshCells = 40;


template <class TTile>
void FillEmpty(TTile* image, int x, int y, int w, int h) {
    CFillInfo<typename TTile::PixelType> fill;
    fill.operation = 0;
    fill.opacity = 255;
    image->Fill(&fill, x, y, w, h);
}

// What one mapping needs besides its destination and source.
struct TMapping {
    // Borrowed, and read at the moment of mapping: its points must already be shifted into the
    // layer's pixels by then.
    const CDidudViewFloating* floating = nullptr;
    int cx = 0, cy = 0;  // the mapped centre for rotate and scale, layer pixels
    CTexmapInfo info;
};

// A 1-bit source has no reduced levels.
template <class TTile>
const TTile* LevelFor(double, const TTile* source, std::nullptr_t, double* factor) {
    *factor = 1.0;
    return source;
}

// The source a zoom reads: a reduced level of the chain when there is one, with its factor.
template <class TTile, class TChain>
const TTile* LevelFor(double zoom, const TTile* source, const TChain* chain, double* factor) {
    *factor = 1.0;
    // Level n is halved n times, so the caller must enlarge its zoom by 2^n. A zoom of 0.3 gives
    // level 1 and factor 2, and the half-size level is drawn at 0.6.
    const int n = TransformLevel(zoom);
    if (n == 0) return source;
    const TTile* level = chain->Level(n);
    // A level that is missing or has shrunk to nothing falls back to the full source, with the
    // factor still 1.
    if (level == nullptr || level->width <= 0 || level->height <= 0) return source;
    *factor = static_cast<double>(1 << n);
    return level;
}

// The type of chain selects the LevelFor overload: a null pointer literal for 1-bit images, a
// mipmap chain for the others.
template <class TTile, class TChain>
void Map(TTile* dst, const TTile* source, TChain chain, const TMapping& m) {
    const CDidudViewFloating& f = *m.floating;
    double factor = 1.0;
    if (f.TypeFree()) {
        const TTile* s = LevelFor(f.FreeZoom(), source, chain, &factor);
        CTexMapVertex corners;
        // Texture coordinates are taken from the size of the chosen level and the targets are
        // fixed points, so the factor plays no part here or in the mesh case.
        EventGetFreeVertex(corners, &f, s->width, s->height);
        bool drawn = false;
        if (f.Perspective()) {
            CFreeTextureTransform2<TTile, TTile> perspective;
            perspective.depth = kPerspectiveDepth;
            drawn = perspective.Blt(dst, s, &corners, &m.info);
        }
        // The perspective mapper can report that it drew nothing; the grid mapper then takes over,
        // as it does when perspective is off.
        if (!drawn) {
            CFreeTextureTransform<TTile, TTile> grid;
            grid.count = FreeGridCount(s->width, s->height);
            grid.Blt(dst, s, &corners, &m.info);
        }
    } else if (f.TypeMesh()) {
        const TTile* s = LevelFor(f.MeshZoom(), source, chain, &factor);
        TTexMesh grid;
        EventGetMeshVertex(grid, &f, s->width, s->height);
        CFreeTextureTransformCat<TTile, TTile> mapper;
        mapper.count = kMeshCells;
        mapper.Blt(dst, s, grid, &m.info);
    } else {
        // One level serves both axes, chosen by the mean zoom. Zooms of 0.2 and 0.6 average 0.4,
        // giving level 1 and factor 2, so the half-size source is drawn at 0.4 and 1.2.
        const double zoom = (f.TransformZoomX() + f.TransformZoomY()) * 0.5;
        const TTile* s = LevelFor(zoom, source, chain, &factor);
        Texmap(dst, m.cx, m.cy, f.TransformRot(), f.TransformZoomX() * factor, f.TransformZoomY() * factor, s, 0, 0,
               s->width, s->height, &m.info);
    }
}

// The mapped centre of the lifted rectangle in the pixels of a layer at (lx, ly).
void Centre(const CDidudViewFloating& f, int lx, int ly, TMapping* m) {
    const NRECT& r = f.LiftedRect();
    // Offsets are rounded to whole pixels with halves going up, so 2.5 becomes 3 and -1.5 becomes
    // -1. For a rectangle at x = 100, 51 wide, a layer at 20 and an offset of 2.4, the centre is
    // 107.5, cut to 107.
    const double ox = std::floor(f.TransformOfsX() + 0.5), oy = std::floor(f.TransformOfsY() + 0.5);
    m->cx = static_cast<int>(r.x + r.w * 0.5 - lx + ox);
    m->cy = static_cast<int>(r.y + r.h * 0.5 - ly + oy);
}

// A single raster layer: its source area emptied, the floating image of its depth mapped in.
template <class TTile, class TChain>
void CommitImage(TTile* image, const TTile* floatingImage, TChain chain, CImageTile8* mask, const NRECT& r,
                 int lx, int ly, const TMapping& m) {
    // The source area must be emptied before the mapping, or pixels landing on it would be erased
    // again. The mask is in canvas pixels, hence the shift by the layer's offset.
    if (mask != nullptr)
        BltMaskInto(image, *mask, -lx, -ly, TSelectedPixelOps<TTile>::remove);
    else
        FillEmpty(image, r.x - lx, r.y - ly, r.w, r.h);
    Map(image, floatingImage, chain, m);
}

// A folder's raster layer: its lifted rectangle as it was (from the backup), its source area emptied, the
// source kept to the selected pixels, then mapped through a chain of its own.
template <class TTile>
void CommitChild(TTile* image, TTile& backup, CImageTile8* mask, const NRECT& r, int lx, int ly,
                 const TMapping& m) {
    TTile source;
    // A failed allocation leaves the child untouched, since nothing has been erased yet.
    if (!source.Resize(r.w, r.h)) return;
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltOr;
    info.opacity = 255;
    // Converts from the backup's pixels to those of the rectangle: with the layer at 30 and the
    // rectangle at 100 the shift is -70, so backup column 70 lands in column 0.
    source.Blt(&info, lx - r.x, ly - r.y, &backup, 0, 0, backup.width, backup.height);
    if (mask != nullptr) {
        // The two calls split the pixels by the same mask: the selected ones leave the image and
        // are the ones kept in the source, so none is drawn twice.
        BltMaskInto(image, *mask, -lx, -ly, TSelectedPixelOps<TTile>::remove);
        BltMaskInto(&source, *mask, -r.x, -r.y, TSelectedPixelOps<TTile>::keep);
    } else {
        image->Clear();
    }
    if constexpr (std::is_same_v<TTile, CImageTile1>) {
        Map(image, &source, nullptr, m);
    } else {
        // The reduced levels must be filled from this child's own source before Map reads them.
        // The chain points at the local source, so neither may outlive this call.
        CMipmapTile<TTile> chain;
        chain.base = &source;
        chain.Resize();
        chain.Update(0, 0, source.width, source.height, CMipmapTile<TTile>::kLevelCount);
        Map(image, &source, &chain, m);
    }
}

// False when the backups taken at the lift do not belong to the folder's range as it is now: layers were
// added, removed or reordered meanwhile, and mapping by position would paint one layer's pixels into another.
bool BackupsMatch(const CDidudEngine& doc, const CDidudViewFloating& f, int first, int last) {
    const auto& backups = f.FolderBackups();
    // first and last are both included, hence the + 1.
    if (static_cast<int>(backups.size()) != last - first + 1) return false;
    for (int i = first; i <= last; ++i) {
        const CDidudLayer* l = doc.LayerAt(i);
        const CDidudLayer* b = backups[static_cast<size_t>(i - first)].get();
        // The type must match as well as the id, because the commit picks the image of the child's
        // kind in the backup too.
        if (l == nullptr || b == nullptr || l->id != b->id || l->type != b->type) return false;
    }
    return true;
}

void CommitFolder(CDidudEngine& doc, CDidudUndo& undo, CDidudViewFloating* f, int first, int last,
                  CImageTile8* mask, CTexmapInfo info) {
    // One record covers the whole range and is pushed before the first child changes, so a single
    // undo restores the folder.
    undo.PushUndoRange(doc, first, last, "Layer Transform");
    const NRECT r = f->LiftedRect();
    const auto& backups = f->FolderBackups();
    for (int i = first; i <= last; ++i) {
        CDidudLayer* child = doc.LayerAt(i);
        // Skipped children keep the pixels that the restore gave them. The test comes before the
        // shift below, so a skipped child leaves the floating points alone.
        if (child == nullptr || !doc.LayerVisible(i) || doc.LayerLocked(i)) continue;
        const int lx = child->ofsx, ly = child->ofsy;
        // Moves the floating points into this child's pixels; the opposite shift at the end of the
        // pass returns them to canvas pixels for the next child. The offsets are held in locals so
        // that both shifts match exactly.
        f->MoveOffset(-lx, -ly);
        TMapping m;
        m.floating = f;
        m.info = info;
        Centre(*f, lx, ly, &m);
        // Pairs backups with layers by position, which holds because the caller has checked
        // BackupsMatch.
        CDidudLayer& backup = *backups[static_cast<size_t>(i - first)];
        DispatchByLayerKind(*child, [&](auto kind) {
            CommitChild(&kind.Image(*child), kind.Image(backup), mask, r, lx, ly, m);
        });
        if (child->TypeBitmap()) {
            LayerMove(child, 0, 0);
            child->OnUpdate();
        }
        f->MoveOffset(lx, ly);
    }
}

}  // namespace

int TransformLevel(double zoom) {
    if (!(zoom <= 0.5)) return 0;  // NaN reads the full source too
    double bound = 0.25;
    for (int n = 1; n <= 6; ++n, bound *= 0.5)
        if (zoom > bound) return n;
    return 0;
}

// At least 10 cells, then one per full 64 pixels of the longer side: 640 x 1280 gives 20.
int FreeGridCount(int width, int height) { return std::max({10, width / 64, height / 64}); }

void EventGetFreeVertex(CTexMapVertex& out, const CDidudViewFloating* floating, int width, int height) {
    const double w = width, h = height;
    // The corners run top left, top right, bottom right, bottom left, and FreeV must use the same
    // order. They are appended, so out has to come in empty.
    const double u[4] = {0.0, w, w, 0.0}, v[4] = {0.0, 0.0, h, h};
    for (int i = 0; i < 4; ++i) out.Add(floating->FreeV(i).x, floating->FreeV(i).y, u[i], v[i]);
}

void EventGetMeshVertex(std::vector<std::vector<TTexMapVertex>>& out, const CDidudViewFloating* floating,
                        int width, int height) {
    const int columns = floating->MeshWidth(), rows = floating->MeshHeight();
    out.assign(static_cast<size_t>(std::max(rows, 0)), {});
    // Fewer than two points on a side would divide by zero below; out then holds empty rows.
    if (columns < 2 || rows < 2) return;
    // The points spread evenly with the last on the far edge: 4 columns over a width of 300 give u
    // = 0, 100, 200 and 300.
    const double su = static_cast<double>(width) / (columns - 1), sv = static_cast<double>(height) / (rows - 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const CVector2<double>& p = floating->Mesh(i, j);
            out[static_cast<size_t>(j)].push_back(TTexMapVertex{p.x, p.y, i * su, sv * j});
        }
}

int EventLayerTransform(const COperationContext& context, CDidudViewFloating* floating, int sampling) {
    if (floating == nullptr || context.engine == nullptr || context.undo == nullptr) return 0;
    CDidudEngine& doc = *context.engine;
    const int index = doc.ActiveIndex();
    CDidudLayer* layer = doc.LayerAt(index);
    if (layer == nullptr) return 0;
    if (!LayerEditable(layer)) {
        // The layer became hidden or locked while its pixels floated: they go back, else the hole stays
        // and the next lift forgets them.
        floating->RestoreFloating(layer);
        floating->EndTransform();
        CDidudAfter::LayerEdit(context.view, doc, layer);
        return kTransformFlags;
    }
    const NRECT r = floating->LiftedRect();
    const int lx = layer->ofsx, ly = layer->ofsy;
    floating->RestoreFloating(layer);
    // Nothing was transformed: the restore above has already put the pixels back, so no record is
    // pushed and 0 is answered.
    if (!floating->TransformEnabled()) {
        floating->EndTransform();
        return 0;
    }
    CTexmapInfo info;
    info.color = Bpp32(0xFF000000);
    info.opacity = 255;
    info.sampling = sampling;
    CDidudSelect* select = doc.ActiveSelect();
    // A selection without any mask tile counts as no selection, so the whole lifted rectangle is
    // taken.
    CImageTile8* mask = select != nullptr && select->mask.HasAnyTile() ? &select->mask : nullptr;

    if (layer->TypeFolder()) {
        int first = -1, last = -1;
        if (doc.FolderRange(index, &first, &last)) {
            if (!BackupsMatch(doc, *floating, first, last)) {
                // The folder was restored by id above; nothing is mapped and nothing recorded.
                floating->EndTransform();
                CDidudAfter::LayerEdit(context.view, doc, layer);
                return kTransformFlags;
            }
            CommitFolder(doc, *context.undo, floating, first, last, mask, info);
        }
    } else if (layer->TypeBitmap()) {
        floating->MoveOffset(-lx, -ly);
        TMapping m;
        m.floating = floating;
        m.info = info;
        Centre(*floating, lx, ly, &m);
        // Must stand between the restore and the commit: earlier it would record the hole left by
        // the lift, later the result.
        context.undo->PushUndoLayer(layer, index, "Layer Transform");
        switch (layer->type) {
            case kLayer32:
                CommitImage(&layer->image32, &floating->floating32, &floating->mip32, mask, r, lx, ly, m);
                break;
            case kLayer8:
                CommitImage(&layer->image8, &floating->floating8, &floating->mip8, mask, r, lx, ly, m);
                break;
            default:
                // 1-bit images are mapped with sampling 0 whatever the caller asked for, and from
                // the full image, as they have no chain.
                m.info.sampling = 0;
                CommitImage(&layer->image1, &floating->floating1, nullptr, mask, r, lx, ly, m);
                break;
        }
        LayerMove(layer, 0, 0);
    }
    CDidudAfter::LayerEdit(context.view, doc, layer);
    floating->EndTransform();
    return kTransformFlags;
}

}  // namespace vuvo
