// CDidudViewEvent: the commands that move one document view: zoom steps (at the window centre or at the
// pointer), set and fit the zoom, centre and move, rotate, mirror, and the window's resize. Each changes the
// geometry and, except fitting and resizing, redraws the window.
//
// The scroll bars: the view keeps the range model as plain numbers (TScrollBarModel); the document window's
// toolkit bars take them as they are. The range is the zoomed canvas plus one window size on each side;
// rotation and mirror are not taken into account.
#pragma once

#include "platform/window_handle.h"

namespace vuvo {

class CDidudView;

struct TScrollBarModel {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int smallChange = 16;
    int largeChange = 32;
    int position = 0;
};

// The horizontal and vertical bar for the view as it stands.
void ScrollBarsOf(const CDidudView& view, TScrollBarModel* horizontal, TScrollBarModel* vertical);
// The view offset the two bar positions stand for (the user moved a bar).
void EffectScrollBars(CDidudView& view, int horizontalPosition, int verticalPosition);

class CDidudViewEvent {
public:
    explicit CDidudViewEvent(CDidudView* owner) : view(owner) {}

    void OnMouseMove(int x, int y);
    void OnResize(int w, int h);
    void OnCenter(HWND window, double ix, double iy);
    void OnMove(HWND window, double ix, double iy, int x, int y);
    // The same without smoothing and without refreshing the vector caches.
    void OnMoveNA(HWND window, double ix, double iy, int x, int y);
    void OnZoomIn(HWND window);
    void OnZoomOut(HWND window);
    void OnZoomIn(HWND window, int x, int y);
    void OnZoomOut(HWND window, int x, int y);
    void OnZoom(HWND window, double z);
    // Fits the canvas into the window (beside the rulers when they are shown); the caller redraws.
    void OnZoomAdjust();
    void OnSetRot(HWND window, double r, bool full);
    void OnAddRot(HWND window, double dr);
    void OnClearRotMirror(HWND window);
    void OnReverse(HWND window);

    CDidudView* view;
    int mouseX = 0;
    int mouseY = 0;

private:
    void ZoomAtCentre(HWND window, int step, double z);
    void ZoomAtPoint(HWND window, int step, int x, int y);
    void Rotate(HWND window, double r, bool fullQuality);
};

}  // namespace vuvo
