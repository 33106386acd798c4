/*
 * Converts between DIB bytes and QImage in both directions. Indexed pictures keep their indices
 * and colour table where the formats allow it; the others go through 32-bit pixels. Reading copies
 * the pixels, so the resulting QImage does not depend on the input buffer. Failure shows as a null
 * image one way, and as false with an empty vector the other.
 */
#include "toolkit/qt/dib_qimage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/bridge/dib.h"
#include "core/bridge/dib_memory_image.h"
#include "core/image/image32.h"

namespace vuvo {

namespace {

// Palette entries are stored blue, green, red, while qRgb takes red first and makes the colour
// opaque. The count must not exceed the palette's entries.
QList<QRgb> ColourTable(const CMemoryImage& dib, int count) {
    QList<QRgb> table;
    for (int k = 0; k < count; ++k) table.push_back(qRgb(dib.palette[k][2], dib.palette[k][1], dib.palette[k][0]));
    return table;
}

// Indexed rows copied as they are: DIB rows and QImage rows of 1 and 8 bits hold the same bytes.
QImage IndexedImage(const CMemoryImage& dib, QImage::Format format, int colours) {
    QImage image(dib.width, dib.height, format);
    if (image.isNull()) return image;
    image.setColorTable(ColourTable(dib, colours));
    // The shorter of the two row lengths bounds the copy, so neither buffer is overrun if their
    // padding differs.
    const size_t bytes = static_cast<size_t>(std::min<qsizetype>(dib.rowBytes, image.bytesPerLine()));
    for (int y = 0; y < dib.height; ++y) std::memcpy(image.scanLine(y), dib.Row(y), bytes);
    return image;
}

// Blt brings the DIB's depth to 32-bit pixels first, so one row copy of width * 4 bytes serves 16,
// 24 and 32 bits. The format must therefore be a 32-bit one.
QImage ColourImage(const CMemoryImage& dib, QImage::Format format) {
    CImage32 pixels;
    if (!pixels.Resize(dib.width, dib.height)) return QImage();
    dib.Blt(&pixels);
    QImage image(dib.width, dib.height, format);
    if (image.isNull()) return image;
    for (int y = 0; y < dib.height; ++y)
        std::memcpy(image.scanLine(y), pixels.PixelAddressNC(0, y), static_cast<size_t>(dib.width) * 4);
    return image;
}

// A DIB whose palette is this image's colour table, filled up with black to every index the depth can
// hold, so that no pixel can point past it.
bool IndexedDib(const QImage& image, int bitsPerPixel, std::vector<uint8_t>* out) {
    const QList<QRgb> table = image.colorTable();
    const int colours = 1 << bitsPerPixel;
    const int64_t rowBytes = DibRowBytes(image.width(), bitsPerPixel);
    const size_t paletteBytes = 4 * static_cast<size_t>(colours);
    // Header, palette and rows lie back to back. A 10 x 10 image of 8 bits has rows padded to 12
    // bytes, so 1024 palette bytes and 120 pixel bytes follow the header.
    const size_t size = kDibInfoHeaderBytes + paletteBytes + static_cast<size_t>(rowBytes) * image.height();
    try {
        // Zero filling is what makes palette entries beyond the image's table black, and it clears
        // the row padding too.
        out->assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    TBitmapInfoHeader h;
    h.biWidth = image.width();
    h.biHeight = image.height();
    h.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    h.biSizeImage = static_cast<uint32_t>(rowBytes * image.height());
    h.biClrUsed = h.biClrImportant = static_cast<uint32_t>(colours);
    WriteBitmapInfoHeader(out->data(), h);
    uint8_t* entry = out->data() + kDibInfoHeaderBytes;
    // Stops at the shorter of the two tables: a longer image table is cut to what the depth can
    // index.
    for (int k = 0; k < std::min<int>(colours, static_cast<int>(table.size())); ++k, entry += 4) {
        entry[0] = static_cast<uint8_t>(qBlue(table[k]));
        entry[1] = static_cast<uint8_t>(qGreen(table[k]));
        entry[2] = static_cast<uint8_t>(qRed(table[k]));
    }
    const size_t bytes = static_cast<size_t>(std::min<qsizetype>(rowBytes, image.bytesPerLine()));
    uint8_t* bits = out->data() + kDibInfoHeaderBytes + paletteBytes;
    // With a height of 3, image row 0 lands at 2 * rowBytes and row 2 at 0.
    for (int y = 0; y < image.height(); ++y) {
        // Bottom row first.
        std::memcpy(bits + static_cast<size_t>(image.height() - 1 - y) * static_cast<size_t>(rowBytes),
                    image.constScanLine(y), bytes);
    }
    return true;
}

// Grey means equal red, green and blue in each entry, in whatever order the entries come. An empty
// table does not count as grey.
bool HasGreyTable(const QImage& image) {
    const QList<QRgb> table = image.colorTable();
    if (table.isEmpty() || table.size() > 256) return false;
    for (QRgb c : table) {
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
    }
    return true;
}

bool PackedDibOut(const CPackedDib& dib, std::vector<uint8_t>* out) {
    try {
        out->assign(dib.Data(), dib.Data() + dib.Size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A Grayscale8 byte is the grey level itself, so with a grey ramp as palette it serves unchanged
// as the index.
bool GreyDib(const QImage& image, std::vector<uint8_t>* out) {
    CPackedDib dib;
    if (!dib.Create(image.width(), image.height(), 8, TDibPalette::GreyRamp)) return false;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(dib.Row(y), image.constScanLine(y), static_cast<size_t>(image.width()));
    return PackedDibOut(dib, out);
}

// Takes the remaining formats, coloured Indexed8 among them, by converting them to 32 bits with
// alpha.
bool ColourDib(const QImage& image, std::vector<uint8_t>* out) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    CPackedDib dib;
    if (argb.isNull() || !dib.Create(image.width(), image.height(), 32, TDibPalette::None)) return false;
    // Format_ARGB32 pixels are 0xAARRGGBB words with straight alpha, as TBpp32 values are.
    for (int y = 0; y < image.height(); ++y)
        DibPutRow32(dib.Row(y), reinterpret_cast<const TBpp32*>(argb.constScanLine(y)), image.width());
    return PackedDibOut(dib, out);
}

}  // namespace

QImage QImageFromDib(const uint8_t* bytes, size_t size) {
    CDIB dib(bytes, size);
    if (!dib.IsValid()) return QImage();
    dib.alphaIsReal = true;
    switch (dib.bitsPerPixel) {
        case 1: return IndexedImage(dib, QImage::Format_Mono, 2);
        case 8: return IndexedImage(dib, QImage::Format_Indexed8, 256);
        case 16:
        // These depths go to RGB32, where Qt ignores the top byte; 32 bits keep it as alpha.
        // Depths not listed, such as 4, give a null image.
        case 24: return ColourImage(dib, QImage::Format_RGB32);
        case 32: return ColourImage(dib, QImage::Format_ARGB32);
        default: return QImage();
    }
}

bool DibFromQImage(const QImage& image, std::vector<uint8_t>* out) {
    out->clear();
    // The sides are checked before a size is worked out from them.
    if (image.isNull() || image.width() > kDibMaxSide || image.height() > kDibMaxSide) return false;
    const QImage::Format format = image.format();
    bool done;
    if (format == QImage::Format_Mono)
        done = IndexedDib(image, 1, out);
    else if (format == QImage::Format_MonoLSB)
        done = IndexedDib(image.convertToFormat(QImage::Format_Mono), 1, out);
    else if (format == QImage::Format_Indexed8 && HasGreyTable(image))
        done = IndexedDib(image, 8, out);
    else if (format == QImage::Format_Grayscale8)
        done = GreyDib(image, out);
    else
        done = ColourDib(image, out);
    // A helper can fail after the vector was touched, so it is emptied again for the caller.
    if (!done) out->clear();
    return done;
}

}  // namespace vuvo
