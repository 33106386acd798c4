// The row functions onto 32-bit rows: the checked entry points, and the loops that need no vectorised
// form (bit sources, stretched rows, masked coverage and anti-aliased spans).
//
// Bit sources paint the record's colour as it is; 8-bit sources through Blt read a colour of 0 as opaque
// black, while BltStr and BltMask use the colour unchanged.
#include <algorithm>
#include <cmath>

#include "core/pixel/blend.h"
#include "core/blit/blt_row.h"
#include "core/blit/blt_row_paths.h"
#include "core/blit/blt_row_span.h"

namespace vuvo {

namespace {

using PixelFn = void (*)(TBpp32*, const TBpp32*, unsigned char);

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Pixel 10 of a row, for example, is bit 2 of byte 1.
inline bool BitAt(const uint8_t* row, int i) { return (row[i >> 3] >> (i & 7)) & 1; }

// Calls f(i) for every pixel of the run whose source bit is set; a zero byte is passed over whole.
template <class F>
void EachSetBit(const uint8_t* row, int bit, int n, F f) {
    // A byte may be skipped only when the run stands at its first bit and still covers all eight.
    // With bit = 5 and n = 20, pixels 0 to 2 are tested singly, bytes 1 and 2 are each skipped if
    // zero, and pixel 19 is tested singly again.
    for (int i = 0; i < n;) {
        const int b = bit + i;
        if ((b & 7) == 0 && n - i >= 8 && row[b >> 3] == 0) {
            i += 8;
            continue;
        }
        if (BitAt(row, b)) f(i);
        ++i;
    }
}

// The blend function is a template argument, so each operation gets its own loop. The record's
// colour stands in as the source pixel for every set bit.
template <PixelFn F>
void EachSetBitBlend(TBpp32 c, const uint8_t* row, int bit, TBpp32* dst, int n, uint8_t o) {
    EachSetBit(row, bit, n, [&](int i) { F(dst + i, &c, o); });
}

// ((o + 1) * cA) >> 8 mixed in by shifts: the bit sources' cheap weighting.
inline TBpp32 MixShift(TBpp32 d, TBpp32 c, int f, int alpha) {
    // The weights add up to 256 while f reaches 255 at most, so full weight falls just short:
    // colour 200 over 0 gives 199. The callers therefore handle an opaque colour at full opacity
    // before they come here.
    auto ch = [f](int cc, int dc) { return (dc * (256 - f) + cc * f) >> 8; };
    return MakeBpp32(alpha, ch(c.R(), d.R()), ch(c.G(), d.G()), ch(c.B(), d.B()));
}

// The colour bytes stay, and the subtraction stops at 0: alpha 100 lowered by 130 gives 0 instead
// of wrapping round to a high alpha.
inline void LowerAlpha(TBpp32* d, int o) {
    const int a = o == 255 ? 0 : std::max(0, d->A() - o);
    d->c = (d->c & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

// A bit carries no strength of its own, so the weight comes from the opacity and, in some codes,
// the colour's alpha. dst already points at the first pixel, while the row keeps its separate
// start bit because a run may begin inside a byte.
void Blt32From1(const CBltInfo<TBpp32>& info, const uint8_t* row, int bit, TBpp32* dst, int n) {
    const uint8_t o = info.opacity;
    const TBpp32 c = info.color;
    const int cA = c.A();
    switch (info.operation) {
        case kBltCopy:
            // Clear bits are written too, as white, so this loop cannot go through EachSetBit.
            for (int i = 0; i < n; ++i) dst[i].c = BitAt(row, bit + i) ? kOpaqueBlack : kOpaqueWhite;
            break;
        // Neither the record's colour nor its opacity is read for this code.
        case kBltOr: EachSetBit(row, bit, n, [&](int i) { dst[i].c = kOpaqueBlack; }); break;
        case kBltInvert:
            EachSetBit(row, bit, n, [&](int i) {
                const TBpp32 v{~dst[i].c};
                if (o == 255)
                    dst[i] = v;
                else
                    PixelSet(dst + i, &v, o);
            });
            break;
        case kBltNormal:
            EachSetBit(row, bit, n, [&](int i) {
                TBpp32& d = dst[i];
                // This code keeps the destination alpha, so a colour put into a fully transparent
                // pixel would not show.
                if (d.A() == 0) return;
                if (cA == 255 && o == 255)
                    d.c = (d.c & 0xFF000000u) | (c.c & 0x00FFFFFFu);
                else
                    d = MixShift(d, c, ((o + 1) * cA) >> 8, d.A());
            });
            break;
        case kBltAdd: EachSetBitBlend<PixelSetAdd>(c, row, bit, dst, n, o); break;
        case kBltMultiply: EachSetBitBlend<PixelSetMul>(c, row, bit, dst, n, o); break;
        case kBltOverlay: EachSetBitBlend<PixelSetOverlay>(c, row, bit, dst, n, o); break;
        case kBltScreen: EachSetBitBlend<PixelSetScreen>(c, row, bit, dst, n, o); break;
        case kBltInverse: {
            // The colour is the same for the whole run, so the strength of inversion is worked out
            // once per channel: white gives 0 and leaves the channel alone, black at full opacity
            // gives 255. A strength of 255 turns 40 into 40 + 175 = 215, which is 255 - 40.
            const int kr = o * (255 - c.R()) / 255, kg = o * (255 - c.G()) / 255, kb = o * (255 - c.B()) / 255;
            EachSetBit(row, bit, n, [&](int i) {
                TBpp32& d = dst[i];
                auto ch = [](int k, int dc) { return dc + (255 - 2 * dc) * k / 255; };
                d = MakeBpp32(d.A(), ch(kr, d.R()), ch(kg, d.G()), ch(kb, d.B()));
            });
            break;
        }
        case kBltLighten: EachSetBitBlend<PixelSetLight>(c, row, bit, dst, n, o); break;
        case kBltDarken: EachSetBitBlend<PixelSetDark>(c, row, bit, dst, n, o); break;
        case kBltDifference: EachSetBitBlend<PixelSetDiff>(c, row, bit, dst, n, o); break;
        case kBltDodge: EachSetBitBlend<PixelSetDodge>(c, row, bit, dst, n, o); break;
        case kBltBurn: EachSetBitBlend<PixelSetBurn>(c, row, bit, dst, n, o); break;
        case kBltSoftLight: EachSetBitBlend<PixelSetSoftLight>(c, row, bit, dst, n, o); break;
        case kBltHardLight: EachSetBitBlend<PixelSetHardLight>(c, row, bit, dst, n, o); break;
        case kBltHue: EachSetBitBlend<PixelSetHslHue>(c, row, bit, dst, n, o); break;
        case kBltSaturation: EachSetBitBlend<PixelSetHslSaturation>(c, row, bit, dst, n, o); break;
        case kBltColor: EachSetBitBlend<PixelSetHslColor>(c, row, bit, dst, n, o); break;
        case kBltLuminosity: EachSetBitBlend<PixelSetHslLuminosity>(c, row, bit, dst, n, o); break;
        case kBltNormalDA:
            EachSetBit(row, bit, n, [&](int i) {
                TBpp32& d = dst[i];
                const int dA = d.A();
                // With nothing beneath there is nothing to mix, so the colour is taken over and
                // only its alpha is scaled. Opacity 127 and colour alpha 200 give (128 * 200) >> 8
                // = 100.
                if (dA == 0) {
                    d.c = o == 255 ? c.c : (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(((o + 1) * cA) >> 8) << 24);
                } else if (cA == 255 && o == 255) {
                    d = c;
                } else if (dA == 255) {
                    // Over an opaque pixel the result stays opaque, so a plain mix is enough; the
                    // full composition is left for partly transparent destinations.
                    d = MixShift(d, c, ((o + 1) * cA) >> 8, 255);
                } else {
                    PixelSetDA(&d, &c, o);
                }
            });
            break;
        case kBltMultiplyDA: EachSetBitBlend<PixelSetMulDA>(c, row, bit, dst, n, o); break;
        case kBltAddDA: EachSetBitBlend<PixelSetAddDA>(c, row, bit, dst, n, o); break;
        case kBltOverlayDA: EachSetBitBlend<PixelSetOverlayDA>(c, row, bit, dst, n, o); break;
        case kBltScreenDA: EachSetBitBlend<PixelSetScreenDA>(c, row, bit, dst, n, o); break;
        case kBltInverseDA: EachSetBitBlend<PixelSetInvDA>(c, row, bit, dst, n, o); break;
        case kBltLightenDA: EachSetBitBlend<PixelSetLightDA>(c, row, bit, dst, n, o); break;
        case kBltDarkenDA: EachSetBitBlend<PixelSetDarkDA>(c, row, bit, dst, n, o); break;
        case kBltDifferenceDA: EachSetBitBlend<PixelSetDiffDA>(c, row, bit, dst, n, o); break;
        case kBltDodgeDA: EachSetBitBlend<PixelSetDodgeDA>(c, row, bit, dst, n, o); break;
        case kBltBurnDA: EachSetBitBlend<PixelSetBurnDA>(c, row, bit, dst, n, o); break;
        case kBltSoftLightDA: EachSetBitBlend<PixelSetSoftLightDA>(c, row, bit, dst, n, o); break;
        case kBltHardLightDA: EachSetBitBlend<PixelSetHardLightDA>(c, row, bit, dst, n, o); break;
        case kBltHueDA:
        case kBltSaturationDA:
        case kBltColorDA:
        case kBltLuminosityDA: {
            static constexpr PixelFn kHsl[4] = {PixelSetHslHueDA, PixelSetHslSaturationDA, PixelSetHslColorDA,
                                                PixelSetHslLuminosityDA};
            // The code is used as an index into the table, so the order of the table must match
            // the consecutive codes kBltHueDA to kBltLuminosityDA.
            const PixelFn f = kHsl[info.operation - kBltHueDA];
            EachSetBit(row, bit, n, [&](int i) {
                // A pixel with alpha 0 has no visible colour to take hue, saturation or luminosity
                // from, so it receives the record's colour with the opacity as its alpha.
                if (dst[i].A() != 0)
                    f(dst + i, &c, o);
                else
                    dst[i].c = (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(o) << 24);
            });
            break;
        }
        case kBltErase: EachSetBit(row, bit, n, [&](int i) { LowerAlpha(dst + i, o); }); break;
        case kBltEraseInverse:
            // The clear bits are the ones that act here, and EachSetBit would pass over them.
            for (int i = 0; i < n; ++i)
                if (!BitAt(row, bit + i)) LowerAlpha(dst + i, o);
            break;
        default: break;
    }
}

// Source index of destination pixel i of a stretched row, 16.16 fixed point. Formed in 64 bits: the
// drivers keep it inside the source row, and a far step must not wrap into it.
inline int64_t StrIndex(int pos, int step, int i) {
    // With pos = 32768 (half a pixel) and step = 98304 (one and a half), pixels 0, 1 and 2 read
    // source indices 0, 2 and 3. A step of 131072 at i = 20000 already gives 2621440000, more than
    // a 32-bit int can hold.
    return (static_cast<int64_t>(pos) + static_cast<int64_t>(i) * step) >> 16;
}

// Each destination pixel takes the one source pixel its position falls on, without averaging
// neighbours. Codes other than the three below leave the row unchanged.
void BltStr32(const CBltInfo<TBpp32>& info, const TBpp32* src, TBpp32* dst, int n, int pos, int step) {
    const uint8_t o = info.opacity;
    switch (info.operation) {
        case kBltCopy:
            for (int i = 0; i < n; ++i) dst[i] = src[StrIndex(pos, step, i)];
            break;
        case kBltNormal:
            for (int i = 0; i < n; ++i) {
                const TBpp32* s = src + StrIndex(pos, step, i);
                if (s->A() != 0) PixelSet(dst + i, s, o);
            }
            break;
        case kBltNormalDA:
            for (int i = 0; i < n; ++i) {
                const TBpp32 s = src[StrIndex(pos, step, i)];
                const int sA = s.A();
                // An empty source pixel adds nothing, so it is dropped before the destination is
                // read.
                if (sA == 0) continue;
                TBpp32* d = dst + i;
                const int dA = d->A();
                // The cases run from cheap to costly and their order matters: an empty destination
                // must take the source first, since the mix for opaque pixels and the full
                // composition are meant for pixels that already hold something.
                if (dA == 0)
                    d->c = o == 255 ? s.c : (s.c & 0x00FFFFFFu) | (static_cast<uint32_t>(((o + 1) * sA) >> 8) << 24);
                else if (sA == 255 && o == 255)
                    *d = s;
                else if (dA == 255)
                    PixelSet(d, &s, o);
                else
                    PixelSetDA(d, &s, o);
            }
            break;
        default: break;
    }
}

void BltStr32From8(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int n, int pos, int step) {
    const int o = info.opacity;
    const TBpp32 c = info.color;
    switch (info.operation) {
        case kBltCopy:
            // The coverage itself becomes the alpha, in place of the colour's own alpha, and the
            // opacity is not applied. Coverage 0 is written as well, which leaves a fully
            // transparent pixel.
            for (int i = 0; i < n; ++i)
                dst[i].c = (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(src[StrIndex(pos, step, i)].c) << 24);
            break;
        case kBltNormal:
            for (int i = 0; i < n; ++i) {
                const int v = src[StrIndex(pos, step, i)].c;
                if (v == 0) continue;
                // Coverage and opacity are joined into one weight: 128 and 128 give 64.
                const int l = Div255(v * o);
                if (l == 255)
                    dst[i] = c;
                else
                    PixelSet(dst + i, &c, static_cast<uint8_t>(l));
            }
            break;
        case kBltNormalDA:
            for (int i = 0; i < n; ++i) {
                const int v = src[StrIndex(pos, step, i)].c;
                if (v != 0) PixelSetDA(dst + i, &c, static_cast<uint8_t>(Div255(v * o)));
            }
            break;
        default: break;
    }
}

void BltStr32From1(const CBltInfo<TBpp32>& info, const uint8_t* row, TBpp32* dst, int n, int pos, int step) {
    const uint8_t o = info.opacity;
    const TBpp32 c = info.color;
    const TBltType op = info.operation;
    // Unhandled codes are turned away here because the loop below treats whatever is neither copy
    // nor normal as kBltNormalDA.
    if (op != kBltCopy && op != kBltNormal && op != kBltNormalDA) return;
    for (int i = 0; i < n; ++i) {
        // j counts bits from the start of the row, so it is split into a byte and a bit only after
        // the stretch has been applied.
        const int64_t j = StrIndex(pos, step, i);
        const bool set = (row[j >> 3] >> (j & 7)) & 1;
        if (op == kBltCopy)
            dst[i].c = set ? kOpaqueBlack : kOpaqueWhite;
        else if (set && op == kBltNormal)
            PixelSet(dst + i, &c, o);
        else if (set)
            PixelSetDA(dst + i, &c, o);
    }
}

// Coverage v through mask m, both non-zero, as one weight.
inline int MaskedWeight(int v, int m, int o) {
    // A factor of 255 changes nothing, so its division is skipped. Both divisions round down: v =
    // 200, o = 128 and m = 128 give 100 and then 50. The result reaches 255 only when all three
    // are 255.
    int g = o == 255 ? v : v * o / 255;
    if (m < 255) g = m * g / 255;
    return g;
}

// src and mask arrive already moved to the first pixel, so one index serves both.
void BltMask32(const CBltInfo<TBpp32>& info, const TBpp8* src, TBpp32* dst, int n, const TBpp8* mask) {
    const int o = info.opacity;
    const TBpp32 c = info.color;
    const int cA = c.A();
    const TBltType op = info.operation;
    if (op != kBltNormal && op != kBltNormalDA && op != kBltErase) return;
    for (int i = 0; i < n; ++i) {
        const int v = src[i].c, m = mask[i].c;
        // MaskedWeight expects both values to be non-zero; a pixel outside the coverage or the
        // mask is left untouched.
        if (v == 0 || m == 0) continue;
        const int g = MaskedWeight(v, m, o);
        TBpp32* d = dst + i;
        if (op == kBltNormal) {
            if (g == 255) {
                d->c = (d->c & 0xFF000000u) | (c.c & 0x00FFFFFFu);
            } else {
                // The colour's alpha is folded into the weight, and the two shares add up to 255.
                // With g = 102 and cA = 128, h is 51, and a channel of 200 over 100 becomes (10200
                // + 20400) / 255 = 120.
                const int h = g * cA / 255;
                auto ch = [h](int cc, int dc) { return (cc * h + dc * (255 - h)) / 255; };
                *d = MakeBpp32(d->A(), ch(c.R(), d->R()), ch(c.G(), d->G()), ch(c.B(), d->B()));
            }
        } else if (op == kBltNormalDA) {
            // An opaque colour at full weight replaces the pixel whatever lies beneath, so it is
            // tested first. An empty destination then takes the colour with scaled alpha, and only
            // a partly transparent one needs the full composition.
            const int dA = d->A();
            if (cA == 255 && g == 255)
                *d = c;
            else if (dA == 0)
                d->c = g == 255 ? c.c : (c.c & 0x00FFFFFFu) | (static_cast<uint32_t>(g * cA / 255) << 24);
            else if (dA == 255)
                PixelSet(d, &c, static_cast<uint8_t>(g));
            else
                PixelSetDA(d, &c, static_cast<uint8_t>(g));
        } else {
            // Erasing reads only the weight, not the record's colour. The difference is held at 0,
            // since a negative value shifted into the alpha byte would come out as a large alpha.
            d->c = (d->c & 0x00FFFFFFu) | (static_cast<uint32_t>(std::max(0, d->A() - g)) << 24);
        }
    }
}

}  // namespace

// ---- Entry points -------------------------------------------------------------------------------------

void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count) {
    // The pointers are tested before the start indices are added, because an offset from a null
    // pointer would no longer compare as null. The loops behind this call get pointers to the
    // first pixel and a count above 0, and do not see the indices.
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    if (BltPlainOnly())
        blt_plain::Blt32From32(*info, src + srcX, dst + dstX, count);
    else
        blt_fast::Blt32From32(*info, src + srcX, dst + dstX, count);
}

void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int srcX, TBpp32* dst, int dstX, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    if (BltPlainOnly())
        blt_plain::Blt32From8(*info, src + srcX, dst + dstX, count);
    else
        blt_fast::Blt32From8(*info, src + srcX, dst + dstX, count);
}

void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int srcBit, TBpp32* dst, int dstX, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    // The start bit is passed on instead of being added to the pointer, since a pointer cannot
    // address a single bit: a start of 5 still lies in byte 0.
    Blt32From1(*info, reinterpret_cast<const uint8_t*>(src), srcBit, dst + dstX, count);
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dstX, int count, int pos, int, int step) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    // Only the destination is moved to its start. The source start is already part of pos, so src
    // must point at the beginning of the row; starting at pixel 3.5 means pos = 229376.
    BltStr32(*info, src, dst + dstX, count, pos, step);
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dstX, int count, int pos, int, int step) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    BltStr32From8(*info, src, dst + dstX, count, pos, step);
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dstX, int count, int pos, int, int step) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    BltStr32From1(*info, reinterpret_cast<const uint8_t*>(src), dst + dstX, count, pos, step);
}

void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int x, TBpp32* dst, int dstX, int count,
             const TBpp8* mask) {
    if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
    // The mask moves by the source's x, not by dstX, so it has to be laid out like the source row.
    BltMask32(*info, src + x, dst + dstX, count, mask + x);
}

void Fill(const CFillInfo<TBpp32>* info, TBpp32* row, int x, int count) {
    if (info == nullptr || row == nullptr || count <= 0) return;
    if (BltPlainOnly())
        blt_plain::Fill32(*info, row + x, count);
    else
        blt_fast::Fill32(*info, row + x, count);
}

// The record's operation is not read here: how a pixel is blended depends on the span and on the
// destination alpha alone.
void FillAA(const CFillInfo<TBpp32>* info, TBpp32* row, int width, double x1, double x2) {
    if (info == nullptr || row == nullptr) return;
    AASpan span;
    // The opacity goes in here and is not applied again in the loop. When Set answers false the
    // row stays unchanged.
    if (!span.Set(width, x1, x2, info->opacity)) return;
    const TBpp32 c = info->color;
    // The end pixel belongs to the span, so the loop includes it.
    for (int i = span.start; i <= span.end; ++i) {
        const auto w = static_cast<uint8_t>(span.Weight(i));
        if (span.single || row[i].A() != 255)
            PixelSetDA(row + i, &c, w);
        else
            PixelSet(row + i, &c, w);
    }
}

}  // namespace vuvo
