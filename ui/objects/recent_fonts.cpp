/*
 * Moves a font name to the front of a fixed list, shifting the entries above its old place down.
 */
#include "ui/objects/recent_fonts.h"

namespace vuvo {

void UpdateRecentFont(std::u16string (&fonts)[kRecentFontCount], const std::u16string& name) {
    int found = kRecentFontCount - 1;
    for (int i = 0; i < kRecentFontCount; ++i)
        if (fonts[i] == name) found = i;
    for (int i = found; i > 0; --i) fonts[i] = fonts[i - 1];
    fonts[0] = name;
}

}  // namespace vuvo
