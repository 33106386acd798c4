/*
 * Composes the picture of a document view at one reduction level and scale, whole or in horizontal
 * bands on several threads. DrawCanvasMT prepares the floating state once, has workers run
 * DrawCanvas for the bands, and joins the results. DrawCanvas lays down the background, then the
 * merged picture or the layers, then the checkerboard and the selection tint. DrawLayerStack walks
 * the layers from index 0 up, sending each to the canvas, a folder's buffer or a clipping group's
 * buffer. The slot number picks those buffers, so bands drawn at the same time need different
 * slots.
 */
#include "view/draw/view_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/composite/animation.h"
#include "engine/composite/band_blit.h"
#include "engine/composite/merged.h"
#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/material/material.h"
#include "engine/selection/select.h"
#include "engine/settings/system.h"
#include "platform/threads.h"
#include "tiles/tile/tile_blit.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/view.h"

namespace vuvo {
namespace {

// The values index the records array in DrawLayerStack, so the order here and there must agree.
enum TMode { kDrawNormal = 0, kDrawClip = 1, kDrawMask = 2, kDrawBase = 3 };
enum TKind { kKind32, kKind8, kKind1, kKindVector, kKindFolder, kKindNone };

// Where image point v lands on the canvas along one axis.
int MapTo(double v, int origin, double scale) { return static_cast<int>(std::floor((v - origin) * scale)); }

CBltInfo<TBpp32> Record(TBltType op, int opacity, TBpp32 colour, int slot) {
    CBltInfo<TBpp32> info;
    info.operation = op;
    // Clamped before the cast: an opacity of 256 would otherwise wrap to 0 and the layer would
    // vanish.
    info.opacity = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    info.color = colour;
    info.cacheIndex = slot;
    return info;
}

// The 8-bit reduction of level `level` (1..7) of a chain, or the chain's base at level 0.
template <class TChain, class TBase>
auto LevelOf(TChain& chain, TBase* base, int level) -> decltype(chain.Level(1)) {
    if (level == 0) return base;
    return chain.Level(level);
}

// The covered part of a w x h source drawn at (x, y), within the canvas.
NRECT Covered(const CImage32* dst, int x, int y, int w, int h) {
    NRECT r(x, y, w, h), all(0, 0, dst->width, dst->height), out;
    out.GetAnd(&r, &all);
    return out;
}

void AddDirtyRect(NRECT* dirty, const NRECT& r) {
    if (dirty == nullptr || r.w <= 0 || r.h <= 0) return;
    // An empty rectangle is replaced, not joined, so that its (0, 0) corner does not count as
    // covered.
    if (dirty->w <= 0 || dirty->h <= 0)
        *dirty = r;
    else
        dirty->Add(&r);
}

// One layer's source image at the level, as the display kind asks.
struct TSource {
    // The callers set one pointer at most; with none set, Draw does nothing and the size is 0.
    CImageTile32* img32 = nullptr;
    CImageTile8* img8 = nullptr;
    CImageTile1* img1 = nullptr;
    bool Empty() const { return img32 == nullptr && img8 == nullptr && img1 == nullptr; }
    void Draw(const CBltInfo<TBpp32>* info, CImage32* dst, int x, int y) const {
        if (img32) BandBlt(info, dst, x, y, img32);
        if (img8) BandBlt(info, dst, x, y, img8);
        if (img1) BandBlt(info, dst, x, y, img1);
    }
    int Width() const { return img32 ? img32->width : img8 ? img8->width : img1 ? img1->width : 0; }
    int Height() const { return img32 ? img32->height : img8 ? img8->height : img1 ? img1->height : 0; }
};

}  // namespace

void CDidudViewDraw::PrepareFloating(const NRECT& rect, int level, double scale) {
    // Reset first, so that a transform that has ended leaves no stale state for the next drawing.
    floating_ = TFloatingDrawState();
    if (view->floating && view->floating->TransformMode())
        floating_ = PrepareFloatingDraw(*view->floating, scale, rect.x, rect.y, level);
}

void CDidudViewDraw::DrawCanvas(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast, int slot,
                                int bandTop) {
    CDidudEngine* e = view->engine;
    if (e == nullptr) {
        canvas->Fill(kViewOuterGrey);
        return;
    }
    // A negative slot marks a direct call, which prepares its own floating state. Band calls must
    // not do so: they run side by side and share the state DrawCanvasMT has prepared.
    if (slot < 0) PrepareFloating(rect, level, scale);
    canvas->Fill(e->checkerBG ? Bpp32(0) : e->bgColor);
    // The canvas position of the image's origin. With rect.x 100 and scale 0.5, ox is -50. bandTop
    // is zero or negative and shifts the drawing up, so that the band's own rows land at row 0.
    const int ox = MapTo(0, rect.x, scale), oy = MapTo(0, rect.y, scale) + bandTop;
    CDidudEngineMerged* merged = e->Merged();
    // A finished merged picture replaces the whole walk through the layers.
    if (merged != nullptr && merged->MergedReady()) {
        CImageTile32* img = level == 0 ? &merged->merged : merged->mipmaps.Level(level);
        const CBltInfo<TBpp32> info = Record(kBltNormalDA, 255, Bpp32(0), slot);
        if (img) BandBlt(&info, canvas, ox, oy, img);
    } else {
        DrawLayers(canvas, rect, level, scale, fast, slot, bandTop);
    }
    // The canvas was cleared to 0 above, so the checkerboard can be merged with what the layers
    // left uncovered. Its offset includes bandTop, which lets the squares run on from one band to
    // the next.
    if (e->checkerBG)
        canvas->MergeChecker(kCheckerLight, kCheckerDark, 16, static_cast<int>(-rect.x * scale),
                             static_cast<int>(bandTop - rect.y * scale));
    if (view->floating && view->floating->TransformMode()) return;

    CDidudSelect* select = e->ActiveSelect();
    if (select == nullptr || select->mask.AllocatedTileCount() == 0 || e->system == nullptr) return;
    const CDidudSystem& sys = *e->system;
    const bool quick = sys.selectPen;
    // Settings 2 and 3 show the tint, while the ants go with 1 and 3, so 3 shows both. The quick
    // mask ignores this setting.
    if (!quick && sys.selectView != 2 && sys.selectView != 3) return;
    CImageTile8* mask = level == 0 ? &select->mask : select->mipmap.Level(level);
    if (mask == nullptr) return;
    const CBltInfo<TBpp32> tint = quick ? Record(kBltNormal, sys.quickMaskAlpha, sys.quickMaskColor, slot)
                                        : Record(kBltPaintUnset, sys.selectColorAlpha, sys.selectColor, slot);
    BandBlt(&tint, canvas, ox, oy, mask);
}

void CDidudViewDraw::DrawLayerStack(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast,
                                    int slot, int bandTop, bool stored) {
    // Needs an engine and a canvas that already holds its background. With stored set, only the
    // layers' own state is drawn: no animation neighbours, drag offsets, floating parts or filter
    // preview.
    CDidudEngine& e = *view->engine;
    const int ox = MapTo(0, rect.x, scale), oy = MapTo(0, rect.y, scale) + bandTop;
    CDidudEngineAnimation* anim = e.Animation();
    const bool animated = anim != nullptr && anim->enabled;
    // The neighbouring frames go first, so that the current layers lie over them.
    if (animated && !stored) {
        CImageTile8* prev = LevelOf(anim->prevMip, &anim->prevInk, level);
        CImageTile8* next = LevelOf(anim->nextMip, &anim->nextInk, level);
        CBltInfo<TBpp32> info = Record(kBltNormalDA, CDidudEngineAnimation::Alpha(), anim->ColorPrev(), slot);
        if (prev && prev->width > 0) BandBlt(&info, canvas, ox, oy, prev);
        info.color = anim->ColorNext();
        if (next && next->width > 0) BandBlt(&info, canvas, ox, oy, next);
    }
    e.InitFirstFolder(slot);
    CDidudViewFloating* floating = stored ? nullptr : view->floating.get();
    CDidudViewFilter* filter = stored ? nullptr : view->filter.get();
    const bool previewing = filter != nullptr && filter->previewing;
    const bool moving = floating != nullptr && floating->MoveMode();
    const bool transforming = floating != nullptr && floating->TransformMode();
    const int activeIndex = e.layers.current;
    const int bw = canvas->width, bh = canvas->height;

    for (int i = 0; i < e.layers.count; ++i) {
        CDidudLayer* layer = e.layers.items[i];
        if (layer == nullptr) continue;
        NRECT* dirty = nullptr;
        CImage32* clip = e.ClipBuffer(i, &dirty, slot);
        // A layer that belongs to a clipping group but has no buffer to draw into is left out,
        // rather than drawn unclipped.
        if (clip == nullptr && !layer->Base()) continue;
        bool visible = layer->visible;
        int opacity = layer->alpha;
        // Visibility and opacity go in by pointer, so the enclosing folders can alter both. The
        // result is the index of the folder to draw into, or -1 for the canvas.
        const int f = e.FolderIndexThrough(i, &visible, &opacity);
        CImage32* target = canvas;
        if (f != -1) {
            CDidudLayer* folder = e.layers.items[f];
            target = folder->FolderBuffer(slot);
            if (target == nullptr) continue;
            // The first child to reach a folder in this pass sizes and clears its buffer; later
            // children add to it. This comes before the child's visibility counts, so a folder
            // with only hidden children still gets a cleared buffer. The folder itself must follow
            // its children in the list, since its buffer is drawn when its own turn comes.
            if (folder->FirstFolder(slot)) {
                target->Resize(bw, bh);
                target->Fill(Bpp32(0));
                folder->SetFirstFolder(false, slot);
            }
        }
        int x = layer->ofsx, y = layer->ofsy;
        if (!stored) {
            // Rounds halves upwards on both sides of zero: 1.5 becomes 2 and -1.5 becomes -1. A
            // plain cast would cut towards zero and make the layer stick there while it is
            // dragged.
            x += static_cast<int>(std::floor(layer->movingX + 0.5));
            y += static_cast<int>(std::floor(layer->movingY + 0.5));
        }
        if (layer->type == kLayerText) x += layer->tofsx, y += layer->tofsy;
        const int px = MapTo(x, rect.x, scale), py = MapTo(y, rect.y, scale) + bandTop;
        if (animated && !anim->LayerVisible(i)) visible = false;

        const bool active = i == activeIndex;
        const TBltType maskOp = layer->maskingType == 1 ? (active && (moving || transforming) ? kBltNormalDA
                                                                                            : kBltEraseInverse)
                                                        : kBltErase;
        const CBltInfo<TBpp32> records[4] = {
            Record(layer->MergeOp(), opacity, layer->color, slot),
            Record(layer->ClipOp(), opacity, layer->color, slot),
            Record(maskOp, layer->alpha, Bpp32(0), slot),
            Record(kBltNormalDA, opacity, layer->color, slot),
        };

        // Masking wins over clipping when a layer has both set.
        int mode = layer->masking ? kDrawMask : layer->clipping ? kDrawClip : kDrawNormal;
        // The bottom layer of a clipping group draws into its own cleared buffer, and the dirty
        // rectangle starts empty to collect what it covers. Without a buffer it falls back to
        // drawing straight on the target.
        if (layer->Base() && e.ClipBase(i)) {
            clip = layer->ClipBuffer(slot);
            dirty = layer->DirtyRect(slot);
            if (clip != nullptr) {
                clip->Resize(bw, bh);
                clip->Fill(Bpp32(0));
                *dirty = NRECT();
                mode = kDrawBase;
            } else {
                mode = kDrawNormal;
            }
        }
        TKind kind = kKindNone;
        switch (layer->type) {
            case kLayer32:
            case kLayerText: kind = kKind32; break;
            case kLayerVector: kind = kKindVector; break;
            case kLayerFolder: kind = kKindFolder; break;
            case kLayer1: kind = kKind1; break;
            case kLayer8:
                // The screened form is used only for a plain showing; stored pictures, filter
                // previews and transforms take the 8-bit density.
                kind = stored || layer->halftoneType == 0 || previewing || transforming ? kKind8 : kKind1;
                break;
            default: break;
        }
        CImage32* dst = mode == kDrawNormal ? target : clip;
        const CBltInfo<TBpp32>* rec = &records[mode];
        if (dst == nullptr) continue;
        // Draws a plain image whole at (0, 0) of dst with the mode's record.
        auto drawWhole = [&](const CImage32* img) {
            dst->Blt(rec, 0, 0, img);
            if (mode == kDrawBase) AddDirtyRect(dirty, NRECT(0, 0, bw, bh));
        };

        if (visible) {
            TSource src;
            const bool preview = previewing && active;
            if (kind == kKind32) {
                src.img32 = preview ? &filter->work32 : layer->Img32View(level);
            } else if (kind == kKind8) {
                src.img8 = preview ? &filter->work8 : LevelOf(layer->mipmap8, &layer->image8, level);
            } else if (kind == kKind1) {
                CImageTile8* reduced = level > 0 ? layer->mipmap1.Level(level) : nullptr;
                if (reduced != nullptr)
                    src.img8 = preview ? &filter->work8 : reduced;
                else if (level == 0 || layer->type == kLayer1)
                    src.img1 = preview ? &filter->work1 : &layer->image1;
                else  // a screened layer without reduced dots shows its density at the level's scale
                    src.img8 = LevelOf(layer->mipmap8, &layer->image8, level);
            }
            if (!src.Empty()) {
                src.Draw(rec, dst, px, py);
                if (mode == kDrawBase) AddDirtyRect(dirty, Covered(dst, px, py, src.Width(), src.Height()));
            } else if (kind == kKindVector && stored) {
                // A stored picture takes the layer's navi image in place of the vector cache,
                // which is placed by the view's cache position and not by the layer's offset.
                if (layer->navi.width > 0) {
                    dst->Blt(rec, px, py, &layer->navi);
                    if (mode == kDrawBase)
                        AddDirtyRect(dirty, Covered(dst, px, py, layer->navi.width, layer->navi.height));
                }
            } else if (kind == kKindVector && !fast && layer->vectorCache.width > 0) {
                const int vx = MapTo(view->images.vectorCacheX, rect.x, scale);
                const int vy = MapTo(view->images.vectorCacheY, rect.y, scale) + bandTop;
                dst->Blt(rec, vx, vy, &layer->vectorCache);
                if (mode == kDrawBase)
                    AddDirtyRect(dirty, Covered(dst, vx, vy, layer->vectorCache.width, layer->vectorCache.height));
            }
        }

        if (active && moving) {
            const bool shift = e.IsShiftKeyDown();
            const int mp = static_cast<int>(
                ((floating->SourceX() - rect.x) + std::floor(floating->MovePartOfsX(shift) + 0.5) + layer->ofsx) *
                scale);
            const int mq = static_cast<int>(
                               ((floating->SourceY() - rect.y) + std::floor(floating->MovePartOfsY(shift) + 0.5) +
                                layer->ofsy) *
                               scale) +
                           bandTop;
            TSource src;
            if (layer->type == kLayer32) {
                src.img32 = LevelOf(floating->mip32, &floating->floating32, level);
            } else if (kind == kKind8) {
                src.img8 = LevelOf(floating->mip8, &floating->floating8, level);
            } else if (kind == kKind1) {
                src.img8 = level > 0 ? floating->mip1.Level(level) : nullptr;
                if (src.img8 == nullptr) src.img1 = &floating->floating1;
            }
            if (!src.Empty()) {
                if (mode == kDrawNormal) {
                    src.Draw(rec, dst, mp, mq);
                } else {
                    // Outside normal mode the floating part is first drawn at full opacity on a
                    // clear image of the band's size, then blended in once with the mode's record.
                    // The layer's opacity thus counts once. If the image cannot be allocated, the
                    // part is left out.
                    CImage32 temp;
                    if (temp.Resize(bw, bh)) {
                        temp.Fill(Bpp32(0));
                        const CBltInfo<TBpp32> plain = Record(kBltNormalDA, 255, layer->color, slot);
                        src.Draw(&plain, &temp, mp, mq);
                        drawWhole(&temp);
                    }
                }
            }
        }

        if (active && transforming && floating_.active && kind != kKindVector && layer->type != kLayerText) {
            CImage32 temp;
            if (temp.Resize(bw, bh)) {
                temp.Fill(Bpp32(0));
                CTexmapInfo info;
                info.color = layer->color;
                info.opacity = 255;
                info.sampling = sampling;
                // -bandTop is the band's first row in the whole canvas: a bandTop of -200 gives
                // row 200. The prepared state is in whole-canvas terms, so each band needs its own
                // start.
                DrawFloatingBand(&temp, -bandTop, floating_, *floating, info);
                drawWhole(&temp);
            }
        }

        if (visible && layer->materials && layer->materials->Exists()) {
            // Materials are placed from the canvas origin (ox, oy), not from the layer's offset,
            // and go over the layer's own pixels with the same record.
            CImageTile32* img = LevelOf(layer->materials->mipmap, &layer->materials->image, level);
            if (img != nullptr) {
                BandBlt(rec, dst, ox, oy, img);
                if (mode == kDrawBase) AddDirtyRect(dirty, Covered(dst, ox, oy, img->width, img->height));
            }
        }

        // The flag is still set when no child drew into the folder in this pass. The buffer may
        // then hold an earlier band, so it must not be shown. Otherwise it is already in band
        // coordinates and goes in at (0, 0).
        if (kind == kKindFolder && visible && !layer->FirstFolder(slot))
            if (CImage32* buffer = layer->FolderBuffer(slot)) drawWhole(buffer);

        // Once the group is complete, its buffer goes to the target with the merge operation of
        // layer g. The opacity is 255 because the base record has already applied the base's own:
        // at 128, using it again would leave about a quarter. Only the base adds to the dirty
        // rectangle, so the blend is limited to the area the base covers.
        const int g = e.MergeClipping(layer, i);
        if (g != -1 && clip != nullptr && dirty != nullptr && dirty->w > 0 && dirty->h > 0) {
            const CBltInfo<TBpp32> group = Record(e.layers.items[g]->MergeOp(), 255, Bpp32(0), slot);
            target->Blt(&group, dirty->x, dirty->y, clip, dirty->x, dirty->y, dirty->w, dirty->h);
        }
    }
}

void CDidudViewDraw::DrawCanvasMT(CImage32* canvas, const NRECT& rect, int level, double scale, bool fast) {
    // Rounded up so that the bands cover the last rows: were kViewBands 8, a height of 1001 would
    // give bands of 126 rows, 1008 in all, with the 7 surplus rows past the canvas edge.
    const int bh = (canvas->height + kViewBands - 1) / kViewBands;
    for (CImage32& band : bands) band.Resize(canvas->width, std::max(bh, 1));
    // Must be done before the workers start, since the bands only read the result.
    PrepareFloating(rect, level, scale);
    // Levels a just-opened document left for their first showing: one layer per worker here, rather than
    // each built by the first band that reads it while the other bands wait.
    if (CDidudEngine* e = view->engine; e != nullptr && level > 0) {
        auto deferred = [e](int i) {
            const CDidudLayer* l = e->LayerAt(i);
            return l->mipmap32.Deferred() || l->mipmap8.Deferred() || l->mipmap1.Deferred();
        };
        // Counted first, so that no workers are started when nothing is waiting.
        int count = 0;
        for (int i = 0; i < e->layers.count; ++i) count += deferred(i);
        if (count > 0)
            RunBands(e->layers.count, [&](int i, int) {
                if (!deferred(i)) return;
                const CDidudLayer* l = e->LayerAt(i);
                l->mipmap32.Level(1);
                l->mipmap8.Level(1);
                l->mipmap1.Level(1);
            });
    }
    // The worker number serves as the slot, so two bands running together never share folder or
    // clipping buffers. A worker that takes another band reuses its buffers, which is why
    // DrawLayerStack clears them in each pass. Band b gets bandTop -b * bh.
    RunBands(
        kViewBands,
        [&](int b, int worker) { DrawCanvas(&bands[b], rect, level, scale, fast, worker, -b * bh); }, kViewBands);
    for (int b = 0; b < kViewBands; ++b) canvas->Blt(0, b * bh, &bands[b]);
}

// Takes no bandTop, so it expects the whole canvas and not a band. Overlays are drawn in index
// order, later ones on top, each at its own position.
void CDidudViewDraw::DrawOverlay(CImage32* canvas, const NRECT& rect, int level, double scale) {
    CDidudEngine* e = view->engine;
    if (e == nullptr || e->Overlays() == nullptr) return;
    CDidudEngineOverlay* overlays = e->Overlays();
    for (int i = 0; i < overlays->OverlayNum(); ++i) {
        COverlayImage* o = overlays->Overlay(i);
        if (o == nullptr) continue;
        CImageTile32* img = LevelOf(o->mipmap, &o->image, level);
        if (img == nullptr) continue;
        const CBltInfo<TBpp32> info = Record(kBltNormalDA, 255, Bpp32(0), -1);
        BandBlt(&info, canvas, MapTo(o->x, rect.x, scale), MapTo(o->y, rect.y, scale), img);
    }
}

}  // namespace vuvo
