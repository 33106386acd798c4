// Canvas presets ("style.xml"): the sizes offered by the new-canvas dialog, newest first.
//   <Styles><Style width="21" height="29.7" widthUnit="cm" heightUnit="cm" dpi="600"/> ... </Styles>
#pragma once

#include <string>
#include <vector>

namespace vuvo {

enum TStyleUnit : int { suPixel = 0, suCm = 1, suInch = 2 };

struct TDidudStyle {
    double width = 0.0;
    double height = 0.0;
    int widthUnit = suPixel;
    int heightUnit = suPixel;
    int dpi = 350;

    // Sizes within 0.01 of each other, the same units and resolution.
    bool SameAs(const TDidudStyle& other) const;
};

class CDidudStyles {
public:
    static constexpr size_t kMaxStyles = 32;

    std::vector<TDidudStyle> styles;

    // Replaces the list from the file; entries with a size or resolution of 0 or less or an unknown unit
    // word are skipped. False, the list unchanged, when the file is unreadable or has no root "Styles".
    bool Open(const std::u16string& path);
    bool Save(const std::u16string& path) const;
    // Puts the preset first; an equal one moves to the front instead (false). At most 32 are kept.
    bool Add(const TDidudStyle& style);
    void Remove(int index);
};

}  // namespace vuvo
