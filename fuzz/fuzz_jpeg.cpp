// Arbitrary bytes as a JPEG file, read from memory and through the automatic loader alike.
#include "fileformats/jpeg_codec.h"
#include "fuzz/raster_fuzz.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz::InputFile(data, size, ".jpg");
    CImage32 image;
    const bool ok = size <= 0x7FFFFFFF && LoadJpegStream(&image, data, static_cast<int>(size));
    CImageTile32 tiled;
    if (ok) tiled.Copy(image);
    fuzz::LoadAndCompare(path, u".jpeg", ok, tiled);
    return 0;
}
