// libpng behind the PNG reader; the writers encode through png_encode.h. libpng reports errors by longjmp:
// every function that calls setjmp keeps no object with a destructor in its own frame; the owners live in
// the caller's frame.
#include "fileformats/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bridge/dib.h"
#include "core/files/file_seek.h"
#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "fileformats/png_encode.h"
#include "fileformats/row_sink.h"
#include "fileformats/save_file.h"

namespace vuvo {

namespace {

// Reads PNG files through libpng into row sinks and writes images as PNG through EncodePng.
// OpenFile keeps the path and the header facts; each DecodePng call then opens the file afresh,
// reads the header again, checks the size and lets ReadRows fill the sink. A libpng error stores
// its message in OnError and jumps back to the setjmp of ReadHeader or ReadRows, which return
// false. The writers share SaveRows and differ in the PNG type and the row converter. Grey
// pictures are held as density, so their samples are inverted in both directions.
constexpr uint32_t kMaxSide = 32760;

// The message is copied before the jump because libpng may have built it in a stack buffer that
// the jump discards. This function must not return: libpng does not expect to go on after an
// error.
void OnError(png_structp png, png_const_charp message) {
    if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = message;
    png_longjmp(png, 1);
}
// Without a handler of its own, libpng would print warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// libpng has no way to accept a partial read, so a short one has to end in png_error, which does
// not return.
void OnRead(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<CFileSeek*>(png_get_io_ptr(png));
    // libpng asks for small pieces; a length past int would be a broken request anyway.
    if (length > 0x7FFFFFFF || !file->Read(data, static_cast<int>(length))) png_error(png, "The file is cut short.");
}


// The owner of a read struct and its file.
struct PngReader {
    // Members are destroyed after the destructor body, so the read struct is gone before the file
    // it reads from.
    CFileSeek file;
    std::string* error = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        // info is null when only the second of the two creations failed; libpng then gets no info
        // pointer to free.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// Opens the file and makes the read struct with this program's limits.
bool Start(PngReader& r, const std::u16string& path, std::string* error) {
    // libpng keeps this pointer as its error target, so the string must outlive the reader.
    r.error = error;
    if (!r.file.OpenRead(path)) {
        *error = "The file cannot be opened.";
        return false;
    }
    png_byte signature[8];
    if (!r.file.Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0) {
        *error = "This is not a PNG file.";
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnError, OnWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    // One check covers both creations, since info stays null if png does. The reader's destructor
    // frees whatever was made.
    if (!r.info) {
        *error = "Out of memory.";
        return false;
    }
    png_set_read_fn(r.png, &r.file, OnRead);
    // The eight signature bytes have already been read above; libpng must not look for them again.
    png_set_sig_bytes(r.png, 8);
    // A larger side makes png_read_info fail, before memory for the rows is asked for.
    png_set_user_limits(r.png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(r.png, 1000);
    // 16 << 20 is 16777216 bytes, the most that libpng may allocate for one chunk. The line above
    // limits how many chunks it may cache.
    png_set_chunk_malloc_max(r.png, 16 << 20);
    // A checksum error in a critical or an ancillary chunk ends the reading.
    png_set_crc_action(r.png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Only the header, palette, transparency, resolution and image data are used. Every other chunk is
    // skipped through a small buffer: libpng would otherwise read a text chunk whole, however long it says
    // it is, and report a failed over-long one only as a warning.
    static const png_byte kUnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0sCAL\0"
                                            "sBIT\0sPLT\0sRGB\0tEXt\0tIME\0zTXt\0";
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // Each name takes four letters and a zero. The literal has 81 bytes with its closing zero, so
    // (81 - 1) / 5 = 16 names; a new name needs its own zero, or the count goes wrong. The call
    // before this one sets the rule for chunks libpng does not know, this one for the known ones
    // listed.
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, (sizeof kUnusedChunks - 1) / 5);
    return true;
}

// png_read_info and the header fields. No destructor-owning object lives here.
bool ReadHeader(PngReader& r, int* colorType, int* bitDepth, int* w, int* h, bool* interlaced,
                bool* trns, int* dpi) {
    // An error in a libpng call below lands here a second time and gives false. The results are
    // written through pointers into the caller's frame, so the jump does not touch them.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_info(r.png, r.info);
    *w = static_cast<int>(png_get_image_width(r.png, r.info));
    *h = static_cast<int>(png_get_image_height(r.png, r.info));
    *colorType = png_get_color_type(r.png, r.info);
    *bitDepth = png_get_bit_depth(r.png, r.info);
    *interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    *trns = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    png_uint_32 xppm = 0, yppm = 0;
    int unit = 0;
    *dpi = 600;
    // Only the horizontal value is used, and only when it is given per metre; a bare aspect ratio
    // leaves 600. The upper bound keeps the cast within int. A value of 11811 per metre is about
    // 300 dpi.
    if (png_get_pHYs(r.png, r.info, &xppm, &yppm, &unit) && unit == PNG_RESOLUTION_METER && xppm > 0 &&
        xppm <= 0x7FFFFFFF) {
        const int d = PPM2dpi(static_cast<int>(xppm));
        if (d > 0) *dpi = d;
    }
    // When this check fails, libpng has reported nothing and the error text is empty, so the
    // callers put in their own message.
    return *w >= 1 && *h >= 1 && *w <= static_cast<int>(kMaxSide) && *h <= static_cast<int>(kMaxSide);
}

// Sets the transforms and reads every row into the sink. `interlacedRows` is a whole-picture buffer for
// an interlaced file (null otherwise).
template <class P>
bool ReadRows(PngReader& r, CRowSink<P>* sink, bool grey, bool interlaced, png_bytep interlacedRows, png_bytep line,
              size_t rowBytes) {
    // A setjmp of its own is needed: ReadHeader has returned, and a jump into its finished frame
    // would be undefined.
    if (setjmp(png_jmpbuf(r.png))) return false;
    const int colorType = png_get_color_type(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    if (depth == 16) png_set_scale_16(r.png);
    // Samples are stretched to the full range, so a 1-bit value of 1 becomes 255.
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    // In colour, each kind of file ends up as blue, green, red, alpha. A grey sample of 0x80
    // becomes 80 80 80 FF. The filler goes only to pixels that still have no alpha after the
    // transparency step.
    if (!grey) {
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
        if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
        png_set_bgr(r.png);
        png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    }
    // This must come before png_read_update_info, which fixes the transforms. The result is 7 for
    // an interlaced file and 1 otherwise.
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // Decode sized the buffers from rowBytes; a longer row from libpng would run past their end.
    if (png_get_rowbytes(r.png, r.info) != rowBytes) png_error(r.png, "Unexpected row layout.");
    const int h = sink->Height();
    if (!interlaced && line != nullptr) {
        // A band at a time straight into the tiles: each row is inflated into one line, still in the cache
        // when its pieces are copied into place (the row calls come in order, the first of each at x0 = 0).
        const auto convert = [&](int, int x0, int n, uint8_t* dst) {
            if (x0 == 0) png_read_row(r.png, line, nullptr);
            std::memcpy(dst, line + static_cast<size_t>(x0) * sizeof(P), static_cast<size_t>(n) * sizeof(P));
        };
        // The last band may be shorter: with tiles of 128, a height of 300 gives bands of 128, 128
        // and 44 rows.
        for (int first = 0; first < h; first += CImageTile32::kTileSize)
            sink->PutRows(first, std::min(CImageTile32::kTileSize, h - first), CRowConvert(convert));
    } else if (!interlaced) {
        for (int y = 0; y < h; ++y) {
            png_read_row(r.png, reinterpret_cast<png_bytep>(sink->Row(y)), nullptr);
            if (grey) {
                auto* row = reinterpret_cast<uint8_t*>(sink->Row(y));
                // White is 255 in the file and 0 as density.
                for (size_t x = 0; x < rowBytes; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
            }
            sink->PutRow(y);
        }
    } else {
        // The buffer keeps its content between passes because each pass adds just its own pixels
        // to the rows. No row is complete until the last pass, so the sink is fed afterwards.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y) png_read_row(r.png, interlacedRows + static_cast<size_t>(y) * rowBytes, nullptr);
        for (int y = 0; y < h; ++y) {
            const png_bytep src = interlacedRows + static_cast<size_t>(y) * rowBytes;
            auto* row = reinterpret_cast<uint8_t*>(sink->Row(y));
            if (grey)
                for (size_t x = 0; x < rowBytes; ++x) row[x] = static_cast<uint8_t>(255 - src[x]);
            else
                std::memcpy(row, src, rowBytes);
            sink->PutRow(y);
        }
    }
    // Reads on to the end chunk, so damage behind the pixel data also makes the decoding fail.
    png_read_end(r.png, nullptr);
    return true;
}

// Does the checks in order of cost: header, colour type, plausible size, and then the memory. The
// reader and the buffers live in this frame, outside the functions that libpng jumps back into, so
// their destructors run on each return.
template <class P>
bool Decode(CPngDecoder& decoder, CRowSink<P>& sink, bool grey, std::string* error) {
    PngReader r;
    if (!Start(r, decoder.Path(), error)) return false;
    int colorType, depth, w, h, dpi;
    bool interlaced, trns;
    if (!ReadHeader(r, &colorType, &depth, &w, &h, &interlaced, &trns, &dpi)) {
        if (error->empty()) *error = "The PNG header is not readable.";
        return false;
    }
    // Palette and grey-alpha files are refused here too, even when all their colours are grey.
    if (grey && colorType != PNG_COLOR_TYPE_GRAY) {
        *error = "Only grey PNG files are read as density.";
        return false;
    }
    // The filtered rows the file must inflate to; a few bytes of data cannot stand for a huge picture.
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    // Bits are rounded up to whole bytes, plus one filter byte per row. A 1-bit row of 10 pixels
    // takes (10 + 7) / 8 + 1 = 3 bytes, an 8-bit RGB row of 100 takes 301. The largest pictures
    // pass 32 bits in the product with h, hence uint64_t.
    const uint64_t stored = (uint64_t(w) * uint64_t(channels) * uint64_t(depth) + 7) / 8 + 1;
    if (!WithinExpansion(stored * uint64_t(h), r.file.FileSize(), kDeflateExpansion)) {
        *error = "The picture is larger than the file's data can hold.";
        return false;
    }
    if (!sink.SetSize(w, h)) {
        *error = "Out of memory.";
        return false;
    }
    // The size of a row after the transforms, not as stored in the file.
    const size_t rowBytes = static_cast<size_t>(w) * (grey ? 1 : 4);
    std::vector<png_byte> whole, line;
    // Colour bands (128 rows of 4-byte pixels) outgrow the cache, density bands do not: only colour rows go
    // straight into the tiles.
    if (!interlaced && !grey && sink.TakesBands()) line.resize(rowBytes);
    if (interlaced) {
        // An interlaced picture needs a full second copy in memory, so it has a limit of its own.
        if (!WithinDecodeLimit(w, h)) {
            *error = "The interlaced picture is too large.";
            return false;
        }
        try {
            whole.resize(rowBytes * static_cast<size_t>(h));
        } catch (...) {
            *error = "Out of memory.";
            return false;
        }
    }
    // An empty line buffer is passed as null, which makes ReadRows go row by row through the sink.
    if (!ReadRows(r, &sink, grey, interlaced, whole.data(), line.empty() ? nullptr : line.data(), rowBytes)) {
        if (error->empty()) *error = "The PNG file is damaged.";
        return false;
    }
    return true;
}

// The outcome is stored in the decoder: a success clears an older message. Since Decode starts
// from the path again, one decoder can decode more than once.
template <class P>
bool PngDecodeInto(CPngDecoder& decoder, CRowSink<P>& sink, bool grey) {
    std::string error;
    const bool ok = Decode(decoder, sink, grey, &error);
    decoder.SetError(ok ? std::string() : error);
    return ok;
}

// ---- Writing ----

// Rows of an image converted by convert(source row, out) into the file's bytes: each range of rows reads
// through a source of its own, since the encoder converts ranges on several threads.
template <class Source, class Image, class Convert>
bool SaveRows(const std::u16string& path, const Image& image, int colourType, int bitDepth,
              TProgressCallback callback, Convert convert) {
    // Used for the size alone; the rows are read through the sources made below.
    Source probe(image);
    const int width = probe.Width(), height = probe.Height();
    if (width < 1 || height < 1 || width > static_cast<int>(kMaxSide) || height > static_cast<int>(kMaxSide))
        return false;
    TPngFormat format;
    format.width = width;
    format.height = height;
    format.colourType = colourType;
    format.bitDepth = bitDepth;
    const size_t rowBytes = PngRowBytes(format);
    CSaveFile save(path);
    if (!save.OpenStream()) return false;
    const bool ok = EncodePng(
        save.Stream(), format,
        [&](int y0, int y1, uint8_t* out) {
            Source source(image);
            // out begins at row y0 of the range, so with y0 = 64, row 66 is written two rows in.
            // convert is shared between threads and must keep no state of its own.
            for (int y = y0; y < y1; ++y) convert(source.Row(y), width, out + static_cast<size_t>(y - y0) * rowBytes);
        },
        callback);
    // Commit is called after a failed encoding as well and is told the result.
    return save.Commit(ok);
}

}  // namespace

// Describes the colour type and not the stored sample size: a 16-bit grey file also counts as 8.
// The result is 0 after a header that could not be read.
int CPngDecoder::Bpp() const {
    switch (colorType_) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return hasTrns_ ? 32 : 8;
        case PNG_COLOR_TYPE_RGB: return hasTrns_ ? 32 : 24;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
        case PNG_COLOR_TYPE_RGB_ALPHA: return 32;
        default: return 0;
    }
}

// Reads the header and closes the file again on return. The reset comes first so that nothing of
// an earlier file remains after a failure.
bool CPngDecoder::OpenFile(const std::u16string& path) {
    *this = CPngDecoder{};
    path_ = path;
    PngReader r;
    if (!Start(r, path, &error_)) return false;
    if (!ReadHeader(r, &colorType_, &bitDepth_, &width_, &height_, &interlaced_, &hasTrns_, &dpi_)) {
        if (error_.empty()) error_ = "The PNG header is not readable.";
        // ReadHeader may have stored a colour type before it failed; -1 makes Bpp return 0.
        colorType_ = -1;
        return false;
    }
    return true;
}

// Reads density from plain grey files. A Bpp of 8 does not ensure success, since a palette file
// also reports 8 and is refused in Decode.
bool DecodePng8(CPngDecoder& decoder, CImageTile8& image, TProgressCallback callback) {
    CTile8Sink sink(image, callback);
    return PngDecodeInto(decoder, sink, true);
}
bool DecodePng8(CPngDecoder& decoder, CImage8& image, TProgressCallback callback) {
    CImage8Sink sink(image, callback);
    return PngDecodeInto(decoder, sink, true);
}
// Takes any PNG colour type, since ReadRows brings them all to four bytes per pixel.
bool DecodePng32(CPngDecoder& decoder, CImageTile32& image, TProgressCallback callback) {
    CTile32Sink sink(image, callback);
    return PngDecodeInto(decoder, sink, false);
}
bool DecodePng32(CPngDecoder& decoder, CImage32& image, TProgressCallback callback) {
    CImage32Sink sink(image, callback);
    return PngDecodeInto(decoder, sink, false);
}
// For callers with a sink of their own, which receives the rows without an image object of this
// program.
bool DecodePng32(CPngDecoder& decoder, CRowSink<TBpp32>& sink) { return PngDecodeInto(decoder, sink, false); }

namespace {

// Colour type 6 is RGB with alpha. The pixel holds alpha in its top byte and then red, green and
// blue: 0xFF102030 is written as 10 20 30 FF.
template <class Source, class Image>
bool Save32(const std::u16string& path, const Image& image, TProgressCallback callback) {
    return SaveRows<Source>(path, image, 6, 8, callback, [](const TBpp32* s, int w, uint8_t* out) {
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t c = s[x].c;
            out[0] = static_cast<uint8_t>(c >> 16);
            out[1] = static_cast<uint8_t>(c >> 8);
            out[2] = static_cast<uint8_t>(c);
            out[3] = static_cast<uint8_t>(c >> 24);
        }
    });
}
// Colour type 2 has no alpha, so each pixel is first laid over white. OverWhite gives blue first
// and PNG wants red first, hence the swapped indexes.
template <class Source, class Image>
bool Save24(const std::u16string& path, const Image& image, TProgressCallback callback) {
    return SaveRows<Source>(path, image, 2, 8, callback, [](const TBpp32* s, int w, uint8_t* out) {
        uint8_t bgr[3];
        for (int x = 0; x < w; ++x, out += 3) {
            OverWhite(s[x], bgr);
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    });
}
// Density 0 is written as 255, white. This is the inverse of the grey path in ReadRows, so values
// survive a save and a load.
template <class Source, class Image>
bool Save8(const std::u16string& path, const Image& image, TProgressCallback callback) {
    return SaveRows<Source>(path, image, 0, 8, callback, [](const TBpp8* s, int w, uint8_t* out) {
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(255 - s[x].c);
    });
}
template <class Source, class Image>
bool Save1(const std::u16string& path, const Image& image, TProgressCallback callback) {
    return SaveRows<Source>(path, image, 0, 1, callback, [](const TBpp1* s, int w, uint8_t* out) {
        DibPutRow1(out, reinterpret_cast<const uint8_t*>(s), w);
        // Clears the unused bits of the last byte. For w = 10, rest is 2 and 0xFF00 >> 2 ends in
        // 0xC0, which keeps the top two bits of out[1]. When w is a multiple of 8 there is no
        // partial byte, and out[w / 8] would lie past the row.
        if (const int rest = w % 8) out[w / 8] &= static_cast<uint8_t>(0xFF00 >> rest);
    });
}

}  // namespace

// The source class has to be named because it cannot be deduced from the arguments; it must fit
// the way the image stores its rows.
bool SavePng32(const std::u16string& path, const CImageTile32& image, TProgressCallback callback) {
    return Save32<CTile32Source>(path, image, callback);
}
bool SavePng32(const std::u16string& path, const CImage32& image, TProgressCallback callback) {
    return Save32<CImage32Source>(path, image, callback);
}
bool SavePng24(const std::u16string& path, const CImageTile32& image, TProgressCallback callback) {
    return Save24<CTile32Source>(path, image, callback);
}
bool SavePng24(const std::u16string& path, const CImage32& image, TProgressCallback callback) {
    return Save24<CImage32Source>(path, image, callback);
}
bool SavePng8(const std::u16string& path, const CImageTile8& image, TProgressCallback callback) {
    return Save8<CTile8Source>(path, image, callback);
}
bool SavePng8(const std::u16string& path, const CImage8& image, TProgressCallback callback) {
    return Save8<CImage8Source>(path, image, callback);
}
// A file written here can be read back with DecodePng8, which widens each bit to a density of 0 or
// 255.
bool SavePng1(const std::u16string& path, const CImageTile1& image, TProgressCallback callback) {
    return Save1<CTile1Source>(path, image, callback);
}
bool SavePng1(const std::u16string& path, const CImage1& image, TProgressCallback callback) {
    return Save1<CImage1Source>(path, image, callback);
}

}  // namespace vuvo
