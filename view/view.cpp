/*
 * Maps between window and image coordinates, keeps track of what has changed, renders vector
 * layers for the visible area and draws the brush cursor. A change comes in through AddDirty,
 * which invalidates the caches and widens the pending mark, and TakeDirty hands that mark over
 * once and clears it. The mappings, the vector caches and the cursor all depend on the size of the
 * window image, so ResizeView has to run before they give useful results. The window image is the
 * picture without the cursor; viewCache is the copy the cursor is drawn on.
 */
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/layer/layer.h"
#include "engine/services/vector_services.h"
#include "engine/settings/system.h"
#include "tiles/disc/circle_fill_plain.h"
#include "engine/composite/merged.h"
#include "view/ants/view_ants.h"
#include "view/commands/view_event.h"
#include "view/draw/view_draw.h"
#include "view/draw/view_filter.h"
#include "view/floating/floating.h"
#include "view/overlay/view_aux.h"
#include "view/tile_cache/view_tile_cache.h"
#include "view/view_window_services.h"

namespace vuvo {

// The helpers, apart from the tile cache, receive the view while it is still being built. Their
// constructors may keep the pointer but should not reach through it for members that are created
// later.
CDidudView::CDidudView()
    : info(std::make_unique<CDidudViewInfo>(this)),
      floating(std::make_unique<CDidudViewFloating>(this)),
      draw(std::make_unique<CDidudViewDraw>(this)),
      filter(std::make_unique<CDidudViewFilter>(this)),
      ants(std::make_unique<CDidudViewAnts>(this)),
      aux(std::make_unique<CDidudViewAux>(this)),
      event(std::make_unique<CDidudViewEvent>(this)),
      tileCache(std::make_unique<CDidudViewGPU>()) {}

// Defined here because destroying the unique_ptr members needs the complete helper classes, which
// the includes above provide.
CDidudView::~CDidudView() = default;

// A view without a document counts as having a 1 x 1 canvas, so callers need no null check of
// their own.
int CDidudView::CanvasWidth() const { return engine != nullptr ? engine->width : 1; }
int CDidudView::CanvasHeight() const { return engine != nullptr ? engine->height : 1; }

const std::vector<double>& CDidudView::ZoomTable() const {
    if (engine != nullptr && engine->system != nullptr) return engine->system->zoomTable;
    // The result is returned by reference, so the fallback has to outlive the call; being static,
    // it is created once and kept.
    static const CDidudSystem defaults;
    return defaults.zoomTable;
}

// The window image and clientWidth and clientHeight change together here, since some mappings read
// one and some the other. The work image and the canvas piece are left alone because each full
// update sizes them itself. The number of scroll-cache entries follows the window size.
void CDidudView::ResizeView(int w, int h) {
    aux->ResizeRulers(w, h);
    images.window->Resize(w, h);
    fastPan.Resize(w, h);
    if (scrollCacheEnabled) scrollCache.InitScrollCache(ScrollCacheEntriesFor(w, h));
    clientWidth = w;
    clientHeight = h;
    images.viewCache->Resize(w, h);
    if (useTileCache) tileCache->Resize(w, h);
}

void CDidudView::ResetMargin() { fastPan.Reset(); }

// ---- Coordinates ----------------------------------------------------------------------------------------------

void CDidudView::ClientToImage(double x, double y, double* ix, double* iy) const {
    // Views that are neither turned nor mirrored take the simpler mapping in info.
    if (!info->UseRM()) {
        info->ClientToImage(x, y, ix, iy);
        return;
    }
    // Undoes ImageToClient step by step: mirror, rotation, offset, zoom. In an 800 x 600 window
    // turned by 90 degrees at zoom 1, with no offset and a 1000 x 1000 canvas, the point 500, 300
    // has a = 100 and b = 0 and maps to image point 500, 600.
    const double c = std::cos(info->rot), s = std::sin(info->rot);
    const double a = (x - images.window->width * 0.5) * info->mirrorX;
    const double b = (y - images.window->height * 0.5) * info->mirrorY;
    *ix = CanvasWidth() * 0.5 + (a * c - b * s - info->viewX) / info->zoom;
    *iy = CanvasHeight() * 0.5 + (a * s + b * c - info->viewY) / info->zoom;
}

void CDidudView::ImageToClient(double ix, double iy, double* x, double* y) const {
    if (!info->UseRM()) {
        info->ImageToClient(ix, iy, x, y);
        return;
    }
    // Zoom and offset first, then the opposite rotation, then the mirror. The mirror factors are 1
    // or -1 and so undo themselves, which is why both directions multiply by them. A change here
    // needs the matching change in ClientToImage.
    const double c = std::cos(info->rot), s = std::sin(info->rot);
    const double a = (ix - CanvasWidth() * 0.5) * info->zoom + info->viewX;
    const double b = (iy - CanvasHeight() * 0.5) * info->zoom + info->viewY;
    *x = images.window->width * 0.5 + (a * c + b * s) * info->mirrorX;
    *y = images.window->height * 0.5 + (b * c - a * s) * info->mirrorY;
}

void CDidudView::GetViewCenter(double* ix, double* iy) const {
    ClientToImage(clientWidth * 0.5, clientHeight * 0.5, ix, iy);
}

// The offset is the distance from the image point to the canvas centre in window pixels. For a
// canvas 1000 wide, ix = 400 at zoom 2 gives 200, which cancels the point's own -200 and puts it
// in the middle.
void CDidudView::SetViewCenter(double ix, double iy) {
    info->SetView((CanvasWidth() * 0.5 - ix) * info->zoom, (CanvasHeight() * 0.5 - iy) * info->zoom);
}

void CDidudView::SetViewCenter() { info->SetView(0.0, 0.0); }

// Puts an image point under a given window position. It is centred first, and the remaining
// distance is then added on top, so the order matters.
void CDidudView::SetViewAt(double ix, double iy, int x, int y) {
    SetViewCenter(ix, iy);
    const double c = std::cos(info->rot), s = std::sin(info->rot);
    const double w = clientWidth;
    // The distance from the window centre is measured in the unmirrored view and then rotated into
    // the axes of the offset. In a window 800 wide, x = 500 gives u = 100, or -100 when mirrored.
    const double u = (info->UseMirror() ? w - x : x) - w * 0.5;
    const double v = y - clientHeight * 0.5;
    info->AddView(u * c - v * s, v * c + u * s);
}

void CDidudView::ImageToView(double ix, double iy, double scale, const NRECT& r, double* x, double* y) {
    *x = (ix - r.x) * scale;
    *y = (iy - r.y) * scale;
}

// Gives a window rectangle that covers an image rectangle, built around the mapped centre.
void CDidudView::ImageToViewRect(int x, int y, int w, int h, bool turned, double scale, NRECT* out) const {
    double cx = 0, cy = 0;
    ImageToClient(x + w * 0.5, y + h * 0.5, &cx, &cy);
    if (turned) {
        // A square with the longest side times the square root of 2 covers the rectangle at any
        // angle. For 100 x 40 at scale 1 the side is 143, reaching 71 pixels left of and above the
        // centre.
        const int m = static_cast<int>(std::max(w, h) * scale * std::numbers::sqrt2 + 2);
        out->Set(static_cast<int>(cx) - m / 2, static_cast<int>(cy) - m / 2, m, m);
        return;
    }
    // One pixel is added on each side because the centre and the half sizes are cut to whole
    // numbers. A width of 100 at scale 1 becomes 102, starting 51 left of the centre.
    out->Set(static_cast<int>(cx) - static_cast<int>(w * scale * 0.5) - 1,
             static_cast<int>(cy) - static_cast<int>(h * scale * 0.5) - 1, static_cast<int>(w * scale) + 2,
             static_cast<int>(h * scale) + 2);
}

NRECT CDidudView::ShownClient() const {
    double x = 0, y = 0;
    info->ClientToImage(0, 0, &x, &y);
    NRECT r(static_cast<int>(x), static_cast<int>(y), static_cast<int>(images.window->width / info->zoom),
            static_cast<int>(images.window->height / info->zoom));
    // For a turned view the rectangle grows to the bounding box of its rotated shape, around the
    // same centre.
    if (info->rot != 0.0) {
        double w = 0, h = 0;
        MinRotRect(&r, info->rot, &w, &h);
        const double cx = r.x + r.w * 0.5, cy = r.y + r.h * 0.5;
        r.Set(static_cast<int>(cx - w * 0.5), static_cast<int>(cy - h * 0.5), static_cast<int>(w),
              static_cast<int>(h));
    }
    // A negative origin is cut off the size as well, so the far edge stays where it was: x = -50
    // with width 800 becomes x = 0 with width 750.
    if (r.x < 0) {
        r.w += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.h += r.y;
        r.y = 0;
    }
    r.w = std::min(r.w, CanvasWidth());
    r.h = std::min(r.h, CanvasHeight());
    return r;
}

// ---- Dirty marks ----------------------------------------------------------------------------------------------

void CDidudView::AddDirty() {
    // The whole-view mark replaces the rectangle, which is emptied so that TakeDirty does not
    // report a stale one.
    dirtyAll_ = true;
    dirty_.SetNull();
    if (engine != nullptr && engine->Merged() != nullptr) engine->Merged()->AddDirty();
    scrollCache.ClearScrollCache();
    tileCache->ClearCache();
}

// Unlike AddDirty, this leaves the engine's merged image valid and drops only the view's own
// cached pixels, the scroll cells and the tiles.
void CDidudView::AddDirtyPaper() {
    dirtyAll_ = true;
    dirty_.SetNull();
    scrollCache.ClearScrollCache();
    tileCache->ClearCache();
}

void CDidudView::AddDirty(int x, int y, int w, int h) {
    // Empty or negative sizes are ignored before they can reach the caches or the pending
    // rectangle.
    if (w <= 0 || h <= 0) return;
    if (engine != nullptr && engine->Merged() != nullptr) engine->Merged()->AddDirty(x, y, w, h);
    scrollCache.ClearScrollCache(x, y, w, h);
    tileCache->DirtCache(NRECT(x, y, w, h), info->MipInfo().scale);
    // The caches above are invalidated even when the whole view is already marked, since they may
    // have been filled again after that mark. Only the rectangle is then superfluous.
    if (dirtyAll_) return;
    const NRECT r(x, y, w, h);
    dirty_.Add(&r);
}

void CDidudView::AddDirtyAfterStroke(int x, int y, int w, int h) { AddDirty(x, y, w, h); }

// Returns the image area to redraw: the old ink's rectangle joined with the new one, so that the
// old ink is erased as well. Unchanged ink gives a null rectangle. No dirty mark is set, and
// refreshing the area is left to the caller.
NRECT CDidudView::SetPendingInk(const TPendingInk& ink) {
    if (ink == pendingInk_) return NRECT();
    NRECT r = pendingInk_.Rect();
    pendingInk_ = ink;
    const NRECT now = pendingInk_.Rect();
    r.Add(&now);
    return r;
}

// Only marks and requests; the drawing happens when the window handles the request.
void CDidudView::UpdateViewDirty(HWND hwnd) {
    AddDirty();
    CurrentViewWindowServices().RequestRedraw(hwnd, NRECT());
}

bool CDidudView::TakeDirty(NRECT* rect, bool* whole) {
    *whole = dirtyAll_;
    *rect = dirty_;
    // Has to be read before the marks are cleared below. A second call with no change in between
    // returns false.
    const bool any = dirtyAll_ || !dirty_.IsNull();
    dirtyAll_ = false;
    dirty_.SetNull();
    return any;
}

// ---- Showing --------------------------------------------------------------------------------------------------

void CDidudView::DrawRulerAll() {
    // Writes into the window image only, so a caller that wants the rulers visible has to display
    // it afterwards. The ruler images are brought up to date before they are copied.
    if (engine == nullptr || !engine->system->rulerShow) return;
    aux->UpdateRuler();
    // The 20 x 20 corner is covered by neither ruler.
    const CImage32& h = aux->rulerH;
    const CImage32& v = aux->rulerV;
    images.window->Blt(kRulerSize, 0, &h, kRulerSize, 0, h.width - kRulerSize, kRulerSize);
    images.window->Blt(0, kRulerSize, &v, 0, kRulerSize, kRulerSize, v.height - kRulerSize);
}

void CDidudView::Display(HWND hwnd) const { images.window->Display(hwnd); }

void CDidudView::Display(HWND hwnd, const NRECT& r) const { images.window->Display(hwnd, &r); }

// ---- Vector layers --------------------------------------------------------------------------------------------

void CDidudView::UpdateCanvas(int index) {
    // Index -1 stands for every layer; UpdateVectorCache itself passes over those that are not
    // vector layers.
    if (engine == nullptr) return;
    for (int i = 0; i < engine->layers.count; ++i)
        if (index == -1 || i == index) UpdateVectorCache(i);
}

// Renders one vector layer's visible objects into its cache, covering just the image area under
// the window at the current mip scale. The cache is therefore out of date once the view is moved,
// zoomed or turned.
void CDidudView::UpdateVectorCache(int index) {
    if (engine == nullptr) return;
    CDidudLayer* layer = engine->layers.get(index);
    CDidudLayer* active = engine->ActiveLayer();
    if (layer == nullptr || layer->type != kLayerVector) return;
    // A hidden layer keeps its old cache and is rendered again at the first update after it is
    // shown.
    if (!layer->visible) return;
    // When the layer's vector content is not to be seen, the cache shrinks to one transparent
    // pixel, so no earlier strokes remain in it.
    if (!layer->VectorVisible()) {
        layer->vectorCache.Resize(1, 1);
        layer->vectorCache.Fill(Bpp32(0));
        return;
    }
    const TMipInfo mip = info->MipInfo();
    const TCzMz split = GetCzMz(mip.scale, mip.rest, info->zoom);
    // The update pipeline shares these members. They come from the same view data there, so
    // setting them again in the middle of an update changes nothing.
    cz = split.cz;
    mz = split.mz;
    // The image area under the window: the bounding box of its corners, within the canvas.
    double xs[4], ys[4];
    // All four corners are needed because in a turned view any of them can be the outermost. The
    // box is rounded outwards and then limited to the canvas; a canvas wholly outside the window
    // gives size 0 instead of a negative one.
    const double cw = images.window->width, ch = images.window->height;
    ClientToImage(0, 0, &xs[0], &ys[0]);
    ClientToImage(cw, 0, &xs[1], &ys[1]);
    ClientToImage(cw, ch, &xs[2], &ys[2]);
    ClientToImage(0, ch, &xs[3], &ys[3]);
    const double x0 = std::max(0.0, std::floor(*std::min_element(xs, xs + 4)));
    const double y0 = std::max(0.0, std::floor(*std::min_element(ys, ys + 4)));
    const double x1 = std::min<double>(CanvasWidth(), std::ceil(*std::max_element(xs, xs + 4)));
    const double y1 = std::min<double>(CanvasHeight(), std::ceil(*std::max_element(ys, ys + 4)));
    NRECT r(static_cast<int>(x0), static_cast<int>(y0), std::max(0, static_cast<int>(x1 - x0)),
            std::max(0, static_cast<int>(y1 - y0)));
    if (info->zoom < 1.0 && mip.scale > 0.0) {
        // The corner is put on a mip pixel border, as UpdateViewPartCPU does with the visible
        // rectangle, so the cache and the composed piece share one pixel grid.
        const int k = std::max(1, static_cast<int>(1.0 / mip.scale));
        r.Align(k, k);
    }
    // One position is shared by the caches of all vector layers, so they have to be built for the
    // same view.
    images.vectorCacheX = r.x;
    images.vectorCacheY = r.y;
    layer->vectorCache.Resize(static_cast<int>(r.w * mip.scale), static_cast<int>(r.h * mip.scale));
    layer->vectorCache.Fill(Bpp32(0));
    // Decides which layers follow a move of the active one: members of its group, where a negative
    // number means no group, and layers inside it when it is a folder. The active layer itself is
    // excluded, since there only the selected objects move.
    const bool linked = active != nullptr && layer != active && layer->group >= 0 && layer->group == active->group;
    const bool inActiveFolder =
        active != nullptr && active->TypeFolder() && engine->BelongFolder(index, active->id);
    for (int i = 0; i < layer->VectorNum(); ++i) {
        const CVectorObject* object = layer->Vector(i);
        if (object == nullptr || !object->Visible()) continue;
        double mx = 0, my = 0;
        if (layer->vectors.selected(i) || linked || inActiveFolder) {
            // The move is rounded to whole image pixels: 2.4 becomes 2 and 2.5 becomes 3.
            mx = std::floor(layer->movingX + 0.5);
            my = std::floor(layer->movingY + 0.5);
        }
        TVectorRenderRequest request;
        // Shifts the objects so that the cache's corner is the origin, in mip pixels. With the
        // cache at 400, a move of 8 and scale 0.25 the offset is -98.
        request.offsetX = (mx - images.vectorCacheX) * mip.scale;
        request.offsetY = (my - images.vectorCacheY) * mip.scale;
        request.scaleX = mip.scale;
        request.scaleY = mip.scale;
        request.aa = layer->aa;
        // The view draws for the screen: comic-template frames and 3D scenes show as the guides they are.
        request.output = false;
        // A point is highlighted only in the current object of the active layer while it is being
        // edited; -1 means none.
        request.highlight = editingVector && layer == active && i == layer->vectors.current ? editIndex : -1;
        object->Render(&layer->vectorCache, request);
    }
}

// ---- Brush cursor ---------------------------------------------------------------------------------------------

void CDidudView::SetPointer(int x, int y) { event->OnMouseMove(x, y); }
int CDidudView::PointerX() const { return event->mouseX; }
int CDidudView::PointerY() const { return event->mouseY; }

void CDidudView::DrawBrushCursor(CImage32* img, int cx, int cy, double r) {
    // A white ring directly inside a black one can be seen on light and dark pictures alike. With
    // r = 10 the radii are 9 and 10.
    if (r > 4) {
        DrawLineCircle(img, cx, cy, static_cast<int>(r - 1), Bpp32(0xFFFFFFFF), 255);
        DrawLineCircle(img, cx, cy, static_cast<int>(r), Bpp32(0xFF000000), 255);
        return;
    }
    // Small cursors are filled discs. The black one comes first, and the white one, a pixel
    // smaller, leaves it visible as a rim.
    CCircleInfo<TBpp32> disc;
    disc.color = Bpp32(0xFF000000);
    FillCircleAA(img, cx, cy, r, &disc);
    disc.color = Bpp32(0xFFFFFFFF);
    FillCircleAA(img, cx, cy, r - 1, &disc);
}

void CDidudView::DisplayBrushSize(HWND hwnd, bool partial, bool second, int dx, int dy) {
    const CImage32& image = cursor.image;
    NRECT r(PointerX() - image.width / 2, PointerY() - image.height / 2, image.width, image.height);
    // Joins the place of the last cursor with the new one, so that a single copy erases the old
    // and prepares the new. The 2 pixel margin covers their edges.
    NRECT u = cursor.rect;
    u.Add(&r);
    u.Extend(2, 2);
    if (!cursor.on || !cursor.inside) return;
    // A partial repaint needs a previous rectangle to erase. The second cursor may lie outside u,
    // so it forces a full copy and display.
    const bool onlyArea = partial && !second && !cursor.rect.IsNull();
    if (onlyArea)
        images.viewCache->Blt(u.x, u.y, images.window.get(), u.x, u.y, u.w, u.h);
    else
        images.viewCache->Copy(*images.window);
    CBltInfo<TBpp32> over;
    over.operation = kBltNormal;
    images.viewCache->Blt(&over, r.x, r.y, &image);
    // The second cursor is drawn at about half opacity, 128 of 255, and its distance is given in
    // image pixels, hence the zoom.
    if (second) {
        over.opacity = 128;
        images.viewCache->Blt(&over, static_cast<int>(r.x + dx * info->zoom),
                              static_cast<int>(r.y + dy * info->zoom), &image);
    }
    // Kept so that the next call knows which pixels to restore.
    cursor.rect = r;
    if (onlyArea)
        images.viewCache->Display(hwnd, &u);
    else
        images.viewCache->Display(hwnd);
}

void CDidudView::DisplayBrushSize(HWND hwnd, double size) {
    images.viewCache->Copy(*images.window);
    const double r = size * 0.5 * info->zoom;
    CImageViewWin32& cache = *images.viewCache;
    if (r >= 2.0) DrawBrushCursor(&cache, cache.width / 2, cache.height / 2, r);
    images.viewCache->Display(hwnd, 0, 0);
}

bool CDidudView::DrawLineCircle(CImage32* img, int cx, int cy, int r, TBpp32 colour, unsigned char opacity) {
    // About 9.4 steps per pixel of radius make each step roughly two thirds of a pixel, so no
    // pixel on the way is jumped over. Radius 10 takes 94 steps, radius 0 sets a single pixel and
    // a negative radius draws nothing.
    const int n = static_cast<int>(3.0 * std::numbers::pi * r);
    if (n < 0) return true;
    int firstX = 0, firstY = 0, prevX = 0, prevY = 0, lastX = 0, lastY = 0;
    double prevFx = 0, prevFy = 0;
    bool prevVertical = false;
    for (int k = 0; k <= n; ++k) {
        const double a = n > 0 ? 2.0 * std::numbers::pi * k / n : 0.0;
        const double fx = cx + 0.5 + r * std::cos(a), fy = cy + 0.5 + r * std::sin(a);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        if (k == 0) {
            img->PixelSetDA(ix, iy, colour, opacity);
            firstX = prevX = lastX = ix;
            firstY = prevY = lastY = iy;
            prevFx = fx;
            prevFy = fy;
            continue;
        }
        // The end of the circle runs back into its first pixel, which must not be blended twice.
        if (ix == firstX && iy == firstY) continue;
        // The line follows the axis that moves faster and sets a pixel only when that coordinate
        // changes. This keeps it one pixel wide, without doubled corners.
        const bool vertical = std::fabs(fy - prevFy) > std::fabs(fx - prevFx);
        const bool plot = vertical != prevVertical || (vertical ? iy != prevY : ix != prevX);
        // A change of axis can fall on the pixel just drawn; drawing it again would darken it below full
        // opacity.
        if (plot && (ix != lastX || iy != lastY)) {
            img->PixelSetDA(ix, iy, colour, opacity);
            lastX = ix;
            lastY = iy;
        }
        // The prev values follow each step, drawn or not, while the last values change only when a
        // pixel is set; the two tests above need both.
        prevX = ix;
        prevY = iy;
        prevFx = fx;
        prevFy = fy;
        prevVertical = vertical;
    }
    return true;
}

// ---- Memory ---------------------------------------------------------------------------------------------------

int64_t CDidudView::Size() const {
    // Four bytes per pixel. The vector layers' caches and the tile cache are not part of the sum.
    auto bytes = [](const CImage32& img) { return int64_t{4} * img.width * img.height; };
    return images.Size() + bytes(cursor.image) + bytes(*fastPan.image) + scrollCache.Size(nullptr, nullptr);
}

void CDidudView::ArrangeHeapBeforeSave(int* w, int* h) {
    *w = clientWidth;
    *h = clientHeight;
    // The window size is handed out first because the images now drop to 1 x 1. The caller needs
    // it to call ResizeView after the save; until then there is nothing useful to display.
    scrollCache.ClearScrollCache();
    images.Shrink();
    fastPan.image->Resize(1, 1);
}

}  // namespace vuvo
