// Pixel resampling over tiled images: the bicubic sample, the bilinear fetch with its wrapping form, and the
// 1-bit coverage fetches. The arithmetic is that of core/resample.h; a pixel is read from its cell's tile,
// or is the cell's fill value when the cell has none, and 0 outside the image. A 1-bit sample counts as set
// when its bit (or the lowest bit of the cell's fill byte) is 1.
#pragma once

#include "core/image/resample.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

namespace resample_detail {

template <class Tiled>
struct CTileReader {
    const Tiled* img;
    int width;
    int height;
    typename Tiled::PixelType Get(int x, int y) const { return img->PixelGet(x, y); }
};

template <class Tiled>
CTileReader<Tiled> TileReader(const Tiled* img) {
    return {img, img->width, img->height};
}

// Sum of the weights of the set samples among the four around (ix, iy), those outside counting as clear.
inline TBpp8 Coverage1(const CImageTile1* img, int x0, int y0, int x1, int y1, int fx, int fy) {
    const TBilinearWeights w = BilinearWeights(fx, fy);
    int sum = 0;
    if (img->PixelGet(x0, y0).c) sum += w.w00;
    if (img->PixelGet(x1, y0).c) sum += w.w10;
    if (img->PixelGet(x0, y1).c) sum += w.w01;
    if (img->PixelGet(x1, y1).c) sum += w.w11;
    return TBpp8{static_cast<uint8_t>(sum)};
}

}  // namespace resample_detail

inline bool PixelGetBC(const CImageTile8* img, int x, int y, TBpp8* out, bool loop) {
    return resample_detail::SampleBC(resample_detail::TileReader(img), x, y, out, loop);
}
inline bool PixelGetBC(const CImageTile32* img, int x, int y, TBpp32* out, bool loop) {
    return resample_detail::SampleBC(resample_detail::TileReader(img), x, y, out, loop);
}

inline bool PixelGetAA(const CImageTile8* img, int x, int y, TBpp8* out) {
    return resample_detail::SampleAA(resample_detail::TileReader(img), x, y, out);
}
inline bool PixelGetAA(const CImageTile32* img, int x, int y, TBpp32* out) {
    return resample_detail::SampleAA(resample_detail::TileReader(img), x, y, out);
}

inline void PixelGetAALoop(const CImageTile8* img, int x, int y, TBpp8* out) {
    resample_detail::SampleAALoop(resample_detail::TileReader(img), x, y, out);
}
inline void PixelGetAALoop(const CImageTile32* img, int x, int y, TBpp32* out) {
    resample_detail::SampleAALoop(resample_detail::TileReader(img), x, y, out);
}

// Coverage 0..255 of the set bits around the position. Stricter than the 8- and 32-bit fetches: false,
// writing nothing, for any negative position, or when the pixel is at or beyond the right or lower edge.
inline bool PixelGetAA1(const CImageTile1* img, int x, int y, TBpp8* out) {
    const int ix = x >> 16, iy = y >> 16;
    if (x < 0 || y < 0 || ix >= img->width || iy >= img->height) return false;
    *out = resample_detail::Coverage1(img, ix, iy, ix + 1, iy + 1, (x >> 8) & 0xFF, (y >> 8) & 0xFF);
    return true;
}

inline void PixelGetAALoop1(const CImageTile1* img, int x, int y, TBpp8* out) {
    using resample_detail::WrapAll;
    *out = TBpp8{0};
    if (img->width <= 0 || img->height <= 0) return;
    const int ix = x >> 16, iy = y >> 16;
    *out = resample_detail::Coverage1(img, WrapAll(ix, img->width), WrapAll(iy, img->height),
                                      WrapAll(ix + 1, img->width), WrapAll(iy + 1, img->height), (x >> 8) & 0xFF,
                                      (y >> 8) & 0xFF);
}

}  // namespace vuvo
