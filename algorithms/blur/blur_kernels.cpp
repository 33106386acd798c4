/*
 * Provides the summing and pixel-making loops of the blurs in a plain and an AVX2 form and picks
 * between them at run time. AccumulateWeighted, WeightedRows and MakePixels32 are the dispatching
 * entry points: each fixes its choice in a function-local static on its first call and keeps it
 * from then on. The first two build 32-bit sums, and MakePixels32 turns four planes of such sums
 * into pixels. WeightedRowsAvx2 regroups the taps through PairWeightedRows and may hand the front
 * of the row to an AVX-512 loop. On other targets the AVX2 names forward to the plain loops, so
 * callers link the same functions everywhere.
 */
#include "algorithms/blur/blur_kernels.h"

#include "core/blit/blt_row_paths.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace vuvo::blur_detail {

void AccumulateWeightedPlain(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
void AccumulateWeightedPlain(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}

// Each sum starts from zero and replaces out[j], so the caller need not clear out;
// AccumulateWeighted, by contrast, adds to what is already there.
void WeightedRowsPlain(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n) {
    for (int j = 0; j < n; ++j) {
        int32_t sum = 0;
        for (int t = 0; t < taps; ++t) sum += w[t] * rows[t][j];
        out[j] = sum;
    }
}

// Alpha is divided by the weight total but the colours by the alpha sum, because the colour sums
// already carry alpha as a factor. Example: weights 64 and 32 over alphas 255 and 128 with reds
// 200 and 100 give A = 20416 and R = 3673600; with total 96 the pixel gets alpha 212 and red
// 3673600 / 20416 = 179.
void MakePixels32Plain(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n) {
    const int32_t *a = sums, *r = sums + stride, *g = sums + 2 * stride, *b = sums + 3 * stride;
    const double inverseTotal = total == 0 ? 0.0 : 1.0 / static_cast<double>(total);
    for (int i = 0; i < n; ++i) {
        // Both divisors are tested here: a zero alpha sum has no colour to recover, and a zero
        // total has no weight behind it. The pixel becomes 0 before any reciprocal of a[i] is
        // formed.
        if (a[i] == 0 || total == 0) {
            out[i] = TBpp32{0};
            continue;
        }
        const double inv = 1.0 / static_cast<double>(a[i]);
        out[i] = MakeBpp32(SmallQuotient(static_cast<double>(a[i]), inverseTotal), SmallQuotient(static_cast<double>(r[i]), inv),
                           SmallQuotient(static_cast<double>(g[i]), inv), SmallQuotient(static_cast<double>(b[i]), inv));
    }
}

namespace {

// The taps of WeightedRows grouped: pairs of rows with one weight (the two halves of a symmetric kernel),
// then single rows.
struct CWeightPairs {
    const int32_t* first[kMaxWeightedRows];
    const int32_t* second[kMaxWeightedRows];
    int weight[kMaxWeightedRows];
    int pairs = 0, count = 0;  // entries 0 .. pairs - 1 have both rows, pairs .. count - 1 only the first
};

// Walks inwards from both ends while the outer weights agree and stops at the first mismatch;
// whatever remains between lo and hi becomes single rows. Weights 10, 20, 30, 20, 10 give two
// pairs and one single. A kernel cut at one end, such as 20, 30, 20, 10, mismatches at once and
// gives four singles, which is slower but yields the same sums. Expects a fresh p, since it
// appends from p->pairs, and at most kMaxWeightedRows taps.
void PairWeightedRows(const int32_t* const* rows, const int* w, int taps, CWeightPairs* p) {
    int lo = 0, hi = taps - 1;
    for (; lo < hi && w[lo] == w[hi]; ++lo, --hi) {
        p->first[p->pairs] = rows[lo];
        p->second[p->pairs] = rows[hi];
        p->weight[p->pairs++] = w[lo];
    }
    p->count = p->pairs;
    // The middle tap of an odd symmetric kernel ends up here, with lo == hi. The entry's second
    // pointer stays unset, so loops from pairs onwards must not read it.
    for (int t = lo; t <= hi; ++t) {
        p->first[p->count] = rows[t];
        p->weight[p->count++] = w[t];
    }
}

}  // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"), always_inline)) inline __m256i BlurRowAt(const int32_t* row, int j) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + j));
}

__attribute__((target("avx2,avx512f"), always_inline)) inline __m512i BlurRowAt16(const int32_t* row, int j) {
    return _mm512_loadu_si512(row + j);
}

// WeightedRowsAvx2 in 512-bit registers, 64 sums a block; what is left of the row goes to the AVX2 loop.
__attribute__((target("avx2,avx512f"))) int WeightedRowsAvx512(int32_t* out, const CWeightPairs& p, int n) {
    int j = 0;
    for (; j + 64 <= n; j += 64) {
        __m512i a0 = _mm512_setzero_si512(), a1 = a0, a2 = a0, a3 = a0;
        // Adding the two rows before multiplying saves one multiplication per pair. The lanes keep
        // the low 32 bits of each step, so the result equals two separate products added up.
        for (int t = 0; t < p.pairs; ++t) {
            const __m512i wt = _mm512_set1_epi32(p.weight[t]);
            const int32_t *f = p.first[t], *g = p.second[t];
            a0 = _mm512_add_epi32(a0, _mm512_mullo_epi32(wt, _mm512_add_epi32(BlurRowAt16(f, j), BlurRowAt16(g, j))));
            a1 = _mm512_add_epi32(a1, _mm512_mullo_epi32(wt, _mm512_add_epi32(BlurRowAt16(f, j + 16), BlurRowAt16(g, j + 16))));
            a2 = _mm512_add_epi32(a2, _mm512_mullo_epi32(wt, _mm512_add_epi32(BlurRowAt16(f, j + 32), BlurRowAt16(g, j + 32))));
            a3 = _mm512_add_epi32(a3, _mm512_mullo_epi32(wt, _mm512_add_epi32(BlurRowAt16(f, j + 48), BlurRowAt16(g, j + 48))));
        }
        for (int t = p.pairs; t < p.count; ++t) {
            const __m512i wt = _mm512_set1_epi32(p.weight[t]);
            const int32_t* f = p.first[t];
            a0 = _mm512_add_epi32(a0, _mm512_mullo_epi32(wt, BlurRowAt16(f, j)));
            a1 = _mm512_add_epi32(a1, _mm512_mullo_epi32(wt, BlurRowAt16(f, j + 16)));
            a2 = _mm512_add_epi32(a2, _mm512_mullo_epi32(wt, BlurRowAt16(f, j + 32)));
            a3 = _mm512_add_epi32(a3, _mm512_mullo_epi32(wt, BlurRowAt16(f, j + 48)));
        }
        _mm512_storeu_si512(out + j, a0);
        _mm512_storeu_si512(out + j + 16, a1);
        _mm512_storeu_si512(out + j + 32, a2);
        _mm512_storeu_si512(out + j + 48, a3);
    }
    // The return value is the number of sums written, a multiple of 64 and 0 for a shorter row.
    // The caller continues at exactly this index.
    return j;
}

// Blocks of 32 sums in four registers over every tap (of 64 in AVX-512 where the processor has it), then
// of 8, then one by one.
__attribute__((target("avx2"))) void WeightedRowsAvx2(int32_t* out, const int32_t* const* rows, const int* w,
                                                     int taps, int n) {
    CWeightPairs p;
    PairWeightedRows(rows, w, taps, &p);
    int j = 0;
    // AVX-512 has its own test because the check that leads to this function covers AVX2 alone.
    // The loops below share j, so each one takes up where the last stopped: for n = 100 the wide
    // loop writes 64 sums, the 32-sum loop one block up to 96, the 8-sum loop nothing, and the
    // scalar loop the last 4.
    if (BltWideAvailable()) j = WeightedRowsAvx512(out, p, n);
    for (; j + 32 <= n; j += 32) {
        __m256i a0 = _mm256_setzero_si256(), a1 = a0, a2 = a0, a3 = a0;
        for (int t = 0; t < p.pairs; ++t) {
            const __m256i wt = _mm256_set1_epi32(p.weight[t]);
            const int32_t *f = p.first[t], *g = p.second[t];
            a0 = _mm256_add_epi32(a0, _mm256_mullo_epi32(wt, _mm256_add_epi32(BlurRowAt(f, j), BlurRowAt(g, j))));
            a1 = _mm256_add_epi32(a1, _mm256_mullo_epi32(wt, _mm256_add_epi32(BlurRowAt(f, j + 8), BlurRowAt(g, j + 8))));
            a2 = _mm256_add_epi32(a2, _mm256_mullo_epi32(wt, _mm256_add_epi32(BlurRowAt(f, j + 16), BlurRowAt(g, j + 16))));
            a3 = _mm256_add_epi32(a3, _mm256_mullo_epi32(wt, _mm256_add_epi32(BlurRowAt(f, j + 24), BlurRowAt(g, j + 24))));
        }
        for (int t = p.pairs; t < p.count; ++t) {
            const __m256i wt = _mm256_set1_epi32(p.weight[t]);
            const int32_t* f = p.first[t];
            a0 = _mm256_add_epi32(a0, _mm256_mullo_epi32(wt, BlurRowAt(f, j)));
            a1 = _mm256_add_epi32(a1, _mm256_mullo_epi32(wt, BlurRowAt(f, j + 8)));
            a2 = _mm256_add_epi32(a2, _mm256_mullo_epi32(wt, BlurRowAt(f, j + 16)));
            a3 = _mm256_add_epi32(a3, _mm256_mullo_epi32(wt, BlurRowAt(f, j + 24)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), a0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j + 8), a1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j + 16), a2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j + 24), a3);
    }
    for (; j + 8 <= n; j += 8) {
        __m256i a = _mm256_setzero_si256();
        for (int t = 0; t < p.pairs; ++t)
            a = _mm256_add_epi32(a, _mm256_mullo_epi32(_mm256_set1_epi32(p.weight[t]),
                                                       _mm256_add_epi32(BlurRowAt(p.first[t], j), BlurRowAt(p.second[t], j))));
        for (int t = p.pairs; t < p.count; ++t)
            a = _mm256_add_epi32(a, _mm256_mullo_epi32(_mm256_set1_epi32(p.weight[t]), BlurRowAt(p.first[t], j)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), a);
    }
    // The tail goes back to the original rows and weights instead of the pairs; integer addition
    // gives the same sum in either order.
    for (; j < n; ++j) {
        int32_t sum = 0;
        for (int t = 0; t < taps; ++t) sum += w[t] * rows[t][j];
        out[j] = sum;
    }
}

__attribute__((target("avx2"), always_inline)) inline __m256d BlurSums(const int32_t* p) {
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
// The conversion truncates, which is floor for these non-negative quotients. The nudge catches
// exact quotients that the reciprocal leaves just short: 49 * (1.0 / 49) comes out slightly below
// 1 in doubles and would truncate to 0. It must stay equal to the constant in SmallQuotient, or
// the two forms could differ by one.
__attribute__((target("avx2"), always_inline)) inline __m128i BlurQuotients(__m256d x, __m256d by, __m256d nudge) {
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(x, by), nudge));
}

// Four pixels a step: one division gives the four reciprocals of the alphas, and each quotient is the
// scalar one's multiply, add and truncation in double lanes (no fused multiply-add in this target).
__attribute__((target("avx2"))) void MakePixels32Avx2(const int32_t* sums, size_t stride, int32_t total, TBpp32* out,
                                                     int n) {
    // Handled before the loop because inverseTotal would otherwise be infinite; the mask further
    // down clears lanes by their alpha sum only and knows nothing of the total.
    if (total == 0) {
        for (int i = 0; i < n; ++i) out[i] = TBpp32{0};
        return;
    }
    const int32_t *a = sums, *r = sums + stride, *g = sums + 2 * stride, *b = sums + 3 * stride;
    const __m256d inverseTotal = _mm256_set1_pd(1.0 / static_cast<double>(total));
    const __m256d nudge = _mm256_set1_pd(1e-11), one = _mm256_set1_pd(1.0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i ai = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m256d av = _mm256_cvtepi32_pd(ai);
        // A lane whose alpha sum is 0 gets an infinite reciprocal here and meaningless colour
        // quotients after it. Nothing traps under the default floating-point settings, and the
        // mask below turns that lane into 0.
        const __m256d inv = _mm256_div_pd(one, av);
        const __m128i qa = BlurQuotients(av, inverseTotal, nudge), qr = BlurQuotients(BlurSums(r + i), inv, nudge);
        const __m128i qg = BlurQuotients(BlurSums(g + i), inv, nudge), qb = BlurQuotients(BlurSums(b + i), inv, nudge);
        // Packs alpha into the top byte, then red, green and blue. The quotients are not masked to
        // eight bits, so a value above 255 would spill into the neighbouring channel; sums that
        // keep alpha and colour within 255 are a precondition.
        __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(qa, 24), _mm_slli_epi32(qr, 16)),
                                  _mm_or_si128(_mm_slli_epi32(qg, 8), qb));
        px = _mm_andnot_si128(_mm_cmpeq_epi32(ai, _mm_setzero_si128()), px);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), px);
    }
    // The last one to three pixels use the plain form. Only the start moves by i: the stride stays
    // the distance between planes, so sums + i still points at the same pixel in each of the four.
    if (i < n) MakePixels32Plain(sums + i, stride, total, out + i, n - i);
}

// The same loop, which the compiler widens to eight lanes.
__attribute__((target("avx2"))) void AccumulateWeightedAvx2(int32_t* acc, const int32_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
__attribute__((target("avx2"))) void AccumulateWeightedAvx2(int32_t* acc, const uint16_t* v, int32_t w, int n) {
    for (int j = 0; j < n; ++j) acc[j] += w * v[j];
}
// The processor is asked once; initialisation of a local static is thread-safe, so workers may
// arrive here together.
bool AccumulateAvx2Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#else
// Without the x86-64 build the AVX2 names still exist and run the plain loops, so the dispatchers
// below need no conditional code of their own.
void MakePixels32Avx2(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n) {
    MakePixels32Plain(sums, stride, total, out, n);
}
void WeightedRowsAvx2(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n) {
    WeightedRowsPlain(out, rows, w, taps, n);
}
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

// The casts choose the overload by its value type. Both functions are overloaded, and a
// conditional expression of two bare overloaded names would not tell the compiler which one is
// meant.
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

// The planes must lie stride apart even when n is smaller than stride: a caller may convert part
// of a line by passing a pointer into the first plane and the full plane length as the stride.
void MakePixels32(const int32_t* sums, size_t stride, int32_t total, TBpp32* out, int n) {
    static const bool vector = BlurUsesAvx2();
    if (vector)
        MakePixels32Avx2(sums, stride, total, out, n);
    else
        MakePixels32Plain(sums, stride, total, out, n);
}

// Taps beyond kMaxWeightedRows would overrun the fixed arrays of the AVX2 form, although the plain
// form has no such limit. Callers have to check the count before they know which form runs.
void WeightedRows(int32_t* out, const int32_t* const* rows, const int* w, int taps, int n) {
    static const bool vector = BlurUsesAvx2();
    if (vector)
        WeightedRowsAvx2(out, rows, w, taps, n);
    else
        WeightedRowsPlain(out, rows, w, taps, n);
}

}  // namespace vuvo::blur_detail
