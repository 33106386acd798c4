// How the 3D editor's panels read and write their numbers. A size is a finite decimal number; a count is
// an integer held to 1 .. 1024, the range of the panels' up-downs, so one typed number cannot ask for
// millions of guide lines or steps.
#pragma once

#include <string>

namespace vuvo {

inline constexpr int kObject3DCountMin = 1;
inline constexpr int kObject3DCountMax = 1024;

// False for text that is not a number, and for infinite or not-a-number values.
bool Object3DReadSize(const std::u16string& text, double* value);
// False for text that is not an integer; a typed integer outside 1 .. 1024 is held to that range.
bool Object3DReadCount(const std::u16string& text, int* value);
// An integer's text plus delta, held to 1 .. 1024; false (and nothing to show) when the text is not one.
bool Object3DStepCount(const std::u16string& text, int delta, int* value);
// At most digits decimals, none for a whole number.
std::u16string Object3DSizeText(double value, int digits);

}  // namespace vuvo
