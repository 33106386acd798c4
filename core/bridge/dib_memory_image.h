// Bitmaps whose pixels lie in memory, read into the engine's images: CMemoryImage describes one (size,
// depth, palette, rows); CDIB reads a packed DIB such as the clipboard's, CHBitmap a bitmap (.bmp) file.
//
// Packed DIBs come from other programs and are treated as hostile: CDIB checks the header size, the
// width and height (1 .. kDibMaxSide), the depth and compression, and that the palette and every pixel
// row lie inside the block, before it hands out a single row; a DIB that fails any check is not read
// at all (IsValid false, with a message). Bottom-up and top-down DIBs are both read the right way up.
//
// 16- and 32-bit DIBs with bit fields are read through their masks, whatever order they give the
// channels. The alpha of a 32-bit pixel is its fourth byte (or the alpha mask, or the one byte the colour
// masks leave free); other programs often leave that byte 0 in a picture without transparency, so a
// bitmap whose alpha is 0 in every pixel is read opaque unless alphaIsReal says it is a DIB of our own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bridge/dib.h"
#include "core/files/file_read.h"

namespace vuvo {

class CImage1;
class CImage8;
class CImage32;

class CMemoryImage {
public:
    // Nothing described yet; the palette is a grey ramp (entry k = k, k, k) of 256 entries.
    CMemoryImage();
    virtual ~CMemoryImage() = default;
    CMemoryImage(const CMemoryImage&) = delete;
    CMemoryImage& operator=(const CMemoryImage&) = delete;

    int width = 0;
    int height = 0;  // always positive; topDown gives the row order
    int bitsPerPixel = 0;
    // 16-bit pixels: 5-6-5 rather than 5-5-5.
    bool is565 = false;
    int paletteCount = 256;
    // Entries of 4 bytes: blue, green, red, reserved. Always 256 of them, so an index past paletteCount
    // still reads an entry (of the grey ramp).
    uint8_t palette[256][4];
    // The first stored row, rowBytes apart; null while nothing is described.
    const uint8_t* pixels = nullptr;
    int rowBytes = 0;
    bool topDown = false;
    // 16- and 32-bit DIBs with bit fields: their channel masks, each contiguous (or 0, no such channel).
    bool bitfields = false;
    TDibMasks masks;
    // The bitmap is one this program wrote, whose 32-bit alpha is real even where it is 0 in every pixel
    // (a fully transparent copy). Set by the reader's user; false for every other bitmap.
    bool alphaIsReal = false;

    // Picture row y (0 the top) for 0 <= y < height.
    const uint8_t* Row(int y) const {
        return pixels + static_cast<int64_t>(topDown ? y : height - 1 - y) * rowBytes;
    }

    // Copies the pixels into an image of the matching kind, over the area both share (the caller sizes
    // the image to the bitmap first). Another depth leaves the image alone.
    // 1 bit: palette index 0 becomes a set pixel and 1 a clear one, whatever the palette holds.
    void Blt(CImage1* img) const;
    // 8 bits: 255 minus the luminance of the index's palette colour.
    void Blt(CImage8* img) const;
    // 16 bits (5-5-5 or 5-6-5, the low bits of each channel 0) and 24 bits become opaque colours; the
    // fourth byte of a 32-bit pixel becomes its alpha as it stands, unless it is 0 in every pixel of a
    // bitmap whose alpha is not real (then the pixels are opaque). Other bit fields are scaled to 8 bits
    // per channel (n-bit fields of fewer than 8 bits as v x 255 / (2^n - 1), rounded; wider ones keep
    // their top 8 bits); without an alpha field the pixels are opaque.
    void Blt(CImage32* img) const;

    bool IsValid() const { return pixels != nullptr; }
    // Why the last bitmap given could not be read; empty when it was.
    const std::string& Error() const { return error_; }

protected:
    // Describes the packed DIB of `size` bytes at dib after checking it; bitsOffset, when not 0, is where
    // its rows start (a bitmap file says so in its own header). False, describing nothing, when it fails.
    bool SetPackedDib(const uint8_t* dib, size_t size, size_t bitsOffset = 0);
    void Clear();
    std::string error_;
};

// A packed DIB held by someone else (the clipboard's data), read in place: the bytes must outlive it.
class CDIB : public CMemoryImage {
public:
    CDIB(const void* dib, size_t size);
};

// A bitmap file (the 14-byte "BM" file header, then a packed DIB), loaded and owned by this object.
class CHBitmap : public CMemoryImage {
public:
    explicit CHBitmap(const std::u16string& path);
    // The same from bytes already in memory, copied.
    CHBitmap(const void* file, size_t size);

private:
    void Load();
    CFileRead file_;
};

}  // namespace vuvo
