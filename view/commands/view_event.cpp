/*
 * Turns view commands into changes of the view's zoom, angle, mirror and offset. A zoom step notes
 * the image point to hold before the zoom changes, places that point again under the new zoom, and
 * redraws last. ScrollBarsOf and EffectScrollBars are inverse formulas between view offset and bar
 * position, so a change to one needs the matching change in the other.
 */
#include "view/commands/view_event.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/rect.h"
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "view/view.h"

namespace vuvo {

namespace {

// Takes the setting as a pointer to member; a view without an engine counts as switched off.
bool SettingOn(const CDidudView& view, bool CDidudSystem::*field) {
    return view.engine != nullptr && view.engine->system->*field;
}

}  // namespace

// With a window 800 wide, a canvas of 1000, zoom 1 and viewX 0, the maximum is 2600 and the
// position 800 + 500 - 0 - 400 = 900. The page then spans 900 to 1700, centred in the range.
void ScrollBarsOf(const CDidudView& view, TScrollBarModel* h, TScrollBarModel* v) {
    const int cw = view.ClientWidth(), ch = view.ClientHeight();
    const double z = view.info->zoom, W = view.CanvasWidth(), H = view.CanvasHeight();
    *h = TScrollBarModel{};
    *v = TScrollBarModel{};
    h->page = cw;
    v->page = ch;
    h->maximum = static_cast<int>(2 * cw + W * z);
    v->maximum = static_cast<int>(2 * ch + H * z);
    h->position = static_cast<int>(cw + W * z * 0.5 - view.info->viewX - cw / 2);
    v->position = static_cast<int>(ch + H * z * 0.5 - view.info->viewY - ch / 2);
}

// Solves the position formula for the offset: in the same example a position of 900 gives 500 +
// 800 - 900 - 400 = 0. The integer cw / 2 must be the same in both, or odd window sizes would
// drift.
void EffectScrollBars(CDidudView& view, int hp, int vp) {
    const int cw = view.ClientWidth(), ch = view.ClientHeight();
    const double z = view.info->zoom, W = view.CanvasWidth(), H = view.CanvasHeight();
    view.info->SetView(W * z * 0.5 + cw - hp - cw / 2, ch + H * z * 0.5 - vp - ch / 2);
}

void CDidudViewEvent::OnMouseMove(int x, int y) {
    mouseX = x;
    mouseY = y;
}

void CDidudViewEvent::OnResize(int w, int h) {
    view->ResizeView(w, h);
    view->ResizeScrollBar();
}

void CDidudViewEvent::OnCenter(HWND window, double ix, double iy) {
    view->SetViewCenter(ix, iy);
    view->UpdateView(window);
}

void CDidudViewEvent::OnMove(HWND window, double ix, double iy, int x, int y) {
    view->SetViewAt(ix, iy, x, y);
    view->UpdateView(window);
}

void CDidudViewEvent::OnMoveNA(HWND window, double ix, double iy, int x, int y) {
    view->SetViewAt(ix, iy, x, y);
    CUpdateViewState state;
    state.quality = false;
    view->UpdateView(window, state);
}

void CDidudViewEvent::ZoomAtCentre(HWND window, int step, double z) {
    double ix = 0.0, iy = 0.0;
    view->GetViewCenter(&ix, &iy);
    // A centre outside the canvas is replaced by the nearest edge point, so zooming also brings
    // the canvas back to the middle.
    ix = std::clamp(ix, 0.0, static_cast<double>(view->CanvasWidth()));
    iy = std::clamp(iy, 0.0, static_cast<double>(view->CanvasHeight()));
    if (step > 0)
        view->info->ZoomIn();
    else if (step < 0)
        view->info->ZoomOut();
    else
        view->info->SetZoom(z);
    view->SetViewCenter(ix, iy);
    view->UpdateView(window);
}

void CDidudViewEvent::ZoomAtPoint(HWND window, int step, int x, int y) {
    if (SettingOn(*view, &CDidudSystem::zoomCenter)) {
        ZoomAtCentre(window, step, 0.0);
        return;
    }
    double ix = 0.0, iy = 0.0;
    // Must be read before the zoom changes, since this is the point to keep under the pointer
    // afterwards.
    view->ClientToImage(x, y, &ix, &iy);
    ix = std::clamp(ix, 0.0, static_cast<double>(view->CanvasWidth()));
    iy = std::clamp(iy, 0.0, static_cast<double>(view->CanvasHeight()));
    if (step > 0)
        view->info->ZoomIn();
    else
        view->info->ZoomOut();
    view->SetViewAt(ix, iy, x, y);
    view->UpdateView(window);
}

void CDidudViewEvent::OnZoomIn(HWND window) { ZoomAtCentre(window, 1, 0.0); }
void CDidudViewEvent::OnZoomOut(HWND window) { ZoomAtCentre(window, -1, 0.0); }
void CDidudViewEvent::OnZoomIn(HWND window, int x, int y) { ZoomAtPoint(window, 1, x, y); }
void CDidudViewEvent::OnZoomOut(HWND window, int x, int y) { ZoomAtPoint(window, -1, x, y); }
void CDidudViewEvent::OnZoom(HWND window, double z) { ZoomAtCentre(window, 0, z); }

void CDidudViewEvent::OnZoomAdjust() {
    const bool rulers = SettingOn(*view, &CDidudSystem::rulerShow);
    int aw = view->ClientWidth(), ah = view->ClientHeight();
    if (rulers) {
        aw -= kRulerSize;
        ah -= kRulerSize;
    }
    // Too little room beside the rulers: the zoom and offset stay as they were.
    if (aw < 10 || ah < 10) return;
    double W = view->CanvasWidth(), H = view->CanvasHeight();
    if (view->info->rot != 0.0) {
        const NRECT r(0, 0, view->CanvasWidth(), view->CanvasHeight());
        MinRotRect(&r, view->info->rot, &W, &H);
        W = std::trunc(W + 1.0);
        H = std::trunc(H + 1.0);
    }
    // The tighter side decides, less one per cent as a margin: a 1000 x 1000 canvas in an 800 x
    // 600 area gets min(0.6, 0.8) * 0.99 = 0.594.
    view->info->SetZoom(std::min(ah / H, aw / W) * 0.99);
    view->DisposeScrollCache();
    view->SetViewCenter();
    if (rulers) view->info->SetView(kRulerSize / 2, kRulerSize / 2);
}

void CDidudViewEvent::Rotate(HWND window, double r, bool fullQuality) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // Wraps by one turn at most, so r must lie within a turn of the normal range. A tiny negative
    // angle can round to exactly two pi here; the next test then makes it 0.
    if (r < 0.0) r += kTwoPi;
    if (r >= kTwoPi) r -= kTwoPi;
    const double before = view->info->rot;
    view->info->SetRot(r);
    if (before != 0.0 && view->info->rot != 0.0 && !fullQuality)
        view->UpdateViewRot(window);
    else
        view->UpdateView(window);
}

void CDidudViewEvent::OnSetRot(HWND window, double r, bool full) { Rotate(window, r, full); }
void CDidudViewEvent::OnAddRot(HWND window, double dr) { Rotate(window, view->info->rot + dr, false); }

void CDidudViewEvent::OnClearRotMirror(HWND window) {
    view->ResetMargin();
    view->info->SetRot(0.0);
    view->info->mirrorX = 1.0;
    view->UpdateView(window);
}

void CDidudViewEvent::OnReverse(HWND window) {
    view->ResetMargin();
    view->info->mirrorX = -view->info->mirrorX;
    view->UpdateView(window);
}

}  // namespace vuvo
