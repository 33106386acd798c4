// The open dialog's previews of the program's own formats: a native document and a PSD show the
// thumbnail stored in them, a PNG the picture itself on white, decoded row by row into the preview's size
// (no full-size copy is made). A PNG over the registry's pixel cap shows its size only.
#pragma once

#include <string>

namespace vuvo {

struct TPicturePreview;

// Registers the three formats with the picture registry (once; later calls do nothing).
void RegistOpenPicturePreiew();

bool PreviewNativeDocument(const std::u16string& path, int maxSide, TPicturePreview* preview);
bool PreviewPsd(const std::u16string& path, int maxSide, TPicturePreview* preview);
bool PreviewPng(const std::u16string& path, int maxSide, TPicturePreview* preview);

}  // namespace vuvo
