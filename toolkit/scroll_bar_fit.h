// Fitting a scroll bar to content that may be larger than its view: the range becomes the content, the
// page the view, and a bar with nothing to scroll goes back to 0 and is disabled (its range and page
// stay). Sizes are in pixels; products and sums are formed in 64 bits and limited to the int range.
#pragma once

#include "toolkit/scrollbar.h"

namespace vuvo {

// count items of unit pixels each in a view of view pixels: Max = count x unit, SmallChange = unit / 3,
// LargeChange = unit, page = view + 1.
void FitScrollBar(TScrollBar* bar, int count, int unit, int view);
// content pixels in a view of view pixels: Max = content, SmallChange 16, LargeChange 32, page = view.
void FitScrollBar(TScrollBar* bar, int view, int content);
int ScrollBarNPage(const TScrollBar* bar);
// An enabled bar whose position lies beyond Max - page is moved back to Max - page.
void ForceScrollBar(TScrollBar* bar);
// An enabled bar takes the smaller of position and Max - page.
void ForceSetScrollBar(TScrollBar* bar, int position);

}  // namespace vuvo
