// Single-pixel questions of the tools (eyedropper, bucket fill, layer picking, colour readout, the 3D
// editor's backdrop); the composed pixels behind them are kept by CDidudPixelCache.
#include <vector>

#include "core/pixel/blend.h"
#include "engine/composite/animation.h"
#include "engine/composite/raster.h"
#include "engine/document/engine.h"
#include "engine/material/material.h"

namespace vuvo {
namespace {

// A checkerboard background counts as transparent here, so OverWhite turns it into white.
TBpp32 Paper(const CDidudEngine& e) { return e.checkerBG ? Bpp32(0) : e.bgColor; }

TBpp32 OverWhite(TBpp32 c) {
    TBpp32 white = Bpp32(0xFFFFFFFFu);
    CDidudEngine::PixelSet(kModeNormal, &white, &c, 255);
    return white;
}

CRasterizeOption QueryOption() {
    CRasterizeOption opt;
    opt.ignoreHalftone = true;
    return opt;
}

}  // namespace

// Blends src onto dst in place with opacity o; a mode not listed leaves dst as it was.
void CDidudEngine::PixelSet(int32_t mode, TBpp32* dst, const TBpp32* src, unsigned char o) {
    switch (mode) {
        case kModeNormal: PixelSetDA(dst, src, o); break;
        case kModeMultiply: PixelSetMulDA(dst, src, o); break;
        case kModeAdd: PixelSetAddDA(dst, src, o); break;
        case kModeInverse: PixelSetInvDA(dst, src, o); break;
        case kModeOverlay: PixelSetOverlayDA(dst, src, o); break;
        case kModeScreen: PixelSetScreenDA(dst, src, o); break;
        case kModeLighten: PixelSetLightDA(dst, src, o); break;
        case kModeDarken: PixelSetDarkDA(dst, src, o); break;
        case kModeDifference: PixelSetDiffDA(dst, src, o); break;
        case kModeDodge: PixelSetDodgeDA(dst, src, o); break;
        case kModeBurn: PixelSetBurnDA(dst, src, o); break;
        default: break;
    }
}

// Composes a whole canvas row for one pixel and keeps nothing, so the options can differ from call
// to call without touching pixelCache. Outside the canvas, or without memory for the row, the
// answer is the paper over white.
TBpp32 CDidudEngine::PixelGetDetail(int x, int y, bool black, bool noDraft) {
    if (x < 0 || y < 0 || x >= width || y >= height) return OverWhite(Paper(*this));
    CImage32 row;
    if (!row.Resize(width, 1)) return OverWhite(Paper(*this));
    CRasterizeOption opt = QueryOption();
    opt.bgColor = Paper(*this);
    opt.forceBlack = black;
    opt.includeDraft = !noDraft;
    // The band is one pixel high, so slice number y is exactly canvas row y.
    raster->RasterizeSlice(&row, &opt, y, 0);
    return OverWhite(row.PixelGetNC(x, 0));
}

TBpp32 CDidudEngine::PixelGetBucketProtect(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return Bpp32(0xFFFFFFFFu);
    CImage32 row;
    if (!row.Resize(width, 1)) return Bpp32(0xFFFFFFFFu);
    CRasterizeOption opt = QueryOption();
    opt.bgColor = Bpp32(0xFFFFFFFFu);
    // Compose passes the layer colours through IgnoredColor; with white paper below, places where
    // nothing is drawn answer white.
    opt.forceBlackWhite = true;
    raster->RasterizeSlice(&row, &opt, y, 0);
    return row.PixelGetNC(x, 0);
}

TBpp32 CDidudEngine::PixelGet(int x, int y) { return pixelCache.PixelGet(x, y, *raster); }

TBpp32* CDidudEngine::CacheLine(int y, bool markSelection) {
    if (y < 0 || y >= height) return nullptr;
    // A held row is answered as it was stored, whatever markSelection says: the mask is drawn only
    // while a block is composed.
    if (pixelCache.HoldsRow(y)) return pixelCache.Line(y, nullptr, *raster);
    CDidudSelect* select = ActiveSelect();
    // For a row not held yet, asking for the mark without a selection answers null, not an
    // unmarked row.
    if (markSelection && (select == nullptr || select->selectType == kSelectNone)) return nullptr;
    return pixelCache.Line(y, markSelection ? select : nullptr, *raster);
}

// Reports through is32 whether the active layer is a 32-bit one at all. If it is, a transparent
// pixel or a place outside its image answers opaque white with is32 still true; any other layer
// type answers 0.
TBpp32 CDidudEngine::PixelGetFromLayer(int x, int y, bool& is32) const {
    const CDidudLayer* layer = ActiveLayer();
    if (layer == nullptr || layer->type != kLayer32) {
        is32 = false;
        return Bpp32(0);
    }
    is32 = true;
    const TBpp32 p = layer->image32.PixelGet(x, y);
    if (x < 0 || y < 0 || x >= layer->image32.width || y >= layer->image32.height || p.A() == 0)
        return Bpp32(0xFFFFFFFFu);
    return p;
}

// Blends the layers' stored pixels from bottom to top without the raster, so it needs no band
// buffer and can be const. Text, vector and folder layers add nothing of their own, and a clipped
// layer is blended like an ordinary one.
TBpp32 CDidudEngine::PixelGetB(int x, int y) const {
    TBpp32 dst = Paper(*this);
    if (x < 0 || y < 0 || x >= width || y >= height) return dst;
    for (int i = 0; i < layers.count; ++i) {
        const CDidudLayer* layer = layers.items[i];
        if (!LayerVisible(i) || layer->masking || layer->alpha == 0) continue;
        if (animation && animation->enabled && !animation->LayerVisible(i)) continue;
        const int a = layer->alpha;
        // Unsigned on purpose: a place left of or above the layer wraps to a huge number, so the
        // single comparison with the size rejects it as well.
        const unsigned u = static_cast<unsigned>(x - layer->ofsx), v = static_cast<unsigned>(y - layer->ofsy);
        switch (layer->type) {
            case kLayer32: {
                if (u >= static_cast<unsigned>(layer->image32.width) || v >= static_cast<unsigned>(layer->image32.height))
                    break;
                const TBpp32 p = layer->image32.PixelGet(static_cast<int>(u), static_cast<int>(v));
                // The product of both alphas is scaled back by 255: 128 times 128 is 16384 and
                // gives opacity 64. A product under 255, such as 100 times 2, would round down to
                // 0 and is skipped.
                const int q = p.A() * a;
                if (p.A() == 0 || q < 255) break;
                PixelSet(layer->mode, &dst, &p, static_cast<unsigned char>(q / 255));
                break;
            }
            case kLayer8: {
                if (u >= static_cast<unsigned>(layer->image8.width) || v >= static_cast<unsigned>(layer->image8.height))
                    break;
                // The stored value is coverage; the colour comes from the layer, so coverage times
                // layer alpha becomes the opacity.
                const int d = layer->image8.PixelGet(static_cast<int>(u), static_cast<int>(v)).c;
                const int q = d * a;
                if (d == 0 || q < 255) break;
                PixelSet(layer->mode, &dst, &layer->color, static_cast<unsigned char>(q / 255));
                break;
            }
            case kLayer1: {
                if (u >= static_cast<unsigned>(layer->image1.width) || v >= static_cast<unsigned>(layer->image1.height))
                    break;
                // The lowest bit decides between nothing and the layer's colour at the layer's
                // full alpha.
                if (layer->image1.PixelGet(static_cast<int>(u), static_cast<int>(v)).c & 1)
                    PixelSet(layer->mode, &dst, &layer->color, static_cast<unsigned char>(a));
                break;
            }
            default: break;
        }
    }
    return OverWhite(dst);
}

namespace {

// Whether the layer's own pixel at canvas (x, y) shows something.
bool ShowsAt(const CDidudLayer* layer, int x, int y, int canvasWidth) {
    int u = x - layer->ofsx, v = y - layer->ofsy;
    auto inside = [&](int w, int h) { return u >= 0 && v >= 0 && u < w && v < h; };
    switch (layer->type) {
        case kLayer32: return inside(layer->image32.width, layer->image32.height) && layer->image32.PixelGet(u, v).A() != 0;
        case kLayer8: return inside(layer->image8.width, layer->image8.height) && layer->image8.PixelGet(u, v).c != 0;
        case kLayer1: return inside(layer->image1.width, layer->image1.height) && layer->image1.PixelGet(u, v).c != 0;
        case kLayerText:
            // Text pixels carry a second offset on top of the layer's, the same one Compose adds
            // when it draws them.
            u -= layer->tofsx, v -= layer->tofsy;
            return inside(layer->image32.width, layer->image32.height) && layer->image32.PixelGet(u, v).A() != 0;
        case kLayerVector: {
            // Vector objects are tested by drawing them into a transparent strip one pixel high
            // and reading one pixel back; without memory for it the layer counts as showing
            // nothing.
            CImage32 row;
            if (!row.Resize(canvasWidth, 1)) return false;
            row.Fill(Bpp32(0));
            TVectorRenderRequest request;
            // Moves canvas row y onto row 0 of the strip.
            request.offsetY = -y;
            request.aa = layer->aa;
            for (int i = 0; i < layer->vectors.count; ++i) {
                const CVectorEntry* entry = layer->vectors.items[i];
                if (entry && entry->object) entry->object->Render(&row, request);
            }
            return row.PixelGet(x - layer->ofsx, 0).A() != 0;
        }
        default: return false;
    }
}

}  // namespace

// Appends the indices of the layers that show something at the point, topmost first. Entries
// already in out are kept, and the result tells only whether this call added one.
bool CDidudEngine::PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& out) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t before = out.size();
    for (int i = layers.count - 1; i >= 0; --i) {
        const CDidudLayer* layer = layers.items[i];
        if (!LayerVisible(i) || (skipDraft && layer->draft) || layer->masking || layer->alpha == 0) continue;
        // A clipped layer shows only where its base does, so the base has to be visible and have a
        // pixel there. A folder as base is accepted without the pixel test, since ShowsAt answers
        // false for folders.
        if (layer->clipping) {
            bool found = false;
            const int b = BaseLayer(i, &found);
            if (b < 0) continue;
            const CDidudLayer* base = layers.items[b];
            if (!base->visible) continue;
            if (!base->TypeFolder() && !ShowsAt(base, x, y, width)) continue;
        }
        if (layer->materials && layer->materials->Exists() && layer->materials->GetPixel(x, y, nullptr).A() != 0) {
            out.push_back(i);
            // Goes on to the next layer so that one showing both material and own pixels is listed
            // once.
            continue;
        }
        if (ShowsAt(layer, x, y, width)) out.push_back(i);
    }
    return out.size() > before;
}

// The index alone is ambiguous, so found separates the cases: -1 with true means no base is
// needed, because the layer is not clipped or n names none; -1 with false means a clipped layer
// without a base below it.
int CDidudEngine::BaseLayer(int n, bool* found) const {
    const CDidudLayer* layer = LayerAt(n);
    if (layer == nullptr || !layer->clipping) {
        if (found) *found = true;
        return -1;
    }
    for (int j = n - 1; j >= 0; --j)
        if (layers.items[j]->Base()) {
            if (found) *found = true;
            return j;
        }
    if (found) *found = false;
    return -1;
}

// Fills image with dst.w by dst.h samples of src, taking the nearest lower source pixel. With
// src.w 200 and dst.w 100, column 50 reads src.x + 100; multiplying before dividing keeps the
// fraction from being lost early.
void CDidudEngine::GetOverlay3D(const NRECT& src, const NRECT& dst, CImage32& image) const {
    if (dst.w <= 0 || dst.h <= 0) return;
    image.Resize(dst.w, dst.h);
    for (int i = 0; i < dst.h; ++i)
        for (int j = 0; j < dst.w; ++j)
            image.PixelSetNC(j, i, PixelGetB(src.x + j * src.w / dst.w, src.y + i * src.h / dst.h));
}

void CDidudEngine::ResizePreview(int w, int h) {
    preview->Resize(w, h);
    // Picks a power-of-two scale whose width reaches w: for a canvas 3200 wide and w 300, it
    // starts at 1/16 (200 pixels) and doubles once to 1/8 (400). Four doublings from 1/16 end at
    // 1, so the small preview never exceeds the canvas.
    double s = w > width / 32 ? 1.0 / 16 : 1.0 / 32;
    for (int k = 0; k < 4; ++k)
        if (w > s * width) s *= 2;
    previewSmall->Resize(static_cast<int>(width * s), static_cast<int>(height * s));
    previewScale = s;
    for (int i = 0; i < layers.count; ++i) {
        CDidudLayer* layer = layers.items[i];
        if (layer->type != kLayerVector) continue;
        // Vector layers keep their own thumbnail at the small preview's size, so this has to
        // follow the resize of previewSmall, and the thumbnail is redrawn after its own resize.
        layer->navi.Resize(previewSmall->width, previewSmall->height);
        layer->UpdateNavi();
    }
}

}  // namespace vuvo
