// Arbitrary bytes as a bitmap file: the header check, the simple readers into tiled images and the
// general decoder must refuse what does not hold together, never read outside the file, and agree.
#include "fileformats/bmp_codec.h"
#include "fuzz/raster_fuzz.h"

using namespace vuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz::InputFile(data, size, ".bmp");
    int bits = 0;
    bool compressed = false, coloured = false;
    const bool simple = CheckBitmapHeader(path, &bits, &compressed, &coloured);
    CImageTile32 colour;
    CImageTile8 density;
    CImageTile1 ink;
    const bool ok24 = OpenBitmap24(colour, path, nullptr, nullptr);
    OpenBitmap8(density, path, nullptr, nullptr);
    OpenBitmap1(ink, path, nullptr, nullptr);
    if (ok24) fuzz::Check(simple && bits == 24);
    fuzz::LoadAndCompare(path, u".bmp", ok24, colour);
    CImageTile32 paletted;
    const bool ok8 = OpenBitmap8Color(paletted, path, nullptr, nullptr);
    if (ok8) fuzz::LoadAndCompare(path, u".bmp", true, paletted);
    return 0;
}
