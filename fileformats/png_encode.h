// The PNG writer's encoder: the signature, the header, the image data and the end, with the image data
// deflated in bands of rows on the worker pool.
//
// Every row takes filter type 0 (none), zlib level 6 with the default strategy: on the pages this program
// draws (flat paper, line art, screen tones, repeated strokes) that gives the smallest and fastest file of
// libpng's filter choices, the adaptive one included (bench/bench_png_page.cpp measures them). Each band
// is a raw deflate stream primed with the 32 KiB of rows before it, so matches reach across band borders
// as in one stream; the bands end in a sync flush and join into one zlib stream whose checksum is combined
// from theirs. The file does not depend on the number of workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/dialog/progress.h"
#include "core/files/file_seek.h"

namespace vuvo {

struct TPngFormat {
    int width = 0;
    int height = 0;
    int bitDepth = 8;   // 8, or 1 for grey
    int colourType = 0; // 0 grey, 2 RGB, 6 RGBA
};

// Bytes of a stored row (without its filter byte).
size_t PngRowBytes(const TPngFormat& format);

// Writes rows [y0, y1) of the picture, each at out + (y - y0) * PngRowBytes(format). Called from several
// threads at once, each time for another range.
using TPngRows = std::function<void(int y0, int y1, uint8_t* out)>;

// Writes the whole file to `file`. The callback sees rows as they are written and may cancel (false).
bool EncodePng(CFileSeek& file, const TPngFormat& format, const TPngRows& rows, TProgressCallback callback);

}  // namespace vuvo
