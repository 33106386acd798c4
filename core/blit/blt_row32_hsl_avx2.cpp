// The vectorised loops of the hue, saturation, colour and luminosity modes (plain and DA) for 32-bit rows
// onto 32-bit rows. The HCL conversions of core/color_space.cpp are repeated here four pixels at a time in
// doubles, operation for operation in the same order and without fused multiply-adds (the one exception,
// the division by 60, is exact: Sixths in core/blit/blt_row_avx2.h), so every double, and so every byte,
// equals the scalar result. Branches become per-lane selects: each lane computes every
// case and keeps its own.
#include <algorithm>

#include "core/blit/blt_row_avx2.h"
#include "core/blit/blt_row_paths.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx2 {

namespace {

constexpr double kLumaR = 0.3, kLumaG = 0.59, kLumaB = 0.11;

// Sixteen pixels are converted as four groups of four lanes, stage by stage across the groups: the
// divisions have long latencies, and four independent chains keep the unit busy.
constexpr int kGroups = 4;

struct Hcl16 {
    __m256d h[kGroups], c[kGroups], l[kGroups];
};

PIMOLA_AVX2_FMA_INLINE __m256d D4(double v) { return _mm256_set1_pd(v); }
// A select by the sign bit of each lane. Written out because GCC 12 turns the intrinsic into a compare
// of the mask below zero and emits that compare before every blend.
PIMOLA_AVX2_FMA_INLINE __m256d Sel(__m256d mask, __m256d yes, __m256d no) {
    __m256d r;
    __asm__("vblendvpd %3, %2, %1, %0" : "=x"(r) : "x"(no), "x"(yes), "x"(mask));
    return r;
}
PIMOLA_AVX2_FMA_INLINE __m256d Eq(__m256d a, __m256d b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }

// One byte x (at bit shift) of four pixels as x / 255.0, rounded as the scalar division rounds (a
// multiplication by 1 / 255.0 rounds differently for some bytes). In binary x / 255 is the byte x repeated
// without end after the point. A byte shuffle gives x * 0x010101 (three copies, below 2^24, so exact as an
// integer and as a double); times 2^-24 + 2^-48 + 2^-72 (exact) that is nine copies, and rounding the
// product once gives the correctly rounded quotient, because the bits cut off never form an exact tie
// (that would need a 1 followed by at least ten 0s, and every eight bits hold a 1).
PIMOLA_AVX2_FMA_INLINE __m256d Units(__m128i px, int shift) {
    const int b = shift / 8;
    const __m128i order =
        _mm_setr_epi8(b, b, b, -1, 4 + b, 4 + b, 4 + b, -1, 8 + b, 8 + b, 8 + b, -1, 12 + b, 12 + b, 12 + b, -1);
    return _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_shuffle_epi8(px, order)), D4(0x1.000001000001p-24));
}

// RGB2HCL of sixteen pixels. Without kHue the hue is only right as to -1 (no hue) or not; without kLuma
// the luma is left out.
template <bool kHue, bool kLuma>
PIMOLA_AVX2_FMA_INLINE void ToHcl(const TBpp32* p, Hcl16* out) {
    __m128i px[kGroups];
    __m256d r[kGroups], g[kGroups], b[kGroups], mx[kGroups], grey[kGroups], chroma[kGroups];
    for (int q = 0; q < kGroups; ++q) px[q] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * q));
    for (int q = 0; q < kGroups; ++q) r[q] = Units(px[q], 16);
    for (int q = 0; q < kGroups; ++q) g[q] = Units(px[q], 8);
    for (int q = 0; q < kGroups; ++q) b[q] = Units(px[q], 0);
    for (int q = 0; q < kGroups; ++q) {
        if (kLuma)
            out->l[q] = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(D4(kLumaR), r[q]), _mm256_mul_pd(D4(kLumaG), g[q])),
                                      _mm256_mul_pd(D4(kLumaB), b[q]));
        mx[q] = _mm256_max_pd(_mm256_max_pd(r[q], g[q]), b[q]);
        const __m256d mn = _mm256_min_pd(_mm256_min_pd(r[q], g[q]), b[q]);
        grey[q] = Eq(mx[q], mn);
        chroma[q] = _mm256_sub_pd(mx[q], mn);
        out->c[q] = chroma[q];  // 0 for grey, as RGB2HCL answers
    }
    for (int q = 0; q < kGroups; ++q) {
        __m256d hue = _mm256_setzero_pd();
        if (kHue) {
            const __m256d rMax = Eq(r[q], mx[q]), gMax = Eq(g[q], mx[q]);
            const __m256d num =
                Sel(rMax, _mm256_sub_pd(g[q], b[q]), Sel(gMax, _mm256_sub_pd(b[q], r[q]), _mm256_sub_pd(r[q], g[q])));
            const __m256d offset = Sel(rMax, _mm256_setzero_pd(), Sel(gMax, D4(120.0), D4(240.0)));
            // Grey lanes divide 0 by 0; the hue of -1 replaces the NaN below.
            hue = _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(num, D4(60.0)), chroma[q]), offset);
            hue = Sel(_mm256_cmp_pd(hue, _mm256_setzero_pd(), _CMP_LT_OQ), _mm256_add_pd(hue, D4(360.0)), hue);
        }
        out->h[q] = Sel(grey[q], D4(-1.0), hue);
    }
    if (!kLuma) return;
    // White and black are answered apart (the weighted sum of white is not exactly 1).
    __m128i edge = _mm_setzero_si128();
    for (int q = 0; q < kGroups; ++q) {
        const __m128i rgb = _mm_and_si128(px[q], _mm_set1_epi32(0x00FFFFFF));
        edge = _mm_or_si128(edge, _mm_or_si128(_mm_cmpeq_epi32(rgb, _mm_set1_epi32(0x00FFFFFF)),
                                               _mm_cmpeq_epi32(rgb, _mm_setzero_si128())));
    }
    if (_mm_testz_si128(edge, edge)) return;
    for (int q = 0; q < kGroups; ++q) {
        const __m128i rgb = _mm_and_si128(px[q], _mm_set1_epi32(0x00FFFFFF));
        const __m256d white =
            _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(rgb, _mm_set1_epi32(0x00FFFFFF))));
        const __m256d black = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpeq_epi32(rgb, _mm_setzero_si128())));
        out->l[q] = Sel(white, D4(1.0), Sel(black, _mm256_setzero_pd(), out->l[q]));
    }
}

// (int)(v * 255.0); Plane holds it to 0 .. 255 as the blend does.
PIMOLA_AVX2_FMA_INLINE __m128i ToInt(__m256d v) { return _mm256_cvttpd_epi32(_mm256_mul_pd(v, D4(255.0))); }

// HCL2RGB of sixteen colours in three steps (see Rows): FromHclSector, FromHclCut, then Route into red,
// green and blue (32-bit lanes per group, not yet held to 0 .. 255). Every hue here comes from RGB2HCL, so
// it is -1 or in 0 .. 360 (a wrapped negative hue is at least 60/255 below 360): the out-of-range case of
// HCL2RGB never occurs.

// The sector of each hue (as flags), the share of the second channel, the two luma weights, the lift m,
// and which lanes are grey.
struct Sector16 {
    __m256d grey[kGroups], share[kGroups], wMax[kGroups], wSecShare[kGroups], m[kGroups];
    __m256i f[kGroups];
};

// The three channel values before they are assigned to red, green and blue, and the sector flags.
struct Lift16 {
    __m256d first[kGroups], second[kGroups], third[kGroups];
    __m256i f[kGroups];
};

// Flag j of the sector in the sign bit, which is all a select reads.
#define PIMOLA_FLAG(q, j) _mm256_castsi256_pd(_mm256_slli_epi64(f[q], 63 - (j)))

PIMOLA_AVX2_FMA_INLINE void FromHclSector(const Hcl16& x, Sector16* out) {
    const __m256d zero = _mm256_setzero_pd(), one = D4(1.0);
    __m256d* greyLane = out->grey;
    __m256d* share = out->share;
    __m256d* wMax = out->wMax;
    __m256d* wSecShare = out->wSecShare;
    __m256d* m = out->m;
    __m256i* f = out->f;
    // Per sector k one byte of flags at bits 8k: bit 0 k in {0,5}, 1 {1,4}, 2 {1,2}, 3 {0,3}, 4 {3,4}, 5 {2,5}.
    const __m256i flags = _mm256_set1_epi64x(0x211218240609LL);
    for (int q = 0; q < kGroups; ++q) greyLane[q] = _mm256_or_pd(Eq(x.c[q], zero), Eq(x.h[q], D4(-1.0)));
    for (int q = 0; q < kGroups; ++q) {
        // Grey lanes (hue -1, or a hue paired with chroma 0) get sector 0 or some other; their results are
        // replaced below.
        const __m256d sixths = Sixths(x.h[q]);
        const __m128i k = _mm256_cvttpd_epi32(sixths);
        const __m256d kEven = _mm256_cvtepi32_pd(_mm_and_si128(k, _mm_set1_epi32(-2)));
        const __m256d t = _mm256_sub_pd(_mm256_sub_pd(sixths, kEven), one);
        share[q] = _mm256_sub_pd(one, _mm256_andnot_pd(D4(-0.0), t));  // 1 - |t|
        f[q] = _mm256_srlv_epi64(flags, _mm256_slli_epi64(_mm256_cvtepi32_epi64(k), 3));
    }
    for (int q = 0; q < kGroups; ++q) {
        const __m256d c = x.c[q], l = x.l[q];
        wMax[q] = Sel(PIMOLA_FLAG(q, 0), D4(kLumaR), Sel(PIMOLA_FLAG(q, 2), D4(kLumaG), D4(kLumaB)));
        const __m256d wSec = Sel(PIMOLA_FLAG(q, 3), D4(kLumaG), Sel(PIMOLA_FLAG(q, 1), D4(kLumaR), D4(kLumaB)));
        wSecShare[q] = _mm256_mul_pd(wSec, share[q]);
        m[q] = _mm256_sub_pd(l, _mm256_add_pd(_mm256_mul_pd(wMax[q], c), _mm256_mul_pd(wSecShare[q], c)));
    }
}

PIMOLA_AVX2_FMA_INLINE void FromHclCut(const Hcl16& x, const Sector16& sec, Lift16* out) {
    const __m256d zero = _mm256_setzero_pd(), one = D4(1.0);
    const __m256d* greyLane = sec.grey;
    const __m256d* share = sec.share;
    const __m256d* wMax = sec.wMax;
    const __m256d* wSecShare = sec.wSecShare;
    const __m256d* m = sec.m;
    const __m256i* f = sec.f;
    // Three cases: m < 0 (too bright: chroma reduced), c + m > 1 (too light: chroma reduced so that the
    // largest channel is 1), else the plain lift by m. Every case ends as first = C + M, second = x C + M,
    // third = M: the plain lift with C = c, M = m; the low cut with C = c + m / (wMax + wSec x), M = 0
    // (adding 0 changes nothing); the high cut with C = (1 - l) / (1 - wMax - wSec x) and
    // M = l - (wMax C + wSec x C). One division serves both cuts; most blocks have a lane that needs it.
    for (int q = 0; q < kGroups; ++q) {
        const __m256d c = x.c[q], l = x.l[q];
        const __m256d low = _mm256_cmp_pd(m[q], zero, _CMP_LT_OQ);
        const __m256d high = _mm256_cmp_pd(_mm256_add_pd(c, m[q]), one, _CMP_GT_OQ);
        const __m256d num = Sel(low, m[q], _mm256_sub_pd(one, l));
        const __m256d den =
            Sel(low, _mm256_add_pd(wMax[q], wSecShare[q]), _mm256_sub_pd(_mm256_sub_pd(one, wMax[q]), wSecShare[q]));
        const __m256d quotient = _mm256_div_pd(num, den);
        const __m256d m2 =
            _mm256_sub_pd(l, _mm256_add_pd(_mm256_mul_pd(wMax[q], quotient), _mm256_mul_pd(wSecShare[q], quotient)));
        // Grey lanes take (int)(l * 255) in all three: C = 0, M = l.
        const __m256d grey = greyLane[q];
        const __m256d bigC = Sel(grey, zero, Sel(low, _mm256_add_pd(c, quotient), Sel(high, quotient, c)));
        const __m256d bigM = Sel(grey, l, Sel(low, zero, Sel(high, m2, m[q])));
        out->first[q] = _mm256_add_pd(bigC, bigM);
        out->second[q] = _mm256_add_pd(_mm256_mul_pd(share[q], bigC), bigM);
        out->third[q] = bigM;
        out->f[q] = f[q];
    }
}

PIMOLA_AVX2_FMA_INLINE void Route(const Lift16& x, __m128i* red, __m128i* green, __m128i* blue) {
    const __m256i* f = x.f;
    for (int q = 0; q < kGroups; ++q) {
        const __m256d first = x.first[q], second = x.second[q], bigM = x.third[q];
        // Which of the three each output channel is, by sector (roles 0 red, 1 green, 2 blue):
        // {0,1,2}, {1,0,2}, {1,2,0}, {2,1,0}, {2,0,1}, {0,2,1}.
        red[q] = ToInt(Sel(PIMOLA_FLAG(q, 0), first, Sel(PIMOLA_FLAG(q, 1), second, bigM)));
        green[q] = ToInt(Sel(PIMOLA_FLAG(q, 2), first, Sel(PIMOLA_FLAG(q, 3), second, bigM)));
        blue[q] = ToInt(Sel(PIMOLA_FLAG(q, 4), first, Sel(PIMOLA_FLAG(q, 5), second, bigM)));
    }
}
#undef PIMOLA_FLAG

// Four groups of four 32-bit values (pixels 0-3, 4-7, 8-11, 12-15) as one 16-bit plane in the lane order
// of Split (low halves pixels 0-3 and 8-11, high halves 4-7 and 12-15), held to 0 .. 255.
PIMOLA_AVX2_FMA_INLINE __m256i Plane(const __m128i* v) {
    const __m256i p = _mm256_set_m128i(_mm_packus_epi32(v[1], v[3]), _mm_packus_epi32(v[0], v[2]));
    return _mm256_min_epu16(p, K16(255));
}

// The hue, chroma and luma the mode takes from sixteen source pixels (kSource) or sixteen destination
// pixels, stored into x; the other side's fields are left alone.
template <HslMode kMode, bool kSource>
PIMOLA_AVX2_FMA_INLINE void ModeHcl16(const TBpp32* p, Hcl16* x) {
    constexpr bool kHueHere = (kMode == HslMode::kHue || kMode == HslMode::kColor) == kSource;
    constexpr bool kChromaHere = (kMode == HslMode::kSaturation || kMode == HslMode::kColor) == kSource;
    constexpr bool kLumaHere = (kMode == HslMode::kLuminosity) == kSource;
    Hcl16 h;
    ToHcl<kHueHere, kLumaHere>(p, &h);
    for (int q = 0; q < kGroups; ++q) {
        if (kHueHere) x->h[q] = h.h[q];
        if (kChromaHere) x->c[q] = h.c[q];
        if (kLumaHere) x->l[q] = h.l[q];
    }
}

// The chain from the pixels to the result is long (three divisions one after another), and one block's
// work is more than the processor looks ahead over. So a run of blocks goes through in five passes: the
// source's and the destination's share of the HCL colours of every block, their sectors and lifts, the
// chroma cuts, then the channels and the blends. Each pass's blocks are independent and short enough for
// the processor to overlap neighbours, and each pass keeps fewer values alive (fewer spills).
constexpr int kRunBlocks = 16;

template <HslMode kMode, bool kDA>
PIMOLA_AVX2_FMA void Rows(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    Hcl16 colours[kRunBlocks];
    Sector16 sectors[kRunBlocks];
    Lift16 lifts[kRunBlocks];
    bool skip[kRunBlocks];
    for (int run = 0; run + 16 <= n; run += 16 * kRunBlocks) {
        const int blocks = std::min(kRunBlocks, (n - run) / 16);
        for (int k = 0; k < blocks; ++k) {
            const int i = run + 16 * k;
            const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
            skip[k] = AllTransparent(s0, s1, alpha) || (kDA && OntoClearBlock(s0, s1, dst + i, o));
            if (!skip[k]) ModeHcl16<kMode, true>(src + i, &colours[k]);
        }
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) ModeHcl16<kMode, false>(dst + run + 16 * k, &colours[k]);
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) FromHclSector(colours[k], &sectors[k]);
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) FromHclCut(colours[k], sectors[k], &lifts[k]);
        for (int k = 0; k < blocks; ++k) {
            if (skip[k]) continue;
            const int i = run + 16 * k;
            const Px16 s = Load16(src + i), d = Load16(dst + i);
            __m128i r[kGroups], g[kGroups], b[kGroups];
            Route(lifts[k], r, g, b);
            const Px16 c = {Plane(b), Plane(g), Plane(r), _mm256_setzero_si256()};
            const __m256i A = Mul(s.a, o16);
            if (kDA) {
                const Union u = MakeUnion(A, d.a);
                const Px16 res = {Mix(c.b, d.b, u.a), Mix(c.g, d.g, u.a), Mix(c.r, d.r, u.a), d.a};
                Store16(dst + i, MergeDA(s, d, u, res));
            } else {
                __m256i a = Div255(A);
                // A destination without hue (grey, black, white) is left as it is by hue and colour.
                if (kMode == HslMode::kHue || kMode == HslMode::kColor)
                    a = _mm256_andnot_si256(
                        _mm256_and_si256(_mm256_cmpeq_epi16(d.r, d.g), _mm256_cmpeq_epi16(d.g, d.b)), a);
                Store16(dst + i, Px16{Mix(c.b, d.b, a), Mix(c.g, d.g, a), Mix(c.r, d.r, a), d.a});
            }
        }
    }
}

}  // namespace

PIMOLA_AVX2_FMA void HslRows(HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
    switch (mode) {
        case HslMode::kHue:
            da ? Rows<HslMode::kHue, true>(src, dst, n, o) : Rows<HslMode::kHue, false>(src, dst, n, o);
            break;
        case HslMode::kSaturation:
            da ? Rows<HslMode::kSaturation, true>(src, dst, n, o) : Rows<HslMode::kSaturation, false>(src, dst, n, o);
            break;
        case HslMode::kColor:
            da ? Rows<HslMode::kColor, true>(src, dst, n, o) : Rows<HslMode::kColor, false>(src, dst, n, o);
            break;
        case HslMode::kLuminosity:
            da ? Rows<HslMode::kLuminosity, true>(src, dst, n, o) : Rows<HslMode::kLuminosity, false>(src, dst, n, o);
            break;
    }
}

}  // namespace vuvo::avx2

#endif
