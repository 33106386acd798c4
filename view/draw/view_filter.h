// CDidudViewFilter: the live filter preview. While a filter dialog is open it holds work copies of the
// visible part of the active layer at the mipmap level the view shows; the dialog filters the copy and the
// compositor draws it in place of the layer image of that level, so the layer itself is untouched until
// the user confirms.
//
// A work copy has the size of the layer image of its level and holds pixels only over the visible area
// (plus 128 image pixels right and below, then 32 level pixels on every side); its pixel (0, 0) is the
// layer's pixel (0, 0) of that level.
#pragma once

#include "core/geometry/rect.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

class CDidudView;

// The preview level of a zoom and its scale 0.5^level: level 0 above 50 %, else the first level i from 1
// to 6 with zoom > 0.5^(i + 1) (6 below that).
int FilterPreviewLevel(double zoom, double* scale);

class CDidudViewFilter {
public:
    explicit CDidudViewFilter(CDidudView* owner) : view(owner) {}
    CDidudViewFilter(const CDidudViewFilter&) = delete;
    CDidudViewFilter& operator=(const CDidudViewFilter&) = delete;

    // Starts or refreshes the preview from the layer's current pixels.
    void WorkUpdate();
    // The preview area in the active layer's pixels of the preview level; sets the mask level and scale.
    NRECT ShownClientFilter();
    // The same, cut down to the selection's allocated tiles when it has any; mask level and scale unchanged.
    NRECT FilterRect();
    // The layer's offset at the preview scale; answers the scale.
    double MaskOfs(int* x, int* y) const;
    void WorkClear();

    CDidudView* view;
    CImageTile32 work32;
    CImageTile8 work8;
    CImageTile1 work1;
    // The active selection's mask at the preview level, null without a selection. Looked up on each call:
    // the preview holds the level, never the image, which an undo may replace.
    CImageTile8* Mask() const;
    int maskLevel = -1;
    double scale = 1.0;
    bool previewing = false;
    // The document area the last preview step filled, with the zoom (0: no step known, as after WorkClear)
    // and the shown area it was filled at. A next step at the same place puts the rest of the copy back, so
    // it need redraw only this area and its own.
    NRECT filled, filledShown;
    double filledZoom = 0.0;

private:
    NRECT LayerArea(NRECT r, double s) const;
};

}  // namespace vuvo
