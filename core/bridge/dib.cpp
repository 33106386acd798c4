// Packed DIB headers, palettes and rows: reading the header of any DIB, writing the DIBs of this program.
#include "core/bridge/dib.h"

#include <cstring>

#include "core/buffer/bit_row.h"
#include "core/image/image_alloc.h"

namespace vuvo {

namespace {

// Converts between packed DIB bytes and header records, finds where palette, masks and pixels lie,
// and builds new DIBs in a buffer of their own. Reading starts with ReadBitmapInfoHeader, whose
// size check the later helpers lean on when they compute offsets. Writing goes through
// CPackedDib::Create, which lays down header, palette and zeroed rows, after which the DibPutRow
// functions fill single rows. Numbers are assembled byte by byte, so the host's byte order and
// alignment do not matter.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// ReadBitmapInfoHeader knows two field layouts, the 12-byte one and the 40 bytes that the larger
// sizes start with, so other sizes are refused before a field is read.
bool IsKnownHeaderSize(uint32_t size) {
    return size == kDibCoreHeaderBytes || size == kDibInfoHeaderBytes || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

// A depth and palette that do not fit give -1, because 0 is a proper answer for 24 and 32 bits.
int PaletteEntries(int bitsPerPixel, TDibPalette palette) {
    switch (palette) {
        case TDibPalette::None: return bitsPerPixel == 24 || bitsPerPixel == 32 ? 0 : -1;
        case TDibPalette::GreyRamp:
        case TDibPalette::DensityRamp: return bitsPerPixel == 8 ? 256 : -1;
        case TDibPalette::BlackWhite: return bitsPerPixel == 1 ? 2 : -1;
    }
    return -1;
}

}  // namespace

bool ReadBitmapInfoHeader(const uint8_t* dib, size_t size, TBitmapInfoHeader* header) {
    if (!dib || size < 4) return false;
    const uint32_t headerSize = Get32(dib);
    // This keeps the reads below inside the block: the core branch stops at byte 12, the other at
    // byte 40.
    if (!IsKnownHeaderSize(headerSize) || size < headerSize) return false;
    TBitmapInfoHeader h;
    h.biSize = headerSize;
    if (headerSize == kDibCoreHeaderBytes) {
        // Core sizes are unsigned 16-bit values, so a core header can't give a negative height and
        // is never top-down.
        h.biWidth = Get16(dib + 4);
        h.biHeight = Get16(dib + 6);
        h.biPlanes = Get16(dib + 8);
        h.biBitCount = Get16(dib + 10);
    } else {
        h.biWidth = static_cast<int32_t>(Get32(dib + 4));
        h.biHeight = static_cast<int32_t>(Get32(dib + 8));
        h.biPlanes = Get16(dib + 12);
        h.biBitCount = Get16(dib + 14);
        h.biCompression = Get32(dib + 16);
        h.biSizeImage = Get32(dib + 20);
        h.biXPelsPerMeter = static_cast<int32_t>(Get32(dib + 24));
        h.biYPelsPerMeter = static_cast<int32_t>(Get32(dib + 28));
        h.biClrUsed = Get32(dib + 32);
        h.biClrImportant = Get32(dib + 36);
    }
    *header = h;
    return true;
}

// The caller provides at least 40 writable bytes at out.
void WriteBitmapInfoHeader(uint8_t* out, const TBitmapInfoHeader& h) {
    Put32(out, h.biSize);
    Put32(out + 4, static_cast<uint32_t>(h.biWidth));
    Put32(out + 8, static_cast<uint32_t>(h.biHeight));
    Put16(out + 12, h.biPlanes);
    Put16(out + 14, h.biBitCount);
    Put32(out + 16, h.biCompression);
    Put32(out + 20, h.biSizeImage);
    Put32(out + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
    Put32(out + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
    Put32(out + 32, h.biClrUsed);
    Put32(out + 36, h.biClrImportant);
}

int DibNumPals(const TBitmapInfoHeader* header) {
    uint64_t count;
    if (header->biSize == kDibCoreHeaderBytes)
        count = header->biBitCount < 32 ? uint64_t{1} << header->biBitCount : 0;
    else if (header->biClrUsed != 0)
        count = header->biClrUsed;
    else
        count = header->biBitCount <= 8 ? uint64_t{1} << header->biBitCount : 0;
    // Counting in 64 bits lets a large power or biClrUsed arrive here unwrapped. A 24-bit core
    // header yields 16777216, which is over 256 and so means no palette.
    return count > 256 ? 0 : static_cast<int>(count);
}

int DibPaletteEntryBytes(const TBitmapInfoHeader* header) { return header->biSize == kDibCoreHeaderBytes ? 3 : 4; }

const uint8_t* DibBits(const uint8_t* dib, size_t size, const TBitmapInfoHeader* header, bool* is565) {
    // An 8-bit DIB with a 40-byte header and 256 entries has its pixels at 40 + 4 x 256 = 1064. A
    // 32-bit one with bit fields and no palette has them at 40 + 12 = 52.
    uint64_t offset = header->biSize;
    const bool bitfields = header->biSize != kDibCoreHeaderBytes && header->biCompression == kBiBitfields &&
                           (header->biBitCount == 16 || header->biBitCount == 32);
    if (bitfields) {
        const size_t masks = 40;
        if (masks + 12 > size) return nullptr;
        if (header->biSize == kDibInfoHeaderBytes) offset += 12;
        if (header->biBitCount == 16 && is565) *is565 = Get32(dib + masks + 4) == 0x07E0;
    }
    offset += static_cast<uint64_t>(DibPaletteEntryBytes(header)) * DibNumPals(header);
    // An offset equal to size passes, so a non-null result may point at the very end; the caller
    // still has to check that the rows fit.
    return offset <= size ? dib + offset : nullptr;
}

bool DibMasks(const uint8_t* dib, size_t size, const TBitmapInfoHeader* header, TDibMasks* masks) {
    const bool bitfields = header->biSize != kDibCoreHeaderBytes && header->biCompression == kBiBitfields &&
                           (header->biBitCount == 16 || header->biBitCount == 32);
    // The three colour masks end at byte 52. The alpha mask after them is read only when biSize is
    // 56 or more, and relies on the block having been checked against biSize.
    if (!bitfields || size < 52) return false;
    masks->red = Get32(dib + 40);
    masks->green = Get32(dib + 44);
    masks->blue = Get32(dib + 48);
    masks->alpha = header->biSize >= 56 ? Get32(dib + 52) : 0;
    return true;
}

// Ten pixels of 24 bits: (240 + 31) / 32 = 8, times 4 gives 32 bytes, of which 30 are pixels and 2
// padding.
int64_t DibRowBytes(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

int RGBQUADValue(const uint8_t* entry) { return ARGB2Y(MakeBpp32(255, entry[2], entry[1], entry[0])); }

// A 10 x 2 grey-ramp DIB takes 40 + 1024 + 2 rows of 12 bytes = 1088.
uint64_t CPackedDib::Bytes(int width, int height, int bitsPerPixel, TDibPalette palette) {
    const int entries = PaletteEntries(bitsPerPixel, palette);
    if (entries < 0 || width < 1 || width > kDibMaxSide || height < 1 || height > kDibMaxSide) return 0;
    return kDibInfoHeaderBytes + 4 * static_cast<uint64_t>(entries) +
           static_cast<uint64_t>(DibRowBytes(width, bitsPerPixel)) * static_cast<uint64_t>(height);
}

bool CPackedDib::Create(int width, int height, int bitsPerPixel, TDibPalette palette) {
    // Freeing first means that a refused or failed Create leaves the object empty, not holding the
    // old bitmap.
    Free();
    const uint64_t bytes = Bytes(width, height, bitsPerPixel, palette);
    if (bytes == 0) return false;
    data_ = static_cast<uint8_t*>(NImageMalloc(bytes));
    if (!data_) return false;
    size_ = bytes;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    rowBytes_ = static_cast<int>(DibRowBytes(width, bitsPerPixel));
    const int entries = PaletteEntries(bitsPerPixel, palette);

    TBitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    // The largest case, 32760 rows of 131040 bytes, is 4292870400 and still fits 32 bits; raising
    // kDibMaxSide would break that.
    h.biSizeImage = static_cast<uint32_t>(static_cast<uint64_t>(rowBytes_) * static_cast<uint64_t>(height));
    h.biClrUsed = static_cast<uint32_t>(entries);
    h.biClrImportant = static_cast<uint32_t>(entries);
    WriteBitmapInfoHeader(data_, h);

    uint8_t* entry = data_ + kDibInfoHeaderBytes;
    for (int k = 0; k < entries; ++k, entry += 4) {
        int grey = 0;
        switch (palette) {
            case TDibPalette::GreyRamp: grey = k; break;
            case TDibPalette::DensityRamp: grey = 255 - k; break;
            case TDibPalette::BlackWhite: grey = k == 0 ? 0 : 255; break;
            case TDibPalette::None: break;
        }
        entry[0] = entry[1] = entry[2] = static_cast<uint8_t>(grey);
        entry[3] = 0;
    }
    // The loop has moved entry just past the palette, or left it at the header's end when there is
    // none, and that is where the rows start.
    bits_ = entry;
    std::memset(bits_, 0, bytes - static_cast<uint64_t>(bits_ - data_));
    return true;
}

void CPackedDib::Free() {
    NImageFree(data_);
    data_ = bits_ = nullptr;
    size_ = 0;
    width_ = height_ = bitsPerPixel_ = rowBytes_ = 0;
}

// A pixel's blue sits in its lowest byte and its alpha in the highest, so writing the low byte
// first gives the DIB order.
void DibPutRow32(uint8_t* dst, const TBpp32* src, int width) {
    for (int x = 0; x < width; ++x, dst += 4) Put32(dst, src[x].c);
}

void DibPutRow8(uint8_t* dst, const TBpp8* src, int width) {
    for (int x = 0; x < width; ++x) dst[x] = src[x].c;
}

void DibPutRow1(uint8_t* dst, const uint8_t* src, int width) {
    // Built on the first call and kept. Engine byte 0x01, the leftmost pixel set, turns to 0x80
    // and inverts to 0x7F, so only that pixel has index 0.
    static const DibByteTable table = MakeDibByteTable(true);
    const int bytes = (width + 7) / 8;
    for (int i = 0; i < bytes; ++i) dst[i] = table.b[src[i]];
}

DibByteTable MakeDibByteTable(bool invert) {
    DibByteTable t;
    for (int v = 0; v < 256; ++v) {
        // BitUpsideDown8 works in place, hence the copy of the loop value.
        uint8_t b = static_cast<uint8_t>(v);
        BitUpsideDown8(&b);
        t.b[v] = invert ? static_cast<uint8_t>(~b) : b;
    }
    return t;
}

}  // namespace vuvo
