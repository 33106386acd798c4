// The Select and View menu commands that ask a value and hand it to one selection operation: grow, shrink,
// blur and outline the selection, its bounding rectangle, a layer's pixels or the foreground colour as the
// selection; the grid settings; and the first painted tile of a layer.
#pragma once

namespace vuvo {

class CDidudLayer;

void SelectExtend();
void SelectShrink();
void SelectBlur();
void SelectFillBorder();
void SelectRectize();
// The selection from layer index's pixels, replacing it (add false) or added to it.
void SelectImportLayer(int index, bool add);
void SelectForeColor();
// The grid dialog; the active view is redrawn whatever the answer.
void GridSet();

// Bounds the grid settings take.
inline constexpr int kGridPixelMin = 5;
inline constexpr int kGridPixelMax = 1000;
inline constexpr int kGridZoomMin = 2;
inline constexpr int kGridZoomMax = 256;

// The centre of the first allocated tile of the layer's pixel image, row by row from the top-left, in layer
// pixels; (0, 0) for an empty layer or another kind.
void GetTopLeftPos(const CDidudLayer* layer, int* x, int* y);

}  // namespace vuvo
