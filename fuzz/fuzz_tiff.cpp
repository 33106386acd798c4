// Arbitrary bytes as a TIFF file: the reader into tiled images of each kind and the automatic loader.
#include "fileformats/tiff_codec.h"
#include "fuzz/raster_fuzz.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz::InputFile(data, size, ".tif");
    CImageTile32 colour;
    CImageTile8 density;
    CImageTile1 ink;
    int dpi = 0, depth = 0;
    const bool ok = OpenTiff(&colour, &density, &ink, &dpi, &depth, path, nullptr);
    if (ok) fuzz::Check(dpi > 0 && (depth == 1 || depth == 8 || depth == 24));
    fuzz::LoadAndCompare(path, u".tif", ok && depth == 24, colour);
    return 0;
}
