// CFileRead: a whole file, or a copy of a memory block, held in one malloc'ed buffer.
//
// Readers that parse from memory (the block container, documents, settings) load their input through it.
// A file is only taken when it could be read completely; its size is limited to kFileReadMaxSize, the
// largest size the 32-bit readers built on top of it can address.
#pragma once

#include <cstdint>
#include <string>

namespace vuvo {

inline constexpr uint64_t kFileReadMaxSize = 0x7FFFFFFF;

class CFileRead {
public:
    CFileRead() = default;
    virtual ~CFileRead();
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // Reads the whole file. False when it does not exist, is not a regular file, is empty, is larger than
    // kFileReadMaxSize, or cannot be read to its end; the old contents are gone once reading has begun.
    bool Open(const std::u16string& path);
    // Takes a copy of n bytes (n of 0 leaves an empty buffer). False when n is too large or no memory.
    bool OpenMem(const void* pointer, uint64_t n);
    void Release();

    const uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }

protected:
    uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace vuvo
