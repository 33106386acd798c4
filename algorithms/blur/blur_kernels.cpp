#include "algorithms/blur/blur_kernels.h"

namespace vuvo::blur_detail {

namespace {

void AccumulatePlain(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
void AccumulatePlain16(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void AccumulateAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
__attribute__((target("avx2"))) void AccumulateAvx2_16(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
void AccumulateAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) { AccumulatePlain(acc, v, w, n); }
void AccumulateAvx2_16(int32_t* acc, const uint16_t* v, int32_t w, int n) { AccumulatePlain16(acc, v, w, n); }
bool HasAvx2() { return false; }
#endif
using TAccumulate = void (*)(int32_t*, const int32_t*, int32_t, int);
using TAccumulate16 = void (*)(int32_t*, const uint16_t*, int32_t, int);
TAccumulate ChooseAccumulate() { return HasAvx2() ? &AccumulateAvx2 : &AccumulatePlain; }
TAccumulate16 ChooseAccumulate16() { return HasAvx2() ? &AccumulateAvx2_16 : &AccumulatePlain16; }

}  // namespace

void AccumulateWeighted(int32_t* acc, const int32_t* v, int32_t w, int n) {
    static const TAccumulate accumulate = ChooseAccumulate();
    accumulate(acc, v, w, n);
}

void AccumulateWeighted(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    static const TAccumulate16 accumulate = ChooseAccumulate16();
    accumulate(acc, v, w, n);
}

}  // namespace vuvo::blur_detail
