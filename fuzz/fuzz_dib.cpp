// Arbitrary bytes as a packed DIB, as a bitmap file, as the clipboard's bitmap and as the private block:
// the readers must refuse what does not hold together and never read outside the bytes, and a DIB they
// accept must read the same whichever way it arrives.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/bridge/clipboard.h"
#include "core/bridge/dib.h"
#include "core/bridge/dib_memory_image.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "platform/clipboard.h"
#include "platform/clipboard_own.h"

using namespace vuvo;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Every depth's Blt into images of the bitmap's size, a smaller one and a larger one.
void ReadAllWays(const CMemoryImage& dib) {
    CImage32 img32(dib.width, dib.height);
    CImage8 img8(dib.width, dib.height);
    CImage1 img1(dib.width, dib.height);
    dib.Blt(&img32);
    dib.Blt(&img8);
    dib.Blt(&img1);
    CImage32 small32(3, 2);
    CImage1 small1(5, 1);
    dib.Blt(&small32);
    dib.Blt(&small1);
    if (static_cast<int64_t>(dib.width) * dib.height <= 4096) {
        CImage32 big32(dib.width + 9, dib.height + 2);
        CImage1 big1(dib.width + 9, dib.height + 2);
        dib.Blt(&big32);
        dib.Blt(&big1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    const CDIB dib(data, size);
    Check(dib.IsValid() == dib.Error().empty());
    if (dib.IsValid()) {
        Check(dib.width >= 1 && dib.width <= kDibMaxSide && dib.height >= 1 && dib.height <= kDibMaxSide);
        ReadAllWays(dib);
    }

    // The same bytes after a bitmap file header whose pixel offset is taken from the input.
    std::vector<uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (size >= 2) {
        file[10] = data[0];
        file[11] = data[1];
    }
    file.insert(file.end(), data, data + size);
    const CHBitmap bitmap(file.data(), file.size());
    if (bitmap.IsValid()) ReadAllWays(bitmap);

    // Through the clipboard: accepted exactly when the reader accepts a depth it pastes.
    InProcessClipboard clipboard;
    ScopedClipboard scope(&clipboard);
    Check(clipboard.Open());
    clipboard.SetBytes(ClipboardFormat::Dib, data, size);
    clipboard.SetBytes(ClipboardFormat::Private, data, size);
    clipboard.Close();
    CImage32 img32;
    CImage8 img8;
    CImage1 img1;
    int depth = 0;
    const bool pasted = GetClipImage(&img32, &img8, &img1, &depth);
    const int bits = dib.bitsPerPixel;
    Check(pasted == (dib.IsValid() && bits != 4));
    if (pasted && bits == 32) {
        // A 32-bit picture written out again reads back unchanged.
        CPackedDib out;
        Check(out.Create(img32.width, img32.height, 32, TDibPalette::None));
        for (int y = 0; y < img32.height; ++y) DibPutRow32(out.Row(y), img32.PixelAddressNC(0, y), img32.width);
        const CDIB again(out.Data(), out.Size());
        CImage32 back(img32.width, img32.height);
        again.Blt(&back);
        Check(back.IsSame(&img32));
    }

    TClipboardHeader header;
    uint8_t* payload = nullptr;
    if (GetClipboardOwn(&header, &payload)) {
        Check(header.size >= 0 && static_cast<size_t>(header.size) <= size - kClipboardHeaderBytes);
        Check((payload != nullptr) == (header.size != 0));
        TClipObjectSelection selection;
        if (payload && ReadClipObjectSelection(payload, static_cast<size_t>(header.size), &selection))
            Check(selection.IndicesFit(selection.objectCount));
        std::free(payload);
    } else {
        Check(payload == nullptr);
    }
    return 0;
}
