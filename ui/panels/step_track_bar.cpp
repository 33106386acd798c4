/*
 * Turns a pointer position into a whole step and paints the steps as cells. InitPos and InitRange
 * come first, because CellWidth divides the view width by the step count and both ValueFromX and
 * UpdateView build on it.
 */
#include "ui/panels/step_track_bar.h"

#include <algorithm>
#include <cmath>

#include "ui/panels/panel_draw.h"

namespace vuvo {

CStepTrackBar::CStepTrackBar() = default;
CStepTrackBar::~CStepTrackBar() = default;

void CStepTrackBar::InitPos(int x, int y, int w, int h) {
    rect.Set(x, y, std::max(w, 1), std::max(h, 1));
    view.Resize(rect.w, rect.h);
}

void CStepTrackBar::InitRange(int min, int max, int v) {
    stepMin = min;
    stepMax = max;
    value = v;
}

void CStepTrackBar::SetValue(int v) {
    double d = v;
    if (d < stepMin) d = stepMin;
    if (d > stepMax) d = stepMax;
    value = d;
}

int CStepTrackBar::Step() const {
    const double n = std::trunc(stepMax - stepMin + 1.0);
    return n < 1.0 ? 1 : static_cast<int>(std::min(n, 1e9));
}

int CStepTrackBar::CellWidth() const { return std::max(1, view.width / Step()); }

void CStepTrackBar::ValueFromX(int x) {
    const double d = std::min(x - rect.x, rect.w);
    // For steps 1 to 5 on 100 pixels a cell is 20 wide: offset 45 gives 2.25 + 1, cut to 3. The
    // clamp catches pointers left of the bar and the leftover pixels when the width does not
    // divide evenly.
    value = std::min(stepMax, std::max(stepMin, std::trunc(d / CellWidth() + stepMin)));
}

void CStepTrackBar::OnMouseDown(int x, int y) {
    if (!enabled || !rect.Inside(x, y)) return;
    dragging = true;
    ValueFromX(x);
    UpdateView();
}

void CStepTrackBar::OnMouseMove(int x, int) {
    if (!enabled || !dragging) return;
    ValueFromX(x);
    UpdateView();
}

void CStepTrackBar::OnMouseUp(int, int) { dragging = false; }

void CStepTrackBar::UpdateView() {
    if (!enabled) {
        view.Fill(TBpp32{0xFFC0C0C0u});
        return;
    }
    view.Fill(TBpp32{0xFF808080u});
    const int cw = CellWidth();
    const TBpp32 on = PanelGradColour(128);
    for (double k = std::trunc(stepMin); k <= stepMax; k += 1.0) {
        // Starting one pixel in and drawing cw - 2 wide leaves a two-pixel grey gap between
        // neighbours: 20-pixel cells fill columns 1 to 18, then 21 to 38.
        const int x = static_cast<int>(std::trunc((k - stepMin) * cw)) + 1;
        if (x >= view.width) break;
        view.Fill(x, 1, cw - 2, view.height - 2, value >= k ? on : TBpp32{0xFFFFFFFFu});
    }
}

void CStepTrackBar::Display(HWND window) {
    UpdateView();
    view.Display(window, rect.x, rect.y);
}

}  // namespace vuvo
