// Vector layers as XML: one "S" element per object, inside a document's layer element (the pixels of
// image and text objects in the document's named blocks) or in a stand-alone ".rvl" file under the root
// "VL" (no pixels: image objects keep their attributes only, text objects are drawn again from their text).
//
// The readers take their input as hostile. A read that meets a number that does not convert, an image
// larger than 32760 a side, a damaged image block or a face pointing outside its vertex list fails and
// removes every object it had appended, so the layer is left as it was (its current object and selection
// included).
#pragma once

#include <string>

#include "core/dialog/progress.h"
#include "vector/object/vector_prop.h"

class TiXmlDocument;
class TiXmlElement;

namespace vuvo {

class CDidudLayer;
class CFontList;
class CPackerDecode;
class CPackerEncode;

// The "S" elements of the layer's objects, appended to element; with a container, the images of image and
// text objects go into blocks named prefix + the object's index. flag does not change the output.
bool SaveVectorLayer(CDidudLayer* layer, TiXmlElement* element, bool flag, CPackerEncode* container,
                     const std::string& prefix);
// A declaration and the root "VL" (canvas width and height) holding the layer's objects, without pixels.
bool SaveVectorLayer(int width, int height, CDidudLayer* layer, TiXmlDocument* document, bool flag);
// That document written to path through a temporary file: false, with the file that was there before
// untouched, when it cannot be written. message (when given) then says why.
bool SaveVectorLayer(int width, int height, CDidudLayer* layer, const std::u16string& path, bool flag,
                     std::u16string* message = nullptr);
// Whether saving the layer to an ".rvl" file loses pixels (it holds image objects), and what to tell.
bool VectorLayerLosesImages(const CDidudLayer* layer);
std::u16string VectorLayerImagesWarning();

// Appends the objects of element's "S" children to the layer (up to its capacity). fonts may be null when no
// text object can occur; callback may be null.
bool OpenVectorLayer(CDidudLayer* layer, const TiXmlElement* element, CPackerDecode* container,
                     const std::string& prefix, const CFontList* fonts, TProgressCallback callback);
// False when the document has no "VL" element.
bool OpenVectorLayer(CDidudLayer* layer, const TiXmlDocument& document, const CFontList* fonts,
                     TProgressCallback callback);
// False when the file cannot be read as XML or has no "VL" element.
bool OpenVectorLayer(CDidudLayer* layer, const std::u16string& path, const CFontList* fonts,
                     TProgressCallback callback);

// The seven values of a comic template element; each is always assigned (0 or false when missing).
// False when a number does not convert (the values read before it are assigned).
bool GetComicTemplateInfo(const TiXmlElement* element, TComicTemplate& out);

}  // namespace vuvo
