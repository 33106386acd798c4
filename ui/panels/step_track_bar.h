// CStepTrackBar: an integer slider drawn as a row of cells, one per step from stepMin to stepMax; the cells
// up to the value are filled. The host reads the step from `value`.
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image_view.h"
#include "platform/window_handle.h"

namespace vuvo {

class CStepTrackBar {
public:
    CStepTrackBar();
    ~CStepTrackBar();
    CStepTrackBar(const CStepTrackBar&) = delete;
    CStepTrackBar& operator=(const CStepTrackBar&) = delete;

    // A width or height below 1 counts as 1.
    void InitPos(int x, int y, int w, int h);
    // Stored as given, without checks.
    void InitRange(int min, int max, int v);
    void SetValue(int v);
    // max(1, trunc(stepMax - stepMin + 1)).
    int Step() const;
    // The width of one cell, at least 1 so that a bar narrower than its step count still maps the pointer.
    int CellWidth() const;

    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);

    void UpdateView();
    void Display(HWND window);

    CImageViewWin32 view;
    NRECT rect{0, 0, 100, 10};
    bool enabled = true;
    bool dragging = false;
    double value = 0.0;
    double stepMin = 0.0;
    double stepMax = 0.0;

private:
    void ValueFromX(int x);
};

}  // namespace vuvo
