// Pixels between a document and the system clipboard, and images brought in as a new layer or an image
// object. Vector objects travel through the object window's own clipboard commands, not these.
//
// The copy record of the application settings (CDidudSystem) names the document a copy came from by its
// serial number, so a paste or import into that same document lands where the copy was taken; any other
// document, and a document opened after the source closed at the same address, gets the origin.
//
// None of these tests the edit lock. The clipboard's image comes from other programs and is checked
// before use (header against data, sides up to 32760); a paste that would grow a layer past the canvas
// limit, or whose memory cannot be had, changes nothing.
#pragma once

#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"
#include "operations/frame/operation_context.h"
#include "platform/window_handle.h"

namespace vuvo {

// Update flags of a cut, and of a paste that added its image.
inline constexpr int kUpdateAfterCut = 0x121;
inline constexpr int kUpdateAfterPaste = 0x9A0;

// Copies the selected part (the selection's exact bounds), or the whole, of the active layer; a folder as
// its composite, a text layer as its rendering. False when an image was due for the clipboard and the
// clipboard did not take it (held by another program, or refused); true otherwise, also for a vector
// layer, which copies nothing. The copy record is set either way.
bool EventCopy(const COperationContext& context);

// The same for the composited document (every folder, transparent background).
bool EventCopyCombined(const COperationContext& context);

// Copies the selected part of the active raster layer and erases it from the layer under one "Cut" step.
// Answers kUpdateAfterCut after a cut, 0 otherwise. The layer is erased only after the clipboard took the
// image: when the write fails nothing is erased or pushed, the answer is 0 and *written (when given) is
// false. A cut without selected content only records the copy source.
int EventCut(const COperationContext& context, bool* written = nullptr);

// Adds the clipboard's image to the document ("Paste (32bpp)", "Paste (8bpp)", "Paste (1bpp)"). A 32-bit
// image that another program put there asks whether to keep its opacity (owner parents the box); unless
// the answer is Yes it is made opaque. Answers kUpdateAfterPaste when the image was added, 0 when the
// clipboard holds no usable image or the image could not be added.
int EventPaste(const COperationContext& context, HWND owner);

// Adds the image at the copy position (see above) under the label. True when it was added.
bool EventAddImage(const COperationContext& context, const CImage32* image, const std::string& label);
bool EventAddImage(const COperationContext& context, const CImage8* image, const std::string& label);
bool EventAddImage(const COperationContext& context, const CImage1* image, const std::string& label);

// The workers: the image at (x, y) in canvas pixels. On a vector layer an image object named "Paste";
// on any other layer a new layer of the image's depth above the active one, its image grown to hold the
// whole image. False, with nothing pushed or changed, when there is no active layer, the layer or object
// list is full, the grown layer would pass 32760 pixels a side, or memory for it runs out.
bool EventAddImage(const COperationContext& context, const CImage32* image, int x, int y, const std::string& label);
bool EventAddImage(const COperationContext& context, const CImage8* image, int x, int y, const std::string& label);
bool EventAddImage(const COperationContext& context, const CImage1* image, int x, int y, const std::string& label);

}  // namespace vuvo
