// Blurs of 32-bit and 8-bit tiled images inside a filter frame: the true Gaussian (two passes with an
// integer kernel) below radius 9, three rounds of running-sum box passes from radius 9 on, so that a large
// radius costs no more than a small one.
//
// Colour is weighted by alpha: a transparent pixel lends no colour, and counts (in the box passes) as a
// pixel of alpha 0. A line whose read span holds only zeros is not written. The whole-image operations
// answer false when the progress callback asked to stop (or a temporary image could not be made): the
// image is then exactly as it was. Every pass but the one that writes the image may be stopped.
#pragma once

#include "algorithms/filter_frame.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Radii from this on use the box passes.
inline constexpr int kGaussBoxRadius = 9;

// The integer kernel of standard deviation s: count = trunc(3 s) and w[i] = trunc(64 exp(-i^2 / (2 s^2)))
// for i = 0 .. count (w[0] = 64; weights that truncate to 0 stay). Answers the count; -1, writing nothing,
// for s <= 0 or not finite. weights may be null; otherwise it holds count + 1 ints.
int GaussKernel(double s, int* weights);

// One horizontal / vertical Gaussian pass from src to dst over the frame's area (no mask). Nothing for
// s <= 0. False when stopped.
bool GaussBlurX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double s);
bool GaussBlurY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double s);
bool GaussBlurX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double s);
bool GaussBlurY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double s);
// The Gaussian in place, through the mask when the frame has one. s <= 0 changes nothing (true).
bool GaussBlur(const CFilterInfo* info, CImageTile32& image, double s);
bool GaussBlur(const CFilterInfo* info, CImageTile8& image, double s);

// One running-sum pass of radius r (windows of 2r + 1 pixels) over one row / one column, columns or rows
// start .. end - 1; the read span for the empty-line test is widened by r. line is unused (each call has
// its own buffers) and may be null.
void BoxFilterXLine(int row, int start, int end, int radius, int width, TBpp32* line, const CImageTile32& src,
                    CImageTile32& dst);
void BoxFilterYLine(int column, int start, int end, int radius, int height, TBpp32* line,
                    const CImageTile32& src, CImageTile32& dst);
void BoxFilterXLine(int row, int start, int end, int radius, int width, TBpp8* line, const CImageTile8& src,
                    CImageTile8& dst);
void BoxFilterYLine(int column, int start, int end, int radius, int height, TBpp8* line, const CImageTile8& src,
                    CImageTile8& dst);
// One box pass over the area; pass (0 .. 5) places its progress in the sixths of the whole blur. A radius
// below 1 counts as 1. False when stopped.
bool BoxFilterX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass);
bool BoxFilterY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass);
bool BoxFilterX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int radius, int pass);
bool BoxFilterY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, int radius, int pass);
// The same without progress.
void BoxFilterX_MT(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass);
void BoxFilterY_MT(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, int radius, int pass);

// The blur every caller uses: radius <= 0 (or not finite) changes nothing; r = trunc(radius) below 9 runs
// the Gaussian with s = radius, otherwise three rounds of box passes of radius r. False when stopped.
bool GaussBlurBox(const CFilterInfo* info, CImageTile32& image, double radius);
bool GaussBlurBox(const CFilterInfo* info, CImageTile8& image, double radius);
bool GaussBlurBoxMT(const CFilterInfo* info, CImageTile32& image, double radius);

// Lays the filtered image over the destination through the frame's mask (which must be set): m = 255
// takes the filtered pixel, m = 0 or outside the mask keeps the destination, otherwise the rounded-down
// mix; a transparent destination takes the filtered colour with alpha b_a m / 255.
void MergeBlur(const CFilterInfo* info, const CImageTile32& filtered, CImageTile32& dst);
void MergeBlur(const CFilterInfo* info, const CImageTile8& filtered, CImageTile8& dst);

inline bool GaussBlurXAuto(const CFilterInfo* i, const CImageTile32& s, CImageTile32& d, double v) {
    return GaussBlurX(i, s, d, v);
}
inline bool GaussBlurYAuto(const CFilterInfo* i, const CImageTile32& s, CImageTile32& d, double v) {
    return GaussBlurY(i, s, d, v);
}
inline bool GaussBlurAuto(const CFilterInfo* i, CImageTile32& image, double v) { return GaussBlur(i, image, v); }

}  // namespace vuvo
