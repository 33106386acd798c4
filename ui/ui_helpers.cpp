/*
 * Converts between numbers, typed text and strings, and fills in blit descriptions from plain
 * arguments, so that callers need not build a CBltInfo themselves.
 */
#include "ui/ui_helpers.h"

#include "core/image/image32.h"
#include "core/image/image8.h"
#include "core/text/text_encoding.h"
#include "tiles/tile/tile_blit.h"

namespace vuvo {

std::u16string UiNumber(int64_t n) { return utf8_to_unicode(std::to_string(n)); }

// Works on the UTF-8 bytes: " \t42 " gives first 2 and last 3, so two characters are kept; a text
// of blanks alone gives an empty string.
std::string UiTrimmed(const std::u16string& text) {
    const std::string s = unicode_to_utf8(text);
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

void UiBlit(CImage32* dst, const CImage32* src, int x, int y, TBltType op, uint8_t opacity, TBpp32 colour,
            TBpp32 colorKey) {
    if (src == nullptr) return;
    CBltInfo<TBpp32> info;
    info.operation = op;
    info.opacity = opacity;
    info.color = colour;
    info.colorKey = colorKey;
    dst->Blt(&info, x, y, src);
}

void UiBlit8(CImage32* dst, const CImage8& src, int x, int y, TBpp32 colour) {
    CBltInfo<TBpp32> info;
    info.operation = kBltNormal;
    info.color = colour;
    BltPP(&info, dst, x, y, &src, 0, 0, src.width, src.height);
}

}  // namespace vuvo
