/*
 * Tests a file extension against two fixed lists, one for opening and one for saving, and builds
 * the filter strings for the open and image-import dialogs. The lists and the filter texts share
 * no data, so a new type has to be added to a list and to the filters separately.
 */
#include "ui/main/files/file_types.h"

#include <algorithm>
#include <array>

#include "ui/languages/message_tables.h"

namespace vuvo {
namespace {

constexpr std::array<std::u16string_view, 11> kLoadableExts = {u".jpg", u".jpeg", u".png", u".tif", u".tiff", u".bmp",
                                                               u".rvl", u".pmp", u".pmi", u".pmps", u".psd"};
// Unlike the loadable list, this one has neither ".rvl" nor ".pmps", so those two pass
// IsLoadableExt only.
constexpr std::array<std::u16string_view, 9> kSavableExts = {u".jpg", u".jpeg", u".png", u".tif", u".tiff",
                                                             u".bmp", u".pmp", u".pmi", u".psd"};
constexpr const char16_t* kProductLabel = u"pimola+";

}  // namespace

bool IsLoadableExt(const std::u16string& ext) {
    return std::find(kLoadableExts.begin(), kLoadableExts.end(), ext) != kLoadableExts.end();
}

bool IsSavableExt(const std::u16string& ext) {
    return std::find(kSavableExts.begin(), kSavableExts.end(), ext) != kSavableExts.end();
}

std::u16string OpenImageFilter() {
    const std::u16string label = kProductLabel;
    // A further type goes in as "|description|patterns" with its own leading bar; a missing bar
    // would shift the pairs after it.
    return MainStr(41) + u"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.pmp;*.pmi;*.pmibin;*.rvl;*.psd" + u"|" + label +
           u" (*.pmp)|*.pmp" + u"|" + label + u" (*.pmi+.pmibin)|*.pmi;*.pmibin" + u"|" + label + MainStr(40) +
           u" (*.pmps)|*.pmps" + u"|PSD (*.psd)|*.psd" + u"|PNG (*.png)|*.png" + u"|BMP (*.bmp)|*.bmp" +
           u"|JPEG (*.jpg)|*.jpg;*.jpeg" + u"|TIFF (*.tif)|*.tif;*.tiff";
}

std::u16string ImportImageFilter() {
    return MainStr(41) + u"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff" + u"|PNG (*.png)|*.png" + u"|BMP (*.bmp)|*.bmp" +
           u"|JPEG (*.jpg)|*.jpg;*.jpeg" + u"|TIFF (*.tif)|*.tif;*.tiff";
}

}  // namespace vuvo
