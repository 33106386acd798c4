// Flattening the active document: the visible layers (drafts left out) composed into one image of 32-bit
// colour or 8-bit grey, cut to the selection's bounds when there is one and optionally fitted into a box;
// the result opens as a new document, goes to the clipboard, or replaces every layer of the document.
#pragma once

#include "tiles/tile/image_tile.h"

namespace vuvo {

inline constexpr int kRenderNone = -1;
inline constexpr int kRender8 = 8;
inline constexpr int kRender32 = 32;

// Asks the rasterize options, then flattens into the image of the chosen depth (the caller hands both
// empty). The document's resolution goes to dpi before the dialog opens. 32 or 8 by the image that holds
// the result; -1 without a document, without the dialog, or when it was not closed with OK.
int RenderBase(CImageTile32& image32, CImageTile8& image8, int* dpi);
void RenderNew();
void RenderCopy();
// The flat image becomes the document's only layer, one undo step "Combine Layers".
void EditLayerCombine();

}  // namespace vuvo
