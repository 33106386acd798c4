// Packed device-independent bitmaps (DIBs): the byte form in which images cross the clipboard and other
// programs' bitmaps arrive. A packed DIB is a bitmap header, an optional palette of 4-byte entries
// (blue, green, red, 0) and the pixel rows, all little-endian.
//
// Rows are padded to a multiple of 4 bytes (DibRowBytes). A positive height stores the bottom row
// first; a negative one (a "top-down" DIB) stores the top row first. 1-bit rows keep the leftmost
// pixel in the most significant bit, the reverse of the engine's bit rows, so every 1-bit transfer
// turns each byte around (BitUpsideDown8).
//
// Headers are read and written field by field; nothing here relies on the memory layout of a struct.
// Readers of DIBs that come from elsewhere check every size against the block first: see CDIB in
// core/dib_memory_image.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo {

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;
inline constexpr uint32_t kDibInfoHeaderBytes = 40;
inline constexpr uint32_t kDibCoreHeaderBytes = 12;
// Widths and heights that the program reads or writes: 1 .. kDibMaxSide.
inline constexpr int kDibMaxSide = 32760;

// A bitmap header. A 12-byte core header reads into the same record: its 16-bit size fields widened,
// compression BI_RGB, the other fields 0.
struct TBitmapInfoHeader {
    uint32_t biSize = kDibInfoHeaderBytes;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = kBiRgb;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// Reads the header at the start of a packed DIB of `size` bytes. False when biSize is not one of the
// known header sizes (12, 40, 52, 56, 108, 124) or the block is shorter than it.
bool ReadBitmapInfoHeader(const uint8_t* dib, size_t size, TBitmapInfoHeader* header);
// Writes the 40-byte form of the header (biSize is written as given).
void WriteBitmapInfoHeader(uint8_t* out, const TBitmapInfoHeader& header);

// Palette entries of a header: for a core header 2 to the power of its bit count; otherwise biClrUsed,
// or when that is 0, 2 to the power of biBitCount up to 8 bits and none above. More than 256 gives 0.
int DibNumPals(const TBitmapInfoHeader* header);
// Bytes of one palette entry: 3 after a core header, else 4.
int DibPaletteEntryBytes(const TBitmapInfoHeader* header);
// The pixel bits of a packed DIB of `size` bytes whose header is `header`: after the header, the masks
// of a 16- or 32-bit BI_BITFIELDS DIB with a 40-byte header (larger headers hold them at the same offset
// 40 inside), and the palette. For 16-bit BI_BITFIELDS
// *is565 becomes whether the green mask is 0x07E0; otherwise it is left as it was. Null when the masks or
// the bits would start past the block's end.
const uint8_t* DibBits(const uint8_t* dib, size_t size, const TBitmapInfoHeader* header, bool* is565);

// The channel masks of a 16- or 32-bit BI_BITFIELDS DIB: red, green and blue at offset 40 (right after a
// 40-byte header, inside a larger one), alpha at offset 52 inside a header of 56 bytes or more, else 0.
struct TDibMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
};
// False, masks untouched, for a DIB without bit fields or when the masks lie past the block's end.
bool DibMasks(const uint8_t* dib, size_t size, const TBitmapInfoHeader* header, TDibMasks* masks);

// Bytes of one stored row: ((width x bitsPerPixel + 31) / 32) x 4. 64-bit, so hostile sizes cannot wrap.
int64_t DibRowBytes(int64_t width, int bitsPerPixel);

// The luminance (ARGB2Y) of a palette entry (blue, green, red, reserved) as an opaque colour.
int RGBQUADValue(const uint8_t* entry);

// The palette a DIB written by this program carries.
enum class TDibPalette {
    None,         // 16, 24 and 32 bits
    GreyRamp,     // 8 bits: entry k = (k, k, k)
    DensityRamp,  // 8 bits: entry k = (255 - k, 255 - k, 255 - k): density 0 white, 255 black
    BlackWhite,   // 1 bit: entry 0 black, entry 1 white
};

// A packed DIB that this program writes, in one buffer of its own: a 40-byte header {40, width, height
// (positive: bottom row first), 1 plane, bits per pixel, BI_RGB, height x rowBytes, 0, 0, palette
// entries, palette entries}, the palette, and zeroed rows (so the row padding stays zero).
class CPackedDib {
public:
    CPackedDib() = default;
    ~CPackedDib() { Free(); }
    CPackedDib(const CPackedDib&) = delete;
    CPackedDib& operator=(const CPackedDib&) = delete;

    // False, holding nothing, for a side outside 1 .. kDibMaxSide, a depth other than 1, 8, 24 or 32,
    // a palette that does not fit the depth, or when memory runs out.
    bool Create(int width, int height, int bitsPerPixel, TDibPalette palette);
    void Free();

    // Bytes of the DIB Create makes; 0 when it would refuse the arguments.
    static uint64_t Bytes(int width, int height, int bitsPerPixel, TDibPalette palette);

    bool IsCreated() const { return data_ != nullptr; }
    const uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    int RowBytes() const { return rowBytes_; }
    // The stored row of picture row y (0 the top): stored row height - 1 - y.
    uint8_t* Row(int y) { return bits_ + static_cast<int64_t>(height_ - 1 - y) * rowBytes_; }
    const uint8_t* Row(int y) const { return bits_ + static_cast<int64_t>(height_ - 1 - y) * rowBytes_; }

private:
    uint8_t* data_ = nullptr;
    uint8_t* bits_ = nullptr;
    uint64_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int rowBytes_ = 0;
};

// Pixels into a DIB row; the padding is left alone. 32 bits: blue, green, red, alpha of each pixel
// (straight alpha). 8 bits: each value as its palette index.
void DibPutRow32(uint8_t* dst, const TBpp32* src, int width);
void DibPutRow8(uint8_t* dst, const TBpp8* src, int width);
// An engine bit row (least significant bit first, as in CImage1 and 1-bit tiles) into a row of the
// black-and-white palette: each of the (width + 7) / 8 bytes turned around and inverted, so a set pixel
// (ink) becomes index 0, black. Bits past the width in the last byte come along the same way.
void DibPutRow1(uint8_t* dst, const uint8_t* src, int width);

// Every byte value turned around (BitUpsideDown8), and inverted too when asked: the lookup that 1-bit
// transfers between DIB rows and engine bit rows use, one table access a byte.
struct DibByteTable {
    uint8_t b[256];
};
DibByteTable MakeDibByteTable(bool invert);

}  // namespace vuvo
