// 256-bin histograms of images, and their drawing for the levels window and the layer panel. Counting only
// adds to the bins: the caller clears them. The combined histogram of a 32-bit image counts the red, green
// and blue of each pixel, so one pixel adds three counts; 32-bit pixels with alpha 0 are not counted.
#pragma once

#include <cstdint>

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

using THistogram = uint32_t[256];

// Tiled forms: every pixel of the image, absent cells counted with their fill value.
void GetHistBuf(uint32_t* bins, const CImageTile32* image);
void GetHistBuf(uint32_t* binsR, uint32_t* binsG, uint32_t* binsB, const CImageTile32* image);
void GetHistBuf(uint32_t* bins, const CImageTile8* image);
void GetHistBuf(uint32_t* bins, const CImage32* image);
void GetHistBuf(uint32_t* binsR, uint32_t* binsG, uint32_t* binsB, const CImage32* image);
void GetHistBuf(uint32_t* bins, const CImage8* image);

// Clears `all` only, then counts every pixel (alpha not tested) into the combined and the channel bins;
// stores and returns the mean of (R + G + B) / 3 over all pixels.
double GetHistogramAll(const CImage32* image, uint32_t* all, uint32_t* binsR, uint32_t* binsG, uint32_t* binsB,
                       double* mean);

// One histogram over the target's width on white; bins outside low..high are shaded grey.
void DrawHistogram(const uint32_t* bins, CImage32* target, double scale, TBpp32 color, int low, int high);
// Red, green and blue added over dark grey, so equal bars mix to light grey.
void DrawHistogram(const uint32_t* binsR, const uint32_t* binsG, const uint32_t* binsB, CImage32* target,
                   double scale, int low, int high);
// count bins, one column each: mode 1 scales the highest bin to 0.8 of the height, mode 0 the mean bin
// to half of it.
void DrawHistogram(const uint32_t* bins, int count, CImage32* target, TBpp32 color, unsigned char opacity, int mode);

}  // namespace vuvo
