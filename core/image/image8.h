// CImage8: the plain raster of 8-bit values (ink density, grey, coverage, masks). Pixel (x, y) is the byte
// at y * width + x; rows are packed.
//
// Like the other containers it is always addressable: a new image, a failed Resize and a Free leave it
// 1 x 1 on a value inside the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/image_base.h"
#include "core/pixel/pixel.h"
#include "core/geometry/rect.h"

namespace vuvo {

template <class P>
struct CBltInfo;
template <class P>
struct CFillInfo;

class CImage8 : public CImageBase {
public:
    CImage8();
    CImage8(int w, int h);
    CImage8(const CImage8& src);
    CImage8& operator=(const CImage8& src);
    ~CImage8();

    // Releases the buffer; the image is then 1 x 1 on its inline value.
    void Free();
    // Sizes below 1 become 1. The same size keeps the values; a new size leaves them undefined. On failure
    // the image is 1 x 1 on its inline value and the answer is false.
    bool Resize(int w, int h);
    // Exchanges pixels and size with other (no copy, never fails).
    void Swap(CImage8& other) noexcept;
    bool Copy(const CImage8& src);
    bool Copy(const CImage8* src) { return Copy(*src); }
    static uint64_t BufferBytes(int w, int h);

    // Row access shared with tiled images: the row is used in place, so there is nothing to write back.
    TBpp8* CachePush(int x, int y, int count);
    bool CachePop(TBpp8* row, int x, int y, int count);

    TBpp8* PixelAddress(int x, int y) { return Inside(x, y) ? PixelAddressNC(x, y) : nullptr; }
    const TBpp8* PixelAddress(int x, int y) const { return Inside(x, y) ? PixelAddressNC(x, y) : nullptr; }
    TBpp8* PixelAddressNC(int x, int y) { return data_ + (static_cast<std::ptrdiff_t>(y) * width + x); }
    const TBpp8* PixelAddressNC(int x, int y) const { return data_ + (static_cast<std::ptrdiff_t>(y) * width + x); }

    // ---- Values (outside is never an error: setters do nothing, getters answer 0) ----
    void PixelSet(int x, int y, TBpp8 v);
    void PixelSetNC(int x, int y, TBpp8 v) { *PixelAddressNC(x, y) = v; }
    // floor((v * a + pixel * (255 - a)) / 255); a = 255 stores v.
    void PixelSet(int x, int y, TBpp8 v, unsigned char a);
    // max(pixel, v) and min(pixel, v).
    void PixelSetAbove(int x, int y, TBpp8 v);
    void PixelSetBelow(int x, int y, TBpp8 v);
    // The 8-bit normal blend with opacity a, all three alike.
    void PixelSetDA(int x, int y, TBpp8 v, unsigned char a);
    void PixelSetA(int x, int y, TBpp8 v, unsigned char a) { PixelSetDA(x, y, v, a); }
    void PixelSetPA(int x, int y, TBpp8 v, unsigned char a) { PixelSetDA(x, y, v, a); }
    TBpp8 PixelGet(int x, int y) const;
    TBpp8 PixelGetNC(int x, int y) const { return *PixelAddressNC(x, y); }
    // Both coordinates wrapped into the image: -1 is the last column or row.
    TBpp8 PixelGetLoop(int x, int y) const;
    // The mean of the 2 x 2 block at (x, y), truncated; 0 when the block leaves the image.
    TBpp8 PixelGetAverage2x2(int x, int y) const;
    TBpp8 PixelGetAverage2x2NC(int x, int y) const;

    // ---- Whole image ----
    void Fill(TBpp8 v);
    // Codes 0 to 3 of TFilterType over a rectangle clipped to the image; false when it misses the image.
    bool Filter(int x, int y, int w, int h, TFilterType type, TBpp8 v);
    bool Filter(TFilterType type, TBpp8 v) { return Filter(0, 0, width, height, type, v); }

    bool IsFlat(TBpp8 v) const;
    // out receives the first value.
    bool IsFlat(TBpp8* out) const;
    bool IsFlat() const;
    bool IsNull() const;
    bool IsSame(const CImage8* o) const;
    // The smallest rectangle holding every non-zero value; the null rectangle when there is none.
    NRECT MinRect() const;

    // ---- Blits (clipped against both images; false when nothing is left to draw) ----
    // The w x h area at (sx, sy) of src to (x, y) here, one row function call per row. src may be this
    // image: the area is then read from a copy taken first.
    bool Blt(const CBltInfo<TBpp8>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h);
    bool Blt(const CBltInfo<TBpp8>* info, int x, int y, const CImage8* src);
    // Copies.
    bool Blt(int x, int y, const CImage8* src, int sx, int sy, int w, int h);
    bool Blt(int x, int y, const CImage8* src);
    // Copies the area r of src to the same place here.
    bool Blt(const NRECT* r, const CImage8* src);

    // ---- Fills and spans (clipped; false when nothing of them lies in the image) ----
    bool Fill(const CFillInfo<TBpp8>* info, int x, int y, int w, int h);
    bool Fill(const CFillInfo<TBpp8>* info);
    bool Fill(int x, int y, int w, int h, TBpp8 v);
    // Mixes v in with opacity a.
    bool Fill(int x, int y, int w, int h, TBpp8 v, unsigned char a);
    bool Fill(TBpp8 v, unsigned char a);
    // Row y from min(x1, x2) to max(x1, x2) inclusive, v mixed in with opacity a.
    bool DrawXLine(int x1, int x2, int y, TBpp8 v, unsigned char a);
    bool DrawXLineAA(double x1, double x2, int y, TBpp8 v, unsigned char a);

private:
    void SetInline();
    void ReleaseBuffer();

    TBpp8* data_;
    TBpp8 inline_;
};

}  // namespace vuvo
