// Per-pixel colour filters of 32-bit images: hue/saturation/value shift, colour balance, grey by luminance
// or by the channel mean, line extraction and the channel mixer. Each has a tiled form inside a filter
// frame (the tile walk of the tone tables) and, for the first four, plain forms on one image, with and
// without a same-size mask.
//
// Through a mask, the hue and balance filters lay the adjusted colour over the pixel by the normal blend
// with coverage m * alpha / 255, the grey filters mix linearly with m; transparent pixels never change.
#pragma once

#include "algorithms/filter_frame.h"
#include "algorithms/tone/tone_table.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

struct TColorBalance {
    int red = 0;
    int yellow = 0;
    int green = 0;
    int cyan = 0;
    int blue = 0;
    int magenta = 0;
    int mode = 0;  // 0 normal blend, 1 add, 2 subtract; anything else applies nothing
};

// hue in degrees (any value; taken modulo 360), saturation and value factors (negative counts as 0).
void FilterHSV(const CFilterInfo* info, CImageTile32* image, double hue, double saturation, double value);
void FilterHSV(CImage32* image, double hue, double saturation, double value);
void FilterHSV(CImage32* image, const CImage8* mask, double hue, double saturation, double value);

// Pushes toward the six colours by their strengths, weighted toward the middle tones; lightness below 2
// or above 253 is left alone. Alpha never changes.
void ColorBalance(TBpp32& pixel, const TColorBalance& cb);
void FilterBalance(const CFilterInfo* info, CImageTile32* image, TColorBalance cb);
void FilterBalance(CImage32* image, TColorBalance cb);
void FilterBalance(CImage32* image, const CImage8* mask, TColorBalance cb);

void FilterMonoY(const CFilterInfo* info, CImageTile32* image);
void FilterMonoY(CImage32* image);
void FilterMonoY(CImage32* image, const CImage8* mask);
void FilterMonoRGB(const CFilterInfo* info, CImageTile32* image);
void FilterMonoRGB(CImage32* image);
void FilterMonoRGB(CImage32* image, const CImage8* mask);

// Opaque pixels become black with alpha 255 - luminance of their levelled colour; a mask selects where it
// is 128 or more. Reports no progress.
void FilterExtractingLines(const CFilterInfo* info, const TLevelTableInfo* level, CImageTile32* image);

// Channel sources of FilterARGB: 0 alpha, 1 red, 2 green, 3 blue, 4..7 their inverses, 8 zero, 9 full,
// 10 grey (mean), 11 inverse grey; anything else the output channel's own input. Partly selected pixels
// mix the new and the old pixel linearly, alpha included.
void FilterARGB(const CFilterInfo* info, CImageTile32* image, int a, int r, int g, int b);

}  // namespace vuvo
