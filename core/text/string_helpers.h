// Numbers, booleans and hexadecimal values as text and back, letter case, double-byte lead bytes and
// splitting.
//
// Decimal points are always '.', digits are never grouped. Real numbers in every XML file are written by
// DoubleToString (value) with six significant digits, so a value keeps those six digits across a save and
// a load; the windows show reals with DoubleToString (value, digits).
#pragma once

#include <charconv>
#include <string_view>

#include <cstdint>
#include <string>
#include <vector>

namespace vuvo {

// A whole text as a number in the "C" form, whatever the C library's locale; one leading '+' is accepted.
// Spaces and trailing text are not; false leaves out as it was.
template <typename T>
bool ParseNumberC(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
    T v{};
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return false;
    out = v;
    return true;
}

// "%d".
std::string IntToString(int value);
// printf's %g with precision 6: 0.5, 1.23457e+06, 1e-05.
std::string DoubleToString(double value);
// At most digits decimals, fewer when fewer suffice, none for a whole number. The value is truncated,
// not rounded, when its fraction is below 10^-(digits+1): (2.00001, 3) gives "2".
std::string DoubleToString(double value, int digits);

std::u16string IntToStringN(int value);
// printf's %g with precision 17: 0.1 gives 0.10000000000000001.
std::u16string DoubleToStringN(double value);
std::u16string DoubleToStringN(double value, int digits);

std::string BoolToString(bool value);
// True only for exactly "true".
bool ToBool(const std::string& text);
// "true" gives true, "false" false, anything else fallback.
bool ToBool(const std::string& text, bool fallback);

// Two lower-case digits, high nibble first.
std::string IntToHexStr(uint8_t value);
// Two lower-case digits per byte, first byte first; empty when count <= 0.
std::string IntToHexStr(const uint8_t* data, int count);
// Upper-case digits padded with '0' to width (capped at 32); never cut, so 31 with width 1 gives "1F".
std::string NumToHexStr(uint32_t value, int width);
// Every character a hexadecimal digit; true for the empty string.
bool IsHexStr(const std::string& text);
// Hexadecimal digits in either case, modulo 2^32; the empty string gives 0. Other characters count 0.
uint32_t HexStrToNum(const std::string& text);

// ASCII letters only; every other unit is left alone. Both change their argument in place.
void ToLower(std::u16string& text);
void ToHigher(std::u16string& text);

// Whether byte is not the lead byte of a double-byte Shift_JIS character.
bool IsSingleChar(char byte);
// Whether any byte before the terminator is such a lead byte.
bool IncludeMultiByte(const char* text);

// The pieces between occurrences of separator: "a,,b" gives a, "", b; a final separator adds no empty
// piece; the empty text gives none. An empty separator gives the whole text as one piece.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

}  // namespace vuvo
