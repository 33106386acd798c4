// The view's own commands from the canvas and the navigator: the hand, rotation and zoom drags and clicks,
// the wheel, a set zoom, rotation steps, and the navigator's drag and zoom.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/tool/didud_tool.h"
#include "engine/update_flags.h"
#include "input/route/tool_routes.h"
#include "view/commands/view_event.h"
#include "view/view.h"

namespace vuvo {
namespace {

// Zooming also refreshes the brush size, which panning and rotating leave out because they do not
// change the scale.
constexpr int kZoomFlags = RefreshScrollBars | RefreshNaviView | RefreshBrushSize;
constexpr int kViewFlags = RefreshScrollBars | RefreshNaviView;
// A drag starts beyond this many window pixels; below it the release is a click.
constexpr double kDragThreshold = 3.0;
// The constant drag zoom takes one step per this many window pixels.
constexpr double kZoomStepPixels = 20.0;
// 15 degrees, in radians.
constexpr double kAngleStep = std::numbers::pi / 12.0;
// The navigator's zoom factor per move.
constexpr double kNaviZoomFactorMin = 0.1;
constexpr double kNaviZoomFactorMax = 10.0;

}  // namespace

namespace route {

// Keeps the offset and rotation the view had at the press. MoveHand works from these and the whole
// drag, not from the previous move, so rounding does not build up.
int PressHand(CDidudEvent& e, HWND, TDragKind kind) {
    const CDidudView& view = *e.View();
    e.route.viewX = view.info->viewX;
    e.route.viewY = view.info->viewY;
    e.route.rot = view.info->rot;
    e.route.prevX = e.mouse.pressClientX;
    e.route.prevY = e.mouse.pressClientY;
    e.mouse.handMode = kind == TDragKind::HandRot ? 2 : 1;
    e.mouse.drag = kind;
    return 0;
}

int MoveHand(CDidudEvent& e, HWND window) {
    CDidudView& view = *e.View();
    const double x = e.mouse.lastClientX, y = e.mouse.lastClientY;
    if (e.mouse.drag == TDragKind::Hand) {
        double dx = x - e.mouse.pressClientX, dy = y - e.mouse.pressClientY;
        // Shift keeps the larger axis.
        if (e.Keys().Shift()) (std::fabs(dx) >= std::fabs(dy) ? dy : dx) = 0.0;
        // Going back to the offset of the press comes first, because dx and dy cover the whole
        // drag. Without it, moves reaching 5 and then 8 pixels would pan by 13.
        view.info->SetView(e.route.viewX, e.route.viewY);
        view.info->AddViewOnWindow(dx, dy);
        view.UpdateView(window);
    } else {
        const double cx = view.ClientWidth() * 0.5, cy = view.ClientHeight() * 0.5;
        const double a0 = std::atan2(e.mouse.pressClientY - cy, e.mouse.pressClientX - cx);
        const double a1 = std::atan2(y - cy, x - cx);
        // The sweep is the pointer's turn about the middle of the window. Crossing the left side
        // makes atan2 jump by a full turn: from 170 to -170 degrees the sweep is -340, which the
        // wrap below turns into 20 when the view started at 0.
        double sweep = a1 - a0;
        if (view.info->UseMirror()) sweep = -sweep;
        double r = e.route.rot + sweep;
        // Ctrl rounds the resulting rotation, not the sweep: a view at 10 degrees turned by 10
        // more lands on 15.
        if (e.Keys().Ctrl()) r = std::round(r / kAngleStep) * kAngleStep;
        r = std::fmod(r, 2.0 * std::numbers::pi);
        if (r < 0.0) r += 2.0 * std::numbers::pi;
        if (e.ViewEvent() != nullptr) e.ViewEvent()->OnSetRot(window, r, false);
    }
    return 0;
}

int ReleaseHand(CDidudEvent& e, HWND window) {
    CDidudView& view = *e.View();
    // Only a pan is aligned, and before the render, so that the final image shows the aligned
    // offset.
    if (e.mouse.drag == TDragKind::Hand) view.info->AlignView();
    view.UpdateView(window);
    return kViewFlags;
}

int PressZoom(CDidudEvent& e, HWND, bool) {
    e.route.zoomAccum = 0.0;
    e.route.zoomDragged = false;
    e.route.prevX = e.mouse.pressClientX;
    e.route.prevY = e.mouse.pressClientY;
    e.mouse.drag = TDragKind::Zoom;
    return 0;
}

int MoveZoom(CDidudEvent& e, HWND window) {
    const double x = e.mouse.lastClientX, y = e.mouse.lastClientY;
    // Once the threshold is passed, zoomDragged keeps the drag going even if the pointer comes
    // back. prevX and prevY still hold the press until then, so the first move that counts brings
    // its full distance along.
    if (!e.route.zoomDragged &&
        std::hypot(x - e.mouse.pressClientX, y - e.mouse.pressClientY) <= kDragThreshold)
        return 0;
    e.route.zoomDragged = true;
    const CDidudSystem& system = *e.Engine()->system;
    // A positive d zooms in: rightward with sense 1, otherwise upward, since window y grows
    // downward.
    const double d = system.dragZoomSense == 1 ? x - e.route.prevX : e.route.prevY - y;
    e.route.prevX = x;
    e.route.prevY = y;
    CDidudView& view = *e.View();
    CDidudViewEvent* ve = e.ViewEvent();
    if (ve == nullptr) return 0;
    const int px = static_cast<int>(e.mouse.pressClientX), py = static_cast<int>(e.mouse.pressClientY);
    if (system.dragZoomType == 1) {
        view.info->SetZoom(view.info->zoom * (1.0 + d / 100.0));
        view.SetViewAt(e.mouse.pressImageX, e.mouse.pressImageY, px, py);
        view.UpdateView(window);
    } else {
        // Small moves add up until a step is due, and a move the other way first uses up what was
        // gathered. The surplus is dropped at a step, so a single move of 45 pixels zooms once,
        // not twice.
        e.route.zoomAccum += d;
        if (e.route.zoomAccum >= kZoomStepPixels) {
            ve->OnZoomIn(window, px, py);
            e.route.zoomAccum = 0.0;
        } else if (e.route.zoomAccum <= -kZoomStepPixels) {
            ve->OnZoomOut(window, px, py);
            e.route.zoomAccum = 0.0;
        }
    }
    return 0;
}

int ReleaseZoom(CDidudEvent& e, HWND window, bool in) {
    CDidudViewEvent* ve = e.ViewEvent();
    if (ve == nullptr) return 0;
    // A drag has done its zooming in MoveZoom, so `in` matters only for a click. The flags are
    // returned in both cases.
    if (!e.route.zoomDragged) {
        const int x = static_cast<int>(e.mouse.pressClientX), y = static_cast<int>(e.mouse.pressClientY);
        if (in)
            ve->OnZoomIn(window, x, y);
        else
            ve->OnZoomOut(window, x, y);
    }
    return kZoomFlags;
}

}  // namespace route

// Wheel down zooms in and wheel up zooms out, both about the last pointer position; the Center
// variants pass no position.
int CDidudEvent::OnWheelDown(HWND window) {
    if (ViewEvent() == nullptr) return 0;
    ViewEvent()->OnZoomIn(window, static_cast<int>(mouse.lastClientX), static_cast<int>(mouse.lastClientY));
    return kZoomFlags;
}

int CDidudEvent::OnWheelUp(HWND window) {
    if (ViewEvent() == nullptr) return 0;
    ViewEvent()->OnZoomOut(window, static_cast<int>(mouse.lastClientX), static_cast<int>(mouse.lastClientY));
    return kZoomFlags;
}

int CDidudEvent::OnWheelDownCenter(HWND window) {
    if (ViewEvent() == nullptr) return 0;
    ViewEvent()->OnZoomIn(window);
    return kZoomFlags;
}

int CDidudEvent::OnWheelUpCenter(HWND window) {
    if (ViewEvent() == nullptr) return 0;
    ViewEvent()->OnZoomOut(window);
    return kZoomFlags;
}

int CDidudEvent::OnSetZoom(HWND window, double factor) {
    // isfinite is needed beside the sign test, because NaN compares false with `<= 0.0` and would
    // slip through.
    if (ViewEvent() == nullptr || !std::isfinite(factor) || factor <= 0.0) return 0;
    ViewEvent()->OnZoom(window, factor);
    return kZoomFlags;
}

// Turns to the next multiple of stepDeg rather than by a fixed amount. With steps of 15, a view at
// 20 degrees goes to 30 or back to 15, and one already at 30 goes to 45 or 15.
int CDidudEvent::OnViewRotate(HWND window, bool right, int stepDeg) {
    if (ViewEvent() == nullptr || stepDeg <= 0) return 0;
    const double step = stepDeg;
    const double d = view_->info->rot * 180.0 / std::numbers::pi;
    if (view_->info->UseMirror()) right = !right;
    constexpr double kEps = 1e-6;
    // kEps absorbs the rounding of the radian conversion. If 30 degrees came back as 29.9999999, a
    // bare floor would pick 30 again and the view would seem stuck.
    double next = right ? (std::floor(d / step + kEps) + 1.0) * step : (std::ceil(d / step - kEps) - 1.0) * step;
    // Brings the angle into 0 to 360: a step of 15 back from 0 gives -15 and then 345.
    next = std::fmod(next, 360.0);
    if (next < 0.0) next += 360.0;
    ViewEvent()->OnSetRot(window, next * std::numbers::pi / 180.0, false);
    return kViewFlags;
}

void CDidudEvent::OnNaviMouseMove(HWND doc, int x, int y) {
    if (view_ == nullptr || Engine() == nullptr) return;
    view_->SetViewCenter(x, y);
    // The moves of one drag shift the fast-pan image; its first move renders that image afresh.
    CUpdateViewState state;
    state.pan = true;
    // naviDrag is still false on the first move, which asks for the fresh image; it is set after
    // the update and cleared by OnNaviMouseUp.
    state.panRenew = !route.naviDrag;
    view_->UpdateView(doc, state);
    route.naviDrag = true;
}

void CDidudEvent::OnNaviZoom(HWND doc, int cx, int cy, int d) {
    if (view_ == nullptr || Engine() == nullptr) return;
    // A long move between two events would take the factor to zero or below.
    const double factor = std::clamp(1.0 - d / 100.0, kNaviZoomFactorMin, kNaviZoomFactorMax);
    // A positive d zooms out: 20 gives a factor of 0.8, -20 gives 1.2, and 150 would give -0.5 but
    // is held at 0.1.
    view_->info->SetZoom(view_->info->zoom * factor);
    view_->SetViewCenter(cx, cy);
    view_->UpdateView(doc);
}

void CDidudEvent::OnNaviMouseUp(HWND doc) {
    if (view_ == nullptr || Engine() == nullptr) return;
    view_->info->AlignView();
    // An update without the pan state replaces the shifted image with an ordinary render, now that
    // the drag is over.
    view_->UpdateView(doc);
    view_->ResetMargin();
    route.naviDrag = false;
}

}  // namespace vuvo
