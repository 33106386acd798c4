/*
 * Keeps a filter's work copy of the active layer in step with the zoom and the visible area, and
 * answers the rectangles, offset and selection mask that belong to it. WorkUpdate runs
 * ShownClientFilter, which stores the level and scale, then copies that area from the layer image
 * of the same level. Mask reads the stored level, so it answers null until ShownClientFilter has
 * run once. FilterRect and MaskOfs work the scale out afresh from the current zoom and store
 * nothing.
 */
#include "view/draw/view_filter.h"

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/selection/select.h"
#include "tiles/tile/tile_blit.h"
#include "view/view.h"

namespace vuvo {

// Zoom 0.3 exceeds 0.5^2 = 0.25 at i = 1, giving level 1 and scale 0.5; zoom 0.25 does not, but
// exceeds 0.125 at i = 2, giving level 2 and scale 0.25.
int FilterPreviewLevel(double zoom, double* scale) {
    int level = 0;
    double s = 1.0;
    if (zoom <= 0.5) {
        level = 6;
        for (int i = 1; i <= 6; ++i) {
            double limit = 1.0;
            for (int k = 0; k <= i; ++k) limit *= 0.5;
            if (zoom > limit) {
                level = i;
                break;
            }
        }
        for (int k = 0; k < level; ++k) s *= 0.5;
    }
    if (scale) *scale = s;
    return level;
}

NRECT CDidudViewFilter::LayerArea(NRECT r, double s) const {
    // The offset comes off in document pixels, before scaling. With r.x = 100, r.w = 300, an
    // offset of 30 and s = 0.5 the result starts at 35 and is 214 wide. The casts truncate toward
    // zero, so a start of -5 becomes -2.
    const CDidudLayer* layer = view->engine ? view->engine->ActiveLayer() : nullptr;
    const int lx = layer ? layer->ofsx : 0, ly = layer ? layer->ofsy : 0;
    return NRECT(static_cast<int>((r.x - lx) * s), static_cast<int>((r.y - ly) * s),
                 static_cast<int>((r.w + 128) * s), static_cast<int>((r.h + 128) * s));
}

NRECT CDidudViewFilter::ShownClientFilter() {
    double s = 1.0;
    const int level = FilterPreviewLevel(view->info->zoom, &s);
    const NRECT r = LayerArea(view->ShownClient(), s);
    maskLevel = level;
    scale = s;
    return r;
}

CImageTile8* CDidudViewFilter::Mask() const {
    CDidudSelect* select = view->engine ? view->engine->ActiveSelect() : nullptr;
    if (select == nullptr || maskLevel < 0) return nullptr;
    return maskLevel == 0 ? &select->mask : select->mipmap.Level(maskLevel);
}

NRECT CDidudViewFilter::FilterRect() {
    NRECT r = view->ShownClient();
    CDidudSelect* select = view->engine ? view->engine->ActiveSelect() : nullptr;
    if (select != nullptr && select->mask.AllocatedTileCount() > 0) {
        const NRECT bounds = select->mask.AllocatedRect();
        NRECT cut;
        cut.GetAnd(&r, &bounds);
        r = cut;
    }
    double s = 1.0;
    FilterPreviewLevel(view->info->zoom, &s);
    return LayerArea(r, s);
}

double CDidudViewFilter::MaskOfs(int* x, int* y) const {
    double s = 1.0;
    FilterPreviewLevel(view->info->zoom, &s);
    const CDidudLayer* layer = view->engine ? view->engine->ActiveLayer() : nullptr;
    *x = layer ? static_cast<int>(layer->ofsx * s) : 0;
    *y = layer ? static_cast<int>(layer->ofsy * s) : 0;
    return s;
}

namespace {

// Rectangle r of src into work, resized to src's size (which empties it): a plain copy.
template <class TTile, class TInfo>
void CopyArea(TTile* work, TTile* src, const NRECT& r) {
    work->Resize(src->width, src->height);
    // Tested after Resize, so an empty area leaves an empty copy of the right size instead of the
    // pixels of the previous step.
    if (r.w <= 0 || r.h <= 0) return;
    TInfo info;
    info.operation = kBltOr;
    BltTT(&info, work, r.x, r.y, src, r.x, r.y, r.w, r.h);
}

}  // namespace

void CDidudViewFilter::WorkUpdate() {
    previewing = true;
    CDidudLayer* layer = view->engine ? view->engine->ActiveLayer() : nullptr;
    if (layer == nullptr) return;
    NRECT r = ShownClientFilter();
    if (r.w > 0 && r.h > 0) r.Extend(32, 32);
    double s = 1.0;
    const int level = FilterPreviewLevel(view->info->zoom, &s);
    switch (layer->type) {
        case kLayer32: {
            CImageTile32* src = level == 0 ? &layer->image32 : layer->mipmap32.Level(level);
            if (src) CopyArea<CImageTile32, CBltInfo<TBpp32>>(&work32, src, r);
            break;
        }
        case kLayer8: {
            CImageTile8* src = level == 0 ? &layer->image8 : layer->mipmap8.Level(level);
            if (src) CopyArea<CImageTile8, CBltInfo<TBpp8>>(&work8, src, r);
            break;
        }
        case kLayer1: {
            // Reduced levels of a 1-bit layer are 8-bit images, so its preview lies in work8 when
            // one exists and in work1 otherwise.
            CImageTile8* reduced = level == 0 ? nullptr : layer->mipmap1.Level(level);
            if (reduced)
                CopyArea<CImageTile8, CBltInfo<TBpp8>>(&work8, reduced, r);
            else
                CopyArea<CImageTile1, CBltInfo<TBpp1>>(&work1, &layer->image1, r);
            break;
        }
        default: break;
    }
}

void CDidudViewFilter::WorkClear() {
    previewing = false;
    filled = filledShown = NRECT();
    filledZoom = 0.0;
    work32.Clear();
    work8.Clear();
    work1.Clear();
}

}  // namespace vuvo
