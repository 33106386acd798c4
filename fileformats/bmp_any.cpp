// The general bitmap decoder behind LoadImageAuto: every common depth, bit fields and RLE, into a plain
// 32-bit image.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/bridge/dib_memory_image.h"
#include "core/files/file_seek.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/bmp_header.h"
#include "fileformats/row_sink.h"
#include "fileformats/save_file.h"

namespace vuvo {

namespace {

// The largest RLE stream read (a 32760 x 32760 picture in absolute runs needs about 1.1 GB).
constexpr uint64_t kMaxRleBytes = uint64_t{1} << 31;
// Pixels one RLE byte may stand for: a run gives at most 255 pixels for 2 bytes, and a line needs its end
// mark. Skips (delta, an early end) can go further, but no common writer leaves most of a picture unset.
constexpr uint64_t kRlePixelsPerByte = 256;

bool BmpAnyFail(const char* message) {
    BitmapErrorSlot() = message;
    return false;
}

// One stored row of a 16-, 24- or 32-bit bitmap described for CMemoryImage's conversions.
class CDibRow : public CMemoryImage {
public:
    explicit CDibRow(const TBmpHeader& h) {
        width = h.width;
        height = 1;
        bitsPerPixel = h.info.biBitCount;
        bitfields = h.bitfields;
        masks = h.masks;
        is565 = h.bitfields && h.masks.green == 0x07E0;
        rowBytes = static_cast<int>(h.rowBytes);
        topDown = true;
        // Alpha 0 everywhere is judged over the whole picture, not row by row.
        alphaIsReal = true;
        // A 32-bit bit-field header too short for an alpha mask: the byte the colour masks leave free.
        const uint32_t unused = ~(masks.red | masks.green | masks.blue);
        if (bitfields && bitsPerPixel == 32 && h.info.biSize < 56 && masks.alpha == 0 &&
            (unused == 0xFF000000u || unused == 0xFFu || unused == 0xFF00u || unused == 0xFF0000u))
            masks.alpha = unused;
    }
    void Convert(const uint8_t* row, CImage32& line) {
        pixels = row;
        Blt(&line);
    }
};

bool ReadPaletted(CFileSeek& file, const TBmpHeader& h, CImage32& image) {
    TBpp32 colour[256];
    for (int k = 0; k < 256; ++k) {
        const uint8_t* e = h.palette[k < h.paletteCount ? k : 0];
        colour[k] = MakeBpp32(255, e[2], e[1], e[0]);
    }
    const int bits = h.info.biBitCount;
    CBmpRowReader rows(file, h);
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* s = rows.Row(y);
        if (s == nullptr) return false;
        TBpp32* d = image.PixelAddressNC(0, y);
        for (int x = 0; x < h.width; ++x) {
            int index;
            if (bits == 8)
                index = s[x];
            else if (bits == 4)
                index = (s[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
            else
                index = (s[x / 8] >> (7 - x % 8)) & 1;
            d[x] = colour[index];
        }
    }
    return true;
}

bool ReadDirect(CFileSeek& file, const TBmpHeader& h, CImage32& image) {
    CDibRow converter(h);
    CImage32 line;
    if (!line.Resize(h.width, 1)) return false;
    CBmpRowReader rows(file, h);
    uint32_t alphaSeen = 0;
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* s = rows.Row(y);
        if (s == nullptr) return false;
        converter.Convert(s, line);
        TBpp32* d = image.PixelAddressNC(0, y);
        std::memcpy(d, line.PixelAddressNC(0, 0), sizeof(TBpp32) * static_cast<size_t>(h.width));
        for (int x = 0; x < h.width; ++x) alphaSeen |= d[x].c;
    }
    // A 32-bit picture whose alpha is 0 everywhere carries no alpha at all.
    if (h.info.biBitCount == 32 && (alphaSeen >> 24) == 0) {
        for (int y = 0; y < h.height; ++y) {
            TBpp32* d = image.PixelAddressNC(0, y);
            for (int x = 0; x < h.width; ++x) d[x].c |= 0xFF000000u;
        }
    }
    return true;
}

// RLE8 and RLE4 streams, bottom row first. Unreached pixels stay transparent black; a run or an escape
// that leaves the picture ends the decoding with false.
bool ReadRle(CFileSeek& file, const TBmpHeader& h, CImage32& image) {
    const uint64_t bytes = std::min(h.fileSize - h.bitsOffset, kMaxRleBytes);
    std::vector<uint8_t> data;
    try {
        data.resize(static_cast<size_t>(bytes));
    } catch (...) {
        return false;
    }
    if (!SeekTo(file, h.bitsOffset)) return false;
    for (uint64_t done = 0; done < bytes;) {
        const int piece = static_cast<int>(std::min<uint64_t>(bytes - done, uint64_t{1} << 30));
        if (!file.Read(data.data() + done, piece)) return false;
        done += static_cast<uint64_t>(piece);
    }
    TBpp32 colour[256];
    for (int k = 0; k < 256; ++k) {
        const uint8_t* e = h.palette[k < h.paletteCount ? k : 0];
        colour[k] = MakeBpp32(255, e[2], e[1], e[0]);
    }
    image.Fill(TBpp32{0});
    const bool four = h.info.biCompression == kBiRle4;
    int64_t x = 0, row = 0;  // row 0 is the bottom
    size_t i = 0;
    auto put = [&](int index) {
        if (x >= h.width || row >= h.height) return false;
        image.PixelSetNC(static_cast<int>(x), static_cast<int>(h.height - 1 - row), colour[index]);
        ++x;
        return true;
    };
    while (i + 2 <= data.size()) {
        const int count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                if (!put(four ? (k % 2 ? value & 0x0F : value >> 4) : value)) return false;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (i + 2 > data.size()) return false;
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const size_t used = four ? (static_cast<size_t>(value) + 1) / 2 : static_cast<size_t>(value);
            if (i + used > data.size()) return false;
            for (int k = 0; k < value; ++k) {
                const int b = four ? data[i + k / 2] : data[i + k];
                if (!put(four ? (k % 2 ? b & 0x0F : b >> 4) : b)) return false;
            }
            i += (used + 1) & ~size_t{1};
        }
    }
    return false;  // the stream ended without its end-of-bitmap mark
}

}  // namespace

bool OpenBitmapAny(CImage32& image, const std::u16string& path, int* dpi, int* sourceBits) {
    BitmapErrorSlot().clear();
    CFileSeek file;
    if (!file.OpenRead(path)) return BmpAnyFail("The file cannot be opened.");
    TBmpHeader h;
    TBmpStage stage;
    if (!ReadBmpHeader(file, &h, &stage, &BitmapErrorSlot())) {
        if (BitmapErrorSlot().empty()) BitmapErrorSlot() = "The bitmap header is not readable.";
        return false;
    }
    const bool rle = h.info.biCompression == kBiRle8 || h.info.biCompression == kBiRle4;
    if (rle && !WithinExpansion(uint64_t(h.width) * uint64_t(h.height), h.fileSize - h.bitsOffset, kRlePixelsPerByte))
        return BmpAnyFail("The picture is larger than the file's data can hold.");
    if (!WithinDecodeLimit(h.width, h.height) || !image.Resize(h.width, h.height) || image.width != h.width ||
        image.height != h.height)
        return BmpAnyFail("Out of memory.");
    bool ok;
    if (h.info.biCompression == kBiRle8 || h.info.biCompression == kBiRle4)
        ok = ReadRle(file, h, image);
    else if (h.info.biBitCount <= 8)
        ok = ReadPaletted(file, h, image);
    else
        ok = ReadDirect(file, h, image);
    if (!ok) return BmpAnyFail(rle ? "The compressed pixel data is damaged." : "The pixel rows are cut short.");
    if (dpi) *dpi = h.dpi;
    if (sourceBits) *sourceBits = h.info.biBitCount;
    return true;
}

}  // namespace vuvo
