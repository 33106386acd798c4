// The inner loops of the blur passes, chosen once at run time: AVX2 where the processor has it and
// PIMOLA_SCALAR=1 is not set, plain code elsewhere. Both give the same integers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel/pixel.h"

namespace vuvo::blur_detail {

// acc[j] += w * v[j] for j = 0 .. n - 1 (32-bit lanes; the caller guarantees no overflow).
void AccumulateWeighted(int32_t* acc, const int32_t* v, int32_t w, int n);

// acc[j] += w * v[j] for 16-bit values.
void AccumulateWeighted(int32_t* acc, const uint16_t* v, int32_t w, int n);

// out[j] = sum over t < taps of w[t] * rows[t][j] for j = 0 .. n - 1 (the caller guarantees no overflow; taps
// at most kMaxWeightedRows). Each block of the output stays in registers across the taps, and two taps of
// one weight share a product.
constexpr int kMaxWeightedRows = 64;
void WeightedRows(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n);

// The pixels of n sums held in four planes stride apart (alpha, then alpha-weighted red, green and blue), all
// over one weight total: alpha floor(A / total), each colour floor(C / A), through the reciprocals of
// SmallQuotient below; 0 where A or the total is 0.
void MakePixels32(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n);
void MakePixels32Plain(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n);
void MakePixels32Avx2(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n);

// The forms behind AccumulateWeighted and WeightedRows, for the tests. The AVX2 forms must only be called when
// AccumulateAvx2Available() holds.
void AccumulateWeightedPlain(int32_t* acc, const int32_t* v, int32_t w, int n);
void AccumulateWeightedPlain(int32_t* acc, const uint16_t* v, int32_t w, int n);
void AccumulateWeightedAvx2(int32_t* acc, const int32_t* v, int32_t w, int n);
void AccumulateWeightedAvx2(int32_t* acc, const uint16_t* v, int32_t w, int n);
void WeightedRowsPlain(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n);
void WeightedRowsAvx2(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n);
bool AccumulateAvx2Available();

// floor(x / d) for 0 <= x and 0 < d with a quotient of at most 255 and x below 2^32: through a double
// reciprocal, nudged by far less than the smallest gap 1 / d between a true quotient and the next integer
// and far more than the rounding of the product.
inline int SmallQuotient(double x, double inverse) { return static_cast<int>(x * inverse + 1e-11); }

}  // namespace vuvo::blur_detail
