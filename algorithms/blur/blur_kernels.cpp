#include "algorithms/blur/blur_kernels.h"

#include "core/blit/blt_row_paths.h"

namespace vuvo::blur_detail {

void AccumulateWeightedPlain(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
void AccumulateWeightedPlain(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same loop, which the compiler widens to eight lanes.
__attribute__((target("avx2"))) void AccumulateWeightedAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
__attribute__((target("avx2"))) void AccumulateWeightedAvx2(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
bool AccumulateAvx2Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#else
void AccumulateWeightedAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) {
    AccumulateWeightedPlain(acc, v, w, n);
}
void AccumulateWeightedAvx2(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    AccumulateWeightedPlain(acc, v, w, n);
}
bool AccumulateAvx2Available() { return false; }
#endif

namespace {

using TBlurAccumulate = void (*)(int32_t*, const int32_t*, int32_t, int);
using TBlurAccumulate16 = void (*)(int32_t*, const uint16_t*, int32_t, int);

bool BlurUsesAvx2() { return AccumulateAvx2Available() && !BltPlainOnly(); }

TBlurAccumulate ChooseBlurAccumulate() {
    return BlurUsesAvx2() ? static_cast<TBlurAccumulate>(&AccumulateWeightedAvx2)
                          : static_cast<TBlurAccumulate>(&AccumulateWeightedPlain);
}
TBlurAccumulate16 ChooseBlurAccumulate16() {
    return BlurUsesAvx2() ? static_cast<TBlurAccumulate16>(&AccumulateWeightedAvx2)
                          : static_cast<TBlurAccumulate16>(&AccumulateWeightedPlain);
}

}  // namespace

void AccumulateWeighted(int32_t* acc, const int32_t* v, int32_t w, int n) {
    static const TBlurAccumulate accumulate = ChooseBlurAccumulate();
    accumulate(acc, v, w, n);
}

void AccumulateWeighted(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    static const TBlurAccumulate16 accumulate = ChooseBlurAccumulate16();
    accumulate(acc, v, w, n);
}

}  // namespace vuvo::blur_detail
