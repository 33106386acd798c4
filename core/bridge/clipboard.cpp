// Text out, bitmaps in, and the format questions, over the current clipboard.
#include "core/bridge/clipboard.h"

#include <vector>

#include "core/bridge/dib_memory_image.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/text/text_encoding.h"
#include "platform/clipboard.h"
#include "platform/clipboard_own.h"

namespace vuvo {

namespace {

// Puts text on the clipboard and turns a bitmap found there into an engine image. Each access goes
// through a ClipboardSession that must report IsOpen before it is used. GetClipImage copies the
// DIB bytes out, has CDIB check and describe them, and then lets the bitmap's depth choose which
// image is filled.
bool Has(ClipboardFormat format) {
    ClipboardSession clip;
    return clip.IsOpen() && clip->Has(format);
}

// A null image counts as success, so a caller can learn the depth without taking the pixels.
template <class Image>
bool ReadInto(const CDIB& dib, Image* img) {
    if (!img) return true;
    if (!img->Resize(dib.width, dib.height)) return false;
    dib.Blt(img);
    return true;
}

}  // namespace

bool SetClipboard(const std::string& text) {
    const std::u16string wide = utf8_to_unicode(text);
    ClipboardSession clip;
    if (!clip.IsOpen()) return false;
    clip->Empty();
    return clip->SetText(wide);
}

bool ClipboardIsImage() { return Has(ClipboardFormat::Dib); }
bool ClipboardIsText() { return Has(ClipboardFormat::Text); }

bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* depth) {
    std::vector<uint8_t> bytes;
    {
        // The inner scope ends the session before any parsing, since bytes holds everything CDIB
        // needs.
        ClipboardSession clip;
        if (!clip.IsOpen() || !clip->GetBytes(ClipboardFormat::Dib, &bytes)) return false;
    }
    CDIB dib(bytes.data(), bytes.size());
    if (!dib.IsValid()) return false;
    // Our own copies carry real alpha, even a fully transparent one; another program's zero alpha is none.
    dib.alphaIsReal = IsLocalClippedBitmap();
    switch (dib.bitsPerPixel) {
        case 1:
            if (!ReadInto(dib, image1)) return false;
            if (depth) *depth = 1;
            return true;
        case 8:
            if (!ReadInto(dib, image8)) return false;
            if (depth) *depth = 8;
            return true;
        case 16:
        case 24:
        case 32:
            if (!ReadInto(dib, image32)) return false;
            if (depth) *depth = 32;
            return true;
        // A 4-bit DIB passes the depth check in SetPackedDib but has no matching image here, so it
        // ends as false.
        default:
            return false;
    }
}

}  // namespace vuvo
