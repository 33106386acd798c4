/*
 * Converts numbers, booleans and hexadecimal text, changes ASCII letter case, recognises Shift_JIS
 * lead bytes and splits strings. Number output goes through Chars, and the wide variants only
 * widen its ASCII result. Apart from the two case functions, which edit their argument, the public
 * functions return new values and share no state.
 */
#include "core/text/string_helpers.h"

#include <charconv>
#include <cmath>

namespace vuvo {
namespace {

// Numbers go into files, so they never follow the C library's locale (a Qt application switches it to
// the user's, which may write "0,5"): to_chars always writes the "C" form.
template <typename... Args>
std::string Chars(Args... args) {
    char buffer[400];  // the longest fixed form of a double with 17 decimals fits
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, args...);
    // A result too long for the buffer comes back as an empty string, not as cut-off digits.
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Truncation toward zero to a 32-bit integer; false when the value (or NaN) has no such truncation.
bool TruncateToInt(double value, int& out) {
    // Both bounds are exclusive: -2147483648.5 passes because truncation brings it back to
    // -2147483648. NaN fails the comparisons, and the negation turns that into a rejection before
    // the cast, which would be undefined for it.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    out = static_cast<int>(value);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string IntToString(int value) { return Chars(value); }

std::string DoubleToString(double value) { return Chars(value, std::chars_format::general, 6); }

std::string DoubleToString(double value, int digits) {
    int whole = 0;
    bool fits = TruncateToInt(value, whole);
    if (fits) {
        double threshold = 1.0;
        // Runs digits + 1 times, so digits = 3 gives about 0.0001. A tiny negative value such as
        // -0.00001 then prints as "0", without a sign.
        for (int i = 0; i <= digits; ++i) threshold *= 0.1;
        if (threshold > std::fabs(value - whole)) return Chars(whole);
    }
    // The fewest decimals that represent the value exactly, if fewer than digits do.
    double scale = 1.0;
    // For 0.25 with digits 4, one decimal gives 2.5 and fails, two give 25 and the result is
    // "0.25". For 0.1234 with digits 2 only one decimal is tried, so the last line rounds to
    // "0.12". Scaled values beyond the int range never count as exact.
    for (int i = 1; i < digits; ++i) {
        scale *= 10.0;
        double scaled = value * scale;
        int t = 0;
        if (TruncateToInt(scaled, t) && scaled - t == 0.0) return Chars(value, std::chars_format::fixed, i);
    }
    return Chars(value, std::chars_format::fixed, digits);
}

std::u16string IntToStringN(int value) { return Widen(IntToString(value)); }

// Seventeen significant digits are enough to read back the same double.
std::u16string DoubleToStringN(double value) { return Widen(Chars(value, std::chars_format::general, 17)); }

std::u16string DoubleToStringN(double value, int digits) { return Widen(DoubleToString(value, digits)); }

std::string BoolToString(bool value) { return value ? "true" : "false"; }

bool ToBool(const std::string& text) { return text == "true"; }

bool ToBool(const std::string& text, bool fallback) {
    if (text == "true") return true;
    if (text == "false") return false;
    return fallback;
}

std::string IntToHexStr(uint8_t value) {
    static const char digits[] = "0123456789abcdef";
    return {digits[value >> 4], digits[value & 15]};
}

std::string IntToHexStr(const uint8_t* data, int count) {
    std::string out;
    if (!data || count <= 0) return out;
    // The count is widened before doubling, so that a large count does not overflow int.
    out.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) out += IntToHexStr(data[i]);
    return out;
}

std::string NumToHexStr(uint32_t value, int width) {
    if (width > 32) width = 32;
    std::string digits = Chars(value, 16);
    // to_chars writes lower-case letters, so they are raised here.
    for (char& c : digits)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

bool IsHexStr(const std::string& text) {
    for (char c : text)
        if (HexDigit(c) < 0) return false;
    return true;
}

uint32_t HexStrToNum(const std::string& text) {
    uint32_t value = 0;
    for (char c : text) {
        int d = HexDigit(c);
        // Unsigned arithmetic wraps, which keeps the last eight digits: "123456789" gives
        // 0x23456789. A foreign character still takes up a digit position, so "1g2" gives 0x102.
        value = value * 16u + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    return value;
}

void ToLower(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
}

void ToHigher(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
}

bool IsSingleChar(char byte) {
    // char may be signed, and 0x83 would then compare as a negative number and miss both ranges.
    // Bytes 0xA1 to 0xDF, the half-width katakana, count as single.
    auto c = static_cast<unsigned char>(byte);
    return !((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
}

bool IncludeMultiByte(const char* text) {
    if (!text) return false;
    for (; *text; ++text)
        if (!IsSingleChar(*text)) return true;
    return false;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving pos forward, so the loop below
    // would never end.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t pos = 0;
    // Ending at the text's length is what drops the empty piece after a final separator: "a,"
    // leaves pos at 2 and stops. A leading separator does give an empty first piece.
    while (pos < text.size()) {
        size_t p = text.find(separator, pos);
        if (p == std::string::npos) {
            pieces.push_back(text.substr(pos));
            break;
        }
        pieces.push_back(text.substr(pos, p - pos));
        pos = p + separator.size();
    }
    return pieces;
}

}  // namespace vuvo
