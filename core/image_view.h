// CImageViewWin32: the off-screen surface of a document view, panel view or preview. Views render into it
// with the ordinary CImage32 operations; the toolkit then presents its pixels in a window.
//
// The pixels are a buffer this object owns, 32-bit top-down with straight alpha, bytes B, G, R, A: the
// layout of Qt's QImage::Format_ARGB32, so the toolkit can wrap the rows without converting them. It is a
// CImage32 in every other respect, including the fallback to a 1 x 1 inline pixel when Resize fails, so a
// view that could not get memory can still be drawn into harmlessly.
#pragma once

#include "core/image32.h"

namespace vuvo {

class CImageViewWin32 : public CImage32 {
public:
    // An 8 x 8 surface.
    CImageViewWin32() : CImageViewWin32(8, 8) {}
    CImageViewWin32(int w, int h) { Resize(w, h); }

    // Row 0 of the surface and the distance between rows in bytes, for presenting it.
    const unsigned char* Bits() const { return reinterpret_cast<const unsigned char*>(PixelAddressNC(0, 0)); }
    int BytesPerLine() const { return stride; }
};

}  // namespace vuvo
