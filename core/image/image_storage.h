// The buffer rules the plain containers share: pixels live in a buffer from NImageMalloc, or, for the
// 1 x 1 image and after any failure, in the container's own inline pixel, so that no draw ever meets a
// null or freed buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/image/image_alloc.h"
#include "core/image/image_base.h"

namespace vuvo {

// Frees the buffer unless it is the inline pixel, and points at the inline pixel again.
template <class P>
void ReleaseImageBuffer(P*& data, P* inlinePixel) {
    if (data != inlinePixel && data != nullptr) NImageFree(data);
    data = inlinePixel;
}

// Back to the 1 x 1 image on the inline pixel.
template <class P>
void ResetToInlinePixel(CImageBase& image, P*& data, P* inlinePixel, double bytesPerPixel) {
    ReleaseImageBuffer(data, inlinePixel);
    image.SetWidthHeight(1, 1, bytesPerPixel);
}

// Resize of a plain container: the same size keeps the pixels; sizes below 1 become 1; a failed
// allocation leaves the 1 x 1 image on the inline pixel and answers false. New pixels are undefined.
template <class P>
bool ResizeImageBuffer(CImageBase& image, P*& data, P* inlinePixel, int w, int h, int bitsPerPixel,
                       double bytesPerPixel) {
    if (w == image.width && h == image.height) return true;
    ResetToInlinePixel(image, data, inlinePixel, bytesPerPixel);
    w = std::max(w, 1);
    h = std::max(h, 1);
    void* p = NImageMalloc(ImageBufferBytes(w, h, bitsPerPixel));
    if (p == nullptr) return false;
    data = static_cast<P*>(p);
    image.SetWidthHeight(w, h, bytesPerPixel);
    return true;
}

// Exchanges two plain containers' buffers and sizes; an image on its inline pixel hands over that pixel's
// value and stays on its own inline pixel.
template <class P>
void SwapImageBuffers(CImageBase& a, P*& dataA, P* inlineA, CImageBase& b, P*& dataB, P* inlineB) {
    std::swap(a, b);
    const bool aInline = dataA == inlineA, bInline = dataB == inlineB;
    std::swap(*inlineA, *inlineB);
    std::swap(dataA, dataB);
    if (bInline) dataA = inlineA;
    if (aInline) dataB = inlineB;
}

}  // namespace vuvo
