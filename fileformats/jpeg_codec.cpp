// libjpeg-turbo behind the JPEG reader and writers. The library reports errors by longjmp: the functions
// that call setjmp hold no object with a destructor; the owners live in their callers' frames.
#include "fileformats/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "core/dialog/dialog.h"
#include "engine/text/engine_strings.h"
#include "fileformats/row_sink.h"
#include "fileformats/save_file.h"

namespace vuvo {

namespace {

constexpr JDIMENSION kMaxSide = 32760;
constexpr long kMaxMemory = 1L << 30;
constexpr int kMaxScans = 1000;

// Only LoadJpegStream writes it; the encoders leave it as it was.
thread_local std::string gJpegError;

// pub has to stay the first member: the callbacks get only cinfo->err, the address of pub, and
// cast it back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings = 0;
    bool endedEarly = false;
    bool outOfMemory = false;
};

// The library requires that error_exit not return, so this jumps back to the setjmp in Decode or
// Encode. The out-of-memory flag is set first because after the jump only this struct still tells
// the cause.
[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->pub.msg_code == JERR_OUT_OF_MEMORY) err->outOfMemory = true;
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings, after which the library carries on with invented data; other
// levels are trace messages and are dropped. Nothing is printed, unlike with the library's default
// handler.
void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0) {
        ++err->warnings;
        // "Premature end of data segment" too: the entropy data stopped at a marker, the rest is made up.
        if (err->pub.msg_code == JWRN_JPEG_EOF || err->pub.msg_code == JWRN_HIT_MARKER) err->endedEarly = true;
    }
}

// Each scan of a progressive file can be tiny in bytes yet cost a pass over the whole picture, so
// the count is bounded here: scan 1000 still passes, scan 1001 jumps out to Decode.
void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// jpeg_std_error fills in every handler, so the two replacements must come after it.
void InstallErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnErrorExit;
    err.pub.emit_message = OnMessage;
}

// created stays false until the library has set up cinfo, so the destructor never destroys a
// struct that was not created.
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

struct Compressor {
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~Compressor() {
        if (created) jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

// Whether a picture of w x h can be coded in `size` bytes. Huffman coding spends at least one bit on each
// 8 x 8 block of every component (its DC code); arithmetic coding can go below a bit, but not below
// about a 256th of one in practice.
bool JpegFitsData(JDIMENSION w, JDIMENSION h, bool arithmetic, int size) {
    // Sides are rounded up to whole blocks. A Huffman-coded picture of 800 x 600 has 100 * 75 =
    // 7500 blocks, which need 937 bytes; with the 64 spare ones, data under 873 bytes is refused.
    const uint64_t blocks = (uint64_t{w} + 7) / 8 * ((uint64_t{h} + 7) / 8);
    const uint64_t blocksPerByte = arithmetic ? 2048 : 8;
    return blocks / blocksPerByte <= static_cast<uint64_t>(size) + 64;
}

// The decoding itself; nothing here owns anything. *why is a fixed text.
bool Decode(Decompressor& d, CImage32* image, const unsigned char* data, int size, int* dpi, int* sourceBits,
            const char** why) {
    *why = "The JPEG data is damaged.";
    // Any library error below lands here. *why belongs to the caller, so it keeps its value across
    // the jump, and each step sets it before the calls that may fail: the text returned is that of
    // the step that was running.
    if (setjmp(d.err.jump)) {
        if (d.err.outOfMemory) *why = "Out of memory.";
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    // Creating clears cinfo except for err and makes the memory manager, so the limit and the
    // progress hook can only be set after it.
    d.cinfo.mem->max_memory_to_use = kMaxMemory;
    d.progress.progress_monitor = OnProgress;
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    *why = "This is not a JPEG file.";
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return false;
    *why = "The JPEG size is outside 1 to 32760 pixels.";
    if (d.cinfo.image_width < 1 || d.cinfo.image_height < 1 || d.cinfo.image_width > kMaxSide ||
        d.cinfo.image_height > kMaxSide)
        return false;
    *why = "The picture is larger than the file's data can hold.";
    if (!JpegFitsData(d.cinfo.image_width, d.cinfo.image_height, d.cinfo.arith_code, size)) return false;
    *why = "Out of memory.";
    // The library turns YCCK into CMYK but neither of them into RGB, so both come out as CMYK and
    // are converted below. Either choice gives four bytes a pixel, which lets rows be decoded
    // straight into the image.
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (!WithinDecodeLimit(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height)) ||
        !image->Resize(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height)) ||
        image->width != static_cast<int>(d.cinfo.image_width))
        return false;
    *why = "The JPEG data is damaged.";
    jpeg_start_decompress(&d.cinfo);
    // The library writes output_width * output_components bytes into each row, so anything but the
    // image's width and four bytes would not match the row.
    if (d.cinfo.output_width != d.cinfo.image_width || d.cinfo.output_components != 4) return false;
    const bool inverted = d.cinfo.saw_Adobe_marker;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = static_cast<int>(d.cinfo.output_scanline);
        TBpp32* row = image->PixelAddressNC(0, y);
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        if (jpeg_read_scanlines(&d.cinfo, rows, 1) != 1) return false;
        if (cmyk) {
            // The conversion is done in place: all four bytes of a pixel are read before the
            // result overwrites them.
            auto* p = reinterpret_cast<uint8_t*>(row);
            for (int x = 0; x < image->width; ++x, p += 4) {
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                // From here 255 means no ink. Without the Adobe marker a stored c = 55, k = 0
                // becomes 200 and 255, so R = 200 * 255 / 255 = 200.
                if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                row[x] = MakeBpp32(255, c * k / 255, m * k / 255, yy * k / 255);
            }
        }
        if (d.err.endedEarly) return *why = "The JPEG data ends early.", false;
    }
    // Finishing reads on to the end marker, so a stream that lacks only its tail may show it just
    // here; hence the second test of endedEarly.
    jpeg_finish_decompress(&d.cinfo);
    if (d.err.endedEarly) return *why = "The JPEG data ends early.", false;
    // The optional results are written only after full success. On failure they keep their old
    // values, while the image may already be resized and partly filled.
    if (sourceBits) *sourceBits = d.cinfo.jpeg_color_space == JCS_GRAYSCALE ? 8 : 24;
    if (dpi) {
        *dpi = 600;
        // Unit 1 is dots per inch, unit 2 dots per centimetre: 118 gives 299.72 + 0.5, cut to 300.
        // Unit 0 states only an aspect ratio, so 600 stays.
        if (d.cinfo.saw_JFIF_marker && d.cinfo.X_density > 0) {
            if (d.cinfo.density_unit == 1) *dpi = d.cinfo.X_density;
            if (d.cinfo.density_unit == 2) *dpi = static_cast<int>(d.cinfo.X_density * 2.54 + 0.5);
        }
    }
    return true;
}

bool Encode(Compressor& c, const CImage32& image, int quality) {
    if (setjmp(c.err.jump)) return false;
    jpeg_create_compress(&c.cinfo);
    c.created = true;
    // buffer is null and size 0 here, so the library allocates the output itself; the two describe
    // the complete stream only after jpeg_finish_compress.
    jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
    c.cinfo.image_width = static_cast<JDIMENSION>(image.width);
    c.cinfo.image_height = static_cast<JDIMENSION>(image.height);
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_EXT_BGRA;
    // The defaults depend on in_color_space, which must be set before, and they reset the quality,
    // which must be set after.
    jpeg_set_defaults(&c.cinfo);
    jpeg_set_quality(&c.cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&c.cinfo, TRUE);
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        const TBpp32* row = image.PixelAddressNC(0, static_cast<int>(c.cinfo.next_scanline));
        // The library's row type is not const, but compressing only reads the pixels.
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(const_cast<TBpp32*>(row))};
        jpeg_write_scanlines(&c.cinfo, rows, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return true;
}

// Encodes into c.buffer; *outOfMemory tells why it failed.
bool EncodeImage(Compressor& c, const CImage32& image, int quality, bool* outOfMemory) {
    *outOfMemory = false;
    if (image.width < 1 || image.height < 1 || image.width > static_cast<int>(kMaxSide) ||
        image.height > static_cast<int>(kMaxSide))
        return false;
    InstallErrors(c.err);
    c.cinfo.err = &c.err.pub;
    const bool ok = Encode(c, image, quality);
    *outOfMemory = c.err.outOfMemory;
    // Both callers pass the size on as an int, so a longer stream counts as a failure.
    return ok && c.size > 0 && c.size <= 0x7FFFFFFF;
}

const char16_t* MemoryMessage() {
    switch (SLocale()) {
        case kLanguageJapanese: return u"JPEG ファイルを書き出すためのメモリが足りません";
        case kLanguageChinese: return u"内存不足，无法写入 JPEG 文件";
        default: return u"Insufficient memory to write the JPEG file.";
    }
}

}  // namespace

const std::string& JpegError() { return gJpegError; }

bool LoadJpegStream(CImage32* image, const unsigned char* data, int size, int* dpi, int* sourceBits) {
    gJpegError.clear();
    if (image == nullptr || data == nullptr || size <= 0) {
        gJpegError = "The JPEG file is empty.";
        return false;
    }
    Decompressor d;
    InstallErrors(d.err);
    // Must be set before Decode, since creating the decompressor can already report an error
    // through it.
    d.cinfo.err = &d.err.pub;
    const char* why = nullptr;
    if (Decode(d, image, data, size, dpi, sourceBits, &why)) return true;
    gJpegError = why;
    return false;
}

bool LoadJpegStream(CImage32* image, const unsigned char* data, int size) {
    return LoadJpegStream(image, data, size, nullptr, nullptr);
}

bool SaveJpegStream(const CImage32& image, int quality, unsigned char** data, int* length) {
    if (data) *data = nullptr;
    if (length) *length = 0;
    if (data == nullptr || length == nullptr) return false;
    Compressor c;
    bool outOfMemory;
    if (!EncodeImage(c, image, quality, &outOfMemory)) return false;
    // c frees its own buffer on return, so the receiver gets a separate block of exactly the
    // stream's length.
    auto* block = static_cast<unsigned char*>(std::malloc(c.size));
    if (block == nullptr) return false;
    std::memcpy(block, c.buffer, c.size);
    *data = block;
    *length = static_cast<int>(c.size);
    return true;
}

bool SaveJpeg(const CImage32& image, const std::u16string& path, int quality) {
    Compressor c;
    bool outOfMemory;
    if (!EncodeImage(c, image, quality, &outOfMemory)) {
        if (outOfMemory) ShowDialog(nullptr, MemoryMessage(), kDialogWarning, kDialogOk);
        return false;
    }
    // The whole stream is in memory by now, so a failed encode never gets as far as opening the
    // file.
    CSaveFile save(path);
    if (!save.OpenStream()) return false;
    return save.Commit(save.Stream().Write(c.buffer, static_cast<int>(c.size)));
}

}  // namespace vuvo
