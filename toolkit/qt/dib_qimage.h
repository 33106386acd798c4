// Packed DIBs to and from QImage, for the clipboard: the engine speaks DIBs (core/dib.h), Qt and the
// other programs on the desktop speak images (PNG on the wire, QImage in the process).
//
//   DIB -> QImage   1 bit: Format_Mono with the DIB's two palette colours; 8 bits: Format_Indexed8 with
//                   its 256 palette colours; 16 and 24 bits: Format_RGB32; 32 bits: Format_ARGB32 with the
//                   DIB's alpha taken as real (the engine only places DIBs of its own).
//   QImage -> DIB   Format_Mono and Format_MonoLSB: 1 bit with the image's colour table; Format_Indexed8
//                   with an all-grey colour table and Format_Grayscale8: 8 bits with that table (or a grey
//                   ramp); anything else: 32 bits, straight alpha (opaque for images without alpha).
// So the DIBs of this program come back byte for byte, depth and palette included.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuvo {

// A null image when the DIB cannot be read or has another depth (4 bits).
QImage QImageFromDib(const uint8_t* dib, size_t size);
// False, dib emptied, for a null image, a side above 32760 pixels, or when memory runs out.
bool DibFromQImage(const QImage& image, std::vector<uint8_t>* dib);

}  // namespace vuvo
