// The pixel conversions between our images and the samples of an uncompressed TIFF, a run of pixels at a
// time. Each has a plain loop and, where it pays, a vector loop that gives the same bytes (the plain one
// runs under PIMOLA_SCALAR=1 or on a processor without AVX2).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/pixel/pixel.h"

namespace vuvo {

// n pixels B, G, R, A into R, G, B composited over white (OverWhite).
void TiffRgbFromBgra(const TBpp32* src, uint8_t* dst, int n);
// n samples R, G, B into opaque B, G, R, A pixels.
void TiffBgraFromRgb(const uint8_t* src, TBpp32* dst, int n);
// n bytes 255 - v, or a plain copy when invert is false. Inline: the writers call it for short chunks.
inline void TiffInvertBytes(const uint8_t* src, uint8_t* dst, int64_t n, bool invert) {
    if (!invert) {
        std::memcpy(dst, src, static_cast<size_t>(n));
        return;
    }
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, src + i, 8);
        v = ~v;
        std::memcpy(dst + i, &v, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>(255 - src[i]);
}

// The bits of each byte of v in reverse order.
inline uint64_t TiffReverseInBytes(uint64_t v) {
    v = ((v >> 1) & 0x5555555555555555u) | ((v & 0x5555555555555555u) << 1);
    v = ((v >> 2) & 0x3333333333333333u) | ((v & 0x3333333333333333u) << 2);
    return ((v >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((v & 0x0F0F0F0F0F0F0F0Fu) << 4);
}

// n bytes with the bit order of each byte reversed (and the bits inverted when invert is true): our bit
// rows are least significant bit first, TIFF's most significant first.
inline void TiffReverseBits(const uint8_t* src, uint8_t* dst, int64_t n, bool invert) {
    const uint64_t flip = invert ? ~uint64_t{0} : 0;
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, src + i, 8);
        v = TiffReverseInBytes(v) ^ flip;
        std::memcpy(dst + i, &v, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>(TiffReverseInBytes(src[i]) ^ flip);
}

// TiffReverseBits over rows rows of bytes bytes each, srcStride and dstStride apart (vector loop where
// it pays).
void TiffReverseBitsRows(const uint8_t* src, int64_t srcStride, uint8_t* dst, int64_t dstStride, int64_t bytes,
                         int rows, bool invert);

}  // namespace vuvo
