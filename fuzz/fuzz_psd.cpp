// Arbitrary bytes as a PSD file: the document reader, the merged image (directly and through the
// automatic loader), the grey and bitmap reader, the thumbnail and the header questions.
#include "engine/document/engine.h"
#include "engine/settings/system.h"
#include "engine/snap/align.h"
#include "fileformats/image_auto.h"
#include "fileformats/jpeg_codec.h"
#include "fileformats/psd/psd_reader.h"
#include "fileformats/row_sink.h"
#include "fuzz/fuzz_input_file.h"

using namespace vuvo;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool Decode(CImage32* image, const unsigned char* data, int size) { return LoadJpegStream(image, data, size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input is read seven ways: small inputs keep the runs fast enough to explore. Plain pictures are
    // capped as in the other raster targets.
    if (size > 16384) return 0;
    SetDecodePixelLimit(uint64_t{1} << 22);
    const std::u16string path = FuzzInputFile(data, size);
    int depth = 0;
    const bool header = CPSDUtil::CheckPSDHeader(path, &depth);
    Check(!header || depth == 1 || depth == 8 || depth == 32);
    Check(!CPSDUtil::CheckPSDGray(path) || header);
    {
        CDidudAlign align;
        CDidudSystem system;
        CDidudEngine doc(&align, &system);
        for (bool white : {false, true})
            if (OpenPSD(path, &doc, white, white, nullptr)) {
                Check(header);
                Check(doc.layers.count >= 1 && doc.layers.count <= 1024);
                Check(doc.CheckLayerStack(false));
            } else {
                Check(!PsdLastError().empty());
            }
    }
    CImage32 merged, viaAuto;
    int dpi = 0, bits = 0;
    const bool ok = LoadPsdMergedImage(&merged, path, &dpi, &bits);
    Check(ok == LoadImageAuto(&viaAuto, path, u".psd"));
    if (ok) {
        Check(header && dpi > 0 && merged.width == viaAuto.width && merged.height == viaAuto.height);
        for (int y = 0; y < merged.height; ++y)
            for (int x = 0; x < merged.width; ++x) Check(merged.PixelGetNC(x, y) == viaAuto.PixelGetNC(x, y));
    }
    CImage8 density;
    CImage1 ink;
    OpenPSD(path, &density, nullptr);
    OpenPSD(path, nullptr, &ink);
    CImage32 thumb;
    int w = 0, h = 0;
    if (OpenPSDThumb(path, &thumb, &w, &h, &Decode)) Check(header && w > 0 && h > 0);
    return 0;
}
