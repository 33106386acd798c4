// A layer's derived images follow its pixels: mipmaps, the watercolour effect image, the thumbnail and
// the halftone dots of a screened 8-bit layer. Rectangle refreshes work on the changed tiles only, so a
// stroke segment costs the same on a small layer as on a huge one. Every rectangle is limited to the
// layer image before use.
#include <algorithm>

#include "algorithms/watercolor/wc_edge.h"
#include "engine/document/core.h"
#include "engine/layer/layer.h"
#include "engine/layer/layer_kind.h"
#include "engine/settings/bench.h"
#include "engine/update/halftone_render.h"
#include "tiles/mipmap/mipmap_fast.h"
#include "tiles/transform/stretch.h"

namespace vuvo {

namespace {

constexpr int kUpdateSide = 128;
constexpr int kWcThreshold = 16;

// Cells [c0, c1) x [r0, r1) that a rectangle touches, limited to the grid.
template <class TTile>
void CellsOf(const TTile& image, const NRECT& rect, int* c0, int* r0, int* c1, int* r1) {
    NRECT r = rect;
    r.Align(kUpdateSide);
    *c0 = std::max(r.x / kUpdateSide, 0);
    *r0 = std::max(r.y / kUpdateSide, 0);
    *c1 = std::min((r.x + r.w) / kUpdateSide, image.TilesX());
    *r1 = std::min((r.y + r.h) / kUpdateSide, image.TilesY());
}

// Empties the cells a rectangle touches (tiles released, fills back to the default).
template <class TTile>
void ClearCells(TTile& image, const NRECT& rect) {
    int c0, r0, c1, r1;
    CellsOf(image, rect, &c0, &r0, &c1, &r1);
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column) {
            image.TileFree(column, row);
            image.SetFillValue(column, row, image.DefaultFill());
        }
}

// The rectangle limited to a width x height image; false when nothing is left.
bool ClipToImage(NRECT* r, int width, int height) {
    if (r->w <= 0 || r->h <= 0) return false;
    const NRECT image(0, 0, width, height);
    NRECT clipped;
    clipped.GetAnd(r, &image);
    if (clipped.w <= 0 || clipped.h <= 0) return false;
    *r = clipped;
    return true;
}

// Copies the rectangle of src into dst. False when a tile that the copy needed could not be made: that
// cell keeps what it held, and the caller reports it.
template <class TTile>
bool CopyRect(TTile& dst, TTile& src, const NRECT& r) {
    CBltInfo<typename TTile::PixelType> info;
    info.operation = kBltCopy;
    info.opacity = 255;
    dst.Blt(&info, r.x, r.y, &src, r.x, r.y, r.w, r.h);
    int c0, r0, c1, r1;
    CellsOf(src, r, &c0, &r0, &c1, &r1);
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column)
            if (src.Tile(column, row) != nullptr && dst.Tile(column, row) == nullptr &&
                dst.FillValue(column, row) != src.FillValue(column, row))
                return false;
    return true;
}

}  // namespace

// ---- Watercolour edge ---------------------------------------------------------------------------------------

bool CDidudLayer::UpdateWcEdge(const NRECT* rect) {
    if (effect == 0) {
        if (!wcEmpty) {
            wcWork1.Clear();
            wcWork2.Clear();
            wcImage.Clear();
            wcMipmap.Clear();
            wcEmpty = true;
        }
        return true;
    }
    const int mode = effect == 1 ? 0 : (effect == 2 ? 1 : -1);
    const int d = wcEdgePx;
    const int strength = wcEdgeAlpha;
    bool sound = true;

    if (rect != nullptr) {
        NRECT r = *rect;
        if (!ClipToImage(&r, image32.width, image32.height)) return true;
        wcEmpty = false;
        NRECT e = r;
        e.Extend(d + 1, d + 1);
        ClipToImage(&e, image32.width, image32.height);
        CDidudBench& bench = DidudBench();

        // The scratch is kept empty between calls (cleared after use below), so it needs no clearing here.
        bench.Begin(13);
        GetWcEdge(&image32, &wcWork2, &e, kWcThreshold);
        bench.End(13);
        bench.Begin(14);
        if (d >= 2 && !ExtendBlur8(&wcWork2, d - 1, true, &e)) sound = false;
        bench.End(14);
        bench.Begin(15);
        if (!CopyRect(wcWork1, wcWork2, r)) sound = false;
        if (!CopyRect(wcImage, image32, r)) sound = false;
        bench.End(15);
        bench.Begin(16);
        ApplyWcEdge(&wcWork1, &wcImage, mode, strength, &r);
        bench.End(16);
        bench.Begin(17);
        UpdateMipmapFast(&wcMipmap, r.x, r.y, r.w, r.h);
        bench.End(17);
        NRECT spread = e;
        spread.Extend(d, d);
        ClearCells(wcWork2, spread);
        return sound;
    }

    wcEmpty = false;
    wcWork1.Clear();
    wcWork2.Clear();
    GetWcEdge(&image32, &wcWork1, nullptr, kWcThreshold);
    if (d >= 2 && !ExtendBlur8(&wcWork1, d - 1, true, nullptr)) sound = false;
    if (!wcImage.Copy(image32)) sound = false;
    ApplyWcEdge(&wcWork1, &wcImage, mode, strength, nullptr);
    wcMipmap.Resize();
    for (int k = 1; k <= CMipmapTile32::kLevelCount; ++k)
        wcMipmap.CreateMipmap(wcMipmap.Level(k), k == 1 ? &wcImage : wcMipmap.Level(k - 1));
    return sound;
}

// ---- Halftone dots ------------------------------------------------------------------------------------------

void CDidudLayer::SetHalftone() { SetHalftone(halftoneType, halftoneLine, true); }

bool CDidudLayer::UpdateHalftone() {
    if (type != kLayer8) return true;
    image1.Clear();
    mipmap1.Clear();
    if (halftoneType == kHalftoneNone) return true;
    const NRECT r = image8.AllocatedRect();
    if (r.IsNull()) return true;
    const bool sound = RenderHalftone(halftone, &image1, &image8, r.x, r.y, r.w, r.h, ofsx, ofsy);
    mipmap1.Update(r.x, r.y, r.w, r.h, 7);
    return sound;
}

bool CDidudLayer::UpdateHalftone(int x, int y, int w, int h) {
    if (type != kLayer8 || halftoneType == kHalftoneNone) return true;
    NRECT r(x, y, w, h);
    if (!ClipToImage(&r, image1.width, image1.height)) return true;
    const bool sound = RenderHalftone(halftone, &image1, &image8, r.x, r.y, r.w, r.h, ofsx, ofsy);
    r.Align(kUpdateSide);
    mipmap1.Update(r.x, r.y, r.w, r.h, 7);
    return sound;
}

// ---- Refreshes ----------------------------------------------------------------------------------------------

bool CDidudLayer::OnUpdate(int x, int y, int w, int h) {
    if (type == kLayerVector) UpdateNavi();
    NRECT r(x, y, w, h);
    r.Align(kUpdateSide);
    if (r.IsNull() || r.w <= 0 || r.h <= 0) return true;
    DispatchByLayerKind(
        *this,
        [&](auto kind) {
            auto& chain = kind.Mipmap(*this);
            chain.Update(r.x, r.y, r.w, r.h, 7);
            chain.Optimize(r.x, r.y, r.w, r.h);
        },
        TTextLayers::kAs32);
    bool sound = UpdateWcEdge(&r);
    UpdateThumb(r.x, r.y, r.w, r.h);
    if (type == kLayer8 && halftoneType != kHalftoneNone && !UpdateHalftone(r.x, r.y, r.w, r.h)) sound = false;
    return sound;
}

bool CDidudLayer::OnUpdateBrush(int x, int y, int w, int h) {
    switch (type) {
        case kLayer32:
        case kLayerText: UpdateMipmapFast(&mipmap32, x, y, w, h); break;
        case kLayer8: UpdateMipmapFast(&mipmap8, x, y, w, h); break;
        case kLayer1: mipmap1.Update(x, y, w, h, 7); break;
        default: break;
    }
    const NRECT r(x, y, w, h);
    return UpdateWcEdge(&r);
}

void CDidudLayer::OnUpdateBrushClose(int x, int y, int w, int h) { UpdateThumb(x, y, w, h); }

bool CDidudLayer::OnUpdate() {
    if (type == kLayerVector) UpdateNavi();
    switch (type) {
        case kLayer32:
        case kLayerText:
            mipmap32.Resize();
            for (int k = 1; k <= CMipmapTile32::kLevelCount; ++k)
                mipmap32.CreateMipmap(mipmap32.Level(k), k == 1 ? &image32 : mipmap32.Level(k - 1));
            mipmap32.Optimize(0, 0, image32.width, image32.height);
            break;
        case kLayer8:
            UpdateMipmapFast(&mipmap8);
            mipmap8.Optimize(0, 0, image8.width, image8.height);
            break;
        case kLayer1:
            UpdateMipmapFast(&mipmap1);
            mipmap1.Optimize(0, 0, image1.width, image1.height);
            break;
        default: break;
    }
    bool sound = UpdateWcEdge(nullptr);
    UpdateThumb();
    if (!UpdateHalftone()) sound = false;
    return sound;
}

void CDidudLayer::OnUpdateClear() {
    navi.Fill(Bpp32(0));
    DispatchByLayerKind(*this, [&](auto kind) { kind.Mipmap(*this).Clear(); }, TTextLayers::kAs32);
    if (effect > 0) {
        wcWork1.Clear();
        wcWork2.Clear();
        wcImage.Clear();
        wcMipmap.Clear();
        wcEmpty = true;
    }
    ClearThumb();
    UpdateHalftone();
}

}  // namespace vuvo
