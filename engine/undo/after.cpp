/*
 * Writes a coverage mask into the active layer and carries out the follow-up work of an edit. Each
 * fill picks a blend operation from the colour, pushes the undo step, writes the pixels and
 * returns the layer rectangle, leaving the refresh to its caller. The refresh methods notify the
 * layer or selection first, then the engine's copy, then the views. Coverage and selection are in
 * canvas coordinates and layer images in layer coordinates, so ofsx and ofsy are applied at each
 * crossing.
 */
#include "engine/undo/after.h"

#include "core/blit/blt_info.h"
#include "engine/update/halftone_render.h"
#include "tiles/screen/halftone.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

namespace {

// The selection counts when some cell has a tile or a non-zero fill.
const CDidudSelect* LiveSelection(const CDidudEngine& engine) {
    const CDidudSelect* sel = engine.ActiveSelect();
    return sel && !sel->mask.AllocatedRect().IsNull() ? sel : nullptr;
}

// Steps 1 and 2 of every commit: the coverage's rectangle r (canvas) and the undo rectangle u (layer).
bool CommitRects(const CImageTile8& coverage, const CDidudLayer& layer, const CDidudSelect* sel, NRECT* r, NRECT* u) {
    *r = coverage.AllocatedRect();
    if (r->IsNull()) return false;
    *u = *r;
    // Only the undo rectangle is cut to the selection; r stays whole, because the selection is
    // applied again when the pixels are written.
    if (sel) {
        const NRECT s = sel->mask.AllocatedRect();
        u->GetAnd(r, &s);
    }
    // With ofsx 10, canvas x 138 is layer x 128.
    u->x -= layer.ofsx;
    u->y -= layer.ofsy;
    return true;
}

template <class TTiles, class P>
NRECT Commit(TTiles& target, const CBltInfo<P>& info, CImageTile8& coverage, CDidudEngine& engine,
             CDidudUndo& undo, const std::string& label) {
    CDidudLayer* layer = engine.ActiveLayer();
    const CDidudSelect* sel = LiveSelection(engine);
    NRECT r, u;
    if (!CommitRects(coverage, *layer, sel, &r, &u)) return NRECT();
    // Has to come before the blit, while the target still holds the old pixels.
    undo.PushUndoRect(target, &u, engine.ActiveIndex(), label);
    const int dx = r.x - layer->ofsx, dy = r.y - layer->ofsy;
    if (sel)
        BltMask(&info, &target, dx, dy, &coverage, r.x, r.y, r.w, r.h, const_cast<CImageTile8*>(&sel->mask));
    else
        BltTT(&info, &target, dx, dy, &coverage, r.x, r.y, r.w, r.h);
    const NRECT o(dx, dy, r.w, r.h);
    target.Optimize(&o);
    return u;
}

bool ActiveOfType(const CDidudEngine& engine, int32_t type) {
    const CDidudLayer* layer = engine.ActiveLayer();
    return layer && layer->type == type;
}

}  // namespace

NRECT CDidudAfter::Fill32_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                           const std::string& label) {
    if (!ActiveOfType(engine, kLayer32)) return NRECT();
    CDidudLayer* layer = engine.ActiveLayer();
    CBltInfo<TBpp32> info;
    info.color = c;
    // Only the value 0, with alpha 0 as well, erases; opaque black is 0xFF000000 and paints.
    // protectAlpha chooses between the two paint operations.
    info.operation = c.c == 0 ? kBltErase : (layer->protectAlpha ? kBltNormal : kBltNormalDA);
    return Commit(layer->image32, info, coverage, engine, undo, label);
}

NRECT CDidudAfter::Fill8_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                          const std::string& label) {
    if (!ActiveOfType(engine, kLayer8)) return NRECT();
    CDidudLayer* layer = engine.ActiveLayer();
    CBltInfo<TBpp8> info;
    // The value runs against brightness: black gives 255, white 0 and pure red 255 - 85 = 170.
    info.color = Bpp8(static_cast<uint8_t>(255 - (c.R() + c.G() + c.B()) / 3));
    info.operation = c.c == 0 ? kBltSub : kBltPaint;
    return Commit(layer->image8, info, coverage, engine, undo, label);
}

NRECT CDidudAfter::Fill1_(TBpp32 c, CImageTile8& coverage, CDidudEngine& engine, CDidudUndo& undo,
                          const std::string& label) {
    if (!ActiveOfType(engine, kLayer1)) return NRECT();
    CDidudLayer* layer = engine.ActiveLayer();
    CBltInfo<TBpp1> info;
    // Dark colours set bits and light ones clear them. Zero needs its own test, since its channels
    // are those of black but it means erasing.
    info.operation = c.c != 0 && ARGB2Y(c) < 128 ? kBltOr : kBltSub;
    return Commit(layer->image1, info, coverage, engine, undo, label);
}

// Follows the steps of Commit, but first turns the coverage into a dot pattern of the same size,
// and the dots decide which pixels are written. Each check that can fail comes before the undo
// push, so an early return leaves neither an undo step nor a changed pixel.
NRECT CDidudAfter::Fill1HT_(TBpp32 c, CImageTile8& coverage, int ruling, int dpi, CDidudEngine& engine,
                            CDidudUndo& undo, const std::string& label) {
    if (!ActiveOfType(engine, kLayer1)) return NRECT();
    CDidudLayer* layer = engine.ActiveLayer();
    const CDidudSelect* sel = LiveSelection(engine);
    NRECT r, u;
    if (!CommitRects(coverage, *layer, sel, &r, &u)) return NRECT();
    CHalftoneData screen;
    CImageTile1 dots;
    if (!screen.Create(kHalftoneCircle, ruling, dpi) || !dots.Resize(coverage.width, coverage.height)) return NRECT();
    RenderHalftone(screen, &dots, &coverage, 0, 0, coverage.width, coverage.height, layer->ofsx, layer->ofsy);
    undo.PushUndoRect(layer->image1, &u, engine.ActiveIndex(), label);
    const bool set = c.c != 0 && ARGB2Y(c) < 128;
    CImageTile1& target = layer->image1;
    if (sel) {
        const TBpp1 v = Bpp1(set ? 1 : 0);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                // A pixel needs both a dot and a selection value of at least 128, since one bit
                // cannot hold partial cover.
                if (dots.PixelGet(x, y).c == 0 || sel->mask.PixelGet(x, y).c < 128) continue;
                const int lx = x - layer->ofsx, ly = y - layer->ofsy;
                // As unsigned, a negative coordinate becomes a huge one, so one comparison covers
                // both edges. Pixels that already hold v are left out before TileAlloc, so they
                // ask for no tile.
                if (static_cast<unsigned>(lx) >= static_cast<unsigned>(target.width) ||
                    static_cast<unsigned>(ly) >= static_cast<unsigned>(target.height) || target.PixelGet(lx, ly) == v)
                    continue;
                if (CImage1* tile = target.TileAlloc(lx / 128, ly / 128)) tile->PixelSet(lx % 128, ly % 128, v);
            }
    } else {
        CBltInfo<TBpp1> info;
        info.operation = set ? kBltOr : kBltSub;
        BltTT(&info, &target, r.x - layer->ofsx, r.y - layer->ofsy, &dots, r.x, r.y, r.w, r.h);
    }
    const NRECT o(r.x - layer->ofsx, r.y - layer->ofsy, r.w, r.h);
    target.Optimize(&o);
    return u;
}

// ---- Refreshes --------------------------------------------------------------------------------------------

void CDidudAfter::LayerEdit(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer, int x, int y, int w, int h) {
    layer->OnUpdate(x, y, w, h);
    engine.UpdateCopy(x, y, w, h);
    // The rectangle comes in layer coordinates, while the views take canvas ones: at ofsx 50, x 10
    // becomes 60.
    engine.Views(view).AddDirty(x + layer->ofsx, y + layer->ofsy, w, h);
    engine.Edit();
    layer->Edit();
}

// Refreshes the whole layer rather than a rectangle, its thumbnail included. With copy false only
// UpdateCopy is left out.
void CDidudAfter::LayerEdit(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer, bool copy) {
    layer->ResizeThumb();
    layer->ClearThumb();
    layer->OnUpdate();
    if (copy) engine.UpdateCopy();
    engine.Views(view).AddDirty();
    engine.Edit();
    layer->Edit();
}

void CDidudAfter::LayerEditClear(ViewServices* view, CDidudEngine& engine, CDidudLayer* layer) {
    layer->OnUpdateClear();
    engine.UpdateCopy();
    engine.Views(view).AddDirty();
    engine.Edit();
    layer->Edit();
}

// The copy is updated for the rectangle alone, but the views are marked dirty as a whole. Unlike a
// layer edit, this calls Edit on the selection and not on the engine.
void CDidudAfter::SelectEdit(ViewServices* view, CDidudEngine& engine, CDidudSelect* s, int x, int y, int w, int h) {
    s->OnUpdate(x, y, w, h);
    engine.UpdateCopySelect(x, y, w, h);
    engine.Views(view).AddDirty();
    s->Edit();
}

void CDidudAfter::SelectEditNew(ViewServices* view, CDidudEngine& engine, CDidudSelect* s, int x, int y, int w,
                                int h) {
    s->OnUpdateNew(x, y, w, h);
    engine.UpdateCopySelect();
    engine.Views(view).AddDirty();
    s->Edit();
}

void CDidudAfter::SelectEditClear(ViewServices* view, CDidudEngine& engine, CDidudSelect* s) {
    s->OnUpdateClear();
    engine.UpdateCopySelect();
    engine.Views(view).AddDirty();
    s->Edit();
}

void CDidudAfter::SelectEditFill(ViewServices* view, CDidudEngine& engine, CDidudSelect* s) {
    s->OnUpdateFill();
    engine.UpdateCopySelect();
    engine.Views(view).AddDirty();
    s->Edit();
}

// ---- Masked copies ---------------------------------------------------------------------------------------

namespace {

// r applies to src and dst alike, and the mask is read at an offset of mx, my: with mx 100, pixel
// 5 takes mask x 105. Parts of r outside dst are skipped, and mix works out the new value from
// source, old value and mask.
template <class TTiles, class Mix>
void ApplyWithMask(const NRECT& r, const TTiles& src, TTiles& dst, const CImageTile8& mask, int mx, int my, Mix mix) {
    for (int i = r.y; i < r.y + r.h; ++i) {
        if (static_cast<unsigned>(i) >= static_cast<unsigned>(dst.height)) continue;
        for (int j = r.x; j < r.x + r.w; ++j) {
            if (static_cast<unsigned>(j) >= static_cast<unsigned>(dst.width)) continue;
            const uint8_t m = mask.PixelGet(mx + j, my + i).c;
            const auto old = dst.PixelGet(j, i);
            const auto v = mix(src.PixelGet(j, i), old, m);
            // Unchanged pixels must not reach TileAlloc, or copying an empty area would ask for
            // tiles that hold nothing new.
            if (v == old) continue;
            if (auto* tile = dst.TileAlloc(j / TTiles::kTileSize, i / TTiles::kTileSize))
                tile->PixelSet(j % TTiles::kTileSize, i % TTiles::kTileSize, v);
        }
    }
}

}  // namespace

void CDidudAfter::ApplyWithMask1(const NRECT& r, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask,
                                 int mx, int my) {
    // One bit cannot be blended, so the mask only chooses: 127 keeps the old bit and 128 takes the
    // source's.
    ApplyWithMask(r, src, dst, mask, mx, my, [](TBpp1 s, TBpp1 d, uint8_t m) { return m >= 128 ? s : d; });
}

void CDidudAfter::ApplyWithMask8(const NRECT& r, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask,
                                 int mx, int my) {
    ApplyWithMask(r, src, dst, mask, mx, my, [](TBpp8 s, TBpp8 d, uint8_t m) {
        if (m == 0) return d;
        // A weighted mean, rounded down: source 200 over 100 at mask 128 gives 38300 / 255 = 150.
        return Bpp8(m == 255 ? s.c : static_cast<uint8_t>((s.c * m + d.c * (255 - m)) / 255));
    });
}

}  // namespace vuvo
