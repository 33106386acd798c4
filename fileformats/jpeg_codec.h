// JPEG through libjpeg-turbo. Reading is hostile-input safe: sides above 32760 are refused before any
// pixel memory is taken, the library may use at most 1 GiB, a progressive file stops after 1000 scans,
// data that ends early is a failure rather than a picture with a grey bottom, and a picture with more
// 8 x 8 blocks than the file has bits for is refused before its memory is taken.
#pragma once

#include <string>

#include "core/image/image32.h"

namespace vuvo {

// Decodes a JPEG held in memory into an opaque 32-bit image sized to it. Grey, YCbCr and RGB files
// decode directly; CMYK and YCCK files as R = C * K / 255 (values stored inverted when an Adobe marker is
// present, as Adobe writes them). *dpi from the JFIF density, 600 without one.
bool LoadJpegStream(CImage32* image, const unsigned char* data, int size);
// *sourceBits (may be null) gets 8 for a grey file, else 24.
bool LoadJpegStream(CImage32* image, const unsigned char* data, int size, int* dpi, int* sourceBits);

// Why the last LoadJpegStream on this thread failed; empty after a success.
const std::string& JpegError();
// Baseline RGB JPEG of the given quality (clamped to 1 .. 100), 4:2:0, alpha ignored (callers flatten
// first). The stream form gives a malloc'ed block that the receiver frees with free(); on failure *data
// is null. SaveJpeg replaces the file only on success and tells the user when memory ran out.
bool SaveJpeg(const CImage32& image, const std::u16string& path, int quality);
bool SaveJpegStream(const CImage32& image, int quality, unsigned char** data, int* length);

}  // namespace vuvo
