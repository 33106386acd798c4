/*
 * Holds a selection's mask and keeps what is derived from it in step. Resample and Trim replace
 * the mask first and then run AfterResize, which rebuilds levels, thumbnail and outline from it.
 * The OnUpdate variants expect a finished mask and bring only levels and thumbnail up to date,
 * leaving outline and edit stamp to other calls.
 */
#include "engine/selection/select.h"

#include <utility>

#include "engine/document/canvas_size.h"
#include "engine/layer/layer.h"
#include "platform/clock.h"
#include "tiles/transform/stretch.h"

namespace vuvo {

CDidudSelect::CDidudSelect() {
    mipmap.base = &mask;
    mipmap.Resize();
}

CDidudSelect::~CDidudSelect() {
    ants.segments.clear();
    mipmap.FreeMipmap();
    mask.Free();
}

void CDidudSelect::Initialize(int w, int h) {
    mask.Resize(ClampCanvasSide(w), ClampCanvasSide(h));
    mipmap.Resize();
    ResizeThumb();
    ClearThumb();
}

void CDidudSelect::Copy(const CDidudSelect* source) {
    if (source == this) return;
    owner = source->owner;
    mask.Copy(source->mask);
    ants.segments = source->ants.segments;
    mipmap.Copy(source->mipmap);
    thumb.Copy(source->thumb);
    selectType = source->selectType;
}

void CDidudSelect::SwapContent(CDidudSelect& other) noexcept {
    if (&other == this) return;
    using std::swap;
    swap(mask, other.mask);
    mipmap.SwapLevels(other.mipmap);  // each chain keeps its base, its own mask
    thumb.Swap(other.thumb);
    ants.segments.swap(other.ants.segments);
    swap(ants.width, other.ants.width);
    swap(ants.height, other.ants.height);
    swap(selectType, other.selectType);
    swap(edited, other.edited);
    swap(editTime, other.editTime);
}

void CDidudSelect::AfterResize() {
    // The levels take the new mask's size before OnUpdate fills them.
    mipmap.Resize();
    OnUpdate();
    ants.segments.clear();
    ants.GetRegion(&mask);
}

void CDidudSelect::Resample(int w, int h, TProgressCallback progress) {
    w = ClampCanvasSide(w);
    h = ClampCanvasSide(h);
    const int oldW = mask.width, oldH = mask.height;
    if (!mask.AllocatedRect().IsNull() && oldW > 0 && oldH > 0) {
        CImageTile8 old;
        // The mask is both source and target, so its old pixels are set aside before Resize
        // empties it.
        old.Copy(mask);
        mask.Resize(w, h);
        const NRECT a = old.AllocatedRect();
        const double sx = static_cast<double>(mask.width) / oldW, sy = static_cast<double>(mask.height) / oldH;
        // Only the scaled rectangle of the allocated tiles is drawn. Halving a 1000-pixel width
        // turns x 128, w 256 into x 64, w 129; the added 1 makes up for truncation.
        Stretch8(&mask, &old, static_cast<int>(a.x * sx), static_cast<int>(a.y * sy), static_cast<int>(a.w * sx) + 1,
                 static_cast<int>(a.h * sy) + 1, kStretchAverage, progress);
    } else {
        mask.Resize(w, h);
    }
    AfterResize();
}

void CDidudSelect::Trim(const NRECT* r) {
    const int w = ClampCanvasSide(r->w), h = ClampCanvasSide(r->h);
    if (!mask.AllocatedRect().IsNull()) {
        CImageTile8 old;
        old.Copy(mask);
        mask.Resize(w, h);
        CBltInfo<TBpp8> info;
        info.operation = kBltOr;
        // The negative offset brings the corner of r to the origin: with r->x = 100, old column
        // 130 lands on 30.
        mask.Blt(&info, -r->x, -r->y, &old, 0, 0, old.width, old.height);
    } else {
        mask.Resize(w, h);
    }
    AfterResize();
}

void CDidudSelect::OnUpdate() {
    // Level 1 is reduced from the mask and each later one from the level before, so the order must
    // ascend.
    if (mipmap.base != nullptr)
        for (int k = 1; k <= kMipmapLevels; ++k)
            mipmap.CreateMipmap(mipmap.Level(k), k == 1 ? &mask : mipmap.Level(k - 1));
    UpdateThumb();
}

void CDidudSelect::OnUpdate(int x, int y, int w, int h) {
    NRECT r(x, y, w, h);
    r.Align(128);
    mipmap.Update(r.x, r.y, r.w, r.h, kMipmapLevels);
    UpdateThumb(r.x, r.y, r.w, r.h);
}

void CDidudSelect::OnUpdateNew(int x, int y, int w, int h) {
    NRECT r(x, y, w, h);
    r.Align(128);
    // Both are emptied before the rectangle is redrawn, so it must cover all of the mask's
    // content.
    mipmap.Clear();
    mipmap.Update(r.x, r.y, r.w, r.h, kMipmapLevels);
    ClearThumb();
    UpdateThumb(r.x, r.y, r.w, r.h);
}

void CDidudSelect::OnUpdateClear() {
    mipmap.Clear();
    ClearThumb();
}

void CDidudSelect::OnUpdateFill() {
    mipmap.Fill(TBpp8{255});
    thumb.Fill(TBpp8{255});
}

void CDidudSelect::Clear() {
    mask.Clear();
    mipmap.Clear();
    ants.segments.clear();
    selectType = kSelectNone;
}

void CDidudSelect::ResizeThumb() {
    NRECT fit;
    // An empty mask counts as 1 x 1, which keeps zero sides out of the fit.
    FitRect(kSelectThumbSide, kSelectThumbSide, std::max(mask.width, 1), std::max(mask.height, 1), &fit);
    thumb.Resize(fit.w, fit.h);
}

void CDidudSelect::UpdateThumb() { UpdateThumb(0, 0, mask.width, mask.height); }

void CDidudSelect::UpdateThumb(int x, int y, int w, int h) {
    // An empty mask would make the scales below divide by zero.
    if (mask.width <= 0 || mask.height <= 0) return;
    const double sx = static_cast<double>(thumb.width) / mask.width;
    const double sy = static_cast<double>(thumb.height) / mask.height;
    // With a 1000-pixel mask and a 50-pixel thumbnail, x 128, w 128 becomes x 6, w 7, reaching the
    // partly covered column 12.
    Stretch8(&thumb, &mask, static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>(w * sx) + 1,
             static_cast<int>(h * sy) + 1, kStretchNearest, nullptr);
}

void CDidudSelect::Edit() {
    edited = true;
    editTime = NTick();
}

// Uniform cells without a tile add nothing to the count.
int64_t CDidudSelect::Size() const { return (mask.AllocatedTileCount() + AllocatedLevelTileCount(mipmap)) * kTileBytes8; }

}  // namespace vuvo
