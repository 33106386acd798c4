/*
 * Runs a slider in which knobX and value are kept in step through the mapper. SetValue goes from
 * value to position, FollowPointer from position to value, and the drawing reads knobX alone. Set
 * the bar's size and the table's points before SetValue, since neither step recomputes knobX.
 */
#include "ui/panels/single_track_bar.h"

#include <algorithm>
#include <cmath>

#include "ui/panels/multi_track_bar.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {

CSingleTrackBar::CSingleTrackBar() = default;
CSingleTrackBar::~CSingleTrackBar() = default;

void CSingleTrackBar::InitPos(int x, int y, int w, int h) {
    rect.Set(x, y, std::max(w, 1), std::max(h, 1));
    view.Resize(rect.w, rect.h);
    background.Resize(rect.w, rect.h);
    background.Fill(TBpp32{0xFFFFFFFFu});
}

void CSingleTrackBar::SetValue(double v) {
    value = std::max(minValue, v);
    knobX = mapper.GetPos(value, rect.w);
}

void CSingleTrackBar::FollowPointer(int x) {
    // Clamped on the left only; a position past the right edge goes to the mapper as it is.
    knobX = std::max(0, x - rect.x);
    value = mapper.GetValue(knobX, rect.w);
    UpdateView();
}

void CSingleTrackBar::OnMouseDown(int x, int y) {
    if (!rect.Inside(x, y)) return;
    dragging = true;
    FollowPointer(x);
}

void CSingleTrackBar::OnMouseMove(int x, int) {
    // No check against rect, so a drag started inside continues outside the bar.
    if (dragging) FollowPointer(x);
}

void CSingleTrackBar::OnMouseUp(int, int) { dragging = false; }

void CSingleTrackBar::UpdateView() {
    view.Blt(0, 0, &background);
    // Knob positions beyond int range only happen with absurd tables; the gradient stops at the edge anyway.
    DrawTrackbarGrad(&view, static_cast<int>(std::min(std::trunc(knobX), 1e9)));
    DrawTrackbarFrame(&view);
}

void CSingleTrackBar::Blt(CImage32* dst) {
    UpdateView();
    dst->Blt(rect.x, rect.y, &view);
}

void CSingleTrackBar::Display(HWND window) {
    UpdateView();
    view.Display(window, rect.x, rect.y);
}

}  // namespace vuvo
