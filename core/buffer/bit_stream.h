// CBitStream: a growable byte buffer with a byte cursor and a bit cursor. The undo history and the
// document writer pack tiles into it and unpack them from it; streams live only in memory.
//
// While the bit cursor is 0 the stream works bytewise: values are stored at the byte cursor,
// little-endian. Otherwise the same calls go bit by bit: a value's bits, least significant first, go to
// consecutive stream bits, each stream byte filled from bit 0 upward.
//
// The stream remembers how far it was written (Length()), and reads stop there: bytes reserved but never
// written are not data. Grown room is always zero-filled. A growth that fails (or would pass the int
// range) marks the stream failed for good: it drops its buffer and every later operation that needs room
// or data fails, also after Free.
#pragma once

#include <cstdint>

namespace vuvo {

class CBitStream {
public:
    // An empty stream growing by step bytes at a time (at least 1).
    explicit CBitStream(int step);
    ~CBitStream();
    CBitStream(const CBitStream&) = delete;
    CBitStream& operator=(const CBitStream&) = delete;

    // Releases the buffer: cursors, capacity and length become 0, the step the initial one. A failed
    // stream stays failed.
    void Free();
    // Makes room for n more bytes from the cursor (one more while a byte is partly written).
    bool Touch(int n);

    bool WriteBYTE(uint8_t v);
    bool WriteWORD(uint16_t v);
    bool WriteDWORD(uint32_t v);
    // n <= 0 writes nothing and answers true.
    bool WriteBufferByte(const void* src, int n);
    // count bits of src, from its bit 0; false when count <= 0.
    bool WriteBufferBit(const void* src, int count);
    // The low count bits of v (count 1 .. 32).
    bool WriteBit(uint32_t v, int count);
    // Complete a partly written byte with fill bits (ones when fill), then for WORD and DWORD append fill
    // bytes (0xFF or 0x00) until the cursor is a multiple of 2 or 4.
    bool WriteAlignBYTE(bool fill);
    bool WriteAlignWORD(bool fill);
    bool WriteAlignDWORD(bool fill);

    // 0 when the value does not lie wholly within what was written.
    uint8_t ReadBYTE();
    uint16_t ReadWORD();
    uint32_t ReadDWORD();
    // False, with the cursor unmoved, when n <= 0 or the bytes (or bits) were not all written.
    bool ReadBufferByte(void* dst, int n);
    // count stream bits to bits 0 .. count - 1 of dst; later bits of dst are not touched.
    bool ReadBufferBit(void* dst, int count);
    // count bits (1 .. 32) as an unsigned value; 0 when the read fails.
    uint32_t ReadBit(int count);
    // As ReadBit, sign-extended from bit count - 1 (two's complement of a count-bit field).
    int32_t ReadBitS(int count);

    // Moves the byte cursor; backwards it stops at 0 (and the bit cursor becomes 0 there), forwards it makes
    // room first.
    bool SeekByte(int n);
    // Moves by n bits, forwards making room first; backwards it stops at 0.
    bool SeekBit(int n);
    // Completes a partial byte, then moves forward to the next multiple of n bytes (n <= 1: only the first).
    bool SeekAlign(int n);
    // Both cursors to 0.
    bool SeekSet();
    // Takes over buffer (from ByteRealloc) holding `length` written bytes as the stream's contents, cut
    // back to the whole growth steps the length needs; the old contents are released and the cursors go
    // to 0. A packer fills a buffer once and hands it over without a second copy. False (buffer freed,
    // stream failed) when the length is negative or the buffer cannot be cut to size.
    bool Adopt(uint8_t* buffer, int length);

    uint8_t* Buffer() { return buffer_; }
    const uint8_t* Buffer() const { return buffer_; }
    // The byte cursor; after writing from the start, the number of bytes written.
    int Pos() const { return pos_; }
    // The bit cursor within the byte at Pos(), 0 .. 7.
    int Bit() const { return bit_; }
    int Capacity() const { return capacity_; }
    // Bytes written so far (the furthest byte any write reached, a partly written byte included).
    int Length() const { return length_; }
    bool Failed() const { return failed_; }
    int Step() const { return step_; }

private:
    bool WriteBytes(const uint8_t* bytes, int n);
    bool ReadBytes(uint8_t* bytes, int n);
    // Moves the cursors forward over data already in the buffer, without growing it.
    void Advance(int64_t bits);
    void NoteWritten();
    void MarkFailed();

    int initialStep_;
    int step_;
    int capacity_ = 0;
    bool failed_ = false;
    int pos_ = 0;
    int bit_ = 0;
    int length_ = 0;
    uint8_t* buffer_ = nullptr;
};

}  // namespace vuvo
