// CDidudViewAux: the overlay painter of one document view. It draws over the picture what the user needs
// while editing but what is not part of the document: the grid (at render scale, before the turn into the
// window), the comic guide with its crop marks (in window pixels, turned with the view) and the two rulers
// along the window's top and left edges. It reads the view, its geometry and the engine and changes nothing
// in them.
#pragma once

#include <vector>

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "core/pixel/pixel.h"
#include "tiles/geometry/vector2.h"

namespace vuvo {

class CDidudView;
class CDidudLayer;
class CDidudVector;

// What the snap-ruler guides need of the ruler being edited beyond the shared ruler record (CDidudAlign):
// the input side writes it, the painter reads it and stores the curve ruler's control rectangles in it.
struct TSnapRulerEdit {
    CVector2<double> pointer{0.0, 0.0};  // the pointer, canvas pixels
    CVector2<double> base{0.0, 0.0};     // the parallel ruler's base point, canvas pixels
    // The curve ruler's control bar icons (20 x 20) and the window rectangles of its controls.
    CImage32 curveIcons[4];
    NRECT curveBar;
    NRECT curveIconRects[4];
    NRECT curveHandles[3];  // right middle, bottom middle, bottom right
    // The curve ruler's centre mark: shown while centreMark is set, or while both centreShown and
    // centreSet are; at centre when centreSet, else at the mean of centrePoints.
    bool centreMark = false;
    bool centreShown = false;
    bool centreSet = false;
    CVector2<double> centre{0.0, 0.0};
    std::vector<CVector2<double>> centrePoints;
};

inline constexpr TBpp32 kComicGuideColour = Bpp32(0xFF4DE2E2u);
inline constexpr unsigned char kComicGuideAlpha = 196;

class CDidudViewAux {
public:
    explicit CDidudViewAux(CDidudView* owner) : view(owner) {}

    // The grid into image, whose canvas lies at (X * cz + overlayOriginX, Y * cz + overlayOriginY); only
    // lines whose position lies inside clip are drawn.
    void DrawGrid(CImage32* image, const NRECT* clip) const;

    // Window point of the canvas centre.
    void GetCenter(double* x, double* y) const;
    // A line given in unturned window coordinates, turned about the canvas centre with the view. thick draws
    // it a second time one pixel lower (mostly horizontal) or one pixel right.
    void DrawRotLine(CImage32* image, double x0, double y0, double x1, double y1, TBpp32 colour,
                     unsigned char alpha, bool thick) const;
    // A box of w x h centimetres centred on window point (cx, cy), or on the canvas centre.
    void DrawCenterBox(CImage32* image, double cx, double cy, double wCm, double hCm) const;
    void DrawCenterBox(CImage32* image, double wCm, double hCm) const;
    static TBpp32 ComicColor() { return kComicGuideColour; }
    static unsigned char ComicAlpha() { return kComicGuideAlpha; }
    // The comic guide of the document (single page or spread), then its crop marks.
    void DrawComicTemplate(CImage32* image) const;
    void DrawTombo(CImage32* image) const;

    // ---- Anchors, handles and guides (view_anchors.cpp); points in image coordinates ----------------------
    // A black line and a white one beside it (one pixel lower when mostly horizontal, else one right).
    void DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, int alpha) const;
    void DrawAnchorLine(CImage32* image, double x0, double y0, double x1, double y1) const {
        DrawAnchorLineA(image, x0, y0, x1, y1, 128);
    }
    // A 6 x 6 square with a 4 x 4 one inside: black and white, or white and black when inverted.
    void DrawAnchorRect(CImage32* image, double x, double y, bool inverted) const;
    // A two-tone curve through the points (Catmull-Rom); two points make a line, fewer nothing.
    void DrawAnchorLineCatA(CImage32* image, const std::vector<CVector2<double>>& points, int alpha) const;
    void DrawAnchorLineCat(CImage32* image, const std::vector<CVector2<double>>& points) const {
        DrawAnchorLineCatA(image, points, 128);
    }
    // The control lines and handles of one object; handles inverted when several objects are selected.
    void DrawAnchor(CImage32* image, const CDidudVector* object, bool several) const;
    // The anchors of every selected object of a vector layer.
    void DrawAnchor(CImage32* image, const CDidudLayer* layer) const;
    // The outlines of a layer's materials, the handles of the current one and its icon bar (path tool only).
    void DrawAnchorMaterial(CImage32* image, const CDidudLayer* layer);
    // The document's guide lines, reaching a canvas size beyond the canvas on both sides.
    void DrawGuide(CImage32* image, bool skip) const;
    // Copies an icon of the material operations (0 rotate, 1 up, 2 down, 3 delete, 4 properties).
    void SetMaterialOpIcon(int index, const CImage32& icon);
    // The icon bar of the current material under window point (xa, ya): 150 x 30 from (xa - 60, ya + 5),
    // white, the five icons side by side, unavailable ones faint. Its rectangle is kept in materialBar.
    void DrawMaterialBar(CImage32* image, double xa, double ya, const bool available[5]);

    // Draws both ruler images of the view afresh.
    void UpdateRuler();

    // ---- Snap-ruler guides (view_snap.cpp) ------------------------------------------------------------------
    // The marker and the guides of ruler kinds 1 to 5 at render scale (canvas placed with cz and the overlay
    // origin); lines that the kind clips are cut to clip. Nothing when skip is set or the tool does not
    // follow the rulers.
    void DrawBrushSnap(CImage32* image, const NRECT* clip, bool skip);
    // The marker alone in window pixels, for the tile path (canvas origin at vectorCacheX, vectorCacheY).
    void DrawBrushSnapGPU(CImage32* image, const NRECT* clip);
    // The curve ruler (kind 6) in window pixels: handles, the curve and, while not editing, its control
    // frame, whose rectangles are stored in snapEdit.
    void DrawBrushSnapCurve(CImage32* image, const NRECT* clip, bool skip);

    // The rulers' images (window width x 20, 20 x window height), which UpdateRuler draws.
    void ResizeRulers(int w, int h);

    CDidudView* view;
    CImage32 rulerH;
    CImage32 rulerV;
    // The part of the work image the grid is drawn over (scratch of the window update).
    CImage32 gridPart;
    NRECT materialBar;
    bool anchorDisplay = true;
    CImage32 materialIcons[5];
    // While not 0 the rulers are left blank.
    int rulerBlank = 0;
    TSnapRulerEdit snapEdit;

private:
    void DrawRulerH(CImage32* img, double originX, double s, int n, int u, bool mirror);
    void DrawRulerV(CImage32* img, double originY, double s, int n, int u);
    void Centre(CImage32* image, double x, double y) const;
    void CornerMark(CImage32* image, double x, double y, double sx, double sy, double len, double e) const;
};

}  // namespace vuvo
