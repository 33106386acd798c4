#include "fileformats/psd/packbits.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vuvo {

namespace {

// The first j >= i with row[j] == row[j + 1] == row[j + 2] (j + 2 < w), or w. Between runs the encoder only
// looks for where the next one starts: a run of three is never stepped over (a pair step from j - 1 would
// make j - 1 such a start), so every byte before it is literal.
size_t PackBitsNextTriple(const uint8_t* row, size_t i, size_t w) {
#if defined(__SSE2__)
    for (; i + 18 <= w; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 2));
        const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c))));
        if (m != 0) return i + static_cast<size_t>(__builtin_ctz(m));
    }
#endif
    for (; i + 2 < w; ++i)
        if (row[i] == row[i + 1] && row[i + 1] == row[i + 2]) return i;
    return w;
}

// The end of the run of row[i] that is known to hold at least three bytes: the first k in [i + 3, limit) with
// row[k] != row[i], or limit.
size_t PackBitsRunEnd(const uint8_t* row, size_t i, size_t limit) {
    size_t k = i + 3;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi8(static_cast<char>(row[i]));
    for (; k + 16 <= limit; k += 16) {
        const unsigned same = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)), v)));
        if (same != 0xFFFFu) return k + static_cast<size_t>(__builtin_ctz(~same & 0xFFFFu));
    }
#endif
    while (k < limit && row[k] == row[i]) ++k;
    return k;
}

}  // namespace

size_t PackBitsEncode(const uint8_t* row, size_t w, uint8_t* out) {
    size_t o = 0, i = 0, literal = 0;  // literal: bytes gathered, not yet written, ending at i
    auto flush = [&](size_t end) {
        size_t start = end - literal;
        while (literal > 0) {
            const size_t n = literal < 128 ? literal : 128;
            out[o++] = static_cast<uint8_t>(n - 1);
            std::memcpy(out + o, row + start, n);
            o += n;
            start += n;
            literal -= n;
        }
    };
    while (i < w) {
        const size_t j = PackBitsNextTriple(row, i, w);
        literal += j - i;
        i = j;
        if (i >= w) break;
        const size_t run = PackBitsRunEnd(row, i, i + 128 < w ? i + 128 : w) - i;
        flush(i);
        out[o++] = static_cast<uint8_t>(257 - run);
        out[o++] = row[i];
        i += run;
    }
    flush(i);
    return o;
}

bool PackBitsDecode(const uint8_t* in, size_t n, uint8_t* out, size_t w, size_t* used) {
    size_t i = 0, o = 0;
    bool clean = true;
    while (o < w && i < n) {
        const int h = static_cast<int8_t>(in[i++]);
        if (h >= 0) {
            size_t count = static_cast<size_t>(h) + 1;
            if (count > n - i) {
                count = n - i;
                clean = false;
            }
            if (count > w - o) {
                count = w - o;
                clean = false;
            }
            std::memcpy(out + o, in + i, count);
            i += static_cast<size_t>(h) + 1 <= n - i ? static_cast<size_t>(h) + 1 : n - i;
            o += count;
        } else if (h != -128) {
            if (i >= n) {
                clean = false;
                break;
            }
            size_t count = static_cast<size_t>(1 - h);
            if (count > w - o) {
                count = w - o;
                clean = false;
            }
            std::memset(out + o, in[i++], count);
            o += count;
        }
    }
    if (o < w) {
        std::memset(out + o, 0, w - o);
        clean = false;
    }
    if (used) *used = i;
    return clean;
}

void PackBitsDecodeRange(const uint8_t* in, size_t n, uint8_t* out, size_t w, size_t from, size_t to) {
    if (to > w) to = w;
    if (from >= to) return;
    // Copies the part of each packet inside [from, to).
    const size_t o = PackBitsWalk(in, n, w, to, [&](size_t at, size_t count, const uint8_t* literal, uint8_t repeat) {
        const size_t a = at > from ? at : from, b = at + count < to ? at + count : to;
        if (a >= b) return;
        if (literal) std::memcpy(out + a, literal + (a - at), b - a);
        else std::memset(out + a, repeat, b - a);
    });
    // A short row reads as zeros.
    if (o < to) {
        const size_t a = o > from ? o : from;
        std::memset(out + a, 0, to - a);
    }
}

}  // namespace vuvo
