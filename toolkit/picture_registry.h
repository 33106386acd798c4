// The picture registry: which loader shows a file in the open dialog's preview pane, chosen by the file's
// extension (without the dot, ignoring case). The program registers its own loaders for its formats;
// for the common picture formats the toolkit's own loader (Qt's image readers) stands behind them.
//
// Files in an open dialog are anybody's: a loader never decodes more than kPreviewMaxPixels source pixels
// and hands back a picture of at most maxSide a side, so choosing a huge or crafted file costs a bounded
// time and memory. A file over the cap gives its size and no pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/image/image32.h"
#include "toolkit/types.h"

namespace vuvo {

inline constexpr uint64_t kPreviewMaxPixels = uint64_t{64} << 20;

struct TPicturePreview {
    CImage32 image;  // meaningful only with hasImage
    bool hasImage = false;
    int width = 0;   // the picture's own size, when the loader learnt it
    int height = 0;
};

// Fills preview from path; false when the file gives nothing to show.
using TPictureLoader = std::function<bool(const std::u16string& path, int maxSide, TPicturePreview* preview)>;

struct TPictureFormat {
    UnicodeString extension;
    UnicodeString description;
    TPictureLoader loader;
};

class TPicture {
public:
    // A later registration of the same extension replaces the earlier one.
    static void RegisterFileFormat(const UnicodeString& extension, const UnicodeString& description,
                                   TPictureLoader loader);
    static void UnregisterFileFormat(const UnicodeString& extension);
    static const std::vector<TPictureFormat>& Formats();
    // The registered loader of the file's extension, else the toolkit's own; false when neither shows it.
    static bool LoadPreview(const std::u16string& path, int maxSide, TPicturePreview* preview);
};

// The side lengths a w x h picture takes when scaled to fit maxSide (never enlarged).
void PreviewFit(int width, int height, int maxSide, int* outWidth, int* outHeight);

}  // namespace vuvo
