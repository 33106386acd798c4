// CImage1: the plain raster of bits (1-bit layers, halftone cells, bit masks). Row y starts at byte
// y * stride with stride = ceil(width / 8); pixel x is bit (x & 7) of byte x / 8 of its row, least
// significant bit first. The bits past the width in a row's last byte are spare bits: they belong to the
// buffer, whole-byte fills set them and whole-buffer tests compare them.
//
// Like the other containers it is always addressable: a new image, a failed Resize and a Free leave it
// 1 x 1 on a byte inside the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/image_base.h"
#include "core/pixel/pixel.h"

namespace vuvo {

template <class P>
struct CBltInfo;

class CImage1 : public CImageBase {
public:
    CImage1();
    CImage1(int w, int h);
    CImage1(const CImage1& src);
    CImage1& operator=(const CImage1& src);
    ~CImage1();

    // Releases the buffer; the image is then 1 x 1 on its inline byte.
    void Free();
    // Sizes below 1 become 1. The same size keeps the bits; a new size leaves them undefined. On failure
    // the image is 1 x 1 on its inline byte and the answer is false.
    bool Resize(int w, int h);
    // Copies every byte of the buffer, spare bits included.
    bool Copy(const CImage1& src);
    bool Copy(const CImage1* src) { return Copy(*src); }
    static uint64_t BufferBytes(int w, int h);

    // Row access shared with tiled images: the packed bit row, used in place.
    TBpp1* CachePush(int x, int y, int count);
    bool CachePop(TBpp1* row, int x, int y, int count);

    // Row y; null outside.
    TBpp1* PixelAddressY(int y);
    const TBpp1* PixelAddressY(int y) const;
    // The byte holding pixel x of row y; null outside. bit receives x & 7.
    TBpp1* PixelAddress(int x, int y) { return Inside(x, y) ? ByteNC(x, y) : nullptr; }
    const TBpp1* PixelAddress(int x, int y) const { return Inside(x, y) ? ByteNC(x, y) : nullptr; }
    TBpp1* PixelAddress(int x, int y, int* bit);

    // ---- Bits (outside is never an error: setters do nothing, getters answer 0) ----
    // The bit becomes v & 1.
    void PixelSet(int x, int y, TBpp1 v);
    void PixelSet(int x, int y, TBpp1 v, unsigned char) { PixelSet(x, y, v); }
    void PixelSetNC(int x, int y, TBpp1 v);
    // Writes the whole byte holding pixel x: eight pixels at once.
    void PixelSet8(int x, int y, TBpp1 byte);
    // Set only when the opacity reaches 128.
    void PixelSetDA(int x, int y, TBpp1 v, unsigned char a);
    void PixelSetA(int x, int y, TBpp1 v, unsigned char a) { PixelSetDA(x, y, v, a); }
    // OR: a set v sets the bit. AND: a clear v clears the bit.
    void PixelSetAbove(int x, int y, TBpp1 v);
    void PixelSetBelow(int x, int y, TBpp1 v);
    TBpp1 PixelGet(int x, int y) const;
    TBpp1 PixelGetLoop(int x, int y) const;
    TBpp1 PixelGet8(int x, int y) const;
    // 8-bit coverage of the bits (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1): 64 per set bit, 255 for
    // four. x is even, so the pair lies in one byte; bytes outside the image count as clear.
    TBpp8 PixelGetAverage2x2(int x, int y) const;
    TBpp8 PixelGetAverage2x2NC(int x, int y) const;

    // ---- Whole buffer (spare bits included) ----
    // Every byte becomes 0xFF when v is set, else 0.
    void Fill(bool v);
    void Fill(TBpp1 v) { Fill((v.c & 1) != 0); }
    // Every byte is 0x00 (v & 1 = 0) or 0xFF (v & 1 = 1).
    bool IsFlat(TBpp1 v) const;
    // The same with the first pixel's bit, which out receives.
    bool IsFlat(TBpp1* out) const;
    bool IsFlat() const;
    bool IsNull() const;
    bool IsSame(const CImage1* o) const;

    // ---- Blits (clipped against both images; false when nothing is left to draw) ----
    // The w x h area at bit column sx, row sy of src to (x, y) here. src may be this image: the area is
    // then read from a copy taken first.
    bool Blt(const CBltInfo<TBpp1>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h);
    bool Blt(const CBltInfo<TBpp1>* info, int x, int y, const CImage1* src);
    // Copies.
    bool Blt(int x, int y, const CImage1* src, int sx, int sy, int w, int h);
    bool Blt(int x, int y, const CImage1* src);

    // Sets (v & 1 = 1) or clears the bits of the rectangle clipped to the image.
    bool Fill(int x, int y, int w, int h, TBpp1 v);

private:
    TBpp1* ByteNC(int x, int y) { return data_ + (static_cast<std::ptrdiff_t>(y) * stride + (x >> 3)); }
    const TBpp1* ByteNC(int x, int y) const { return data_ + (static_cast<std::ptrdiff_t>(y) * stride + (x >> 3)); }
    void SetInline();
    void ReleaseBuffer();

    TBpp1* data_;
    TBpp1 inline_;
};

}  // namespace vuvo
