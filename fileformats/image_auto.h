// LoadImageAuto: a picture file of any format this program reads, chosen by its extension, into a plain
// 32-bit image. Bitmap brushes, patterns and image objects load through it too.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "platform/service_slot.h"

namespace vuvo {

// By the extension, compared lower-cased, with or without its dot: ".bmp", ".jpg", ".jpeg", ".png",
// ".psd" (the merged image), ".tif", ".tiff". A grey or bilevel file becomes opaque grey or black on
// white. *dpi: the file's resolution, 600 without one; *sourceBits: 1, 8, 24 or 32 as the file holds it.
// False for any other extension or a failed read.
bool LoadImageAuto(CImage32* image, const std::u16string& path, const std::u16string& ext, int* dpi = nullptr,
                   int* sourceBits = nullptr);

// Why the last LoadImageAuto on this thread failed, in the words of the format's reader; empty after a
// success.
const std::string& LoadImageError();

// The reader of a PSD file's merged image behind ".psd"; unless another is installed, LoadPsdMergedImage
// (fileformats/psd/psd_reader.h).
class PsdMergedImageReader {
public:
    virtual ~PsdMergedImageReader() = default;
    virtual bool Load(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits) = 0;
    // Why the last Load failed, in the reader's words; empty when it cannot say.
    virtual std::string LastError() const { return {}; }
};
class PsdFileMergedImageReader;
using PsdMergedImageReaderSlot = ServiceSlot<PsdMergedImageReader, PsdFileMergedImageReader>;

}  // namespace vuvo
