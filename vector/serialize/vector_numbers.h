// The number forms of the vector-layer format, written and parsed in the "C" form whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace vuvo {

// A whole value as its decimal integer; otherwise a value within 0.0001 of its truncation as that integer,
// else fixed notation with 1, 2 or 3 decimals (1 when ten times the value is whole, 2 when a hundred times
// is): 2 gives "2", -2.5 "-2.5", 0.00001 "0", 2.99999 "3.000". A value that is not finite gives "0".
std::string ToString(double value);
// The general form: six significant digits (0.3 "0.3", 18 "18", 2/3 "0.666667", 1e-05).
std::string GeneralToString(double value);

// The value truncated toward zero to a multiple of 1/8, 1/128 or 1/1024, stored back and returned.
double PrecLimit1(double& value);
double PrecLimit2(double& value);
double PrecLimit3(double& value);

// Attribute texts as numbers: the empty text gives 0; any other text must be one finite number as a whole,
// else false (the value untouched).
bool ParseVectorDouble(std::string_view text, double* out);
bool ParseVectorInt(std::string_view text, int* out);

}  // namespace vuvo
