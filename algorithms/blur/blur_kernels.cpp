#include "algorithms/blur/blur_kernels.h"

namespace vuvo::blur_detail {

namespace {

void AccumulatePlain(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) void AccumulateAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
using TAccumulate = void (*)(int32_t*, const int32_t*, int32_t, int);
TAccumulate ChooseAccumulate() { return __builtin_cpu_supports("avx2") ? &AccumulateAvx2 : &AccumulatePlain; }
#else
using TAccumulate = void (*)(int32_t*, const int32_t*, int32_t, int);
TAccumulate ChooseAccumulate() { return &AccumulatePlain; }
#endif

}  // namespace

void AccumulateWeighted(int32_t* acc, const int32_t* v, int32_t w, int n) {
    static const TAccumulate accumulate = ChooseAccumulate();
    accumulate(acc, v, w, n);
}

}  // namespace vuvo::blur_detail
