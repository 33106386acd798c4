// Marching ants: the outline of a selection mask as a list of unit boundary segments between selected
// (non-zero) and unselected (zero) pixels, and its drawing as a dash of two colours, four dots each, whose
// phase the view's ant timer advances.
//
// The selection rebuilds the list (GetRegion, or GetRegionRect for a rectangular selection) after every
// change of its mask; the document view sets the drawing fields (clip rectangle, offsets, angle, zoom,
// mirror) before each draw and paints into an image: PutRegion into the overlay the toolkit presents over
// the window, PutRegionFast into a copy of the view's off-screen image for very long outlines. Both follow
// the same dot rule; they differ only in how the colours are written.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image/image32.h"
#include "core/image/image_view.h"
#include "core/pixel/pixel.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// One boundary segment, one image pixel long. vertical: from (x, y) to (x, y + 1), the left edge of pixel
// (x, y); otherwise from (x, y) to (x + 1, y), its top edge. x = width (vertical) or y = height
// (horizontal) is the right or bottom border of the image.
struct TAntsData {
    int x = 0;
    int y = 0;
    bool vertical = false;

    friend bool operator==(const TAntsData&, const TAntsData&) = default;
};

// Rectangles passed to GetRegionRect with a side above this give an empty outline: no image is that large,
// and the list would take gigabytes.
inline constexpr int kAntsMaxRectSide = kImageTileMaxSide;

template <class TMask>
class CAnts {
public:
    // The outline; filled by GetRegion and GetRegionRect. Segments along the image border may appear twice
    // (drawing one twice changes nothing).
    std::vector<TAntsData> segments;
    // Window area of the drawing: a segment whose window origin lies outside it is not drawn.
    int clipX = 0;
    int clipY = 0;
    int clipW = 0;
    int clipH = 0;
    // Size of the mask the outline was taken from.
    int width = 0;
    int height = 0;
    // Added to every dot position.
    int offsetX = 0;
    int offsetY = 0;
    // Image-to-window rotation in radians; the drawing brings it into [0, 2 pi) and stores it back.
    double angle = 0.0;
    // Window pixels per image pixel.
    double zoom = 1.0;
    // The view is mirrored left to right.
    bool mirror = false;

    // Rebuilds the segments from the mask. Cells whose own tile, left neighbour's tile or upper neighbour's
    // tile exists and is not uniform are searched pixel by pixel; between cells that each read as one value
    // (absent, or a tile of one value) the shared cell edges are added whole where the values differ, in the
    // order the pixel search would give. The image border is added from the border pixels.
    void GetRegion(const TMask* mask);
    // The outline of the rectangle (x, y, w, h), not clipped to the mask; the mask gives only width and
    // height.
    void GetRegionRect(const TMask* mask, int x, int y, int w, int h);

    // Draws every segment with dots into image at window offset (x, y). Colours are 0x00BBGGRR window-system
    // values, written opaque. A null image draws nothing.
    void PutRegion(CImage32* image, uint32_t phase, uint32_t colour1, uint32_t colour2, int x, int y);
    // The same with 0xAARRGGBB colours, written as they are.
    void PutRegionFast(CImageViewWin32* image, uint32_t phase, uint32_t colour1, uint32_t colour2, int x, int y);

private:
    // A cell of the mask as the outline sees it: outside the grid, a tile of more than one value, or one
    // value throughout (selected or not).
    struct CellLook {
        bool inGrid = false;
        bool varied = false;
        bool selected = false;
    };
    static CellLook LookAtCell(const TMask& mask, int tx, int ty);
    // The left edge and the top edge of a uniform cell (tx, ty) inside the grid, as far as they lie inside
    // the mask.
    void UniformCellEdges(int tx, int ty, bool leftDiffers, bool upDiffers);
    void ScanCell(const TMask& mask, int tx, int ty);
    void Draw(CImage32* image, uint32_t phase, TBpp32 colour1, TBpp32 colour2, int x, int y);
};

extern template class CAnts<CImageTile8>;

}  // namespace vuvo
