/*
 * Turns numbers into attribute texts and back for the vector-layer reader and writer, and
 * truncates values to binary fractions. Writing replaces values that are not finite with "0", and
 * parsing refuses them.
 */
#include "vector/serialize/vector_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/text/string_helpers.h"

namespace vuvo {
namespace {

// The largest double has 309 integer digits, so with sign, point and three decimals it fits the
// buffer. Truncating -0.00001 gives negative zero, whose "-0" is written as "0".
std::string Fixed(double value, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    std::string text(buffer, r.ptr);
    if (text == "-0") text = "0";
    return text;
}

bool Whole(double v) { return v == std::trunc(v); }

// Multiplies, drops the fraction and divides: with 8 steps, 1.3 becomes 10.4, then 10, then 1.25.
double Limit(double& value, double steps) {
    value = std::trunc(value * steps) / steps;
    return value;
}

}  // namespace

std::string ToString(double value) {
    if (!std::isfinite(value)) return "0";
    const double whole = std::trunc(value);
    if (value == whole || std::fabs(value - whole) < 0.0001) return Fixed(whole, 0);
    // 2.25 fails here as 22.5 but passes the next test as 225.
    if (Whole(value * 10.0)) return Fixed(value, 1);
    if (Whole(value * 100.0)) return Fixed(value, 2);
    return Fixed(value, 3);
}

std::string GeneralToString(double value) { return std::isfinite(value) ? DoubleToString(value) : "0"; }

double PrecLimit1(double& value) { return Limit(value, 8.0); }
double PrecLimit2(double& value) { return Limit(value, 128.0); }
double PrecLimit3(double& value) { return Limit(value, 1024.0); }

bool ParseVectorDouble(std::string_view text, double* out) {
    if (text.empty()) {
        *out = 0.0;
        return true;
    }
    double v = 0.0;
    if (!ParseNumberC(text, v) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ParseVectorInt(std::string_view text, int* out) {
    if (text.empty()) {
        *out = 0;
        return true;
    }
    int v = 0;
    if (!ParseNumberC(text, v)) return false;
    *out = v;
    return true;
}

}  // namespace vuvo
