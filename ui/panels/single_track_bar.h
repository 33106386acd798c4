// CSingleTrackBar: a slider whose knob position maps to a value through a table of (position, value)
// points, drawn as a filled gradient bar. Positions are fractions of the bar width and may pass 1, so a
// drag beyond the right end goes on to larger values up to the table's last point.
//
// minValue bounds only SetValue; it starts at 1, so a value set before the host's SetMinValue is still
// kept (a first SetValue against a huge start bound would store the bound).
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "core/pixel/linear_mapper.h"
#include "platform/window_handle.h"

namespace vuvo {

class CSingleTrackBar {
public:
    CSingleTrackBar();
    ~CSingleTrackBar();
    CSingleTrackBar(const CSingleTrackBar&) = delete;
    CSingleTrackBar& operator=(const CSingleTrackBar&) = delete;

    // A width or height below 1 counts as 1.
    void InitPos(int x, int y, int w, int h);
    void ClearPosValue() { mapper.Clear(); }
    // Points in increasing order of both position and value.
    void AddPosValue(double pos, double v) { mapper.Add(pos, v); }
    void SetValue(double v);
    double GetValue() const { return value; }
    void SetMinValue(double v) { minValue = v; }

    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);

    void UpdateView();
    void Blt(CImage32* dst);
    void Display(HWND window);

    CImageViewWin32 view;
    CImage32 background;
    bool dragging = false;
    CLinearMapper mapper;
    double minValue = 1.0;
    double value = 0.0;
    double knobX = 0.0;
    NRECT rect{0, 0, 100, 10};

private:
    void FollowPointer(int x);
};

}  // namespace vuvo
