// Pictures of a document outside the window update: the navigator's preview at a power-of-two reduction,
// thumbnails of any size built on it, and the level and place of a layer preview over the window.
#pragma once

#include "core/geometry/rect.h"
#include "core/image/image32.h"
#include "platform/window_handle.h"

namespace vuvo {

class CDidudEngine;
class CDidudView;

// The mipmap level a preview scale s renders from, with the scale still to apply: level 0 above 1/2, else
// the first level i from 1 to 6 with s > 0.5^(i + 1). Pixels are drawn only when the rest is exactly 1.
void PreviewLevel(double s, int* level, double* rest);

// The whole document of view into dst (canvas size x s), over background, opaque.
void DrawPreview(CDidudView* view, CImage32* dst, double s, TBpp32 background);
// The document into dst at dst's size; the engine's navigator preview is left as it was.
void DrawThumbnail(CDidudEngine* engine, CImage32* dst);

// The first level whose size (levelW x levelH at level i: the canvas halved i times) lies below the window
// in both directions, centred in it; false when none from 0 to 6 fits.
bool LayerPreviewPlace(int windowW, int windowH, int imageW, int imageH, int* level, NRECT* place);

}  // namespace vuvo

namespace vuvo {

// Shows layer index of the view's document centred and framed over the window picture, drawn into the view
// cache (the picture the window shows until its next update); the active layer gets two red inner frames.
// An index outside the stack only refreshes the view cache. Raster layers only: vector, text and folder
// layers show the picture alone.
void DisplayLayerPreview(HWND wnd, CDidudView* view, int index);

}  // namespace vuvo
