// What a text layer keeps of its text: the balloon, and the image rendered from it at the document's dpi
// with the colours the balloon holds. The layer shows and composites the image; it renders again whenever
// the balloon or the dpi changes.
#pragma once

#include "core/image/image32.h"
#include "vector/text/text_balloon.h"

namespace vuvo {

struct CTextLayerText {
    CTextBalloon balloon;
    CImage32 image;

    void Render(int dpi) { balloon.UpdateImage(&image, dpi); }
};

}  // namespace vuvo
