// Images into an open document: a file dropped on a document window becomes a new layer of the kind its
// picture has (1-bit, 8-bit density, or 32-bit colour), one undo step per file. And brush scripts
// dropped or handed over: a script is a program from outside, so it is taken only after the user agrees,
// and it runs only in the brush engine's sandbox.
#pragma once

#include <functional>
#include <string>

#include "core/image/image1.h"
#include "core/image/image32.h"
#include "core/image/image8.h"

namespace vuvo {

class TMainForm;

// Decodes a picture file by its extension into the image its kind needs; *bitDepth 1, 8, 24 or 32. A
// PSD or a native document decodes to nothing (a native document's layers are the layer window's
// import).
bool ImportOpenImage(const std::u16string& path, CImage32* image32, CImage8* image8, CImage1* image1, int* bitDepth);

// The undo label of an imported picture of that depth; empty for a depth that adds nothing.
const char* ImportUndoLabel(int bitDepth);

// Asks whether to take the script, then hands it to the taker below; without one, checks it in the
// sandbox and tells the user the outcome.
void OfferBrushScript(TMainForm& form, const std::u16string& path);
// The brush window installs its script import here.
std::function<void(const std::u16string& path)>& BrushScriptTaker();

// Loads the script text into a sandboxed state of a throwaway brush engine: "" when it loads, else why not.
std::string CheckBrushScriptInSandbox(const std::u16string& path);

}  // namespace vuvo
