// The row functions onto bit rows (1-bit layers, halftone cells, bit masks). Bit rows are packed least
// significant bit first; a run may start at any bit. Bit runs go through BitCopy and BitFill of
// core/bit_row.h; colour and 8-bit sources are thresholded at 128.
#include <algorithm>
#include <cmath>

#include "core/buffer/bit_row.h"
#include "core/blit/blt_row.h"

namespace vuvo {

namespace {

inline uint8_t* Bytes(TBpp1* row) { return reinterpret_cast<uint8_t*>(row); }
inline const uint8_t* Bytes(const TBpp1* row) { return reinterpret_cast<const uint8_t*>(row); }

// The raster operation of a bit-onto-bit blit, or -1 when the code changes nothing.
int BitRop(TBltType op) {
    switch (op) {
        case kBltCopy: return kRopCopy;
        case kBltAnd:
        case kBltMinimum: return kRopAnd;
        case kBltOr:
        case kBltMaximum: return kRopOr;
        case kBltInvert: return kRopXor;
        case kBltSub: return kRopAndNot;
        default: return -1;
    }
}

}  // namespace

void Blt(const CBltInfo<TBpp1>* info, const TBpp1* src, int srcBit, TBpp1* dst, int dstBit, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    const int rop = BitRop(info->operation);
    if (rop < 0) return;
    BitCopy(Bytes(src), srcBit, count, Bytes(dst), dstBit, static_cast<TRop>(rop));
}

// Only pixels with alpha 128 or more take part; a pixel is light when R + G + B >= 384.
void Blt(const CBltInfo<TBpp1>* info, const TBpp32* src, int srcX, TBpp1* dst, int dstBit, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    const TBltType op = info->operation;
    if (op != kBltNormal && op != kBltSub) return;
    src += srcX;
    uint8_t* row = Bytes(dst);
    for (int i = 0; i < count; ++i) {
        const TBpp32 p = src[i];
        if (p.A() < 128) continue;
        const bool light = p.R() + p.G() + p.B() >= 384;
        if (op == kBltNormal)
            BitPut(row, dstBit + i, !light);
        else if (!light)
            BitPut(row, dstBit + i, false);
    }
}

// A source value is "on" from 128.
void Blt(const CBltInfo<TBpp1>* info, const TBpp8* src, int srcX, TBpp1* dst, int dstBit, int count) {
    if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
    const TBltType op = info->operation;
    if (op != kBltOr && op != kBltSub && op != kBltSubInverse) return;
    src += srcX;
    uint8_t* row = Bytes(dst);
    for (int i = 0; i < count; ++i) {
        const bool on = src[i].c >= 128;
        if (op == kBltOr && on)
            BitPut(row, dstBit + i, true);
        else if ((op == kBltSub && on) || (op == kBltSubInverse && !on))
            BitPut(row, dstBit + i, false);
    }
}

// Sets (code 2) or clears (code 4) the bits where both the source and the mask are at least 128.
void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int x, TBpp1* dst, int dstBit, int count,
             const TBpp8* mask) {
    if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
    const TBltType op = info->operation;
    if (op != kBltOr && op != kBltSub) return;
    src += x;
    mask += x;
    uint8_t* row = Bytes(dst);
    for (int i = 0; i < count; ++i)
        if (src[i].c >= 128 && mask[i].c >= 128) BitPut(row, dstBit + i, op == kBltOr);
}

void Fill(const CFillInfo<TBpp1>* info, TBpp1* row, int bit, int count) {
    if (info == nullptr || row == nullptr || count <= 0) return;
    TRop rop;
    switch (info->operation) {
        case 0:
        case 2: rop = kRopCopy; break;
        case 3: rop = kRopAnd; break;
        case 4: rop = kRopOr; break;
        case 5: rop = kRopXor; break;
        default: return;
    }
    BitFill(Bytes(row), bit, count, (info->color.c & 1) != 0, rop);
}

// The bits from (int)lo for (int)(hi - lo + 1) bits, cut to the row: a span from 2.0 to 2.0 is one bit.
void FillAA(const CFillInfo<TBpp1>* info, TBpp1* row, int width, double x1, double x2) {
    if (info == nullptr || row == nullptr || width <= 0 || std::isnan(x1) || std::isnan(x2)) return;
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    const double first = std::trunc(lo);
    const double stop = first + std::trunc(hi - lo + 1.0);
    const double a = std::clamp(first, 0.0, static_cast<double>(width));
    const double b = std::clamp(stop, 0.0, static_cast<double>(width));
    if (b <= a) return;
    BitFill(Bytes(row), static_cast<int>(a), static_cast<int>(b) - static_cast<int>(a), (info->color.c & 1) != 0,
            kRopCopy);
}

}  // namespace vuvo
