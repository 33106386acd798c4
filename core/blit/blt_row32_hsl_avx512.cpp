// GCC 12 warns that the undefined vectors inside the unmasked AVX-512 intrinsics may be used
// uninitialised (they are not: every lane is written). Set before the intrinsic headers are read, since
// the warning points into them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The hue, saturation, colour and luminosity loops of core/blit/blt_row32_hsl_avx2.cpp in eight double
// lanes (two groups per block of sixteen pixels instead of four) with mask registers for the selects: the
// same operations in the same order, so the same doubles and bytes. The blends after the conversion stay
// the AVX2 kit's.
#include <algorithm>

#include "core/blit/blt_row_avx512.h"

#ifdef PIMOLA_BLT_AVX2

namespace vuvo::avx512 {

namespace {

using namespace avx2;

// The same three weights must serve ToHcl, which sums them into the luminosity, and FromHclSector
// with FromHclCut, which solve for a colour having that sum. Changed in one place only, the
// rebuilt colour would miss its target.
constexpr double kLumaR = 0.3, kLumaG = 0.59, kLumaB = 0.11;
constexpr int kGroups = 2;

// Between the passes h is in degrees from 0 up to 360, or -1 for a pixel without a hue; c is the
// largest channel minus the smallest and l the weighted sum, both on a 0 to 1 scale.
struct Hcl16 {
    __m512d h[kGroups], c[kGroups], l[kGroups];
};

PIMOLA_AVX512_INLINE __m512d D8(double v) { return _mm512_set1_pd(v); }
// The blend intrinsic takes the value for clear mask bits first, so the arguments swap here to
// read as mask ? yes : no.
PIMOLA_AVX512_INLINE __m512d Sel(__mmask8 mask, __m512d yes, __m512d no) { return _mm512_mask_blend_pd(mask, no, yes); }
PIMOLA_AVX512_INLINE __mmask8 Eq(__m512d a, __m512d b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }

// One byte of eight pixels as x / 255.0 (see Units of the AVX2 file: x * 0x010101 times
// 2^-24 + 2^-48 + 2^-72, one rounding).
PIMOLA_AVX512_INLINE __m512d Units(__m256i px, int shift) {
    // The shift counts bits: 16, 8 and 0 become byte offsets 2, 1 and 0 within each pixel.
    const int b = shift / 8;
    // The shuffle works within each 128-bit half, hence the pattern given twice. Index -1 zeroes
    // the top byte, so the integer stays positive and converts exactly: byte 255 becomes
    // 0x00FFFFFF, and the product rounds to exactly 1.0.
    const __m256i order =
        _mm256_setr_epi8(b, b, b, -1, 4 + b, 4 + b, 4 + b, -1, 8 + b, 8 + b, 8 + b, -1, 12 + b, 12 + b, 12 + b, -1, b,
                         b, b, -1, 4 + b, 4 + b, 4 + b, -1, 8 + b, 8 + b, 8 + b, -1, 12 + b, 12 + b, 12 + b, -1);
    return _mm512_mul_pd(_mm512_cvtepi32_pd(_mm256_shuffle_epi8(px, order)), D8(0x1.000001000001p-24));
}

// h / 60.0 as Sixths gives it: the same two fused operations on eight lanes.
PIMOLA_AVX512_INLINE __m512d Sixths8(__m512d h) {
    const __m512d inv = D8(1.0 / 60.0);
    // The reciprocal gives only an estimate. The next step takes the remainder h - 60q with a
    // single rounding and adds its sixtieth back; a separate multiply and subtract would lose the
    // bits this correction rests on.
    const __m512d q = _mm512_mul_pd(h, inv);
    return _mm512_fmadd_pd(_mm512_fnmadd_pd(q, D8(60.0), h), inv, q);
}

// Chroma is written in either case. Without kHue, h receives only 0 or the grey marker -1, and
// without kLuma, l is not written at all, so a caller may read just what it asked for.
template <bool kHue, bool kLuma>
PIMOLA_AVX512_INLINE void ToHcl(const TBpp32* p, Hcl16* out) {
    __m256i px[kGroups];
    __m512d r[kGroups], g[kGroups], b[kGroups], mx[kGroups], chroma[kGroups];
    __mmask8 grey[kGroups];
    for (int q = 0; q < kGroups; ++q) px[q] = Load(p + 8 * q);
    for (int q = 0; q < kGroups; ++q) r[q] = Units(px[q], 16);
    for (int q = 0; q < kGroups; ++q) g[q] = Units(px[q], 8);
    for (int q = 0; q < kGroups; ++q) b[q] = Units(px[q], 0);
    for (int q = 0; q < kGroups; ++q) {
        if (kLuma)
            out->l[q] = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(D8(kLumaR), r[q]), _mm512_mul_pd(D8(kLumaG), g[q])),
                                      _mm512_mul_pd(D8(kLumaB), b[q]));
        // The maximum is a copy of one of the channels, which is why the exact equality tests
        // against it below find the leading channel.
        mx[q] = _mm512_max_pd(_mm512_max_pd(r[q], g[q]), b[q]);
        const __m512d mn = _mm512_min_pd(_mm512_min_pd(r[q], g[q]), b[q]);
        grey[q] = Eq(mx[q], mn);
        chroma[q] = _mm512_sub_pd(mx[q], mn);
        out->c[q] = chroma[q];
    }
    for (int q = 0; q < kGroups; ++q) {
        __m512d hue = _mm512_setzero_pd();
        if (kHue) {
            // On a tie red goes before green and green before blue. Magenta (1, 0, 1) counts as
            // red: num is -1, the hue comes to -60, and the wrap below makes it 300.
            const __mmask8 rMax = Eq(r[q], mx[q]), gMax = Eq(g[q], mx[q]);
            const __m512d num =
                Sel(rMax, _mm512_sub_pd(g[q], b[q]), Sel(gMax, _mm512_sub_pd(b[q], r[q]), _mm512_sub_pd(r[q], g[q])));
            const __m512d offset = Sel(rMax, _mm512_setzero_pd(), Sel(gMax, D8(120.0), D8(240.0)));
            hue = _mm512_add_pd(_mm512_div_pd(_mm512_mul_pd(num, D8(60.0)), chroma[q]), offset);
            hue = Sel(_mm512_cmp_pd_mask(hue, _mm512_setzero_pd(), _CMP_LT_OQ), _mm512_add_pd(hue, D8(360.0)), hue);
        }
        // A grey pixel has divided 0 by 0 above, so its lane holds NaN until this select replaces
        // it with -1. The select has to stay after the division.
        out->h[q] = Sel(grey[q], D8(-1.0), hue);
    }
    if (!kLuma) return;
    // White and black are answered apart (the weighted sum of white is not exactly 1).
    const __m256i rgbMask = K32(0x00FFFFFFu);
    for (int q = 0; q < kGroups; ++q) {
        const __m256i rgb = _mm256_and_si256(px[q], rgbMask);
        const __mmask8 white = _mm256_cmpeq_epi32_mask(rgb, rgbMask);
        const __mmask8 black = _mm256_cmpeq_epi32_mask(rgb, _mm256_setzero_si256());
        out->l[q] = Sel(white, D8(1.0), Sel(black, _mm512_setzero_pd(), out->l[q]));
    }
}

// The conversion truncates: 0.5 gives 127.5 and then 127. Rounding error may leave a value
// slightly outside 0 to 255, which Plane then clamps.
PIMOLA_AVX512_INLINE __m256i ToInt(__m512d v) { return _mm512_cvttpd_epi32(_mm512_mul_pd(v, D8(255.0))); }

// The sector flags per lane (see FromHclSector of the AVX2 file), their share and weights, the lift m.
struct Sector16 {
    __m512d share[kGroups], wMax[kGroups], wSecShare[kGroups], m[kGroups];
    __m512i f[kGroups];
    __mmask8 grey[kGroups];
};

struct Lift16 {
    __m512d first[kGroups], second[kGroups], third[kGroups];
    __m512i f[kGroups];
};

// Bits 0, 2 and 4 say that red, green or blue is the largest channel, bits 1, 3 and 5 that it is
// the middle one. A channel with neither bit is the smallest.
PIMOLA_AVX512_INLINE __mmask8 Flag(__m512i f, int j) { return _mm512_test_epi64_mask(f, _mm512_set1_epi64(1LL << j)); }

PIMOLA_AVX512_INLINE void FromHclSector(const Hcl16& x, Sector16* out) {
    const __m512d zero = _mm512_setzero_pd(), one = D8(1.0);
    const __m512i flags = _mm512_set1_epi64(0x211218240609LL);
    // Hue and chroma may come from different pictures, so either one alone can make the result
    // grey: a grey source in hue mode brings -1 while the destination still has chroma.
    for (int q = 0; q < kGroups; ++q) out->grey[q] = Eq(x.c[q], zero) | Eq(x.h[q], D8(-1.0));
    for (int q = 0; q < kGroups; ++q) {
        const __m512d sixths = Sixths8(x.h[q]);
        const __m256i k = _mm512_cvttpd_epi32(sixths);
        // Clearing the low bit of k gives the even sector below, so share rises from 0 to 1 over
        // one sector and falls back over the next. Hue 90 gives sixths 1.5, k 1, kEven 0, t 0.5
        // and share 0.5.
        const __m512d kEven = _mm512_cvtepi32_pd(_mm256_and_si256(k, _mm256_set1_epi32(-2)));
        const __m512d t = _mm512_sub_pd(_mm512_sub_pd(sixths, kEven), one);
        out->share[q] = _mm512_sub_pd(one, _mm512_abs_pd(t));
        // Each sector owns one byte of the constant, so the shift is 8 times k bits. Bytes of
        // later sectors remain above bit 7, where Flag does not look.
        out->f[q] = _mm512_srlv_epi64(flags, _mm512_slli_epi64(_mm512_cvtepi32_epi64(k), 3));
    }
    for (int q = 0; q < kGroups; ++q) {
        const __m512d c = x.c[q], l = x.l[q];
        const __m512i f = out->f[q];
        out->wMax[q] = Sel(Flag(f, 0), D8(kLumaR), Sel(Flag(f, 2), D8(kLumaG), D8(kLumaB)));
        const __m512d wSec = Sel(Flag(f, 3), D8(kLumaG), Sel(Flag(f, 1), D8(kLumaR), D8(kLumaB)));
        out->wSecShare[q] = _mm512_mul_pd(wSec, out->share[q]);
        // m is the smallest channel that makes the weighted sum equal l. For hue 0, c 0.5 and l
        // 0.5 it is 0.5 - 0.15 = 0.35, so red becomes 0.85 and the others 0.35.
        out->m[q] = _mm512_sub_pd(
            l, _mm512_add_pd(_mm512_mul_pd(out->wMax[q], c), _mm512_mul_pd(out->wSecShare[q], c)));
    }
}

PIMOLA_AVX512_INLINE void FromHclCut(const Hcl16& x, const Sector16& sec, Lift16* out) {
    const __m512d zero = _mm512_setzero_pd(), one = D8(1.0);
    for (int q = 0; q < kGroups; ++q) {
        const __m512d c = x.c[q], l = x.l[q], m = sec.m[q], wMax = sec.wMax[q], wSecShare = sec.wSecShare[q];
        // A colour outside 0 to 1 loses chroma but keeps hue and luminosity. Below 0, the smallest
        // channel is set to 0: hue 0, c 1, l 0.15 give m -0.15, quotient -0.5 and chroma 0.5.
        // Above 1, the largest is set to 1: c 0.5, l 0.9 give a quotient of about 0.143 and m2 of
        // about 0.857. When both masks are set, low wins.
        const __mmask8 low = _mm512_cmp_pd_mask(m, zero, _CMP_LT_OQ);
        const __mmask8 high = _mm512_cmp_pd_mask(_mm512_add_pd(c, m), one, _CMP_GT_OQ);
        const __m512d num = Sel(low, m, _mm512_sub_pd(one, l));
        const __m512d den =
            Sel(low, _mm512_add_pd(wMax, wSecShare), _mm512_sub_pd(_mm512_sub_pd(one, wMax), wSecShare));
        // The division runs in all lanes, needed or not. The denominator stays near 0.11 or above,
        // since the smallest weight is 0.11 and the two largest add up to 0.89.
        const __m512d quotient = _mm512_div_pd(num, den);
        const __m512d m2 =
            _mm512_sub_pd(l, _mm512_add_pd(_mm512_mul_pd(wMax, quotient), _mm512_mul_pd(wSecShare, quotient)));
        // Grey is tested first in both selects: chroma 0 and lift l make all three channels equal
        // to l, whatever the hue arithmetic left in the lane.
        const __mmask8 grey = sec.grey[q];
        const __m512d bigC = Sel(grey, zero, Sel(low, _mm512_add_pd(c, quotient), Sel(high, quotient, c)));
        const __m512d bigM = Sel(grey, l, Sel(low, zero, Sel(high, m2, m)));
        out->first[q] = _mm512_add_pd(bigC, bigM);
        out->second[q] = _mm512_add_pd(_mm512_mul_pd(sec.share[q], bigC), bigM);
        out->third[q] = bigM;
        out->f[q] = sec.f[q];
    }
}

// Pixels 0-7 and 8-15 of one channel as a 16-bit plane in the lane order of Split, held to 0 .. 255.
PIMOLA_AVX512_INLINE __m256i Plane(__m256i v0, __m256i v1) {
    return _mm256_min_epu16(_mm256_packus_epi32(v0, v1), K16(255));
}

PIMOLA_AVX512_INLINE void Route(const Lift16& x, __m256i* blue, __m256i* green, __m256i* red) {
    __m256i r[kGroups], g[kGroups], b[kGroups];
    for (int q = 0; q < kGroups; ++q) {
        const __m512d first = x.first[q], second = x.second[q], bigM = x.third[q];
        const __m512i f = x.f[q];
        r[q] = ToInt(Sel(Flag(f, 0), first, Sel(Flag(f, 1), second, bigM)));
        g[q] = ToInt(Sel(Flag(f, 2), first, Sel(Flag(f, 3), second, bigM)));
        b[q] = ToInt(Sel(Flag(f, 4), first, Sel(Flag(f, 5), second, bigM)));
    }
    *red = Plane(r[0], r[1]);
    *green = Plane(g[0], g[1]);
    *blue = Plane(b[0], b[1]);
}

template <HslMode kMode, bool kSource>
PIMOLA_AVX512_INLINE void ModeHcl16(const TBpp32* p, Hcl16* x) {
    // Comparing with kSource turns each test round for the destination call, so the two calls
    // together fill h, c and l once each. In hue mode the source gives h and the destination gives
    // c and l.
    constexpr bool kHueHere = (kMode == HslMode::kHue || kMode == HslMode::kColor) == kSource;
    constexpr bool kChromaHere = (kMode == HslMode::kSaturation || kMode == HslMode::kColor) == kSource;
    constexpr bool kLumaHere = (kMode == HslMode::kLuminosity) == kSource;
    // ToHcl writes c and a placeholder h even when they are not wanted, so it works on a local
    // copy; writing straight to x would overwrite what the source call stored.
    Hcl16 h;
    ToHcl<kHueHere, kLumaHere>(p, &h);
    for (int q = 0; q < kGroups; ++q) {
        if (kHueHere) x->h[q] = h.h[q];
        if (kChromaHere) x->c[q] = h.c[q];
        if (kLumaHere) x->l[q] = h.l[q];
    }
}

// Runs of blocks in passes, as in the AVX2 loops.
constexpr int kRunBlocks = 16;

template <HslMode kMode, bool kDA>
PIMOLA_AVX512 void Rows(const TBpp32* src, TBpp32* dst, int n, int o) {
    const __m256i alpha = K32(0xFF000000u), o16 = K16(o);
    Hcl16 colours[kRunBlocks];
    Sector16 sectors[kRunBlocks];
    Lift16 lifts[kRunBlocks];
    // A skipped block has no valid entry in the three arrays above, so each later pass must test
    // this flag before reading them.
    bool skip[kRunBlocks];
    // Only whole blocks of sixteen are handled. With n = 300 the first run takes 16 blocks, the
    // second 2, and the last 12 pixels are left as they were.
    for (int run = 0; run + 16 <= n; run += 16 * kRunBlocks) {
        const int blocks = std::min(kRunBlocks, (n - run) / 16);
        for (int k = 0; k < blocks; ++k) {
            const int i = run + 16 * k;
            const __m256i s0 = Load(src + i), s1 = Load(src + i + 8);
            // A true result from either test finishes the block here. The plain modes never reach
            // the second test, because kDA is checked before it.
            skip[k] = AllTransparent(s0, s1, alpha) || (kDA && OntoClearBlock(s0, s1, dst + i, o));
            if (!skip[k]) ModeHcl16<kMode, true>(src + i, &colours[k]);
        }
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) ModeHcl16<kMode, false>(dst + run + 16 * k, &colours[k]);
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) FromHclSector(colours[k], &sectors[k]);
        for (int k = 0; k < blocks; ++k)
            if (!skip[k]) FromHclCut(colours[k], sectors[k], &lifts[k]);
        // Blocks that went through the conversion are stored only in this last pass, so the
        // destination reloaded here still has the pixels its hue, chroma or luminosity was taken
        // from.
        for (int k = 0; k < blocks; ++k) {
            if (skip[k]) continue;
            const int i = run + 16 * k;
            const Px16 s = Load16(src + i), d = Load16(dst + i);
            Px16 c;
            Route(lifts[k], &c.b, &c.g, &c.r);
            // The product is at most 255 * 255 = 65025, which still fits an unsigned 16-bit lane.
            const __m256i A = Mul(s.a, o16);
            if (kDA) {
                const Union u = MakeUnion(A, d.a);
                const Px16 res = {Mix(c.b, d.b, u.a), Mix(c.g, d.g, u.a), Mix(c.r, d.r, u.a), d.a};
                Store16(dst + i, MergeDA(s, d, u, res));
            } else {
                __m256i a = Div255(A);
                // In the plain hue and colour modes a destination pixel with equal red, green and
                // blue gets weight 0 and so keeps its colour. The DA branch has no such exception.
                if (kMode == HslMode::kHue || kMode == HslMode::kColor)
                    a = _mm256_andnot_si256(
                        _mm256_and_si256(_mm256_cmpeq_epi16(d.r, d.g), _mm256_cmpeq_epi16(d.g, d.b)), a);
                Store16(dst + i, Px16{Mix(c.b, d.b, a), Mix(c.g, d.g, a), Mix(c.r, d.r, a), d.a});
            }
        }
    }
}

}  // namespace

// Mode and da become template arguments here, so the loops carry no run-time test for them. The
// caller has to deal with the last n % 16 pixels, which are not written.
PIMOLA_AVX512 void HslRows(HslMode mode, bool da, const TBpp32* src, TBpp32* dst, int n, int o) {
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

}  // namespace vuvo::avx512

#endif
