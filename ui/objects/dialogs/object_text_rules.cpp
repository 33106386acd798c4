/*
 * Parses what is typed into the dialog's number fields and works out the values that follow from
 * it. The step functions and the pixel size read their text through ObjectTextNumber, so they
 * agree on what counts as a number. Nothing is kept between calls: each result rests on the
 * arguments alone.
 */
#include "ui/objects/dialogs/object_text_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/geometry/units.h"
#include "core/pixel/pixel.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"

namespace vuvo {

bool ObjectTextNumber(const std::u16string& text, double* value) {
    std::string s;
    for (const char16_t c : text) {
        // Refused before the narrowing cast, which would otherwise turn a full-width digit into
        // some unrelated byte.
        if (c > 0x7F) return false;
        s.push_back(static_cast<char>(c));
    }
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = s.find_last_not_of(" \t");
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    // std::from_chars accepts a leading minus but no plus.
    if (*begin == '+') ++begin;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // ptr short of end means trailing text, as in "12px"; isfinite turns away "inf" and "nan",
    // which from_chars parses. value is untouched on failure.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ObjectTextStepSize(std::u16string& text, bool up) {
    double v = 0.0;
    if (!ObjectTextNumber(text, &v)) return false;
    // A step down from 0.5 gives 0.0 and is raised back to 0.5.
    v = std::fmax(0.5, v + (up ? 0.5 : -0.5));
    char out[64];
    std::snprintf(out, sizeof out, "%.1f", v);
    text = utf8_to_unicode(out);
    return true;
}

bool ObjectTextStepMargin(std::u16string& text, bool up) {
    double v = 0.0;
    if (!ObjectTextNumber(text, &v)) return false;
    text = utf8_to_unicode(DoubleToString(v + (up ? 0.5 : -0.5), 2));
    return true;
}

double ObjectTextPixelSize(const std::u16string& size, int unit, int dpi) {
    double v = 10.0;
    if (!ObjectTextNumber(size, &v)) v = 10.0;
    return unit == 0 ? Inch2Pixel(v / 72.0, dpi) : v;
}

std::u16string ObjectTextSizeStatus(double pixels) {
    return pixels > kObjectTextMaxPixels ? std::u16string(kObjectTextSizeWarning) : std::u16string();
}

bool ObjectTextOkEnabled(bool memoVisible, const std::vector<std::u16string>& lines) {
    if (!memoVisible) return true;
    for (const std::u16string& line : lines)
        if (!line.empty()) return true;
    return false;
}

int ObjectTextDegrees(double radians) { return static_cast<int>(std::lround(Deg(radians))); }

double ObjectTextRadians(int degrees) { return Rad(degrees); }

// Unsigned subtraction survives the wrap: changed 0xFFFFFF00 and now 0x00000100 differ by 512, so
// the preview is due.
bool ObjectTextPreviewDue(uint32_t now, uint32_t changed) { return now - changed >= kObjectTextPreviewDelay; }

}  // namespace vuvo
