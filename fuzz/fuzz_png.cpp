// Arbitrary bytes as a PNG file: the decoder opens, decodes as density and as colour into tiled images,
// and the automatic loader gives the same colour pixels.
#include "fileformats/png_codec.h"
#include "fuzz/raster_fuzz.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz::InputFile(data, size, ".png");
    CPngDecoder decoder;
    CImageTile32 colour;
    bool ok = false;
    if (decoder.OpenFile(path)) {
        fuzz::Check(decoder.Width() >= 1 && decoder.Width() <= 32760 && decoder.Bpp() != 0);
        CImageTile8 density;
        DecodePng8(decoder, density, nullptr);
        ok = DecodePng32(decoder, colour, nullptr);
    }
    fuzz::LoadAndCompare(path, u".png", ok, colour);
    return 0;
}
