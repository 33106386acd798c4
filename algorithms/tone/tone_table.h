// Tone tables: one 256-entry byte table per channel, built from level settings, a poster level count, a
// multiply percent or a tone curve, and pushed through every pixel of a plain image, a rectangle of a tiled
// image or the tiles of a filter frame.
//
// Settings the arithmetic cannot take are mended rather than divided by: equal input levels give a step
// at the input level, fewer than 2 poster levels count as 2, a negative percent as 0, and values that do
// not fit a byte's int (infinities of a zero or negative gamma, wild curve values) are clamped first.
#pragma once

#include "algorithms/filter_frame.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

struct TLevelTableInfo {
    int inputLow = 0;
    int inputMid = 128;  // shown by the levels controls; the builder reads gamma instead
    int inputHigh = 255;
    int outputLow = 0;
    int outputHigh = 255;
    double gamma = 1.0;
};

// entry i = trunc((outHigh - outLow) * pow(t, 1 / gamma) + outLow), t = (clamp(i) - inLow) / (inHigh -
// inLow), as its low byte. Equal input levels: outputLow below the level, outputHigh from it on.
void MakeLevelTable(unsigned char* table, const TLevelTableInfo* info);
// entry = trunc(pow(i / 256, 1 / g) * 256) as its low byte; g = 0 leaves the table untouched.
void MakeGammaTable(unsigned char* table, double g);
// levels n (at least 2): q = trunc(i / (255 / n)), entry = min(trunc(q * 255 / (n - 1)), 255).
void MakePosterTable(unsigned char* table, int levels);
// entry = min(trunc(i * percent / 100), 255); a negative percent counts as 0.
void MakeMulTable(unsigned char* table, int percent);
// entry = trunc(curve[i]) as its low byte.
void MakeCurveTable(unsigned char* table, const double* curve);

// Plain images: every pixel (alpha kept), or through a same-size mask by the normal blend with coverage
// m * alpha / 255 (32-bit) or the mix with m (8-bit).
void TableTransform(CImage32* image, const unsigned char* r, const unsigned char* g, const unsigned char* b);
void TableTransform(CImage32* image, const CImage8* mask, const unsigned char* r, const unsigned char* g,
                    const unsigned char* b);
void TableTransform(CImage8* image, const unsigned char* t);
void TableTransform(CImage8* image, const CImage8* mask, const unsigned char* t);
// A rectangle of a tiled image through a tiled mask (null: everything) read at the offsets; mask
// positions outside the mask leave the pixel.
void TableTransform(CImageTile32* image, int x, int y, int w, int h, const CImageTile8* mask, int maskX, int maskY,
                    const unsigned char* r, const unsigned char* g, const unsigned char* b);
void TableTransform(CImageTile8* image, int x, int y, int w, int h, const CImageTile8* mask, int maskX, int maskY,
                    const unsigned char* t);

// The tile walk: 32-bit images process tiles that exist or have a fill other than 0 (empty layers stay
// empty); 8-bit images process every tile of the range (a table may map 0 to something) and are optimised
// afterwards, so uniform tiles become fill values again.
void FilterTable(const CFilterInfo* info, CImageTile32* image, const unsigned char* r, const unsigned char* g,
                 const unsigned char* b);
void FilterTable(const CFilterInfo* info, CImageTile8* image, const unsigned char* t);

void FilterLevel(const CFilterInfo* info, CImageTile32* image, const TLevelTableInfo* r, const TLevelTableInfo* g,
                 const TLevelTableInfo* b);
// The 8-bit form uses the first record only.
void FilterLevel(const CFilterInfo* info, CImageTile8* image, const TLevelTableInfo* first,
                 const TLevelTableInfo* = nullptr, const TLevelTableInfo* = nullptr);
void FilterPoster(const CFilterInfo* info, CImageTile32* image, int levels);
void FilterPoster(const CFilterInfo* info, CImageTile8* image, int levels);
void FilterMul(const CFilterInfo* info, CImageTile32* image, int r, int g, int b);
void FilterCurve(const CFilterInfo* info, CImageTile32* image, const double* r, const double* g, const double* b);
void FilterCurve(const CFilterInfo* info, CImageTile8* image, const double* curve);
// Every non-zero density becomes value; 0 stays 0.
void FilterHomogen(const CFilterInfo* info, CImageTile8* image, unsigned char value);

}  // namespace vuvo
