// Writing a document as a layered PSD: folders, blend modes, opacity, visibility, clipping, locks and
// names (Shift_JIS and exact UTF-16), a merged image and a JPEG thumbnail. Canvases wider or higher than
// 30000 pixels are written as PSB so that they still export.
#pragma once

#include <string>

#include "core/dialog/progress.h"
#include "core/image/image32.h"

namespace vuvo {

class CDidudEngine;

struct CSavePSDInfo {
    bool compress = false;         // PackBits, else raw channels
    bool forceBlackWhite = false;  // layer colours become black or white by luminance
    bool ignoreHalftone = false;   // screened 8-bit layers are written from their density
};

// Encodes an image as JPEG into a malloc'ed block the receiver frees with free().
using JpegEncoder = bool (*)(const CImage32& image, unsigned char** data, int* length);

// Writes the document (not changed) to path through a temporary file; false, the previous file untouched,
// when anything fails. The thumbnail is stored as resource 1036 when given and encoded. Channels are packed
// on the worker pool; the bytes do not depend on the number of workers.
bool SavePSD(const std::u16string& path, CDidudEngine* engine, const CSavePSDInfo& info, const CImage32* thumbnail,
             JpegEncoder encoder, TProgressCallback callback);

}  // namespace vuvo
