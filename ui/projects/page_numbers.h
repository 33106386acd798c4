// The printed page numbers (nombres) of a comic project: each number is a small text image in the project's
// style, placed by its page's comic template (the finished frame) centred, outside, inside or hidden in the
// binding, and shown as an overlay image of the page document's engine, never drawn into a layer. Only a
// page whose document holds exactly one comic template and whose number is not disabled gets one.
#pragma once

#include "core/image/image32.h"
#include "ui/projects/project_view.h"

namespace vuvo {

class CDidudEngine;
class CFontList;

// Where the number image (w x h) of page index stands: its top-left corner relative to the centre of the
// page's finished frame, in pixels at dpi (truncated toward zero). The page record gives the template,
// position and adjustments (a spread's second number uses its flagged page's record with its own index).
void NombrePlace(const CDidudProjectView& project, const CDidudPage& page, int index, int dpi, int w, int h,
                 int* x, int* y);

// The number of page index rendered into image at the engine's dpi and its place; false (x = y = 0, the
// image untouched) when the page has no comic template or its number is disabled. A font that is not
// installed gives way to the first installed one.
bool GetNombreImage(const CDidudProjectView& project, const CDidudPage* page, int dpi, CImage32* image, int* x,
                    int* y, int index, const CFontList* fonts);

// The engine's overlays become the number of page index (both numbers of a spread page, each on its half).
void SetNombre(const CDidudProjectView& project, const CDidudPage* page, CDidudEngine* engine, int index,
               const CFontList* fonts);
void ClearNombre(CDidudEngine* engine);

}  // namespace vuvo
