/*
 * Finds a preview loader by a file's extension and runs it. Registered formats sit in one list
 * shared by the whole program and are asked first; a fixed set of common extensions falls through
 * to Qt's image reader. That path reads the size, checks it against the pixel cap, decodes at the
 * fitted size and flattens transparency onto white.
 */
#include "toolkit/picture_registry.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cmath>

#include "core/text/text_encoding.h"

namespace vuvo {
namespace {

// A static inside the function is built on the first call, so a registration made during static
// initialisation finds a ready list.
std::vector<TPictureFormat>& PictureRegistryFormats() {
    static std::vector<TPictureFormat> formats;
    return formats;
}

// Lowers A to Z and leaves other characters alone, so the result does not depend on the locale.
UnicodeString PictureRegistryLower(UnicodeString text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return text;
}

UnicodeString PictureRegistryExtension(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    const size_t dot = path.find_last_of(u'.');
    // A dot before the last slash belongs to a folder: "a.b/file" has no extension, while
    // "a.b/Photo.JPG" gives "jpg".
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    return PictureRegistryLower(path.substr(dot + 1));
}

// Qt's readers for the common formats, under the same cap: the size is read first, and formats that can
// decode at a smaller size (JPEG) do so.
bool PictureRegistryQtLoader(const std::u16string& path, int maxSide, TPicturePreview* preview) {
    QImageReader reader(QString::fromStdU16String(path));
    // The limit is in megabytes: 64 Mi pixels at 4 bytes each make 256.
    reader.setAllocationLimit(static_cast<int>(kPreviewMaxPixels * 4 >> 20));
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1) return false;
    preview->width = size.width();
    preview->height = size.height();
    // The product is taken in 64 bits so that large sides cannot overflow it. Over the cap the
    // answer is still true, because the size is already filled in.
    if (uint64_t(size.width()) * uint64_t(size.height()) > kPreviewMaxPixels) return true;
    int w = 0, h = 0;
    PreviewFit(size.width(), size.height(), maxSide, &w, &h);
    reader.setScaledSize(QSize(w, h));
    QImage image = reader.read();
    if (image.isNull()) return true;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (!preview->image.Resize(image.width(), image.height())) return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        TBpp32* dst = preview->image.PixelAddress(0, y);
        for (int x = 0; x < image.width(); ++x) {
            // Over white, as the program's own loaders show transparency.
            const uint32_t p = src[x];
            const uint32_t a = p >> 24;
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = (p >> shift) & 0xFF;
                // Blends each channel with white, where 127 rounds to nearest: c = 0 with a = 128
                // gives (0 + 32385 + 127) / 255 = 127, and a = 0 gives 255.
                out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
            }
            dst[x] = Bpp32(out);
        }
    }
    preview->hasImage = true;
    return true;
}

}  // namespace

void PreviewFit(int width, int height, int maxSide, int* outWidth, int* outHeight) {
    *outWidth = std::max(1, width);
    *outHeight = std::max(1, height);
    if (maxSide < 1 || (width <= maxSide && height <= maxSide)) return;
    // The longer side sets the scale: 4000 x 3000 with maxSide 200 gives 0.05 and 200 x 150. The
    // clamp keeps a thin picture visible: 1000 x 1 with maxSide 100 would round to a height of 0
    // and gets 1.
    const double scale = static_cast<double>(maxSide) / std::max(width, height);
    *outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide);
    *outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide);
}

void TPicture::RegisterFileFormat(const UnicodeString& extension, const UnicodeString& description,
                                  TPictureLoader loader) {
    const UnicodeString ext = PictureRegistryLower(extension);
    UnregisterFileFormat(ext);
    PictureRegistryFormats().push_back({ext, description, std::move(loader)});
}

void TPicture::UnregisterFileFormat(const UnicodeString& extension) {
    const UnicodeString ext = PictureRegistryLower(extension);
    auto& formats = PictureRegistryFormats();
    formats.erase(std::remove_if(formats.begin(), formats.end(),
                                 [&ext](const TPictureFormat& f) { return f.extension == ext; }),
                  formats.end());
}

const std::vector<TPictureFormat>& TPicture::Formats() { return PictureRegistryFormats(); }

bool TPicture::LoadPreview(const std::u16string& path, int maxSide, TPicturePreview* preview) {
    *preview = TPicturePreview{};
    const UnicodeString ext = PictureRegistryExtension(path);
    if (ext.empty()) return false;
    for (const TPictureFormat& format : PictureRegistryFormats()) {
        // The first match ends the search: when a registered loader fails, Qt's reader is not
        // tried for that extension.
        if (format.extension == ext) return format.loader && format.loader(path, maxSide, preview);
    }
    static constexpr std::u16string_view kQtFormats[] = {u"bmp", u"jpg", u"jpeg", u"tif", u"tiff", u"gif"};
    if (std::find(std::begin(kQtFormats), std::end(kQtFormats), ext) == std::end(kQtFormats)) return false;
    return PictureRegistryQtLoader(path, maxSide, preview);
}

}  // namespace vuvo
