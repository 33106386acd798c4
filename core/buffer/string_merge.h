// CStringMerge: a growable byte buffer for assembling files and text in memory (the image-resource
// section of PSD files, 3D model text, Base64 text). The capacity doubles as needed; every byte beyond the
// data is zero, so the data is always followed by a terminating zero.
//
// A growth that fails is reported: the append answers false and appends nothing, and the buffer stays
// failed (every later append answers false, Failed() is true) until Clear, so a writer that checks once at
// the end still learns that its text is incomplete.
#pragma once

#include <cstdint>

namespace vuvo {

class CStringMerge {
public:
    // 16 zeroed bytes, length 0.
    CStringMerge();
    ~CStringMerge();
    CStringMerge(const CStringMerge&) = delete;
    CStringMerge& operator=(const CStringMerge&) = delete;

    // Starts again as a new buffer (and forgets an earlier failure).
    void Clear();
    // Doubles the capacity, zeroing the new room.
    bool Extend();

    bool Add(const void* p, uint64_t n);
    // A zero-terminated string, without its terminator.
    bool Add(const void* s);
    bool AddCRLF();
    // Little-endian; writers of big-endian formats swap the value first.
    bool AddBYTE(uint8_t v);
    bool AddWORD(uint16_t v);
    bool AddDWORD(uint32_t v);
    // Pads with zero bytes to a multiple of n, for n = 2 or 4 only; any other n does nothing.
    bool Align(uint64_t n);

    uint64_t Length() const { return length_; }
    uint64_t Capacity() const { return capacity_; }
    // The bytes, zero-terminated (an empty string when the buffer could not be allocated).
    const uint8_t* Buffer() const;
    const char* c_str() const { return reinterpret_cast<const char*>(Buffer()); }
    bool Failed() const { return failed_; }

private:
    bool Reserve(uint64_t capacity);
    void Start();

    uint8_t* buffer_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t length_ = 0;
    bool failed_ = false;
};

}  // namespace vuvo
