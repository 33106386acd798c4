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

}  // namespace vuvo
