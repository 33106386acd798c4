// Shared by the raster format fuzz targets: the input goes to a file of this process (the readers read
// files), pictures are capped at a few million pixels so that a tiny file claiming a huge picture cannot
// exhaust the fuzzer's memory, and a tiled read must agree with the plain one pixel for pixel.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/image/image32.h"
#include "core/files/native_path.h"
#include "fuzz/fuzz_input_file.h"
#include "fileformats/image_auto.h"
#include "fileformats/row_sink.h"
#include "tiles/tile/image_tile.h"

namespace vuvo::fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Plain pictures above this many pixels are refused on purpose; tiled reads are not capped.
inline constexpr uint64_t kPlainPixelLimit = uint64_t{1} << 22;

// The input as a scratch file with the given extension; its wide path.
inline std::u16string InputFile(const uint8_t* data, size_t size, const char* ext) {
    SetDecodePixelLimit(kPlainPixelLimit);
    return FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(data), size), ext);
}

// The plain picture through the automatic loader; a tiled 32-bit read of the same file (when it
// succeeded) must hold the same pixels.
inline void LoadAndCompare(const std::u16string& path, const char16_t* ext, bool tiledOk, const CImageTile32& tiled) {
    CImage32 image;
    int dpi = 0, bits = 0;
    const bool ok = LoadImageAuto(&image, path, ext, &dpi, &bits);
    if (ok) Check(dpi > 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32));
    if (!tiledOk) return;
    if (!ok && uint64_t(tiled.width) * uint64_t(tiled.height) > kPlainPixelLimit) return;
    Check(ok && image.width == tiled.width && image.height == tiled.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) Check(image.PixelGetNC(x, y) == tiled.PixelGet(x, y));
}

}  // namespace vuvo::fuzz
