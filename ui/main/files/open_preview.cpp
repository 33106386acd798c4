/*
 * Produces the small pictures and dimensions a file dialog shows for PMP, PSD and PNG files,
 * through functions registered with TPicture. PMP and PSD files supply a stored thumbnail, which
 * is scaled to fit; a PNG is decoded row by row into a sink that keeps only the sampled pixels.
 * The preview functions answer false when the file cannot be read as their format. True promises
 * only the dimensions: hasImage tells whether there are pixels too.
 */
#include "ui/main/files/open_preview.h"

#include <algorithm>
#include <new>
#include <vector>

#include "fileformats/jpeg_codec.h"
#include "fileformats/pmp/pmp_document.h"
#include "fileformats/png_codec.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/row_sink.h"
#include "toolkit/picture_registry.h"

namespace vuvo {
namespace {

// An interlaced file needs a whole-picture buffer while it decodes, so its cap is lower.
constexpr uint64_t kOpenPreviewInterlacedMaxPixels = uint64_t{16} << 20;

bool OpenPreviewJpeg(CImage32* image, const unsigned char* data, int size) { return LoadJpegStream(image, data, size); }

// A stored thumbnail scaled (nearest pixel) to fit maxSide.
bool OpenPreviewFit(const CImage32& source, int maxSide, CImage32* out) {
    // An empty thumbnail has no pixel to sample: the clamps below would give index -1.
    if (source.width < 1 || source.height < 1) return false;
    int w = 0, h = 0;
    PreviewFit(source.width, source.height, maxSide, &w, &h);
    if (!out->Resize(w, h)) return false;
    for (int y = 0; y < h; ++y) {
        // Samples at the centre of each target row. With 100 source rows and h = 25, row 0 takes
        // 0.5 * 100 / 25 = 2 and row 24 takes 98. The clamp keeps rounding from passing the last
        // row.
        const TBpp32* src = source.PixelAddress(0, std::min(source.height - 1, static_cast<int>((y + 0.5) * source.height / h)));
        TBpp32* dst = out->PixelAddress(0, y);
        for (int x = 0; x < w; ++x) dst[x] = src[std::min(source.width - 1, static_cast<int>((x + 0.5) * source.width / w))];
    }
    return true;
}

inline TBpp32 OpenPreviewOverWhite(TBpp32 c) {
    uint8_t bgr[3];
    OverWhite(c, bgr);
    // OverWhite fills blue, green, red, while MakeBpp32 is given alpha first and then red, hence
    // the reversed indices. The result is opaque.
    return MakeBpp32(255, bgr[2], bgr[1], bgr[0]);
}

// Keeps, of every decoded row, only the pixels the preview samples.
class COpenPreviewSink final : public CRowSink<TBpp32> {
public:
    COpenPreviewSink(int maxSide, CImage32* out) : CRowSink<TBpp32>(nullptr), maxSide_(maxSide), out_(out) {}
    bool SetSize(int w, int h) override {
        width_ = w;
        height_ = h;
        int pw = 0, ph = 0;
        PreviewFit(w, h, maxSide_, &pw, &ph);
        if (!out_->Resize(pw, ph)) return false;
        // Rows that never arrive, as in a file that breaks off, stay white.
        out_->Fill(Bpp32(0xFFFFFFFFu));
        try {
            row_.assign(static_cast<size_t>(w), TBpp32{});
            columns_.resize(static_cast<size_t>(pw));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int x = 0; x < pw; ++x) columns_[x] = std::min(w - 1, static_cast<int>((x + 0.5) * w / pw));
        nextRow_ = 0;
        // Set last, so Sized() stays false if an allocation above failed.
        sized_ = true;
        return true;
    }
    // One buffer serves all rows, so PutRow must take its samples before the next row is decoded.
    TBpp32* Row(int) override { return row_.data(); }
    bool Sized() const { return sized_; }
    void PutRow(int y) override {
        const int ph = out_->height;
        // Rows must come in ascending order without gaps: if the awaited source row is passed
        // over, the equality never holds again and the rest stays white. With 1000 rows shown in
        // 200, only rows 2, 7, 12 and so on are copied. The loop also covers several preview rows
        // sampling one source row.
        while (nextRow_ < ph && SourceRow(nextRow_) == y) {
            TBpp32* dst = out_->PixelAddress(0, nextRow_);
            for (size_t x = 0; x < columns_.size(); ++x) dst[x] = OpenPreviewOverWhite(row_[columns_[x]]);
            ++nextRow_;
        }
    }

private:
    int SourceRow(int py) const { return std::min(height_ - 1, static_cast<int>((py + 0.5) * height_ / out_->height)); }
    int maxSide_;
    CImage32* out_;
    std::vector<TBpp32> row_;
    std::vector<int> columns_;
    int nextRow_ = 0;
    bool sized_ = false;
};

}  // namespace

bool PreviewNativeDocument(const std::u16string& path, int maxSide, TPicturePreview* preview) {
    CImage32 thumb;
    int w = 0, h = 0;
    if (!OpenPMPThumb(&thumb, path, &w, &h)) return false;
    preview->width = w;
    preview->height = h;
    // A failed scaling clears only hasImage; the dimensions stay valid and the answer is still
    // true.
    preview->hasImage = OpenPreviewFit(thumb, maxSide, &preview->image);
    return true;
}

bool PreviewPsd(const std::u16string& path, int maxSide, TPicturePreview* preview) {
    CImage32 thumb;
    int w = 0, h = 0;
    if (!OpenPSDThumb(path, &thumb, &w, &h, &OpenPreviewJpeg)) return false;
    preview->width = w;
    preview->height = h;
    preview->hasImage = OpenPreviewFit(thumb, maxSide, &preview->image);
    return true;
}

bool PreviewPng(const std::u16string& path, int maxSide, TPicturePreview* preview) {
    CPngDecoder decoder;
    if (!decoder.OpenFile(path)) return false;
    preview->width = decoder.Width();
    preview->height = decoder.Height();
    const uint64_t pixels = uint64_t(decoder.Width()) * uint64_t(decoder.Height());
    // The dimensions are already stored, so a picture over its cap still shows its size, without
    // an image. An interlaced 4096 x 4096 file is exactly at the cap of 16777216 pixels and is
    // decoded; one more column is too many.
    if (pixels > (decoder.Interlaced() ? kOpenPreviewInterlacedMaxPixels : kPreviewMaxPixels)) return true;
    COpenPreviewSink sink(maxSide, &preview->image);
    // A file that breaks off shows what was decoded before the break.
    DecodePng32(decoder, sink);
    preview->hasImage = sink.Sized();
    return true;
}

// Later calls return at the flag, so repeated calls do not register the formats twice. The
// extensions are given without a dot here.
void RegistOpenPicturePreiew() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TPicture::RegisterFileFormat(u"pmp", u"Pimola Packed", &PreviewNativeDocument);
    TPicture::RegisterFileFormat(u"png", u"PNG Format", &PreviewPng);
    TPicture::RegisterFileFormat(u"psd", u"PSD", &PreviewPsd);
}

}  // namespace vuvo
