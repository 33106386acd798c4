// Reading bitmaps in memory into the engine's images: the checks a foreign packed DIB must pass, and the
// row copies for each depth.
#include "core/bridge/dib_memory_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/bridge/dib.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

namespace {

// Checks a packed DIB held in memory and converts its rows into 1-, 8- or 32-bit engine images.
// CDIB and CHBitmap both feed SetPackedDib, which validates everything before it records size,
// masks, palette and a pointer to the pixels. The Blt overloads then rely on those checks and clip
// to the smaller of image and bitmap. The pixel pointer refers to the source block, which
// therefore has to stay alive and unchanged while Blt is used.
uint32_t DibGet32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool IsReadableDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

constexpr size_t kFileHeaderBytes = 14;

// A zero mask passes as an absent channel. Otherwise the run is shifted down and must be one less
// than a power of two: 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0, while 0x5 & 0x6 leaves 4 and
// fails.
bool IsContiguous(uint32_t mask) {
    if (mask == 0) return true;
    mask >>= std::countr_zero(mask);
    return (mask & (mask + 1)) == 0;
}

bool SameMasks(const TDibMasks& m, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return m.red == r && m.green == g && m.blue == b && m.alpha == a;
}

// One bit field scaled to 8 bits: a field of fewer than 8 bits spread over 0..255 (rounded), a wider one
// cut to its top 8 bits.
class MaskChannel {
public:
    // The table is filled once so that each pixel costs a lookup. For a 5-bit field max is 31, and
    // the value 16 becomes (16 x 255 + 15) / 31 = 132. From 8 bits on max is 255, which makes the
    // table the identity and avoids a shift by 32.
    explicit MaskChannel(uint32_t mask) : mask_(mask) {
        shift_ = mask ? std::countr_zero(mask) : 0;
        bits_ = std::popcount(mask);
        const uint32_t max = bits_ >= 8 ? 255 : (1u << bits_) - 1;
        for (uint32_t v = 0; v < 256; ++v)
            scale_[v] = max ? static_cast<uint8_t>((std::min(v, max) * 255 + max / 2) / max) : 0;
    }
    int Get(uint32_t pixel) const {
        const uint32_t v = (pixel & mask_) >> shift_;
        // A 10-bit value drops its low 2 bits, so 1023 gives 255. Fields of up to 8 bits index
        // scale_ directly, which needs the mask to be one run; a mask with gaps could give an
        // index past 255.
        return static_cast<int>(bits_ > 8 ? v >> (bits_ - 8) : scale_[v]);
    }

private:
    uint32_t mask_;
    int shift_;
    int bits_;
    uint8_t scale_[256];
};

// The layout is settled once per Blt. The first four are common ones with direct loops, and Masked
// handles other bit fields through MaskChannel.
enum class RowKind { Rgb555, Rgb565, Rgb24, Bgra32, Masked };

}  // namespace

// Starts as a grey ramp, so an index that no loaded palette has covered reads as its own grey
// level.
CMemoryImage::CMemoryImage() {
    for (int k = 0; k < 256; ++k) {
        palette[k][0] = palette[k][1] = palette[k][2] = static_cast<uint8_t>(k);
        palette[k][3] = 0;
    }
}

// SetPackedDib begins with this, so after a refusal pixels is null and bitsPerPixel 0, and each
// Blt returns without drawing.
void CMemoryImage::Clear() {
    width = height = bitsPerPixel = rowBytes = 0;
    is565 = topDown = bitfields = false;
    masks = TDibMasks{};
    pixels = nullptr;
    error_.clear();
}

// A non-zero bitsOffset is counted from the start of the DIB and replaces the computed pixel
// position; 0 keeps the computed one. The members describing the bitmap are set only after the
// last check has passed.
bool CMemoryImage::SetPackedDib(const uint8_t* dib, size_t size, size_t bitsOffset) {
    Clear();
    auto fail = [this](std::string message) {
        error_ = std::move(message);
        return false;
    };
    if (!dib || size < 4) return fail("The bitmap is too short to hold a header.");
    TBitmapInfoHeader h;
    if (!ReadBitmapInfoHeader(dib, size, &h)) {
        // ReadBitmapInfoHeader fails for two reasons. If the block is at least as long as the size
        // it states, that size must be the unknown part.
        const uint32_t headerSize = DibGet32(dib);
        if (size >= headerSize) return fail("The bitmap header size " + std::to_string(headerSize) + " is unknown.");
        return fail("The bitmap header is cut short.");
    }
    const int64_t w = h.biWidth;
    const bool rowsTopDown = h.biHeight < 0;
    // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
    // bits; here it becomes 2147483648 and the range check refuses it.
    const int64_t ht = rowsTopDown ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    if (w < 1 || w > kDibMaxSide || ht < 1 || ht > kDibMaxSide)
        return fail("The bitmap size " + std::to_string(w) + " x " + std::to_string(h.biHeight) +
                    " is outside 1 to 32760 pixels.");
    if (!IsReadableDepth(h.biBitCount))
        return fail("Bitmaps of " + std::to_string(h.biBitCount) + " bits per pixel are not read.");
    const bool hasFields = h.biCompression == kBiBitfields && (h.biBitCount == 16 || h.biBitCount == 32);
    if (h.biCompression != kBiRgb && !hasFields) return fail("Compressed bitmaps are not read.");

    bool reads565 = false;
    const uint8_t* bits = DibBits(dib, size, &h, &reads565);
    if (!bits) return fail("The bitmap's palette runs past its end.");
    TDibMasks fieldMasks;
    if (hasFields) {
        if (!DibMasks(dib, size, &h, &fieldMasks)) return fail("The bitmap's colour masks run past its end.");
        // MaskChannel shifts a field down and uses it as a table index, so each mask has to be a
        // single run.
        if (!IsContiguous(fieldMasks.red) || !IsContiguous(fieldMasks.green) || !IsContiguous(fieldMasks.blue) ||
            !IsContiguous(fieldMasks.alpha))
            return fail("The bitmap's colour masks are not runs of bits.");
        // A header too short to hold an alpha mask: a 32-bit pixel's alpha is the one byte its colour
        // masks leave free, as the fourth byte of a plain 32-bit pixel is.
        const uint32_t unused = ~(fieldMasks.red | fieldMasks.green | fieldMasks.blue);
        // Masks 0xFF0000, 0xFF00 and 0xFF leave 0xFF000000, which becomes the alpha mask and lets
        // Blt take the Bgra32 path. Three 10-bit masks leave only 2 bits, so alpha stays 0 and the
        // pixels are read opaque.
        if (h.biBitCount == 32 && h.biSize < 56 && std::popcount(unused) == 8 && IsContiguous(unused))
            fieldMasks.alpha = unused;
    }
    if (bitsOffset != 0) {
        // The offset may leave a gap after the palette but can't point back into header, masks or
        // palette.
        if (bitsOffset < static_cast<size_t>(bits - dib) || bitsOffset > size)
            return fail("The bitmap's pixel offset lies outside it.");
        bits = dib + bitsOffset;
    }
    const int64_t stride = DibRowBytes(w, h.biBitCount);
    // bits lies between dib and dib + size by now, so this subtraction cannot wrap.
    const uint64_t available = size - static_cast<size_t>(bits - dib);
    if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(ht) > available)
        return fail("The bitmap's pixel rows run past its end.");

    // The palette follows the header and, after a 40-byte header, the three masks.
    const int count = DibNumPals(&h);
    const int entryBytes = DibPaletteEntryBytes(&h);
    // This repeats the start that DibBits used. DibBits counted the whole palette in its offset,
    // so the copies below stay inside the block.
    const uint8_t* entry = dib + h.biSize + (hasFields && h.biSize == kDibInfoHeaderBytes ? 12 : 0);
    for (int k = 0; k < count; ++k, entry += entryBytes) {
        std::memcpy(palette[k], entry, 3);
        // Entries after a core header have three bytes, and reading a fourth would take the next
        // entry's blue.
        palette[k][3] = entryBytes == 4 ? entry[3] : 0;
    }
    paletteCount = count;
    width = static_cast<int>(w);
    height = static_cast<int>(ht);
    bitsPerPixel = h.biBitCount;
    is565 = reads565;
    bitfields = hasFields;
    masks = hasFields ? fieldMasks : TDibMasks{};
    rowBytes = static_cast<int>(stride);
    topDown = rowsTopDown;
    pixels = bits;
    return true;
}

void CMemoryImage::Blt(CImage1* img) const {
    if (bitsPerPixel != 1 || !pixels) return;
    // Inverted as well as turned around, so index 0 becomes a set pixel.
    static const DibByteTable table = MakeDibByteTable(true);
    const int w = std::min(img->width, width);
    const int h = std::min(img->height, height);
    const int whole = w / 8;
    const int rest = w % 8;
    // A last byte that is only partly ours keeps the image's own pixels beyond w; when w is the image's
    // width the byte is written whole, spare bits included.
    const uint8_t keepMask = rest != 0 && w < img->width ? static_cast<uint8_t>(0xFF << rest) : 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* dst = reinterpret_cast<uint8_t*>(img->PixelAddressY(y));
        for (int i = 0; i < whole; ++i) dst[i] = table.b[src[i]];
        // With w = 10 in a wider image, rest is 2 and keepMask 0xFC: the low two bits, pixels 8
        // and 9, come from the bitmap and the other six stay.
        if (rest) dst[whole] = static_cast<uint8_t>((dst[whole] & keepMask) | (table.b[src[whole]] & ~keepMask));
    }
}

void CMemoryImage::Blt(CImage8* img) const {
    if (bitsPerPixel != 8 || !pixels) return;
    uint8_t density[256];
    // All 256 entries are filled whatever paletteCount is, so no pixel byte needs a range check. A
    // black entry gives 255, a white one 0.
    for (int k = 0; k < 256; ++k) density[k] = static_cast<uint8_t>(255 - RGBQUADValue(palette[k]));
    const int w = std::min(img->width, width);
    const int h = std::min(img->height, height);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = Row(y);
        uint8_t* dst = reinterpret_cast<uint8_t*>(img->PixelAddressNC(0, y));
        for (int x = 0; x < w; ++x) dst[x] = density[src[x]];
    }
}

void CMemoryImage::Blt(CImage32* img) const {
    if ((bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) || !pixels) return;
    RowKind kind = RowKind::Masked;
    if (bitsPerPixel == 24) {
        kind = RowKind::Rgb24;
    } else if (bitsPerPixel == 16) {
        // Without bit fields, 16-bit pixels are five bits per channel with the top bit unused.
        if (!bitfields || SameMasks(masks, 0x7C00, 0x03E0, 0x001F, 0))
            kind = RowKind::Rgb555;
        else if (SameMasks(masks, 0xF800, 0x07E0, 0x001F, 0))
            kind = RowKind::Rgb565;
    } else if (!bitfields || SameMasks(masks, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)) {
        kind = RowKind::Bgra32;
    }
    // A masked layout without an alpha field is drawn opaque and must skip the all-zero test at
    // the end.
    const bool hasAlpha = kind == RowKind::Bgra32 || (kind == RowKind::Masked && masks.alpha != 0);
    const MaskChannel red(masks.red), green(masks.green), blue(masks.blue), alpha(masks.alpha);
    const int bytesPerPixel = bitsPerPixel / 8;

    const int w = std::min(img->width, width);
    const int h = std::min(img->height, height);
    // The alpha values are ORed together, so this stays 0 only if every copied pixel has alpha 0.
    // Pixels clipped away do not count.
    uint32_t alphaSeen = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = Row(y);
        TBpp32* dst = img->PixelAddressNC(0, y);
        switch (kind) {
            case RowKind::Rgb565:
                for (int x = 0; x < w; ++x, src += 2) {
                    const uint32_t v = src[0] | (src[1] << 8);
                    // Plain shifts put full red at 248 and full green at 252, whereas MaskChannel
                    // would give 255; sending these layouts through Masked would change the
                    // colours.
                    dst[x] = MakeBpp32(255, ((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
                }
                break;
            case RowKind::Rgb555:
                for (int x = 0; x < w; ++x, src += 2) {
                    const uint32_t v = src[0] | (src[1] << 8);
                    dst[x] = MakeBpp32(255, ((v >> 10) & 0x1F) << 3, ((v >> 5) & 0x1F) << 3, (v & 0x1F) << 3);
                }
                break;
            case RowKind::Rgb24:
                for (int x = 0; x < w; ++x, src += 3) dst[x] = MakeBpp32(255, src[2], src[1], src[0]);
                break;
            case RowKind::Bgra32:
                for (int x = 0; x < w; ++x, src += 4) {
                    dst[x] = TBpp32{DibGet32(src)};
                    alphaSeen |= src[3];
                }
                break;
            case RowKind::Masked:
                for (int x = 0; x < w; ++x, src += bytesPerPixel) {
                    const uint32_t v =
                        bytesPerPixel == 4 ? DibGet32(src) : static_cast<uint32_t>(src[0] | (src[1] << 8));
                    const int a = hasAlpha ? alpha.Get(v) : 255;
                    dst[x] = MakeBpp32(a, red.Get(v), green.Get(v), blue.Get(v));
                    alphaSeen |= static_cast<uint32_t>(a);
                }
                break;
        }
    }
    // Alpha 0 everywhere: another program's picture that carries no alpha, not an invisible one.
    if (hasAlpha && alphaSeen == 0 && !alphaIsReal) {
        // Needs a second pass because the answer is known only after the last row. Only the alpha
        // byte changes, and the colours stay as read.
        for (int y = 0; y < h; ++y) {
            TBpp32* dst = img->PixelAddressNC(0, y);
            for (int x = 0; x < w; ++x) dst[x].c |= 0xFF000000u;
        }
    }
}

// The bytes are not copied, so the caller's block must outlive the Blt calls.
CDIB::CDIB(const void* dib, size_t size) { SetPackedDib(static_cast<const uint8_t*>(dib), size); }

// file_ supplies the bytes that pixels points into, so it has to stay loaded for as long as the
// bitmap is drawn.
CHBitmap::CHBitmap(const std::u16string& path) {
    if (!file_.Open(path)) {
        error_ = "The bitmap file cannot be read.";
        return;
    }
    Load();
}

CHBitmap::CHBitmap(const void* file, size_t size) {
    if (!file_.OpenMem(file, size)) {
        error_ = "Out of memory.";
        return;
    }
    Load();
}

void CHBitmap::Load() {
    const uint8_t* data = file_.Data();
    const size_t size = static_cast<size_t>(file_.Size());
    // The length is tested first, so the signature and the offset field at bytes 10 to 13 can be
    // read.
    if (size < kFileHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        error_ = "This is not a bitmap file.";
        return;
    }
    // The file header's offset of the rows, counted from the file's start; 0 means right after the
    // palette, and an offset before the DIB is refused by SetPackedDib.
    const uint32_t offBits = DibGet32(data + 10);
    // An offset of 54 becomes 40, the end of a 40-byte header without palette. An offset below 14
    // becomes 1, which lies inside any header and is therefore refused.
    const size_t bitsOffset = offBits == 0 ? 0 : offBits < kFileHeaderBytes ? 1 : offBits - kFileHeaderBytes;
    SetPackedDib(data + kFileHeaderBytes, size - kFileHeaderBytes, bitsOffset);
}

}  // namespace vuvo
