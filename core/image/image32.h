// CImage32: the plain raster of 32-bit pixels. Layers' tiles, stroke buffers, thumbnails, clipboard and
// file buffers and the window surfaces (CImageViewWin32) are all one of these.
//
// Pixels are TBpp32, 0xAARRGGBB with straight alpha, rows packed top-down: pixel (x, y) is element
// y * width + x. Pixel-setting, filling and drawing reach the rows through the virtual PixelAddress so that
// a subclass may keep its pixels elsewhere.
//
// An image is always addressable: a new image is 1 x 1 on a pixel inside the object, and a failed Resize
// or a Free falls back to that pixel, so no operation ever meets a null or freed buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/image_base.h"
#include "core/pixel/pixel.h"

namespace vuvo {

struct NRECT;
template <class P>
struct CBltInfo;
template <class P>
struct CFillInfo;

class CImage32 : public CImageBase {
public:
    CImage32();
    CImage32(int w, int h);
    CImage32(const CImage32& src);
    CImage32& operator=(const CImage32& src);
    virtual ~CImage32();

    // Releases the buffer; the image is then 1 x 1 on its inline pixel.
    virtual void Free();
    // Sizes below 1 become 1. The same size keeps the pixels; a new size leaves them undefined. On failure
    // the image is 1 x 1 on its inline pixel and the answer is false.
    virtual bool Resize(int w, int h);
    virtual TBpp32* PixelAddress(int x, int y);
    virtual const TBpp32* PixelAddress(int x, int y) const;
    virtual TBpp32* PixelAddressNC(int x, int y);
    virtual const TBpp32* PixelAddressNC(int x, int y) const;

    // Exchanges pixels and size with other (no copy, never fails).
    void Swap(CImage32& other) noexcept;
    // Resize to the source's size and copy its pixels; false when the Resize failed.
    bool Copy(const CImage32& src);
    bool Copy(const CImage32* src) { return Copy(*src); }

    // Bytes of a w x h buffer (see ImageBufferBytes).
    static uint64_t BufferBytes(int w, int h);

    // Row access shared with tiled images: the row is used in place, so there is nothing to write back.
    TBpp32* CachePush(int x, int y, int count);
    bool CachePop(TBpp32* row, int x, int y, int count);

    // ---- Pixels (outside is never an error: setters do nothing, getters answer 0) ----
    void PixelSet(int x, int y, TBpp32 c);
    void PixelSetNC(int x, int y, TBpp32 c) { *PixelAddressNC(x, y) = c; }
    // Normal blend with opacity a; the pixel keeps its alpha.
    void PixelSet(int x, int y, TBpp32 c, unsigned char a);
    void PixelSetAdd(int x, int y, TBpp32 c, unsigned char a);
    // Paints onto a possibly transparent pixel: a transparent pixel takes c (its alpha scaled by a).
    void PixelSetDA(int x, int y, TBpp32 c, unsigned char a);
    // Normal blend only where the pixel is not fully transparent.
    void PixelSetPA(int x, int y, TBpp32 c, unsigned char a);
    // A point at 16.16 fixed-point coordinates spread over the four pixels around it.
    void PixelSetAA(int fx, int fy, TBpp32 c);
    TBpp32 PixelGet(int x, int y) const;
    TBpp32 PixelGetNC(int x, int y) const { return *PixelAddressNC(x, y); }
    int PixelGetY(int x, int y) const;
    // Both coordinates wrapped into the image, as for a tiled pattern: -1 is the last column or row.
    TBpp32 PixelGetLoop(int x, int y) const;
    // The alpha-weighted average of the 2 x 2 block at (x, y); 0 when the block leaves the image.
    TBpp32 PixelGetAverage2x2(int x, int y) const;
    TBpp32 PixelGetAverage2x2NC(int x, int y) const;
    // Pixels (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1); those outside read as 0. False, writing
    // nothing, when the block does not touch the image.
    bool PixelGet2x2(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const;
    void PixelGet2x2NC(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const;

    // ---- Whole image ----
    void Fill(TBpp32 c);
    // Filters of TFilterType over a rectangle clipped to the image; false when it misses the image.
    bool Filter(int x, int y, int w, int h, TFilterType type, TBpp32 c);
    bool Filter(TFilterType type, TBpp32 c) { return Filter(0, 0, width, height, type, c); }
    // Straight to premultiplied alpha and back; pixels with alpha 0 or 255 are left as they are.
    void DoPremultipliedAlpha();
    void RevertPremultipliedAlpha();

    bool IsFlat(TBpp32 c) const;
    bool IsFlat(TBpp32* out) const;
    bool IsNull() const;
    bool IncludeTransparency() const;
    bool IsSame(const CImage32* o) const;

    // ---- Blits (clipped against both images; false when nothing is left to draw) ----
    // The w x h area at (sx, sy) of src to (x, y) here, one row function call per row. src may be this
    // image: the area is then read from a copy taken first.
    bool Blt(const CBltInfo<TBpp32>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h);
    bool Blt(const CBltInfo<TBpp32>* info, int x, int y, const CImage32* src);
    // Copies.
    bool Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h);
    bool Blt(int x, int y, const CImage32* src);
    // Normal blend with the given opacity; this image keeps its alpha.
    bool Blt(int x, int y, const CImage32* src, unsigned char opacity);
    bool Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h, unsigned char opacity);
    // Copies the area r of src to the same place here.
    bool Blt(const NRECT* r, const CImage32* src);
    // The sw x sh area at (sx, sy) of src stretched onto the w x h area at (x, y), sampling the nearest
    // source pixel in 16.16 fixed point.
    bool BltStr(const CBltInfo<TBpp32>* info, int x, int y, int w, int h, const CImage32* src, int sx, int sy,
                int sw, int sh);
    bool BltStr(const CBltInfo<TBpp32>* info, int x, int y, int w, int h, const CImage32* src);
    bool BltStr(int x, int y, int w, int h, const CImage32* src);
    // The whole of src over the whole of this image.
    bool BltStr(const CImage32* src);

    // ---- Fills, spans and patterns (clipped; false when nothing of them lies in the image) ----
    // Each row's span goes through the row function Fill of the record.
    bool Fill(const CFillInfo<TBpp32>* info, int x, int y, int w, int h);
    bool Fill(const CFillInfo<TBpp32>* info);
    // Sets the rectangle to c.
    bool Fill(int x, int y, int w, int h, TBpp32 c);
    // Normal blend of c with opacity a over the rectangle or the whole image.
    bool Fill(int x, int y, int w, int h, TBpp32 c, unsigned char a);
    bool Fill(TBpp32 c, unsigned char a);
    // Vertical gradient: row i is top blended toward bottom with opacity i * 255 / height.
    void Fill(TBpp32 top, TBpp32 bottom);
    // Row y from min(x1, x2) to max(x1, x2) inclusive, composited onto possibly transparent pixels.
    bool DrawXLine(int x1, int x2, int y, TBpp32 c, unsigned char a);
    // The span [x1, x2] of row y with anti-aliased fractional ends.
    bool DrawXLineAA(double x1, double x2, int y, TBpp32 c, unsigned char a);
    // Column x from min(y1, y2) to max(y1, y2) inclusive: normal blend on opaque pixels, destination-alpha
    // blend on the others.
    bool DrawYLine(int x, int y1, int y2, TBpp32 c, unsigned char a);
    // The span [y1, y2] of column x with anti-aliased fractional ends, drawn with PixelSetDA.
    bool DrawYLineAA(int x, double y1, double y2, TBpp32 c, unsigned char a);
    // A filled disc; each row's span is [cx - sqrt(d), cx + sqrt(d)] with d = r^2 - (row - cy)^2.
    bool FillCircle(double cx, double cy, double r, TBpp32 c, unsigned char a, bool aa);
    // A checkerboard of period `size` (squares of size / 2) with phase (ox, oy); c1 is the square at the
    // phase origin. Nothing is blended.
    bool FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy);
    bool FillChecker(TBpp32 c1, TBpp32 c2, int size) { return FillChecker(c1, c2, size, 0, 0); }
    bool FillChecker(TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
        return FillChecker(0, 0, width, height, c1, c2, size, ox, oy);
    }
    // Flattens transparent pixels onto a solid colour or onto the checkerboard FillChecker draws: the
    // result is opaque, opaque pixels are left exactly as they are.
    bool MergeColor(int x, int y, int w, int h, TBpp32 c);
    bool MergeColor(TBpp32 c) { return MergeColor(0, 0, width, height, c); }
    bool MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy);
    bool MergeChecker(TBpp32 c1, TBpp32 c2, int size) { return MergeChecker(c1, c2, size, 0, 0); }
    bool MergeChecker(TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
        return MergeChecker(0, 0, width, height, c1, c2, size, ox, oy);
    }

protected:
    // The default state: 1 x 1 on the inline pixel.
    void SetInline();
    // The buffer itself, for the memory owner; everyone else goes through PixelAddress.
    TBpp32* data_;
    TBpp32 inline_;

private:
    void ReleaseBuffer();
};

}  // namespace vuvo
