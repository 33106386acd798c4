/*
 * Turns pixel lengths into text in pixels, centimetres, inches or percent of a base, and typed
 * text back into numbers. SizeUnitText and SizeUnitTextTruncated differ only for pixels, rounding
 * or truncating to a whole number; the other units share UnitText and its two decimals. On the way
 * back ReadSizeNumber parses the text without knowing the unit, and SizeUnitToPixels then applies
 * it. An unknown unit gives empty text in one direction and the unchanged value in the other.
 */
#include "core/size_field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/pixel.h"

namespace vuvo {

namespace {

std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

// The value truncated to a 32-bit integer, when it fits.
bool TruncInt32(double v, int* out) {
    // The open bounds admit fractions that truncate to the extreme integers, such as
    // -2147483648.5. Written as a negation, the test also rejects NaN, whose comparisons are
    // false.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
    *out = static_cast<int>(v);
    return true;
}

// At most `digits` decimals, fewer when fewer suffice, none for a whole number; a fraction below
// 10^-(digits + 1) is dropped by truncation.
std::u16string FormatDecimals(double value, int digits) {
    // The largest double has 309 digits before the point, so sign, point and decimals still fit.
    char buffer[400];
    if (!std::isfinite(value)) return {};
    int t;
    const bool fits = TruncInt32(value, &t);
    if (fits) {
        // e becomes 10^-(digits + 1): with two digits 0.001, so 5.0004 prints as 5.
        double e = 1.0;
        for (int i = 0; i <= digits; ++i) e *= 0.1;
        if (e > std::fabs(value - t)) {
            std::snprintf(buffer, sizeof buffer, "%d", t);
            return Widen(buffer);
        }
    }
    double m = 1.0;
    for (int i = 1; i < digits; ++i) {
        m *= 10.0;
        int scaled;
        // Takes the first count of decimals that holds the value exactly: 2.5 times 10 is 25,
        // giving "2.5". A product outside 32 bits fails here and ends up with the full count.
        if (TruncInt32(value * m, &scaled) && value * m - scaled == 0.0) {
            std::snprintf(buffer, sizeof buffer, "%.*f", i, value);
            return Widen(buffer);
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return Widen(buffer);
}

// Whole pixels as decimal text, for any magnitude; adding 0.0 turns -0 into 0.
std::u16string WholeText(double whole) {
    if (!std::isfinite(whole)) return {};
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole + 0.0);
    return Widen(buffer);
}

std::u16string UnitText(double pixels, int dpi, int unit, double base) {
    switch (unit) {
        case kSizeUnitCm: return FormatDecimals(Pixel2Cm(pixels, dpi), 2);
        case kSizeUnitInch: return FormatDecimals(Pixel2Inch(pixels, dpi), 2);
        case kSizeUnitPercent:
            // A percentage of a zero base has no value, so the text stays empty instead of
            // dividing by zero.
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
        case kSizeUnitPercent: return value / 100.0 * base;
        default: return value;
    }
}

std::u16string SizeUnitText(double pixels, int dpi, int unit, double base) {
    if (unit == kSizeUnitPixel) return WholeText(std::round(pixels));
    return UnitText(pixels, dpi, unit, base);
}

std::u16string SizeUnitTextTruncated(double pixels, int dpi, int unit, double base) {
    if (unit == kSizeUnitPixel) return WholeText(std::trunc(pixels));
    return UnitText(pixels, dpi, unit, base);
}

bool ReadSizeNumber(const std::u16string& text, double* value) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    // from_chars accepts no leading plus, so it is dropped here; without the check after it, "+-5"
    // would read as -5.
    if (begin < end && text[begin] == u'+') {
        ++begin;
        if (begin < end && text[begin] == u'-') return false;
    }
    std::string ascii;
    ascii.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = text[i];
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E';
        // Keeps out the words from_chars would accept, such as "inf" and "nan", and the decimal
        // comma.
        if (!allowed) return false;
        ascii += static_cast<char>(c);
    }
    if (ascii.empty()) return false;
    double parsed = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // Requires the whole text to be consumed, so "1-2" fails; *value is written only on success.
    if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

}  // namespace vuvo
