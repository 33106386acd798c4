// Rows of bits: the bit table, single-bit access, and copying or filling runs of bits at any bit offset
// with a raster operation. 1-bit images, tiles and blits use them for every span.
//
// Bit order is least significant first: bit i of a row is bit (i & 7) of byte i / 8. Rows stored most
// significant bit first (bitmap files, platform bitmaps) are turned byte by byte with BitUpsideDown8.
#pragma once

#include <cstdint>

namespace vuvo {

// Raster operation of the bit helpers, combining a source bit s into a destination bit d. Any other code
// leaves the destination unchanged. Bits outside the run are never changed.
enum TRop : int {
    kRopCopy = 0,    // d = s
    kRopAnd = 1,     // d = d & s
    kRopOr = 2,      // d = d | s
    kRopAndNot = 3,  // d = d & ~s: clear where the source is set
    kRopXor = 4,     // d = d ^ s
};

// The bit table, 308 entries:
//   0 .. 7      single-bit masks, 1 << i
//   8 .. 15     low masks (1 << i) - 1: 0, 1, 3 .. 127
//   16 .. 23    high masks, bits i .. 7 set: 255, 254 .. 128
//   24 .. 31    n-bit masks for n = 1 .. 8 at entry 23 + n: 1, 3 .. 255
//   32 .. 287   set-bit count of every byte value
//   288 .. 303  set-bit count of every 4-bit value
//   304 .. 307  set-bit count of every 2-bit value
// The n lowest bits for n = 1 .. 8 are also entry 8 + n, since entry 16 is 255.
struct CBITFLAGS {
    static constexpr int kCount = 308;
    static constexpr int kBit = 0;
    static constexpr int kLowMask = 8;
    static constexpr int kHighMask = 16;
    static constexpr int kRunMask = 23;  // + n, n = 1 .. 8
    static constexpr int kCount8 = 32;
    static constexpr int kCount4 = 288;
    static constexpr int kCount2 = 304;
    uint32_t entry[kCount];
};

// The address of the process-wide bit table, built at compile time.
const uint32_t* BitFlags();

inline bool BitGet(const void* row, int i) { return (static_cast<const uint8_t*>(row)[i >> 3] >> (i & 7)) & 1; }
inline void BitPut(void* row, int i, bool v) {
    uint8_t& b = static_cast<uint8_t*>(row)[i >> 3];
    b = static_cast<uint8_t>((b & ~(1u << (i & 7))) | (static_cast<unsigned>(v) << (i & 7)));
}
// Reverses the bit order of one byte in place (bit 0 <-> bit 7, 1 <-> 6, ...).
void BitUpsideDown8(uint8_t* b);

// Combines n bits of src from bit srcBit into dst from bit dstBit. The Base form handles a run inside one
// source byte (n is limited to 8 - (srcBit & 7)) and uses only the bit offsets within src[0] and dst[0];
// BitCopy handles any run.
void BitCopyBase(const uint8_t* src, int srcBit, int n, uint8_t* dst, int dstBit, TRop op);
void BitCopy(const uint8_t* src, int srcBit, int n, uint8_t* dst, int dstBit, TRop op);

// Combines the value v into n bits of row from the given bit. The Base form works inside row[0] from bit
// (bit & 7) (n is limited to 8 - (bit & 7)); BitFill handles any run.
void BitFillBase(uint8_t* row, int bit, int n, bool v, TRop op);
void BitFill(uint8_t* row, int bit, int n, bool v, TRop op);

}  // namespace vuvo
