// Level sizes and the quadrant reduction loops of the mipmap chains.
#include "tiles/mipmap/mipmap_reduce.h"

#include <array>
#include <cstring>

#include "core/blit/blt_row_paths.h"
#include "tiles/mipmap/mipmap_reduce_avx2.h"

namespace vuvo {

int MipmapLevelSize(int base, int level, bool roundUp) {
    if (base <= 0 || level < 0) return 1;
    int v = level >= 31 ? 0 : base >> level;
    if ((v & 1) != 0) v += roundUp ? 1 : -1;
    return v <= 0 ? 1 : v;
}

namespace {

constexpr int kRow = kMipmapTile;

// floor(n / f) as (n * reciprocal[f]) >> 32 with the reciprocal floor(2^32 / f) + 1. The product overshoots
// n / f by n * e / (f * 2^32) with e = reciprocal * f - 2^32 <= f; the weighted channel sums n stay below
// 255 * 1020, so n * e < 2^32 and the overshoot never reaches the next integer.
// The reciprocal of 1 needs 33 bits, hence the 64-bit table.
const std::array<uint64_t, 1021>& Reciprocals() {
    static const std::array<uint64_t, 1021> table = [] {
        std::array<uint64_t, 1021> t{};
        for (uint64_t f = 1; f <= 1020; ++f) t[f] = (uint64_t{1} << 32) / f + 1;
        return t;
    }();
    return table;
}

inline uint32_t DivideBy(uint32_t n, uint64_t reciprocal) {
    return static_cast<uint32_t>((n * reciprocal) >> 32);
}

// One block of PixelGetAverage2x2 for TBpp32, with the cheap cases first: equal pixels give themselves
// (unless transparent), equal alphas give the plain truncated mean of each channel.
inline uint32_t Reduce32(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const uint64_t* reciprocal) {
    const uint32_t aa = a >> 24, ab = b >> 24, ac = c >> 24, ad = d >> 24;
    if (a == b && a == c && a == d) return aa != 0 ? a : 0;
    if (aa == ab && aa == ac && aa == ad) {
        if (aa == 0) return 0;
        // Blue and red in the low halves of two 16-bit lanes, green alone: four bytes sum to at most 1020.
        const uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
        const uint32_t g = (a & 0x0000FF00u) + (b & 0x0000FF00u) + (c & 0x0000FF00u) + (d & 0x0000FF00u);
        return (aa << 24) | ((rb >> 2) & 0x00FF00FFu) | ((g >> 2) & 0x0000FF00u);
    }
    const uint32_t f = aa + ab + ac + ad;
    if (f == 0) return 0;
    auto channel = [&](int shift) {
        return ((a >> shift) & 0xFF) * aa + ((b >> shift) & 0xFF) * ab + ((c >> shift) & 0xFF) * ac +
               ((d >> shift) & 0xFF) * ad;
    };
    const uint64_t r = reciprocal[f];
    return ((f >> 2) << 24) | (DivideBy(channel(16), r) << 16) | (DivideBy(channel(8), r) << 8) |
           DivideBy(channel(0), r);
}

}  // namespace

void BltMipmap32Plain(const TBpp32* src, TBpp32* dst, TBpp32 fill) {
    if (src == nullptr) {
        for (int y = 0; y < kMipmapQuadrant; ++y)
            for (int x = 0; x < kMipmapQuadrant; ++x) dst[y * kRow + x] = fill;
        return;
    }
    const uint64_t* reciprocal = Reciprocals().data();
    for (int y = 0; y < kMipmapQuadrant; ++y) {
        const TBpp32* s0 = src + 2 * y * kRow;
        const TBpp32* s1 = s0 + kRow;
        TBpp32* d = dst + y * kRow;
        for (int x = 0; x < kMipmapQuadrant; ++x)
            d[x].c = Reduce32(s0[2 * x].c, s0[2 * x + 1].c, s1[2 * x].c, s1[2 * x + 1].c, reciprocal);
    }
}

void BltMipmap8Plain(const TBpp8* src, TBpp8* dst, TBpp8 fill) {
    if (src == nullptr) {
        for (int y = 0; y < kMipmapQuadrant; ++y) std::memset(dst + y * kRow, fill.c, kMipmapQuadrant);
        return;
    }
    for (int y = 0; y < kMipmapQuadrant; ++y) {
        const uint8_t* s0 = &src[2 * y * kRow].c;
        const uint8_t* s1 = s0 + kRow;
        uint8_t* d = &dst[y * kRow].c;
        for (int x = 0; x < kMipmapQuadrant; ++x)
            d[x] = static_cast<uint8_t>((s0[2 * x] + s0[2 * x + 1] + s1[2 * x] + s1[2 * x + 1]) >> 2);
    }
}

void BltMipmap32(const TBpp32* src, TBpp32* dst, TBpp32 fill) {
#ifdef PIMOLA_MIPMAP_AVX2
    if (src != nullptr && !BltPlainOnly()) {
        BltMipmap32Avx2(src, dst);
        return;
    }
#endif
    BltMipmap32Plain(src, dst, fill);
}

void BltMipmap8(const TBpp8* src, TBpp8* dst, TBpp8 fill) {
#ifdef PIMOLA_MIPMAP_AVX2
    if (src != nullptr && !BltPlainOnly()) {
        BltMipmap8Avx2(src, dst);
        return;
    }
#endif
    BltMipmap8Plain(src, dst, fill);
}

namespace {

// Set bits of each of the four bit pairs of a byte, one pair count per byte lane (lane j: bits 2j, 2j + 1).
const std::array<uint32_t, 256>& PairCounts() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t b = 0; b < 256; ++b)
            for (int j = 0; j < 4; ++j)
                t[b] |= static_cast<uint32_t>(__builtin_popcount((b >> (2 * j)) & 3)) << (8 * j);
        return t;
    }();
    return table;
}

}  // namespace

void BltMipmap1(const TBpp1* src, TBpp8* dst, TBpp8 fill) {
    if (src == nullptr) {
        for (int y = 0; y < kMipmapQuadrant; ++y) std::memset(dst + y * kRow, fill.c, kMipmapQuadrant);
        return;
    }
    constexpr int kBytes = kMipmapTile / 8;
    const uint32_t* pairs = PairCounts().data();
    for (int y = 0; y < kMipmapQuadrant; ++y) {
        const TBpp1* s0 = src + 2 * y * kBytes;
        const TBpp1* s1 = s0 + kBytes;
        uint8_t* d = &dst[y * kRow].c;
        for (int i = 0; i < kBytes; ++i) {
            // Four lanes of 0..4 set bits; 4 becomes 255, the others 64 per bit. Bytes are stored in lane
            // order, which is pixel order.
            const uint32_t n = pairs[s0[i].c] + pairs[s1[i].c];
            const uint32_t v = ((n & 0x03030303u) << 6) | (((n >> 2) & 0x01010101u) * 0xFFu);
            const uint8_t out[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
            std::memcpy(d + 4 * i, out, 4);
        }
    }
}

}  // namespace vuvo
