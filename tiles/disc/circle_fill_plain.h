// Anti-aliased discs on plain images: the disc marks of panels, previews and dialogs, palette swatches,
// the brush cursor, and the halftone dots of 1-bit screens.
//
// Coverage is measured in 1/32 pixel (1/8 for the 1-bit form); pixels the rim crosses are sub-sampled.
// Every form answers false, drawing nothing, for r <= 0, r > 2000 or a disc box wholly outside the image.
#pragma once

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/disc/circle_info.h"

namespace vuvo {

// Written with the image's PixelSetDA when `compose` is set, else PixelSetPA (which leaves transparent
// pixels alone). Also serves CImageViewWin32. With `dither` the noise test comes before the coverage.
bool FillCircleAA(CImage32* image, double x, double y, double r, const CCircleInfo<TBpp32>* info);
bool FillCircleAA(CImage8* image, double x, double y, double r, const CCircleInfo<TBpp8>* info);

// A hard disc of bits: a pixel is set to the colour's lowest bit when all its corners lie inside, or when
// at least half its sub-samples do. Reads only color and the sample fields.
bool FillCircle1(CImage1* image, double x, double y, double r, const CCircleInfo<TBpp1>* info);

}  // namespace vuvo
