#include "fileformats/psd/packbits.h"

#include <cstring>

namespace vuvo {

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
        size_t run = 1;
        while (i + run < w && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            flush(i);
            out[o++] = static_cast<uint8_t>(257 - run);
            out[o++] = row[i];
            i += run;
        } else {
            literal += run;
            i += run;
        }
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
