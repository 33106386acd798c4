// Disc fills that move pixels instead of painting a colour: the finger's smudge (a source image laid over
// the disc with a soft fall-off) and the clone stamp's copy from an offset of the image itself.
#pragma once

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "tiles/disc/circle_info.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Where a finger fill reads: a plain image holding the part (left, top, image size) of a picture of
// width x height. Positions are clamped into the picture; positions of the picture outside the held part
// read 0, so only the square around the last stamp is ever copied.
template <class TImage>
struct TFingerSource {
    const TImage* image = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The smudge fills: the disc of radius r at (x, y) takes the source around (srcX, srcY); the mask pixel of
// (px, py) is at (px + maskX, py + maskY). False when the radius is out of range (r <= 0 or > 2000), the
// disc misses the image or there is no source picture. Of the record's flags, `compose` must be set for the
// 32-bit fill to write anything, and `maximum` makes the 8-bit fill leave pixels at 255 alone.
bool FillCircleFinger32(CImageTile32* dst, const CImageTile8* mask, const TFingerSource<CImage32>& src, int srcX,
                        int srcY, int maskX, int maskY, double x, double y, double r,
                        const CCircleInfo<TBpp32>* info, bool protectAlpha);
bool FillCircleFinger8(CImageTile8* dst, const CImageTile8* mask, const TFingerSource<CImage8>& src, int srcX,
                       int srcY, int maskX, int maskY, double x, double y, double r, const CCircleInfo<TBpp8>* info);

// The clone fill: every pixel (px, py) of the disc mixes in the image's own pixel at (px + dx, py + dy),
// both wrapped into the image. Pixel by pixel, so a source this call already rewrote is read rewritten.
// On 1-bit tiles a pixel takes the source's bit where its weight reaches 128 with `compose` set, and
// wherever the disc reaches without it.
bool FillCircleStamp(CImageTile8* dst, const CImageTile8* mask, int maskX, int maskY, double x, double y, double r,
                     const CCircleInfo<TBpp8>* info, int dx, int dy);
bool FillCircleStamp(CImageTile1* dst, const CImageTile8* mask, int maskX, int maskY, double x, double y, double r,
                     const CCircleInfo<TBpp1>* info, int dx, int dy);

// The weight a whole clone pixel gets at opacity h without a mask: the opacity counts twice.
constexpr int StampWeight(int h) { return h * h / 255; }

}  // namespace vuvo
