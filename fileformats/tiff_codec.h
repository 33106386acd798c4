// TIFF through libtiff, first image only. Any common TIFF is read: a bilevel file into a 1-bit image
// (black is ink), a grey file of 2 to 16 bits into density (255 - grey), anything else libtiff's RGBA
// interface takes (palette, RGB, alpha, CMYK, YCbCr, planar, tiled, any codec) into 32-bit colour with
// straight alpha. The writers write baseline uncompressed little-endian files.
#pragma once

#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/dialog/progress.h"
#include "fileformats/row_sink.h"
#include "tiles/tile/image_tile.h"

namespace vuvo {

// Fills the image of the file's kind and sets *bitDepth to 1, 8 or 24; the other two images are not
// touched. False when that image is null. *dpi from XResolution (inch or centimetre), 600 without one.
bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bitDepth,
              const std::u16string& path, TProgressCallback callback);
bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bitDepth,
              const std::u16string& path, TProgressCallback callback);

// The same into sinks: the file's kind picks the sink (null sinks refuse that kind).
bool ReadTiff(CRowSink<TBpp32>* sink32, CRowSink<TBpp8>* sink8, CRowSink<TBpp1>* sink1, int* dpi, int* bitDepth,
              const std::u16string& path);

// Uncompressed, strips of about 64 KiB, the resolution in dots per inch, Software "pimola+". 24: RGB over
// white; 8: MinIsBlack grey 255 - d; 1: MinIsWhite with 1 for ink.
bool SaveTiff24(const CImageTile32& image, int dpi, const std::u16string& path, TProgressCallback callback);
bool SaveTiff24(const CImage32& image, int dpi, const std::u16string& path, TProgressCallback callback);
bool SaveTiff8(const CImageTile8& image, int dpi, const std::u16string& path, TProgressCallback callback);
bool SaveTiff8(const CImage8& image, int dpi, const std::u16string& path, TProgressCallback callback);
bool SaveTiff1(const CImageTile1& image, int dpi, const std::u16string& path, TProgressCallback callback);
bool SaveTiff1(const CImage1& image, int dpi, const std::u16string& path, TProgressCallback callback);

// Whether the reader and the writers take their direct paths for uncompressed files (on unless turned off:
// straight between the file's strips or the strip buffer and the tiles). Both paths give the same pixels and
// the same files; the tests compare them.
void SetTiffFastPaths(bool on);

// Why the last TIFF reader on this thread failed (libtiff's own message where it gave one).
const std::string& TiffError();

}  // namespace vuvo
