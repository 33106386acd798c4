// The named-block container: a plain sequence of records, each a 132-byte header and a payload stored
// raw or as one zlib stream, found again by name. It is the binary half of every native document and of
// every auto-save.
//
// Record layout, integers little-endian:
//   0   4  magic "PAC " (the fourth byte a space)
//   4   4  recordSize = 132 + storedSize, the distance to the next record
//   8   4  method: 0 raw, 1 one zlib stream
//   12  4  storedSize, the payload bytes after the header
//   16  4  rawSize, the data's size after decompression (= storedSize for method 0)
//   20 48  reserved, zero
//   68 64  name: at most 63 bytes, then zeros, so the field always holds a terminating zero
//   132    payload
// There is no file header, count or index; a lookup walks the records from the start and the first
// record of a name wins. The readers treat their input as hostile: every header is checked against the
// bytes left before anything is read or allocated, and a payload that does not give exactly rawSize
// bytes is an error, never data.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/file_read.h"
#include "core/files/file_seek.h"

namespace vuvo {

inline constexpr uint32_t kPackerHeaderSize = 132;
inline constexpr size_t kPackerNameMax = 63;
inline constexpr uint32_t kPackerRaw = 0;
inline constexpr uint32_t kPackerZlib = 1;

struct TPackerHeader {
    char magic[4];
    uint32_t recordSize;
    uint32_t method;
    uint32_t storedSize;
    uint32_t rawSize;
    uint8_t reserved[48];
    char name[64];
};
static_assert(sizeof(TPackerHeader) == kPackerHeaderSize);

// The header's 132 bytes in file order, and back. Reading checks nothing.
void WritePackerHeader(const TPackerHeader& header, uint8_t* bytes);
TPackerHeader ReadPackerHeader(const uint8_t* bytes);

// The writer. Failed writes are collected by the file's write error and reported by Save. Records go to a
// temporary file beside the target, which Save renames over it: a save that fails or is killed half-way
// leaves the file that was there before whole (and a later save removes the killed one's temporary).
class CPackerEncode : public CFileSeek {
public:
    ~CPackerEncode() override;
    // Starts a new file to replace path (an unsaved one open before is dropped). False when path is a
    // folder or the temporary file cannot be created.
    bool Open(const std::u16string& path);
    // Appends one record of size bytes. False, with nothing written, for a name longer than 63 bytes or
    // holding a zero byte, a negative size, a method other than 0 and 1, or no memory to compress.
    bool AddData(const void* data, int size, const std::string& name, uint32_t method);
    // Appends the whole file at path as one record (an empty file gives an empty record). False when the
    // file cannot be read completely or the name is longer than 62 bytes.
    bool AddFile(const std::u16string& path, const std::string& name, uint32_t method);
    // Closes the file and puts it in place of the target; true when it was open, no write failed since
    // Open and the rename succeeded. Otherwise the target is untouched and the temporary file removed.
    bool Save();
    // Drops what was written since Open; the target is untouched.
    void Discard();

private:
    std::u16string target_;
    std::u16string temp_;
};

// The reader: a whole block file (or the tail of a larger file, from SetOffset on) held in memory.
class CPackerDecode : public CFileRead {
public:
    bool Open(const std::u16string& path) { return CFileRead::Open(path); }
    bool OpenMem(const void* data, int size);
    // Where the first record starts in the buffer; 0 or less means the first byte.
    void SetOffset(int offset) { offset_ = offset; }
    // Caps the total raw size of all the data later Gets return (a document passes what the engine can
    // hold): a record larger than what is left is refused, before anything is allocated or inflated, and
    // each record returned takes its size from it. Unlimited until set.
    void SetRawBudget(uint64_t bytes) { budget_ = bytes; }
    uint64_t RawBudgetLeft() const { return budget_; }
    int Length() const { return static_cast<int>(Size()); }

    // Finds the first record named name from the offset on. True: header holds its header and *data its
    // rawSize bytes (malloc'ed, the caller frees them), or null for an empty record. False: *data is null;
    // the record is missing, a damaged header ended the walk, or the payload was damaged. Records of an
    // unknown method are passed over. header may be null.
    bool Get(const std::string& name, TPackerHeader* header, void** data) const;

    // The same for the file at path, starting at byte offset, reading only the headers on the way and the
    // one payload it returns. *data is touched only on success. rawBudget, when given, works as
    // SetRawBudget's: a larger record is refused, and one returned is taken from it.
    static bool GetDirect(const std::u16string& path, int offset, const std::string& name, TPackerHeader* header,
                          void** data, uint64_t* rawBudget = nullptr);

private:
    int offset_ = 0;
    mutable uint64_t budget_ = UINT64_MAX;
};

}  // namespace vuvo
