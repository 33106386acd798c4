/*
 * Loads a picture file of one of several formats into a 32-bit image. LoadImageAuto picks the
 * loader by the extension it is given, not by the file's contents, and passes it local variables
 * for resolution and bit count, which reach the caller on success. Failure texts from the format's
 * own loader are copied into one string per thread, which LoadImageError returns until the next
 * load on that thread clears it. COpaqueSink lets TIFF rows of 1 or 8 bits land in the same 32-bit
 * image.
 */
#include "fileformats/image_auto.h"

#include <cstring>
#include <vector>

#include "core/files/file_seek.h"
#include "core/text/text_encoding.h"
#include "fileformats/bmp_codec.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/row_sink.h"
#include "fileformats/tiff_codec.h"

namespace vuvo {

namespace {

// Keeps the size below the int limit, so the casts to int in LoadJpegFile can't overflow.
constexpr uint64_t kMaxJpegBytes = uint64_t{1} << 30;

thread_local std::string gLoadImageError;

// Both JPG and .JPG become .jpg. An empty extension stays empty and so matches no format; letters
// outside A to Z are left alone.
std::u16string LowerExtension(const std::u16string& ext) {
    std::u16string e = ext.empty() || ext[0] == u'.' ? ext : u"." + ext;
    for (char16_t& c : e)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return e;
}

// A 1- or 8-bit sink that hands its rows to a 32-bit one as opaque black on white or grey.
template <class P>
class COpaqueSink final : public CRowSink<P> {
public:
    explicit COpaqueSink(CRowSink<TBpp32>& target) : CRowSink<P>(nullptr), target_(target) {}
    bool SetSize(int w, int h) override {
        this->width_ = w;
        this->height_ = h;
        row_.assign(static_cast<size_t>(RowBytesOf<P>(w)), 0);
        return target_.SetSize(w, h);
    }
    // The index is ignored because a single row buffer is reused, so each row must be put before
    // the next is filled.
    P* Row(int) override { return reinterpret_cast<P*>(row_.data()); }
    void PutRow(int y) override {
        TBpp32* d = target_.Row(y);
        for (int x = 0; x < this->width_; ++x) {
            // In 1-bit rows the leftmost pixel is the lowest bit, so x = 10 is bit 2 of byte 1; a
            // set bit is ink and turns black. An 8-bit density of 55 turns into grey 200.
            int grey;
            if constexpr (std::is_same_v<P, TBpp1>)
                grey = (row_[x / 8] >> (x % 8)) & 1 ? 0 : 255;
            else
                grey = 255 - row_[x];
            d[x] = MakeBpp32(255, grey, grey, grey);
        }
        target_.PutRow(y);
    }

private:
    CRowSink<TBpp32>& target_;
    std::vector<uint8_t> row_;
};

bool ImageAutoFail(const char* why) {
    gLoadImageError = why;
    return false;
}

bool LoadJpegFile(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) {
    CFileSeek file;
    if (!file.OpenRead(path)) return ImageAutoFail("The file cannot be opened.");
    const uint64_t size = file.FileSize();
    if (size == 0) return ImageAutoFail("The file is empty.");
    if (size > kMaxJpegBytes) return ImageAutoFail("The file is larger than 1 GiB.");
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(size));
    } catch (...) {
        return ImageAutoFail("Out of memory.");
    }
    if (!file.Read(data.data(), static_cast<int>(size))) return ImageAutoFail("The file cannot be read.");
    if (LoadJpegStream(image, data.data(), static_cast<int>(size), dpi, sourceBits)) return true;
    gLoadImageError = JpegError();
    return false;
}

bool LoadPngFile(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) {
    CPngDecoder decoder;
    if (!decoder.OpenFile(path) || !DecodePng32(decoder, *image, nullptr)) {
        gLoadImageError = decoder.Error();
        return false;
    }
    if (dpi) *dpi = decoder.Dpi();
    // Plain 1-bit greyscale without transparency is reported as 1; other files report the
    // decoder's Bpp().
    if (sourceBits)
        *sourceBits = decoder.ColorType() == 0 && decoder.BitDepth() == 1 && !decoder.HasTransparency()
                          ? 1
                          : decoder.Bpp();
    return true;
}

bool LoadTiffFile(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) {
    // Whichever of the three sinks gets the rows, they end up in the same image. sink32 is
    // declared first because the other two hold references to it and must be destroyed before it.
    CImage32Sink sink32(*image, nullptr);
    COpaqueSink<TBpp8> sink8(sink32);
    COpaqueSink<TBpp1> sink1(sink32);
    if (ReadTiff(&sink32, &sink8, &sink1, dpi, sourceBits, path)) return true;
    gLoadImageError = TiffError();
    return false;
}

}  // namespace

class PsdFileMergedImageReader final : public PsdMergedImageReader {
public:
    bool Load(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) override {
        return LoadPsdMergedImage(image, path, dpi, sourceBits);
    }
    std::string LastError() const override { return unicode_to_utf8(PsdLastError()); }
};

const std::string& LoadImageError() { return gLoadImageError; }

bool LoadImageAuto(CImage32* image, const std::u16string& path, const std::u16string& ext, int* dpi,
                   int* sourceBits) {
    gLoadImageError.clear();
    if (image == nullptr) return ImageAutoFail("No image to load into.");
    int fileDpi = 600, bits = 0;
    const std::u16string e = LowerExtension(ext);
    bool ok = false;
    try {
        if (e == u".bmp") {
            ok = OpenBitmapAny(*image, path, &fileDpi, &bits);
            if (!ok) gLoadImageError = BitmapError();
        }
        else if (e == u".jpg" || e == u".jpeg")
            ok = LoadJpegFile(image, path, &fileDpi, &bits);
        else if (e == u".png")
            ok = LoadPngFile(image, path, &fileDpi, &bits);
        else if (e == u".tif" || e == u".tiff")
            ok = LoadTiffFile(image, path, &fileDpi, &bits);
        else if (e == u".psd") {
            PsdMergedImageReader& psd = PsdMergedImageReaderSlot::Get();
            ok = psd.Load(image, path, &fileDpi, &bits);
            if (!ok) gLoadImageError = psd.LastError();
        }
        else
            return ImageAutoFail("This kind of file cannot be read.");
    } catch (...) {
        // Keeps exceptions from leaving this function; whatever was thrown, running out of memory
        // is the reason given.
        return ImageAutoFail("Out of memory.");
    }
    if (!ok) {
        // A loader that fails without leaving a text gets a general one here, so a failure has
        // something to show.
        if (gLoadImageError.empty()) gLoadImageError = e == u".psd" ? "The PSD file cannot be read." : "The file cannot be read.";
        return false;
    }
    if (dpi) *dpi = fileDpi;
    if (sourceBits) *sourceBits = bits;
    return true;
}

}  // namespace vuvo
