// The custom sliders of the colour-balance and levels dialogs: drawn on the dialog's own surface at the
// places of hidden paint boxes, moved by the form's mouse events, with one arrow picture for every arrow.
#pragma once

#include "core/image/image32.h"
#include "ui/panels/multi_track_bar.h"

namespace vuvo {

class TForm;
class TPaintBox;

// The 9 x 19 arrow: a black wedge pointing up, on the slider's key colour (opaque blue).
const CImage32& FilterArrowPicture();
// Places the bar over the (hidden) paint box, in the form's client coordinates.
void FilterSliderPlace(CMultiTrackBar& bar, const TPaintBox& box);
// Draws the bar into the form's surface at its place (the caller invalidates the form).
void FilterSliderShow(CMultiTrackBar& bar, TForm& form);

}  // namespace vuvo
