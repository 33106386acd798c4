/*
 * Converts sizes between pixels and a chosen unit, formats them for display and parses typed text.
 * SizeUnitToPixels and UnitText are opposite directions, so a size goes there and back only with
 * the same dpi and base. The two public text functions differ just in how they make pixels whole.
 */
#include "core/dialog/size_field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "core/text/string_helpers.h"

namespace vuvo {

namespace {

std::u16string Widen(const char* text) {
    std::u16string out;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a wrong
    // code unit.
    for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

// DoubleToString's decimals, and no text at all for a value that is not a number.
std::u16string FormatDecimals(double value, int digits) {
    if (!std::isfinite(value)) return {};
    return DoubleToStringN(value, digits);
}

// Whole pixels as decimal text, for any magnitude; adding 0.0 turns -0 into 0.
std::u16string WholeText(double whole) {
    if (!std::isfinite(whole)) return {};
    // The largest finite double has 309 digits before the point, so 400 bytes also hold the sign
    // and terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole + 0.0);
    return Widen(buffer);
}

std::u16string UnitText(double pixels, int dpi, int unit, double base) {
    switch (unit) {
        case kSizeUnitCm: return FormatDecimals(Pixel2Cm(pixels, dpi), 2);
        case kSizeUnitInch: return FormatDecimals(Pixel2Inch(pixels, dpi), 2);
        case kSizeUnitPercent:
            if (base == 0.0) return {};
            return FormatDecimals(pixels / base * 100.0, 2);
        default: return {};
    }
}

}  // namespace

double SizeUnitToPixels(double value, int dpi, int unit, double base) {
    switch (unit) {
        case kSizeUnitPixel: return value;
        case kSizeUnitCm: return Cm2Pixel(value, dpi);
        case kSizeUnitInch: return Inch2Pixel(value, dpi);
        // 50 percent of a base of 640 gives 320.
        case kSizeUnitPercent: return value / 100.0 * base;
        default: return value;
    }
}

std::u16string SizeUnitText(double pixels, int dpi, int unit, double base) {
    if (unit == kSizeUnitPixel) return WholeText(std::round(pixels));
    return UnitText(pixels, dpi, unit, base);
}

std::u16string SizeUnitTextTruncated(double pixels, int dpi, int unit, double base) {
    // 99.7 pixels show as 99 here and as 100 in SizeUnitText.
    if (unit == kSizeUnitPixel) return WholeText(std::trunc(pixels));
    return UnitText(pixels, dpi, unit, base);
}

bool ReadSizeNumber(const std::u16string& text, double* value) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    // from_chars takes no leading plus sign, so it is skipped here. A minus after it is refused,
    // or "+-5" would read as -5.
    if (begin < end && text[begin] == u'+') {
        ++begin;
        if (begin < end && text[begin] == u'-') return false;
    }
    std::string ascii;
    ascii.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = text[i];
        // This also keeps out "inf" and "nan", which from_chars would accept, and leaves only
        // ASCII for the narrowing cast below.
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E';
        if (!allowed) return false;
        ascii += static_cast<char>(c);
    }
    if (ascii.empty()) return false;
    double parsed = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // Parsing must reach the end: "1.5-2" passes the character test but stops after 1.5. *value is
    // written only once all checks have passed.
    if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

}  // namespace vuvo
