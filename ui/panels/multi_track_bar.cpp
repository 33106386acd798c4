/*
 * Runs a horizontal bar with several handles, each a value in the caller's own units. Pixels and
 * values convert linearly, with rangeMin at the left edge and rangeMax at rect.w. A press picks
 * the nearest handle, and moves pass through Order, which holds it between its neighbours and the
 * limits. The conversions divide by rect.w and by the range's span, so InitPos widens an empty bar
 * to one pixel and InitRange refuses equal ends.
 */
#include "ui/panels/multi_track_bar.h"

#include <algorithm>
#include <cmath>

#include "core/blit/blt_info.h"
#include "tiles/polygon/polygon.h"
#include "ui/panels/panel_draw.h"

namespace vuvo {

void DrawTrackbarFrame(CImage32* image) {
    const int x = std::max(image->width - 1, 1);
    const int y = std::max(image->height - 1, 1);
    PanelFrame(image, 0, 0, x, y, TBpp32{0xFF606060u}, 255);
}

CMultiTrackBar::CMultiTrackBar() = default;
CMultiTrackBar::~CMultiTrackBar() = default;

void CMultiTrackBar::InitPos(int x, int y, int w, int h) {
    rect.Set(x, y, std::max(w, 1), std::max(h, 1));
    view.Resize(rect.w, rect.h);
    background.Resize(rect.w, rect.h);
    background.Fill(TBpp32{0xFFFFFFFFu});
}

// Equal ends leave the former range and limits in place. Values already added are not clamped
// again to a new range.
void CMultiTrackBar::InitRange(double min, double max, double upper) {
    if (min == max) return;
    rangeMin = min;
    rangeMax = max;
    upperLimit = upper;
    lowerLimit = min;
}

void CMultiTrackBar::UpperLimit(double* v) const {
    if (*v > upperLimit) *v = upperLimit;
}

void CMultiTrackBar::LowerLimit(double* v) const {
    if (*v < lowerLimit) *v = lowerLimit;
}

// Clamps but neither sorts nor spaces the values; Order compares neighbours by index, so with
// keepOrder they belong here in ascending order.
void CMultiTrackBar::AddPos(double v) {
    UpperLimit(&v);
    LowerLimit(&v);
    values.push_back(v);
}

double CMultiTrackBar::Pos(int i) const { return ExistsIndex(i) ? values[i] : 0.0; }

// Reaching a neighbour counts as crossing it. With gap 1 and neighbours 10 and 20, 25 becomes 19
// and 10 becomes 11, while 19.5 stays. The limits are applied last and so override the gap.
void CMultiTrackBar::Order(int i, double v) {
    const int n = static_cast<int>(values.size());
    if (keepOrder) {
        if (i > 0 && v <= values[i - 1]) v = values[i - 1] + gap;
        if (i + 1 < n && v >= values[i + 1]) v = values[i + 1] - gap;
    }
    values[i] = std::max(lowerLimit, std::min(upperLimit, v));
}

void CMultiTrackBar::SetPos(int i, double v) {
    if (ExistsIndex(i)) Order(i, v);
}

// Skips the neighbour rule of Order, but the limits still hold.
void CMultiTrackBar::SetPosForce(int i, double v) {
    if (ExistsIndex(i)) values[i] = std::max(lowerLimit, std::min(upperLimit, v));
}

void CMultiTrackBar::SetMiddle(int i) {
    if (!ExistsIndex(i - 1) || !ExistsIndex(i) || !ExistsIndex(i + 1)) return;
    Order(i, (values[i - 1] + values[i + 1]) * 0.5);
}

int CMultiTrackBar::NearestIndex(int x) const {
    // x counts from the bar's left edge: on a bar 200 wide with range 0 to 100, x = 50 gives 25.
    const double v = x * (rangeMax - rangeMin) / rect.w + rangeMin;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const double d = std::fabs(values[i] - v);
        // The strict comparison gives a tie to the lower index.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void CMultiTrackBar::ViewToValue(double x, double* out) const { *out = (rangeMax - rangeMin) / rect.w * x + rangeMin; }

void CMultiTrackBar::ValueToView(double v, double* out) const {
    *out = (v - rangeMin) * (rect.w / (rangeMax - rangeMin));
}

// The two lists grow together, and the picture added i-th is drawn for value i.
void CMultiTrackBar::AddArrow(const CImage32* picture, int y) {
    arrows.emplace_back(*picture);
    arrowY.push_back(y);
}

const CImage32* CMultiTrackBar::ArrowImg(int i) const {
    return i >= 0 && i < ArrowNum() ? &arrows[i] : nullptr;
}

void CMultiTrackBar::OnMouseDown(int x, int y) {
    if (!enabled || values.empty() || !rect.Inside(x, y)) return;
    dragging = true;
    dragIndex = NearestIndex(x - rect.x);
    // Moves the handle to the pointer at once, without waiting for a drag.
    OnMouseMove(x, y);
}

// The handle chosen at the press is kept for the whole drag, even when the pointer leaves the bar,
// as Order bounds the value.
void CMultiTrackBar::OnMouseMove(int x, int) {
    if (!enabled || values.empty() || !dragging || !ExistsIndex(dragIndex)) return;
    Order(dragIndex, (x - rect.x) * (rangeMax - rangeMin) / rect.w + rangeMin);
}

void CMultiTrackBar::OnMouseUp(int, int) { dragging = false; }

void CMultiTrackBar::UpdateView() {
    if (!enabled) {
        view.Fill(TBpp32{0xFFC0C0C0u});
        return;
    }
    view.Blt(0, 0, &background);
    const int n = static_cast<int>(values.size());
    const double scale = rect.w / (rangeMax - rangeMin);
    CBltInfo<TBpp32> keyed;
    keyed.operation = kBltColorKey;
    keyed.colorKey = TBpp32{0xFF0000FFu};
    auto picture = [&](int i, double x) {
        const CImage32& p = arrows[i];
        // Centres the picture on the value: 7 wide at x = 50, it starts at 47.
        view.Blt(&keyed, static_cast<int>(std::trunc(x - p.width / 2)), arrowY[i], &p);
    };
    if (n == 1) {
        const double x0 = (values[0] - rangeMin) * scale;
        if (!arrows.empty())
            picture(0, x0);
        else
            DrawTrackbarGrad(&view, static_cast<int>(std::trunc(x0)));
    } else {
        for (int i = 0; i < n; ++i) {
            const double x = (values[i] - rangeMin) * scale;
            if (i < ArrowNum()) {
                picture(i, x);
                continue;
            }
            // Values beyond the supplied pictures get a triangle with its tip on the value at the
            // top edge.
            std::vector<CVector2<double>> triangle{{x, 0.0}, {x + 3.0, 7.0}, {x - 3.0, 7.0}};
            CPolygonInfo info;
            info.antiAliased = true;
            FillPolygon(&view, triangle, TBpp32{0xFF000000u}, 255, &info);
        }
    }
    // Drawn last so that the handles do not cover the frame.
    DrawTrackbarFrame(&view);
}

void CMultiTrackBar::Blt(CImage32* dst) {
    UpdateView();
    dst->Blt(rect.x, rect.y, &view);
}

void CMultiTrackBar::Display(HWND window) {
    UpdateView();
    view.Display(window, rect.x, rect.y);
}

}  // namespace vuvo
