// CImage64: the tile class of the 64-bit tiled image (CImageTile64). A layer may hold an empty 64-bit tiled
// image beside a mipmap chain of the same kind; it is made and released, never drawn into, so this plain
// raster offers only what a tiled image needs of its tiles: sizing, a value fill and the flatness test.
//
// Pixel (x, y) is the TBpp64 at y * width + x. Like the other containers it is always addressable: a new
// image, a failed Resize and a Free leave it 1 x 1 on a pixel inside the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/image_base.h"
#include "core/pixel/pixel.h"

namespace vuvo {

class CImage64 : public CImageBase {
public:
    CImage64();
    CImage64(const CImage64&) = delete;
    CImage64& operator=(const CImage64&) = delete;
    virtual ~CImage64();

    // Releases the buffer; the image is then 1 x 1 on its inline pixel.
    void Free();
    // Sizes below 1 become 1. The same size keeps the pixels; a new size leaves them undefined. On failure
    // the image is 1 x 1 on its inline pixel and the answer is false.
    bool Resize(int w, int h);
    bool Copy(const CImage64& src);

    TBpp64* PixelAddressNC(int x, int y) { return data_ + (static_cast<std::ptrdiff_t>(y) * width + x); }
    const TBpp64* PixelAddressNC(int x, int y) const { return data_ + (static_cast<std::ptrdiff_t>(y) * width + x); }
    TBpp64 PixelGetNC(int x, int y) const { return *PixelAddressNC(x, y); }

    void Fill(TBpp64 v);
    // Every pixel equals the first, which out receives.
    bool IsFlat(TBpp64* out) const;

private:
    void ReleaseBuffer();

    TBpp64* data_;
    TBpp64 inline_;
};

}  // namespace vuvo
