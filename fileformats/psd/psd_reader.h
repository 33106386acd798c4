// Reading PSD and PSB files: the layers into a document, the merged image alone, the header questions and
// the stored JPEG thumbnail. Every size and count of the file is checked against the file before use; a
// file that breaks a rule gives false (and, for the document reader, a message through PsdLastError).
#pragma once

#include <string>

#include "core/dialog/progress.h"
#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

class CDidudEngine;

// Decodes JPEG data held in memory (LoadJpegStream has this form).
using JpegDecoder = bool (*)(CImage32* image, const unsigned char* data, int size);

// The layers, folders, modes, opacity, visibility, clipping, locks and names into a new document in engine
// (Initialize'd to the file's size). reduceLayerKinds turns single-colour pixel layers into 8- or 1-bit
// layers; whiteToTransparent turns a greyscale file's layers into 8-bit layers of black ink.
bool OpenPSD(const std::u16string& path, CDidudEngine* engine, bool reduceLayerKinds, bool whiteToTransparent,
             TProgressCallback callback);
// The merged image of a greyscale file into density (255 - grey), or of a bitmap-mode file into bits (set =
// black); the other pointer is null. False for another mode or a null target for the file's mode.
bool OpenPSD(const std::u16string& path, CImage8* density, CImage1* bits);

// The merged image as opaque 32-bit (LoadImageAuto's ".psd"); *dpi from the file (600 without);
// *sourceBits 1, 8 or 24 (32 when the merged image carries an alpha channel).
bool LoadPsdMergedImage(CImage32* image, const std::u16string& path, int* dpi, int* sourceBits);
// Puts LoadPsdMergedImage back as LoadImageAuto's PSD reader (it is the one until another is installed).
void InstallPsdMergedImageLoader();

// The JPEG of resource 1036 (or the older 1033, whose red and blue are swapped back) through decoder;
// *width and *height get the document's size. False, image untouched, without a thumbnail or on failure.
bool OpenPSDThumb(const std::u16string& path, CImage32* image, int* width, int* height, JpegDecoder decoder);

// Why the last PSD read on this thread failed (empty after a success).
const std::u16string& PsdLastError();

class CPSDUtil {
public:
    // A valid header with colour mode greyscale; false also for unreadable files.
    static bool CheckPSDGray(const std::u16string& path);
    // A valid header; *depth 1 for one channel in bitmap mode, 8 for one channel in greyscale, else 32.
    static bool CheckPSDHeader(const std::u16string& path, int* depth);
};

}  // namespace vuvo
