// CMultiTrackBar: a horizontal slider over one range of doubles with one or more arrows (one value each),
// lower and upper limits every value is clamped to, an optional ordering that keeps arrows a gap apart,
// and optional arrow pictures. With one value and no picture it draws as a filled gradient bar.
//
// Mouse coordinates are in the host's space, the one `rect` is placed in. A press anywhere on the bar
// grabs the nearest arrow (ties to the lower index) and moves it under the pointer; a drag beyond either
// end extrapolates and is then clamped by the limits.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "platform/window_handle.h"

namespace vuvo {

class CMultiTrackBar {
public:
    CMultiTrackBar();
    ~CMultiTrackBar();
    CMultiTrackBar(const CMultiTrackBar&) = delete;
    CMultiTrackBar& operator=(const CMultiTrackBar&) = delete;

    // A width or height below 1 counts as 1: the value mappings divide by the width.
    void InitPos(int x, int y, int w, int h);
    // Ignored when min equals max; the lower limit becomes min.
    void InitRange(double min, double max, double upper);
    void SetMinOp(double v) { lowerLimit = v; }
    void UpperLimit(double* v) const;
    void LowerLimit(double* v) const;

    void AddPos(double v);
    double Pos(int i) const;
    bool ExistsIndex(int i) const { return i >= 0 && i < static_cast<int>(values.size()); }
    // The ordering rule (when keepOrder is set), then the limits; the lower limit wins a conflict.
    void SetPos(int i, double v);
    // The limits only.
    void SetPosForce(int i, double v);
    // Arrow i to the middle of its neighbours (all three must exist).
    void SetMiddle(int i);
    // The arrow nearest to the bar-relative pixel x; -1 without arrows.
    int NearestIndex(int x) const;
    void ViewToValue(double x, double* out) const;
    void ValueToView(double v, double* out) const;

    // Pictures are drawn keyed on opaque blue 0xFF0000FF, so they are designed on that background.
    void AddArrow(const CImage32* picture, int y);
    const CImage32* ArrowImg(int i) const;
    int ArrowNum() const { return static_cast<int>(arrows.size()); }

    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);

    void UpdateView();
    // UpdateView, then a copy of the bar into dst at the bar's place.
    void Blt(CImage32* dst);
    void Display(HWND window);

    CImageViewWin32 view;
    CImage32 background;
    bool enabled = true;
    NRECT rect{0, 0, 100, 10};
    double rangeMin = 0.0;
    double rangeMax = 100.0;
    double upperLimit = 100.0;
    double lowerLimit = 0.0;
    std::vector<double> values;
    std::vector<CImage32> arrows;
    std::vector<int> arrowY;
    bool dragging = false;
    int dragIndex = -1;
    bool keepOrder = true;
    double gap = 1.0;

private:
    void Order(int i, double v);
};

// The frame of a slider: one-pixel lines in 0xFF606060 around the image's edge.
void DrawTrackbarFrame(CImage32* image);

}  // namespace vuvo
