#include "ui/dialogs/filters/filter_sliders.h"

#include "core/image/image_view.h"
#include "toolkit/form.h"
#include "toolkit/paintbox.h"

namespace vuvo {

const CImage32& FilterArrowPicture() {
    static const CImage32 picture = [] {
        CImage32 p(9, 19);
        p.Fill(TBpp32{0xFF0000FFu});
        // Widening by one pixel each side every four rows from the tip at the top middle.
        for (int y = 0; y < 19; ++y) {
            const int half = y / 4;
            for (int x = 4 - half; x <= 4 + half; ++x) p.PixelSet(x, y, TBpp32{0xFF000000u});
        }
        return p;
    }();
    return picture;
}

void FilterSliderPlace(CMultiTrackBar& bar, const TPaintBox& box) {
    bar.InitPos(box.Left(), box.Top(), box.Width(), box.Height());
}

void FilterSliderShow(CMultiTrackBar& bar, TForm& form) { bar.Blt(&form.Surface()); }

}  // namespace vuvo
