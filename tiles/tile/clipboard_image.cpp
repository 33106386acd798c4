// Packed DIBs built row by row from tiled images, and the image copy to the clipboard.
#include "tiles/tile/clipboard_image.h"

#include "core/bridge/dib.h"
#include "core/image/image_alloc.h"
#include "platform/clipboard.h"
#include "platform/clipboard_own.h"

namespace vuvo {

namespace {

// Copies tiled images of 32, 8 or 1 bits per pixel to the clipboard. SetClipboard goes through
// Copy, where Build turns the tiles into a packed DIB and Place hands its bytes over and then adds
// the marker. The PutRow overloads let the single Build template choose the row conversion from
// the pixel type, while PackedDibFromTiles stops after Build.
void PutRow(uint8_t* dst, const TBpp32* row, int width) { DibPutRow32(dst, row, width); }
void PutRow(uint8_t* dst, const TBpp8* row, int width) { DibPutRow8(dst, row, width); }
void PutRow(uint8_t* dst, const TBpp1* row, int width) {
    DibPutRow1(dst, reinterpret_cast<const uint8_t*>(row), width);
}

template <class Tiled>
bool Build(Tiled* img, TDibPalette palette, CPackedDib* dib) {
    using P = typename Tiled::PixelType;
    if (!dib->Create(img->width, img->height, kPixelBits<P>, palette)) return false;
    // A row buffer of whole chunks, addressed like the image's own line buffer, which stays untouched.
    P* row = static_cast<P*>(NImageMalloc(static_cast<uint64_t>(img->TilesX()) * Tiled::kChunkBytes));
    if (!row) {
        // Create has already succeeded here, so the DIB is freed to give the caller an empty one
        // along with the false.
        dib->Free();
        return false;
    }
    for (int y = 0; y < img->height; ++y) {
        img->CachePush(row, 0, y, img->width);
        PutRow(dib->Row(y), row, img->width);
    }
    NImageFree(row);
    return true;
}

bool Place(const CPackedDib& dib) {
    {
        ClipboardSession clip;
        if (!clip.IsOpen()) return false;
        clip->Empty();
        // A refusal returns before the marker is set, so the marker is not added for a DIB that
        // was not placed.
        if (!clip->SetBytes(ClipboardFormat::Dib, dib.Data(), static_cast<size_t>(dib.Size()))) return false;
    }
    TClipboardHeader marker;
    marker.kind = kClipKindLocalBitmap;
    // Runs after the inner scope has ended the session; the result returned rests on the DIB
    // alone.
    SetClipboardOwn(&marker, nullptr, false);
    return true;
}

template <class Tiled>
bool Copy(Tiled* img, TDibPalette palette) {
    CPackedDib dib;
    // Place is skipped when Build fails, so the clipboard is not emptied for an image that could
    // not be converted.
    return Build(img, palette, &dib) && Place(dib);
}

}  // namespace

bool PackedDibFromTiles(CImageTile32* img, CPackedDib* dib) { return Build(img, TDibPalette::None, dib); }
bool PackedDibFromTiles(CImageTile8* img, CPackedDib* dib) { return Build(img, TDibPalette::DensityRamp, dib); }
bool PackedDibFromTiles(CImageTile1* img, CPackedDib* dib) { return Build(img, TDibPalette::BlackWhite, dib); }

bool SetClipboard(CImageTile32* img) { return Copy(img, TDibPalette::None); }
bool SetClipboard(CImageTile8* img) { return Copy(img, TDibPalette::DensityRamp); }
bool SetClipboard(CImageTile1* img) { return Copy(img, TDibPalette::BlackWhite); }

}  // namespace vuvo
