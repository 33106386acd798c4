// Bitmap resources and window surfaces into a CImage32, through a temporary top-down surface.
#include "core/bridge/dib_resource.h"

#include "core/image/image32.h"
#include "core/image/image_view.h"

namespace vuvo {

namespace {

// ORed into every pixel by the functions below: it sets the top byte, the alpha, to 255 and leaves
// the three colour bytes as they are.
constexpr TBpp32 kOpaque{0xFF000000u};

uint8_t* SurfaceBits(CImageViewWin32& surface) { return reinterpret_cast<uint8_t*>(surface.PixelAddressNC(0, 0)); }

}  // namespace

bool LoadResource(CImage32* img, HINSTANCE module, uint16_t id) {
    CImageViewWin32 surface(img->width, img->height);
    // Loading goes into the surface, not the image, so this early return comes before anything has
    // touched img.
    if (!CurrentBitmapServices().LoadBitmapResource(module, id, surface.width, surface.height, SurfaceBits(surface),
                                                    surface.BytesPerLine()))
        return false;
    img->Blt(0, 0, &surface);
    img->Filter(kFilterOr, kOpaque);
    return true;
}

bool GetDCImage(CImage32* img, HDC dc, int w, int h) {
    img->Resize(w, h);
    // The size is taken from the image after Resize, not from w and h, because the two differ when
    // the allocation fell back.
    CImageViewWin32 surface(img->width, img->height);
    const bool captured = CurrentBitmapServices().CaptureSurface(dc, surface.width, surface.height,
                                                                 SurfaceBits(surface), surface.BytesPerLine());
    // Clears whatever a failed capture left in the surface; with the alpha ORed in below, the
    // zeros become opaque black.
    if (!captured) surface.Fill(TBpp32{0});
    img->Blt(0, 0, &surface);
    img->Filter(kFilterOr, kOpaque);
    return captured;
}

}  // namespace vuvo
