// Sizes shown in a unit of the user's choice while the program works in pixels: the conversions and the
// texts of the size fields (the fields themselves are bound in toolkit/unit_size_manager.h).
//
// Units: 0 pixels, 1 centimetres, 2 inches, 3 percent of a base size in pixels. Pixels may hold fractions
// (from typed centimetres, inches or percent). Texts other than whole pixels carry at most two decimals,
// none for a whole number, and are truncated, not rounded, where the fraction is below 0.001.
#pragma once

#include <string>

namespace vuvo {

inline constexpr int kSizeUnitPixel = 0;
inline constexpr int kSizeUnitCm = 1;
inline constexpr int kSizeUnitInch = 2;
inline constexpr int kSizeUnitPercent = 3;

// value in unit to pixels at dpi; base is the size counted as 100 percent. Any other unit gives value.
double SizeUnitToPixels(double value, int dpi, int unit, double base);
// The text a field shows for pixels in unit: whole pixels rounded half away from zero; centimetres and
// inches at dpi (dpi 0 shows 0); percent of base. Any other unit, and a percentage of a zero base, give
// the empty text.
std::u16string SizeUnitText(double pixels, int dpi, int unit, double base);
// The same after a change of unit: whole pixels are truncated toward zero instead of rounded.
std::u16string SizeUnitTextTruncated(double pixels, int dpi, int unit, double base);
// Reads a field's text as a number: optional blanks around it, an optional sign, digits with an optional
// "." and exponent. Anything else, and infinities, are refused.
bool ReadSizeNumber(const std::u16string& text, double* value);

}  // namespace vuvo
