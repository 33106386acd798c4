// CColorPalette: the HSV colour picker of the colour window and of a few dialogs. Type 0 shows a
// saturation-value square with a hue bar at its right, type 1 a hue ring around the square. Two slots,
// foreground (0) and background (1), each keep their own hue and square markers; the active slot is the one
// the mouse edits and GetColor reports. The host copies `view` to its window after UpdateView.
//
// In the square saturation grows from 0 at the left edge to 1 at the right, value falls from 1 at the top
// to 0 at the bottom. Ring angles are measured in view coordinates (y down), so they grow clockwise.
// Metrics are fixed pixels; the picker does not follow the interface magnification.
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/image/image_view.h"
#include "core/pixel/pixel.h"

namespace vuvo {

enum TColorPaletteType : int { kPaletteBar = 0, kPaletteRing = 1 };

class CColorPalette {
public:
    CColorPalette();
    ~CColorPalette();
    CColorPalette(const CColorPalette&) = delete;
    CColorPalette& operator=(const CColorPalette&) = delete;

    // Clamped to 0 .. 1; the host follows it with Initialize and OnResize.
    void SetType(int t);
    int Type() const { return type; }
    void Initialize();
    // Lays the picker out for a w x h paint box; nothing below 1 pixel, and a box of 24 pixels or less in
    // width keeps the old layout. Markers are clamped into the new square in both types.
    void OnResize(int w, int h);
    void InitColor();
    void SwapColor();
    void RefreshView(bool full);
    void UpdateView(TBpp32 bg);

    void OnMouseDown(int x, int y, int button);
    void OnMouseMove(int x, int y, int button);
    void OnMouseUp(int x, int y, int button);

    // The square's pixel under the active marker, opaque; 0xFF000000 when the marker lies outside.
    TBpp32 GetColor() const;
    // Moves the active slot's markers to the place that shows c best.
    void OnSpoit(TBpp32 c);

    double PosToCircleRad(int x, int y) const;
    TBpp32 HueRadToHue(double angle) const;
    TBpp32 PosToCircleHue(int dx, int dy) const;
    // The ring's width: 18 below 180 pixels of ring, else a tenth of it.
    int CHW() const;

    static void DrawGrad(TBpp32 hue, CImage32& image);
    static void DrawCurrent(CImage32& image, int x, int y);
    static void DrawForeBG(CImageViewWin32* view, TBpp32 fore, TBpp32 back, int area, int size, bool highlight);
    static void DrawToumei(CImageViewWin32* view, int margin, bool selected);

    int active = 0;
    int type = kPaletteBar;
    CImageViewWin32 view;
    CImage32 hueBar;
    CImage32 square;
    CImage32 hueBarMarked;
    CImage32 squareMarked;
    CImage8 ringMask;
    CImage32 ring;
    bool keepMarkers = false;
    NRECT hueRect;
    NRECT squareRect;
    int hueY[2] = {0, 0};
    int squareX[2] = {0, 0};
    int squareY[2] = {0, 0};
    double hueAngle[2] = {0.0, 0.0};
    bool draggingSquare = false;
    bool draggingHue = false;

private:
    void StartMarkers();
    void ClampMarkers();
    // The side of the ring image (type 1).
    int RingSide() const { return ring.width; }
    // The best pixel of the gradient of hue for c: false when it is no closer than `best`.
    static bool ScanClosest(const CImage32& work, TBpp32 c, int* best, int* x, int* y);
};

}  // namespace vuvo
