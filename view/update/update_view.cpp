// The CPU window update: the canvas piece rendered at the mip level of the zoom (through the scroll cache
// or the compositor), placed into the work image, turned and scaled into the window image, shown.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/material/material.h"
#include "engine/snap/align.h"
#include "engine/tool/didud_tool.h"
#include "engine/settings/system.h"
#include "platform/threads.h"
#include "tiles/transform/rot_blit32.h"
#include "view/draw/view_draw.h"
#include "view/floating/floating.h"
#include "view/overlay/view_aux.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Rectangles of more mip-level pixels than this are redrawn whole.
constexpr double kPartialLimit = 4194304.0;
// The fast-pan image is re-rendered once a drag has moved this far in window pixels.
constexpr int kFastPanStep = 256;

// The % operator takes the sign of its left operand, so -5 % 256 is -5, and adding k gives 251.
// UVDrawShownSC relies on a result from 0 to k - 1 to find the cell border at or before a
// position. k has to be positive.
int PositiveMod(int v, int k) {
    const int m = v % k;
    return m < 0 ? m + k : m;
}

}  // namespace

// Without a document or its settings the answer is false, so callers fall back to the
// single-threaded paths.
bool CDidudView::MultiThread() const { return engine != nullptr && engine->system != nullptr && engine->system->multiThread; }

// The state is a local with the default options, so the updated rectangle is dropped here. A
// caller that needs it passes its own state to the overload below.
void CDidudView::UpdateView(HWND hwnd) {
    CUpdateViewState state;
    UpdateView(hwnd, state);
}

void CDidudView::UpdateView(HWND hwnd, CUpdateViewState& state) { UpdateViewPart(hwnd, 0, 0, 0, 0, state); }

// Decides who draws. A busy document is not read at all: the window image as it stands is shown
// again, and state.rect keeps whatever the caller had in it.
void CDidudView::UpdateViewPart(HWND hwnd, int x, int y, int w, int h, CUpdateViewState& state) {
    if (engine == nullptr) return;
    if (engine->busy) {
        Display(hwnd);
        return;
    }
    // Tiles hold no vector layers, so a document showing vector objects takes the CPU path.
    if (useTileCache && engine->VisibleVectorObjectNum() == 0)
        UpdateViewPartGPU3(hwnd, x, y, w, h, state);
    else
        UpdateViewPartCPU(hwnd, x, y, w, h, state);
}

void CDidudView::DisplayAll(HWND hwnd) {
    DrawRulerAll();
    Display(hwnd);
}

// AddDirty comes first so that no cell, tile or merged pixel from before the transform step is
// reused. The sampling mode is set to 0 for this one update only and put back afterwards, since
// the compositor object keeps it between updates.
void CDidudView::UpdateViewTransforming(HWND hwnd) {
    AddDirty();
    const int old = draw->sampling;
    draw->sampling = 0;
    UpdateView(hwnd);
    draw->sampling = old;
}

// The two flags work together: pan lets UVDrawShown take scroll-cache cells and leaves out the
// anchors and transform handles, while rotateOnly keeps UpdateViewPartCPU away from the shifted
// fast-pan image, which was rendered at an earlier angle.
void CDidudView::UpdateViewRot(HWND hwnd) {
    CUpdateViewState state;
    state.pan = true;
    state.rotateOnly = true;
    UpdateView(hwnd, state);
}

// Starting from viewCache wipes the curve drawn by the previous call, so repeated calls do not
// pile curves on top of each other. The curve goes into the window image only and viewCache stays
// as the base.
void CDidudView::UpdateViewSnapCurve(HWND hwnd) {
    images.window->Copy(*images.viewCache);
    const NRECT whole(0, 0, images.window->width, images.window->height);
    aux->DrawBrushSnapCurve(images.window.get(), &whole, false);
    Display(hwnd);
}

// On the CPU path this leaves a finished image without guides in viewCache, which is the base
// UpdateViewSnapCurve copies. With the guides in it, the old curve would stay visible under the
// new one. Nothing is shown, so the window does not flicker.
void CDidudView::UpdateViewBeforeCurveOp(HWND hwnd) {
    CUpdateViewState state;
    state.guides = false;
    state.display = false;
    UpdateView(hwnd, state);
}

// Tells whether an angle in radians is oblique, that is, more than about 0.1 degrees away from a
// quarter turn. Pi / 2 gives 90 and false, pi / 4 gives 45 and true. The angle is compared as it
// comes, without wrapping, and near zero only an exact 0.0 counts as straight.
bool CDidudView::RotAA(double rot) {
    if (rot == 0.0) return false;
    const double d = rot * 180.0 / std::numbers::pi;
    for (double right : {90.0, 180.0, 270.0, 360.0})
        if (std::fabs(d - right) < 0.1) return false;
    return true;
}

bool CDidudView::IsAA(double rest, double rot, const CUpdateViewState& state) const {
    const bool square = !RotAA(rot);
    bool aa = square ? rest != 1.0 : true;
    if (state.pan && !square) aa = false;
    return aa && state.quality && !state.rotateOnly;
}

// Runs the stages in a fixed order: size the work image, find the visible canvas rectangle,
// compose it, place it in the work image, add the grid, turn it into the target, then overlays and
// display. cz is work pixels per image pixel and mz is window pixels per work pixel; the later
// stages read both members, so they are set first.
void CDidudView::UpdateViewPartCPU(HWND hwnd, int x, int y, int w, int h, CUpdateViewState& state) {
    const TMipInfo mip = info->MipInfo();
    const bool partial = !IsAll(x, y, w, h);
    const TCzMz split = GetCzMz(mip.scale, mip.rest, info->zoom);
    cz = split.cz;
    mz = split.mz;
    CImage32* target = images.window.get();

    // The drag since the fast-pan image was rendered is turned into window axes, with the same
    // rotation ImageToClient uses, and flipped for a mirrored view. Both components must stay
    // below kFastPanStep for the old image to be reused.
    if (fastPan.enabled && state.pan && !state.rotateOnly) {
        const int dx = static_cast<int>(fastPan.x - info->viewX), dy = static_cast<int>(fastPan.y - info->viewY);
        const double c = std::cos(info->rot), s = std::sin(-info->rot);
        double p = dx * c - dy * s;
        const double q = dx * s + dy * c;
        if (info->UseMirror()) p = -p;
        if (std::fabs(p) < kFastPanStep && std::fabs(q) < kFastPanStep && !state.panRenew) {
            // The image is centred on the window and shifted by the drag. Unrotated, with
            // fastPan.x at 100 and viewX now 140, p is -40 and the image lands 40 pixels further
            // right. No overlays are painted on this route, only the rulers.
            images.window->Blt(static_cast<int>((images.window->width - fastPan.image->width) / 2 - p),
                               static_cast<int>((images.window->height - fastPan.image->height) / 2 - q),
                               fastPan.image.get());
            DrawRulerAll();
            if (state.display) Display(hwnd);
            state.rect.Set(0, 0, images.window->width, images.window->height);
            images.viewCache->Copy(*images.window);
            return;
        }
        // The present position becomes the origin that later drags are measured from, so it has to
        // change together with the image rendered for it.
        fastPan.x = static_cast<int>(info->viewX);
        fastPan.y = static_cast<int>(info->viewY);
        target = fastPan.image.get();
    }

    // At mip scale 0.5 a rectangle of 4096 x 4096 image pixels is 2048 x 2048 mip pixels, exactly
    // the limit, and is redrawn whole. The product is taken in double because large sides would
    // overflow an int.
    const bool full = !partial || double(w) * mip.scale * double(h) * mip.scale >= kPartialLimit;
    // Only a full redraw sizes and clears the work image. A partial one patches the pixels left by
    // the previous update, so it depends on that update having used the same zoom, angle and
    // position.
    if (full) UVResizeViewTmp(target, mz);

    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    // The view offset is in window pixels, and dividing by mz turns it into work pixels. When
    // nothing of the canvas is visible, a full update still paints the grey surround and the
    // rulers, while a partial one ends without touching state.rect.
    if (UVShownCoord(&x0, &y0, &x1, &y1, info->viewX / mz, info->viewY / mz, full)) {
        if (full) {
            target->Fill(kViewOuterGrey);
            DrawRulerAll();
            if (state.display) Display(hwnd);
            state.rect.Set(0, 0, images.window->width, images.window->height);
            images.viewCache->Copy(*images.window);
        }
        return;
    }
    NRECT s(x0, y0, x1 - x0, y1 - y0);
    // k is the number of image pixels along one side of a mip pixel, 4 at scale 0.25. Aligning to
    // it makes the rectangle start on a mip pixel; otherwise the composed piece would shift by a
    // fraction of one between updates.
    const int k = std::max(1, static_cast<int>(1.0 / mip.scale));
    if (info->zoom < 1.0) s.Align(k, k);
    int cw = static_cast<int>(s.w * mip.scale), ch = static_cast<int>(s.h * mip.scale);
    if (mip.scale < 1.0 && full) {
        // A span that is not a whole number of mip pixels gives up one column or row. With k = 4,
        // a span of 1001 leaves a remainder of 1, so cw drops by one, but never below one pixel.
        if ((x1 - x0) % k != 0 && cw > 1) --cw;
        if ((y1 - y0) % k != 0 && ch > 1) --ch;
    }
    if (!images.canvas.Resize(std::max(cw, 1), std::max(ch, 1))) return;
    // The vector caches cover the area under the window, so they are rebuilt when the whole window
    // is redrawn at full quality. Pans, draft updates and partial refreshes use the caches as they
    // are. This comes before UVDrawShown so that the compositor meets current caches.
    if (full && !state.pan && state.quality)
        for (int i = 0; i < engine->layers.count; ++i) UpdateVectorCache(i);
    UVDrawShown(s, mip.level, mip.scale, full, partial, state);
    // The overlay and the pending ink go onto the composed piece, after the scroll-cache cells
    // were copied into it. Drawn earlier, they would end up in cells that later updates reuse.
    draw->DrawOverlay(&images.canvas, s, mip.level, mip.scale);
    DrawPendingInk(&images.canvas, s, mip.scale, pendingInk_);
    UVShownToTmp(s, info->viewX / mz, info->viewY / mz);
    UVDrawGrid(s, state);
    UVTmpToDest(target, x, y, w, h, full, state);
    UVPostProcess(hwnd, x, y, w, h, full, state);
}

// The work image must cover the target at any angle, so it takes the bounding box of the rotated
// target with a 4 pixel margin, divided by the remaining scale. The sides are made even so that
// the rotation centre falls on a whole pixel: a box width of 1004 at rest 0.5 gives 2009, which
// becomes 2010.
void CDidudView::UVResizeViewTmp(const CImage32* target, double rest) {
    if (rest != 1.0 || info->rot != 0.0) {
        const NRECT r(0, 0, target->width + 4, target->height + 4);
        double bw = 0, bh = 0;
        MinRotRect(&r, info->rot, &bw, &bh);
        const int n = static_cast<int>(bw / rest + 1.0), m = static_cast<int>(bh / rest + 1.0);
        images.work->Resize(n + n % 2, m + m % 2);
    } else {
        images.work->Resize(target->width, target->height);
    }
    // Whatever the canvas piece does not cover later keeps this colour and shows as the surround.
    images.work->Fill(kViewOuterGrey);
}

bool CDidudView::UVShownCoord(int* x0, int* y0, int* x1, int* y1, double ox, double oy, bool full) const {
    const int W = CanvasWidth(), H = CanvasHeight();
    // For a full redraw the rectangle passed in is ignored and computed from the work image. With
    // a canvas 1000 wide, a work image 800 wide, cz 1 and no offset, x0 is 100 and x1 is 902; the
    // 2 extra pixels make up for the rounding down.
    if (full) {
        const double tw = images.work->width / cz, th = images.work->height / cz;
        *x0 = static_cast<int>(std::floor(W * 0.5 - tw * 0.5 - ox / cz));
        *y0 = static_cast<int>(std::floor(H * 0.5 - th * 0.5 - oy / cz));
        *x1 = static_cast<int>(*x0 + tw + 2.0);
        *y1 = static_cast<int>(*y0 + th + 2.0);
    }
    // Tested on the corners before clipping, and an empty or reversed rectangle counts as nothing
    // too. The corners are clipped to the canvas in either case, so callers have to check the
    // result before using them.
    const bool nothing = *x0 >= W || *y0 >= H || *x1 < 0 || *y1 < 0 || *x1 - *x0 <= 0 || *y1 - *y0 <= 0;
    *x0 = std::max(*x0, 0);
    *y0 = std::max(*y0, 0);
    *x1 = std::min(*x1, W);
    *y1 = std::min(*y1, H);
    return nothing;
}

void CDidudView::UVDrawShown(const NRECT& s, int level, double scale, bool full, bool partial,
                             const CUpdateViewState& state) {
    // Cells are shared by later updates, so a transform's passing picture is never cached.
    const bool transforming = floating != nullptr && floating->TransformMode();
    // A pan takes cells even when vector objects are shown; otherwise only a true whole-window
    // update without them does. A partial rectangle promoted to full by its size still has partial
    // set and goes to the compositor.
    if (scrollCacheEnabled && !transforming &&
        (state.pan || (full && !partial && engine->VisibleVectorObjectNum() == 0))) {
        UVDrawShownSC(s, level, scale);
        return;
    }
    const bool fast = !state.quality;
    if (MultiThread() && full)
        draw->DrawCanvasMT(&images.canvas, s, level, scale, fast);
    else
        draw->DrawCanvas(&images.canvas, s, level, scale, fast, -1, 0);
}

// Fills the canvas piece from square cells whose corners lie on multiples of k image pixels, so a
// pan meets the same cells again wherever the visible rectangle starts. With k = 512 at scale 0.5,
// s.x = 700 gives rx = 188: the first cell starts at 512 and is drawn at ox = -94.
void CDidudView::UVDrawShownSC(const NRECT& s, int level, double scale) {
    const int k = static_cast<int>(kScrollCell / scale);
    const int rx = PositiveMod(s.x, k), ry = PositiveMod(s.y, k);
    const int ox = static_cast<int>(-rx * scale), oy = static_cast<int>(-ry * scale);
    // One extra cell covers the remainder of the integer division and the other the part pushed
    // out on the left or top by ox and oy.
    const int columns = images.canvas.width / kScrollCell + 2, rows = images.canvas.height / kScrollCell + 2;
    auto cellRect = [&](int i, int j) { return NRECT(s.x - rx + i * k, s.y - ry + j * k, k, k); };
    int hits = 0;
    CImage32 temp;
    // Fallback for a cell the cache gives no entry for: it is rendered into a temporary image and
    // copied at once. The image is allocated on first use and shared by later fallback cells; if
    // that fails, the cell is skipped.
    auto direct = [&](const NRECT& cell, int i, int j) {
        if (temp.width != kScrollCell && !temp.Resize(kScrollCell, kScrollCell)) return;
        draw->DrawCanvas(&temp, cell, level, scale, true, -1, 0);
        images.canvas.Blt(ox + i * kScrollCell, oy + j * kScrollCell, &temp);
    };
    // Each cell is copied right after it is found or rendered, so the result does not depend on
    // what a later lookup does with the same entry.
    if (!MultiThread()) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                bool hit = false;
                const NRECT cell = cellRect(i, j);
                TScrollCache* entry = scrollCache.GetScrollCache(cell, level, scale, &hit, false, i, j);
                if (entry == nullptr) {
                    direct(cell, i, j);
                    continue;
                }
                if (hit)
                    ++hits;
                else
                    draw->DrawCanvas(entry->image.get(), cell, level, scale, true, -1, 0);
                images.canvas.Blt(ox + i * kScrollCell, oy + j * kScrollCell, entry->image.get());
            }
    } else {
        // The threaded route works in three passes: look up the cells on this thread, render the
        // misses on workers, then copy on this thread. The lookups leave their results in the
        // stack, so it is emptied first; the used flags are reset before the new round as well.
        scrollCache.stack.clear();
        scrollCache.SetScrollCacheUsedFlag(false);
        // One index walks the cells row by row: with 7 columns, t = 16 is column 2 of row 2.
        for (int t = 0; t < columns * rows; ++t) {
            bool hit = false;
            scrollCache.GetScrollCache(cellRect(t % columns, t / columns), level, scale, &hit, true, t % columns,
                                       t / columns);
        }
        // These are pointers into the stack, so nothing may be added to the stack until the last
        // batch has finished.
        std::vector<const TScrollCacheStack*> misses;
        for (const TScrollCacheStack& rec : scrollCache.stack) {
            if (rec.hit) ++hits;
            if (rec.entry != nullptr && !rec.hit) misses.push_back(&rec);
        }
        // Misses in batches of up to twelve, each cell on the slot of the worker that renders it.
        for (size_t b = 0; b < misses.size(); b += kScrollBatch) {
            // The last batch takes what is left: 30 misses run as 12, 12 and 6.
            const int n = static_cast<int>(std::min<size_t>(kScrollBatch, misses.size() - b));
            RunBands(
                n,
                [&](int band, int worker) {
                    const TScrollCacheStack* rec = misses[b + static_cast<size_t>(band)];
                    draw->DrawCanvas(rec->entry->image.get(), rec->rect, level, scale, true, worker, 0);
                },
                kScrollBatch);
        }
        // Copying starts only after the batches are done, as a miss has no valid pixels before
        // that. Cells without an entry are rendered here, one after another.
        for (const TScrollCacheStack& rec : scrollCache.stack) {
            if (rec.entry != nullptr)
                images.canvas.Blt(ox + rec.column * kScrollCell, oy + rec.row * kScrollCell, rec.entry->image.get());
            else
                direct(rec.rect, rec.column, rec.row);
        }
    }
    // A whole percentage, rounded down: 9 hits in 12 cells give 75. Both counts are at least 2 for
    // any canvas piece, so the divisor is not zero.
    scrollCache.hitRate = hits * 100 / (columns * rows);
}

void CDidudView::UVShownToTmp(const NRECT& s, double ox, double oy) {
    const int W = CanvasWidth(), H = CanvasHeight();
    // tx and ty are the work position of the image origin, with the canvas centred and then moved
    // by the view offset. For a work image 800 wide, a canvas 1000 wide and cz 0.5, tx is 400 -
    // 250 = 150. They are stored because UVDrawGrid and the overlay painter need the same origin.
    const double tx = images.work->width * 0.5 - W * 0.5 * cz + ox, ty = images.work->height * 0.5 - H * 0.5 * cz + oy;
    images.overlayOriginX = tx;
    images.overlayOriginY = ty;
    images.overlayTargetX = images.overlayTargetY = 0;
    const int px = static_cast<int>(std::floor(s.x * cz + tx)), py = static_cast<int>(std::floor(s.y * cz + ty));
    // Up to 100 % the piece was already composed at the work image's scale, so it is copied pixel
    // for pixel.
    if (info->zoom <= 1.0) {
        images.work->Blt(px, py, &images.canvas);
        return;
    }
    // Above 100 % the full-size piece is enlarged by whole pixels; only the part inside the work image.
    const int sw = static_cast<int>(images.canvas.width * cz), sh = static_cast<int>(images.canvas.height * cz);
    const int c = static_cast<int>(cz);
    // The first source column is rounded down and the last rounded up, so pixels cut by the edge
    // are still drawn. With px = -10 and c = 4, a0 is 2 and the copy starts at -2; a work image
    // 800 wide then needs columns up to 203, if the piece is that wide.
    const int a0 = std::max(0, -px) / c, b0 = std::max(0, -py) / c;
    const int a1 = std::min(images.canvas.width, (std::min(sw, images.work->width - px) + c - 1) / c);
    const int b1 = std::min(images.canvas.height, (std::min(sh, images.work->height - py) + c - 1) / c);
    if (a1 <= a0 || b1 <= b0) return;
    CBltInfo<TBpp32> copy;
    images.work->BltStr(&copy, px + a0 * c, py + b0 * c, (a1 - a0) * c, (b1 - b0) * c, &images.canvas, a0, b0,
                        a1 - a0, b1 - b0);
}

// The grid over the part of the work image this update refreshed only, through a copy of that part, so
// that lines outside it are not blended twice.
void CDidudView::UVDrawGrid(const NRECT& s, const CUpdateViewState& state) {
    // Must find the same corner as UVShownToTmp, or the grid would be laid over pixels this update
    // did not refresh. Above 100 % the piece was enlarged, so its size is multiplied by cz; below,
    // it is already in work pixels.
    const int px = static_cast<int>(std::floor(s.x * cz + images.overlayOriginX));
    const int py = static_cast<int>(std::floor(s.y * cz + images.overlayOriginY));
    const double k = info->zoom <= 1.0 ? 1.0 : cz;
    NRECT r(px, py, static_cast<int>(images.canvas.width * k), static_cast<int>(images.canvas.height * k));
    r.Clip(images.work->width, images.work->height);
    if (r.w <= 0 || r.h <= 0) return;
    CImage32& gridPart = aux->gridPart;
    if (!gridPart.Resize(r.w, r.h)) return;
    gridPart.Blt(0, 0, images.work.get(), r.x, r.y, r.w, r.h);
    // The painter draws relative to the origin stored in images, so the origin is moved into the
    // copy's coordinates: 150 becomes 30 when r.x is 120. The early returns lie above this point,
    // so the old values are restored on every way out.
    const double ox = images.overlayOriginX, oy = images.overlayOriginY;
    images.overlayOriginX -= r.x;
    images.overlayOriginY -= r.y;
    // The cross ruler's lattice keeps its phase in the work image.
    images.overlayTargetX = r.x;
    images.overlayTargetY = r.y;
    const NRECT clip(0, 0, r.w, r.h);
    aux->DrawGrid(&gridPart, &clip);
    aux->DrawBrushSnap(&gridPart, &clip, state.pan);
    images.overlayOriginX = ox;
    images.overlayOriginY = oy;
    images.overlayTargetX = images.overlayTargetY = 0;
    images.work->Blt(r.x, r.y, &gridPart, 0, 0, r.w, r.h);
}

void CDidudView::UVTmpToDest(CImage32* target, int x, int y, int w, int h, bool full, const CUpdateViewState& state) {
    const bool aa = IsAA(mz, info->rot, state);
    const int cx = static_cast<int>(images.work->width * 0.5), cy = static_cast<int>(images.work->height * 0.5);
    // A vertical mirror is a horizontal one turned half a turn.
    double angle = info->rot, fx = info->mirrorX;
    // With only mirrorY at -1 this gives a horizontal flip and an extra half turn. With both
    // mirrors at -1 the flips cancel and a plain half turn is left.
    if (info->mirrorY != 1.0) {
        angle += std::numbers::pi;
        fx = -fx;
    }
    const CVector2<double> factors{fx, 1.0};
    // Only the window rectangle under the changed part is drawn. UVPostProcess computes its
    // rectangle with the same arguments, so the two calls have to change together.
    if (!full) {
        NRECT r;
        ImageToViewRect(x, y, w, h, info->UseRM(), cz, &r);
        BltRot32(target, images.work.get(), angle, mz, aa, &factors, r.x, r.y, r.w, r.h, cx, cy);
        return;
    }
    // An upright pan without smoothing needs no rotation code. At mz 1.0 the work image has the
    // target's size and lands at 0, 0. Another mz arrives here only when quality or rotateOnly
    // switched smoothing off.
    if (info->rot == 0.0 && !aa && state.pan && !info->UseRM()) {
        const int left = static_cast<int>(std::floor(target->width * 0.5 - images.work->width * 0.5 * mz));
        const int top = static_cast<int>(std::floor(target->height * 0.5 - images.work->height * 0.5 * mz));
        if (mz == 1.0)
            target->Blt(left, top, images.work.get());
        else
            target->BltStr(left, top, static_cast<int>(images.work->width * mz),
                           static_cast<int>(images.work->height * mz), images.work.get());
        return;
    }
    if (MultiThread())
        BltRot32MT(target, images.work.get(), angle, mz, aa, &factors, cx, cy);
    else
        BltRot32(target, images.work.get(), angle, mz, aa, &factors, cx, cy);
}

void CDidudView::UVPostProcess(HWND hwnd, int x, int y, int w, int h, bool full, CUpdateViewState& state) {
    const bool comic = engine != nullptr && engine->comicGuideVisible;
    if (full) {
        // The rulers come after the overlays so that guides and handles do not run over them.
        // viewCache is copied last, because it has to hold the finished picture.
        UVDrawOverlays(images.window.get(), NRECT(0, 0, images.window->width, images.window->height), state);
        if (comic) aux->DrawComicTemplate(images.window.get());
        DrawRulerAll();
        if (state.display) Display(hwnd);
        state.rect.Set(0, 0, images.window->width, images.window->height);
        images.viewCache->Copy(*images.window);
        return;
    }
    NRECT r;
    ImageToViewRect(x, y, w, h, info->UseRM(), cz, &r);
    if (comic || UVBlendedOverlays(state)) {
        // Blended overlays are drawn whole into a copy and only the refreshed rectangle taken back, so that
        // nothing outside it is blended twice.
        CImage32 over;
        // The copy already contains the freshly drawn rectangle. If it cannot be made, this
        // refresh goes on without the overlays.
        if (over.Copy(*images.window)) {
            UVDrawOverlays(&over, r, state);
            if (comic) aux->DrawComicTemplate(&over);
            images.window->Blt(r.x, r.y, &over, r.x, r.y, r.w, r.h);
        }
    } else {
        // Guide lines are opaque, so drawing them whole again over a partial refresh changes nothing else.
        UVDrawOverlays(images.window.get(), r, state);
    }
    // A partial refresh that reaches the rulers' bands gets their last picture back over it.
    if (engine != nullptr && engine->system->rulerShow) {
        // The stored ruler images are reused without recomputing them. Each band starts at
        // kRulerSize, which leaves out the corner, and only its intersection with the refreshed
        // rectangle is copied.
        NRECT h, v;
        const CImage32& rulerH = aux->rulerH;
        const CImage32& rulerV = aux->rulerV;
        const NRECT hr(kRulerSize, 0, rulerH.width - kRulerSize, kRulerSize);
        const NRECT vr(0, kRulerSize, kRulerSize, rulerV.height - kRulerSize);
        h.GetAnd(&r, &hr);
        v.GetAnd(&r, &vr);
        if (!h.IsNull()) images.window->Blt(h.x, h.y, &rulerH, h.x, h.y, h.w, h.h);
        if (!v.IsNull()) images.window->Blt(v.x, v.y, &rulerV, v.x, v.y, v.w, v.h);
    }
    if (state.display) Display(hwnd, r);
    state.rect = r;
    // viewCache gets the same rectangle, so it stays equal to the window image there and later
    // cursor drawing starts from current pixels.
    images.viewCache->Blt(r.x, r.y, images.window.get(), r.x, r.y, r.w, r.h);
}

// Has to mirror the conditions in UVDrawOverlays: a blended overlay added there and not reported
// here would darken a little more with each partial refresh.
bool CDidudView::UVBlendedOverlays(const CUpdateViewState& state) const {
    if (engine == nullptr) return false;
    if (state.guides && engine->align != nullptr && engine->align->Brush() == kAlignBrushCurve && !state.pan)
        return true;
    const CDidudLayer* active = engine->ActiveLayer();
    if (active == nullptr) return false;
    if (!state.pan) {
        if (floating != nullptr && floating->TransformMode()) return true;
        if (aux->anchorDisplay)
            for (int i = 0; i < active->VectorNum(); ++i)
                if (active->vectors.selected(i)) return true;
    }
    // Checked during a pan as well, because UVDrawOverlays draws the material anchors outside its
    // pan test.
    return active->materials && active->materials->Exists() && Tool() != nullptr && Tool()->IsPath();
}

// Only the snap curve is given clip; the other overlays are drawn over the whole target.
// UVPostProcess therefore decides whether they go straight into the window image or through a
// copy.
void CDidudView::UVDrawOverlays(CImage32* target, const NRECT& clip, const CUpdateViewState& state) {
    if (engine == nullptr) return;
    if (state.guides) {
        aux->DrawBrushSnapCurve(target, &clip, state.pan);
        aux->DrawGuide(target, false);
    }
    CDidudLayer* active = engine->ActiveLayer();
    if (!state.pan) {
        if (active != nullptr && aux->anchorDisplay && engine->LayerVisible(engine->ActiveIndex()))
            aux->DrawAnchor(target, active);
        if (floating != nullptr && floating->TransformMode()) {
            if (floating->TypeRotZoom()) {
                std::vector<CVector2<double>> p;
                floating->GetTransformAnchor8(p);
                for (size_t k = 0; k < p.size(); ++k) {
                    // The modulo closes the outline by joining the last point to the first, with 8
                    // points 7 to 0. An empty list skips the loop, so it never divides by zero.
                    const CVector2<double>& q = p[(k + 1) % p.size()];
                    aux->DrawAnchorLine(target, p[k].x, p[k].y, q.x, q.y);
                }
                for (const CVector2<double>& q : p) aux->DrawAnchorRect(target, q.x, q.y, false);
            } else if (floating->TypeFree()) {
                for (int k = 0; k < 4; ++k) {
                    // At k = 3 this asks FreeV for index 4, which has to give the first corner
                    // again for the outline to close.
                    const CVector2<double>& a = floating->FreeV(k);
                    const CVector2<double>& b = floating->FreeV(k + 1);
                    aux->DrawAnchorLine(target, a.x, a.y, b.x, b.y);
                }
                for (int k = 0; k < 4; ++k) aux->DrawAnchorRect(target, floating->FreeV(k).x, floating->FreeV(k).y, false);
                // Handles in the middle of the four sides, each the average of two neighbouring
                // corners.
                for (int k = 0; k < 4; ++k) {
                    const CVector2<double>& a = floating->FreeV(k);
                    const CVector2<double>& b = floating->FreeV(k + 1);
                    aux->DrawAnchorRect(target, (a.x + b.x) * 0.5, (a.y + b.y) * 0.5, false);
                }
            } else if (floating->TypeMesh()) {
                const int mw = floating->MeshWidth(), mh = floating->MeshHeight();
                std::vector<CVector2<double>> run;
                // The mesh is drawn as one polyline per row and then one per column. The point
                // handles follow last, so the lines do not cross over them.
                for (int j = 0; j < mh; ++j) {
                    run.clear();
                    for (int i = 0; i < mw; ++i) run.push_back(floating->Mesh(i, j));
                    aux->DrawAnchorLineCat(target, run);
                }
                for (int i = 0; i < mw; ++i) {
                    run.clear();
                    for (int j = 0; j < mh; ++j) run.push_back(floating->Mesh(i, j));
                    aux->DrawAnchorLineCat(target, run);
                }
                for (int j = 0; j < mh; ++j)
                    for (int i = 0; i < mw; ++i)
                        aux->DrawAnchorRect(target, floating->Mesh(i, j).x, floating->Mesh(i, j).y, false);
            }
        }
    }
    aux->DrawAnchorMaterial(target, active);
}

}  // namespace vuvo
