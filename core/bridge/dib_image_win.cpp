// Pasting a CImageWin bitmap into the engine's images.
#include "core/bridge/dib_image_win.h"

#include <algorithm>
#include <cstring>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

// Copies a finished CImageWin bitmap into an engine image of the matching kind. Each Paste returns
// without touching the image when no bitmap exists or its depth is not the one it handles. Row(y)
// undoes the bottom-up storage, so picture rows are copied top to bottom. Only the 1-bit form
// resizes its target; the others clip to the smaller size.
void CImageWin::Paste(CImage1* img) const {
    if (!dib_.IsCreated() || dib_.BitsPerPixel() != 1) return;
    static const DibByteTable table = MakeDibByteTable(false);
    img->Resize(dib_.Width(), dib_.Height());
    // A failed Resize leaves a 1 x 1 image: copy only what it holds.
    const int h = std::min(img->height, dib_.Height());
    // The image's stride may be shorter than the bitmap's row, so the smaller one bounds the copy.
    const int bytes = std::min(img->stride, (dib_.Width() + 7) / 8);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = dib_.Row(y);
        uint8_t* dst = reinterpret_cast<uint8_t*>(img->PixelAddressY(y));
        for (int i = 0; i < bytes; ++i) dst[i] = table.b[src[i]];
    }
}

void CImageWin::Paste(CImage8* img) const {
    if (!dib_.IsCreated() || dib_.BitsPerPixel() != 8) return;
    const int w = std::min(img->width, dib_.Width());
    const int h = std::min(img->height, dib_.Height());
    for (int y = 0; y < h; ++y) std::memcpy(img->PixelAddressNC(0, y), dib_.Row(y), static_cast<size_t>(w));
}

void CImageWin::Paste(CImage32* img) const {
    if (!dib_.IsCreated() || dib_.BitsPerPixel() != 24) return;
    const int w = std::min(img->width, dib_.Width());
    const int h = std::min(img->height, dib_.Height());
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = dib_.Row(y);
        TBpp32* dst = img->PixelAddressNC(0, y);
        // src restarts from Row(y) for each row, which skips the padding after the last pixel.
        for (int x = 0; x < w; ++x, src += 3) dst[x] = MakeBpp32(255, src[2], src[1], src[0]);
    }
}

}  // namespace vuvo
