/*
 * Reads and writes bits and bytes in a growing memory buffer through one shared cursor, pos_
 * (byte) and bit_ (0 .. 7), so written data is read back only after seeking to it. Writes reserve
 * room with Touch, store, move the cursor and let NoteWritten raise length_, the limit for reads.
 * Byte access at a bit offset goes through the bit routines. Bits run from the least significant
 * up and words are stored low byte first. When growing fails the buffer is dropped and failed_
 * makes Touch refuse further room.
 */
#include "core/buffer/bit_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/buffer/bit_row.h"
#include "core/buffer/byte_alloc.h"

namespace vuvo {

// The step is at least 1 because Touch and Adopt divide by it.
CBitStream::CBitStream(int step) : initialStep_(std::max(step, 1)), step_(initialStep_) {}

CBitStream::~CBitStream() { ByteFree(buffer_); }

void CBitStream::Free() {
    ByteFree(buffer_);
    buffer_ = nullptr;
    pos_ = bit_ = capacity_ = length_ = 0;
    step_ = initialStep_;
}

void CBitStream::MarkFailed() {
    ByteFree(buffer_);
    buffer_ = nullptr;
    capacity_ = length_ = 0;
    failed_ = true;
}

// Makes room for n bytes from the cursor, plus one when it stands inside a byte. Growth is in
// whole steps: with a step of 16, wanted = 40 adds 16 x (2 + 1) = 48 bytes.
bool CBitStream::Touch(int n) {
    if (failed_) return false;
    // Every size here in 64 bits: a request near INT_MAX must fail cleanly, not wrap.
    const int64_t extra = bit_ != 0 ? 1 : 0;
    const int64_t wanted = static_cast<int64_t>(n) + extra;
    const int64_t needed = static_cast<int64_t>(pos_) + wanted;
    if (needed <= capacity_) return true;
    const int64_t step = step_;
    const int64_t grow = wanted >= step ? step * (wanted / step + 1) : step;
    const int64_t newCapacity = std::max<int64_t>(static_cast<int64_t>(capacity_) + grow, needed);
    if (newCapacity > INT_MAX) {
        MarkFailed();
        return false;
    }
    auto* grown = static_cast<uint8_t*>(ByteRealloc(buffer_, static_cast<size_t>(newCapacity)));
    if (!grown) {
        MarkFailed();
        return false;
    }
    // New bytes must be zero: a forward seek can skip over them, and a later write then brings
    // them inside length_.
    std::memset(grown + capacity_, 0, static_cast<size_t>(newCapacity - capacity_));
    buffer_ = grown;
    capacity_ = static_cast<int>(newCapacity);
    return true;
}

// A partly written byte counts whole: pos_ 3 with bit_ 2 gives length 4. The maximum keeps the old
// end when earlier data is overwritten.
void CBitStream::NoteWritten() { length_ = std::max(length_, pos_ + (bit_ != 0 ? 1 : 0)); }

void CBitStream::Advance(int64_t bits) {
    // Counts in bits from the start: byte 2, bit 5 plus 6 bits is 27, so byte 3, bit 3. It needs
    // 64 bits since pos_ * 8 can exceed an int.
    int64_t at = static_cast<int64_t>(pos_) * 8 + bit_ + bits;
    pos_ = static_cast<int>(at >> 3);
    bit_ = static_cast<int>(at & 7);
}

bool CBitStream::WriteBytes(const uint8_t* bytes, int n) {
    // n * 8 must fit an int; WriteBufferByte checks that before calling.
    if (bit_ != 0) return WriteBufferBit(bytes, n * 8);
    if (!Touch(n)) return false;
    std::memcpy(buffer_ + pos_, bytes, static_cast<size_t>(n));
    pos_ += n;
    NoteWritten();
    return true;
}

bool CBitStream::WriteBYTE(uint8_t v) { return WriteBytes(&v, 1); }

bool CBitStream::WriteWORD(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return WriteBytes(b, 2);
}

bool CBitStream::WriteDWORD(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    return WriteBytes(b, 4);
}

bool CBitStream::WriteBufferByte(const void* src, int n) {
    if (n <= 0) return true;
    // Too long for the bit path: refused without marking the stream failed.
    if (bit_ != 0 && n > INT_MAX / 8) return false;
    return WriteBytes(static_cast<const uint8_t*>(src), n);
}

bool CBitStream::WriteBufferBit(const void* src, int count) {
    // The 2 covers the spill: 10 bits from bit 7 reach bit 17 and touch 3 bytes, 10 / 8 + 2.
    // Unlike WriteBufferByte, an empty run returns false.
    if (count <= 0 || !Touch(count / 8 + 2)) return false;
    BitCopy(static_cast<const uint8_t*>(src), 0, count, buffer_ + pos_, bit_, kRopCopy);
    Advance(count);
    NoteWritten();
    return true;
}

bool CBitStream::WriteBit(uint32_t v, int count) {
    if (count < 1 || count > 32) return false;
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    return WriteBufferBit(b, count);
}

bool CBitStream::WriteAlignBYTE(bool fill) {
    if (bit_ == 0) return true;
    if (!Touch(1)) return false;
    // Fills just the rest of the current byte; the bits already written below bit_ stay.
    BitFill(buffer_ + pos_, bit_, 8 - bit_, fill, kRopCopy);
    ++pos_;
    bit_ = 0;
    NoteWritten();
    return true;
}

bool CBitStream::WriteAlignWORD(bool fill) {
    if (!WriteAlignBYTE(fill)) return false;
    // Alignment is measured from the start of the stream, so at most one pad byte is needed.
    if (pos_ % 2 == 0) return true;
    return WriteBYTE(fill ? 0xFF : 0x00);
}

bool CBitStream::WriteAlignDWORD(bool fill) {
    if (!WriteAlignBYTE(fill)) return false;
    // At pos_ 5 this gives 3 pad bytes; the outer % 4 turns 4 into 0 when already aligned.
    for (int pad = (4 - pos_ % 4) % 4; pad > 0; --pad)
        if (!WriteBYTE(fill ? 0xFF : 0x00)) return false;
    return true;
}

bool CBitStream::ReadBytes(uint8_t* bytes, int n) {
    if (bit_ != 0) return ReadBufferBit(bytes, n * 8);
    // All or nothing: a read reaching past length_ copies nothing and leaves the cursor in place.
    if (!buffer_ || static_cast<int64_t>(pos_) + n > length_) return false;
    std::memcpy(bytes, buffer_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    return true;
}

uint8_t CBitStream::ReadBYTE() {
    uint8_t b = 0;
    // A failed read gives 0, which the caller cannot tell from a stored 0.
    return ReadBytes(&b, 1) ? b : 0;
}

uint16_t CBitStream::ReadWORD() {
    uint8_t b[2] = {};
    if (!ReadBytes(b, 2)) return 0;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t CBitStream::ReadDWORD() {
    uint8_t b[4] = {};
    if (!ReadBytes(b, 4)) return 0;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

bool CBitStream::ReadBufferByte(void* dst, int n) {
    if (n <= 0 || (bit_ != 0 && n > INT_MAX / 8)) return false;
    return ReadBytes(static_cast<uint8_t*>(dst), n);
}

bool CBitStream::ReadBufferBit(void* dst, int count) {
    if (count <= 0 || !buffer_) return false;
    // length_ counts whole bytes, so the unused high bits of a partly written last byte can be
    // read too.
    if (static_cast<int64_t>(pos_) * 8 + bit_ + count > static_cast<int64_t>(length_) * 8) return false;
    BitCopy(buffer_ + pos_, bit_, count, static_cast<uint8_t*>(dst), 0, kRopCopy);
    Advance(count);
    return true;
}

uint32_t CBitStream::ReadBit(int count) {
    if (count < 1 || count > 32) return 0;
    uint8_t b[4] = {};
    if (!ReadBufferBit(b, count)) return 0;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

int32_t CBitStream::ReadBitS(int count) {
    uint32_t v = ReadBit(count);
    // Extends the sign from the top bit read: 3 bits 101 are 5, which becomes -3. A count of 32 is
    // left out because it already fills the value and the shift would be undefined.
    if (count >= 1 && count < 32 && (v >> (count - 1)) & 1u) v |= ~((1u << count) - 1u);
    return static_cast<int32_t>(v);
}

// Keeps bit_, except when a backward seek passes the start and stops at 0. Going forward may grow
// the buffer but not length_, so reads there fail until something is written.
bool CBitStream::SeekByte(int n) {
    if (n < 0) {
        int64_t at = static_cast<int64_t>(pos_) + n;
        if (at < 0) {
            pos_ = bit_ = 0;
        } else {
            pos_ = static_cast<int>(at);
        }
        return true;
    }
    if (!Touch(n)) return false;
    pos_ += n;
    return true;
}

bool CBitStream::SeekBit(int n) {
    int64_t m = n;
    if (m >= 0) {
        int64_t q = m / 8, r = m % 8;
        // bit_ + r can carry into one more byte, and the cursor's own byte needs room as well,
        // hence q + 2.
        if (!Touch(static_cast<int>(q + 2))) return false;
        pos_ += static_cast<int>(q);
        bit_ += static_cast<int>(r);
        if (bit_ >= 8) {
            bit_ -= 8;
            ++pos_;
        }
        return true;
    }
    // Negated in 64 bits, so INT_MIN works too. From byte 3, bit 2, going back 13 gives q = 1, r =
    // 5: bit -3 borrows to 5 and the byte ends at 1.
    m = -m;
    int64_t q = m / 8, r = m % 8;
    int64_t pos = pos_;
    int bit = bit_ - static_cast<int>(r);
    if (bit < 0) {
        bit += 8;
        --pos;
    }
    pos -= q;
    if (pos < 0) {
        pos_ = bit_ = 0;
    } else {
        pos_ = static_cast<int>(pos);
        bit_ = bit;
    }
    return true;
}

bool CBitStream::SeekAlign(int n) {
    if (n <= 0) return true;
    // Completes the current byte first: for n = 4, byte 5 bit 3 moves to byte 6, then 2 more bytes
    // reach 8.
    if (bit_ != 0 && !SeekBit(8 - bit_)) return false;
    if (n == 1) return true;
    int missing = (n - pos_ % n) % n;
    if (missing == 0) return true;
    if (!Touch(missing)) return false;
    pos_ += missing;
    return true;
}

bool CBitStream::SeekSet() {
    pos_ = bit_ = 0;
    return true;
}

// Takes ownership of buffer, which is freed here on failure too; it must come from the same
// allocator and must not be the stream's current buffer, which is freed first.
bool CBitStream::Adopt(uint8_t* buffer, int length) {
    ByteFree(buffer_);
    buffer_ = nullptr;
    pos_ = bit_ = capacity_ = length_ = 0;
    // The next multiple of the step above length, so there is always spare room: step 16 and
    // length 32 give 48.
    const int64_t capacity = static_cast<int64_t>(step_) * (length / step_ + 1);
    if (length < 0 || capacity > INT_MAX) {
        ByteFree(buffer);
        MarkFailed();
        return false;
    }
    auto* fitted = static_cast<uint8_t*>(ByteRealloc(buffer, static_cast<size_t>(capacity)));
    if (!fitted) {
        ByteFree(buffer);
        MarkFailed();
        return false;
    }
    std::memset(fitted + length, 0, static_cast<size_t>(capacity - length));
    buffer_ = fitted;
    capacity_ = static_cast<int>(capacity);
    length_ = length;
    return true;
}

}  // namespace vuvo
