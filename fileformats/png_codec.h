// PNG files through libpng, read as hostile input: sides up to 32760, at most 1000 ancillary chunks of at
// most 16 MiB each, CRC errors are errors, the chunks this program never uses are skipped unread, and a
// picture larger than the file's data can inflate to is refused before its memory is taken. Rows are decoded straight into the target (tiled or plain); an
// interlaced file alone needs a whole-picture buffer, since its passes revisit every row.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "fileformats/row_sink.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// The header of a PNG file. Each Decode call reopens the file, so one decoder can feed several targets.
class CPngDecoder {
public:
    // Reads the signature and the chunks before the image data. False when the file is no readable PNG.
    bool OpenFile(const std::u16string& path);

    int ColorType() const { return colorType_; }
    int BitDepth() const { return bitDepth_; }
    // What decoding delivers: 8 for grey and palette, 24 for RGB, 32 with alpha (colour types 4 and 6, or
    // a transparency chunk).
    int Bpp() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // From a pHYs chunk in pixels per metre; 600 without one.
    int Dpi() const { return dpi_; }
    bool Interlaced() const { return interlaced_; }
    bool HasTransparency() const { return hasTrns_; }
    const std::u16string& Path() const { return path_; }
    // Why the last call (OpenFile or a Decode) failed.
    const std::string& Error() const { return error_; }
    void SetError(const std::string& error) { error_ = error; }

private:
    std::u16string path_;
    std::string error_;
    int colorType_ = -1;
    int bitDepth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int dpi_ = 600;
    bool interlaced_ = false;
    bool hasTrns_ = false;
};

// A grey file (colour type 0, any depth) as density 255 - g; false for every other colour type.
bool DecodePng8(CPngDecoder& decoder, CImageTile8& image, TProgressCallback callback);
bool DecodePng8(CPngDecoder& decoder, CImage8& image, TProgressCallback callback);
// Any file as straight B, G, R, A.
bool DecodePng32(CPngDecoder& decoder, CImageTile32& image, TProgressCallback callback);
bool DecodePng32(CPngDecoder& decoder, CImage32& image, TProgressCallback callback);
// Any file as straight B, G, R, A rows into a sink of the caller's (which may keep only what it needs).
bool DecodePng32(CPngDecoder& decoder, CRowSink<TBpp32>& sink);

// Writers (default compression, no resolution chunk); the file is replaced only on success.
// 32: RGBA 8 bits. 24: RGB over white. 8: grey 255 - d. 1: 1-bit grey, ink black (0).
bool SavePng32(const std::u16string& path, const CImageTile32& image, TProgressCallback callback);
bool SavePng32(const std::u16string& path, const CImage32& image, TProgressCallback callback);
bool SavePng24(const std::u16string& path, const CImageTile32& image, TProgressCallback callback);
bool SavePng24(const std::u16string& path, const CImage32& image, TProgressCallback callback);
bool SavePng8(const std::u16string& path, const CImageTile8& image, TProgressCallback callback);
bool SavePng8(const std::u16string& path, const CImage8& image, TProgressCallback callback);
bool SavePng1(const std::u16string& path, const CImageTile1& image, TProgressCallback callback);
bool SavePng1(const std::u16string& path, const CImage1& image, TProgressCallback callback);

}  // namespace vuvo
