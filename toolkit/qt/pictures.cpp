/*
 * Finds a compiled-in PNG by name, converts it to 32-bit ARGB and copies it into the engine's own
 * image type. ReadPicture joins the two steps and returns false, with the target untouched, when
 * the picture is missing.
 */
#include "toolkit/qt/pictures.h"

#include "core/image/image32.h"
#include "toolkit/image.h"
#include "toolkit/qt/control_impl.h"

// The compiled-in pictures' resource, outside any namespace as Qt's macro wants.
static void InitToolkitPictures() { Q_INIT_RESOURCE(toolkit_pictures); }

namespace vuvo {

QImage CompiledInPicture(const UnicodeString& name) {
    // A static local runs the registration once, on the first call and before any lookup;
    // resources linked from a static library are not found without it.
    static const bool initialised = (InitToolkitPictures(), true);
    (void)initialised;
    if (name.empty() || name.find(u'/') != UnicodeString::npos) return QImage();
    const QImage image(":/pictures/" + ToQString(name) + ".png");
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

void CopyPicture(const QImage& picture, CImage32* image) {
    image->Resize(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        // Each pixel is read as one uint32_t, so the picture must be in a 32-bit format, as those
        // from CompiledInPicture are.
        const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) image->PixelSetNC(x, y, TBpp32{row[x]});
    }
}

bool ReadPicture(const UnicodeString& name, CImage32* image) {
    if (!image) return false;
    const QImage picture = CompiledInPicture(name);
    if (picture.isNull()) return false;
    CopyPicture(picture, image);
    return true;
}

}  // namespace vuvo
