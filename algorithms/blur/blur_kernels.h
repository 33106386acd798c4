// The inner loops of the blur passes, chosen once at run time: AVX2 where the processor has it and
// PIMOLA_SCALAR=1 is not set, plain code elsewhere. Both give the same integers.
#pragma once

#include <cstdint>

namespace vuvo::blur_detail {

// acc[j] += w * v[j] for j = 0 .. n - 1 (32-bit lanes; the caller guarantees no overflow).
void AccumulateWeighted(int32_t* acc, const int32_t* v, int32_t w, int n);

// acc[j] += w * v[j] for 16-bit values.
void AccumulateWeighted(int32_t* acc, const uint16_t* v, int32_t w, int n);

// The two forms behind AccumulateWeighted, for the tests. The AVX2 forms must only be called when
// AccumulateAvx2Available() holds.
void AccumulateWeightedPlain(int32_t* acc, const int32_t* v, int32_t w, int n);
void AccumulateWeightedPlain(int32_t* acc, const uint16_t* v, int32_t w, int n);
void AccumulateWeightedAvx2(int32_t* acc, const int32_t* v, int32_t w, int n);
void AccumulateWeightedAvx2(int32_t* acc, const uint16_t* v, int32_t w, int n);
bool AccumulateAvx2Available();

// floor(x / d) for 0 <= x and 0 < d with a quotient of at most 255 and x below 2^32: through a double
// reciprocal, nudged by far less than the smallest gap 1 / d between a true quotient and the next integer
// and far more than the rounding of the product.
inline int SmallQuotient(double x, double inverse) { return static_cast<int>(x * inverse + 1e-11); }

}  // namespace vuvo::blur_detail
