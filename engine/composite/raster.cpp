// The band routine of the compositor and the whole-canvas renderings made of it.
#include "engine/composite/raster.h"

#include <algorithm>
#include <vector>

#include "core/blit/blt_row.h"
#include "engine/composite/animation.h"
#include "engine/composite/band_blit.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {
namespace {

// How a layer is drawn: blended into its target, clipped or masked onto its group's base, or as the base
// that starts a group.
enum class TRole { Merge, Clip, Mask, Base };

CBltInfo<TBpp32> RoleRequest(const CDidudLayer* layer, TRole role, int alpha, TBpp32 colour, int t) {
    CBltInfo<TBpp32> info;
    switch (role) {
        case TRole::Merge: info.operation = layer->MergeOp(); break;
        case TRole::Clip: info.operation = layer->ClipOp(); break;
        case TRole::Mask: info.operation = layer->maskingType == 1 ? kBltEraseInverse : kBltErase; break;
        case TRole::Base: info.operation = kBltNormalDA; break;
    }
    info.opacity = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    info.color = colour;
    info.cacheIndex = t < 0 ? -1 : t;
    return info;
}

constexpr int kChunk = 128;

// Tests compare the shortcuts below with the plain algorithm: whole buffers cleared and blended, layers
// drawn through the tiled images' row buffers.
bool g_shortcuts = true;

// The folder and clip buffers of one band are cleared lazily, a column chunk (128 pixels wide, all the
// buffer's rows) at a time: a chunk is zeroed the first time something is drawn into it, and a buffer is
// blended onto its destination only over its drawn chunks. Layers usually hold strokes on a fraction of
// their cells, so a folder or a clipping group then costs what its contents cover, not a band.
class CChunkMarks {
public:
    void Reset(int layers, int width) {
        chunks_ = (width + kChunk - 1) / kChunk;
        marks_.assign(static_cast<size_t>(layers) * 2 * static_cast<size_t>(chunks_), 0);
    }
    int Chunks() const { return chunks_; }
    // The marks of a layer's folder buffer (clip false) or clip buffer.
    uint8_t* Of(int slot, bool clip) { return &marks_[(static_cast<size_t>(slot) * 2 + clip) * chunks_]; }
    // A buffer starts: with the shortcuts, nothing is cleared yet; without, all of it at once.
    void Start(CImage32* buffer, uint8_t* marks) {
        std::fill_n(marks, chunks_, g_shortcuts ? 0 : 1);
        if (!g_shortcuts) buffer->Fill(Bpp32(0));
    }

private:
    int chunks_ = 0;
    std::vector<uint8_t> marks_;
};

// Makes chunks a .. b of a buffer ready to be drawn into.
void Prepare(CImage32* buffer, uint8_t* marks, int a, int b) {
    for (int c = std::max(a, 0); c <= b && c * kChunk < buffer->width; ++c) {
        if (marks[c]) continue;
        const int x = c * kChunk, w = std::min(kChunk, buffer->width - x);
        for (int y = 0; y < buffer->height; ++y) std::fill_n(buffer->PixelAddressNC(x, y), w, Bpp32(0));
        marks[c] = 1;
    }
}

void PrepareAll(CImage32* buffer, uint8_t* marks) { Prepare(buffer, marks, 0, (buffer->width - 1) / kChunk); }

// Before a tiled source is drawn at (x, y) into a buffer: the chunks it may change.
template <class TTile>
void PrepareFor(CImage32* buffer, uint8_t* marks, int x, int y, const TTile* src, TBltType op) {
    if (src == nullptr || src->TileCount() == 0) return;
    const int y0 = std::max(0, y), y1 = std::min(buffer->height, y + src->height);
    const int x0 = std::max(0, x), x1 = std::min(buffer->width, x + src->width);
    if (y0 >= y1 || x0 >= x1) return;
    if (!SkipableOp(op)) {
        Prepare(buffer, marks, x0 / kChunk, (x1 - 1) / kChunk);
        return;
    }
    const int r0 = (y0 - y) / kChunk, r1 = (y1 - 1 - y) / kChunk;
    const int c0 = (x0 - x) / kChunk, c1 = (x1 - 1 - x) / kChunk;
    const auto empty = src->DefaultFill();
    for (int c = c0; c <= c1; ++c) {
        bool drawn = false;
        for (int r = r0; r <= r1 && !drawn; ++r) drawn = src->Tile(c, r) != nullptr || !(src->FillValue(c, r) == empty);
        if (!drawn) continue;
        const int a = std::max(x0, c * kChunk + x), b = std::min(x1, (c + 1) * kChunk + x);
        Prepare(buffer, marks, a / kChunk, (b - 1) / kChunk);
    }
}

// A buffer of the band's size blended onto dst at (0, 0): only over its drawn chunks when the operation
// leaves the destination alone where the source is empty. dstMarks: dst is itself a lazily cleared buffer.
void BlendBuffer(const CBltInfo<TBpp32>* info, CImage32* dst, uint8_t* dstMarks, CImage32* src, uint8_t* srcMarks,
                 int chunks) {
    if (!SkipableOp(info->operation)) {
        PrepareAll(src, srcMarks);
        if (dstMarks) PrepareAll(dst, dstMarks);
        dst->Blt(info, 0, 0, src);
        return;
    }
    for (int c = 0; c < chunks;) {
        if (!srcMarks[c]) {
            ++c;
            continue;
        }
        int e = c;
        while (e + 1 < chunks && srcMarks[e + 1]) ++e;
        if (dstMarks) Prepare(dst, dstMarks, c, e);
        const int x = c * kChunk, w = std::min((e + 1) * kChunk, src->width) - x;
        dst->Blt(info, x, 0, src, x, 0, w, src->height);
        c = e + 1;
    }
}

template <class TTile>
void DrawTiled(CBltInfo<TBpp32>* info, CImage32* dst, uint8_t* marks, int x, int y, TTile* src) {
    if (src == nullptr) return;
    if (marks) PrepareFor(dst, marks, x, y, src, info->operation);
    if (g_shortcuts)
        BandBlt(info, dst, x, y, src);
    else
        BltP(info, dst, x, y, src, 0, 0, src->width, src->height);
}

// A vector layer's visible objects drawn into a transparent band-sized scratch image, then blitted. Each
// worker draws from its own slot of the objects' scratch state, so workers draw one object at once.
void DrawVectors(CDidudLayer* layer, CBltInfo<TBpp32>* info, CImage32* dst, uint8_t* marks,
                 const CRasterizeOption* opt, int sx, int sy, int t) {
    CImage32 scratch;
    if (!scratch.Resize(dst->width, dst->height)) return;
    scratch.Fill(Bpp32(0));
    TVectorRenderRequest request;
    request.offsetX = sx;
    request.offsetY = sy;
    request.aa = layer->aa;
    request.output = !opt->screenVector;
    for (int i = 0; i < layer->vectors.count; ++i) {
        const CVectorEntry* entry = layer->vectors.items[i];
        if (entry && entry->object && entry->object->Visible()) entry->object->RenderSlot(&scratch, request, t);
    }
    if (marks) PrepareAll(dst, marks);
    dst->Blt(info, 0, 0, &scratch);
}

// The slot of the base whose clip buffer layer i draws into: the nearest base at or below it in its
// folder; -1 when there is none.
int GroupBase(const CDidudEngine& e, int i) {
    const CDidudLayer* layer = e.layers.items[i];
    for (int j = i; j >= 0; --j) {
        const CDidudLayer* base = e.layers.items[j];
        if (base->parentId == layer->parentId && base->Base()) return j;
    }
    return -1;
}

}  // namespace

void SetCompositeShortcutsForTesting(bool on) { g_shortcuts = on; }

void CDidudEngineRaster::RasterizeSliceMT(CImage32* band, const CRasterizeOption* opt, int k, int s, int t) {
    Compose(band, opt, s, -k * band->height, t);
}

void CDidudEngineRaster::RasterizeRect(CImage32* image, const CRasterizeOption* opt, int x, int y, int t) {
    Compose(image, opt, -x, -y, t);
}

void CDidudEngineRaster::RasterizeTile(CImage32* image, const CRasterizeOption* opt, int col, int row) {
    if (image->width != 128 || image->height != 128) return;
    RasterizeSliceMT(image, opt, row, -128 * col, -1);
}

void CDidudEngineRaster::Compose(CImage32* band, const CRasterizeOption* opt, int sx, int sy, int t) {
    CDidudEngine& e = *engine_;
    const int bw = band->width, bh = band->height;
    band->Fill(opt->bgColor);
    e.InitFirstFolder(t);
    const bool animated = opt->folderId == -1 && e.animation && e.animation->enabled;
    CChunkMarks marks;
    marks.Reset(e.layers.count, bw);

    for (int i = 0; i < e.layers.count; ++i) {
        CDidudLayer* layer = e.layers.items[i];
        if (layer == nullptr) continue;
        bool vis = layer->visible;
        int a = layer->alpha;
        if (opt->folderId != -1 && !layer->TypeFolder() && !e.BelongFolder(i, opt->folderId)) vis = false;

        // A clipped or masking layer with no base below it in its folder draws nothing at all.
        int groupBase = GroupBase(e, i);
        CImage32* clip = groupBase >= 0 ? e.layers.items[groupBase]->ClipBuffer(t) : nullptr;
        if (clip == nullptr && !layer->Base()) continue;

        CImage32* target = band;
        uint8_t* targetMarks = nullptr;
        const int f = e.FolderIndexThrough(i, &vis, &a);
        if (f != -1) {
            CDidudLayer* folder = e.layers.items[f];
            target = folder->FolderBuffer(t);
            if (target == nullptr) continue;
            targetMarks = marks.Of(f, false);
            if (folder->FirstFolder(t)) {
                target->Resize(bw, bh);
                marks.Start(target, targetMarks);
                folder->SetFirstFolder(false, t);
            }
        }

        bool startsGroup = false;
        if (layer->Base() && e.ClipBase(i)) {
            if (CImage32* own = layer->ClipBuffer(t)) {
                own->Resize(bw, bh);
                marks.Start(own, marks.Of(i, true));
                clip = own;
                groupBase = i;
                startsGroup = true;
            }
        }
        uint8_t* clipMarks = groupBase >= 0 ? marks.Of(groupBase, true) : nullptr;

        int px = layer->ofsx + sx, py = layer->ofsy + sy;
        if (layer->type == kLayerText) px += layer->tofsx, py += layer->tofsy;
        TBpp32 colour = layer->color;
        if (opt->forceBlackWhite) colour = CDidudEngine::IgnoredColor(colour);
        if (opt->forceBlack) colour = Bpp32(0xFF000000u);
        bool drawable = opt->includeDraft || !e.LayerDraft(i);
        if (animated) {
            if (!e.animation->LayerVisible(i)) vis = false;
        } else if (opt->forTransform) {
            drawable = true;
            if (!layer->TypeBitmap() && !layer->TypeFolder()) vis = false;
        }

        TRole role = TRole::Merge;
        if (layer->clipping) role = TRole::Clip;
        if (layer->masking) role = TRole::Mask;
        if (startsGroup) role = TRole::Base;
        CImage32* dst = role == TRole::Merge ? target : clip;
        uint8_t* dstMarks = role == TRole::Merge ? targetMarks : clipMarks;
        CBltInfo<TBpp32> info = RoleRequest(layer, role, a, colour, t);

        if (vis && drawable && dst != nullptr) {
            switch (layer->type) {
                case kLayer32: DrawTiled(&info, dst, dstMarks, px, py, layer->Img32View(0)); break;
                case kLayerText:
                    if (!opt->skipText) DrawTiled(&info, dst, dstMarks, px, py, layer->Img32View(0));
                    break;
                case kLayer8:
                    if (layer->halftoneType != 0 && !opt->ignoreHalftone)
                        DrawTiled(&info, dst, dstMarks, px, py, &layer->image1);
                    else
                        DrawTiled(&info, dst, dstMarks, px, py, &layer->image8);
                    break;
                case kLayer1: DrawTiled(&info, dst, dstMarks, px, py, &layer->image1); break;
                case kLayerVector: DrawVectors(layer, &info, dst, dstMarks, opt, sx, sy, t); break;
                default: break;
            }
            if (layer->materials && layer->materials->Exists())
                DrawTiled(&info, dst, dstMarks, sx, sy, &layer->materials->image);
            if (layer->TypeFolder() && !layer->FirstFolder(t))
                if (CImage32* buffer = layer->FolderBuffer(t))
                    BlendBuffer(&info, dst, dstMarks, buffer, marks.Of(i, false), marks.Chunks());
        }

        // The group ends here: its buffer is blended into the target with the base's mode.
        const int b = e.MergeClipping(layer, i);
        if (b != -1 && clip != nullptr && clipMarks != nullptr) {
            CBltInfo<TBpp32> group;
            group.operation = e.layers.items[b]->MergeOp();
            group.opacity = 255;
            group.cacheIndex = info.cacheIndex;
            BlendBuffer(&group, target, targetMarks, clip, clipMarks, marks.Chunks());
        }
    }

    if (CDidudEngineOverlay* overlays = e.overlay.get()) {
        for (int i = 0; i < overlays->OverlayNum(); ++i) {
            COverlayImage* o = overlays->Overlay(i);
            CBltInfo<TBpp32> info;
            info.operation = kBltNormalDA;
            info.cacheIndex = t < 0 ? -1 : t;
            DrawTiled(&info, band, nullptr, o->x + sx, o->y + sy, &o->image);
        }
    }
}

// ---- Whole-canvas renderings ----------------------------------------------------------------------------

bool CDidudEngineRaster::Rasterize(CImage32* out, const CRasterizeOption* opt, TProgressCallback callback) {
    CImage32 band;
    if (!band.Resize(out->width, kRasterBandHeight)) return true;
    const int last = out->height / kRasterBandHeight;
    for (int k = 0; k <= last; ++k) {
        RasterizeSlice(&band, opt, k, 0);
        out->Blt(0, k * kRasterBandHeight, &band);
        CallbackStep(callback, k, last);
    }
    return true;
}

void CDidudEngineRaster::RasterizeRows(CImageTile32* out32, CImageTile8* out8, const CRasterizeOption* opt, int top,
                                       int height, TProgressCallback callback, TBltType op8, int reference) {
    const int w = out32 ? out32->width : out8->width;
    const int h = out32 ? out32->height : out8->height;
    CImage32 band;
    if (!band.Resize(w, kRasterBandHeight)) return;
    const int last = h / kRasterBandHeight;
    for (int k = 0; k <= last; ++k) {
        if (callback) CallbackStep(callback, k, last);
        const int y = k * kRasterBandHeight;
        if (y + kRasterBandHeight < top || y >= top + height) continue;
        RasterizeSlice(&band, opt, k, 0);
        NRECT r(0, y, w, kRasterBandHeight);
        if (out32) {
            CBltInfo<TBpp32> info;
            info.operation = kBltOr;
            BltT(&info, out32, 0, y, &band, 0, 0, w, kRasterBandHeight);
            out32->Optimize(&r);
        } else {
            CBltInfo<TBpp8> info;
            info.operation = op8;
            info.reference = reference;
            BltT(&info, out8, 0, y, &band, 0, 0, w, kRasterBandHeight);
            out8->Optimize(&r);
        }
    }
}

void CDidudEngineRaster::Rasterize(CImageTile32* out, const CRasterizeOption* opt) {
    RasterizeRows(out, nullptr, opt, 0, out->height, nullptr, kBltDensity, 0);
}

bool CDidudEngineRaster::Rasterize(CImageTile32* out, const CRasterizeOption* opt, int top, int height,
                                   TProgressCallback callback) {
    RasterizeRows(out, nullptr, opt, top, height, callback, kBltDensity, 0);
    return true;
}

bool CDidudEngineRaster::Rasterize(CImageTile8* out, const CRasterizeOption* opt, int top, int height,
                                   TProgressCallback callback) {
    RasterizeRows(nullptr, out, opt, top, height, callback, kBltDensity, 0);
    return true;
}

void CDidudEngineRaster::RasterizeBucket(CImageTile8* out, const CRasterizeOption* opt, int reference) {
    RasterizeRows(nullptr, out, opt, 0, out->height, nullptr, kBltDensityDistance, reference);
}

bool CDidudEngineRaster::RasterizePrint(CImageTile32* out, int k, const CRasterizeOption* opt) {
    const int w = engine_->width;
    out->Resize(w, kRasterBandHeight);
    CImage32 band;
    if (band.Resize(w, kRasterBandHeight)) {
        RasterizeSlice(&band, opt, k, 0);
        CBltInfo<TBpp32> info;
        info.operation = kBltCopy;
        BltT(&info, out, 0, 0, &band, 0, 0, w, kRasterBandHeight);
        NRECT all(0, 0, out->width, out->height);
        out->Optimize(&all);
    }
    return engine_->height >= kRasterBandHeight * k;
}

namespace {

CRasterizeOption FolderOption(int32_t folderId, bool forTransform) {
    CRasterizeOption opt;
    opt.folderId = folderId;
    opt.forTransform = forTransform;
    return opt;
}

}  // namespace

void CDidudEngineRaster::RasterizeFolder(CImageTile32* out, const CDidudLayer* layer) {
    out->Resize(engine_->width, engine_->height);
    if (layer == nullptr) return;
    if (layer->TypeFolder()) {
        const CRasterizeOption opt = FolderOption(layer->id, false);
        Rasterize(out, &opt);
        return;
    }
    CDidudLayer* l = const_cast<CDidudLayer*>(layer);
    CBltInfo<TBpp32> info;
    switch (layer->type) {
        case kLayer1:
            if (l->image1.AllocatedTileCount() == 0) return;
            info.operation = kBltOr;
            BltTT(&info, out, l->ofsx, l->ofsy, &l->image1, 0, 0, l->image1.width, l->image1.height);
            break;
        case kLayer8:
            if (l->image8.AllocatedTileCount() == 0) return;
            info.operation = kBltNormalDA;
            BltTT(&info, out, l->ofsx, l->ofsy, &l->image8, 0, 0, l->image8.width, l->image8.height);
            break;
        case kLayer32:
            if (l->image32.AllocatedTileCount() == 0) return;
            info.operation = kBltOr;
            BltTT(&info, out, l->ofsx, l->ofsy, &l->image32, 0, 0, l->image32.width, l->image32.height);
            break;
        default: break;
    }
}

void CDidudEngineRaster::RasterizeFolderForTransform(CImageTile32* out, const CDidudLayer* folder) {
    if (folder == nullptr || !folder->TypeFolder()) return;
    out->Resize(engine_->width, engine_->height);
    const CRasterizeOption opt = FolderOption(folder->id, true);
    Rasterize(out, &opt);
}

}  // namespace vuvo
