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

#include "core/image_base.h"
#include "core/pixel.h"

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
