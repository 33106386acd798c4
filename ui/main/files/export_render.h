// The three ways a document leaves the program in a foreign format: a one-layer document on transparent
// paper written at its layer's depth (an aligned layer straight from its own tiles, so no canvas is
// copied), the PSD export with its options dialog and thumbnail, and the flattened export that composes
// the document into one image after the confirmation and the export options dialog.
//
// Every function answers Saved, Failed or Cancelled; cancelled means a dialog was declined or the export
// stopped with a message of its own, so the caller shows no failure message.
#pragma once

#include <string>

#include "core/image/image32.h"
#include "tiles/tile/image_tile.h"
#include "ui/main/child_rules.h"

namespace vuvo {

class CDidudEngine;
class CDidudLayer;
struct TPSDRequest;

// The active layer placed on a canvas-sized image at its offset, tile by tile: the image is resized to the
// canvas and cleared, every tile of the layer lands at (offset / 128 + column, offset / 128 + row), tiles
// that fall outside are cut, uncovered tiles keep the default fill.
void TrimLayer32(const CDidudEngine& engine, CImageTile32* out);
void TrimLayer8(const CDidudEngine& engine, CImageTile8* out);
void TrimLayer1(const CDidudEngine& engine, CImageTile1* out);
// The layer covers the canvas exactly from (0, 0).
bool LayerAligned(const CDidudEngine& engine, const CDidudLayer& layer);

// The one-layer route (no dialog, no confirmation). ext is lower-cased with its dot.
TSaveResult SaveSingleLayer(CDidudEngine& engine, const std::u16string& path, const std::u16string& ext);
// What the PSD options dialog is asked for a document.
TPSDRequest PSDRequestFor(const CDidudEngine& engine);
// The PSD export through TFormPSDOption.
TSaveResult SavePsdExport(CDidudEngine& engine, const std::u16string& path);
// The flattened export: ".png", ".bmp", ".tif", ".tiff", ".jpg", ".jpeg"; another extension is rendered,
// nothing is written and the answer is Failed. jpegQuality is the setting offered and, after a written
// JPEG, the quality used.
TSaveResult SaveFlattened(CDidudEngine& engine, const std::u16string& path, const std::u16string& ext,
                          int* jpegQuality);

// The export options: the canvas size clamped, the dialog shown when there is something to ask. False when
// the user cancelled.
bool ExportDialog(const CDidudEngine& engine, int* width, int* height, bool offered, bool* chosen, int* quality);
// The flattened document in a plain image (JPEG) or in tiles (the rest). The plain form reports an image
// that cannot be allocated (ChildStr 0 with the megabytes asked) and answers false.
bool RenderImage(CDidudEngine& engine, CImage32* image, bool offered, bool* chosen, int* quality);
bool RenderImage(CDidudEngine& engine, CImageTile32* image, bool offered, bool* chosen, int* quality);
// The PSD thumbnail encoder: JPEG of quality 90 into a malloc'ed block.
bool SaveJpegCallback(const CImage32& image, unsigned char** data, int* length);
// Megabytes of a w x h 32-bit image, rounded down, without overflow.
int64_t RenderMegabytes(int width, int height);

}  // namespace vuvo
