/*
 * Turns the text of the panels' fields into sizes and counts and formats sizes back. The three
 * readers trim the text, parse it and write the result only on success, so a caller's value
 * survives bad input.
 */
#include "ui/objects/scene3d/object_3d_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/text/string_helpers.h"
#include "core/text/text_encoding.h"

namespace vuvo {

namespace {

// The text without the blanks around it, as the number fields take it.
std::string Object3DTrimmed(const std::u16string& text) {
    const std::string s = unicode_to_utf8(text);
    const size_t a = s.find_first_not_of(" \t");
    // Blank text becomes an empty string; without this test the substring would start at npos and
    // throw.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

bool Object3DReadSize(const std::u16string& text, double* value) {
    double v = 0.0;
    if (!ParseNumberC(Object3DTrimmed(text), v) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// The range is applied in 64 bits before narrowing, so 5000000000 becomes 1024 instead of
// wrapping.
bool Object3DReadCount(const std::u16string& text, int* value) {
    int64_t v = 0;
    if (!ParseNumberC(Object3DTrimmed(text), v)) return false;
    *value = static_cast<int>(std::clamp<int64_t>(v, kObject3DCountMin, kObject3DCountMax));
    return true;
}

bool Object3DStepCount(const std::u16string& text, int delta, int* value) {
    int64_t v = 0;
    if (!ParseNumberC(Object3DTrimmed(text), v)) return false;
    *value = static_cast<int>(std::clamp<int64_t>(v + delta, kObject3DCountMin, kObject3DCountMax));
    return true;
}

std::u16string Object3DSizeText(double value, int digits) { return utf8_to_unicode(DoubleToString(value, digits)); }

}  // namespace vuvo
