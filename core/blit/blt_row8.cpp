// The row functions onto 8-bit rows (ink density, grey, coverage and mask values: 8-bit layers,
// selections, brush strokes): the checked entry points and their plain loops.
//
// A value is 0 for none and 255 for full. From colour rows the value is ink density, the darkness of the
// pixel weighted by its alpha: floor(sA * (255 - Y) / 255) with Y the luminance.
#include <algorithm>
#include <cstdlib>

#include "core/pixel/blend.h"
#include "core/blit/blt_row.h"
#include "core/blit/blt_row_paths.h"
#include "core/blit/blt_row_span.h"

namespace vuvo {

namespace blt_plain {

// The fast version hands over whole operations it has no loop for (kBltCopy among them) and the
// pixels left after its last group of 32, so one row can mix both versions. A change to a rounding
// rule here must be made there too, or a row's tail will differ from its body. An operation not
// listed leaves dst untouched.
void Blt8From8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int n) {
    const uint8_t o = info.opacity;
    switch (info.operation) {
        case kBltCopy: NMemCpy(dst, src, static_cast<uint64_t>(n)); break;
        case kBltAnd:
            for (int i = 0; i < n; ++i) dst[i].c &= src[i].c;
            break;
        case kBltOr:
            for (int i = 0; i < n; ++i) dst[i].c |= src[i].c;
            break;
        case kBltNormal:
            for (int i = 0; i < n; ++i) PixelSet(dst + i, src + i, o);
            break;
        case kBltAdd:
            for (int i = 0; i < n; ++i) PixelSetAdd(dst + i, src + i, o);
            break;
        case kBltSub:
            for (int i = 0; i < n; ++i) PixelSetSub(dst + i, src + i, o);
            break;
        case kBltSubInverse:
            // The source is inverted before weighting, so a source of 255 takes nothing away and a
            // source of 0 takes away the full opacity.
            for (int i = 0; i < n; ++i) {
                const TBpp8 inv{static_cast<uint8_t>(255 - src[i].c)};
                PixelSetSub(dst + i, &inv, o);
            }
            break;
        // The source serves only as coverage; the value laid down is info.color.
        case kBltPaint: {
            const int c = info.color.c;
            for (int i = 0; i < n; ++i) {
                const int s = src[i].c;
                if (s == 0) continue;
                if (s == 255 && o == 255) {
                    dst[i].c = static_cast<uint8_t>(c);
                } else {
                    // Opacity and coverage join into one weight first: o = 128 and s = 128 give h
                    // = 64. The weights h and 255 - h sum to 255, so the mix stays within a byte.
                    const int h = Div255(o * s);
                    dst[i].c = static_cast<uint8_t>(Div255(c * h + dst[i].c * (255 - h)));
                }
            }
            break;
        }
        case kBltColorKey:
            for (int i = 0; i < n; ++i)
                if (src[i] != info.colorKey) PixelSet(dst + i, src + i, o);
            break;
        case kBltMaximum:
        case kBltMinimum:
            // The opacity-weighted mix is formed in a copy and then compared with the old value.
            // With d = 100, s = 200 and o = 128 the mix is 150: maximum stores 150, minimum keeps
            // 100.
            for (int i = 0; i < n; ++i) {
                TBpp8 t = dst[i];
                PixelSet(&t, src + i, o);
                dst[i].c = info.operation == kBltMaximum ? std::max(dst[i].c, t.c) : std::min(dst[i].c, t.c);
            }
            break;
        default: break;
    }
}

void Blt8From32(const CBltInfo<TBpp8>& info, const TBpp32* src, TBpp8* dst, int n) {
    const int o = info.opacity;
    // Multiplying before dividing keeps the precision: alpha 128 with Y = 55 gives 25600 / 255 =
    // 100. Transparent pixels give 0 whatever their colour.
    auto density = [](TBpp32 p) { return p.A() * (255 - ARGB2Y(p)) / 255; };
    switch (info.operation) {
        case kBltCopy:
        case kBltDensity:
            for (int i = 0; i < n; ++i) dst[i].c = static_cast<uint8_t>(density(src[i]));
            break;
        case kBltDensityDistance:
            for (int i = 0; i < n; ++i) {
                // Widening to 64 bits keeps the subtraction from overflowing for a reference near
                // the int limits.
                const int64_t distance = std::abs(static_cast<int64_t>(info.reference) - density(src[i]));
                // The distance wraps rather than saturates: reference 300 against density 0 stores
                // 44. The vector loop keeps the same low byte.
                dst[i].c = static_cast<uint8_t>(distance & 0xFF);
            }
            break;
        case kBltNormal:
        case kBltNormalDA:
        case kBltSub:
            for (int i = 0; i < n; ++i) {
                // Alpha goes into the weight, so the ink here is left unweighted; using density()
                // would count alpha twice.
                const int sA = src[i].A();
                const TBpp8 ink{static_cast<uint8_t>(255 - ARGB2Y(src[i]))};
                const auto w = static_cast<uint8_t>(o == 255 ? sA : Div255(o * sA));
                if (info.operation == kBltSub)
                    PixelSetSub(dst + i, &ink, w);
                else
                    PixelSet(dst + i, &ink, w);
            }
            break;
        case kBltTakeAlpha:
            for (int i = 0; i < n; ++i) dst[i].c = static_cast<uint8_t>(src[i].A());
            break;
        default: break;
    }
}

}  // namespace blt_plain

namespace {

// Opacity plays no part. Copy writes both states, or writes only the set bits, and other
// operations change nothing.
void Blt8From1(const CBltInfo<TBpp8>& info, const uint8_t* row, int bit, TBpp8* dst, int n) {
    const TBltType op = info.operation;
    if (op != kBltCopy && op != kBltOr) return;
    for (int i = 0; i < n; ++i) {
        const int b = bit + i;
        // Bits run from the lowest upwards within each byte: b = 10 reads bit 2 of row[1].
        const bool set = (row[b >> 3] >> (b & 7)) & 1;
        if (set)
            dst[i].c = 255;
        else if (op == kBltCopy)
            dst[i].c = 0;
    }
}

// Lays info.color through source, opacity and mask multiplied together, for both accepted
// operations alike.
void BltMask8(const CBltInfo<TBpp8>& info, const TBpp8* src, TBpp8* dst, int n, const TBpp8* mask) {
    if (info.operation != kBltNormal && info.operation != kBltPaint) return;
    const int o = info.opacity;
    const int c = info.color.c;
    for (int i = 0; i < n; ++i) {
        const int s = src[i].c, m = mask[i].c;
        if (s == 0 || m == 0) continue;
        // Each product is rounded down in turn, so the order matters to the exact result: s = 200,
        // o = 128 gives 100, and a mask of 128 then gives 50.
        int f = o == 255 ? s : s * o / 255;
        if (m < 255) f = m * f / 255;
        if (s == 255 && f == 255)
            dst[i].c = static_cast<uint8_t>(c);
        else
            dst[i].c = static_cast<uint8_t>((c * f + dst[i].c * (255 - f)) / 255);
    }
}

void Fill8(const CFillInfo<TBpp8>& info, TBpp8* row, int n) {
    const int o = info.opacity;
    const int c = info.color.c;
    switch (info.operation) {
        // Operation 0 ignores opacity, unlike 1 and 2, which mix by it.
        case 0: NMemSet(row, c, static_cast<uint64_t>(n)); break;
        case 1:
        case 2:
            if (o == 255) {
                NMemSet(row, c, static_cast<uint64_t>(n));
                break;
            }
            for (int i = 0; i < n; ++i) row[i].c = static_cast<uint8_t>(Div255(row[i].c * (255 - o) + o * c));
            break;
        case 6: {
            // The colour is scaled once, then only lower values are raised to it: o = 128, c = 200
            // gives 100, so a pixel of 120 stays.
            const auto v = static_cast<uint8_t>(o == 255 ? c : Div255(o * c));
            for (int i = 0; i < n; ++i) row[i].c = std::max(row[i].c, v);
            break;
        }
        default: break;
    }
}

}  // namespace

// ---- Entry points -------------------------------------------------------------------------------------

void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int srcX, TBpp8* dst, int dstX, int count) {
    // The offsets are applied only after these checks. Nothing here knows the row lengths, so the
    // caller must keep both ranges inside their rows.
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    if (BltPlainOnly())
        blt_plain::Blt8From8(*info, src + srcX, dst + dstX, count);
    else
        blt_fast::Blt8From8(*info, src + srcX, dst + dstX, count);
}

void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int srcX, TBpp8* dst, int dstX, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    if (BltPlainOnly())
        blt_plain::Blt8From32(*info, src + srcX, dst + dstX, count);
    else
        blt_fast::Blt8From32(*info, src + srcX, dst + dstX, count);
}

void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int srcBit, TBpp8* dst, int dstX, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    // A bit position cannot be added to a byte pointer, so srcBit is passed on as an index.
    Blt8From1(*info, reinterpret_cast<const uint8_t*>(src), srcBit, dst + dstX, count);
}

void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int x, TBpp8* dst, int dstX, int count, const TBpp8* mask) {
    if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
    // The mask is indexed with the source, not the destination: x = 5 and dstX = 20 pair src[5]
    // and mask[5] with dst[20].
    BltMask8(*info, src + x, dst + dstX, count, mask + x);
}

void Fill(const CFillInfo<TBpp8>* info, TBpp8* row, int x, int count) {
    if (info == nullptr || row == nullptr || count <= 0) return;
    Fill8(*info, row + x, count);
}

void FillAA(const CFillInfo<TBpp8>* info, TBpp8* row, int width, double x1, double x2) {
    if (info == nullptr || row == nullptr) return;
    AASpan span;
    // Opacity is handed to the span here and not applied again in the loop. When Set answers false
    // the row is left as it was.
    if (!span.Set(width, x1, x2, info->opacity)) return;
    const TBpp8 c = info->color;
    // span.end is inclusive.
    for (int i = span.start; i <= span.end; ++i) {
        const int w = span.Weight(i);
        if (span.single)
            PixelSet(row + i, &c, static_cast<uint8_t>(w));
        else
            row[i].c = static_cast<uint8_t>(w == 255 ? c.c : (row[i].c * (255 - w) + w * c.c) / 255);
    }
}

}  // namespace vuvo
