/*
 * Copies and fills runs of bits by cutting them into a partial first byte, whole middle bytes and
 * a partial last byte. The partial pieces go through PutRun, which shifts value and mask to the
 * destination bit and hands one or two bytes to Combine, where the raster operation is applied.
 * Whole bytes take memset or memmove where the operation and alignment allow it. The masks come
 * from a constant table that BitFlags also gives to other code.
 */
#include "core/buffer/bit_row.h"

#include <algorithm>
#include <cstring>

namespace vuvo {

namespace {

constexpr CBITFLAGS MakeBitFlags() {
    CBITFLAGS t{};
    for (int i = 0; i < 8; ++i) {
        t.entry[CBITFLAGS::kBit + i] = 1u << i;
        t.entry[CBITFLAGS::kLowMask + i] = (1u << i) - 1u;
        t.entry[CBITFLAGS::kHighMask + i] = (0xFFu << i) & 0xFFu;
        // Entry kRunMask + n holds the n lowest bits, so i = 0 .. 7 fills n = 1 .. 8; there is no
        // entry for n = 0, which callers must exclude.
        t.entry[CBITFLAGS::kRunMask + i + 1] = (1u << (i + 1)) - 1u;
    }
    auto count = [](unsigned v) {
        uint32_t c = 0;
        for (; v; v >>= 1) c += v & 1u;
        return c;
    };
    for (unsigned v = 0; v < 256; ++v) t.entry[CBITFLAGS::kCount8 + v] = count(v);
    for (unsigned v = 0; v < 16; ++v) t.entry[CBITFLAGS::kCount4 + v] = count(v);
    for (unsigned v = 0; v < 4; ++v) t.entry[CBITFLAGS::kCount2 + v] = count(v);
    return t;
}

constexpr CBITFLAGS kBitFlags = MakeBitFlags();
// The literal indices repeat the documented layout, so moving a section of the table without
// updating its readers stops the build.
static_assert(kBitFlags.entry[32 + 255] == 8 && kBitFlags.entry[288 + 15] == 4 && kBitFlags.entry[304 + 3] == 2);
static_assert(kBitFlags.entry[8 + 8] == 255 && kBitFlags.entry[23 + 8] == 255 && kBitFlags.entry[23 + 3] == 7);

inline unsigned RunMask(int n) { return kBitFlags.entry[CBITFLAGS::kRunMask + n]; }

// Combines the bits v into d where the mask m is set; v holds no bits outside m.
inline void Combine(uint8_t& d, unsigned v, unsigned m, TRop op) {
    switch (op) {
        case kRopCopy: d = static_cast<uint8_t>((d & ~m) | v); break;
        // ORing in ~m puts ones outside the run, so the AND keeps those bits. The next three
        // operations need no mask, because a 0 bit in v already leaves d unchanged.
        case kRopAnd: d = static_cast<uint8_t>(d & (v | ~m)); break;
        case kRopOr: d = static_cast<uint8_t>(d | v); break;
        case kRopAndNot: d = static_cast<uint8_t>(d & ~v); break;
        case kRopXor: d = static_cast<uint8_t>(d ^ v); break;
        default: break;
    }
}

// Places the n-bit run v at bit d of dst, spilling into dst[1] when it crosses the byte.
inline void PutRun(uint8_t* dst, int d, unsigned v, int n, TRop op) {
    // Example: 5 bits at d = 5 give the mask 0x1F << 5 = 0x3E0, that is 0xE0 for dst[0] and 0x03
    // for dst[1]. Without a crossing dst[1] is not touched, so a run may end at the last byte of a
    // row.
    unsigned m = RunMask(n) << d;
    v <<= d;
    Combine(dst[0], v & 0xFFu, m & 0xFFu, op);
    if (d + n > 8) Combine(dst[1], v >> 8, m >> 8, op);
}

// Whole bytes filled with the value v.
void FillBytes(uint8_t* row, int count, bool v, TRop op) {
    if (count <= 0) return;
    // Operations that would change nothing, such as AND with ones or OR with zeros, write nothing.
    switch (op) {
        case kRopCopy: std::memset(row, v ? 0xFF : 0x00, static_cast<size_t>(count)); break;
        case kRopAnd:
            if (!v) std::memset(row, 0x00, static_cast<size_t>(count));
            break;
        case kRopOr:
            if (v) std::memset(row, 0xFF, static_cast<size_t>(count));
            break;
        case kRopAndNot:
            if (v) std::memset(row, 0x00, static_cast<size_t>(count));
            break;
        case kRopXor:
            if (v)
                for (int i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(~row[i]);
            break;
        default: break;
    }
}

}  // namespace

const uint32_t* BitFlags() { return kBitFlags.entry; }

void BitUpsideDown8(uint8_t* b) {
    unsigned v = *b;
    // Swaps the nibbles, then the bit pairs, then neighbouring bits: 0x13 becomes 0x31, 0xC4 and
    // finally 0xC8.
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    *b = static_cast<uint8_t>(v);
}

void BitCopyBase(const uint8_t* src, int srcBit, int n, uint8_t* dst, int dstBit, TRop op) {
    if (n < 1) return;
    int s = srcBit & 7;
    // Only the source side limits the run; the destination may still spill: 8 bits to dstBit 3 put
    // 5 into dst[0] and 3 into dst[1].
    n = std::min({n, 8, 8 - s});
    PutRun(dst, dstBit & 7, (static_cast<unsigned>(src[0]) >> s) & RunMask(n), n, op);
}

namespace {

// The run of BitCopy with the operation fixed, so that the loop over whole bytes does not dispatch per byte.
template <TRop kOp>
void CopyRun(const uint8_t* src, int s, int n, uint8_t* dst, int d) {
    // f is the number of bits left in the first source byte. Using them up first puts src on a
    // byte boundary for the rest of the run.
    const int f = 8 - s;
    if (n < f) {
        PutRun(dst, d, (static_cast<unsigned>(src[0]) >> s) & RunMask(n), n, kOp);
        return;
    }
    PutRun(dst, d, static_cast<unsigned>(src[0]) >> s, f, kOp);
    n -= f;
    ++src;
    d += f;
    // d is at most 7 + 8 = 15 here, so one step back is enough. With s = 3 and d = 5, f is 5 and d
    // goes from 10 to 2 in the next byte; with s equal to d it becomes 0, which opens the memmove
    // path.
    if (d >= 8) {
        ++dst;
        d -= 8;
    }
    if (kOp == kRopCopy && d == 0) {
        // Byte-aligned copy of the middle: one move.
        int whole = n >> 3;
        std::memmove(dst, src, static_cast<size_t>(whole));
        src += whole;
        dst += whole;
        n &= 7;
    } else {
        for (; n >= 8; n -= 8, ++src, ++dst) PutRun(dst, d, *src, 8, kOp);
    }
    // The test also keeps src[0] from being read past the end when the run finished on a byte
    // boundary.
    if (n > 0) PutRun(dst, d, src[0] & RunMask(n), n, kOp);
}

}  // namespace

void BitCopy(const uint8_t* src, int srcBit, int n, uint8_t* dst, int dstBit, TRop op) {
    if (n < 1) return;
    src += srcBit >> 3;
    dst += dstBit >> 3;
    const int s = srcBit & 7, d = dstBit & 7;
    switch (op) {
        case kRopCopy: CopyRun<kRopCopy>(src, s, n, dst, d); break;
        case kRopAnd: CopyRun<kRopAnd>(src, s, n, dst, d); break;
        case kRopOr: CopyRun<kRopOr>(src, s, n, dst, d); break;
        case kRopAndNot: CopyRun<kRopAndNot>(src, s, n, dst, d); break;
        case kRopXor: CopyRun<kRopXor>(src, s, n, dst, d); break;
        default: break;
    }
}

void BitFillBase(uint8_t* row, int bit, int n, bool v, TRop op) {
    if (n < 1) return;
    int b = bit & 7;
    n = std::min({n, 8, 8 - b});
    // A false value still passes the full mask, so copy and AND clear the run.
    PutRun(row, b, v ? RunMask(n) : 0u, n, op);
}

void BitFill(uint8_t* row, int bit, int n, bool v, TRop op) {
    if (n < 1) return;
    row += bit >> 3;
    int b = bit & 7;
    if (b != 0) {
        // Example: bit 5, n = 20 fills 3 bits here, then two whole bytes, then the last bit.
        int first = std::min(n, 8 - b);
        BitFillBase(row, b, first, v, op);
        n -= first;
        ++row;
    }
    FillBytes(row, n >> 3, v, op);
    row += n >> 3;
    if (n & 7) BitFillBase(row, 0, n & 7, v, op);
}

}  // namespace vuvo
