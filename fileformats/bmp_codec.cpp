// The simple bitmap readers (1, 8 and 24 bits, uncompressed) and the three writers.
#include "fileformats/bmp_codec.h"

#include <cstring>
#include <vector>

#include "core/bridge/dib.h"
#include "core/files/file_seek.h"
#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "fileformats/bmp_header.h"
#include "fileformats/row_sink.h"
#include "fileformats/save_file.h"

namespace vuvo {

namespace {

// Holds the reason for the last failed read, one string per thread, so readers on different
// threads don't overwrite each other's text. OpenSimple empties it when a read starts, which is
// why it is empty after a success.
thread_local std::string gBitmapError;

bool BmpFail(const char* message) {
    gBitmapError = message;
    return false;
}

// Stores the low 16 bits, low byte first, whatever the machine's own byte order. Higher bits are
// dropped, and Put32 counts on that when it passes its whole value: 0x12345678 ends up as 78 56 34
// 12.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// An index past the palette takes entry 0, so a pixel value of 200 in a file with 16 entries gets
// the first colour instead of an unset slot.
TBpp32 PaletteColour(const TBmpHeader& h, int index) {
    const uint8_t* e = h.palette[index < h.paletteCount ? index : 0];
    return MakeBpp32(255, e[2], e[1], e[0]);
}

// Opens and checks a simple bitmap of the given depth.
bool OpenSimple(CFileSeek& file, const std::u16string& path, int bits, TBmpHeader* h) {
    gBitmapError.clear();
    if (!file.OpenRead(path)) return BmpFail("The file cannot be opened.");
    TBmpStage stage;
    if (!ReadBmpHeader(file, h, &stage, &gBitmapError)) return false;
    // ReadBmpHeader also accepts 12-byte core headers, run-length coding and bit fields, none of
    // which the converters below handle. The 54 is the 14-byte file header plus the 40-byte
    // information header.
    if (h->fileSize < 54 || h->info.biSize < kDibInfoHeaderBytes || h->info.biCompression != kBiRgb)
        return BmpFail("Only uncompressed bitmaps with an information header are read here.");
    if (h->info.biBitCount != bits) return BmpFail("The bitmap has another bit count.");
    return true;
}

// Reads every row through convert(fileRow, sinkRow).
template <class P, class Convert>
bool ReadRows(CFileSeek& file, const TBmpHeader& h, CRowSink<P>& sink, int* dpi, Convert convert) {
    // The sink must know its size before a row is asked of it. From there each picture row goes
    // through Row, convert and PutRow, top to bottom, while CBmpRowReader hides the order in the
    // file. A read that fails halfway has already put the rows before that point.
    if (!sink.SetSize(h.width, h.height)) return BmpFail("Out of memory.");
    CBmpRowReader rows(file, h);
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* src = rows.Row(y);
        if (src == nullptr) return BmpFail("The bitmap's rows cannot be read.");
        convert(src, sink.Row(y));
        sink.PutRow(y);
    }
    // Written after the last row, so a failed read leaves the caller's value as it was.
    if (dpi) *dpi = h.dpi;
    return true;
}

template <class P>
bool Read24(CRowSink<TBpp32>& sink, const std::u16string& path, int* dpi) {
    CFileSeek file;
    TBmpHeader h;
    if (!OpenSimple(file, path, 24, &h)) return false;
    const int w = h.width;
    return ReadRows(file, h, sink, dpi, [w](const uint8_t* s, TBpp32* d) {
        // The file stores blue, green, red, so the red byte is s[2]. Stopping after w pixels
        // leaves the row's padding bytes unread.
        for (int x = 0; x < w; ++x, s += 3) d[x] = MakeBpp32(255, s[2], s[1], s[0]);
    });
}

bool Read8Color(CRowSink<TBpp32>& sink, const std::u16string& path, int* dpi) {
    CFileSeek file;
    TBmpHeader h;
    if (!OpenSimple(file, path, 8, &h)) return false;
    TBpp32 colour[256];
    for (int k = 0; k < 256; ++k) colour[k] = PaletteColour(h, k);
    const int w = h.width;
    return ReadRows(file, h, sink, dpi, [&colour, w](const uint8_t* s, TBpp32* d) {
        for (int x = 0; x < w; ++x) d[x] = colour[s[x]];
    });
}

bool Read8(CRowSink<TBpp8>& sink, const std::u16string& path, int* dpi) {
    CFileSeek file;
    TBmpHeader h;
    if (!OpenSimple(file, path, 8, &h)) return false;
    uint8_t density[256];
    // Density runs against brightness: a palette colour of luminance 200 gives 255 - 200 = 55.
    // Working it out per palette entry leaves one lookup per pixel.
    for (int k = 0; k < 256; ++k) density[k] = static_cast<uint8_t>(255 - ARGB2Y(PaletteColour(h, k)));
    const int w = h.width;
    return ReadRows(file, h, sink, dpi, [&density, w](const uint8_t* s, TBpp8* d) {
        for (int x = 0; x < w; ++x) d[x].c = density[s[x]];
    });
}

bool Read1(CRowSink<TBpp1>& sink, const std::u16string& path, int* dpi) {
    CFileSeek file;
    TBmpHeader h;
    if (!OpenSimple(file, path, 1, &h)) return false;
    // Ink is the darker of the two colours; on a tie index 0 counts as the darker.
    const bool inkIsZero = ARGB2Y(PaletteColour(h, 0)) <= ARGB2Y(PaletteColour(h, 1));
    const bool oneColour = h.paletteCount < 2;  // index 1 reads as entry 0: every pixel is ink
    const DibByteTable table = MakeDibByteTable(inkIsZero);
    const int bytes = (h.width + 7) / 8;
    return ReadRows(file, h, sink, dpi, [&table, bytes, oneColour](const uint8_t* s, TBpp1* d) {
        auto* out = reinterpret_cast<uint8_t*>(d);
        // With one entry both lookups above return the same colour, so the tie makes index 0 ink
        // and the table would treat index 1 as paper. Filling the row with set bits makes both
        // values ink.
        if (oneColour) {
            std::memset(out, 0xFF, static_cast<size_t>(bytes));
            return;
        }
        for (int i = 0; i < bytes; ++i) out[i] = table.b[s[i]];
    });
}

// ---- Writing ----

// The file and information headers of a bitmap this program writes.
void MakeHeaders(uint8_t* out, int width, int height, int bits, int paletteEntries, int dpi) {
    const uint32_t rowBytes = static_cast<uint32_t>(DibRowBytes(width, bits));
    // Pixels start right after the palette: at 54 with no palette, 14 + 40 + 8 = 62 with two
    // entries and 14 + 40 + 1024 = 1078 with 256.
    const uint32_t offset = 14 + kDibInfoHeaderBytes + 4u * static_cast<uint32_t>(paletteEntries);
    // The largest size WriteBitmap lets through still fits 32 bits: at 24 bits, 98280 bytes a row
    // times 32760 rows is 3219652800.
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, offset + imageBytes);
    Put32(out + 6, 0);
    Put32(out + 10, offset);
    TBitmapInfoHeader info;
    info.biWidth = width;
    // A positive height declares the rows bottom-up, which has to match the order in which
    // WriteBitmap writes them.
    info.biHeight = height;
    info.biBitCount = static_cast<uint16_t>(bits);
    info.biSizeImage = imageBytes;
    info.biXPelsPerMeter = info.biYPelsPerMeter = dpi2PPM(dpi);
    info.biClrUsed = info.biClrImportant = static_cast<uint32_t>(paletteEntries);
    WriteBitmapInfoHeader(out + 14, info);
}

template <class P, class Convert>
bool WriteBitmap(CRowSource<P>& source, const std::u16string& path, int dpi, int bits, TDibPalette palette,
                 TProgressCallback callback, Convert convert) {
    const int w = source.Width(), h = source.Height();
    if (w < 1 || w > kDibMaxSide || h < 1 || h > kDibMaxSide) return false;
    const int entries = palette == TDibPalette::GreyRamp ? 256 : palette == TDibPalette::BlackWhite ? 2 : 0;
    std::vector<uint8_t> head(14 + kDibInfoHeaderBytes + 4 * entries);
    MakeHeaders(head.data(), w, h, bits, entries, dpi);
    for (int k = 0; k < entries; ++k) {
        const uint8_t grey = palette == TDibPalette::GreyRamp ? static_cast<uint8_t>(k) : k == 0 ? 0 : 255;
        uint8_t* e = head.data() + 14 + kDibInfoHeaderBytes + 4 * k;
        e[0] = e[1] = e[2] = grey;
    }
    CSaveFile save(path);
    if (!save.OpenStream()) return false;
    CFileSeek& out = save.Stream();
    bool ok = out.Write(head.data(), static_cast<int>(head.size()));
    const int64_t rowBytes = DibRowBytes(w, bits);
    // One buffer serves all rows. The 24- and 8-bit converters write just the pixel bytes, so the
    // padding keeps its initial zeros: 5 pixels at 8 bits are 5 bytes plus 3 zeros.
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
    for (int i = 0; i < h && ok; ++i) {
        const int y = h - 1 - i;  // bottom row first
        convert(source.Row(y), row.data(), w);
        ok = out.Write(row.data(), static_cast<int>(rowBytes));
        CallbackStep(callback, i + 1, h);
    }
    // Reached after a failed write too, with ok false, so that Commit learns of it and settles the
    // outcome.
    return save.Commit(ok);
}

bool Write24(CRowSource<TBpp32>& source, const std::u16string& path, int dpi, TProgressCallback callback) {
    return WriteBitmap(source, path, dpi, 24, TDibPalette::None, callback,
                       [](const TBpp32* s, uint8_t* d, int w) {
                           for (int x = 0; x < w; ++x, d += 3) OverWhite(s[x], d);
                       });
}

// Full density 255 becomes index 0, which the grey ramp shows as black, and density 0 becomes
// index 255, white.
bool Write8(CRowSource<TBpp8>& source, const std::u16string& path, int dpi, TProgressCallback callback) {
    return WriteBitmap(source, path, dpi, 8, TDibPalette::GreyRamp, callback, [](const TBpp8* s, uint8_t* d, int w) {
        for (int x = 0; x < w; ++x) d[x] = static_cast<uint8_t>(255 - s[x].c);
    });
}

bool Write1(CRowSource<TBpp1>& source, const std::u16string& path, int dpi, TProgressCallback callback) {
    return WriteBitmap(source, path, dpi, 1, TDibPalette::BlackWhite, callback, [](const TBpp1* s, uint8_t* d, int w) {
        DibPutRow1(d, reinterpret_cast<const uint8_t*>(s), w);
        // The bits past the width stay 0.
        if (const int rest = w % 8) d[w / 8] &= static_cast<uint8_t>(0xFF00 >> rest);
    });
}

}  // namespace

const std::string& BitmapError() { return gBitmapError; }
std::string& BitmapErrorSlot() { return gBitmapError; }

bool CheckBitmapHeader(const std::u16string& path, int* bitCount, bool* compressed, bool* coloured) {
    if (coloured) *coloured = false;
    CFileSeek file;
    TBmpHeader h;
    TBmpStage stage = TBmpStage::Nothing;
    if (!file.OpenRead(path)) return BmpFail("The file cannot be opened.");
    const bool read = ReadBmpHeader(file, &h, &stage, &gBitmapError);
    // Nothing means the information header wasn't parsed, so h.info has no file values to report;
    // *bitCount and *compressed stay untouched.
    if (stage == TBmpStage::Nothing) return false;
    // From here the depth and compression are known even if a later check failed, so a caller can
    // tell an unsupported bitmap from something that isn't one.
    if (bitCount) *bitCount = h.info.biBitCount;
    if (compressed) *compressed = h.info.biCompression != kBiRgb;
    if (!read) return false;
    if (coloured && h.info.biBitCount == 8) {
        for (int k = 0; k < h.paletteCount && !*coloured; ++k)
            *coloured = h.palette[k][1] != h.palette[k][2] || h.palette[k][1] != h.palette[k][0];
    }
    const int bits = h.info.biBitCount;
    // The same conditions as in OpenSimple, with the three depths taken together, so true means
    // that one of the OpenBitmap readers accepts the headers.
    return h.fileSize >= 54 && h.info.biSize >= kDibInfoHeaderBytes && h.info.biCompression == kBiRgb &&
           (bits == 1 || bits == 8 || bits == 24);
}

// The overloads for tiled and plain images differ in the sink they wrap round the image; Read24
// sees just a CRowSink. The callback goes to the sink, since ReadRows itself reports no progress.
bool OpenBitmap24(CImageTile32& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CTile32Sink sink(image, callback);
    return Read24<TBpp32>(sink, path, dpi);
}
bool OpenBitmap24(CImage32& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CImage32Sink sink(image, callback);
    return Read24<TBpp32>(sink, path, dpi);
}
bool OpenBitmap8Color(CImageTile32& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CTile32Sink sink(image, callback);
    return Read8Color(sink, path, dpi);
}
bool OpenBitmap8Color(CImage32& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CImage32Sink sink(image, callback);
    return Read8Color(sink, path, dpi);
}
bool OpenBitmap8(CImageTile8& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CTile8Sink sink(image, callback);
    return Read8(sink, path, dpi);
}
bool OpenBitmap8(CImage8& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CImage8Sink sink(image, callback);
    return Read8(sink, path, dpi);
}
bool OpenBitmap1(CImageTile1& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CTile1Sink sink(image, callback);
    return Read1(sink, path, dpi);
}
bool OpenBitmap1(CImage1& image, const std::u16string& path, int* dpi, TProgressCallback callback) {
    CImage1Sink sink(image, callback);
    return Read1(sink, path, dpi);
}

// Saving mirrors the readers with row sources, but here the callback is passed on to WriteBitmap,
// which counts the rows as it writes them.
bool SaveBitmap24(const CImageTile32& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CTile32Source source(image);
    return Write24(source, path, dpi, callback);
}
bool SaveBitmap24(const CImage32& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CImage32Source source(image);
    return Write24(source, path, dpi, callback);
}
bool SaveBitmap8(const CImageTile8& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CTile8Source source(image);
    return Write8(source, path, dpi, callback);
}
bool SaveBitmap8(const CImage8& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CImage8Source source(image);
    return Write8(source, path, dpi, callback);
}
bool SaveBitmap1(const CImageTile1& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CTile1Source source(image);
    return Write1(source, path, dpi, callback);
}
bool SaveBitmap1(const CImage1& image, const std::u16string& path, int dpi, TProgressCallback callback) {
    CImage1Source source(image);
    return Write1(source, path, dpi, callback);
}

}  // namespace vuvo
