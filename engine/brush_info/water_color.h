// The running colour of a watercolour stroke: picked up from the canvas under each stamp and refilled
// towards the brush colour. For 8-bit layers `red` alone carries the ink density and the red byte of
// `refill` the brush colour's density.
#pragma once

#include "core/pixel/pixel.h"

namespace vuvo {

struct CWaterColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    TBpp32 refill{0};

    // strength: 1 - the brush's "load colour" parameter / 100.
    void Initialize32(TBpp32 canvas, TBpp32 brush, double strength);
    // The four canvas samples under a stamp, straight alpha.
    void Mix32(TBpp32 c1, TBpp32 c2, TBpp32 c3, TBpp32 c4, double pickup, double refillRate);
    TBpp32 Color32() const;

    // The canvas density comes in the red byte of canvas.
    void Initialize8(TBpp32 canvas, TBpp32 brush, double strength);
    void Mix8(TBpp32 c1, TBpp32 c2, TBpp32 c3, TBpp32 c4, double pickup, double refillRate);
    TBpp8 Color8() const;
};

}  // namespace vuvo
