// PackBits run-length coding as PSD uses it, one row at a time. A header byte n (signed): 0 .. 127 copies
// the next n + 1 bytes, -1 .. -127 repeats the next byte 1 - n times, -128 does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuvo {

// The most bytes a row of w bytes packs to: w + ceil(w / 128).
constexpr size_t PackBitsBound(size_t w) { return w + (w + 127) / 128; }

// Packs w bytes into out (room for PackBitsBound(w)); the packed size. Runs of 3 or more equal bytes (up
// to 128) become repeat packets, everything else literal packets of up to 128, so the output depends only
// on the input.
size_t PackBitsEncode(const uint8_t* row, size_t w, uint8_t* out);

// Unpacks in (n bytes) into exactly w bytes of out. Stops at w bytes and at the end of the input; a short
// row is zero-filled. The bytes of the input it used; whether the row came out whole without padding.
bool PackBitsDecode(const uint8_t* in, size_t n, uint8_t* out, size_t w, size_t* used = nullptr);

// The bytes from .. to - 1 of what PackBitsDecode(in, n, out, w) would give, into the same places of out
// (to <= w); the other bytes of out are left alone.
void PackBitsDecodeRange(const uint8_t* in, size_t n, uint8_t* out, size_t w, size_t from, size_t to);

// Walks the packets of a row, placing them exactly as PackBitsDecode does, until `limit` (<= w) output bytes
// are placed or the input ends: packet(o, count, literal, repeat) for the count bytes placed at o, literal
// pointing at the packet's stored bytes, or null for count repeats of `repeat`. The output bytes placed.
template <class Packet>
size_t PackBitsWalk(const uint8_t* in, size_t n, size_t w, size_t limit, Packet packet) {
    size_t i = 0, o = 0;
    while (o < limit && i < n) {
        const int h = static_cast<int8_t>(in[i++]);
        if (h >= 0) {
            const size_t stored = static_cast<size_t>(h) + 1 <= n - i ? static_cast<size_t>(h) + 1 : n - i;
            const size_t count = stored <= w - o ? stored : w - o;
            packet(o, count, in + i, uint8_t{0});
            i += stored;
            o += count;
        } else if (h != -128) {
            if (i >= n) break;
            const size_t run = static_cast<size_t>(1 - h);
            const size_t count = run <= w - o ? run : w - o;
            packet(o, count, static_cast<const uint8_t*>(nullptr), in[i++]);
            o += count;
        }
    }
    return o;
}

// Walks the packets of a row without unpacking it and calls span(begin, end) for each range of the w output
// bytes that may be non-zero: every literal packet and every repeat of a non-zero byte. The rest of the row
// decodes to 0.
template <class Span>
void PackBitsNonZero(const uint8_t* in, size_t n, size_t w, Span span) {
    PackBitsWalk(in, n, w, w, [&](size_t o, size_t count, const uint8_t* literal, uint8_t repeat) {
        if (count > 0 && (literal != nullptr || repeat != 0)) span(o, o + count);
    });
}

}  // namespace vuvo
